#include "errormanager.h"

#include "storeio.h"
#include "targetroot.h"
#include "utils.h"
#include "vars.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDebug>
#include <QFile>
#include <QTextStream>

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

// The detail records whole: every one a time that is no negative second and a
// code the controller can report (1 to 127, its 7 bits; codes the table does
// not name are exported without text). A cut last record is left out, not
// refused.
bool detailsReadable(const QByteArray &data)
{
    for (int at = 0; at + detailRecordSize <= data.size(); at += detailRecordSize) {
        const uint8_t code = uint8_t(data.at(at + 8));
        if ((data.at(at) & 0x80) != 0 || code == ERROR_NONE || code > maxReportedCode)
            return false;
    }
    return true;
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
    saveSigleError(time, code);
    saveData();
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
    return errorListTime.size();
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
    if (keepDamagedStore(QString(countersFile)).isEmpty() || !writeCounters(whole))
        qDebug() << "Errori: file" << countersFile << "non riscritto";
}

bool ErrorManager::saveData()
{
    // One save at a time; each copies the counters after it got its turn, so
    // the last save writes the latest counters. The table stays free while the
    // file is written and synced.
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
    runSyncCommand();
    return true;
}

bool ErrorManager::saveSigleError(unsigned long long time, unsigned char code)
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
    readWholeFile(QString(detailsFile), &data); // a file there that cannot be read is kept aside
    if (!detailsReadable(data)) {
        qDebug() << "Errori: file" << detailsFile << "danneggiato, ne inizio uno nuovo";
        if (keepDamagedStore(QString(detailsFile)).isEmpty())
            return false;
        data.clear();
    }
    // A cut-off record at the end would shift every record after it.
    data.truncate(data.size() - data.size() % detailRecordSize);
    data += record;
    if (!writeFileReplacing(QString(detailsFile), data))
        return false;
    runSyncCommand();
    return true;
}

void ErrorManager::loadListError()
{
    QByteArray data;
    if (!readWholeFile(QString(detailsFile), &data))
        return;
    if (data.size() % detailRecordSize != 0)
        qDebug() << "Errori: ultimo record di" << detailsFile << "incompleto, ignorato";
    const bool readable = detailsReadable(data);
    if (!readable) {
        qDebug() << "Errori: file" << detailsFile << "danneggiato, ignorato";
        // Kept aside unless a save is under way: that one reads the file anew
        // and keeps it aside itself, and this screen does not wait for the disk.
        std::unique_lock<std::mutex> writer(writeMutex, std::try_to_lock);
        QByteArray now;
        if (writer.owns_lock() && readWholeFile(QString(detailsFile), &now) && now == data)
            keepDamagedStore(QString(detailsFile));
    }
    std::lock_guard<std::recursive_mutex> lock(mutex);
    for (auto *list : {&errorListCode, &errorListFunc, &errorListDir, &errorListCutSpeed, &errorListImmSpeed,
                       &errorListPortion, &errorListPortionWorked, &errorListPression})
        list->clear();
    errorListTime.clear();
    if (!readable)
        return;
    QDataStream in(data);
    prepareStoreStream(in);
    const int records = data.size() / detailRecordSize;
    for (int r = 0; r < records; ++r) {
        qint64 time = 0;
        quint8 v[8] = {};
        in >> time;
        for (quint8 &b : v)
            in >> b;
        errorListTime.push_back(uint64_t(time));
        errorListCode.push_back(v[0]);
        errorListFunc.push_back(v[1]);
        errorListDir.push_back(v[2]);
        errorListCutSpeed.push_back(v[3]);
        errorListImmSpeed.push_back(v[4]);
        errorListPortion.push_back(v[5]);
        errorListPortionWorked.push_back(v[6]);
        errorListPression.push_back(v[7]);
    }
}

bool ErrorManager::listErrorToCSV()
{
    const time_t now = storeNow();
    if (!usbMount)
        return false;
    const QString path = "/mnt/usb-memory/error_details_" + localTimeText(now, "%Y-%m-%d") + ".csv";

    QString text;
    text += "SN: " + QString::fromStdString(getSerialNumber()) + "\n";
    text += "TOTAL ERROR\n";
    text += "Error Name;Error Tot.;Error Att.\n";
    {
        // The text is built under the lock and written to the stick outside it.
        std::lock_guard<std::recursive_mutex> lock(mutex);
        for (size_t code = 1; code < listError.size(); ++code)
            text += QString("%1;%2;%3\n").arg(listError[code]).arg(totalError[code]).arg(actualConsecutiveError[code]);
        text += "\nError Dettails\n";
        text += QString::fromUtf8("Date;Error Name;Funzione;Direzione/Posizione;Velocità Taglio;Velocità Discesa;"
                                  "Porzioni Richieste;Porzioni Lavorate;Pressione\n");
        for (size_t r = 0; r < errorListTime.size(); ++r) {
            const uint8_t code = errorListCode[r];
            text += localTimeText(time_t(errorListTime[r]), "%Y-%m-%d %H:%M:%S") + ";";
            // A code the table does not name (the controller may report any of
            // its 127) is listed without text.
            if (inTable(code))
                text += listError[code];
            for (uint8_t v : {errorListFunc[r], errorListDir[r], errorListCutSpeed[r], errorListImmSpeed[r],
                              errorListPortion[r], errorListPortionWorked[r], errorListPression[r]})
                text += ";" + QString::number(v);
            text += "\n";
        }
    }
    return writeFileReplacing(path, text.toUtf8());
}

void ErrorDescriptionTranslate()
{
    qDebug().noquote() << "--> Carico la lista con la descrizione degli errori in lingua";
    ErrorDescription.clear();
    for (const ErrorRow &row : errorRows)
        ErrorDescription << rowText(row);
    qDebug().noquote() << "--> caricamento eseguito ";
}
