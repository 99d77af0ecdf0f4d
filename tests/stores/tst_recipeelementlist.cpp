#include "faultyfiles.h"
#include "recipeelementlist.h"
#include "testroot.h"
#include "vars.h"

#include <QtTest>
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
    void damagedFilesLeaveTheIndex_data();
    void damagedFilesLeaveTheIndex();
    void concurrentSavesGetDistinctIds();

private:
    TestRoot *root = nullptr;
};

void TestRecipeElementList::init()
{
    root = new TestRoot;
    root->mkdir("/home/root/recipes/milling");
}

void TestRecipeElementList::cleanup()
{
    delete root;
    root = nullptr;
}

void TestRecipeElementList::newIndex()
{
    RecipeElementList l("milling");
    QCOMPARE(l.getLastUpdate(), 0u);
    QCOMPARE(l.getAllUpdateRecipe(0), Ids{});
    QCOMPARE(l.getAllDeleteRecipe(0), Ids{});
    QCOMPARE(l.generateId(QString("A"), false, QString("u")), QString("10000"));
    QCOMPARE(l.generateId(QString("B"), true, QString("u")), QString("1"));
    QCOMPARE(l.getId("B"), QString("1"));
    QVERIFY(l.isDefault("B"));
    QVERIFY(!l.isDefault("A"));
    QVERIFY(!l.isDefault("C"));
    QCOMPARE(l.getRecipesNameList(), QList<QString>({"A", "B"}));
    QVERIFY(l.getLastUpdate() > 0);
    QCOMPARE(l.getAllUpdateRecipe(0), Ids({10000, 1}));
    QCOMPARE(l.getAllUpdateRecipe(l.getLastUpdate() + 1), Ids{});
    QCOMPARE(l.getRecipeUpdate(QString("10000")), l.getLastUpdate());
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

void TestRecipeElementList::damagedFilesLeaveTheIndex_data()
{
    RecipeElementList::Half h;
    h.lastCode = 10001;
    for (quint32 id : {10000u, 10001u}) {
        const QString name = QString("r%1").arg(id);
        h.updateList.insert(1000 + id, id);
        h.updateListReverse[id] = 1000 + id;
        h.userUpdateList[id] = "u";
        h.recipeNameList[name] = id;
        h.recipeNameListReverse[id] = name;
    }
    const QByteArray valid = RecipeElementList::halfToBytes(h);
    RecipeElementList::Half check;
    QVERIFY(RecipeElementList::halfFromBytes(valid, false, &check));
    QVERIFY(!RecipeElementList::halfFromBytes(valid, true, &check));
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("truncated") << valid.left(valid.size() / 2);
    QTest::newRow("trailing bytes") << valid + "x";
    QTest::newRow("garbage") << QByteArray(300, '\xFF');
    QTest::newRow("counter behind the ids") << withCounter(valid, 10000);
    QTest::newRow("factory id in the user half")
        << withCounter(valid, 9999).replace(QByteArray::fromHex("00002710"), QByteArray::fromHex("00000005"));
    QTest::newRow("huge count") << QByteArray::fromHex("0000270f"
                                                       "7fffffff");
}

void TestRecipeElementList::damagedFilesLeaveTheIndex()
{
    QFETCH(QByteArray, content);
    root->write("/home/root/recipes/milling/recipes.list", content);
    RecipeElementList l("milling");
    l.insertNewElement("kept", "u");
    QVERIFY(!l.Load());
    QCOMPARE(l.getRecipeName(10000u), QString("kept"));
    QVERIFY(l.contains(QString("kept")));
    QCOMPARE(l.generateId(QString("next"), false, QString("u")), QString("10001"));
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

QTEST_MAIN(TestRecipeElementList)
#include "tst_recipeelementlist.moc"
