/*
 * Splits the byte stream into whole frames: bytes before a 0xF1 are skipped, and each frame is
 * queued with its start and end bytes once the unescaped 0xFF arrives.
 */
#include "tcpframereader.h"

#include "protocoltcp.h"

bool TCPFrameReader::append(const unsigned char *data, size_t size)
{
    // After an overflow, the remaining bytes of this call and every later call are ignored.
    for (size_t i = 0; i < size && !overflow; ++i) {
        const unsigned char b = data[i];
        if (!inFrame) {
            if (b == ProtocolTCP::START_BYTE) {
                inFrame = true;
                escape = false;
                current.assign(1, b);
            }
            continue;
        }
        // A 0xF1 inside a frame is kept as data and does not restart the frame.
        current.push_back(b);
        // The byte after an escape is kept as is, even when it is 0xFF.
        if (escape) {
            escape = false;
        } else if (b == ProtocolTCP::ESCAPE_BYTE) {
            escape = true;
        } else if (b == ProtocolTCP::END_BYTE) {
            complete.push_back(std::move(current));
            current.clear();
            inFrame = false;
            continue;
        }
        // The end byte skips this check, so a frame whose 0xFF is its 4097th byte is still
        // accepted.
        if (current.size() > MAX_FRAME)
            overflow = true;
    }
    return !overflow;
}

bool TCPFrameReader::next(std::vector<unsigned char> *frame)
{
    if (complete.empty())
        return false;
    *frame = std::move(complete.front());
    complete.pop_front();
    return true;
}

void TCPFrameReader::clear()
{
    complete.clear();
    current.clear();
    inFrame = false;
    escape = false;
    overflow = false;
}
