#include "errormanager.h"

#include "filecalls.h"
#include "storeio.h"
#include "targetroot.h"
#include "utils.h"
#include "vars.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDebug>
#include <QFile>
#include <QTextStream>
#include <QtEndian>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const char *const countersFile = "/home/root/error";
const char *const detailsFile = "/home/root/error_details";
const char *const limitsFile = "/home/root/error.csv";
const int detailRecordSize = 16;
const int counterRecordSize = 6;
const unsigned int countCap = 65500;
const uint8_t maxReportedCode = 0x7F;

struct ErrorRow
{
    const char *title;
    const char *description; // nullptr: the title alone
    unsigned char maxConsecutive;
    unsigned char signalLimit;
};

const ErrorRow errorRows[] = {
    {QT_TRANSLATE_NOOP("MainWindow", "TECNICAL PROBLEM, CONTACT THE ASSISTANCE"), nullptr, 0, 0},
    {QT_TRANSLATE_NOOP("MainWindow", "ERROR 1"), QT_TRANSLATE_NOOP("MainWindow", "Description E1"), 25, 5},
    {QT_TRANSLATE_NOOP("MainWindow", "ERROR 2"), QT_TRANSLATE_NOOP("MainWindow", "Description E2"), 0, 0},
    {QT_TRANSLATE_NOOP("MainWindow", "ERROR 3"), QT_TRANSLATE_NOOP("MainWindow", "Description E3"), 0, 0},
    {QT_TRANSLATE_NOOP("MainWindow", "ERROR 4"), QT_TRANSLATE_NOOP("MainWindow", "Description E4"), 0, 0},
    {QT_TRANSLATE_NOOP("MainWindow", "ERROR 5"), QT_TRANSLATE_NOOP("MainWindow", "Description E5"), 25, 5},
    {QT_TRANSLATE_NOOP("MainWindow", "ERROR 6"), QT_TRANSLATE_NOOP("MainWindow", "Description E6"), 25, 5},
    {QT_TRANSLATE_NOOP("MainWindow", "ERROR 7"), QT_TRANSLATE_NOOP("MainWindow", "Description E7"), 0, 0},
    {QT_TRANSLATE_NOOP("MainWindow", "ERROR 8"), QT_TRANSLATE_NOOP("MainWindow", "Description E8"), 0, 0},
    {QT_TRANSLATE_NOOP("MainWindow", "ERROR 9"), QT_TRANSLATE_NOOP("MainWindow", "Description E9"), 0, 0},
    {QT_TRANSLATE_NOOP("MainWindow", "ERROR 10"), QT_TRANSLATE_NOOP("MainWindow", "Description E10"), 0, 0},
    {QT_TRANSLATE_NOOP("MainWindow", "ERROR 11"), QT_TRANSLATE_NOOP("MainWindow", "Description E11"), 0, 0},
    {QT_TRANSLATE_NOOP("MainWindow", "ERROR 12"), QT_TRANSLATE_NOOP("MainWindow", "Description E12"), 0, 0},
    {QT_TRANSLATE_NOOP("MainWindow", "ERROR 13"), QT_TRANSLATE_NOOP("MainWindow", "Description E13"), 0, 0},
};
const int errorRowCount = int(sizeof errorRows / sizeof errorRows[0]);

// The counters file: the flag byte (0 or 1), then for each code its
// consecutive and total counts, each within the cap and the consecutive count
// never above the total. A file of an older, shorter table holds fewer codes;
// a file cut inside a code gives the codes it holds whole (*cut set), the rest
// stay 0. False for any other form (a damaged file).
bool readCounters(const QByteArray &data, size_t tableCodes, bool *fatal, std::vector<uint16_t> *consecutive,
                  std::vector<uint32_t> *totals, bool *cut)
{
    if (data.isEmpty())
        return false;
    const int codes = (data.size() - 1) / counterRecordSize;
    *cut = (data.size() - 1) % counterRecordSize != 0;
    // Bytes beyond the table's last code: not a file this table wrote.
    if (size_t(codes) > tableCodes || (*cut && size_t(codes) >= tableCodes))
        return false;
    QDataStream in(data);
    prepareStoreStream(in);
    quint8 flag = 0;
    in >> flag;
    if (flag > 1)
        return false;
    *fatal = flag == 1;
    for (int c = 0; c < codes; ++c) {
        quint16 count = 0;
        quint32 total = 0;
        in >> count >> total;
        if (total > countCap || count > total)
            return false;
        consecutive->push_back(count);
        totals->push_back(total);
    }
    return in.status() == QDataStream::Ok;
}

// One detail record as a writer makes it: a time that is no negative second
// and a code the controller can report (1 to 127, its 7 bits; codes the table
// does not name are exported without text).
bool detailRecordValid(const char *record)
{
    const uint8_t code = uint8_t(record[8]);
    return (record[0] & 0x80) == 0 && code != ERROR_NONE && code <= maxReportedCode;
}

// The detail records whole, each valid. A cut last record is left out, not
// refused.
bool detailsReadable(const QByteArray &data)
{
    for (int at = 0; at + detailRecordSize <= data.size(); at += detailRecordSize)
        if (!detailRecordValid(data.constData() + at))
            return false;
    return true;
}

// Records read or written at a time: 64 KiB.
const qint64 detailsPiece = 4096;

// Reads `size` bytes at `offset`; false (errno set) on an error or when the
// file ends before them.
bool readAt(int fd, char *to, qint64 size, qint64 offset)
{
    qint64 got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, to + got, size_t(size - got), off_t(offset + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        got += n;
    }
    return true;
}

// The details file opened to be read in pieces: the whole records it held
// when it was opened (a record appended meanwhile lies beyond them, and a
// record cut at the end is left out).
class DetailsFile
{
public:
    DetailsFile() = default;
    DetailsFile(const DetailsFile &) = delete;
    DetailsFile &operator=(const DetailsFile &) = delete;
    ~DetailsFile()
    {
        if (fd >= 0)
            ::close(fd);
    }

    // False (errno set) when no regular file is there or it cannot be opened.
    // The open never waits (nor does a read of the regular file it takes).
    bool open()
    {
        const QByteArray name = QFile::encodeName(targetPath(QString(detailsFile)));
        fd = fileCalls().open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
        if (fd < 0)
            return false;
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            fd = -1;
            errno = ENOENT;
            return false;
        }
        whole = qint64(st.st_size) - qint64(st.st_size) % detailRecordSize;
        return true;
    }
    qint64 size() const { return qint64(st.st_size); }
    qint64 records() const { return whole / detailRecordSize; }
    bool sameFile(uint64_t device, uint64_t inode) const
    {
        return uint64_t(st.st_dev) == device && uint64_t(st.st_ino) == inode;
    }
    // The next up to `count` records; empty at the end. False (errno set) on a
    // read error.
    bool read(QByteArray *piece, qint64 count = detailsPiece)
    {
        const qint64 size = qMin(whole - at, count * detailRecordSize);
        piece->resize(int(size));
        if (!readAt(fd, piece->data(), size, at))
            return false;
        at += size;
        return true;
    }

    struct stat st = {};

private:
    int fd = -1;
    qint64 whole = 0;
    qint64 at = 0;
};

// How an append to the details file went.
enum class Append {
    Done,
    Failed,  // nothing written: the file is as it was
    Damaged, // not a details file, or it cannot be read: to be kept aside
    Whole,   // no regular file of its own there: to be written whole
};

// Writes all of `data` at the file's offset through the file calls; false
// (errno set) on an error or a full disk.
bool writeAllTo(FileCalls &io, int fd, const char *p, size_t left)
{
    while (left > 0) {
        const ssize_t n = io.write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    return true;
}

// Writes the details file anew, its records and `record` after them, read and
// written in pieces: for a file that has a second name (a copy kept aside is
// that very file), which an append would change as well.
Append rewriteDetails(const QByteArray &record)
{
    DetailsFile file;
    if (!file.open())
        return Append::Damaged;
    bool damaged = false;
    bool done = false;
    auto next = [&](QByteArray *piece) {
        if (done) {
            piece->clear();
            return true;
        }
        if (!file.read(piece)) {
            damaged = true;
            return false;
        }
        if (piece->isEmpty()) {
            *piece = record;
            done = true;
            return true;
        }
        damaged = !detailsReadable(*piece);
        return !damaged;
    };
    if (writeFileReplacingInPieces(QString(detailsFile), next))
        return Append::Done;
    return damaged ? Append::Damaged : Append::Failed;
}

// Appends `record` after the last whole record of the details file, in place.
// The first and the last whole records tell at once a file that is not one of
// details (loadListError checks every record); a file that holds them is not
// read further. Should the write or its fsync fail, the file is put back as it
// was, a cut record at its end included.
Append appendDetail(const QByteArray &record)
{
    const QByteArray name = QFile::encodeName(targetPath(QString(detailsFile)));
    struct stat st;
    if (::lstat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return Append::Whole;
    if (st.st_nlink != 1)
        return rewriteDetails(record);
    FileCalls &io = fileCalls();
    const int fd = io.open(name.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
    if (fd < 0) {
        if (errno == ENOENT || errno == ELOOP)
            return Append::Whole;
        qDebug() << "Errori: file" << detailsFile << "non aperto:" << strerror(errno);
        return Append::Failed;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        io.close(fd);
        return Append::Whole;
    }
    if (st.st_nlink != 1) {
        io.close(fd);
        return rewriteDetails(record);
    }
    const qint64 size = qint64(st.st_size);
    const qint64 whole = size - size % detailRecordSize;
    const qint64 tailSize = size - whole;
    char first[detailRecordSize];
    char last[detailRecordSize];
    char tail[detailRecordSize];
    if ((whole > 0 && (!readAt(fd, first, detailRecordSize, 0) ||
                       !readAt(fd, last, detailRecordSize, whole - detailRecordSize) ||
                       !detailRecordValid(first) || !detailRecordValid(last))) ||
        !readAt(fd, tail, tailSize, whole)) {
        io.close(fd);
        return Append::Damaged;
    }
    bool ok = ::lseek(fd, off_t(whole), SEEK_SET) == off_t(whole) &&
              writeAllTo(io, fd, record.constData(), size_t(record.size())) && io.fsync(fd) == 0;
    if (!ok) {
        const int e = errno;
        qDebug() << "Errori: record non aggiunto a" << detailsFile << ":" << strerror(e);
        bool back = true;
        if (tailSize > 0)
            back = ::pwrite(fd, tail, size_t(tailSize), off_t(whole)) == ssize_t(tailSize);
        back = ::ftruncate(fd, off_t(size)) == 0 && back;
        ::fsync(fd);
        if (!back)
            qDebug() << "Errori: file" << detailsFile << "non rimesso com'era";
    }
    io.close(fd);
    return ok ? Append::Done : Append::Failed;
}

// One piece of an error text in the current language. The home window's
// context first; language files made for the machine hold these texts in the
// general context, so a piece without a translation there is looked up there.
QString errorText(const char *source)
{
    return translateInFirst({"MainWindow", "QObject"}, source);
}

QString rowText(const ErrorRow &row)
{
    QString text = errorText(row.title);
    if (row.description)
        text += QStringLiteral("\n") + errorText(row.description);
    return text;
}

// A field of the error export as a spreadsheet reads it: one that holds a line
// break, the separator or a quote goes in quotes, each quote in it doubled, so
// a record stays one row; any other field is written as it is.
QString csvField(const QString &text)
{
    for (const QChar c : text)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char(';') || c == QLatin1Char('"')) {
            QString quoted = text;
            quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            return QLatin1Char('"') + quoted + QLatin1Char('"');
        }
    return text;
}
} // namespace

ErrorManager::ErrorManager() = default;

void ErrorManager::buildErrorTable()
{
    bool fresh = false;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        fresh = listError.empty();
        if (fresh) {
            for (const ErrorRow &row : errorRows)
                addError(rowText(row), QString(), row.maxConsecutive, row.signalLimit);
        } else {
            for (int code = 0; code < errorRowCount && size_t(code) < listError.size(); ++code)
                listError[size_t(code)] = rowText(errorRows[code]);
        }
    }
    if (fresh)
        loadData();
}

void ErrorManager::addError(QString name, QString resource, unsigned char maxConsecutive, unsigned char signalLimit)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    listError.push_back(name);
    listResoruce.push_back(resource);
    maxConsecutiveError.push_back(maxConsecutive);
    maxConsecutiveErrorSignalLimit.push_back(signalLimit);
    actualConsecutiveError.push_back(0);
    totalError.push_back(0);
}

void ErrorManager::resetState()
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    actualErrorCode = 0;
    previousErrorCode = 0;
}

void ErrorManager::setErrorCode(unsigned char code)
{
    uint64_t time = 0;
    bool counted = false;
    {
        // The code and its count in one step: the message closing meanwhile
        // must not clear a code before it was counted.
        std::lock_guard<std::recursive_mutex> lock(mutex);
        actualErrorCode = code;
        counted = countActiveCode(&time);
    }
    if (counted)
        saveCount(time, code);
}

void ErrorManager::setErrorBit(bool active)
{
    if (active)
        return;
    std::lock_guard<std::recursive_mutex> lock(mutex);
    errorEdgeArmed = true;
}

void ErrorManager::update_error_count()
{
    uint64_t time = 0;
    bool counted = false;
    uint8_t code = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        code = actualErrorCode;
        counted = countActiveCode(&time);
    }
    if (counted)
        saveCount(time, code);
}

bool ErrorManager::countActiveCode(uint64_t *time)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    count_active = true;
    const uint8_t code = actualErrorCode;
    if (code == ERROR_NONE) {
        count_active = false;
        return false;
    }
    // The controller repeats its code at every poll while its error bit stays
    // set: only a new rise of the bit or another code is a new error.
    const bool repeated = !errorEdgeArmed && code == lastReportedCode;
    lastReportedCode = code;
    errorEdgeArmed = false;
    if (repeated || !inTable(code) || !ErrorCount_ToDo()) {
        count_active = false;
        return false;
    }
    if (actualConsecutiveError[code] < countCap)
        actualConsecutiveError[code]++;
    if (totalError[code] < countCap)
        totalError[code]++;
    const time_t now = storeNow();
    lastErrorNotification = uint64_t(now) + 60;
    *time = uint64_t(now);
    count_active = false;
    return true;
}

void ErrorManager::saveCount(uint64_t time, uint8_t code)
{
    // Counted on the link thread: both files are written at once, their sync
    // only asked for, so the polls never wait for the disk.
    const bool recorded = appendSingleError(time, code);
    if (writeCountersFile() || recorded)
        requestSyncCommand();
}

bool ErrorManager::ErrorCount_ToDo()
{
    std::atomic<bool> *once = nullptr;
    const uint8_t code = actualErrorCode;
    switch (code) {
    case ERROR_E2: once = &error_2_onetime; break;
    case ERROR_E8: once = &error_8_onetime; break;
    case ERROR_E9: once = &error_9_onetime; break;
    default: return true;
    }
    if (!once->exchange(true)) {
        qDebug().noquote() << QString(" **** ERRORE %1 -> REGISTRATO **** ").arg(code);
        return true;
    }
    qDebug().noquote() << QString(" **** ERRORE %1 -> GIA' PRESENTATO **** ").arg(code);
    return false;
}

bool ErrorManager::Error_ToShow()
{
    if (errorshow_onetime.exchange(true)) {
        qDebug().noquote() << " **** ERRORE -> GIA MOSTRATO  **** ";
        return false;
    }
    qDebug().noquote() << " **** ERRORE -> MAI MOSTRATO  **** ";
    return true;
}

QString ErrorManager::errorMessage(unsigned char code)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    // Codes the table does not hold show its first row.
    if (!inTable(code))
        return listError.empty() ? rowText(errorRows[0]) : listError[0];
    QString message = listError[code];
    if (maxConsecutiveError[code] != 0)
        message += QString("\n%1 / %2").arg(actualConsecutiveError[code]).arg(maxConsecutiveError[code]);
    return message;
}

bool ErrorManager::displayError()
{
    // The lock is never held across a file write: the timer waits at most for
    // a count in memory.
    std::unique_lock<std::recursive_mutex> lock(mutex);
    if (count_active)
        return fatalError;
    if (!hardwareMachineError)
        errorEdgeArmed = true;
    const uint8_t code = actualErrorCode;
    if (code == ERROR_NONE)
        return fatalError;
    if (!Error_ToShow()) {
        qDebug().noquote() << "ERROR MANAGER :  Non vado a visualizzare l'errore perchè già visualizzato";
        return fatalError;
    }
    qDebug().noquote() << "ERROR MANAGER :  vado a visualizzare l'errore";
    errorDisplayed = true;
    ErrorWindowFlag = true;
    qDebug().noquote() << "ERROR MANAGER : imposto  ErrorWindowFlag : " << "true";
    const QString message = errorMessage(code);
    const QString resource = inTable(code) ? listResoruce[code] : QString();
    // The message is modal: the link thread must be able to count meanwhile.
    lock.unlock();
    DisplayError(message, resource, true, true, false);
    lock.lock();
    errorDisplayed = false;
    actualErrorCode = 0;
    return fatalError;
}

bool ErrorManager::errorPresence()
{
    return actualErrorCode != 0 && errorDisplayed;
}

void ErrorManager::displayErrorSignal()
{
}

void ErrorManager::resetConsecutiveError()
{
    if (!advancedUserEnabled)
        return;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        fatalError = false;
        for (auto &count : actualConsecutiveError)
            count = 0;
        if (costructorEnable) {
            for (auto &count : totalError)
                count = 0;
        }
    }
    saveData();
}

std::vector<QString> ErrorManager::getListError()
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    return listError;
}

std::vector<unsigned int> ErrorManager::getErrorOccunrnce()
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    return std::vector<unsigned int>(totalError.begin(), totalError.end());
}

std::vector<unsigned short> ErrorManager::getActualError()
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    return std::vector<unsigned short>(actualConsecutiveError.begin(), actualConsecutiveError.end());
}

bool ErrorManager::isFatalError()
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    return fatalError;
}

size_t ErrorManager::detailCount()
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    return size_t(detailRecords);
}

void ErrorManager::loadData()
{
    // The files are read before the table is locked; the writer lock keeps a
    // save from replacing the counters file between its read and its keeping aside.
    std::lock_guard<std::mutex> writer(writeMutex);

    QStringList fields;
    QFile limits;
    const bool limitsRead = openStoreFile(limits, QString(limitsFile), true);
    if (limitsRead) {
        QTextStream in(&limits);
        while (!in.atEnd())
            fields += in.readLine().split(QLatin1Char(','));
    } else {
        qDebug() << "Could not open" << limitsFile;
    }

    QByteArray data;
    const bool countersRead = readWholeFile(QString(countersFile), &data);
    if (!countersRead) // a file there that cannot be read was kept aside
        qDebug() << "Could not open " << countersFile;

    std::unique_lock<std::recursive_mutex> lock(mutex);
    if (limitsRead) {
        for (size_t code = 1; code < listError.size() && int(code) <= fields.size(); ++code) {
            const uint16_t value = uint16_t(fields[int(code) - 1].trimmed().toInt());
            maxConsecutiveError[code] = value;
            maxConsecutiveErrorSignalLimit[code] = value;
        }
        if (!listError.empty()) {
            maxConsecutiveError[0] = 0;
            maxConsecutiveErrorSignalLimit[0] = 0;
        }
    }
    if (!countersRead)
        return;
    // One flag byte, then six bytes per code; a file of an older, shorter
    // table leaves the codes it does not reach at 0.
    bool fatal = false;
    bool cut = false;
    std::vector<uint16_t> consecutive;
    std::vector<uint32_t> totals;
    if (!readCounters(data, listError.size(), &fatal, &consecutive, &totals, &cut)) {
        qDebug() << "Errori: file" << countersFile << "danneggiato (" << data.size() << "byte), ignorato";
        if (!data.isEmpty())
            keepDamagedStore(QString(countersFile));
        return;
    }
    fatalError = fatal;
    for (size_t c = 0; c < consecutive.size(); ++c) {
        actualConsecutiveError[c] = consecutive[c];
        totalError[c] = totals[c];
    }
    qDebug().noquote() << "--- Caricamento Errori ---";
    qDebug().noquote() << "FATALE ? : " << (fatalError ? "true" : "false");
    for (size_t c = 0; c < listError.size(); ++c)
        qDebug().noquote() << QString("Errore %1 : consecutivi %2 totali %3")
                                  .arg(c).arg(actualConsecutiveError[c]).arg(totalError[c]);
    qDebug().noquote() << "caricati dati da files errore";
    if (!cut)
        return;
    // Its whole codes count: the file as it was found is kept aside, and the
    // counts are written back at once as the whole file, so the next start
    // reads them even when nothing is counted before it.
    qDebug() << "Errori: file" << countersFile << "tagliato (" << data.size() << "byte): letti"
             << consecutive.size() << "codici completi, gli altri a 0";
    const QByteArray whole = countersBytes();
    lock.unlock();
    if (keepDamagedStore(QString(countersFile), KeptStore::InUse).isEmpty() || !writeCounters(whole))
        qDebug() << "Errori: file" << countersFile << "non riscritto";
    else
        requestSyncCommand(); // the start-up does not wait for it
}

bool ErrorManager::saveData()
{
    if (!writeCountersFile())
        return false;
    runSyncCommand();
    return true;
}

bool ErrorManager::writeCountersFile()
{
    // One save at a time; each copies the counters after it got its turn, so
    // the last save writes the latest counters. The table stays free while the
    // file is written, and neither lock is held across its sync.
    std::lock_guard<std::mutex> writer(writeMutex);
    return writeCounters(countersBytes());
}

QByteArray ErrorManager::countersBytes()
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    prepareStoreStream(out);
    out << fatalError;
    for (size_t c = 0; c < listError.size(); ++c)
        out << qint16(actualConsecutiveError[c]) << qint32(totalError[c]);
    qDebug().noquote() << "--- Aggiornamento Errori ---";
    qDebug().noquote() << "FATALE ? : " << (fatalError ? "true" : "false");
    for (size_t c = 0; c < listError.size(); ++c)
        qDebug().noquote() << QString("Errore %1 : consecutivi %2 totali %3")
                                  .arg(c).arg(actualConsecutiveError[c]).arg(totalError[c]);
    return data;
}

bool ErrorManager::writeCounters(const QByteArray &data)
{
    if (!writeFileReplacing(QString(countersFile), data)) {
        qDebug() << "Could not open " << countersFile;
        return false;
    }
    qDebug().noquote() << "Errori Aggiornati";
    return true;
}

bool ErrorManager::saveSigleError(unsigned long long time, unsigned char code)
{
    if (!appendSingleError(time, code))
        return false;
    runSyncCommand();
    return true;
}

bool ErrorManager::appendSingleError(uint64_t time, uint8_t code)
{
    // The record holds the job context as it is now; the table itself is not
    // touched, so only the writer lock is taken.
    QByteArray record;
    {
        QDataStream out(&record, QIODevice::WriteOnly);
        prepareStoreStream(out);
        out << qint64(time) << qint8(code) << qint8(actualFunc) << qint8(actualDir) << qint8(actualCutSpeed)
            << qint8(actualImmSpeed) << qint8(actualPortion) << qint8(actualPortionWorked) << qint8(actualPression);
    }
    std::lock_guard<std::mutex> writer(writeMutex);
    QByteArray data;
    switch (appendDetail(record)) {
    case Append::Done:
        return true;
    case Append::Failed:
        return false;
    case Append::Damaged:
        qDebug() << "Errori: file" << detailsFile << "danneggiato, ne inizio uno nuovo";
        if (keepDamagedStore(QString(detailsFile)).isEmpty())
            return false;
        break;
    case Append::Whole:
        // Missing, a link or not a file: written whole, as small as a new
        // file is (a file there that cannot be read is kept aside).
        readWholeFile(QString(detailsFile), &data);
        if (!detailsReadable(data)) {
            qDebug() << "Errori: file" << detailsFile << "danneggiato, ne inizio uno nuovo";
            if (keepDamagedStore(QString(detailsFile)).isEmpty())
                return false;
            data.clear();
        }
        // A cut-off record at the end would shift every record after it.
        data.truncate(data.size() - data.size() % detailRecordSize);
        break;
    }
    data += record;
    return writeFileReplacing(QString(detailsFile), data);
}

void ErrorManager::loadListError()
{
    // Anything but a regular file there goes aside: the file counts as missing.
    setAsideNonRegularStore(QString(detailsFile));
    DetailsFile file;
    if (!file.open()) {
        // There, but it cannot be opened: a copy is kept before anything
        // writes over it.
        const int e = errno;
        if (e != ENOENT && isRegularStoreFile(QString(detailsFile))) {
            qDebug().noquote() << "Store" << detailsFile << "non leggibile:" << strerror(e);
            keepDamagedStore(QString(detailsFile));
        }
        return;
    }
    if (file.size() % detailRecordSize != 0)
        qDebug() << "Errori: ultimo record di" << detailsFile << "incompleto, ignorato";
    // Read in pieces, every record checked; the first damaged one ends it.
    bool readable = true;
    for (QByteArray piece;;) {
        if (!file.read(&piece)) {
            qDebug().noquote() << "Store" << detailsFile << "non leggibile:" << strerror(errno);
            readable = false;
            break;
        }
        if (piece.isEmpty())
            break;
        if (!detailsReadable(piece)) {
            qDebug() << "Errori: file" << detailsFile << "danneggiato, ignorato";
            readable = false;
            break;
        }
    }
    if (!readable) {
        // Kept aside unless a save is under way (this screen does not wait
        // for the disk): the next reading keeps it. Only the file read is
        // kept, not one that replaced it meanwhile.
        std::unique_lock<std::mutex> writer(writeMutex, std::try_to_lock);
        struct stat now;
        if (writer.owns_lock() &&
            ::stat(QFile::encodeName(targetPath(QString(detailsFile))).constData(), &now) == 0 &&
            file.sameFile(uint64_t(now.st_dev), uint64_t(now.st_ino)))
            keepDamagedStore(QString(detailsFile));
    }
    std::lock_guard<std::recursive_mutex> lock(mutex);
    detailRecords = readable ? uint64_t(file.records()) : 0;
    detailsDevice = uint64_t(file.st.st_dev);
    detailsInode = uint64_t(file.st.st_ino);
}

bool ErrorManager::listErrorToCSV()
{
    const time_t now = storeNow();
    if (!usbMount)
        return false;
    const QString path = "/mnt/usb-memory/error_details_" + localTimeText(now, "%Y-%m-%d") + ".csv";

    QString text;
    text += csvField("SN: " + QString::fromStdString(getSerialNumber())) + "\n";
    text += "TOTAL ERROR\n";
    text += "Error Name;Error Tot.;Error Att.\n";
    std::vector<QByteArray> names;
    uint64_t records = 0;
    uint64_t device = 0;
    uint64_t inode = 0;
    {
        // The totals under the lock; the rows are written to the stick outside it.
        std::lock_guard<std::recursive_mutex> lock(mutex);
        for (size_t code = 1; code < listError.size(); ++code)
            text += csvField(listError[code]) + QLatin1Char(';') + QString::number(totalError[code]) +
                    QLatin1Char(';') + QString::number(actualConsecutiveError[code]) + QLatin1Char('\n');
        for (const QString &name : listError)
            names.push_back(csvField(name).toUtf8());
        records = detailRecords;
        device = detailsDevice;
        inode = detailsInode;
    }
    text += "\nError Dettails\n";
    text += QString::fromUtf8("Date;Error Name;Funzione;Direzione/Posizione;Velocità Taglio;Velocità Discesa;"
                              "Porzioni Richieste;Porzioni Lavorate;Pressione\n");

    // The records of the detail list, read again in pieces: the file they came
    // from, which holds them still (it only grows at its end).
    DetailsFile file;
    if (records > 0 && (!file.open() || !file.sameFile(device, inode) || uint64_t(file.records()) < records)) {
        qDebug() << "Errori: file" << detailsFile << "non piu' quello letto, esportazione non scritta";
        return false;
    }
    const QByteArray head = text.toUtf8();
    bool headWritten = false;
    uint64_t left = records;
    auto next = [&](QByteArray *piece) {
        if (!headWritten) {
            *piece = head;
            headWritten = true;
            return true;
        }
        piece->clear();
        if (left == 0)
            return true;
        QByteArray raw;
        if (!file.read(&raw, qint64(qMin<uint64_t>(left, detailsPiece))) || raw.isEmpty())
            return false;
        for (int at = 0; at < raw.size(); at += detailRecordSize) {
            const char *r = raw.constData() + at;
            if (!detailRecordValid(r))
                return false;
            const qint64 time = qFromBigEndian<qint64>(r);
            const uint8_t code = uint8_t(r[8]);
            *piece += localTimeText(time_t(time), "%Y-%m-%d %H:%M:%S").toLatin1();
            *piece += ';';
            // A code the table does not name (the controller may report any of
            // its 127) is listed without text.
            if (code < names.size())
                *piece += names[code];
            for (int v = 9; v < detailRecordSize; ++v) {
                *piece += ';';
                *piece += QByteArray::number(uint8_t(r[v]));
            }
            *piece += '\n';
        }
        left -= uint64_t(raw.size() / detailRecordSize);
        return true;
    };
    return writeFileReplacingInPieces(path, next);
}

void ErrorDescriptionTranslate()
{
    qDebug().noquote() << "--> Carico la lista con la descrizione degli errori in lingua";
    ErrorDescription.clear();
    for (const ErrorRow &row : errorRows)
        ErrorDescription << rowText(row);
    qDebug().noquote() << "--> caricamento eseguito ";
}
