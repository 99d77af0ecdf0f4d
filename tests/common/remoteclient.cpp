/*
 * Speaks the command server's wire protocol from the client's side over loopback TCP.
 * RemoteMessage builds a request field by field and reads a reply back with a cursor that starts
 * after the command byte. encode() and decode() wrap a message in a scrambled, checksummed and
 * byte-stuffed frame. request() chains sendRaw(), readFrame() and decode(), and readFrame() keeps
 * bytes that arrive past one frame in `pending` for the next call. The free functions probe and
 * hold local ports, and send one discovery datagram.
 */
#include "remoteclient.h"

#include <QElapsedTimer>
#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Frame markers: a frame opens with START and closes with END, and ESCAPE makes the byte after it
// literal.
const uchar START = 0xF1, ESCAPE = 0xF4, END = 0xFF;

sockaddr_in loopback(uint16_t port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// A socket of the type bound to the port on all addresses; -1 when it cannot be.
int boundSocket(int type, uint16_t port)
{
    const int s = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
    sockaddr_in a = loopback(port);
    // Binding to all addresses instead of loopback means the port counts as taken when anything
    // holds it on any interface; port 0 lets the kernel choose one.
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        ::close(s);
        return -1;
    }
    return s;
}

int remaining(const QElapsedTimer &t, int limitMs)
{
    // Clamped at zero because a negative poll() timeout would block without limit, while zero
    // returns at once.
    return int(qMax<qint64>(0, limitMs - t.elapsed()));
}

// XOR with the key repeated over the bytes, so a second pass restores the input; with an 11-byte
// key, byte 12 is mixed with key[1].
QByteArray scramble(const QByteArray &bytes, const std::string &key)
{
    QByteArray out = bytes;
    for (int i = 0; i < out.size(); ++i)
        out[i] = char(uchar(out[i]) ^ uchar(key[size_t(i) % key.size()]));
    return out;
}

// Length of the first whole frame at the start of `bytes` (which begins with
// the start byte), 0 when its end has not come yet.
int frameLength(const QByteArray &bytes)
{
    // Index 0 holds the start byte, so the scan begins at 1; an escaped END does not end the
    // frame, so F1 41 F4 FF FF gives 5.
    bool escape = false;
    for (int i = 1; i < bytes.size(); ++i) {
        const uchar b = uchar(bytes[i]);
        if (escape)
            escape = false;
        else if (b == ESCAPE)
            escape = true;
        else if (b == END)
            return i + 1;
    }
    return 0;
}
} // namespace

// ---- messages ----

RemoteMessage RemoteMessage::of(const QByteArray &bytes)
{
    RemoteMessage m;
    m.data = bytes;
    return m;
}

RemoteMessage &RemoteMessage::u8(uint8_t v)
{
    data.append(char(v));
    return *this;
}

RemoteMessage &RemoteMessage::u32(uint32_t v)
{
    // Most significant byte first: 0x01020304 is appended as 01 02 03 04.
    for (int shift = 24; shift >= 0; shift -= 8)
        data.append(char((v >> shift) & 0xFF));
    return *this;
}

RemoteMessage &RemoteMessage::str(const QByteArray &text)
{
    data.append(char(uchar(text.size())));
    data.append(text);
    return *this;
}

RemoteMessage &RemoteMessage::raw(const QByteArray &bytes)
{
    data.append(bytes);
    return *this;
}

uint8_t RemoteMessage::readU8()
{
    // Past the end the reader marks the overrun and yields 0, so callers check ok() once after
    // reading all fields.
    if (pos >= data.size()) {
        overrun = true;
        return 0;
    }
    return uint8_t(data[pos++]);
}

uint32_t RemoteMessage::readU32()
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | readU8();
    return v;
}

QByteArray RemoteMessage::readStr()
{
    const int n = readU8();
    // The whole text must fit in what is left of the message; otherwise nothing is consumed and
    // ok() turns false.
    if (pos + n > data.size()) {
        overrun = true;
        return QByteArray();
    }
    const QByteArray s = data.mid(pos, n);
    pos += n;
    return s;
}

// ---- client ----

RemoteClient::RemoteClient(const std::string &k) : key(k) {}

RemoteClient::~RemoteClient()
{
    close();
}

QByteArray RemoteClient::encode(const QByteArray &message, const std::string &key)
{
    // The checksum is the XOR of the plain bytes and is appended after scrambling, so it goes out
    // unscrambled: message 01 02 gives checksum 03.
    uchar sum = 0;
    for (char c : message)
        sum ^= uchar(c);
    const QByteArray body = scramble(message, key) + char(sum);
    // Any body byte that equals a marker, including the checksum, is preceded by ESCAPE so the
    // receiver never takes it for a frame boundary.
    QByteArray frame(1, char(START));
    for (char c : body) {
        const uchar b = uchar(c);
        if (b == START || b == ESCAPE || b == END)
            frame.append(char(ESCAPE));
        frame.append(c);
    }
    frame.append(char(END));
    return frame;
}

bool RemoteClient::decode(const QByteArray &frame, const std::string &key, QByteArray *message)
{
    // At least three bytes are needed: start, the checksum byte and end.
    if (frame.size() < 3 || uchar(frame[0]) != START || uchar(frame.back()) != END)
        return false;
    QByteArray body;
    bool escape = false;
    for (int i = 1; i < frame.size() - 1; ++i) {
        const uchar b = uchar(frame[i]);
        if (escape) {
            body.append(char(b));
            escape = false;
        } else if (b == ESCAPE) {
            escape = true;
        } else if (b == START || b == END) {
            return false; // a marker the sender should have escaped
        } else {
            body.append(char(b));
        }
    }
    // A trailing ESCAPE with nothing after it, or a body without even a checksum byte, is
    // rejected.
    if (escape || body.isEmpty())
        return false;
    // The last body byte is the checksum; the rest is unscrambled and its XOR must match it.
    const QByteArray plain = scramble(body.left(body.size() - 1), key);
    uchar sum = 0;
    for (char c : plain)
        sum ^= uchar(c);
    if (sum != uchar(body.back()))
        return false;
    *message = plain;
    return true;
}

bool RemoteClient::connectTo(uint16_t port, int timeoutMs)
{
    // Retries every 50 ms until the limit, because the server may not be listening yet when the
    // test calls.
    close();
    QElapsedTimer t;
    t.start();
    do {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_in a = loopback(port);
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&a), sizeof a) == 0) {
            const int one = 1;
            // Without Nagle's delay, each small request frame goes out at once instead of waiting
            // to be merged with later writes.
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            // Bytes left over from an earlier connection must not be read as replies on this one.
            pending.clear();
            return true;
        }
        ::close(fd);
        fd = -1;
        usleep(50000);
    } while (t.elapsed() < timeoutMs);
    error = "nobody listens";
    return false;
}

void RemoteClient::close()
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
    pending.clear();
}

void RemoteClient::abort()
{
    if (fd >= 0) {
        // Linger on with a zero time makes close() send a reset instead of an orderly shutdown.
        linger l{1, 0};
        setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    }
    close();
}

bool RemoteClient::sendRaw(const QByteArray &bytes)
{
    int sent = 0;
    while (fd >= 0 && sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a SIGPIPE
        // that would end the test process; EINTR retries the same write.
        const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = "send failed";
            return false;
        }
        sent += int(n);
    }
    return fd >= 0;
}

bool RemoteClient::readFrame(QByteArray *frame, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    for (;;) {
        // Bytes before the first start byte cannot belong to a frame and are dropped, and with no
        // start byte at all the whole buffer is dropped.
        const int start = pending.indexOf(char(START));
        if (start < 0)
            pending.clear();
        else if (start > 0)
            pending.remove(0, start);
        if (!pending.isEmpty()) {
            const int n = frameLength(pending);
            if (n > 0) {
                *frame = pending.left(n);
                pending.remove(0, n);
                return true;
            }
        }
        pollfd p{fd, POLLIN, 0};
        // Waits only for the part of the limit still left, so several short reads together stay
        // within one limit.
        if (fd < 0 || poll(&p, 1, remaining(t, timeoutMs)) <= 0) {
            error = "no reply in time";
            return false;
        }
        char buffer[65536];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            error = "connection closed";
            return false;
        }
        // A read may bring several frames or part of one; the loop takes one whole frame per call
        // and leaves the rest in pending.
        pending.append(buffer, int(n));
    }
}

QByteArray RemoteClient::request(const QByteArray &message, int timeoutMs)
{
    if (!sendRaw(encode(message, key)))
        return QByteArray();
    QByteArray frame, reply;
    if (!readFrame(&frame, timeoutMs))
        return QByteArray();
    if (!decode(frame, key, &reply)) {
        error = "malformed reply " + frame.toHex(' ');
        return QByteArray();
    }
    // A frame whose body is only a checksum decodes to an empty message; it is returned as empty
    // like a failure, but with its own reason.
    if (reply.isEmpty())
        error = "empty reply";
    return reply;
}

bool RemoteClient::waitClosed(int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    // recv() returning 0 (orderly close) or an error (reset) both count as closed; received data
    // is thrown away and the wait continues.
    while (fd >= 0) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, remaining(t, timeoutMs)) <= 0)
            return false;
        char buffer[4096];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            return true;
    }
    return true;
}

// ---- datagrams and ports ----

QByteArray discoveryReply(uint16_t port, const QByteArray &datagram, uint16_t *from, int timeoutMs)
{
    // The socket is left unbound, so sendto() gives it an ephemeral port, and the reply comes back
    // to that same socket.
    const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const sockaddr_in to = loopback(port);
    QByteArray reply;
    if (::sendto(s, datagram.constData(), size_t(datagram.size()), 0, reinterpret_cast<const sockaddr *>(&to),
                 sizeof to) == datagram.size()) {
        pollfd p{s, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) > 0) {
            char buffer[2048];
            sockaddr_in sender{};
            socklen_t length = sizeof sender;
            const ssize_t n = ::recvfrom(s, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr *>(&sender), &length);
            if (n >= 0) {
                reply = QByteArray(buffer, int(n));
                if (from)
                    *from = ntohs(sender.sin_port);
            }
        }
    }
    ::close(s);
    return reply;
}

uint16_t freeLocalPort(int type)
{
    const int s = boundSocket(type, 0);
    if (s < 0)
        return 0;
    sockaddr_in a{};
    socklen_t length = sizeof a;
    // Binding port 0 makes the kernel pick a port, and getsockname() reads it back; once the
    // socket is closed, another process could take the port before the caller uses it.
    getsockname(s, reinterpret_cast<sockaddr *>(&a), &length);
    ::close(s);
    return ntohs(a.sin_port);
}

bool udpPortFree(uint16_t port)
{
    const int s = boundSocket(SOCK_DGRAM, port);
    if (s >= 0)
        ::close(s);
    return s >= 0;
}

int holdTcpPort(uint16_t port)
{
    const int s = boundSocket(SOCK_STREAM, port);
    // Only a listening socket makes the port look in use to connect(), as a real program holding
    // it would.
    if (s >= 0 && ::listen(s, 1) != 0) {
        ::close(s);
        return -1;
    }
    return s;
}

bool tcpPortOpen(uint16_t port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in a = loopback(port);
    // A successful connect is the whole check; the connection is closed at once without sending
    // anything.
    const bool open = ::connect(s, reinterpret_cast<const sockaddr *>(&a), sizeof a) == 0;
    ::close(s);
    return open;
}
