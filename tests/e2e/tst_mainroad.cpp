// The operator's main road with the real program: build/operator-panel and
// build/controller-sim run under a fresh target root on an X server of the
// test's own; the test touches the screen where the forms put the buttons and
// checks from the outside what a job leaves behind: the frames the simulator
// received, the work log on the stick, the life counters, the stored files, and
// what is on screen.

#include "defaultsettings.h"
#include "errormessage.h"
#include "fakesync.h"
#include "panelroad.h"
#include "protocolconversion.h"
#include "storedfiles.h"
#include "testroot.h"
#include "usersettings.h"
#include "utils.h"
#include "vars.h"
#include "workingtimer.h"
#include "worksettings.h"

#include <QtTest>
#include <map>
#include <sys/stat.h>

namespace {

const QColor SUMMARY_GREEN(88, 186, 72);
const QColor SUMMARY_RED(242, 112, 113);

// What the life counters file holds.
struct Counters {
    uint64_t acMotor = 0, stepperMotor = 0, millingGlasses = 0, whippingGlasses = 0, millingPortions = 0;
};

Counters storedCounters()
{
    WorkingTimer t;
    t.load();
    return {t.getAcMotor(), t.getStepperMotor(), t.getGlassWorked(0, 0), t.getGlassWorked(0, 1),
            t.getTotalMillingPortion()};
}

} // namespace

class TestMainRoad : public PanelRoad
{
    Q_OBJECT
public:
    TestMainRoad() : PanelRoad("mainroad") {}

private slots:
    void millingAndWhippingJobsFromHomeToSummary();
    void refusedStartShowsError1AndTheScreenStaysUsable();
    void silentControllerMidJobLosesNothing();
    void fifosInPlaceOfStoresStopNothing();
    void mainsFileAtStartUp_data();
    void mainsFileAtStartUp();
    void startAndLinkGoOnWhileSyncHangs_data();
    void startAndLinkGoOnWhileSyncHangs();

private:
    // Seeds the root with what a machine in use holds, starts the simulator and
    // the program, and waits until the home window is up.
    void startMachine();
    bool summaryShown();
    bool showsMessage(const QString &text);
    int startFrames() const;
};

bool TestMainRoad::summaryShown()
{
    // Green (or red for a job that went wrong), like the work-cycle screen, but
    // with the white HOME plate at the top right where that screen has its texts.
    const QImage screen = grabScreen();
    const QRect homePlate = PanelProcess::formGeometry("runningsummary", "home_button").adjusted(8, 8, -8, -8);
    return colourShare(screen, SUMMARY_GREEN) + colourShare(screen, SUMMARY_RED) > 0.4
        && colourShare(screen.copy(homePlate), Qt::white) > 0.5;
}

bool TestMainRoad::showsMessage(const QString &text)
{
    ErrorMessage m(nullptr, QString(), true, false);
    m.setDisplayMessage(text);
    return shows(lookOf(m));
}

int TestMainRoad::startFrames() const
{
    return sim->received(0x03).size();
}

void TestMainRoad::startMachine()
{
    // What a machine in use holds: user settings, an own version of P2, counters.
    QVERIFY(root->mkdir("/dev/sda1")); // the USB stick
    QVERIFY(root->mkdir("/home/root/recipes"));
    settings->p2_modify = true;
    settings->p2_aff_speed = -1;
    settings->startPage = 0;
    settings->save();
    initMillingDefaultSettings();
    dodavadida_medium->setPortionDimension(10);
    QVERIFY(dodavadida_medium->Save(""));
    machineLife->load();
    machineLife->addTimeAcMotor(1000);
    machineLife->save();

    startPanel({"--step-ms", "450"});
}

void TestMainRoad::millingAndWhippingJobsFromHomeToSummary()
{
    startMachine();
    const Counters before = storedCounters();

    // ---- milling: P1, one portion, its own weight and speed memorised ----
    touch("mainwindow", "p1_button");
    QVERIFY2(waitFor([&] { return differingShare(grabScreen(), home) > 0.2; }, 20000), "P1 opened nothing");
    touch("quickstart", "portion_plus");
    touch("quickstart", "air_flow");
    touch("quickstart", "repetition_plus");
    saveScreen("quickstart");
    touch("quickstart", "adv_settings");
    touch("speedadvancedsettings", "weight_plus");
    touch("speedadvancedsettings", "aff_speed_plus");
    saveScreen("advanced-settings");
    touch("speedadvancedsettings", "save");
    QVERIFY(waitFor([&] { return showsMessage("SALVATAGGIO ESEGUITO CON SUCCESSO."); }, 20000));
    touch("errormessage", "pushButton_4");
    {
        UserSettings stored;
        stored.load();
        QVERIFY(stored.p1_modify);
        QCOMPARE(stored.startPage, 1);
        QCOMPARE(stored.p1_aff_speed, 1);
        QVERIFY(stored.p2_modify); // the other preset's record is untouched
        WorkSettings p1;
        p1.filename = "milling_soft";
        QVERIFY(p1.Load(""));
        QCOMPARE(int(p1.getPortionDimension()), 10);
    }
    touch("speedadvancedsettings", "back");
    touch("quickstart", "start_work");
    QVERIFY2(waitFor([&] { return startFrames() == 1; }, 40000), "no start frame");
    // The job's frames, in order, and what they carry.
    QStringList ids;
    for (const QString &hex : sim->received())
        if (!hex.startsWith("f37"))
            ids << hex.mid(2, 2);
    QCOMPARE(ids.mid(ids.size() - 4), (QStringList{"01", "02", "14", "03"}));
    const QString milling = sim->received(0x01).last();
    WorkSettings factory;
    factory.filename = "milling_soft";
    rebuildPreset(&factory);
    const MillingStep step0 = factory.getMillingSteps(0);
    // One portion of size 10 (five steps), blade speed as the preset, immersion one up.
    QCOMPARE(milling.mid(4, 6), QString::asprintf("01%02x%02x", step0.CutSpeed, step0.ImmersionSpeed + 1));
    QCOMPARE(milling.size(), (2 + 1 + 10 + 2) * 2);
    // Air flow on the first emulsion step; one emulsion repetition more.
    QCOMPARE(sim->received(0x02).last().mid(12, 4), QString("7f0a"));
    QCOMPARE(sim->received(0x14).last().mid(4, 2), QString("01"));

    QVERIFY2(waitFor([&] { return summaryShown(); }, 60000), "no summary after the milling job");
    saveScreen("milling-summary");
    // The portions the summary counted are in the file at once, as a start
    // after a switch-off would read them.
    QVERIFY(storedCounters().millingPortions > before.millingPortions);
    const QStringList logs = QDir(root->path("/dev/sda1/recipe-work")).entryList({"recipe*.csv"}, QDir::Files);
    QCOMPARE(logs.size(), 1);
    QCOMPARE(root->read("/dev/sda1/recipe-work/" + logs[0]).count("Nome Ricetta"), 1); // one job report
    touch("runningsummary", "home_button");
    touch("quickstart", "return_home");
    QVERIFY2(waitFor([&] { return differingShare(settledScreen(), home) < 0.03; }, 20000),
             "not back on the home window");

    // ---- whipping through the chooser ----
    touch("mainwindow", "whip_cut_button");
    touch("selectfunction", "whip_button");
    touch("quickstartliquid", "repetition_plus");
    saveScreen("whipping-setup");
    touch("quickstartliquid", "start_work");
    QVERIFY2(waitFor([&] { return startFrames() == 2; }, 40000), "no start frame for whipping");
    QVERIFY(sim->received(0x02).last().startsWith("f3027f")); // emulsion only
    QVERIFY2(waitFor([&] { return summaryShown(); }, 60000), "no summary after the whipping job");
    saveScreen("whipping-summary");
    QCOMPARE(root->read("/dev/sda1/recipe-work/" + logs[0]).count("Nome Ricetta"), 2);
    touch("runningsummary", "home_button");
    touch("quickstartliquid", "return_home");
    QVERIFY2(waitFor([&] { return differingShare(settledScreen(), home) < 0.03; }, 20000),
             "not back on the home window");

    // The life counters grew with the two jobs, and the program goes on.
    const Counters after = storedCounters();
    QVERIFY(after.acMotor > before.acMotor);
    QVERIFY(after.stepperMotor > before.stepperMotor);
    QCOMPARE(after.millingGlasses, before.millingGlasses + 1);
    QCOMPARE(after.whippingGlasses, before.whippingGlasses + 1);
    QVERIFY(panel->isRunning());
}

void TestMainRoad::refusedStartShowsError1AndTheScreenStaysUsable()
{
    startMachine();
    const std::map<QString, QByteArray> stored = root->files("/home/root");
    QVERIFY(sim->ok("refuse 3"));
    touch("mainwindow", "p2_button");
    touch("quickstart", "portion_plus");
    touch("quickstart", "start_work");
    QVERIFY2(waitFor([&] { return showsMessage("Error 1"); }, 20000), "no \"Error 1\"");
    QVERIFY(!showsMessage("Insert glass before start working.")); // the look tells messages apart
    saveScreen("error1");
    QCOMPARE(sim->value("working"), QString("0"));
    touch("errormessage", "pushButton_4");

    // The set-up screen is still there and starts the job once the controller takes it.
    QVERIFY(sim->ok("refuse off"));
    touch("quickstart", "start_work");
    QVERIFY2(waitFor([&] { return summaryShown(); }, 60000), "no summary after the second start");
    touch("runningsummary", "home_button");
    touch("quickstart", "return_home");
    QVERIFY(panel->isRunning());
    for (const auto &f : stored)
        if (f.first.startsWith("/recipes") || f.first == "/user_settings")
            QCOMPARE(root->read("/home/root" + f.first), f.second);
}

void TestMainRoad::silentControllerMidJobLosesNothing()
{
    startMachine();
    const std::map<QString, QByteArray> stored = root->files("/home/root");
    const Counters before = storedCounters();
    touch("mainwindow", "p1_button");
    touch("quickstart", "portion_plus");
    touch("quickstart", "start_work");
    QVERIFY(waitFor([&] { return sim->value("working") == "1"; }, 20000));
    QTest::qWait(1500);
    QVERIFY(sim->ok("silence on"));
    const QString lost = "Comunicarion error.\nPerform machine restart.";
    QVERIFY2(waitFor([&] { return showsMessage(lost); }, 20000), "no link-lost message");
    saveScreen("link-lost");
    QVERIFY(panel->isRunning());

    // Nothing stored went missing or back.
    for (const auto &f : stored) {
        QVERIFY2(root->exists("/home/root" + f.first), qPrintable(f.first));
        if (f.first.startsWith("/recipes") || f.first == "/user_settings")
            QCOMPARE(root->read("/home/root" + f.first), f.second);
    }
    const Counters during = storedCounters();
    QVERIFY(during.acMotor >= before.acMotor);

    // The controller answers again: the job ends and the road goes on.
    QVERIFY(sim->ok("silence off"));
    touch("errormessage", "pushButton_4");
    QVERIFY2(waitFor([&] { return summaryShown(); }, 60000), "no summary once the link was back");
    touch("runningsummary", "home_button");
    touch("quickstart", "return_home");
    QVERIFY(panel->isRunning());
    QVERIFY(storedCounters().acMotor > before.acMotor);
}

// A FIFO that no writer ever opens stands in place of every store and small
// configuration file the start-up and the home window read: each counts as
// missing, nothing waits on it, and the home window comes and answers. (The user
// settings are there: without them the first-start screens would come first.)
void TestMainRoad::fifosInPlaceOfStoresStopNothing()
{
    for (const char *folder : {"/home/root/recipes/milling", "/home/root/glasses", "/home/root/languages"})
        QVERIFY(root->mkdir(folder));
    settings->startPage = 0;
    QVERIFY(settings->save());
    const QStringList fifos = {
        "/home/root/info", "/home/root/working", "/home/root/error",
        "/home/root/error_details", "/home/root/error.csv", "/home/root/recipes/milling_soft_default.seq",
        "/home/root/recipes/whipping_medium_default.seq", "/home/root/recipes/milling/recipes.list",
        "/home/root/recipes/milling/recipes_default.list", "/home/root/glasses/glass.list",
        "/home/root/Voltage110.txt", "/home/root/rete_setting", "/home/root/rpmspeed.csv",
        "/home/root/color_settings", "/home/root/extra_settings", "/home/root/fileVersione.txt",
        "/home/root/customcleaning.csv", "/home/root/milling.csv", "/home/root/millingLimit.csv",
        "/home/root/reminder", "/home/root/logo.png", "/home/root/oneShot.sh", "/home/root/restoredefaultrecipe",
        "/home/root/languages/info_lang.txt"};
    for (const QString &f : fifos)
        QVERIFY2(mkfifo(QFile::encodeName(root->path(f)).constData(), 0644) == 0, qPrintable(f));

    startPanel();
    // The mains setting counts as missing: 50 Hz.
    QVERIFY(sim->waitForReceived(frameHex(ProtocolConversion::BuildCommand(CMD_SET_MAIN_LINE, {5}))));
    // Drawn in its colours (the built-in accent colour, white plates), and a
    // touch opens the preset (rebuilt from its built-in values).
    QVERIFY(colourShare(home, QColor(126, 191, 255)) > 0.005);
    QVERIFY(colourShare(home, Qt::white) > 0.1);
    touch("mainwindow", "p1_button");
    QVERIFY2(waitFor([&] { return differingShare(grabScreen(), home) > 0.2; }, 20000), "P1 opened nothing");
    saveScreen("fifos-p1");
    QVERIFY(panel->isRunning());
}

void TestMainRoad::mainsFileAtStartUp_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("tens");        // the mains command's byte
    QTest::addColumn<QByteArray>("after"); // the file once the controller reported its version; null: none
    QTest::newRow("60 Hz") << QByteArray("60 Hz\n0\n") << 6 << QByteArray("60\n0\n");
    QTest::newRow("60 with CR LF") << QByteArray("60\r\n0\r\n") << 6 << QByteArray("60\n0\n");
    QTest::newRow("6<") << QByteArray("6<\n0\n") << 5 << QByteArray();
}

// The mains file at a start: 50 or 60 with text after it runs at that
// frequency; a file not understood goes aside, the run asks for 50 Hz, and the
// controller's version report writes nothing in its place.
void TestMainRoad::mainsFileAtStartUp()
{
    QFETCH(QByteArray, file);
    QFETCH(int, tens);
    QFETCH(QByteArray, after);
    for (const char *folder : {"/home/root/recipes/milling", "/home/root/glasses", "/home/root/languages"})
        QVERIFY(root->mkdir(folder));
    settings->startPage = 0;
    QVERIFY(settings->save());
    const QString mains = "/home/root/rete_setting";
    QVERIFY(root->write(mains, file));

    startPanel();
    QVERIFY(sim->waitForReceived(frameHex(ProtocolConversion::BuildCommand(CMD_SET_MAIN_LINE, {uint8_t(tens)}))));
    QCOMPARE(sim->received(CMD_SET_MAIN_LINE).size(), 1);
    // The version report has been taken once its file is there.
    QVERIFY2(waitFor([&] { return root->exists("/home/root/version"); }, 20000), "no version report taken");
    if (after.isNull()) {
        QCOMPARE(root->read(mains), file); // in place, a copy kept aside
        QCOMPARE(keptCopies(*root, mains), QList<QByteArray>{file});
    } else {
        QCOMPARE(root->read(mains), after);
        QCOMPARE(keptCopies(*root, mains), QList<QByteArray>());
    }
    QVERIFY(panel->isRunning());
}

void TestMainRoad::startAndLinkGoOnWhileSyncHangs_data()
{
    QTest::addColumn<int>("syncSeconds");
    QTest::newRow("sync returns at once") << 0;
    QTest::newRow("sync hangs for a minute") << 60;
}

// A first start (the life counters are written then) and the link's saves of
// new maxima, with a "sync" that returns at once and with one that does not
// come back: the start and the polls go on, the counters reach their file, and
// a sync follows the saves.
void TestMainRoad::startAndLinkGoOnWhileSyncHangs()
{
    QFETCH(int, syncSeconds);
    for (const char *folder : {"/home/root/recipes/milling", "/home/root/glasses", "/home/root/languages"})
        QVERIFY(root->mkdir(folder));
    settings->startPage = 0;
    QVERIFY(settings->save());
    FakeSync sync(syncSeconds);
    sim.reset(new SimProcess(*root));
    QVERIFY(sim->start());
    QVERIFY(sim->ok("set temperature 10"));
    panel.reset(new PanelProcess(*root, display()));
    const qint64 started = QDateTime::currentMSecsSinceEpoch();
    QVERIFY(panel->start());
    QVERIFY2(sim->waitForReceivedId(CMD_GET_STATUS, 1, 120000), "the program never polled the controller");
    qint64 firstPoll = 0;
    for (const SimProcess::LogLine &l : sim->log())
        if (l.kind == "RX" && l.text.startsWith("f370")) {
            firstPoll = l.ms;
            break;
        }
    qInfo().noquote() << QString("first status poll %1 ms after the start").arg(firstPoll - started);
    QVERIFY2(firstPoll - started < 30000, "the start waited for the sync");
    QVERIFY(waitFor([&] { return sync.runs() >= 1; }, 20000)); // the first save's sync

    // The link saves the controller's temperature as a new maximum and polls on.
    QVERIFY(waitFor(
        [&] {
            WorkingTimer stored;
            stored.load();
            return stored.getMaxTemperature() == convertTemperature(10);
        },
        30000));
    const int runs = sync.runs();
    const int polls = sim->received(CMD_GET_STATUS).size();
    QVERIFY(sim->ok("set temperature 5")); // hotter still
    QVERIFY2(sim->waitForReceivedId(CMD_GET_STATUS, polls + 10, 30000), "the polls stopped");
    QVERIFY(waitFor(
        [&] {
            WorkingTimer stored;
            stored.load();
            return stored.getMaxTemperature() == convertTemperature(5);
        },
        30000));
    QVERIFY(waitFor([&] { return sync.runs() > runs; }, 30000));
    // A sync that outlives its limit is ended, and the program says so.
    const QByteArray overrun = "sync oltre il tempo limite";
    if (syncSeconds > 0)
        QVERIFY(waitFor([&] { return panel->output().contains(overrun); }, 30000));
    else
        QVERIFY(!panel->output().contains(overrun));
    QVERIFY(panel->isRunning());
}

int main(int argc, char *argv[])
{
    return PanelRoad::exec(argc, argv, [] { return new TestMainRoad; });
}

#include "tst_mainroad.moc"
