// The home window driven by controller-sim through the real link thread.
#include "mainwindow.h"

#include "anomalyworking.h"
#include "defaultsettings.h"
#include "glasselement.h"
#include "linkrig.h"
#include "manualhandling.h"
#include "protocolconversion.h"
#include "screenprobe.h"
#include "testroot.h"
#include "usersettings.h"
#include "vars.h"
#include "waitresponsecmd.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace {

template <class T> T *visibleWindow()
{
    return qobject_cast<T *>(visibleWindowsOf(T::staticMetaObject.className()).value(0));
}

// An Intel HEX image whose data records start at D000, as the controller takes it.
QByteArray hexImage(int dataRecords)
{
    auto line = [](int address, int type, const QByteArray &data) {
        QByteArray body;
        body.append(char(data.size())).append(char(address >> 8)).append(char(address & 0xFF)).append(char(type));
        body += data;
        int sum = 0;
        for (char c : body)
            sum += uint8_t(c);
        body.append(char((0x100 - (sum & 0xFF)) & 0xFF));
        return ":" + body.toHex().toUpper() + "\r\n";
    };
    QByteArray text = line(0, 0x04, QByteArray::fromHex("0000"));
    for (int i = 0; i < dataRecords; ++i)
        text += line(0xD000 + 16 * i, 0, QByteArray::fromHex("000102030405060708090A0B0C0D0E0F"));
    return text + line(0, 0x01, QByteArray());
}

} // namespace

class TestHomeLink : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void overlaysAndHeldMoves();
    void anomalyStopReachesController();
    void silentControllerGivesLinkLostOnce();
    void controllerErrorShownOncePerCycle();
    void firmwareUpdate_data();
    void firmwareUpdate();

private:
    void makeHome();
    TestRoot root;
    std::unique_ptr<LinkRig> rig;
    QPointer<MainWindow> home;
};

void TestHomeLink::initTestCase()
{
    root.mkdir("/home/root/recipes");
    initWorkSettingsRecords();
    if (!actualSelectedGlass)
        actualSelectedGlass = new GlassElement();
    settings->save();
}

void TestHomeLink::init()
{
    setFwVersion("");
    displayError = false;
    comunicationErrorDisplayed = false;
    enableScreenSaver = true;
    lastUserEventOccurred = uint64_t(time(nullptr)) + 1000;
    rig.reset(new LinkRig(root, QStringList(), 2)); // 200 ms reply wait: a silent controller shows quickly
    QVERIFY(rig->start());
}

void TestHomeLink::cleanup()
{
    deleteAllWindows();
    rig.reset();
}

void TestHomeLink::makeHome()
{
    QTimer::singleShot(0, [] {
        if (QWidget *m = QApplication::activeModalWidget())
            m->close();
    });
    home = new MainWindow(nullptr);
    home->show();
}

void TestHomeLink::overlaysAndHeldMoves()
{
    QVERIFY(rig->sim().ok("set machineReady 0"));
    QVERIFY(rig->sim().ok("set glassPresence 0"));
    makeHome();
    QTRY_VERIFY_WITH_TIMEOUT(visibleWindow<ManualHandling>(), 3000);

    ManualHandling *manual = visibleWindow<ManualHandling>();
    QPushButton *up = manual->findChild<QPushButton *>("pushButton_4");
    rig->sim().clearLog();
    QTest::mousePress(up, Qt::LeftButton);
    QTest::qWait(2000);
    QTest::mouseRelease(up, Qt::LeftButton);
    QVERIFY(rig->sim().waitForReceivedId(CMD_MOVE_UP, 4, 3000));
    QTest::qWait(1200);
    const int sent = rig->sim().received(CMD_MOVE_UP).size();
    QTest::qWait(1000);
    QCOMPARE(rig->sim().received(CMD_MOVE_UP).size(), sent); // nothing after the release
    // about one frame every 400 ms while held
    QList<qint64> times;
    for (const SimProcess::LogLine &l : rig->sim().log())
        if (l.kind == "RX" && l.text.mid(2, 2).toInt(nullptr, 16) == CMD_MOVE_UP)
            times << l.ms;
    QVERIFY(times.size() >= 4);
    for (int i = 2; i < times.size() - 1; ++i)
        QVERIFY2(times[i] - times[i - 1] > 250 && times[i] - times[i - 1] < 650,
                 qPrintable(QString::number(times[i] - times[i - 1])));

    QVERIFY(rig->sim().ok("set glassPresence 1"));
    QTRY_VERIFY_WITH_TIMEOUT(windowsShowing("Wait Reset.") == 1, 3000);
    QVERIFY(!visibleWindow<ManualHandling>());
    QVERIFY(rig->sim().ok("set machineReady 1"));
    QTRY_VERIFY_WITH_TIMEOUT(!visibleWindow<WaitResponseCmd>(), 3000);
    QVERIFY(!visibleWindow<ManualHandling>());
    // the version asked while unknown comes back from the controller
    QTRY_VERIFY_WITH_TIMEOUT(!getFwVersion().empty() && getFwVersion() != "----", 3000);
}

void TestHomeLink::anomalyStopReachesController()
{
    QVERIFY(rig->sim().ok("set machineReady 1"));
    QVERIFY(rig->sim().ok("set working 1"));
    QTest::qWait(600);
    QTimer::singleShot(1500, [&] {
        if (AnomalyWorking *d = visibleWindow<AnomalyWorking>())
            d->findChild<QPushButton *>("pushButton_2")->click();
    });
    makeHome();
    QTRY_VERIFY_WITH_TIMEOUT(rig->sim().waitForReceivedId(CMD_STOP_WORK, 1, 100), 5000);
    // the controller stops the cycle: the dialog goes by itself
    QTRY_VERIFY_WITH_TIMEOUT(!visibleWindow<AnomalyWorking>(), 3000);
    QVERIFY(rig->sim().waitForReceivedId(CMD_GET_FW_VERSION, 1, 3000));
}

void TestHomeLink::silentControllerGivesLinkLostOnce()
{
    QVERIFY(rig->sim().ok("set machineReady 1"));
    makeHome();
    QTest::qWait(600);
    QVERIFY(rig->sim().ok("silence on"));
    QTRY_VERIFY_WITH_TIMEOUT(windowsShowing("Perform machine restart.") == 1, 10000);
    QTest::qWait(1500);
    QCOMPARE(windowsShowing("Perform machine restart."), 1);
    QVERIFY(rig->sim().ok("silence off"));
}

void TestHomeLink::controllerErrorShownOncePerCycle()
{
    QVERIFY(rig->sim().ok("set machineReady 1"));
    makeHome();
    QTest::qWait(600);
    // the error message is modal: the operator's OK is played by a timer
    int shown = 0;
    QTimer ok;
    connect(&ok, &QTimer::timeout, [&] {
        QWidget *m = QApplication::activeModalWidget();
        if (m && m->inherits("ErrorMessage") && windowsShowing("ERROR 3")) {
            ++shown;
            m->close();
        }
    });
    ok.start(100);
    QVERIFY(rig->sim().ok("error 3"));
    QTRY_VERIFY_WITH_TIMEOUT(shown >= 1, 5000);
    QTest::qWait(2000);
    QCOMPARE(shown, 1);
}

void TestHomeLink::firmwareUpdate_data()
{
    QTest::addColumn<bool>("forced");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("local image") << true << "" << "SUCCESS";
    QTest::newRow("stick image, record refused") << false << "fwnack 2" << "Firmware upgrade not ended correctly.";
}

void TestHomeLink::firmwareUpdate()
{
    QFETCH(bool, forced);
    QFETCH(QString, fault);
    QFETCH(QString, outcome);
    if (forced) {
        QVERIFY(root.write("/home/root/vorn_fw", hexImage(4)));
        forceFwUpdate = true;
    } else {
        QVERIFY(root.write("/mnt/usb-memory/fw-main-update.hex", hexImage(4)));
        usbMount = true;
        fwNotFound = true; // the controller answered from its bootloader
    }
    if (!fault.isEmpty())
        QVERIFY(rig->sim().ok(fault));
    QVERIFY(rig->sim().ok("set machineReady 1"));
    makeHome();
    QTRY_VERIFY_WITH_TIMEOUT(fwUpdateStarted, 3000);
    QTRY_VERIFY_WITH_TIMEOUT(windowsShowing(outcome) >= 1, 20000);
    QVERIFY(visibleWindowsOf("WaitResponseCmd").isEmpty());
    QVERIFY(!rig->sim().received(CMD_FIRMWARE_UPDATE).isEmpty());
    QFile::remove(root.path("/home/root/vorn_fw"));
    QDir(root.path("/mnt/usb-memory")).removeRecursively();
    usbMount = false;
    fwUpdateStarted = false;
    forceFwUpdate = false;
    forceFwUpdateSend = false;
}

QTEST_MAIN(TestHomeLink)
#include "tst_homelink.moc"
