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

// Runs the shell command "sync" and waits for it.
void runSyncCommand();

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
