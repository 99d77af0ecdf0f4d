/*
 * Exercises QuickStartLiquid, opened for function 2 or 3, which the tests expect to title CUTTING
 * and WHIPPING, together with the SelectFunction chooser that opens it. open() points the global
 * actual at a record, builds the screen, calls setFunction and shows it. The tests then check
 * which record actual ends up on, because the screen may swap a preset for another programme's
 * record. init() rebuilds the cutting and whipping defaults and clears rework before every test.
 * cleanup() closes all windows, so screens marked delete-on-close are freed. press, text and green
 * find children by object name.
 */
#include "defaultsettings.h"
#include "glasselement.h"
#include "quickstartliquid.h"
#include "screenprobe.h"
#include "selectfunction.h"
#include "testroot.h"
#include "vars.h"
#include "worksettings.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

// The whipping and cutting quick start: programmes, air, repetitions and the
// record a remote start hands over.
class TestQuickStartLiquid : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void whippingRunsMediumWithoutProgrammeChoice();
    void cuttingOpensOnMedium();
    void programmeSwitchShowsTheAirThatRuns();
    void programmeSwitchCarriesExtraCycles();
    void repetitionsEnablePairsThenExtraCycles();
    void repetitionMinusTakesExtraCyclesFirst();
    void remoteRecordIsKept();
    void chooserOpensItAndClosesWithIt_data();
    void chooserOpensItAndClosesWithIt();
    void leavingClearsReworkAndGlass();
    void languageChangeKeepsComputedTexts();

private:
    QuickStartLiquid *open(WorkSettings *record, int function);
    void press(QWidget *screen, const char *button, int times = 1);
    QString text(QWidget *screen, const char *label);
    bool green(QWidget *screen, const char *button);

    TestRoot root;
};

void TestQuickStartLiquid::initTestCase()
{
    // Created once for the run; init() does not reset it here, and leavingClearsReworkAndGlass
    // checks that return_home unloads the code it sets.
    actualSelectedGlass = new GlassElement();
    QDir().mkpath(root.path("/home/root/recipes"));
}

void TestQuickStartLiquid::init()
{
    // Both default sets are rebuilt because the tests edit the cutting and whipping records and
    // switch programmes between them.
    initCuttingDefaultSettings();
    initWhippingDefaultSettings();
    reworkSet = false;
}

void TestQuickStartLiquid::cleanup()
{
    closeAllWindows();
}

QuickStartLiquid *TestQuickStartLiquid::open(WorkSettings *record, int function)
{
    actual = record;
    QuickStartLiquid *l = new QuickStartLiquid(nullptr);
    l->setAttribute(Qt::WA_DeleteOnClose);
    // function is 2 for cutting and 3 for whipping in every test here, judging by the titles
    // expected; both flags are always false.
    l->setFunction(function, false, false);
    l->show();
    return l;
}

void TestQuickStartLiquid::press(QWidget *screen, const char *button, int times)
{
    QPushButton *b = screen->findChild<QPushButton *>(button);
    QVERIFY2(b, button);
    for (int i = 0; i < times; ++i)
        QTest::mouseClick(b, Qt::LeftButton);
}

QString TestQuickStartLiquid::text(QWidget *screen, const char *label)
{
    QLabel *l = screen->findChild<QLabel *>(label);
    return l ? l->text() : QString("<no %1>").arg(label);
}

bool TestQuickStartLiquid::green(QWidget *screen, const char *button)
{
    return screen->findChild<QWidget *>(button)->styleSheet().contains("background-color: rgb(88, 186, 72);");
}

void TestQuickStartLiquid::whippingRunsMediumWithoutProgrammeChoice()
{
    QuickStartLiquid *l = open(whipping_soft, 3);
    // Opened with whipping_soft, the screen moves actual to whipping_medium and hides all three
    // programme buttons.
    QCOMPARE(actual.get(), whipping_medium);
    QCOMPARE(text(l, "title"), QString("WHIPPING"));
    for (const char *b : {"program_type_1", "program_type_2", "program_type_3"})
        QVERIFY2(!l->findChild<QWidget *>(b)->isVisible(), b);
    QCOMPARE(int(actual->getPortionDimension()), 2);
    QCOMPARE(int(actual->getEmulsionWorkingMode()), 127);
    for (uint8_t i = 0; i < 7; ++i)
        QCOMPARE(uint16_t(actual->getMillingSteps(i)), uint16_t(0x0101));
    QCOMPARE(actual->glassDimension, 80);
}

void TestQuickStartLiquid::cuttingOpensOnMedium()
{
    QuickStartLiquid *l = open(cutting_soft, 2);
    // Cutting also moves from the soft record to medium and marks program_type_2; pressing
    // program_type_3 swaps actual to cutting_hard and moves the mark.
    QCOMPARE(actual.get(), cutting_medium);
    QCOMPARE(text(l, "title"), QString("CUTTING"));
    QVERIFY(!green(l, "program_type_1"));
    QVERIFY(green(l, "program_type_2"));
    QVERIFY(!green(l, "program_type_3"));
    press(l, "program_type_3");
    QCOMPARE(actual.get(), cutting_hard);
    QVERIFY(!green(l, "program_type_2"));
    QVERIFY(green(l, "program_type_3"));
}

void TestQuickStartLiquid::programmeSwitchShowsTheAirThatRuns()
{
    QuickStartLiquid *l = open(cutting_soft, 2);
    QCOMPARE(int(actual->getEmulsionSteps(0).PressionType), 15);
    QVERIFY(green(l, "air_press"));
    // air_flow writes type 127 into the steps; switching programme then brings back the hard
    // record's type 15, and only air_press stays marked.
    press(l, "air_flow");
    QVERIFY(green(l, "air_flow"));
    QCOMPARE(int(actual->getEmulsionSteps(5).PressionType), 127);
    // FINE comes back from its file with its own air, and the marks follow it.
    press(l, "program_type_3");
    QCOMPARE(int(actual->getEmulsionSteps(0).PressionType), 15);
    QVERIFY(green(l, "air_press"));
    QVERIFY(!green(l, "air_flow"));
    QVERIFY(!green(l, "air_no"));
}

void TestQuickStartLiquid::programmeSwitchCarriesExtraCycles()
{
    QuickStartLiquid *l = open(cutting_soft, 2);
    press(l, "repetition_plus", 4); // past the steps: extra cycles
    const int extra = actual->getExtraEmulsionStep();
    QVERIFY(extra > 0);
    press(l, "program_type_1");
    // The extra cycles are copied onto the newly chosen record, and the label is recomputed from
    // that record's total.
    QCOMPARE(int(actual->getExtraEmulsionStep()), extra);
    QCOMPARE(text(l, "emulsionStep"), QString::number(actual->getTotalEmulsionCicle()));
}

void TestQuickStartLiquid::repetitionsEnablePairsThenExtraCycles()
{
    // The screen swaps actual to whipping_medium, so the steps are cut to two on the soft record
    // before opening and on actual after it.
    whipping_soft->disableEmulsionSteps(2); // the record opened with: two steps on
    QuickStartLiquid *l = open(whipping_soft, 3);
    actual->disableEmulsionSteps(2);
    actual->setExtraEmulsionStep(0);
    QCOMPARE(int(actual->getEnabledEmulsionSteps()), 2);
    // The first press turns on three more steps (2 to 5) and the second two more (5 to 7), so the
    // label goes from 2 to 3. After that each press adds an extra cycle, but ten presses leave 7
    // in the record, and 3 + 7 = 10 is shown.
    press(l, "repetition_plus");
    QCOMPARE(int(actual->getEnabledEmulsionSteps()), 5);
    QCOMPARE(text(l, "emulsionStep"), QString("2"));
    press(l, "repetition_plus");
    QCOMPARE(int(actual->getEnabledEmulsionSteps()), 7);
    QCOMPARE(text(l, "emulsionStep"), QString("3"));
    press(l, "repetition_plus", 10);
    QCOMPARE(int(actual->getExtraEmulsionStep()), 7);
    QCOMPARE(text(l, "emulsionStep"), QString("10"));
}

void TestQuickStartLiquid::repetitionMinusTakesExtraCyclesFirst()
{
    whipping_soft->disableEmulsionSteps(2);
    QuickStartLiquid *l = open(whipping_soft, 3);
    actual->disableEmulsionSteps(2);
    actual->setExtraEmulsionStep(0);
    press(l, "repetition_plus", 3); // steps 0-6 and one extra cycle
    QCOMPARE(int(actual->getExtraEmulsionStep()), 1);
    // Minus takes the extra cycle first, then steps two at a time: 7 to 5, then 3, where the count
    // stops.
    press(l, "repetition_minus");
    QCOMPARE(int(actual->getExtraEmulsionStep()), 0);
    QCOMPARE(int(actual->getEnabledEmulsionSteps()), 7);
    press(l, "repetition_minus");
    QCOMPARE(int(actual->getEnabledEmulsionSteps()), 5);
    press(l, "repetition_minus", 3);
    QCOMPARE(int(actual->getEnabledEmulsionSteps()), 3); // never below the first pair and a half
}

void TestQuickStartLiquid::remoteRecordIsKept()
{
    WorkSettings *remote = add_new;
    // add_new is reset and given a cutting path and its own name, with four steps at CutSpeed 9
    // and two extra cycles; the screen must keep this record rather than swap to a preset.
    remote->resetSettings();
    remote->filename = "7";
    remote->path = "cutting";
    for (uint8_t i = 0; i < 4; ++i)
        remote->setEmulsionSteps(0, 9, 4, 127, 10, i);
    remote->setExtraEmulsionStep(2);
    QuickStartLiquid *l = open(remote, 2);
    QCOMPARE(actual.get(), remote);
    QCOMPARE(text(l, "title"), QString("CUTTING"));
    QCOMPARE(int(actual->getEmulsionWorkingMode()), 127);
    QCOMPARE(int(actual->getEmulsionSteps(3).CutSpeed), 9);
    QCOMPARE(text(l, "emulsionStep"), QString("4"));
    QVERIFY(green(l, "air_flow"));
    // No programme button is marked, since the record is none of the cutting presets.
    for (const char *b : {"program_type_1", "program_type_2", "program_type_3"})
        QVERIFY2(!green(l, b), b);
}

void TestQuickStartLiquid::chooserOpensItAndClosesWithIt_data()
{
    // Each function is chosen either by its plate or by its caption label; only cutting shows the
    // programme buttons.
    QTest::addColumn<QString>("plate");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("programmes");
    QTest::newRow("whipping plate") << "whip_button" << "WHIPPING" << false;
    QTest::newRow("whipping caption") << "whip_title" << "WHIPPING" << false;
    QTest::newRow("cutting plate") << "cut_button" << "CUTTING" << true;
    QTest::newRow("cutting caption") << "cut_title" << "CUTTING" << true;
}

void TestQuickStartLiquid::chooserOpensItAndClosesWithIt()
{
    QFETCH(QString, plate);
    QFETCH(QString, title);
    QFETCH(bool, programmes);
    SelectFunction *chooser = new SelectFunction(nullptr);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    chooser->show();
    QPointer<SelectFunction> alive(chooser);
    QTest::mouseClick(chooser->findChild<QLabel *>(plate), Qt::LeftButton);
    QList<QWidget *> screens = visibleWindowsOf("QuickStartLiquid");
    QCOMPARE(screens.size(), 1);
    // The chooser hides while the quick start is up and is deleted once that screen is left.
    QVERIFY(!chooser->isVisible());
    QCOMPARE(text(screens[0], "title"), title);
    QCOMPARE(screens[0]->findChild<QWidget *>("program_type_2")->isVisible(), programmes);
    press(screens[0], "return_home");
    // Flushed twice, because a deletion run in the first round can post another deferred delete;
    // alive becomes null only once the chooser itself is deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!alive);
}

void TestQuickStartLiquid::leavingClearsReworkAndGlass()
{
    QVERIFY(actualSelectedGlass->setGlassCode(QString("AB.123456")));
    QuickStartLiquid *l = open(cutting_soft, 2);
    // reworkSet is raised after the screen is open, so only leaving the screen can clear it.
    reworkSet = true;
    press(l, "return_home");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!reworkSet);
    QVERIFY(!actualSelectedGlass->isLoad());
}

void TestQuickStartLiquid::languageChangeKeepsComputedTexts()
{
    QuickStartLiquid *l = open(whipping_soft, 3);
    press(l, "repetition_plus", 2);
    const QString cycles = text(l, "emulsionStep");
    QEvent change(QEvent::LanguageChange);
    // The whipping screen must keep its title and cycle count through retranslation, and its
    // programme buttons must stay hidden.
    QCoreApplication::sendEvent(l, &change);
    QCOMPARE(text(l, "title"), QString("WHIPPING"));
    QCOMPARE(text(l, "emulsionStep"), cycles);
    QVERIFY(!l->findChild<QWidget *>("program_type_1")->isVisible());
}

QTEST_MAIN(TestQuickStartLiquid)
#include "tst_quickstartliquid.moc"
