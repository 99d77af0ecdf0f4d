/*
 * Qt Test cases drive the milling set-up screen (quickstart) and the liquid screen
 * (QuickStartLiquid) through their START button against shared global machine state, then read
 * back the queued frame ids, payloads, outcome flags and visible windows through the screen-probe
 * helpers. init resets every default record, not-allowed table, speed offset and sensor global
 * before each case, and cleanup closes windows and empties the queue, so no case sees another
 * case's frames. openMilling and press form the common path: build a screen on the record under
 * test, add portions by clicks, then press START. The asynchronous cases act as the link thread by
 * clearing the queue and setting state variables.
 */
#include "defaultsettings.h"
#include "glasselement.h"
#include "jobstart.h"
#include "quickstart.h"
#include "quickstartliquid.h"
#include "screenprobe.h"
#include "testroot.h"
#include "usersettings.h"
#include "vars.h"
#include "workingtimer.h"
#include "worksettings.h"

#include <QPushButton>
#include <QtTest>

// START on the set-up screens: the checks in their order, the not-allowed
// question, the frames queued with their flags, and the outcome.
class TestJobStart : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void firstFailingCheckIsTheOnlyOneShown_data();
    void firstFailingCheckIsTheOnlyOneShown();
    void liquidScreenHasNoPortionCheck();
    void filterReminderOnlyOncePerScreen();
    void linkLostShownOnceThenChecksGoOn();
    void notAllowedCombinationAsks_data();
    void notAllowedCombinationAsks();
    void liquidTestsEmulsionStepsOneToSix();
    void queuesTheJobFramesWithTheirFlags();
    void reworkFrameWhileReworkIsSet();
    void offsetGoesOnlyIntoTheSentFrames_data();
    void offsetGoesOnlyIntoTheSentFrames();
    void acceptedStartOpensTheWorkCycle();
    void refusedStartShowsError1AndStaysUsable();
    void portionSizeBelowTwoIsRefused();
    void jobTheControllerCannotTakeIsNotSent_data();
    void jobTheControllerCannotTakeIsNotSent();

private:
    quickstart *openMilling(WorkSettings *preset, int portions);
    void press(QWidget *screen, const char *button);
    // Immersion speed of milling step 0 in the queued milling frame.
    int queuedImmersion();

    TestRoot root;
};

void TestJobStart::initTestCase()
{
    // Allocated once for the whole run; init calls reset() on it rather than creating a new one.
    actualSelectedGlass = new GlassElement();
    // Creates the recipes folder under the test root before any screen is built.
    QDir().mkpath(root.path("/home/root/recipes"));
}

void TestJobStart::init()
{
    initMillingDefaultSettings();
    initCuttingDefaultSettings();
    initWhippingDefaultSettings();
    // Cases push entries into these tables, for example entry 9 gets 7, so they are emptied before
    // each case to keep one case's forbidden pairs out of the next.
    dodavadida_not_allow_setting.clear();
    cutting_not_allow_setting.clear();
    whipping_not_allow_setting.clear();
    // The offsets stay at zero except in offsetGoesOnlyIntoTheSentFrames, so the other cases send
    // the record's speeds unchanged.
    settings->p1_aff_speed = settings->p2_aff_speed = settings->p3_aff_speed = 0;
    clearQueue();
    resetStateVar();
    // All four start checks pass by default, so each case fails only the check it is testing.
    oringPresence = machineOpen = glassPresence = machineCloseOk = true;
    serialComunicationError = 0;
    displayError = false;
    reworkSet = false;
    actualSelectedGlass->reset();
}

void TestJobStart::cleanup()
{
    closeAllWindows();
    clearQueue();
    resetStateVar();
}

// actual is pointed at preset before the screen is built, and later checks read the record through
// actual. The 80 shows up again as actual->glassDimension once a start has been accepted.
quickstart *TestJobStart::openMilling(WorkSettings *preset, int portions)
{
    actual = preset;
    quickstart *q = new quickstart(nullptr, 80);
    // Lets closeAllWindows in cleanup free the screen as well as hide it.
    q->setAttribute(Qt::WA_DeleteOnClose);
    q->show();
    // Each click of portion_plus adds one portion, so passing 0 leaves the screen's own count
    // unchanged.
    for (int i = 0; i < portions; ++i)
        press(q, "portion_plus");
    return q;
}

void TestJobStart::press(QWidget *screen, const char *button)
{
    QPushButton *b = screen->findChild<QPushButton *>(button);
    // QVERIFY2 returns only from press, so the calling case goes on, but the missing button is
    // already recorded as a failure.
    QVERIFY2(b, button);
    QTest::mouseClick(b, Qt::LeftButton);
}

int TestJobStart::queuedImmersion()
{
    const QList<int> p = queuedPayload(0x01);
    // Gives -1 when no 0x01 frame was queued or its payload is too short; a payload {2, x, 4}
    // gives 4.
    return p.size() > 2 ? p[2] : -1;
}

void TestJobStart::firstFailingCheckIsTheOnlyOneShown_data()
{
    QTest::addColumn<int>("portions");
    QTest::addColumn<bool>("oring");
    QTest::addColumn<bool>("lid");
    QTest::addColumn<bool>("glass");
    QTest::addColumn<bool>("closeOk");
    QTest::addColumn<QString>("message");
    // The rows follow the order of the checks: portions, then gasket, lid, glass and lid closing.
    // Each row makes every later condition wrong as well, so only the first failing check may be
    // shown.
    QTest::newRow("no portions, everything else wrong too") << 0 << false << false << false << false
                                                              << "Select a number of portions greater than zero.";
    QTest::newRow("gasket before lid") << 2 << false << false << false << false
                                       << "Insert gasket seal before start working.";
    QTest::newRow("lid before glass") << 2 << true << false << false << false
                                      << "Close the machine before start working.";
    QTest::newRow("glass before lid closing") << 2 << true << true << false << false
                                              << "Insert glass before start working.";
    QTest::newRow("lid closed badly") << 2 << true << true << true << false
                                      << "Retry close the machine before start working.";
}

void TestJobStart::firstFailingCheckIsTheOnlyOneShown()
{
    QFETCH(int, portions);
    QFETCH(bool, oring);
    QFETCH(bool, lid);
    QFETCH(bool, glass);
    QFETCH(bool, closeOk);
    QFETCH(QString, message);
    quickstart *q = openMilling(dodavadida_soft, portions);
    oringPresence = oring;
    machineOpen = lid;
    glassPresence = glass;
    machineCloseOk = closeOk;
    press(q, "start_work");
    // Exactly one message appears, and startRunningFlag stays at 1 because no frame was queued;
    // queuing a job sets it to 0.
    QCOMPARE(windowsShowing(message), 1);
    QCOMPARE(visibleWindowsOf("ErrorMessage").size(), 1);
    QVERIFY(queuedIds().isEmpty());
    QCOMPARE(int(startRunningFlag), 1);
}

void TestJobStart::liquidScreenHasNoPortionCheck()
{
    actual = whipping_soft;
    QuickStartLiquid *l = new QuickStartLiquid(nullptr);
    l->setAttribute(Qt::WA_DeleteOnClose);
    // Function 3 is the one that liquidTestsEmulsionStepsOneToSix checks against the whipping
    // table.
    l->setFunction(3);
    l->show();
    // The portion count is zero, yet only the glass message appears, which shows the liquid screen
    // skips the portion check.
    QCOMPARE(int(actual->getPortion()), 0);
    glassPresence = false;
    press(l, "start_work");
    QCOMPARE(windowsShowing("Insert glass before start working."), 1);
    QCOMPARE(windowsShowing("Select a number of portions"), 0);
}

void TestJobStart::filterReminderOnlyOncePerScreen()
{
    machineLife->addTimePump(360001, 15);
    // The pump time is pushed far enough that a filter change is due, and the QVERIFY confirms
    // this before any screen opens.
    QVERIFY(machineLife->checkFilterChange());
    quickstart *q = openMilling(dodavadida_soft, 2);
    press(q, "air_press");
    press(q, "start_work");
    // With air chosen, the first START shows only the reminder and queues nothing.
    QCOMPARE(windowsShowing("Cambiare filtro aspirazione aria"), 1);
    QVERIFY(queuedIds().isEmpty());
    closeAllWindows();

    q = openMilling(dodavadida_soft, 2);
    press(q, "air_no");
    press(q, "start_work");
    QCOMPARE(windowsShowing("Cambiare filtro aspirazione aria"), 0); // no air, no reminder
    closeAllWindows();
    // Reset here so that the third screen's queuedIds check sees only its own frames.
    clearQueue();
    resetStateVar();

    q = openMilling(dodavadida_soft, 2);
    press(q, "air_flow");
    press(q, "start_work");
    QCOMPARE(windowsShowing("Cambiare filtro aspirazione aria"), 1);
    QVERIFY(queuedIds().isEmpty());
    for (QWidget *w : visibleWindowsOf("ErrorMessage"))
        w->close();
    // The second press on the same screen goes on to the job.
    press(q, "start_work");
    QCOMPARE(windowsShowing("Cambiare filtro aspirazione aria"), 0);
    QCOMPARE(queuedIds(), (QList<int>{0x01, 0x02, 0x14, 0x03}));
    // Clears the filter time so the reminder does not appear in later cases.
    machineLife->resetFilterTime();
}

void TestJobStart::linkLostShownOnceThenChecksGoOn()
{
    quickstart *q = openMilling(dodavadida_soft, 0);
    // Any nonzero link error is enough to show the restart message.
    serialComunicationError = 6;
    press(q, "start_work");
    QCOMPARE(windowsShowing("Perform machine restart."), 1);
    QVERIFY(displayError);
    // While that message is on screen the start goes on to the next checks.
    press(q, "start_work");
    // The restart message is still counted once, not twice, and the portion check that follows it
    // now shows as well.
    QCOMPARE(windowsShowing("Perform machine restart."), 1);
    QCOMPARE(windowsShowing("Select a number of portions greater than zero."), 1);
}

void TestJobStart::notAllowedCombinationAsks_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("asks");
    // Milling step 0 and emulsion step 2 are inside the tested range, while milling step 6,
    // emulsion step 7 and emulsion steps that are switched off are outside it.
    QTest::newRow("milling step 0") << "m0" << true;
    QTest::newRow("emulsion step 2 with later steps allowed") << "e2" << true;
    QTest::newRow("milling step 6 is not tested") << "m6" << false;
    QTest::newRow("emulsion step 7 is not tested") << "e7" << false;
    QTest::newRow("emulsion steps off are not tested") << "e0off" << false;
}

void TestJobStart::notAllowedCombinationAsks()
{
    QFETCH(QString, where);
    QFETCH(bool, asks);
    WorkSettings job;
    job.setPortionDimension(14); // seven milling steps in use
    // Every milling and emulsion step starts on the allowed pair (3, 2), so only the step changed
    // in each row can match the table.
    job.setMillingSteps(3, 2);
    for (uint8_t i = 0; i < 8; ++i)
        job.setEmulsionSteps(0, 3, 2, 0, 0, i);
    // Marks the pair (9, 7) as not allowed for milling.
    dodavadida_not_allow_setting[9].push_back(7);
    if (where == "m0")
        job.setMillingSteps(9, 7, 0);
    else if (where == "m6")
        job.setMillingSteps(9, 7, 6);
    else if (where == "e2")
        job.setEmulsionSteps(0, 9, 7, 0, 0, 2);
    else if (where == "e7")
        job.setEmulsionSteps(0, 9, 7, 0, 0, 7);
    else if (where == "e0off") {
        // 127 in the first argument of step 0 turns the emulsion steps off, so the forbidden pair
        // placed on step 1 is never tested.
        job.setEmulsionSteps(127, 3, 2, 0, 0, 0);
        job.setEmulsionSteps(0, 9, 7, 0, 0, 1);
    }
    QCOMPARE(jobHasNotAllowedSetting(job, JobScreen::Milling, 1), asks);
}

void TestJobStart::liquidTestsEmulsionStepsOneToSix()
{
    WorkSettings job;
    for (uint8_t i = 0; i < 8; ++i)
        job.setEmulsionSteps(0, 3, 2, 0, 0, i);
    whipping_not_allow_setting[9].push_back(7);
    job.setEmulsionSteps(0, 9, 7, 0, 0, 0);
    // For the liquid screen the tested emulsion steps are 1 to 6, so step 0 is left out.
    QVERIFY(!jobHasNotAllowedSetting(job, JobScreen::Liquid, 3)); // step 0 is not tested
    job.setEmulsionSteps(0, 9, 7, 0, 0, 6);
    QVERIFY(jobHasNotAllowedSetting(job, JobScreen::Liquid, 3));
    // Function 2 reads the cutting table, which init left empty.
    QVERIFY(!jobHasNotAllowedSetting(job, JobScreen::Liquid, 2)); // cutting has its own table

    // The screen asks; back sends nothing, OK sends the job.
    actual = whipping_soft;
    QuickStartLiquid *l = new QuickStartLiquid(nullptr);
    l->setAttribute(Qt::WA_DeleteOnClose);
    l->setFunction(3);
    l->show();
    // Puts the forbidden pair on the record the screen itself uses, at step 2.
    actual->setEmulsionSteps(0, 9, 7, 15, 10, 2);
    // false answers the question with back, so the first START is cancelled.
    answerNextQuestion(false);
    press(l, "start_work");
    QVERIFY(queuedIds().isEmpty());
    answerNextQuestion(true);
    press(l, "start_work");
    QCOMPARE(queuedIds(), (QList<int>{0x01, 0x02, 0x14, 0x03}));
}

void TestJobStart::queuesTheJobFramesWithTheirFlags()
{
    quickstart *q = openMilling(dodavadida_medium, 3);
    press(q, "start_work");
    QCOMPARE(queuedIds(), (QList<int>{0x01, 0x02, 0x14, 0x03}));
    // Payload index 0 of frame 0x01 holds the portion count.
    QCOMPARE(queuedPayload(0x01).value(0), 3); // the portions
    // The three flags drop to 0 once the frames are queued and wait for the controller's replies.
    QCOMPARE(int(setMillingFlag), 0);
    QCOMPARE(int(setEmulsionFlag), 0);
    QCOMPARE(int(startRunningFlag), 0);
    QCOMPARE(visibleWindowsOf("WaitResponseCmd").size(), 1);
    QCOMPARE(windowsShowing("Wait"), 1);
}

void TestJobStart::reworkFrameWhileReworkIsSet()
{
    quickstart *q = openMilling(dodavadida_medium, 3);
    reworkSet = true;
    press(q, "start_work");
    // While rework is set, frame 0x12 is queued between 0x14 and 0x03.
    QCOMPARE(queuedIds(), (QList<int>{0x01, 0x02, 0x14, 0x12, 0x03}));
}

void TestJobStart::offsetGoesOnlyIntoTheSentFrames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("base");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("sent");
    QTest::newRow("P1 +1") << "milling_soft" << 3 << 1 << 4;
    QTest::newRow("P2 -1") << "milling_medium" << 3 << -1 << 2;
    // The sent speed stays within 1 to 8: 8 plus 1 still sends 8, and 1 minus 1 still sends 1.
    QTest::newRow("P3 +1 at the top of the table") << "milling_hard" << 8 << 1 << 8;
    QTest::newRow("-1 at the bottom of the table") << "milling_soft" << 1 << -1 << 1;
    // A recipe filed under add_new with the name "12" goes out at its base speed.
    QTest::newRow("a remote recipe takes no offset") << "12" << 5 << 1 << 5;
}

void TestJobStart::offsetGoesOnlyIntoTheSentFrames()
{
    QFETCH(QString, name);
    QFETCH(int, base);
    QFETCH(int, offset);
    QFETCH(int, sent);
    WorkSettings *record = name == "milling_medium" ? dodavadida_medium
                           : name == "milling_hard" ? dodavadida_hard
                                                    : dodavadida_soft;
    if (name == "12") {
        record = add_new;
        add_new->filename = "12";
        add_new->path = "milling";
    }
    record->setMillingSteps(4, uint8_t(base));
    record->setEmulsionStepsUp(4, uint8_t(base));
    // All three offsets get the same value, so whichever one the record uses shifts the speed by
    // the same amount.
    settings->p1_aff_speed = settings->p2_aff_speed = settings->p3_aff_speed = offset;

    quickstart *q = openMilling(record, 2);
    press(q, "start_work");
    QCOMPARE(queuedImmersion(), sent);
    // The record keeps its base speed, so a second start adds nothing more.
    QCOMPARE(int(actual->getMillingSteps(0).ImmersionSpeed), base);
    QCOMPARE(int(actual->getEmulsionSteps(1).ImmersionSpeed), base);
    closeAllWindows();
    clearQueue();
    resetStateVar();
    press(q = openMilling(record, 2), "start_work");
    QCOMPARE(queuedImmersion(), sent);
}

void TestJobStart::acceptedStartOpensTheWorkCycle()
{
    quickstart *q = openMilling(dodavadida_soft, 2);
    press(q, "start_work");
    QVERIFY(visibleWindowsOf("running").isEmpty());
    // The link thread's acknowledgements.
    clearQueue();
    setStateVar(1, true);
    setStateVar(2, true);
    setStateVar(3, true);
    // With all three acknowledgements true, the running window opens within the timeout and the
    // wait window closes.
    QTRY_COMPARE_WITH_TIMEOUT(visibleWindowsOf("running").size(), 1, 20000);
    QVERIFY(visibleWindowsOf("WaitResponseCmd").isEmpty());
    QCOMPARE(actual->glassDimension, 80);
    QVERIFY(q->isVisible()); // the set-up screen stays underneath
}

void TestJobStart::refusedStartShowsError1AndStaysUsable()
{
    quickstart *q = openMilling(dodavadida_soft, 2);
    press(q, "start_work");
    clearQueue();
    setStateVar(1, true);
    setStateVar(2, true);
    // A false third acknowledgement means the start is refused: Error 1 appears and all three
    // flags go back to 1.
    setStateVar(3, false);
    QTRY_COMPARE_WITH_TIMEOUT(windowsShowing("Error 1"), 1, 20000);
    QVERIFY(visibleWindowsOf("running").isEmpty());
    QCOMPARE(int(setMillingFlag), 1);
    QCOMPARE(int(setEmulsionFlag), 1);
    QCOMPARE(int(startRunningFlag), 1);
    // START works again.
    for (QWidget *w : visibleWindowsOf("ErrorMessage"))
        w->close();
    press(q, "start_work");
    // After the refusal the screen sends the whole job again in the same frame order.
    QCOMPARE(queuedIds(), (QList<int>{0x01, 0x02, 0x14, 0x03}));
}

void TestJobStart::portionSizeBelowTwoIsRefused()
{
    quickstart *q = openMilling(dodavadida_soft, 2);
    // A portion weight of 1 is refused before anything is queued.
    actual->setPortionDimension(1);
    press(q, "start_work");
    QCOMPARE(windowsShowing("Select a portion weight before start working."), 1);
    QVERIFY(queuedIds().isEmpty());
    // checkWaitStateVar must also hold when a job cannot be sent, which shows no outcome flag is
    // left waiting.
    QVERIFY(checkWaitStateVar());
}

void TestJobStart::jobTheControllerCannotTakeIsNotSent_data()
{
    QTest::addColumn<int>("change");
    // A portion count of 0x90 has no 7-bit form; the others have one but lie
    // outside the record's limits.
    QTest::newRow("portion count 0x90") << 0;
    // An intensity of 11 and an immersion speed of 9 fit in 7 bits but lie outside the record's
    // limits, so they are refused as a whole job just like 0x90.
    QTest::newRow("milling pressure intensity 11") << 1;
    QTest::newRow("immersion speed 9 in an emulsion step") << 2;
}

void TestJobStart::jobTheControllerCannotTakeIsNotSent()
{
    QFETCH(int, change);
    // The job is refused whole and no outcome flag is left waiting for frames
    // that were never queued.
    quickstart *q = openMilling(dodavadida_soft, 2);
    if (change == 0)
        actual->setPortion(0x90);
    else if (change == 1)
        actual->setMillingPressionIntensity(11);
    else
        actual->setEmulsionSteps(3, 9, 6);
    press(q, "start_work");
    // The refusal shows Error 1 without opening WaitResponseCmd, because no frame was queued.
    QCOMPARE(windowsShowing("Error 1"), 1);
    QVERIFY(queuedIds().isEmpty());
    QVERIFY(checkWaitStateVar());
    QCOMPARE(visibleWindowsOf("WaitResponseCmd").size(), 0);
}

QTEST_MAIN(TestJobStart)
#include "tst_jobstart.moc"
