#include "accesscodes.h"
#include "defaultsettings.h"
#include "linkrig.h"
#include "protocolconversion.h"
#include "serialthreadcomunication.h"
#include "startup.h"
#include "storedfiles.h"
#include "testroot.h"
#include "usersettings.h"
#include "vars.h"
#include "worksettings.h"

#include <QtTest>
#include <ctime>
#include <unistd.h>

namespace {
using Files = QMap<QString, QByteArray>;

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
Q_DECLARE_METATYPE(Files)

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void init() { clearModes(); }
    void cleanup() { clearModes(); }
    void accessMarkers_data();
    void accessMarkers();
    void markersNeedMountedStick();
    void usbMountOutcomes_data();
    void usbMountOutcomes();
    void stickDeviceOrder();
    void memoryCard();
    void oneShotScript();
    void textFiles();
    void startupState();
    void userSettingsStep();
    void damagedStoresDriveNothingOutOfLimits();
    void programRunsUnderRoot();
};

void TestStartup::accessMarkers_data()
{
    QTest::addColumn<Files>("files");
    QTest::addColumn<bool>("advanced");
    QTest::addColumn<bool>("service");
    QTest::addColumn<bool>("builder");
    QTest::addColumn<bool>("screenshot");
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
    root.mkdir("/dev/sda1");
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        QVERIFY(root.write("/dev/sda1/" + it.key(), it.value()));
    // Flags left from before are cleared by a mounted stick (screenshot excepted).
    serviceEnable = true;
    costructorEnable = true;
    advancedUserEnabled = true;

    mountRemovableMedia();
    QVERIFY(usbMount);
    readAccessMarkers();
    QCOMPARE(bool(advancedUserEnabled), advanced);
    QCOMPARE(bool(serviceEnable), service);
    QCOMPARE(bool(costructorEnable), builder);
    QCOMPARE(bool(screenshotEnable), screenshot);
    QCOMPARE(root.exists("/mnt/usb-memory/new_screenshot"), screenshot);
    QCOMPARE(root.exists("/dev/sda1/new_screenshot"), screenshot); // on the stick itself
}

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

void TestStartup::usbMountOutcomes_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("mounted");
    QTest::newRow("no stick") << "none" << false;
    QTest::newRow("stick") << "dir" << true;
    QTest::newRow("stick, mount point left from last run") << "stale-same" << true;
    QTest::newRow("stick, dangling link from a moved root") << "dangling" << true;
    QTest::newRow("busy: mount point shows another medium") << "busy-link" << false;
    QTest::newRow("busy: mount point not empty") << "busy-dir" << false;
    QTest::newRow("error: not a medium") << "file" << false;
}

void TestStartup::usbMountOutcomes()
{
    QFETCH(QString, setup);
    QFETCH(bool, mounted);
    TestRoot root;
    root.write("/dev/sda1/service", ACCESS_CODE_SERVICE);
    root.mkdir("/mnt");
    const QByteArray point = root.path("/mnt/usb-memory").toLocal8Bit();
    if (setup == "none") {
        QVERIFY(QDir(root.path("/dev/sda1")).removeRecursively());
    } else if (setup == "stale-same") {
        QVERIFY(symlink(root.path("/dev/sda1").toLocal8Bit().constData(), point.constData()) == 0);
    } else if (setup == "dangling") {
        QVERIFY(symlink("/nonexistent/old-root/dev/sda1", point.constData()) == 0);
    } else if (setup == "busy-link") {
        root.mkdir("/dev/other");
        QVERIFY(symlink(root.path("/dev/other").toLocal8Bit().constData(), point.constData()) == 0);
    } else if (setup == "busy-dir") {
        root.write("/mnt/usb-memory/something", "x");
    } else if (setup == "file") {
        QVERIFY(QDir(root.path("/dev/sda1")).removeRecursively());
        root.write("/dev/sda1", "not a file system");
    }
    QCOMPARE(QString::fromStdString(findUsbDevice()), setup == "none" ? QString() : QString("/dev/sda1"));
    mountUsbStick(findUsbDevice());
    QCOMPARE(bool(usbMount), mounted);
    readAccessMarkers();
    QCOMPARE(bool(serviceEnable), mounted); // markers are read only from a mounted stick
    if (mounted)
        QCOMPARE(root.read("/mnt/usb-memory/service"), QByteArray(ACCESS_CODE_SERVICE));
}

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

void TestStartup::memoryCard()
{
    {
        TestRoot root;
        QCOMPARE(findCardDevice(), std::string());
        root.mkdir("/dev/mmcblk0p1");
        mountRemovableMedia();
        QVERIFY(mmcMount);
        QVERIFY(!usbMount);
        for (const char *folder : {"tutorials", "recipes", "recipes/milling", "recipes/whipping", "recipes/cutting"}) {
            QVERIFY2(root.exists(QString("/mnt/mmc-memory/") + folder), folder);
            QVERIFY(root.exists(QString("/dev/mmcblk0p1/") + folder));
        }
        QCOMPARE(QFileInfo(root.path("/mnt/mmc-memory/recipes")).permissions() & QFile::WriteGroup,
                 QFile::WriteGroup);
    }
    mmcMount = false;
    TestRoot busy;
    busy.mkdir("/dev/mmcblk0p1");
    busy.write("/mnt/mmc-memory/x", "y");
    mountRemovableMedia();
    QVERIFY(!mmcMount);
    QVERIFY(!busy.exists("/mnt/mmc-memory/tutorials"));
}

void TestStartup::oneShotScript()
{
    TestRoot root;
    runOneShotScript(); // none: nothing happens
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
    read110Voltage();
    QCOMPARE(get110Voltage(), std::string("xxxV"));
    readSoftwareVersion();
    QCOMPARE(getSwVersion(), std::string("--.--.--"));

    root.write("/home/root/Voltage110.txt", "115V\r\nignored\n");
    root.write("/home/root/fileVersione.txt", "2.04.17\n3.00.00\n");
    read110Voltage();
    QCOMPARE(get110Voltage(), std::string("115V"));
    readSoftwareVersion();
    QCOMPARE(getSwVersion(), std::string("2.04.17"));

    root.write("/home/root/info", "M1234\n");
    loadIdentity();
    QCOMPARE(getSwVersion(), std::string("**.**.**"));
    QCOMPARE(getSerialNumber(), std::string("M1234"));

    createWorkFolders();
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
    clearStartupState();
    QVERIFY(!glassPresence);
    QVERIFY(!machineOpen);
    QVERIFY(!displayError);
    QCOMPARE(int(serialComunicationError), 0);
    QVERIFY(!forceFwUpdate);
    root.write("/home/root/vorn_fw", ":00000001FF\n");
    clearStartupState();
    QVERIFY(forceFwUpdate);

    waitStateVar(1);
    prepareSharedState();
    QVERIFY(!machineReady);
    QVERIFY(checkWaitStateVar());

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
    actual = nullptr;
    applyUserSettings();
    QCOMPARE(actual.get(), dodavadida_soft);
    QCOMPARE(settings->getLanguage(), QString("tedesco_de"));
    QCOMPARE(settings->getScreenSaverTime(), 60); // whatever the file holds
    QVERIFY(enableScreenSaver);
    const uint64_t now = uint64_t(time(nullptr));
    QVERIFY(lastUserEventOccurred >= now + 59 && lastUserEventOccurred <= now + 60);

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
    root.write("/home/root/rete_setting", QByteArray(12, '\xFF'));
    // A preset of the byte the controller reads as its highest speed.
    const QByteArray preset = QByteArray(61, '\x7F');
    root.write("/home/root/recipes/milling_soft_default.seq", preset);
    LinkRig rig(root);
    QVERIFY(rig.start());

    // Start-up's steps: the presets from their files, then the mains command.
    initWorkSettingsRecords();
    const bool mainsRead = readMainsSetting();
    QVERIFY(!mainsRead);
    SerialThreadComunication::queueMainsCommand(mainsRead, 0);
    const QString fiftyHz = frameHex(ProtocolConversion::BuildCommand(CMD_SET_MAIN_LINE, {5}));
    QVERIFY(rig.sim().waitForReceivedId(CMD_SET_MAIN_LINE));
    QCOMPARE(rig.sim().received(CMD_SET_MAIN_LINE), QStringList{fiftyHz});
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
    env.insert("TARGET_ROOT", root.root());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    program.start(PANEL_BINARY_DIR "/operator-panel", QStringList());
    QVERIFY(program.waitForStarted(5000));
    QByteArray err, out;
    QTRY_VERIFY_WITH_TIMEOUT((err += program.readAllStandardError()).contains("MAIN -> COSTRUTTORE abilitato"), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(root.exists("/home/root/glasses"), 30000);
    QVERIFY(err.contains("*****                         AVVIO APPLICAZIONE!!!!!!                                 *****"));
    QVERIFY(err.contains("MAIN -> USB mountig point : /dev/sda1"));
    QVERIFY(root.exists("/home/root/recipes/cleaning"));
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
