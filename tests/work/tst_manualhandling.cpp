/*
 * Drives the manual handling screen's UP and DOWN push buttons with simulated mouse input and
 * checks what reaches the shared serial queue, read through queuedIds() and through serialFifo
 * under serialFifoMutex. Each test builds its own ManualHandling with no parent. init() empties
 * the queue and resets the state variable before every test, and cleanup() empties the queue
 * again, so moves from one test never show up in the next. The last test checks that the
 * customColor global, read while the screen is built, reaches four widgets' style sheets.
 */
#include "manualhandling.h"
#include "protocolconversion.h"
#include "screenprobe.h"
#include "testroot.h"
#include "vars.h"

#include <QPushButton>
#include <QtTest>

class TestManualHandling : public QObject
{
    Q_OBJECT
private slots:
    void init() { clearQueue(); resetStateVar(); }
    void cleanup() { clearQueue(); }
    void tapQueuesOneMove_data();
    void tapQueuesOneMove();
    void holdingRepeatsEvery400msAndStopsOnRelease();
    void changeOfDirectionDropsOnlyQueuedMoves();
    void sameDirectionNeverEmptiesQueue();
    void customColourReachesTitleHintAndFrames();

private:
    TestRoot root;
};

// Each row pairs a button's object name with the id that one click is expected to queue; the same
// id also fills both middle bytes of the expected frame.
void TestManualHandling::tapQueuesOneMove_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("id");
    QTest::newRow("UP") << "pushButton_4" << 0x0D;
    QTest::newRow("DOWN") << "pushButton_5" << 0x0E;
}

void TestManualHandling::tapQueuesOneMove()
{
    QFETCH(QString, button);
    QFETCH(int, id);
    ManualHandling m(nullptr);
    m.show();
    QPushButton *b = m.findChild<QPushButton *>(button);
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(queuedIds(), QList<int>{id});
    // The front frame is copied out under the mutex and compared only after unlocking, so a
    // failing QCOMPARE, which returns from the test at once, never leaves serialFifoMutex held.
    pthread_mutex_lock(&serialFifoMutex);
    const std::vector<uint8_t> frame = serialFifo.front();
    pthread_mutex_unlock(&serialFifoMutex);
    // For the UP row the expected frame is {0xF3, 0x0D, 0x0D, 0xFC}; for DOWN it is {0xF3, 0x0E,
    // 0x0E, 0xFC}.
    QCOMPARE(frame, (std::vector<uint8_t>{0xF3, uint8_t(id), uint8_t(id), 0xFC}));
}

void TestManualHandling::holdingRepeatsEvery400msAndStopsOnRelease()
{
    ManualHandling m(nullptr);
    m.show();
    QPushButton *up = m.findChild<QPushButton *>("pushButton_4");
    // The repetition comes from QPushButton's own auto-repeat, so the interval is pinned to 400 ms
    // here rather than measured from queued clicks.
    QVERIFY(up->autoRepeat());
    QCOMPARE(up->autoRepeatInterval(), 400);
    // Held, the move is queued again and again (after the initial delay, one
    // click every 400 ms, plus the release click).
    QTest::mousePress(up, Qt::LeftButton);
    // Four queued moves prove the button repeats; the 20 s ceiling is far above the initial
    // auto-repeat delay plus three 400 ms intervals.
    QTRY_VERIFY_WITH_TIMEOUT(queuedIds().size() >= 4, 20000);
    QTest::mouseRelease(up, Qt::LeftButton);
    // The snapshot is taken right after the release, and every move in it must be UP.
    const auto held = queuedIds();
    for (int id : held)
        QCOMPARE(id, 0x0D);
    // 900 ms is more than two repeat intervals, so if the release had not stopped the repetition,
    // at least two more moves would have been queued.
    QTest::qWait(900);
    QCOMPARE(queuedIds().size(), held.size());
}

void TestManualHandling::changeOfDirectionDropsOnlyQueuedMoves()
{
    ManualHandling m(nullptr);
    m.show();
    QPushButton *up = m.findChild<QPushButton *>("pushButton_4");
    QPushButton *down = m.findChild<QPushButton *>("pushButton_5");
    QTest::mouseClick(up, Qt::LeftButton);
    QTest::mouseClick(up, Qt::LeftButton);
    // another screen queues a stop with an outcome flag meanwhile
    pthread_mutex_lock(&serialFifoMutex);
    waitStateVar(4);
    // The frame built by BuildCommand(0x04) sits between the two UP moves and the coming DOWN
    // move, and queuedIds() reports it as id 0x04.
    serialFifo.push_back(ProtocolConversion::BuildCommand(0x04));
    pthread_mutex_unlock(&serialFifoMutex);
    QTest::mouseClick(down, Qt::LeftButton);
    // The queue was [0x0D, 0x0D, 0x04]; the DOWN click drops both UP moves but keeps the 0x04
    // frame ahead of the new 0x0E move.
    QCOMPARE(queuedIds(), (QList<int>{0x04, 0x0E}));
    QCOMPARE(int(stopRunningFlag), 0); // the other screen's frame is still awaited
}

void TestManualHandling::sameDirectionNeverEmptiesQueue()
{
    ManualHandling m(nullptr);
    m.show();
    QPushButton *down = m.findChild<QPushButton *>("pushButton_5");
    QTest::mouseClick(down, Qt::LeftButton);
    // The hide and show pair checks that showing the screen again is not treated as a change of
    // direction: both DOWN moves stay queued.
    m.hide();
    m.show();
    QTest::mouseClick(down, Qt::LeftButton);
    QCOMPARE(queuedIds(), (QList<int>{0x0E, 0x0E}));
}

void TestManualHandling::customColourReachesTitleHintAndFrames()
{
    const QString old = customColor;
    // customColor is changed only around the constructor and restored before any check, so the
    // style sheets must be built at construction, and a failing QVERIFY cannot leave the global
    // changed for later tests.
    customColor = "rgba(1, 2, 3, 255)";
    ManualHandling m(nullptr);
    customColor = old;
    for (const char *name : {"label_8", "label_9", "pushButton_4", "pushButton_5"}) {
        QWidget *w = m.findChild<QWidget *>(name);
        QVERIFY(w->styleSheet().contains("rgba(1, 2, 3, 255)"));
        // The fixed rgba(126, 191, 255, 255) string must be gone, not merely joined by the custom
        // colour.
        QVERIFY(!w->styleSheet().contains("rgba(126, 191, 255, 255)"));
    }
}

QTEST_MAIN(TestManualHandling)
#include "tst_manualhandling.moc"
