#ifndef TCPFRAMEREADER_H
#define TCPFRAMEREADER_H

// Gathers the request frames of one connection from the bytes as they arrive,
// however the client's writes were cut. A frame runs from 0xF1 to the first
// 0xFF that is not escaped by 0xF4; bytes outside a frame are dropped. A frame
// that grows past MAX_FRAME bytes without its end makes the reader overflow:
// the connection is then to be closed.

#include <cstddef>
#include <deque>
#include <vector>

class TCPFrameReader
{
public:
    static constexpr size_t MAX_FRAME = 4096;

    // Adds received bytes; false once the reader has overflowed.
    bool append(const unsigned char *data, size_t size);
    // Takes the oldest complete frame (0xF1 ... 0xFF); false when none is complete.
    bool next(std::vector<unsigned char> *frame);
    bool hasFrame() const { return !complete.empty(); }
    bool overflowed() const { return overflow; }
    // Forgets everything (a new connection).
    void clear();

private:
    std::deque<std::vector<unsigned char>> complete;
    std::vector<unsigned char> current;
    bool inFrame = false;
    bool escape = false;
    bool overflow = false;
};

#endif // TCPFRAMEREADER_H
