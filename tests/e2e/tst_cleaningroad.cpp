// The cleaning road with the real program: build/operator-panel beside
// build/controller-sim under a fresh target root on an X server of the test's
// own. The test touches the screen where the forms put the buttons: an automatic
// cleaning (programmes at a tenth of their time) from the home window to its
// summary and back, then the air-duct purge; and a whole blade release, held
// touches and all, with the simulator playing the machine's side. It checks from
// the outside what reached the controller and what the life counters file holds.

#include "panelroad.h"
#include "usersettings.h"
#include "vars.h"
#include "workingtimer.h"

#include <QDataStream>
#include <QtTest>

namespace
{

const QColor GREEN(88, 186, 72);

quint64 storedCleanings(const TestRoot &root)
{
    QDataStream in(root.read("/home/root/working").mid(112, 8));
    quint64 v = 0;
    in >> v;
    return v;
}

// The frames the panel sent beyond the status polls, data requests and the
// mains setting of the start-up (and, with `requests`, the data requests too).
QStringList commandFrames(const SimProcess &sim, bool requests = false)
{
    QStringList frames;
    for (const QString &hex : sim.received()) {
        const int id = hex.mid(2, 2).toInt(nullptr, 16);
        if ((id < 0x70 && id != 0x16) || (requests && id >= 0x73 && id != 0x78))
            frames << hex;
    }
    return frames;
}

// The blade release screen takes touches: no grey veil over it, so its title
// shows in the accent colour itself.
bool releaseTakesTouches()
{
    return colourShare(grabScreen().copy(5, 10, 470, 30), QColor(126, 191, 255)) > 0.03;
}

} // namespace

class TestCleaningRoad : public PanelRoad
{
    Q_OBJECT
public:
    TestCleaningRoad() : PanelRoad("cleaningroad") {}

private slots:
    void automaticCleaningThenAirCircuit();
    void bladeReleaseFromTheCleaningMenu();

private:
    // Seeds the root, starts the simulator and the program; returns the home screen.
    QImage startMachine(const QStringList &simArgs);
    // A large share of a widget's area, as its form places it, in one colour.
    bool shows(const char *form, const char *widget, QColor colour);
};

bool TestCleaningRoad::shows(const char *form, const char *widget, QColor colour)
{
    const QRect r = PanelProcess::formGeometry(form, widget).adjusted(8, 8, -8, -8);
    return colourShare(grabScreen().copy(r), colour) > 0.4;
}

QImage TestCleaningRoad::startMachine(const QStringList &simArgs)
{
    settings->startPage = 0;
    settings->save();
    machineLife->load();
    machineLife->save();
    startPanel(simArgs);
    return home;
}

void TestCleaningRoad::automaticCleaningThenAirCircuit()
{
    const QImage home = startMachine({"--time-scale", "0.1"});
    QVERIFY2(!home.isNull(), "the program or the simulator did not start");
    const quint64 cleanings = storedCleanings(*root);

    // ---- automatic cleaning ----
    touch("mainwindow", "clean_button");
    QVERIFY2(shows("cleaning", "c3_button", Qt::white), "no cleaning menu");
    saveScreen("menu");
    touch("cleaning", "c3_button");
    saveScreen("glass-message");
    touch("errormessage", "pushButton_4");
    QVERIFY2(shows("customcleaning", "start_work", GREEN), "no set-up screen");
    touch("customcleaning", "start_work");
    QVERIFY2(sim->waitForReceived("f3112637fc"), "no programme frame");
    QVERIFY2(waitFor(
                 [&] {
                     return shows("cleaningsummary", "label_15", GREEN) &&
                            shows("cleaningsummary", "home_button", Qt::white);
                 },
                 20000),
             "no summary");
    saveScreen("summary");
    QCOMPARE(storedCleanings(*root), cleanings + 1);
    touch("cleaningsummary", "home_button");
    QVERIFY2(shows("customcleaning", "start_work", GREEN), "not back on the set-up screen");
    touch("customcleaning", "return_home");
    QVERIFY2(differingShare(settledScreen(), home) < 0.03, "not back on the home window");

    // ---- air circuit ----
    touch("mainwindow", "clean_button");
    touch("cleaning", "c2_button");
    QVERIFY2(sim->waitForReceived("f3157f6afc"), "no purge");
    QCOMPARE(sim->value("purge"), QString("1"));
    saveScreen("air-message");
    touch("errormessage", "pushButton_4");
    QVERIFY2(sim->waitForReceived("f3150015fc"), "the purge was not switched off");
    QVERIFY(shows("cleaning", "c2_button", Qt::white));
    touch("cleaning", "return_home");
    QVERIFY2(differingShare(settledScreen(), home) < 0.03, "not back on the home window");

    QCOMPARE(commandFrames(*sim), (QStringList{"f3112637fc", "f3157f6afc", "f3150015fc"}));
    QCOMPARE(storedCleanings(*root), cleanings + 1);
    QVERIFY(panel->isRunning());
}

void TestCleaningRoad::bladeReleaseFromTheCleaningMenu()
{
    const QImage home = startMachine({});
    QVERIFY2(!home.isNull(), "the program or the simulator did not start");
    // The simulator plays the machine: lid open, no glass, two frames a movement.
    QVERIFY(sim->ok("set releaseFrames 2"));
    QVERIFY(sim->ok("release auto"));
    // The controller is in a phase, and the program has polled it since.
    auto phase = [this](const char *name) {
        if (!waitFor([&] { return sim->value("release") == name; }, 15000))
            return false;
        return sim->waitForReceivedId(0x70, sim->received(0x70).size() + 2);
    };
    // Holds the screen until the controller is in a phase and, with `greyed`, the
    // screen has taken the step (it greys out and takes no more touches).
    auto holdScreenUntil = [&](const char *name, bool greyed) {
        QVERIFY(panel->press("releaseblade", "pushButton_3"));
        const bool reached = phase(name) && (!greyed || waitFor([] { return !releaseTakesTouches(); }, 10000));
        QVERIFY(panel->release());
        QVERIFY2(reached, name);
    };

    touch("mainwindow", "clean_button");
    touch("cleaning", "c1_button");
    saveScreen("release-start");
    QVERIFY2(shows("releaseblade", "pushButton_6", Qt::white), "no blade release screen");
    const int before = commandFrames(*sim, true).size();

    // The shaft comes down onto the hub: a touch, then the screen held.
    touch("releaseblade", "pushButton_3");
    QVERIFY2(phase("lowering"), "the first touch did not reach the controller");
    QVERIFY2(waitFor(releaseTakesTouches, 10000), "the screen stays greyed out");
    saveScreen("release-lowering");
    holdScreenUntil("hub", true);
    // The blade comes off ("Remove blade." and its pause), then single taps: the
    // new blade goes on and the screen is back at step 2.
    QVERIFY(phase("off"));
    QVERIFY2(waitFor(releaseTakesTouches, 10000), "the screen stays greyed out after the pause");
    saveScreen("release-blade-off");
    for (int tap = 0; tap < 4; ++tap)
        touch("releaseblade", "pushButton_3");
    touch("releaseblade", "pushButton_3"); // at step 2: up from the hub
    QVERIFY(phase("lifting"));
    // Held while the shaft goes up; the controller is asked whether the blade is on.
    holdScreenUntil("check", false);
    QVERIFY2(waitFor([&] { return sim->received(0x74).size() == 1 && releaseTakesTouches(); }, 10000),
             "no mount question");
    saveScreen("release-mounted");
    // Held to lock the blade and to the end: the screen closes by itself.
    holdScreenUntil("idle", false);
    QVERIFY2(waitFor([&] { return shows("cleaning", "c1_button", Qt::white); }, 10000),
             "not back on the cleaning menu");
    const int after = commandFrames(*sim, true).size();
    QVERIFY(sim->waitForReceivedId(0x70, sim->received(0x70).size() + 3));
    QCOMPARE(commandFrames(*sim, true).size(), after); // nothing after the close

    QStringList frames = commandFrames(*sim, true).mid(before);
    QCOMPARE(frames.count("f37474fc"), 1);
    QVERIFY(frames.count("f30a0afc") >= 8);
    frames.removeAll("f30a0afc");
    frames.removeAll("f37474fc");
    frames.removeAll("f37676fc"); // the home window's version request
    QVERIFY2(frames.isEmpty(), qPrintable(frames.join(' ')));
    touch("cleaning", "return_home");
    QVERIFY2(differingShare(settledScreen(), home) < 0.03, "not back on the home window");
    QVERIFY(panel->isRunning());
}

int main(int argc, char *argv[])
{
    return PanelRoad::exec(argc, argv, [] { return new TestCleaningRoad; });
}

#include "tst_cleaningroad.moc"
