#ifndef UTILS_H
#define UTILS_H

// Free helpers shared by every part of the program: byte and hexadecimal forms,
// message dialogs, colours, scrolling labels, clock, backlight, serial number,
// reminder file, small configuration files and text helpers.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class ErrorMessage;
class QFile;
class QLabel;
class QPushButton;
class QWidget;

// ---- byte forms (big-endian; a string is one length byte and at most 255 bytes) ----
std::vector<unsigned char> toByteArray(unsigned short v);
std::vector<unsigned char> toByteArray(unsigned int v);
std::vector<unsigned char> toByteArray(int v);
std::vector<unsigned char> toByteArray(std::string s);
unsigned short uint16FromByteArray(std::vector<unsigned char> v, unsigned int *pos);
int int32FromByteArray(std::vector<unsigned char> v, unsigned int *pos);
unsigned int uint32FromByteArray(std::vector<unsigned char> v, unsigned int *pos);
std::string stringFromByteArray(std::vector<unsigned char> v, unsigned int *pos);

// ---- hexadecimal text ----
int char2int(char c);
void OctectStringToByte(const char *hex, char *out, int n);
void OctectStringToByte(const char *hex, unsigned char *out, int n);
void OctectStringToByte(const char *hex, std::string *out, int n);
void OctectStringToByte(const char *hex, std::vector<unsigned char> *out, int n);
void OctectStringToByte(std::string hex, std::vector<unsigned char> *out);
std::string ByteToOctectString(std::vector<unsigned char> bytes, int n);

// ---- message dialogs ----
// Error or information message; modal runs it and returns when it is closed.
// Returns the message shown without waiting (it deletes itself when closed),
// nullptr for a modal one.
ErrorMessage *DisplayError(QString message, QString image = QString(), bool modal = true, bool showOkButton = true,
                           bool imageLayout = false);
// `source` translated in the first of `contexts` whose language file holds it;
// `source` itself when none does.
QString translateInFirst(std::initializer_list<const char *> contexts, const char *source);
// Question; returns SubWindowReturnStatus (1 confirm, 0 cancel). An automatic
// close leaves the answer as it was before the call.
int DisplayDialogMsg(QString text, unsigned int autoCloseMs, bool singleButton, QString button0Text,
                     QString button1Text, QString image);
int DisplayDialogMsg(QString text);

// ---- colours ----
void changeColor(QWidget *w);
void changeColorTo(QWidget *w, QString from, QString to);

// ---- scrolling labels ----
void addRollingObject(QLabel *label, int maxLength);
void addRollingObject(QPushButton *button, int maxLength);
void removeRollingObject(QLabel *label);
void removeRollingObject(QPushButton *button);
// A registered widget leaves its list by itself when it is destroyed, so the
// lists never hold a dangling pointer.

// ---- clock, backlight, serial number ----
// Month 0..11 and year counted from 1900, as the clock keeps them. Both return
// false (after perror) when the clock cannot be used; saveToRtc refuses a date
// outside 2000..2099 or out of range.
bool saveToRtc(unsigned char day, unsigned char month, unsigned short year, unsigned char hour,
               unsigned char minute);
bool readToRtc(unsigned char *day, unsigned char *month, unsigned short *year, unsigned char *hour,
               unsigned char *minute);
void setBrightness(int level);
std::string loadSerialNumber();
// The serial-number text used when the serial-number file gives none.
const char *defaultSerialNumber();
// Writes "/home/root/info" and then makes the text the serial number in use;
// false, with the number in use and the file as they were, when it cannot be
// written.
bool saveSerialNumber(std::string text);

// ---- reminder file ----
struct date {
    uint8_t day;
    uint8_t month;
    uint16_t year;
    uint8_t hour;
    uint8_t minute;
};
enum warning { WRNG_FILTRO = 0 };
// False when the reminder file could not be written (it keeps its old records).
bool write_warning_reminder(date now, warning w);
// True (remind now) when there is no reminder for w, when now is at or past
// its date plus the interval, or when its date lies later than now.
bool check_warning_remainder(date now, warning w, date interval);

// ---- small configuration files ----
int loadRpmSpeedTable();
void loadCusotmColor();
void loadExtraSettings();

// ---- text helpers ----
double convertTemperature(unsigned char raw);
std::string doubleToString(double v);
QString timeToString(unsigned long long minutes);
// Writes one line, "<local date and time>;<text>", to the file prefix +
// today's date ("%Y-%m-%d") + suffix (a machine path), after the lines already
// there, or alone when overwrite is set. Note the order: file name parts first,
// then the text. The file is replaced whole through writeFileReplacing, so it
// holds the line entirely or not at all. False when it could not be written.
bool writeToTxtFile(std::string prefix, std::string suffix, std::string text, bool overwrite);
std::string replace(std::string s, std::string find, std::string with);
void fileSystemSync();
// The newest change second of the stored data: the latest of the three recipe
// indexes and the glass index.
unsigned int getLastUpdateDB();

// ---- store files ----
// Only regular files are stores: a directory, FIFO, device or socket at a store
// path counts as a missing file, and no store read can block on it. A store is
// read up to its bound (storeReadBound): a larger file is damaged and is never
// read whole.
// The largest size a file at the machine path may have to be read as a store,
// well above the largest its form holds.
qint64 storeReadBound(const QString &machinePath);
// Whether the machine path names a regular file.
bool isRegularStoreFile(const QString &machinePath);
// Opens the regular file at the machine path for reading into `file` (text
// mode when asked); false, with `file` closed and errno set, when it is missing,
// not a regular file, larger than its bound (EFBIG) or cannot be opened. The
// open itself never blocks.
bool openStoreFile(QFile &file, const QString &machinePath, bool text = false);
// Reads the whole regular file at the machine path; false (data untouched)
// when it is missing, not a regular file, larger than its bound or cannot be read.
bool readStoreFile(const QString &machinePath, QByteArray *data);
// How the program goes on with a store whose file it keeps a copy of.
enum class KeptStore {
    // Not read at all: the store's built-in state is used instead.
    Unread,
    // Read, in part or with entries left out, and what was read is in use.
    InUse,
};
// Keeps a store that could not be read (whole) aside, beside itself, as
// "<name>.damaged-<yyyyMMdd-HHmmss>", the second and later copies with
// "-<n>" after it, n counting the store's copies in the order they were made;
// at most three kept copies per store remain, the oldest made are removed
// (whatever the clock said when they were made; a kept folder only when it is
// empty). A regular file is kept as a hard link to itself, or as a copy where
// no link can be made, and stays at its path until its next save replaces it
// in one rename; a file already kept (the newest copy is that file, or holds
// its bytes) is not kept again. Where neither a link nor a copy can be made
// (no hard links on the file system and a read error under the copy, a full
// disk) an Unread store is moved aside with a rename, and its path stands
// empty until its next save; a store InUse stays where it is. A folder, FIFO,
// socket or device in place of the store is moved aside. One debug line names
// the kept copy. The kept copy's machine path; empty when nothing was there
// or nothing could be kept: the file then stays as it is and is owed a copy,
// and writeFileReplacing writes nothing over it until a copy can be kept (or
// another file, or none, stands at the path).
QString keepDamagedStore(const QString &machinePath, KeptStore use = KeptStore::Unread);
// A store's path that holds something other than a regular file (a folder,
// FIFO, socket or device) has it moved aside as keepDamagedStore does, so the
// store counts as missing and its next save writes a regular file. False only
// when such a thing stays at the path.
bool setAsideNonRegularStore(const QString &machinePath);

// The one writer of every file the program keeps or exports. Replaces the file
// at a machine path whole: a temporary file beside it is written, fsync'ed and
// renamed over it, then the folder is fsync'ed so the rename holds. False on any
// failure (a debug line names the failed call), in which case the file keeps its
// old content and no temporary file is left; should only the folder's fsync
// fail, the old content is put back. A cut at any moment leaves the old or the
// new file whole. The temporary file is the machine path workMachinePath when
// given, else the path with ".tmp" appended; whatever stands there is removed
// first (a folder is kept aside as keepDamagedStore does) and the file is made
// anew, never through a link. A folder, FIFO or socket at the
// path is first moved aside (setAsideNonRegularStore), except on the stick,
// which is the operator's (a folder there fails the write). A regular file at
// the path that cannot be read, or is larger than its bound, is kept aside
// (keepDamagedStore) before it is replaced; when it cannot be kept, nothing is
// written, and neither is anything over a file still owed a copy (see
// keepDamagedStore) that cannot be kept now. No folder is made: a write into a
// missing folder fails (the folders are made where the program sets them up),
// and so does a write under "/mnt/usb-memory" or "/mnt/mmc-memory" while the
// stick or the card is not mounted.
// Its system calls go through fileCalls() (filecalls.h).
bool writeFileReplacing(const QString &machinePath, const QByteArray &data,
                        const QString &workMachinePath = QString());
// The same, with the content made while it is written, so a large file is
// never held whole: `next` puts the next piece in *piece (empty at the end) and
// returns false when the content cannot be made, which fails the write as a
// failing disk would.
bool writeFileReplacingInPieces(const QString &machinePath, const std::function<bool(QByteArray *)> &next,
                                const QString &workMachinePath = QString());

#endif // UTILS_H
