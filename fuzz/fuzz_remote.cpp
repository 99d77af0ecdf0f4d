// What a remote client sends to the command server: the bytes go through the
// connection's frame reader in pieces, and every whole frame through the
// decoder and the interpreter, over real stores on the private root. Every
// reply must be one well-formed frame that echoes the request's command.
#include "fuzzcommon.h"
#include "glasselement.h"
#include "glasselementslist.h"
#include "protocoltcp.h"
#include "recipeelementlist.h"
#include "remotestart.h"
#include "storeio.h"
#include "targetroot.h"
#include "tcpframereader.h"
#include "vars.h"

#include <QDir>
#include <algorithm>

namespace {
using Bytes = std::vector<unsigned char>;

void setUpStores()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    for (const char *dir : {"/home/root/glasses", "/mnt/mmc-memory/recipes/milling", "/mnt/mmc-memory/recipes/cutting",
                            "/mnt/mmc-memory/recipes/whipping"})
        QDir().mkpath(targetPath(QString(dir)));
    initRecipeIndexes();
    glassList = new GlassElementsList();
    actualSelectedGlass = new GlassElement();
    setSerialNumber("FWYGXEZZBLP");
    // A still clock makes the stamps the stores hand out easy to send back.
    setStoreClock([] { return time_t(1000); });
}

// The plain message of a reply frame, checked as a client reads it: start
// byte, every marker inside escaped, end byte, checksum of the plain bytes.
Bytes checkedReply(const Bytes &frame)
{
    fuzzCheck(frame.size() >= 3, "reply shorter than a frame");
    fuzzCheck(frame.front() == ProtocolTCP::START_BYTE && frame.back() == ProtocolTCP::END_BYTE,
              "reply not delimited");
    Bytes body;
    bool escape = false;
    for (size_t i = 1; i + 1 < frame.size(); ++i) {
        const unsigned char b = frame[i];
        if (escape) {
            fuzzCheck(b == ProtocolTCP::START_BYTE || b == ProtocolTCP::ESCAPE_BYTE || b == ProtocolTCP::END_BYTE,
                      "escape before a plain byte");
            body.push_back(b);
            escape = false;
        } else if (b == ProtocolTCP::ESCAPE_BYTE) {
            escape = true;
        } else {
            fuzzCheck(b != ProtocolTCP::START_BYTE && b != ProtocolTCP::END_BYTE, "marker not escaped in a reply");
            body.push_back(b);
        }
    }
    fuzzCheck(!escape && !body.empty(), "reply body cut");
    const unsigned char sum = body.back();
    body.pop_back();
    const Bytes plain = ProtocolTCP::EncryptDecryptMsg(body);
    fuzzCheck(ProtocolTCP::CalcCheckSum(plain) == sum, "reply checksum wrong");
    return plain;
}

void answer(const Bytes &received)
{
    const Bytes request = ProtocolTCP::ByteUnstuffing(received);
    const Bytes reply = ProtocolTCP::InterpretCommand(received, true);
    if (request.empty()) {
        fuzzCheck(reply.empty(), "reply to a frame without body");
        return;
    }
    const Bytes plain = checkedReply(reply);
    if (request.front() == ProtocolTCP::TCP_EMPTY) {
        fuzzCheck(plain.empty(), "empty command answered with data");
        return;
    }
    fuzzCheck(plain.size() >= 2, "reply without status");
    fuzzCheck(plain[0] == request.front() ||
                  (plain[0] == ProtocolTCP::TCP_UNKNOWN && plain[1] == ProtocolTCP::TCP_ERROR),
              "reply to another command");
    fuzzCheck(plain[1] == ProtocolTCP::TCP_OK || plain[1] == ProtocolTCP::TCP_ERROR, "reply status unknown");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzSetUp();
    setUpStores();
    if (size == 0)
        return 0;
    // First byte: whether a remote start may be taken, and how the client's
    // writes are cut (1 to 64 bytes, or all at once).
    canStartRemoteRecipe = (data[0] & 0x80) != 0;
    const size_t piece = (data[0] & 0x3F) ? (data[0] & 0x3F) : size;
    ++data;
    --size;

    TCPFrameReader reader;
    for (size_t at = 0; at < size; at += piece) {
        if (!reader.append(data + at, std::min(piece, size - at)))
            break;
        Bytes frame;
        while (reader.next(&frame)) {
            fuzzCheck(frame.size() >= 2 && frame.size() <= TCPFrameReader::MAX_FRAME, "frame of a wrong size");
            answer(frame);
        }
    }
    // The interpreter also reads the first frame of any chunk by itself.
    answer(Bytes(data, data + std::min<size_t>(size, 512)));
    RemoteStart::refuse();
    return 0;
}
