/*
 * Unit tests for WorkingTimer, run against a fake filesystem root, a fake sync and a store clock
 * that reads the member now. init builds a TestRoot with /home/root, a FakeSync and global
 * settings, so each test moves time only by adding to now between start and stop calls. cleanup
 * tears these down in the reverse order. Tests check counters through getters and check the bytes
 * of /home/root/working against workingBytes, which lays out the 156-byte big-endian record.
 * FakeSync's run count shows which calls saved, and waitForSyncRuns lets pending syncs settle
 * before runs are counted.
 */
#include "fakesync.h"
#include "storedfiles.h"
#include "storeio.h"
#include "testroot.h"
#include "vars.h"
#include "workingtimer.h"
#include "worksettings.h"

#include <QtTest>
#include <cmath>
#include <thread>

namespace {
const time_t T0 = 1700000000; // 2023-11-14 22:13:20 UTC

// Emits the 8 bytes most significant first: shift 56 takes the top byte and shift 0 the lowest, so
// 0x0102 becomes six zero bytes followed by 01 02.
QByteArray be64(quint64 v)
{
    QByteArray b;
    for (int shift = 56; shift >= 0; shift -= 8)
        b += char(v >> shift);
    return b;
}

QByteArray beDouble(double d)
{
    // memcpy moves the double's raw bits into an integer, so the double is written in the same
    // big-endian byte order as the counters.
    quint64 v;
    memcpy(&v, &d, sizeof v);
    return be64(v);
}

// The counter file as written: 15 counters, maxAbsorption, maxTemperature, the
// reserved list, revisionDate, revisionPortion.
QByteArray workingBytes(const QList<quint64> &counters, double absorption, double temperature, quint64 date,
                        quint64 portion, const QByteArray &reserved = QByteArray(4, 0))
{
    QByteArray b;
    // counters.value(i) gives 0 past the list's end, so a short or empty list fills the remaining
    // counters with zeros. With the default 4-byte reserved part the total is 15*8 + 8 + 8 + 4 + 8
    // + 8 = 156 bytes.
    for (int i = 0; i < 15; ++i)
        b += be64(counters.value(i));
    return b + beDouble(absorption) + beDouble(temperature) + reserved + be64(date) + be64(portion);
}
} // namespace

class TestWorkingTimer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void clocksCountElapsedSeconds_data();
    void clocksCountElapsedSeconds();
    void stopWithoutStartWritesNothing();
    void machineClockKeepsRunningWithinItsSecond();
    void pumpTimeByPressureType_data();
    void pumpTimeByPressureType();
    void maintenanceFallsDue();
    void filterCountdown();
    void glassesByIndex_data();
    void glassesByIndex();
    void maximaAfterLoadOnly();
    void fileIsGoldenAndSurvivesRestart();
    void missingFileStartsFromFullCountdowns();
    void storedFileForms_data();
    void storedFileForms();
    void listInfoRows_data();
    void listInfoRows();
    void resetCounterRows_data();
    void resetCounterRows();
    void systemStateExport();
    void linkAndGuiThreadsShareTheFile();
    void savesGoOnWhileSyncHangs_data();
    void savesGoOnWhileSyncHangs();

private:
    TestRoot *root = nullptr;
    FakeSync *sync = nullptr;
    // The value the store clock lambda returns; tests advance it to simulate elapsed seconds.
    time_t now = T0;
    WorkSettings *work = nullptr;
};

void TestWorkingTimer::initTestCase()
{
    // Fixes the zone so the date in the export file name does not depend on the host. T0 plus 7500
    // s passes midnight UTC, so the name carries the next day.
    qputenv("TZ", "UTC");
    tzset();
}

void TestWorkingTimer::init()
{
    root = new TestRoot;
    root->mkdir("/home/root");
    sync = new FakeSync;
    now = T0;
    // The lambda captures this, which is why cleanup resets the clock before the test objects go
    // away.
    setStoreClock([this]() { return now; });
    // serviceEnable and usbMount are globals, so each test starts from operator mode with no stick
    // mounted, whatever the previous test set.
    serviceEnable = false;
    usbMount = false;
    work = new WorkSettings;
    // The global settings pointer now refers to this test's WorkSettings; cleanup clears it before
    // deleting the object.
    actual = work;
}

void TestWorkingTimer::cleanup()
{
    // Cleared before delete so the global never points at freed settings.
    actual = nullptr;
    delete work;
    resetStoreClock();
    delete sync;
    delete root;
}

void TestWorkingTimer::clocksCountElapsedSeconds_data()
{
    // Forward shifts of up to 86400 s are counted, while a backward shift or any jump above a day
    // adds nothing; 86401 is the first value rejected.
    QTest::addColumn<qint64>("shift"); // clock change between start and stop
    QTest::addColumn<quint64>("added");
    QTest::newRow("same second") << qint64(0) << quint64(0);
    QTest::newRow("several seconds") << qint64(75) << quint64(75);
    QTest::newRow("a full day") << qint64(86400) << quint64(86400);
    QTest::newRow("clock set back") << qint64(-30) << quint64(0);
    QTest::newRow("jump beyond a day") << qint64(86401) << quint64(0);
    QTest::newRow("jump of years") << qint64(400000000) << quint64(0);
}

void TestWorkingTimer::clocksCountElapsedSeconds()
{
    QFETCH(qint64, shift);
    QFETCH(quint64, added);
    WorkingTimer timer;
    timer.load(); // a first start: the file is written, its sync asked for
    QVERIFY(waitForSyncRuns(20000));
    QCOMPARE(sync->runs(), 1);
    // Later counts are taken relative to this, so the save from the first start is not counted
    // again.
    const int syncsBefore = sync->runs();
    timer.startTimeAcMotor();
    timer.startTimeStepperMotor();
    timer.startTimeSolenoidValve();
    now += shift;
    timer.stopTimeAcMotor();
    timer.stopTimeStepperMotor();
    timer.stopTimeSolenoidValve();
    QCOMPARE(timer.getAcMotor(), added);
    QCOMPARE(timer.getStepperMotor(), added);
    QCOMPARE(timer.getSolenoidValve(), added);
    // The revision date counts down by the same seconds the stepper motor adds, e.g. 75 s leaves
    // REVISION_DATE - 75.
    QCOMPARE(timer.getRevisionDate(), WorkingTimer::REVISION_DATE - added);
    QCOMPARE(sync->runs() - syncsBefore, 3); // every stop of a running clock saves
    // The clocks are stopped now.
    now += 10;
    // A stop on a clock that is already stopped adds nothing, even though 10 more seconds have
    // passed.
    timer.stopTimeAcMotor();
    QCOMPARE(timer.getAcMotor(), added);
}

void TestWorkingTimer::stopWithoutStartWritesNothing()
{
    // With no start, none of the stops saves: the file never appears and sync never runs.
    WorkingTimer timer;
    timer.stopTimeAcMotor();
    timer.stopTimeStepperMotor();
    timer.stopTimePump(15);
    timer.stopTimeSolenoidValve();
    timer.stopTimeMachine();
    QVERIFY(!root->exists("/home/root/working"));
    QCOMPARE(sync->runs(), 0);
}

void TestWorkingTimer::machineClockKeepsRunningWithinItsSecond()
{
    WorkingTimer timer;
    timer.startTimeMachine();
    // A stop in the same second as the start writes nothing. The next stop 120 s later counts all
    // 120 s from that first start, so the clock was still running.
    timer.stopTimeMachine();
    QVERIFY(!root->exists("/home/root/working"));
    now += 120;
    timer.stopTimeMachine();
    QCOMPARE(timer.getMachine(), quint64(120));
    QVERIFY(root->exists("/home/root/working"));
    timer.startTimeMachine();
    now -= 500; // clock set back while it runs
    timer.stopTimeMachine();
    // The backward step adds nothing and leaves the earlier 120 s as they were.
    QCOMPARE(timer.getMachine(), quint64(120));
}

void TestWorkingTimer::pumpTimeByPressureType_data()
{
    // Type 15 credits the pressure pump, 112 the vacuum pump, and 0 and 127 neither. The filter
    // counts the 40 s in every row.
    QTest::addColumn<int>("type");
    QTest::addColumn<quint64>("press");
    QTest::addColumn<quint64>("vacuum");
    QTest::newRow("air press") << 15 << quint64(40) << quint64(0);
    QTest::newRow("vacuum") << 112 << quint64(0) << quint64(40);
    QTest::newRow("none") << 0 << quint64(0) << quint64(0);
    QTest::newRow("air flow") << 127 << quint64(0) << quint64(0);
}

void TestWorkingTimer::pumpTimeByPressureType()
{
    QFETCH(int, type);
    QFETCH(quint64, press);
    QFETCH(quint64, vacuum);
    WorkingTimer timer;
    timer.startTimePump();
    now += 40;
    timer.stopTimePump(uint8_t(type));
    QCOMPARE(timer.getPressionPump(), press);
    QCOMPARE(timer.getVacuumPump(), vacuum);
    QCOMPARE(timer.getFilter(), quint64(40));
}

void TestWorkingTimer::maintenanceFallsDue()
{
    WorkingTimer timer;
    // A fresh timer starts with both countdowns full, so nothing is due.
    QVERIFY(!timer.needRevision());
    timer.addPortionMilling(19999);
    QVERIFY(!timer.needRevision());
    // 19999 + 5 runs past the 20000 countdown. The remaining portion reads 0 rather than wrapping,
    // while the total keeps all 20004.
    timer.addPortionMilling(5);
    QCOMPARE(timer.getRevisionPortion(), quint64(0));
    QCOMPARE(timer.getTotalMillingPortion(), quint64(20004));
    QVERIFY(timer.needRevision());
    timer.resetRevision();
    QVERIFY(!timer.needRevision());

    // 450000 s of tree-motor time: five runs of a day and one of five hours.
    for (int run = 0; run < 6; ++run) {
        timer.startTimeStepperMotor();
        // Each run stays at or below 86400 s because a longer jump would count nothing.
        now += run < 5 ? 86400 : 18000;
        timer.stopTimeStepperMotor();
    }
    QCOMPARE(timer.getRevisionDate(), quint64(0));
    QVERIFY(timer.needRevision());
    // Code 16 restores both countdowns to their start values and leaves the motor total of 450000
    // untouched.
    timer.resetCounter(16);
    QCOMPARE(timer.getRevisionDate(), WorkingTimer::REVISION_DATE);
    QCOMPARE(timer.getRevisionPortion(), WorkingTimer::REVISION_PORTION);
    QCOMPARE(timer.getStepperMotor(), quint64(450000));
}

void TestWorkingTimer::filterCountdown()
{
    WorkingTimer timer;
    // 5 * 72000 = 360000 s of filter time; type 0 credits no pump but still counts toward the
    // filter.
    for (int run = 0; run < 5; ++run) {
        timer.startTimePump();
        now += 72000;
        timer.stopTimePump(0);
    }
    QCOMPARE(timer.getFilter(), quint64(360000));
    // Exactly 360000 s is not yet due; the single extra second below makes it due.
    QVERIFY(!timer.checkFilterChange());
    timer.startTimePump();
    now += 1;
    timer.stopTimePump(127);
    QVERIFY(timer.checkFilterChange());
    timer.resetFilterTime();
    QVERIFY(!timer.checkFilterChange());
    QCOMPARE(timer.getFilter(), quint64(0));
}

void TestWorkingTimer::glassesByIndex_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("function");
    QTest::addColumn<int>("index"); // -1: none
    // For sizes 0 and 1 the slot is size*3 + function, so function 3 of a small glass reaches slot
    // 3, the same slot as big milling. Size 2 reaches none of the six slots checked.
    QTest::newRow("small milling") << 0 << 0 << 0;
    QTest::newRow("small cutting") << 0 << 2 << 2;
    QTest::newRow("big milling") << 1 << 0 << 3;
    QTest::newRow("function 3 of a small glass") << 0 << 3 << 3;
    QTest::newRow("big cutting") << 1 << 2 << 5;
    QTest::newRow("size 2") << 2 << 0 << -1;
}

void TestWorkingTimer::glassesByIndex()
{
    QFETCH(int, size);
    QFETCH(int, function);
    QFETCH(int, index);
    WorkingTimer timer;
    timer.increaseGlassWorked(uint8_t(size), uint8_t(function));
    for (int i = 0; i < 6; ++i)
        QCOMPARE(timer.getGlassWorked(uint8_t(i / 3), uint8_t(i % 3)), quint64(i == index ? 1 : 0));
    QCOMPARE(sync->runs(), 1); // saved in every case
}

void TestWorkingTimer::maximaAfterLoadOnly()
{
    WorkingTimer timer;
    // Before load a maximum is ignored and the getter still reads 0.
    timer.addMaxTemperature(80.0);
    QCOMPARE(timer.getMaxTemperature(), 0.0);
    timer.load();
    QVERIFY(waitForSyncRuns(20000));
    const int syncs = sync->runs();
    // Saved as the link thread saves them: each asks for its sync.
    timer.addMaxTemperature(80.0);
    QVERIFY(waitForSyncRuns(20000));
    QCOMPARE(sync->runs(), syncs + 1);
    timer.addMaxAbsorption(3.5);
    QVERIFY(waitForSyncRuns(20000));
    QCOMPARE(sync->runs(), syncs + 2);
    // An equal temperature, NaN and a lower absorption are not new maxima, so none of them saves
    // and the run count stays the same.
    timer.addMaxTemperature(80.0);
    timer.addMaxTemperature(std::nan(""));
    timer.addMaxAbsorption(1.0);
    QVERIFY(waitForSyncRuns(20000));
    QCOMPARE(sync->runs(), syncs + 2);
    QCOMPARE(timer.getMaxTemperature(), 80.0);
    QCOMPARE(timer.getMaxAbsorption(), 3.5);
    // A separate timer that loads the file sees the saved maximum.
    WorkingTimer again;
    again.load();
    QCOMPARE(again.getMaxTemperature(), 80.0);
}

void TestWorkingTimer::fileIsGoldenAndSurvivesRestart()
{
    {
        WorkingTimer timer;
        timer.load();
        timer.startTimeAcMotor();
        timer.startTimeStepperMotor();
        timer.startTimePump();
        timer.startTimeSolenoidValve();
        timer.startTimeMachine();
        now += 7500;
        timer.stopTimeAcMotor();            // 7500
        timer.stopTimeStepperMotor();       // 7500, revisionDate 442500
        timer.stopTimePump(112);            // vacuum 7500, filter 7500
        timer.stopTimeSolenoidValve();      // 7500
        timer.stopTimeMachine();            // 7500
        timer.addPortionMilling(12);        // 12, revisionPortion 19988
        timer.increaseGlassWorked(0, 0);
        timer.increaseGlassWorked(1, 1);
        timer.increaseGlassWorked(1, 2);
        timer.increaseGlassClean();
        timer.addMaxAbsorption(2.5);
        timer.addMaxTemperature(65.75);
    }
    // Fields 8 to 13 hold the glass counts ordered by function, then size. That is why (0,0) lands
    // at field 8, (1,1) at field 11 and (1,2) at field 13. Field 3 is the vacuum pump and field 14
    // the cleanings.
    const QByteArray expected = workingBytes({7500, 7500, 0, 7500, 7500, 7500, 7500, 12, 1, 0, 0, 1, 0, 1, 1}, 2.5,
                                             65.75, 442500, 19988);
    QCOMPARE(expected.size(), 156);
    // Compared as hex so a mismatch prints readable bytes.
    QCOMPARE(root->read("/home/root/working").toHex(), expected.toHex());

    WorkingTimer restarted;
    restarted.load();
    QCOMPARE(restarted.getVacuumPump(), quint64(7500));
    QCOMPARE(restarted.getRevisionDate(), quint64(442500));
    QCOMPARE(restarted.getRevisionPortion(), quint64(19988));
    // Saving a freshly loaded timer reproduces the same bytes, so load followed by save loses
    // nothing.
    restarted.save();
    QCOMPARE(root->read("/home/root/working"), expected);
}

void TestWorkingTimer::missingFileStartsFromFullCountdowns()
{
    WorkingTimer timer;
    timer.load();
    QVERIFY(timer.isLoaded());
    QVERIFY(!timer.needRevision());
    // Loading with no file writes all counters and maxima as zero and both countdowns at their
    // start values of 450000 and 20000.
    QCOMPARE(root->read("/home/root/working"), workingBytes({}, 0, 0, 450000, 20000));
}

void TestWorkingTimer::storedFileForms_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<quint64>("acMotor");
    QTest::addColumn<quint64>("totalGlassClean");
    QTest::addColumn<quint64>("revisionPortion");
    QTest::addColumn<bool>("keptAside");
    QList<quint64> counters;
    for (int i = 0; i < 15; ++i)
        counters << quint64(100 + i);
    // Counters 100 to 114, so acMotor (field 0) reads 100 and totalGlassClean (field 14) reads 114
    // when the whole file loads.
    const QByteArray full = workingBytes(counters, 1.5, 2.5, 3600, 77);
    // A reserved part longer than the default four bytes; it still loads whole.
    const QByteArray strings = QByteArray::fromHex("00000002") + QByteArray::fromHex("00000004") + QByteArray("\0a\0b", 4)
                               + QByteArray::fromHex("00000000");
    QByteArray random(156, 0);
    // A fixed seed keeps this row the same on every run.
    quint32 seed = 26;
    for (char &b : random)
        b = char((seed = seed * 1103515245u + 12345u) >> 24);
    // What loads: a whole file as it is; a short one its whole leading fields,
    // the rest 0, so both countdowns are due; a damaged one nothing (every
    // counter 0, countdowns due), kept aside.
    QTest::newRow("whole") << full << quint64(100) << quint64(114) << quint64(77) << false;
    QTest::newRow("reserved list with strings")
        << workingBytes(counters, 0, 0, 3600, 77, strings) << quint64(100) << quint64(114) << quint64(77) << false;
    QTest::newRow("empty") << QByteArray() << quint64(0) << quint64(0) << quint64(0) << false;
    // 78 bytes hold nine whole counters plus 6 bytes, so field 0 loads and field 14 and the
    // portion read 0.
    QTest::newRow("cut at 78 bytes") << full.left(78) << quint64(100) << quint64(0) << quint64(0) << false;
    // 150 bytes stop 6 bytes short of the end of the last field, so only revisionPortion is lost.
    QTest::newRow("cut inside the last field") << full.left(150) << quint64(100) << quint64(114) << quint64(0)
                                               << false;
    // Eighty zero bytes read as ten zero counters with nothing kept aside.
    QTest::newRow("old zero file of 80 bytes") << QByteArray(80, 0) << quint64(0) << quint64(0) << quint64(0) << false;
    // The counters before the damaged count still load; what follows it reads 0, yet the file is
    // not kept aside.
    QTest::newRow("damaged list count") << workingBytes(counters, 1.5, 2.5, 3600, 77, QByteArray::fromHex("FFFFFFF0"))
                                        << quint64(100) << quint64(114) << quint64(0) << false;
    QTest::newRow("random of the right size") << random << quint64(0) << quint64(0) << quint64(0) << true;
    QTest::newRow("all 0xFF") << QByteArray(156, '\xFF') << quint64(0) << quint64(0) << quint64(0) << true;
    QTest::newRow("ten times the size") << full.repeated(10) << quint64(0) << quint64(0) << quint64(0) << true;
    QTest::newRow("trailing byte") << full + "x" << quint64(0) << quint64(0) << quint64(0) << true;
    // A portion of 20001 is above its 20000 start, so the whole file is rejected.
    QTest::newRow("countdown above its start") << workingBytes(counters, 1.5, 2.5, 3600, 20001) << quint64(0)
                                               << quint64(0) << quint64(0) << true;
    // quint64(-5) wraps to near the top of the unsigned range.
    QTest::newRow("negative counter") << workingBytes({quint64(-5)}, 0, 0, 3600, 77) << quint64(0) << quint64(0)
                                      << quint64(0) << true;
    QTest::newRow("maximum not a number") << workingBytes(counters, qQNaN(), 2.5, 3600, 77) << quint64(0)
                                          << quint64(0) << quint64(0) << true;
}

void TestWorkingTimer::storedFileForms()
{
    QFETCH(QByteArray, file);
    QFETCH(quint64, acMotor);
    QFETCH(quint64, totalGlassClean);
    QFETCH(quint64, revisionPortion);
    QFETCH(bool, keptAside);
    // The prepared bytes must be in place before load reads them.
    QVERIFY(root->write("/home/root/working", file));
    WorkingTimer timer;
    timer.load();
    QVERIFY(timer.isLoaded());
    QCOMPARE(timer.getAcMotor(), acMotor);
    QCOMPARE(timer.getTotalGlassClean(), totalGlassClean);
    QCOMPARE(timer.getRevisionPortion(), revisionPortion);
    // Never fresh countdowns: a machine due for service keeps saying so.
    QCOMPARE(timer.needRevision(), revisionPortion == 0);
    // A rejected file is kept byte for byte; every other form leaves no copy.
    QCOMPARE(keptCopies(*root, "/home/root/working"), keptAside ? QList<QByteArray>{file} : QList<QByteArray>{});
    // The first status poll brings a new maximum, which saves: the damaged file
    // is still there beside the new one.
    timer.addMaxTemperature(50.0);
    QCOMPARE(root->read("/home/root/working").size(), 156); // written whole, with an empty list
    // The save that follows leaves the kept copy where it was.
    QCOMPARE(keptCopies(*root, "/home/root/working"), keptAside ? QList<QByteArray>{file} : QList<QByteArray>{});
    WorkingTimer again;
    again.load();
    // A reload gives the same acMotor, so whatever loaded is exactly what was saved.
    QCOMPARE(again.getAcMotor(), acMotor);
    QCOMPARE(again.getMaxTemperature(), 50.0);
}

void TestWorkingTimer::listInfoRows_data()
{
    QTest::addColumn<bool>("service");
    QTest::addColumn<QStringList>("rows");
    const QStringList common = {
        "WORKING TIME BLADE MOTOR : ", "2:05",  "BLADE MOTOR TEMPERATURE: ", "42.5 °C",
        "MAX BLADE MOTOR TEMPERATURE: ", "85.2 °C", "MAX BLADE MOTOR ABSORPTION: ", "3.5 A",
        "WORKING TIME TREE MOTOR: ", "0:59", "WORKING TIME PUMP: ", "100:00",
        "WORKING TIME FILTER: ", "100:01", "MILLING PORTION: ", "12"};
    const QStringList middle = {"WHIPPING SMALL GLASS: ", "0", "WHIPPING BIG GLASS: ", "1",
                                "CUTTING SMALL GLASS: ", "0", "CUTTING BIG GLASS: ", "0",
                                "CLEANING PERFORMED: ", "3"};
    QTest::newRow("operator") << false << common + middle;
    QTest::newRow("service") << true
                             << common + QStringList{"MILLING SMALL GLASS: ", "2", "MILLING BIG GLASS: ", "0"}
                                    + middle
                                    + QStringList{"REVISION PORTION: ", "19988", "REVISION COUNTER: ", "124"};
}

void TestWorkingTimer::listInfoRows()
{
    QFETCH(bool, service);
    QFETCH(QStringList, rows);
    // blade 7500 s, tree 3599 s, pump (air press) 360000 s, filter 360060 s
    QVERIFY(root->write("/home/root/working",
                        workingBytes({7500, 3599, 360000, 0, 0, 0, 360060, 12, 2, 0, 0, 1, 0, 0, 3}, 3.5, 85.25,
                                     450000 - 3599, 19988)));
    WorkingTimer timer;
    timer.load();
    // The current temperature row reads from the settings object the global points at.
    work->temperature.set({42.5, 42.5, 42.5, 42.5, 1});
    // Service mode adds the two milling glass rows and the two revision rows.
    serviceEnable = service;
    QStringList got;
    for (const std::string &s : timer.getListInfo())
        got << QString::fromStdString(s);
    QCOMPARE(got, rows);
}

void TestWorkingTimer::resetCounterRows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("zeroedField"); // index in the file's first 17 fields, -1 none
    for (int row = 0; row <= 14; ++row) {
        // row -> field of the file: the file order differs from the list order.
        static const int field[] = {0, -1, 16, 15, 1, 2, 6, 7, 8, 9, 10, 11, 12, 13, 14};
        // Rows 2 and 3 map to the two maxima stored as fields 16 and 15; row 1 is the live
        // temperature and has no field.
        QTest::newRow(qPrintable(QString("row %1").arg(row))) << row << field[row];
    }
    // Row 15 zeroes nothing: it restores both countdowns to 450000 and 20000.
    QTest::newRow("row 15: both countdowns") << 15 << -2;
    // An out-of-range row changes no field but still saves.
    QTest::newRow("row 200") << 200 << -1;
}

void TestWorkingTimer::resetCounterRows()
{
    QFETCH(int, row);
    QFETCH(int, zeroedField);
    QList<quint64> counters;
    for (int i = 0; i < 15; ++i)
        counters << quint64(100 + i);
    const QByteArray before = workingBytes(counters, 1.5, 2.5, 1000, 2000);
    QVERIFY(root->write("/home/root/working", before));
    WorkingTimer timer;
    timer.load();
    const int syncs = sync->runs();
    timer.resetCounter(uint8_t(row));
    QCOMPARE(sync->runs(), syncs + 1); // written in every case
    QByteArray expected = before;
    if (zeroedField >= 0)
        expected.replace(zeroedField * 8, 8, QByteArray(8, 0));
    if (zeroedField == -2)
        expected = workingBytes(counters, 1.5, 2.5, 450000, 20000);
    QCOMPARE(root->read("/home/root/working").toHex(), expected.toHex());
}

void TestWorkingTimer::systemStateExport()
{
    // An empty serial number produces the bare "SN: " line.
    setSerialNumber("");
    WorkingTimer timer;
    timer.load();
    timer.startTimeAcMotor();
    now += 7500;
    timer.stopTimeAcMotor();
    QVERIFY(!timer.listInfoToCSV()); // no stick
    root->mkdir("/mnt/usb-memory");
    usbMount = true;
    QVERIFY(timer.listInfoToCSV());
    timer.increaseGlassClean();
    QVERIFY(timer.listInfoToCSV()); // same day: replaces the first export
    // Operator rows only; the temperature and maxima read 0 because the settings are fresh and
    // nothing raised them.
    const QString expected = QString::fromUtf8("SN: \n"
                                               "SYSTEM STATE\n"
                                               "Name;Info\n"
                                               "WORKING TIME BLADE MOTOR : ;2:05\n"
                                               "BLADE MOTOR TEMPERATURE: ;0.0 °C\n"
                                               "MAX BLADE MOTOR TEMPERATURE: ;0.0 °C\n"
                                               "MAX BLADE MOTOR ABSORPTION: ;0.0 A\n"
                                               "WORKING TIME TREE MOTOR: ;0:00\n"
                                               "WORKING TIME PUMP: ;0:00\n"
                                               "WORKING TIME FILTER: ;0:00\n"
                                               "MILLING PORTION: ;0\n"
                                               "WHIPPING SMALL GLASS: ;0\n"
                                               "WHIPPING BIG GLASS: ;0\n"
                                               "CUTTING SMALL GLASS: ;0\n"
                                               "CUTTING BIG GLASS: ;0\n"
                                               "CLEANING PERFORMED: ;1\n");
    // T0 + 7500 s is past midnight UTC, so the file carries the next day's date.
    QCOMPARE(QString::fromUtf8(root->read("/mnt/usb-memory/system_state_2023-11-15.csv")), expected);
    // Only one file exists because the second export on the same day replaced the first.
    QCOMPARE(QDir(root->path("/mnt/usb-memory")).entryList(QDir::Files).size(), 1);
}

void TestWorkingTimer::linkAndGuiThreadsShareTheFile()
{
    WorkingTimer timer;
    timer.load();
    // A second thread raises the maximum twelve times while the main thread counts twelve
    // cleanings. Both results end up in the file, so neither thread's save overwrites the other's
    // change.
    std::thread link([&timer]() {
        for (int i = 1; i <= 12; ++i)
            timer.addMaxTemperature(double(i));
    });
    for (int i = 0; i < 12; ++i)
        timer.increaseGlassClean();
    link.join();
    WorkingTimer again;
    again.load();
    QCOMPARE(again.getMaxTemperature(), 12.0);
    QCOMPARE(again.getTotalGlassClean(), quint64(12));
}

void TestWorkingTimer::savesGoOnWhileSyncHangs_data()
{
    QTest::addColumn<int>("syncSeconds");
    QTest::newRow("sync returns at once") << 0;
    QTest::newRow("sync hangs for a minute") << 60;
}

void TestWorkingTimer::savesGoOnWhileSyncHangs()
{
    // The link's save of a maximum never waits for its sync; a screen's save
    // waits for its own a few seconds at most. Either file is in place at once.
    QFETCH(int, syncSeconds);
    delete sync;
    // Replaces the default fake with one whose sync run takes syncSeconds.
    sync = new FakeSync(syncSeconds);
    WorkingTimer timer;
    timer.load();
    QTRY_COMPARE_WITH_TIMEOUT(sync->runs(), 1, 20000); // the first start's file
    QElapsedTimer took;
    took.start();
    timer.addMaxTemperature(50.0);
    // The maximum's save must return within syncLimitMs even while a sync run hangs.
    QVERIFY2(took.elapsed() < syncLimitMs, qPrintable(QString("%1 ms").arg(took.elapsed())));
    {
        WorkingTimer stored;
        stored.load();
        QCOMPARE(stored.getMaxTemperature(), 50.0);
    }
    took.restart();
    timer.increaseGlassClean();
    // A screen save may wait for its own sync, but for at most three times the limit.
    QVERIFY2(took.elapsed() < 3 * syncLimitMs, qPrintable(QString("%1 ms").arg(took.elapsed())));
    {
        WorkingTimer stored;
        stored.load();
        QCOMPARE(stored.getTotalGlassClean(), quint64(1));
    }
    // The asks made meanwhile are served by a run after the one under way.
    QTRY_VERIFY_WITH_TIMEOUT(sync->runs() >= 2, 20000);
    // Only when sync returns at once can exactly one more run be tied to one more save.
    if (syncSeconds == 0) {
        QVERIFY(waitForSyncRuns(20000));
        const int runs = sync->runs();
        timer.increaseGlassClean();
        QCOMPARE(sync->runs(), runs + 1);
    }
}

QTEST_GUILESS_MAIN(TestWorkingTimer)
#include "tst_workingtimer.moc"
