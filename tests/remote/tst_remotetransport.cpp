// The command server's and the discovery responder's threads on real sockets of
// 127.0.0.1: how requests arrive and leave, who is served when, and how the
// threads start and end.

#include "quietdebug.h"
#include "remoteclient.h"
#include "remoterig.h"
#include "tcpthreadcommunication.h"
#include "udpthreadcommunication.h"
#include "vars.h"

#include <QElapsedTimer>
#include <QtTest>
#include <arpa/inet.h>
#include <fcntl.h>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
const QByteArray PING = RemoteClient::encode(QByteArray::fromHex("01"), "FWYGXEZZBLP");
const QByteArray LAST_UPDATE = RemoteClient::encode(QByteArray::fromHex("81"), "FWYGXEZZBLP");

// PING and LAST_UPDATE are complete encoded frames, built once with the same key string that
// message() decodes with, so tests can send them raw, split or back to back without going through
// request().
QByteArray hex(const char *text)
{
    // Spaces are removed before fromHex, so "81 7F 00000000" becomes the six bytes 81 7F 00 00 00
    // 00.
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

QByteArray message(const QByteArray &frame)
{
    QByteArray m;
    // A reply that fails to decode turns into the text "malformed", so a QCOMPARE against expected
    // bytes shows a readable mismatch instead of an empty array.
    return RemoteClient::decode(frame, "FWYGXEZZBLP", &m) ? m : QByteArray("malformed");
}

bool hasData(int fd)
{
    // The zero timeout makes poll report only bytes already queued on the socket, without waiting;
    // true means the server has written something to it.
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 0) > 0;
}
} // namespace

class TestRemoteTransport : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void frameSplitOverTwoWritesAnsweredOnce();
    void framesOfOneWriteAnsweredInOrder();
    void overLongFrameClosesTheClient();
    void silentClientClosedAfterItsLastReply();
    void secondClientWaitsForTheFirst();
    void vanishedClientDoesNotEndTheProcess();
    void clientThatDoesNotReadIsClosed();
    void listenerOpensOnceTheLinkIsUpAndStaysOpen();
    void exitEndsTheThreadWithItsClient_data();
    void exitEndsTheThreadWithItsClient();

    void discoveryAnswersEveryDatagram_data();
    void discoveryAnswersEveryDatagram();
    void discoveryTwoSenders();
    void discoveryWaitsForTheLinkAndEndsOnExit();

private:
    // Recreated in init and destroyed in cleanup, so every test function gets its own RemoteRig.
    std::unique_ptr<RemoteRig> rig;
};

void TestRemoteTransport::init()
{
    rig.reset(new RemoteRig);
}

void TestRemoteTransport::cleanup()
{
    rig.reset();
    // Several tests raise the global wifiConnect flag; resetting it here means the next test
    // starts with the link down unless it raises the flag itself.
    wifiConnect = false;
}

void TestRemoteTransport::frameSplitOverTwoWritesAnsweredOnce()
{
    QVERIFY(rig->startServer());
    RemoteClient c;
    QVERIFY(c.connectTo(rig->port()));
    // Two bytes, a 50 ms pause, then the rest give the server the chance to read the frame in two
    // pieces; exactly one reply means the first piece was kept, not answered or dropped.
    QVERIFY(c.sendRaw(PING.left(2)));
    QThread::msleep(50);
    QVERIFY(c.sendRaw(PING.mid(2)));
    QByteArray frame;
    QVERIFY2(c.readFrame(&frame), qPrintable(c.lastError()));
    QCOMPARE(message(frame), hex("01 7F"));
    // the next frame that comes answers the next request: nothing was answered twice
    QVERIFY(c.sendRaw(LAST_UPDATE));
    QVERIFY(c.readFrame(&frame));
    QCOMPARE(message(frame), hex("81 7F 00000000"));
}

void TestRemoteTransport::framesOfOneWriteAnsweredInOrder()
{
    QVERIFY(rig->startServer());
    RemoteClient c;
    QVERIFY(c.connectTo(rig->port()));
    // bytes outside frames are dropped; a frame without body gets no reply
    QVERIFY(c.sendRaw(PING + hex("00 13") + LAST_UPDATE + hex("F1 FF F4") + PING));
    QByteArray frame;
    // Three replies for PING, LAST_UPDATE and PING in that order; the stray bytes 00 13 and F1 FF
    // F4 between them produce none.
    for (const char *expected : {"01 7F", "81 7F 00000000", "01 7F"}) {
        QVERIFY2(c.readFrame(&frame), qPrintable(c.lastError()));
        QCOMPARE(message(frame), hex(expected));
    }
}

void TestRemoteTransport::overLongFrameClosesTheClient()
{
    QVERIFY(rig->startServer());
    RemoteClient c;
    QVERIFY(c.connectTo(rig->port()));
    QVERIFY(c.sendRaw(PING));
    QByteArray frame;
    QVERIFY(c.readFrame(&frame));
    // Sends 5001 bytes that start with F1 and never form a finished frame; the test expects the
    // server to drop this client within 10 s rather than keep buffering.
    QVERIFY(c.sendRaw(hex("F1") + QByteArray(5000, 'A')));
    QVERIFY(c.waitClosed(10000));
    // the next client is served
    RemoteClient next;
    QVERIFY(next.connectTo(rig->port()));
    QCOMPARE(next.request(hex("01")), hex("01 7F"));
}

void TestRemoteTransport::silentClientClosedAfterItsLastReply()
{
    QVERIFY(rig->startServer());
    RemoteClient c;
    QVERIFY(c.connectTo(rig->port()));
    QCOMPARE(c.request(hex("01")), hex("01 7F"));
    QElapsedTimer t;
    t.start();
    // waitClosed allows up to 20 s, while the measured idle time must be at least 2500 ms, so an
    // early close right after the reply fails the test.
    QVERIFY(c.waitClosed(20000));
    const qint64 idle = t.elapsed();
    qInfo() << "silent client closed after" << idle << "ms";
    QVERIFY2(idle >= 2500, qPrintable(QString::number(idle)));
    // one that never says anything is closed too, and the next one is served
    RemoteClient mute, next;
    QVERIFY(mute.connectTo(rig->port()));
    // next is queued behind mute, so its request can only be answered once the server has closed
    // mute for saying nothing.
    QVERIFY(next.connectTo(rig->port()));
    QVERIFY(mute.waitClosed(20000));
    QCOMPARE(next.request(hex("01")), hex("01 7F"));
}

void TestRemoteTransport::secondClientWaitsForTheFirst()
{
    QVERIFY(rig->startServer());
    RemoteClient first, second;
    QVERIFY(first.connectTo(rig->port()));
    QCOMPARE(first.request(hex("01")), hex("01 7F"));
    // the second is taken by the listen queue, its request stays unread
    QVERIFY(second.connectTo(rig->port()));
    QVERIFY(second.sendRaw(PING));
    // first keeps being served while second's PING waits; the hasData check then shows that
    // nothing was written to second in the meantime.
    QCOMPARE(first.request(hex("81")), hex("81 7F 00000000"));
    QCOMPARE(first.request(hex("01")), hex("01 7F"));
    QVERIFY(!hasData(second.socket()));
    // Closing first frees the server to accept second and answer the PING it sent earlier.
    first.close();
    QByteArray frame;
    QVERIFY2(second.readFrame(&frame), qPrintable(second.lastError()));
    QCOMPARE(message(frame), hex("01 7F"));
}

void TestRemoteTransport::vanishedClientDoesNotEndTheProcess()
{
    QVERIFY(rig->startServer());
    // Each of the three rounds queues 50 LAST_UPDATE frames and then resets the connection, so the
    // server writes its replies into a dead socket; the final request, given 20 s, shows that the
    // process survived all three.
    for (int round = 0; round < 3; ++round) {
        RemoteClient gone;
        QVERIFY(gone.connectTo(rig->port()));
        QByteArray many;
        for (int i = 0; i < 50; ++i)
            many += LAST_UPDATE;
        QVERIFY(gone.sendRaw(many));
        gone.abort(); // reset: the server's replies go to a closed connection
    }
    RemoteClient c;
    QVERIFY(c.connectTo(rig->port()));
    QCOMPARE(c.request(hex("01"), 20000), hex("01 7F"));
}

// A client that sends and never reads fills the connection; the server gives
// the reply up and serves the next client.
void TestRemoteTransport::clientThatDoesNotReadIsClosed()
{
    dropDebugLines();
    QVERIFY(rig->startServer());
    RemoteClient setup;
    QVERIFY(setup.connectTo(rig->port()));
    const QByteArray longText(250, 'x');
    // Only the first two bytes of each reply are compared: the request's code followed by 7F, the
    // same pattern as every other reply in these tests.
    QCOMPARE(setup.request(RemoteMessage(0x08).str("Big").u8(1).u32(0).u32(0).u8(0).str("u")).left(2), hex("08 7F"));
    QCOMPARE(setup.request(RemoteMessage(0x0D).u32(10000).u8(1).str(longText).str(longText).str("u")).left(2),
             hex("0D 7F"));
    setup.close();

    // A raw socket instead of RemoteClient lets the receive buffer shrink to 4096 bytes before
    // connect and makes sends non-blocking, so unread replies fill the connection quickly.
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int small = 4096;
    setsockopt(s, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(rig->port());
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QVERIFY(::connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0);
    fcntl(s, F_SETFL, fcntl(s, F_GETFL) | O_NONBLOCK);
    QByteArray batch;
    for (int i = 0; i < 200; ++i)
        batch += RemoteClient::encode(RemoteMessage(0x8B).u32(10000).u8(1).u8(0).data, "FWYGXEZZBLP");
    // Write until the server stops taking requests (it is stuck on a reply).
    QElapsedTimer stalled;
    stalled.start();
    qint64 total = 0;
    // Every accepted byte restarts the timer, and a refused send sleeps 10 ms; the loop stops
    // after 2 s without progress or at 64 MiB, whichever comes first.
    while (stalled.elapsed() < 2000 && total < 64 * 1024 * 1024) {
        const ssize_t n = send(s, batch.constData(), size_t(batch.size()), MSG_NOSIGNAL);
        if (n > 0) {
            total += n;
            stalled.restart();
        } else {
            QThread::msleep(10);
        }
    }
    qInfo() << "request bytes written before the server stalled:" << total;
    RemoteClient next;
    QVERIFY(next.connectTo(rig->port()));
    // The 30 s timeout covers the server's time to give up the blocked reply before it accepts
    // next.
    QCOMPARE(next.request(hex("01"), 30000), hex("01 7F"));
    // s is closed only after next has been served, so closing it cannot be what freed the server.
    close(s);
    keepDebugLines();
}

void TestRemoteTransport::listenerOpensOnceTheLinkIsUpAndStaysOpen()
{
    wifiConnect = false;
    const uint16_t port = freeLocalPort(SOCK_STREAM);
    TCPThreadCommunication server(port, socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    server.start();
    // With wifiConnect false the thread stays in Init and nothing listens on the port.
    QCOMPARE(server.getStatus(), Manager::Init);
    QVERIFY(!tcpPortOpen(port));
    // a port another program holds is tried again until it is free
    const int holder = holdTcpPort(port);
    QVERIFY(holder >= 0);
    wifiConnect = true;
    // For 1.5 s the port is held by another socket; the status stays Init, and the thread keeps
    // retrying instead of failing for good.
    QThread::msleep(1500);
    QCOMPARE(server.getStatus(), Manager::Init);
    close(holder);
    QTRY_VERIFY_WITH_TIMEOUT(tcpPortOpen(port), 10000);
    QCOMPARE(server.getStatus(), Manager::Working);
    // a lost link does not close it
    wifiConnect = false;
    RemoteClient c;
    QVERIFY(c.connectTo(port));
    QCOMPARE(c.request(hex("01")), hex("01 7F"));
}

void TestRemoteTransport::exitEndsTheThreadWithItsClient_data()
{
    QTest::addColumn<bool>("withClient");
    QTest::newRow("serving a client") << true;
    QTest::newRow("waiting for a client") << false;
}

// The thread sleeps until a client, a request or a status change comes: Exit
// wakes it, and the thread itself (not the object's teardown) closes the
// sockets.
void TestRemoteTransport::exitEndsTheThreadWithItsClient()
{
    QFETCH(bool, withClient);
    // Four rounds, each on a fresh port, repeat the start-and-Exit cycle to catch a teardown that
    // only sometimes hangs.
    for (int round = 0; round < 4; ++round) {
        const uint16_t port = freeLocalPort(SOCK_STREAM);
        // Passes -1 as the socket argument, while the listener test passes a newly opened socket.
        auto server = std::make_unique<TCPThreadCommunication>(port, -1);
        server->start();
        QTRY_VERIFY_WITH_TIMEOUT(server->getStatus() == Manager::Working, 10000);
        RemoteClient c;
        if (withClient) {
            QVERIFY(c.connectTo(port));
            QCOMPARE(c.request(hex("01")), hex("01 7F"));
        }
        QElapsedTimer t;
        t.start();
        // The client must be closed and the port must stop listening before server.reset()
        // destroys the object, so the running thread has to do both after kill().
        server->kill();
        if (withClient)
            QVERIFY(c.waitClosed(10000));
        QTRY_VERIFY_WITH_TIMEOUT(!tcpPortOpen(port), 10000);
        server.reset();
        qInfo() << "round" << round << "thread ended" << t.elapsed() << "ms after Exit";
    }
}

void TestRemoteTransport::discoveryAnswersEveryDatagram_data()
{
    QTest::addColumn<QByteArray>("datagram");
    // The rows cover an empty datagram, an embedded NUL, and sizes of 1024 and 1500 bytes; each
    // one expects the same reply.
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text") << QByteArray("who is there");
    QTest::newRow("NUL inside") << QByteArray("ab\0cd", 5);
    QTest::newRow("1024 bytes") << QByteArray(1024, 'a');
    QTest::newRow("1500 bytes") << QByteArray(1500, 'b');
}

void TestRemoteTransport::discoveryAnswersEveryDatagram()
{
    QFETCH(QByteArray, datagram);
    wifiConnect = true;
    const uint16_t port = freeLocalPort(SOCK_DGRAM);
    UDPThreadCommunication responder(port, socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    responder.start();
    QTRY_VERIFY_WITH_TIMEOUT(responder.getStatus() == Manager::Working, 10000);
    uint16_t from = 0;
    QCOMPARE(discoveryReply(port, datagram, &from), QByteArray("VORN"));
    // The reply comes from the responder's own bound port, not from some other socket.
    QCOMPARE(from, port);
    // A second datagram on the same responder is answered as well.
    QCOMPARE(discoveryReply(port, "again", &from), QByteArray("VORN"));
}

void TestRemoteTransport::discoveryTwoSenders()
{
    wifiConnect = true;
    const uint16_t port = freeLocalPort(SOCK_DGRAM);
    UDPThreadCommunication responder(port, -1);
    responder.start();
    QTRY_VERIFY_WITH_TIMEOUT(responder.getStatus() == Manager::Working, 10000);
    // two senders, both datagrams out before either reply is read
    int senders[2];
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int &s : senders) {
        s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        QCOMPARE(sendto(s, "x", 1, 0, reinterpret_cast<sockaddr *>(&to), sizeof to), ssize_t(1));
    }
    for (int s : senders) {
        pollfd p{s, POLLIN, 0};
        // Each sender gets its own reply within 10 s, even though both datagrams arrived before
        // either reply was read.
        QVERIFY(poll(&p, 1, 10000) > 0);
        char buffer[16];
        sockaddr_in from{};
        socklen_t length = sizeof from;
        // The reply must be exactly four bytes long.
        QCOMPARE(recvfrom(s, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr *>(&from), &length), ssize_t(4));
        QCOMPARE(QByteArray(buffer, 4), QByteArray("VORN"));
        QCOMPARE(ntohs(from.sin_port), port);
        close(s);
    }
}

void TestRemoteTransport::discoveryWaitsForTheLinkAndEndsOnExit()
{
    for (int round = 0; round < 3; ++round) {
        wifiConnect = false;
        const uint16_t port = freeLocalPort(SOCK_DGRAM);
        auto responder = std::make_unique<UDPThreadCommunication>(port, socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
        responder->start();
        // nobody has the port while the link is down
        QVERIFY(udpPortFree(port));
        // With a 300 ms wait, an empty result means nothing answered.
        QCOMPARE(discoveryReply(port, "x", nullptr, 300), QByteArray());
        wifiConnect = true;
        // The responder binds only after the link comes up, so the check is repeated until a reply
        // arrives or 10 s pass.
        QTRY_COMPARE_WITH_TIMEOUT(discoveryReply(port, "x", nullptr, 300), QByteArray("VORN"), 10000);
        wifiConnect = false;
        // Dropping the link after binding leaves the responder answering.
        QCOMPARE(discoveryReply(port, "x"), QByteArray("VORN"));
        responder->kill();
        // After kill() the port must be released within 10 s, before reset() destroys the
        // responder.
        QTRY_VERIFY_WITH_TIMEOUT(udpPortFree(port), 10000);
        responder.reset();
    }
}

// Runs without a GUI application object; the moc include is needed because the Q_OBJECT class is
// defined in this .cpp file.
QTEST_GUILESS_MAIN(TestRemoteTransport)
#include "tst_remotetransport.moc"
