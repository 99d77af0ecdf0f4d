/*
 * Exercises the glass store: the GlassElement record, which validates its fields and writes one
 * .cont file per code under /home/root/glasses, and the GlassElementsList index, which journals
 * saves and deletions by second into glass.list. Each test starts from a fresh TestRoot, a
 * FakeSync and a new index installed as the global glassList, with the store clock pinned to a
 * member counter so every timestamp is exact. Tests compare written bytes against hand-built
 * streams and feed damaged files, directories and FIFOs to loads and saves. They also run a second
 * thread against the shared store to check that saves and deletions do not block each other.
 */
#include "fakesync.h"
#include "faultyfiles.h"
#include "glasselement.h"
#include "glasselementslist.h"
#include "recipeelementlist.h"
#include "storedfiles.h"
#include "storeio.h"
#include "testroot.h"
#include "utils.h"
#include "vars.h"

#include <QRandomGenerator>
#include <QtTest>
#include <sys/stat.h>
#include <thread>

namespace {
// Every test starts its clock here. The hex form is how this value appears in the expected byte
// streams below; T0 + 256 appears as 6553F200 and T0 + 1 as 6553F101.
const time_t T0 = 1700000000; // 0x6553F100

// Spaces are removed before decoding, so groups can be written apart: "6553F100 41" yields five
// bytes.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Serializes with the same stream setup the store uses, so expected file contents match the
// store's own QString encoding byte for byte, whatever prepareStoreStream selects.
QByteArray qstringBytes(const QString &s)
{
    QByteArray b;
    QDataStream out(&b, QIODevice::WriteOnly);
    prepareStoreStream(out);
    out << s;
    return b;
}

// Copies the index's std::vector results into a QStringList in the same order, so QCOMPARE can
// print both sides on failure.
QStringList list(const std::vector<QString> &codes)
{
    QStringList l;
    for (const QString &c : codes)
        l << c;
    return l;
}

// The generator has a constant seed, so the "random" damaged file holds the same bytes on every
// run and a failure reproduces.
QByteArray randomBytes(int size)
{
    QByteArray b(size, '\0');
    QRandomGenerator generator(26);
    for (char &c : b)
        c = char(generator.bounded(256));
    return b;
}

// Puts a damaged form at a machine path: bytes, a directory or a FIFO.
void putDamaged(const TestRoot &root, const QString &kind, const QString &path, const QByteArray &bytes)
{
    // Any kind other than directory or fifo writes the bytes as a regular file. A QVERIFY here
    // only returns from this helper, so the caller goes on after the failure is recorded.
    if (kind == "directory")
        QVERIFY(root.mkdir(path));
    else if (kind == "fifo")
        QCOMPARE(mkfifo(QFile::encodeName(root.path(path)).constData(), 0644), 0);
    else
        QVERIFY(root.write(path, bytes));
}

// The five journals of a glass index file.
struct Journals {
    // The multimaps are keyed by second, so several changes within one second sit under one key.
    // The ByCode maps give each code a single second.
    QMultiMap<quint32, QString> saves, deletes;
    QMap<QString, quint32> savesByCode, deletesByCode;
    // Compared as a hash, so equality ignores iteration order; the same entries can be written to
    // a file in a different order.
    QHash<QString, QString> users;
    bool operator==(const Journals &o) const
    {
        return saves == o.saves && deletes == o.deletes && savesByCode == o.savesByCode &&
               deletesByCode == o.deletesByCode && users == o.users;
    }
};

// Reads the members in the file's stream order, which differs from their order in the struct:
// saves, savesByCode, users, deletes, deletesByCode.
Journals journalsOf(const QByteArray &file)
{
    Journals j;
    QDataStream in(file);
    prepareStoreStream(in);
    in >> j.saves >> j.savesByCode >> j.users >> j.deletes >> j.deletesByCode;
    return j;
}

// Whatever was kept aside of a store: files, folders and FIFOs alike.
int keptEntries(const TestRoot &root, const QString &path)
{
    // Counts the entries beside the store whose names start with its file name followed by
    // .damaged-, including system entries so that a FIFO set aside is counted too.
    const QFileInfo store(root.path(path));
    return store.absoluteDir()
        .entryList({store.fileName() + ".damaged-*"}, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
        .size();
}
} // namespace

// Every slot runs between init and cleanup, so each one sees an empty glasses directory, a new
// index and the clock at T0.
class TestGlassStore : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void glassCodes_data();
    void glassCodes();
    void glassTypes_data();
    void glassTypes();
    void datesAndRecipe();
    void glassLifeCycle();
    void deleteGoesOnWhileSyncHangs_data();
    void deleteGoesOnWhileSyncHangs();
    void residualContent_data();
    void residualContent();
    void decreaseContent_data();
    void decreaseContent();
    void noCodeNeverReachesAFile();
    void damagedGlassFiles_data();
    void damagedGlassFiles();
    void saveFailureIsReported();
    void toByteForm();

    void emptyIndex();
    void twoChangesInOneSecond();
    void savedDeletedSavedAgain();
    void removeOfANeverSavedCode();
    void updateMovesTheEntry();
    void indexFileRoundTrip();
    void damagedIndexLeavesTheJournal_data();
    void damagedIndexLeavesTheJournal();
    void guiAndRemoteThreadsShareTheStore();
    void lastUpdateOverAllIndexes();
    void indexesOfEverySizeAMachineWrites_data();
    void indexesOfEverySizeAMachineWrites();
    void indexBeyondItsBoundIsNeverReplaced();

private:
    // Paths such as /home/root/glasses are resolved under this root through root->path.
    TestRoot *root = nullptr;
    // deleteGoesOnWhileSyncHangs replaces this with a slow instance; cleanup deletes whichever
    // instance is current.
    FakeSync *sync = nullptr;
    // Also published as the global glassList, which is the index that GlassElement saves and
    // deletions update.
    GlassElementsList *index = nullptr;
    // Value returned by the store clock. Tests advance it by hand so that changes get distinct,
    // known seconds.
    time_t now = T0;
};

void TestGlassStore::initTestCase()
{
    // The time zone is set before any date is converted, and tzset makes the C library pick up the
    // new TZ, so results do not depend on the host's zone.
    qputenv("TZ", "UTC");
    tzset();
}

void TestGlassStore::init()
{
    // The glasses directory and the clock are in place before the index is built. glassList is
    // assigned last, so GlassElement calls made in the test reach this index.
    root = new TestRoot;
    root->mkdir("/home/root/glasses");
    sync = new FakeSync;
    now = T0;
    // The lambda captures this, so when a test advances now the store clock moves at once.
    setStoreClock([this]() { return now; });
    index = new GlassElementsList;
    glassList = index;
}

void TestGlassStore::cleanup()
{
    // This is the reverse of init. glassList is cleared before the index is freed so no store call
    // reaches a deleted list, and the real clock is back before the next test.
    glassList = nullptr;
    delete index;
    resetStoreClock();
    delete sync;
    delete root;
}

void TestGlassStore::glassCodes_data()
{
    // The rows define the accepted form by example: nine characters, a dot, ASCII only, no slash
    // or blank, and a number part that is neither zero nor above 999999. For example, "AB.12345"
    // has eight characters and "ABC.00000" has the right length but is zero; both are refused.
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("taken");
    QTest::newRow("9 characters") << "AB.123456" << true;
    QTest::newRow("second part 1, third part") << "X.1.45678" << true;
    QTest::newRow("underscore and minus") << "a_b-c.123" << true;
    QTest::newRow("leading zeros") << "ABC.00001" << true;
    QTest::newRow("8 characters") << "AB.12345" << false;
    QTest::newRow("10 characters") << "AB.1234567" << false;
    QTest::newRow("no dot") << "ABCDE1234" << false;
    QTest::newRow("zeros only") << "ABC.00000" << false;
    QTest::newRow("7 digits") << "A.1234567" << false;
    QTest::newRow("above 999999") << "A.1000000" << false;
    QTest::newRow("empty first part") << ".12345678" << false;
    QTest::newRow("path") << "../x.1/.." << false;
    QTest::newRow("slash") << "AB/.12345" << false;
    QTest::newRow("blank") << "AB C.1234" << false;
    QTest::newRow("sign") << "ABC.+1234" << false;
    QTest::newRow("not ASCII") << QString::fromUtf8("ÀBC.12345") << false;
    QTest::newRow("empty") << "" << false;
}

void TestGlassStore::glassCodes()
{
    QFETCH(QString, code);
    QFETCH(bool, taken);
    GlassElement glass;
    // A valid code is set first so each row can check that a refused code leaves the previous one
    // in place. The std::string overload must give the same answer.
    QVERIFY(glass.setGlassCode(QString("OLD.00001")));
    QCOMPARE(glass.setGlassCode(code), taken);
    QCOMPARE(glass.getGlassCode(), taken ? code : QString("OLD.00001"));
    QCOMPARE(glass.setGlassCode(code.toStdString()), taken);
}

void TestGlassStore::glassTypes_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("taken");
    // full is the content initResidualContent gives a new glass of that type: 65 in the type 2
    // row, 40 in the others that are taken.
    QTest::addColumn<int>("full");
    QTest::newRow("2") << "2" << true << 65;
    QTest::newRow("1") << "1" << true << 40;
    QTest::newRow("02") << "02" << true << 40;
    QTest::newRow("3") << "3" << false << 0;
    QTest::newRow("0") << "0" << false << 0;
    QTest::newRow("002") << "002" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
}

void TestGlassStore::glassTypes()
{
    QFETCH(QString, type);
    QFETCH(bool, taken);
    QFETCH(int, full);
    GlassElement glass;
    QCOMPARE(glass.setGlassType(type), taken);
    if (taken) {
        QVERIFY(glass.initResidualContent());
        QCOMPARE(int(glass.getResidualContent()), full);
    } else {
        // The glass is fresh, so a refused type leaves the type empty.
        QCOMPARE(glass.getGlassType(), QString());
    }
}

void TestGlassStore::datesAndRecipe()
{
    GlassElement glass;
    // 31536000 seconds is 365 days. A creation date exactly that far before T0 is refused, and one
    // second later is taken.
    QVERIFY(!glass.setCreationDate(quint32(T0 - 31536000)));
    QVERIFY(glass.setCreationDate(quint32(T0 - 31536000 + 1)));
    QVERIFY(glass.setCreationDate(quint32(T0 + 1000))); // the future is accepted
    // The deadline must come after the creation date: with creation at T0 + 1000, a deadline of T0
    // + 1000 is refused and T0 + 1001 is taken.
    QVERIFY(!glass.setDeadLineDate(quint32(T0 + 1000)));
    QVERIFY(glass.setDeadLineDate(quint32(T0 + 1001)));
    // Without an argument the creation date comes from the store clock, which here is T0.
    QVERIFY(glass.setCreationDate());
    QCOMPARE(glass.getCreationDate(), quint32(T0));
    // Recipe code 0 is refused. Only recipe types 1 to 3 are taken, so 3 stays after 4 is refused.
    QVERIFY(!glass.setRecipeCode(0));
    QVERIFY(glass.setRecipeCode(10000));
    for (int type = 0; type <= 4; ++type)
        QCOMPARE(glass.setRecipeType(quint8(type)), type >= 1 && type <= 3);
    QCOMPARE(int(glass.getRecipeType()), 3);
}

void TestGlassStore::glassLifeCycle()
{
    GlassElement glass;
    // A glass counts as loaded once it has a code, before any file exists.
    QVERIFY(!glass.isLoad());
    QVERIFY(glass.setGlassCode(QString("AB.123456")));
    QVERIFY(glass.isLoad());
    QVERIFY(glass.setGlassType(QString("2")));
    QVERIFY(glass.setCreationDate());
    QVERIFY(glass.setDeadLineDate(quint32(T0 + 256)));
    QVERIFY(glass.initResidualContent());
    QVERIFY(glass.setRecipeCode(10000));
    QVERIFY(glass.setRecipeType(1));
    QVERIFY(glass.Save(QString("tcp")));

    // Expected file: code and type as QStrings, then creation T0 (6553F100), deadline T0 + 256
    // (6553F200), content 65 in one byte (41), recipe 10000 in four bytes (00002710) and recipe
    // type 1.
    const QByteArray file = qstringBytes("AB.123456") + qstringBytes("2") + hex("6553F100 6553F200 41 00002710 01");
    QCOMPARE(root->read("/home/root/glasses/AB.123456.cont"), file);
    QVERIFY(index->contains("AB.123456"));
    QCOMPARE(index->getGlassUpdate("AB.123456"), quint32(T0));
    QCOMPARE(glass.getUpdate(), quint32(T0));

    GlassElement loaded;
    QVERIFY(loaded.setGlassCode(std::string("AB.123456")));
    QVERIFY(loaded.Load());
    QCOMPARE(loaded.getGlassType(), QString("2"));
    QCOMPARE(loaded.getDeadLineDate(), quint32(T0 + 256));
    QCOMPARE(int(loaded.getResidualContent()), 65);
    QCOMPARE(loaded.getRecipeCode(), quint32(10000));

    // Each change stamps the index with the current second, so the decrease moves the glass to T0
    // + 5.
    now += 5;
    QVERIFY(loaded.decreaseGlassContent(20));
    QCOMPARE(int(loaded.getResidualContent()), 45);
    QCOMPARE(index->getGlassUpdate("AB.123456"), quint32(T0 + 5));
    QCOMPARE(list(index->getAllUpdateGlass(0)), QStringList{"AB.123456"});

    now += 5;
    // The deletion puts the code in the delete journal at T0 + 10 and takes it out of the update
    // journal. getGlassUpdate then answers with the deletion's second.
    QVERIFY(loaded.Delete(std::string("op")));
    QVERIFY(!loaded.isLoad());
    QVERIFY(!root->exists("/home/root/glasses/AB.123456.cont"));
    QVERIFY(!index->contains("AB.123456"));
    QCOMPARE(index->getGlassUpdate("AB.123456"), quint32(T0 + 10));
    QCOMPARE(list(index->getAllDeleteGlass(quint32(T0 + 10))), QStringList{"AB.123456"});
    QVERIFY(index->getAllUpdateGlass(0).empty());
    // This record still held the code, but its Load finds no file and clears the code.
    QVERIFY(!glass.Load()); // the other record finds no file any more
    QCOMPARE(glass.getGlassCode(), QString());
}

void TestGlassStore::deleteGoesOnWhileSyncHangs_data()
{
    QTest::addColumn<int>("syncSeconds");
    QTest::newRow("sync returns at once") << 0;
    QTest::newRow("sync hangs for a minute") << 60;
}

void TestGlassStore::deleteGoesOnWhileSyncHangs()
{
    // A deletion asks for its flush and does not wait for it; the glasses'
    // lock is free meanwhile, so the other thread's saves go on.
    QFETCH(int, syncSeconds);
    delete sync;
    // The slow sync is in place before the saves below, so their flushes use it as well.
    sync = new FakeSync(syncSeconds);
    for (const char *code : {"AB.123456", "CD.123456"}) {
        GlassElement glass;
        QVERIFY(glass.setGlassCode(QString(code)));
        QVERIFY(glass.setGlassType(QString("1")));
        QVERIFY(glass.initResidualContent());
        QVERIFY(glass.Save(QString("op")));
    }
    // With an instant sync the flushes from the saves must already have run. With a hanging sync
    // they may still be pending, so that row only carries on.
    QVERIFY(waitForSyncRuns(20000) || syncSeconds > 0);
    // Counted after the saves, so the final check sees only a flush requested by the deletion.
    const int runsBefore = sync->runs();

    GlassElement doomed;
    QVERIFY(doomed.setGlassCode(QString("AB.123456")));
    QVERIFY(doomed.Load());
    QElapsedTimer took;
    took.start();
    QVERIFY(doomed.Delete(QString("op")));
    bool savedBeside = false;
    // This runs on another thread while the deletion's flush may still be pending. The timer
    // covers both the deletion and this remote save up to the join.
    std::thread remote([&savedBeside]() {
        GlassElement other;
        savedBeside = other.setGlassCode(QString("CD.123456")) && other.Load() && other.decreaseGlassContent(5);
    });
    remote.join();
    QVERIFY2(took.elapsed() < syncLimitMs, qPrintable(QString("%1 ms").arg(took.elapsed())));
    QVERIFY(savedBeside);
    QVERIFY(!root->exists("/home/root/glasses/AB.123456.cont"));
    QVERIFY(!index->contains("AB.123456"));
    QTRY_VERIFY_WITH_TIMEOUT(sync->runs() > runsBefore, 20000); // the flush was asked for
}

void TestGlassStore::residualContent_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<int>("content"); // in the file when it exists
    // Each row first sets a content of 20, then the given value. A value of 2 removes the file, 3
    // keeps it, and a value above the type's full content is refused and leaves 20 in the file.
    QTest::newRow("2 deletes") << "1" << 2 << true << false << 0;
    QTest::newRow("3 saves 3") << "1" << 3 << true << true << 3;
    QTest::newRow("40 of type 1") << "1" << 40 << true << true << 40;
    QTest::newRow("41 of type 1 is refused") << "1" << 41 << false << true << 20;
    QTest::newRow("65 of type 2") << "2" << 65 << true << true << 65;
    QTest::newRow("66 of type 2 is refused") << "2" << 66 << false << true << 20;
}

void TestGlassStore::residualContent()
{
    QFETCH(QString, type);
    QFETCH(int, value);
    QFETCH(bool, result);
    QFETCH(bool, exists);
    QFETCH(int, content);
    GlassElement glass;
    QVERIFY(glass.setGlassCode(QString("CD.000042")));
    QVERIFY(glass.setGlassType(type));
    // setResidualContent writes the file as well, so this leaves a stored 20 that a refused value
    // must not change.
    QVERIFY(glass.setResidualContent(20));
    QCOMPARE(glass.setResidualContent(quint8(value)), result);
    QCOMPARE(root->exists("/home/root/glasses/CD.000042.cont"), exists);
    if (exists) {
        GlassElement loaded;
        QVERIFY(loaded.setGlassCode(QString("CD.000042")));
        QVERIFY(loaded.Load());
        QCOMPARE(int(loaded.getResidualContent()), content);
    }
}

void TestGlassStore::decreaseContent_data()
{
    QTest::addColumn<int>("used");
    QTest::addColumn<bool>("exists");
    // Starting from 20, using 17 leaves 3 and the file stays. Using 18 leaves 2, and using more
    // than is left ends at 0; in both cases the file is removed and one deletion is journaled.
    QTest::newRow("leaves 3") << 17 << true;
    QTest::newRow("leaves 2") << 18 << false;
    QTest::newRow("more than left") << 200 << false;
}

void TestGlassStore::decreaseContent()
{
    QFETCH(int, used);
    QFETCH(bool, exists);
    GlassElement glass;
    QVERIFY(glass.setGlassCode(QString("CD.000042")));
    QVERIFY(glass.setGlassType(QString("1")));
    QVERIFY(glass.setResidualContent(20));
    // A decrease that empties the glass still reports success. The cast to quint8 still holds 200.
    QVERIFY(glass.decreaseGlassContent(quint8(used)));
    QCOMPARE(root->exists("/home/root/glasses/CD.000042.cont"), exists);
    QCOMPARE(int(glass.getResidualContent()), exists ? 3 : 0);
    QCOMPARE(index->getAllDeleteGlass(0).size(), size_t(exists ? 0 : 1));
}

void TestGlassStore::noCodeNeverReachesAFile()
{
    // A file named by the directory and the extension alone stays untouched.
    QVERIFY(root->write("/home/root/glasses/.cont", qstringBytes("") + qstringBytes("1") + hex("00000000 00000001 14 00000001 01")));
    GlassElement glass;
    QVERIFY(!glass.Save(QString()));
    QVERIFY(!glass.Load());
    QVERIFY(!glass.Delete(QString()));
    QVERIFY(!glass.decreaseGlassContent(1));
    QVERIFY(!glass.setResidualContent(2));
    QVERIFY(root->exists("/home/root/glasses/.cont"));
    // No index file is written and the last update stays 0, so nothing reached the journal.
    QVERIFY(!root->exists("/home/root/glasses/glass.list"));
    QCOMPARE(index->getLastUpdate(), quint32(0));

    // A code never set cannot be deleted through a missing file either.
    GlassElement missing;
    QVERIFY(missing.setGlassCode(QString("EF.000001")));
    // Deleting a code that never had a file is refused and journals nothing, and the code stays
    // set on the record.
    QVERIFY(!missing.Delete(QString("op")));
    QVERIFY(index->getAllDeleteGlass(0).empty());
    QVERIFY(missing.isLoad());
}

void TestGlassStore::damagedGlassFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("file");
    const QByteArray good = qstringBytes("AB.123456") + qstringBytes("1") + hex("6553F100 6553F200 14 00002710 01");
    QTest::newRow("cut short") << "file" << good.left(good.size() - 3);
    QTest::newRow("trailing bytes") << "file" << good + "x";
    // Keeps the rest of a good record but puts a path-like code at its head, so the content names
    // a different code than the file name.
    QTest::newRow("another code inside") << "file" << qstringBytes("../x.1/..") + good.mid(qstringBytes("AB.123456").size());
    QTest::newRow("empty") << "file" << QByteArray("");
    QTest::newRow("random of the right size") << "file" << randomBytes(good.size());
    QTest::newRow("all 0xFF") << "file" << QByteArray(good.size(), '\xFF');
    // A valid record followed by nine more copies: trailing bytes on a larger scale.
    QTest::newRow("ten times the size") << "file" << good.repeated(10);
    QTest::newRow("directory") << "directory" << QByteArray();
    QTest::newRow("FIFO") << "fifo" << QByteArray();
}

void TestGlassStore::damagedGlassFiles()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, file);
    const QString path = "/home/root/glasses/AB.123456.cont";
    putDamaged(*root, kind, path, file);
    GlassElement glass;
    QVERIFY(glass.setGlassCode(QString("AB.123456")));
    // Refused without waiting; the bytes go aside, under the file's own name.
    QVERIFY(!glass.Load());
    QCOMPARE(glass.getGlassCode(), QString());
    QCOMPARE(glass.getRecipeCode(), quint32(0));
    const bool bytes = kind == "file";
    // A regular file set aside keeps the damaged bytes exactly. A directory or FIFO has no bytes
    // to compare, so only keptEntries counts it.
    QCOMPARE(keptCopies(*root, path), bytes ? QList<QByteArray>{file} : QList<QByteArray>());
    // The file stays until a save replaces it; a folder or FIFO goes aside:
    // the store counts as missing.
    if (bytes)
        QCOMPARE(root->read(path), file);
    else
        QVERIFY(!root->exists(path));
    QCOMPARE(keptEntries(*root, path), 1);

    // A save of the code without a load first keeps a damaged file aside too
    // before it writes the new one.
    const QByteArray other = file + "!";
    putDamaged(*root, kind, path, other);
    QVERIFY(glass.setGlassCode(QString("AB.123456")));
    QVERIFY(glass.setGlassType(QString("1")));
    QVERIFY(glass.setRecipeCode(10000));
    QVERIFY(glass.Save(QString("op")));
    QCOMPARE(keptCopies(*root, path), bytes ? (QList<QByteArray>{file, other}) : QList<QByteArray>());
    QCOMPARE(keptEntries(*root, path), 2);
    // The save replaced whatever stood at the path, so a regular file is there again and it loads.
    QVERIFY(QFileInfo(root->path(path)).isFile());
    QVERIFY(glass.Load());
}

void TestGlassStore::saveFailureIsReported()
{
    QVERIFY(QDir(root->path("/home/root/glasses")).removeRecursively());
    // A regular file stands where the glasses directory should be, so every write under that path
    // fails.
    QVERIFY(root->write("/home/root/glasses", "not a folder"));
    GlassElement glass;
    QVERIFY(glass.setGlassCode(QString("AB.123456")));
    QVERIFY(!glass.Save(QString("op")));
    QVERIFY(!index->contains("AB.123456")); // journal untouched
    // The index file lives in the same place, so saving the index fails too.
    QVERIFY(!index->Save());
}

void TestGlassStore::toByteForm()
{
    GlassElement glass;
    QVERIFY(glass.setGlassCode(QString("AB.123456")));
    QVERIFY(glass.setGlassType(QString("2")));
    QVERIFY(glass.setCreationDate());
    QVERIFY(glass.setDeadLineDate(quint32(T0 + 256)));
    QVERIFY(glass.initResidualContent());
    QVERIFY(glass.setRecipeCode(10000));
    QVERIFY(glass.setRecipeType(3));
    // toByte uses a different layout from the file. Each string is a one-byte length followed by
    // its characters (09 then the code, 01 then '2'). Then come creation and deadline, recipe
    // 10000, recipe type 03, content 65 in four bytes and the update time in four bytes, 0 before
    // any save: 1+9+1+1+4+4+4+1+4+4 = 33 bytes.
    const std::vector<unsigned char> before = glass.toByte();
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(before.data()), int(before.size())).toHex(),
             (hex("09") + "AB.123456" + hex("01 32 6553F100 6553F200 00002710 03 00000041 00000000")).toHex());
    QCOMPARE(int(before.size()), 33);
    now += 1;
    QVERIFY(glass.Save(QString()));
    const std::vector<unsigned char> after = glass.toByte();
    // After a save at T0 + 1, the last four bytes, from offset 29 of 33, carry the update time
    // 6553F101.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(after.data()) + 29, 4), hex("6553F101"));
}

void TestGlassStore::emptyIndex()
{
    // An index that was never loaded or written answers 0 and empty lists instead of failing.
    QCOMPARE(index->getLastUpdate(), quint32(0));
    QVERIFY(index->getAllUpdateGlass(0).empty());
    QVERIFY(index->getAllDeleteGlass(0).empty());
    QCOMPARE(index->getGlassUpdate("AB.123456"), quint32(0));
    QVERIFY(index->getGlassCodeList().isEmpty());
}

void TestGlassStore::twoChangesInOneSecond()
{
    QVERIFY(index->insertNewElement("AA.000001", "u1"));
    QVERIFY(index->insertNewElement("BB.000002", "u2"));
    // Both inserts fall in the second T0, and a query from T0 still includes them. The later
    // insert is listed first, and the delete journal keeps the same order.
    QCOMPARE(list(index->getAllUpdateGlass(quint32(T0))), (QStringList{"BB.000002", "AA.000001"}));
    QCOMPARE(index->getGlassUpdate("AA.000001"), quint32(T0));
    QVERIFY(index->removeElement("AA.000001", "u1"));
    QVERIFY(index->removeElement("BB.000002", "u2"));
    QCOMPARE(list(index->getAllDeleteGlass(quint32(T0))), (QStringList{"BB.000002", "AA.000001"}));
    // Removing a code also takes it out of the update journal.
    QVERIFY(index->getAllUpdateGlass(0).empty());
}

void TestGlassStore::savedDeletedSavedAgain()
{
    index->insertNewElement("AA.000001", "");
    now += 10;
    index->removeElement("AA.000001", "");
    now += 10;
    QVERIFY(!index->contains("AA.000001"));
    index->insertNewElement("AA.000001", "");
    // Saving a code again after its deletion clears it from the delete journal. Its update time
    // and the index's last update become the new save's second, T0 + 20.
    QCOMPARE(index->getGlassUpdate("AA.000001"), quint32(T0 + 20));
    QVERIFY(index->getAllDeleteGlass(0).empty());
    QCOMPARE(index->getLastUpdate(), quint32(T0 + 20));
}

void TestGlassStore::removeOfANeverSavedCode()
{
    // Removing a code the index never held still succeeds and journals a deletion at the current
    // second.
    QVERIFY(index->removeElement("ZZ.000009", "x"));
    QCOMPARE(list(index->getAllDeleteGlass(0)), QStringList{"ZZ.000009"});
    QCOMPARE(index->getGlassUpdate("ZZ.000009"), quint32(T0));
    QCOMPARE(index->getLastUpdate(), quint32(T0));
}

void TestGlassStore::updateMovesTheEntry()
{
    index->insertNewElement("AA.000001", "");
    now += 1;
    index->insertNewElement("BB.000002", "");
    now += 1;
    index->updateElement("AA.000001", "");
    // updateElement moves AA from T0 to T0 + 2. A query from T0 + 1 therefore lists AA before BB,
    // and a query from T0 + 2 lists only AA.
    QCOMPARE(list(index->getAllUpdateGlass(quint32(T0 + 1))), (QStringList{"AA.000001", "BB.000002"}));
    QCOMPARE(list(index->getAllUpdateGlass(quint32(T0 + 2))), QStringList{"AA.000001"});
    QCOMPARE(index->getGlassCodeList(), (QList<QString>{"AA.000001", "BB.000002"}));
}

void TestGlassStore::indexFileRoundTrip()
{
    index->insertNewElement("AB.123456", "tcp");
    QVERIFY(index->Save());
    const QByteArray code = qstringBytes("AB.123456");
    // Expected file, in stream order: the saves multimap (count 1, second T0, code), savesByCode
    // (count 1, code, T0), users (count 1, code, author "tcp"), then two empty delete maps.
    QCOMPARE(root->read("/home/root/glasses/glass.list").toHex(),
             (hex("00000001 6553F100") + code + hex("00000001") + code + hex("6553F100") + hex("00000001") + code
              + qstringBytes("tcp") + hex("00000000 00000000"))
                 .toHex());

    // Several entries in one second keep their order through the file.
    index->insertNewElement("CD.000002", "a");
    index->insertNewElement("EF.000003", "b");
    now += 3;
    index->removeElement("CD.000002", "c");
    index->removeElement("GH.000004", "d");
    QVERIFY(index->Save());
    GlassElementsList loaded;
    loaded.Load();
    QCOMPARE(list(loaded.getAllUpdateGlass(0)), list(index->getAllUpdateGlass(0)));
    QCOMPARE(list(loaded.getAllDeleteGlass(0)), list(index->getAllDeleteGlass(0)));
    // GH was removed after CD within the same second, T0 + 3, so it is listed first, and the
    // reload keeps that order.
    QCOMPARE(list(loaded.getAllDeleteGlass(0)), (QStringList{"GH.000004", "CD.000002"}));
    QCOMPARE(loaded.getGlassCodeList(), index->getGlassCodeList());
    QCOMPARE(loaded.getLastUpdate(), quint32(T0 + 3));
    QCOMPARE(loaded.getGlassUpdate("CD.000002"), quint32(T0 + 3));
}

void TestGlassStore::damagedIndexLeavesTheJournal_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("file");
    const QByteArray code = qstringBytes("AB.123456");
    const QByteArray good = hex("00000001 6553F100") + code + hex("00000001") + code + hex("6553F100") +
                            hex("00000001") + code + qstringBytes("tcp") + hex("00000000 00000000");
    // The entry count is far larger than the bytes that follow it.
    QTest::newRow("huge count") << "file" << hex("FFFFFFFF 6553F100");
    // A string length larger than the two bytes behind it.
    QTest::newRow("cut short") << "file" << hex("00000001 6553F100 00000012 0041");
    QTest::newRow("cut") << "file" << good.left(good.size() / 2);
    QTest::newRow("empty") << "file" << QByteArray("");
    QTest::newRow("random of the right size") << "file" << randomBytes(good.size());
    QTest::newRow("all 0xFF") << "file" << QByteArray(good.size(), '\xFF');
    QTest::newRow("ten times the size") << "file" << good.repeated(10);
    QTest::newRow("directory") << "directory" << QByteArray();
    QTest::newRow("FIFO") << "fifo" << QByteArray();
    // there, but the flash cannot read it
    QTest::newRow("unreadable") << "unreadable" << good;
}

void TestGlassStore::damagedIndexLeavesTheJournal()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, file);
    const QString path = "/home/root/glasses/glass.list";
    index->insertNewElement("AA.000001", "");
    // The unreadable row writes the good bytes as a normal file and then makes opening them fail.
    putDamaged(*root, kind == "unreadable" ? QString("file") : kind, path, file);
    // Refused without waiting: the journal stays as it was, the bytes go aside.
    {
        // The fault is scoped to this block, so only this load sees the failing open, and the
        // later save and load work normally.
        std::unique_ptr<FaultyFiles> unreadable;
        if (kind == "unreadable")
            unreadable.reset(new FaultyFiles(FaultyFiles::ReadOpen, 0, -1, path));
        index->Load();
    }
    // The entry made before the failed load survives; the load changes nothing in memory.
    QCOMPARE(list(index->getAllUpdateGlass(0)), QStringList{"AA.000001"});
    const bool bytes = kind == "file" || kind == "unreadable";
    QCOMPARE(keptCopies(*root, path), bytes ? QList<QByteArray>{file} : QList<QByteArray>());

    QCOMPARE(keptEntries(*root, path), 1);

    // The next save writes a fresh index; the kept copy stays as it was.
    now += 1;
    index->updateElement("AA.000001", "op");
    // The save succeeds over the damaged path. A directory or FIFO was already moved aside by the
    // load, so the count stays at one kept entry.
    QVERIFY(index->Save());
    QCOMPARE(keptCopies(*root, path), bytes ? QList<QByteArray>{file} : QList<QByteArray>());
    QCOMPARE(keptEntries(*root, path), 1);
    GlassElementsList back;
    back.Load();
    QCOMPARE(back.getGlassUpdate("AA.000001"), quint32(T0 + 1));
}

void TestGlassStore::guiAndRemoteThreadsShareTheStore()
{
    GlassElement selected; // the GUI thread's actualSelectedGlass
    QVERIFY(selected.setGlassCode(QString("SEL.00001")));
    QVERIFY(selected.setGlassType(QString("2")));
    QVERIFY(selected.setResidualContent(65));
    // The remote thread saves twenty new codes, R.0000001 to R.0000020, while the main thread
    // keeps decreasing the selected glass.
    std::thread remote([]() {
        for (int i = 1; i <= 20; ++i) {
            GlassElement glass;
            glass.setGlassCode(QString("R.%1").arg(i, 7, 10, QChar('0')));
            glass.setGlassType(QString("1"));
            glass.initResidualContent();
            glass.Save(QString("tcp"));
        }
    });
    for (int i = 0; i < 20; ++i)
        selected.decreaseGlassContent(3);
    remote.join();
    // 65 minus 20 × 3 is 5, so every decrease took effect.
    QCOMPARE(int(selected.getResidualContent()), 5);
    GlassElementsList loaded;
    loaded.Load();
    // The twenty remote codes plus SEL.00001 make 21 codes in the saved index.
    QCOMPARE(loaded.getGlassCodeList().size(), 21);
}

void TestGlassStore::lastUpdateOverAllIndexes()
{
    // With no recipe lists registered and an empty glass index, the overall last update is 0.
    QCOMPARE(getLastUpdateDB(), 0u);
    // The real clock is restored here, so the recipe insert is stamped with wall time, which is
    // checked to lie between before and after.
    resetStoreClock();
    RecipeElementList milling("milling"), cutting("cutting"), whipping("whipping");
    recipesMillingList = &milling;
    recipesCuttingList = &cutting;
    recipesWhippingList = &whipping;
    QCOMPARE(getLastUpdateDB(), 0u);

    const unsigned int before = unsigned(time(nullptr));
    whipping.insertNewElement("cream", "");
    const unsigned int after = unsigned(time(nullptr));
    QVERIFY(getLastUpdateDB() >= before && getLastUpdateDB() <= after);

    // The store clock is moved far past the recipe's second, so the glass index holds the latest
    // change. getLastUpdateDB follows it, for a removal and then for an insert.
    now = time_t(after) + 100000; // a glass changed later than every recipe
    setStoreClock([this]() { return now; });
    index->removeElement("AB.123456", "");
    QCOMPARE(getLastUpdateDB(), unsigned(now));
    now += 5;
    index->insertNewElement("CD.123456", "");
    QCOMPARE(getLastUpdateDB(), unsigned(now));

    // The globals point at lists local to this test, so they are cleared before it returns.
    recipesMillingList = recipesCuttingList = recipesWhippingList = nullptr;
}

void TestGlassStore::indexesOfEverySizeAMachineWrites_data()
{
    // usedUp codes are each inserted and then removed; inUse codes are inserted and kept.
    QTest::addColumn<int>("usedUp");
    QTest::addColumn<int>("inUse");
    QTest::newRow("a few glasses") << 3 << 2;
    // some six years at 30 glasses a day: 6 MB
    QTest::newRow("76,920 used-up glasses") << 76920 << 20;
}

// The glass index is read whole whatever size its writer gives it, saved as
// it was read with nothing kept aside, and takes the next glass.
void TestGlassStore::indexesOfEverySizeAMachineWrites()
{
    QFETCH(int, usedUp);
    QFETCH(int, inUse);
    const QString path = "/home/root/glasses/glass.list";
    // Six zero-padded digits give a valid nine-character code such as AB.000000.
    auto code = [](int i) { return QString("AB.%1").arg(i, 6, 10, QLatin1Char('0')); };
    {
        GlassElementsList written;
        for (int i = 0; i < usedUp; ++i) {
            // Each used-up code gets its own two seconds, inserted at T0 + 2i and removed at T0 +
            // 2i + 1, so code(0) ends at T0 + 1.
            now = T0 + 2 * i;
            written.insertNewElement(code(i), "op");
            now += 1;
            written.removeElement(code(i), "op");
        }
        // The codes in use continue the clock after the last removal, one second apart.
        for (int i = usedUp; i < usedUp + inUse; ++i) {
            now += 1;
            written.insertNewElement(code(i), "op");
        }
        QVERIFY(written.Save());
    }
    const QByteArray content = root->read(path);
    // Confirms the large row really produces an index above 6 MB, so the size it is meant to cover
    // is exercised.
    if (usedUp > 70000)
        QVERIFY(content.size() > 6 * 1000 * 1000);

    index->Load();
    QCOMPARE(index->getAllDeleteGlass(0).size(), size_t(usedUp));
    QCOMPARE(index->getGlassCodeList().size(), inUse);
    QCOMPARE(index->getGlassUpdate(code(0)), quint32(T0 + 1));
    // as it was read (the hash of authors has an order of its own)
    QVERIFY(index->Save());
    const QByteArray saved = root->read(path);
    // Same size and the same decoded journals are required rather than equal bytes.
    QCOMPARE(saved.size(), content.size());
    QVERIFY(journalsOf(saved) == journalsOf(content));
    // A successful load and save set nothing aside.
    QVERIFY(keptCopies(*root, path).isEmpty());

    now += 10;
    GlassElement glass;
    QVERIFY(glass.setGlassCode(QString("ZZ.999999")));
    // The save goes through glassList into the loaded index, so the file gains one code and keeps
    // every used-up deletion.
    QVERIFY(glass.Save(QString("op")));
    GlassElementsList back;
    back.Load();
    QCOMPARE(back.getGlassUpdate("ZZ.999999"), quint32(now));
    QCOMPARE(back.getAllDeleteGlass(0).size(), size_t(usedUp));
    QCOMPARE(back.getGlassCodeList().size(), inUse + 1);
    QVERIFY(keptCopies(*root, path).isEmpty());
}

// A glass index larger than any the store writes is not read and never
// written over: saves and deletions of glasses are refused and leave their
// files as they were, until a load can read the index again.
void TestGlassStore::indexBeyondItsBoundIsNeverReplaced()
{
    const QString path = "/home/root/glasses/glass.list";
    GlassElement kept;
    QVERIFY(kept.setGlassCode(QString("AB.000001")));
    QVERIFY(kept.Save(QString("op")));
    const QByteArray head = root->read(path);
    const QByteArray keptFile = root->read("/home/root/glasses/AB.000001.cont");
    // the reader stops at the size: the rest can stay a hole
    const qint64 size = storeReadBound(path) + 1;
    // Resizing keeps the real index bytes at the head and makes the file one byte longer than
    // storeReadBound.
    QVERIFY(QFile::resize(root->path(path), size));
    // True while the file keeps its oversized length and its original head, and nothing has been
    // set aside.
    auto unchanged = [&] {
        QFile f(root->path(path));
        return f.size() == size && f.open(QIODevice::ReadOnly) && f.read(head.size()) == head &&
               keptEntries(*root, path) == 0;
    };

    // A fresh index replaces the old one. glassList is cleared first, as in cleanup, so no call
    // reaches the deleted list.
    glassList = nullptr;
    delete index;
    index = new GlassElementsList;
    glassList = index;
    // The oversized index is not read, so AB.000001 is absent from memory.
    index->Load();
    QVERIFY(unchanged());
    QVERIFY(!index->contains("AB.000001"));
    now += 1;
    GlassElement glass;
    QVERIFY(glass.setGlassCode(QString("CD.000002")));
    // While the index cannot be read, a new glass's save is refused and writes neither its file
    // nor a journal entry.
    QVERIFY(!glass.Save(QString("op")));
    QVERIFY(!root->exists("/home/root/glasses/CD.000002.cont"));
    QVERIFY(!index->contains("CD.000002"));
    // Deleting the stored glass is refused too, and its file keeps its bytes.
    QVERIFY(!kept.Delete(QString("op")));
    QCOMPARE(root->read("/home/root/glasses/AB.000001.cont"), keptFile);
    QVERIFY(!index->Save());
    QVERIFY(unchanged());

    // Shrinking the file back to its real bytes lets the next load read it. After that, saves work
    // again and both codes are present.
    QVERIFY(QFile::resize(root->path(path), head.size()));
    index->Load();
    QVERIFY(index->contains("AB.000001"));
    QVERIFY(glass.Save(QString("op")));
    QVERIFY(index->contains("CD.000002"));
    QVERIFY(index->contains("AB.000001"));
}

// Generates main for this test class. The moc include supplies the meta-object code for the slots.
QTEST_MAIN(TestGlassStore)
#include "tst_glassstore.moc"
