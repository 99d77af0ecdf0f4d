/*
 * Paces the bytes of a pseudo-terminal in both directions at a serial line's speed. Each byte is
 * stamped with the time it would be through the wire, on its own queue per direction, so sending
 * and receiving do not delay each other. A timerfd set to the earliest stamp releases due bytes,
 * which are written to the line or handed to the receiver. With baud 0, or without a timerfd,
 * bytes pass at once.
 */
#include "pacedline.h"

#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>

namespace
{
// At 9600 baud one byte takes 11 × 1e9 / 9600 = 1,145,833 ns, about 1.15 ms.
const int BITS_PER_BYTE = 11; // start, 8 data, 2 stop
}

PacedLine::PacedLine(int lineFd, int baud, Receiver onReceived, QObject *parent)
    : QObject(parent), fd(lineFd), byteNs(byteNanoseconds(baud)), received(std::move(onReceived))
{
    readNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(readNotifier, &QSocketNotifier::activated, this, &PacedLine::readable);
    if (byteNs > 0) {
        timerFd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
        if (timerFd >= 0) {
            timerNotifier = new QSocketNotifier(timerFd, QSocketNotifier::Read, this);
            connect(timerNotifier, &QSocketNotifier::activated, this, &PacedLine::due);
        } else {
            byteNs = 0; // no timer: the line is not paced
        }
    }
}

PacedLine::~PacedLine()
{
    // The notifier goes first, so it never watches a descriptor that is already closed.
    delete timerNotifier;
    if (timerFd >= 0)
        ::close(timerFd);
}

qint64 PacedLine::byteNanoseconds(int baud)
{
    return baud > 0 ? qint64(BITS_PER_BYTE) * 1000000000 / baud : 0;
}

qint64 PacedLine::now()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Nanoseconds on the monotonic clock the timerfd was made with, so these values serve directly
    // as absolute expiry times.
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void PacedLine::send(const std::vector<uint8_t> &bytes)
{
    if (bytes.empty())
        return;
    if (byteNs == 0) {
        write(bytes);
        return;
    }
    enqueue(&outgoing, &outgoingFree, bytes);
}

void PacedLine::readable()
{
    std::vector<uint8_t> bytes;
    uint8_t buf[512];
    // Drains the descriptor until read returns no bytes or fails; an interrupted read is retried.
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            bytes.insert(bytes.end(), buf, buf + n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    if (bytes.empty())
        return;
    if (byteNs == 0) {
        received(bytes);
        return;
    }
    enqueue(&incoming, &incomingFree, bytes);
}

void PacedLine::enqueue(std::deque<Timed> *queue, qint64 *lineFree, const std::vector<uint8_t> &bytes)
{
    // A byte is through 11 bit times after the one before it, or after now
    // when the line is idle.
    qint64 at = std::max(now(), *lineFree);
    for (uint8_t b : bytes) {
        at += byteNs;
        queue->push_back({at, b});
    }
    *lineFree = at;
    schedule();
}

void PacedLine::due()
{
    uint64_t expirations = 0;
    // Reading the expiration count clears the timer's readable state, so the notifier stops
    // firing; the count itself is not used.
    if (::read(timerFd, &expirations, sizeof expirations) < 0) {
        // nothing to take: the timer was set again meanwhile
    }
    const qint64 t = now();
    const std::vector<uint8_t> out = takeDue(&outgoing, t);
    const std::vector<uint8_t> in = takeDue(&incoming, t);
    if (!out.empty())
        write(out);
    if (!in.empty())
        received(in); // may send: schedule() comes after
    schedule();
}

std::vector<uint8_t> PacedLine::takeDue(std::deque<Timed> *queue, qint64 t)
{
    std::vector<uint8_t> bytes;
    // Stamps rise along a queue, since each batch starts from lineFree, so the first byte not yet
    // due ends the scan.
    while (!queue->empty() && queue->front().at <= t) {
        bytes.push_back(queue->front().byte);
        queue->pop_front();
    }
    return bytes;
}

void PacedLine::schedule()
{
    qint64 next = 0;
    if (!outgoing.empty())
        next = outgoing.front().at;
    // Takes the earlier of the two queue fronts; 0 means both are empty and leaves spec zeroed,
    // which disarms the timer, while a time already past fires at once.
    if (!incoming.empty() && (next == 0 || incoming.front().at < next))
        next = incoming.front().at;
    itimerspec spec{};
    if (next > 0) {
        spec.it_value.tv_sec = time_t(next / 1000000000);
        spec.it_value.tv_nsec = long(next % 1000000000);
    }
    timerfd_settime(timerFd, TFD_TIMER_ABSTIME, &spec, nullptr);
}

void PacedLine::write(const std::vector<uint8_t> &bytes)
{
    size_t done = 0;
    // Partial writes resume where they stopped and EINTR is retried; any other error drops the
    // rest of the bytes.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += size_t(n);
        else if (n < 0 && errno != EINTR)
            break;
    }
}
