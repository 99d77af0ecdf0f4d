#ifndef SERIALCOM_H
#define SERIALCOM_H

// The serial line to the controller board: a raw terminal, 8 data bits, no
// parity, 2 stop bits, reads bounded by the terminal's inter-byte time (VTIME).

#include <chrono>
#include <string>
#include <vector>

class SerialCom
{
public:
    SerialCom(std::string port, int baud, int inactivityTimeOut, int responseTime, int inBufferSize,
        int outBufferSize);
    ~SerialCom();

    bool init();
    // VTIME := deciseconds (responseTime when negative).
    bool setWaitTime(int deciseconds);
    // Writes all bytes; false when the line refuses them.
    bool send_data(unsigned char *bytes, int length);
    bool send_data(std::vector<unsigned char> bytes);
    bool send_data(std::string bytes);
    // Reads one reply up to the terminator or until the line stays silent for
    // one VTIME period; returns the number of bytes read.
    int receive(int maxLength, std::vector<unsigned char> *out, unsigned char terminator);
    // The same for a reply of about `expectedBytes` bytes to the frame sent
    // last: the line cannot bring it whole before that frame has left and the
    // reply's own bytes have come, so the thread sleeps through their wire
    // time and takes the reply in one read rather than byte by byte. Shorter
    // and longer replies and the silence limits are as for receive(), except
    // that the first silence counts from when the frame has left the line
    // (the board cannot answer a frame it has not yet had whole).
    int receive(int maxLength, std::vector<unsigned char> *out, unsigned char terminator, int expectedBytes);
    // The wire time of one byte: start bit, 8 data bits, 2 stop bits.
    std::chrono::nanoseconds byteTime() const;
    int receive(int maxLength, std::vector<unsigned char> *out);
    // Drops whatever is pending on the line in both directions.
    void flush();
    // Drops bytes received but not read yet (a late reply of an earlier try).
    void discardInput();
    // Takes the bytes received but not read yet, without waiting for more;
    // returns their number.
    int takePending(std::vector<unsigned char> *out);
    // Appends to `out` the bytes that keep coming, each within `gap` of the
    // one before (of the call for the first), until the terminator has come
    // or `maxLength` bytes are read; returns their number.
    int readOn(int maxLength, std::vector<unsigned char> *out, unsigned char terminator,
        std::chrono::milliseconds gap);
    void closeSerialPort();
    int valueToBaud(int baud);

private:
    bool applyLineSettings(int vtime, bool setSpeed);
    int receiveUntil(int maxLength, std::vector<unsigned char> *out, int terminator);

    int bitsPerSecond;
    int baud;
    int waitDs = 0; // the VTIME in force
    // When the last frame was handed to the line, and its size.
    std::chrono::steady_clock::time_point sentAt;
    int sentBytes = 0;
    std::string port;
    [[maybe_unused]] int inactivityTimeOut; // kept as given; the line settings use VTIME
    int responseTime;
    int inBufferSize;
    [[maybe_unused]] int outBufferSize; // kept as given; writes are not chunked
    int serialFD = -1;
};

#endif // SERIALCOM_H
