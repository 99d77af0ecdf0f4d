/*
 * Exercises the quickstart screen against the global WorkSettings presets it edits through actual,
 * the global actualSelectedGlass and the reworkSet flag. initTestCase creates the glass once,
 * along with the recipe and glass folders under the test root. Before each test, init restores the
 * milling defaults and clears rework, the glass and the queue. cleanup closes every window, so
 * each screen built by open() is deleted. The helpers find children by object name: press clicks a
 * button, text reads a label or returns a marker string, and green recognises a marked button by
 * its background declaration.
 */
#include "defaultsettings.h"
#include "glasselement.h"
#include "modalwatch.h"
#include "quickstart.h"
#include "runningsummary.h"
#include "screenprobe.h"
#include "testroot.h"
#include "usersettings.h"
#include "vars.h"
#include "worksettings.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

// The milling quick start: portions in the glass, air, repetitions, the return
// from the advanced settings and what leaving the screen clears.
class TestQuickStart : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void opensOnThePresetWithNoPortions();
    void portionsStopAtTheGlassAndWrapBelowZero();
    void aLoadedGlassBoundsThePortions();
    void startTurnsGreenWithPortions();
    void airButtonsWriteEveryStepAndMarkOne();
    void unknownPressureMarksNothing();
    void repetitionsGoOnInPairsThenAsExtraCycles();
    void repetitionMinusTakesExtraCyclesFirst();
    void returnFromAdvancedSettingsRestoresBaseSpeed();
    void reworkHidesTheEditingButtons();
    void leavingClearsReworkAndGlass();
    void repeatLeftByHomeLeavesNothingToMemorize();
    void languageChangeKeepsComputedTexts();

private:
    quickstart *open(WorkSettings *preset);
    void press(QWidget *screen, const char *button, int times = 1);
    QString text(QWidget *screen, const char *label);
    bool green(QWidget *screen, const char *button);

    TestRoot root;
};

void TestQuickStart::initTestCase()
{
    // Created once and reused for the whole run; init() resets this object rather than replacing
    // it, so every screen opened here sees the same glass.
    actualSelectedGlass = new GlassElement();
    QDir().mkpath(root.path("/home/root/recipes"));
    QDir().mkpath(root.path("/home/root/glasses"));
}

void TestQuickStart::init()
{
    // The presets are global and the tests change their portions, air and steps, so the defaults
    // are rebuilt before each test to keep one test's edits out of the next.
    initMillingDefaultSettings();
    reworkSet = false;
    actualSelectedGlass->reset();
    clearQueue();
}

void TestQuickStart::cleanup()
{
    closeAllWindows();
}

quickstart *TestQuickStart::open(WorkSettings *preset)
{
    // actual is pointed at the preset before the screen is built, so the screen edits that record
    // and the tests can read the results back through actual.
    actual = preset;
    // The second argument is the amount the portion tests divide by: with portion dimension 8 it
    // allows 80 / 8 = 10 portions.
    quickstart *q = new quickstart(nullptr, 80);
    // WA_DeleteOnClose lets closeAllWindows() in cleanup() free the screen, and lets a QPointer
    // show it gone after return_home.
    q->setAttribute(Qt::WA_DeleteOnClose);
    q->show();
    return q;
}

void TestQuickStart::press(QWidget *screen, const char *button, int times)
{
    QPushButton *b = screen->findChild<QPushButton *>(button);
    // QVERIFY2 returns from this helper only: a missing button marks the test failed, but the
    // caller's following lines still run.
    QVERIFY2(b, button);
    for (int i = 0; i < times; ++i)
        QTest::mouseClick(b, Qt::LeftButton);
}

QString TestQuickStart::text(QWidget *screen, const char *label)
{
    QLabel *l = screen->findChild<QLabel *>(label);
    // A "<no name>" marker instead of an empty string makes a missing label visible in the
    // QCOMPARE failure message.
    return l ? l->text() : QString("<no %1>").arg(label);
}

bool TestQuickStart::green(QWidget *screen, const char *button)
{
    // The widget must exist, because the lookup result is used directly; the match is on this
    // exact background declaration.
    return screen->findChild<QWidget *>(button)->styleSheet().contains("background-color: rgb(88, 186, 72);");
}

void TestQuickStart::opensOnThePresetWithNoPortions()
{
    // Portion 5 and working mode 127 are set before opening; the screen clears both to 0, draws an
    // empty glass and leaves start unmarked.
    dodavadida_medium->setPortion(5);
    dodavadida_medium->setEmulsionWorkingMode(127);
    quickstart *q = open(dodavadida_medium);
    QCOMPARE(text(q, "title"), QString("P2"));
    QCOMPARE(int(actual->getPortion()), 0);
    QCOMPARE(int(actual->getEmulsionWorkingMode()), 0);
    QCOMPARE(text(q, "emulsionStep"), QString::number(actual->getTotalEmulsionCicle()));
    QCOMPARE(q->findChild<QLabel *>("glass_level")->height(), 0);
    QVERIFY(!green(q, "start_work"));
}

void TestQuickStart::portionsStopAtTheGlassAndWrapBelowZero()
{
    quickstart *q = open(dodavadida_soft);
    // Dimension 8 and capacity 80 give a cap of 10, so twelve presses stop at 10. Each portion
    // draws 12 px of glass: 10 gives 120 px and 9 gives 108 px. One minus from 0 wraps to the cap
    // of 10.
    QCOMPARE(int(actual->getPortionDimension()), 8);
    press(q, "portion_plus", 12);
    QCOMPARE(int(actual->getPortion()), 10); // 80 / 8
    QCOMPARE(text(q, "label_4"), QString("10"));
    QCOMPARE(q->findChild<QLabel *>("glass_level")->height(), 120); // 12 px a portion
    press(q, "portion_minus");
    QCOMPARE(int(actual->getPortion()), 9);
    QCOMPARE(q->findChild<QLabel *>("glass_level")->height(), 108);
    press(q, "portion_minus", 9);
    QCOMPARE(int(actual->getPortion()), 0);
    press(q, "portion_minus");
    QCOMPARE(int(actual->getPortion()), 10);
}

void TestQuickStart::aLoadedGlassBoundsThePortions()
{
    // The loaded glass limits portions to its residual content: 40 × 1.5 / 8 = 7.5, truncated to
    // 7, so nine presses stop at 7.
    QVERIFY(actualSelectedGlass->setGlassCode(QString("AB.123456")));
    QVERIFY(actualSelectedGlass->setGlassType(QString("1")));
    actualSelectedGlass->initResidualContent();
    QVERIFY(actualSelectedGlass->isLoad());
    QCOMPARE(int(actualSelectedGlass->getResidualContent()), 40);
    quickstart *q = open(dodavadida_soft);
    press(q, "portion_plus", 9);
    QCOMPARE(int(actual->getPortion()), 7); // (40 x 1.5) / 8
}

void TestQuickStart::startTurnsGreenWithPortions()
{
    // Start is marked green only while at least one portion is chosen.
    quickstart *q = open(dodavadida_soft);
    press(q, "portion_plus");
    QVERIFY(green(q, "start_work"));
    press(q, "portion_minus");
    QVERIFY(!green(q, "start_work"));
}

void TestQuickStart::airButtonsWriteEveryStepAndMarkOne()
{
    // Each case names an air button and the pressure type and intensity it must write to the
    // milling record and to all eight emulsion steps.
    struct Case {
        const char *button;
        uint8_t type, intensity;
    };
    quickstart *q = open(dodavadida_soft);
    for (const Case &c : {Case{"air_flow", 127, 10}, Case{"air_no", 0, 0}, Case{"air_press", 15, 10}}) {
        press(q, c.button);
        QCOMPARE(actual->getMillingPressionType(), c.type);
        QCOMPARE(actual->getMillingPressionIntensity(), c.intensity);
        for (uint8_t i = 0; i < 8; ++i) {
            QCOMPARE(actual->getEmulsionSteps(i).PressionType, c.type);
            QCOMPARE(actual->getEmulsionSteps(i).PressionIntensity, c.intensity);
        }
        // After each press exactly one of the three air buttons is green, the one just pressed.
        for (const char *b : {"air_flow", "air_no", "air_press"})
            QCOMPARE(green(q, b), QByteArray(b) == c.button);
    }
}

void TestQuickStart::unknownPressureMarksNothing()
{
    // 112 matches none of the types the air buttons write (127, 0 and 15), so the screen marks
    // none of them.
    dodavadida_soft->setMillingPressionType(112);
    quickstart *q = open(dodavadida_soft);
    for (const char *b : {"air_flow", "air_no", "air_press"})
        QVERIFY(!green(q, b));
}

void TestQuickStart::repetitionsGoOnInPairsThenAsExtraCycles()
{
    WorkSettings *p = dodavadida_soft;
    // CutSpeed is 3 + i, so step 3's expected CutSpeed of 4 is that of step 1, two steps before
    // it, as the comment below describes.
    for (uint8_t i = 0; i < 8; ++i)
        p->setEmulsionSteps(i < 2 ? 0 : 127, uint8_t(3 + i), 2, 15, 10, i);
    p->setExtraEmulsionStep(0);
    quickstart *q = open(p);
    QCOMPARE(text(q, "emulsionStep"), QString("2")); // one pair + the milling cycle
    press(q, "repetition_plus");
    QCOMPARE(int(p->getEnabledEmulsionSteps()), 4);
    // The new pair: the first takes the last step's on state, the second the
    // speeds of the step two before it.
    QCOMPARE(int(p->getEmulsionSteps(3).CutSpeed), 3 + 1);
    QCOMPARE(text(q, "emulsionStep"), QString("3"));
    // Two more presses bring the enabled steps to 8 without adding extra cycles. From there each
    // press adds an extra cycle, but nine presses leave only 6 in the record. Eight steps are four
    // pairs, plus the milling cycle, which makes 5; with 6 extra cycles the label reads 11.
    press(q, "repetition_plus", 2);
    QCOMPARE(int(p->getEnabledEmulsionSteps()), 8);
    QCOMPARE(int(p->getExtraEmulsionStep()), 0);
    press(q, "repetition_plus", 9);
    QCOMPARE(int(p->getExtraEmulsionStep()), 6); // held by the record in milling mode
    QCOMPARE(text(q, "emulsionStep"), QString("11"));
}

void TestQuickStart::repetitionMinusTakesExtraCyclesFirst()
{
    WorkSettings *p = dodavadida_soft;
    for (uint8_t i = 0; i < 8; ++i)
        p->setEmulsionSteps(i < 2 ? 0 : 127, 3, 2, 15, 10, i);
    quickstart *q = open(p);
    // The extra cycles are set after opening, so the first press starts from 2 extra cycles with 2
    // steps on and takes one cycle, leaving 1.
    p->setExtraEmulsionStep(2);
    press(q, "repetition_minus");
    QCOMPARE(int(p->getExtraEmulsionStep()), 1);
    QCOMPARE(int(p->getEnabledEmulsionSteps()), 2);
    // Of the next three presses, the first takes the last extra cycle and the second turns step 1
    // off; no press can turn step 0 off.
    press(q, "repetition_minus", 3);
    QCOMPARE(int(p->getExtraEmulsionStep()), 0);
    QCOMPARE(int(p->getEnabledEmulsionSteps()), 1); // step 0 always stays on
    QCOMPARE(text(q, "emulsionStep"), QString("1"));
}

void TestQuickStart::returnFromAdvancedSettingsRestoresBaseSpeed()
{
    quickstart *q = open(dodavadida_soft);
    // The first milling step before any edit; returning from the advanced page must bring the
    // other steps back in line with it.
    const MillingStep base = actual->getMillingSteps(0);
    press(q, "portion_plus", 10);
    press(q, "adv_settings");
    QList<QWidget *> pages = visibleWindowsOf("speedadvancedsettings");
    QCOMPARE(pages.size(), 1);
    // Larger portions on the page: fewer fit in the glass. Steps that drifted
    // from the first one come back in line.
    press(pages[0], "weight_plus");
    // These calls change milling and emulsion steps while the page is open, so the return has
    // drifted steps to restore.
    actual->setMillingSteps(base.CutSpeed, 7, 2);
    actual->setEmulsionSteps(base.CutSpeed, 7, 3);
    press(pages[0], "back");
    // The page's back goes through deferred deletion; flushing DeferredDelete events runs it
    // before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!cascadeClose);
    QCOMPARE(int(actual->getPortion()), 8); // 80 / 10
    QCOMPARE(text(q, "label_4"), QString("8"));
    // Milling steps 0 to 4 are compared through their uint16_t conversion. The second step of each
    // emulsion pair, 1, 3, 5 and 7, must carry the base cut and immersion speeds.
    for (uint8_t i = 0; i < 5; ++i)
        QCOMPARE(uint16_t(actual->getMillingSteps(i)), uint16_t(base));
    for (uint8_t i : {1, 3, 5, 7}) {
        QCOMPARE(actual->getEmulsionSteps(i).CutSpeed, base.CutSpeed);
        QCOMPARE(actual->getEmulsionSteps(i).ImmersionSpeed, base.ImmersionSpeed);
    }
}

void TestQuickStart::reworkHidesTheEditingButtons()
{
    // With reworkSet true at open, the four editing buttons are hidden while adv_settings stays
    // visible until updateDisplay() runs.
    reworkSet = true;
    quickstart *q = open(dodavadida_soft);
    for (const char *b : {"portion_plus", "portion_minus", "repetition_plus", "repetition_minus"})
        QVERIFY2(!q->findChild<QWidget *>(b)->isVisible(), b);
    QVERIFY(q->findChild<QWidget *>("adv_settings")->isVisible());
    q->updateDisplay();
    QVERIFY(!q->findChild<QWidget *>("adv_settings")->isVisible());
    reworkSet = false;
    q->updateDisplay();
    for (const char *b : {"portion_plus", "portion_minus", "repetition_plus", "repetition_minus", "adv_settings"})
        QVERIFY2(q->findChild<QWidget *>(b)->isVisible(), b);
}

void TestQuickStart::leavingClearsReworkAndGlass()
{
    QVERIFY(actualSelectedGlass->setGlassCode(QString("AB.123456")));
    quickstart *q = open(dodavadida_soft);
    // The QPointer becomes null once the screen is deleted, which shows that return_home closed
    // it.
    QPointer<quickstart> alive(q);
    reworkSet = true;
    // 0 is saved, then 1 is set in memory only; the check below expects the saved 0 back after
    // leaving.
    settings->p1_aff_speed = 0;
    settings->save();
    settings->p1_aff_speed = 1; // changed but never stored
    press(q, "return_home");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!alive);
    QVERIFY(!reworkSet);
    QVERIFY(!actualSelectedGlass->isLoad());
    QCOMPARE(settings->p1_aff_speed, 0);
}

// REPEAT on the summary, then HOME on the repeat screen: the rework cycles go
// as the summary's HOME drops them. MEMORIZE stores the repetitions the screen
// shows, also while a repeat keeps its cycles.
void TestQuickStart::repeatLeftByHomeLeavesNothingToMemorize()
{
    quickstart *q = open(dodavadida_soft);
    press(q, "portion_plus");
    press(q, "repetition_plus");
    const QString chosen = text(q, "emulsionStep");
    // The job ended well; the summary is left by REPEAT.
    actual->userStop = actual->toMuchMaterial = false;
    actual->numOfStepMilling = uint16_t(actual->getPortionDimension() / 2);
    {
        // The watcher's callback clicks repeat_title on the RunningSummary dialog once it appears;
        // the block keeps the watcher to this one exec().
        ModalWatch repeat("RunningSummary", [](QWidget *d) { clickChild(d, "repeat_title"); });
        auto *summary = new RunningSummary(nullptr, 0, false);
        summary->setAttribute(Qt::WA_DeleteOnClose);
        // exec() runs the dialog modally, so the REPEAT click has to come from the watcher's
        // callback.
        summary->exec();
        QVERIFY(repeat.seen());
    }
    QVERIFY(reworkSet);
    QVERIFY(actual->getReworkAddStep() > 0);
    q->updateDisplay();
    press(q, "return_home");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Leaving by HOME drops the rework cycles from the preset itself, not only from the screen.
    QCOMPARE(int(dodavadida_soft->getReworkAddStep()), 0);

    // P1 again, as the home window opens it: SET, MEMORIZE.
    dodavadida_soft->Load("");
    q = open(dodavadida_soft);
    const QString shown = text(q, "emulsionStep");
    QVERIFY(shown != chosen); // the repeat's edits are gone
    press(q, "adv_settings");
    QWidget *page = visibleWindowsOf("speedadvancedsettings").value(0);
    QVERIFY(page);
    // a repeat's cycles are never folded into what is stored
    actual->setReworkAddStep(2);
    press(page, "save");
    QCOMPARE(int(actual->getReworkAddStep()), 2);
    QCOMPARE(text(q, "emulsionStep"), shown);
    // A separate record named milling_soft is loaded from disk to read what SAVE wrote.
    WorkSettings stored;
    stored.filename = "milling_soft";
    QVERIFY(stored.Load(""));
    QCOMPARE(QString::number(stored.getTotalEmulsionCicle()), shown);
    // Cleared so the global preset leaves this test with no rework cycles.
    actual->setReworkAddStep(0);
}

void TestQuickStart::languageChangeKeepsComputedTexts()
{
    quickstart *q = open(dodavadida_hard);
    press(q, "portion_plus", 3);
    press(q, "repetition_plus");
    const QString cycles = text(q, "emulsionStep");
    // LanguageChange makes the screen retranslate; the title, portion count and cycle count it
    // computed must come through unchanged.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(q, &change);
    QCOMPARE(text(q, "title"), QString("P3"));
    QCOMPARE(text(q, "label_4"), QString("3"));
    QCOMPARE(text(q, "emulsionStep"), cycles);
}

QTEST_MAIN(TestQuickStart)
#include "tst_quickstart.moc"
