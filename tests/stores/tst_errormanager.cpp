#include "errormanager.h"
#include "errorstate.h"
#include "fakesync.h"
#include "faultyfiles.h"
#include "heldfiles.h"
#include "runningsummary.h"
#include "storedfiles.h"
#include "storeio.h"
#include "testroot.h"
#include "translationfiles.h"
#include "vars.h"
#include "worksettings.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>
#include <thread>
#include <unistd.h>

namespace {
const time_t T0 = 1700000000; // 2023-11-14 22:13:20 UTC

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// The rows of a ';'-separated text as a spreadsheet reads it (RFC 4180, with
// ';' for the comma and a line end of "\n" or "\r\n"): a field in double quotes
// holds anything, "" for a quote; a field without them holds no quote, ';'
// nor line end. False for a text that breaks these rules.
bool readCsv(const QString &text, QList<QStringList> *rows)
{
    rows->clear();
    QStringList row;
    int i = 0;
    const int n = text.size();
    while (i < n) {
        QString field;
        if (text.at(i) == '"') {
            for (++i;; ++i) {
                if (i >= n)
                    return false; // no closing quote
                if (text.at(i) == '"') {
                    if (i + 1 < n && text.at(i + 1) == '"') {
                        field += '"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text.at(i);
            }
        } else {
            while (i < n && text.at(i) != ';' && text.at(i) != '\n' && text.mid(i, 2) != "\r\n") {
                if (text.at(i) == '"')
                    return false; // a quote inside a field not in quotes
                field += text.at(i++);
            }
        }
        row << field;
        if (i < n && text.at(i) == ';') {
            ++i;
            if (i == n)
                return false; // a field missing before the end
            continue;
        }
        if (text.mid(i, 2) == "\r\n")
            i += 2;
        else if (i < n && text.at(i) == '\n')
            ++i;
        else if (i < n)
            return false; // something after a closing quote
        rows->append(row);
        row.clear();
    }
    return true;
}

// Counters file of 14 codes: flag, then (consecutive qint16, total qint32) per code.
QByteArray countersBytes(bool fatal, const QMap<int, QPair<int, int>> &counts)
{
    QByteArray b(1, fatal ? 1 : 0);
    for (int c = 0; c < 14; ++c) {
        const auto v = counts.value(c, qMakePair(0, 0));
        b += char(v.first >> 8);
        b += char(v.first);
        for (int shift = 24; shift >= 0; shift -= 8)
            b += char(v.second >> shift);
    }
    return b;
}
} // namespace

class TestErrorManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void tableHoldsFourteenCodesWithTexts();
    void countsAndWritesGoldenFiles();
    void codesOutsideTheTableAreNotCounted_data();
    void codesOutsideTheTableAreNotCounted();
    void countersStopAtTheirCap();
    void oncePerCycleCodes_data();
    void oncePerCycleCodes();
    void repeatedPollsCountOncePerRise();
    void limitsFile_data();
    void limitsFile();
    void countersFileForms_data();
    void countersFileForms();
    void cutCountersFileStaysWhenItsRewriteFails();
    void detailsFileForms_data();
    void detailsFileForms();
    void detailsOfAnySizeAreAppendedAndExported_data();
    void detailsOfAnySizeAreAppendedAndExported();
    void exportWithoutEveryRowFails();
    void failedAppendLeavesTheFileAsItWas_data();
    void failedAppendLeavesTheFileAsItWas();
    void resetConsecutiveErrorFollowsAccessMode_data();
    void resetConsecutiveErrorFollowsAccessMode();
    void exportMatchesGoldenText();
    void exportNeedsTheStick();
    void exportListsCodesOutsideTheTableWithoutText();
    void exportKeepsOneRowPerRecord_data();
    void exportKeepsOneRowPerRecord();
    void linkAndGuiThreadsShareTheStore();
    void rebuildingKeepsCounters();
    void errorShownOncePerCycle();
    void codeOutsideTheTableShowsRowZero();
    void displayReArmsAfterTheBitFell();
    void heldSaveLeavesTheScreensFree();
    void errorTextsFromTheGeneralContext_data();
    void errorTextsFromTheGeneralContext();

private:
    QTemporaryDir languages;
    TestRoot *root = nullptr;
    FakeSync *sync = nullptr;
    time_t now = T0;
};

void TestErrorManager::initTestCase()
{
    qputenv("TZ", "UTC");
    tzset();
    QVERIFY(languages.isValid());
    QVERIFY(compileTranslation(testTranslationSource("stores", "errortexts_general.ts"),
                               languages.filePath("errortexts_general.qm")));
}

void TestErrorManager::init()
{
    root = new TestRoot;
    root->mkdir("/home/root");
    sync = new FakeSync;
    now = T0;
    setStoreClock([this]() { return now; });
    reset_errori();
    usbMount = false;
    advancedUserEnabled = false;
    costructorEnable = false;
    setProcedureContext(0);
}

void TestErrorManager::cleanup()
{
    resetStoreClock();
    delete sync;
    delete root;
}

void TestErrorManager::tableHoldsFourteenCodesWithTexts()
{
    ErrorManager errors;
    errors.buildErrorTable();
    const auto texts = errors.getListError();
    QCOMPARE(int(texts.size()), 14);
    QCOMPARE(texts[0], QString("TECNICAL PROBLEM, CONTACT THE ASSISTANCE"));
    QCOMPARE(texts[1], QString("ERROR 1\nDescription E1"));
    QCOMPARE(texts[13], QString("ERROR 13\nDescription E13"));
    QCOMPARE(int(errors.getErrorOccunrnce().size()), 14);

    ErrorDescriptionTranslate();
    QCOMPARE(ErrorDescription.size(), 14);
    QCOMPARE(ErrorDescription[9], QString("ERROR 9\nDescription E9"));
}

void TestErrorManager::countsAndWritesGoldenFiles()
{
    ErrorManager errors;
    errors.buildErrorTable();
    actualFunc = 1;
    actualDir = 2;
    actualCutSpeed = 3;
    actualImmSpeed = 4;
    actualPortion = 10;
    actualPortionWorked = 7;
    actualPression = 15;

    // Counted as the link thread counts: each count writes both files and
    // asks for one sync after them.
    errors.setErrorCode(1);
    QCOMPARE(int(errors.getActualErrorCode()), 1);
    QVERIFY(waitForSyncRuns(20000));
    QCOMPARE(sync->runs(), 1);
    errors.setErrorBit(false);
    now = T0 + 1;
    errors.setErrorCode(1);
    QVERIFY(waitForSyncRuns(20000));
    QCOMPARE(sync->runs(), 2);
    actualFunc = 0xC8; // a byte above 127 is kept as it is
    now = T0 + 2;
    errors.setErrorCode(5);
    QVERIFY(waitForSyncRuns(20000));
    QCOMPARE(sync->runs(), 3);

    QCOMPARE(errors.getErrorOccunrnce()[1], 2u);
    QCOMPARE(errors.getActualError()[5], (unsigned short)1);

    // flag 0; code 1: 2, 2; code 5: 1, 1; all others 0.
    QByteArray counters = hex("00"
                               "0000 00000000"
                               "0002 00000002");
    for (int c = 2; c <= 4; ++c)
        counters += hex("0000 00000000");
    counters += hex("0001 00000001");
    for (int c = 6; c <= 13; ++c)
        counters += hex("0000 00000000");
    QCOMPARE(counters.size(), 85);
    QCOMPARE(root->read("/home/root/error"), counters);

    const QByteArray details = hex("00000000 6553F100 01 01 02 03 04 0A 07 0F"
                                   "00000000 6553F101 01 01 02 03 04 0A 07 0F"
                                   "00000000 6553F102 05 C8 02 03 04 0A 07 0F");
    QCOMPARE(root->read("/home/root/error_details"), details);

    // A new manager reads the counters back.
    ErrorManager again;
    again.buildErrorTable();
    QCOMPARE(again.getErrorOccunrnce()[1], 2u);
    QCOMPARE(again.getActualError()[5], (unsigned short)1);
    again.loadListError();
    QCOMPARE(int(again.detailCount()), 3);
}

void TestErrorManager::codesOutsideTheTableAreNotCounted_data()
{
    QTest::addColumn<int>("code");
    QTest::newRow("0: no error") << 0;
    QTest::newRow("14") << 14;
    QTest::newRow("127") << 127;
}

void TestErrorManager::codesOutsideTheTableAreNotCounted()
{
    QFETCH(int, code);
    ErrorManager errors;
    // A report before the table is filled must not touch empty vectors.
    errors.setErrorCode(uchar(code));
    errors.buildErrorTable();
    errors.setErrorCode(uchar(code));
    QCOMPARE(int(errors.getActualErrorCode()), code);
    QCOMPARE(errors.errorMessage(uchar(code)), QString("TECNICAL PROBLEM, CONTACT THE ASSISTANCE"));
    for (unsigned int total : errors.getErrorOccunrnce())
        QCOMPARE(total, 0u);
    QVERIFY(!root->exists("/home/root/error"));
    QVERIFY(!root->exists("/home/root/error_details"));
    QVERIFY(waitForSyncRuns(20000));
    QCOMPARE(sync->runs(), 0);
}

void TestErrorManager::countersStopAtTheirCap()
{
    QVERIFY(root->write("/home/root/error", countersBytes(false, {{3, {65499, 65500}}, {4, {65500, 65500}}})));
    ErrorManager errors;
    errors.buildErrorTable();
    errors.setErrorCode(3);
    errors.setErrorCode(4);
    QCOMPARE(errors.getActualError()[3], (unsigned short)65500);
    QCOMPARE(errors.getErrorOccunrnce()[3], 65500u);
    QCOMPARE(errors.getActualError()[4], (unsigned short)65500);
    QCOMPARE(errors.getErrorOccunrnce()[4], 65500u);
    // 65500 is above 32767: stored as a negative qint16, read back unsigned.
    QCOMPARE(root->read("/home/root/error").mid(1 + 6 * 3, 2), hex("FFDC"));
    ErrorManager again;
    again.buildErrorTable();
    QCOMPARE(again.getActualError()[3], (unsigned short)65500);
}

void TestErrorManager::oncePerCycleCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("countsPerCycle"); // of two reports (with the bit falling between)
    QTest::newRow("2") << 2 << 1;
    QTest::newRow("8") << 8 << 1;
    QTest::newRow("9") << 9 << 1;
    QTest::newRow("3") << 3 << 2;
}

void TestErrorManager::oncePerCycleCodes()
{
    QFETCH(int, code);
    QFETCH(int, countsPerCycle);
    ErrorManager errors;
    errors.buildErrorTable();
    errors.setErrorCode(uchar(code));
    errors.setErrorBit(false);
    errors.setErrorCode(uchar(code));
    QCOMPARE(int(errors.getErrorOccunrnce()[code]), countsPerCycle);
    QCOMPARE(int(errors.getActualErrorCode()), code); // active even when not counted
    QCOMPARE(root->read("/home/root/error_details").size(), 16 * countsPerCycle);

    reset_errori(); // a new cycle
    errors.setErrorBit(false);
    errors.setErrorCode(uchar(code));
    QCOMPARE(int(errors.getErrorOccunrnce()[code]), countsPerCycle + 1);
}

void TestErrorManager::repeatedPollsCountOncePerRise()
{
    ErrorManager errors;
    errors.buildErrorTable();
    for (int poll = 0; poll < 5; ++poll)
        errors.setErrorCode(1); // the controller keeps its bit set
    QCOMPARE(errors.getErrorOccunrnce()[1], 1u);
    errors.setErrorBit(true);
    errors.setErrorCode(1);
    QCOMPARE(errors.getErrorOccunrnce()[1], 1u);

    errors.setErrorCode(6); // another code while the bit stays set
    errors.setErrorCode(6);
    errors.setErrorCode(1);
    QCOMPARE(errors.getErrorOccunrnce()[6], 1u);
    QCOMPARE(errors.getErrorOccunrnce()[1], 2u);

    errors.setErrorBit(false); // bit fell, then rises with the same code
    errors.setErrorCode(1);
    errors.setErrorCode(1);
    QCOMPARE(errors.getErrorOccunrnce()[1], 3u);
    QCOMPARE(root->read("/home/root/error_details").size(), 16 * 4);
}

void TestErrorManager::limitsFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<int>>("limits"); // codes 0..13
    const QList<int> table = {0, 25, 0, 0, 0, 25, 25, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("10,20 then 30") << QByteArray("10,20\n30\n")
                                   << QList<int>{0, 10, 20, 30, 0, 25, 25, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("empty first line") << QByteArray("\n7, x ,9\r\n")
                                      << QList<int>{0, 0, 7, 0, 9, 25, 25, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("more fields than codes")
        << QByteArray("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    QTest::newRow("no file") << QByteArray() << table;
}

void TestErrorManager::limitsFile()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<int>, limits);
    if (!file.isNull())
        QVERIFY(root->write("/home/root/error.csv", file));
    ErrorManager errors;
    errors.buildErrorTable();
    for (int code = 0; code <= 13; ++code) {
        errors.setErrorCode(uchar(code));
        const QString message = errors.errorMessage(uchar(code));
        const QString count = code == 0 ? "0" : "1";
        if (limits[code] == 0)
            QVERIFY2(!message.contains(" / "), qPrintable(message));
        else
            QVERIFY2(message.endsWith(QString("\n%1 / %2").arg(count).arg(limits[code])), qPrintable(message));
    }
}

namespace {
QByteArray pseudoRandom(int size, quint32 seed)
{
    QByteArray b(size, 0);
    for (char &c : b)
        c = char((seed = seed * 1103515245u + 12345u) >> 24);
    return b;
}
} // namespace

void TestErrorManager::countersFileForms_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("fatal");
    QTest::addColumn<int>("total1");
    QTest::addColumn<int>("total13");
    QTest::addColumn<bool>("keptAside");
    QTest::addColumn<QByteArray>("stored"); // the file after the start: written back, or as found
    const QByteArray full = countersBytes(true, {{1, {3, 40}}, {13, {1, 2}}});
    QTest::newRow("full") << full << true << 40 << 2 << false << full;
    QTest::newRow("older table of 10 codes") << full.left(1 + 6 * 10) << true << 40 << 0 << false
                                             << full.left(1 + 6 * 10);
    const QByteArray atCap = countersBytes(false, {{1, {65500, 65500}}});
    QTest::newRow("consecutive count at its total") << atCap << false << 65500 << 0 << false << atCap;
    QTest::newRow("empty") << QByteArray("") << false << 0 << 0 << false << QByteArray("");
    // Cut inside a code: the codes it holds whole count, the rest 0; the file
    // is kept aside as it was found and the counts are written back whole.
    const QByteArray code1 = countersBytes(true, {{1, {3, 40}}});
    QTest::newRow("cut inside a code") << full.left(1 + 6 * 10 + 3) << true << 40 << 0 << true << code1;
    QTest::newRow("cut inside the last code") << full.left(84) << true << 40 << 0 << true << code1;
    QTest::newRow("cut inside code 0") << full.left(3) << true << 0 << 0 << true << countersBytes(true, {});
    QTest::newRow("cut inside code 1") << full.left(1 + 6 + 5) << true << 0 << 0 << true << countersBytes(true, {});
    // Damaged: ignored (every count 0, no blocking flag) and kept aside; the
    // file stays until the next count replaces it.
    const QByteArray overCap = countersBytes(true, {{1, {1, 65501}}}).left(20);
    QTest::newRow("cut, a whole code above its cap") << overCap << false << 0 << 0 << true << overCap;
    QTest::newRow("cut beyond the table's last code") << full + hex("0000 00") << false << 0 << 0 << true
                                                      << full + hex("0000 00");
    QTest::newRow("longer than the table") << full + hex("0000 00000000") << false << 0 << 0 << true
                                           << full + hex("0000 00000000");
    QByteArray random = pseudoRandom(85, 26);
    random[0] = char(0x5A);
    QTest::newRow("random of the right size") << random << false << 0 << 0 << true << random;
    QTest::newRow("all 0xFF") << QByteArray(85, '\xFF') << false << 0 << 0 << true << QByteArray(85, '\xFF');
    QTest::newRow("ten times the size") << full.repeated(10) << false << 0 << 0 << true << full.repeated(10);
    const QByteArray flag2 = QByteArray(1, 2) + full.mid(1);
    QTest::newRow("flag byte 2") << flag2 << false << 0 << 0 << true << flag2;
    const QByteArray above = countersBytes(false, {{1, {5, 4}}});
    QTest::newRow("consecutive count above its total") << above << false << 0 << 0 << true << above;
    const QByteArray totalAbove = countersBytes(false, {{13, {1, 65501}}});
    QTest::newRow("total above the cap") << totalAbove << false << 0 << 0 << true << totalAbove;
}

void TestErrorManager::countersFileForms()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, fatal);
    QFETCH(int, total1);
    QFETCH(int, total13);
    QFETCH(bool, keptAside);
    QFETCH(QByteArray, stored);
    QVERIFY(root->write("/home/root/error", file));
    const QList<QByteArray> kept = keptAside ? QList<QByteArray>{file} : QList<QByteArray>{};
    // Two starts with nothing counted between them read the same counts; the
    // first kept the file aside once, byte for byte.
    for (int start = 0; start < 2; ++start) {
        ErrorManager errors;
        errors.buildErrorTable();
        QCOMPARE(errors.isFatalError(), fatal);
        QCOMPARE(int(errors.getErrorOccunrnce()[1]), total1);
        QCOMPARE(int(errors.getErrorOccunrnce()[13]), total13);
        QCOMPARE(keptCopies(*root, "/home/root/error"), kept);
        QCOMPARE(root->read("/home/root/error"), stored);
    }
    // The next counted error writes the counters anew; the kept copy stays.
    ErrorManager errors;
    errors.buildErrorTable();
    errors.setErrorCode(4);
    QCOMPARE(root->read("/home/root/error").size(), 85);
    QCOMPARE(int(errors.getErrorOccunrnce()[1]), total1);
    QCOMPARE(int(errors.getErrorOccunrnce()[4]), 1);
    QCOMPARE(keptCopies(*root, "/home/root/error"), kept);
}

// The cut counters file is kept aside as a second name and then replaced in
// one rename: should the rewrite fail (a cut in between), the file is still at
// its path as it was found, and the next start reads the same counts.
void TestErrorManager::cutCountersFileStaysWhenItsRewriteFails()
{
    const QByteArray cut = countersBytes(true, {{1, {3, 40}}, {13, {1, 2}}}).left(1 + 6 * 10 + 3);
    QVERIFY(root->write("/home/root/error", cut));
    {
        FaultyFiles failing(FaultyFiles::Rename);
        ErrorManager errors;
        errors.buildErrorTable();
        QVERIFY(failing.failures() > 0);
        QCOMPARE(int(errors.getErrorOccunrnce()[1]), 40);
    }
    QCOMPARE(root->read("/home/root/error"), cut);
    QCOMPARE(keptCopies(*root, "/home/root/error"), QList<QByteArray>{cut});
    QVERIFY(!root->exists("/home/root/error.tmp"));

    ErrorManager errors;
    errors.buildErrorTable();
    QVERIFY(errors.isFatalError());
    QCOMPARE(int(errors.getErrorOccunrnce()[1]), 40);
    QCOMPARE(int(errors.getActualError()[1]), 3);
    QCOMPARE(root->read("/home/root/error"), countersBytes(true, {{1, {3, 40}}}));
    QCOMPARE(keptCopies(*root, "/home/root/error"), QList<QByteArray>{cut}); // kept once
}

void TestErrorManager::detailsFileForms_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("records"); // loaded, and kept in the file when the next is added
    QTest::addColumn<bool>("keptAside");
    const QByteArray record = hex("00000000 6553F0FF 03 01 02 03 04 05 06 0F");
    QTest::newRow("empty") << QByteArray() << 0 << false;
    QTest::newRow("cut inside the second record") << record + record.left(5) << 1 << false;
    QTest::newRow("ten records") << record.repeated(10) << 10 << false;
    QTest::newRow("random of a record's size") << pseudoRandom(16, 7) << 0 << true;
    QTest::newRow("all 0xFF") << QByteArray(32, '\xFF') << 0 << true;
    // The controller reports 7-bit codes; the table names 1 to 13.
    QTest::newRow("code 14") << record + hex("00000000 6553F0FF 0E 00 00 00 00 00 00 00") << 2 << false;
    QTest::newRow("code 127") << hex("00000000 6553F0FF 7F 05 01 02 03 04 05 0F") + record << 2 << false;
    // What no writer makes.
    QTest::newRow("code 0") << record + hex("00000000 6553F0FF 00 00 00 00 00 00 00 00") << 0 << true;
    QTest::newRow("code 128") << record + hex("00000000 6553F0FF 80 00 00 00 00 00 00 00") << 0 << true;
    QTest::newRow("code 255") << hex("00000000 6553F0FF FF 00 00 00 00 00 00 00") << 0 << true;
    QTest::newRow("negative time") << hex("F0000000 00000000 03 00 00 00 00 00 00 00") << 0 << true;
}

void TestErrorManager::detailsFileForms()
{
    QFETCH(QByteArray, file);
    QFETCH(int, records);
    QFETCH(bool, keptAside);
    QVERIFY(root->write("/home/root/error_details", file));
    ErrorManager errors;
    errors.buildErrorTable();
    errors.loadListError();
    QCOMPARE(int(errors.detailCount()), records);
    const QList<QByteArray> kept = keptAside ? QList<QByteArray>{file} : QList<QByteArray>{};
    QCOMPARE(keptCopies(*root, "/home/root/error_details"), kept);
    // A counted error appends to the whole records, or starts a new file.
    QVERIFY(root->write("/home/root/error_details", file));
    errors.setErrorCode(4);
    QCOMPARE(root->read("/home/root/error_details").size(), 16 * (records + 1));
    QCOMPARE(root->read("/home/root/error_details").left(16 * records), file.left(16 * records));
    // Refused at the export, then again at the append: the same bytes are kept
    // aside once.
    QCOMPARE(keptCopies(*root, "/home/root/error_details"), kept);
    errors.loadListError();
    QCOMPARE(int(errors.detailCount()), records + 1);
}

void TestErrorManager::detailsOfAnySizeAreAppendedAndExported_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("cut"); // bytes of a record cut off at the end
    // The file has a second name: a copy kept aside by an earlier version,
    // which took it for too large. The copy stays as it is.
    QTest::addColumn<bool>("keptEarlier");
    QTest::newRow("three records") << 3 << 0 << false;
    QTest::newRow("three records and a cut one") << 3 << 9 << false;
    // A day and a half of one standing fault.
    QTest::newRow("5 MiB") << 327680 << 0 << false;
    QTest::newRow("6 MiB and a cut record") << 393216 << 15 << false;
    QTest::newRow("5 MiB and a cut record kept aside earlier") << 327680 << 7 << true;
}

// A details file of any size takes a new record after its whole ones, which
// stay byte for byte, and is exported whole; nothing is kept aside and no
// temporary file stays.
void TestErrorManager::detailsOfAnySizeAreAppendedAndExported()
{
    QFETCH(int, records);
    QFETCH(int, cut);
    QFETCH(bool, keptEarlier);
    const QByteArray stored = errorDetailRecords(records, T0 - records);
    const QByteArray file = stored + errorDetailRecords(1, T0).left(cut);
    QVERIFY(root->write("/home/root/error_details", file));
    const QString keptName = "error_details.damaged-20231114-221000";
    if (keptEarlier)
        QCOMPARE(::link(QFile::encodeName(root->path("/home/root/error_details")).constData(),
                        QFile::encodeName(root->path("/home/root/" + keptName)).constData()),
                 0);
    const QList<QByteArray> kept = keptEarlier ? QList<QByteArray>{file} : QList<QByteArray>{};
    QStringList files{"error", "error_details"};
    if (keptEarlier)
        files << keptName;
    root->mkdir("/mnt/usb-memory");
    usbMount = true;
    const QString exportFile = "/mnt/usb-memory/error_details_2023-11-14.csv";
    ErrorManager errors;
    errors.buildErrorTable();
    const std::vector<QString> names = errors.getListError();
    const QByteArray header = QString::fromUtf8("Porzioni Richieste;Porzioni Lavorate;Pressione\n").toUtf8();

    errors.loadListError();
    QCOMPARE(int(errors.detailCount()), records);
    QVERIFY(errors.listErrorToCSV());
    QVERIFY(keptCopies(*root, "/home/root/error_details") == kept);
    QByteArray text = root->read(exportFile);
    QVERIFY2(text.endsWith(header + errorExportRows(stored, names)), qPrintable(text.right(300)));

    actualFunc = 6;
    actualPortion = 2;
    errors.setErrorCode(5);
    const QByteArray now = root->read("/home/root/error_details");
    QCOMPARE(now.size(), 16 * (records + 1));
    QVERIFY(now.left(16 * records) == stored);
    QCOMPARE(now.mid(16 * records), hex("00000000 6553F100 05 06 00 00 00 02 00 00"));
    QVERIFY(keptCopies(*root, "/home/root/error_details") == kept);
    QCOMPARE(QDir(root->path("/home/root")).entryList(QDir::Files | QDir::Hidden | QDir::System), files);

    errors.loadListError();
    QCOMPARE(int(errors.detailCount()), records + 1);
    QVERIFY(errors.listErrorToCSV());
    text = root->read(exportFile);
    QVERIFY2(text.endsWith(header + errorExportRows(now, names)), qPrintable(text.right(300)));
    QVERIFY(text.endsWith("2023-11-14 22:13:20;\"ERROR 5\nDescription E5\";6;0;0;0;2;0;0\n"));
    QCOMPARE(QDir(root->path("/mnt/usb-memory")).entryList(QDir::Files | QDir::Hidden),
             QStringList{"error_details_2023-11-14.csv"});
}

void TestErrorManager::failedAppendLeavesTheFileAsItWas_data()
{
    QTest::addColumn<int>("fault");
    for (FaultyFiles::Fault f : {FaultyFiles::Open, FaultyFiles::Write, FaultyFiles::ShortWrite, FaultyFiles::Fsync,
                                 FaultyFiles::FullDisk})
        QTest::newRow(FaultyFiles::name(f)) << int(f);
}

// An append that fails halfway puts the file back byte for byte, the record
// cut at its end included; the next one drops that record and goes after the
// whole ones.
void TestErrorManager::failedAppendLeavesTheFileAsItWas()
{
    QFETCH(int, fault);
    const QByteArray file = errorDetailRecords(3, T0 - 3) + errorDetailRecords(1, T0).left(9);
    QVERIFY(root->write("/home/root/error_details", file));
    ErrorManager errors;
    errors.buildErrorTable();
    {
        FaultyFiles failing{FaultyFiles::Fault(fault)};
        QVERIFY(!errors.saveSigleError(T0, 4));
        QVERIFY(failing.failures() > 0);
    }
    QCOMPARE(root->read("/home/root/error_details"), file);
    QVERIFY(errors.saveSigleError(T0, 4));
    QCOMPARE(root->read("/home/root/error_details"),
             file.left(48) + hex("00000000 6553F100 04 00 00 00 00 00 00 00"));
    QVERIFY(keptCopies(*root, "/home/root/error_details").isEmpty());
    QCOMPARE(QDir(root->path("/home/root")).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{"error_details"});
}

// The export says it was saved only with every row on the stick: a stick
// that fails halfway, or a details file that no longer holds the records read,
// leaves no file there and a failure.
void TestErrorManager::exportWithoutEveryRowFails()
{
    const QByteArray stored = errorDetailRecords(327680, T0 - 327680);
    QVERIFY(root->write("/home/root/error_details", stored));
    root->mkdir("/mnt/usb-memory");
    usbMount = true;
    ErrorManager errors;
    errors.buildErrorTable();
    errors.loadListError();
    QCOMPARE(int(errors.detailCount()), 327680);
    const QDir stick(root->path("/mnt/usb-memory"));
    {
        FaultyFiles failing(FaultyFiles::Write, 3); // the fourth piece fails
        QVERIFY(!errors.listErrorToCSV());
        QCOMPARE(failing.failures(), 1);
    }
    QVERIFY(stick.entryList(QDir::Files | QDir::Hidden).isEmpty());

    QVERIFY(root->write("/home/root/error_details", stored.left(16 * 10)));
    QVERIFY(!errors.listErrorToCSV());
    QVERIFY(stick.entryList(QDir::Files | QDir::Hidden).isEmpty());
    // Read again, what the file holds now is exported.
    errors.loadListError();
    QCOMPARE(int(errors.detailCount()), 10);
    QVERIFY(errors.listErrorToCSV());
    QVERIFY(root->read("/mnt/usb-memory/error_details_2023-11-14.csv")
                .endsWith("Pressione\n" + errorExportRows(stored.left(16 * 10), errors.getListError())));
}

void TestErrorManager::resetConsecutiveErrorFollowsAccessMode_data()
{
    QTest::addColumn<bool>("advanced");
    QTest::addColumn<bool>("builder");
    QTest::addColumn<int>("consecutive");
    QTest::addColumn<int>("total");
    QTest::addColumn<bool>("fatal");
    QTest::newRow("operator") << false << true << 3 << 40 << true;
    QTest::newRow("advanced user") << true << false << 0 << 40 << false;
    QTest::newRow("advanced user and builder") << true << true << 0 << 0 << false;
}

void TestErrorManager::resetConsecutiveErrorFollowsAccessMode()
{
    QFETCH(bool, advanced);
    QFETCH(bool, builder);
    QFETCH(int, consecutive);
    QFETCH(int, total);
    QFETCH(bool, fatal);
    const QByteArray before = countersBytes(true, {{1, {3, 40}}});
    QVERIFY(root->write("/home/root/error", before));
    ErrorManager errors;
    errors.buildErrorTable();
    advancedUserEnabled = advanced;
    costructorEnable = builder;
    const int syncs = sync->runs();
    errors.resetConsecutiveError();
    // A reset from the screen runs its sync before it returns.
    QCOMPARE(sync->runs(), syncs + (advanced ? 1 : 0));
    QCOMPARE(int(errors.getActualError()[1]), consecutive);
    QCOMPARE(int(errors.getErrorOccunrnce()[1]), total);
    QCOMPARE(errors.isFatalError(), fatal);
    if (!advanced)
        QCOMPARE(root->read("/home/root/error"), before);
    else
        QCOMPARE(root->read("/home/root/error"), countersBytes(false, {{1, {0, total}}}));
}

void TestErrorManager::exportMatchesGoldenText()
{
    setSerialNumber("M1234");
    QVERIFY(root->write("/home/root/error", countersBytes(false, {{1, {3, 40}}, {12, {0, 7}}})));
    ErrorManager errors;
    errors.buildErrorTable();
    actualFunc = 4;
    actualPortion = 200;
    actualPression = 127;
    errors.setErrorCode(1);
    now = T0 + 3661;
    errors.setErrorCode(200 & 0x7F); // 72: outside the table, no record
    errors.setErrorCode(11);
    root->mkdir("/mnt/usb-memory");
    usbMount = true;
    errors.loadListError();
    QVERIFY(errors.listErrorToCSV());
    errors.loadListError(); // a second export in one run lists every record once
    QVERIFY(errors.listErrorToCSV());

    QString expected = "SN: M1234\n"
                       "TOTAL ERROR\n"
                       "Error Name;Error Tot.;Error Att.\n"
                       "\"ERROR 1\nDescription E1\";41;4\n";
    for (int code = 2; code <= 13; ++code) {
        const int tot = code == 11 ? 1 : code == 12 ? 7 : 0;
        const int att = code == 11 ? 1 : 0;
        expected += QString("\"ERROR %1\nDescription E%1\";%2;%3\n").arg(code).arg(tot).arg(att);
    }
    expected += QString::fromUtf8("\nError Dettails\n"
                                  "Date;Error Name;Funzione;Direzione/Posizione;Velocità Taglio;Velocità Discesa;"
                                  "Porzioni Richieste;Porzioni Lavorate;Pressione\n"
                                  "2023-11-14 22:13:20;\"ERROR 1\nDescription E1\";4;0;0;0;200;0;127\n"
                                  "2023-11-14 23:14:21;\"ERROR 11\nDescription E11\";4;0;0;0;200;0;127\n");
    QCOMPARE(QString::fromUtf8(root->read("/mnt/usb-memory/error_details_2023-11-14.csv")), expected);
    QCOMPARE(QDir(root->path("/mnt/usb-memory")).entryList(QDir::Files),
             QStringList{"error_details_2023-11-14.csv"});
}

void TestErrorManager::exportNeedsTheStick()
{
    root->mkdir("/mnt/usb-memory");
    usbMount = false;
    ErrorManager errors;
    errors.buildErrorTable();
    QVERIFY(!errors.listErrorToCSV());
    QVERIFY(QDir(root->path("/mnt/usb-memory")).entryList(QDir::Files).isEmpty());
    // Mounted flag but nothing writable there: the export says it failed.
    usbMount = true;
    QVERIFY(QDir(root->path("/mnt/usb-memory")).removeRecursively());
    QVERIFY(root->write("/mnt/usb-memory", "not a folder"));
    QVERIFY(!errors.listErrorToCSV());
}

// Detail records of codes the table does not name (the controller reports 7
// bits) are listed without text, beside those it names.
void TestErrorManager::exportListsCodesOutsideTheTableWithoutText()
{
    QVERIFY(root->write("/home/root/error_details", hex("00000000 6553F100 48 01 02 03 04 05 06 0F"
                                                         "00000000 6553F101 7F 00 00 00 00 00 00 00"
                                                         "00000000 6553F102 03 06 00 00 00 00 00 00")));
    ErrorManager errors;
    errors.buildErrorTable();
    root->mkdir("/mnt/usb-memory");
    usbMount = true;
    errors.loadListError();
    QCOMPARE(int(errors.detailCount()), 3);
    QVERIFY(errors.listErrorToCSV());
    const QString text = QString::fromUtf8(root->read("/mnt/usb-memory/error_details_2023-11-14.csv"));
    QVERIFY2(text.endsWith("Pressione\n"
                           "2023-11-14 22:13:20;;1;2;3;4;5;6;15\n"
                           "2023-11-14 22:13:21;;0;0;0;0;0;0;0\n"
                           "2023-11-14 22:13:22;\"ERROR 3\nDescription E3\";6;0;0;0;0;0;0\n"),
             qPrintable(text));
    // A new count appends to them.
    errors.setErrorCode(4);
    QCOMPARE(root->read("/home/root/error_details").size(), 16 * 4);
    QVERIFY(keptCopies(*root, "/home/root/error_details").isEmpty());
}

void TestErrorManager::exportKeepsOneRowPerRecord_data()
{
    QTest::addColumn<QString>("name");   // the text of a code added to the table (14)
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QByteArray>("field"); // the name as the file holds it
    QTest::newRow("plain name") << "PUMP B" << "M1234" << QByteArray(";PUMP B;");
    QTest::newRow("line break") << "ERROR 14\nDescription E14" << "M1234"
                                << QByteArray(";\"ERROR 14\nDescription E14\";");
    QTest::newRow("carriage return and line feed") << "ERROR 14\r\nPump" << "M1234"
                                                   << QByteArray(";\"ERROR 14\r\nPump\";");
    QTest::newRow("separator") << "Pump; left" << "M1234" << QByteArray(";\"Pump; left\";");
    QTest::newRow("quote") << "Pump \"B\"" << "M1234" << QByteArray(";\"Pump \"\"B\"\"\";");
    QTest::newRow("separator and quote, quoted serial")
        << "\"Pump\"; left\n\"B\"" << "M;12\"34" << QByteArray(";\"\"\"Pump\"\"; left\n\"\"B\"\"\";");
}

// Whatever an error's name holds (the table's names hold a line break), the
// export reads back in a spreadsheet as one row per code and per record, each
// with its columns; a name or serial without such characters stands as it is.
void TestErrorManager::exportKeepsOneRowPerRecord()
{
    QFETCH(QString, name);
    QFETCH(QString, serial);
    QFETCH(QByteArray, field);
    const std::string serialBefore = getSerialNumber();
    setSerialNumber(serial.toStdString());
    ErrorManager errors;
    errors.buildErrorTable();
    errors.addError(name, QString(), 0, 0);
    actualFunc = 4;
    actualPortion = 200;
    errors.setErrorCode(14);
    now = T0 + 60;
    errors.setErrorCode(3);
    now = T0 + 120;
    errors.setErrorCode(14);
    root->mkdir("/mnt/usb-memory");
    usbMount = true;
    errors.loadListError();
    QCOMPARE(int(errors.detailCount()), 3);
    QVERIFY(errors.listErrorToCSV());
    const QByteArray file = root->read("/mnt/usb-memory/error_details_2023-11-14.csv");

    QList<QStringList> expected = {{"SN: " + serial}, {"TOTAL ERROR"}, {"Error Name", "Error Tot.", "Error Att."}};
    for (int code = 1; code <= 13; ++code)
        expected.append({QString("ERROR %1\nDescription E%1").arg(code), code == 3 ? "1" : "0", code == 3 ? "1" : "0"});
    expected.append({name, "2", "2"});
    expected.append({""});
    expected.append({"Error Dettails"});
    expected.append(QString::fromUtf8("Date;Error Name;Funzione;Direzione/Posizione;Velocità Taglio;Velocità Discesa;"
                                      "Porzioni Richieste;Porzioni Lavorate;Pressione")
                        .split(';'));
    expected.append({"2023-11-14 22:13:20", name, "4", "0", "0", "0", "200", "0", "0"});
    expected.append({"2023-11-14 22:14:20", "ERROR 3\nDescription E3", "4", "0", "0", "0", "200", "0", "0"});
    expected.append({"2023-11-14 22:15:20", name, "4", "0", "0", "0", "200", "0", "0"});
    QList<QStringList> rows;
    QVERIFY2(readCsv(QString::fromUtf8(file), &rows), file.constData());
    QCOMPARE(rows, expected);

    // The name as the file holds it, in its total row and its two records.
    QCOMPARE(file.count("\n" + field.mid(1) + "2;2\n"), 1);
    QCOMPARE(file.count(field + "4;0;0;0;200;0;0\n"), 2);
    QVERIFY(file.startsWith(serial.contains(';') ? "\"SN: M;12\"\"34\"\n" : "SN: M1234\n"));
    actualFunc = 0;
    actualPortion = 0;
    setSerialNumber(serialBefore);
}

void TestErrorManager::linkAndGuiThreadsShareTheStore()
{
    ErrorManager errors;
    errors.buildErrorTable();
    advancedUserEnabled = true;
    const int reports = 16;
    std::thread link([&errors]() {
        for (int i = 0; i < reports; ++i) {
            errors.setErrorCode(uchar(i % 2 ? 3 : 4));
            errors.setErrorBit(false);
        }
    });
    for (int i = 0; i < 10; ++i)
        errors.resetConsecutiveError();
    link.join();
    const auto totals = errors.getErrorOccunrnce();
    QCOMPARE(int(totals[3] + totals[4]), reports);
    QCOMPARE(root->read("/home/root/error_details").size(), 16 * reports);
    ErrorManager again;
    again.buildErrorTable();
    QCOMPARE(again.getErrorOccunrnce(), totals);
}

void TestErrorManager::rebuildingKeepsCounters()
{
    ErrorManager errors;
    errors.buildErrorTable();
    errors.setErrorCode(7);
    errors.buildErrorTable(); // the home window, once the language is known
    QCOMPARE(int(errors.getListError().size()), 14);
    QCOMPARE(errors.getErrorOccunrnce()[7], 1u);
}

namespace {
// Runs displayError() and closes the modal message it opens, noting its text
// and what the table says while it is open.
struct ShownMessage
{
    bool shown = false;
    QString text;
    bool presenceWhileOpen = false;
    bool nestedCallReturned = false;
};

ShownMessage showAndClose(ErrorManager &errors, std::function<void()> whileOpen = nullptr)
{
    ShownMessage seen;
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&]() {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        closer.stop();
        seen.shown = true;
        // The message's text label.
        if (QLabel *label = dialog->findChild<QLabel *>("label"))
            seen.text = label->text();
        seen.presenceWhileOpen = errors.errorPresence();
        errors.displayError(); // the home window's timer keeps ticking
        seen.nestedCallReturned = true;
        if (whileOpen)
            whileOpen();
        dialog->close();
    });
    closer.start();
    errors.displayError();
    closer.stop();
    return seen;
}
} // namespace

void TestErrorManager::errorShownOncePerCycle()
{
    ErrorManager errors;
    errors.buildErrorTable();
    errors.setErrorCode(1);
    ErrorWindowFlag = false;
    const ShownMessage first = showAndClose(errors, [&errors]() {
        errors.setErrorBit(false);
        errors.setErrorCode(1); // counted while the message is open
    });
    QVERIFY(first.shown);
    QCOMPARE(first.text, QString("ERROR 1\nDescription E1\n1 / 25"));
    QVERIFY(first.presenceWhileOpen);
    QVERIFY(first.nestedCallReturned);
    QVERIFY(ErrorWindowFlag);
    QCOMPARE(errors.getErrorOccunrnce()[1], 2u);
    QCOMPARE(int(errors.getActualErrorCode()), 0); // cleared when the message closed
    QVERIFY(!errors.errorPresence());

    errors.setErrorCode(3); // a second error of the same cycle stays pending
    QVERIFY(!showAndClose(errors).shown);
    QCOMPARE(int(errors.getActualErrorCode()), 3);
    reset_errori(); // next cycle
    const ShownMessage second = showAndClose(errors);
    QVERIFY(second.shown);
    QCOMPARE(second.text, QString("ERROR 3\nDescription E3"));
}

void TestErrorManager::codeOutsideTheTableShowsRowZero()
{
    ErrorManager errors;
    errors.buildErrorTable();
    errors.setErrorCode(0x48);
    const ShownMessage seen = showAndClose(errors);
    QVERIFY(seen.shown);
    QCOMPARE(seen.text, QString("TECNICAL PROBLEM, CONTACT THE ASSISTANCE"));
    errors.setErrorCode(0); // nothing to show
    reset_errori();
    QVERIFY(!showAndClose(errors).shown);
}

void TestErrorManager::displayReArmsAfterTheBitFell()
{
    ErrorManager errors;
    errors.buildErrorTable();
    hardwareMachineError = true;
    errors.setErrorCode(6);
    showAndClose(errors); // the bit is still set: no re-arm
    errors.setErrorCode(6);
    QCOMPARE(errors.getErrorOccunrnce()[6], 1u);
    errors.resetState();
    hardwareMachineError = false;
    reset_errori();
    QVERIFY(!showAndClose(errors).shown); // nothing active; sees the bit down
    hardwareMachineError = true;
    errors.setErrorCode(6);
    QCOMPARE(errors.getErrorOccunrnce()[6], 2u);
    hardwareMachineError = false;
}

namespace {
// Lets a held save go on and waits for its thread, however the test ends.
struct HeldSave
{
    HeldFiles &held;
    std::thread thread;
    ~HeldSave()
    {
        held.release();
        if (thread.joinable())
            thread.join();
    }
};

QString labelText(QWidget &screen, const QString &name)
{
    QLabel *label = screen.findChild<QLabel *>(name);
    return label ? label->text() : QString("<no %1>").arg(name);
}
} // namespace

// The link thread records an error on a disk that does not answer: ERROR
// STATE, the error message and the summary's HOME go on meanwhile, and the
// files are whole once the disk answers.
void TestErrorManager::heldSaveLeavesTheScreensFree()
{
    ErrorManager &errors = *errorSystem; // the one the screens use
    errors.buildErrorTable();
    ErrorDescriptionTranslate();
    errors.resetState();
    errors.setErrorBit(false);
    actualFunc = 2;
    // The controller keeps its error bit up: a repeated report is no new error.
    hardwareMachineError = true;
    struct BitDown
    {
        ~BitDown() { hardwareMachineError = false; }
    } bitDown;
    HeldFiles held(60000);
    HeldSave save{held, std::thread([&errors]() { errors.setErrorCode(3); })};
    QVERIFY(held.waitHeld(60000));
    // Counted in memory at once.
    QCOMPARE(errors.getErrorOccunrnce()[3], 1u);

    {
        ErrorState screen(nullptr);
        screen.show();
        QCOMPARE(labelText(screen, "label_3"), QString("Description E3"));
        QCOMPARE(labelText(screen, "label_3_1"), QString("1"));
        QCOMPARE(labelText(screen, "label_3_2"), QString("1"));
    }
    QVERIFY2(!held.limitReached(), "ERROR STATE waited for the disk");

    const ShownMessage seen = showAndClose(errors);
    QVERIFY(seen.shown);
    QCOMPARE(seen.text, QString("ERROR 3\nDescription E3"));
    QVERIFY(seen.presenceWhileOpen);
    QVERIFY2(!held.limitReached(), "the error message waited for the disk");

    // The next poll repeats the report: pending, not counted again.
    errors.setErrorCode(3);
    QCOMPARE(int(errors.getActualErrorCode()), 3);
    QCOMPARE(errors.getErrorOccunrnce()[3], 1u);
    // HOME on the summary of a job (a stopped whipping job: no glass to use up).
    actual = whipping_soft;
    actual->resetSettings();
    actual->setEmulsionWorkingMode(127);
    actual->resetWorkingData();
    actual->userStop = true;
    QPointer<RunningSummary> summary = new RunningSummary(nullptr, 0, false);
    summary->setAttribute(Qt::WA_DeleteOnClose);
    summary->show();
    QTest::mouseClick(summary->findChild<QWidget *>("home_title"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(summary.isNull(), 30000);
    QCOMPARE(int(errors.getActualErrorCode()), 0);
    QVERIFY(!errors.errorPresence());

    QVERIFY2(held.holding(), "the summary's HOME waited for the disk");
    QVERIFY(!held.limitReached());
    held.release();
    save.thread.join();
    QVERIFY(!held.limitReached());
    QCOMPARE(root->read("/home/root/error_details"), hex("00000000 6553F100 03 02 00 00 00 00 00 00"));
    QCOMPARE(root->read("/home/root/error"), countersBytes(false, {{3, {1, 1}}}));
}

void TestErrorManager::errorTextsFromTheGeneralContext_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("description"); // in ERROR STATE; empty for row 0
    QTest::newRow("both pieces only in the general context")
        << 3 << "ERRORE 3\nDescrizione E3" << "Descrizione E3";
    QTest::newRow("the home window's own translation first")
        << 5 << "GUASTO 5\nDescrizione E5\n1 / 25" << "Descrizione E5";
    QTest::newRow("a piece translated nowhere") << 13 << "ERRORE 13\nDescription E13" << "Description E13";
    QTest::newRow("row 0 for a code the table does not name")
        << 0x48 << "PROBLEMA TECNICO, CONTATTARE L'ASSISTENZA" << QString();
}

void TestErrorManager::errorTextsFromTheGeneralContext()
{
    QFETCH(int, code);
    QFETCH(QString, message);
    QFETCH(QString, description);
    errorSystem->buildErrorTable(); // the counts ERROR STATE lists
    QTranslator language;
    QVERIFY(language.load(languages.filePath("errortexts_general.qm")));
    QVERIFY(QCoreApplication::installTranslator(&language));
    struct Removed
    {
        QTranslator &t;
        ~Removed()
        {
            QCoreApplication::removeTranslator(&t);
            ErrorDescriptionTranslate();
        }
    } removed{language};

    ErrorManager errors;
    errors.buildErrorTable();
    errors.setErrorCode(uchar(code));
    const ShownMessage seen = showAndClose(errors);
    QVERIFY(seen.shown);
    QCOMPARE(seen.text, message);

    if (description.isEmpty())
        return;
    ErrorState screen(nullptr);
    screen.show();
    int row = code;
    for (; row > 6; --row)
        screen.findChild<QPushButton *>("down_arrow")->click();
    QCOMPARE(labelText(screen, QString("label_%1").arg(row)), description);
}

QTEST_MAIN(TestErrorManager)
#include "tst_errormanager.moc"
