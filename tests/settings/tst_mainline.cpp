/*
 * Tests the mains-frequency screen: which of its 50 Hz and 60 Hz buttons is marked green for the
 * stored choice, that leaving it queues two frames on the serial FIFO with a delay between them
 * and stores the choice in rete_setting, that repeated back presses still queue only two frames,
 * and that its voltage controls are hidden. collect drains the global serialFifo under
 * serialFifoMutex, the same queue the screen fills, so init empties it before each test.
 */
#include "mainline.h"
#include "screenprobe.h"
#include "testroot.h"
#include "usersettings.h"
#include "vars.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

struct Sent
{
    // The frame as taken from the queue, and the time in ms on the caller's clock when collect
    // found it.
    std::vector<uint8_t> frame;
    qint64 at;
};

class TestMainline : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void choiceIsMarkedGreen_data();
    void choiceIsMarkedGreen();
    void leavingSendsStoresAndReadsBack();
    void doubleTapSendsOnce();
    void voltageButtonsHidden();

private:
    // Collects the queued frames with the time they were found (on `clock`),
    // until `until` is true.
    std::vector<Sent> collect(const std::function<bool()> &until, const QElapsedTimer &clock, int timeoutMs = 30000);
    TestRoot root;
};

void TestMainline::init()
{
    clearQueue();
}

std::vector<Sent> TestMainline::collect(const std::function<bool()> &until, const QElapsedTimer &clock, int timeoutMs)
{
    std::vector<Sent> sent;
    QElapsedTimer t;
    t.start();
    // The queue is drained every 10 ms until the condition holds or the timeout runs out; the
    // drain still runs in the round where the condition becomes true.
    while (!until() && t.elapsed() < timeoutMs) {
        QTest::qWait(10);
        pthread_mutex_lock(&serialFifoMutex);
        while (!serialFifo.empty()) {
            sent.push_back({serialFifo.front(), clock.elapsed()});
            serialFifo.pop_front();
        }
        pthread_mutex_unlock(&serialFifoMutex);
    }
    return sent;
}

void TestMainline::choiceIsMarkedGreen_data()
{
    QTest::addColumn<QString>("hz");
    QTest::addColumn<bool>("fifty");
    // A trailing newline still counts as 50; an empty value marks 60, like "60".
    QTest::newRow("read from the file") << "50\n" << true;
    QTest::newRow("60") << "60" << false;
    QTest::newRow("empty") << "" << false;
}

void TestMainline::choiceIsMarkedGreen()
{
    QFETCH(QString, hz);
    QFETCH(bool, fifty);
    settings->setMainsHz(hz);
    mainline m(nullptr);
    const QString green = "background-color: rgb(50, 180, 50);";
    QCOMPARE(m.findChild<QPushButton *>("pushButton_6")->styleSheet().contains(green), fifty);
    QCOMPARE(m.findChild<QPushButton *>("pushButton_7")->styleSheet().contains(green), !fifty);
    // changesettings keeps the marking in place.
    m.changesettings();
    QCOMPARE(m.findChild<QPushButton *>("pushButton_6")->styleSheet().contains(green), fifty);
}

void TestMainline::leavingSendsStoresAndReadsBack()
{
    // The first line is the frequency and the second is kept as it is; the file is read into the
    // settings before the screen is built.
    root.write("/home/root/rete_setting", "50\n0\n");
    settings->read_rete_setting();
    QPointer<mainline> m = new mainline(nullptr);
    m->setAttribute(Qt::WA_DeleteOnClose);
    m->show();
    QTest::mouseClick(m->findChild<QPushButton *>("pushButton_7"), Qt::LeftButton);
    // The clock starts before the click that queues the first frame: the second
    // cannot be found sooner than its delay after it.
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(m->findChild<QPushButton *>("pushButton_5"), Qt::LeftButton);
    const auto sent = collect([&] { return m.isNull(); }, clock);
    QVERIFY(m.isNull());
    QCOMPARE(sent.size(), size_t(2));
    // The third byte follows the choice (6 for 60 Hz here, 5 for 50 Hz in doubleTapSendsOnce), and
    // the fourth is the XOR of the second and third.
    QCOMPARE(sent[0].frame, (std::vector<uint8_t>{0xF3, 0x16, 6, 0x16 ^ 6, 0xFC}));
    QCOMPARE(sent[1].frame, (std::vector<uint8_t>{0xF3, 0x76, 0x76, 0xFC}));
    // The second frame is checked only against a lower bound on its timing, allowing for a timer
    // that fires a little early.
    QVERIFY2(sent[1].at >= 550, qPrintable(QString::number(sent[1].at))); // a coarse timer may be 5% early
    QCOMPARE(root.read("/home/root/rete_setting"), QByteArray("60\n0\n"));
}

void TestMainline::doubleTapSendsOnce()
{
    settings->setMainsHz("50");
    QPointer<mainline> m = new mainline(nullptr);
    m->setAttribute(Qt::WA_DeleteOnClose);
    m->show();
    QPushButton *back = m->findChild<QPushButton *>("pushButton_5");
    // Two direct clicks and a mouse click all reach back, yet only one pair of frames is queued.
    back->click();
    back->click();
    QTest::mouseClick(back, Qt::LeftButton);
    QElapsedTimer clock;
    clock.start();
    const auto sent = collect([&] { return m.isNull(); }, clock);
    QVERIFY(m.isNull());
    QCOMPARE(sent.size(), size_t(2));
    QCOMPARE(sent[0].frame[2], uint8_t(5));
    QCOMPARE(sent[1].frame[1], uint8_t(0x76));
}

void TestMainline::voltageButtonsHidden()
{
    mainline m(nullptr);
    m.show();
    for (const char *name : {"pushButton_8", "pushButton_9", "label_voltage"})
        QVERIFY(!m.findChild<QWidget *>(name)->isVisible());
    QVERIFY(m.findChild<QWidget *>("pushButton_6")->isVisible());
}

QTEST_MAIN(TestMainline)
#include "tst_mainline.moc"
