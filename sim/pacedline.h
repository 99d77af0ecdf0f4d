#ifndef PACEDLINE_H
#define PACEDLINE_H

// The simulator's end of the serial line, at the line's own speed. A
// pseudo-terminal passes bytes at once; the board's line passes one byte every
// 11 bit times (a start bit, 8 data bits, no parity, 2 stop bits). So each byte
// sent is written to the terminal only when its stop bits would have left the
// board, and each byte read is handed on only when it would have arrived
// whole, counting from when the panel wrote it and after the bytes before it.
// Both directions run at once, as on the real line. A rate of 0 passes
// everything at once.

#include <QObject>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

class QSocketNotifier;

class PacedLine : public QObject
{
public:
    using Receiver = std::function<void(const std::vector<uint8_t> &)>;

    // fd: the non-blocking terminal; baud: bits a second, 0 for no pacing;
    // received: called with the bytes that have arrived whole, in order.
    PacedLine(int fd, int baud, Receiver received, QObject *parent = nullptr);
    ~PacedLine() override;

    // Sends the bytes after those still on their way out.
    void send(const std::vector<uint8_t> &bytes);

    // Nanoseconds one byte takes on the line at this rate (0 for no pacing).
    static qint64 byteNanoseconds(int baud);

private:
    struct Timed {
        qint64 at;
        uint8_t byte;
    };

    void readable();
    void enqueue(std::deque<Timed> *queue, qint64 *lineFree, const std::vector<uint8_t> &bytes);
    void due();
    static std::vector<uint8_t> takeDue(std::deque<Timed> *queue, qint64 t);
    void schedule();
    void write(const std::vector<uint8_t> &bytes);
    static qint64 now();

    int fd;
    qint64 byteNs;
    Receiver received;
    std::deque<Timed> incoming;
    std::deque<Timed> outgoing;
    qint64 incomingFree = 0; // when the line towards us is free again
    qint64 outgoingFree = 0; // when our line towards the panel is free again
    int timerFd = -1;
    QSocketNotifier *readNotifier = nullptr;
    QSocketNotifier *timerNotifier = nullptr;
};

#endif // PACEDLINE_H
