#ifndef STOREIO_H
#define STOREIO_H

// File and clock helpers shared by the stores (files are replaced whole with
// writeFileReplacing of utils.h).

#include <QByteArray>
#include <QString>
#include <ctime>
#include <functional>

class QDataStream;

// Reads the whole file at the machine path; false when it is missing, not a
// regular file, larger than its bound or cannot be read (readStoreFile of
// utils.h). A folder, FIFO or socket at the path is first moved aside
// (setAsideNonRegularStore); a regular file there that cannot be read or is
// too large is kept aside (keepDamagedStore), so no save writes over it unread.
bool readWholeFile(const QString &machinePath, QByteArray *data);

// Puts a file back as it was before a change its index could not keep: the
// old bytes when it existed, else no file.
void putFileBack(const QString &machinePath, bool existed, const QByteArray &old);

// The shell command "sync" after a store was saved. It runs by name on a
// thread of its own, one run at a time, never under a store's lock; asks made
// while a run is under way are served together by the next run. A run is
// waited for at most syncLimitMs: one that takes longer (a card or stick that
// stops answering) is ended and logged, and the next run starts once it is over.
const int syncLimitMs = 5000;

// Asks for a run and returns at once: the link thread and the start-up never
// wait for the disk.
void requestSyncCommand();

// Asks for a run and waits until one begun after the ask has ended, at most
// syncLimitMs, and not at all while the run under way has outlived its limit;
// true when it ended in time.
bool runSyncCommand();

// Waits until every run asked for so far has ended, at most timeoutMs; true
// when none is left (tests wait so before they count the runs).
bool waitForSyncRuns(int timeoutMs);

// A QDataStream of the house form (version Qt_5_6, big-endian) on a byte array.
void prepareStoreStream(QDataStream &stream);

// Seconds since the epoch as the stores see them: time() unless a test has
// put its own clock in place.
time_t storeNow();
void setStoreClock(std::function<time_t()> clock);
void resetStoreClock();

// Local-time text of a second, strftime() form.
QString localTimeText(time_t t, const char *format);

#endif // STOREIO_H
