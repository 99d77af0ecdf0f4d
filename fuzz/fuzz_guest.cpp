// The remote byte form a client sends (fromByteAsGuest), from any start position.
#include "fuzzcommon.h"
#include "worksettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzSetUp();
    if (size == 0)
        return 0;
    // The first byte chooses the start position inside the rest.
    const std::vector<unsigned char> form(data + 1, data + size);
    uint32_t pos = data[0] % (form.size() + 2);
    const uint32_t start = pos;
    WorkSettings r;
    const QByteArray before = r.toFileBytes();
    if (r.fromByteAsGuest(form, &pos)) {
        fuzzCheck(pos > start && pos <= form.size(), "position outside the form");
        fuzzCheck(pos - start == 66u + form[start], "form of a wrong length accepted");
        for (unsigned char b : r.getMillingCmdByte())
            fuzzCheck(b < 0x80, "milling payload byte above 0x7f");
        for (unsigned char b : r.getEmulsionCmdByte())
            fuzzCheck(b < 0x80, "emulsion payload byte above 0x7f");
        r.toByte();
    } else {
        fuzzCheck(pos == start, "refused form moved the position");
        fuzzCheck(r.toFileBytes() == before, "refused form changed the record");
    }
    return 0;
}
