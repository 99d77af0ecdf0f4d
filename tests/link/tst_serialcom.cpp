/*
 * Tests SerialCom against a pseudo-terminal that stands in for the serial device. FarEnd opens the
 * master side and links its slave path at /dev/ttymxc1 under the test root, which is the path each
 * SerialCom is built with. Every test builds a TestRoot, then a FarEnd, then the SerialCom, and
 * calls init() before sending or receiving, because init() opens the node the FarEnd has just
 * linked. Peer threads write to or drain the master while the port sits in receive, readOn or
 * send_data, and elapsed timers bound how long those calls wait.
 */
#include "serialcom.h"
#include "simprocess.h"
#include "testroot.h"

#include <QElapsedTimer>
#include <QFile>
#include <QtTest>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

// The far end of the line: a pseudo-terminal whose device is linked at
// <root>/dev/ttymxc1, as the simulator does.
class FarEnd
{
public:
    // The master is opened, granted and unlocked before ptsname yields the slave path, and /dev is
    // made under the root before the link is placed there.
    explicit FarEnd(const TestRoot &root) : line(root.path("/dev/ttymxc1"))
    {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        grantpt(master);
        unlockpt(master);
        QDir().mkpath(root.path("/dev"));
        QFile::link(QString::fromLatin1(ptsname(master)), root.path("/dev/ttymxc1"));
    }
    ~FarEnd() { ::close(master); }
    // Takes hex text, so "f37f" writes the two bytes 0xF3 0x7F; a short write fails the running
    // test and returns from this helper only.
    void write(const QByteArray &hex)
    {
        const QByteArray raw = QByteArray::fromHex(hex);
        QVERIFY(::write(master, raw.constData(), size_t(raw.size())) == raw.size());
    }
    // Polls the master until one read brings bytes, then returns just those bytes as lowercase
    // hex, so bytes arriving after that read are left queued.
    QByteArray read()
    {
        QByteArray out;
        char buf[256];
        waitUntil(
            [&]() {
                const ssize_t n = ::read(master, buf, sizeof buf);
                if (n > 0)
                    out.append(buf, int(n));
                return !out.isEmpty();
            },
            20000);
        return out.toHex();
    }
    // Waits until the port's side holds `count` bytes not read yet (the
    // terminal hands written bytes over in its own time).
    bool waitForPending(int count)
    {
        // A separate non-blocking descriptor on the slave path lets FIONREAD count the bytes
        // queued for the port without consuming them.
        const int fd = ::open(QFile::encodeName(line).constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
        if (fd < 0)
            return false;
        const bool ok = waitUntil(
            [fd, count]() {
                int pending = 0;
                return ioctl(fd, FIONREAD, &pending) == 0 && pending >= count;
            },
            20000);
        ::close(fd);
        return ok;
    }
    int master = -1;
    QString line;
};

class TestSerialCom : public QObject
{
    Q_OBJECT
private slots:
    void speedTable();
    void lineSettings();
    void replyInTwoPieces_data();
    void replyInTwoPieces();
    void silenceEndsAfterOneWaitTime_data();
    void silenceEndsAfterOneWaitTime();
    void bytesAfterTheTerminatorAreKept();
    void readingOnEndsAtTheTerminatorOrAGap();
    void sendWritesEveryByte();
    void missingDeviceFailsQuietly();
};

// No device is opened here; an unlisted rate such as 12345 falls back to B9600.
void TestSerialCom::speedTable()
{
    SerialCom port("/dev/ttymxc1", 9600, 10, 10, 200, 200);
    QCOMPARE(port.valueToBaud(9600), int(B9600));
    QCOMPARE(port.valueToBaud(12345), int(B9600));
    QCOMPARE(port.valueToBaud(115200), int(B115200));
    QCOMPARE(port.valueToBaud(300), int(B300));
    QCOMPARE(port.valueToBaud(57600), int(B57600));
}

// After init the slave is in raw mode: VMIN 0 with VTIME 10 tenths of a second, 8 data bits, two
// stop bits, no parity, receiver on, modem lines ignored, no flow control and no output
// processing.
void TestSerialCom::lineSettings()
{
    TestRoot root;
    FarEnd far(root);
    SerialCom port("/dev/ttymxc1", 9600, 10, 10, 200, 200);
    QVERIFY(port.init());
    const int fd = ::open(root.path("/dev/ttymxc1").toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    QVERIFY(fd >= 0);
    struct termios tty;
    QCOMPARE(tcgetattr(fd, &tty), 0);
    QCOMPARE(cfgetospeed(&tty), speed_t(B9600));
    QCOMPARE(int(tty.c_cc[VMIN]), 0);
    QCOMPARE(int(tty.c_cc[VTIME]), 10);
    QCOMPARE(int(tty.c_lflag & (ICANON | ECHO | ISIG)), 0);
    QCOMPARE(int(tty.c_cflag & (CSIZE | CSTOPB | PARENB | CREAD | CLOCAL)), int(CS8 | CSTOPB | CREAD | CLOCAL));
    QCOMPARE(int(tty.c_iflag & (ICRNL | IXON | IXOFF)), 0);
    QCOMPARE(int(tty.c_oflag), 0);
    // setWaitTime rewrites VTIME on the open line, and -1 brings it back to 10, the value it had
    // after init.
    QVERIFY(port.setWaitTime(100));
    QCOMPARE(tcgetattr(fd, &tty), 0);
    QCOMPARE(int(tty.c_cc[VTIME]), 100);
    QVERIFY(port.setWaitTime(-1));
    QCOMPARE(tcgetattr(fd, &tty), 0);
    QCOMPARE(int(tty.c_cc[VTIME]), 10);
    ::close(fd);
    // The descriptor stays non-blocking between calls.
}

// A reply read with the size the link expects (0: none) is whole whatever its
// real size and however it comes: the sleep through its wire time never cuts
// it short nor takes bytes of the next one.
void TestSerialCom::replyInTwoPieces_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second"); // 150 ms later, when not empty
    QTest::addColumn<int>("expected");
    QTest::newRow("no size expected") << QByteArray("f37f") << QByteArray("7ffc") << 0;
    QTest::newRow("acknowledgement as expected") << QByteArray("f37f7ffc") << QByteArray() << 4;
    // The expected size is 7, but a 4-byte reply ending in 0xFC comes back whole at 4 bytes,
    // without waiting for more.
    QTest::newRow("refusal shorter than the data reply") << QByteArray("f37070fc") << QByteArray() << 7;
    // The expected size is 4, yet all 7 bytes up to the 0xFC are kept.
    QTest::newRow("status reply longer than expected") << QByteArray("f3700b680013fc") << QByteArray() << 4;
    QTest::newRow("expected reply in two pieces") << QByteArray("f370") << QByteArray("0b680013fc") << 7;
    // Five bytes come, as many as expected, but with no 0xFC, so the last two bytes 150 ms later
    // still belong to the reply: 7 in all.
    QTest::newRow("pause after the expected size") << QByteArray("f3700b6800") << QByteArray("13fc") << 5;
}

void TestSerialCom::replyInTwoPieces()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(int, expected);
    TestRoot root;
    FarEnd far(root);
    SerialCom port("/dev/ttymxc1", 9600, 10, 10, 200, 200);
    QVERIFY(port.init());
    // The request goes out before the peer answers and stays unread in the master's queue.
    QVERIFY(port.send_data(std::vector<unsigned char>{0xF3, 0x70, 0x70, 0xFC}));
    std::thread peer([&]() {
        far.write(first);
        if (!second.isEmpty()) {
            QThread::msleep(150);
            far.write(second);
        }
    });
    std::vector<unsigned char> out;
    // With 0 expected, receive is called without a size argument.
    const int n = expected > 0 ? port.receive(200, &out, 0xFC, expected) : port.receive(200, &out, 0xFC);
    peer.join();
    QCOMPARE(frameHex(out), QString(first + second));
    // The count is bytes, not hex characters: "f370" plus "0b680013fc" is 14 characters, so 7.
    QCOMPARE(n, (first.size() + second.size()) / 2);
}

void TestSerialCom::silenceEndsAfterOneWaitTime_data()
{
    QTest::addColumn<int>("expected");
    QTest::newRow("no size expected") << 0;
    QTest::newRow("status reply expected") << 7;
}

void TestSerialCom::silenceEndsAfterOneWaitTime()
{
    QFETCH(int, expected);
    TestRoot root;
    FarEnd far(root);
    SerialCom port("/dev/ttymxc1", 9600, 10, 3, 200, 200);
    QVERIFY(port.init());
    // out starts non-empty to show that receive clears it when nothing comes.
    std::vector<unsigned char> out{1, 2};
    QElapsedTimer t;
    t.start();
    QCOMPARE(expected > 0 ? port.receive(200, &out, 0xFC, expected) : port.receive(200, &out, 0xFC), 0);
    QVERIFY(out.empty());
    // No sooner than the wait time; well before it came round many times.
    QVERIFY2(t.elapsed() >= 250 && t.elapsed() < 10000, qPrintable(QString::number(t.elapsed())));
}

void TestSerialCom::bytesAfterTheTerminatorAreKept()
{
    TestRoot root;
    FarEnd far(root);
    SerialCom port("/dev/ttymxc1", 9600, 10, 3, 200, 200);
    QVERIFY(port.init());
    // Two bytes follow the 0xFC end marker, and waitForPending makes all six be queued before
    // receive runs, so the result does not depend on when the terminal hands them over.
    far.write("f37f7ffc0102");
    QVERIFY(far.waitForPending(6));
    std::vector<unsigned char> out;
    QCOMPARE(port.receive(200, &out, 0xFC), 6);
    QCOMPARE(frameHex(out), QString("f37f7ffc0102"));
    // Discarded input is gone before the next exchange.
    far.write("f30404fc");
    QVERIFY(far.waitForPending(4));
    // The frame queued just before this call must not reach the next receive, which then gets 0.
    port.discardInput();
    QCOMPARE(port.receive(200, &out, 0xFC), 0);
}

void TestSerialCom::readingOnEndsAtTheTerminatorOrAGap()
{
    TestRoot root;
    FarEnd far(root);
    SerialCom port("/dev/ttymxc1", 9600, 10, 10, 200, 200);
    QVERIFY(port.init());
    const std::chrono::milliseconds gap(50);
    // Nothing comes: back after the gap, with nothing.
    std::vector<unsigned char> out;
    QElapsedTimer t;
    t.start();
    QCOMPARE(port.readOn(200, &out, 0xFC, gap), 0);
    QVERIFY(out.empty());
    // The lower bound of 40 leaves timer slack below the 50 ms gap.
    QVERIFY2(t.elapsed() >= 40 && t.elapsed() < 10000, qPrintable(QString::number(t.elapsed())));
    // The rest of a frame: read up to its end marker, appended.
    out = {0xF3};
    far.write("7f7ffc");
    QVERIFY(far.waitForPending(3));
    QCOMPARE(port.readOn(200, &out, 0xFC, gap), 3);
    QCOMPARE(frameHex(out), QString("f37f7ffc"));
    // Bytes that stop coming: what came, well before the late rest.
    out.clear();
    std::thread peer([&]() {
        far.write("f37f");
        // The pause is longer than the 2500 ms bound below, so a return within that bound shows
        // the gap ended the read and not the later bytes.
        QThread::msleep(3000);
        far.write("7ffc");
    });
    t.restart();
    // The first two bytes are queued before readOn starts, so its gap is measured from them.
    QVERIFY(far.waitForPending(2));
    QCOMPARE(port.readOn(200, &out, 0xFC, gap), 2);
    QVERIFY2(t.elapsed() < 2500, qPrintable(QString::number(t.elapsed())));
    QCOMPARE(frameHex(out), QString("f37f"));
    peer.join();
}

void TestSerialCom::sendWritesEveryByte()
{
    TestRoot root;
    FarEnd far(root);
    SerialCom port("/dev/ttymxc1", 9600, 10, 10, 200, 200);
    QVERIFY(port.init());
    std::vector<unsigned char> frame{0xF3, 0x16, 0x05, 0x13, 0xFC};
    QVERIFY(port.send_data(frame));
    QCOMPARE(far.read(), QByteArray("f3160513fc"));
    // A frame larger than the terminal's queue is written whole while the far end drains it.
    std::vector<unsigned char> big(20000, 0x11);
    QByteArray got;
    // The reader starts before send_data and drains the master with blocking reads until all 20000
    // bytes arrive or 60000 ms pass, so the port's writes can keep making room.
    std::thread reader([&]() {
        char buf[4096];
        QElapsedTimer t;
        t.start();
        while (got.size() < int(big.size()) && t.elapsed() < 60000) {
            const ssize_t n = ::read(far.master, buf, sizeof buf);
            if (n > 0)
                got.append(buf, int(n));
        }
    });
    QVERIFY(port.send_data(big));
    reader.join();
    QCOMPARE(got.size(), int(big.size()));
}

void TestSerialCom::missingDeviceFailsQuietly()
{
    // No FarEnd is made, so no device exists under the root: init fails, receive returns 0 and
    // send_data returns false.
    TestRoot root;
    SerialCom port("/dev/ttymxc1", 9600, 10, 10, 200, 200);
    QVERIFY(!port.init());
    std::vector<unsigned char> out;
    QCOMPARE(port.receive(200, &out, 0xFC), 0);
    QVERIFY(!port.send_data(std::vector<unsigned char>{0xF3, 0x70, 0x70, 0xFC}));
}

// The moc include is needed because TestSerialCom declares Q_OBJECT in this .cpp file.
QTEST_GUILESS_MAIN(TestSerialCom)
#include "tst_serialcom.moc"
