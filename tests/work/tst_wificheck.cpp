/*
 * Tests WifiCheck against a fake wireless toolset. FakeWireless is given the output each command
 * prints ("list.out" for the listing, "wlan0.out" for the interface) and an optional "delay", and
 * it records the commands run. linkState is checked as a pure parser. start runs a check in the
 * background that emits finished and writes its result into the shared flags usbWifiDongleMounted
 * and wifiConnect, while probeAtStartup does the same synchronously. Several tests preset those
 * flags to the opposite of the expected result, so a check that writes nothing fails.
 */
#include "fakewireless.h"
#include "testroot.h"
#include "vars.h"
#include "wificheck.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// An interface listing where lo has no wireless extensions and wlan0 is a wireless interface not
// associated with any network.
static const QByteArray listing = "lo        no wireless extensions.\n\n"
                                  "wlan0     IEEE 802.11  ESSID:off/any\n          Mode:Managed\n";
// A listing with no wireless interface at all, which the tests expect to read as no adapter.
static const QByteArray noAdapter = "lo        no wireless extensions.\n\neth0      no wireless extensions.\n";

class TestWifiCheck : public QObject
{
    Q_OBJECT
private slots:
    void linkStateMatchesWholeName_data();
    void linkStateMatchesWholeName();
    void backgroundCheckPublishesResult_data();
    void backgroundCheckPublishesResult();
    void checkDoesNotFreezeTheEventLoop();
    void timeoutKeepsPreviousState();
    void startupProbeBringsInterfaceUp();
    void missingToolsMeanNoAdapter();

private:
    TestRoot root;
};

// The rows use these state codes: 1 is linked to the given ESSID, 0 is not associated (off/any),
// and -1 is undecided, which covers another name, a name differing in case or length, an empty
// configured ESSID and output without an ESSID line.
void TestWifiCheck::linkStateMatchesWholeName_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("essid");
    QTest::addColumn<bool>("firstDecides");
    QTest::addColumn<int>("state");
    QTest::newRow("linked") << "wlan0  IEEE 802.11  ESSID:\"lab\"\n" << "lab" << true << 1;
    QTest::newRow("longer name is another network") << "wlan0  ESSID:\"lab2\"\n" << "lab" << true << -1;
    QTest::newRow("off") << "wlan0  ESSID:off/any\n" << "lab" << true << 0;
    QTest::newRow("case matters") << "wlan0  ESSID:\"LAB\"\n" << "lab" << true << -1;
    QTest::newRow("no network configured") << "wlan0  ESSID:\"lab\"\n" << "" << true << -1;
    // These two rows use the same two lines: with firstDecides the off/any line gives 0, and
    // without it the quoted "lab" line gives 1.
    QTest::newRow("first line decides") << "ESSID:off/any\nESSID:\"lab\"\n" << "lab" << true << 0;
    QTest::newRow("last line decides") << "ESSID:off/any\nESSID:\"lab\"\n" << "lab" << false << 1;
    QTest::newRow("nothing said") << "" << "lab" << false << -1;
}

void TestWifiCheck::linkStateMatchesWholeName()
{
    QFETCH(QString, output);
    QFETCH(QString, essid);
    QFETCH(bool, firstDecides);
    QFETCH(int, state);
    QCOMPARE(WifiCheck::linkState(output, essid, firstDecides), state);
}

void TestWifiCheck::backgroundCheckPublishesResult_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QByteArray>("wlan0");
    QTest::addColumn<QString>("essid");
    QTest::addColumn<bool>("adapter");
    QTest::addColumn<bool>("linked");
    QTest::newRow("linked") << listing << QByteArray("wlan0 ESSID:\"lab\"\n") << "lab" << true << true;
    QTest::newRow("other network") << listing << QByteArray("wlan0 ESSID:\"lab2\"\n") << "lab" << true << false;
    QTest::newRow("not associated") << listing << QByteArray("wlan0 ESSID:off/any\n") << "lab" << true << false;
    QTest::newRow("no adapter") << noAdapter << QByteArray("") << "lab" << false << false;
    QTest::newRow("no network set") << listing << QByteArray("wlan0 ESSID:\"lab\"\n") << "" << true << false;
}

void TestWifiCheck::backgroundCheckPublishesResult()
{
    QFETCH(QByteArray, list);
    QFETCH(QByteArray, wlan0);
    QFETCH(QString, essid);
    QFETCH(bool, adapter);
    QFETCH(bool, linked);
    FakeWireless fake;
    fake.set("list.out", list);
    fake.set("wlan0.out", wlan0);
    // Preset to the opposite of the expected values, so the comparisons at the end only pass if
    // the check wrote them.
    usbWifiDongleMounted = !adapter;
    wifiConnect = !linked;
    WifiCheck check;
    QSignalSpy done(&check, &WifiCheck::finished);
    QVERIFY(check.start(essid));
    QVERIFY(check.isRunning());
    // A second start while one check runs must be refused.
    QVERIFY(!check.start(essid));
    QVERIFY(done.wait(20000));
    QVERIFY(!check.isRunning());
    QCOMPARE(bool(usbWifiDongleMounted), adapter);
    QCOMPARE(bool(wifiConnect), linked);
}

void TestWifiCheck::checkDoesNotFreezeTheEventLoop()
{
    FakeWireless fake;
    fake.set("list.out", listing);
    fake.set("wlan0.out", "wlan0 ESSID:\"lab\"\n");
    // The delayed answer keeps the check running long enough for the ticks below to see it.
    fake.set("delay", "1");
    WifiCheck check;
    QSignalSpy done(&check, &WifiCheck::finished);
    // Ticks counted while the check runs: a frozen loop would count none.
    int ticks = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, [&] {
        if (check.isRunning())
            ++ticks;
    });
    tick.start(100);
    check.start("lab");
    QVERIFY(done.wait(20000));
    QVERIFY2(ticks >= 1, qPrintable(QString::number(ticks)));
    QVERIFY(wifiConnect);
}

void TestWifiCheck::timeoutKeepsPreviousState()
{
    FakeWireless fake;
    fake.set("list.out", listing);
    fake.set("wlan0.out", "wlan0 ESSID:off/any\n");
    // The answer would come long after the 500 ms command timeout; had it come, its off/any line
    // would have cleared wifiConnect, so both flags staying true shows that a timed-out check
    // changes nothing.
    fake.set("delay", "60");
    usbWifiDongleMounted = true;
    wifiConnect = true;
    WifiCheck check;
    check.setCommandTimeout(500);
    QSignalSpy done(&check, &WifiCheck::finished);
    QElapsedTimer t;
    t.start();
    check.start("lab");
    QVERIFY(done.wait(30000));
    QVERIFY(t.elapsed() < 30000); // long before the commands would have answered
    QVERIFY(usbWifiDongleMounted);
    QVERIFY(wifiConnect);
    QVERIFY(!check.isRunning());
}

void TestWifiCheck::startupProbeBringsInterfaceUp()
{
    FakeWireless fake;
    fake.set("list.out", listing);
    // Off/any comes before the "lab" line; the probe must end linked and run exactly the listing,
    // ifup wlan0 and the interface query, in that order.
    fake.set("wlan0.out", "wlan0 ESSID:off/any\nwlan0 ESSID:\"lab\"\n");
    WifiCheck::probeAtStartup("lab");
    QVERIFY(usbWifiDongleMounted);
    QVERIFY(wifiConnect);
    QCOMPARE(fake.calls(), QByteArray("iwconfig\nifup wlan0\niwconfig wlan0\n"));

    // Without a wireless interface the probe stops after the listing: there is no ifup, and both
    // flags end false.
    fake.set("list.out", noAdapter);
    fake.clearCalls();
    WifiCheck::probeAtStartup("lab");
    QVERIFY(!usbWifiDongleMounted);
    QVERIFY(!wifiConnect);
    QCOMPARE(fake.calls(), QByteArray("iwconfig\n"));
}

void TestWifiCheck::missingToolsMeanNoAdapter()
{
    // An empty directory as PATH leaves no wireless tools to run; the old PATH is restored at the
    // end.
    const QByteArray oldPath = qgetenv("PATH");
    QTemporaryDir empty;
    qputenv("PATH", empty.path().toLocal8Bit());
    usbWifiDongleMounted = true;
    wifiConnect = true;
    WifiCheck::probeAtStartup("lab");
    QVERIFY(!usbWifiDongleMounted);
    QVERIFY(!wifiConnect);
    usbWifiDongleMounted = true;
    WifiCheck check;
    QSignalSpy done(&check, &WifiCheck::finished);
    check.start("lab");
    // finished may already have been emitted inside start, so a count of 1 is accepted without
    // waiting.
    QVERIFY(done.count() == 1 || done.wait(20000));
    QVERIFY(!usbWifiDongleMounted);
    qputenv("PATH", oldPath);
}

QTEST_MAIN(TestWifiCheck)
#include "tst_wificheck.moc"
