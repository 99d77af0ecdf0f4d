#ifndef REMOTECLIENT_H
#define REMOTECLIENT_H

// A remote client of the machine for tests and benchmarks, written from the
// client's side of the wire with its own frame encoder: it connects to the
// command server on 127.0.0.1, sends request messages as frames scrambled with
// the serial number, and reads and checks the reply frames. Plain blocking
// calls, each with a time limit.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <string>

// A request or reply message, built or read field by field (u8; u32 most
// significant byte first; str = one length byte and the text).
class RemoteMessage
{
public:
    RemoteMessage() = default;
    explicit RemoteMessage(uint8_t command) { data.append(char(command)); }
    static RemoteMessage of(const QByteArray &bytes);

    RemoteMessage &u8(uint8_t v);
    RemoteMessage &u32(uint32_t v);
    RemoteMessage &str(const QByteArray &text);
    RemoteMessage &str(const QString &text) { return str(text.toUtf8()); }
    RemoteMessage &str(const char *text) { return str(QByteArray(text)); }
    RemoteMessage &raw(const QByteArray &bytes);

    // Reading, from the position after the command byte on; reading past the
    // end makes ok() false.
    uint8_t readU8();
    uint32_t readU32();
    QByteArray readStr();
    int32_t readI32() { return int32_t(readU32()); }
    bool atEnd() const { return pos >= data.size(); }
    bool ok() const { return !overrun; }

    QByteArray data;

private:
    int pos = 1;
    bool overrun = false;
};

class RemoteClient
{
public:
    explicit RemoteClient(const std::string &key = "FWYGXEZZBLP");
    ~RemoteClient();

    RemoteClient(const RemoteClient &) = delete;
    RemoteClient &operator=(const RemoteClient &) = delete;

    // Connects to 127.0.0.1:port; false when nobody listens within the limit.
    bool connectTo(uint16_t port, int timeoutMs = 10000);
    bool isConnected() const { return fd >= 0; }
    void close();
    // Closes at once with a reset (the peer's next write fails).
    void abort();
    int socket() const { return fd; }

    // One request message, framed; the decoded reply message, or an empty
    // array (and a failure reason in lastError()) when no well-formed reply came.
    QByteArray request(const QByteArray &message, int timeoutMs = 10000);
    QByteArray request(const RemoteMessage &m, int timeoutMs = 10000) { return request(m.data, timeoutMs); }

    bool sendRaw(const QByteArray &bytes);
    // The next whole frame (0xF1 ... 0xFF) from the server.
    bool readFrame(QByteArray *frame, int timeoutMs = 10000);
    // True when the server closes the connection within the limit (any bytes
    // that arrive before are dropped).
    bool waitClosed(int timeoutMs);
    QString lastError() const { return error; }

    // The client's own codec.
    static QByteArray encode(const QByteArray &message, const std::string &key);
    // The plain message of a whole frame; false when it is not well formed
    // (start, escapes, end, checksum).
    static bool decode(const QByteArray &frame, const std::string &key, QByteArray *message);

private:
    std::string key;
    int fd = -1;
    QByteArray pending;
    QString error;
};

// Sends one datagram to 127.0.0.1:port and returns the reply's bytes; `from`
// gets the port the reply came from. Empty when none came within the limit.
QByteArray discoveryReply(uint16_t port, const QByteArray &datagram, uint16_t *from = nullptr, int timeoutMs = 5000);

// A port on 127.0.0.1 free at the moment of the call (SOCK_STREAM or SOCK_DGRAM).
uint16_t freeLocalPort(int type);

// Whether something accepts TCP connections on 127.0.0.1:port right now.
bool tcpPortOpen(uint16_t port);
// Whether a datagram socket could bind the port right now.
bool udpPortFree(uint16_t port);
// A socket listening on the port, as another program holding it would; -1
// when the port is taken.
int holdTcpPort(uint16_t port);

#endif // REMOTECLIENT_H
