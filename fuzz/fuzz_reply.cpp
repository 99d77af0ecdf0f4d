// The controller's replies as the link reads them: bytes arrive on a serial line
// (a pseudo-terminal here), SerialCom reads them, the link assembles one reply
// (reading on past an end marker that came before the frame, and past frames
// that answer another request) and the codec decodes it as a status reply.
#include "fuzzcommon.h"
#include "protocolconversion.h"
#include "serialcom.h"
#include "serialthreadcomunication.h"
#include "targetroot.h"
#include "vars.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace
{
const size_t MOST = 1024; // what one write to the line always takes whole

struct Line {
    int far = -1;   // the controller's end
    int watch = -1; // a second descriptor on the panel's end, to see what waits
    SerialCom *port = nullptr;
};

Line &line()
{
    static Line l;
    if (l.port)
        return l;
    l.far = posix_openpt(O_RDWR | O_NOCTTY);
    fuzzCheck(l.far >= 0 && grantpt(l.far) == 0 && unlockpt(l.far) == 0, "no pseudo-terminal");
    const QString device = targetPath(QString("/dev/ttymxc1"));
    QDir().mkpath(targetPath(QString("/dev")));
    QFile::remove(device);
    fuzzCheck(QFile::link(QString::fromLatin1(ptsname(l.far)), device), "no link to the line");
    // No wait for more bytes: a read returns what has come.
    l.port = new SerialCom("/dev/ttymxc1", 9600, 10, 0, 200, 200);
    fuzzCheck(l.port->init(), "line not opened");
    l.watch = ::open(ptsname(l.far), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    fuzzCheck(l.watch >= 0, "line not watched");
    return l;
}

// Waits until the panel's end holds `count` bytes.
void waitPending(const Line &l, size_t count)
{
    for (int i = 0; i < 100000; ++i) {
        int pending = 0;
        if (ioctl(l.watch, FIONREAD, &pending) == 0 && size_t(pending) >= count)
            return;
        usleep(10);
    }
    fuzzCheck(false, "bytes never reached the line");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzSetUp();
    Line &l = line();
    l.port->discardInput();
    const size_t n = size < MOST ? size : MOST;
    if (n > 0) {
        fuzzCheck(::write(l.far, data, n) == ssize_t(n), "line refused the bytes");
        waitPending(l, n);
    }

    ReplyMatcher matcher(std::chrono::milliseconds(3000));
    std::vector<unsigned char> rest;
    const std::vector<unsigned char> request = ProtocolConversion::BuildCommand(CMD_GET_STATUS);
    const unsigned number = matcher.sent(request, std::chrono::steady_clock::now(), false);
    const std::vector<unsigned char> reply = SerialThreadComunication::readReply(*l.port, matcher, request, number, &rest);
    fuzzCheck(reply.size() <= 200, "reply of a wrong length");
    // One whole frame, as the line carried it.
    if (!reply.empty()) {
        fuzzCheck(reply.front() == FRAME_START && reply.back() == FRAME_END, "reply not one frame");
        fuzzCheck(std::search(data, data + n, reply.begin(), reply.end()) != data + n,
                  "reply not what the line carried");
    }

    const std::vector<unsigned char> packet = ProtocolConversion::GetPacket(reply);
    for (unsigned char b : packet)
        fuzzCheck(b != FRAME_START && b != FRAME_END, "marker inside a packet");
    const bool ack = ProtocolConversion::CommandResponse(reply);
    const std::vector<unsigned char> answer = ProtocolConversion::RequestResponse(reply);
    fuzzCheck(!ack, "acknowledgement taken for a status reply");
    fuzzCheck(answer.empty() || answer[0] == CMD_GET_STATUS, "another request's reply taken");
    if (!answer.empty()) {
        // A reply taken as valid is a frame the codec itself would build.
        bool sevenBits = true;
        for (unsigned char b : answer)
            sevenBits = sevenBits && b < 0x80;
        if (sevenBits) {
            const std::vector<unsigned char> again =
                ProtocolConversion::RequestResponse(ProtocolConversion::BuildCommand(
                    answer[0], std::vector<unsigned char>(answer.begin() + 1, answer.end())));
            fuzzCheck(again == answer, "valid reply not rebuilt");
        }
    }
    ProtocolConversion::HandshakeResponse(reply);
    fuzzCheck(actualStep < 0x80, "step above 127");
    return 0;
}
