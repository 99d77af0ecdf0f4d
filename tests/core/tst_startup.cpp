/*
 * Runs the panel's start-up steps against a TestRoot: a folder whose paths the code under test
 * resolves absolute paths into, as the root.read checks after calls with absolute paths show. It
 * covers access markers on a USB stick, stick and memory-card mounting, mount-table parsing, the
 * one-shot script, text files read at boot, shared state, user settings and damaged stored files,
 * and ends by running the whole program as a process. The mode flags are globals shared with the
 * code under test, so init and cleanup reset them around every test function. A stick must be
 * mounted before readAccessMarkers is called, because markers are read only from a mounted stick.
 */
#include "accesscodes.h"
#include "defaultsettings.h"
#include "linkrig.h"
#include "mount.h"
#include "protocolconversion.h"
#include "serialthreadcomunication.h"
#include "startup.h"
#include "storedfiles.h"
#include "testroot.h"
#include "usersettings.h"
#include "utils.h"
#include "vars.h"
#include "worksettings.h"

#include <QtTest>
#include <cerrno>
#include <ctime>
#include <unistd.h>

namespace {
using Files = QMap<QString, QByteArray>;

// Resets all six global mode flags. Tests set some of them to true on purpose, to see whether a
// step clears them or keeps them.
void clearModes()
{
    serviceEnable = false;
    costructorEnable = false;
    advancedUserEnabled = false;
    screenshotEnable = false;
    usbMount = false;
    mmcMount = false;
}
} // namespace
// Files maps a file name to its content, so one data row can carry a whole set of marker files
// through QFETCH. The metatype declaration is what lets it serve as a column type.
Q_DECLARE_METATYPE(Files)

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    // Clearing both before and after each test means flags left set by a failed test cannot leak
    // into the next one.
    void init() { clearModes(); }
    void cleanup() { clearModes(); }
    void accessMarkers_data();
    void accessMarkers();
    void markersNeedMountedStick();
    void usbMountOutcomes_data();
    void usbMountOutcomes();
    void mountStandInOutcomes_data();
    void mountStandInOutcomes();
    void mountTable_data();
    void mountTable();
    void stickDeviceOrder();
    void memoryCard_data();
    void memoryCard();
    void oneShotScript();
    void textFiles();
    void startupState();
    void userSettingsStep();
    void damagedStoresDriveNothingOutOfLimits();
    void programRunsUnderRoot();
};

// The rows fix the marker rules this test expects. The code must open the file exactly, in full
// and in the same case. Text or a line end after it is allowed. A code placed in another mode's
// file enables nothing. A builder marker enables service as well as costructorEnable, but not
// advanced user.
void TestStartup::accessMarkers_data()
{
    QTest::addColumn<Files>("files");
    QTest::addColumn<bool>("advanced");
    QTest::addColumn<bool>("service");
    QTest::addColumn<bool>("builder");
    QTest::addColumn<bool>("screenshot");
    // The codes are taken as bytes so rows can build variants of them (lower case, cut short,
    // prefixed). Only these variations matter here, not what the codes contain.
    const QByteArray adv = ACCESS_CODE_ADVANCED_USER, svc = ACCESS_CODE_SERVICE, bld = ACCESS_CODE_BUILDER,
                     scr = ACCESS_CODE_SCREENSHOT;
    QTest::newRow("nothing") << Files{} << false << false << false << false;
    QTest::newRow("service exact") << Files{{"service", svc}} << false << true << false << false;
    QTest::newRow("service.txt code plus text") << Files{{"service.txt", svc + " technician 42\nmore\n"}} << false
                                                << true << false << false;
    QTest::newRow("service line end CRLF") << Files{{"service.txt", svc + "\r\n"}} << false << true << false << false;
    QTest::newRow("service lower case") << Files{{"service.txt", svc.toLower()}} << false << false << false << false;
    QTest::newRow("service leading blank") << Files{{"service.txt", " " + svc}} << false << false << false << false;
    QTest::newRow("service on second line") << Files{{"service", "hello\n" + svc}} << false << false << false << false;
    QTest::newRow("service cut short") << Files{{"service", svc.left(svc.size() - 1)}} << false << false << false
                                       << false;
    QTest::newRow("service both files") << Files{{"service", svc}, {"service.txt", svc + "x"}} << false << true
                                        << false << false;
    QTest::newRow("other mode's code") << Files{{"service", adv}, {"builder.txt", svc}} << false << false << false
                                       << false;
    QTest::newRow("advancedUser") << Files{{"advancedUser", adv}} << true << false << false << false;
    QTest::newRow("advancedUser.txt") << Files{{"advancedUser.txt", adv + "\n"}} << true << false << false << false;
    QTest::newRow("builder alone") << Files{{"builder", bld}} << false << true << true << false;
    QTest::newRow("builder plus advancedUser") << Files{{"builder.txt", bld}, {"advancedUser", adv}} << true << true
                                               << true << false;
    QTest::newRow("screenshot alone") << Files{{"screenshot", scr}} << false << false << false << true;
    QTest::newRow("screenshot.txt") << Files{{"screenshot.txt", scr + " any"}} << false << false << false << true;
    QTest::newRow("all four") << Files{{"advancedUser", adv}, {"service", svc}, {"builder", bld}, {"screenshot", scr}}
                              << true << true << true << true;
}

void TestStartup::accessMarkers()
{
    QFETCH(Files, files);
    QFETCH(bool, advanced);
    QFETCH(bool, service);
    QFETCH(bool, builder);
    QFETCH(bool, screenshot);
    TestRoot root;
    // A folder at /dev/sda1 is the device the mount step picks up. The new_screenshot check below
    // shows that the device then appears at the mount point.
    root.mkdir("/dev/sda1");
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        QVERIFY(root.write("/dev/sda1/" + it.key(), it.value()));
    // Flags left from before are cleared by a mounted stick (screenshot excepted).
    serviceEnable = true;
    costructorEnable = true;
    advancedUserEnabled = true;

    mountRemovableMedia();
    // Mounting must succeed first. Otherwise readAccessMarkers reads nothing and every comparison
    // below would pass without testing anything.
    QVERIFY(usbMount);
    readAccessMarkers();
    QCOMPARE(bool(advancedUserEnabled), advanced);
    QCOMPARE(bool(serviceEnable), service);
    QCOMPARE(bool(costructorEnable), builder);
    QCOMPARE(bool(screenshotEnable), screenshot);
    // Because the file also appears under /dev/sda1, the mount point must lead to the stick's own
    // folder rather than to a copy of it.
    QCOMPARE(root.exists("/mnt/usb-memory/new_screenshot"), screenshot);
    QCOMPARE(root.exists("/dev/sda1/new_screenshot"), screenshot); // on the stick itself
}

// Markers written straight into the mount point, with no stick mounted, are ignored. The preset
// costructorEnable also survives, which shows that clearing happens only when a stick is mounted.
void TestStartup::markersNeedMountedStick()
{
    TestRoot root;
    root.write("/mnt/usb-memory/service", ACCESS_CODE_SERVICE);
    root.write("/mnt/usb-memory/screenshot", ACCESS_CODE_SCREENSHOT);
    costructorEnable = true;
    readAccessMarkers(); // usbMount is 0: nothing is read or cleared
    QVERIFY(!serviceEnable);
    QVERIFY(costructorEnable);
    QVERIFY(!screenshotEnable);
}

// Setups: "none" removes the device; "dir" is a plain stick; "stale-same" links the mount point to
// that same device; "dangling" links it to a missing target; "busy-link" links it to another
// folder; "busy-dir" puts files there; "file" makes the device a plain file. In the busy rows
// something already sits at the mount point, so mounted is true, but service follows what that
// medium holds.
void TestStartup::usbMountOutcomes_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("mounted");
    QTest::addColumn<bool>("service");
    QTest::newRow("no stick") << "none" << false << false;
    QTest::newRow("stick") << "dir" << true << true;
    // A program restarted without a reboot: the stick it mounted is still there.
    QTest::newRow("stick, already mounted by the last run") << "stale-same" << true << true;
    QTest::newRow("stick, dangling link from a moved root") << "dangling" << true << true;
    // Busy, with a medium at the mount point: that medium is what the panel uses.
    QTest::newRow("busy: mount point shows another medium") << "busy-link" << true << false;
    QTest::newRow("busy: mount point not empty") << "busy-dir" << true << false;
    QTest::newRow("busy: another medium with a marker") << "busy-link-marker" << true << true;
    QTest::newRow("error: not a medium") << "file" << false << false;
}

void TestStartup::usbMountOutcomes()
{
    QFETCH(QString, setup);
    QFETCH(bool, mounted);
    QFETCH(bool, service);
    TestRoot root;
    // Every row puts a service marker on /dev/sda1. A true service result therefore shows the
    // markers came from the device, or, in busy-link-marker, from /dev/other.
    root.write("/dev/sda1/service", ACCESS_CODE_SERVICE);
    root.mkdir("/mnt");
    // symlink(2) takes host paths, so the link is made at the real path of the mount point under
    // root.
    const QByteArray point = root.path("/mnt/usb-memory").toLocal8Bit();
    if (setup == "none") {
        QVERIFY(QDir(root.path("/dev/sda1")).removeRecursively());
    } else if (setup == "stale-same") {
        QVERIFY(symlink(root.path("/dev/sda1").toLocal8Bit().constData(), point.constData()) == 0);
    } else if (setup == "dangling") {
        // The target lies outside root, like a link left over from a root that has since moved.
        QVERIFY(symlink("/nonexistent/old-root/dev/sda1", point.constData()) == 0);
    } else if (setup.startsWith("busy-link")) {
        root.mkdir("/dev/other");
        if (setup == "busy-link-marker")
            root.write("/dev/other/service.txt", ACCESS_CODE_SERVICE);
        QVERIFY(symlink(root.path("/dev/other").toLocal8Bit().constData(), point.constData()) == 0);
    } else if (setup == "busy-dir") {
        root.write("/mnt/usb-memory/something", "x");
    } else if (setup == "file") {
        QVERIFY(QDir(root.path("/dev/sda1")).removeRecursively());
        root.write("/dev/sda1", "not a file system");
    }
    // Every row except "none" finds the device, even "file", where /dev/sda1 is a plain file.
    // Telling a medium from a non-medium is therefore left to mountUsbStick.
    QCOMPARE(QString::fromStdString(findUsbDevice()), setup == "none" ? QString() : QString("/dev/sda1"));
    mountUsbStick(findUsbDevice());
    QCOMPARE(bool(usbMount), mounted);
    readAccessMarkers();
    QCOMPARE(bool(serviceEnable), service); // markers are read only from a mounted stick
    if (setup == "dir" || setup == "stale-same" || setup == "dangling")
        QCOMPARE(root.read("/mnt/usb-memory/service"), QByteArray(ACCESS_CODE_SERVICE));
    // An export reaches the medium exactly when one is mounted.
    QCOMPARE(writeFileReplacing("/mnt/usb-memory/export.csv", "1;2\n"), mounted);
    QCOMPARE(root.exists("/mnt/usb-memory/export.csv"), mounted);
}

// The stand-in of mount(2) answers as the board does, and what it shows at the
// mount point is what the mount table lists.
void TestStartup::mountStandInOutcomes_data()
{
    // Busy rows fail with EBUSY yet count as a medium both before and after. A dangling link
    // counts as no medium, and mounting replaces it. Failing rows leave nothing at the mount
    // point.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("mediumBefore");
    QTest::addColumn<bool>("mediumAfter");
    QTest::newRow("fresh mount point") << "fresh" << 0 << 0 << false << true;
    QTest::newRow("mount point made, empty") << "empty-dir" << 0 << 0 << false << true;
    QTest::newRow("already shows this medium") << "same" << -1 << EBUSY << true << true;
    QTest::newRow("shows another medium") << "other" << -1 << EBUSY << true << true;
    QTest::newRow("holds files") << "files" << -1 << EBUSY << true << true;
    QTest::newRow("link left by a moved root") << "dangling" << 0 << 0 << false << true;
    QTest::newRow("no device") << "no-device" << -1 << ENOENT << false << false;
    QTest::newRow("device not a medium") << "device-file" << -1 << EINVAL << false << false;
    QTest::newRow("mount point a file") << "point-file" << -1 << ENOTDIR << false << false;
}

void TestStartup::mountStandInOutcomes()
{
    QFETCH(QString, setup);
    QFETCH(int, result);
    QFETCH(int, error);
    QFETCH(bool, mediumBefore);
    QFETCH(bool, mediumAfter);
    TestRoot root;
    // The card device gets a file so that a successful mount can be confirmed by reading it back
    // through the mount point.
    root.write("/dev/mmcblk0p1/recipes/milling/10000.seq", "card");
    root.mkdir("/mnt");
    const QByteArray point = root.path("/mnt/mmc-memory").toLocal8Bit();
    if (setup == "empty-dir")
        root.mkdir("/mnt/mmc-memory");
    else if (setup == "same")
        QCOMPARE(symlink(root.path("/dev/mmcblk0p1").toLocal8Bit().constData(), point.constData()), 0);
    else if (setup == "other")
        QCOMPARE(symlink(root.path("/dev").toLocal8Bit().constData(), point.constData()), 0);
    else if (setup == "files")
        root.write("/mnt/mmc-memory/recipes/milling/10000.seq", "card");
    else if (setup == "dangling")
        QCOMPARE(symlink("/nonexistent/dev/mmcblk0p1", point.constData()), 0);
    else if (setup == "no-device")
        QVERIFY(QDir(root.path("/dev/mmcblk0p1")).removeRecursively());
    else if (setup == "device-file")
        QVERIFY(QDir(root.path("/dev/mmcblk0p1")).removeRecursively() && root.write("/dev/mmcblk0p1", "raw"));
    else if (setup == "point-file")
        root.write("/mnt/mmc-memory", "not a folder");
    QCOMPARE(mediumMountedAt("/mnt/mmc-memory"), mediumBefore);
    // errno is cleared so a value left by earlier calls cannot match the expected code by chance.
    errno = 0;
    QCOMPARE(mountMedium("/dev/mmcblk0p1", "/mnt/mmc-memory", "vfat", 0), result);
    if (result != 0)
        QCOMPARE(errno, error);
    QCOMPARE(mediumMountedAt("/mnt/mmc-memory"), mediumAfter);
    if (result == 0) {
        QCOMPARE(root.read("/mnt/mmc-memory/recipes/milling/10000.seq"), QByteArray("card"));
        // mounted once, the same mount again is busy
        QCOMPARE(mountMedium("/dev/mmcblk0p1", "/mnt/mmc-memory", "vfat", 0), -1);
        QCOMPARE(errno, EBUSY);
    }
}

// board lists three entries in the /proc/mounts layout. The rows check that only the second field
// is compared, and as a whole. A trailing slash on the queried point is ignored, and a device name
// in the first field never matches. The \040 escape reads as a blank, a missing final line end is
// tolerated, and an empty table lists nothing.
void TestStartup::mountTable_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QByteArray>("point");
    QTest::addColumn<bool>("listed");
    const QByteArray board = "/dev/root / ext4 rw,relatime 0 0\n"
                             "proc /proc proc rw,nosuid,nodev,noexec,relatime 0 0\n"
                             "/dev/mmcblk0p1 /mnt/mmc-memory vfat rw,noatime,fmask=0022 0 0\n";
    QTest::newRow("card listed") << board << QByteArray("/mnt/mmc-memory") << true;
    QTest::newRow("card listed, point with a slash") << board << QByteArray("/mnt/mmc-memory/") << true;
    QTest::newRow("stick not listed") << board << QByteArray("/mnt/usb-memory") << false;
    QTest::newRow("a longer point is another point") << board << QByteArray("/mnt/mmc") << false;
    QTest::newRow("a device of that name is no mount point")
        << QByteArray("/mnt/usb-memory /media vfat rw 0 0\n") << QByteArray("/mnt/usb-memory") << false;
    QTest::newRow("escaped blank") << QByteArray("/dev/sda1 /mnt/usb\\040memory vfat rw 0 0\n")
                                   << QByteArray("/mnt/usb memory") << true;
    QTest::newRow("last line without its line end") << QByteArray("/dev/sda1 /mnt/usb-memory vfat rw 0 0")
                                                    << QByteArray("/mnt/usb-memory") << true;
    QTest::newRow("empty table") << QByteArray() << QByteArray("/mnt/mmc-memory") << false;
}

void TestStartup::mountTable()
{
    QFETCH(QByteArray, table);
    QFETCH(QByteArray, point);
    QFETCH(bool, listed);
    // The table is passed in as bytes, so parsing is tested without reading the host's mount
    // table.
    QCOMPARE(mountTableLists(table, point), listed);
}

// Trace: with nothing present the result is empty. sdb is found, then sdb1 is preferred over sdb,
// then sda over sdb1, then sda1 over sda. So sda comes before sdb, and partition 1 before the
// whole disk of the same letter.
void TestStartup::stickDeviceOrder()
{
    TestRoot root;
    QCOMPARE(findUsbDevice(), std::string());
    root.mkdir("/dev/sdb");
    QCOMPARE(findUsbDevice(), std::string("/dev/sdb"));
    root.mkdir("/dev/sdb1");
    QCOMPARE(findUsbDevice(), std::string("/dev/sdb1"));
    root.mkdir("/dev/sda");
    QCOMPARE(findUsbDevice(), std::string("/dev/sda"));
    root.mkdir("/dev/sda1");
    QCOMPARE(findUsbDevice(), std::string("/dev/sda1"));
}

void TestStartup::memoryCard_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("mounted");
    QTest::newRow("fresh mount") << "fresh" << true;
    // A program restarted without a reboot: the card is still mounted there.
    QTest::newRow("already mounted by the last run") << "already" << true;
    QTest::newRow("card folders already at the mount point") << "folders" << true;
    QTest::newRow("no card") << "missing" << false;
    QTest::newRow("no card, folders left under the mount point") << "missing-folders" << false;
    QTest::newRow("device not a medium") << "not-medium" << false;
}

void TestStartup::memoryCard()
{
    QFETCH(QString, setup);
    QFETCH(bool, mounted);
    TestRoot root;
    // The root starts empty, so no card device is found before setup.
    QCOMPARE(findCardDevice(), std::string());
    const char *const tutorial = "/tutorials/inglese_en/a.gif";
    if (setup != "missing" && setup != "missing-folders") {
        root.mkdir("/dev/mmcblk0p1");
        root.write(QString("/dev/mmcblk0p1") + tutorial, "gif");
    }
    // Mounts once, then clears mmcMount without unmounting. The second mountRemovableMedia below
    // must accept the mount that is still there.
    if (setup == "already") {
        root.write("/dev/mmcblk0p1/recipes/milling/10000.seq", "ingredients");
        mountRemovableMedia();
        QVERIFY(mmcMount);
        mmcMount = false; // the program ends; nothing unmounts
    } else if (setup == "folders") {
        root.write(QString("/mnt/mmc-memory") + tutorial, "gif");
        root.write("/mnt/mmc-memory/recipes/milling/10000.seq", "ingredients");
    } else if (setup == "missing-folders") {
        // Files sit under the mount point but no device exists. This must not count as mounted,
        // and the file must be left as it is.
        root.write("/mnt/mmc-memory/recipes/milling/10000.seq", "flash");
    } else if (setup == "not-medium") {
        QVERIFY(QDir(root.path("/dev/mmcblk0p1")).removeRecursively());
        root.write("/dev/mmcblk0p1", "raw");
    }
    mountRemovableMedia();
    QCOMPARE(bool(mmcMount), mounted);
    // No stick device exists under root, so a card mount must not set usbMount.
    QVERIFY(!usbMount);
    const QString ingredients = "/mnt/mmc-memory/recipes/milling/10001.seq";
    if (mounted) {
        for (const char *folder : {"tutorials", "recipes", "recipes/milling", "recipes/whipping", "recipes/cutting"})
            QVERIFY2(root.exists(QString("/mnt/mmc-memory/") + folder), folder);
        QCOMPARE(root.read(QString("/mnt/mmc-memory") + tutorial), QByteArray("gif"));
        // In the "folders" row the mount point is not the device itself, so the checks against
        // /dev/mmcblk0p1 and the permission bits are skipped.
        if (setup != "folders") {
            QVERIFY(root.exists("/dev/mmcblk0p1/recipes/cutting")); // on the card itself
            // The recipes folder must be group-writable after mounting.
            QCOMPARE(QFileInfo(root.path("/mnt/mmc-memory/recipes")).permissions() & QFile::WriteGroup,
                     QFile::WriteGroup);
        }
        // Every row except "fresh" already had 10000.seq, and mounting must not remove or replace
        // it.
        if (setup != "fresh")
            QCOMPARE(root.read("/mnt/mmc-memory/recipes/milling/10000.seq"), QByteArray("ingredients"));
        // An ingredient file is written to the card.
        QVERIFY(writeFileReplacing(ingredients, "list"));
        QCOMPARE(root.read(ingredients), QByteArray("list"));
    } else {
        // Under a mount point without a card nothing is written, nor made.
        QVERIFY(!root.exists("/mnt/mmc-memory/tutorials"));
        QVERIFY(!writeFileReplacing(ingredients, "list"));
        QVERIFY(!root.exists(ingredients));
        if (setup == "missing-folders")
            QCOMPARE(root.read("/mnt/mmc-memory/recipes/milling/10000.seq"), QByteArray("flash"));
    }
}

void TestStartup::oneShotScript()
{
    TestRoot root;
    runOneShotScript(); // none: nothing happens
    // The marker path is expanded to its host path because the shell writes it directly. The exit
    // code 3 shows that a failing script still produces its output and is still deleted.
    root.write("/home/root/oneShot.sh", QString("#!/bin/sh\necho done > '%1'\nexit 3\n")
                                            .arg(root.path("/home/root/ran"))
                                            .toLocal8Bit());
    runOneShotScript();
    QCOMPARE(root.read("/home/root/ran"), QByteArray("done\n"));
    QVERIFY(!root.exists("/home/root/oneShot.sh"));

    // A script that cannot run is still removed, so it is tried only once.
    root.write("/home/root/oneShot.sh", "not a program");
    runOneShotScript();
    QVERIFY(!root.exists("/home/root/oneShot.sh"));
}

void TestStartup::textFiles()
{
    TestRoot root;
    // With neither file present, the voltage and the version fall back to their placeholder
    // strings.
    read110Voltage();
    QCOMPARE(get110Voltage(), std::string("xxxV"));
    readSoftwareVersion();
    QCOMPARE(getSwVersion(), std::string("--.--.--"));

    // Only the first line is kept, and the CR before the line end is dropped.
    root.write("/home/root/Voltage110.txt", "115V\r\nignored\n");
    root.write("/home/root/fileVersione.txt", "2.04.17\n3.00.00\n");
    read110Voltage();
    QCOMPARE(get110Voltage(), std::string("115V"));
    readSoftwareVersion();
    QCOMPARE(getSwVersion(), std::string("2.04.17"));

    root.write("/home/root/info", "M1234\n");
    // After loadIdentity reads the info file, the version read earlier is replaced by the pattern
    // checked below.
    loadIdentity();
    QCOMPARE(getSwVersion(), std::string("**.**.**"));
    QCOMPARE(getSerialNumber(), std::string("M1234"));

    createWorkFolders();
    // A second call on existing folders must succeed and leave them in place.
    createWorkFolders(); // existing folders are no error
    QVERIFY(QFileInfo(root.path("/home/root/recipes/cleaning")).isDir());
    QVERIFY(QFileInfo(root.path("/home/root/glasses")).isDir());
}

void TestStartup::startupState()
{
    TestRoot root;
    glassPresence = true;
    machineOpen = true;
    displayError = true;
    serialComunicationError = 7;
    forceFwUpdate = true;
    machineReady = true;
    // machineReady is not checked after this call; only prepareSharedState below is expected to
    // clear it.
    clearStartupState();
    QVERIFY(!glassPresence);
    QVERIFY(!machineOpen);
    QVERIFY(!displayError);
    QCOMPARE(int(serialComunicationError), 0);
    QVERIFY(!forceFwUpdate);
    // With vorn_fw present, clearStartupState sets forceFwUpdate instead of clearing it.
    root.write("/home/root/vorn_fw", ":00000001FF\n");
    clearStartupState();
    QVERIFY(forceFwUpdate);

    // After waitStateVar(1), prepareSharedState must clear machineReady and leave
    // checkWaitStateVar reporting true.
    waitStateVar(1);
    prepareSharedState();
    QVERIFY(!machineReady);
    QVERIFY(checkWaitStateVar());

    // The brightness file is written only under this backlight folder; without the folder the read
    // would be empty.
    root.mkdir("/sys/class/backlight/backlight.8");
    applyStartBrightness();
    QCOMPARE(root.read("/sys/class/backlight/backlight.8/brightness"), QByteArray("50"));
}

void TestStartup::userSettingsStep()
{
    TestRoot root;
    UserSettings stored;
    stored.setScreenSaverTime(300);
    stored.setLanguage("tedesco_de"); // writes the file with a 300 s delay
    // actual is reset so the comparison proves that applyUserSettings set it.
    actual = nullptr;
    applyUserSettings();
    QCOMPARE(actual.get(), dodavadida_soft);
    QCOMPARE(settings->getLanguage(), QString("tedesco_de"));
    QCOMPARE(settings->getScreenSaverTime(), 60); // whatever the file holds
    QVERIFY(enableScreenSaver);
    const uint64_t now = uint64_t(time(nullptr));
    // The event time is set to the call time t0 plus 60, and now is taken afterwards. t0 + 60 <=
    // now + 60 always holds, and >= now + 59 holds if at most one second passed. For example, t0 =
    // 1000 and now = 1001 give 1060, which lies in [1060, 1061].
    QVERIFY(lastUserEventOccurred >= now + 59 && lastUserEventOccurred <= now + 60);

    // With no rete_setting file, the read fails and the mains value stays 50. With "60\n0\n" it
    // succeeds and the first line gives 60.
    QVERIFY(!readMainsSetting());
    QCOMPARE(settings->getMainsHz(), QString("50"));
    root.write("/home/root/rete_setting", "60\n0\n");
    QVERIFY(readMainsSetting());
    QCOMPARE(settings->getMainsHz().toInt(), 60);
}

void TestStartup::damagedStoresDriveNothingOutOfLimits()
{
    quietLinkTrace();
    TestRoot root;
    // Both stored files are filled with one repeated byte so that any value taken from them would
    // be the same out-of-range number.
    root.write("/home/root/rete_setting", QByteArray(12, '\xFF'));
    // A preset of the byte the controller reads as its highest speed.
    const QByteArray preset = QByteArray(61, '\x7F');
    root.write("/home/root/recipes/milling_soft_default.seq", preset);
    LinkRig rig(root);
    QVERIFY(rig.start());

    // Start-up's steps: the presets from their files, then the mains command.
    initWorkSettingsRecords();
    const bool mainsRead = readMainsSetting();
    // The damaged mains file reads as a failure, and the queued command must then be exactly the
    // fiftyHz frame, once.
    QVERIFY(!mainsRead);
    SerialThreadComunication::queueMainsCommand(mainsRead, 0);
    const QString fiftyHz = frameHex(ProtocolConversion::BuildCommand(CMD_SET_MAIN_LINE, {5}));
    QVERIFY(rig.sim().waitForReceivedId(CMD_SET_MAIN_LINE));
    QCOMPARE(rig.sim().received(CMD_SET_MAIN_LINE), QStringList{fiftyHz});
    // The damaged preset file must be kept exactly as written, with no other copy beside it.
    QCOMPARE(keptCopies(root, "/home/root/recipes/milling_soft_default.seq"), QList<QByteArray>{preset});

    // P1 with two portions: the job of the factory preset, nothing of the damaged file.
    WorkSettings factory;
    factory.filename = "milling_soft";
    QVERIFY(rebuildPreset(&factory));
    factory.setPortion(2);
    dodavadida_soft->setPortion(2);
    LinkRig::startJob(*dodavadida_soft);
    QVERIFY(rig.sim().waitForReceivedId(CMD_START_WORK));
    QCOMPARE(rig.sim().received(CMD_SET_MILLING),
             QStringList{frameHex(ProtocolConversion::BuildCommand(CMD_SET_MILLING, factory.getMillingCmdByte()))});
    // Pinning the milling frame to literal bytes keeps a wrong factory rebuild from passing just
    // because both sides agree.
    QCOMPARE(rig.sim().received(CMD_SET_MILLING).constFirst(),
             frameHex(ProtocolConversion::BuildCommand(CMD_SET_MILLING, {2, 3, 2, 3, 2, 3, 2, 3, 2})));
    QCOMPARE(rig.sim().received(CMD_SET_EMULSION),
             QStringList{frameHex(ProtocolConversion::BuildCommand(CMD_SET_EMULSION, factory.getEmulsionCmdByte()))});
    QCOMPARE(rig.sim().received(CMD_SET_EMULSION_REPETITION),
             QStringList{frameHex(ProtocolConversion::BuildCommand(CMD_SET_EMULSION_REPETITION,
                                                                   factory.getEmulsionRepetionCmdByte()))});
}

void TestStartup::programRunsUnderRoot()
{
    TestRoot root;
    root.write("/dev/sda1/builder.txt", ACCESS_CODE_BUILDER);
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // TARGET_ROOT points the program at this root. The offscreen platform lets it start without a
    // display.
    env.insert("TARGET_ROOT", root.root());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    program.start(PANEL_BINARY_DIR "/operator-panel", QStringList());
    QVERIFY(program.waitForStarted(5000));
    QByteArray err, out;
    // Output is accumulated because each readAllStandardError empties the buffer. The checks at
    // 576 and 577 rely on those lines appearing before the builder line, since err stops growing
    // once this wait passes.
    QTRY_VERIFY_WITH_TIMEOUT((err += program.readAllStandardError()).contains("MAIN -> COSTRUTTORE abilitato"), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(root.exists("/home/root/glasses"), 30000);
    QVERIFY(err.contains("*****                         AVVIO APPLICAZIONE!!!!!!                                 *****"));
    QVERIFY(err.contains("MAIN -> USB mountig point : /dev/sda1"));
    QVERIFY(root.exists("/home/root/recipes/cleaning"));
    // A link at the mount point, not a mounted file system, is what the program leaves under this
    // root.
    QVERIFY(QFileInfo(root.path("/mnt/usb-memory")).isSymLink());
    QTRY_VERIFY_WITH_TIMEOUT((out += program.readAllStandardOutput()).contains("Mount successful"), 30000);
    // It keeps running in its event loop until it is told to end.
    QVERIFY(!program.waitForFinished(1000));
    QCOMPARE(program.state(), QProcess::Running);
    program.terminate();
    QVERIFY(program.waitForFinished(30000));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
