// The ".seq" record reader and the ingredient file reader.
#include "fuzzcommon.h"
#include "worksettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzSetUp();
    const QByteArray bytes = fuzzBytes(data, size);
    WorkSettings r;
    // The default record's bytes are kept so a refused read can be checked to leave the object
    // untouched.
    const QByteArray before = r.toFileBytes();
    if (r.fromFileBytes(bytes)) {
        // Only 59- or 61-byte inputs may be accepted; any other size reaching this point aborts
        // the run.
        fuzzCheck(size == 59 || size == 61, "record of a wrong size accepted");
        for (unsigned char b : r.getMillingCmdByte())
            fuzzCheck(b < 0x80, "milling payload byte above 0x7f");
        for (unsigned char b : r.getEmulsionCmdByte())
            fuzzCheck(b < 0x80, "emulsion payload byte above 0x7f");
        // Called only so a crash in formatting or timing shows up; their results are not checked.
        r.toString();
        r.calculateTotalWorkingTime(3);
    } else {
        fuzzCheck(r.toFileBytes() == before, "refused record changed");
    }
    WorkSettings i;
    // A fresh object reads the same bytes as an ingredient file, independently of the record read.
    if (i.ingredientsFromBytes(bytes)) {
        fuzzCheck(i.ingredientList.size() <= 25, "more than 25 ingredients");
        fuzzCheck(i.ingredientList.size() == i.qtyList.size(), "lists of unequal length");
    } else {
        fuzzCheck(i.ingredientList.isEmpty() && i.qtyList.isEmpty(), "refused ingredients changed");
    }
    return 0;
}
