// The glass index reader (glass.list): what is read writes back and reads the
// same, and the journal queries the remote server makes run over it.
#include "fuzzcommon.h"
#include "glasselementslist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzSetUp();
    fuzzPutFile("/home/root/glasses/glass.list", fuzzBytes(data, size));

    GlassElementsList read;
    read.Load();
    const QList<QString> codes = read.getGlassCodeList();
    const std::vector<QString> updates = read.getAllUpdateGlass(0);
    const std::vector<QString> deletes = read.getAllDeleteGlass(0);
    read.getLastUpdate();
    for (const QString &c : codes) {
        read.getGlassUpdate(c);
        read.contains(c);
    }
    // A new entry and a deletion go on from what was read.
    read.insertNewElement(QString("ZZ.999999"), QString("fuzz"));
    read.removeElement(QString("ZZ.999999"), QString("fuzz"));
    fuzzCheck(!read.contains(QString("ZZ.999999")), "deleted glass still listed");
    fuzzCheck(read.Save(), "index not written back");
    GlassElementsList again;
    again.Load();
    fuzzCheck(again.getGlassCodeList() == read.getGlassCodeList() &&
                  again.getAllUpdateGlass(0) == read.getAllUpdateGlass(0) &&
                  again.getAllDeleteGlass(0) == read.getAllDeleteGlass(0) &&
                  again.getLastUpdate() == read.getLastUpdate(),
              "index changed on a round trip");
    return 0;
}
