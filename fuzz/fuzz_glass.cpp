// The glass file reader: what is read writes back and reads the same, and its
// remote byte form is built.
#include "fuzzcommon.h"
#include "glasselement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzSetUp();
    // The file name matches the code set below, so Load reads the fuzz input.
    fuzzPutFile("/home/root/glasses/AB.123456.cont", fuzzBytes(data, size));

    GlassElement read;
    read.setGlassCode(QString("AB.123456"));
    // A refused file must leave the element marked as not loaded.
    if (!read.Load()) {
        fuzzCheck(!read.isLoad(), "refused glass file kept");
        return 0;
    }
    // These two calls run only for crashes; their results are not checked.
    read.toByte();
    read.getFullGlassCode();
    // Save overwrites the same file, which a fresh element then reads.
    fuzzCheck(read.Save(QString("fuzz")), "glass not written back");
    GlassElement again;
    again.setGlassCode(QString("AB.123456"));
    fuzzCheck(again.Load(), "written glass not readable");
    // Each field read back must equal the field that was written.
    fuzzCheck(again.getGlassType() == read.getGlassType() && again.getCreationDate() == read.getCreationDate() &&
                  again.getDeadLineDate() == read.getDeadLineDate() &&
                  again.getResidualContent() == read.getResidualContent() &&
                  again.getRecipeCode() == read.getRecipeCode() && again.getRecipeType() == read.getRecipeType(),
              "glass changed on a round trip");
    return 0;
}
