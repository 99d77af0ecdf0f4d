// A remote start travels from the command server's thread to the home window
// (offscreen, in this process): the set-up screen opens on a record of the
// start's own; the presets, the selected glass of the operator and the files
// stay as they were; a start refused while a set-up screen is open drops the
// one still waiting.

#include "defaultsettings.h"
#include "glasselement.h"
#include "mainwindow.h"
#include "protocoltcp.h"
#include "remoteclient.h"
#include "remoterig.h"
#include "remotestart.h"
#include "screenprobe.h"
#include "usersettings.h"
#include "vars.h"
#include "worksettings.h"

#include <QApplication>
#include <QPointer>
#include <QtTest>
#include <memory>

namespace {
// Spaced hex text to bytes, like the helper in the protocol tests.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// A whole recipe in the form a client sends it.
struct GuestForm {
    QString name = "Guest";
    uint8_t type = 3;
    uint32_t stock = 7;
    uint8_t glass = 1;
    uint8_t portionDimension = 8;
    uint8_t pressureType = 15;
    uint8_t pressureIntensity = 10;
    uint8_t mode = 0;
    uint8_t milling[7][2] = {{3, 2}, {3, 2}, {3, 2}, {3, 2}, {0, 0}, {0, 0}, {0, 0}};
    // cut speed, immersion speed, pressure intensity, pressure type, pause
    uint8_t emulsion[8][5] = {{5, 4, 10, 127, 2}, {6, 3, 0, 0, 1},   {7, 2, 10, 15, 0}, {1, 0, 0, 0, 127},
                              {1, 0, 0, 0, 127},  {1, 0, 0, 0, 127}, {1, 0, 0, 0, 127}, {1, 0, 0, 0, 127}};
    uint8_t extra = 2;

    // Writes the fields in declaration order after the name: seven milling pairs, eight five-value
    // emulsion steps, then extra; guestValues builds its requests by changing fields before this
    // call.
    RemoteMessage message() const
    {
        RemoteMessage m(0x11);
        m.str(name).u8(type).u32(stock).u8(glass).u8(portionDimension).u8(pressureType).u8(pressureIntensity).u8(mode);
        for (const auto &s : milling)
            m.u8(s[0]).u8(s[1]);
        for (const auto &s : emulsion)
            m.u8(s[0]).u8(s[1]).u8(s[2]).u8(s[3]).u8(s[4]);
        m.u8(extra);
        return m;
    }
};

// The reply message of one request, interpreted on this thread.
QByteArray interpret(const RemoteMessage &m)
{
    // Runs InterpretCommand directly on the test thread rather than through the server; if
    // decoding fails, message stays empty and the caller's comparison fails.
    const QByteArray frame = RemoteClient::encode(m.data, "FWYGXEZZBLP");
    const std::vector<unsigned char> reply =
        ProtocolTCP::InterpretCommand(std::vector<unsigned char>(frame.begin(), frame.end()), true);
    QByteArray message;
    RemoteClient::decode(QByteArray(reinterpret_cast<const char *>(reply.data()), int(reply.size())), "FWYGXEZZBLP",
                         &message);
    return message;
}
} // namespace

class TestRemoteStart : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void glassStartOpensMillingSetUpOnItsRecipe();
    void guestWhippingOpensLiquidSetUpWithItsSteps();
    void startsRefusedWhileSetUpScreenIsOpen();
    void laterStartReplacesOneNotYetTaken();
    void guestValues_data();
    void guestValues();

private:
    MainWindow *makeHome();
    std::unique_ptr<RemoteRig> rig;
    std::unique_ptr<RemoteClient> client;
    // Becomes null by itself once deleteAllWindows destroys the window.
    QPointer<MainWindow> home;
    // The P1 record's bytes and its file on disk, taken in init so cases can show that remote
    // starts left both unchanged.
    QByteArray p1Record, p1File;
};

void TestRemoteStart::initTestCase()
{
    // One glass element serves every case and is reset in init instead of being rebuilt.
    if (!actualSelectedGlass)
        actualSelectedGlass = new GlassElement();
}

void TestRemoteStart::init()
{
    rig.reset(new RemoteRig);
    initWorkSettingsRecords();
    settings->save();
    actual = dodavadida_soft;
    // Saving P1 writes its file so p1File can be read back from the rig's root.
    QVERIFY(dodavadida_soft->Save(""));
    p1Record = dodavadida_soft->toFileBytes();
    p1File = rig->root().read("/home/root/recipes/milling_soft_default.seq");
    QVERIFY(!p1File.isEmpty());
    actualSelectedGlass->reset();
    // Cleared so that no start from the previous case is still waiting.
    canStartRemoteRecipe = false;
    startFromTcp = false;
    tcpRecipeType = 0;
    setTcpRecipeName("");
    QVERIFY(rig->startServer());
    client.reset(new RemoteClient);
    QVERIFY(client->connectTo(rig->port()));
}

void TestRemoteStart::cleanup()
{
    // P1 active again, so the window frees the remote records it holds
    actual = dodavadida_soft;
    deleteAllWindows();
    // Flushes the deferred deletes so the windows are really gone before the pending start is
    // dropped and the rig is torn down.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    RemoteStart::refuse();
    client.reset();
    rig.reset();
}

// The home window as start-up builds it, its tick left to the test.
MainWindow *TestRemoteStart::makeHome()
{
    // Queued before the window is built, so it fires in the first event loop that runs, including
    // that of a modal dialog opened during start-up.
    QTimer::singleShot(0, [] {
        if (QWidget *m = QApplication::activeModalWidget())
            m->close();
    });
    home = new MainWindow(nullptr);
    home->show();
    // With the window's own timer stopped, a pending start is taken only when the case calls
    // startRemoteRecipe.
    home->findChild<QTimer *>(QString(), Qt::FindDirectChildrenOnly)->stop();
    return home;
}

void TestRemoteStart::glassStartOpensMillingSetUpOnItsRecipe()
{
    makeHome();
    QVERIFY(canStartRemoteRecipe);
    // Only the first two reply bytes are compared: the command echoed, then 7F when accepted;
    // refusals carry 70 instead.
    QCOMPARE(client->request(RemoteMessage(0x08).str("Pesto").u8(1).u32(0).u32(0).u8(0).str("ana")).left(2),
             hex("08 7F"));
    WorkSettings recipe;
    recipe.setPortionDimension(10);
    recipe.setMillingSteps(6, 3);
    // The recipe file the start will load, with portion 10 and a first-step cut speed of 6, values
    // checked once the screen opens.
    QVERIFY(rig->root().write("/home/root/recipes/milling/10000.seq", recipe.toFileBytes()));
    const uint32_t deadline = uint32_t(rig->clock()) + 3600;
    QCOMPARE(client->request(RemoteMessage(0x03).str("AB.000001").str("2").u32(deadline).u32(10000).u8(1).str("ana"))
                 .left(2),
             hex("03 7F"));

    // The server only records the pending start; the active record and the operator's selected
    // glass are still untouched.
    QCOMPARE(client->request(RemoteMessage(0x02).str("AB.000001").str("2")), hex("02 7F"));
    QVERIFY(startFromTcp);
    QCOMPARE(int(tcpRecipeType), 1);
    QCOMPARE(getTcpRecipeName(), std::string("10000"));
    // nothing the operator uses was touched by the server
    QCOMPARE(actual.get(), dodavadida_soft);
    QVERIFY(!actualSelectedGlass->isLoad());

    // Taking the start clears the pending fields, opens the quickstart screen on a new record
    // loaded from 10000.seq, and blocks further starts while that screen is open.
    home->startRemoteRecipe();
    QVERIFY(!startFromTcp);
    QCOMPARE(int(tcpRecipeType), 0);
    QCOMPARE(getTcpRecipeName(), std::string());
    QCOMPARE(visibleWindowsOf("quickstart").size(), 1);
    QVERIFY(!canStartRemoteRecipe);
    QVERIFY(actual.get() != dodavadida_soft);
    QCOMPARE(actual->filename, QString("10000"));
    QCOMPARE(int(actual->getRecipeType()), 1);
    QCOMPARE(int(actual->getPortionDimension()), 10);
    QCOMPARE(int(actual->getMillingSteps(0).CutSpeed), 6);
    QCOMPARE(actualSelectedGlass->getGlassCode(), QString("AB.000001"));
    QCOMPARE(int(actualSelectedGlass->getResidualContent()), 65);
    QCOMPARE(dodavadida_soft->toFileBytes(), p1Record);
    QCOMPARE(rig->root().read("/home/root/recipes/milling_soft_default.seq"), p1File);

    // closing the screen gives the home window back; P1 then is P1 again
    visibleWindowsOf("quickstart").first()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(canStartRemoteRecipe);
    QVERIFY(!actualSelectedGlass->isLoad());
    // With nothing pending, the two later calls change nothing and P1 keeps its bytes.
    home->p1_clicked();
    QCOMPARE(actual.get(), dodavadida_soft);
    home->startRemoteRecipe();
    home->startRemoteRecipe();
    QCOMPARE(dodavadida_soft->toFileBytes(), p1Record);
}

void TestRemoteStart::guestWhippingOpensLiquidSetUpWithItsSteps()
{
    makeHome();
    // Snapshot of a second preset, to show that a guest whipping start does not overwrite it
    // either.
    const QByteArray whippingMedium = whipping_medium->toFileBytes();
    GuestForm form;
    QCOMPARE(client->request(form.message()), hex("11 7F"));
    QCOMPARE(int(tcpRecipeType), 3);
    QCOMPARE(getTcpRecipeName(), std::string("Guest"));
    QCOMPARE(actual.get(), dodavadida_soft);

    home->startRemoteRecipe();
    // A guest of type 3 opens QuickStartLiquid on a new record, and each of the eight emulsion
    // steps is copied field by field.
    QCOMPARE(visibleWindowsOf("QuickStartLiquid").size(), 1);
    QVERIFY(actual.get() != dodavadida_soft && actual.get() != whipping_medium);
    QCOMPARE(int(actual->getRecipeType()), 3);
    QCOMPARE(actual->getRecipeName(), QString("Guest"));
    for (uint8_t i = 0; i < 8; ++i) {
        const EmulsionStep s = actual->getEmulsionSteps(i);
        QCOMPARE(int(s.CutSpeed), int(form.emulsion[i][0]));
        QCOMPARE(int(s.ImmersionSpeed), int(form.emulsion[i][1]));
        QCOMPARE(int(s.PressionIntensity), int(form.emulsion[i][2]));
        QCOMPARE(int(s.PressionType), int(form.emulsion[i][3]));
        QCOMPARE(int(s.Pause), int(form.emulsion[i][4]));
    }
    QCOMPARE(int(actual->getExtraEmulsionStep()), 2);
    QVERIFY(!actualSelectedGlass->isLoad());
    QCOMPARE(dodavadida_soft->toFileBytes(), p1Record);
    QCOMPARE(whipping_medium->toFileBytes(), whippingMedium);
    QCOMPARE(rig->root().read("/home/root/recipes/milling_soft_default.seq"), p1File);
    // A guest record is kept in memory only; no recipe file is written for it.
    QVERIFY(!rig->root().exists("/home/root/recipes/whipping/10000.seq"));
}

void TestRemoteStart::startsRefusedWhileSetUpScreenIsOpen()
{
    makeHome();
    QCOMPARE(client->request(GuestForm().message()), hex("11 7F"));
    QVERIFY(RemoteStart::pending());
    // the operator opens P1 before the home window took the start
    home->p1_clicked();
    QVERIFY(!canStartRemoteRecipe);
    QCOMPARE(client->request(RemoteMessage(0x02).str("AB.000001").str("1")), hex("02 70"));
    QVERIFY(!startFromTcp);
    QVERIFY(!RemoteStart::pending());
    QCOMPARE(getTcpRecipeName(), std::string());
    QCOMPARE(client->request(GuestForm().message()), hex("11 70"));
    QVERIFY(!startFromTcp);
    QVERIFY(!RemoteStart::pending());
    QCOMPARE(actual.get(), dodavadida_soft);

    visibleWindowsOf("quickstart").first()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(canStartRemoteRecipe);
    // Nothing is pending after the refusals, so taking a start requests no sub-screen.
    QSignalSpy requests(home.data(), &MainWindow::subScreenRequested);
    home->startRemoteRecipe();
    QCOMPARE(requests.count(), 0);
    QCOMPARE(actual.get(), dodavadida_soft);
}

void TestRemoteStart::laterStartReplacesOneNotYetTaken()
{
    makeHome();
    GuestForm cutting;
    // Two starts arrive before the home window takes one; only the second is kept, so the screen
    // shows "Second" as type 3 and nothing is left pending.
    cutting.type = 2;
    cutting.name = "First";
    GuestForm whipping;
    whipping.name = "Second";
    QCOMPARE(client->request(cutting.message()), hex("11 7F"));
    QCOMPARE(client->request(whipping.message()), hex("11 7F"));
    home->startRemoteRecipe();
    QCOMPARE(visibleWindowsOf("QuickStartLiquid").size(), 1);
    QCOMPARE(actual->getRecipeName(), QString("Second"));
    QCOMPARE(int(actual->getRecipeType()), 3);
    QVERIFY(!RemoteStart::pending());
}

void TestRemoteStart::guestValues_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<bool>("accepted");
    // Each row starts from the default form, applies one change and stores the encoded request
    // with the expected verdict.
    auto row = [](const char *name, bool accepted, auto change) {
        GuestForm f;
        change(f);
        QTest::newRow(name) << f.message().data << accepted;
    };
    row("as sent", true, [](GuestForm &) {});
    row("milling", true, [](GuestForm &f) { f.type = 1; });
    row("cutting", true, [](GuestForm &f) { f.type = 2; });
    row("type 0", false, [](GuestForm &f) { f.type = 0; });
    row("type 4", false, [](GuestForm &f) { f.type = 4; });
    // The rows set limits: type 1 to 3, cut speed up to cutspeed_max, immersion speed 8 but not 9,
    // and portion sizes 2 and 14 but not 0, 7 or 16.
    row("highest cut speed", true, [](GuestForm &f) { f.milling[0][0] = uint8_t(cutspeed_max); });
    row("cut speed above the highest", false, [](GuestForm &f) { f.milling[1][0] = uint8_t(cutspeed_max + 1); });
    row("emulsion cut speed above the highest", false,
        [](GuestForm &f) { f.emulsion[7][0] = uint8_t(cutspeed_max + 1); });
    row("immersion speed 8", true, [](GuestForm &f) { f.emulsion[0][1] = 8; });
    row("immersion speed 9", false, [](GuestForm &f) { f.milling[6][1] = 9; });
    row("portion size 2", true, [](GuestForm &f) { f.portionDimension = 2; });
    row("portion size 14", true, [](GuestForm &f) { f.portionDimension = 14; });
    row("portion size 0", false, [](GuestForm &f) { f.portionDimension = 0; });
    row("portion size 7", false, [](GuestForm &f) { f.portionDimension = 7; });
    row("portion size 16", false, [](GuestForm &f) { f.portionDimension = 16; });
    row("vacuum", true, [](GuestForm &f) { f.emulsion[1][3] = 112; });
    row("no air", true, [](GuestForm &f) { f.pressureType = 0; });
    row("milling pressure type 14", false, [](GuestForm &f) { f.pressureType = 14; });
    row("step pressure type 1", false, [](GuestForm &f) { f.emulsion[2][3] = 1; });
    // Six extra cycles are accepted; seven are accepted only with mode 127.
    row("6 extra cycles", true, [](GuestForm &f) { f.extra = 6; });
    row("7 extra cycles", false, [](GuestForm &f) { f.extra = 7; });
    row("7 extra cycles, emulsion only", true, [](GuestForm &f) {
        f.extra = 7;
        f.mode = 127;
    });
    row("a byte above 0x7F", false, [](GuestForm &f) { f.emulsion[3][4] = 0x80; });
    row("milling pressure intensity 11", false, [](GuestForm &f) { f.pressureIntensity = 11; });
    row("step pressure intensity 20", false, [](GuestForm &f) { f.emulsion[1][2] = 20; });
    row("emulsion working mode 1", false, [](GuestForm &f) { f.mode = 1; });
    GuestForm f;
    // A request cut to its first 40 bytes, or holding only a name, is refused.
    QTest::newRow("short form") << f.message().data.left(40) << false;
    QTest::newRow("name only") << RemoteMessage(0x11).str("x").data << false;
}

void TestRemoteStart::guestValues()
{
    QFETCH(QByteArray, request);
    QFETCH(bool, accepted);
    // No home window exists in this case, so starts are allowed by hand; cleanup's refuse() drops
    // an accepted start before the next row.
    canStartRemoteRecipe = true;
    const QByteArray actualBefore = actual->toFileBytes();
    QCOMPARE(interpret(RemoteMessage::of(request)), accepted ? hex("11 7F") : hex("11 70"));
    QCOMPARE(bool(startFromTcp), accepted);
    QCOMPARE(RemoteStart::pending(), accepted);
    // Accepted or not, interpreting a request never changes the active record.
    QCOMPARE(actual->toFileBytes(), actualBefore);
    canStartRemoteRecipe = false;
}

QTEST_MAIN(TestRemoteStart)
#include "tst_remotestart.moc"
