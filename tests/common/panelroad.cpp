/*
 * A QtTest fixture base for tests that run the panel program. exec sets up a virtual X display
 * when one can be used, builds the QApplication and runs the test object. Each test gets a fresh
 * TestRoot, and startPanel brings up the simulator and the program and keeps the settled home
 * screen. On failure, cleanup saves a screenshot and prints the tails of the program output and
 * simulator log.
 */
#include "panelroad.h"

#include "translator.h"
#include "vars.h"
#include "virtualdisplay.h"

#include <QApplication>
#include <QStandardPaths>
#include <QtTest>

namespace
{
// Holds the display set up in exec for initTestCase and the tests. It is empty when none could be
// used.
QString xDisplay;
}

PanelRoad::PanelRoad(const QString &n) : name(n) {}

PanelRoad::~PanelRoad() = default;

int PanelRoad::exec(int argc, char *argv[], const std::function<QObject *()> &makeTest)
{
    // A local of exec, so the display outlives the application and the whole test run.
    VirtualDisplay x;
    if (x.useForThisProcess())
        xDisplay = x.name();
    QApplication app(argc, argv);
    std::unique_ptr<QObject> test(makeTest());
    return QTest::qExec(test.get(), argc, argv);
}

void PanelRoad::initTestCase()
{
    // Without a display the whole test case fails here.
    QVERIFY2(!xDisplay.isEmpty(), "no X server (Xvfb) for the program");
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is missing: run scripts/install-deps.sh");
    transLanguage->LoadAllFontDataBase();
}

void PanelRoad::init()
{
    root.reset(new TestRoot);
}

void PanelRoad::cleanup()
{
    if (QTest::currentTestFailed() && panel) {
        saveScreen(QString("%1-failed").arg(QTest::currentTestFunction()));
        qWarning().noquote() << "program output (tail):\n" << panel->output().right(4000);
        if (sim) {
            QStringList events; // beyond the bytes sent and the status polls
            for (const SimProcess::LogLine &l : sim->log())
                if (l.kind != "TX" && !l.text.startsWith("f37"))
                    events << QString("%1 %2 %3").arg(l.ms).arg(l.kind, l.text);
            // Keeps roughly the last 60 filtered lines.
            qWarning().noquote() << "simulator log (tail):\n" << events.mid(events.size() - 60).join('\n');
        }
    }
    // The program stops first, then its simulator, then the root they both use.
    panel.reset();
    sim.reset();
    root.reset();
}

void PanelRoad::startPanel(const QStringList &simArgs)
{
    sim.reset(new SimProcess(*root, simArgs));
    // Each QVERIFY returns on failure, so later steps are skipped.
    QVERIFY(sim->start());
    panel.reset(new PanelProcess(*root, xDisplay));
    QVERIFY(panel->start());
    // The link is up, the splash has gone (the home window asks the controller's
    // version once it runs), and the home window stays as it is.
    QVERIFY2(sim->waitForReceivedId(0x70, 3, 60000), "the program never polled the controller");
    QVERIFY2(sim->waitForReceivedId(0x76, 1, 60000), "the home window never came");
    QTest::qWait(1000);
    // home is the reference image of the home window for later comparisons.
    home = settledScreen();
    saveScreen("home");
    QVERIFY(panel->isRunning());
}

QString PanelRoad::display()
{
    return xDisplay;
}

void PanelRoad::touch(const char *form, const char *widget)
{
    const QImage before = grabScreen();
    QVERIFY2(panel->touch(form, widget), qPrintable(QString("%1 of %2").arg(widget, form)));
    // The program is given time to change the screen (more on a loaded
    // machine), then the screen to settle.
    waitFor([&] { return differingShare(grabScreen(), before) > 0; }, 10000);
    settledScreen();
}

void PanelRoad::saveScreen(const QString &what)
{
    // The fixture name prefixes the file, so tests do not overwrite each other's images.
    grabScreen().save(testOutputDir() + "/" + name + "-" + what + ".png");
}

bool PanelRoad::shows(const QImage &look, double tolerance)
{
    // Compares only the top-left region the size of `look`. For example, a 100 x 50 look is
    // checked against the first 100 x 50 pixels.
    return differingShare(grabScreen().copy(QRect(QPoint(0, 0), look.size())), look) < tolerance;
}

QImage PanelRoad::lookOf(QWidget &w)
{
    // Converted to RGB32 to match grabScreen's format.
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}
