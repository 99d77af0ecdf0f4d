// The remote command server over loopback, debug log quiet: the round trip of
// a ping (median and worst of 1000), and a client's full synchronisation of a
// machine holding 100 recipes of 10 ingredients and 100 glasses (0x81, 0x89,
// 0x8A, 0x84, 0x85, then per recipe 0x87 and ten 0x8B, per glass 0x82: 1,205
// requests), beside the 1 s pause that used to come before every read; and the
// time from Exit to the closed connection.
//
//   build/bench_remote [pings]

#include "remoteclient.h"
#include "remoterig.h"
#include "tcpthreadcommunication.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
void quiet(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type != QtDebugMsg)
        fprintf(stderr, "%s\n", qPrintable(text));
}

double ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// The reply's status, the entries of a change query, or stop the run.
QByteArray must(RemoteClient &c, const RemoteMessage &m)
{
    const QByteArray reply = c.request(m);
    if (reply.size() < 2 || uchar(reply[1]) != 0x7F) {
        fprintf(stderr, "request %02x refused: %s %s\n", uchar(m.data[0]), reply.toHex(' ').constData(),
                qPrintable(c.lastError()));
        exit(1);
    }
    return reply;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(quiet);
    const int pings = argc > 1 ? atoi(argv[1]) : 1000;

    RemoteRig rig;
    if (!rig.startServer()) {
        fprintf(stderr, "server did not start\n");
        return 1;
    }
    RemoteClient client;
    if (!client.connectTo(rig.port()))
        return 1;

    // The machine's stores, filled over the wire.
    QElapsedTimer fill;
    fill.start();
    int fillRequests = 0;
    for (int r = 0; r < 100; ++r) {
        const QByteArray created =
            must(client, RemoteMessage(0x08).str(QString("Recipe %1").arg(r)).u8(1).u32(0).u32(r).u8(1).str("bench"));
        RemoteMessage reply = RemoteMessage::of(created);
        reply.readU8();
        const uint32_t code = reply.readU32();
        ++fillRequests;
        for (int i = 0; i < 10; ++i, ++fillRequests)
            must(client,
                 RemoteMessage(0x0D).u32(code).u8(1).str(QString("ingredient %1").arg(i)).str("100 g").str("bench"));
    }
    for (int g = 0; g < 100; ++g, ++fillRequests)
        must(client, RemoteMessage(0x03)
                         .str(QString("GL.%1").arg(g + 1, 6, 10, QChar('0')))
                         .str("1")
                         .u32(uint32_t(RemoteRig::T0) + 86400)
                         .u32(10000 + uint32_t(g))
                         .u8(1)
                         .str("bench"));
    const double fillMs = ms(fill);

    // Ping round trips.
    std::vector<double> trips;
    trips.reserve(size_t(pings));
    for (int i = 0; i < pings; ++i) {
        QElapsedTimer t;
        t.start();
        must(client, RemoteMessage(0x01));
        trips.push_back(ms(t));
    }
    std::sort(trips.begin(), trips.end());

    // A full synchronisation from scratch.
    QElapsedTimer sync;
    sync.start();
    int requests = 0;
    must(client, RemoteMessage(0x81));
    RemoteMessage updated = RemoteMessage::of(must(client, RemoteMessage(0x89).u32(0)));
    must(client, RemoteMessage(0x8A).u32(0));
    RemoteMessage glasses = RemoteMessage::of(must(client, RemoteMessage(0x84).u32(0)));
    must(client, RemoteMessage(0x85).u32(0));
    requests += 5;
    updated.readU8();
    while (!updated.atEnd()) {
        const uint32_t code = updated.readU32();
        updated.readU32();
        const uint8_t type = updated.readU8();
        must(client, RemoteMessage(0x87).u32(code).u8(type));
        ++requests;
        for (uint8_t i = 0; i < 10; ++i, ++requests)
            must(client, RemoteMessage(0x8B).u32(code).u8(type).u8(i));
    }
    glasses.readU8();
    while (!glasses.atEnd()) {
        const QByteArray code = glasses.readStr();
        glasses.readU32();
        must(client, RemoteMessage(0x82).str(code));
        ++requests;
    }
    const double syncMs = ms(sync);
    client.close();

    // Exit: from kill() to the client's connection closed.
    std::vector<double> exits;
    for (int i = 0; i < 5; ++i) {
        if (!rig.startServer() || !client.connectTo(rig.port()))
            return 1;
        must(client, RemoteMessage(0x01));
        QElapsedTimer t;
        t.start();
        rig.server()->kill();
        client.waitClosed(10000);
        exits.push_back(ms(t));
        rig.stopServer();
    }
    std::sort(exits.begin(), exits.end());

    printf("\n");
    printf("store filled over the wire: %d requests in %.0f ms\n", fillRequests, fillMs);
    printf("ping round trip (%d): median %.3f ms, worst %.3f ms\n", pings, trips[trips.size() / 2], trips.back());
    printf("full synchronisation: %d requests in %.0f ms (%.3f ms each)\n", requests, syncMs, syncMs / requests);
    printf("  with a 1 s pause before every read: about %d s (%.1f min), %.0f times longer\n", requests,
           requests / 60.0, requests * 1000.0 / syncMs);
    printf("Exit to closed connection (5): median %.0f ms, worst %.0f ms\n", exits[exits.size() / 2], exits.back());
    return 0;
}
