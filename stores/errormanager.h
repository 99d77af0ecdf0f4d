#ifndef ERRORMANAGER_H
#define ERRORMANAGER_H

// The controller error table: per code its text, picture, limits and counters,
// the counters file, the detail records and their export.
//
// The link thread hands every reported code to setErrorCode(); the home window's
// supervising timer shows the active error through displayError(). One lock
// guards the table and each change; a save copies what it stores under it and
// writes outside it, one writer at a time, then syncs with neither lock held,
// so no screen waits for the disk while an error is recorded.

#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

enum ErrorCode : unsigned char {
    ERROR_NONE = 0,
    ERROR_E1 = 1,
    ERROR_E2 = 2,
    ERROR_E3 = 3,
    ERROR_E4 = 4,
    ERROR_E5 = 5,
    ERROR_E6 = 6,
    ERROR_E7 = 7,
    ERROR_E8 = 8,
    ERROR_E9 = 9,
    ERROR_E10 = 10,
    ERROR_E11 = 11,
    ERROR_E12 = 12,
    ERROR_E13 = 13,
};

class ErrorManager : public QObject
{
    Q_OBJECT
public:
    ErrorManager();

    // Fills the table with codes 0 to 13 and loads limits and counters
    // (loadData). Called by main before the link thread starts, so a controller
    // error never meets an empty table, and again by the home window once the
    // language is known: a filled table then only takes the translated texts
    // and keeps its limits and counters.
    void buildErrorTable();

    void addError(QString name, QString resource, unsigned char maxConsecutive, unsigned char signalLimit);
    void resetState();
    void setErrorCode(unsigned char code);
    // The controller's error bit as the link thread last decoded it: a code is
    // counted once per rise of the bit (or change of code), not at every poll.
    void setErrorBit(bool active);
    void update_error_count();
    bool ErrorCount_ToDo();
    bool Error_ToShow();
    bool displayError();
    bool errorPresence();
    void displayErrorSignal();
    void resetConsecutiveError();

    std::vector<QString> getListError();
    std::vector<unsigned int> getErrorOccunrnce();
    std::vector<unsigned short> getActualError();

    void loadData();
    // Each false when its file could not be written (the file keeps its old
    // content); each waits for the "sync" after its file a few seconds at most
    // (runSyncCommand). A counters file cut inside a code gives the codes it holds
    // whole, the rest 0: a copy of it is kept aside and the counts are written
    // back at once as a whole file, so the next start reads them again (where
    // no copy can be kept, the cut file stays and takes no save until one can);
    // detail records hold codes 1 to 127.
    bool saveData();
    // Appends one detail record. The records are of one size, so the file is
    // never read whole for it: the record goes after the last whole one (over
    // a record cut at the end), and a failed write leaves the file as it was.
    bool saveSigleError(unsigned long long time, unsigned char code);
    // Reads the detail records in pieces, each checked, into the detail list:
    // the whole records the file held then (a damaged file gives none and is
    // kept aside). A missing file leaves the list as it was.
    void loadListError();
    // Writes the export to the USB stick, the records of the detail list read
    // again from the file in pieces; true only when the file was written with
    // every row.
    bool listErrorToCSV();

    // The text displayError shows for a code: its row, and "count / limit"
    // when the code has a consecutive limit; codes outside the table show row 0.
    QString errorMessage(unsigned char code);

    unsigned char getActualErrorCode() const { return actualErrorCode; }
    bool isFatalError();
    // The records of the detail list, as loadListError left it.
    size_t detailCount();

private:
    bool inTable(unsigned char code) const { return code < listError.size(); }
    // Counts the active code in memory (under the lock); true, with the time
    // of the count, when it is to be recorded in the files.
    bool countActiveCode(uint64_t *time);
    // The detail record and the counters of one counted error, written outside
    // the table's lock; their sync is only asked for (the link thread counts).
    void saveCount(uint64_t time, uint8_t code);
    // The counters file of the table as it is now (under the lock), and its
    // writer (with writeMutex held, the table's lock not held). No sync.
    QByteArray countersBytes();
    bool writeCounters(const QByteArray &data);
    // saveData and saveSigleError without their sync, each under writeMutex.
    bool writeCountersFile();
    bool appendSingleError(uint64_t time, uint8_t code);

    std::recursive_mutex mutex;
    // One file write at a time. Taken before `mutex`, never inside it.
    std::mutex writeMutex;

    std::atomic<bool> count_active{false};
    std::vector<QString> listError;
    std::vector<QString> listResoruce;
    uint64_t lastErrorNotification = 0;
    std::atomic<uint8_t> actualErrorCode{0};
    uint8_t previousErrorCode = 0;
    std::atomic<bool> errorDisplayed{false};
    bool fatalError = false;
    bool fatalErrorDisplayed = false;
    std::vector<uint16_t> maxConsecutiveError;
    std::vector<uint16_t> maxConsecutiveErrorSignalLimit;
    std::vector<uint16_t> actualConsecutiveError;
    std::vector<uint32_t> totalError;
    // The detail list: the first detailRecords records of the details file
    // loadListError read (its device and inode). The file only ever grows at
    // its end, so these records stay as they were read; the export reads them
    // again in pieces, and no history of any size is held in memory.
    uint64_t detailRecords = 0;
    uint64_t detailsDevice = 0;
    uint64_t detailsInode = 0;

    // Edge detection of repeated reports of one error.
    uint8_t lastReportedCode = 0;
    bool errorEdgeArmed = true;
};

// Rebuilds ErrorDescription with the error texts in the current language.
void ErrorDescriptionTranslate();

#endif // ERRORMANAGER_H
