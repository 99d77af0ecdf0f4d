/*
 * Keeps the machine's running times, piece counts, two measured maxima and two maintenance
 * countdowns, both in memory and in one file. Each start method stamps a clock with storeNow().
 * The matching stop turns that stamp into seconds through closeClock, adds them to a counter and
 * saves; the glass counts save the same way. load() reads the file through readFields, or writes a
 * first one, and only after it are the maxima recorded. Every write copies the fields under the
 * recursive lock in the order given by counterFields, replaces the file whole through writeFile,
 * then runs or requests the sync.
 */
#include "workingtimer.h"

#include "storeio.h"
#include "targetroot.h"
#include "utils.h"
#include "vars.h"
#include "worksettings.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDebug>
#include <QFile>
#include <QString>

namespace {
// The counter file that load() reads and writeFile() replaces whole.
const char *const workingFile = "/home/root/working";
const char *const banner = "******************************************";
// Longest run a clock may add at one stop: a clock set back, or moved far
// ahead, while it ran must not add a wrapped or absurd difference.
const uint64_t maxClockRun = 24 * 3600;
// Filter time, in seconds of pump running, above which checkFilterChange asks for a new filter:
// 360000 s is 100 hours.
const uint64_t filterLimit = 360000;
// Largest value a stored counter (seconds or pieces) can hold: about 35000
// years of seconds. The maxima come from the conversion tables, all below it.
const uint64_t counterLimit = uint64_t(1) << 40;
// Highest value readFields accepts for either stored maximum; a value outside 0 to 1000, or NaN,
// makes it refuse the file.
const double maximumLimit = 1000.0;

// The two pressionType codes addTimePump tells apart; any other code adds only to the filter time.
const uint8_t PRESSION_AIR_PRESS = 15;
const uint8_t PRESSION_VACUUM = 112;

// Translates in the "QObject" context, the same context the QT_TRANSLATE_NOOP marks in getListInfo
// use, then returns UTF-8.
std::string label(const char *text)
{
    return QCoreApplication::translate("QObject", text).toUtf8().toStdString();
}

// timeToString gets whole minutes, so seconds below a minute are dropped: 125 s is passed as 2.
std::string hoursAndMinutes(uint64_t seconds)
{
    return timeToString(seconds / 60).toUtf8().toStdString();
}
} // namespace

WorkingTimer::WorkingTimer() = default;

// Zeroes the stamp before checking the time, so the clock is closed even when its time is refused.
uint32_t WorkingTimer::closeClock(uint64_t *stamp)
{
    const int64_t now = int64_t(storeNow());
    const int64_t start = int64_t(*stamp);
    *stamp = 0;
    // Start 1000 and now 1090 gives 90. A now before the start, or a run over 86400 s, gives 0 and
    // is only logged.
    if (now < start || uint64_t(now - start) > maxClockRun) {
        qDebug() << "WorkingTimer -> orologio spostato durante il conteggio (" << start << "->" << now
                 << "), tempo non contato";
        return 0;
    }
    return uint32_t(now - start);
}

// Starting a running clock again moves its stamp, so the time since the earlier start is never
// counted.
void WorkingTimer::startTimeAcMotor()
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    startAcMotor = uint64_t(storeNow());
}

void WorkingTimer::startTimeStepperMotor()
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    startStepperMotor = uint64_t(storeNow());
}

void WorkingTimer::startTimePump()
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    startPump = uint64_t(storeNow());
}

void WorkingTimer::startTimeSolenoidValve()
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    startSolenoidValve = uint64_t(storeNow());
}

void WorkingTimer::startTimeMachine()
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    startMachine = uint64_t(storeNow());
}

void WorkingTimer::stopTimeAcMotor()
{
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        // A stop without a start (stamp 0) adds nothing and saves nothing.
        if (startAcMotor == 0)
            return;
        addTimeAcMotor(closeClock(&startAcMotor));
    }
    // save() runs after the block has released the lock. writeFile takes writeMutex before mutex,
    // so calling it with mutex held would reverse that order.
    save();
}

void WorkingTimer::stopTimeStepperMotor()
{
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        if (startStepperMotor == 0)
            return;
        const uint32_t seconds = closeClock(&startStepperMotor);
        addTimeStepperMotor(seconds);
        // Tree-motor time also counts down the date countdown, stopping at 0: 300 s taken from 200
        // left gives 0, and needRevision then reports a revision due.
        revisionDate = revisionDate > seconds ? revisionDate - seconds : 0;
    }
    save();
}

void WorkingTimer::stopTimePump(uint8_t pressionType)
{
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        if (startPump == 0)
            return;
        // Pump time always adds to the filter time, whatever pressionType is.
        addTimePump(closeClock(&startPump), pressionType);
    }
    save();
}

void WorkingTimer::stopTimeSolenoidValve()
{
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        if (startSolenoidValve == 0)
            return;
        addTimeSolenoidValve(closeClock(&startSolenoidValve));
    }
    save();
}

void WorkingTimer::stopTimeMachine()
{
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        // Within the second of its start the clock keeps running, so the next
        // stop counts from the first start.
        if (startMachine == 0 || uint64_t(storeNow()) == startMachine)
            return;
        const uint32_t seconds = closeClock(&startMachine);
        // A clock moved during the run gives 0 (closeClock has already closed it), so nothing is
        // added and nothing is saved.
        if (seconds == 0)
            return;
        addTimeMachine(seconds);
    }
    save();
}

// The add methods change memory only; the stop methods save after calling them.
void WorkingTimer::addTimeAcMotor(uint32_t seconds)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    acMotor += seconds;
}

void WorkingTimer::addTimeStepperMotor(uint32_t seconds)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    stepperMotor += seconds;
}

void WorkingTimer::addTimePump(uint32_t seconds, uint8_t pressionType)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    if (pressionType == PRESSION_AIR_PRESS)
        pressionPump += seconds;
    else if (pressionType == PRESSION_VACUUM)
        vacuumPump += seconds;
    filter += seconds;
}

void WorkingTimer::addTimeSolenoidValve(uint32_t seconds)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    solenoidValve += seconds;
}

void WorkingTimer::addTimeMachine(uint32_t seconds)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    machine += seconds;
}

void WorkingTimer::addPortionMilling(uint32_t portions)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    totalMillingPortion += portions;
    // The portion countdown stops at 0: 80 portions taken from 50 left gives 0.
    revisionPortion = revisionPortion > portions ? revisionPortion - portions : 0;
}

void WorkingTimer::increaseGlassWorked(uint8_t size, uint8_t function)
{
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        // The index is function + 3 * size: size 1 with function 2 gives 5, big-glass cutting. An
        // index above 5 changes nothing, but the save still runs.
        switch (uint8_t(function + 3 * size)) {
        case 0: totalSmallGlassMilling++; break;
        case 1: totalSmallGlassWhipping++; break;
        case 2: totalSmallGlassCutting++; break;
        case 3: totalBigGlassMilling++; break;
        case 4: totalBigGlassWhipping++; break;
        case 5: totalBigGlassCutting++; break;
        default: break;
        }
    }
    save();
}

void WorkingTimer::increaseGlassClean()
{
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        totalGlassClean++;
    }
    save();
}

void WorkingTimer::addMaxTemperature(double celsius)
{
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        // Readings that arrive before load() are ignored, so a save never writes over a file that
        // has not been read yet. The negated test also ignores a NaN reading.
        if (!WorkingTimerLoaded || !(maxTemperature < celsius))
            return;
        qDebug().noquote() << "WorkingTimer -> MAX TEMP RILEVATA!!!";
        qDebug().noquote() << "OLD TEMP : " << maxTemperature;
        qDebug().noquote() << "NEW TEMP : " << celsius;
        maxTemperature = celsius;
    }
    // Saved from the link thread: the file is written at once, its sync only
    // asked for, so the polls never wait for the disk.
    if (writeFile())
        requestSyncCommand();
}

void WorkingTimer::addMaxAbsorption(double amperes)
{
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        if (!WorkingTimerLoaded || !(maxAbsorption < amperes))
            return;
        qDebug().noquote() << "WorkingTimer -> MAX Iac RILEVATA!!!";
        qDebug().noquote() << "OLD Iac : " << maxAbsorption;
        qDebug().noquote() << "NEW Iac : " << amperes;
        maxAbsorption = amperes;
    }
    // Saved from the link thread: the file is written at once, its sync only
    // asked for, so the polls never wait for the disk.
    if (writeFile())
        requestSyncCommand();
}

// The portion countdown is checked first, so when both are 0 only the portions are logged.
bool WorkingTimer::needRevision()
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    if (revisionPortion == 0) {
        qDebug().noquote() << "working Timers : NECESSARIO REVISIONE (PORZIONI)!!";
        return true;
    }
    if (revisionDate == 0) {
        qDebug().noquote() << "working Timers : NECESSARIO REVISIONE (DATA)!!";
        return true;
    }
    return false;
}

void WorkingTimer::resetRevision()
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    // Sets both countdowns back to their start values in memory only; resetCounter saves after
    // calling this.
    revisionPortion = REVISION_PORTION;
    revisionDate = REVISION_DATE;
}

bool WorkingTimer::checkFilterChange()
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    // Equal to the limit is not enough: 360000 s returns false, 360001 s returns true.
    if (filter <= filterLimit)
        return false;
    qDebug().noquote() << "working Timers : NECESSARIO CAMBIO FILTRO!!";
    return true;
}

uint64_t WorkingTimer::getFilter()
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    return filter;
}

void WorkingTimer::resetFilterTime()
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    filter = 0;
}

// Pads each name to 24 characters. Values passed through inMinutes show seconds / 60 plus the
// suffix. revisionDate is shown in whole hours, so 450000 s reads as 125.
void WorkingTimer::dump(const char *title, const char *minutes)
{
    const auto line = [](const char *name, const QString &value) {
        qDebug().noquote() << QString(name).leftJustified(24) + value;
    };
    const auto inMinutes = [&](uint64_t seconds) { return QString::number(seconds / 60) + minutes; };
    qDebug().noquote() << banner;
    qDebug().noquote() << title;
    qDebug().noquote() << banner;
    line("acMotor", inMinutes(acMotor));
    line("stepperMotor", inMinutes(stepperMotor));
    line("pressionPump", inMinutes(pressionPump));
    line("vacuumPump", QString::number(vacuumPump));
    line("solenoidValve", QString::number(solenoidValve));
    line("machine", QString::number(machine));
    line("filter", inMinutes(filter));
    line("totalMillingPortion", QString::number(totalMillingPortion));
    line("totalSmallGlassMilling", QString::number(totalSmallGlassMilling));
    line("totalBigGlassMilling", QString::number(totalBigGlassMilling));
    line("totalSmallGlassWhipping", QString::number(totalSmallGlassWhipping));
    line("totalBigGlassWhipping", QString::number(totalBigGlassWhipping));
    line("totalSmallGlassCutting", QString::number(totalSmallGlassCutting));
    line("totalBigGlassCutting", QString::number(totalBigGlassCutting));
    line("totalGlassClean", QString::number(totalGlassClean));
    line("maxAbsorption", QString::number(maxAbsorption));
    line("maxTemperature", QString::number(maxTemperature));
    line("revisionDate", QString::number(revisionDate / 3600) + " ore");
    line("revisionPortion", QString::number(revisionPortion));
    qDebug().noquote() << banner;
}

void WorkingTimer::clearCounters()
{
    // Both countdowns also go to 0, so needRevision reports a revision due at once. The clock
    // stamps and the loaded flag are left as they are.
    for (uint64_t *counter : counterFields())
        *counter = 0;
    maxAbsorption = maxTemperature = 0.0;
    revisionDate = revisionPortion = 0;
}

// The 15 counters in file order.
std::array<uint64_t *, 15> WorkingTimer::counterFields()
{
    // This order is the file's field order: readFields and writeFile both go through this list, so
    // changing it changes the file form.
    return {&acMotor, &stepperMotor, &pressionPump, &solenoidValve, &machine, &vacuumPump, &filter,
            &totalMillingPortion, &totalSmallGlassMilling, &totalBigGlassMilling, &totalSmallGlassWhipping,
            &totalBigGlassWhipping, &totalSmallGlassCutting, &totalBigGlassCutting, &totalGlassClean};
}

bool WorkingTimer::readFields(const QByteArray &data)
{
    // The form is 15 qint64 counters, two doubles, a QStringList and two qint64 countdowns. With
    // an empty list that is 120 + 16 + 4 + 16 = 156 bytes. readFields takes no lock itself; load()
    // calls it with the lock held.
    QDataStream in(data);
    prepareStoreStream(in);
    // The fields the data holds whole, in file order; a field the data ends
    // in, and every one after it, reads as 0 (so a cut file leaves both
    // countdowns due).
    const auto whole = [&in]() { return in.status() == QDataStream::Ok; };
    // Fields are read into locals and copied to the members only after every check has passed.
    qint64 counters[15] = {};
    double maxima[2] = {0.0, 0.0}; // absorption, temperature
    qint64 countdowns[2] = {0, 0};  // tree-motor seconds, portions
    // Once one read falls short, the stream status stays not Ok, so this field and every later one
    // read as 0.
    for (qint64 &field : counters) {
        in >> field;
        if (!whole())
            field = 0;
        else if (field < 0 || quint64(field) > counterLimit)
            return false;
    }
    for (double &maximum : maxima) {
        in >> maximum;
        if (!whole())
            maximum = 0.0;
        else if (!(maximum >= 0.0 && maximum <= maximumLimit))
            return false;
    }
    // The reserved list: its content is read past and dropped.
    quint32 reserved = 0;
    in >> reserved;
    // The loop stops as soon as a string runs short, and it never runs when the count itself was
    // cut.
    for (quint32 i = 0; i < reserved && whole(); ++i) {
        QString dropped;
        in >> dropped;
    }
    const qint64 countdownLimits[2] = {qint64(REVISION_DATE), qint64(REVISION_PORTION)};
    // The countdowns may not exceed their start values: 450000 for tree-motor seconds, 20000 for
    // portions.
    for (int i = 0; i < 2 && whole(); ++i) {
        in >> countdowns[i];
        if (!whole())
            countdowns[i] = 0;
        else if (countdowns[i] < 0 || countdowns[i] > countdownLimits[i])
            return false;
    }
    // Corrupt data refuses the file. So do bytes left after a file read whole, which means a
    // longer file with extra fields is refused, not cut.
    if (in.status() == QDataStream::ReadCorruptData || (whole() && !in.atEnd()))
        return false;
    if (!whole())
        qDebug() << "WorkingTimer -> file corto (" << data.size() << "byte): letti i campi completi, gli altri a 0";
    const std::array<uint64_t *, 15> fields = counterFields();
    for (size_t i = 0; i < fields.size(); ++i)
        *fields[i] = uint64_t(counters[i]);
    maxAbsorption = maxima[0];
    maxTemperature = maxima[1];
    revisionDate = uint64_t(countdowns[0]);
    revisionPortion = uint64_t(countdowns[1]);
    return true;
}

void WorkingTimer::load()
{
    // With no regular file at the path, the full intervals still in memory are written first. If
    // that write fails, the read below fails too, and the counters stay at their start values.
    const QString path = QString(workingFile);
    if (!isRegularStoreFile(path)) {
        // A first start counts down from the full maintenance intervals; the
        // start-up does not wait for the sync.
        if (writeFile())
            requestSyncCommand();
        qDebug().noquote() << "WorkingTimer File CREATO con i valori iniziali!!";
    }
    // The lock is taken only after writeFile, because writeFile needs writeMutex before mutex.
    std::lock_guard<std::recursive_mutex> lock(mutex);
    qDebug().noquote() << "WorkingTimer --> Attenzione il file : " + path + " era chiuso provo ad aprirlo!!";

    QByteArray data;
    // Only this branch can leave counters from the file. Both error branches either set every
    // field to 0 or leave it unchanged.
    if (readWholeFile(path, &data)) {
        if (!readFields(data)) {
            // Refused whole: kept aside, every counter 0 and both countdowns
            // due, so a machine due for service keeps saying so.
            qDebug() << "WorkingTimer -> file" << path << "danneggiato (" << data.size()
                     << "byte): contatori a 0, revisione dovuta";
            keepDamagedStore(path);
            clearCounters();
        }
    } else if (isRegularStoreFile(path)) {
        // There but unreadable, or larger than the form: kept aside by the
        // reader, so not written over either.
        qDebug() << "WorkingTimer -> file" << path << "non leggibile: contatori a 0, revisione dovuta";
        clearCounters();
    } else {
        qDebug() << "WorkingTimer -> file" << path << "non leggibile, contatori invariati";
    }
    dump(" WorkingTimer Class - Load Working Timer ", " min");
    WorkingTimerLoaded = true;
}

// The result of the sync is not checked: true means only that the file was written.
bool WorkingTimer::save()
{
    if (!writeFile())
        return false;
    runSyncCommand();
    return true;
}

bool WorkingTimer::writeFile()
{
    // The counters are copied under the lock and written outside it: the link
    // thread saves a new maximum while the screens read the counters.
    std::lock_guard<std::mutex> writer(writeMutex);
    const QString path = QString(workingFile);
    qDebug().noquote() << "WorkingTimer --> Attenzione il file : " + path + " era chiuso provo ad aprirlo!!";
    QByteArray data;
    {
        // The stream, the copy and the dump all happen under mutex, so a stop running at the same
        // time is written either whole or not at all.
        std::lock_guard<std::recursive_mutex> lock(mutex);
        QDataStream out(&data, QIODevice::WriteOnly);
        prepareStoreStream(out);
        for (const uint64_t *field : counterFields())
            out << qint64(*field);
        // An empty QStringList fills the reserved place, so the file always has the form
        // readFields accepts.
        out << maxAbsorption << maxTemperature << QStringList() << qint64(revisionDate) << qint64(revisionPortion);
        dump(" WorkingTimer Class - Save Working Timer ", " min");
    }
    // The file is replaced whole outside mutex; writeMutex keeps two saves from crossing.
    return writeFileReplacing(path, data);
}

std::vector<std::string> WorkingTimer::getListInfo()
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    // With no actual readings object, the current temperature shows as 0.
    const double temperatureNow = actual ? actual->temperature.values().actual : 0.0;
    std::vector<std::string> list;
    const auto row = [&list](const char *text, const std::string &value) {
        list.push_back(label(text));
        list.push_back(value);
    };
    row(QT_TRANSLATE_NOOP("QObject", "WORKING TIME BLADE MOTOR : "), hoursAndMinutes(acMotor));
    row(QT_TRANSLATE_NOOP("QObject", "BLADE MOTOR TEMPERATURE: "), doubleToString(temperatureNow) + " °C");
    row(QT_TRANSLATE_NOOP("QObject", "MAX BLADE MOTOR TEMPERATURE: "), doubleToString(maxTemperature) + " °C");
    row(QT_TRANSLATE_NOOP("QObject", "MAX BLADE MOTOR ABSORPTION: "), doubleToString(maxAbsorption) + " A");
    row(QT_TRANSLATE_NOOP("QObject", "WORKING TIME TREE MOTOR: "), hoursAndMinutes(stepperMotor));
    row(QT_TRANSLATE_NOOP("QObject", "WORKING TIME PUMP: "), hoursAndMinutes(pressionPump));
    row(QT_TRANSLATE_NOOP("QObject", "WORKING TIME FILTER: "), hoursAndMinutes(filter));
    row(QT_TRANSLATE_NOOP("QObject", "MILLING PORTION: "), std::to_string(totalMillingPortion));
    // With serviceEnable set, the rows come in exactly the order of resetCounter's row numbers 0
    // to 16; the current temperature is row 1.
    if (serviceEnable) {
        row(QT_TRANSLATE_NOOP("QObject", "MILLING SMALL GLASS: "), std::to_string(totalSmallGlassMilling));
        row(QT_TRANSLATE_NOOP("QObject", "MILLING BIG GLASS: "), std::to_string(totalBigGlassMilling));
    }
    row(QT_TRANSLATE_NOOP("QObject", "WHIPPING SMALL GLASS: "), std::to_string(totalSmallGlassWhipping));
    row(QT_TRANSLATE_NOOP("QObject", "WHIPPING BIG GLASS: "), std::to_string(totalBigGlassWhipping));
    row(QT_TRANSLATE_NOOP("QObject", "CUTTING SMALL GLASS: "), std::to_string(totalSmallGlassCutting));
    row(QT_TRANSLATE_NOOP("QObject", "CUTTING BIG GLASS: "), std::to_string(totalBigGlassCutting));
    row(QT_TRANSLATE_NOOP("QObject", "CLEANING PERFORMED: "), std::to_string(totalGlassClean));
    if (serviceEnable) {
        row(QT_TRANSLATE_NOOP("QObject", "REVISION PORTION: "), std::to_string(revisionPortion));
        row(QT_TRANSLATE_NOOP("QObject", "REVISION COUNTER: "), std::to_string(revisionDate / 3600));
    }
    return list;
}

// Row numbers follow getListInfo with serviceEnable set. Every call logs and saves, even for a row
// that resets nothing.
void WorkingTimer::resetCounter(uint8_t row)
{
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        switch (row) {
        case 0: acMotor = 0; break;
        case 2: maxTemperature = 0.0; break;
        case 3: maxAbsorption = 0.0; break;
        case 4: stepperMotor = 0; break;
        case 5: pressionPump = 0; break;
        case 6: filter = 0; break;
        case 7: totalMillingPortion = 0; break;
        case 8: totalSmallGlassMilling = 0; break;
        case 9: totalBigGlassMilling = 0; break;
        case 10: totalSmallGlassWhipping = 0; break;
        case 11: totalBigGlassWhipping = 0; break;
        case 12: totalSmallGlassCutting = 0; break;
        case 13: totalBigGlassCutting = 0; break;
        case 14: totalGlassClean = 0; break;
        // Either countdown row resets both countdowns.
        case 15:
        case 16: resetRevision(); break;
        default: break; // row 1 is no counter; rows above 16 do not exist
        }
        qDebug().noquote() << banner;
        qDebug().noquote() << " WorkingTimer Class - RESET Working Timer ";
        qDebug().noquote() << "       !! ne resetta uno alla volta        ";
        dump(" WorkingTimer Class - RESET Working Timer ", " minuti");
    }
    save();
}

bool WorkingTimer::listInfoToCSV()
{
    // The date is taken from storeNow(), so a test clock names the file too. One file per local
    // day is replaced on each export.
    const time_t now = storeNow();
    if (!usbMount)
        return false;
    const QString path = "/mnt/usb-memory/system_state_" + localTimeText(now, "%Y-%m-%d") + ".csv";
    const std::vector<std::string> list = getListInfo();
    std::string text = "SN: " + getSerialNumber() + "\n" + "SYSTEM STATE\n" + "Name;Info\n";
    // Lines go out in label;value pairs; an odd last element would be left out.
    for (size_t i = 0; i + 1 < list.size(); i += 2)
        text += list[i] + ";" + list[i + 1] + "\n";
    return writeFileReplacing(path, QByteArray::fromStdString(text));
}

uint64_t WorkingTimer::getAcMotor() { std::lock_guard<std::recursive_mutex> l(mutex); return acMotor; }
uint64_t WorkingTimer::getStepperMotor() { std::lock_guard<std::recursive_mutex> l(mutex); return stepperMotor; }
uint64_t WorkingTimer::getPressionPump() { std::lock_guard<std::recursive_mutex> l(mutex); return pressionPump; }
uint64_t WorkingTimer::getVacuumPump() { std::lock_guard<std::recursive_mutex> l(mutex); return vacuumPump; }
uint64_t WorkingTimer::getSolenoidValve() { std::lock_guard<std::recursive_mutex> l(mutex); return solenoidValve; }
uint64_t WorkingTimer::getMachine() { std::lock_guard<std::recursive_mutex> l(mutex); return machine; }
uint64_t WorkingTimer::getTotalMillingPortion()
{
    std::lock_guard<std::recursive_mutex> l(mutex);
    return totalMillingPortion;
}
// Uses the same index as increaseGlassWorked; an index above 5 reads as 0.
uint64_t WorkingTimer::getGlassWorked(uint8_t size, uint8_t function)
{
    std::lock_guard<std::recursive_mutex> l(mutex);
    const uint64_t counters[] = {totalSmallGlassMilling, totalSmallGlassWhipping, totalSmallGlassCutting,
                                 totalBigGlassMilling, totalBigGlassWhipping, totalBigGlassCutting};
    const uint8_t index = uint8_t(function + 3 * size);
    return index < 6 ? counters[index] : 0;
}
uint64_t WorkingTimer::getTotalGlassClean() { std::lock_guard<std::recursive_mutex> l(mutex); return totalGlassClean; }
double WorkingTimer::getMaxTemperature() { std::lock_guard<std::recursive_mutex> l(mutex); return maxTemperature; }
double WorkingTimer::getMaxAbsorption() { std::lock_guard<std::recursive_mutex> l(mutex); return maxAbsorption; }
uint64_t WorkingTimer::getRevisionPortion() { std::lock_guard<std::recursive_mutex> l(mutex); return revisionPortion; }
uint64_t WorkingTimer::getRevisionDate() { std::lock_guard<std::recursive_mutex> l(mutex); return revisionDate; }
// True only after load() has run to its end.
bool WorkingTimer::isLoaded() { std::lock_guard<std::recursive_mutex> l(mutex); return WorkingTimerLoaded; }
