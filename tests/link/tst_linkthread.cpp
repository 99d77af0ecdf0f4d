#include "errormanager.h"
#include "fakesync.h"
#include "commandqueue.h"
#include "linkrig.h"
#include "protocolconversion.h"
#include "serialthreadcomunication.h"
#include "testroot.h"
#include "usersettings.h"
#include "utils.h"
#include "vars.h"
#include "workingtimer.h"
#include "worksettings.h"

#include <QtTest>

using Bytes = std::vector<unsigned char>;

namespace {
// Whether the simulator's job has come to its end.
bool jobEnded(const SimProcess &sim)
{
    for (const SimProcess::LogLine &l : sim.log())
        if (l.kind == "EV" && l.text == "job end")
            return true;
    return false;
}
} // namespace

class TestLinkThread : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pollPeriodFollowsTheSleep();
    void jobStartCompletesItsFlags();
    void retriesUntilAcknowledged();
    void threeSilencesFailEveryQueuedCommand();
    void refusalFailsEveryQueuedCommand();
    void damagedRepliesAreRetried_data();
    void damagedRepliesAreRetried();
    void pollsReachTheGlobals();
    void dataRequests();
    void versionAndMainsType();
    void controllerErrorReachesTheTable();
    void silenceIsCountedAndTheLinkRecovers_data();
    void silenceIsCountedAndTheLinkRecovers();
    void producersNeverWaitForTheLine();
    void repliesCountOnlyForTheirRequest_data();
    void repliesCountOnlyForTheirRequest();
    void oneMissingAcknowledgementCostsOneRetry_data();
    void oneMissingAcknowledgementCostsOneRetry();
    void lostStatusReplyCostsOnePoll_data();
    void lostStatusReplyCostsOnePoll();
    void refusalInAnyForm_data();
    void refusalInAnyForm();
    void strayBytesBehindAReply_data();
    void strayBytesBehindAReply();
    void replyInHandSparesTheRetry_data();
    void replyInHandSparesTheRetry();
    void frameTakenOutAfterAnUnansweredTry_data();
    void frameTakenOutAfterAnUnansweredTry();
    void stopAcknowledgedAfterItsGiveUp_data();
    void stopAcknowledgedAfterItsGiveUp();
    void statusRepliesThatCount_data();
    void statusRepliesThatCount();
    void damagedStatusRepliesAreALostLink();
};

void TestLinkThread::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("LINK_TRACE"))
        quietLinkTrace();
}

void TestLinkThread::pollPeriodFollowsTheSleep()
{
    QCOMPARE(SerialThreadComunication::pollPeriod(10000), 40);
    QCOMPARE(SerialThreadComunication::pollPeriod(20000), 20);
}

void TestLinkThread::jobStartCompletesItsFlags()
{
    TestRoot root;
    LinkRig rig(root, {"--step-ms", "450"});
    QVERIFY(rig.start());
    LinkRig::pushJobStart();
    QVERIFY(!checkWaitStateVar());
    QVERIFY(waitUntil(checkWaitStateVar, 20000));
    QCOMPARE(int(setMillingFlag), 1);
    QCOMPARE(int(setEmulsionFlag), 1);
    QCOMPARE(int(startRunningFlag), 1);
    QCOMPARE(LinkRig::queued(), size_t(0));
    // Sent once each, in order.
    QStringList jobFrames;
    for (const QString &f : rig.sim().received())
        if (!f.startsWith("f37"))
            jobFrames << f.left(4);
    QCOMPARE(jobFrames, (QStringList{"f301", "f302", "f314", "f303"}));
    // The status polls bring the running job into the globals: working for the
    // whole job, then the job's end, which stays (step 127, not working).
    QVERIFY(waitUntil([]() { return bool(working); }, 20000));
    QVERIFY(waitUntil([&rig]() { return jobEnded(rig.sim()); }, 20000));
    QVERIFY(waitUntil([]() { return !working && actualStep == 127; }, 20000));
}

void TestLinkThread::retriesUntilAcknowledged()
{
    TestRoot root;
    LinkRig rig(root, {}, 3);
    QVERIFY(rig.start());
    QVERIFY(rig.sim().ok("drop 2 id=4"));
    LinkRig::push(ProtocolConversion::BuildCommand(CMD_STOP_WORK));
    QVERIFY(waitUntil(checkWaitStateVar, 20000));
    QCOMPARE(int(stopRunningFlag), 1);
    QCOMPARE(rig.link()->errorOccuredCommand.load(), 0);
    QCOMPARE(rig.sim().received(CMD_STOP_WORK).size(), 3);
}

void TestLinkThread::threeSilencesFailEveryQueuedCommand()
{
    TestRoot root;
    LinkRig rig(root, {}, 3);
    QVERIFY(rig.start());
    QVERIFY(rig.sim().ok("drop 3 id=1"));
    LinkRig::pushJobStart();
    QVERIFY(waitUntil(checkWaitStateVar, 20000));
    QCOMPARE(int(setMillingFlag), -1);
    QCOMPARE(int(setEmulsionFlag), -1);
    QCOMPARE(int(startRunningFlag), -1);
    QCOMPARE(LinkRig::queued(), size_t(0));
    QCOMPARE(rig.sim().received(CMD_SET_MILLING).size(), 3);
    QVERIFY(rig.sim().received(CMD_SET_EMULSION).isEmpty());
    QCOMPARE(rig.link()->errorOccuredCommand.load(), 0);
}

void TestLinkThread::refusalFailsEveryQueuedCommand()
{
    TestRoot root;
    LinkRig rig(root);
    QVERIFY(rig.start());
    QVERIFY(rig.sim().ok("refuse 1 1"));
    LinkRig::pushJobStart();
    QVERIFY(waitUntil(checkWaitStateVar, 20000));
    QCOMPARE(int(setMillingFlag), -1);
    QCOMPARE(int(setEmulsionFlag), -1);
    QCOMPARE(int(startRunningFlag), -1);
    QCOMPARE(LinkRig::queued(), size_t(0));
    QCOMPARE(rig.sim().received(CMD_SET_MILLING).size(), 1);
}

void TestLinkThread::damagedRepliesAreRetried_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("sends");
    QTest::newRow("bad checksum") << "badsum 1 id=4" << 2;
    QTest::newRow("noise") << "noise 1 id=4 bytes=0011" << 1;
    QTest::newRow("noise with an end marker") << "noise 1 id=4 bytes=fc11" << 1;
    QTest::newRow("split over two reads") << "split 1 id=4 ms=150" << 1;
    // Late: the first try's acknowledgement answers the retry, or spares it
    // when it comes before the retry goes out (while a poll tick waits).
    QTest::newRow("late") << "late 1 id=4 ms=500" << 2;
}

void TestLinkThread::damagedRepliesAreRetried()
{
    QFETCH(QString, fault);
    QFETCH(int, sends);
    TestRoot root;
    LinkRig rig(root, {}, 3);
    QVERIFY(rig.start());
    QVERIFY(rig.sim().ok(fault));
    LinkRig::push(ProtocolConversion::BuildCommand(CMD_STOP_WORK));
    LinkRig::push(ProtocolConversion::BuildCommand(CMD_STOP_RELEASE));
    QVERIFY(waitUntil(checkWaitStateVar, 20000));
    QCOMPARE(int(stopRunningFlag), 1);
    QCOMPARE(int(stopReleaseCmdSend), 1);
    const int sent = rig.sim().received(CMD_STOP_WORK).size();
    QVERIFY2(sent == sends || (fault.startsWith("late") && sent == sends - 1), qPrintable(QString::number(sent)));
    QCOMPARE(rig.sim().received(CMD_STOP_RELEASE).size(), 1);
}

void TestLinkThread::pollsReachTheGlobals()
{
    TestRoot root;
    LinkRig rig(root);
    QVERIFY(rig.start());
    WorkSettings record;
    actual = &record;
    actualTemperature = 0;
    actualAbsorption = 0;
    actualSensorState = 0;
    actualTreePosition = 0;
    for (const char *c : {"set temperature 98", "set absorption 64", "set sensors 0x1041", "set position 152",
             "set machineOpen 0", "set glassPresence 0", "set cutRelease_flag_a 1", "set step 17"})
        QVERIFY2(rig.sim().ok(c), c);
    requestSensorState = true;
    requestTreePosition = true;
    QVERIFY(waitUntil([]() { return actualTemperature == 98 && actualAbsorption == 64; }, 20000));
    QVERIFY(waitUntil([]() { return actualSensorState == 0x1041 && actualTreePosition == 152; }, 20000));
    QVERIFY(!machineOpen);
    QVERIFY(!glassPresence);
    QVERIFY(cutRelease_flag_a);
    QCOMPARE(int(actualStep), 17);
    // Out of range: kept. Read twice over (two more pairs of requests) first.
    QVERIFY(rig.sim().ok("set position 500"));
    const int positions = rig.sim().received(CMD_GET_TREE_POSITION).size();
    QVERIFY(rig.sim().waitForReceivedId(CMD_GET_TREE_POSITION, positions + 4, 20000));
    QCOMPARE(int(actualTreePosition), 152);
    // Asked no more: once a tick begun before has ended (two absorption polls
    // on), two further ticks bring no sensor request.
    requestSensorState = false;
    requestTreePosition = false;
    const int absorptions = rig.sim().received(CMD_GET_ABSORPTION).size();
    QVERIFY(rig.sim().waitForReceivedId(CMD_GET_ABSORPTION, absorptions + 2, 20000));
    const int polls = rig.sim().received(CMD_GET_SENSOR_STATE).size();
    QVERIFY(rig.sim().waitForReceivedId(CMD_GET_ABSORPTION, absorptions + 4, 20000));
    QCOMPARE(rig.sim().received(CMD_GET_SENSOR_STATE).size(), polls);
    actual = nullptr;
}

void TestLinkThread::dataRequests()
{
    TestRoot root;
    LinkRig rig(root);
    QVERIFY(rig.start());
    QVERIFY(rig.sim().ok("set bladeMount 0x0F"));
    QVERIFY(rig.sim().ok("set residual 300"));
    LinkRig::push(ProtocolConversion::BuildCommand(CMD_GET_BLADE_MOUNT_STATE));
    QCOMPARE(int(bladeMountState), BLADE_MOUNT_STATE_UNKNOWN);
    LinkRig::push(ProtocolConversion::BuildCommand(CMD_GET_RESIDUAL_STEP));
    QCOMPARE(int(retrivedResidualStep), RESIDUAL_STEP_UNKNOWN);
    QVERIFY(waitUntil([]() { return checkWaitStateVar() && retrivedResidualStep != RESIDUAL_STEP_UNKNOWN; }, 20000));
    QCOMPARE(int(getBladeMountState), 1);
    QCOMPARE(int(bladeMountState), 0x0F);
    QCOMPARE(int(retrivedResidualStep), 300);
    // A damaged data reply is not retried: the request fails.
    QVERIFY(rig.sim().ok("badsum 1 id=0x74"));
    LinkRig::push(ProtocolConversion::BuildCommand(CMD_GET_BLADE_MOUNT_STATE));
    QVERIFY(waitUntil(checkWaitStateVar, 20000));
    QCOMPARE(int(getBladeMountState), -1);
    QCOMPARE(int(bladeMountState), BLADE_MOUNT_STATE_UNKNOWN);
    QCOMPARE(rig.sim().received(CMD_GET_BLADE_MOUNT_STATE).size(), 2);
}

void TestLinkThread::versionAndMainsType()
{
    TestRoot root;
    LinkRig rig(root);
    QVERIFY(rig.start());
    setSwVersion("1.02.03");
    setFwVersion("----");
    LinkRig::push(ProtocolConversion::BuildCommand(CMD_GET_FW_VERSION), false);
    QVERIFY(waitUntil([]() { return getFwVersion() != "----"; }, 20000));
    QCOMPARE(QString::fromStdString(getFwVersion()), QString("4.02.03"));
    QCOMPARE(QString::fromStdString(getFwFrequency()), QString("230V 50Hz"));
    QVERIFY(waitUntil([&root]() { return root.exists("/home/root/version"); }, 20000));
    QCOMPARE(root.read("/home/root/version"), QByteArray("SW: 1.02.03 - FW: 4.02.03 - 230V 50Hz"));

    // 60 Hz on a 110 V machine, version 15.15.15.
    set110Voltage("115V");
    LinkRig::push(ProtocolConversion::BuildCommand(CMD_SET_MAIN_LINE, {6, 11}), false);
    QVERIFY(rig.sim().ok("set version 15.15.15"));
    LinkRig::push(ProtocolConversion::BuildCommand(CMD_GET_FW_VERSION), false);
    QVERIFY(waitUntil([]() { return getFwVersion() == "15.15.15"; }, 20000));
    QCOMPARE(QString::fromStdString(getFwFrequency()), QString("115V60Hz"));
    set110Voltage("110V");
}

void TestLinkThread::controllerErrorReachesTheTable()
{
    TestRoot root;
    QVERIFY(root.mkdir("/home/root"));
    ErrorDescriptionTranslate();
    errorSystem->buildErrorTable();
    reset_errori();
    LinkRig rig(root);
    QVERIFY(rig.start());
    QVERIFY(rig.sim().ok("error 9"));
    QVERIFY(waitUntil([]() { return errorSystem->getActualErrorCode() == 9; }, 20000));
    QVERIFY(waitUntil([&root]() { return root.exists("/home/root/error_details"); }, 20000));
    QCOMPARE(rig.sim().received(CMD_GET_ERROR).size(), 1);
    // Reported once, read once: three more status polls ask for nothing more.
    const int statusPolls = rig.sim().received(CMD_GET_STATUS).size();
    QVERIFY(rig.sim().waitForReceivedId(CMD_GET_STATUS, statusPolls + 3, 20000));
    QCOMPARE(rig.sim().received(CMD_GET_ERROR).size(), 1);
    QVERIFY(!hardwareMachineError);
    errorSystem->resetState();
}

void TestLinkThread::silenceIsCountedAndTheLinkRecovers_data()
{
    QTest::addColumn<QString>("babble");
    QTest::newRow("silent line") << "";
    // No reply, but the line never falls silent: frames with a wrong checksum
    // keep coming, also while a retry is due.
    QTest::newRow("damaged frames on the line all the time") << "babble on ms=5";
}

void TestLinkThread::silenceIsCountedAndTheLinkRecovers()
{
    QFETCH(QString, babble);
    TestRoot root;
    LinkRig rig(root, {}, 2);
    QVERIFY(rig.start());
    QCOMPARE(int(serialComunicationError), 0);
    QVERIFY(rig.sim().ok("silence on"));
    if (!babble.isEmpty())
        QVERIFY(rig.sim().ok(babble));
    QVERIFY(waitUntil([]() { return serialComunicationError > 5; }, 20000));
    // A command queued meanwhile fails after its three tries.
    const int before = rig.sim().received(CMD_STOP_WORK).size();
    LinkRig::push(ProtocolConversion::BuildCommand(CMD_STOP_WORK));
    QVERIFY(waitUntil(checkWaitStateVar, 20000));
    QCOMPARE(int(stopRunningFlag), -1);
    QCOMPARE(rig.sim().received(CMD_STOP_WORK).size() - before, 3);
    QVERIFY(rig.sim().ok("babble off"));
    QVERIFY(rig.sim().ok("silence off"));
    QVERIFY(waitUntil([]() { return serialComunicationError == 0; }, 20000));
    LinkRig::push(ProtocolConversion::BuildCommand(CMD_STOP_WORK));
    QVERIFY(waitUntil(checkWaitStateVar, 20000));
    QCOMPARE(int(stopRunningFlag), 1);
}

void TestLinkThread::producersNeverWaitForTheLine()
{
    // While the link waits for a silent board (5 s a try here), the queue lock
    // is free: a producer takes it before the second try goes out.
    TestRoot root;
    LinkRig rig(root, {}, 50);
    QVERIFY(rig.start(20000));
    QVERIFY(rig.sim().ok("silence on"));
    LinkRig::push(ProtocolConversion::BuildCommand(CMD_STOP_WORK));
    QVERIFY(rig.sim().waitForReceivedId(CMD_STOP_WORK, 1, 20000));
    bool taken = false;
    QVERIFY(waitUntil(
        [&taken]() {
            if (pthread_mutex_trylock(&serialFifoMutex) == 0) {
                pthread_mutex_unlock(&serialFifoMutex);
                taken = true;
            }
            return taken;
        },
        20000));
    QCOMPARE(rig.sim().received(CMD_STOP_WORK).size(), 1);
}

namespace {
// Notes every value the link publishes that the simulator never gave, while a
// test waits.
struct ForeignValues {
    QStringList seen;
    bool wait(const std::function<bool()> &done, int timeoutMs)
    {
        return waitUntil(
            [&]() {
                if (actualTemperature != 64)
                    seen << QString("temperature %1").arg(int(actualTemperature));
                if (actualAbsorption != 3 && actualAbsorption != 40) // 40 while a job mills
                    seen << QString("absorption %1").arg(int(actualAbsorption));
                if (actualTreePosition != 152)
                    seen << QString("position %1").arg(unsigned(actualTreePosition));
                return done();
            },
            timeoutMs);
    }
};
} // namespace

void TestLinkThread::repliesCountOnlyForTheirRequest_data()
{
    // Replies come past the link's wait (450 ms against 300), in two pieces
    // with the wait between them, after bytes that open another frame, not at
    // all, or damaged, while the link polls and sends a version request, a
    // blade mount request and a job. With the start refused the job must fail,
    // whatever other reply comes meanwhile.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("startRefused");
    QTest::newRow("late, every request") << "late 8 ms=450" << true;
    QTest::newRow("late, every request, start taken") << "late 8 ms=450" << false;
    QTest::newRow("late status") << "late 4 id=0x70 ms=450" << false;
    QTest::newRow("late temperature") << "late 3 id=0x71 ms=450" << false;
    QTest::newRow("late absorption") << "late 3 id=0x72 ms=450" << false;
    QTest::newRow("late shaft position") << "late 3 id=0x78 ms=450" << false;
    QTest::newRow("late version") << "late 1 id=0x76 ms=450" << false;
    QTest::newRow("late blade mount") << "late 1 id=0x74 ms=450" << false;
    QTest::newRow("late milling frame") << "late 2 id=1 ms=450" << true;
    QTest::newRow("late job frames") << "late 3 id=2 ms=450" << true;
    QTest::newRow("split past the wait") << "split 8 ms=400" << true;
    QTest::newRow("noise opening a status reply") << "noise 8 bytes=f3700b68" << false;
    QTest::newRow("dropped") << "drop 4" << true;
    QTest::newRow("damaged") << "badsum 6" << true;
}

void TestLinkThread::repliesCountOnlyForTheirRequest()
{
    QFETCH(QString, fault);
    QFETCH(bool, startRefused);
    TestRoot root;
    FakeSync sync;
    QVERIFY(root.mkdir("/home/root"));
    machineLife->load();
    LinkRig rig(root, {"--step-ms", "300"}, 3);
    QVERIFY(rig.start());
    // The status reply reads 0B 68 00: taken as a temperature it is 149.29 degrees.
    QVERIFY(rig.sim().ok("set machineCloseOk=1 oringPresence=1 machineReady=1 glassPresence=1 machineOpen=1 "
                         "glassBigPresence=1 temperature=64 absorption=3 position=152 bladeMount=0x0F version=4.2.3"));
    requestTreePosition = true;
    QVERIFY(rig.settle());
    QVERIFY(waitUntil([]() { return actualTemperature == 64 && actualAbsorption == 3 && actualTreePosition == 152; },
                      20000));
    machineLife->resetCounter(2);
    machineLife->resetCounter(3);
    WorkSettings record;
    actual = &record;
    setFwVersion("----");

    if (startRefused)
        QVERIFY(rig.sim().ok("refuse 3"));
    QVERIFY(rig.sim().ok(fault));
    LinkRig::push(ProtocolConversion::BuildCommand(CMD_GET_FW_VERSION), false);
    LinkRig::push(ProtocolConversion::BuildCommand(CMD_GET_BLADE_MOUNT_STATE));
    LinkRig::pushJobStart();
    ForeignValues foreign;
    QVERIFY(foreign.wait([]() { return checkWaitStateVar() && LinkRig::queued() == 0; }, 60000));
    // The faults used up: the link hears every poll again.
    QVERIFY(foreign.wait([]() { return serialComunicationError == 0; }, 60000));
    const int temperatures = int(record.temperature.values().count);
    const int absorptions = int(record.absorption.values().count);
    QVERIFY(foreign.wait(
        [&]() {
            return int(record.temperature.values().count) > temperatures + 1 &&
                   int(record.absorption.values().count) > absorptions + 1;
        },
        60000));
    requestTreePosition = false;
    actual = nullptr;
    QVERIFY(rig.sim().ok("refuse off"));

    QVERIFY2(foreign.seen.isEmpty(), qPrintable(foreign.seen.join(", ")));
    const JobSamples::Values t = record.temperature.values();
    const JobSamples::Values a = record.absorption.values();
    QCOMPARE(t.min, convertTemperature(64));
    QCOMPARE(t.max, convertTemperature(64));
    const double idle = absorptionConversionTable[3], milling = absorptionConversionTable[40];
    QVERIFY(a.min == idle || a.min == milling);
    QVERIFY(a.max == idle || a.max == milling);
    QCOMPARE(machineLife->getMaxTemperature(), convertTemperature(64));
    QCOMPARE(machineLife->getMaxAbsorption(), a.max);
    const QString version = QString::fromStdString(getFwVersion());
    QVERIFY2(version == "----" || version == "4.02.03", qPrintable(version));
    if (getBladeMountState == 1)
        QCOMPARE(int(bladeMountState), 0x0F);
    else
        QCOMPARE(int(bladeMountState), BLADE_MOUNT_STATE_UNKNOWN);

    // The job: refused at its start, or run with the frames the link sent.
    if (startRefused) {
        QCOMPARE(int(startRunningFlag), -1);
    } else if (startRunningFlag == 1) {
        QCOMPARE(int(setMillingFlag), 1);
        QCOMPARE(int(setEmulsionFlag), 1);
        QCOMPARE(rig.sim().value("millingPlan"), QString("0205050505"));
        QCOMPARE(rig.sim().value("repetitions"), QString("0"));
    } else {
        QCOMPARE(int(startRunningFlag), -1);
    }
}

namespace {
// The job frames the controller received (polls left out), by their ids.
QStringList jobFrames(const SimProcess &sim)
{
    QStringList ids;
    for (const QString &f : sim.received())
        if (!f.startsWith("f37"))
            ids << f.mid(2, 2);
    return ids;
}

int jobStarts(const SimProcess &sim)
{
    int starts = 0;
    for (const SimProcess::LogLine &l : sim.log())
        starts += l.kind == "EV" && l.text.startsWith("job start");
    return starts;
}
} // namespace

void TestLinkThread::oneMissingAcknowledgementCostsOneRetry_data()
{
    // One job frame gets no acknowledgement at its first try (lost, or late
    // past the link's wait): that frame goes out again, every other frame
    // once, each judged by its own acknowledgement; the job starts once.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QStringList>("frames");
    const QStringList once{"01", "02", "14", "03"};
    for (const char *id : {"01", "02", "14", "03"}) {
        QStringList frames = once;
        frames.insert(frames.indexOf(id), id);
        QTest::addRow("lost acknowledgement of %s", id) << QString("drop 1 id=0x%1").arg(id) << frames;
    }
    for (const char *id : {"01", "14"}) { // a START sent twice would start the job twice on any board
        QStringList frames = once;
        frames.insert(frames.indexOf(id), id);
        QTest::addRow("late acknowledgement of %s", id) << QString("late 1 id=0x%1 ms=1300").arg(id) << frames;
    }
}

void TestLinkThread::oneMissingAcknowledgementCostsOneRetry()
{
    QFETCH(QString, fault);
    QFETCH(QStringList, frames);
    TestRoot root;
    LinkRig rig(root);
    QVERIFY(rig.start());
    QVERIFY(rig.sim().ok(fault));
    LinkRig::pushJobStart();
    QVERIFY(waitUntil(checkWaitStateVar, 30000));
    QCOMPARE(int(setMillingFlag), 1);
    QCOMPARE(int(setEmulsionFlag), 1);
    QCOMPARE(int(startRunningFlag), 1);
    QCOMPARE(LinkRig::queued(), size_t(0));
    QCOMPARE(rig.link()->errorOccuredCommand.load(), 0);
    QCOMPARE(jobFrames(rig.sim()), frames);
    QCOMPARE(jobStarts(rig.sim()), 1);
    // The job runs on, started once: nothing goes out again.
    QVERIFY(waitUntil([&rig]() { return jobEnded(rig.sim()); }, 30000));
    QCOMPARE(jobFrames(rig.sim()), frames);
    QCOMPARE(jobStarts(rig.sim()), 1);
}

void TestLinkThread::lostStatusReplyCostsOnePoll_data()
{
    // The tick after the lost poll asks for the status alone, or the
    // temperature as well (the phase the drop falls in is not chosen), or a
    // job's frames are on their way meanwhile.
    QTest::addColumn<bool>("job");
    QTest::newRow("idle") << false;
    QTest::newRow("job frames meanwhile") << true;
}

void TestLinkThread::lostStatusReplyCostsOnePoll()
{
    QFETCH(bool, job);
    TestRoot root;
    LinkRig rig(root, {"--step-ms", "450"});
    QVERIFY(rig.start());
    QVERIFY(rig.settle());
    for (int round = 0; round < (job ? 1 : 3); ++round) {
        const unsigned before = rig.link()->unansweredStatusPolls;
        const int polls = rig.sim().received(CMD_GET_STATUS).size();
        QVERIFY(rig.sim().ok("drop 1 id=0x70"));
        if (job)
            LinkRig::pushJobStart();
        // Four more polls after the one dropped, each answered: the link
        // misses that one only.
        QVERIFY(rig.sim().waitForReceivedId(CMD_GET_STATUS, polls + 6, 30000));
        QCOMPARE(rig.link()->unansweredStatusPolls - before, 1u);
        QCOMPARE(int(serialComunicationError), 0);
        if (job) {
            QVERIFY(waitUntil(checkWaitStateVar, 30000));
            QCOMPARE(int(startRunningFlag), 1);
        }
    }
}

void TestLinkThread::refusalInAnyForm_data()
{
    // A command's refusal: a well-formed frame other than the acknowledgement,
    // with the command's id or any other. Every queued command fails at once.
    QTest::addColumn<QString>("refusal");
    QTest::newRow("its own id") << "refuse 1 1";
    QTest::newRow("another command's id") << "refuse 1 1 as=0x02";
    QTest::newRow("a data request's id") << "refuse 1 1 as=0x71";
    QTest::newRow("the id of the start") << "refuse 1 1 as=0x03";
}

void TestLinkThread::refusalInAnyForm()
{
    QFETCH(QString, refusal);
    TestRoot root;
    LinkRig rig(root);
    QVERIFY(rig.start());
    QVERIFY(rig.sim().ok(refusal));
    LinkRig::pushJobStart();
    QVERIFY(waitUntil(checkWaitStateVar, 20000));
    QCOMPARE(int(setMillingFlag), -1);
    QCOMPARE(int(setEmulsionFlag), -1);
    QCOMPARE(int(startRunningFlag), -1);
    QCOMPARE(LinkRig::queued(), size_t(0));
    QCOMPARE(rig.sim().received(CMD_SET_MILLING).size(), 1);
    QCOMPARE(jobFrames(rig.sim()), QStringList{"01"});
    // The next job goes through.
    LinkRig::pushJobStart();
    QVERIFY(waitUntil(checkWaitStateVar, 20000));
    QCOMPARE(int(startRunningFlag), 1);
    QCOMPARE(jobFrames(rig.sim()), (QStringList{"01", "01", "02", "14", "03"}));
}

void TestLinkThread::strayBytesBehindAReply_data()
{
    // Bytes right behind a reply, in the same write: a stray start marker,
    // noise, a whole frame; or noise right before it, markers with nothing or
    // one byte between them among it (no frame, so no refusal). The reply
    // answers its request all the same: the mains frame and the job's frames
    // go out once each, the job starts once.
    QTest::addColumn<QString>("fault");
    QTest::newRow("start marker behind the milling frame's") << "trail 1 id=0x01";
    QTest::newRow("noise behind the milling frame's") << "trail 1 id=0x01 bytes=0011f3";
    QTest::newRow("start marker behind the start's") << "trail 1 id=0x03";
    QTest::newRow("start marker behind the mains frame's") << "trail 1 id=0x16";
    QTest::newRow("behind every reply, polls too") << "trail 40";
    QTest::newRow("noise before and behind") << "noise 4 bytes=0011;trail 4 bytes=00f3";
    // A whole frame behind the start's acknowledgement is no refusal.
    QTest::newRow("refusal-like frame behind the start's") << "trail 1 id=0x03 bytes=f30303fc";
    QTest::newRow("status frame behind the start's") << "trail 1 id=0x03 bytes=f3700b680013fc";
    QTest::newRow("acknowledgement behind the milling frame's") << "trail 1 id=0x01 bytes=f37f7ffc";
    QTest::newRow("empty frame before the next answers") << "noise 5 bytes=f3f3fc00";
    QTest::newRow("id-less frame before the start's") << "noise 1 id=0x03 bytes=f300fc";
    QTest::newRow("empty frame behind the start's") << "trail 1 id=0x03 bytes=f3fc";
}

void TestLinkThread::strayBytesBehindAReply()
{
    QFETCH(QString, fault);
    TestRoot root;
    LinkRig rig(root, {"--step-ms", "150"});
    QVERIFY(rig.start());
    for (const QString &f : fault.split(';'))
        QVERIFY(rig.sim().ok(f));
    LinkRig::push(ProtocolConversion::BuildCommand(CMD_SET_MAIN_LINE, {5}));
    LinkRig::pushJobStart();
    QVERIFY(waitUntil(checkWaitStateVar, 30000));
    QCOMPARE(int(startRunningFlag), 1);
    QCOMPARE(int(setMillingFlag), 1);
    QCOMPARE(LinkRig::queued(), size_t(0));
    const QStringList once{"16", "01", "02", "14", "03"};
    QCOMPARE(jobFrames(rig.sim()), once);
    QVERIFY(waitUntil([&rig]() { return jobEnded(rig.sim()); }, 30000));
    QCOMPARE(jobFrames(rig.sim()), once);
    QCOMPARE(jobStarts(rig.sim()), 1);
    QCOMPARE(int(serialComunicationError), 0);
}

void TestLinkThread::replyInHandSparesTheRetry_data()
{
    // At the machine's timing (a 1 s wait, the retry one cycle later): a reply
    // that comes just past the wait, or whose first bytes come then and the
    // rest 26 ms later, or that comes just before the retry would be written,
    // is read to its end before the retry is decided; it is booked and no
    // retry goes out. So is one that comes behind a stray byte or noise that
    // came past the wait. Beside it the lost reply (the retry goes) and a
    // refusal that comes just past the wait, or behind a stray byte (no retry,
    // the job fails).
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QStringList>("frames");
    QTest::addColumn<bool>("started");
    const QStringList once{"01", "02", "14", "03"};
    QTest::newRow("acknowledgement of the start just past the wait") << "late 1 id=0x03 ms=1005" << once << true;
    QTest::newRow("acknowledgement of the start split across the retry")
        << "late 1 id=0x03 ms=1004;split 1 id=0x03 ms=26" << once << true;
    QTest::newRow("acknowledgement of the start just before the retry") << "late 1 id=0x03 ms=1035" << once << true;
    QTest::newRow("stray byte past the wait, then the acknowledgement of the start")
        << "stray 1 id=0x03 ms=1005;late 1 id=0x03 ms=1030" << once << true;
    QTest::newRow("noise markers past the wait, then the acknowledgement of the start")
        << "stray 1 id=0x03 ms=1005 bytes=f3fc;late 1 id=0x03 ms=1030" << once << true;
    QTest::newRow("acknowledgement of the milling frame just past the wait")
        << "late 1 id=0x01 ms=1005" << once << true;
    QTest::newRow("lost acknowledgement of the start")
        << "drop 1 id=0x03" << QStringList{"01", "02", "14", "03", "03"} << true;
    QTest::newRow("refusal of the start just past the wait") << "refuse 3 1;late 1 id=0x03 ms=1005" << once << false;
    QTest::newRow("stray byte past the wait, then the refusal of the start")
        << "refuse 3 1;stray 1 id=0x03 ms=1005;late 1 id=0x03 ms=1030" << once << false;
}

void TestLinkThread::replyInHandSparesTheRetry()
{
    QFETCH(QString, fault);
    QFETCH(QStringList, frames);
    QFETCH(bool, started);
    TestRoot root;
    LinkRig rig(root, {"--step-ms", "150"});
    QVERIFY(rig.start());
    for (const QString &f : fault.split(';'))
        QVERIFY(rig.sim().ok(f));
    LinkRig::pushJobStart();
    QVERIFY(waitUntil(checkWaitStateVar, 30000));
    QCOMPARE(int(startRunningFlag), started ? 1 : -1);
    QCOMPARE(LinkRig::queued(), size_t(0));
    QCOMPARE(rig.link()->errorOccuredCommand.load(), 0);
    QCOMPARE(jobFrames(rig.sim()), frames);
    if (started)
        QVERIFY(waitUntil([&rig]() { return jobEnded(rig.sim()); }, 30000));
    QCOMPARE(jobFrames(rig.sim()), frames);
    QCOMPARE(jobStarts(rig.sim()), started ? 1 : 0);
    QCOMPARE(int(serialComunicationError), 0);
}

void TestLinkThread::frameTakenOutAfterAnUnansweredTry_data()
{
    // A move down goes out and its acknowledgement does not come in the
    // link's wait (lost, or late); its screen takes it out of the queue and
    // queues a move up while the link waits. The move up goes out once and is
    // judged by its own acknowledgement.
    QTest::addColumn<QString>("fault");
    QTest::newRow("lost, taken out while the link waits") << "drop 1 id=0x0e";
    QTest::newRow("late, taken out while the link waits") << "late 1 id=0x0e ms=450";
}

void TestLinkThread::frameTakenOutAfterAnUnansweredTry()
{
    QFETCH(QString, fault);
    TestRoot root;
    LinkRig rig(root, {}, 3);
    QVERIFY(rig.start());
    QVERIFY(rig.sim().ok(fault));
    LinkRig::push(ProtocolConversion::BuildCommand(CMD_MOVE_DOWN));
    QVERIFY(rig.sim().waitForReceivedId(CMD_MOVE_DOWN, 1, 20000));
    pthread_mutex_lock(&serialFifoMutex);
    removeQueuedFrames({CMD_MOVE_DOWN});
    serialFifo.push_back(ProtocolConversion::BuildCommand(CMD_MOVE_UP));
    pthread_mutex_unlock(&serialFifoMutex);
    QVERIFY(waitUntil([]() { return LinkRig::queued() == 0; }, 20000));
    // Three more polls: nothing goes out again.
    const int polls = rig.sim().received(CMD_GET_STATUS).size();
    QVERIFY(rig.sim().waitForReceivedId(CMD_GET_STATUS, polls + 3, 20000));
    QCOMPARE(jobFrames(rig.sim()), (QStringList{"0e", "0d"}));
    QCOMPARE(rig.link()->errorOccuredCommand.load(), 0);
}

namespace {
// Acknowledgements the simulator has put on the line since it received the
// first frame with this id.
int acknowledgementsSince(const SimProcess &sim, int id)
{
    const QString head = QString::asprintf("f3%02x", id);
    bool seen = false;
    int acks = 0;
    for (const SimProcess::LogLine &l : sim.log()) {
        seen = seen || (l.kind == "RX" && l.text.startsWith(head));
        acks += seen && l.kind == "TX" && l.text == "f37f7ffc";
    }
    return acks;
}
} // namespace

void TestLinkThread::stopAcknowledgedAfterItsGiveUp_data()
{
    // At the machine's timing (1 s a try, three tries, replies remembered
    // 3 s from each try) the STOP of a running job gets its acknowledgement
    // at once, never, 3.4 s late (after the link gave it up, while its later
    // tries are still remembered) or 7 s late (forgotten by then).
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("tries");
    QTest::addColumn<int>("flag");
    QTest::addColumn<bool>("unanswered");
    QTest::newRow("acknowledged at once") << "" << 1 << 1 << false;
    QTest::newRow("never acknowledged") << "drop 3 id=4" << 3 << -1 << true;
    QTest::newRow("acknowledged after the give-up") << "late 1 id=4 ms=3400" << 3 << 1 << false;
    QTest::newRow("acknowledged past the late memory") << "late 1 id=4 ms=7000" << 3 << -1 << true;
}

void TestLinkThread::stopAcknowledgedAfterItsGiveUp()
{
    QFETCH(QString, fault);
    QFETCH(int, tries);
    QFETCH(int, flag);
    QFETCH(bool, unanswered);
    TestRoot root;
    LinkRig rig(root, {"--step-ms", "150"});
    QVERIFY(rig.start());
    QVERIFY(rig.sim().ok("set holdAt 6"));
    LinkRig::pushJobStart();
    QVERIFY(waitUntil(checkWaitStateVar, 30000));
    QCOMPARE(int(startRunningFlag), 1);
    QVERIFY(waitUntil([]() { return actualStep == 6; }, 30000));
    if (!fault.isEmpty())
        QVERIFY(rig.sim().ok(fault));
    LinkRig::push(ProtocolConversion::BuildCommand(CMD_STOP_WORK));
    QVERIFY(waitUntil([]() { return stopRunningFlag != 0; }, 30000));
    // Every acknowledgement the controller gives is on the line, and the
    // link has read the status behind them.
    const int acks = fault.startsWith("drop") ? 0 : tries;
    QVERIFY(waitUntil([&]() { return acknowledgementsSince(rig.sim(), CMD_STOP_WORK) >= acks; }, 30000));
    QVERIFY(rig.settle(30000));
    QCOMPARE(rig.sim().received(CMD_STOP_WORK).size(), tries);
    QCOMPARE(int(stopRunningFlag), flag);
    QCOMPARE(stateVarUnanswered(CMD_STOP_WORK), unanswered);
}

void TestLinkThread::statusRepliesThatCount_data()
{
    // Only a whole status reply with a right checksum counts as an answer for
    // the lost-link count (or the short one of a board in its bootloader).
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("answered");
    QTest::newRow("status") << "f3700b680013fc" << true;
    QTest::newRow("noise before it") << "0011f3700b680013fc" << true;
    QTest::newRow("bootloader's short reply") << "f3700272fc" << true;
    QTest::newRow("nothing") << "" << false;
    QTest::newRow("wrong checksum") << "f3700b680012fc" << false;
    QTest::newRow("no end marker") << "f3700b680013" << false;
    QTest::newRow("too short") << "f37070fc" << false;
    QTest::newRow("one byte short") << "f3700b6867fc" << false;
    QTest::newRow("one byte long") << "f3700b6800001300fc" << false;
}

void TestLinkThread::statusRepliesThatCount()
{
    QFETCH(QString, reply);
    QFETCH(bool, answered);
    const QByteArray raw = QByteArray::fromHex(reply.toLatin1());
    QCOMPARE(SerialThreadComunication::answeredStatus(Bytes(raw.begin(), raw.end())), answered);
}

void TestLinkThread::damagedStatusRepliesAreALostLink()
{
    TestRoot root;
    LinkRig rig(root, {}, 2);
    QVERIFY(rig.start());
    QVERIFY(rig.settle());
    // One damaged reply among good ones: one poll missed, nothing more.
    unsigned before = rig.link()->unansweredStatusPolls;
    int polls = rig.sim().received(CMD_GET_STATUS).size();
    QVERIFY(rig.sim().ok("badsum 1 id=0x70"));
    QVERIFY(rig.sim().waitForReceivedId(CMD_GET_STATUS, polls + 4, 20000));
    QVERIFY(rig.settle());
    QCOMPARE(rig.link()->unansweredStatusPolls - before, 1u);
    QCOMPARE(int(serialComunicationError), 0);
    // Every status reply damaged: counted as silent polls, up to a lost link.
    before = rig.link()->unansweredStatusPolls;
    QVERIFY(rig.sim().ok("badsum 100000 id=0x70"));
    QVERIFY(waitUntil([]() { return serialComunicationError > 5; }, 20000));
    QVERIFY(rig.link()->unansweredStatusPolls - before > 5);
    // Good replies again: the link is back.
    QVERIFY(rig.sim().ok("faults off"));
    QVERIFY(waitUntil([]() { return serialComunicationError == 0; }, 20000));
}

QTEST_MAIN(TestLinkThread)
#include "tst_linkthread.moc"
