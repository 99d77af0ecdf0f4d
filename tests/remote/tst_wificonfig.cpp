// The wireless configuration file and the restart of the interface: the block
// written for each kind of network, byte for byte, and the tools run to bring the
// interface back with the stored network (scripts on PATH play the adapter).

#include "fakewireless.h"
#include "faultyfiles.h"
#include "testroot.h"
#include "usersettings.h"
#include "vars.h"

#include <QtTest>
#include <memory>

namespace
{
// Exercises UserSettings::createWifiConfig, restorePreviousConfiguration and deleteFile against a
// throwaway root, where TestRoot maps the absolute paths used here and FakeWireless records each
// tool call. init builds a fresh root with /home/root, fake tools bound to the configuration file
// and a new settings object before every test function and data row; cleanup drops the fakes
// before the root. The table test compares the written file byte for byte, then checks that no
// temporary file is left and no tool ran. The restart tests set the globals usbWifiDongleMounted
// and wifiConnect to the opposite of the expected result, so only a real write by the restore can
// pass.
const QString confPath = "/home/root/wifi.conf";
// A full restart as FakeWireless records it: the adapter listing, interface down, interface up,
// then the link status of wlan0. When the listing has no wlan0 line, only the first call is made.
const QStringList restartCalls{"iwconfig", "ifdown wlan0", "ifup wlan0", "iwconfig wlan0"};

// For ("lab net", "secret12") this gives 10 + 7 + 7 + 8 + 8 + 3 = 43 bytes, the length the table
// checks before using it.
QByteArray wpa2Block(const QByteArray &essid, const QByteArray &key)
{
    return "network={\n\tssid=\"" + essid + "\"\n\tpsk=\"" + key + "\"\n}";
}
} // namespace

class TestWifiConfig : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void blockWrittenForEachKind_data();
    void blockWrittenForEachKind();
    void unwritableFileIsReported();
    void restartReadsAdapterAndLink_data();
    void restartReadsAdapterAndLink();
    void noStoredNetworkOnlyDeletesTheFile();
    void factoryResetRemovesTheConfiguration();

private:
    // Reset last in cleanup, after the fake tools that write into it are gone.
    std::unique_ptr<TestRoot> root;
    std::unique_ptr<FakeWireless> air;
    // Not reset in cleanup; the next init replaces it, so nothing stored carries over between
    // rows.
    std::unique_ptr<UserSettings> settingsStore;
};

void TestWifiConfig::init()
{
    root = std::make_unique<TestRoot>();
    QVERIFY(root->mkdir("/home/root"));
    air = std::make_unique<FakeWireless>(root->path(confPath));
    settingsStore = std::make_unique<UserSettings>();
}

void TestWifiConfig::cleanup()
{
    air.reset();
    root.reset();
}

void TestWifiConfig::blockWrittenForEachKind_data()
{
    QTest::addColumn<QByteArray>("before"); // null: no file
    QTest::addColumn<QString>("essid");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QByteArray>("after"); // null: no file

    // Default-constructed, so isNull() is true: it means "no file", which an empty but existing
    // file would not.
    const QByteArray none;
    // A WEP block already on disk, so refused rows can show whether the old file is kept or
    // removed.
    const QByteArray old = "network={\n\tssid=\"previous network\"\n\tkey_mgmt=NONE\n\twep_key0=\"0123456789abc\"\n"
                           "\twep_tx_keyidx=0\n}";
    const QByteArray wpa2 = wpa2Block("lab net", "secret12");
    QCOMPARE(wpa2.size(), 43);
    QTest::newRow("WPA2") << none << "lab net"
                          << "secret12" << 2 << true << wpa2;
    // The key is given but must not appear in an open block.
    QTest::newRow("open network, key left out")
        << none << "lab net"
        << "ignored" << 0 << true << QByteArray("network={\n\tssid=\"lab net\"\n\tkey_mgmt=NONE\n}");
    QTest::newRow("WEP") << none << "old wep"
                         << "0123456789abc" << 1 << true
                         << QByteArray("network={\n\tssid=\"old wep\"\n\tkey_mgmt=NONE\n\twep_key0=\"0123456789abc\"\n"
                                       "\twep_tx_keyidx=0\n}");
    // The name is written as its UTF-8 bytes with no escaping, so the non-ASCII letters become
    // multi-byte sequences inside the quotes.
    QTest::newRow("UTF-8 name as its bytes") << none << QString::fromUtf8("caffè ☕") << "secret12" << 2 << true
                                             << wpa2Block(QByteArray("caff\xC3\xA8 \xE2\x98\x95"), "secret12");
    QTest::newRow("a second call replaces the first") << old << "lab net"
                                                      << "secret12" << 2 << true << wpa2;
    // Together with the rows for 7 and 64, this bounds the accepted WPA2 key at 8 to 63
    // characters.
    QTest::newRow("WPA2 key of 63") << none << "lab net" << QString(63, 'k') << 2 << true
                                    << wpa2Block("lab net", QByteArray(63, 'k'));
    QTest::newRow("open network ignores a quote in the key")
        << none << "guest"
        << "a\"b" << 0 << true << QByteArray("network={\n\tssid=\"guest\"\n\tkey_mgmt=NONE\n}");
    // An empty name makes the call return false and also removes any file already there.
    QTest::newRow("empty name deletes the file") << old << ""
                                                 << "secret12" << 2 << false << none;
    // An unknown type returns false and leaves the earlier file as it was; the next row shows that
    // nothing is created when there was no file.
    QTest::newRow("unknown type leaves the file alone") << old << "lab net"
                                                        << "secret12" << 3 << false << old;
    QTest::newRow("type 255") << none << "lab net"
                              << "secret12" << 255 << false << none;
    // Quote, backslash, line feed and tab are refused in the name or the key, and the old file
    // survives each refusal.
    QTest::newRow("quote in the name") << old << "lab\"net"
                                       << "secret12" << 2 << false << old;
    QTest::newRow("backslash in the key") << old << "lab net"
                                          << "secret\\12" << 2 << false << old;
    QTest::newRow("line feed in the name") << old << "lab\nnet"
                                           << "secret12" << 0 << false << old;
    QTest::newRow("tab in a WEP key") << old << "old wep"
                                      << "0123456\t89abc" << 1 << false << old;
    QTest::newRow("WPA2 key of 7") << old << "lab net"
                                   << "secret1" << 2 << false << old;
    QTest::newRow("WPA2 key of 64") << old << "lab net" << QString(64, 'k') << 2 << false << old;
}

void TestWifiConfig::blockWrittenForEachKind()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, essid);
    QFETCH(QString, key);
    QFETCH(int, type);
    QFETCH(bool, written);
    QFETCH(QByteArray, after);
    // A null before means the row starts with no file at all.
    if (!before.isNull())
        QVERIFY(root->write(confPath, before));
    // Every type in the table lies in 0..255, so the cast to unsigned char passes it unchanged,
    // 255 included.
    QCOMPARE(settingsStore->createWifiConfig(essid, key, static_cast<unsigned char>(type)), written);
    QCOMPARE(root->exists(confPath), !after.isNull());
    if (!after.isNull())
        QCOMPARE(root->read(confPath), after);
    // The writer's temporary sibling must be gone whether the call wrote, refused or deleted.
    QVERIFY(!root->exists(confPath + ".tmp"));
    // Writing the configuration runs no tool; restarting the interface is left to the restore.
    QCOMPARE(air->callList(), QStringList());
}

void TestWifiConfig::unwritableFileIsReported()
{
    // The writer's temporary file cannot be made: nothing is written.
    {
        // Scoped to the braces, so the fault is lifted before the second half runs.
        FaultyFiles refusing(FaultyFiles::Open, 0, -1, confPath + ".tmp");
        QVERIFY(!settingsStore->createWifiConfig("lab net", "secret12", 2));
    }
    QVERIFY(!root->exists(confPath));
    QVERIFY(!root->exists(confPath + ".tmp"));

    // A folder where the file should be goes aside, and the file is written.
    QVERIFY(root->mkdir(confPath + "/held"));
    QVERIFY(settingsStore->createWifiConfig("lab net", "secret12", 2));
    QVERIFY(QFileInfo(root->path(confPath)).isFile());
}

void TestWifiConfig::restartReadsAdapterAndLink_data()
{
    QTest::addColumn<QByteArray>("listing");
    QTest::addColumn<QString>("associated"); // empty: ESSID:off/any
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<bool>("adapter");
    QTest::addColumn<bool>("linked");
    // listing(true) includes a wlan0 line and listing(false) does not; "lab2" shows that the
    // associated name must match "lab" exactly.
    QTest::newRow("joined") << FakeWireless::listing(true) << "lab" << restartCalls << true << true;
    QTest::newRow("no wlan0 line") << FakeWireless::listing(false) << "lab" << QStringList{"iwconfig"} << false
                                   << false;
    QTest::newRow("lab2 is not lab") << FakeWireless::listing(true) << "lab2" << restartCalls << true << false;
    QTest::newRow("not associated") << FakeWireless::listing(true) << "" << restartCalls << true << false;
}

void TestWifiConfig::restartReadsAdapterAndLink()
{
    QFETCH(QByteArray, listing);
    QFETCH(QString, associated);
    QFETCH(QStringList, calls);
    QFETCH(bool, adapter);
    QFETCH(bool, linked);
    air->print("iwconfig", listing);
    air->print("iwconfig wlan0", FakeWireless::status(associated));
    settingsStore->setWifiEssid("lab");
    settingsStore->setWifiKey("secret12");
    settingsStore->setWifiAutentication(2);
    // Set to the opposite of the expected value, so the comparisons below pass only if the restore
    // wrote both globals.
    usbWifiDongleMounted = !adapter;
    wifiConnect = !linked;
    // Returns true even when no adapter is found; the outcome is reported through the globals.
    QVERIFY(settingsStore->restorePreviousConfiguration());
    QCOMPARE(air->callList(), calls);
    QCOMPARE(bool(usbWifiDongleMounted), adapter);
    QCOMPARE(bool(wifiConnect), linked);
    // The configuration is rebuilt from the stored name, key and type.
    QCOMPARE(root->read(confPath), wpa2Block("lab", "secret12"));
    // The file on disk is not touched by a resettingsStore->
    QVERIFY(!root->exists("/home/root/user_settings"));
}

void TestWifiConfig::noStoredNetworkOnlyDeletesTheFile()
{
    QVERIFY(root->write(confPath, wpa2Block("lab", "secret12")));
    usbWifiDongleMounted = true;
    wifiConnect = true;
    // With no stored name, the restore removes the file, runs no tool and leaves both globals as
    // they were.
    QVERIFY(settingsStore->restorePreviousConfiguration());
    QVERIFY(!root->exists(confPath));
    QCOMPARE(air->callList(), QStringList());
    QVERIFY(usbWifiDongleMounted);
    QVERIFY(wifiConnect);

    // A stored type the file cannot hold: nothing written, nothing run.
    QVERIFY(root->write(confPath, "kept"));
    settingsStore->setWifiEssid("lab");
    // Type 7 has no block form, so the file is neither rewritten nor deleted.
    settingsStore->setWifiAutentication(7);
    QVERIFY(settingsStore->restorePreviousConfiguration());
    QCOMPARE(root->read(confPath), QByteArray("kept"));
    QCOMPARE(air->callList(), QStringList());
}

void TestWifiConfig::factoryResetRemovesTheConfiguration()
{
    settingsStore->setWifiEssid("lab");
    settingsStore->setWifiKey("secret12");
    settingsStore->setWifiAutentication(2);
    settingsStore->save();
    QVERIFY(root->exists("/home/root/user_settings"));
    QVERIFY(settingsStore->createWifiConfig("lab", "secret12", 2));
    wifiConnect = true;
    usbWifiDongleMounted = true;
    // Removes both the configuration and user_settings, runs no tool, and clears the network held
    // in memory.
    settingsStore->deleteFile();
    QVERIFY(!root->exists(confPath));
    QVERIFY(!root->exists("/home/root/user_settings"));
    QCOMPARE(air->callList(), QStringList());
    // The running link stays up until the interface is restarted.
    QVERIFY(wifiConnect);
    QVERIFY(!settingsStore->isWifiSet());
    QCOMPARE(settingsStore->getWifiAutentication(), uint8_t(0));
    QCOMPARE(settingsStore->getWifiKey(), QString());
}

QTEST_MAIN(TestWifiConfig)
#include "tst_wificonfig.moc"
