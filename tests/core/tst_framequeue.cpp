// The queue of frames for the controller: producers use it as the deque it is,
// under serialFifoMutex, and every frame they add wakes the link thread.

#include "framequeue.h"
#include "vars.h"

#include <QtTest>
#include <atomic>
#include <functional>
#include <thread>

using Frame = std::vector<uint8_t>;
using Add = std::function<void(FrameQueue &)>;
Q_DECLARE_METATYPE(Add)

class TestFrameQueue : public QObject
{
    Q_OBJECT
private slots:
    void everyWayOfAddingWakesTheWaiter_data();
    void everyWayOfAddingWakesTheWaiter();
    void aWakeUpBeforeTheWaitIsNotLost();
    void withoutWakeUpTheWaitEndsAtItsDeadline();
    void producersUseItAsADeque();
};

void TestFrameQueue::everyWayOfAddingWakesTheWaiter_data()
{
    QTest::addColumn<Add>("add");
    const Frame f{0xF3, 0x04, 0x04, 0xFC};
    QTest::newRow("push_back") << Add([f](FrameQueue &q) { q.push_back(f); });
    QTest::newRow("push_back moved") << Add([f](FrameQueue &q) { q.push_back(Frame(f)); });
    QTest::newRow("push_front") << Add([f](FrameQueue &q) { q.push_front(f); });
    QTest::newRow("emplace_back") << Add([f](FrameQueue &q) { q.emplace_back(f.begin(), f.end()); });
    QTest::newRow("insert") << Add([f](FrameQueue &q) { q.insert(q.end(), f); });
    QTest::newRow("wake without a frame") << Add([](FrameQueue &q) { q.wake(); });
}

// The waiter would sleep a minute if nobody woke it; the test allows 30 s.
void TestFrameQueue::everyWayOfAddingWakesTheWaiter()
{
    QFETCH(Add, add);
    FrameQueue queue;
    std::atomic<bool> waiting{false}, done{false}, woken{false};
    std::thread waiter([&] {
        const unsigned seen = queue.wakeCount();
        waiting = true;
        woken = queue.waitForWake(seen, std::chrono::steady_clock::now() + std::chrono::seconds(60));
        done = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(waiting, 30000);
    pthread_mutex_lock(&serialFifoMutex);
    add(queue);
    pthread_mutex_unlock(&serialFifoMutex);
    QTRY_VERIFY_WITH_TIMEOUT(done, 30000);
    waiter.join();
    QVERIFY(woken);
}

// The link thread reads the count, then looks at the queue, then sleeps: a
// frame added in between ends the sleep at once.
void TestFrameQueue::aWakeUpBeforeTheWaitIsNotLost()
{
    FrameQueue queue;
    const unsigned seen = queue.wakeCount();
    queue.push_back({0xF3, 0x70, 0x70, 0xFC});
    QVERIFY(queue.wakeCount() != seen);
    QVERIFY(queue.waitForWake(seen, std::chrono::steady_clock::now() + std::chrono::hours(1)));
}

void TestFrameQueue::withoutWakeUpTheWaitEndsAtItsDeadline()
{
    FrameQueue queue;
    queue.push_back({0xF3, 0x70, 0x70, 0xFC});
    const auto start = std::chrono::steady_clock::now();
    QVERIFY(!queue.waitForWake(queue.wakeCount(), start + std::chrono::milliseconds(50)));
    QVERIFY(std::chrono::steady_clock::now() >= start + std::chrono::milliseconds(50));
}

void TestFrameQueue::producersUseItAsADeque()
{
    FrameQueue queue;
    queue.push_back({1});
    queue.push_back({2});
    queue.push_back({3});
    queue.erase(queue.begin() + 1);
    QCOMPARE(queue.size(), size_t(2));
    QCOMPARE(queue.front(), Frame{1});
    QCOMPARE(queue.back(), Frame{3});
    queue.pop_front();
    QCOMPARE(queue.front(), Frame{3});
    queue.clear();
    QVERIFY(queue.empty());
}

QTEST_GUILESS_MAIN(TestFrameQueue)
#include "tst_framequeue.moc"
