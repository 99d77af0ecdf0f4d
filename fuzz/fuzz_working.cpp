// The life counters reader (working): the counter list and its export are built
// from what is read, which writes back and reads the same.
#include "fuzzcommon.h"
#include "targetroot.h"
#include "vars.h"
#include "workingtimer.h"

#include <QDir>
#include <QHash>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzSetUp();
    static const bool stick = QDir().mkpath(targetPath(QString("/mnt/usb-memory")));
    fuzzCheck(stick, "no stick folder");
    usbMount = true;
    fuzzPutFile("/home/root/working", fuzzBytes(data, size));

    WorkingTimer read;
    read.load();
    read.getListInfo();
    read.listInfoToCSV();
    read.needRevision();
    read.checkFilterChange();
    // A save runs the "sync" command, a process of its own: the round trip is
    // made for one input in eight (by a hash of its bytes) to keep the runs fast.
    if (qHash(fuzzBytes(data, size)) % 8 != 0)
        return 0;
    fuzzCheck(read.save(), "counters not written back");
    WorkingTimer again;
    again.load();
    for (uint8_t s = 0; s < 2; ++s)
        for (uint8_t fn = 0; fn < 3; ++fn)
            fuzzCheck(again.getGlassWorked(s, fn) == read.getGlassWorked(s, fn), "glass counter changed");
    fuzzCheck(again.getAcMotor() == read.getAcMotor() && again.getStepperMotor() == read.getStepperMotor() &&
                  again.getPressionPump() == read.getPressionPump() && again.getVacuumPump() == read.getVacuumPump() &&
                  again.getSolenoidValve() == read.getSolenoidValve() && again.getMachine() == read.getMachine() &&
                  again.getFilter() == read.getFilter() &&
                  again.getTotalMillingPortion() == read.getTotalMillingPortion() &&
                  again.getTotalGlassClean() == read.getTotalGlassClean() &&
                  again.getRevisionPortion() == read.getRevisionPortion() &&
                  again.getRevisionDate() == read.getRevisionDate(),
              "counters changed on a round trip");
    // (NaN never equals itself: compared by their stored bits)
    const double t1 = read.getMaxTemperature(), t2 = again.getMaxTemperature();
    const double a1 = read.getMaxAbsorption(), a2 = again.getMaxAbsorption();
    fuzzCheck(memcmp(&t1, &t2, sizeof t1) == 0 && memcmp(&a1, &a2, sizeof a1) == 0, "maxima changed on a round trip");
    return 0;
}
