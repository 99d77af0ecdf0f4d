// The Wi-Fi manager screen under the offscreen platform (and once under Xvfb for
// its screenshots): the scan read per cell and listed by signal strength, paging,
// the key rules, a connection that joins or fails, the stored network's key, the
// information panel, forgetting the network and a language change. Scripts first
// on PATH play the wireless tools; the on-screen keyboard and the messages are
// answered as a person would.

#include "clickablelabel.h"
#include "fakewireless.h"
#include "faultyfiles.h"
#include "modalwatch.h"
#include "remoteclient.h"
#include "screenprobe.h"
#include "tcpthreadcommunication.h"
#include "testroot.h"
#include "translationfiles.h"
#include "translator.h"
#include "usersettings.h"
#include "vars.h"
#include "wifimanager.h"
#include "xvfbscreens.h"

#include <QBuffer>
#include <QDataStream>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>
#include <ctime>
#include <memory>
#include <sys/socket.h>

namespace
{
// Builds WiFiManager windows against scripted wireless tools and checks them through widget object
// names, the global settings object and the globals usbWifiDongleMounted, wifiConnect and
// enableScreenSaver. init gives each test a fresh root, no stored network, an adapter and no link;
// cleanup closes every window before dropping the fakes. open sets the scan output and waits until
// the list reaches a count. pick, typeKey and connectAndWait then drive a join through a row, the
// keyboard dialog and the OK button, with ModalWatch answering each dialog as it appears.
// parseScan is also called directly on hand-built scan text.
const QString confPath = "/home/root/wifi.conf";
// One restart as the fake tools record it; attempts and restores are compared against one or more
// copies of this list.
const QStringList restartCalls{"iwconfig", "ifdown wlan0", "ifup wlan0", "iwconfig wlan0"};
// Matched with contains() against a row's style sheet to find the stored network's row.
const QString green = "background-color: rgb(88, 186, 72);";
// Text of the message shown when an attempt does not end linked; windowsShowing counts its
// windows.
const QString failedText = "Connessione non riuscita verificare le password e riprovare.";
// Shown both when a join cannot be saved and when forgetting cannot be saved.
const QString notSavedText = "The settings could not be saved.";
// Long enough for any attempt on a loaded machine; the tools here answer at once.
const int attemptWaitMs = 30000;

QByteArray wpa2Block(const QByteArray &essid, const QByteArray &key)
{
    return "network={\n\tssid=\"" + essid + "\"\n\tpsk=\"" + key + "\"\n}";
}

// Same layout that the configuration tests expect for type 1.
QByteArray wepBlock(const QByteArray &essid, const QByteArray &key)
{
    return "network={\n\tssid=\"" + essid + "\"\n\tkey_mgmt=NONE\n\twep_key0=\"" + key + "\"\n\twep_tx_keyidx=0\n}";
}

QByteArray openBlock(const QByteArray &essid)
{
    return "network={\n\tssid=\"" + essid + "\"\n\tkey_mgmt=NONE\n}";
}

// The user settings file as it must be with factory preferences and this network.
QByteArray settingsFile(const QString &essid, quint8 type, const QString &key)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    // Pinning the stream version pins the encoding that the byte-for-byte comparison relies on.
    out.setVersion(QDataStream::Qt_5_6);
    out << QString("inglese_en") << qint32(30) << quint8(50) << quint8(1) << quint8(1) << quint8(1);
    // Fields follow the order UserSettings::save writes them; changing that order or a field's
    // type breaks every comparison using this helper.
    out << essid << type << key << false;
    out << qint32(0) << qint32(0) << qint32(0) << qint32(0) << false << false << false;
    return data;
}

// Sets only the global object in memory; no file is written, and several tests check that
// user_settings stays absent.
void storeNetwork(const QString &essid, uint8_t type, const QString &key)
{
    settings->setWifiEssid(essid);
    settings->setWifiAutentication(type);
    settings->setWifiKey(key);
}

ClickableLabel *row(QWidget *w, int k)
{
    // k counts from 0 while the rows are named from 1: k = 0 finds "step_1".
    return w->findChild<ClickableLabel *>(QString("step_%1").arg(k + 1));
}

QStringList rowTexts(QWidget *w)
{
    QStringList texts;
    // At most four rows exist; hidden ones are skipped, so a short list yields fewer texts.
    for (int k = 0; k < 4; ++k)
        if (row(w, k)->isVisibleTo(w))
            texts << row(w, k)->text();
    return texts;
}

bool shown(QWidget *w, const char *name)
{
    // isVisibleTo(w) judges visibility relative to w, so it does not depend on the window being
    // mapped by the platform.
    return w->findChild<QWidget *>(name)->isVisibleTo(w);
}

QString labelText(QWidget *w, const char *name)
{
    return w->findChild<QLabel *>(name)->text();
}
} // namespace

class TestWiFiManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void scanReadsEachCell_data();
    void scanReadsEachCell();
    void listSortedByLevelStoredGreen();
    void shorterScanMovesThePageBack();
    void keyRules_data();
    void keyRules();
    void joiningStoresTheNetwork();
    void failedAttemptRestoresThePreviousNetwork();
    void joinedButNotStoredIsAFailedAttempt();
    void storedNetworkKeepsItsKey();
    void attemptIgnoresTapsAndKeepsTheLoopRunning();
    void hungToolIsKilledAtItsLimit();
    void informationPanel_data();
    void informationPanel();
    void forgetDeletesTheConfigurationAndSaves();
    void forgetNotStoredSaysSo();
    void screenSaverHeldWhileOpen();
    void languageChangeRetranslates();
    void screensUnderXvfb();

private:
    // Waits up to 20 s for the list to reach `networks` entries; on timeout it only warns and
    // returns the window, leaving the test's own comparisons to report the mismatch.
    WiFiManager *open(const QString &scanFixture, int networks);
    // Taps the row showing `essid` on the current page.
    void pick(WiFiManager *w, const QString &essid);
    // Taps the key field and types `key` on the on-screen keyboard.
    void typeKey(WiFiManager *w, const QString &key);
    // Taps OK and waits for the attempt to end, answering the success message.
    void connectAndWait(WiFiManager *w);
    // Runs only on an X display; screensUnderXvfb reruns itself in a child process to get one.
    void takeScreens();

    std::unique_ptr<TestRoot> root;
    std::unique_ptr<FakeWireless> air;
};

void TestWiFiManager::init()
{
    root = std::make_unique<TestRoot>();
    QVERIFY(root->mkdir("/home/root"));
    air = std::make_unique<FakeWireless>(root->path(confPath));
    // The global settings object outlives each test, so its network is cleared here.
    storeNetwork(QString(), 0, QString());
    usbWifiDongleMounted = true;
    wifiConnect = false;
    // Set to true so screenSaverHeldWhileOpen can see the window switch it off.
    enableScreenSaver = true;
}

void TestWiFiManager::cleanup()
{
    // Windows go first, while the fake tools and the root they may still use exist.
    deleteAllWindows();
    air.reset();
    root.reset();
}

WiFiManager *TestWiFiManager::open(const QString &scanFixture, int networks)
{
    // The scan output must be in place before the window is built, because the first recorded call
    // is the scan.
    air->printFixture("iwlist", scanFixture);
    auto *w = new WiFiManager(nullptr);
    // Closing the window destroys it, which screenSaverHeldWhileOpen observes through a QPointer.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    if (!QTest::qWaitFor([&] { return w->networks().size() == networks; }, 20000))
        qWarning() << "scan not listed:" << w->networks();
    return w;
}

void TestWiFiManager::pick(WiFiManager *w, const QString &essid)
{
    // Only rows on the current page are searched, so a network further down must be paged to
    // first.
    for (int k = 0; k < 4; ++k)
        if (row(w, k)->isVisibleTo(w) && row(w, k)->text() == essid) {
            QTest::mouseClick(row(w, k), Qt::LeftButton);
            return;
        }
    QFAIL(qPrintable("no row shows " + essid));
}

void TestWiFiManager::typeKey(WiFiManager *w, const QString &key)
{
    // Installed before the tap, so the keyboard dialog is filled and confirmed as soon as it
    // opens.
    ModalWatch keyboard("DisplayKeyboard", [key](QWidget *d) {
        d->findChild<QTextEdit *>("textEdit")->setPlainText(key);
        clickChild(d, "pushButton_5");
    });
    QTest::mouseClick(w->findChild<QWidget *>("wifikey"), Qt::LeftButton);
    QVERIFY(keyboard.seen());
}

void TestWiFiManager::connectAndWait(WiFiManager *w)
{
    // Answers only the success message; other messages stay open for windowsShowing to count.
    ModalWatch success("DialogMessage", [](QWidget *d) { clickChild(d, "pushButton_4"); });
    w->findChild<QPushButton *>("pushButton_5")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!w->attemptRunning(), attemptWaitMs);
}

// One cell at a time: name as broadcast, security from the key and WPA lines,
// level from the whole number after "Signal level=".
void TestWiFiManager::scanReadsEachCell_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("essid");
    QTest::addColumn<int>("security");
    QTest::addColumn<int>("level");
    // The cell header; each "Cell" line opens a new cell.
    const QString head = "          Cell 01 - Address: 02:11:22:33:44:01\n";
    // From these rows, -45 dBm or more gives level 4 and anything lower gives 3: -45 → 4, -46 → 3,
    // -100 → 3. A level that is not a whole dBm number, or no level line, gives 0.
    QTest::newRow("open, -38 dBm") << head + "  Quality=70/70  Signal level=-38 dBm\n  Encryption key:off\n"
                                             "  ESSID:\"lab\"\n"
                                   << "lab" << 0 << 4;
    QTest::newRow("-45 dBm is excellent") << head + "  Signal level=-45 dBm\n  ESSID:\"lab\"\n"
                                          << "lab" << 0 << 4;
    QTest::newRow("-46 dBm is good") << head + "  Signal level=-46 dBm\n  ESSID:\"lab\"\n"
                                     << "lab" << 0 << 3;
    QTest::newRow("-100 dBm is good") << head + "  Signal level=-100 dBm\n  ESSID:\"lab\"\n"
                                      << "lab" << 0 << 3;
    QTest::newRow("70/100 is no number") << head + "  Quality:70/100  Signal level=70/100\n  ESSID:\"lab\"\n"
                                         << "lab" << 0 << 0;
    // Security from the rows: key off → 0, key on with no WPA line → 1, any WPA line → 2. "WPA"
    // inside a name does not count.
    QTest::newRow("no level line") << head + "  Encryption key:on\n  ESSID:\"lab\"\n"
                                   << "lab" << 1 << 0;
    QTest::newRow("WEP: key on, no WPA line") << head + "  Encryption key:on\n  ESSID:\"lab\"\n  Mode:Master\n"
                                              << "lab" << 1 << 0;
    QTest::newRow("WPA only") << head + "  Encryption key:on\n  ESSID:\"lab\"\n  IE: WPA Version 1\n"
                              << "lab" << 2 << 0;
    QTest::newRow("WPA2") << head + "  Encryption key:on\n  ESSID:\"lab\"\n  IE: IEEE 802.11i/WPA2 Version 1\n"
                          << "lab" << 2 << 0;
    QTest::newRow("WPA in the name of an open network") << head + "  Encryption key:off\n  ESSID:\"WPA2 lab\"\n"
                                                        << "WPA2 lab" << 0 << 0;
    QTest::newRow("double spaces kept") << head + "  ESSID:\"lab   two  \"\n"
                                        << "lab   two  " << 0 << 0;
    QTest::newRow("the word Cell in the name") << head + "  ESSID:\"Cell 5\"\n  Signal level=-60 dBm\n"
                                               << "Cell 5" << 0 << 3;
    QTest::newRow("hidden name") << head + "  Encryption key:on\n  ESSID:\"\"\n"
                                 << "" << 1 << 0;
    QTest::newRow("UTF-8 name") << head + QString::fromUtf8("  ESSID:\"caffè\"\n") << QString::fromUtf8("caffè") << 0
                                << 0;
}

void TestWiFiManager::scanReadsEachCell()
{
    QFETCH(QString, cell);
    QFETCH(QString, essid);
    QFETCH(int, security);
    QFETCH(int, level);
    // Between two other cells, so that nothing leaks from one cell to the next.
    const QString before = "          Cell 09 - Address: 02:11:22:33:44:09\n  Signal level=-20 dBm\n"
                           "  Encryption key:on\n  ESSID:\"before\"\n  IE: WPA Version 1\n";
    // A bare cell with only a name, which must come out 0 and 0.
    const QString after = "          Cell 10 - Address: 02:11:22:33:44:10\n  ESSID:\"after\"\n";
    // The "Scan completed" header is not a cell; the count of 3 checks that it adds none.
    const auto cells = WiFiManager::parseScan("wlan0     Scan completed :\n" + before + cell + after);
    QCOMPARE(cells.size(), size_t(3));
    QCOMPARE(cells[0].essid, QString("before"));
    QCOMPARE(int(cells[0].security), 2);
    QCOMPARE(int(cells[0].level), 4);
    QCOMPARE(cells[1].essid, essid);
    QCOMPARE(int(cells[1].security), security);
    QCOMPARE(int(cells[1].level), level);
    QCOMPARE(cells[2].essid, QString("after"));
    QCOMPARE(int(cells[2].security), 0);
    QCOMPARE(int(cells[2].level), 0);
}

void TestWiFiManager::listSortedByLevelStoredGreen()
{
    storeNetwork("office", 2, "officepass");
    WiFiManager *w = open("scan_mixed.txt", 6);
    // The window's first tool call is the scan of wlan0.
    QCOMPARE(air->callList().value(0), QString("iwlist wlan0 scanning"));
    // Level 4 in scan order, then 3, then 0; each keeps its own security.
    const QStringList order{"old  wep", "office", "guest open", "Cell 7 lab", "lab net", ""};
    // Expected security and level per position in order.
    const QList<int> security{1, 2, 0, 2, 2, 2};
    const QList<int> level{4, 4, 3, 3, 0, 0};
    QCOMPARE(w->networks(), order);
    for (int i = 0; i < order.size(); ++i) {
        QCOMPARE(int(w->securityAt(i)), security[i]);
        QCOMPARE(int(w->levelAt(i)), level[i]);
    }
    QCOMPARE(rowTexts(w), order.mid(0, 4));
    for (int k = 0; k < 4; ++k)
        QCOMPARE(row(w, k)->styleSheet().contains(green), k == 1);

    QPushButton *down = w->findChild<QPushButton *>("pushButton_2");
    QPushButton *up = w->findChild<QPushButton *>("pushButton_3");
    // Six networks in four rows put the last page at 6 - 4 = 2; the third and fourth presses
    // change nothing.
    for (int press = 0; press < 4; ++press)
        down->click();
    QCOMPARE(w->firstShown(), 2);
    QCOMPARE(rowTexts(w), order.mid(2, 4));
    QVERIFY(!row(w, 0)->styleSheet().contains(green));
    // The first up press moves the page to 1, the second to 0, and the third stays at 0.
    for (int press = 0; press < 3; ++press)
        up->click();
    QCOMPARE(w->firstShown(), 0);
    QCOMPARE(rowTexts(w), order.mid(0, 4));
}

void TestWiFiManager::shorterScanMovesThePageBack()
{
    WiFiManager *w = open("scan_mixed.txt", 6);
    w->findChild<QPushButton *>("pushButton_2")->click();
    w->findChild<QPushButton *>("pushButton_2")->click();
    QCOMPARE(w->firstShown(), 2);
    // Into the password panel and back: the list is scanned again at once.
    air->printFixture("iwlist", "scan_one.txt");
    pick(w, "lab net");
    QVERIFY(shown(w, "groupBox"));
    w->findChild<QPushButton *>("settingvaluehide")->click();
    QVERIFY(!shown(w, "groupBox"));
    QTRY_COMPARE_WITH_TIMEOUT(w->networks(), QStringList{"lab net"}, 20000);
    // With one network the old page 2 cannot hold, so the page returns to 0.
    QCOMPARE(w->firstShown(), 0);
    QCOMPARE(rowTexts(w), QStringList{"lab net"});
}

void TestWiFiManager::keyRules_data()
{
    QTest::addColumn<QString>("essid");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("block"); // null: refused, nothing written
    QTest::addColumn<QString>("message");  // the refusal
    const QByteArray none;
    // Length refusals: a WPA2 key needs more than 7 characters and a WEP key more than 12.
    const QString wpa2Short = "La password deve avere una lunghezza maggiore di 7 caratteri";
    const QString wepShort = "La password deve avere una lunghezza maggiore di 12 caratteri";
    // Shown when the configuration writer refuses the key, for example 64 characters or a quote.
    const QString notWritten = "Il sistema non riesce a connettersi provare a riavviare la macchina e riprovare.";
    QTest::newRow("WPA2 7 refused") << "lab net"
                                    << "secret1" << none << wpa2Short;
    QTest::newRow("WPA2 8 taken") << "lab net"
                                  << "secret12" << wpa2Block("lab net", "secret12") << QString();
    QTest::newRow("WPA2 63 taken") << "lab net" << QString(63, 'k') << wpa2Block("lab net", QByteArray(63, 'k'))
                                   << QString();
    QTest::newRow("WPA2 64 refused") << "lab net" << QString(64, 'k') << none << notWritten;
    QTest::newRow("WPA2 key with a quote refused") << "lab net"
                                                   << "secret\"12" << none << notWritten;
    QTest::newRow("WEP 12 refused") << "old wep"
                                    << "0123456789ab" << none << wepShort;
    QTest::newRow("WEP 13 taken") << "old wep"
                                  << "0123456789abc" << wepBlock("old wep", "0123456789abc") << QString();
    QTest::newRow("open needs none") << "guest open" << QString() << openBlock("guest open") << QString();
}

void TestWiFiManager::keyRules()
{
    QFETCH(QString, essid);
    QFETCH(QString, key);
    QFETCH(QByteArray, block);
    QFETCH(QString, message);
    if (!block.isNull())
        air->accept(block, essid);
    WiFiManager *w = open("scan_keys.txt", 3);
    pick(w, essid);
    QCOMPARE(labelText(w, "label_3"), essid);
    // The key field is hidden for the open network, whose row has an empty key.
    QCOMPARE(shown(w, "wifikey"), !key.isEmpty());
    if (!key.isEmpty())
        typeKey(w, key);
    // One asterisk per typed character: "secret12" shows eight, and an open network shows none.
    QCOMPARE(labelText(w, "wifikey"), QString(key.size(), '*'));
    // Cleared so restarts() holds only this attempt's calls.
    air->clearCalls();
    connectAndWait(w);
    if (block.isNull()) {
        QCOMPARE(windowsShowing(message), 1);
        // Nothing stored, so the restore has nothing to restart.
        QCOMPARE(air->restarts(), QStringList());
        QVERIFY(!root->exists(confPath));
        QVERIFY(!settings->isWifiSet());
        QVERIFY(!wifiConnect);
    } else {
        QCOMPARE(root->read(confPath), block);
        QCOMPARE(air->restarts(), restartCalls);
        QVERIFY(wifiConnect);
        QCOMPARE(settings->getWifiEssid(), essid);
        QCOMPARE(settings->getWifiKey(), key);
    }
    // Back on the list, rescanned, with the panels down and the key forgotten.
    QVERIFY(!shown(w, "groupBox"));
    QVERIFY(!shown(w, "groupBox_2"));
    QCOMPARE(labelText(w, "wifikey"), QString());
    // Closing the panels triggers a new scan.
    QTRY_VERIFY_WITH_TIMEOUT(air->callList().contains("iwlist wlan0 scanning"), 20000);
}

void TestWiFiManager::joiningStoresTheNetwork()
{
    // The remote command server waits for the link, as the machine's does.
    setSerialNumber("FWYGXEZZBLP");
    // A free port, so the server does not collide with another process.
    const uint16_t port = freeLocalPort(SOCK_STREAM);
    TCPThreadCommunication server(port, -1);
    server.start();
    air->accept(wpa2Block("lab net", "secret12"), "lab net");
    WiFiManager *w = open("scan_keys.txt", 3);
    // Before the link is up, the server's port stays closed.
    QVERIFY(!tcpPortOpen(port));
    pick(w, "lab net");
    typeKey(w, "secret12");
    air->clearCalls();
    int successMessages = 0;
    // The callback runs while the success message is on screen, so everything checked inside
    // already holds when the message appears.
    ModalWatch success("DialogMessage", [&](QWidget *d) {
        ++successMessages;
        QVERIFY(windowsShowing("Connessione eseguita con successo") >= 1);
        // Stored before the message says so.
        QCOMPARE(root->read("/home/root/user_settings"), settingsFile("lab net", 2, "secret12"));
        // The link is up: the server opens and answers while the message is on screen.
        QElapsedTimer linkUp;
        linkUp.start();
        RemoteClient client;
        QVERIFY(client.connectTo(port, 30000));
        // Raw bytes are compared as given, so any change in the reply's framing shows up here.
        QCOMPARE(client.request(QByteArray::fromHex("01"), 30000), QByteArray::fromHex("017F"));
        qInfo() << "ping answered" << linkUp.elapsed() << "ms after the link came up";
        clickChild(d, "pushButton_4");
    });
    w->findChild<QPushButton *>("pushButton_5")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!w->attemptRunning(), attemptWaitMs);
    // Exactly one success message per attempt.
    QCOMPARE(successMessages, 1);
    QCOMPARE(air->restarts(), restartCalls);
    QCOMPARE(root->read(confPath), wpa2Block("lab net", "secret12"));
    QCOMPARE(root->read("/home/root/user_settings"), settingsFile("lab net", 2, "secret12"));
    QVERIFY(usbWifiDongleMounted);
    QVERIFY(wifiConnect);
    // The list is scanned again and shows the network green.
    QTRY_VERIFY_WITH_TIMEOUT(row(w, 0)->styleSheet().contains(green), 20000);
}

void TestWiFiManager::failedAttemptRestoresThePreviousNetwork()
{
    storeNetwork("old wep", 1, "0123456789abc");
    QVERIFY(settings->createWifiConfig("old wep", "0123456789abc", 1));
    // Only the old network is accepted, so "wrongpass" for "lab net" fails and the restore links
    // back.
    air->accept(wepBlock("old wep", "0123456789abc"), "old wep");
    WiFiManager *w = open("scan_keys.txt", 3);
    pick(w, "lab net");
    typeKey(w, "wrongpass");
    air->clearCalls();
    connectAndWait(w);
    QCOMPARE(windowsShowing(failedText), 1);
    // The attempt's restart, then one restart with the stored network.
    QCOMPARE(air->restarts(), restartCalls + restartCalls);
    QCOMPARE(root->read(confPath), wepBlock("old wep", "0123456789abc"));
    QVERIFY(wifiConnect);
    QCOMPARE(settings->getWifiEssid(), QString("old wep"));
    QCOMPARE(settings->getWifiKey(), QString("0123456789abc"));
    QVERIFY(!root->exists("/home/root/user_settings"));

    // Without an adapter the attempt stops after the listing, and so does the restore.
    air->print("iwconfig", FakeWireless::listing(false));
    air->clearCalls();
    // After the failed attempt the window is back on the list, so the same window is used again.
    pick(w, "lab net");
    typeKey(w, "secret12");
    connectAndWait(w);
    QCOMPARE(windowsShowing("Verificare la presenza dell'adattatore WiFi"), 1);
    // The extra parentheses keep the braced list's comma from splitting the macro arguments.
    QCOMPARE(air->restarts(), (QStringList{"iwconfig", "iwconfig"}));
    QVERIFY(!usbWifiDongleMounted);
    QVERIFY(!wifiConnect);
    QCOMPARE(root->read(confPath), wepBlock("old wep", "0123456789abc"));
}

// The network is joined, but the settings cannot be written: a failed attempt.
// The stored network comes back in memory and in the configuration file, as
// the user settings file still has it, and the message says what went wrong.
void TestWiFiManager::joinedButNotStoredIsAFailedAttempt()
{
    storeNetwork("old wep", 1, "0123456789abc");
    QVERIFY(settings->save());
    QVERIFY(settings->createWifiConfig("old wep", "0123456789abc", 1));
    const QByteArray stored = root->read("/home/root/user_settings");
    air->accept(wpa2Block("lab net", "secret12"), "lab net");
    // Both networks are accepted, so the attempt links and the restore links back.
    air->accept(wepBlock("old wep", "0123456789abc"), "old wep");
    WiFiManager *w = open("scan_keys.txt", 3);
    pick(w, "lab net");
    typeKey(w, "secret12");
    air->clearCalls();
    {
        // wifi.conf goes through, user_settings does not, the restored wifi.conf does
        FaultyFiles faults(FaultyFiles::Rename, 1, 1);
        int successMessages = 0;
        ModalWatch success("DialogMessage", [&](QWidget *d) {
            ++successMessages;
            clickChild(d, "pushButton_4");
        });
        w->findChild<QPushButton *>("pushButton_5")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!w->attemptRunning(), attemptWaitMs);
        // Exactly one rename failed while the fault was in place.
        QCOMPARE(faults.failures(), 1);
        QCOMPARE(successMessages, 0);
    }
    QCOMPARE(windowsShowing(notSavedText), 1);
    // Only the message about saving is shown, not the generic connect failure.
    QCOMPARE(windowsShowing("Il sistema non riesce a connettersi"), 0);
    // The attempt's restart, then one with the stored network.
    QCOMPARE(air->restarts(), restartCalls + restartCalls);
    QCOMPARE(root->read(confPath), wepBlock("old wep", "0123456789abc"));
    // user_settings is unchanged byte for byte.
    QCOMPARE(root->read("/home/root/user_settings"), stored);
    QCOMPARE(settings->getWifiEssid(), QString("old wep"));
    QCOMPARE(settings->getWifiKey(), QString("0123456789abc"));
    QCOMPARE(int(settings->getWifiAutentication()), 1);
    QVERIFY(wifiConnect);
}

void TestWiFiManager::storedNetworkKeepsItsKey()
{
    storeNetwork("lab net", 2, "secret12");
    air->accept(wpa2Block("lab net", "secret12"), "lab net");
    WiFiManager *w = open("scan_keys.txt", 3);
    QVERIFY(row(w, 0)->styleSheet().contains(green));
    pick(w, "lab net");
    // Nine asterisks for an eight-character stored key, so this mask does not follow the key's
    // length.
    QCOMPARE(labelText(w, "wifikey"), QString("*********"));
    connectAndWait(w);
    QCOMPARE(windowsShowing(failedText), 0);
    QCOMPARE(root->read(confPath), wpa2Block("lab net", "secret12"));
    QVERIFY(wifiConnect);
    QCOMPARE(settings->getWifiKey(), QString("secret12"));

    // A key typed over it is the one used.
    air->accept(wpa2Block("lab net", "newsecret"), "lab net");
    pick(w, "lab net");
    typeKey(w, "newsecret");
    connectAndWait(w);
    QCOMPARE(root->read(confPath), wpa2Block("lab net", "newsecret"));
    QCOMPARE(settings->getWifiKey(), QString("newsecret"));
}

void TestWiFiManager::attemptIgnoresTapsAndKeepsTheLoopRunning()
{
    air->accept(wpa2Block("lab net", "secret12"), "lab net");
    WiFiManager *w = open("scan_keys.txt", 3);
    pick(w, "lab net");
    typeKey(w, "secret12");
    air->clearCalls();
    // ifup does not return until released, which holds the attempt midway.
    air->hold("ifup");
    ModalWatch success("DialogMessage", [](QWidget *d) { clickChild(d, "pushButton_4"); });
    QPushButton *ok = w->findChild<QPushButton *>("pushButton_5");
    ok->click();
    QTRY_VERIFY_WITH_TIMEOUT(air->callList().contains("ifup wlan0"), 20000);
    QVERIFY(w->attemptRunning());
    // groupBox_2 is up while the attempt runs and goes down once it ends.
    QVERIFY(shown(w, "groupBox_2"));
    // Every tap waits for the end of the attempt.
    ok->click();
    for (const char *name : {"pushButton_4", "pushButton_2", "pushButton_8", "settingvaluehide"})
        w->findChild<QPushButton *>(name)->click();
    QTest::mouseClick(row(w, 1), Qt::LeftButton);
    QVERIFY(!shown(w, "groupBox_3"));
    QVERIFY(w->isVisible());
    // The event loop goes on meanwhile: a timer of the test still fires.
    bool ticked = false;
    // A timer firing during the attempt shows the event loop is still running.
    QTimer::singleShot(50, [&] { ticked = true; });
    QTRY_VERIFY(ticked);
    QVERIFY(w->attemptRunning());
    air->release("ifup");
    QTRY_VERIFY_WITH_TIMEOUT(!w->attemptRunning(), attemptWaitMs);
    // One restart only, although OK was pressed twice.
    QCOMPARE(air->restarts(), restartCalls);
    QVERIFY(wifiConnect);
    QVERIFY(!shown(w, "groupBox_2"));
}

void TestWiFiManager::hungToolIsKilledAtItsLimit()
{
    air->accept(wpa2Block("lab net", "secret12"), "lab net");
    WiFiManager *w = open("scan_keys.txt", 3);
    w->setToolLimit(4000); // far beyond what the other tools here take
    pick(w, "lab net");
    typeKey(w, "secret12");
    air->clearCalls();
    air->hold("ifup");
    // "ifup" never answers: it is killed and the attempt goes on to its end.
    connectAndWait(w);
    QCOMPARE(air->restarts(), restartCalls);
    QCOMPARE(windowsShowing(failedText), 1);
    QVERIFY(!wifiConnect);
    QVERIFY(!settings->isWifiSet());
}

void TestWiFiManager::informationPanel_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QString>("essid");
    QTest::addColumn<QString>("text");
    // The level word comes from the scan: "lab net" is excellent, "old wep" and "guest open" are
    // good, and a name missing from the scan leaves it empty.
    QTest::newRow("WPA2, connected, excellent")
        << 2 << true << "lab net"
        << "ESSID: lab net\nAUTENTICATION TYPE: WPA2\nCONNECTED: YES\nSIGNAL LEVEL: EXCELLENT\n";
    QTest::newRow("WEP, not connected, good")
        << 1 << false << "old wep"
        << "ESSID: old wep\nAUTENTICATION TYPE: WEP\nCONNECTED: NO\nSIGNAL LEVEL: GOOD\n";
    // For type 0 the panel prints "NESSUNA" as the authentication type.
    QTest::newRow("open") << 0 << true << "guest open"
                          << "ESSID: guest open\nAUTENTICATION TYPE: NESSUNA\nCONNECTED: YES\nSIGNAL LEVEL: GOOD\n";
    QTest::newRow("out of range") << 2 << false << "far away"
                                  << "ESSID: far away\nAUTENTICATION TYPE: WPA2\nCONNECTED: NO\nSIGNAL LEVEL: \n";
    // Markup in a name is shown literally, because the label uses plain text.
    QTest::newRow("name read as text") << 2 << false << "<b>x</b>"
                                       << "ESSID: <b>x</b>\nAUTENTICATION TYPE: WPA2\nCONNECTED: NO\nSIGNAL LEVEL: \n";
}

void TestWiFiManager::informationPanel()
{
    QFETCH(int, type);
    QFETCH(bool, connected);
    QFETCH(QString, essid);
    QFETCH(QString, text);
    // The key plays no part in the panel text.
    storeNetwork(essid, uint8_t(type), "0123456789abc");
    wifiConnect = connected;
    WiFiManager *w = open("scan_keys.txt", 3);
    w->findChild<QPushButton *>("pushButton_8")->click();
    QVERIFY(shown(w, "groupBox_3"));
    QCOMPARE(labelText(w, "label_5"), text);
    QCOMPARE(w->findChild<QLabel *>("label_5")->textFormat(), Qt::PlainText);
    // A tap on the dimmer closes it.
    QTest::mouseClick(w->findChild<QWidget *>("label_28"), Qt::LeftButton);
    QVERIFY(!shown(w, "groupBox_3"));
}

void TestWiFiManager::forgetDeletesTheConfigurationAndSaves()
{
    storeNetwork("lab net", 2, "secret12");
    settings->save();
    QVERIFY(settings->createWifiConfig("lab net", "secret12", 2));
    wifiConnect = true;
    WiFiManager *w = open("scan_keys.txt", 3);
    w->findChild<QPushButton *>("pushButton_8")->click();
    air->clearCalls();

    // Answering no keeps everything.
    answerNextQuestion(false);
    w->findChild<QPushButton *>("settingvaluehide_2")->click();
    QVERIFY(root->exists(confPath));
    QCOMPARE(settings->getWifiEssid(), QString("lab net"));

    answerNextQuestion(true);
    w->findChild<QPushButton *>("settingvaluehide_2")->click();
    QVERIFY(!root->exists(confPath));
    // Saved with an empty name, type 0 and an empty key.
    QCOMPARE(root->read("/home/root/user_settings"), settingsFile(QString(), 0, QString()));
    QVERIFY(!settings->isWifiSet());
    // Forgetting runs no tool and leaves the current link flagged as up.
    QCOMPARE(air->restarts(), QStringList());
    QVERIFY(wifiConnect);
    QVERIFY(shown(w, "groupBox_3"));
    QVERIFY(!shown(w, "groupBox_2"));

    // With nothing stored the panel only says so.
    w->findChild<QPushButton *>("pushButton_8")->click();
    QCOMPARE(windowsShowing("Operazione non disponibile nessuna rete selezionata."), 1);
}

// Forgetting the network when the settings cannot be written says so.
void TestWiFiManager::forgetNotStoredSaysSo()
{
    storeNetwork("lab net", 2, "secret12");
    QVERIFY(settings->save());
    const QByteArray stored = root->read("/home/root/user_settings");
    WiFiManager *w = open("scan_keys.txt", 3);
    w->findChild<QPushButton *>("pushButton_8")->click();
    {
        FaultyFiles faults(FaultyFiles::Rename);
        answerNextQuestion(true);
        w->findChild<QPushButton *>("settingvaluehide_2")->click();
        QCOMPARE(faults.failures(), 1);
    }
    QCOMPARE(windowsShowing(notSavedText), 1);
    // The failed rename leaves the earlier file untouched.
    QCOMPARE(root->read("/home/root/user_settings"), stored);
    QVERIFY(!shown(w, "groupBox_2"));
}

void TestWiFiManager::screenSaverHeldWhileOpen()
{
    QPointer<WiFiManager> w = open("scan_keys.txt", 3);
    // Opening the window switches the screen saver off.
    QVERIFY(!enableScreenSaver);
    const uint64_t before = uint64_t(time(nullptr));
    w->findChild<QPushButton *>("pushButton_4")->click();
    QTRY_VERIFY(w.isNull());
    QVERIFY(enableScreenSaver);
    // Closing the window turns the screen saver back on and moves lastUserEventOccurred to at
    // least before + getScreenSaverTime().
    QVERIFY(lastUserEventOccurred >= before + uint64_t(settings->getScreenSaverTime()));
}

void TestWiFiManager::languageChangeRetranslates()
{
    // Italian is compiled from the sources into the root, and English is copied from the build, so
    // both can be loaded.
    QVERIFY(compileTranslation(QStringLiteral(PANEL_SOURCE_DIR) + "/resources/translations/italiano_it.ts",
                               root->path("/home/root/languages/italiano_it.qm")));
    QVERIFY(QFile::copy(QStringLiteral(PANEL_BINARY_DIR) + "/languages/inglese_en.qm",
                        root->path("/home/root/languages/inglese_en.qm")));
    storeNetwork("lab net", 2, "secret12");
    wifiConnect = true;
    WiFiManager *w = open("scan_keys.txt", 3);
    const QString designInfo = labelText(w, "label_5");
    transLanguage->LoadLanguage("italiano_it");
    QVERIFY(transLanguage->res);
    // Waits until the panel text differs from the text shown at open.
    QTRY_VERIFY(labelText(w, "label_5") != designInfo);
    QVERIFY(labelText(w, "label_5").contains("TIPO DI AUTENTICAZIONE"));
    // The rows keep their networks.
    QCOMPARE(rowTexts(w), (QStringList{"lab net", "old wep", "guest open"}));
    w->findChild<QPushButton *>("pushButton_8")->click();
    QCOMPARE(labelText(w, "label_5"),
             QString("ESSID: lab net\nTIPO DI AUTENTICAZIONE: WPA2\nCONNESSO: SI\nLIVELLO SEGNALE: OTTIMO\n"));
    // English spells the design's "AUTENTICATION".
    transLanguage->LoadLanguage("inglese_en");
    // The English file spells "AUTHENTICATION", where the text at open spells "AUTENTICATION".
    QTRY_COMPARE(labelText(w, "label_5"), QString(designInfo).replace("AUTENTICATION", "AUTHENTICATION"));
    QVERIFY(designInfo.contains("AUTENTICATION TYPE"));
}

void TestWiFiManager::screensUnderXvfb()
{
    // On an X display the screenshots are taken here; otherwise this function is rerun in a child
    // under Xvfb, and its output files are checked.
    if (onXDisplay()) {
        takeScreens();
        return;
    }
    QByteArray out;
    bool skipped = false;
    const bool passed = rerunUnderXvfb("TestWiFiManager", "screensUnderXvfb", &out, &skipped);
    if (skipped)
        QSKIP("Xvfb is not installed");
    QVERIFY2(passed, out.constData());
    for (const char *name :
         {"xvfb_wifi_list.png", "xvfb_wifi_password.png", "xvfb_wifi_wait.png", "xvfb_wifi_information.png"})
        QCOMPARE(QImage(testOutputDir() + "/" + name).size(), QSize(480, 272));
}

void TestWiFiManager::takeScreens()
{
    transLanguage->LoadAllFontDataBase();
    storeNetwork("office", 2, "officepass");
    wifiConnect = true;
    // The attempt below fails and the stored network comes back.
    air->accept(wpa2Block("office", "officepass"), "office");
    WiFiManager *w = open("scan_mixed.txt", 6);

    const QImage list = shootScreen(w, "xvfb_wifi_list.png");
    QCOMPARE(list.size(), QSize(480, 272));
    // (200, 125) falls on the second row, the stored "office"; (200, 70) falls on the white first
    // row.
    QCOMPARE(QColor(list.pixel(200, 125)), QColor(88, 186, 72)); // office, stored: green
    QCOMPARE(QColor(list.pixel(200, 70)), QColor(255, 255, 255));
    QCOMPARE(QColor(list.pixel(2, 2)), QColor(0, 0, 0));

    pick(w, "Cell 7 lab");
    const QImage password = shootScreen(w, "xvfb_wifi_password.png");
    QCOMPARE(QColor(password.pixel(100, 100)), QColor(0, 0, 0));       // the panel
    QVERIFY(QColor(password.pixel(20, 20)) != QColor(0, 0, 0));        // the dimmer over the screen
    QCOMPARE(QColor(password.pixel(185, 175)), QColor(255, 255, 255)); // the key field
    QCOMPARE(labelText(w, "label_3"), QString("Cell 7 lab"));

    typeKey(w, "secret12");
    // Holding ifup keeps the attempt running long enough to shoot the wait screen.
    air->hold("ifup");
    ModalWatch success("DialogMessage", [](QWidget *d) { clickChild(d, "pushButton_4"); });
    w->findChild<QPushButton *>("pushButton_5")->click();
    QTRY_VERIFY_WITH_TIMEOUT(air->callList().contains("ifup wlan0"), 20000);
    shootScreen(w, "xvfb_wifi_wait.png");
    air->release("ifup");
    QTRY_VERIFY_WITH_TIMEOUT(!w->attemptRunning(), attemptWaitMs);
    // The failure message is another window that the success watch does not answer, so it is
    // closed here before the last screenshot.
    for (QWidget *m : visibleWindowsOf("ErrorMessage"))
        m->close();

    // The restore after the failed attempt has brought the link back.
    QVERIFY(wifiConnect);
    w->findChild<QPushButton *>("pushButton_8")->click();
    shootScreen(w, "xvfb_wifi_information.png");
}

QTEST_MAIN(TestWiFiManager)
#include "tst_wifimanager.moc"
