#include "utils.h"

#include "dialogmessage.h"
#include "errormessage.h"
#include "filecalls.h"
#include "glasselementslist.h"
#include "recipeelementlist.h"
#include "rtc.h"
#include "storeio.h"
#include "targetroot.h"
#include "textfitter.h"
#include "vars.h"

#include <QColor>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>
#include <QTextCodec>
#include <QTextStream>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

// ---------------------------------------------------------------- byte forms

std::vector<unsigned char> toByteArray(unsigned short v)
{
    return {static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v & 0xFF)};
}

std::vector<unsigned char> toByteArray(unsigned int v)
{
    return {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
            static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
}

std::vector<unsigned char> toByteArray(int v)
{
    return toByteArray(static_cast<unsigned int>(v));
}

std::vector<unsigned char> toByteArray(std::string s)
{
    const size_t len = std::min<size_t>(s.size(), 255);
    std::vector<unsigned char> out;
    out.reserve(len + 1);
    out.push_back(static_cast<unsigned char>(len));
    out.insert(out.end(), s.begin(), s.begin() + len);
    return out;
}

unsigned short uint16FromByteArray(std::vector<unsigned char> v, unsigned int *pos)
{
    const size_t p = *pos;
    if (p + 1 >= v.size())
        return 0;
    *pos += 2;
    return static_cast<unsigned short>((v[p] << 8) | v[p + 1]);
}

unsigned int uint32FromByteArray(std::vector<unsigned char> v, unsigned int *pos)
{
    const size_t p = *pos;
    if (p + 3 >= v.size())
        return 0;
    *pos += 4;
    return (static_cast<unsigned int>(v[p]) << 24) | (static_cast<unsigned int>(v[p + 1]) << 16) |
           (static_cast<unsigned int>(v[p + 2]) << 8) | static_cast<unsigned int>(v[p + 3]);
}

int int32FromByteArray(std::vector<unsigned char> v, unsigned int *pos)
{
    return static_cast<int>(uint32FromByteArray(std::move(v), pos));
}

std::string stringFromByteArray(std::vector<unsigned char> v, unsigned int *pos)
{
    if (static_cast<size_t>(*pos) >= v.size())
        return std::string();
    const size_t len = v[*pos];
    *pos += 1;
    const size_t p = *pos;
    if (p + len > v.size())
        return std::string();
    *pos += static_cast<unsigned int>(len);
    return std::string(v.begin() + p, v.begin() + p + len);
}

// ---------------------------------------------------------------- hexadecimal text

int char2int(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return 0;
}

namespace {
// Calls put(byte) for each of the first n pairs of hex; stops early at the end
// of a terminated text rather than reading past it.
template <class Put> void hexPairs(const char *hex, int n, Put put)
{
    if (!hex)
        return;
    for (int i = 0; i < n; ++i) {
        const char hi = hex[2 * i];
        if (hi == '\0')
            return;
        const char lo = hex[2 * i + 1];
        if (lo == '\0')
            return;
        put(i, static_cast<unsigned char>(char2int(hi) * 16 + char2int(lo)));
    }
}
} // namespace

void OctectStringToByte(const char *hex, char *out, int n)
{
    hexPairs(hex, n, [out](int i, unsigned char b) { out[i] = static_cast<char>(b); });
}

void OctectStringToByte(const char *hex, unsigned char *out, int n)
{
    hexPairs(hex, n, [out](int i, unsigned char b) { out[i] = b; });
}

void OctectStringToByte(const char *hex, std::string *out, int n)
{
    hexPairs(hex, n, [out](int, unsigned char b) { out->push_back(static_cast<char>(b)); });
}

void OctectStringToByte(const char *hex, std::vector<unsigned char> *out, int n)
{
    hexPairs(hex, n, [out](int, unsigned char b) { out->push_back(b); });
}

void OctectStringToByte(std::string hex, std::vector<unsigned char> *out)
{
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out->push_back(static_cast<unsigned char>(char2int(hex[i]) * 16 + char2int(hex[i + 1])));
}

std::string ByteToOctectString(std::vector<unsigned char> bytes, int n)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    if (n < 1)
        return out;
    const size_t count = std::min(bytes.size(), static_cast<size_t>(n));
    out.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        out.push_back(digits[bytes[i] >> 4]);
        out.push_back(digits[bytes[i] & 0x0F]);
    }
    return out;
}

// ---------------------------------------------------------------- message dialogs

ErrorMessage *DisplayError(QString message, QString image, bool modal, bool showOkButton, bool imageLayout)
{
    ErrorMessage *dialog = new ErrorMessage(nullptr, image, showOkButton, imageLayout);
    dialog->setDisplayMessage(message);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (modal) {
        dialog->exec();
        return nullptr;
    }
    dialog->show();
    return dialog;
}

QString translateInFirst(std::initializer_list<const char *> contexts, const char *source)
{
    for (const char *context : contexts) {
        const QString text = QCoreApplication::translate(context, source);
        if (!text.isEmpty() && text != QLatin1String(source))
            return text;
    }
    return QString::fromLatin1(source);
}

int DisplayDialogMsg(QString text, unsigned int autoCloseMs, bool singleButton, QString button0Text,
                     QString button1Text, QString image)
{
    DialogMessage *dialog = new DialogMessage(nullptr, singleButton);
    if (image.isEmpty())
        dialog->setDisplayMessage(text);
    else if (button0Text.isEmpty())
        dialog->setDisplayMessage(text, image);
    else
        dialog->setDisplayMessage(text, image, button0Text, button1Text);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAutoClose(autoCloseMs);
    dialog->exec();
    return SubWindowReturnStatus ? 1 : 0;
}

int DisplayDialogMsg(QString text)
{
    return DisplayDialogMsg(text, 0, false, QString(), QString(), QString());
}

// ---------------------------------------------------------------- colours

void changeColor(QWidget *w)
{
    changeColorTo(w, QStringLiteral("rgba(126, 191, 255, 255)"), customColor);
}

void changeColorTo(QWidget *w, QString from, QString to)
{
    if (!w)
        return;
    QString style = w->styleSheet();
    if (!from.isEmpty())
        style.replace(from, to, Qt::CaseSensitive);
    w->setStyleSheet(style);
}

// ---------------------------------------------------------------- scrolling labels

namespace {
template <class W> void eraseAll(std::vector<W *> &list, QObject *gone)
{
    pthread_mutex_lock(&rollingObjectMutex);
    list.erase(std::remove_if(list.begin(), list.end(), [gone](W *w) { return static_cast<QObject *>(w) == gone; }),
               list.end());
    pthread_mutex_unlock(&rollingObjectMutex);
}

template <class W> void addRolling(std::vector<W *> &list, W *w, int maxLength)
{
    if (!w || w->text().length() <= maxLength)
        return;
    w->setText(w->text() + QStringLiteral("     "));
    TextFitter::setScrolling(w, true);
    pthread_mutex_lock(&rollingObjectMutex);
    list.push_back(w);
    pthread_mutex_unlock(&rollingObjectMutex);
    // A widget destroyed while still registered leaves the list with it.
    QObject::connect(w, &QObject::destroyed, [&list](QObject *gone) { eraseAll(list, gone); });
}

template <class W> void removeRolling(std::vector<W *> &list, W *w)
{
    auto it = std::find(list.begin(), list.end(), w);
    if (it == list.end())
        return;
    TextFitter::setScrolling(w, false);
    pthread_mutex_lock(&rollingObjectMutex);
    it = std::find(list.begin(), list.end(), w);
    if (it != list.end())
        list.erase(it);
    pthread_mutex_unlock(&rollingObjectMutex);
}
} // namespace

void addRollingObject(QLabel *label, int maxLength)
{
    addRolling(listRollingObject, label, maxLength);
}

void addRollingObject(QPushButton *button, int maxLength)
{
    addRolling(listRollingObjectButton, button, maxLength);
}

void removeRollingObject(QLabel *label)
{
    removeRolling(listRollingObject, label);
}

void removeRollingObject(QPushButton *button)
{
    removeRolling(listRollingObjectButton, button);
}

// ---------------------------------------------------------------- clock, backlight, serial number

bool saveToRtc(unsigned char day, unsigned char month, unsigned short year, unsigned char hour,
               unsigned char minute)
{
    // Year counted from 1900: the clock takes 2000..2099.
    if (year < 100 || year > 199 || month > 11 || day < 1 || day > 31 || hour > 23 || minute > 59) {
        errno = EINVAL;
        perror("/dev/rtc");
        return false;
    }
    const int fd = rtcOpen();
    if (fd < 0) {
        perror("/dev/rtc");
        return false;
    }
    struct rtc_time tm = {};
    tm.tm_sec = 0;
    tm.tm_min = minute;
    tm.tm_hour = hour;
    tm.tm_mday = day;
    tm.tm_mon = month;
    tm.tm_year = year;
    tm.tm_isdst = -1;
    const bool ok = rtcSet(fd, &tm) == 0;
    if (!ok)
        perror("ioctl");
    rtcClose(fd);
    requestSyncCommand();
    return ok;
}

bool readToRtc(unsigned char *day, unsigned char *month, unsigned short *year, unsigned char *hour,
               unsigned char *minute)
{
    const int fd = rtcOpen();
    if (fd < 0) {
        perror("/dev/rtc");
        return false;
    }
    struct rtc_time tm = {};
    const bool ok = rtcRead(fd, &tm) == 0;
    if (!ok)
        perror("ioctl");
    rtcClose(fd);
    if (!ok)
        return false;
    *day = static_cast<unsigned char>(tm.tm_mday);
    *month = static_cast<unsigned char>(tm.tm_mon);
    *year = static_cast<unsigned short>(tm.tm_year);
    *hour = static_cast<unsigned char>(tm.tm_hour);
    *minute = static_cast<unsigned char>(tm.tm_min);
    return true;
}

void setBrightness(int level)
{
    if (level < 5 || level > 100)
        return;
    QFile f(targetPath(QStringLiteral("/sys/class/backlight/backlight.8/brightness")));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(QByteArray::number(level));
    else
        qDebug() << "Could not open " << f.errorString();
    f.close();
    requestSyncCommand();
}

const char *defaultSerialNumber()
{
    return "FWYGXEZZBLP";
}

std::string loadSerialNumber()
{
    serviceEnable = false;
    costructorEnable = false;
    const char *const fallback = defaultSerialNumber();
    QFile f;
    setAsideNonRegularStore(QStringLiteral("/home/root/info"));
    if (!openStoreFile(f, QStringLiteral("/home/root/info")))
        return fallback;
    QByteArray line = f.readLine();
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    if (line.isEmpty())
        return fallback;
    return QString::fromUtf8(line).toStdString();
}

bool saveSerialNumber(std::string text)
{
    // The number in use changes only with the file, so both always agree.
    if (!writeFileReplacing(QStringLiteral("/home/root/info"), QByteArray::fromStdString(text)))
        return false;
    setSerialNumber(text);
    return true;
}

// ---------------------------------------------------------------- reminder file
//
// A record is six characters: minute, hour, day, month, 0 and year & 0xFF, each
// held as the character of that code point (UTF-8 in the file). Record i stands
// at character 6 * i. The reader takes the record by position, so every value
// (blank-like ones such as 9, 10 or 32 included) reads back as written.

namespace {
const int recordLength = 6;

// Length of an interval: a month counted as 30 days, a year as 12 such months.
unsigned long long intervalValue(const date &d)
{
    return static_cast<unsigned long long>(d.minute) * 60ULL + d.hour * 3600ULL + d.day * 86400ULL +
           d.month * 2592000ULL + d.year * 31104000ULL;
}

// Seconds of a calendar date (month 0..11, year counted from 1900) since the
// start of 1900, so that the last day of a month comes before the first of the
// next. Values out of range (read from a damaged file) still give a number.
unsigned long long calendarValue(const date &d)
{
    // Days from the civil date (proleptic Gregorian), with years starting in March.
    long long y = 1900LL + d.year;
    const long long m = d.month % 12 + 1;
    y -= m <= 2;
    const long long era = y / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d.day - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long long days = era * 146097 + doe - 693901; // 0 on 1 January 1900
    const long long seconds = days * 86400LL + d.hour * 3600LL + d.minute * 60LL;
    return seconds < 0 ? 0ULL : static_cast<unsigned long long>(seconds);
}

const char *const reminderPath = "/home/root/reminder";

// The reminder's text. `opened` when a regular file was read; `damaged` when
// a regular file is there that could not be read, holds bytes that are no
// UTF-8 or ends inside a record: such a file is kept aside before a rewrite.
QString readReminderText(bool *opened, bool *damaged = nullptr)
{
    const QString path = QString::fromLatin1(reminderPath);
    setAsideNonRegularStore(path);
    QByteArray bytes;
    *opened = readStoreFile(path, &bytes);
    if (damaged)
        *damaged = !*opened && isRegularStoreFile(path);
    if (!*opened)
        return QString();
    QTextCodec::ConverterState state;
    // With its size: the record holds a 0 character, where a plain conversion would stop.
    const QString text = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    if (damaged && (state.invalidChars > 0 || state.remainingChars > 0 || text.length() % recordLength != 0))
        *damaged = true;
    return text;
}
} // namespace

bool write_warning_reminder(date now, warning w)
{
    if (static_cast<int>(w) < 0)
        return false;
    QString record;
    record.append(QChar(static_cast<ushort>(now.minute)));
    record.append(QChar(static_cast<ushort>(now.hour)));
    record.append(QChar(static_cast<ushort>(now.day)));
    record.append(QChar(static_cast<ushort>(now.month)));
    record.append(QChar(static_cast<ushort>(0)));
    record.append(QChar(static_cast<ushort>(now.year & 0xFF)));

    bool opened = false;
    bool damaged = false;
    QString text = readReminderText(&opened, &damaged);
    if (damaged) {
        // Never written over unread: the file goes aside first, and the new
        // file holds the new record alone.
        qDebug() << "reminder danneggiato: conservato prima di riscriverlo";
        if (keepDamagedStore(QString::fromLatin1(reminderPath)).isEmpty()) {
            qDebug() << "reminder non salvato";
            return false;
        }
        text.clear();
    }
    const int at = static_cast<int>(w) * recordLength;
    // Keep the records before this one; positions not yet written are filled with "0".
    text = text.left(at);
    while (text.length() < at)
        text.append(QLatin1Char('0'));
    text.append(record);
    if (!writeFileReplacing(QString::fromLatin1(reminderPath), text.toUtf8(),
                            QStringLiteral("/home/root/reminder_rd"))) {
        qDebug() << "reminder non salvato";
        return false;
    }
    return true;
}

bool check_warning_remainder(date now, warning w, date interval)
{
    bool opened = false;
    const QString text = readReminderText(&opened);
    if (!opened || static_cast<int>(w) < 0)
        return true;
    const int at = static_cast<int>(w) * recordLength;
    if (text.length() < at + recordLength)
        return true;
    auto value = [&text, at](int i) -> unsigned {
        const ushort c = text.at(at + i).unicode();
        return c >= 256 ? 0u : c;
    };
    date stored;
    stored.minute = static_cast<uint8_t>(value(0));
    stored.hour = static_cast<uint8_t>(value(1));
    stored.day = static_cast<uint8_t>(value(2));
    stored.month = static_cast<uint8_t>(value(3));
    stored.year = static_cast<uint16_t>(value(4) * 256 + value(5));
    const unsigned long long nowValue = calendarValue(now);
    const unsigned long long storedValue = calendarValue(stored);
    // A date later than now (a clock set back after "remind later", or bytes
    // that read as a date far ahead) is due: it would otherwise silence the
    // warning until the clock reached it.
    if (storedValue > nowValue)
        return true;
    return nowValue >= storedValue + intervalValue(interval);
}

// ---------------------------------------------------------------- small configuration files

namespace {
// The lines of a text file without their line ends; false when it cannot be opened.
bool readLines(const QString &machinePath, QStringList *lines, QString *why = nullptr)
{
    QFile f;
    if (!openStoreFile(f, machinePath, true)) {
        if (why)
            *why = QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    QTextStream in(&f);
    while (!in.atEnd()) {
        QString line = in.readLine();
        while (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        lines->append(line);
    }
    return true;
}

// A colour a style sheet takes: rgb(r, g, b) or rgba(r, g, b, a) with
// components 0..255, or a "#" hexadecimal or named colour.
bool styleSheetColour(const QString &text)
{
    static const QRegularExpression rgb(
        QStringLiteral("^rgb(a?)\\(\\s*(\\d{1,3})\\s*,\\s*(\\d{1,3})\\s*,\\s*(\\d{1,3})\\s*(?:,\\s*(\\d{1,3})\\s*)?\\)$"));
    const QRegularExpressionMatch m = rgb.match(text.trimmed());
    if (!m.hasMatch())
        return QColor::isValidColor(text.trimmed());
    if (m.captured(1).isEmpty() == !m.captured(5).isEmpty())
        return false; // rgb takes three components, rgba four
    for (int i = 2; i <= 5; ++i)
        if (!m.captured(i).isEmpty() && m.captured(i).toInt() > 255)
            return false;
    return true;
}
} // namespace

int loadRpmSpeedTable()
{
    QStringList lines;
    QString why;
    if (!readLines(QStringLiteral("/home/root/rpmspeed.csv"), &lines, &why)) {
        qDebug() << "rpmspeed.csv non aperto:" << why;
        return 0;
    }
    QStringList fields;
    for (const QString &line : lines)
        fields.append(line.split(QLatin1Char(',')));
    if (fields.isEmpty()) {
        qDebug() << "rpmspeed.csv vuoto: tabella velocita' di default";
        return 0;
    }
    const int count = std::min(fields.size(), 20);
    for (int i = 0; i < count; ++i)
        rpmSpeedTable[i] = fields.at(i).trimmed().toInt();
    cutspeed_max = count - 1;
    return 0;
}

void loadCusotmColor()
{
    QStringList lines;
    QString why;
    if (!readLines(QStringLiteral("/home/root/color_settings"), &lines, &why)) {
        qDebug() << "color_settings non aperto:" << why;
        return;
    }
    QString colour;
    for (const QString &line : lines)
        if (!line.isEmpty())
            colour = line;
    if (colour.isEmpty())
        return;
    if (!styleSheetColour(colour)) {
        qDebug() << "color_settings: colore non valido" << colour.left(40) << ", resta il colore di serie";
        return;
    }
    customColor = colour;
}

void loadExtraSettings()
{
    QStringList lines;
    if (!readLines(QStringLiteral("/home/root/extra_settings"), &lines))
        return;
    for (const QString &line : lines) {
        if (line == QLatin1String("g"))
            portionMeasureUnit = 1;
        else if (line == QLatin1String("oz"))
            portionMeasureUnit = 2;
    }
}

// ---------------------------------------------------------------- text helpers

double convertTemperature(unsigned char raw)
{
    const double value = temperatureConversionTable[raw & 0x7F];
    qDebug() << "temperatura raw:" << raw << "->" << value;
    return value;
}

std::string doubleToString(double v)
{
    const int size = snprintf(nullptr, 0, "%f", v);
    std::string text(static_cast<size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        snprintf(&text[0], text.size() + 1, "%f", v);
    return text.substr(0, (v >= 10 && v < 100) ? 4 : 3);
}

QString timeToString(unsigned long long minutes)
{
    const unsigned long long m = minutes % 60;
    return QString::number(minutes / 60) + QLatin1Char(':') + (m < 10 ? QStringLiteral("0") : QString()) +
           QString::number(m);
}

bool writeToTxtFile(std::string prefix, std::string suffix, std::string text, bool overwrite)
{
    const time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    char day[16];
    char stamp[32];
    strftime(day, sizeof day, "%Y-%m-%d", &local);
    strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);

    // The file grows by replacing it whole with the line added: a cut leaves
    // the file as it was before the line or with all of it, never a part.
    const QString machinePath = QString::fromStdString(prefix + day + suffix);
    QByteArray content;
    if (!overwrite) {
        if (isRegularStoreFile(machinePath) && !readStoreFile(machinePath, &content)) {
            qDebug() << "writeToTxtFile: lettura fallita" << machinePath;
            return false;
        }
    }
    content += QByteArray(stamp) + ';' + QByteArray::fromStdString(text) + '\n';
    return writeFileReplacing(machinePath, content);
}

std::string replace(std::string s, std::string find, std::string with)
{
    if (find.empty())
        return s;
    const size_t at = s.find(find);
    if (at != std::string::npos)
        s.replace(at, find.size(), with);
    return s;
}

void fileSystemSync()
{
    // Waited for a few seconds at most: a stick or card that stops answering
    // leaves its flush running on its own thread (see runSyncCommand).
    runSyncCommand();
}

unsigned int getLastUpdateDB()
{
    unsigned int newest = 0;
    for (RecipeElementList *recipes : {recipesMillingList, recipesCuttingList, recipesWhippingList})
        if (recipes)
            newest = qMax(newest, recipes->getLastUpdate());
    if (glassList)
        newest = qMax(newest, glassList->getLastUpdate());
    return newest;
}

// ---------------------------------------------------------------- store files

qint64 storeReadBound(const QString &machinePath)
{
    // Stores of a fixed form or of a few short fields: the life counters (156
    // bytes), the error counters (a flag byte and 6 bytes a code, 128 codes at
    // most), a recipe or preset record (61 bytes), a glass file (its code and six
    // numbers), the mains setting, the reminder (6 characters a warning), the
    // serial number and the controller's version (a line each), the operator's
    // preferences (a language name of up to 64 characters, a network name and
    // key, a few numbers) and the small tables and texts beside them.
    const qint64 fixedForm = 64 * 1024;
    // Stores that grow with use and are read whole: an ingredient file holds up
    // to 255 ingredients with their quantities. The error details (16 bytes a
    // counted error, no limit to their number) are appended to and read in
    // pieces, and seldom meet this bound.
    const qint64 growing = 4 * 1024 * 1024;
    // The indexes journal every recipe and every glass for the life of the
    // machine and forget no deleted one: a milling index of 1,500 recipes and
    // 3,800 deleted ones under names and authors of 255 bytes is 4.4 MB, five
    // years of glasses some 4 MB. Fifteen times that and more is no index a
    // machine writes.
    const qint64 index = 64 * 1024 * 1024;
    // Any other file read through these helpers (a firmware image, a log).
    const qint64 other = 16 * 1024 * 1024;

    static const QStringList fixedNames = {
        QStringLiteral("working"),        QStringLiteral("error"),          QStringLiteral("error.csv"),
        QStringLiteral("rete_setting"),   QStringLiteral("reminder"),       QStringLiteral("info"),
        QStringLiteral("version"),        QStringLiteral("user_settings"),  QStringLiteral("customcleaning.csv"),
        QStringLiteral("rpmspeed.csv"),   QStringLiteral("color_settings"), QStringLiteral("extra_settings"),
        QStringLiteral("fileVersione.txt"), QStringLiteral("Voltage110.txt")};
    static const QStringList indexNames = {QStringLiteral("recipes.list"), QStringLiteral("recipes_default.list"),
                                           QStringLiteral("glass.list")};
    const QString clean = QDir::cleanPath(machinePath);
    const QString name = clean.mid(clean.lastIndexOf(QLatin1Char('/')) + 1);
    if (indexNames.contains(name))
        return index;
    if (name == QLatin1String("error_details"))
        return growing;
    if (clean.startsWith(QStringLiteral("/mnt/mmc-memory/recipes/")) && name.endsWith(QStringLiteral(".seq")))
        return growing;
    if (fixedNames.contains(name) ||
        (clean.startsWith(QStringLiteral("/home/root/recipes/")) && name.endsWith(QStringLiteral(".seq"))) ||
        (clean.startsWith(QStringLiteral("/home/root/glasses/")) && name.endsWith(QStringLiteral(".cont"))))
        return fixedForm;
    return other;
}

bool isRegularStoreFile(const QString &machinePath)
{
    struct stat st;
    return ::stat(QFile::encodeName(targetPath(machinePath)).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool openStoreFile(QFile &file, const QString &machinePath, bool text)
{
    if (file.isOpen())
        file.close();
    // Opened without waiting (a FIFO's open would wait for a writer), then
    // taken only when it is a regular file, whose reads never wait.
    const QByteArray name = QFile::encodeName(targetPath(machinePath));
    const int fd = fileCalls().open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = ENOENT;
        return false;
    }
    if (st.st_size > storeReadBound(machinePath)) {
        ::close(fd);
        errno = EFBIG;
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    const QIODevice::OpenMode mode = text ? QIODevice::ReadOnly | QIODevice::Text : QIODevice::ReadOnly;
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        errno = EIO;
        return false;
    }
    return true;
}

bool readStoreFile(const QString &machinePath, QByteArray *data)
{
    QFile f;
    if (!openStoreFile(f, machinePath))
        return false;
    // Read in pieces up to the bound: a file that grew past it since it was
    // opened is not taken in whole either.
    const qint64 bound = storeReadBound(machinePath);
    QByteArray bytes;
    char piece[65536];
    for (;;) {
        const qint64 n = f.read(piece, sizeof piece);
        if (n < 0) {
            errno = EIO;
            return false;
        }
        if (n == 0)
            break;
        if (bytes.size() + n > bound) {
            errno = EFBIG;
            return false;
        }
        bytes.append(piece, int(n));
    }
    *data = bytes;
    return true;
}

namespace
{
const int keptCopies = 3;

// A store file left at its path without the copy it is owed (keepDamagedStore
// could make none): nothing writes over that very file until the copy is made.
// The file is known by its inode, its change time and its size (a file made
// anew may take the inode of one removed).
struct OwedCopy {
    dev_t device;
    ino_t inode;
    struct timespec changed;
    off_t size;
    KeptStore use;
};

bool sameFile(const OwedCopy &owed, const struct stat &st)
{
    return st.st_dev == owed.device && st.st_ino == owed.inode && st.st_ctim.tv_sec == owed.changed.tv_sec &&
           st.st_ctim.tv_nsec == owed.changed.tv_nsec && st.st_size == owed.size;
}

std::mutex owedMutex;
std::map<QString, OwedCopy> owedCopies; // by the file's path under the root

QString owedKey(const QString &machinePath)
{
    return QDir::cleanPath(targetPath(machinePath));
}

void noteOwed(const QString &machinePath, const struct stat &st, KeptStore use)
{
    std::lock_guard<std::mutex> lock(owedMutex);
    owedCopies[owedKey(machinePath)] = {st.st_dev, st.st_ino, st.st_ctim, st.st_size, use};
}

void clearOwed(const QString &machinePath)
{
    std::lock_guard<std::mutex> lock(owedMutex);
    owedCopies.erase(owedKey(machinePath));
}

// A kept copy of a store: "<store>.damaged-<stamp>", the second and later
// ones with "-<n>" after it. n counts the copies of the store in the order
// they were made (the first has none and counts as 1), so the order holds
// whatever the clock said when each was made.
struct KeptCopy {
    QString name;
    QString stamp;
    qulonglong number;
    bool folder;
};

// The kept copies of a store in its folder, oldest first.
std::vector<KeptCopy> keptCopiesOf(const QDir &folder, const QString &storeName)
{
    const QRegularExpression form(QStringLiteral("^") + QRegularExpression::escape(storeName) +
                                  QStringLiteral("\\.damaged-(\\d{8}-\\d{6})(?:-(\\d{1,9}))?$"));
    std::vector<KeptCopy> copies;
    const QFileInfoList entries =
        folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QRegularExpressionMatch m = form.match(entry.fileName());
        if (m.hasMatch())
            copies.push_back({entry.fileName(), m.captured(1),
                              m.captured(2).isEmpty() ? 1 : m.captured(2).toULongLong(),
                              entry.isDir() && !entry.isSymLink()});
    }
    std::sort(copies.begin(), copies.end(), [](const KeptCopy &a, const KeptCopy &b) {
        return a.number != b.number ? a.number < b.number : a.stamp < b.stamp;
    });
    return copies;
}

// Whether anything at all (a dangling link included) stands at the path.
bool entryAt(const QByteArray &path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0;
}

// Whether the files at two paths hold the same bytes, read in pieces.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    QFile fa(QFile::decodeName(a));
    QFile fb(QFile::decodeName(b));
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    for (;;) {
        const QByteArray pa = fa.read(65536);
        const QByteArray pb = fb.read(65536);
        if (pa != pb || fa.error() != QFileDevice::NoError || fb.error() != QFileDevice::NoError)
            return false;
        if (pa.isEmpty())
            return true;
    }
}

// Whether the kept copy `b` already holds the file `a`: the same file under
// two names, or a file of the same bytes (a copy of it).
bool alreadyKept(const QByteArray &a, const struct stat &sa, const QByteArray &b, const struct stat &sb)
{
    if (sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino)
        return true;
    return sa.st_size == sb.st_size && sameBytes(a, b);
}

// Writes all of `data`; false on an error, or when the disk takes no more
// (a write that makes no progress counts as a full disk).
bool writeAll(FileCalls &io, int fd, const char *p, size_t left)
{
    while (left > 0) {
        const ssize_t n = io.write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    return true;
}

// A new file at `to` with the bytes of the regular file at `from`, read and
// written in pieces, durable, with the times of the original.
// False (errno kept, nothing left at `to`) when either cannot be done.
bool copyStoreFile(FileCalls &io, const QByteArray &from, const QByteArray &to)
{
    const int in = io.open(from.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
    if (in < 0)
        return false;
    struct stat st;
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        errno = EINVAL;
        return false;
    }
    const int out = io.open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (out < 0) {
        const int e = errno;
        ::close(in);
        errno = e;
        return false;
    }
    bool ok = true;
    char piece[65536];
    for (;;) {
        const ssize_t n = ::read(in, piece, sizeof piece);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        if (!writeAll(io, out, piece, size_t(n))) {
            ok = false;
            break;
        }
    }
    if (ok && io.fsync(out) != 0)
        ok = false;
    if (ok) {
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        ::futimens(out, times);
    }
    int e = errno;
    if (io.close(out) != 0 && ok) {
        ok = false;
        e = errno;
    }
    ::close(in);
    if (!ok)
        io.unlink(to.constData());
    errno = e;
    return ok;
}
} // namespace

QString keepDamagedStore(const QString &machinePath, KeptStore use)
{
    FileCalls &io = fileCalls();
    const QString path = targetPath(machinePath);
    const QByteArray pathName = QFile::encodeName(path);
    // Whatever the path reaches is kept: a file that could not be read, or a
    // folder, FIFO, socket or device standing where the store belongs.
    struct stat st;
    if (::stat(pathName.constData(), &st) != 0) {
        clearOwed(machinePath);
        return QString();
    }
    const bool regular = S_ISREG(st.st_mode);
    const QFileInfo storeInfo(path);
    const QDir folder = storeInfo.absoluteDir();
    const QString machineFolder = machinePath.left(machinePath.lastIndexOf(QLatin1Char('/')) + 1);
    const std::vector<KeptCopy> before = keptCopiesOf(folder, storeInfo.fileName());
    // A file still there from an earlier start, already kept: nothing new to keep.
    if (regular && !before.empty() && !before.back().folder) {
        struct stat last;
        const QByteArray lastName = QFile::encodeName(folder.filePath(before.back().name));
        if (::stat(lastName.constData(), &last) == 0 && S_ISREG(last.st_mode) &&
            alreadyKept(pathName, st, lastName, last)) {
            const QString kept = machineFolder + before.back().name;
            clearOwed(machinePath);
            qDebug().noquote() << "Store danneggiato" << machinePath << "gia' conservato come" << kept;
            return kept;
        }
    }
    qulonglong number = before.empty() ? 1 : before.back().number + 1;
    const QString base = machinePath + QStringLiteral(".damaged-") + localTimeText(storeNow(), "%Y%m%d-%H%M%S");
    auto nameOf = [&base](qulonglong n) { return n > 1 ? base + QLatin1Char('-') + QString::number(n) : base; };
    while (entryAt(QFile::encodeName(targetPath(nameOf(number)))))
        ++number;
    const QString kept = nameOf(number);
    const QString keptPath = targetPath(kept);
    const QByteArray keptName8 = QFile::encodeName(keptPath);
    bool moved = !regular;
    if (regular) {
        // A file is kept as a second name of itself (or, where the file system
        // has none, as a copy): the store stays at its path until its next save
        // replaces it in one rename, so a cut never finds the path empty.
        // Where neither can be made (no hard links on the card's file system
        // and a read error under the copy, a full disk) a store in use stays
        // where it is, owed its copy: the program goes on with what it read,
        // and the next start reads it again. Only a file not read at all is
        // moved aside: its path then stands empty until the next save writes
        // the store anew, and a start meanwhile uses the built-in state, as
        // the running program does.
        if (io.link(pathName.constData(), keptName8.constData()) != 0 &&
            !copyStoreFile(io, pathName, keptName8)) {
            const QString notKept = QString::fromLocal8Bit(strerror(errno));
            if (use == KeptStore::InUse) {
                noteOwed(machinePath, st, use);
                qDebug().noquote() << "Store danneggiato" << machinePath << "in uso, non conservato:" << notKept
                                   << "- resta al suo posto, non riscritto finche' non e' conservato";
                return QString();
            }
            if (io.rename(pathName.constData(), keptName8.constData()) != 0) {
                const QString notMoved = QString::fromLocal8Bit(strerror(errno));
                noteOwed(machinePath, st, use);
                qDebug().noquote() << "Store danneggiato" << machinePath << "non conservato:" << notKept
                                   << "- non spostato:" << notMoved;
                return QString();
            }
            moved = true;
        }
        clearOwed(machinePath);
    } else if (io.rename(pathName.constData(), keptName8.constData()) != 0) {
        qDebug().noquote() << "Store danneggiato" << machinePath << "non spostato:" << strerror(errno);
        return QString();
    }
    // The oldest copies beyond the last three go, in the order they were made;
    // the one just made always stays. A kept folder goes only when empty.
    std::vector<KeptCopy> copies = keptCopiesOf(folder, storeInfo.fileName());
    const QString keptName = QFileInfo(keptPath).fileName();
    copies.erase(std::remove_if(copies.begin(), copies.end(),
                                [&keptName](const KeptCopy &c) { return c.name == keptName; }),
                 copies.end());
    for (size_t i = 0; i + (keptCopies - 1) < copies.size(); ++i) {
        const QString old = folder.filePath(copies[i].name);
        if (copies[i].folder ? !folder.rmdir(copies[i].name) : !QFile::remove(old))
            qDebug().noquote() << "Copia di store non rimossa:" << old;
    }
    io.syncFolder(QFile::encodeName(folder.absolutePath()).constData());
    qDebug().noquote() << "Store danneggiato" << machinePath << (moved ? "spostato come" : "conservato come") << kept;
    return kept;
}

bool setAsideNonRegularStore(const QString &machinePath)
{
    const QByteArray pathName = QFile::encodeName(targetPath(machinePath));
    struct stat st;
    if (::stat(pathName.constData(), &st) != 0 || S_ISREG(st.st_mode))
        return true;
    qDebug().noquote() << "Store" << machinePath << "non e' un file regolare: spostato";
    return !keepDamagedStore(machinePath).isEmpty();
}

namespace
{
// Whether the file at the machine path may be written over: true unless it is
// the very file still owed a copy (keepDamagedStore) and none can be kept now.
bool owedCopyKept(const QString &machinePath)
{
    KeptStore use = KeptStore::Unread;
    {
        std::lock_guard<std::mutex> lock(owedMutex);
        const auto owed = owedCopies.find(owedKey(machinePath));
        if (owed == owedCopies.end())
            return true;
        struct stat st;
        if (::stat(QFile::encodeName(owed->first).constData(), &st) != 0 || !S_ISREG(st.st_mode) ||
            !sameFile(owed->second, st)) {
            // Another file, or none, stands there now: nothing is owed.
            owedCopies.erase(owed);
            return true;
        }
        use = owed->second.use;
    }
    return !keepDamagedStore(machinePath, use).isEmpty();
}

// Clears the temporary path for a new file: a folder there is kept aside as a
// damaged store is (except on the stick, where it stays and the write fails);
// anything else (a file left by a cut, a link, a FIFO, a socket) is removed,
// never followed. False when something stays.
bool clearWorkPath(FileCalls &io, const QString &workMachinePath, const QByteArray &work, bool onStick)
{
    struct stat st;
    if (::lstat(work.constData(), &st) != 0)
        return true;
    if (S_ISDIR(st.st_mode)) {
        if (onStick)
            return false;
        return !keepDamagedStore(workMachinePath).isEmpty();
    }
    return io.unlink(work.constData()) == 0 || errno == ENOENT;
}

// The content of a file as one piece.
std::function<bool(QByteArray *)> onePiece(const QByteArray &data)
{
    return [&data, given = false](QByteArray *piece) mutable {
        *piece = given ? QByteArray() : data;
        given = true;
        return true;
    };
}

// Puts the pieces `next` gives at `path` through the temporary file `work`,
// made anew (never through a link, nor into anything that stands there):
// written, fsync'ed, closed and renamed over `path`. On failure the temporary
// file is removed, `path` is untouched and `step` names the call that failed
// (errno kept).
bool replaceThrough(FileCalls &io, const QByteArray &work, const QByteArray &path,
                    const std::function<bool(QByteArray *)> &next, const char **step)
{
    const int fd = io.open(work.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        *step = "open";
        return false;
    }
    bool ok = true;
    for (QByteArray piece;;) {
        if (!next(&piece)) {
            ok = false;
            *step = "content";
            errno = EIO;
            break;
        }
        if (piece.isEmpty())
            break;
        if (!writeAll(io, fd, piece.constData(), size_t(piece.size()))) {
            ok = false;
            *step = "write";
            break;
        }
    }
    if (ok && io.fsync(fd) != 0) {
        ok = false;
        *step = "fsync";
    }
    int e = errno;
    if (io.close(fd) != 0 && ok) {
        ok = false;
        *step = "close";
        e = errno;
    }
    if (ok && io.rename(work.constData(), path.constData()) != 0) {
        ok = false;
        *step = "rename";
        e = errno;
    }
    if (!ok)
        io.unlink(work.constData());
    errno = e;
    return ok;
}
} // namespace

bool writeFileReplacing(const QString &machinePath, const QByteArray &data, const QString &workMachinePath)
{
    return writeFileReplacingInPieces(machinePath, onePiece(data), workMachinePath);
}

bool writeFileReplacingInPieces(const QString &machinePath, const std::function<bool(QByteArray *)> &next,
                                const QString &workMachinePath)
{
    // Under a mount point lies the board's own flash while the stick or the
    // card is not mounted: nothing is written there.
    const QString cleanPath = QDir::cleanPath(machinePath);
    for (const auto &medium : {std::make_pair(QStringLiteral("/mnt/usb-memory/"), usbMount.load()),
                               std::make_pair(QStringLiteral("/mnt/mmc-memory/"), mmcMount.load())})
        if (!medium.second && (cleanPath + QLatin1Char('/')).startsWith(medium.first)) {
            qDebug().noquote() << "Could not write" << machinePath << "- not mounted:" << medium.first;
            return false;
        }
    // A folder, FIFO or socket standing at a store's path goes aside, so the
    // store is written as a regular file. The stick is the operator's: what
    // stands there is not moved (a folder there fails the write).
    const bool onStick = (cleanPath + QLatin1Char('/')).startsWith(QStringLiteral("/mnt/usb-memory/"));
    if (!onStick && !setAsideNonRegularStore(machinePath)) {
        qDebug().noquote() << "Could not write" << machinePath << "- the path is not a file and stays";
        return false;
    }
    FileCalls &io = fileCalls();
    const QString workMachine = workMachinePath.isEmpty() ? machinePath + QStringLiteral(".tmp") : workMachinePath;
    const QString path = targetPath(machinePath);
    const QString work = targetPath(workMachine);
    const QString folder = QFileInfo(path).absolutePath();
    const QByteArray pathName = QFile::encodeName(path);
    const QByteArray workName = QFile::encodeName(work);
    const QByteArray folderName = QFile::encodeName(folder);

    // A file left in place without the copy it is owed is not written over
    // until the copy can be kept.
    if (!onStick && !owedCopyKept(machinePath)) {
        qDebug().noquote() << "Could not write" << machinePath << "- the file there is still owed a kept copy";
        return false;
    }

    // The old content is kept to be put back should the folder fail to make
    // the rename durable: the caller then hears of a failure and finds the old file.
    // Only a regular file is old content; anything else at the path counts as none.
    // A store there that cannot be read, or is larger than any it holds, is
    // never written over unread: a copy of it is kept aside first, and
    // without one nothing is written.
    const bool hadOld = isRegularStoreFile(machinePath);
    QByteArray oldData;
    const bool oldRead = !hadOld || readStoreFile(machinePath, &oldData);
    if (!oldRead && !onStick) {
        qDebug().noquote() << "Store" << machinePath << "non leggibile: conservato prima di riscriverlo";
        if (keepDamagedStore(machinePath).isEmpty()) {
            qDebug().noquote() << "Could not write" << machinePath << "- the file there cannot be read nor kept";
            return false;
        }
    }
    if (!clearWorkPath(io, workMachine, workName, onStick)) {
        qDebug().noquote() << "Could not write" << path << "- the temporary path" << work << "stays taken";
        return false;
    }

    const char *step = "";
    if (!replaceThrough(io, workName, pathName, next, &step)) {
        const int e = errno;
        qDebug().noquote() << "Could not write" << path << "-" << step << "failed:" << strerror(e);
        return false;
    }
    if (io.syncFolder(folderName.constData()) == 0)
        return true;
    const int e = errno;
    qDebug().noquote() << "Could not write" << path << "- folder fsync failed:" << strerror(e);
    bool undone = false;
    if (oldRead)
        undone = hadOld ? replaceThrough(io, workName, pathName, onePiece(oldData), &step)
                        : io.unlink(pathName.constData()) == 0;
    io.syncFolder(folderName.constData());
    if (!undone)
        qDebug().noquote() << "Could not put back the old content of" << path;
    return false;
}
