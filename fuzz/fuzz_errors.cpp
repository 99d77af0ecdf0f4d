// The error files: the counters (error), the detail records (error_details) and
// the limits table (error.csv), then the export built from what was read.
#include "errormanager.h"
#include "fuzzcommon.h"
#include "targetroot.h"
#include "vars.h"

#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzSetUp();
    static const bool stick = QDir().mkpath(targetPath(QString("/mnt/usb-memory")));
    fuzzCheck(stick, "no stick folder");
    usbMount = true;
    const QByteArray bytes = fuzzBytes(data, size);
    // The first byte says which file gets the rest; the other two are removed.
    const char *const files[] = {"/home/root/error", "/home/root/error_details", "/home/root/error.csv"};
    for (const char *f : files)
        QFile::remove(targetPath(QString(f)));
    if (!bytes.isEmpty())
        fuzzPutFile(files[uint8_t(bytes[0]) % 3], bytes.mid(1));

    ErrorManager errors;
    errors.buildErrorTable();
    fuzzCheck(errors.getErrorOccunrnce().size() == 14 && errors.getActualError().size() == 14, "table of a wrong size");
    errors.loadListError();
    fuzzCheck(errors.detailCount() <= size_t(size) / 9, "more details than records");
    for (unsigned char code = 0; code < 16; ++code)
        errors.errorMessage(code);
    errors.listErrorToCSV();
    errors.isFatalError();
    return 0;
}
