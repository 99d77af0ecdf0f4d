/*
 * Drives a POSIX serial port as a raw 8-data-bit, no-parity, 2-stop-bit line. init opens the
 * device non-blocking and applies the termios settings. send_data writes whole frames and records
 * when and how many bytes went out, and the receive variants read replies. Plain receive and
 * receiveUntil make the descriptor blocking for the call, so VTIME bounds each read, then restore
 * its flags; the expectedBytes receive, takePending and readOn stay non-blocking and time their
 * reads with sleeps and poll. The timed receive relies on sentAt and sentBytes from the preceding
 * send_data and on waitDs from the last line settings.
 */
#include "serialcom.h"

#include "targetroot.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

SerialCom::SerialCom(std::string port, int baud, int inactivityTimeOut, int responseTime, int inBufferSize,
    int outBufferSize)
    : bitsPerSecond(baud), baud(valueToBaud(baud)), port(std::move(port)), inactivityTimeOut(inactivityTimeOut),
      responseTime(responseTime), inBufferSize(inBufferSize), outBufferSize(outBufferSize)
{
}

SerialCom::~SerialCom()
{
    closeSerialPort();
}

int SerialCom::valueToBaud(int value)
{
    switch (value) {
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    // Any rate not listed, such as 14400, gets the 9600 speed constant.
    default: return B9600;
    }
}

bool SerialCom::init()
{
    closeSerialPort();
    // O_NOCTTY keeps the port from becoming the process's controlling terminal; O_NONBLOCK stays
    // set except inside receiveUntil.
    serialFD = ::open(targetPath(port).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (serialFD < 0) {
        perror("Serial port open error:");
        return false;
    }
    // The first setup also sets the speed; later calls through setWaitTime change only VTIME.
    return applyLineSettings(responseTime, true);
}

bool SerialCom::setWaitTime(int deciseconds)
{
    return applyLineSettings(deciseconds < 0 ? responseTime : deciseconds, false);
}

bool SerialCom::applyLineSettings(int vtime, bool setSpeed)
{
    struct termios tty;
    if (tcgetattr(serialFD, &tty) != 0) {
        perror("error tcgetattr:");
        return true;
    }
    if (setSpeed) {
        cfsetospeed(&tty, speed_t(baud));
        cfsetispeed(&tty, speed_t(baud));
    }
    // Raw terminal: no break handling, CR-to-NL mapping or software flow control on input, and no
    // output processing, canonical mode or echo.
    tty.c_iflag &= ~(IGNBRK | ICRNL | IXON | IXANY | IXOFF);
    tty.c_oflag = 0;
    tty.c_lflag = 0;
    tty.c_cflag &= ~(CRTSCTS | PARENB | PARODD | CSIZE);
    // CLOCAL ignores modem control lines, CREAD enables the receiver, and CSTOPB selects the two
    // stop bits.
    tty.c_cflag |= CLOCAL | CREAD | CSTOPB | CS8;
    // With VMIN 0 a blocking read returns after VTIME tenths of a second even when no byte came,
    // which is how receiveUntil ends.
    tty.c_cc[VMIN] = 0;
    // cc_t holds 0..255, so the value is clamped: 300 becomes 255 (25.5 s) and -4 becomes 0.
    tty.c_cc[VTIME] = cc_t(vtime < 0 ? 0 : (vtime > 255 ? 255 : vtime));
    if (tcsetattr(serialFD, TCSANOW, &tty) != 0) {
        perror("error tcsetattr:");
        return false;
    }
    // The clamped value in force, which the timed receive turns into its silence limit.
    waitDs = tty.c_cc[VTIME];
    return true;
}

bool SerialCom::send_data(unsigned char *bytes, int length)
{
    if (serialFD < 0 || length < 0)
        return false;
    // The descriptor is non-blocking: a full output queue takes the rest of the
    // frame once it drains again (bounded, so a stuck line cannot hang the link).
    int done = 0;
    // Counts rounds without progress; any byte written resets it, so only about a second of a
    // stuck queue (10 polls of 100 ms) ends the write.
    int stalls = 0;
    while (done < length) {
        const ssize_t n = ::write(serialFD, bytes + done, size_t(length - done));
        if (n > 0) {
            done += int(n);
            stalls = 0;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            perror("Serial port write error:");
            return false;
        }
        struct pollfd p = {serialFD, POLLOUT, 0};
        if (++stalls > 10 || ::poll(&p, 1, 100) < 0) {
            perror("Serial port write stalled:");
            return false;
        }
    }
    // Stamped once the last byte is queued, not when it leaves the wire; the timed receive adds
    // the frame's wire time itself.
    sentAt = std::chrono::steady_clock::now();
    sentBytes = length;
    return true;
}

bool SerialCom::send_data(std::vector<unsigned char> bytes)
{
    return send_data(bytes.data(), int(bytes.size()));
}

bool SerialCom::send_data(std::string bytes)
{
    return send_data(reinterpret_cast<unsigned char *>(&bytes[0]), int(bytes.size()));
}

int SerialCom::receive(int maxLength, std::vector<unsigned char> *out, unsigned char terminator)
{
    return receiveUntil(maxLength, out, terminator);
}

std::chrono::nanoseconds SerialCom::byteTime() const
{
    const int rate = bitsPerSecond > 0 ? bitsPerSecond : 9600;
    // 11 bits per byte: at 9600 baud 11e9 / 9600 gives about 1.146 ms a byte.
    return std::chrono::nanoseconds(11 * 1000000000LL / rate);
}

int SerialCom::receive(int maxLength, std::vector<unsigned char> *out, unsigned char terminator, int expectedBytes)
{
    using Clock = std::chrono::steady_clock;
    out->clear();
    if (serialFD < 0 || expectedBytes <= 0)
        return receiveUntil(maxLength, out, terminator);
    if (maxLength > inBufferSize)
        maxLength = inBufferSize;
    // One VTIME tenth of a second is 100 ms, so waitDs 10 gives a 1 s silence limit.
    const std::chrono::milliseconds silence(100 * waitDs);
    const std::chrono::nanoseconds byte = byteTime();
    // Half a byte more than the bare wire time, so the last byte is in when
    // the thread looks.
    auto bytesFrom = [byte](Clock::time_point t, int bytes) { return t + byte * bytes + byte / 2; };
    // The board's silence counts from when it has the frame whole.
    Clock::time_point silentAt = std::max(Clock::now(), sentAt + byte * sentBytes) + silence;
    // For example, at 9600 baud with 6 bytes sent and 8 expected, the first read waits until
    // sentAt + 14 * 1.146 ms + 0.573 ms, about 16.6 ms.
    Clock::time_point readAt = bytesFrom(sentAt, sentBytes + expectedBytes);
    std::vector<unsigned char> buffer(size_t(maxLength > 0 ? maxLength : 1));
    int total = 0;
    while (total < maxLength) {
        // Non-blocking read: if nothing is in by then, errno is EAGAIN and the loop goes on to
        // poll.
        std::this_thread::sleep_until(std::min(readAt, silentAt));
        const ssize_t n = ::read(serialFD, buffer.data(), size_t(maxLength - total));
        if (n > 0) {
            out->insert(out->end(), buffer.begin(), buffer.begin() + n);
            total += int(n);
            // Only the newest chunk is searched; earlier chunks were checked when they came.
            if (std::find(buffer.begin(), buffer.begin() + n, terminator) != buffer.begin() + n)
                break;
            silentAt = Clock::now() + silence;
            // The rest of a short reply is awaited for its remaining wire time from now, then read
            // in one go.
            if (total < expectedBytes) {
                readAt = bytesFrom(Clock::now(), expectedBytes - total);
                continue;
            }
        } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            // A zero read or a hard error ends the reply with what came so far.
            break;
        }
        // Nothing more to take for now: wait for the next byte within the silence limit.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(silentAt - Clock::now()).count();
        if (left <= 0)
            break;
        struct pollfd p = {serialFD, POLLIN, 0};
        const int ready = ::poll(&p, 1, int(left) + 1);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        // The first byte is in: the rest of the reply follows at the line's pace.
        readAt = total == 0 && expectedBytes > 1 ? bytesFrom(Clock::now(), expectedBytes - 1) : Clock::now();
    }
    return total;
}

int SerialCom::receive(int maxLength, std::vector<unsigned char> *out)
{
    // -1 matches no byte value 0..255, so the read ends only on maxLength or a silent VTIME
    // period.
    return receiveUntil(maxLength, out, -1);
}

int SerialCom::receiveUntil(int maxLength, std::vector<unsigned char> *out, int terminator)
{
    out->clear();
    if (serialFD < 0)
        return 0;
    if (maxLength > inBufferSize)
        maxLength = inBufferSize;
    // Blocking reads, so each read waits up to VTIME for the first byte.
    const int flags = fcntl(serialFD, F_GETFL);
    // If F_GETFL fails the mode is left as it is and not restored afterwards.
    if (flags >= 0)
        fcntl(serialFD, F_SETFL, flags & ~O_NONBLOCK);
    std::vector<unsigned char> buffer(size_t(inBufferSize > 0 ? inBufferSize : 1));
    int total = 0;
    while (total < maxLength) {
        // Blocking with VMIN 0: waits up to VTIME for data, and returns 0 on silence, which ends
        // the loop.
        const ssize_t n = ::read(serialFD, buffer.data(), size_t(maxLength - total));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        bool sawTerminator = false;
        for (ssize_t i = 0; i < n; ++i) {
            out->push_back(buffer[size_t(i)]);
            if (int(buffer[size_t(i)]) == terminator)
                sawTerminator = true;
        }
        total += int(n);
        if (sawTerminator)
            break;
    }
    if (flags >= 0)
        fcntl(serialFD, F_SETFL, flags);
    return total;
}

void SerialCom::flush()
{
    if (serialFD >= 0)
        tcflush(serialFD, TCIOFLUSH);
}

void SerialCom::discardInput()
{
    if (serialFD >= 0)
        tcflush(serialFD, TCIFLUSH);
}

int SerialCom::takePending(std::vector<unsigned char> *out)
{
    if (serialFD < 0)
        return 0;
    // The descriptor is non-blocking between reads: a read takes what is there.
    unsigned char buffer[256];
    int total = 0;
    for (;;) {
        // Stops at the first EAGAIN or zero read, so only bytes already buffered are taken.
        const ssize_t n = ::read(serialFD, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        out->insert(out->end(), buffer, buffer + n);
        total += int(n);
    }
    return total;
}

int SerialCom::readOn(int maxLength, std::vector<unsigned char> *out, unsigned char terminator,
    std::chrono::milliseconds gap)
{
    if (serialFD < 0)
        return 0;
    unsigned char buffer[256];
    int total = 0;
    while (total < maxLength) {
        struct pollfd p = {serialFD, POLLIN, 0};
        // Each wait for more data gets the full gap; a gap of zero only checks what is already
        // there.
        const int ready = ::poll(&p, 1, int(gap.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        // At most 256 bytes a read, and never past maxLength.
        const ssize_t n = ::read(serialFD, buffer, size_t(std::min<int>(int(sizeof buffer), maxLength - total)));
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (n <= 0)
            break;
        out->insert(out->end(), buffer, buffer + n);
        total += int(n);
        if (std::find(buffer, buffer + n, terminator) != buffer + n)
            break;
    }
    return total;
}

void SerialCom::closeSerialPort()
{
    if (serialFD >= 0)
        ::close(serialFD);
    // Reset even when already closed, so calling this twice, as init and the destructor may, does
    // no harm.
    serialFD = -1;
}
