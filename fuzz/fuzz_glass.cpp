// The glass file reader: what is read writes back and reads the same, and its
// remote byte form is built.
#include "fuzzcommon.h"
#include "glasselement.h"
#include "targetroot.h"

#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzSetUp();
    static const bool folder = QDir().mkpath(targetPath(QString("/home/root/glasses")));
    fuzzCheck(folder, "no glass folder");
    QFile f(targetPath(QString("/home/root/glasses/AB.123456.cont")));
    fuzzCheck(f.open(QIODevice::WriteOnly | QIODevice::Truncate), "input not written");
    f.write(reinterpret_cast<const char *>(data), qint64(size));
    f.close();

    GlassElement read;
    read.setGlassCode(QString("AB.123456"));
    if (!read.Load()) {
        fuzzCheck(!read.isLoad(), "refused glass file kept");
        return 0;
    }
    read.toByte();
    read.getFullGlassCode();
    fuzzCheck(read.Save(QString("fuzz")), "glass not written back");
    GlassElement again;
    again.setGlassCode(QString("AB.123456"));
    fuzzCheck(again.Load(), "written glass not readable");
    fuzzCheck(again.getGlassType() == read.getGlassType() && again.getCreationDate() == read.getCreationDate()
                  && again.getDeadLineDate() == read.getDeadLineDate()
                  && again.getResidualContent() == read.getResidualContent()
                  && again.getRecipeCode() == read.getRecipeCode() && again.getRecipeType() == read.getRecipeType(),
              "glass changed on a round trip");
    return 0;
}
