// FIRMWARE UPDATE of the service list against controller-sim's bootloader on the
// real link: what goes on the line, what the bar shows, and what the operator is
// told, for a good image and for every way it can fail.

#include "mainwindow.h"

#include "defaultsettings.h"
#include "firmwareupdate.h"
#include "glasselement.h"
#include "heximage.h"
#include "homewindow.h"
#include "linkrig.h"
#include "protocolconversion.h"
#include "screenprobe.h"
#include "settingsform_p2.h"
#include "successdialog.h"
#include "testroot.h"
#include "usersettings.h"
#include "vars.h"
#include "waitresponsecmd.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QSignalSpy>
#include <QtTest>
#include <functional>
#include <memory>

namespace
{

// The file name the list looks for on the stick; the tests write their images here.
const char *const STICK_IMAGE = "/mnt/usb-memory/fw-main-update.hex";

// The image with line `index` (0-based) changed by `edit`.
QByteArray editLine(const QByteArray &text, int index, const std::function<QByteArray(QByteArray)> &edit)
{
    // Splitting on '\n' leaves the '\r' at the end of each line of a CRLF image, and join puts
    // back only '\n', so line endings survive unchanged.
    QList<QByteArray> lines = text.split('\n');
    lines[index] = edit(lines[index]);
    return lines.join('\n');
}

// Only log lines of kind "BL" are kept, upper-cased before being compared with sentRecords.
QStringList bootloaderRecords(const SimProcess &sim)
{
    QStringList sent;
    for (const SimProcess::LogLine &l : sim.log())
        if (l.kind == "BL")
            sent << l.text.toUpper();
    return sent;
}

WaitResponseCmd *overlay()
{
    // value(0) yields null when no overlay is visible, and qobject_cast passes null through, so
    // callers can test the result directly.
    return qobject_cast<WaitResponseCmd *>(visibleWindowsOf("WaitResponseCmd").value(0));
}

} // namespace

// Each test gets its own simulator link and service list; the wait settings are shared by the
// whole run and set back after each test.
class TestSettingsFirmware : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void updateEndsInSuccessAndNewVersion();
    void failures_data();
    void failures();
    void refusedBeforeTheLine_data();
    void refusedBeforeTheLine();
    void barFollowsTheTransfer();
    void stickImageSentAfterAForcedUpdate();

private:
    void pressUpdate();
    // The root lives for the whole run; init empties only the stick directory.
    TestRoot root;
    std::unique_ptr<LinkRig> rig;
    // QPointer because the list deletes itself on close and may already be gone at cleanup.
    QPointer<SettingsForm_P2> list;
};

void TestSettingsFirmware::initTestCase()
{
    quietLinkTrace();
    // Waits shared by every test; barFollowsTheTransfer raises the last one, so cleanup sets them
    // back.
    FirmwareUpdate::setWaits(20, 20, 5);
    root.mkdir("/home/root/recipes");
    initWorkSettingsRecords();
    // Created only when nothing has set it yet.
    if (!actualSelectedGlass)
        actualSelectedGlass = new GlassElement();
    settings->save();
}

void TestSettingsFirmware::cleanupTestCase()
{
    FirmwareUpdate::resetWaits();
}

void TestSettingsFirmware::init()
{
    // The stick is emptied before each test so one test's images never reach another.
    QDir(root.path("/mnt/usb-memory")).removeRecursively();
    root.mkdir("/mnt/usb-memory");
    usbMount = true;
    forceFwUpdateSend = false;
    // A known starting version, which each failing case checks is unchanged.
    setFwVersion("4.02.03");
    actualWaitProgress = 0;
    lastUserEventOccurred = uint64_t(time(nullptr)) + 1000;
    rig.reset(new LinkRig(root));
    QVERIFY(rig->start());
    // The log is cleared after the link starts, so tests see only the traffic their own actions
    // cause.
    rig->sim().clearLog();
    list = new SettingsForm_P2(nullptr);
    list->setAttribute(Qt::WA_DeleteOnClose);
    list->show();
}

void TestSettingsFirmware::cleanup()
{
    deleteAllWindows();
    rig.reset();
    FirmwareUpdate::setWaits(20, 20, 5);
}

// Operator list: FIRMWARE UPDATE is the second row.
void TestSettingsFirmware::pressUpdate()
{
    // A mouse click on the row's label, not a button click.
    QTest::mouseClick(list->findChild<QLabel *>("step_2"), Qt::LeftButton);
}

void TestSettingsFirmware::updateEndsInSuccessAndNewVersion()
{
    // sentRecords gives seven records for this image, and the bar counts in those records.
    const QByteArray image = hexImage(6);
    const QStringList records = sentRecords(image);
    QCOMPARE(records.size(), 7);
    QVERIFY(root.write(STICK_IMAGE, image));
    QVERIFY(rig->sim().ok("set version 4.3.1"));
    QVERIFY(rig->sim().ok("set machineReady 1"));
    // The home window reads the new version once the update has ended.
    QPointer<MainWindow> home = makeHomeWindow(false);
    // Cleared again so the home window's start-up traffic does not count.
    rig->sim().clearLog();

    pressUpdate();
    QPointer<WaitResponseCmd> wait = overlay();
    QVERIFY(wait);
    QCOMPARE(windowsShowing("Update Firmware."), 1);
    QProgressBar *bar = wait->findChild<QProgressBar *>();
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), records.size());
    int highest = 0;
    // The bar may pass a value between two checks, so the highest value any change reached is
    // kept.
    connect(bar, &QProgressBar::valueChanged, [&highest](int v) { highest = qMax(highest, v); });

    // A long timeout, since the whole transfer has to finish first.
    QTRY_VERIFY_WITH_TIMEOUT(!visibleWindowsOf("SuccessDialog").isEmpty(), 20000);
    // The overlay is gone by the time success shows.
    QVERIFY(wait.isNull());
    QCOMPARE(highest, records.size());
    // The firmware-update command goes out once, and the bootloader receives every record in
    // order.
    QCOMPARE(rig->sim().received(CMD_FIRMWARE_UPDATE), QStringList{"f33030fc"});
    QCOMPARE(bootloaderRecords(rig->sim()), records);
    QVERIFY(list->isVisible());

    // The new version is asked for and stored.
    QVERIFY(rig->sim().waitForReceived("f37676fc", 1, 10000));
    // The version set as 4.3.1 in the simulator is stored as 4.03.01.
    QTRY_COMPARE_WITH_TIMEOUT(getFwVersion(), std::string("4.03.01"), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(root.read("/home/root/version").contains("FW: 4.03.01"), 5000);
    // Log timestamps: the version request must come no earlier than the last record.
    qint64 lastRecord = 0, versionAsked = 0;
    for (const SimProcess::LogLine &l : rig->sim().log()) {
        if (l.kind == "BL")
            lastRecord = l.ms;
        if (l.kind == "RX" && l.text == "f37676fc" && !versionAsked)
            versionAsked = l.ms;
    }
    QVERIFY(versionAsked >= lastRecord);
    // data() is null if the window already went, and deleting null does nothing.
    delete home.data();
}

void TestSettingsFirmware::failures_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("records");
    QTest::newRow("greeting without its marker") << "greeting bad"
                                                 << "Firmware upgrade not started." << 0;
    // Both greeting faults stop before any record is sent.
    QTest::newRow("silent bootloader") << "greeting silent"
                                       << "Firmware upgrade not started." << 0;
    // A refused third record ends the transfer, with three records in the log.
    QTest::newRow("third record refused") << "fwnack 3"
                                          << "Firmware upgrade not ended correctly." << 3;
}

void TestSettingsFirmware::failures()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    QFETCH(int, records);
    const QByteArray image = hexImage(5);
    QVERIFY(root.write(STICK_IMAGE, image));
    QVERIFY(rig->sim().ok(fault));
    pressUpdate();
    QVERIFY(overlay());
    QTRY_COMPARE_WITH_TIMEOUT(windowsShowing(message), 1, 20000);
    QVERIFY(!overlay());
    QVERIFY(visibleWindowsOf("SuccessDialog").isEmpty());
    // The command goes out once even when the bootloader then fails.
    QCOMPARE(rig->sim().received(CMD_FIRMWARE_UPDATE).size(), 1);
    // For the greeting rows mid(0, 0) is empty: no record may be logged.
    QCOMPARE(bootloaderRecords(rig->sim()), sentRecords(image).mid(0, records));
    QCOMPARE(getFwVersion(), std::string("4.02.03"));
}

void TestSettingsFirmware::refusedBeforeTheLine_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<bool>("mounted");
    QTest::addColumn<QString>("message");
    const QByteArray good = hexImage(3);
    // Changes the line's last hex digit, before any '\r', so its checksum no longer matches.
    auto flipLastDigit = [](QByteArray l) {
        const int i = l.endsWith('\r') ? l.size() - 2 : l.size() - 1;
        l[i] = l[i] == '0' ? '1' : '0';
        return l;
    };
    // An empty image means no file is written, so both no-image rows report the missing file
    // whether or not the stick is mounted.
    QTest::newRow("no image") << QByteArray() << true << "Firmware file not found.";
    QTest::newRow("no image, stick not mounted") << QByteArray() << false << "Firmware file not found.";
    // A file with no mounted stick is reported as the stick missing.
    QTest::newRow("image, stick not mounted") << good << false << "Usb memory not installed.";
    QTest::newRow("bad checksum") << editLine(good, 3, flipLastDigit) << true << "Firmware upgrade not started.";
    QTest::newRow("bad checksum before D000")
        << editLine(good, 1, flipLastDigit) << true << "Firmware upgrade not started.";
    QTest::newRow("not hexadecimal") << QByteArray(good).replace("0A0B", "0X0B") << true
                                     << "Firmware upgrade not started.";
    QTest::newRow("short line before D000")
        << editLine(good, 1, [](QByteArray) { return QByteArray(":00\r"); }) << true << "Firmware upgrade not started.";
    // The end record is removed, then a C100 record and a fresh end record are appended, so the
    // image ends properly but has no D000 record.
    QTest::newRow("no D000 record") << hexImage(0).replace(":00000001FF\r\n", "") + hexRecord(0xC100, 0, "\x01") +
                                           "\r\n" + hexRecord(0, 1, QByteArray()) + "\r\n"
                                    << true << "Firmware upgrade not started.";
    QTest::newRow("no end record") << QByteArray(good).replace(":00000001FF\r\n", "") << true
                                   << "Firmware upgrade not started.";
}

// Nothing reaches the line, no flag is armed and the version stays.
void TestSettingsFirmware::refusedBeforeTheLine()
{
    QFETCH(QByteArray, image);
    QFETCH(bool, mounted);
    QFETCH(QString, message);
    if (!image.isEmpty())
        QVERIFY(root.write(STICK_IMAGE, image));
    usbMount = mounted;
    pressUpdate();
    QCOMPARE(windowsShowing(message), 1);
    QVERIFY(!overlay());
    // Nothing is queued for the link.
    QVERIFY(queuedIds().isEmpty());
    QVERIFY(checkWaitStateVar());
    QCOMPARE(int(startUpdateFirmware), 1);
    QCOMPARE(int(endUpdateFirmware), 1);
    // Two status requests after the refusal show the usual polling goes on.
    QVERIFY(rig->sim().waitForReceivedId(CMD_GET_STATUS, 2, 5000)); // the link goes on as before
    QVERIFY(rig->sim().received(CMD_FIRMWARE_UPDATE).isEmpty());
    // The simulator's bootloader value stays "0".
    QCOMPARE(rig->sim().value("bootloader"), QString("0"));
    QCOMPARE(getFwVersion(), std::string("4.02.03"));
}

// The screen lives while the link thread waits for the bootloader: the bar
// stands at the record that is not answered, then the failure is told.
void TestSettingsFirmware::barFollowsTheTransfer()
{
    // A longer third wait keeps the stall at the fourth record long enough to see the bar stop.
    FirmwareUpdate::setWaits(20, 20, 50);
    // Adds a blank line at the start and before every line that begins ":0"; the bar maximum stays
    // 7, so blank lines are not counted as records.
    const QByteArray image = QByteArray("\r\n") + hexImage(6).replace(":0", "\r\n:0"); // blank lines too
    QVERIFY(root.write(STICK_IMAGE, image));
    // The fourth record gets no answer.
    QVERIFY(rig->sim().ok("fwsilent 4"));
    pressUpdate();
    QPointer<WaitResponseCmd> wait = overlay();
    QVERIFY(wait);
    QProgressBar *bar = wait->findChild<QProgressBar *>();
    QCOMPARE(bar->maximum(), 7);
    // The bar stops at 4 while the overlay stays up.
    QTRY_COMPARE_WITH_TIMEOUT(bar->value(), 4, 5000);
    QVERIFY(wait);
    QTRY_COMPARE_WITH_TIMEOUT(windowsShowing("Firmware upgrade not ended correctly."), 1, 20000);
    // Four records are logged, none after the unanswered one.
    QCOMPARE(bootloaderRecords(rig->sim()).size(), 4);
}

// A forced update earlier in the run leaves its flag set; the list still sends
// the stick image it counted.
void TestSettingsFirmware::stickImageSentAfterAForcedUpdate()
{
    const QByteArray stick = hexImage(4);
    QVERIFY(root.write(STICK_IMAGE, stick));
    // Two other images are present, another stick file and one under /home/root; only STICK_IMAGE
    // is sent.
    QVERIFY(root.write("/mnt/usb-memory/fw-zz-update.hex", hexImage(9)));
    QVERIFY(root.write("/home/root/vorn_fw", hexImage(2)));
    forceFwUpdateSend = true;
    pressUpdate();
    // Pressing the row clears the forced flag.
    QVERIFY(!forceFwUpdateSend);
    // Five records, the count for the four-line stick image, not for the nine-line or two-line
    // ones.
    QCOMPARE(overlay()->findChild<QProgressBar *>()->maximum(), 5);
    QTRY_VERIFY_WITH_TIMEOUT(!visibleWindowsOf("SuccessDialog").isEmpty(), 20000);
    QCOMPARE(bootloaderRecords(rig->sim()), sentRecords(stick));
}

QTEST_MAIN(TestSettingsFirmware)
#include "tst_settingsfirmware.moc"
