/*
 * Checks the program's file-backed helpers: the clock and backlight writers, the serial number,
 * the "remind later" reminder file, the speed, colour and extra-settings files, some text
 * formatters, and the store layer that reads files up to a size bound, keeps damaged or
 * non-regular files aside and replaces files in one rename. Each test builds its files in a fresh
 * TestRoot, calls the helpers, then inspects the bytes and directory entries they leave. Globals
 * the helpers change are saved once in initTestCase and restored in cleanup after every test.
 * Tests that fix the store clock with setStoreClock call resetStoreClock before they return, and
 * FaultyFiles objects are scoped so a fault covers only the calls made while they exist.
 */
#include "faultyfiles.h"
#include "storedfiles.h"
#include "storeio.h"
#include "testroot.h"
#include "utils.h"
#include "vars.h"

#include <QRegularExpression>
#include <QtTest>
#include <cerrno>
#include <ctime>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// Builds a date field by field, narrowing each int to its field's width. Callers' comments show
// the month counts from 0 (3 is April) and the year is an offset where 124 stands for 2024.
date at(int day, int month, int year, int hour, int minute)
{
    date d;
    d.day = uint8_t(day);
    d.month = uint8_t(month);
    d.year = uint16_t(year);
    d.hour = uint8_t(hour);
    d.minute = uint8_t(minute);
    return d;
}
// Intervals take the same date form, so one minute is every field 0 except the minute.
const date oneMinute = at(0, 0, 0, 0, 1);

// The explicit length keeps embedded zero characters, such as the 0 in the year's high slot,
// inside the text, so character positions 4 and 5 can be checked.
QString utf8(const QByteArray &b)
{
    return QString::fromUtf8(b.constData(), b.size());
}

// Gives the local day as YYYY-MM-DD, the form the work log uses in its file name and at the start
// of each line.
QString today()
{
    const time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    char day[16];
    strftime(day, sizeof day, "%Y-%m-%d", &local);
    return day;
}
} // namespace

namespace {
// A Unix socket bound at the path (its descriptor closed: the socket file stays).
bool bindSocket(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path needs room for a terminating zero, which the zero-initialised address supplies, so
    // a name that fills the whole array is refused rather than cut.
    if (size_t(name.size()) >= sizeof address.sun_path)
        return false;
    memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // A successful bind creates the socket entry on disk. Closing the descriptor afterwards leaves
    // that entry behind: a path that exists but is neither a file, a folder nor a FIFO.
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound;
}
} // namespace

// Each data-driven slot runs once per row of its _data function. The two private fields carry the
// speed table across tests so that cleanup can restore it.
class TestUtilsFiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    // clock, backlight, serial number
    void clockRoundTrip();
    void clockRefusesBadDates_data();
    void clockRefusesBadDates();
    void clockUnusable();
    void backlight();
    void serialNumber_data();
    void serialNumber();
    void serialNumberSave();
    // reminder
    void reminderDueAfterInterval();
    void reminderCalendarOrder();
    void reminderSecondWrite();
    void reminderValuesReadBack_data();
    void reminderValuesReadBack();
    void reminderOlderFile();
    void reminderLaterThanNowIsDue_data();
    void reminderLaterThanNowIsDue();
    void reminderRewriteKeepsAnUnreadableFile_data();
    void reminderRewriteKeepsAnUnreadableFile();
    // configuration files
    void speedTable_data();
    void speedTable();
    void colourAndExtraSettings();
    void colourFileForms_data();
    void colourFileForms();
    // text helpers
    void doubleText_data();
    void doubleText();
    void timeText_data();
    void timeText();
    void replaceFirst();
    void temperature();
    void workLog();
    // store files
    void onlyRegularFilesAreStores_data();
    void onlyRegularFilesAreStores();
    void damagedStoreKeptAside();
    void damagedStoreKeepsThreeCopies();
    void keptCopiesRotateInTheOrderMade_data();
    void keptCopiesRotateInTheOrderMade();
    void writerMakesNoFolder_data();
    void writerMakesNoFolder();
    void storesReadUpToTheirBound_data();
    void storesReadUpToTheirBound();
    void keptCopyForms_data();
    void keptCopyForms();
    void storeNotKeptIsNotWrittenOver_data();
    void storeNotKeptIsNotWrittenOver();

private:
    // The 20-entry speed table as it stood before any test, so rows that load a different table
    // cannot change what later tests see.
    int savedTable[20];
    // Saved with the table because the two belong together: cutspeed_max is the index of the last
    // valid entry, between 0 and 19.
    int savedMax = 0;
};

// Runs once before the first test, so the copy holds the table and maximum as they were when the
// run began.
void TestUtilsFiles::initTestCase()
{
    std::copy(rpmSpeedTable, rpmSpeedTable + 20, savedTable);
    savedMax = cutspeed_max;
}

// Runs after every test function and every data row. It restores the table, the accent colour, the
// portion unit and both mount flags, and colourFileForms and workLog rely on those starting
// values.
void TestUtilsFiles::cleanup()
{
    std::copy(savedTable, savedTable + 20, rpmSpeedTable);
    cutspeed_max = savedMax;
    customColor = "rgba(126, 191, 255, 255)";
    portionMeasureUnit = 0;
    usbMount = false;
    mmcMount = false;
}

void TestUtilsFiles::clockRoundTrip()
{
    TestRoot root;
    root.mkdir("/dev");
    QVERIFY(saveToRtc(29, 1, 124, 23, 59)); // 29 Feb 2024, 23:59
    unsigned char d, m, h, min;
    unsigned short y;
    QVERIFY(readToRtc(&d, &m, &y, &h, &min));
    // Read back within the same minute (or the next one, on a minute change).
    QCOMPARE(int(d), 29);
    QCOMPARE(int(m), 1);
    QCOMPARE(int(y), 124);
    QCOMPARE(int(h), 23);
    // If the minute ticks between the save and the read, 23:59 on 29 Feb becomes 00:00 on day 1.
    // That is the only other reading accepted.
    QVERIFY(min == 59 || (min == 0 && d == 1));

    // The setting survives: a new read elsewhere in the run gives the same clock.
    QVERIFY(saveToRtc(1, 0, 100, 8, 30));
    QVERIFY(readToRtc(&d, &m, &y, &h, &min));
    QCOMPARE(int(y), 100);
    QCOMPARE(int(m), 0);
    QCOMPARE(int(d), 1);
    QCOMPARE(int(h), 8);
    QVERIFY(min == 30 || min == 31);
}

void TestUtilsFiles::clockRefusesBadDates_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    // Each row breaks exactly one bound: years 99 and 200, a year given in full, month 12 where
    // months run 0 to 11, day 0, hour 24 and minute 60.
    QTest::newRow("year 1999") << 1 << 0 << 99 << 0 << 0;
    QTest::newRow("year 2100") << 1 << 0 << 200 << 0 << 0;
    QTest::newRow("year given in full") << 1 << 0 << 2024 << 0 << 0;
    QTest::newRow("month 12") << 1 << 12 << 124 << 0 << 0;
    QTest::newRow("day 0") << 0 << 1 << 124 << 0 << 0;
    QTest::newRow("hour 24") << 1 << 1 << 124 << 24 << 0;
    QTest::newRow("minute 60") << 1 << 1 << 124 << 0 << 60;
}

void TestUtilsFiles::clockRefusesBadDates()
{
    QFETCH(int, day);
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(int, hour);
    QFETCH(int, minute);
    TestRoot root;
    // The device path holds a marker byte. It must still hold it after the refusal, so a bad date
    // is rejected before the clock is touched.
    root.write("/dev/rtc", "0");
    QVERIFY(!saveToRtc(uint8_t(day), uint8_t(month), uint16_t(year), uint8_t(hour), uint8_t(minute)));
    QCOMPARE(root.read("/dev/rtc"), QByteArray("0"));
}

void TestUtilsFiles::clockUnusable()
{
    TestRoot root;
    root.mkdir("/dev/rtc"); // cannot be opened as a clock: reported, the program goes on
    unsigned char d = 7, m = 7, h = 7, min = 7;
    unsigned short y = 7;
    // A failed read leaves the caller's outputs as they were, which d keeping its 7 shows.
    QVERIFY(!readToRtc(&d, &m, &y, &h, &min));
    QCOMPARE(int(d), 7);
    QVERIFY(!saveToRtc(1, 1, 124, 1, 1));
}

void TestUtilsFiles::backlight()
{
    TestRoot root;
    const QString file = "/sys/class/backlight/backlight.8/brightness";
    setBrightness(50); // folder missing: only a debug line
    QVERIFY(!root.exists(file));
    root.mkdir("/sys/class/backlight/backlight.8");
    // Only 5 to 100 is accepted. The values just outside that range, 4 and 101, write nothing,
    // even though the folder now exists.
    setBrightness(4);
    setBrightness(101);
    QVERIFY(!root.exists(file));
    setBrightness(5);
    // The level is written as plain decimal text with no line end.
    QCOMPARE(root.read(file), QByteArray("5"));
    setBrightness(100);
    QCOMPARE(root.read(file), QByteArray("100"));
    // A negative level is refused as well, and the file keeps the last accepted value.
    setBrightness(-3);
    QCOMPARE(root.read(file), QByteArray("100"));
}

void TestUtilsFiles::serialNumber_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("expected");
    // Only the first line counts. A CR before the LF is dropped and the bytes are read as UTF-8.
    // An empty file, an empty first line or no file at all each give the built-in number.
    QTest::newRow("first line") << QByteArray("M1234\nsecond\nthird") << true << "M1234";
    QTest::newRow("no line end") << QByteArray("SN-77") << true << "SN-77";
    QTest::newRow("CRLF") << QByteArray("SN-78\r\n") << true << "SN-78";
    QTest::newRow("utf-8") << QByteArray("N\xc3\xa8") << true << "N\u00e8";
    QTest::newRow("empty file") << QByteArray() << true << "FWYGXEZZBLP";
    QTest::newRow("empty first line") << QByteArray("\nM1") << true << "FWYGXEZZBLP";
    QTest::newRow("missing") << QByteArray() << false << "FWYGXEZZBLP";
}

void TestUtilsFiles::serialNumber()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, present);
    QFETCH(QString, expected);
    TestRoot root;
    if (present)
        root.write("/home/root/info", content);
    // All three flags are set before the load so the checks below show which of them
    // loadSerialNumber clears.
    serviceEnable = true;
    costructorEnable = true;
    advancedUserEnabled = true;
    QCOMPARE(QString::fromStdString(loadSerialNumber()), expected);
    QVERIFY(!serviceEnable);
    QVERIFY(!costructorEnable);
    QVERIFY(advancedUserEnabled); // only the first two are cleared
    advancedUserEnabled = false;
}

void TestUtilsFiles::serialNumberSave()
{
    TestRoot root;
    // The old content is longer and has several lines. The save must replace it whole, leaving
    // only the new number with no line end.
    root.write("/home/root/info", "OLD-NUMBER-LONGER\nline two\n");
    QVERIFY(saveSerialNumber("M9"));
    QCOMPARE(getSerialNumber(), std::string("M9"));
    QCOMPARE(root.read("/home/root/info"), QByteArray("M9"));
    serviceEnable = true;
    QCOMPARE(loadSerialNumber(), std::string("M9"));
    QVERIFY(!serviceEnable);

    // A file that cannot be written: nothing changes, and the caller is told.
    {
        // Opening the file fails while this object exists, so the save reports false.
        FaultyFiles refusing(FaultyFiles::Open);
        QVERIFY(!saveSerialNumber("M10"));
    }
    // A failed save updates neither the number returned by getSerialNumber nor the file.
    QCOMPARE(getSerialNumber(), std::string("M9"));
    QCOMPARE(root.read("/home/root/info"), QByteArray("M9"));

    // A folder in place of the file goes aside: the next save writes the file.
    QVERIFY(QFile::remove(root.path("/home/root/info")));
    // A folder with an entry inside stands where the file should be. The load must treat it as no
    // file and move it, since a plain removal of a non-empty folder would fail.
    QVERIFY(root.mkdir("/home/root/info/inside"));
    QCOMPARE(loadSerialNumber(), std::string(defaultSerialNumber()));
    QVERIFY(!QFileInfo(root.path("/home/root/info")).isDir());
    QVERIFY(saveSerialNumber("M10"));
    QCOMPARE(root.read("/home/root/info"), QByteArray("M10"));
}

void TestUtilsFiles::reminderDueAfterInterval()
{
    TestRoot root;
    const date now = at(15, 5, 124, 14, 20);
    // With no reminder file, the warning is due at once.
    QVERIFY(check_warning_remainder(now, WRNG_FILTRO, oneMinute)); // no file
    write_warning_reminder(now, WRNG_FILTRO);
    QVERIFY(root.exists("/home/root/reminder"));
    // Writing the reminder leaves only the reminder file, with no second file next to it.
    QVERIFY(!root.exists("/home/root/reminder_rd"));
    // The warning is due once now is at least the stored date plus the interval: from 14:20, 14:21
    // is due and 14:20 is not.
    QVERIFY(!check_warning_remainder(now, WRNG_FILTRO, oneMinute));
    QVERIFY(check_warning_remainder(at(15, 5, 124, 14, 21), WRNG_FILTRO, oneMinute));
    QVERIFY(check_warning_remainder(at(15, 5, 124, 15, 0), WRNG_FILTRO, oneMinute));
    // With a one-hour interval, the same minute is not due.
    QVERIFY(!check_warning_remainder(at(15, 5, 124, 14, 20), WRNG_FILTRO, at(0, 0, 0, 1, 0)));
}

void TestUtilsFiles::reminderCalendarOrder()
{
    TestRoot root;
    write_warning_reminder(at(30, 3, 124, 23, 58), WRNG_FILTRO); // late on 30 April
    QVERIFY(check_warning_remainder(at(1, 4, 124, 0, 5), WRNG_FILTRO, oneMinute)); // early on 1 May
    QVERIFY(!check_warning_remainder(at(30, 3, 124, 23, 58), WRNG_FILTRO, oneMinute));
    // Across a month and a year end (31-day months) the order still holds.
    write_warning_reminder(at(31, 0, 124, 23, 59), WRNG_FILTRO);
    // From 31 Jan 23:59 to 1 Feb 00:00 is one minute across a month end, so it is due.
    QVERIFY(check_warning_remainder(at(1, 1, 124, 0, 0), WRNG_FILTRO, oneMinute));
    write_warning_reminder(at(31, 11, 124, 23, 59), WRNG_FILTRO); // New Year's Eve
    // From 31 Dec 23:59 of year 124 to 00:00 on 1 Jan of year 125 is one minute. It is due with a
    // one-minute interval and not with a two-minute one.
    QVERIFY(check_warning_remainder(at(1, 0, 125, 0, 0), WRNG_FILTRO, oneMinute));
    QVERIFY(!check_warning_remainder(at(1, 0, 125, 0, 0), WRNG_FILTRO, at(0, 0, 0, 0, 2)));
    // Leap day.
    write_warning_reminder(at(28, 1, 124, 23, 59), WRNG_FILTRO);
    // The interval here is two days. In a leap year, 29 Feb 23:59 is only one day after 28 Feb
    // 23:59, and 1 March 23:59 is two.
    QVERIFY(!check_warning_remainder(at(29, 1, 124, 23, 59), WRNG_FILTRO, at(2, 0, 0, 0, 0)));
    QVERIFY(check_warning_remainder(at(1, 2, 124, 23, 59), WRNG_FILTRO, at(2, 0, 0, 0, 0)));
}

void TestUtilsFiles::reminderSecondWrite()
{
    TestRoot root;
    write_warning_reminder(at(1, 1, 124, 8, 0), WRNG_FILTRO);
    write_warning_reminder(at(2, 1, 124, 8, 0), WRNG_FILTRO);
    // The newer date counts.
    QVERIFY(!check_warning_remainder(at(2, 1, 124, 8, 0), WRNG_FILTRO, oneMinute));
    QVERIFY(check_warning_remainder(at(2, 1, 124, 8, 1), WRNG_FILTRO, oneMinute));
    // The first record of the file is the new one.
    const QString text = utf8(root.read("/home/root/reminder"));
    QVERIFY(text.size() >= 6);
    // Character 2 of a record is the day. Reading 2 there shows the second write's date leads the
    // file.
    QCOMPARE(int(text.at(2).unicode()), 2);
}

void TestUtilsFiles::reminderValuesReadBack_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    // Several values land on code points with a meaning in text: hour 9 is a tab, hour 10 a line
    // feed, minute 32 a blank. Year 132 goes past 127, so its character takes two UTF-8 bytes.
    QTest::newRow("year 124 as code point 124") << 3 << 2 << 124 << 12 << 0;
    QTest::newRow("hour 9 tab") << 3 << 2 << 124 << 9 << 0;
    QTest::newRow("hour 10 line feed") << 3 << 2 << 124 << 10 << 0;
    QTest::newRow("hour 11, 12, 13") << 13 << 11 << 124 << 13 << 11;
    QTest::newRow("month 9") << 3 << 9 << 124 << 12 << 0;
    QTest::newRow("minute 32 blank") << 3 << 2 << 124 << 12 << 32;
    QTest::newRow("midnight, minute 0") << 1 << 0 << 124 << 0 << 0;
    QTest::newRow("year 2099") << 31 << 11 << 199 << 23 << 59;
    QTest::newRow("year 2032 past ASCII") << 9 << 10 << 132 << 10 << 9;
}

void TestUtilsFiles::reminderValuesReadBack()
{
    QFETCH(int, day);
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(int, hour);
    QFETCH(int, minute);
    TestRoot root;
    const date stored = at(day, month, year, hour, minute);
    write_warning_reminder(stored, WRNG_FILTRO);
    // Exactly one minute later it is due, one second of a minute earlier it is not:
    // only a record read back unchanged gives both answers.
    date later = stored;
    // The date one minute later, worked in minutes. For 13:11 the total is 792, giving 13:12. For
    // 23:59 the total is 1440, giving 00:00 with the day raised by one and the month left as it
    // is.
    const unsigned total = unsigned(hour) * 60 + unsigned(minute) + 1;
    later.hour = uint8_t(total / 60 % 24);
    later.minute = uint8_t(total % 60);
    if (total >= 24 * 60)
        later.day = uint8_t(day + 1);
    QVERIFY(!check_warning_remainder(stored, WRNG_FILTRO, oneMinute));
    QVERIFY(check_warning_remainder(later, WRNG_FILTRO, oneMinute));
    const QString text = utf8(root.read("/home/root/reminder"));
    // Positions 4 and 5 hold the year's high and low parts. For the years in these rows the high
    // part is 0.
    QCOMPARE(int(text.at(5).unicode()), year & 0xFF);
    QCOMPARE(int(text.at(4).unicode()), 0);
}

void TestUtilsFiles::reminderOlderFile()
{
    TestRoot root;
    // A file in the six-character format with older records after the first one.
    QString text;
    // Each record is six characters: minute, hour, day, month, year high, year low. The first
    // record is 14:20 on day 15 of month 5, year 124. The second is 08:00 on day 1 of month 1,
    // year 120, and only the first one counts.
    for (int v : {20, 14, 15, 5, 0, 124, 0, 8, 1, 1, 0, 120})
        text.append(QChar(ushort(v)));
    root.write("/home/root/reminder", text.toUtf8());
    QVERIFY(!check_warning_remainder(at(15, 5, 124, 14, 20), WRNG_FILTRO, oneMinute));
    QVERIFY(check_warning_remainder(at(15, 5, 124, 14, 21), WRNG_FILTRO, oneMinute));
    // A record cut short makes the warning due.
    root.write("/home/root/reminder", text.left(4).toUtf8());
    QVERIFY(check_warning_remainder(at(15, 5, 124, 14, 20), WRNG_FILTRO, oneMinute));
    // A character beyond 255 counts as 0 (here the year's high part).
    QString wide = text.left(6);
    // The wide character reads as 0, so the record still reads as 14:20 on day 15 of year 124 and
    // is not yet due.
    wide[4] = QChar(ushort(0x263A));
    root.write("/home/root/reminder", wide.toUtf8());
    QVERIFY(!check_warning_remainder(at(15, 5, 124, 14, 20), WRNG_FILTRO, oneMinute));
}

void TestUtilsFiles::reminderLaterThanNowIsDue_data()
{
    // Writes one record in the file's own order, with a year high part of 0. Each character is
    // UTF-8 encoded, so the year 124 byte stays a single byte.
    const auto record = [](const date &d) {
        QString r;
        for (int v : {int(d.minute), int(d.hour), int(d.day), int(d.month), 0, d.year & 0xFF})
            r.append(QChar(ushort(v)));
        return r.toUtf8();
    };
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("due");
    // The stored date equals now, so it is not due. Any date ahead of now, by a minute or by a
    // year, is due.
    QTest::newRow("put off now") << record(at(15, 5, 124, 14, 20)) << false;
    QTest::newRow("a minute ahead (clock set back)") << record(at(15, 5, 124, 14, 21)) << true;
    QTest::newRow("a year ahead") << record(at(15, 5, 125, 14, 20)) << true;
    // 'P' where the high year byte stands, a byte that is no UTF-8 after it:
    // a year some 20000 ahead.
    QTest::newRow("bytes that are no UTF-8, far ahead") << QByteArray("\x14\x0e\x0f\x05P\xff", 6) << true;
}

// A reminder date later than now falls due, so a clock set back or a damaged
// file never silences the warning; "remind later" then stores now.
void TestUtilsFiles::reminderLaterThanNowIsDue()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, due);
    TestRoot root;
    QVERIFY(root.write("/home/root/reminder", file));
    const date now = at(15, 5, 124, 14, 20);
    // The prepared file decides only the first answer. Once write_warning_reminder stores now, the
    // usual one-minute rule applies whatever the file held.
    QCOMPARE(check_warning_remainder(now, WRNG_FILTRO, oneMinute), due);
    QVERIFY(write_warning_reminder(now, WRNG_FILTRO));
    QVERIFY(!check_warning_remainder(now, WRNG_FILTRO, oneMinute));
    QVERIFY(check_warning_remainder(at(15, 5, 124, 14, 21), WRNG_FILTRO, oneMinute));
}

void TestUtilsFiles::reminderRewriteKeepsAnUnreadableFile_data()
{
    QString record;
    // Year 132 makes the record's last character two UTF-8 bytes, so dropping one byte splits a
    // character.
    for (int v : {20, 14, 15, 5, 0, 132}) // year 2032: two bytes in UTF-8
        record.append(QChar(ushort(v)));
    const QByteArray whole = record.toUtf8();
    QTest::addColumn<QString>("kind"); // "file", "directory" or "fifo"
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("kept");
    // Whole records, one or two, and an empty file are readable and are simply written over, with
    // nothing kept.
    QTest::newRow("one record") << "file" << whole << false;
    QTest::newRow("older file, two records") << "file" << whole + whole << false;
    QTest::newRow("empty") << "file" << QByteArray() << false;
    QTest::newRow("cut inside the record") << "file" << whole.left(4) << true;
    QTest::newRow("cut inside a later record") << "file" << whole + whole.left(3) << true;
    QTest::newRow("cut inside a character") << "file" << whole.left(whole.size() - 1) << true;
    QTest::newRow("bytes that are no UTF-8") << "file" << QByteArray("\xff\xfe\x14\x0f\x05\x00", 6) << true;
    QTest::newRow("folder") << "directory" << QByteArray() << true;
    QTest::newRow("FIFO") << "fifo" << QByteArray() << true;
}

// "Remind later" never writes over a reminder it could not read: the file goes
// aside first, and the new file holds the new record.
void TestUtilsFiles::reminderRewriteKeepsAnUnreadableFile()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, kept);
    TestRoot root;
    // A fixed store clock gives the kept copy a stable stamp within the run.
    setStoreClock([] { return time_t(1797120191); });
    const QString file = "/home/root/reminder";
    root.mkdir("/home/root");
    if (kind == "file")
        QVERIFY(root.write(file, bytes));
    else if (kind == "directory")
        QVERIFY(root.mkdir(file + "/inside"));
    else
        QCOMPARE(mkfifo(QFile::encodeName(root.path(file)).constData(), 0644), 0);
    const date now = at(2, 3, 125, 9, 30);
    QVERIFY(write_warning_reminder(now, WRNG_FILTRO));
    QVERIFY(!check_warning_remainder(now, WRNG_FILTRO, oneMinute));
    QVERIFY(check_warning_remainder(at(2, 3, 125, 9, 31), WRNG_FILTRO, oneMinute));
    // Whatever stood at the path before, the new file holds exactly one six-character record.
    QCOMPARE(utf8(root.read(file)).size(), 6);
    const QStringList copies = QDir(root.path("/home/root"))
                                   .entryList({"reminder.damaged-*"}, QDir::AllEntries | QDir::System |
                                                                          QDir::NoDotAndDotDot);
    // Non-regular entries are matched with System and AllEntries, so a kept FIFO or folder counts
    // too.
    QCOMPARE(copies.size(), kept ? 1 : 0);
    if (kind == "file")
        QCOMPARE(keptCopies(root, file), kept ? QList<QByteArray>{bytes} : QList<QByteArray>());
    else if (kind == "directory")
        QVERIFY(root.exists("/home/root/" + copies.value(0) + "/inside"));
    QVERIFY(!root.exists("/home/root/reminder_rd"));
    resetStoreClock();
}

void TestUtilsFiles::speedTable_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("max");
    QTest::addColumn<QList<int>>("head");
    // Values fill the table from index 0, and cutspeed_max becomes the index of the last value
    // read. "0,200,500" gives max 2, and entries 3 and 4 keep their earlier 1000 and 1500.
    QTest::newRow("three values") << QByteArray("0,200,500\n") << 2 << QList<int>{0, 200, 500, 1000, 1500};
    // The trailing comma adds an empty fourth field, read as 0, so max is 3.
    QTest::newRow("trailing comma") << QByteArray("0,200,500,\n") << 3 << QList<int>{0, 200, 500, 0, 1500};
    // CRLF and LF both separate fields like a comma, so two lines give four values.
    QTest::newRow("several lines") << QByteArray("0,100\r\n150,250\n") << 3 << QList<int>{0, 100, 150, 250, 1500};
    // A field that is no number is stored as 0 and still counts toward max.
    QTest::newRow("not a number") << QByteArray("0,abc,300") << 2 << QList<int>{0, 0, 300, 1000};
    QTest::newRow("empty file keeps built-in table") << QByteArray() << 8
                                                     << QList<int>{0, 200, 500, 1000, 1500, 2000, 2500, 3000, 3500};
    QByteArray many;
    for (int i = 0; i < 25; ++i)
        many += QByteArray::number(i * 100) + (i < 24 ? "," : "\n");
    // Of 25 values only the first 20 fit, so max stops at 19 and entry 19 holds 1900.
    QTest::newRow("more than 20 values") << many << 19 << QList<int>{0, 100, 200};
}

void TestUtilsFiles::speedTable()
{
    QFETCH(QByteArray, content);
    QFETCH(int, max);
    QFETCH(QList<int>, head);
    TestRoot root;
    root.write("/home/root/rpmspeed.csv", content);
    // The loader returns 0 in every row, including the empty file that leaves the built-in table.
    QCOMPARE(loadRpmSpeedTable(), 0);
    QCOMPARE(cutspeed_max, max);
    QVERIFY(cutspeed_max >= 0 && cutspeed_max <= 19);
    for (int i = 0; i < head.size(); ++i)
        QCOMPARE(rpmSpeedTable[i], head.at(i));
    if (max == 19)
        QCOMPARE(rpmSpeedTable[19], 1900);
}

void TestUtilsFiles::colourAndExtraSettings()
{
    TestRoot root;
    // With no files present, each loader leaves its built-in value: the accent colour, unit 0 and
    // max 8.
    loadCusotmColor();
    loadExtraSettings();
    loadRpmSpeedTable();
    QCOMPARE(customColor, QString("rgba(126, 191, 255, 255)"));
    QCOMPARE(portionMeasureUnit, 0);
    QCOMPARE(cutspeed_max, 8);

    // Blank lines are skipped and the last colour line wins.
    root.write("/home/root/color_settings", "rgba(1, 2, 3, 255)\n\nrgba(200, 100, 50, 255)\n\n");
    loadCusotmColor();
    QCOMPARE(customColor, QString("rgba(200, 100, 50, 255)"));

    root.write("/home/root/extra_settings", "oz\nsomething\ng\n");
    loadExtraSettings();
    QCOMPARE(portionMeasureUnit, 1);
    root.write("/home/root/extra_settings", "g\r\noz\r\nG\n");
    loadExtraSettings();
    QCOMPARE(portionMeasureUnit, 2);
}

void TestUtilsFiles::colourFileForms_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("colour");
    const QString builtIn = "rgba(126, 191, 255, 255)";
    // The accepted forms are rgba with four components, rgb with three, and a hexadecimal colour.
    // The same valid line repeated is accepted too.
    QTest::newRow("rgba") << QByteArray("rgba(200, 10, 20, 128)\n") << "rgba(200, 10, 20, 128)";
    QTest::newRow("rgb") << QByteArray("rgb(0,0,0)") << "rgb(0,0,0)";
    QTest::newRow("hexadecimal") << QByteArray("#ff8000\n") << "#ff8000";
    QTest::newRow("ten times the size") << QByteArray("rgb(1, 2, 3)\n").repeated(10) << "rgb(1, 2, 3)";
    // No valid colour: the built-in accent colour stays.
    QTest::newRow("empty") << QByteArray() << builtIn;
    QTest::newRow("cut mid-line") << QByteArray("rgba(200, 10") << builtIn;
    // A component above 255, or the wrong number of components, makes the whole file count as no
    // colour.
    QTest::newRow("a component above 255") << QByteArray("rgba(300, 10, 20, 255)") << builtIn;
    QTest::newRow("rgb with four components") << QByteArray("rgb(1, 2, 3, 4)") << builtIn;
    QTest::newRow("garbage") << QByteArray::fromHex("9c1e0a7f33e2") << builtIn;
    QTest::newRow("all 0xFF") << QByteArray(24, '\xFF') << builtIn;
    // A cut last line rejects the file even though an earlier line is valid.
    QTest::newRow("valid line before a cut one") << QByteArray("rgb(1, 2, 3)\nrgb(4,") << builtIn;
}

void TestUtilsFiles::colourFileForms()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, colour);
    TestRoot root;
    // The colour is reset before each load so every row shows whether the load replaced it.
    customColor = "rgba(126, 191, 255, 255)";
    root.write("/home/root/color_settings", content);
    loadCusotmColor();
    QCOMPARE(customColor, colour);
}

void TestUtilsFiles::doubleText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // The rows pin exact outputs. Decimals are cut rather than rounded (5.25 gives 5.2, 99.99
    // gives 99.9), 10 keeps ".0" while 123 has no decimal part, and 1e300 gives a three-character
    // result.
    QTest::newRow("12.5") << 12.5 << "12.5";
    QTest::newRow("123") << 123.0 << "123";
    QTest::newRow("5.25") << 5.25 << "5.2";
    QTest::newRow("0.5") << 0.5 << "0.5";
    QTest::newRow("99.99") << 99.99 << "99.9";
    QTest::newRow("10") << 10.0 << "10.0";
    QTest::newRow("huge") << 1e300 << "100";
}

void TestUtilsFiles::doubleText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(doubleToString(value)), text);
}

void TestUtilsFiles::timeText_data()
{
    QTest::addColumn<qulonglong>("minutes");
    QTest::addColumn<QString>("text");
    // Minutes become hours and two-digit minutes, with no bound on the hours. The largest unsigned
    // 64-bit value, 18446744073709551615, is 307445734561825860 times 60 plus 15.
    QTest::newRow("125") << 125ULL << "2:05";
    QTest::newRow("59") << 59ULL << "0:59";
    QTest::newRow("6000") << 6000ULL << "100:00";
    QTest::newRow("0") << 0ULL << "0:00";
    QTest::newRow("huge") << 18446744073709551615ULL << "307445734561825860:15";
}

void TestUtilsFiles::timeText()
{
    QFETCH(qulonglong, minutes);
    QFETCH(QString, text);
    QCOMPARE(timeToString(minutes), text);
}

void TestUtilsFiles::replaceFirst()
{
    // Only the first match is replaced. A pattern that is not found, or an empty pattern, leaves
    // the text as it was.
    QCOMPARE(replace("a-b-c", "-", "+"), std::string("a+b-c"));
    QCOMPARE(replace("abc", "x", "+"), std::string("abc"));
    QCOMPARE(replace("abc", "", "+"), std::string("abc"));
    QCOMPARE(replace("<date>;x", "<date>", "2024-01-01"), std::string("2024-01-01;x"));
}

void TestUtilsFiles::temperature()
{
    // QCOMPARE on doubles uses Qt's fuzzy comparison, so these constants need to match only to
    // about twelve significant digits.
    QCOMPARE(convertTemperature(0), 345.499383860625);
    QCOMPARE(convertTemperature(127), -55.8621708031496);
    QCOMPARE(convertTemperature(64), 24.9564281996148);
    QCOMPARE(convertTemperature(0x80 | 64), 24.9564281996148); // only 7 bits are a value
}

void TestUtilsFiles::workLog()
{
    TestRoot root;
    root.mkdir("/mnt/usb-memory/recipe-work");
    // The log name is the prefix, today's date and the suffix, which is why today() uses the same
    // date form.
    const QString name = "/mnt/usb-memory/recipe-work/recipe" + today() + ".csv";
    // No stick mounted: the folder under the mount point is the board's flash.
    QVERIFY(!writeToTxtFile("/mnt/usb-memory/recipe-work/recipe", ".csv", "milling;3;P1", false));
    QVERIFY(!root.exists(name));
    usbMount = true;
    QVERIFY(writeToTxtFile("/mnt/usb-memory/recipe-work/recipe", ".csv", "milling;3;P1", false));
    QVERIFY(writeToTxtFile("/mnt/usb-memory/recipe-work/recipe", ".csv", "milling;4;P2", false));
    // Each entry ends with a line feed, so two entries split into three parts, the last one empty.
    QStringList lines = QString::fromUtf8(root.read(name)).split('\n');
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.last(), QString());
    // Each line starts with a local date and time, then a semicolon, then the text given.
    const QRegularExpression form("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2};milling;4;P2$");
    QVERIFY2(form.match(lines.at(1)).hasMatch(), qPrintable(lines.at(1)));
    QVERIFY(lines.at(0).startsWith(today() + " "));

    // With the last argument true, the file starts over and holds only the new line.
    QVERIFY(writeToTxtFile("/mnt/usb-memory/recipe-work/recipe", ".csv", "again", true));
    lines = QString::fromUtf8(root.read(name)).split('\n');
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.at(0).endsWith(";again"));

    // A full stick: the caller learns it and the log keeps its lines.
    const QByteArray before = root.read(name);
    {
        FaultyFiles full(FaultyFiles::FullDisk);
        QVERIFY(!writeToTxtFile("/mnt/usb-memory/recipe-work/recipe", ".csv", "x", false));
    }
    // A write that fails on a full disk leaves the earlier lines byte for byte.
    QCOMPARE(root.read(name), before);
}

void TestUtilsFiles::onlyRegularFilesAreStores_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("store");
    // Every kind of entry is tried at a path in the board's own folder. The two stick rows repeat
    // the non-regular kinds where nothing may be moved.
    for (const char *kind : {"file", "empty", "missing", "directory", "fifo", "socket"})
        QTest::newRow(kind) << QString(kind) << QString("/home/root/store");
    // The stick is the operator's: what stands there is never moved.
    QTest::newRow("directory on the stick") << "directory" << QString("/mnt/usb-memory/store");
    QTest::newRow("fifo on the stick") << "fifo" << QString("/mnt/usb-memory/store");
}

void TestUtilsFiles::onlyRegularFilesAreStores()
{
    QFETCH(QString, kind);
    QFETCH(QString, store);
    TestRoot root;
    const bool stick = store.startsWith("/mnt/usb-memory/");
    // The stick's mount flag is set only for the stick rows, so that path counts as a mounted
    // stick there.
    usbMount = stick;
    root.mkdir(QFileInfo(store).path());
    const QString path = root.path(store);
    if (kind == "file")
        root.write(store, "bytes\r\nline");
    else if (kind == "empty")
        root.write(store, QByteArray());
    else if (kind == "directory")
        root.mkdir(store + "/inside");
    else if (kind == "fifo")
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    else if (kind == "socket")
        QVERIFY(bindSocket(path));
    const bool regular = kind == "file" || kind == "empty";
    const bool missing = kind == "missing";
    const QByteArray content = kind == "file" ? QByteArray("bytes\r\nline") : QByteArray();
    // lstat does not follow links and gives the entry's own type, or 0 when nothing is there, so a
    // moved entry shows up as a change of type.
    const auto typeAt = [](const QString &p) {
        struct stat st;
        return ::lstat(QFile::encodeName(p).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : mode_t(0);
    };
    const mode_t type = typeAt(path);

    // No read waits for a writer that never comes: a FIFO counts as missing.
    QCOMPARE(isRegularStoreFile(store), regular);
    QByteArray data("left");
    QCOMPARE(readStoreFile(store, &data), regular);
    QCOMPARE(data, regular ? content : QByteArray("left"));
    QFile f;
    QCOMPARE(openStoreFile(f, store, true), regular);
    QCOMPARE(f.isOpen(), regular);
    if (regular)
        QCOMPARE(f.readAll(), kind == "file" ? QByteArray("bytes\nline") : QByteArray());
    f.close();
    QCOMPARE(typeAt(path), type); // a plain read moves nothing

    // The next save writes a regular file: whatever else stood there is kept
    // aside whole, under the store's own name.
    const QString folder = QFileInfo(path).path();
    // Every kind can be replaced except a folder on the stick, which stays where it is and makes
    // the write fail.
    QCOMPARE(writeFileReplacing(store, "new"), !(stick && kind == "directory"));
    const QStringList kept =
        QDir(folder).entryList({"store.damaged-*"}, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    if (regular || missing || stick) {
        QCOMPARE(kept, QStringList());
        if (stick && kind == "directory")
            QVERIFY(QFileInfo(path + "/inside").isDir());
        else
            QCOMPARE(root.read(store), QByteArray("new"));
    } else {
        QCOMPARE(kept.size(), 1);
        // The kept entry has the same type as what stood there, so a FIFO, socket or folder is
        // moved aside, not copied.
        QCOMPARE(typeAt(folder + "/" + kept.first()), type);
        if (kind == "directory")
            QVERIFY(QFileInfo(folder + "/" + kept.first() + "/inside").isDir());
        QCOMPARE(root.read(store), QByteArray("new"));
    }
    // keepDamagedStore takes whatever is at the path: a regular file stays
    // there, kept once; anything else is moved. Nothing there, nothing kept.
    const bool fileStays = typeAt(path) == S_IFREG;
    const QString first = keepDamagedStore(store);
    QVERIFY(!first.isEmpty());
    QCOMPARE(keepDamagedStore(store), fileStays ? first : QString());
    usbMount = false;

    // The writer neither waits on nor writes into a FIFO left at its
    // temporary path: it goes, and the file is made anew.
    if (kind == "fifo" && !stick) {
        QVERIFY(writeFileReplacing(store, "new"));
        // A FIFO placed where the writer puts its temporary file. A write that opened it would
        // block, so the write succeeding and the FIFO being gone show it was removed first.
        QCOMPARE(mkfifo(QFile::encodeName(root.path(store + ".tmp")).constData(), 0644), 0);
        QVERIFY(writeFileReplacing(store, "newer"));
        QCOMPARE(root.read(store), QByteArray("newer"));
        QCOMPARE(typeAt(root.path(store + ".tmp")), mode_t(0));
    }
}

void TestUtilsFiles::damagedStoreKeptAside()
{
    TestRoot root;
    const time_t t = 1797120191;
    setStoreClock([t] { return t; });
    // The expected stamp is built with the same format from the same fixed time, so the kept name
    // can be predicted exactly.
    const QString stamp = localTimeText(t, "%Y%m%d-%H%M%S");
    root.write("/home/root/glasses/glass.list", "damaged");

    const QString kept = keepDamagedStore("/home/root/glasses/glass.list");
    QCOMPARE(kept, "/home/root/glasses/glass.list.damaged-" + stamp);
    // The store stays at its path until a save replaces it; kept once.
    QCOMPARE(root.read("/home/root/glasses/glass.list"), QByteArray("damaged"));
    QCOMPARE(root.read(kept), QByteArray("damaged"));
    // Keeping the same unchanged store again returns the first copy's name instead of making
    // another.
    QCOMPARE(keepDamagedStore("/home/root/glasses/glass.list"), kept);
    QVERIFY(writeFileReplacing("/home/root/glasses/glass.list", "new"));
    // Replacing the store does not touch the copy already kept.
    QCOMPARE(root.read(kept), QByteArray("damaged"));
    QVERIFY(QFile::remove(root.path("/home/root/glasses/glass.list")));
    // Nothing there: nothing kept.
    QCOMPARE(keepDamagedStore("/home/root/glasses/glass.list"), QString());
    // A store whose folder does not exist gives an empty name as well.
    QCOMPARE(keepDamagedStore("/home/root/none/glass.list"), QString());

    // A second copy in the same second takes the next free name.
    root.write("/home/root/glasses/glass.list", "again");
    // Within one second the stamp repeats, so later copies take "-2" and then "-3" after it, and
    // the earlier copies keep their content.
    QCOMPARE(keepDamagedStore("/home/root/glasses/glass.list"), kept + "-2");
    root.write("/home/root/glasses/glass.list", "third");
    QCOMPARE(keepDamagedStore("/home/root/glasses/glass.list"), kept + "-3");
    QCOMPARE(root.read(kept + "-2"), QByteArray("again"));
    QCOMPARE(root.read(kept), QByteArray("damaged"));
    resetStoreClock();
}

void TestUtilsFiles::damagedStoreKeepsThreeCopies()
{
    TestRoot root;
    time_t t = 1797120191;
    setStoreClock([&t] { return t; });
    const QString store = "/home/root/recipes/milling/recipes.list";
    // A copy of another store in the same folder. Its name starts with a different store name, so
    // rotation must leave it alone.
    root.write("/home/root/recipes/milling/recipes_default.list.damaged-20200101-000000", "other store");
    QStringList kept;
    for (int i = 0; i < 5; ++i) {
        root.write(store, QByteArray::number(i));
        kept << keepDamagedStore(store);
        QVERIFY(!kept.last().isEmpty());
        // The clock moves on an hour each time, so every copy gets its own stamp.
        t += 3600;
    }
    // The three newest stay, the older two are gone; another store's copy is left alone.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(root.exists(kept.at(i)), i >= 2);
    QCOMPARE(root.read(kept.at(4)), QByteArray("4"));
    QVERIFY(root.exists("/home/root/recipes/milling/recipes_default.list.damaged-20200101-000000"));

    // A clock set back still keeps the copy just made (an older one goes).
    t -= 10 * 3600;
    root.write(store, "back");
    const QString back = keepDamagedStore(store);
    QCOMPARE(root.read(back), QByteArray("back"));
    // Five entries remain: the store, its three newest copies and the other store's copy.
    QCOMPARE(root.files("/home/root/recipes/milling").size(), size_t(5)); // with the store itself
    QVERIFY(!root.exists(kept.at(2)));
    resetStoreClock();
}

void TestUtilsFiles::keptCopiesRotateInTheOrderMade_data()
{
    // Hours of the clock at each of five copies.
    QTest::addColumn<QList<int>>("hours");
    // Five copies per row, made at these clock hours. The rows cover stamps that go forward, go
    // back, repeat within one second, and return to an earlier stamp.
    QTest::newRow("clock going on") << QList<int>{0, 1, 2, 3, 4};
    QTest::newRow("clock set back each time") << QList<int>{40, 30, 20, 10, 0};
    QTest::newRow("set back once, in the middle") << QList<int>{10, 11, 12, 0, 1};
    QTest::newRow("all in one second") << QList<int>{5, 5, 5, 5, 5};
    QTest::newRow("back to an earlier stamp") << QList<int>{3, 7, 3, 7, 3};
}

// The three copies made last stay, whatever the clock said when each was made.
void TestUtilsFiles::keptCopiesRotateInTheOrderMade()
{
    QFETCH(QList<int>, hours);
    TestRoot root;
    time_t t = 0;
    setStoreClock([&t] { return t; });
    const QString store = "/home/root/working";
    root.mkdir("/home/root");
    QStringList kept;
    for (int i = 0; i < hours.size(); ++i) {
        // Each copy is made at the fixed base time plus that row's hour.
        t = 1797120191 + hours.at(i) * 3600;
        root.write(store, "copy " + QByteArray::number(i));
        kept << keepDamagedStore(store);
        QVERIFY(!kept.last().isEmpty());
        // The name begins with the store's name, ".damaged-" and the stamp. When the stamp
        // repeats, a "-n" part follows.
        QVERIFY(kept.last().startsWith(store + ".damaged-" + localTimeText(t, "%Y%m%d-%H%M%S")));
    }
    for (int i = 0; i < kept.size(); ++i)
        QCOMPARE(root.exists(kept.at(i)), i >= kept.size() - 3);
    QCOMPARE(keptCopies(root, store).size(), 3);
    for (int i = kept.size() - 3; i < kept.size(); ++i)
        QCOMPARE(root.read(kept.at(i)), "copy " + QByteArray::number(i));

    // A folder kept aside counts among the copies and goes, when empty, in its turn.
    QVERIFY(QFile::remove(root.path(store)));
    // An empty folder now stands at the store's path, so keeping it moves the folder itself aside.
    QVERIFY(root.mkdir(store));
    const QString folderCopy = keepDamagedStore(store);
    QVERIFY(QFileInfo(root.path(folderCopy)).isDir());
    // The folder copy pushes out the oldest of the three file copies.
    QVERIFY(!root.exists(kept.at(kept.size() - 3)));
    for (int i = 0; i < 2; ++i) {
        root.write(store, "after the folder " + QByteArray::number(i));
        // Two more copies leave three: the folder and these two, so the folder is still there.
        QVERIFY(!keepDamagedStore(store).isEmpty());
    }
    QVERIFY(root.exists(folderCopy));
    root.write(store, "last");
    QVERIFY(!keepDamagedStore(store).isEmpty());
    // The third copy after it pushes the folder out. The folder was empty, so it could be removed.
    QVERIFY(!root.exists(folderCopy));
    resetStoreClock();
}

void TestUtilsFiles::writerMakesNoFolder_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("cardMounted");
    QTest::addColumn<bool>("written");
    // No folder is ever made for a file. A card path is written only when the card is mounted and
    // its folder exists, and a path that climbs back into the mount point with ".." is refused in
    // the same way.
    QTest::newRow("missing folder") << "/home/root/glasses/AB.000001.cont" << QString() << true << false;
    QTest::newRow("missing folder on the card") << "/mnt/mmc-memory/recipes/milling/10000.seq"
                                                << "/mnt/mmc-memory" << true << false;
    QTest::newRow("card folder, card mounted") << "/mnt/mmc-memory/recipes/milling/10000.seq"
                                               << "/mnt/mmc-memory/recipes/milling" << true << true;
    QTest::newRow("card folder on the flash, no card")
        << "/mnt/mmc-memory/recipes/milling/10000.seq" << "/mnt/mmc-memory/recipes/milling" << false << false;
    QTest::newRow("mount point itself, no card") << "/mnt/mmc-memory/x" << "/mnt/mmc-memory" << false << false;
    QTest::newRow("a path that climbs into it")
        << "/mnt/other/../mmc-memory/x" << "/mnt/mmc-memory" << false << false;
}

void TestUtilsFiles::writerMakesNoFolder()
{
    QFETCH(QString, file);
    QFETCH(QString, folder);
    QFETCH(bool, cardMounted);
    QFETCH(bool, written);
    TestRoot root;
    if (!folder.isEmpty())
        root.mkdir(folder);
    mmcMount = cardMounted;
    // A listing of everything under the root taken before the write, so a refused write can be
    // shown to have created nothing.
    const auto before = root.files("/");
    QCOMPARE(writeFileReplacing(file, "data"), written);
    if (written) {
        QCOMPARE(root.read(file), QByteArray("data"));
    } else {
        // Nothing is made: no folder, no file, no temporary file.
        QCOMPARE(root.files("/"), before);
        QVERIFY(!QFileInfo::exists(root.path(QFileInfo(file).path())) || QFileInfo(file).path() == folder);
    }
}

void TestUtilsFiles::storesReadUpToTheirBound_data()
{
    QTest::addColumn<QString>("store");
    QTest::addColumn<qint64>("bound");
    // The bounds by store: 64 KiB for the small stores, 64 MiB for the recipe and glass indexes, 4
    // MiB for error details and card ingredient files, and 16 MiB for any other file.
    QTest::newRow("life counters") << "/home/root/working" << qint64(64 * 1024);
    QTest::newRow("error counters") << "/home/root/error" << qint64(64 * 1024);
    QTest::newRow("mains setting") << "/home/root/rete_setting" << qint64(64 * 1024);
    QTest::newRow("preferences") << "/home/root/user_settings" << qint64(64 * 1024);
    QTest::newRow("recipe record") << "/home/root/recipes/milling/10000.seq" << qint64(64 * 1024);
    QTest::newRow("glass file") << "/home/root/glasses/AB.123456.cont" << qint64(64 * 1024);
    QTest::newRow("recipe index") << "/home/root/recipes/milling/recipes.list" << qint64(64 * 1024 * 1024);
    QTest::newRow("factory recipe index") << "/home/root/recipes/cutting/recipes_default.list"
                                          << qint64(64 * 1024 * 1024);
    QTest::newRow("glass index") << "/home/root/glasses/glass.list" << qint64(64 * 1024 * 1024);
    QTest::newRow("error details") << "/home/root/error_details" << qint64(4 * 1024 * 1024);
    QTest::newRow("ingredient file") << "/mnt/mmc-memory/recipes/milling/10000.seq" << qint64(4 * 1024 * 1024);
    QTest::newRow("any other file") << "/home/root/languages/info_lang.txt" << qint64(16 * 1024 * 1024);
}

// A store is read up to its bound; a larger one is refused before any of it
// is read (EFBIG), by every reader, and what the caller had stays.
void TestUtilsFiles::storesReadUpToTheirBound()
{
    QFETCH(QString, store);
    QFETCH(qint64, bound);
    TestRoot root;
    QCOMPARE(storeReadBound(store), bound);
    QVERIFY(root.write(store, "first bytes"));
    // Growing the file to exactly the bound pads it with zero bytes, and the whole of it is still
    // read.
    QVERIFY(QFile::resize(root.path(store), bound));
    QByteArray data;
    QVERIFY(readStoreFile(store, &data));
    QCOMPARE(data.size(), int(bound));
    QVERIFY(data.startsWith("first bytes"));

    QVERIFY(QFile::resize(root.path(store), bound + 1));
    data = "left";
    // errno is cleared first so that EFBIG afterwards shows the reader set it.
    errno = 0;
    QVERIFY(!readStoreFile(store, &data));
    QCOMPARE(errno, EFBIG);
    QCOMPARE(data, QByteArray("left"));
    QFile f;
    // openStoreFile refuses the oversized store too and leaves the QFile closed.
    QVERIFY(!openStoreFile(f, store));
    QVERIFY(!f.isOpen());
    // 2.1 GB whose first bytes are good: refused all the same.
    QVERIFY(QFile::resize(root.path(store), 2100LL * 1000 * 1000));
    QVERIFY(!readStoreFile(store, &data));
    QCOMPARE(data, QByteArray("left"));
}

void TestUtilsFiles::keptCopyForms_data()
{
    QTest::addColumn<int>("fault"); // -1: none
    QTest::addColumn<bool>("oversized");
    QTest::addColumn<QString>("form"); // link, copy, moved or none
    // Each form is tried twice: on a damaged store kept by an explicit call, and on an oversized
    // store that the save itself keeps.
    for (bool oversized : {false, true}) {
        const char *what = oversized ? "oversized store" : "damaged store";
        QTest::addRow("%s, hard link", what) << -1 << oversized << "link";
        QTest::addRow("%s, no hard link: a copy", what) << int(FaultyFiles::Link) << oversized << "copy";
        QTest::addRow("%s, neither link nor copy: moved", what) << int(FaultyFiles::NoKeep) << oversized << "moved";
        QTest::addRow("%s, no link, read error: moved", what)
            << int(FaultyFiles::NoLinkReadOpen) << oversized << "moved";
        QTest::addRow("%s, not even a rename", what) << int(FaultyFiles::NoSetAside) << oversized << "none";
    }
}

// A store is kept aside as a second name of itself, or as a copy where the
// file system makes no link; either way the store stays at its path until the
// new file replaces it in one rename, and it is kept once. Where neither can
// be made the file itself is moved aside and the next save writes the store
// anew. When nothing at all can be done nothing is kept, and a store that
// cannot be read is not written over.
void TestUtilsFiles::keptCopyForms()
{
    QFETCH(int, fault);
    QFETCH(bool, oversized);
    QFETCH(QString, form);
    TestRoot root;
    const QString store = "/home/root/working";
    const QString path = root.path(store);
    QByteArray old = "damaged counters";
    if (oversized)
        old = QByteArray("good counters") + QByteArray(64 * 1024, 'x');
    QVERIFY(root.write(store, old));
    struct stat original;
    // The original inode and modification time, so the kept entry can be shown to be the same file
    // or a copy of it.
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &original), 0);
    const auto keptNames = [&root]() {
        return QDir(root.path("/home/root")).entryList({"working.damaged-*"}, QDir::AllEntries | QDir::System);
    };

    std::unique_ptr<FaultyFiles> faults;
    // The path argument is given only for the read-open fault, so that fault hits only reads of
    // this store.
    if (fault >= 0)
        faults.reset(new FaultyFiles(FaultyFiles::Fault(fault), 0, -1,
                                     fault == FaultyFiles::NoLinkReadOpen ? store : QString()));
    const bool keeps = form != "none";
    const bool stays = form == "link" || form == "copy";
    if (oversized) {
        // Its save keeps it first, unread.
        QCOMPARE(writeFileReplacing(store, "new"), keeps);
    } else {
        const QString kept = keepDamagedStore(store);
        QCOMPARE(kept.isEmpty(), !keeps);
        QCOMPARE(root.exists(store), !keeps || stays);
        // A link or a copy leaves the store at its path, kept once; a file
        // moved aside is gone from it.
        if (stays)
            QCOMPARE(root.read(store), old);
        QCOMPARE(keepDamagedStore(store), stays ? kept : QString());
        if (keeps)
            QVERIFY(writeFileReplacing(store, "new"));
    }
    // The fault ends before the final checks so that the results can be read normally.
    faults.reset();
    // In every form, no temporary file is left behind.
    QCOMPARE(root.exists(store + ".tmp"), false);
    if (!keeps) {
        QCOMPARE(keptNames(), QStringList());
        QCOMPARE(root.read(store), old);
        return;
    }
    QCOMPARE(root.read(store), QByteArray("new"));
    const QStringList kept = keptNames();
    QCOMPARE(kept.size(), 1);
    const QString copyPath = root.path("/home/root/" + kept.first());
    QCOMPARE(root.read("/home/root/" + kept.first()), old);
    struct stat copy;
    QCOMPARE(::lstat(QFile::encodeName(copyPath).constData(), &copy), 0);
    QVERIFY(S_ISREG(copy.st_mode));
    // A link or a moved file shares the original inode and only a copy gets a new one. All three
    // keep the original modification time to the nanosecond.
    QCOMPARE(copy.st_ino == original.st_ino, form != "copy"); // a link or the file moved
    QCOMPARE(copy.st_mtim.tv_sec, original.st_mtim.tv_sec);
    QCOMPARE(copy.st_mtim.tv_nsec, original.st_mtim.tv_nsec);
}

void TestUtilsFiles::storeNotKeptIsNotWrittenOver_data()
{
    QTest::addColumn<int>("fault"); // -1: none
    QTest::addColumn<bool>("inUse");
    QTest::addColumn<QString>("form"); // link, copy, moved, stays, or stays and then another file stands there
    // Each form is tried for a store that was never read and for one the program read and still
    // uses. Without a link or a copy, only the store that was never read may be moved.
    for (bool inUse : {false, true}) {
        const char *what = inUse ? "read and in use" : "not read";
        QTest::addRow("%s, hard link", what) << -1 << inUse << "link";
        QTest::addRow("%s, no hard link: a copy", what) << int(FaultyFiles::Link) << inUse << "copy";
        QTest::addRow("%s, neither link nor copy", what) << int(FaultyFiles::NoKeep) << inUse
                                                         << (inUse ? "stays" : "moved");
        QTest::addRow("%s, no link, read error", what) << int(FaultyFiles::NoLinkReadOpen) << inUse
                                                       << (inUse ? "stays" : "moved");
        QTest::addRow("%s, not even a rename", what) << int(FaultyFiles::NoSetAside) << inUse << "stays";
    }
    // After a failed keep of a store in use, a different file is written at the path, which the
    // store's claim no longer covers.
    QTest::newRow("read and in use, not kept, then another file there")
        << int(FaultyFiles::NoKeep) << true << "replaced";
}

// Where neither a second name nor a copy can be made, a store the program
// read and goes on using stays at its path as it is, never moved: every write
// over it is refused until a copy can be kept, and the write after that keeps
// the copy first. A store not read at all is moved aside (when a rename can
// do it). Another file standing at the path is owed nothing.
void TestUtilsFiles::storeNotKeptIsNotWrittenOver()
{
    QFETCH(int, fault);
    QFETCH(bool, inUse);
    QFETCH(QString, form);
    TestRoot root;
    const QString store = "/home/root/user_settings";
    const QByteArray old = "preferences read in part";
    QVERIFY(root.write(store, old));
    const auto keptNames = [&root]() {
        return QDir(root.path("/home/root")).entryList({"user_settings.damaged-*"}, QDir::AllEntries | QDir::System);
    };
    const bool stays = form == "stays" || form == "replaced";
    {
        std::unique_ptr<FaultyFiles> faults;
        if (fault >= 0)
            faults.reset(new FaultyFiles(FaultyFiles::Fault(fault), 0, -1,
                                         fault == FaultyFiles::NoLinkReadOpen ? store : QString()));
        // The keep is told whether the program read the store and still uses it, which decides
        // between moving it and leaving it.
        const QString kept = keepDamagedStore(store, inUse ? KeptStore::InUse : KeptStore::Unread);
        QCOMPARE(kept.isEmpty(), stays);
        QCOMPARE(root.exists(store), form != "moved");
        QCOMPARE(keptNames().size(), stays ? 0 : 1);
        if (form != "moved")
            QCOMPARE(root.read(store), old);
        if (form == "stays") {
            // Every write while the copy is still owed is refused and leaves no temporary file and
            // no copy.
            for (const QByteArray &data : {QByteArray("new"), QByteArray("newer")}) {
                QVERIFY2(!writeFileReplacing(store, data), "written over a store owed its copy");
                QCOMPARE(root.read(store), old);
                QVERIFY(!root.exists(store + ".tmp"));
                QCOMPARE(keptNames(), QStringList());
            }
        }
        if (form == "replaced") {
            // Once a different file stands at the path, the write goes through and keeps no copy
            // of it.
            QVERIFY(root.write(store, "another file")); // of another size
            QVERIFY(writeFileReplacing(store, "new"));
            QCOMPARE(root.read(store), QByteArray("new"));
            QCOMPARE(keptNames(), QStringList());
            return;
        }
    }
    // A copy can be kept again: the next write keeps one (if none was) and
    // replaces the store; later writes keep nothing more.
    QVERIFY(writeFileReplacing(store, "new"));
    QCOMPARE(root.read(store), QByteArray("new"));
    QCOMPARE(keptNames().size(), 1);
    QCOMPARE(root.read("/home/root/" + keptNames().first()), old);
    // A later write finds the copy already kept and adds none.
    QVERIFY(writeFileReplacing(store, "newer"));
    QCOMPARE(root.read(store), QByteArray("newer"));
    QCOMPARE(keptNames().size(), 1);
}

QTEST_GUILESS_MAIN(TestUtilsFiles)
#include "tst_utilsfiles.moc"
