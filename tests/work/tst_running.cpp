// The work-cycle screen driven by the machine-state globals, tick by tick, as the
// link thread would leave them.

#include "errormanager.h"
#include "errormessage.h"
#include "glasselement.h"
#include "modalwatch.h"
#include "running.h"
#include "runningsummary.h"
#include "screenprobe.h"
#include "sensorstate.h"
#include "storeio.h"
#include "testroot.h"
#include "utils.h"
#include "vars.h"
#include "workingtimer.h"
#include "worksettings.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace {

QStringList takeQueued()
{
    QStringList out;
    pthread_mutex_lock(&serialFifoMutex);
    for (const auto &frame : serialFifo) {
        QString hex;
        for (uint8_t b : frame)
            hex += QString::asprintf("%02X", b);
        out << hex;
    }
    serialFifo.clear();
    pthread_mutex_unlock(&serialFifoMutex);
    return out;
}

const QString FRAME_STOP = "F30404FC";
const QString FRAME_RESIDUAL = "F37575FC";
const QString FRAME_GO_ON = "F3107F6FFC";
const QString FRAME_HALT = "F3100010FC";
const QString LINK_LOST = "Comunicarion error.\nPerform machine restart.";

time_t fakeNow = 1700000000;

QString workLog()
{
    return "/mnt/usb-memory/recipe-work/recipe" + QDate::currentDate().toString("yyyy-MM-dd") + ".csv";
}

// What the summary showed and the job booked.
struct Ended
{
    bool seen = false;
    QString result;
    QString processed;
    bool green = false;
    int steps = -1;
    int messagesOpen = -1; // messages still on screen beside it
};

const QString NOT_REACHED = "The stop did not reach the machine.";

} // namespace

class TestRunning : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void constructionShowsTheJob_data();
    void constructionShowsTheJob();
    void glassLevelFollowsMilledSteps_data();
    void glassLevelFollowsMilledSteps();
    void emulsionOnlyGlassIsNotMoved();
    void stopBecomesActiveAfterFourteenSteps();
    void stopAnswerKeepsUserStopAndRearms();
    void hiddenGestureActsAsStop();
    void lidReminderShowsAndActivatesStop();
    void tooMuchProductAnswers_data();
    void tooMuchProductAnswers();
    void tooMuchProductTimeOutCountsAsNo();
    void reworkNeverAsksTooMuch();
    void millingJobRunsToSummary();
    void endOfMillingAsTheScreenSawIt_data();
    void endOfMillingAsTheScreenSawIt();
    void verdictFromTheStepsSeen_data();
    void verdictFromTheStepsSeen();
    void stopThatNeverReachedTheController_data();
    void stopThatNeverReachedTheController();
    void emulsionOnlyJobCountsDownStrokes();
    void stoppedBeforeAnyStrokeBooksMillingPressure();
    void sensorScreenOpenStillWritesWorkLog();
    void failedWorkLogIsReported();
    void errorShownDuringTheCycleSkipsLogAndSummary();
    void titleOpensSensorsOnlyInServiceMode();
    void servicePanelShowsLiveValues();
    void tinyPortionSizeNeverDividesByZero();
    void screenshots();

private:
    running *open();
    void ticks(int n);
    template <class T> T *child(const char *name) { return screen->findChild<T *>(name); }
    void setMillingJob(uint8_t portions, uint8_t dimension, uint8_t pression = 0);
    void setWhippingJob();
    // Runs the steps of a milling job from the rising edge to the end of milling.
    void runMilling(uint8_t notMilling, uint8_t lastStep);
    // The controller's cycle ends: the summary is read and left by HOME.
    Ended endCycle();

    std::unique_ptr<TestRoot> root;
    QPointer<running> screen;
};

void TestRunning::initTestCase()
{
    setStoreClock([] { return fakeNow; });
    if (!actualSelectedGlass)
        actualSelectedGlass = new GlassElement();
}

void TestRunning::init()
{
    root = std::make_unique<TestRoot>();
    root->mkdir("/mnt/usb-memory");
    working = false;
    millingOn = false;
    fullGlass = false;
    actualStep = 0;
    machineOpen = true;
    displayError = false;
    reworkSet = false;
    ErrorWindowFlag = false;
    serviceEnable = false;
    usbMount = true;
    serialComunicationError = 0;
    statusPollsUnanswered = 0;
    customColor = "rgba(126, 191, 255, 255)";
    takeQueued();
    resetStateVar();
    errorSystem->resetState();
    actualSelectedGlass->reset();
    setMillingJob(2, 4);
}

void TestRunning::cleanup()
{
    delete screen.data();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->inherits("ErrorMessage") || w->inherits("SensorState"))
            delete w;
    root.reset();
}

void TestRunning::setMillingJob(uint8_t portions, uint8_t dimension, uint8_t pression)
{
    actual = dodavadida_soft;
    actual->resetSettings();
    actual->filename = "milling_soft";
    actual->path = "";
    actual->setPortion(portions);
    actual->setPortionDimension(dimension);
    actual->setEmulsionWorkingMode(0);
    actual->setMillingPressionType(pression);
    actual->setMillingPressionIntensity(pression ? 10 : 0);
    actual->setMillingSteps(3, 4);
    actual->setEmulsionSteps(0, 3, 4, pression, pression ? 10 : 0);
    for (uint8_t i = 2; i < 8; ++i)
        actual->disableEmulsionSteps(i);
}

void TestRunning::setWhippingJob()
{
    actual = whipping_soft;
    actual->resetSettings();
    actual->filename = "whipping_soft";
    actual->path = "";
    actual->setPortion(1);
    actual->setPortionDimension(2);
    actual->setEmulsionWorkingMode(127);
    actual->setMillingSteps(1, 1);
    actual->setEmulsionSteps(0, 3, 4, 15, 10);
    for (uint8_t i = 4; i < 8; ++i)
        actual->disableEmulsionSteps(i);
}

// The screen as the job start opens it; its own timer is stopped so that the
// test drives every supervision step itself.
running *TestRunning::open()
{
    screen = new running(nullptr);
    screen->setGlassDimension(80);
    screen->findChild<QTimer *>()->stop();
    screen->resize(480, 272);
    screen->show();
    return screen;
}

void TestRunning::ticks(int n)
{
    for (int i = 0; i < n && screen; ++i)
        screen->workingStateCheck();
}

void TestRunning::runMilling(uint8_t notMilling, uint8_t lastStep)
{
    working = true;
    ticks(1);
    actual->startWork -= 20; // the job has been running for a while
    for (uint8_t s = 1; s <= notMilling; ++s) {
        actualStep = s;
        ticks(1);
    }
    millingOn = true;
    for (uint8_t s = notMilling + 1; s <= lastStep; ++s) {
        actualStep = s;
        ticks(1);
    }
    actualStep = 0x7F;
    ticks(1);
}

Ended TestRunning::endCycle()
{
    Ended e;
    working = false;
    ModalWatch summary("RunningSummary", [&e](QWidget *d) {
        e.result = d->findChild<QLabel *>("label_14")->text();
        e.processed = d->findChild<QLabel *>("label_6")->text();
        e.green = d->styleSheet().contains("88, 186, 72");
        e.steps = actual->numOfStepMilling;
        e.messagesOpen = visibleWindowsOf("ErrorMessage").size();
        clickChild(d, "home_title");
    });
    ticks(1);
    e.seen = summary.seen();
    return e;
}

void TestRunning::constructionShowsTheJob_data()
{
    QTest::addColumn<QString>("filename");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("P1") << "milling_soft" << "" << "P1";
    QTest::newRow("P2") << "milling_medium" << "" << "P2";
    QTest::newRow("P3") << "milling_hard" << "" << "P3";
    QTest::newRow("whipping preset") << "whipping_medium" << "" << "WHIPPING";
    QTest::newRow("cutting recipe") << "my recipe" << "cutting" << "CUTTING";
    QTest::newRow("milling recipe keeps the design title") << "my recipe" << "milling" << "P1";
    QTest::newRow("case matters") << "Milling_soft" << "" << "P1";
}

void TestRunning::constructionShowsTheJob()
{
    QFETCH(QString, filename);
    QFETCH(QString, path);
    QFETCH(QString, title);
    setMillingJob(8, 8);
    actual->filename = filename;
    actual->path = path;
    enableScreenSaver = true;
    open();
    QCOMPARE(child<QLabel>("title")->text(), title);
    QCOMPARE(child<QLabel>("portion_value")->text(), QString("8"));
    QCOMPARE(child<QLabel>("portion_value_2")->text(), QString("0"));
    QCOMPARE(child<QLabel>("time_left_value")->text(),
        QString::number(actual->calculateTotalWorkingTime(actual->getPortion())));
    QCOMPARE(child<QLabel>("emulsionStep")->text(), QString("1"));
    QVERIFY(child<QLabel>("label_13")->isHidden());
    QVERIFY(child<QWidget>("live_info_group")->isHidden());
    QVERIFY(!enableScreenSaver);
    // 8 portions of size 8 in an empty glass: grey 120 px and yellow 96 px from y 76
    QCOMPARE(child<QWidget>("glass_level_content")->geometry(), QRect(36, 76, 108, 120));
    QCOMPARE(child<QWidget>("glass_level")->geometry(), QRect(36, 76, 108, 96));
    delete screen.data();
    QVERIFY(enableScreenSaver);
}

void TestRunning::glassLevelFollowsMilledSteps_data()
{
    QTest::addColumn<int>("milled");
    QTest::addColumn<int>("above");
    QTest::addColumn<QRect>("content");
    QTest::addColumn<QRect>("level");
    QTest::newRow("10 milled, 4 above the product") << 10 << 4 << QRect(36, 118, 108, 78) << QRect(36, 118, 108, 66);
    QTest::newRow("more milled than requested") << 34 << 0 << QRect(36, 178, 108, 18) << QRect(36, 178, 108, 0);
    QTest::newRow("nothing left in the glass") << 40 << 0 << QRect(36, 196, 108, 0) << QRect(36, 196, 108, 0);
}

void TestRunning::glassLevelFollowsMilledSteps()
{
    QFETCH(int, milled);
    QFETCH(int, above);
    QFETCH(QRect, content);
    QFETCH(QRect, level);
    setMillingJob(8, 8);
    open();
    screen->updateGlassLevel(milled, above);
    QCOMPARE(child<QWidget>("glass_level_content")->geometry(), content);
    QCOMPARE(child<QWidget>("glass_level")->geometry(), level);
}

void TestRunning::emulsionOnlyGlassIsNotMoved()
{
    setWhippingJob();
    open();
    const QRect content = child<QWidget>("glass_level_content")->geometry();
    QCOMPARE(content, QRect(36, 76, 108, 120));
    QCOMPARE(child<QWidget>("glass_level")->geometry(), content);
    screen->updateGlassLevel(10, 4);
    QCOMPARE(child<QWidget>("glass_level_content")->geometry(), content);
    QVERIFY(child<QLabel>("portion_label")->isHidden());
    QVERIFY(child<QLabel>("portion_value_2")->isHidden());
    QVERIFY(!child<QLabel>("label_13")->isHidden());
}

void TestRunning::stopBecomesActiveAfterFourteenSteps()
{
    open();
    ticks(13);
    screen->on_stop_work_clicked();
    QVERIFY(takeQueued().isEmpty());
    ticks(1);
    screen->on_stop_work_clicked();
    QCOMPARE(takeQueued(), QStringList{FRAME_STOP});
    QCOMPARE(int(stopRunningFlag), 0);
    QVERIFY(actual->userStop);
    // a second press is still taken, the third is not before the controller answers
    screen->on_stop_work_clicked();
    screen->on_stop_work_clicked();
    QCOMPARE(takeQueued(), QStringList{FRAME_STOP});
}

void TestRunning::stopAnswerKeepsUserStopAndRearms()
{
    open();
    ticks(25);
    child<QPushButton>("stop_work")->click();
    child<QPushButton>("stop_work")->click();
    QCOMPARE(takeQueued().size(), 2);
    stopRunningFlag = 1; // the controller acknowledged
    ticks(1);
    QCOMPARE(int(stopRunningFlag), -1);
    QVERIFY2(actual->userStop, "the job stays stopped by the user");
    child<QPushButton>("stop_work")->click();
    QCOMPARE(takeQueued(), QStringList{FRAME_STOP});
    // a refused stop re-arms the button the same way
    child<QPushButton>("stop_work")->click();
    takeQueued();
    stopRunningFlag = -1;
    ticks(1);
    child<QPushButton>("stop_work")->click();
    QCOMPARE(takeQueued(), QStringList{FRAME_STOP});
}

void TestRunning::hiddenGestureActsAsStop()
{
    open();
    auto *cover = child<QPushButton>("pushButton_3");
    cover->click(); // STOP not active yet: not counted
    ticks(14);
    for (int i = 0; i < 4; ++i)
        cover->click();
    QVERIFY(takeQueued().isEmpty());
    cover->click();
    QCOMPARE(takeQueued(), QStringList{FRAME_STOP});
}

void TestRunning::lidReminderShowsAndActivatesStop()
{
    machineOpen = false;
    open();
    QStringList texts;
    ticks(1);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->inherits("ErrorMessage") && w->isVisible())
            for (QLabel *l : w->findChildren<QLabel *>())
                texts << l->text();
    QVERIFY2(texts.contains("Close the machine and push stop button to reset the machine."), qPrintable(texts.join('|')));
    QVERIFY(displayError);
    screen->on_stop_work_clicked();
    QCOMPARE(takeQueued(), QStringList{FRAME_STOP});
    // not again while the message is open
    ticks(5);
    int shown = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        shown += w->inherits("ErrorMessage") && w->isVisible();
    QCOMPARE(shown, 1);
}

void TestRunning::tooMuchProductAnswers_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("frame");
    QTest::newRow("YES goes on") << true << FRAME_GO_ON;
    QTest::newRow("NO stops") << false << FRAME_HALT;
}

void TestRunning::tooMuchProductAnswers()
{
    QFETCH(bool, yes);
    QFETCH(QString, frame);
    open();
    fullGlass = true;
    ModalWatch question("DialogMessage", [yes](QWidget *d) { clickChild(d, yes ? "pushButton_4" : "pushButton_3"); });
    ticks(25);
    QVERIFY2(!question.seen(), "no question within the first 2.5 s");
    ticks(1);
    QVERIFY(question.seen());
    QCOMPARE(takeQueued(), QStringList{frame});
    QVERIFY(actual->toMuchMaterial);
    const QString red = "background-color: rgb(242, 112, 113);";
    QCOMPARE(screen->styleSheet() == red, !yes);
    ticks(3);
    QCOMPARE(question.count(), 1);
    QVERIFY(takeQueued().isEmpty());
    QCOMPARE(screen->styleSheet() == red, !yes);
}

void TestRunning::tooMuchProductTimeOutCountsAsNo()
{
    open();
    ticks(25);
    fullGlass = true;
    SubWindowReturnStatus = true; // a time-out must not take an earlier answer
    ModalWatch question("DialogMessage", [](QWidget *) {});
    QElapsedTimer clock;
    clock.start();
    ticks(1);
    QVERIFY(question.seen());
    QVERIFY(clock.elapsed() >= 9500);
    QCOMPARE(takeQueued(), QStringList{FRAME_HALT});
    QCOMPARE(screen->styleSheet(), QString("background-color: rgb(242, 112, 113);"));
}

void TestRunning::reworkNeverAsksTooMuch()
{
    reworkSet = true;
    open();
    fullGlass = true;
    ModalWatch question("DialogMessage", [](QWidget *d) { clickChild(d, "pushButton_3"); });
    ticks(40);
    QVERIFY(!question.seen());
    QVERIFY(takeQueued().isEmpty());
}

void TestRunning::millingJobRunsToSummary()
{
    setMillingJob(2, 4, 15);
    const uint64_t portionsBefore = machineLife->getTotalMillingPortion();
    const uint64_t glassesBefore = machineLife->getGlassWorked(0, 0);
    const uint64_t bladeBefore = machineLife->getAcMotor();
    const uint64_t pumpBefore = machineLife->getPressionPump();
    open();
    QCOMPARE(machineLife->getGlassWorked(0, 0), glassesBefore + 1);
    ticks(25);

    // 2 steps above the product, then 4 milled steps (2 portions of 2 steps)
    fakeNow += 5;
    runMilling(2, 6);
    QCOMPARE(child<QLabel>("portion_value_2")->text(), QString("2"));
    QCOMPARE(actual->numOfStepMilling, uint16_t(5));
    QCOMPARE(screen->styleSheet(), QString("background-color: rgb(88, 186, 72);"));
    QCOMPARE(takeQueued(), QStringList{FRAME_RESIDUAL});
    QVERIFY(child<QWidget>("glass_level")->isHidden());

    // one down and one up stroke of the emulsion phase
    actualStep = 0x70;
    ticks(1);
    QCOMPARE(child<QLabel>("emulsionStep")->text(), QString("2"));
    actualStep = 0x7F;
    ticks(1);
    QCOMPARE(actual->numOfStepEmulsion, uint8_t(3));

    // the end: work log, counters, summary
    fakeNow += 30;
    working = false;
    QString result;
    QString processed;
    ModalWatch summary("RunningSummary", [&](QWidget *d) {
        result = d->findChild<QLabel *>("label_14")->text();
        processed = d->findChild<QLabel *>("label_6")->text();
        clickChild(d, "home_title");
    });
    ticks(1);
    QVERIFY(summary.seen());
    QCOMPARE(result, QString("OK"));
    QCOMPARE(processed, QString("2"));
    QCOMPARE(takeQueued(), QStringList{FRAME_RESIDUAL});
    QTRY_VERIFY_WITH_TIMEOUT(!screen || !screen->isVisible(), 20000);

    const QString log = workLog();
    QVERIFY(root->exists(log));
    QVERIFY(root->read(log).contains("Nome Ricetta;"));
    QCOMPARE(machineLife->getTotalMillingPortion(), portionsBefore + 1); // 5 steps / 4
    QCOMPARE(machineLife->getAcMotor(), bladeBefore + 35);
    QCOMPARE(machineLife->getPressionPump(), pumpBefore + 30);
}

void TestRunning::endOfMillingAsTheScreenSawIt_data()
{
    QTest::addColumn<bool>("rework");
    QTest::addColumn<int>("above");      // steps above the product
    QTest::addColumn<int>("lastStep");   // last milling step the controller reports
    QTest::addColumn<int>("lostAfter");  // the link is lost after this step and back at the next look; 0: never
    QTest::addColumn<int>("backLooks");  // looks with the link answering at that step (negative: then lost again)
    QTest::addColumn<bool>("early");     // the end of milling comes within the first 2 s
    QTest::addColumn<QString>("then");   // steps seen after milling
    QTest::addColumn<int>("steps");      // milling steps booked
    QTest::addColumn<QString>("strokes"); // down-stroke counter shown
    QTest::addColumn<int>("emulsion");   // strokes of the work record, the end of milling's among them
    QTest::addColumn<QString>("result");
    // 2 portions of 2 steps
    QTest::newRow("first job, end seen") << false << 2 << 6 << 0 << 0 << false << "7F 70 7F" << 5 << "2" << 3 << "OK";
    QTest::newRow("rework, end in the first 2 s")
        << true << 0 << 4 << 0 << 0 << true << "7F 70 7F" << 5 << "2" << 3 << "OK";
    QTest::newRow("rework, end seen") << true << 0 << 4 << 0 << 0 << false << "7F 70 7F" << 5 << "2" << 3 << "OK";
    QTest::newRow("end of milling between two looks")
        << false << 2 << 6 << 0 << 0 << false << "70 7F" << 5 << "2" << 3 << "OK";
    QTest::newRow("link lost, milling ended meanwhile")
        << false << 2 << 6 << 6 << 0 << false << "70 7F" << 5 << "2" << 3 << LINK_LOST;
    QTest::newRow("link lost, back at an up stroke")
        << false << 2 << 6 << 6 << 0 << false << "7F 70 7F" << 5 << "2" << 3 << LINK_LOST;
    QTest::newRow("link lost above the product")
        << false << 2 << 2 << 2 << 0 << false << "70 7F" << 0 << "2" << 3 << LINK_LOST;
    QTest::newRow("link lost, job ended meanwhile")
        << false << 2 << 6 << 6 << 0 << false << "" << 5 << "1" << 0 << LINK_LOST;
    QTest::newRow("link lost and back during milling")
        << false << 2 << 6 << 4 << 0 << false << "7F 70 7F" << 5 << "2" << 3 << "OK";
    // Back on the step it was lost at, the last milling step: the end of milling
    // comes afterwards, seen. The first look at an answered count may still read
    // the state of before the loss; the second reads an answered status.
    QTest::newRow("link lost and back at the same step")
        << false << 2 << 6 << 6 << 2 << false << "7F 70 7F" << 5 << "2" << 3 << "OK";
    QTest::newRow("link back at the same step for one look only")
        << false << 2 << 6 << 6 << 1 << false << "7F 70 7F" << 5 << "2" << 3 << LINK_LOST;
    QTest::newRow("link back at the same step, lost again before the end")
        << false << 2 << 6 << 6 << -2 << false << "7F 70 7F" << 5 << "2" << 3 << LINK_LOST;
}

// However the screen learns that milling ended, it books the milling steps it
// saw and counts the down stroke it took the end from; a job whose end of
// milling came while the link was lost ends on the link loss, not on portions
// counted from what the screen never saw. A link back on a milling step, a new
// one or the same, leaves the end of milling to be seen.
void TestRunning::endOfMillingAsTheScreenSawIt()
{
    QFETCH(bool, rework);
    QFETCH(int, above);
    QFETCH(int, lastStep);
    QFETCH(int, lostAfter);
    QFETCH(int, backLooks);
    QFETCH(bool, early);
    QFETCH(QString, then);
    QFETCH(int, steps);
    QFETCH(QString, strokes);
    QFETCH(int, emulsion);
    QFETCH(QString, result);
    reworkSet = rework;
    const uint64_t portionsBefore = machineLife->getTotalMillingPortion();
    open();
    working = true;
    ticks(1);
    if (!early)
        actual->startWork -= 20;
    auto look = [&](int step) {
        actualStep = uint8_t(step);
        if (early)
            actual->startWork = uint32_t(time(nullptr)); // still within the first 2 s
        ticks(1);
        if (step == lostAfter) {
            serialComunicationError = 6; // six polls unanswered
            ticks(1);
            serialComunicationError = 0;
            ticks(std::abs(backLooks));
            if (backLooks < 0) { // lost again, and back at the next step
                serialComunicationError = 6;
                ticks(1);
                serialComunicationError = 0;
            }
        }
    };
    for (int s = 1; s <= above; ++s)
        look(s);
    millingOn = true;
    for (int s = above + 1; s <= lastStep; ++s)
        look(s);
    millingOn = false;
    for (const QString &step : then.split(' ', Qt::SkipEmptyParts))
        look(step.toInt(nullptr, 16));
    QCOMPARE(child<QLabel>("emulsionStep")->text(), strokes);
    QCOMPARE(int(actual->numOfStepEmulsion), emulsion);

    const Ended e = endCycle();
    QVERIFY(e.seen);
    QCOMPARE(e.steps, steps);
    QCOMPARE(e.result, result);
    QCOMPARE(e.green, result == "OK");
    QCOMPARE(e.processed, QString::number(std::min(2 * steps / 4, 2)));
    QCOMPARE(machineLife->getTotalMillingPortion(), portionsBefore + uint64_t(steps / 4));
    const QString log = workLog();
    const QString worked = QString::number(steps / 4.0, 'f', 6).replace('.', ',');
    QVERIFY2(root->read(log).contains("\n;;;" + worked.toUtf8() + ";;;;"), root->read(log).constData());
    QVERIFY(!reworkSet);
}

void TestRunning::verdictFromTheStepsSeen_data()
{
    QTest::addColumn<QString>("events"); // in order (below)
    QTest::addColumn<int>("steps");      // milling steps booked
    QTest::addColumn<QString>("result");
    // 2 portions of 4 steps: 1-3 above the product, 4-11 milling; 8 steps
    // make both portions, the step reached counting.
    QTest::newRow("every step seen") << "1-11 end" << 9 << "OK";
    QTest::newRow("steps passed unseen as the blade met the product, every poll answered")
        << "1 2 5-11 end" << 8 << "OK";
    // Steps unseen over unanswered polls count as above the product: the
    // count is the least that was milled.
    QTest::newRow("a poll unanswered as the blade meets the product, every portion seen")
        << "1 2 miss back 4-11 end" << 9 << "OK";
    QTest::newRow("polls unanswered as the blade meets the product, every portion seen")
        << "1 2 miss back miss back 5-11 end" << 8 << "OK";
    QTest::newRow("the link lost as the blade meets the product, every portion seen")
        << "1 2 lost back 4-11 end" << 9 << "OK";
    QTest::newRow("polls unanswered over the first milling steps, short unless milled unseen")
        << "1 2 miss back miss back 6-11 end" << 7 << LINK_LOST;
    QTest::newRow("the link lost over the first milling steps") << "1 2 lost back 7-11 end" << 6 << LINK_LOST;
    QTest::newRow("a poll unanswered as the blade meets the product, milling ended short")
        << "1 2 miss back 4 5 6 end" << 4 << "Insufficient Portion.";
    QTest::newRow("polls unanswered over the first milling steps, short even if milled unseen")
        << "1 miss back miss back 5 6 end" << 3 << "Insufficient Portion.";
    // After the last milling step seen, the steps up to the end of milling may
    // have been milled unseen: only a count already complete decides.
    QTest::newRow("a poll unanswered in the last second of milling, every portion seen")
        << "1-10 miss back end" << 8 << "OK";
    QTest::newRow("a poll unanswered before the end of milling, the last portion not seen")
        << "1-9 miss back end" << 7 << LINK_LOST;
    QTest::newRow("a poll unanswered before a short end of milling") << "1-6 miss back end" << 4 << LINK_LOST;
    // Closing a message is no unanswered poll.
    QTest::newRow("a message closed as the blade meets the product") << "1 2 ok 4-11 end" << 9 << "OK";
    QTest::newRow("a message closed before the end of milling") << "1-11 ok end" << 9 << "OK";
    QTest::newRow("a message closed before a short end of milling")
        << "1-6 ok end" << 4 << "Insufficient Portion.";
}

// A job has its verdict when the steps the screen saw decide it: every portion
// seen milled, the steps unseen over unanswered polls counted as above the
// product; or too few milled even had every such step been milled. Otherwise
// its result is the communication error, with the steps seen booked.
// Events: a step ("4"), a run of steps ("4-11"), "end" the end of milling;
// "miss" a status poll unanswered; "lost" six of them; "back" an answered
// status; "ok" a message closed.
void TestRunning::verdictFromTheStepsSeen()
{
    QFETCH(QString, events);
    QFETCH(int, steps);
    QFETCH(QString, result);
    setMillingJob(2, 8);
    const uint64_t portionsBefore = machineLife->getTotalMillingPortion();
    open();
    ticks(25);
    working = true;
    ticks(1);
    actual->startWork -= 20;
    auto step = [&](int s) {
        actualStep = uint8_t(s);
        millingOn = s >= 4 && s < 0x70;
    };
    for (const QString &e : events.split(' ')) {
        if (e == "miss" || e == "lost") {
            const uint32_t polls = e == "miss" ? 1 : 6;
            serialComunicationError = serialComunicationError + polls;
            statusPollsUnanswered = statusPollsUnanswered + polls;
        } else if (e == "back") {
            serialComunicationError = 0;
        } else if (e == "ok") {
            delete DisplayError("Work log not saved on Usb Device.", "", false, true, false);
            QCOMPARE(int(serialComunicationError), 2);
        } else if (e == "end") {
            step(0x7F);
        } else if (e.contains('-')) {
            for (int s = e.section('-', 0, 0).toInt(); s < e.section('-', 1, 1).toInt(); ++s) {
                step(s);
                ticks(1);
            }
            step(e.section('-', 1, 1).toInt());
        } else {
            step(e.toInt());
        }
        ticks(1);
    }
    // the good look for an end of milling the screen judged
    QCOMPARE(screen->styleSheet().contains("88, 186, 72"), result != LINK_LOST);

    serialComunicationError = 0;
    const Ended e = endCycle();
    QVERIFY(e.seen);
    QCOMPARE(e.result, result);
    QCOMPARE(e.green, result == "OK");
    QCOMPARE(e.steps, steps);
    QCOMPARE(e.processed, QString::number(std::min(2 * steps / 8, 2)));
    QCOMPARE(machineLife->getTotalMillingPortion(), portionsBefore + uint64_t(steps / 4));
}

void TestRunning::stopThatNeverReachedTheController_data()
{
    QTest::addColumn<QString>("events"); // after steps 1-4, in order (below)
    QTest::addColumn<int>("steps");      // milling steps booked
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("userStop");   // the work log's user-stop cell
    QTest::addColumn<int>("told");       // "did not reach" messages shown
    const QString aborted = "Job Aborted From User.";
    // 2 portions of 2 steps: 1-2 above the product, 3-6 milling; STOP at step 4.
    QTest::newRow("acknowledged") << "press ack 7F" << 3 << aborted << 1 << 0;
    QTest::newRow("refused on a working link") << "press fail 5 6 7F" << 5 << aborted << 1 << 0;
    QTest::newRow("acknowledged, then the link lost") << "press ack lost back" << 3 << aborted << 1 << 0;
    QTest::newRow("given up, the link not counted lost, milling goes on")
        << "press unanswered read back back 5 6 7F" << 5 << "OK" << 0 << 1;
    QTest::newRow("given up with the link lost, job ended meanwhile")
        << "lost ok press unanswered read back" << 3 << LINK_LOST << 0 << 1;
    QTest::newRow("given up, the link found lost after") << "press unanswered read lost back" << 3 << LINK_LOST << 0 << 1;
    QTest::newRow("given up with the link lost, back at the same step before the end of milling")
        << "lost ok press unanswered read back back 7F" << 3 << "Insufficient Portion." << 0 << 1;
    QTest::newRow("given up with the link lost, back on a new step before the end of milling")
        << "lost ok press unanswered read back back 5 6 7F" << 5 << "OK" << 0 << 1;
    QTest::newRow("given up with the link lost, the end of milling during the loss")
        << "lost ok press unanswered read 7F back" << 3 << LINK_LOST << 0 << 1;
    QTest::newRow("given up with the link lost, a later STOP acknowledged")
        << "lost ok press unanswered read back back press ack 7F" << 3 << aborted << 1 << 1;
    QTest::newRow("acknowledged, a later STOP given up")
        << "press ack press unanswered read 7F" << 3 << aborted << 1 << 1;
    // The acknowledgement of a STOP given up on, come late: a user abort; the
    // message, if shown, closes.
    QTest::newRow("given up, acknowledged late") << "press unanswered late closed 7F" << 3 << aborted << 1 << 1;
    QTest::newRow("given up, acknowledged late before the screen looked")
        << "press unanswered+late 7F" << 3 << aborted << 1 << 0;
    QTest::newRow("given up twice, the second acknowledged late")
        << "press unanswered press unanswered late closed 7F" << 3 << aborted << 1 << 2;
    QTest::newRow("given up, acknowledged late after the link was lost")
        << "press unanswered lost late closed back 7F" << 3 << aborted << 1 << 1;
    // The message ends with the job, or at a later STOP acknowledged, or by
    // itself a few seconds on: STOP is then free again.
    QTest::newRow("given up, the message left open to a job that ends well")
        << "press unanswered back back 5 6 7F" << 5 << "OK" << 0 << 1;
    QTest::newRow("given up, the message left open, a later STOP acknowledged")
        << "press unanswered press ack closed 7F" << 3 << aborted << 1 << 1;
    QTest::newRow("given up, the message left open, a later STOP given up")
        << "press unanswered press unanswered 5 6 7F" << 5 << "OK" << 0 << 2;
    QTest::newRow("given up, the message closes itself, STOP acknowledged after")
        << "press unanswered expires press ack 7F" << 3 << aborted << 1 << 1;
}

// A STOP is a user abort once the controller acknowledged it, even late, or
// refused it on a working link. One the link gave up on with no answer did not
// reach the controller as far as the screen knows: the screen says so at once,
// for a few seconds, STOP stays usable, and the job is judged as any other by
// what the screen saw: its verdict from the end of milling seen live, the link
// loss when that end came, or never came, while the link was lost. The message
// ends with the job.
// Events: "lost" six polls unanswered; "ok" the link-lost message acknowledged
// (the count at 2, nothing answered since); "back" an answered status; "press"
// STOP; "ack", "fail", "unanswered" the STOP acknowledged, refused, given up;
// "late" its acknowledgement come late; "read" the stop's message acknowledged;
// "closed" it is no longer on screen; "expires" it closes by itself; a hex step
// as the controller reports it.
void TestRunning::stopThatNeverReachedTheController()
{
    QFETCH(QString, events);
    QFETCH(int, steps);
    QFETCH(QString, result);
    QFETCH(int, userStop);
    QFETCH(int, told);
    const uint64_t portionsBefore = machineLife->getTotalMillingPortion();
    open();
    ticks(25);
    working = true;
    ticks(1);
    actual->startWork -= 20;
    for (int s = 1; s <= 4; ++s) {
        millingOn = s > 2;
        actualStep = uint8_t(s);
        ticks(1);
    }
    int shown = 0;
    for (const QString &e : events.split(' ')) {
        if (e == "lost") {
            serialComunicationError = 6;
            statusPollsUnanswered = statusPollsUnanswered + 6;
        } else if (e == "ok") {
            serialComunicationError = 2;
        } else if (e == "back") {
            serialComunicationError = 0;
        } else if (e == "press") {
            QVERIFY(!child<QWidget>("stop_work")->isHidden());
            screen->on_stop_work_clicked();
            QCOMPARE(takeQueued(), QStringList{FRAME_STOP});
        } else if (e == "ack" || e == "fail") {
            setStateVar(0x04, e == "ack");
        } else if (e == "unanswered") {
            giveUpStateVar(0x04);
        } else if (e == "unanswered+late") {
            giveUpStateVar(0x04);
            QVERIFY(lateAnswerStateVar(0x04));
        } else if (e == "late") {
            QVERIFY(lateAnswerStateVar(0x04));
        } else if (e == "read") {
            QCOMPARE(windowsShowing(NOT_REACHED), 1);
            clickChild(visibleWindowsOf("ErrorMessage").value(0), "pushButton_4");
        } else if (e == "closed") {
            QCOMPARE(windowsShowing(NOT_REACHED), 0);
        } else if (e == "expires") {
            // Long enough to be read, then gone by itself.
            QElapsedTimer open;
            open.start();
            QTRY_COMPARE_WITH_TIMEOUT(windowsShowing(NOT_REACHED), 0, 20000);
            QVERIFY(open.elapsed() >= 3000);
        } else {
            actualStep = uint8_t(e.toInt(nullptr, 16));
            millingOn = actualStep < 0x70;
        }
        ticks(1);
        if (e == "unanswered") {
            // Told at once, in the screen's own message, one at a time; STOP
            // takes two more presses.
            const QList<QWidget *> open = visibleWindowsOf("ErrorMessage");
            QCOMPARE(open.size(), 1);
            QCOMPARE(open.first()->findChild<QLabel *>("label")->text(), NOT_REACHED);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY2(displayError, "marked on screen while it is, whatever became of an earlier one");
            ++shown;
            QVERIFY(!actual->userStop || userStop);
        }
    }
    QCOMPARE(shown, told);
    // the good look for an end of milling seen live
    QCOMPARE(screen->styleSheet().contains("88, 186, 72"), result == "OK" || result == "Insufficient Portion.");
    takeQueued();

    serialComunicationError = 0;
    const Ended e = endCycle();
    QVERIFY(e.seen);
    QCOMPARE(e.messagesOpen, 0); // the stop's message ended with the job
    QCOMPARE(e.steps, steps);
    QCOMPARE(e.result, result);
    QCOMPARE(e.green, result == "OK");
    QCOMPARE(e.processed, QString::number(std::min(2 * steps / 4, 2)));
    QCOMPARE(machineLife->getTotalMillingPortion(), portionsBefore + uint64_t(steps / 4));
    const QString text = QString::fromUtf8(root->read(workLog()));
    QVERIFY2(text.contains(QRegularExpression(QString("\nmilling_soft;\\d+;%1;2;4;").arg(userStop))), qPrintable(text));
    // After HOME nothing of the job comes back.
    QVERIFY(!screen->isVisible());
    delete screen.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(visibleWindowsOf("ErrorMessage").size(), 0);
    QVERIFY(!displayError);
}

void TestRunning::emulsionOnlyJobCountsDownStrokes()
{
    setWhippingJob();
    open();
    working = true;
    ticks(1);
    actual->startWork -= 20;
    ticks(1);
    QCOMPARE(child<QLabel>("emulsionStep")->text(), QString("0"));
    for (int stroke = 1; stroke <= 2; ++stroke) {
        actualStep = 0x70;
        ticks(1);
        QCOMPARE(child<QLabel>("emulsionStep")->text(), QString::number(stroke));
        actualStep = 0x7F;
        ticks(1);
    }
    QCOMPARE(actual->numOfStepEmulsion, uint8_t(4));
    QCOMPARE(screen->styleSheet(), QString("background-color: rgb(88, 186, 72);"));
    working = false;
    QString title;
    QString result;
    ModalWatch summary("RunningSummary", [&](QWidget *d) {
        title = d->findChild<QLabel *>("title")->text();
        result = d->findChild<QLabel *>("label_14")->text();
        clickChild(d, "home_button");
    });
    ticks(1);
    QCOMPARE(title, QString("WHIPPING"));
    QCOMPARE(result, QString("OK"));
    QCOMPARE(actual->getEmulsionWorkingMode(), uint8_t(127));
}

void TestRunning::stoppedBeforeAnyStrokeBooksMillingPressure()
{
    setMillingJob(2, 4, 15);
    const uint64_t pumpBefore = machineLife->getPressionPump();
    const uint64_t vacuumBefore = machineLife->getVacuumPump();
    open();
    ticks(25);
    working = true;
    ticks(1);
    actualStep = 1;
    millingOn = true;
    ticks(1); // the blade meets the product: the pump starts
    fakeNow += 12;
    screen->on_stop_work_clicked();
    working = false;
    QString result;
    ModalWatch summary("RunningSummary", [&](QWidget *d) {
        result = d->findChild<QLabel *>("label_14")->text();
        clickChild(d, "home_title");
    });
    ticks(1);
    QCOMPARE(result, QString("Job Aborted From User."));
    QCOMPARE(machineLife->getPressionPump(), pumpBefore + 12);
    QCOMPARE(machineLife->getVacuumPump(), vacuumBefore);
}

void TestRunning::sensorScreenOpenStillWritesWorkLog()
{
    serviceEnable = true;
    open();
    QTest::mouseClick(child<QWidget>("title"), Qt::LeftButton);
    QCOMPARE(SensorState::openScreens(), 1);
    ticks(25);
    runMilling(1, 5);
    working = false;
    ModalWatch summary("RunningSummary", [](QWidget *d) { clickChild(d, "home_title"); });
    ticks(1);
    QVERIFY2(!summary.seen(), "no summary over the sensor screen");
    QVERIFY(root->exists(workLog()));
}

void TestRunning::failedWorkLogIsReported()
{
    QVERIFY(root->write("/mnt/usb-memory/recipe-work", "not a folder"));
    open();
    ticks(25);
    runMilling(1, 5);
    working = false;
    QString message;
    ModalWatch error("ErrorMessage", [&](QWidget *d) {
        for (QLabel *l : d->findChildren<QLabel *>())
            message += l->text();
        clickChild(d, "pushButton_4");
    });
    ModalWatch summary("RunningSummary", [](QWidget *d) { clickChild(d, "home_title"); });
    ticks(1);
    QVERIFY2(message.contains("Work log not saved on Usb Device."), qPrintable(message));
    QVERIFY(summary.seen());
}

void TestRunning::errorShownDuringTheCycleSkipsLogAndSummary()
{
    open();
    ticks(25);
    runMilling(1, 5);
    errorSystem->setErrorCode(3);
    reset_errori();
    bool stopHidden = false;
    ModalWatch summary("RunningSummary", [](QWidget *d) { clickChild(d, "home_title"); });
    // the home window shows the controller's error; the screen goes on beneath it
    ModalWatch error("ErrorMessage", [&](QWidget *d) {
        ticks(1);
        stopHidden = child<QWidget>("stop_work")->isHidden();
        working = false;
        ticks(1);
        clickChild(d, "pushButton_4");
    });
    errorSystem->displayError();
    QVERIFY(error.seen());
    QVERIFY2(stopHidden, "an error shown during the cycle removes STOP");
    QVERIFY(!summary.seen());
    QVERIFY(!root->exists("/mnt/usb-memory/recipe-work"));
    QVERIFY(!screen->isVisible());
}

void TestRunning::titleOpensSensorsOnlyInServiceMode()
{
    open();
    QTest::mouseClick(child<QWidget>("title"), Qt::LeftButton);
    QCOMPARE(SensorState::openScreens(), 0);
    serviceEnable = true;
    QTest::mouseClick(child<QWidget>("title"), Qt::LeftButton);
    QCOMPARE(SensorState::openScreens(), 1);
    QVERIFY(requestSensorState);
    SensorState *sensors = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *s = qobject_cast<SensorState *>(w))
            sensors = s;
    QVERIFY(sensors);
    delete sensors;
    QVERIFY(!requestSensorState);
    QVERIFY2(!enableScreenSaver, "the work-cycle screen still holds the screen saver off");
}

void TestRunning::servicePanelShowsLiveValues()
{
    serviceEnable = true;
    open();
    QVERIFY(!child<QWidget>("live_info_group")->isHidden());
    QVERIFY(requestTreePosition);
    actualAbsorption = 64;
    actualTemperature = 64;
    actualTreePosition = 102;
    actualCutSpeed = 3;
    actualImmSpeed = 4;
    ticks(1);
    const QString text = child<QLabel>("service_live_info")->text();
    QVERIFY2(text.startsWith("<html><head/><body><p>13.8 A</p><p>24.9 °C</p><p>102 mm</p><p>"), qPrintable(text));
    QVERIFY(text.endsWith(QString::number(rpmSpeedTable[3]) + "</p><p>4</p></body></html>"));
    // a cut speed beyond the speed table shows 0, not a value from outside it
    actualCutSpeed = 100;
    ticks(1);
    QVERIFY(child<QLabel>("service_live_info")->text().endsWith("mm</p><p>0</p><p>4</p></body></html>"));
    delete screen.data();
    QVERIFY(!requestTreePosition);
}

void TestRunning::tinyPortionSizeNeverDividesByZero()
{
    setMillingJob(3, 1);
    open();
    ticks(25);
    runMilling(0, 3);
    QCOMPARE(child<QLabel>("portion_value_2")->text(), QString("3"));
    ticks(1);
    QCOMPARE(int(actualPortion), 3);
}

void TestRunning::screenshots()
{
    setMillingJob(4, 8, 15);
    open();
    ticks(25);
    working = true;
    ticks(1);
    actual->startWork -= 20;
    actualStep = 2;
    ticks(1);
    millingOn = true;
    for (uint8_t s = 3; s <= 12; ++s) {
        actualStep = s;
        ticks(1);
    }
    QApplication::processEvents();
    const QString file = testOutputDir() + "/running_midjob.png";
    QVERIFY(screen->grab(QRect(0, 0, 480, 272)).save(file));
    QCOMPARE(QImage(file).size(), QSize(480, 272));
}

QTEST_MAIN(TestRunning)
#include "tst_running.moc"
