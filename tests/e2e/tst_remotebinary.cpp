// The program itself answers the remote client: build/operator-panel, started
// under a fresh target root with scripts first on PATH that play a wireless
// adapter linked to the network its user settings name, answers a ping on
// 127.0.0.1:4444 and "VORN" on UDP 8888.

#include "fakewireless.h"
#include "panelprocess.h"
#include "remoteclient.h"
#include "testroot.h"
#include "usersettings.h"
#include "vars.h"

#include <QtTest>

class TestRemoteBinary : public QObject
{
    Q_OBJECT
private slots:
    void answersPingAndDiscovery();
};

void TestRemoteBinary::answersPingAndDiscovery()
{
    TestRoot root;
    root.mkdir("/home/root");
    UserSettings stored;
    stored.setWifiEssid("lab");
    stored.save();
    QVERIFY(root.exists("/home/root/user_settings"));
    FakeWireless wireless;
    wireless.set("list.out", "lo        no wireless extensions.\n\nwlan0     IEEE 802.11  ESSID:off/any\n");
    wireless.set("wlan0.out", "wlan0     IEEE 802.11  ESSID:\"lab\"\n          Mode:Managed\n");

    PanelProcess panel(root, QString());
    QVERIFY(panel.start());
    RemoteClient client;
    QVERIFY2(client.connectTo(4444, 60000), qPrintable(panel.output().right(2000)));
    QCOMPARE(client.request(QByteArray::fromHex("01")), QByteArray::fromHex("017F"));
    QCOMPARE(client.request(QByteArray::fromHex("81")), QByteArray::fromHex("817F00000000"));
    uint16_t from = 0;
    QTRY_COMPARE_WITH_TIMEOUT(discoveryReply(8888, "where", &from, 500), QByteArray("VORN"), 30000);
    QCOMPARE(from, uint16_t(8888));
    QVERIFY(panel.isRunning());
    QVERIFY(wireless.calls().contains("ifup wlan0"));
    panel.stop();
    const QByteArray out = panel.output();
    QVERIFY2(out.contains("bind done"), out.right(2000).constData());
    // under ThreadSanitizer (PANEL_TSAN) the program's threads stay quiet
    QVERIFY2(!out.contains("ThreadSanitizer"), out.mid(out.indexOf("ThreadSanitizer") - 200, 4000).constData());
}

QTEST_GUILESS_MAIN(TestRemoteBinary)
#include "tst_remotebinary.moc"
