#ifndef SERIALCOM_H
#define SERIALCOM_H

// The serial line to the controller board: a raw terminal, 8 data bits, no
// parity, 2 stop bits, reads bounded by the terminal's inter-byte time (VTIME).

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
    int receive(int maxLength, std::vector<unsigned char> *out);
    // Drops whatever is pending on the line in both directions.
    void flush();
    // Drops bytes received but not read yet (a late reply of an earlier try).
    void discardInput();
    void closeSerialPort();
    int valueToBaud(int baud);

private:
    bool applyLineSettings(int vtime, bool setSpeed);
    int receiveUntil(int maxLength, std::vector<unsigned char> *out, int terminator);

    int baud;
    std::string port;
    int inactivityTimeOut;
    int responseTime;
    int inBufferSize;
    int outBufferSize;
    int serialFD = -1;
};

#endif // SERIALCOM_H
