// A remote client keeps its copy of the glasses and recipes in step with the
// machine through the command server's thread on 127.0.0.1: every reply is
// checked against the files and journals it reports on.

#include "defaultsettings.h"
#include "faultyfiles.h"
#include "glasselement.h"
#include "glasselementslist.h"
#include "recipeelementlist.h"
#include "remoteclient.h"
#include "remoterig.h"
#include "remotestart.h"
#include "storedfiles.h"
#include "utils.h"
#include "vars.h"
#include "worksettings.h"

#include <QtTest>
#include <map>
#include <memory>

namespace
{
const time_t T0 = RemoteRig::T0;

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

QByteArray u32(uint32_t v)
{
    return RemoteMessage().u32(v).data;
}

// ---- requests ----

RemoteMessage createGlass(const char *code, const char *type, uint32_t deadline, uint32_t recipe, uint8_t recipeType,
                          const char *user = "ana")
{
    return RemoteMessage(0x03).str(code).str(type).u32(deadline).u32(recipe).u8(recipeType).str(user);
}

RemoteMessage updateGlass(const char *code, uint32_t deadline, uint32_t recipe, uint8_t recipeType, uint32_t stamp)
{
    return RemoteMessage(0x05).str(code).str("1").u32(deadline).u32(recipe).u8(recipeType).u32(stamp).str("bea");
}

RemoteMessage deleteGlass(const char *code, uint32_t stamp)
{
    return RemoteMessage(0x04).str(code).str("1").u32(stamp).str("bea");
}

RemoteMessage createRecipe(const QString &name, uint8_t type, uint32_t base, uint32_t stock = 0, uint8_t glass = 0,
                           const QString &user = "ana")
{
    return RemoteMessage(0x08).str(name).u8(type).u32(base).u32(stock).u8(glass).str(user);
}

RemoteMessage updateRecipe(uint32_t code, const QString &name, uint8_t type, uint32_t base, uint32_t stock,
                           uint8_t glass, uint32_t stamp)
{
    return RemoteMessage(0x0A).u32(code).str(name).u8(type).u32(base).u32(stock).u8(glass).u32(stamp).str("bea");
}

RemoteMessage deleteRecipe(uint32_t code, uint8_t type, uint32_t stamp)
{
    return RemoteMessage(0x09).u32(code).u8(type).u32(stamp).str("bea");
}

RemoteMessage addIngredient(uint32_t code, uint8_t type, const QString &ingredient, const QString &qty,
                            const QString &user = "ana")
{
    return RemoteMessage(0x0D).u32(code).u8(type).str(ingredient).str(qty).str(user);
}

RemoteMessage getIngredient(uint32_t code, uint8_t type, uint8_t index)
{
    return RemoteMessage(0x8B).u32(code).u8(type).u8(index);
}

// ---- replies ----

// The two stamps that follow a done write: the change's own and the data-base's before it.
struct Stamps {
    uint32_t own = 0, db = 0;
};

QByteArray recordFileOf(const WorkSettings &r)
{
    return r.toFileBytes();
}

// The recipe as stored: record file and ingredient file.
WorkSettings storedRecipe(uint8_t type, uint32_t code)
{
    WorkSettings r;
    r.setRecipeType(type);
    r.filename = QString::number(code);
    r.Load("");
    return r;
}
// The ingredient file form of two lists.
QByteArray ingredientFile(const QList<QString> &names, const QList<QString> &quantities)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_6);
    out << names << quantities;
    return bytes;
}
} // namespace

Q_DECLARE_METATYPE(RemoteRig::Card)

class TestRemoteStores : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void glassesInStep();
    void recipesInStep();
    void ingredientsInStep_data();
    void ingredientsInStep();
    void ingredientChangesNeedTheCard_data();
    void ingredientChangesNeedTheCard();
    void unreadableIngredientFileIsKeptAside_data();
    void unreadableIngredientFileIsKeptAside();
    void newRecipePassesOverLeftoverIngredients();
    void indexWithALaggingCounterKeepsItsRecipes();
    void indexesOfEverySizeTakeANewRecipe_data();
    void indexesOfEverySizeTakeANewRecipe();
    void indexBeyondItsBoundRefusesNewRecipes();
    void droppedIndexEntryIsKeptBeforeTheNextSave_data();
    void droppedIndexEntryIsKeptBeforeTheNextSave();
    void indexInUseWithoutRoomForACopyStays();
    void cutIndexKeepsItsNamesAndCounter_data();
    void cutIndexKeepsItsNamesAndCounter();
    void recipeNamedLikeAnyOther_data();
    void recipeNamedLikeAnyOther();
    void changeQueriesByType();
    void textsAreUtf8BothWays();

    void recipeTypeOutsideOneToThree_data();
    void recipeTypeOutsideOneToThree();
    void updateRefusals_data();
    void updateRefusals();
    void missingRecordsWriteNothing_data();
    void missingRecordsWriteNothing();
    void baseZeroStartsFromTheMediumPreset();
    void ingredientFileNotWritten();
    void shortRequestsAreRead_data();
    void shortRequestsAreRead();
    void failingDiskRefusesTheChange_data();
    void failingDiskRefusesTheChange();
    void missingFoldersAreNotMade_data();
    void missingFoldersAreNotMade();
    void factoryRecipesAreReadFromTheirFactoryFile();

private:
    void restartWith(RemoteRig::Card card);
    QByteArray ask(const RemoteMessage &m);
    Stamps done(const RemoteMessage &m, uint8_t command);
    QByteArray milledName(uint32_t code);
    void startAgain(bool *milledLoaded);
    std::unique_ptr<RemoteRig> rig;
    std::unique_ptr<RemoteClient> client;
};

void TestRemoteStores::init()
{
    rig.reset(new RemoteRig);
    QVERIFY(rig->startServer());
    client.reset(new RemoteClient);
    QVERIFY(client->connectTo(rig->port()));
}

void TestRemoteStores::cleanup()
{
    client.reset();
    rig.reset();
}

// A fresh rig whose start-up found the card as told.
void TestRemoteStores::restartWith(RemoteRig::Card card)
{
    client.reset();
    rig.reset();
    rig.reset(new RemoteRig(card));
    QVERIFY(rig->startServer());
    client.reset(new RemoteClient);
    QVERIFY(client->connectTo(rig->port()));
}

QByteArray TestRemoteStores::ask(const RemoteMessage &m)
{
    // The client is closed by the server after 3 s without a request: a test
    // that looks at files for longer simply connects again.
    QByteArray reply = client->request(m);
    if (reply.isEmpty() && client->connectTo(rig->port()))
        reply = client->request(m);
    return reply;
}

// A write that must be done: the reply's two stamps.
Stamps TestRemoteStores::done(const RemoteMessage &m, uint8_t command)
{
    RemoteMessage reply = RemoteMessage::of(ask(m));
    Stamps s;
    if (reply.data.left(2) != QByteArray(1, char(command)) + char(0x7F)) {
        qWarning() << "refused:" << reply.data.toHex(' ') << client->lastError();
        return s;
    }
    reply.readU8();
    s.own = reply.readU32();
    s.db = reply.readU32();
    return s;
}

// The program started again over the same files: the server stops, the
// milling index is built anew and read from its file (whether it read whole in
// `milledLoaded`), the server starts and the client connects again.
void TestRemoteStores::startAgain(bool *milledLoaded)
{
    client.reset();
    rig->stopServer();
    delete recipesMillingList;
    recipesMillingList = new RecipeElementList("milling");
    *milledLoaded = recipesMillingList->Load();
    QVERIFY(rig->startServer());
    client.reset(new RemoteClient);
    QVERIFY(client->connectTo(rig->port()));
}

// The name a milling recipe is read with; "refused" when it is not read.
QByteArray TestRemoteStores::milledName(uint32_t code)
{
    RemoteMessage record = RemoteMessage::of(ask(RemoteMessage(0x87).u32(code).u8(1)));
    if (record.data.left(2) != hex("87 7F"))
        return "refused";
    record.readU8();
    if (record.readU32() != code)
        return "another code";
    record.readU8();
    return record.readStr();
}

void TestRemoteStores::glassesInStep()
{
    QCOMPARE(ask(RemoteMessage(0x81)), hex("81 7F 00000000"));

    // created: a full glass of its type
    const uint32_t deadline = uint32_t(T0) + 86400;
    QCOMPARE(ask(createGlass("AB.000001", "2", deadline, 10000, 1)), hex("03 7F") + u32(T0) + u32(0));
    rig->stepClock();
    QCOMPARE(ask(createGlass("CD.000002", "1", deadline, 10001, 3)), hex("03 7F") + u32(T0 + 1) + u32(T0));
    // a 3-character code is refused and writes nothing
    const auto before = rig->root().files("/home/root/glasses");
    QCOMPARE(ask(createGlass("A.1", "1", deadline, 10000, 1)), hex("03 70 FE"));
    QCOMPARE(rig->root().files("/home/root/glasses"), before);
    QVERIFY(rig->root().exists("/home/root/glasses/AB.000001.cont"));
    QCOMPARE(glassList->getGlassUpdate("AB.000001"), quint32(T0));

    // read
    RemoteMessage glass = RemoteMessage::of(ask(RemoteMessage(0x82).str("AB.000001")));
    QCOMPARE(glass.data.left(2), hex("82 7F"));
    glass.readU8();
    QCOMPARE(glass.readStr(), QByteArray("AB.000001"));
    QCOMPARE(glass.readStr(), QByteArray("2"));
    QCOMPARE(glass.readU32(), uint32_t(T0));
    QCOMPARE(glass.readU32(), deadline);
    QCOMPARE(glass.readU32(), 10000u);
    QCOMPARE(glass.readU8(), uint8_t(1));
    QCOMPARE(glass.readI32(), 65);
    QCOMPARE(glass.readU32(), uint32_t(T0));
    QVERIFY(glass.ok() && glass.atEnd());
    RemoteMessage other = RemoteMessage::of(ask(RemoteMessage(0x82).str("CD.000002")));
    other.readU8();
    other.readStr();
    other.readStr();
    other.readU32();
    other.readU32();
    other.readU32();
    other.readU8();
    QCOMPARE(other.readI32(), 40);
    QCOMPARE(ask(RemoteMessage(0x82).str("EF.000003")), hex("82 70 FE"));

    // updated with the stamp the client holds; the same request again is stale
    rig->setClock(T0 + 10);
    QCOMPARE(ask(updateGlass("AB.000001", deadline + 5, 10002, 2, uint32_t(T0))),
             hex("05 7F") + u32(T0 + 10) + u32(T0 + 1));
    QCOMPARE(ask(updateGlass("AB.000001", deadline + 9, 10003, 3, uint32_t(T0))), hex("05 70 FF"));
    GlassElement stored;
    stored.setGlassCode(QString("AB.000001"));
    QVERIFY(stored.Load());
    QCOMPARE(stored.getDeadLineDate(), deadline + 5);
    QCOMPARE(stored.getRecipeCode(), 10002u);
    QCOMPARE(int(stored.getRecipeType()), 2);
    QCOMPARE(stored.getGlassType(), QString("2")); // the stored type stays
    QCOMPARE(stored.getCreationDate(), quint32(T0));
    QCOMPARE(glassList->getGlassUpdate("AB.000001"), quint32(T0 + 10));
    // an unknown glass: stale unless the client sends 0, then nothing to save
    QCOMPARE(ask(updateGlass("EF.000003", deadline, 10000, 1, 5)), hex("05 70 FF"));
    QCOMPARE(ask(updateGlass("EF.000003", deadline, 10000, 1, 0)), hex("05 70 FE"));
    QVERIFY(!rig->root().exists("/home/root/glasses/EF.000003.cont"));

    // deleted: the reply echoes the client's stamp
    rig->setClock(T0 + 20);
    QCOMPARE(ask(deleteGlass("CD.000002", uint32_t(T0))), hex("04 70 FF"));
    QCOMPARE(ask(deleteGlass("CD.000002", uint32_t(T0 + 1))), hex("04 7F") + u32(T0 + 1) + u32(T0 + 10));
    QVERIFY(!rig->root().exists("/home/root/glasses/CD.000002.cont"));
    QVERIFY(rig->root().exists("/home/root/glasses/AB.000001.cont"));

    // listed
    QCOMPARE(ask(RemoteMessage(0x84).u32(T0)), hex("84 7F 09") + "AB.000001" + u32(T0 + 10));
    QCOMPARE(ask(RemoteMessage(0x85).u32(T0)), hex("85 7F 09") + "CD.000002" + u32(T0 + 20));
    QCOMPARE(ask(RemoteMessage(0x84).u32(T0 + 11)), hex("84 7F"));
    QCOMPARE(ask(RemoteMessage(0x85).u32(T0 + 21)), hex("85 7F"));
    QCOMPARE(ask(RemoteMessage(0x81)), hex("81 7F") + u32(T0 + 20));
}

void TestRemoteStores::recipesInStep()
{
    // from base 0: the milling medium preset (built-in values, no file yet)
    rig->setClock(T0 + 100);
    QCOMPARE(done(createRecipe("Pesto", 1, 0, 0x1234, 3), 0x08).own, 10000u);
    WorkSettings medium;
    medium.filename = "milling_medium";
    QVERIFY(rebuildPreset(&medium));
    medium.minStockQty = 0x34;
    medium.referenceGlass = 3;
    QCOMPARE(rig->root().read("/home/root/recipes/milling/10000.seq"), recordFileOf(medium));
    QCOMPARE(recipesMillingList->getRecipeName(10000u), QString("Pesto"));
    QCOMPARE(recipesMillingList->getRecipeUpdate(10000u), quint32(T0 + 100));
    QCOMPARE(recipesMillingList->getRecipeUser(10000u), QString("ana"));

    // from a base code: the base's values
    rig->setClock(T0 + 101);
    RemoteMessage reply = RemoteMessage::of(ask(createRecipe("Pesto 2", 1, 10000, 0x34, 3)));
    QCOMPARE(reply.data, hex("08 7F") + u32(10001) + u32(T0 + 101) + u32(T0 + 100));
    QCOMPARE(rig->root().read("/home/root/recipes/milling/10001.seq"), recordFileOf(medium));
    // a name the type holds already
    QCOMPARE(ask(createRecipe("Pesto", 1, 0)), hex("08 70 21"));
    QVERIFY(!rig->root().exists("/home/root/recipes/milling/10002.seq"));

    // read
    RemoteMessage record = RemoteMessage::of(ask(RemoteMessage(0x87).u32(10000).u8(1)));
    QCOMPARE(record.data.left(2), hex("87 7F"));
    record.readU8();
    QCOMPARE(record.readU32(), 10000u);
    QCOMPARE(record.readU8(), uint8_t(1));
    QCOMPARE(record.readStr(), QByteArray("Pesto"));
    QCOMPARE(record.readI32(), 0x34);
    QCOMPARE(record.readU8(), uint8_t(3));
    QCOMPARE(record.readU32(), uint32_t(T0 + 100));
    QCOMPARE(record.readU8(), medium.getPortionDimension());
    QCOMPARE(record.data.size(), 2 + 4 + 1 + 6 + 4 + 1 + 4 + 4 + 14 + 40 + 2);
    QCOMPARE(ask(RemoteMessage(0x87).u32(10009).u8(1)), hex("87 70 FE"));

    // updated with a base code: the base's values under the new name
    WorkSettings changed = medium;
    changed.setPortionDimension(12);
    changed.setMillingSteps(4, 6);
    QVERIFY(rig->root().write("/home/root/recipes/milling/10000.seq", changed.toFileBytes()));
    rig->setClock(T0 + 110);
    QCOMPARE(ask(updateRecipe(10001, "Pesto rosso", 1, 10000, 0x0107, 9, uint32_t(T0 + 101))),
             hex("0A 7F") + u32(T0 + 110) + u32(T0 + 101));
    changed.minStockQty = 0x07;
    changed.referenceGlass = 9;
    QCOMPARE(rig->root().read("/home/root/recipes/milling/10001.seq"), changed.toFileBytes());
    QCOMPARE(recipesMillingList->getRecipeName(10001u), QString("Pesto rosso"));
    QVERIFY(!recipesMillingList->contains(QString("Pesto 2")));
    // the same request with the old stamp is stale and writes nothing
    QCOMPARE(ask(updateRecipe(10001, "Pesto verde", 1, 0, 1, 1, uint32_t(T0 + 101))), hex("0A 70 FF"));
    QCOMPARE(rig->root().read("/home/root/recipes/milling/10001.seq"), changed.toFileBytes());
    // its own code as base, or 0: its own values, new name, stock and glass
    rig->setClock(T0 + 111);
    QCOMPARE(done(updateRecipe(10001, "Pesto verde", 1, 10001, 2, 4, uint32_t(T0 + 110)), 0x0A).own,
             uint32_t(T0 + 111));
    changed.minStockQty = 2;
    changed.referenceGlass = 4;
    QCOMPARE(rig->root().read("/home/root/recipes/milling/10001.seq"), changed.toFileBytes());

    // deleted: the reply carries the deletion time
    rig->setClock(T0 + 120);
    QCOMPARE(ask(deleteRecipe(10001, 1, uint32_t(T0 + 110))), hex("09 70 FF"));
    QCOMPARE(ask(deleteRecipe(10001, 1, uint32_t(T0 + 111))), hex("09 7F") + u32(T0 + 120) + u32(T0 + 111));
    QVERIFY(!rig->root().exists("/home/root/recipes/milling/10001.seq"));
    QVERIFY(!recipesMillingList->contains(10001u));
    QCOMPARE(ask(RemoteMessage(0x8A).u32(T0)), hex("8A 7F") + u32(10001) + u32(T0 + 120) + hex("01"));
    QCOMPARE(ask(RemoteMessage(0x89).u32(T0)), hex("89 7F") + u32(10000) + u32(T0 + 100) + hex("01"));
    QCOMPARE(ask(RemoteMessage(0x81)), hex("81 7F") + u32(T0 + 120));
}

void TestRemoteStores::ingredientsInStep_data()
{
    QTest::addColumn<RemoteRig::Card>("card");
    QTest::newRow("card mounted at start-up") << RemoteRig::Card::Fresh;
    // A program restarted without a reboot: mounting answers busy, the card is there.
    QTest::newRow("card already mounted by the last run") << RemoteRig::Card::AlreadyMounted;
    QTest::newRow("card folders already at the mount point") << RemoteRig::Card::FoldersInPlace;
}

void TestRemoteStores::ingredientsInStep()
{
    QFETCH(RemoteRig::Card, card);
    if (card != RemoteRig::Card::Fresh)
        restartWith(card);
    QVERIFY(mmcMount);
    QCOMPARE(done(createRecipe("Sorbetto", 3, 0), 0x08).own, 10000u);
    uint32_t stamp = 0;
    for (int i = 0; i < 25; ++i) {
        rig->setClock(T0 + 10 + i);
        const Stamps s = done(addIngredient(10000, 3, QString("item %1").arg(i), QString("%1 g").arg(i)), 0x0D);
        QCOMPARE(s.own, uint32_t(T0 + 10 + i));
        stamp = s.own;
    }
    QCOMPARE(ask(addIngredient(10000, 3, "one more", "1 g")), hex("0D 70 FE"));
    QCOMPARE(storedRecipe(3, 10000).getIngredientNumber(), uint8_t(25));
    QCOMPARE(recipesWhippingList->getRecipeUpdate(10000u), stamp);

    QCOMPARE(ask(getIngredient(10000, 3, 24)), hex("8B 7F 07") + "item 24" + hex("04") + "24 g");
    QCOMPARE(ask(getIngredient(10000, 3, 25)), hex("8B 7F 00 00"));
    QCOMPARE(ask(getIngredient(10001, 3, 0)), hex("8B 70 FE"));

    // updated and deleted with the recipe's stamp
    rig->setClock(T0 + 50);
    QCOMPARE(ask(RemoteMessage(0x0F).u32(10000).u8(3).str("lemon").str("2").u8(3).u32(stamp - 1).str("bea")),
             hex("0F 70 FF"));
    QCOMPARE(ask(RemoteMessage(0x0F).u32(10000).u8(3).str("lemon").str("2").u8(3).u32(stamp).str("bea")),
             hex("0F 7F") + u32(T0 + 50) + u32(stamp));
    QCOMPARE(ask(RemoteMessage(0x0F).u32(10000).u8(3).str("x").str("y").u8(25).u32(T0 + 50).str("bea")),
             hex("0F 70 FE"));
    rig->setClock(T0 + 51);
    QCOMPARE(ask(RemoteMessage(0x0E).u32(10000).u8(3).u8(0).u32(T0 + 50).str("bea")),
             hex("0E 7F") + u32(T0 + 51) + u32(T0 + 50));
    QCOMPARE(ask(RemoteMessage(0x0E).u32(10000).u8(3).u8(24).u32(T0 + 51).str("bea")), hex("0E 70 FE"));
    WorkSettings r = storedRecipe(3, 10000);
    QCOMPARE(r.getIngredientNumber(), uint8_t(24));
    QCOMPARE(QString::fromStdString(r.getIngredient(0)), QString("item 1"));
    QCOMPARE(QString::fromStdString(r.getIngredient(2)), QString("lemon"));
    QCOMPARE(QString::fromStdString(r.getQty(2)), QString("2"));
    QCOMPARE(ask(getIngredient(10000, 3, 2)), hex("8B 7F 05") + "lemon" + hex("01") + "2");

    // all deleted
    rig->setClock(T0 + 52);
    QCOMPARE(ask(RemoteMessage(0x10).u32(10000).u8(3).u32(T0 + 51).str("bea")),
             hex("10 7F") + u32(T0 + 52) + u32(T0 + 51));
    QCOMPARE(storedRecipe(3, 10000).getIngredientNumber(), uint8_t(0));
    RemoteMessage record = RemoteMessage::of(ask(RemoteMessage(0x87).u32(10000).u8(3)));
    QCOMPARE(uchar(record.data.back()), uchar(0));

    // a code its type does not know, whatever the stamp
    for (const RemoteMessage &m : {addIngredient(10001, 3, "a", "b"), addIngredient(10000, 1, "a", "b"),
                                   RemoteMessage(0x0E).u32(10001).u8(3).u8(0).u32(0).str("u"),
                                   RemoteMessage(0x0F).u32(10001).u8(3).str("a").str("b").u8(0).u32(T0 + 52).str("u"),
                                   RemoteMessage(0x10).u32(10001).u8(3).u32(0).str("u")})
        QCOMPARE(ask(m), QByteArray(1, m.data[0]) + hex("70 01"));

    // The list is on the medium mounted at the mount point.
    const QString medium = card == RemoteRig::Card::FoldersInPlace ? "/mnt/mmc-memory" : "/dev/mmcblk0p1";
    QCOMPARE(rig->root().read(medium + "/recipes/whipping/10000.seq"), ingredientFile({}, {}));
}

// Every ingredient change reaches the card whichever way start-up found it
// mounted; without a card none is written, not even on the board's own folders
// under the mount point.
void TestRemoteStores::ingredientChangesNeedTheCard_data()
{
    QTest::addColumn<RemoteRig::Card>("card");
    QTest::addColumn<bool>("written");
    QTest::newRow("card mounted at start-up") << RemoteRig::Card::Fresh << true;
    QTest::newRow("card already mounted by the last run") << RemoteRig::Card::AlreadyMounted << true;
    QTest::newRow("card folders already at the mount point") << RemoteRig::Card::FoldersInPlace << true;
    QTest::newRow("no card") << RemoteRig::Card::Missing << false;
}

void TestRemoteStores::ingredientChangesNeedTheCard()
{
    QFETCH(RemoteRig::Card, card);
    QFETCH(bool, written);
    restartWith(card);
    QCOMPARE(bool(mmcMount), written);
    QCOMPARE(done(createRecipe("Pesto", 1, 0), 0x08).own, 10000u);
    const auto before = rig->root().files("/mnt");
    const QByteArray answer = written ? hex("7F") : hex("70 FE");
    const uint32_t t = uint32_t(T0);
    const struct {
        RemoteMessage request;
        uint32_t stamp; // of the recipe once the change is done
    } changes[] = {
        {addIngredient(10000, 1, "basil", "50 g"), t + 1},
        {addIngredient(10000, 1, "salt", "1 g"), t + 2},
        {RemoteMessage(0x0F).u32(10000).u8(1).str("pine nuts").str("30 g").u8(1).u32(t + 2).str("bea"), t + 3},
        {RemoteMessage(0x0E).u32(10000).u8(1).u8(0).u32(t + 3).str("bea"), t + 4},
        {RemoteMessage(0x10).u32(10000).u8(1).u32(t + 4).str("bea"), t + 5},
    };
    for (const auto &c : changes) {
        rig->setClock(time_t(c.stamp));
        const QByteArray reply = ask(c.request);
        QCOMPARE(reply.mid(1, answer.size()), answer);
        if (!written)
            break; // the stamps the next ones send are not the recipe's
        QCOMPARE(recipesMillingList->getRecipeUpdate(10000u), c.stamp);
        if (c.request.data.at(0) == char(0x0E))
            QCOMPARE(rig->root().read("/mnt/mmc-memory/recipes/milling/10000.seq"),
                     ingredientFile({"pine nuts"}, {"30 g"}));
    }
    if (written) {
        QCOMPARE(rig->root().read("/mnt/mmc-memory/recipes/milling/10000.seq"), ingredientFile({}, {}));
    } else {
        QCOMPARE(rig->root().files("/mnt"), before);
        QCOMPARE(recipesMillingList->getRecipeUpdate(10000u), t);
    }
}

// A recipe's ingredient file that cannot be read reads as an empty list; a
// change that would write over it is refused, and the file goes aside whole
// (moved, where the card makes no link and a read error fails the copy).
void TestRemoteStores::unreadableIngredientFileIsKeptAside_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<bool>("keptAside");
    QTest::addColumn<bool>("readError"); // on a card without hard links
    const QByteArray good = ingredientFile({"basil", "salt"}, {"50 g", "1 g"});
    const QList<QPair<const char *, QByteArray>> damaged = {
        {"last bytes cut", good.left(good.size() - 3)},
        {"one byte cut", good.left(good.size() - 1)},
        {"a count beyond the file", QByteArray::fromHex("7fffffff") + good.mid(4)},
        {"garbage", QByteArray("not a list of ingredients")},
        {"empty", QByteArray()},
        {"bytes after the lists", good + "x"},
    };
    const uint32_t stamp = uint32_t(T0 + 1);
    const QList<QPair<const char *, RemoteMessage>> writes = {
        {"add", addIngredient(10000, 1, "pepper", "2 g")},
        {"delete all", RemoteMessage(0x10).u32(10000).u8(1).u32(stamp).str("bea")},
    };
    for (const auto &d : damaged)
        for (const auto &w : writes)
            QTest::addRow("%s, %s", d.first, w.first) << d.second << w.second.data << true << false;
    for (const auto &w : writes)
        QTest::addRow("read error, no hard link, %s", w.first) << good << w.second.data << true << true;
    // Changes of an entry find none in the empty list: refused before any write.
    const QList<QPair<const char *, RemoteMessage>> entryChanges = {
        {"update", RemoteMessage(0x0F).u32(10000).u8(1).str("a").str("b").u8(0).u32(stamp).str("bea")},
        {"delete one", RemoteMessage(0x0E).u32(10000).u8(1).u8(0).u32(stamp).str("bea")},
    };
    for (const auto &w : entryChanges)
        QTest::addRow("last bytes cut, %s", w.first) << good.left(good.size() - 3) << w.second.data << false << false;
    // the normal road
    for (const auto &w : writes)
        QTest::addRow("readable, %s", w.first) << good << w.second.data << false << false;
}

void TestRemoteStores::unreadableIngredientFileIsKeptAside()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, request);
    QFETCH(bool, keptAside);
    QFETCH(bool, readError);
    const QString file = "/mnt/mmc-memory/recipes/milling/10000.seq";
    QCOMPARE(done(createRecipe("Pesto", 1, 0), 0x08).own, 10000u);
    rig->setClock(T0 + 1);
    QCOMPARE(done(addIngredient(10000, 1, "basil", "50 g"), 0x0D).own, uint32_t(T0 + 1));
    QVERIFY(rig->root().write(file, content));
    const bool readable = content == ingredientFile({"basil", "salt"}, {"50 g", "1 g"}) && !readError;
    std::unique_ptr<FaultyFiles> card;
    if (readError)
        card.reset(new FaultyFiles(FaultyFiles::NoLinkReadOpen, 0, -1, file));
    rig->setClock(T0 + 2);
    const QByteArray reply = ask(RemoteMessage::of(request));
    if (readable) {
        QCOMPARE(reply.left(2), request.left(1) + hex("7F"));
        QCOMPARE(keptCopies(rig->root(), file), QList<QByteArray>());
        return;
    }
    QCOMPARE(reply, request.left(1) + hex("70 FE"));
    QCOMPARE(recipesMillingList->getRecipeUpdate(10000u), quint32(T0 + 1));
    QCOMPARE(keptCopies(rig->root(), file), keptAside ? QList<QByteArray>{content} : QList<QByteArray>());
    QCOMPARE(rig->root().exists(file), !keptAside);
    if (!keptAside) {
        QCOMPARE(rig->root().read(file), content);
        return;
    }
    // The list starts again with the next ingredient; the copy stays.
    rig->setClock(T0 + 3);
    QCOMPARE(done(addIngredient(10000, 1, "pepper", "2 g"), 0x0D).own, uint32_t(T0 + 3));
    card.reset();
    QCOMPARE(rig->root().read(file), ingredientFile({"pepper"}, {"2 g"}));
    QCOMPARE(keptCopies(rig->root(), file), QList<QByteArray>{content});
}

void TestRemoteStores::newRecipePassesOverLeftoverIngredients()
{
    // An ingredient file left on the card at the next id (its recipe's index
    // entry and record were lost, or the card comes from another machine).
    const QByteArray leftover = ingredientFile({"anchovies"}, {"3"});
    QVERIFY(rig->root().write("/mnt/mmc-memory/recipes/milling/10000.seq", leftover));
    QCOMPARE(done(createRecipe("Pesto", 1, 0), 0x08).own, 10001u);
    QCOMPARE(ask(getIngredient(10001, 1, 0)), hex("8B 7F 00 00"));
    QCOMPARE(ask(RemoteMessage(0x87).u32(10001).u8(1)).right(1), hex("00")); // no ingredients
    rig->stepClock();
    QCOMPARE(done(addIngredient(10001, 1, "basil", "50 g"), 0x0D).own, uint32_t(T0 + 1));
    QCOMPARE(rig->root().read("/mnt/mmc-memory/recipes/milling/10001.seq"), ingredientFile({"basil"}, {"50 g"}));
    QCOMPARE(rig->root().read("/mnt/mmc-memory/recipes/milling/10000.seq"), leftover);
    // another type's folder is its own
    QCOMPARE(done(createRecipe("Tartare", 2, 0), 0x08).own, 10000u);
}

// The milling index's counter stands below ids it lists: the client still
// sees every recipe with its name, author and stamp, and a new recipe comes
// after them all.
void TestRemoteStores::indexWithALaggingCounterKeepsItsRecipes()
{
    RecipeElementList::Half half;
    half.lastCode = 10001;
    for (quint32 id : {10000u, 10001u, 10005u}) {
        half.updateList.insert(quint32(T0) + id - 10000, id);
        half.updateListReverse[id] = quint32(T0) + id - 10000;
        half.userUpdateList[id] = "ana";
        half.recipeNameList[QString("Recipe %1").arg(id)] = id;
        half.recipeNameListReverse[id] = QString("Recipe %1").arg(id);
        QVERIFY(rig->root().write(QString("/home/root/recipes/milling/%1.seq").arg(id), WorkSettings().toFileBytes()));
    }
    const QString list = "/home/root/recipes/milling/recipes.list";
    const QByteArray stored = RecipeElementList::halfToBytes(half);
    QVERIFY(rig->root().write(list, stored));
    {
        std::lock_guard<std::recursive_mutex> hold(recipesMillingList->lock());
        QVERIFY(!recipesMillingList->Load());
    }
    QCOMPARE(keptCopies(rig->root(), list), QList<QByteArray>{stored});
    QCOMPARE(ask(RemoteMessage(0x89).u32(T0)), hex("89 7F") + u32(10005) + u32(T0 + 5) + hex("01") + u32(10001) +
                                                   u32(T0 + 1) + hex("01") + u32(10000) + u32(T0) + hex("01"));
    RemoteMessage record = RemoteMessage::of(ask(RemoteMessage(0x87).u32(10005).u8(1)));
    QCOMPARE(record.data.left(2), hex("87 7F"));
    record.readU8();
    QCOMPARE(record.readU32(), 10005u);
    QCOMPARE(record.readU8(), uint8_t(1));
    QCOMPARE(record.readStr(), QByteArray("Recipe 10005"));
    rig->setClock(T0 + 10);
    QCOMPARE(done(createRecipe("Next", 1, 0), 0x08).own, 10006u);
    QCOMPARE(keptCopies(rig->root(), list), QList<QByteArray>{stored});
    RecipeElementList back("milling");
    QVERIFY(back.Load());
    QCOMPARE(back.getRecipesNameList().size(), 4);
    QCOMPARE(back.getRecipeUser(10005u), QString("ana"));
}

void TestRemoteStores::indexesOfEverySizeTakeANewRecipe_data()
{
    QTest::addColumn<int>("live");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<int>("textLength");
    QTest::newRow("a few recipes") << 3 << 2 << 8;
    // names and authors of 255 bytes, every deleted id kept: 4.4 MB
    QTest::newRow("1,500 recipes and 3,800 deleted, long names") << 1500 << 3800 << 255;
}

// A milling index as years of use leave it: read whole at start, every recipe
// answered with its name, and a new recipe gets an id after every id the
// index ever handed out, deleted ones included; nothing is kept aside.
void TestRemoteStores::indexesOfEverySizeTakeANewRecipe()
{
    QFETCH(int, live);
    QFETCH(int, deleted);
    QFETCH(int, textLength);
    const QString list = "/home/root/recipes/milling/recipes.list";
    const RecipeElementList::Half half = journalledHalf(live, deleted, textLength, quint32(T0));
    const QByteArray stored = RecipeElementList::halfToBytes(half);
    QVERIFY(rig->root().write(list, stored));
    const quint32 someLive = half.recipeNameListReverse.lastKey();
    QVERIFY(rig->root().write(QString("/home/root/recipes/milling/%1.seq").arg(someLive),
                              WorkSettings().toFileBytes()));
    {
        std::lock_guard<std::recursive_mutex> hold(recipesMillingList->lock());
        QVERIFY(recipesMillingList->Load());
    }
    RemoteMessage record = RemoteMessage::of(ask(RemoteMessage(0x87).u32(someLive).u8(1)));
    QCOMPARE(record.data.left(2), hex("87 7F"));
    record.readU8();
    QCOMPARE(record.readU32(), someLive);
    record.readU8();
    QCOMPARE(record.readStr(), half.recipeNameListReverse.value(someLive).toUtf8());

    rig->setClock(T0 + 100000);
    const quint32 next = half.lastCode + 1;
    QCOMPARE(done(createRecipe("Next", 1, 0), 0x08).own, next);
    QVERIFY(rig->root().exists(QString("/home/root/recipes/milling/%1.seq").arg(next)));
    QVERIFY(keptCopies(rig->root(), list).isEmpty());
    RecipeElementList back("milling");
    QVERIFY(back.Load());
    QCOMPARE(back.getRecipesNameList().size(), live + 1);
    QCOMPARE(back.getAllDeleteRecipe(0).size(), size_t(deleted));
    QCOMPARE(back.getRecipeName(someLive), half.recipeNameListReverse.value(someLive));
    QCOMPARE(back.getRecipeUser(half.lastCode), half.userUpdateList.value(half.lastCode));
}

// An index file larger than any index is never replaced: a new recipe of its
// type is refused with nothing written, the other types go on, and once the
// file can be read again the ids go on after its own.
void TestRemoteStores::indexBeyondItsBoundRefusesNewRecipes()
{
    const QString list = "/home/root/recipes/milling/recipes.list";
    const QByteArray head = RecipeElementList::halfToBytes(journalledHalf(2, 1, 8, quint32(T0)));
    QVERIFY(rig->root().write(list, head));
    // the reader stops at the size: the rest can stay a hole
    const qint64 size = storeReadBound(list) + 1;
    QVERIFY(QFile::resize(rig->root().path(list), size));
    {
        std::lock_guard<std::recursive_mutex> hold(recipesMillingList->lock());
        QVERIFY(!recipesMillingList->Load());
    }
    const std::map<QString, QByteArray> before = storedFiles(rig->root(), "/home/root/recipes/milling");
    QCOMPARE(before.size(), size_t(1));
    rig->setClock(T0 + 100);
    QCOMPARE(ask(createRecipe("Pesto", 1, 0)), hex("08 70 FE"));
    QCOMPARE(ask(createRecipe("Pesto", 1, 10000)), hex("08 70 FE"));
    QCOMPARE(QFileInfo(rig->root().path(list)).size(), size);
    QVERIFY(storedFiles(rig->root(), "/home/root/recipes/milling") == before);
    QVERIFY(keptCopies(rig->root(), list).isEmpty());
    QCOMPARE(done(createRecipe("Pesto", 2, 0), 0x08).own, 10000u);

    QVERIFY(QFile::resize(rig->root().path(list), head.size()));
    {
        std::lock_guard<std::recursive_mutex> hold(recipesMillingList->lock());
        QVERIFY(recipesMillingList->Load());
    }
    QCOMPARE(done(createRecipe("Pesto", 1, 0), 0x08).own, 10003u);
}

void TestRemoteStores::droppedIndexEntryIsKeptBeforeTheNextSave_data()
{
    QTest::addColumn<QString>("map");
    for (const char *map : {"id -> name", "name -> id", "update journal", "update journal's reverse",
                            "deletion journal", "deletion journal's reverse"})
        QTest::newRow(map) << map;
    QTest::newRow("none") << "";
}

// "alpha", "beta" and "gone" made by a client, gone deleted; then, with the
// program stopped, one bit of beta's id (10001 -> 1809), or of gone's in the
// deletion journals (10002 -> 1810), flips in one map of the index. The next
// start drops the entry it cannot take and puts it back from its mirror: the
// client reads beta whole (its name, a change taken with the stamp it holds,
// its name refused to a second recipe) and gone deleted. The file as it was is
// kept aside before the next creation writes the index again.
void TestRemoteStores::droppedIndexEntryIsKeptBeforeTheNextSave()
{
    QFETCH(QString, map);
    const QString list = "/home/root/recipes/milling/recipes.list";
    rig->setClock(T0 + 1);
    QCOMPARE(done(createRecipe("alpha", 1, 0), 0x08).own, 10000u);
    rig->setClock(T0 + 2);
    QCOMPARE(done(createRecipe("beta", 1, 0), 0x08).own, 10001u);
    rig->setClock(T0 + 3);
    QCOMPARE(done(createRecipe("gone", 1, 0), 0x08).own, 10002u);
    rig->setClock(T0 + 4);
    QCOMPARE(done(deleteRecipe(10002, 1, uint32_t(T0 + 3)), 0x09).own, uint32_t(T0 + 4));
    RecipeElementList::Half half;
    QVERIFY(RecipeElementList::halfFromBytes(rig->root().read(list), false, &half));
    const quint32 id = map.startsWith("deletion") ? 10002 : 10001;
    writeIdAs(half, map, id, id ^ (1u << 13));
    const QByteArray stored = RecipeElementList::halfToBytes(half);
    QVERIFY(rig->root().write(list, stored));
    bool loaded = false;
    startAgain(&loaded);
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(loaded, map.isEmpty());
    const QList<QByteArray> kept = map.isEmpty() ? QList<QByteArray>() : QList<QByteArray>{stored};
    QCOMPARE(keptCopies(rig->root(), list), kept);

    QCOMPARE(milledName(10001), QByteArray("beta"));
    QCOMPARE(ask(RemoteMessage(0x89).u32(T0)),
             hex("89 7F") + u32(10001) + u32(T0 + 2) + hex("01") + u32(10000) + u32(T0 + 1) + hex("01"));
    QCOMPARE(ask(RemoteMessage(0x8A).u32(T0)), hex("8A 7F") + u32(10002) + u32(T0 + 4) + hex("01"));
    QCOMPARE(ask(createRecipe("beta", 1, 0)), hex("08 70 21"));
    rig->setClock(T0 + 5);
    QCOMPARE(done(updateRecipe(10001, "beta", 1, 0, 7, 1, uint32_t(T0 + 2)), 0x0A).own, uint32_t(T0 + 5));
    QCOMPARE(done(createRecipe("gamma", 1, 0), 0x08).own, 10003u);
    QCOMPARE(keptCopies(rig->root(), list), kept);
    RecipeElementList back("milling");
    QVERIFY(back.Load());
    QCOMPARE(back.getId("gamma"), QString("10003"));
    QCOMPARE(back.getRecipeName(10000u), QString("alpha"));
    QCOMPARE(back.getRecipeName(10001u), QString("beta"));
    QCOMPARE(back.getId("beta"), QString("10001"));
    QCOMPARE(back.getRecipeUpdate(10001u), quint32(T0 + 5));
    QCOMPARE(back.getAllDeleteRecipe(0), std::vector<quint32>{10002});
}

void TestRemoteStores::cutIndexKeepsItsNamesAndCounter_data()
{
    QTest::addColumn<QString>("cut");
    QTest::newRow("intact") << "";
    // the deletion journal's reverse comes back from the journal
    QTest::newRow("cut by 3 bytes") << "3 bytes";
    // the id -> name map comes back from the name -> id map; the deletions are lost
    QTest::newRow("cut inside the id -> name map") << "id -> name";
}

// "alpha" and "beta" made by a client, beta deleted; then the index file loses
// its last bytes (its writer saved it in place when the power went). What
// stands whole before the cut is read: the client still reads alpha, alpha's
// name stays taken, and a new recipe comes after beta's id. The file as it was
// is kept aside.
void TestRemoteStores::cutIndexKeepsItsNamesAndCounter()
{
    QFETCH(QString, cut);
    const QString list = "/home/root/recipes/milling/recipes.list";
    rig->setClock(T0 + 1);
    QCOMPARE(done(createRecipe("alpha", 1, 0), 0x08).own, 10000u);
    rig->setClock(T0 + 2);
    QCOMPARE(done(createRecipe("beta", 1, 0), 0x08).own, 10001u);
    rig->setClock(T0 + 3);
    QCOMPARE(done(deleteRecipe(10001, 1, uint32_t(T0 + 2)), 0x09).own, uint32_t(T0 + 3));
    const QByteArray whole = rig->root().read(list);
    RecipeElementList::Half half;
    QVERIFY(RecipeElementList::halfFromBytes(whole, false, &half));
    const QList<int> ends = halfFieldEnds(half);
    QCOMPARE(ends.last(), whole.size());
    const QByteArray stored = cut.isEmpty()      ? whole
                              : cut == "3 bytes" ? whole.left(whole.size() - 3)
                                                 : whole.left((ends[4] + ends[5]) / 2);
    QVERIFY(rig->root().write(list, stored));
    bool loaded = false;
    startAgain(&loaded);
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(loaded, cut.isEmpty());
    const QList<QByteArray> kept = cut.isEmpty() ? QList<QByteArray>() : QList<QByteArray>{stored};
    QCOMPARE(keptCopies(rig->root(), list), kept);

    QCOMPARE(milledName(10000), QByteArray("alpha"));
    QCOMPARE(ask(RemoteMessage(0x89).u32(T0)), hex("89 7F") + u32(10000) + u32(T0 + 1) + hex("01"));
    QCOMPARE(ask(RemoteMessage(0x8A).u32(T0)),
             cut == "id -> name" ? hex("8A 7F") : hex("8A 7F") + u32(10001) + u32(T0 + 3) + hex("01"));
    QCOMPARE(ask(createRecipe("alpha", 1, 0)), hex("08 70 21"));
    rig->setClock(T0 + 4);
    QCOMPARE(done(createRecipe("gamma", 1, 0), 0x08).own, 10002u);
    QCOMPARE(keptCopies(rig->root(), list), kept);
    RecipeElementList back("milling");
    QVERIFY(back.Load());
    QCOMPARE(QStringList(back.getRecipesNameList()), QStringList({"alpha", "gamma"}));
}

void TestRemoteStores::recipeNamedLikeAnyOther_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("named \"\"") << "";
    QTest::newRow("named Pesto") << "Pesto";
}

// A recipe is its id in both name maps, whatever its name: after a start it
// still takes ingredients, its name stays taken and its deletion is done. A
// deletion the index refuses (a record file whose id it does not hold) is
// answered as refused and leaves the file.
void TestRemoteStores::recipeNamedLikeAnyOther()
{
    QFETCH(QString, name);
    const QString list = "/home/root/recipes/milling/recipes.list";
    rig->setClock(T0 + 1);
    QCOMPARE(done(createRecipe(name, 1, 0), 0x08).own, 10000u);
    rig->setClock(T0 + 2);
    QCOMPARE(done(addIngredient(10000, 1, "basil", "50 g"), 0x0D).own, uint32_t(T0 + 2));
    bool loaded = false;
    startAgain(&loaded);
    QVERIFY(!QTest::currentTestFailed());
    QVERIFY(loaded);
    QVERIFY(keptCopies(rig->root(), list).isEmpty());

    QCOMPARE(milledName(10000), name.toUtf8());
    rig->setClock(T0 + 3);
    QCOMPARE(done(addIngredient(10000, 1, "oil", "20 g"), 0x0D).own, uint32_t(T0 + 3));
    QCOMPARE(rig->root().read("/mnt/mmc-memory/recipes/milling/10000.seq"),
             ingredientFile({"basil", "oil"}, {"50 g", "20 g"}));
    QCOMPARE(ask(createRecipe(name, 1, 0)), hex("08 70 21"));
    startAgain(&loaded);
    QVERIFY(!QTest::currentTestFailed());
    QVERIFY(loaded);
    rig->setClock(T0 + 4);
    QCOMPARE(ask(deleteRecipe(10000, 1, uint32_t(T0 + 3))), hex("09 7F") + u32(T0 + 4) + u32(T0 + 3));
    QVERIFY(!rig->root().exists("/home/root/recipes/milling/10000.seq"));
    QVERIFY(!rig->root().exists("/mnt/mmc-memory/recipes/milling/10000.seq"));
    QCOMPARE(ask(RemoteMessage(0x8A).u32(T0)), hex("8A 7F") + u32(10000) + u32(T0 + 4) + hex("01"));
    QCOMPARE(done(createRecipe(name, 1, 0), 0x08).own, 10001u);

    const QByteArray record = WorkSettings().toFileBytes();
    QVERIFY(rig->root().write("/home/root/recipes/milling/10005.seq", record));
    const QByteArray index = rig->root().read(list);
    QCOMPARE(ask(deleteRecipe(10005, 1, 0)), hex("09 70 FE"));
    QCOMPARE(rig->root().read("/home/root/recipes/milling/10005.seq"), record);
    QCOMPARE(rig->root().read(list), index);
}

// The same flipped bit, found at a start on a disk that takes neither a
// second name nor a copy of the index (a full disk): the index stays at its
// path as it was and a new recipe is refused with nothing written; alpha
// keeps its name, so a second "alpha" is refused, at once and after another
// start. With room again the next recipe is made, the index as it was kept aside.
void TestRemoteStores::indexInUseWithoutRoomForACopyStays()
{
    const QString list = "/home/root/recipes/milling/recipes.list";
    rig->setClock(T0 + 1);
    QCOMPARE(done(createRecipe("alpha", 1, 0), 0x08).own, 10000u);
    rig->setClock(T0 + 2);
    QCOMPARE(done(createRecipe("beta", 1, 0), 0x08).own, 10001u);
    RecipeElementList::Half half;
    QVERIFY(RecipeElementList::halfFromBytes(rig->root().read(list), false, &half));
    half.recipeNameList["beta"] = 1809;
    const QByteArray stored = RecipeElementList::halfToBytes(half);
    QVERIFY(rig->root().write(list, stored));
    auto alphaNamed = [this] {
        RemoteMessage record = RemoteMessage::of(ask(RemoteMessage(0x87).u32(10000).u8(1)));
        if (record.data.left(2) != hex("87 7F"))
            return false;
        record.readU8();
        record.readU32();
        record.readU8();
        return record.readStr() == QByteArray("alpha");
    };
    {
        FaultyFiles noCopy(FaultyFiles::NoKeep);
        for (int start = 0; start < 2; ++start) {
            {
                std::lock_guard<std::recursive_mutex> hold(recipesMillingList->lock());
                QVERIFY(!recipesMillingList->Load());
            }
            const auto before = rig->root().files("/");
            QCOMPARE(rig->root().read(list), stored);
            rig->setClock(T0 + 3 + start);
            QCOMPARE(ask(createRecipe("gamma", 1, 0)), hex("08 70 FE"));
            QCOMPARE(ask(createRecipe("alpha", 1, 0)), hex("08 70 21"));
            QVERIFY(alphaNamed());
            QCOMPARE(rig->root().files("/"), before);
            QCOMPARE(keptCopies(rig->root(), list), QList<QByteArray>());
        }
        QVERIFY(noCopy.failures() > 0);
    }
    rig->setClock(T0 + 5);
    const uint32_t gamma = done(createRecipe("gamma", 1, 0), 0x08).own;
    QVERIFY(gamma > 10001u);
    QCOMPARE(keptCopies(rig->root(), list), QList<QByteArray>{stored});
    QVERIFY(alphaNamed());
    RecipeElementList back("milling");
    QVERIFY(back.Load());
    QCOMPARE(back.getRecipeName(10000u), QString("alpha"));
    QCOMPARE(back.getId("gamma"), QString::number(gamma));
}

void TestRemoteStores::changeQueriesByType()
{
    // whipping first, then cutting, then milling; the query lists by type
    rig->setClock(T0 + 1);
    QCOMPARE(done(createRecipe("W", 3, 0), 0x08).own, 10000u);
    rig->setClock(T0 + 2);
    QCOMPARE(done(createRecipe("C", 2, 0), 0x08).own, 10000u);
    rig->setClock(T0 + 3);
    QCOMPARE(done(createRecipe("M", 1, 0), 0x08).own, 10000u);
    rig->setClock(T0 + 4);
    QCOMPARE(done(createRecipe("C2", 2, 0), 0x08).own, 10001u);
    QCOMPARE(ask(RemoteMessage(0x89).u32(T0)), hex("89 7F") + u32(10000) + u32(T0 + 3) + hex("01") + u32(10001) +
                                                   u32(T0 + 4) + hex("02") + u32(10000) + u32(T0 + 2) + hex("02") +
                                                   u32(10000) + u32(T0 + 1) + hex("03"));
    rig->setClock(T0 + 5);
    done(deleteRecipe(10000, 3, uint32_t(T0 + 1)), 0x09);
    rig->setClock(T0 + 6);
    done(deleteRecipe(10000, 1, uint32_t(T0 + 3)), 0x09);
    QCOMPARE(ask(RemoteMessage(0x8A).u32(T0)),
             hex("8A 7F") + u32(10000) + u32(T0 + 6) + hex("01") + u32(10000) + u32(T0 + 5) + hex("03"));
    QCOMPARE(ask(RemoteMessage(0x8A).u32(T0 + 6)), hex("8A 7F") + u32(10000) + u32(T0 + 6) + hex("01"));
    QCOMPARE(ask(RemoteMessage(0x89).u32(T0 + 7)), hex("89 7F"));
}

void TestRemoteStores::textsAreUtf8BothWays()
{
    const QString name = QString::fromUtf8("Crème brûlée");
    const QString user = QString::fromUtf8("José");
    QCOMPARE(done(createRecipe(name, 3, 0, 0, 0, user), 0x08).own, 10000u);
    QCOMPARE(recipesWhippingList->getRecipeName(10000u), name);
    QCOMPARE(recipesWhippingList->getRecipeUser(10000u), user);
    // the duplicate check reads the name as it is saved
    const auto files = rig->root().files("/home/root/recipes");
    QCOMPARE(ask(createRecipe(name, 3, 0)), hex("08 70 21"));
    QCOMPARE(rig->root().files("/home/root/recipes"), files);

    done(addIngredient(10000, 3, QString::fromUtf8("Käse"), QString::fromUtf8("½ kg"), user), 0x0D);
    QCOMPARE(QString::fromStdString(storedRecipe(3, 10000).getIngredient(0)), QString::fromUtf8("Käse"));
    QCOMPARE(ask(getIngredient(10000, 3, 0)),
             hex("8B 7F") + RemoteMessage().str(QString::fromUtf8("Käse")).str(QString::fromUtf8("½ kg")).data);
    RemoteMessage record = RemoteMessage::of(ask(RemoteMessage(0x87).u32(10000).u8(3)));
    record.readU8();
    record.readU32();
    record.readU8();
    QCOMPARE(QString::fromUtf8(record.readStr()), name);

    rig->stepClock();
    QCOMPARE(done(updateRecipe(10000, QString::fromUtf8("Crème"), 3, 0, 0, 0, uint32_t(rig->clock() - 1)), 0x0A).own,
             uint32_t(rig->clock()));
    QCOMPARE(recipesWhippingList->getRecipeName(10000u), QString::fromUtf8("Crème"));
}

void TestRemoteStores::recipeTypeOutsideOneToThree_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("create, type 0") << createRecipe("X", 0, 0).data << hex("08 70 FE");
    QTest::newRow("create over a preset's name") << createRecipe("milling_soft", 0, 0).data << hex("08 70 FE");
    QTest::newRow("create, type 4, base") << createRecipe("X", 4, 10000).data << hex("08 70 FE");
    QTest::newRow("update, type 0") << updateRecipe(10000, "X", 0, 0, 0, 0, 0).data << hex("0A 70 FE");
    QTest::newRow("delete, type 7") << deleteRecipe(10000, 7, 0).data << hex("09 70 FE");
    QTest::newRow("read, type 0") << RemoteMessage(0x87).u32(10000).u8(0).data << hex("87 70 FE");
    QTest::newRow("ingredient, type 9") << getIngredient(10000, 9, 0).data << hex("8B 70 FE");
    QTest::newRow("add ingredient, type 0") << addIngredient(10000, 0, "a", "b").data << hex("0D 70 01");
    QTest::newRow("delete all, type 4") << RemoteMessage(0x10).u32(10000).u8(4).u32(0).str("u").data << hex("10 70 01");
}

// Nothing is written beside the presets, and no preset is replaced.
void TestRemoteStores::recipeTypeOutsideOneToThree()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);
    QCOMPARE(done(createRecipe("Base", 1, 0), 0x08).own, 10000u);
    QVERIFY(rig->root().write("/home/root/recipes/milling_soft_default.seq", dodavadida_soft->toFileBytes()));
    QVERIFY(rig->root().write("/home/root/recipes/10000_default.seq", dodavadida_soft->toFileBytes()));
    const auto files = rig->root().files("/home/root");
    const auto card = rig->root().files("/mnt/mmc-memory");
    const QByteArray db = ask(RemoteMessage(0x81));
    rig->stepClock();
    QCOMPARE(ask(RemoteMessage::of(request)), reply);
    QCOMPARE(rig->root().files("/home/root"), files);
    QCOMPARE(rig->root().files("/mnt/mmc-memory"), card);
    QCOMPARE(ask(RemoteMessage(0x81)), db);
}

void TestRemoteStores::updateRefusals_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply");
    const uint32_t a = uint32_t(T0 + 1), b = uint32_t(T0 + 2);
    QTest::newRow("unknown code, stamp 0") << updateRecipe(10005, "New", 1, 0, 0, 0, 0).data << hex("0A 70 FE");
    QTest::newRow("unknown code from a base, stamp 0")
        << updateRecipe(10005, "New", 1, 10000, 0, 0, 0).data << hex("0A 70 FE");
    QTest::newRow("unknown code, a stamp") << updateRecipe(10005, "New", 1, 0, 0, 0, a).data << hex("0A 70 FF");
    QTest::newRow("rename onto the other recipe")
        << updateRecipe(10001, "First", 1, 0, 0, 0, b).data << hex("0A 70 FE");
    QTest::newRow("stale stamp") << updateRecipe(10001, "Third", 1, 0, 0, 0, a).data << hex("0A 70 FF");
    QTest::newRow("factory code") << updateRecipe(5, "Third", 1, 0, 0, 0, 0).data << hex("0A 70 FE");
}

// A refused update writes nothing and leaves both journals as they were.
void TestRemoteStores::updateRefusals()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);
    rig->setClock(T0 + 1);
    QCOMPARE(done(createRecipe("First", 1, 0), 0x08).own, 10000u);
    rig->setClock(T0 + 2);
    QCOMPARE(done(createRecipe("Second", 1, 0), 0x08).own, 10001u);
    rig->setClock(T0 + 3);
    const auto files = rig->root().files("/home/root");
    QCOMPARE(ask(RemoteMessage::of(request)), reply);
    QCOMPARE(rig->root().files("/home/root"), files);
    QCOMPARE(recipesMillingList->getRecipeName(10000u), QString("First"));
    QCOMPARE(recipesMillingList->getRecipeName(10001u), QString("Second"));
    QCOMPARE(recipesMillingList->getRecipeUpdate(10001u), quint32(T0 + 2));
    QVERIFY(!recipesMillingList->contains(10005u));
}

void TestRemoteStores::missingRecordsWriteNothing_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply");
    const uint32_t stamp = uint32_t(T0 + 1);
    QTest::newRow("create from a missing base") << createRecipe("New", 1, 10000).data << hex("08 70 FE");
    QTest::newRow("update of a missing file") << updateRecipe(10000, "New", 1, 0, 0, 0, stamp).data << hex("0A 70 FE");
    QTest::newRow("update from a missing base")
        << updateRecipe(10001, "New", 1, 10000, 0, 0, stamp + 1).data << hex("0A 70 FE");
    QTest::newRow("add to a missing file") << addIngredient(10000, 1, "a", "b").data << hex("0D 70 FE");
    QTest::newRow("delete all of a missing file")
        << RemoteMessage(0x10).u32(10000).u8(1).u32(stamp).str("u").data << hex("10 70 FE");
    QTest::newRow("glass start of a missing glass")
        << RemoteMessage(0x02).str("AB.000009").str("1").data << hex("02 70 FE");
}

// The record a command needs is in the journal but its file is gone.
void TestRemoteStores::missingRecordsWriteNothing()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);
    canStartRemoteRecipe = true;
    startFromTcp = false;
    rig->setClock(T0 + 1);
    QCOMPARE(done(createRecipe("Gone", 1, 0), 0x08).own, 10000u);
    rig->setClock(T0 + 2);
    QCOMPARE(done(createRecipe("Kept", 1, 0), 0x08).own, 10001u);
    QVERIFY(QFile::remove(rig->root().path("/home/root/recipes/milling/10000.seq")));
    rig->setClock(T0 + 3);
    const auto files = rig->root().files("/home/root");
    const auto card = rig->root().files("/mnt/mmc-memory");
    QCOMPARE(ask(RemoteMessage::of(request)), reply);
    QCOMPARE(rig->root().files("/home/root"), files);
    QCOMPARE(rig->root().files("/mnt/mmc-memory"), card);
    QCOMPARE(ask(RemoteMessage(0x81)), hex("81 7F") + u32(T0 + 2));
    QVERIFY(!startFromTcp);
}

void TestRemoteStores::baseZeroStartsFromTheMediumPreset()
{
    // with the preset's file the recipe takes the operator's values
    WorkSettings preset;
    preset.setPortionDimension(10);
    preset.setMillingSteps(7, 2);
    preset.setEmulsionSteps(3, 8, 2, 127, 0, 0);
    QVERIFY(rig->root().write("/home/root/recipes/cutting_medium_default.seq", preset.toFileBytes()));
    QCOMPARE(done(createRecipe("Dadini", 2, 0, 5, 6), 0x08).own, 10000u);
    preset.minStockQty = 5;
    preset.referenceGlass = 6;
    QCOMPARE(rig->root().read("/home/root/recipes/cutting/10000.seq"), preset.toFileBytes());
    // a damaged preset file gives the factory values
    QVERIFY(rig->root().write("/home/root/recipes/cutting_medium_default.seq", "short"));
    QCOMPARE(done(createRecipe("Dadini 2", 2, 0), 0x08).own, 10001u);
    WorkSettings factory;
    factory.filename = "cutting_medium";
    QVERIFY(rebuildPreset(&factory));
    QCOMPARE(rig->root().read("/home/root/recipes/cutting/10001.seq"), factory.toFileBytes());
}

void TestRemoteStores::ingredientFileNotWritten()
{
    QCOMPARE(done(createRecipe("Soup", 1, 0), 0x08).own, 10000u);
    // the card's folder of the type is not a folder: the file cannot be written
    QVERIFY(QDir(rig->root().path("/mnt/mmc-memory/recipes/milling")).removeRecursively());
    QVERIFY(rig->root().write("/mnt/mmc-memory/recipes/milling", "not a folder"));
    rig->stepClock();
    QCOMPARE(ask(addIngredient(10000, 1, "salt", "1 g")), hex("0D 70 FE"));
    QCOMPARE(ask(RemoteMessage(0x10).u32(10000).u8(1).u32(uint32_t(T0)).str("u")), hex("10 70 FE"));
    QCOMPARE(recipesMillingList->getRecipeUpdate(10000u), quint32(T0));
}

void TestRemoteStores::shortRequestsAreRead_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply");
    // the checksum byte the client sends is read as a field when the fields run short
    QTest::newRow("change query without its time lists all") << hex("89") << QByteArray("all");
    QTest::newRow("glass read without a code") << hex("82") << hex("82 70 FE");
    QTest::newRow("recipe read with half a code") << hex("87 00 00") << hex("87 70 FE");
    QTest::newRow("text longer than the request") << hex("82 20 41 42") << hex("82 70 FE");
    QTest::newRow("ingredient without texts is added") << hex("0D 00 00 27 10 01") << QByteArray("added");
}

void TestRemoteStores::shortRequestsAreRead()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);
    QCOMPARE(done(createRecipe("Soup", 1, 0), 0x08).own, 10000u);
    const QByteArray got = ask(RemoteMessage::of(request));
    if (reply == "all")
        QCOMPARE(got, hex("89 7F") + u32(10000) + u32(T0) + hex("01"));
    else if (reply == "added")
        QCOMPARE(got.left(2), hex("0D 7F"));
    else
        QCOMPARE(got, reply);
}

// Every write a client asks for meets a failing disk: the reply says the store
// failed, no file under the root changes (no temporary file is left), and the
// indexes hold what their files hold: the same request, with the same stamp,
// is taken once the disk is well again.
void TestRemoteStores::failingDiskRefusesTheChange_data()
{
    QTest::addColumn<QByteArray>("request");
    const uint32_t deadline = uint32_t(T0) + 86400;
    const QList<QPair<const char *, RemoteMessage>> requests = {
        {"new glass", createGlass("CD.000002", "1", deadline, 10000, 1)},
        {"glass update", updateGlass("AB.000001", deadline + 5, 10000, 1, uint32_t(T0))},
        {"glass deletion", deleteGlass("AB.000001", uint32_t(T0))},
        {"new recipe", createRecipe("Ragu", 1, 0)},
        {"recipe update", updateRecipe(10000, "Pesto rosso", 1, 0, 1, 1, uint32_t(T0 + 1))},
        {"recipe deletion", deleteRecipe(10000, 1, uint32_t(T0 + 1))},
        {"ingredient", addIngredient(10000, 1, "salt", "1 g")},
    };
    for (const auto &r : requests)
        for (FaultyFiles::Fault f : FaultyFiles::all())
            QTest::addRow("%s, %s", r.first, FaultyFiles::name(f)) << (QByteArray(1, char(f)) + r.second.data);
}

void TestRemoteStores::failingDiskRefusesTheChange()
{
    QFETCH(QByteArray, request);
    const auto fault = FaultyFiles::Fault(request.at(0));
    const QByteArray message = request.mid(1);
    QCOMPARE(done(createGlass("AB.000001", "2", uint32_t(T0) + 86400, 10000, 1), 0x03).own, uint32_t(T0));
    rig->stepClock();
    QCOMPARE(done(createRecipe("Pesto", 1, 0), 0x08).own, 10000u);
    rig->stepClock();
    const auto before = rig->root().files("/");
    {
        FaultyFiles faults(fault);
        QCOMPARE(ask(RemoteMessage::of(message)), QByteArray(1, message.at(0)) + hex("70 FE"));
        QVERIFY2(faults.failures() > 0, "the fault never came");
    }
    QCOMPARE(rig->root().files("/"), before);
    QCOMPARE(ask(RemoteMessage::of(message)).left(2), QByteArray(1, message.at(0)) + hex("7F"));
}

// A folder the program made at start-up (or the card's, made when it was
// mounted) is gone, or the card is not mounted: the write is refused and
// nothing is made, neither the folder nor a file in it.
void TestRemoteStores::missingFoldersAreNotMade_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("cardMounted");
    QTest::addColumn<QByteArray>("request");
    const uint32_t deadline = uint32_t(T0) + 86400;
    QTest::newRow("ingredient, card's recipe folder gone")
        << "/mnt/mmc-memory/recipes/milling" << true << addIngredient(10000, 1, "salt", "1 g").data;
    QTest::newRow("ingredient, card not mounted") << QString() << false << addIngredient(10000, 1, "salt", "1 g").data;
    QTest::newRow("new glass, glass folder gone")
        << "/home/root/glasses" << true << createGlass("CD.000002", "1", deadline, 10000, 1).data;
    QTest::newRow("new recipe, type folder gone") << "/home/root/recipes/milling" << true
                                                  << createRecipe("Ragu", 1, 0).data;
}

void TestRemoteStores::missingFoldersAreNotMade()
{
    QFETCH(QString, folder);
    QFETCH(bool, cardMounted);
    QFETCH(QByteArray, request);
    QCOMPARE(done(createGlass("AB.000001", "2", uint32_t(T0) + 86400, 10000, 1), 0x03).own, uint32_t(T0));
    rig->stepClock();
    QCOMPARE(done(createRecipe("Pesto", 1, 0), 0x08).own, 10000u);
    rig->stepClock();
    if (!folder.isEmpty())
        QVERIFY(QDir(rig->root().path(folder)).removeRecursively());
    mmcMount = cardMounted;
    const auto before = rig->root().files("/");
    QCOMPARE(ask(RemoteMessage::of(request)), QByteArray(1, request.at(0)) + hex("70 FE"));
    QCOMPARE(rig->root().files("/"), before);
    if (!folder.isEmpty())
        QVERIFY(!QFileInfo::exists(rig->root().path(folder)));
    mmcMount = true;
}

// A factory recipe (a code of 9999 or less that its type's list holds) lives in
// "<code>.default.seq": the reads and the glass start find it there, while the
// writes stay refused and change no file.
void TestRemoteStores::factoryRecipesAreReadFromTheirFactoryFile()
{
    rig->setClock(T0 + 50);
    QVERIFY(recipesCuttingList->insertNewElementDefault("Carpaccio", "factory"));
    QCOMPARE(recipesCuttingList->getId("Carpaccio"), QString("1"));
    WorkSettings factory;
    factory.setRecipeType(2);
    factory.setPortionDimension(6);
    factory.setMillingSteps(5, 2);
    QVERIFY(rig->root().write("/home/root/recipes/cutting/1.default.seq", factory.toFileBytes()));
    QByteArray ingredients;
    QDataStream out(&ingredients, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_6);
    out << QList<QString>{"basil"} << QList<QString>{"5 g"};
    QVERIFY(rig->root().write("/mnt/mmc-memory/recipes/cutting/1.default.seq", ingredients));

    // Listed as changed, and read as listed.
    QCOMPARE(ask(RemoteMessage(0x89).u32(T0)), hex("89 7F") + u32(1) + u32(T0 + 50) + hex("02"));
    RemoteMessage record = RemoteMessage::of(ask(RemoteMessage(0x87).u32(1).u8(2)));
    QCOMPARE(record.data.left(2), hex("87 7F"));
    record.readU8();
    QCOMPARE(record.readU32(), 1u);
    QCOMPARE(record.readU8(), uint8_t(2));
    QCOMPARE(record.readStr(), QByteArray("Carpaccio"));
    record.readI32();
    record.readU8();
    QCOMPARE(record.readU32(), uint32_t(T0 + 50));
    QCOMPARE(record.readU8(), uint8_t(6));
    QCOMPARE(ask(getIngredient(1, 2, 0)), hex("8B 7F 05") + "basil" + hex("03") + "5 g");

    // A glass bound to it starts it.
    rig->setClock(T0 + 60);
    QCOMPARE(ask(createGlass("AB.000001", "2", uint32_t(T0 + 3600), 1, 2)).left(2), hex("03 7F"));
    canStartRemoteRecipe = true;
    QCOMPARE(ask(RemoteMessage(0x02).str("AB.000001").str("2")), hex("02 7F"));
    canStartRemoteRecipe = false;
    startFromTcp = false;
    const RemoteStart::Offer offer = RemoteStart::take();
    QVERIFY(offer.record);
    QCOMPARE(int(offer.record->getPortionDimension()), 6);
    QCOMPARE(int(offer.record->getMillingSteps(0).CutSpeed), 5);
    QCOMPARE(offer.record->ingredientList, QList<QString>{"basil"});

    // The writes are refused as ever: nothing changes.
    const auto files = rig->root().files("/home/root");
    const auto card = rig->root().files("/mnt/mmc-memory");
    rig->stepClock();
    QCOMPARE(ask(updateRecipe(1, "Carpaccio 2", 2, 0, 0, 0, uint32_t(T0 + 50))), hex("0A 70 FE"));
    QCOMPARE(ask(deleteRecipe(1, 2, uint32_t(T0 + 50))), hex("09 70 FE"));
    QCOMPARE(ask(addIngredient(1, 2, "oil", "1 l")), hex("0D 70 FE"));
    QCOMPARE(ask(RemoteMessage(0x10).u32(1).u8(2).u32(uint32_t(T0 + 50)).str("bea")), hex("10 70 FE"));
    QCOMPARE(rig->root().files("/home/root"), files);
    QCOMPARE(rig->root().files("/mnt/mmc-memory"), card);
    QCOMPARE(recipesCuttingList->getRecipeName(1u), QString("Carpaccio"));
}

QTEST_GUILESS_MAIN(TestRemoteStores)
#include "tst_remotestores.moc"
