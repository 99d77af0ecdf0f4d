// The Wi-Fi road with the real program: build/operator-panel beside
// build/controller-sim under a fresh target root on an X server of the test's
// own, with scripts first on PATH playing a wireless adapter that has one
// network in range. The test goes SETTINGS, SERVICE, WIFI, picks the network,
// types its key on the on-screen keyboard and presses OK, as a person would,
// then checks what the program leaves: the configuration file, the stored
// network, the restart of the interface, and the remote server answering.

#include "fakewireless.h"
#include "panelroad.h"
#include "remoteclient.h"
#include "testroot.h"
#include "usersettings.h"
#include "vars.h"

#include <QtTest>

namespace
{
const QString confPath = "/home/root/wifi.conf";
const QByteArray joinedBlock = "network={\n\tssid=\"lab net\"\n\tpsk=\"secret12\"\n}";
// The Wi-Fi manager lays its password panel out one screen below and moves it up.
const int panelOffset = 272;
} // namespace

class TestWifiRoad : public PanelRoad
{
    Q_OBJECT
public:
    TestWifiRoad() : PanelRoad("wifiroad") {}

private slots:
    void joinANetworkFromTheServiceList();

private:
    // A touch on a widget of the Wi-Fi manager's password panel.
    void touchPanel(const char *widget);
    // Types on the on-screen keyboard: small letters, then digits from its
    // symbol layout.
    void type(const QString &letters, const QString &digits);
};

void TestWifiRoad::touchPanel(const char *widget)
{
    const QRect r = PanelProcess::formGeometry("wifimanager", widget);
    QVERIFY2(!r.isEmpty(), widget);
    const QImage before = grabScreen();
    QVERIFY(panel->touch(r.center() - QPoint(0, panelOffset)));
    waitFor([&] { return differingShare(grabScreen(), before) > 0; }, 10000);
    settledScreen();
}

void TestWifiRoad::type(const QString &letters, const QString &digits)
{
    const QString lower = "1234567890qwertyuiopasdfghjklzxcvbnm";
    const QString symbols = "**********1234567890";
    for (QChar c : letters)
        touch("displaykeyboard", qPrintable(QString("key_%1").arg(lower.indexOf(c))));
    touch("displaykeyboard", "key_second_function");
    for (QChar c : digits)
        touch("displaykeyboard", qPrintable(QString("key_%1").arg(symbols.indexOf(c, 10))));
}

void TestWifiRoad::joinANetworkFromTheServiceList()
{
    FakeWireless air(root->path(confPath)); // the program inherits the PATH
    air.printFixture("iwlist", "scan_keys.txt");
    air.accept(joinedBlock, "lab net");
    QVERIFY(root->mkdir("/home/root/recipes"));
    settings->setWifiEssid(QString());
    settings->startPage = 0;
    settings->save();
    startPanel();
    // The adapter was found at start, with no network to join yet (the home
    // window's own check may have listed the adapter again since).
    QCOMPARE(air.callList().mid(0, 3), (QStringList{"iwconfig", "ifup wlan0", "iwconfig wlan0"}));
    // The remote server waits for the link.
    const QByteArray listening = "Waiting for incoming connections";
    QVERIFY(!panel->output().contains(listening));

    touch("mainwindow", "settings_button");
    touch("settingsform", "service_button");
    touch("settingsform_p2", "step_4"); // WIFI
    QVERIFY2(waitFor([&] { return air.callList().contains("iwlist wlan0 scanning"); }, 20000), "no scan");
    QTest::qWait(300);
    settledScreen();
    saveScreen("networks");
    // "lab net" is the strongest network: the first row.
    touch("wifimanager", "step_1");
    saveScreen("password");
    touchPanel("wifikey");
    type("secret", "12");
    saveScreen("keyboard");
    touch("displaykeyboard", "pushButton_5"); // the keyboard's OK
    air.clearCalls();
    touchPanel("pushButton_5"); // the panel's OK

    QVERIFY2(waitFor([&] { return root->read(confPath) == joinedBlock; }, 60000), root->read(confPath).constData());
    QVERIFY2(waitFor(
                 [&] {
                     UserSettings stored;
                     stored.load();
                     return stored.getWifiEssid() == "lab net";
                 },
                 60000),
             "network not stored");
    saveScreen("joined");
    UserSettings stored;
    stored.load();
    QCOMPARE(stored.getWifiKey(), QString("secret12"));
    QCOMPARE(int(stored.getWifiAutentication()), 2);
    QCOMPARE(air.restarts(), (QStringList{"iwconfig", "ifdown wlan0", "ifup wlan0", "iwconfig wlan0"}));

    // When the message has gone, the list is back with the network green.
    const QRect firstRow = PanelProcess::formGeometry("wifimanager", "step_1").adjusted(30, 12, -30, -12);
    QVERIFY2(waitFor([&] { return colourShare(grabScreen().copy(firstRow), QColor(88, 186, 72)) > 0.5; }, 60000),
             "the list did not come back with the network green");
    saveScreen("networks-joined");

    // The link is up: the remote server opens and answers.
    QVERIFY2(waitFor([&] { return panel->output().contains(listening); }, 60000),
             qPrintable(panel->output().right(2000)));
    RemoteClient client;
    QVERIFY2(client.connectTo(4444, 60000), qPrintable(panel->output().right(2000)));
    QCOMPARE(client.request(QByteArray::fromHex("01")), QByteArray::fromHex("017F"));
    QVERIFY(panel->isRunning());
}

int main(int argc, char *argv[])
{
    return PanelRoad::exec(argc, argv, [] { return new TestWifiRoad; });
}

#include "tst_wifiroad.moc"
