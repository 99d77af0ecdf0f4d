#include "manager.h"

#include <QtTest>
#include <atomic>
#include <ctime>
#include <unistd.h>

namespace {
// A loop as the worker threads run it: sleep in FirstWait and Idle, set up in
// Init (only once the test lets it), work in Working, leave on Exit.
class ToyThread : public Manager
{
public:
    ToyThread() : Manager(&ToyThread::run, 1000) {}
    // The loop reads this object's members: it leaves before they go (the
    // base then joins the thread).
    ~ToyThread() override
    {
        kill();
        if (checkThreadAlive())
            while (!left)
                usleep(1000);
    }

    std::atomic<bool> initMayFinish{true};
    std::atomic<int> inits{0};
    std::atomic<int> passes{0};
    std::atomic<int> idlePasses{0};
    std::atomic<bool> left{false};
    std::atomic<int> told{0};

    void statusChanged() override { told++; }

    static void *run(void *arg)
    {
        ToyThread *self = static_cast<ToyThread *>(arg);
        for (;;) {
            switch (self->getStatus()) {
            case FirstWait:
                break;
            case Idle:
                self->idlePasses++;
                break;
            case Init:
                if (self->initMayFinish) {
                    self->inits++;
                    self->_status = Working;
                }
                break;
            case Working:
                self->passes++;
                self->stampCycle();
                break;
            case Exit:
                self->left = true;
                return nullptr;
            }
            usleep(static_cast<useconds_t>(self->_usec_sleep));
        }
    }
};
} // namespace

class TestManager : public QObject
{
    Q_OBJECT
private slots:
    void statusTransitions();
    void startAndStopIgnoreOtherStates();
    void watchdog();
    void resumeAfterExit();
    void everyStatusCallWakesTheLoop();
};

void TestManager::statusTransitions()
{
    ToyThread t;
    QCOMPARE(t.getStatus(), Manager::FirstWait);
    QCOMPARE(t._usec_sleep, 1000);
    QVERIFY(t._error.empty());
    QVERIFY(!t.checkThreadAlive()); // no thread before the owner's start()
    QTest::qWait(20);
    QCOMPARE(t.passes.load(), 0);

    t.start();
    QTRY_COMPARE(t.getStatus(), Manager::Working);
    QTRY_VERIFY(t.passes > 0);
    QVERIFY(t._last_cicle_execution >= static_cast<u_int32_t>(time(nullptr)) - 1);

    t.stop();
    QCOMPARE(t.getStatus(), Manager::Idle);
    // Once the loop has seen Idle it does no work, however long it runs.
    QTRY_VERIFY(t.idlePasses > 0);
    const int frozen = t.passes;
    const int idle = t.idlePasses;
    QTRY_VERIFY(t.idlePasses >= idle + 3);
    QCOMPARE(t.passes.load(), frozen);

    t.start(); // Idle -> Init -> Working again
    QTRY_COMPARE(t.getStatus(), Manager::Working);
    QCOMPARE(t.inits.load(), 2);

    t.kill();
    QCOMPARE(t.getStatus(), Manager::Exit);
    QTRY_VERIFY(t.left);
}

void TestManager::startAndStopIgnoreOtherStates()
{
    ToyThread t;
    t.stop(); // FirstWait: nothing
    QCOMPARE(t.getStatus(), Manager::FirstWait);

    t.initMayFinish = false;
    t.start();
    QCOMPARE(t.getStatus(), Manager::Init);
    t.start(); // Init: nothing
    t.stop();  // not Working: nothing
    QTest::qWait(10);
    QCOMPARE(t.getStatus(), Manager::Init);
    QCOMPARE(t.inits.load(), 0);

    t.initMayFinish = true;
    QTRY_COMPARE(t.getStatus(), Manager::Working);
    t.start(); // Working: nothing
    QCOMPARE(t.getStatus(), Manager::Working);
    QCOMPARE(t.inits.load(), 1);
}

void TestManager::watchdog()
{
    ToyThread t;
    const u_int32_t stamp = 1700000000u;
    t._last_cicle_execution = stamp;
    QVERIFY(t.checkWachdog(stamp));
    QVERIFY(t.checkWachdog(stamp + 900));
    QVERIFY(!t.checkWachdog(stamp + 901));

    t._last_cicle_execution = 0; // never ran a cycle
    QVERIFY(!t.checkWachdog());
    t.start();
    QTRY_VERIFY(t.passes > 0);
    QVERIFY(t.checkWachdog());
}

void TestManager::resumeAfterExit()
{
    ToyThread t;
    t.start();
    QTRY_COMPARE(t.getStatus(), Manager::Working);
    t.kill();
    QTRY_VERIFY(t.left);

    t.left = false;
    QVERIFY(t.resumeThread(&ToyThread::run));
    QCOMPARE(t.getStatus(), Manager::FirstWait);
    QVERIFY(t.checkThreadAlive());
    t.start();
    QTRY_COMPARE(t.getStatus(), Manager::Working);
    QCOMPARE(t.inits.load(), 2);
}

// A loop that sleeps until it has work learns of each call that may have
// changed its status.
void TestManager::everyStatusCallWakesTheLoop()
{
    ToyThread t;
    QCOMPARE(t.told.load(), 0);
    t.start();
    QCOMPARE(t.told.load(), 1);
    QTRY_COMPARE(t.getStatus(), Manager::Working);
    t.stop();
    QCOMPARE(t.told.load(), 2);
    t.kill();
    QCOMPARE(t.told.load(), 3);
    QTRY_VERIFY(t.left);
    t.left = false; // the new loop's leaving is awaited when t goes
    QVERIFY(t.resumeThread(&ToyThread::run));
    QCOMPARE(t.told.load(), 4);
}

QTEST_GUILESS_MAIN(TestManager)
#include "tst_manager.moc"
