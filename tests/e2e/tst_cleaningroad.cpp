// The cleaning road with the real program: build/operator-panel beside
// build/controller-sim (programmes at a tenth of their time) under a fresh target
// root on an X server of the test's own. The test touches the screen where the
// forms put the buttons: an automatic cleaning from the home window to its
// summary and back, then the air-duct purge; and checks from the outside what
// reached the controller and what the life counters file holds.

#include "panelprocess.h"
#include "simprocess.h"
#include "testroot.h"
#include "translator.h"
#include "usersettings.h"
#include "vars.h"
#include "virtualdisplay.h"
#include "workingtimer.h"

#include <QApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QtTest>
#include <memory>

namespace
{

QString display;

const QColor GREEN(88, 186, 72);

quint64 storedCleanings(const TestRoot &root)
{
    QDataStream in(root.read("/home/root/working").mid(112, 8));
    quint64 v = 0;
    in >> v;
    return v;
}

// The frames the panel sent beyond the status polls, data requests and the
// mains setting of the start-up.
QStringList commandFrames(const SimProcess &sim)
{
    QStringList frames;
    for (const QString &hex : sim.received()) {
        const int id = hex.mid(2, 2).toInt(nullptr, 16);
        if (id < 0x70 && id != 0x16)
            frames << hex;
    }
    return frames;
}

} // namespace

class TestCleaningRoad : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void automaticCleaningThenAirCircuit();

private:
    void touch(const char *form, const char *widget);
    // A large share of a widget's area, as its form places it, in one colour.
    bool shows(const char *form, const char *widget, QColor colour);

    std::unique_ptr<TestRoot> root;
    std::unique_ptr<SimProcess> sim;
    std::unique_ptr<PanelProcess> panel;
};

void TestCleaningRoad::initTestCase()
{
    QVERIFY2(!display.isEmpty(), "no X server (Xvfb) for the program");
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is missing: run scripts/install-deps.sh");
    transLanguage->LoadAllFontDataBase();
}

void TestCleaningRoad::cleanup()
{
    if (QTest::currentTestFailed() && panel) {
        saveScreen(QString("cleaningroad-%1-failed").arg(QTest::currentTestFunction()));
        qWarning().noquote() << "program output (tail):\n" << panel->output().right(4000);
    }
    panel.reset();
    sim.reset();
    root.reset();
}

void TestCleaningRoad::touch(const char *form, const char *widget)
{
    QVERIFY2(panel->touch(form, widget), qPrintable(QString("%1 of %2").arg(widget, form)));
    QTest::qWait(300);
    settledScreen();
}

bool TestCleaningRoad::shows(const char *form, const char *widget, QColor colour)
{
    const QRect r = PanelProcess::formGeometry(form, widget).adjusted(8, 8, -8, -8);
    return colourShare(grabScreen().copy(r), colour) > 0.4;
}

void TestCleaningRoad::automaticCleaningThenAirCircuit()
{
    root.reset(new TestRoot);
    settings->startPage = 0;
    settings->save();
    machineLife->load();
    machineLife->save();
    const quint64 cleanings = storedCleanings(*root);

    sim.reset(new SimProcess(*root, {"--time-scale", "0.1"}));
    QVERIFY(sim->start());
    panel.reset(new PanelProcess(*root, display));
    QVERIFY(panel->start());
    QVERIFY2(sim->waitForReceivedId(0x70, 3, 15000), "the program never polled the controller");
    QTest::qWait(4000); // the splash goes
    const QImage home = settledScreen();

    // ---- automatic cleaning ----
    touch("mainwindow", "clean_button");
    QVERIFY2(shows("cleaning", "c3_button", Qt::white), "no cleaning menu");
    saveScreen("cleaningroad-menu");
    touch("cleaning", "c3_button");
    saveScreen("cleaningroad-glass-message");
    touch("errormessage", "pushButton_4");
    QVERIFY2(shows("customcleaning", "start_work", GREEN), "no set-up screen");
    touch("customcleaning", "start_work");
    QVERIFY2(sim->waitForReceived("f3112637fc"), "no programme frame");
    QVERIFY2(waitForScreen(
                 [&] {
                     return shows("cleaningsummary", "label_15", GREEN) &&
                            shows("cleaningsummary", "home_button", Qt::white);
                 },
                 20000),
             "no summary");
    saveScreen("cleaningroad-summary");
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
    saveScreen("cleaningroad-air-message");
    touch("errormessage", "pushButton_4");
    QVERIFY2(sim->waitForReceived("f3150015fc"), "the purge was not switched off");
    QVERIFY(shows("cleaning", "c2_button", Qt::white));
    touch("cleaning", "return_home");
    QVERIFY2(differingShare(settledScreen(), home) < 0.03, "not back on the home window");

    QCOMPARE(commandFrames(*sim), (QStringList{"f3112637fc", "f3157f6afc", "f3150015fc"}));
    QCOMPARE(storedCleanings(*root), cleanings + 1);
    QVERIFY(panel->isRunning());
}

int main(int argc, char *argv[])
{
    // The program and this test share an X server of their own.
    VirtualDisplay x;
    if (x.start()) {
        display = x.name();
        qputenv("DISPLAY", display.toLatin1());
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    QApplication app(argc, argv);
    TestCleaningRoad test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cleaningroad.moc"
