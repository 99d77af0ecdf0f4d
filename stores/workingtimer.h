#ifndef WORKINGTIMER_H
#define WORKINGTIMER_H

// The machine's life counters and maintenance countdowns, kept in the file
// /home/root/working.
//
// Five clocks (blade motor, tree motor, pump, solenoid valve, machine on) are
// started and stopped by the screens; a stop adds the elapsed seconds to its
// counter and saves. The link thread reaches the two maxima, so one lock
// guards every change and every read; a save copies the counters under it and
// writes them outside it (one writer at a time), and runs the sync after it
// with neither lock held, so no screen waits for another's disk work. Times
// come from storeNow(), which tests replace with a clock of their own.

#include <QByteArray>
#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class WorkingTimer
{
public:
    WorkingTimer();

    void startTimeAcMotor();
    void startTimeStepperMotor();
    void startTimePump();
    void startTimeSolenoidValve();
    void startTimeMachine();
    void stopTimeAcMotor();
    void stopTimeStepperMotor();
    void stopTimePump(uint8_t pressionType);
    void stopTimeSolenoidValve();
    void stopTimeMachine();

    void addTimeAcMotor(uint32_t seconds);
    void addTimeStepperMotor(uint32_t seconds);
    void addTimePump(uint32_t seconds, uint8_t pressionType);
    void addTimeSolenoidValve(uint32_t seconds);
    void addTimeMachine(uint32_t seconds);

    void addPortionMilling(uint32_t portions);
    // size 0 small, 1 big; function 0 milling, 1 whipping, 2 cutting.
    void increaseGlassWorked(uint8_t size, uint8_t function);
    void increaseGlassClean();
    void addMaxTemperature(double celsius);
    void addMaxAbsorption(double amperes);

    bool needRevision();
    void resetRevision();
    bool checkFilterChange();
    uint64_t getFilter();
    void resetFilterTime();

    // The file and the counter list. load() reads the file, writing one with
    // the full maintenance intervals when there is none. A short file gives its
    // whole leading fields, the rest 0; a damaged one (unreadable, or larger than
    // the form, which is then never read) is kept aside (keepDamagedStore) and
    // leaves every counter 0: in both cases the countdowns are due.
    void load();
    // Writes the counters, then waits for the "sync" after them a few seconds
    // at most (runSyncCommand); false when the file could not be written (it
    // keeps the counters it had). A new maximum, saved from the link thread,
    // and the first start's file only ask for their sync.
    bool save();
    // Label and value of each row, alternately, as UTF-8 texts.
    std::vector<std::string> getListInfo();
    void resetCounter(uint8_t row);
    // Writes the system state export to the USB stick; true only when the file
    // was written.
    bool listInfoToCSV();

    static constexpr uint64_t REVISION_PORTION = 20000;
    static constexpr uint64_t REVISION_DATE = 450000;

    // Read-only views for the counter screens and tests.
    uint64_t getAcMotor();
    uint64_t getStepperMotor();
    uint64_t getPressionPump();
    uint64_t getVacuumPump();
    uint64_t getSolenoidValve();
    uint64_t getMachine();
    uint64_t getTotalMillingPortion();
    uint64_t getGlassWorked(uint8_t size, uint8_t function);
    uint64_t getTotalGlassClean();
    double getMaxTemperature();
    double getMaxAbsorption();
    uint64_t getRevisionPortion();
    uint64_t getRevisionDate();
    bool isLoaded();

private:
    uint32_t closeClock(uint64_t *stamp);
    std::array<uint64_t *, 15> counterFields();
    // Takes the counters from the file's bytes: every field the bytes hold
    // whole, the rest 0. False, changing nothing, when a whole field lies
    // outside its limits (a countdown above its start value, a negative or
    // absurd counter, a maximum that is no plausible reading) or bytes follow
    // the last field.
    bool readFields(const QByteArray &data);
    void clearCounters();
    void dump(const char *title, const char *minutes);
    // The counters as they are now, written to the file (no sync).
    bool writeFile();

    std::recursive_mutex mutex;
    // One save at a time, each writing what it copied after taking this lock,
    // so the last copy is the one that stays. Taken before `mutex`, never inside it.
    std::mutex writeMutex;

    bool WorkingTimerLoaded = false;
    uint64_t acMotor = 0;
    uint64_t stepperMotor = 0;
    uint64_t pressionPump = 0;
    uint64_t vacuumPump = 0;
    uint64_t solenoidValve = 0;
    uint64_t machine = 0;
    uint64_t filter = 0;
    uint64_t startAcMotor = 0;
    uint64_t startStepperMotor = 0;
    uint64_t startPump = 0;
    uint64_t startSolenoidValve = 0;
    uint64_t startMachine = 0;
    uint64_t totalMillingPortion = 0;
    uint64_t totalSmallGlassMilling = 0;
    uint64_t totalBigGlassMilling = 0;
    uint64_t totalSmallGlassWhipping = 0;
    uint64_t totalBigGlassWhipping = 0;
    uint64_t totalSmallGlassCutting = 0;
    uint64_t totalBigGlassCutting = 0;
    uint64_t totalGlassClean = 0;
    double maxTemperature = 0.0;
    double maxAbsorption = 0.0;
    uint64_t revisionPortion = REVISION_PORTION;
    uint64_t revisionDate = REVISION_DATE;
};

#endif // WORKINGTIMER_H
