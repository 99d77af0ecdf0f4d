// The default and limit table parser and the loader that builds presets from it.
#include "defaultsettings.h"
#include "fuzzcommon.h"
#include "vars.h"
#include "worksettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzSetUp();
    const QByteArray bytes = fuzzBytes(data, size);
    const std::vector<uint8_t> fields = parseTableFields(bytes);
    // With n input bytes the parser may return at most n + 1 fields, so an empty input yields at
    // most one field.
    fuzzCheck(fields.size() <= size + 1, "more fields than bytes");

    // The same bytes serve as both the defaults table and the limits table.
    fuzzPutFile("/home/root/milling.csv", bytes);
    fuzzPutFile("/home/root/millingLimit.csv", bytes);
    // Clearing the maps keeps entries from an earlier input out of this run.
    dodavadida_not_allow_setting.clear();
    dodavadida_danegrous_settings.clear();
    initMillingDefaultSettings();
    // The second call gets an argument from 0 to 4 taken from the input length; for example, a
    // size of 12 gives 2.
    initMillingDefaultSettings(int(size % 5));
    for (WorkSettings *p : {dodavadida_soft, dodavadida_medium, dodavadida_hard}) {
        for (unsigned char b : p->getMillingCmdByte())
            fuzzCheck(b < 0x80, "milling payload byte above 0x7f");
        for (unsigned char b : p->getEmulsionCmdByte())
            fuzzCheck(b < 0x80, "emulsion payload byte above 0x7f");
    }
    // This guard is needed because fields.back() on an empty vector is undefined.
    if (!fields.empty())
        checkNotAllowedSetting(fields[0], fields.back(), 1);
    // The size is cut to 8 bits; for example, 300 becomes 44.
    checkDangerousSetting(uint8_t(size), 1);
    return 0;
}
