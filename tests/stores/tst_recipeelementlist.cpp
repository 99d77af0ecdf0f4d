#include "faultyfiles.h"
#include "recipeelementlist.h"
#include "storedfiles.h"
#include "storeio.h"
#include "testroot.h"
#include "utils.h"
#include "vars.h"

#include <QRandomGenerator>
#include <QtTest>
#include <memory>
#include <sys/stat.h>
#include <thread>

namespace
{
using Ids = std::vector<quint32>;

QByteArray withCounter(const QByteArray &file, quint32 counter)
{
    QByteArray b = file;
    for (int i = 0; i < 4; ++i)
        b[i] = char((counter >> (24 - 8 * i)) & 0xFF);
    return b;
}

// A half holding the named recipes, with the given counter.
QByteArray halfWith(quint32 counter, const std::vector<quint32> &ids, quint32 second = 2000)
{
    RecipeElementList::Half h;
    h.lastCode = counter;
    for (quint32 id : ids) {
        const QString name = QString("r%1").arg(id);
        h.updateList.insert(second + id, id);
        h.updateListReverse[id] = second + id;
        h.userUpdateList[id] = "u";
        h.recipeNameList[name] = id;
        h.recipeNameListReverse[id] = name;
    }
    return RecipeElementList::halfToBytes(h);
}

const char *const typeDir = "/home/root/recipes/milling/";

// A half of three recipes made one a second from `second`: "alpha", "beta" and
// "gone", the last deleted a second after; user ids from 10000, factory ids
// from 1. Its counter is gone's id.
RecipeElementList::Half alphaBetaGone(bool factory, quint32 second)
{
    RecipeElementList::Half h;
    const quint32 first = factory ? 1 : RecipeElementList::FIRST_USER_CODE;
    const QStringList names = {"alpha", "beta", "gone"};
    for (int i = 0; i < names.size(); ++i) {
        const quint32 id = first + quint32(i);
        h.userUpdateList[id] = "u";
        if (names[i] == "gone") {
            h.deleteList.insert(second + 3, id);
            h.deleteListReverse[id] = second + 3;
            continue;
        }
        h.updateList.insert(second + quint32(i), id);
        h.updateListReverse[id] = second + quint32(i);
        h.recipeNameList[names[i]] = id;
        h.recipeNameListReverse[id] = names[i];
    }
    h.lastCode = first + 2;
    return h;
}
} // namespace

class TestRecipeElementList : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void newIndex();
    void emptyFileGolden();
    void idsSurviveARestartAndAreNeverReused();
    void journalsKeepChangesOfTheSameSecond();
    void updateAndRename();
    void removeTwiceAndRecreate();
    void generateIdOfTheOtherHalf();
    void lookupsNeverInsert();
    void nameInBothHalves();
    void factoryCounterStopsAt9999();
    void saveIntoRefusingDiskFails();
    void lookupEntriesAreDroppedAndTheRestKept_data();
    void lookupEntriesAreDroppedAndTheRestKept();
    void damagedFilesLeaveTheIndex_data();
    void damagedFilesLeaveTheIndex();
    void lostIndexNeverReusesARecordFile();
    void counterBehindItsIdsKeepsTheEntries_data();
    void counterBehindItsIdsKeepsTheEntries();
    void counterBehindStaysWhenItsRewriteFails();
    void newIdsPassOverLeftoverFiles();
    void concurrentSavesGetDistinctIds();
    void indexesOfEverySizeAMachineWrites_data();
    void indexesOfEverySizeAMachineWrites();
    void indexBeyondItsBoundIsNeverReplaced_data();
    void indexBeyondItsBoundIsNeverReplaced();
    void droppedEntriesKeepTheFileAside_data();
    void droppedEntriesKeepTheFileAside();
    void flippedIdComesBackFromItsMirror_data();
    void flippedIdComesBackFromItsMirror();
    void cutIndexKeepsWhatStandsWhole_data();
    void cutIndexKeepsWhatStandsWhole();

private:
    TestRoot *root = nullptr;
    // The stores' clock in these tests.
    time_t now = 1797120191;
};

void TestRecipeElementList::init()
{
    root = new TestRoot;
    root->mkdir("/home/root/recipes/milling");
    now = 1797120191;
    setStoreClock([this] { return now; });
}

void TestRecipeElementList::cleanup()
{
    resetStoreClock();
    delete root;
    root = nullptr;
}

void TestRecipeElementList::newIndex()
{
    RecipeElementList l("milling");
    QCOMPARE(l.getLastUpdate(), 0u);
    QCOMPARE(l.getAllUpdateRecipe(0), Ids{});
    QCOMPARE(l.getAllDeleteRecipe(0), Ids{});
    const quint32 first = quint32(now);
    QCOMPARE(l.generateId(QString("A"), false, QString("u")), QString("10000"));
    now += 1;
    QCOMPARE(l.generateId(QString("B"), true, QString("u")), QString("1"));
    QCOMPARE(l.getId("B"), QString("1"));
    QVERIFY(l.isDefault("B"));
    QVERIFY(!l.isDefault("A"));
    QVERIFY(!l.isDefault("C"));
    QCOMPARE(l.getRecipesNameList(), QList<QString>({"A", "B"}));
    QCOMPARE(l.getLastUpdate(), first + 1);
    QCOMPARE(l.getAllUpdateRecipe(0), Ids({10000, 1}));
    QCOMPARE(l.getAllUpdateRecipe(first + 1), Ids{1});
    QCOMPARE(l.getAllUpdateRecipe(l.getLastUpdate() + 1), Ids{});
    QCOMPARE(l.getRecipeUpdate(QString("10000")), first);
    QCOMPARE(l.getRecipeUpdate(QString("1")), first + 1);
}

void TestRecipeElementList::emptyFileGolden()
{
    RecipeElementList l("milling");
    QVERIFY(l.Save());
    QVERIFY(l.SaveDefault());
    const QByteArray sevenEmpty = QByteArray(28, '\0');
    QCOMPARE(root->read("/home/root/recipes/milling/recipes.list"), QByteArray::fromHex("0000270f") + sevenEmpty);
    QCOMPARE(root->read("/home/root/recipes/milling/recipes_default.list"),
             QByteArray::fromHex("00000000") + sevenEmpty);

    // One recipe: counter, then each map as count and (key, value) pairs.
    l.insertNewElement("A", "u");
    QVERIFY(l.Save());
    const quint32 t = l.getRecipeUpdate(10000u);
    QByteArray ts;
    for (int s = 24; s >= 0; s -= 8)
        ts.append(char((t >> s) & 0xFF));
    const QByteArray id = QByteArray::fromHex("00002710");
    const QByteArray one = QByteArray::fromHex("00000001");
    const QByteArray nameA = QByteArray::fromHex("00000002") + QByteArray("\0A", 2);
    const QByteArray userU = QByteArray::fromHex("00000002") + QByteArray("\0u", 2);
    QCOMPARE(root->read("/home/root/recipes/milling/recipes.list"), id + one + ts + id + one + id + ts + one + id +
                                                                        userU + one + nameA + id + one + id + nameA +
                                                                        QByteArray(8, '\0'));
}

void TestRecipeElementList::idsSurviveARestartAndAreNeverReused()
{
    {
        RecipeElementList l("milling");
        QCOMPARE(l.generateId(QString("A"), false, QString("u")), QString("10000"));
        QCOMPARE(l.generateId(QString("B"), false, QString("u")), QString("10001"));
        QVERIFY(l.removeElement(10001, "u"));
        QCOMPARE(l.generateId(QString("F"), true, QString("u")), QString("1"));
        QVERIFY(l.Save());
        QVERIFY(l.SaveDefault());
    }
    RecipeElementList back("milling");
    QVERIFY(back.Load());
    QCOMPARE(back.getRecipeName(10000u), QString("A"));
    QCOMPARE(back.getRecipeName(1u), QString("F"));
    QVERIFY(!back.contains(10001u));
    QCOMPARE(back.getAllDeleteRecipe(0), Ids{10001});
    QCOMPARE(back.generateId(QString("B"), false, QString("u")), QString("10002"));
    QCOMPARE(back.generateId(QString("G"), true, QString("u")), QString("2"));
    QVERIFY(back.getRecipeUpdate(10001u) > 0);
    QCOMPARE(back.getRecipeUser(10001u), QString("u"));
}

void TestRecipeElementList::journalsKeepChangesOfTheSameSecond()
{
    RecipeElementList l("milling");
    for (const char *n : {"A", "B", "C"})
        l.insertNewElement(n, "u");
    Ids all = l.getAllUpdateRecipe(0);
    std::sort(all.begin(), all.end());
    QCOMPARE(all, Ids({10000, 10001, 10002}));
    // Removing one leaves exactly the others, whatever second they share.
    QVERIFY(l.removeElement(10001, "u"));
    QVERIFY(l.removeElement(10000, "u"));
    all = l.getAllUpdateRecipe(0);
    QCOMPARE(all, Ids{10002});
    Ids deleted = l.getAllDeleteRecipe(0);
    std::sort(deleted.begin(), deleted.end());
    QCOMPARE(deleted, Ids({10000, 10001}));
    // The same holds after a save and a load.
    QVERIFY(l.Save());
    RecipeElementList back("milling");
    QVERIFY(back.Load());
    deleted = back.getAllDeleteRecipe(0);
    std::sort(deleted.begin(), deleted.end());
    QCOMPARE(deleted, Ids({10000, 10001}));
    QCOMPARE(back.getAllUpdateRecipe(0), Ids{10002});
}

void TestRecipeElementList::updateAndRename()
{
    RecipeElementList l("milling");
    l.insertNewElement("A", "u");
    l.insertNewElement("B", "u");
    QVERIFY(l.updateElement("A2", "v", 10000));
    QCOMPARE(l.getRecipeName(10000u), QString("A2"));
    QVERIFY(!l.contains(QString("A")));
    QVERIFY(l.contains(QString("A2")));
    QCOMPARE(l.getRecipeUser(10000u), QString("v"));
    Ids all = l.getAllUpdateRecipe(0);
    std::sort(all.begin(), all.end());
    QCOMPARE(all, Ids({10000, 10001})); // the other id of that second stays
    QVERIFY(!l.updateElement("X", "v", 10005));
    QVERIFY(!l.updateElement("X", "v", 3));
    QVERIFY(!l.updateElementDefault("X", "v", 10000));
    QVERIFY(!l.contains(QString("X")));
}

void TestRecipeElementList::removeTwiceAndRecreate()
{
    RecipeElementList l("milling");
    l.generateId(QString("A"), false, QString("u"));
    QVERIFY(l.removeElement(10000, "u"));
    const quint32 deletedAt = l.getRecipeUpdate(10000u);
    QVERIFY(deletedAt > 0);
    QVERIFY(!l.removeElement(10000, "u"));
    QCOMPARE(l.getAllDeleteRecipe(0), Ids{10000});
    QCOMPARE(l.generateId(QString("A"), false, QString("u")), QString("10001"));
    QCOMPARE(l.getRecipeUpdate(10000u), deletedAt);
    QVERIFY(!l.removeElementDefault(10001, "u"));
    QCOMPARE(l.getRecipeUpdate(42u), 0u);
    QCOMPARE(l.getRecipeUpdate(QString("not a number")), 0u);
}

void TestRecipeElementList::generateIdOfTheOtherHalf()
{
    RecipeElementList l("milling");
    l.generateId(QString("A"), false, QString("u"));
    const quint32 before = l.getRecipeUpdate(10000u);
    QCOMPARE(l.generateId(QString("A"), true, QString("other")), QString("10000"));
    QCOMPARE(l.getRecipeUser(10000u), QString("u"));
    QCOMPARE(l.getRecipeUpdate(10000u), before);
    QCOMPARE(l.generateId(std::string("A"), false, std::string("v")), QString("10000"));
    QCOMPARE(l.getRecipeUser(10000u), QString("v"));
    QCOMPARE(l.generateId("B", false, "w"), QString("10001"));
}

void TestRecipeElementList::lookupsNeverInsert()
{
    RecipeElementList l("milling");
    QCOMPARE(l.getId("nobody"), QString("0"));
    QVERIFY(!l.contains(QString("nobody")));
    QCOMPARE(l.getRecipeName(12345u), QString());
    QVERIFY(!l.contains(12345u));
    QCOMPARE(l.getRecipeName(QString("7")), QString());
    QVERIFY(!l.contains(7u));
    QVERIFY(l.getRecipesNameList().isEmpty());
    QVERIFY(l.Save());
    QCOMPARE(root->read("/home/root/recipes/milling/recipes.list").size(), 32);
}

void TestRecipeElementList::nameInBothHalves()
{
    {
        RecipeElementList l("milling");
        l.insertNewElement("Same", "u");
        l.insertNewElementDefault("Same", "u");
        QVERIFY(l.Save());
        QVERIFY(l.SaveDefault());
    }
    RecipeElementList l("milling");
    l.Load();
    QCOMPARE(l.getId("Same"), QString("1"));
    QVERIFY(l.isDefault("Same"));
    QVERIFY(l.removeElement(10000, "u"));
    QVERIFY(!l.contains(QString("Same")));
    l.Load();
    QVERIFY(l.contains(QString("Same")));
}

void TestRecipeElementList::factoryCounterStopsAt9999()
{
    RecipeElementList l("milling");
    QVERIFY(l.SaveDefault());
    root->write("/home/root/recipes/milling/recipes_default.list",
                withCounter(root->read("/home/root/recipes/milling/recipes_default.list"), 9998));
    QVERIFY(l.Load());
    QCOMPARE(l.generateId(QString("last"), true, QString("u")), QString("9999"));
    QCOMPARE(l.generateId(QString("beyond"), true, QString("u")), QString());
    QVERIFY(!l.insertNewElementDefault("beyond", "u"));
    QVERIFY(!l.contains(QString("beyond")));
    QVERIFY(!l.contains(10000u));
    // The user half goes on.
    QCOMPARE(l.generateId(QString("user"), false, QString("u")), QString("10000"));
}

void TestRecipeElementList::saveIntoRefusingDiskFails()
{
    root->mkdir("/home/root/recipes/whipping");
    RecipeElementList l("whipping");
    l.insertNewElement("A", "u");
    QVERIFY(l.Save());
    l.insertNewElement("B", "u");
    FaultyFiles refused(FaultyFiles::Open);
    QVERIFY(!l.Save());
    QVERIFY(!l.SaveDefault());
    // The index holds what its file holds: the change that was not saved is
    // gone, and its id is handed out again.
    QVERIFY(l.contains(10000u));
    QVERIFY(!l.contains(QString("B")));
    QCOMPARE(l.generateId(QString("C"), false, QString("u")), QString("10001"));
}

void TestRecipeElementList::lookupEntriesAreDroppedAndTheRestKept_data()
{
    // What the lookups of unknown keys leave in a half: an id mapped to an
    // empty name, a name mapped to 0, an id above the counter.
    RecipeElementList::Half user;
    // (recipe 10001 was deleted)
    QVERIFY(RecipeElementList::halfFromBytes(halfWith(10002, {10000, 10002}), false, &user));
    RecipeElementList::Half factory;
    QVERIFY(RecipeElementList::halfFromBytes(halfWith(2, {1, 2}), true, &factory));

    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("nextId");
    RecipeElementList::Half h = user;
    h.recipeNameListReverse[10050] = QString();
    QTest::newRow("user: unknown id looked up") << "recipes.list" << RecipeElementList::halfToBytes(h)
                                                << QStringList{"r10000", "r10002"} << "10003";
    h = user;
    h.recipeNameList["ghost"] = 0;
    h.recipeNameListReverse[10001] = QString();
    QTest::newRow("user: unknown name and a deleted id looked up") << "recipes.list" << RecipeElementList::halfToBytes(h)
                                                              << QStringList{"r10000", "r10002"} << "10003";
    // a recipe named "" is in both name maps: it is no lookup's leftover
    h = user;
    h.lastCode = 10003;
    h.updateList.insert(2000 + 10003, 10003);
    h.updateListReverse[10003] = 2000 + 10003;
    h.userUpdateList[10003] = "u";
    h.recipeNameList[QString("")] = 10003;
    h.recipeNameListReverse[10003] = QString("");
    h.recipeNameListReverse[10050] = QString();
    QTest::newRow("user: a recipe named \"\" beside an unknown id looked up")
        << "recipes.list" << RecipeElementList::halfToBytes(h) << QStringList{"", "r10000", "r10002"} << "10004";
    h = factory;
    h.recipeNameList["Same"] = 0;
    h.recipeNameListReverse[40] = QString();
    QTest::newRow("factory: a name mapped to 0") << "recipes_default.list" << RecipeElementList::halfToBytes(h)
                                                 << QStringList{"r1", "r2"} << "3";
}

void TestRecipeElementList::lookupEntriesAreDroppedAndTheRestKept()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, names);
    QFETCH(QString, nextId);
    const bool factory = file == "recipes_default.list";
    root->write(typeDir + file, content);
    RecipeElementList l("milling");
    QVERIFY(l.Load());
    QCOMPARE(QStringList(l.getRecipesNameList()), names);
    for (const QString &name : names) {
        QVERIFY(l.contains(l.getId(name).toUInt()));
        QCOMPARE(l.getRecipeName(l.getId(name)), name);
    }
    QVERIFY(!l.contains(QString("ghost")));
    QVERIFY(!l.contains(QString("Same")));
    for (quint32 id : {0u, 40u, 10001u, 10050u, 10007u})
        QVERIFY(!l.contains(id));
    QCOMPARE(l.getAllUpdateRecipe(0).size(), size_t(names.size()));
    // Nothing kept aside: the file loaded.
    QCOMPARE(root->files("/home/root/recipes/milling").size(), size_t(1));
    QCOMPARE(l.generateId(QString("new"), factory, QString("u")), nextId);
    QVERIFY(factory ? l.SaveDefault() : l.Save());
    RecipeElementList back("milling");
    QVERIFY(back.Load());
    QStringList saved = names;
    saved << "new";
    saved.sort();
    QCOMPARE(QStringList(back.getRecipesNameList()), saved);
    for (const QString &name : saved)
        QVERIFY(back.contains(back.getId(name).toUInt()));
}

void TestRecipeElementList::damagedFilesLeaveTheIndex_data()
{
    const QByteArray valid = halfWith(10001, {10000, 10001});
    RecipeElementList::Half check;
    QVERIFY(RecipeElementList::halfFromBytes(valid, false, &check));
    QByteArray random(valid.size(), '\0');
    QRandomGenerator generator(26);
    for (char &c : random)
        c = char(generator.bounded(256));
    QVERIFY(!RecipeElementList::halfFromBytes(random, false, &check));

    // The form; whether it is read at all (else it is kept aside).
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("keptAside");
    QTest::newRow("empty") << "file" << QByteArray() << true;
    // (a form cut after its counter is read up to the cut: cutIndexKeepsWhatStandsWhole)
    QTest::newRow("cut inside its counter") << "file" << valid.left(3) << true;
    QTest::newRow("random of the right size") << "file" << random << true;
    QTest::newRow("all 0xFF") << "file" << QByteArray(valid.size(), '\xFF') << true;
    QTest::newRow("ten times the size") << "file" << valid.repeated(10) << true;
    QTest::newRow("huge count") << "file" << QByteArray::fromHex("0000270f" "7fffffff") << true;
    QTest::newRow("directory") << "directory" << QByteArray() << false;
    QTest::newRow("FIFO") << "fifo" << QByteArray() << false;
    // There, but the flash cannot read it; far larger than any index.
    QTest::newRow("unreadable") << "unreadable" << valid << true;
    QByteArray trailing = valid;
    trailing.append(QByteArray(4 * 1024 * 1024 + 1 - valid.size(), '\0'));
    QTest::newRow("4 MiB of zeros after the form") << "file" << trailing << true;
}

void TestRecipeElementList::damagedFilesLeaveTheIndex()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, content);
    QFETCH(bool, keptAside);
    const QString list = QString(typeDir) + "recipes.list";
    if (kind == "file" || kind == "unreadable")
        root->write(list, content);
    else if (kind == "directory")
        root->mkdir(list);
    else
        QCOMPARE(mkfifo(QFile::encodeName(root->path(list)).constData(), 0644), 0);
    // The operator's recipes, whose index is lost: the highest is 10005.
    const std::map<QString, QByteArray> records = {{"10000.seq", "first"}, {"10005.seq", "last"},
                                                   {"3.default.seq", "factory"}};
    for (const auto &r : records)
        root->write(typeDir + r.first, r.second);

    RecipeElementList l("milling");
    // (10000 has its record file: the new recipe passes over it)
    QVERIFY(l.insertNewElement("kept", "u"));
    QCOMPARE(l.getId("kept"), QString("10001"));
    // No read waits on the FIFO; a form that cannot be read leaves the half as
    // it was and goes aside, under its own name with the date.
    {
        std::unique_ptr<FaultyFiles> unreadable;
        if (kind == "unreadable")
            unreadable.reset(new FaultyFiles(FaultyFiles::ReadOpen, 0, -1, list));
        QCOMPARE(l.Load(), !keptAside);
    }
    QCOMPARE(l.getRecipeName(10001u), QString("kept"));
    const QList<QByteArray> kept = keptAside ? QList<QByteArray>{content} : QList<QByteArray>();
    QCOMPARE(keptCopies(*root, list), kept);
    // A copy is kept: the file itself stays until the next save replaces it.
    QVERIFY(root->exists(list));
    if (keptAside)
        QCOMPARE(root->read(list), content);

    // A new recipe never lands on a record file: the ids go on after them.
    QCOMPARE(l.generateId(QString("next"), false, QString("u")), QString("10006"));
    QCOMPARE(l.generateId(QString("factory next"), true, QString("u")), QString("4"));
    // Saving writes a fresh index (a folder or FIFO in its place goes aside
    // first); nothing else changes.
    QVERIFY(l.Save());
    QVERIFY(QFileInfo(root->path(list)).isFile());
    for (const auto &r : records)
        QCOMPARE(root->read(typeDir + r.first), r.second);
    QCOMPARE(keptCopies(*root, list), kept);
    if (kind == "directory")
        QCOMPARE(QDir(root->path(typeDir)).entryList({"recipes.list.damaged-*"}, QDir::Dirs).size(), 1);
}

void TestRecipeElementList::lostIndexNeverReusesARecordFile()
{
    // No index at all, only the record files of both halves.
    for (const char *name : {"10000.seq", "10041.seq", "12.default.seq", "9999.seq", "notes.seq", "10050.txt"})
        root->write(typeDir + QString(name), "record");
    RecipeElementList l("milling");
    QVERIFY(l.Load());
    QCOMPARE(l.generateId(QString("user"), false, QString("u")), QString("10042"));
    // The factory half counts up to its last id, then takes no more.
    QCOMPARE(l.generateId(QString("factory"), true, QString("u")), QString());
    QVERIFY(QFile::remove(root->path(typeDir + QString("9999.seq"))));
    RecipeElementList again("milling");
    QVERIFY(again.Load());
    QCOMPARE(again.generateId(QString("factory"), true, QString("u")), QString("13"));
    QCOMPARE(again.generateId(QString("user"), false, QString("u")), QString("10042"));
}

void TestRecipeElementList::counterBehindItsIdsKeepsTheEntries_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<bool>("counterBehind");
    QTest::addColumn<quint32>("nextId");
    const QByteArray lagging = halfWith(10001, {10000, 10001, 10005});
    QTest::newRow("user: counter below a listed id") << "recipes.list" << lagging << QStringList{"10005.seq"} << true
                                                     << 10006u;
    // 10001 is 0x2711: one bit less is 0x0711, 1809
    QTest::newRow("user: one bit of the counter flipped")
        << "recipes.list" << withCounter(halfWith(10001, {10000, 10001}), 1809) << QStringList{} << true << 10002u;
    QTest::newRow("user: flipped counter, a record file above the ids")
        << "recipes.list" << withCounter(halfWith(10001, {10000, 10001}), 1809) << QStringList{"10003.seq"} << true
        << 10004u;
    RecipeElementList::Half h;
    QVERIFY(RecipeElementList::halfFromBytes(halfWith(10001, {10000, 10001}), false, &h));
    h.deleteList.insert(2500, 10004);
    h.deleteListReverse[10004] = 2500;
    h.userUpdateList[10004] = "d";
    QTest::newRow("user: a deleted id above the counter")
        << "recipes.list" << RecipeElementList::halfToBytes(h) << QStringList{} << true << 10005u;
    QTest::newRow("factory: counter below a listed id")
        << "recipes_default.list" << halfWith(2, {1, 2, 7}) << QStringList{"7.default.seq"} << true << 8u;
    // the normal road: a counter at or above its ids, a record file above them
    QTest::newRow("user: counter at its last id") << "recipes.list" << halfWith(10005, {10000, 10001, 10005})
                                                  << QStringList{"10005.seq"} << false << 10006u;
    QTest::newRow("user: counter above its ids (last recipe deleted)")
        << "recipes.list" << halfWith(10007, {10000}) << QStringList{} << false << 10008u;
    QTest::newRow("user: a record file above the counter") << "recipes.list" << halfWith(10001, {10000, 10001})
                                                           << QStringList{"10004.seq"} << false << 10005u;
}

// The index's own entries are never dropped for a counter that lags behind
// them: the counter goes up, names, authors and stamps stay, and the file as it
// was is kept aside before the index is written again.
void TestRecipeElementList::counterBehindItsIdsKeepsTheEntries()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, records);
    QFETCH(bool, counterBehind);
    QFETCH(quint32, nextId);
    const bool factory = file == "recipes_default.list";
    const QString path = typeDir + file;
    root->write(path, content);
    for (const QString &record : records)
        root->write(typeDir + record, "record");
    RecipeElementList::Half stored;
    bool behind = false;
    QVERIFY(RecipeElementList::halfFromBytes(content, factory, &stored, &behind));
    QCOMPARE(behind, counterBehind);

    RecipeElementList l("milling");
    QCOMPARE(l.Load(), !counterBehind);
    const QList<quint32> ids = stored.recipeNameListReverse.keys();
    QVERIFY(!ids.isEmpty());
    for (quint32 id : ids) {
        QCOMPARE(l.getRecipeName(id), QString("r%1").arg(id));
        QCOMPARE(l.getRecipeUpdate(id), stored.updateListReverse.value(id));
        QCOMPARE(l.getRecipeUser(id), QString("u"));
    }
    QCOMPARE(l.getRecipesNameList().size(), ids.size());
    for (quint32 id : stored.deleteListReverse.keys())
        QCOMPARE(l.getAllDeleteRecipe(0), Ids{id});

    // The damaged file is kept as it was; the index in its place holds every
    // entry and a counter that stands at or above them.
    QCOMPARE(keptCopies(*root, path), counterBehind ? QList<QByteArray>{content} : QList<QByteArray>());
    RecipeElementList::Half written;
    behind = true;
    QVERIFY(RecipeElementList::halfFromBytes(root->read(path), factory, &written, &behind));
    QVERIFY(!behind);
    QCOMPARE(written.recipeNameListReverse, stored.recipeNameListReverse);
    QCOMPARE(written.userUpdateList, stored.userUpdateList);
    QCOMPARE(written.deleteListReverse, stored.deleteListReverse);
    if (counterBehind)
        QCOMPARE(written.lastCode, nextId - 1);
    else
        QCOMPARE(root->read(path), content);

    // The next recipe goes after all of them; the next start finds them all.
    QCOMPARE(l.generateId(QString("new"), factory, QString("u")), QString::number(nextId));
    QVERIFY(factory ? l.SaveDefault() : l.Save());
    RecipeElementList back("milling");
    QVERIFY(back.Load());
    QCOMPARE(back.getRecipesNameList().size(), ids.size() + 1);
    QCOMPARE(back.getId("new"), QString::number(nextId));
    QCOMPARE(keptCopies(*root, path).size(), counterBehind ? 1 : 0);
}

// The file whose counter lags is kept aside as a second name and then
// replaced in one rename: should the rewrite fail (a cut in between), the index
// is still at its path as it was, and the next start hands out no id again.
void TestRecipeElementList::counterBehindStaysWhenItsRewriteFails()
{
    const QString path = typeDir + QString("recipes.list");
    const QByteArray lagging = halfWith(10001, {10000, 10001, 10005});
    root->write(path, lagging);
    {
        RecipeElementList l("milling");
        FaultyFiles cut(FaultyFiles::Rename);
        QVERIFY(!l.Load());
        QVERIFY(cut.failures() > 0);
    }
    QCOMPARE(root->read(path), lagging);
    QCOMPARE(keptCopies(*root, path), QList<QByteArray>{lagging});
    QCOMPARE(QDir(root->path(typeDir)).entryList({"*.tmp"}, QDir::AllEntries | QDir::System), QStringList());

    RecipeElementList again("milling");
    QVERIFY(!again.Load());
    QCOMPARE(keptCopies(*root, path), QList<QByteArray>{lagging}); // kept once
    QCOMPARE(again.getRecipeName(10005u), QString("r10005"));
    QCOMPARE(again.generateId(QString("new"), false, QString("u")), QString("10006"));
    RecipeElementList::Half written;
    bool behind = true;
    QVERIFY(RecipeElementList::halfFromBytes(root->read(path), false, &written, &behind));
    QVERIFY(!behind);
}

void TestRecipeElementList::newIdsPassOverLeftoverFiles()
{
    // Ingredient files on the card and a record file whose index entry was
    // lost after start-up: a new recipe takes none of them.
    root->mkdir("/mnt/mmc-memory/recipes/milling");
    RecipeElementList l("milling");
    QVERIFY(l.Load());
    root->write("/mnt/mmc-memory/recipes/milling/10000.seq", "ingredients");
    root->write("/mnt/mmc-memory/recipes/milling/10001.default.seq", "ingredients");
    root->write(typeDir + QString("10002.seq"), "record");
    root->write("/mnt/mmc-memory/recipes/milling/1.default.seq", "ingredients");
    root->write("/mnt/mmc-memory/recipes/cutting/10004.seq", "another type's");
    QCOMPARE(l.generateId(QString("A"), false, QString("u")), QString("10003"));
    QCOMPARE(l.generateId(QString("B"), false, QString("u")), QString("10004"));
    QCOMPARE(l.generateId(QString("F"), true, QString("u")), QString("2"));
    // the leftovers are left as they were
    QCOMPARE(root->read("/mnt/mmc-memory/recipes/milling/10000.seq"), QByteArray("ingredients"));
    QCOMPARE(root->read(typeDir + QString("10002.seq")), QByteArray("record"));
    // and the ids passed over are not handed out later either
    QVERIFY(l.Save());
    QVERIFY(QFile::remove(root->path("/mnt/mmc-memory/recipes/milling/10000.seq")));
    RecipeElementList back("milling");
    QVERIFY(back.Load());
    QCOMPARE(back.generateId(QString("C"), false, QString("u")), QString("10005"));
}

void TestRecipeElementList::concurrentSavesGetDistinctIds()
{
    RecipeElementList l("milling");
    std::vector<QString> ids[2];
    auto work = [&](int t) {
        for (int i = 0; i < 100; ++i) {
            std::lock_guard<std::recursive_mutex> hold(l.lock());
            ids[t].push_back(l.generateId(QString("t%1-%2").arg(t).arg(i), false, QString("u")));
            l.Save();
        }
    };
    std::thread a(work, 0), b(work, 1);
    a.join();
    b.join();
    QSet<QString> all;
    for (const auto &v : ids)
        for (const QString &id : v)
            all.insert(id);
    QCOMPARE(all.size(), 200);
    RecipeElementList back("milling");
    QVERIFY(back.Load());
    QCOMPARE(back.getRecipesNameList().size(), 200);
}

void TestRecipeElementList::indexesOfEverySizeAMachineWrites_data()
{
    QTest::addColumn<int>("live");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<int>("textLength");
    QTest::newRow("a few recipes") << 3 << 2 << 8;
    // names and authors of 255 bytes, every deleted id kept: 4.4 MB
    QTest::newRow("1,500 recipes and 3,800 deleted, long names") << 1500 << 3800 << 255;
}

// An index is read whole whatever size its own writer gives it, and saved as
// it was read: nothing is kept aside, and a new recipe goes after every id,
// the deleted ones included.
void TestRecipeElementList::indexesOfEverySizeAMachineWrites()
{
    QFETCH(int, live);
    QFETCH(int, deleted);
    QFETCH(int, textLength);
    const QString path = typeDir + QString("recipes.list");
    const RecipeElementList::Half stored = journalledHalf(live, deleted, textLength, 1700000000);
    const QByteArray content = RecipeElementList::halfToBytes(stored);
    if (live > 1000)
        QVERIFY(content.size() > 4 * 1024 * 1024);
    root->write(path, content);
    const quint32 highest = stored.lastCode;
    QVERIFY(stored.deleteListReverse.contains(highest));

    RecipeElementList l("milling");
    QVERIFY(l.Load());
    QCOMPARE(l.getRecipesNameList().size(), live);
    QCOMPARE(l.getAllDeleteRecipe(0).size(), size_t(deleted));
    for (auto it = stored.recipeNameListReverse.constBegin(); it != stored.recipeNameListReverse.constEnd(); ++it)
        QCOMPARE(l.getRecipeName(it.key()), it.value());
    QCOMPARE(l.getRecipeUser(highest), stored.userUpdateList.value(highest));
    // as it was read (the hash of authors has an order of its own)
    QVERIFY(l.Save());
    const QByteArray saved = root->read(path);
    QCOMPARE(saved.size(), content.size());
    RecipeElementList::Half read;
    QVERIFY(RecipeElementList::halfFromBytes(saved, false, &read));
    QVERIFY(read.lastCode == stored.lastCode && read.updateList == stored.updateList &&
            read.updateListReverse == stored.updateListReverse && read.userUpdateList == stored.userUpdateList &&
            read.recipeNameList == stored.recipeNameList && read.recipeNameListReverse == stored.recipeNameListReverse &&
            read.deleteList == stored.deleteList && read.deleteListReverse == stored.deleteListReverse);
    QVERIFY(keptCopies(*root, path).isEmpty());

    now += 10000;
    QCOMPARE(l.generateId(QString("new"), false, QString("u")), QString::number(highest + 1));
    QVERIFY(l.Save());
    RecipeElementList back("milling");
    QVERIFY(back.Load());
    QCOMPARE(back.getRecipesNameList().size(), live + 1);
    QCOMPARE(back.getId("new"), QString::number(highest + 1));
    QCOMPARE(back.getAllDeleteRecipe(0).size(), size_t(deleted));
    QVERIFY(keptCopies(*root, path).isEmpty());
    QCOMPARE(root->files(typeDir).size(), size_t(1));
}

void TestRecipeElementList::indexBeyondItsBoundIsNeverReplaced_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("user half") << "recipes.list";
    QTest::newRow("factory half") << "recipes_default.list";
}

// A file larger than any index is not read, and since the ids it may hold are
// not known, its half hands out none and saves nothing over it; the other
// half goes on. Once the file can be read again, its ids go on after its own.
void TestRecipeElementList::indexBeyondItsBoundIsNeverReplaced()
{
    QFETCH(QString, file);
    const bool factory = file == "recipes_default.list";
    const QString path = typeDir + file;
    const QByteArray head = factory ? halfWith(2, {1, 2}) : halfWith(10001, {10000, 10001});
    root->write(path, head);
    // the reader stops at the size: the rest can stay a hole
    const qint64 size = storeReadBound(path) + 1;
    QVERIFY(QFile::resize(root->path(path), size));
    auto unchanged = [&] {
        QFile f(root->path(path));
        return f.size() == size && f.open(QIODevice::ReadOnly) && f.read(head.size()) == head &&
               keptCopies(*root, path).isEmpty();
    };

    RecipeElementList l("milling");
    QVERIFY(!l.Load());
    QVERIFY(unchanged());
    const quint32 own = factory ? 1 : 10000;
    QVERIFY(!l.contains(own));
    QCOMPARE(l.generateId(QString("new"), factory, QString("u")), QString());
    QVERIFY(!(factory ? l.insertNewElementDefault("new", "u") : l.insertNewElement("new", "u")));
    QVERIFY(!l.contains(QString("new")));
    QVERIFY(!(factory ? l.SaveDefault() : l.Save()));
    QVERIFY(unchanged());
    // the other half is read and written as ever
    QCOMPARE(l.generateId(QString("other"), !factory, QString("u")), factory ? QString("10000") : QString("1"));
    QVERIFY(factory ? l.Save() : l.SaveDefault());
    QVERIFY(unchanged());

    QVERIFY(QFile::resize(root->path(path), head.size()));
    RecipeElementList again("milling");
    QVERIFY(again.Load());
    QCOMPARE(again.getRecipeName(own), QString("r%1").arg(own));
    QCOMPARE(again.generateId(QString("new"), factory, QString("u")), factory ? QString("3") : QString("10002"));
    QVERIFY(factory ? again.SaveDefault() : again.Save());
}

void TestRecipeElementList::droppedEntriesKeepTheFileAside_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("damaged");
    RecipeElementList::Half user;
    QVERIFY(RecipeElementList::halfFromBytes(halfWith(10001, {10000, 10001}), false, &user));
    RecipeElementList::Half factory;
    QVERIFY(RecipeElementList::halfFromBytes(halfWith(2, {1, 2}), true, &factory));
    // 10001 is 0x2711: bit 13 flipped, 0x0711 (1809)
    RecipeElementList::Half h = user;
    h.recipeNameList["r10001"] = 1809;
    QTest::newRow("user: an id of the name map flipped")
        << "recipes.list" << RecipeElementList::halfToBytes(h) << QStringList{"r10000", "r10001"} << true;
    h = user;
    h.recipeNameListReverse.remove(10001);
    h.recipeNameListReverse[1809] = "r10001";
    QTest::newRow("user: an id of the id map flipped")
        << "recipes.list" << RecipeElementList::halfToBytes(h) << QStringList{"r10000", "r10001"} << true;
    h = user;
    h.recipeNameList["factory"] = 5;
    h.updateList.insert(5000, 5);
    h.userUpdateList[5] = "u";
    QTest::newRow("user: entries of the other half")
        << "recipes.list" << RecipeElementList::halfToBytes(h) << QStringList{"r10000", "r10001"} << true;
    h = factory;
    h.recipeNameListReverse.remove(2);
    h.recipeNameListReverse[16386] = "r2"; // 2 with bit 14 flipped
    QTest::newRow("factory: an id of the id map flipped")
        << "recipes_default.list" << RecipeElementList::halfToBytes(h) << QStringList{"r1", "r2"} << true;
    // the normal road: nothing to drop
    QTest::newRow("user: intact") << "recipes.list" << halfWith(10001, {10000, 10001})
                                  << QStringList{"r10000", "r10001"} << false;
    QTest::newRow("factory: intact") << "recipes_default.list" << halfWith(2, {1, 2}) << QStringList{"r1", "r2"}
                                     << false;
}

// Entries that loading has to drop are lost from the file's index: the file
// as it was is kept aside, once, before the next save writes over it (the
// entries come back from their mirrors: flippedIdComesBackFromItsMirror).
void TestRecipeElementList::droppedEntriesKeepTheFileAside()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, names);
    QFETCH(bool, damaged);
    const bool factory = file == "recipes_default.list";
    const QString path = typeDir + file;
    root->write(path, content);
    const QList<QByteArray> kept = damaged ? QList<QByteArray>{content} : QList<QByteArray>();

    RecipeElementList l("milling");
    QCOMPARE(l.Load(), !damaged);
    QCOMPARE(QStringList(l.getRecipesNameList()), names);
    QCOMPARE(keptCopies(*root, path), kept);
    QCOMPARE(root->read(path), content);
    if (!damaged) {
        QVERIFY(factory ? l.SaveDefault() : l.Save());
        QCOMPARE(root->read(path).size(), content.size());
    }
    QCOMPARE(l.generateId(QString("new"), factory, QString("u")), factory ? QString("3") : QString("10002"));
    QVERIFY(factory ? l.SaveDefault() : l.Save());
    QCOMPARE(keptCopies(*root, path), kept);
    RecipeElementList back("milling");
    QVERIFY(back.Load());
    QCOMPARE(back.getId("new"), factory ? QString("3") : QString("10002"));
    QCOMPARE(keptCopies(*root, path), kept);
}

void TestRecipeElementList::flippedIdComesBackFromItsMirror_data()
{
    QTest::addColumn<QString>("map");
    QTest::addColumn<bool>("factory");
    // beta's id (deleted gone's in the deletion journals) with one bit flipped:
    // user 10001 -> 1809, 10002 -> 1810 (bit 13); factory 2 -> 16386, 3 -> 16387 (bit 14)
    for (const char *map : {"id -> name", "name -> id", "update journal", "update journal's reverse",
                            "deletion journal", "deletion journal's reverse"}) {
        QTest::newRow(qPrintable(QString("user: ") + map)) << map << false;
        QTest::newRow(qPrintable(QString("factory: ") + map)) << map << true;
    }
    QTest::newRow("user: intact") << "" << false;
    QTest::newRow("factory: intact") << "" << true;
}

// One id of a recipe (or of a deleted one) flipped in one map: loading drops
// the entry and puts it back from its mirror, so the recipe is whole - its
// name both ways, its second, a change taken, its name held - and so is the
// deletion; the file as it was is kept aside once, and the next save writes
// the index whole.
void TestRecipeElementList::flippedIdComesBackFromItsMirror()
{
    QFETCH(QString, map);
    QFETCH(bool, factory);
    const quint32 second = quint32(now) - 100;
    RecipeElementList::Half h = alphaBetaGone(factory, second);
    const quint32 alpha = factory ? 1 : 10000, beta = alpha + 1, gone = alpha + 2;
    const quint32 bit = factory ? 1u << 14 : 1u << 13;
    writeIdAs(h, map, map.startsWith("deletion") ? gone : beta, (map.startsWith("deletion") ? gone : beta) ^ bit);
    const QString path = typeDir + QString(factory ? "recipes_default.list" : "recipes.list");
    const QByteArray content = RecipeElementList::halfToBytes(h);
    root->write(path, content);
    const QList<QByteArray> kept = map.isEmpty() ? QList<QByteArray>() : QList<QByteArray>{content};

    RecipeElementList l("milling");
    QCOMPARE(l.Load(), map.isEmpty());
    QCOMPARE(keptCopies(*root, path), kept);
    for (RecipeElementList *index : {&l, static_cast<RecipeElementList *>(nullptr)}) {
        std::unique_ptr<RecipeElementList> reloaded;
        if (!index) {
            // the next save writes the index whole
            QVERIFY(factory ? l.SaveDefault() : l.Save());
            reloaded.reset(new RecipeElementList("milling"));
            QVERIFY(reloaded->Load());
            index = reloaded.get();
        }
        QCOMPARE(QStringList(index->getRecipesNameList()), QStringList({"alpha", "beta"}));
        QCOMPARE(index->getRecipeName(beta), QString("beta"));
        QCOMPARE(index->getId("beta"), QString::number(beta));
        QCOMPARE(index->getRecipeUpdate(beta), second + 1);
        QCOMPARE(index->getAllUpdateRecipe(0), Ids({beta, alpha}));
        QCOMPARE(index->getAllDeleteRecipe(0), Ids{gone});
        QCOMPARE(index->getRecipeUpdate(gone), second + 3);
        QVERIFY(!index->contains(gone));
        QCOMPARE(keptCopies(*root, path), kept);
    }
    // a change of beta is taken; its name stays its own; new ids go on after gone
    if (!factory)
        QVERIFY(l.acceptsUpdate("beta", beta));
    QVERIFY(factory ? l.updateElementDefault("beta", "v", beta) : l.updateElement("beta", "v", beta));
    QCOMPARE(l.getRecipeUpdate(beta), quint32(now));
    QCOMPARE(l.generateId(QString("beta"), factory, QString("w")), QString::number(beta));
    QCOMPARE(l.generateId(QString("new"), factory, QString("w")), QString::number(gone + 1));
    QVERIFY(factory ? l.SaveDefault() : l.Save());
    QCOMPARE(keptCopies(*root, path), kept);
}

void TestRecipeElementList::cutIndexKeepsWhatStandsWhole_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("size");
    // what stands whole before the cut
    QTest::addColumn<bool>("namesKept");
    QTest::addColumn<bool>("deletionsKept");
    // alpha 10000, beta 10001 deleted
    RecipeElementList::Half small;
    small.lastCode = 10001;
    small.updateList.insert(1797120000, 10000);
    small.updateListReverse[10000] = 1797120000;
    small.recipeNameList["alpha"] = 10000;
    small.recipeNameListReverse[10000] = "alpha";
    small.deleteList.insert(1797120002, 10001);
    small.deleteListReverse[10001] = 1797120002;
    small.userUpdateList[10000] = "ana";
    small.userUpdateList[10001] = "bea";
    const QByteArray smallForm = RecipeElementList::halfToBytes(small);
    // inside map m (1 the first): halfway between its start and its end
    auto inside = [](const RecipeElementList::Half &h, int m) {
        const QList<int> ends = halfFieldEnds(h);
        return (ends[m - 1] + ends[m]) / 2;
    };
    QTest::newRow("intact") << smallForm << smallForm.size() << true << true;
    // the deletion journal's reverse comes back from the journal
    QTest::newRow("cut by 3 bytes") << smallForm << smallForm.size() - 3 << true << true;
    QTest::newRow("cut inside the deletion journal") << smallForm << inside(small, 6) << true << false;
    // the id -> name map comes back from the name -> id map
    QTest::newRow("cut inside the id -> name map") << smallForm << inside(small, 5) << true << false;
    // no name left: no recipe is left half in the journals
    QTest::newRow("cut inside the name -> id map") << smallForm << inside(small, 4) << false << false;
    QTest::newRow("cut inside the update journal") << smallForm << inside(small, 1) << false << false;
    QTest::newRow("its counter only") << smallForm << 4 << false << false;
    // 4.4 MB, its highest id a deleted one
    const RecipeElementList::Half large = journalledHalf(1500, 3800, 255, 1700000000);
    const QByteArray largeForm = RecipeElementList::halfToBytes(large);
    QTest::newRow("1,500 recipes and 3,800 deleted cut by 3 bytes")
        << largeForm << largeForm.size() - 3 << true << true;
    QTest::newRow("1,500 recipes and 3,800 deleted cut inside the id -> name map")
        << largeForm << inside(large, 5) << true << false;
}

// An index written in place and cut off short: its counter and every map
// that stands whole before the cut are read (with the mirrors of those lost),
// the file as it was is kept aside once, new ids go on after the counter -
// the deleted ids too - and a name the index still holds stays held.
void TestRecipeElementList::cutIndexKeepsWhatStandsWhole()
{
    QFETCH(QByteArray, content);
    QFETCH(int, size);
    QFETCH(bool, namesKept);
    QFETCH(bool, deletionsKept);
    RecipeElementList::Half whole;
    QVERIFY(RecipeElementList::halfFromBytes(content, false, &whole));
    const QString path = typeDir + QString("recipes.list");
    const QByteArray stored = content.left(size);
    root->write(path, stored);
    const bool cut = size < content.size();
    const QList<QByteArray> kept = cut ? QList<QByteArray>{stored} : QList<QByteArray>();

    RecipeElementList l("milling");
    QCOMPARE(l.Load(), !cut);
    QCOMPARE(keptCopies(*root, path), kept);
    for (RecipeElementList *index : {&l, static_cast<RecipeElementList *>(nullptr)}) {
        std::unique_ptr<RecipeElementList> reloaded;
        if (!index) {
            // saved as read, and read back the same
            QVERIFY(l.Save());
            reloaded.reset(new RecipeElementList("milling"));
            QVERIFY(reloaded->Load());
            index = reloaded.get();
        }
        if (namesKept) {
            QCOMPARE(index->getRecipesNameList(), whole.recipeNameList.keys());
            for (auto it = whole.recipeNameListReverse.constBegin(); it != whole.recipeNameListReverse.constEnd();
                 ++it) {
                QCOMPARE(index->getRecipeName(it.key()), it.value());
                QCOMPARE(index->getRecipeUpdate(it.key()), whole.updateListReverse.value(it.key()));
            }
            QCOMPARE(index->getAllUpdateRecipe(0).size(), size_t(whole.updateListReverse.size()));
        } else {
            QVERIFY(index->getRecipesNameList().isEmpty());
            QVERIFY(index->getAllUpdateRecipe(0).empty());
        }
        QCOMPARE(index->getAllDeleteRecipe(0).size(),
                 deletionsKept ? size_t(whole.deleteListReverse.size()) : size_t(0));
        QCOMPARE(keptCopies(*root, path), kept);
    }
    // the operator's names stay held; new ids go on after the counter
    const QString held = whole.recipeNameListReverse.first();
    const quint32 heldId = whole.recipeNameListReverse.firstKey();
    now += 10000;
    QCOMPARE(l.generateId(held, false, QString("u")), QString::number(namesKept ? heldId : whole.lastCode + 1));
    QCOMPARE(l.generateId(QString("new"), false, QString("u")), QString::number(whole.lastCode + (namesKept ? 1 : 2)));
    QVERIFY(l.Save());
    QCOMPARE(keptCopies(*root, path), kept);
}

QTEST_MAIN(TestRecipeElementList)
#include "tst_recipeelementlist.moc"
