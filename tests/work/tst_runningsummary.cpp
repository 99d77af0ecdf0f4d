// The end-of-cycle summary built from the finished job in `actual`.

#include "errormanager.h"
#include "fakesync.h"
#include "glasselement.h"
#include "linklost.h"
#include "modalwatch.h"
#include "runningsummary.h"
#include "screenprobe.h"
#include "testroot.h"
#include "translationfiles.h"
#include "vars.h"
#include "workingtimer.h"
#include "worksettings.h"

#include <QLabel>
#include <QPointer>
#include <QTranslator>
#include <QtTest>
#include <memory>

namespace {
// Tests the end-of-cycle summary screen, which reads the finished job left in the global `actual`.
// Each test fills `actual` through milling() or whipping() and sets flags such as userStop,
// toMuchMaterial or reworkSet. build() then constructs and shows a RunningSummary, passing the
// flags for not-milling, going on after too much product, and end of milling unseen. The checks
// read labels by object name, the stylesheet colour, the life counters in machineLife and in the
// stored WorkingTimer, glass files under the TestRoot, and the effect of clicking HOME or REPEAT.
// init() gives every test a fresh root and FakeSync and a default milling job; cleanup() removes
// the summary, any ErrorMessage window and the displayError flag.
const QString GREEN = "background-color: rgb(88, 186, 72);";
const QString RED = "background-color: rgb(242, 112, 113);";

// Counts the style changes a widget goes through.
class StyleChanges : public QObject
{
public:
    // Number of StyleChange events the filtered widget has received since the filter was
    // installed.
    int count = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        // Adds one per StyleChange; returning false passes every event on to the widget unchanged.
        count += e->type() == QEvent::StyleChange;
        return false;
    }
};
} // namespace

class TestRunningSummary : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void millingResult_data();
    void millingResult();
    void reworkIsAlwaysGood();
    void linkLossInTheLanguage_data();
    void linkLossInTheLanguage();
    void linkLossClosesTheOpenLinkLostMessage_data();
    void linkLossClosesTheOpenLinkLostMessage();
    void titleFollowsTheJob_data();
    void titleFollowsTheJob();
    void whippingShowsOnlyTheTime();
    void whippingGlassIsUsedUpOnlyByAGoodJob_data();
    void whippingGlassIsUsedUpOnlyByAGoodJob();
    void millingKeepsTheGlassFileAndClearsTheSelection();
    void repeatArmsARework();
    void homeReloadsAndKeepsEmulsionOnlyMode();
    void timerRestylesOnlyOnChange();
    void screenshots();

private:
    // The defaults (notMilling 0, no go-on, end of milling seen) describe an ordinary finished
    // milling job.
    RunningSummary *build(int notMilling = 0, bool goOn = false, bool millingEndUnseen = false);
    QString text(const char *name) { return summary->findChild<QLabel *>(name)->text(); }
    bool shown(const char *name) { return !summary->findChild<QWidget *>(name)->isHidden(); }
    void milling(uint8_t portions, uint8_t dimension, uint16_t steps);
    void whipping();
    void loadGlass(const QString &code);

    std::unique_ptr<TestRoot> root;
    std::unique_ptr<FakeSync> sync;
    // Held in a QPointer so that cleanup() and screenshots() delete nothing once the summary is
    // already gone.
    QPointer<RunningSummary> summary;
};

void TestRunningSummary::initTestCase()
{
    if (!actualSelectedGlass)
        actualSelectedGlass = new GlassElement();
}

void TestRunningSummary::init()
{
    root = std::make_unique<TestRoot>();
    sync = std::make_unique<FakeSync>();
    reworkSet = false;
    actualSelectedGlass->reset();
    // Default job of two portions of size 4 with 4 steps milled, so that tests which only change
    // the title or the timer still have a finished milling job.
    milling(2, 4, 4);
}

void TestRunningSummary::cleanup()
{
    // delete on a null QPointer does nothing, so tests that never built a summary, or already
    // deleted it, are covered.
    delete summary.data();
    // Link-lost messages are top-level ErrorMessage windows; removing them and clearing
    // displayError keeps one test's message from showing up in the next test.
    for (QWidget *w : visibleWindowsOf("ErrorMessage"))
        delete w;
    displayError = false;
    sync.reset();
    root.reset();
}

void TestRunningSummary::milling(uint8_t portions, uint8_t dimension, uint16_t steps)
{
    // Points the global job at the shared preset; resetSettings drops whatever an earlier test
    // changed on it.
    actual = dodavadida_soft;
    actual->resetSettings();
    actual->filename = "milling_soft";
    actual->path = "";
    actual->setPortion(portions);
    actual->setPortionDimension(dimension);
    actual->setEmulsionWorkingMode(0);
    // Working data is reset first, so the times and step count set below are the only values
    // carried into the summary.
    actual->resetWorkingData();
    // Start and end are 42 s apart, which is the time label_10 is expected to show.
    actual->startWork = 1700000000;
    actual->endWork = 1700000042;
    actual->numOfStepMilling = steps;
}

void TestRunningSummary::whipping()
{
    actual = whipping_soft;
    actual->resetSettings();
    actual->filename = "whipping_soft";
    actual->path = "";
    actual->setEmulsionWorkingMode(127);
    actual->resetWorkingData();
    actual->startWork = 1700000000;
    // 95 s of work, the only figure a whipping summary shows.
    actual->endWork = 1700000095;
}

// A glass record on file, loaded as the job's glass.
void TestRunningSummary::loadGlass(const QString &code)
{
    root->mkdir("/home/root/glasses");
    // Saving with a code set writes the glass record as <code>.cont under /home/root/glasses, the
    // file the whipping and milling tests later look for.
    QVERIFY(actualSelectedGlass->setGlassCode(code));
    QVERIFY(actualSelectedGlass->setGlassType(QString("1")));
    QVERIFY(actualSelectedGlass->Save(QString()));
    QVERIFY(actualSelectedGlass->isLoad());
}

RunningSummary *TestRunningSummary::build(int notMilling, bool goOn, bool millingEndUnseen)
{
    summary = new RunningSummary(nullptr, notMilling, goOn, millingEndUnseen);
    summary->show();
    return summary;
}

void TestRunningSummary::millingResult_data()
{
    QTest::addColumn<int>("portions");
    QTest::addColumn<int>("dimension");
    QTest::addColumn<int>("steps");
    QTest::addColumn<bool>("userStop");
    QTest::addColumn<bool>("tooMuch");
    QTest::addColumn<bool>("goOn");
    // With portion size 4, the booked column is the number of whole sets of four steps: 5 steps
    // book 1, 12 book 3, 2 book 0.
    QTest::addColumn<bool>("unseen"); // the result is the link loss (end of milling unseen, STOP lost)
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("processed");
    QTest::addColumn<int>("booked");

    QTest::newRow("full job") << 2 << 4 << 5 << false << false << false << false << "OK" << 2 << 1;
    // Five portions were requested and twelve steps milled; the processed count shown is 5.
    QTest::newRow("processed capped at requested") << 5 << 4 << 12 << false << false << false << false << "OK" << 5 << 3;
    QTest::newRow("nothing milled") << 2 << 4 << 0 << false << false << false << false << "Insufficient Portion." << 0 << 0;
    QTest::newRow("too few steps") << 3 << 8 << 9 << false << false << false << false << "Insufficient Portion." << 2 << 2;
    QTest::newRow("stopped") << 2 << 4 << 2 << true << false << false << false << "Job Aborted From User." << 1 << 0;
    QTest::newRow("too much first") << 2 << 4 << 0 << true << true << false << false << "To Much Product." << 0 << 0;
    QTest::newRow("too much, went on") << 2 << 4 << 4 << false << true << true << false << "OK" << 2 << 1;
    // With no translator installed, the link-loss result is exactly this literal.
    const QString lost = "Comunicarion error.\nPerform machine restart.";
    QTest::newRow("link lost, few steps seen") << 2 << 4 << 2 << false << false << false << true << lost << 1 << 0;
    QTest::newRow("link lost, enough steps seen") << 2 << 4 << 5 << false << false << false << true << lost << 2 << 1;
    // The user's stop takes precedence: even with the end of milling unseen, the result is the
    // abort text, not the link loss.
    QTest::newRow("link lost after a stop") << 2 << 4 << 2 << true << false << false << true
                                            << "Job Aborted From User." << 1 << 0;
    // A portion size of 0 still gives OK and books no portion.
    QTest::newRow("portion size 0") << 2 << 0 << 3 << false << false << false << false << "OK" << 2 << 0;
}

void TestRunningSummary::millingResult()
{
    QFETCH(int, portions);
    QFETCH(int, dimension);
    QFETCH(int, steps);
    QFETCH(bool, userStop);
    QFETCH(bool, tooMuch);
    QFETCH(bool, goOn);
    QFETCH(bool, unseen);
    QFETCH(QString, result);
    QFETCH(int, processed);
    QFETCH(int, booked);
    milling(uint8_t(portions), uint8_t(dimension), uint16_t(steps));
    actual->userStop = userStop;
    actual->toMuchMaterial = tooMuch;
    const uint64_t before = machineLife->getTotalMillingPortion();
    build(0, goOn, unseen);
    QCOMPARE(text("label_14"), result);
    QCOMPARE(text("label_5"), QString::number(portions));
    QCOMPARE(text("label_6"), QString::number(processed));
    QCOMPARE(text("label_10"), QString("42"));
    // The life counter grows by the booked count of the row, never by the processed count.
    QCOMPARE(machineLife->getTotalMillingPortion(), before + booked);
    {
        // Read back as the next start reads them: the job's portions are in
        // the file as soon as the summary has counted them.
        WorkingTimer stored;
        // A fresh WorkingTimer loaded from file must match the live counters; this shows the
        // summary stored them while it was being built.
        stored.load();
        QCOMPARE(stored.getTotalMillingPortion(), machineLife->getTotalMillingPortion());
        QCOMPARE(stored.getRevisionPortion(), machineLife->getRevisionPortion());
    }
    // Only an OK result gives the green background and the four REPEAT controls; every other
    // result is red with REPEAT hidden.
    const bool good = result == "OK";
    QCOMPARE(summary->styleSheet(), good ? GREEN : RED);
    QCOMPARE(shown("repeat_button"), good);
    QCOMPARE(shown("repeat_title"), good);
    QCOMPARE(shown("repeat_icon"), good);
    QCOMPARE(shown("repeat_title_2"), good);
    QVERIFY(shown("label_6"));
}

void TestRunningSummary::reworkIsAlwaysGood()
{
    // A rework stays good even with stop, too much product and the end of milling unseen all set;
    // building the summary also clears reworkSet.
    milling(2, 4, 0);
    actual->userStop = true;
    actual->toMuchMaterial = true;
    reworkSet = true;
    build(0, false, true);
    QCOMPARE(text("label_14"), QString("OK"));
    QCOMPARE(summary->styleSheet(), GREEN);
    QVERIFY(!reworkSet);
}

void TestRunningSummary::linkLossInTheLanguage_data()
{
    QTest::addColumn<QString>("file"); // under the source folder
    QTest::addColumn<QString>("shown");
    QTest::newRow("English") << "resources/translations/inglese_en.ts"
                             << "Communication error.\nPerform machine restart.";
    QTest::newRow("Italian") << "resources/translations/italiano_it.ts"
                             << "Errore di comunicazione.\nRiavviare la macchina.";
    QTest::newRow("only in the home window's context") << "tests/work/translations/linklost_homecontext.ts"
                                                        << "Comunicazione interrotta.\nRiavviare la macchina.";
}

// The link-loss result reads as the link-lost message does in each language file,
// also in one that holds it only where the home window looks it up.
void TestRunningSummary::linkLossInTheLanguage()
{
    QFETCH(QString, file);
    QFETCH(QString, shown);
    // The .ts file is compiled into a .qm inside the test root; PANEL_SOURCE_DIR locates the
    // source folder.
    const QString qm = root->path("/" + QFileInfo(file).baseName() + ".qm");
    QVERIFY(compileTranslation(QStringLiteral(PANEL_SOURCE_DIR) + "/" + file, qm));
    QTranslator language;
    QVERIFY(language.load(qm));
    // The translator is installed only around build(), and the label is read after it has been
    // removed, so the text shown is the one translated when the summary was created.
    QCoreApplication::installTranslator(&language);
    milling(2, 4, 2);
    build(0, false, true);
    QCoreApplication::removeTranslator(&language);
    QCOMPARE(text("label_14"), shown);
    QCOMPARE(summary->styleSheet(), RED);
}

void TestRunningSummary::linkLossClosesTheOpenLinkLostMessage_data()
{
    QTest::addColumn<bool>("linkLoss");
    QTest::addColumn<bool>("userStop");
    QTest::addColumn<bool>("closed");
    QTest::newRow("link loss") << true << false << true;
    QTest::newRow("good job") << false << false << false;
    QTest::newRow("user abort") << true << true << false;
}

// The red link-loss result says what the link-lost message said: a message not
// yet acknowledged ends with it, and HOME does not show it again.
void TestRunningSummary::linkLossClosesTheOpenLinkLostMessage()
{
    QFETCH(bool, linkLoss);
    QFETCH(bool, userStop);
    QFETCH(bool, closed);
    // displayError is cleared so that showLinkLostMessage opens exactly one ErrorMessage window,
    // which the next lines check.
    displayError = false;
    showLinkLostMessage("MainWindow");
    QList<QWidget *> messages = visibleWindowsOf("ErrorMessage");
    QCOMPARE(messages.size(), 1);
    QPointer<QWidget> message = messages.first();
    milling(2, 4, 5);
    actual->userStop = userStop;
    build(0, false, linkLoss);
    // Only a link loss without a user stop closes the open message as the summary is built.
    QCOMPARE(message && message->isVisible(), !closed);
    QTest::mouseClick(summary->findChild<QWidget *>("home_title"), Qt::LeftButton);
    // After HOME, the kept message is still there and displayError remains set; the closed one
    // stays gone.
    QTRY_COMPARE_WITH_TIMEOUT(message.isNull(), closed, 20000);
    QCOMPARE(visibleWindowsOf("ErrorMessage").size(), closed ? 0 : 1);
    QCOMPARE(bool(displayError), !closed);
}

void TestRunningSummary::titleFollowsTheJob_data()
{
    QTest::addColumn<QString>("filename");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("P2") << "milling_medium" << "" << "P2";
    QTest::newRow("P3") << "milling_hard" << "" << "P3";
    QTest::newRow("milling recipe") << "recipe 7" << "milling" << "P1";
    QTest::newRow("cutting recipe") << "recipe 7" << "cutting" << "CUTTING";
}

void TestRunningSummary::titleFollowsTheJob()
{
    QFETCH(QString, filename);
    QFETCH(QString, path);
    QFETCH(QString, title);
    // The title comes from filename and path: named presets show P2 or P3, a recipe under
    // "milling" shows P1, and one under "cutting" shows CUTTING.
    actual->filename = filename;
    actual->path = path;
    build();
    QCOMPARE(text("title"), title);
    QCOMPARE(text("repeat_title_2"), title);
}

void TestRunningSummary::whippingShowsOnlyTheTime()
{
    whipping();
    const uint64_t before = machineLife->getTotalMillingPortion();
    build();
    QCOMPARE(text("title"), QString("WHIPPING"));
    QCOMPARE(text("label_10"), QString("95"));
    QCOMPARE(text("label_14"), QString("OK"));
    // A whipping summary hides the portion labels and every REPEAT control.
    for (const char *name : {"label", "label_5", "label_6", "label_2", "repeat_icon", "repeat_button", "repeat_title",
             "repeat_title_2"})
        QVERIFY2(!shown(name), name);
    // A whipping job books no milling portions.
    QCOMPARE(machineLife->getTotalMillingPortion(), before);
}

void TestRunningSummary::whippingGlassIsUsedUpOnlyByAGoodJob_data()
{
    QTest::addColumn<bool>("userStop");
    QTest::addColumn<bool>("linkLoss");
    QTest::addColumn<bool>("deleted");
    // The glass record's .cont file is deleted only by a good whipping job; a stop, or a STOP lost
    // with the link, keeps it and shows red.
    QTest::newRow("good job") << false << false << true;
    QTest::newRow("stopped job") << true << false << false;
    QTest::newRow("STOP lost with the link") << false << true << false;
}

void TestRunningSummary::whippingGlassIsUsedUpOnlyByAGoodJob()
{
    QFETCH(bool, userStop);
    QFETCH(bool, linkLoss);
    QFETCH(bool, deleted);
    whipping();
    actual->userStop = userStop;
    loadGlass("GL.000123");
    QVERIFY(root->exists("/home/root/glasses/GL.000123.cont"));
    build(0, false, linkLoss);
    QCOMPARE(root->exists("/home/root/glasses/GL.000123.cont"), !deleted);
    QCOMPARE(summary->styleSheet(), deleted ? GREEN : RED);
}

void TestRunningSummary::millingKeepsTheGlassFileAndClearsTheSelection()
{
    milling(2, 4, 5);
    loadGlass("GL.000777");
    build();
    // Right after construction the selection is still loaded; it is cleared later by the timer,
    // while the glass file stays on disk.
    QVERIFY(actualSelectedGlass->isLoad());
    QTRY_VERIFY_WITH_TIMEOUT(!actualSelectedGlass->isLoad(), 20000); // the first 700 ms tick
    QVERIFY(root->exists("/home/root/glasses/GL.000777.cont"));
}

void TestRunningSummary::repeatArmsARework()
{
    milling(2, 4, 5);
    actual->setEmulsionSteps(0, 3, 4, 0, 0);
    actual->setExtraEmulsionStep(1);
    actual->setReworkAddStep(1);
    // REPEAT sets the rework's added steps to the emulsion cycle count plus one, never more than
    // 6.
    const int expected = std::min(6, actual->getTotalEmulsionCicle() + 1);
    build();
    QTest::mouseClick(summary->findChild<QWidget *>("repeat_title"), Qt::LeftButton);
    QVERIFY(reworkSet);
    QCOMPARE(int(actual->getReworkAddStep()), expected);
    // After REPEAT the summary hides itself.
    QVERIFY(summary->isHidden());
}

void TestRunningSummary::homeReloadsAndKeepsEmulsionOnlyMode()
{
    whipping();
    actual->setReworkAddStep(3);
    build();
    QTest::mouseClick(summary->findChild<QWidget *>("home_title"), Qt::LeftButton);
    // HOME zeroes the rework's added steps but keeps emulsion-only mode 127, and leaves no rework
    // armed.
    QCOMPARE(int(actual->getReworkAddStep()), 0);
    QCOMPARE(int(actual->getEmulsionWorkingMode()), 127);
    QVERIFY(!reworkSet);
}

void TestRunningSummary::timerRestylesOnlyOnChange()
{
    build();
    StyleChanges changes;
    summary->installEventFilter(&changes);
    // Two checks with nothing changed must cause no StyleChange, so the stylesheet is set again
    // only when the state differs.
    summary->workingStateCheck();
    summary->workingStateCheck();
    QCOMPARE(changes.count, 0);
    QCOMPARE(summary->styleSheet(), GREEN);
}

void TestRunningSummary::screenshots()
{
    milling(4, 8, 16);
    actual->endWork = actual->startWork + 187;
    build();
    const QImage good = summary->grab().toImage();
    QVERIFY(good.save(testOutputDir() + "/summary_ok.png"));
    // The pixel at (5, 100) samples the summary background: green for OK, red for a stopped or
    // link-lost job.
    QCOMPARE(QColor(good.pixel(5, 100)), QColor(88, 186, 72));
    // The first summary is deleted before the next job is built, so each grab shows only one
    // window.
    delete summary.data();
    milling(4, 8, 6);
    actual->userStop = true;
    actual->endWork = actual->startWork + 64;
    build();
    const QImage stopped = summary->grab().toImage();
    QVERIFY(stopped.save(testOutputDir() + "/summary_stopped.png"));
    QCOMPARE(QColor(stopped.pixel(5, 100)), QColor(242, 112, 113));
    delete summary.data();
    milling(4, 8, 6);
    build(0, false, true);
    const QImage lost = summary->grab().toImage();
    QVERIFY(lost.save(testOutputDir() + "/summary_link_lost.png"));
    QCOMPARE(QColor(lost.pixel(5, 100)), QColor(242, 112, 113));
}

QTEST_MAIN(TestRunningSummary)
#include "tst_runningsummary.moc"
