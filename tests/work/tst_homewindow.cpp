/*
 * Drives the home window through its periodic check and verifies the overlays, messages, queued
 * commands, files and sub-screen requests that each machine state produces. A "tick" is one direct
 * call to checkErrorOccured, because makeHome stops the window's own timer. Every test shares
 * process-wide globals with the window, such as machineReady, glassPresence,
 * serialComunicationError and startFromTcp. Each test is bracketed by init, which resets those
 * globals, the command queue and the files under the test root, and by cleanup, which deletes
 * every window. Modal dialogs opened inside a tick are answered by timers scheduled before the
 * tick, which fire from the dialog's own event loop while the tick waits. Two tests re-run the
 * program under Xvfb to grab a screenshot drawn by a real X server.
 */
#include "mainwindow.h"

#include "anomalyworking.h"
#include "customcleaningrunning.h"
#include "defaultsettings.h"
#include "errormessage.h"
#include "faultyfiles.h"
#include "glasselement.h"
#include "heximage.h"
#include "filterchange.h"
#include "mainline.h"
#include "manualhandling.h"
#include "protocolconversion.h"
#include "running.h"
#include "screensaver.h"
#include "screenprobe.h"
#include "testroot.h"
#include "virtualdisplay.h"
#include "translationfiles.h"
#include "languagelist.h"
#include "usersettings.h"
#include "utils.h"
#include "vars.h"
#include "waitresponsecmd.h"
#include "workingtimer.h"
#include "worksettings.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QtTest>
#include <memory>

namespace {

// Finds shown windows by T's meta-object class name and casts the first. value(0) yields null on
// an empty list, so callers can use the result directly as a yes/no check.
template <class T> T *visibleWindow()
{
    return qobject_cast<T *>(visibleWindowsOf(T::staticMetaObject.className()).value(0));
}

// Top-level windows of a class, shown or not.
int windowsOf(const char *className)
{
    // inherits() counts subclasses too, and hidden windows are counted, so tests can tell whether
    // an overlay was ever built, not only whether it shows.
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        n += w->inherits(className);
    return n;
}

// Closes the messages on screen, as the operator's OK does.
void closeMessages()
{
    // Only visible messages are closed; hidden ones left over from earlier steps stay as they are.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->inherits("ErrorMessage") && w->isVisible())
            w->close();
    // Flushes the deleteLater calls that closing triggers, so the next count of windows no longer
    // sees the closed messages.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Presses a button of the modal dialog that is open by then.
void pressInModalSoon(const QString &button, int ms = 50)
{
    // The timer fires from the modal dialog's event loop. If no modal widget is open at that
    // moment nothing happens. If the named button is missing, the dialog is closed instead, so a
    // test never hangs on an unexpected dialog.
    QTimer::singleShot(ms, [button] {
        QWidget *m = QApplication::activeModalWidget();
        if (!m)
            return;
        if (QPushButton *b = m->findChild<QPushButton *>(button))
            b->click();
        else
            m->close();
    });
}

} // namespace

// Each slot builds its own home window through makeHome, and cleanup deletes it again. State
// carried between tests lives only in the globals that init resets and in the preset objects.
class TestHomeWindow : public QObject
{
    Q_OBJECT
private slots:
    // Runs once for the whole process. It creates the recipes directory and the work-settings
    // records, and a glass element only when none exists yet, so repeated runs do not replace it.
    void initTestCase()
    {
        root.mkdir("/home/root/recipes");
        initWorkSettingsRecords();
        if (!actualSelectedGlass)
            actualSelectedGlass = new GlassElement();
    }
    // Resets globals and files before every test function and data row.
    void init();
    void cleanup();
    void layoutFollowsDesign_data();
    void layoutFollowsDesign();
    void speedLabelsFollowPresets();
    void presetTileMakesPresetActualAndReloadsIt_data();
    void presetTileMakesPresetActualAndReloadsIt();
    void menuTilesOpenTheirMenuOverHome_data();
    void menuTilesOpenTheirMenuOverHome();
    void overlaysFollowMachineState();
    void linkLostShownOnceWithoutTreatingMachineAsReady();
    void anomalyDialogAtFirstReadyTick();
    void firmwareVersionRequestedWhileUnknown();
    void forcedFirmwareUpdate_data();
    void forcedFirmwareUpdate();
    void firmwareFileNotFoundKeepsSupervising();
    void usbMissingShownOncePerCondition();
    void stickImageChosenByName();
    void remoteStartHandOver_data();
    void remoteStartHandOver();
    void remoteStartWaitsWhileHomeBusy();
    void screenSaverStartsAfterDelay();
    void screenSaverFreeOnceNothingHoldsIt_data();
    void screenSaverFreeOnceNothingHoldsIt();
    void filterReminderAndFilterScreen();
    void filterReminderPutOff_data();
    void filterReminderPutOff();
    void startPageOpensOnce();
    void longTextsScroll();
    void wifiIconAndMessages();
    void firstStartRunsChooserThenMains();
    void firstStartChooserRunsOnceWhenSettingsCannotBeSaved();
    void languageChangeKeepsOverlays();
    void overlaysBuiltAfterALanguageChangeSpeakIt();
    void screenshotUnderXvfb();
    void xvfbChildScreenshot();

private:
    MainWindow *makeHome();
    // One pass of the home window's check, run by hand so each state change is observed after
    // exactly one pass.
    void tick() { home->checkErrorOccured(); }
    // Used to write, read, remove and check files by the absolute paths the panel code uses, such
    // as /home/root/reminder.
    TestRoot root;
    // A QPointer, so it reads null once cleanup or a close deletes the window.
    QPointer<MainWindow> home;
};

void TestHomeWindow::init()
{
    // Removes the forced-update image, the filter reminder and any simulated USB stick, so only
    // tests that write them see them.
    QFile::remove(root.path("/home/root/vorn_fw"));
    QFile::remove(root.path("/home/root/reminder"));
    QDir(root.path("/mnt/usb-memory")).removeRecursively();
    clearQueue();
    resetStateVar();
    // Saves the current settings first; the values set right after it are only in memory.
    settings->save();
    settings->setScreenSaverTime(60);
    settings->startPage = 0;
    settings->setWifiEssid("");
    machineReady = true;
    glassPresence = false;
    working = false;
    serialComunicationError = 0;
    displayError = false;
    comunicationErrorDisplayed = false;
    fwUpdateStarted = false;
    forceFwUpdate = false;
    forceFwUpdateSend = false;
    fwNotFound = false;
    usbMount = false;
    // A known version keeps the window from queuing CMD_GET_FW_VERSION; tests that need the
    // request clear it.
    setFwVersion("4.02.03");
    enableScreenSaver = true;
    // An idle start 1000 s in the future means the screen-saver delay cannot run out during a
    // test. Tests that want the saver move it to one second ago.
    lastUserEventOccurred = uint64_t(time(nullptr)) + 1000;
    canStartRemoteRecipe = true;
    startFromTcp = false;
    tcpRecipeType = 0;
    usbWifiDongleMounted = false;
    wifiConnect = false;
    // Without this, pump time added by one test would raise the filter question in the next.
    machineLife->resetFilterTime();
}

void TestHomeWindow::cleanup()
{
    // Leaves no top-level window behind, so window counts in the next test start from zero.
    deleteAllWindows();
}

// Builds the home window the way start-up does; the splash is closed at once.
MainWindow *TestHomeWindow::makeHome()
{
    // Scheduled before the constructor because the splash runs modally inside it. The zero-delay
    // timer fires from the splash's event loop; if nothing modal is open by then, it does nothing.
    QTimer::singleShot(0, [] {
        if (QWidget *m = QApplication::activeModalWidget())
            m->close();
    });
    home = new MainWindow(nullptr);
    // Sets a white background style on the home window before it is shown.
    home->setStyleSheet("background-color:#ffffff;");
    home->show();
    // the test runs the ticks itself
    home->findChild<QTimer *>(QString(), Qt::FindDirectChildrenOnly)->stop();
    return home;
}

// Each row names a QLabel, its expected geometry in the 480x272 window and its text. A null
// QString() skips the text check, while "" requires the label to be empty.
void TestHomeWindow::layoutFollowsDesign_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::newRow("p3_button") << "p3_button" << QRect(330, 45, 130, 90) << "";
    QTest::newRow("p1_button") << "p1_button" << QRect(20, 45, 130, 90) << "";
    QTest::newRow("p2_button") << "p2_button" << QRect(175, 45, 130, 90) << "";
    QTest::newRow("clean_button") << "clean_button" << QRect(175, 160, 130, 90) << "";
    QTest::newRow("settings_button") << "settings_button" << QRect(330, 160, 130, 90) << "";
    QTest::newRow("whip_cut_button") << "whip_cut_button" << QRect(20, 160, 130, 90) << "";
    QTest::newRow("clean_title") << "clean_title" << QRect(185, 190, 110, 32) << "CLEAN";
    QTest::newRow("settings_title") << "settings_title" << QRect(340, 190, 110, 32) << "SETTINGS";
    QTest::newRow("cut_title") << "cut_title" << QRect(29, 204, 111, 30) << "CUT";
    QTest::newRow("wifi_ok") << "wifi_ok" << QRect(448, 10, 30, 30) << "";
    QTest::newRow("wifi_ko") << "wifi_ko" << QRect(448, 10, 30, 30) << "";
    QTest::newRow("p_area") << "p_area" << QRect(10, 25, 460, 120) << "";
    QTest::newRow("whip_title") << "whip_title" << QRect(29, 177, 111, 30) << "WHIP";
    QTest::newRow("page_title") << "page_title" << QRect(120, 10, 240, 30) << "FROZEN PRODUCTS";
    QTest::newRow("p1_title") << "p1_title" << QRect(20, 55, 130, 50) << "P1";
    QTest::newRow("p2_title") << "p2_title" << QRect(175, 55, 130, 50) << "P2";
    QTest::newRow("p3_title") << "p3_title" << QRect(330, 55, 130, 50) << "P3";
    QTest::newRow("p1_label") << "p1_label" << QRect(19, 100, 130, 32) << QString();
    QTest::newRow("p2_label") << "p2_label" << QRect(175, 100, 130, 32) << QString();
    QTest::newRow("p3_label") << "p3_label" << QRect(330, 100, 130, 32) << QString();
}

void TestHomeWindow::layoutFollowsDesign()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    makeHome();
    QCOMPARE(home->size(), QSize(480, 272));
    QCOMPARE(home->objectName(), QString("MainWindow"));
    QLabel *l = home->findChild<QLabel *>(name);
    QVERIFY(l);
    QCOMPARE(l->geometry(), geometry);
    // isNull, not isEmpty: rows with "" still compare, so tiles must carry no text. The speed
    // labels use QString() because their text follows the presets.
    if (!text.isNull())
        QCOMPARE(l->text(), text);
    if (name.endsWith("_button")) {
        QVERIFY(l->styleSheet().contains("border-radius: 30px;"));
        QVERIFY(l->styleSheet().contains("border-width: 4px;"));
    }
    // the accent colour was applied, the default one stays with the default setting
    if (name == "page_title")
        QVERIFY(l->styleSheet().contains("color: " + customColor));
    // Only this row saves the screenshot and checks the Wi-Fi icons, so both happen once per run.
    // With the empty ESSID from init, neither icon may show.
    if (name == "p1_title") {
        home->grab().save(testOutputDir() + "/home-window.png");
        QVERIFY(!home->findChild<QLabel *>("wifi_ok")->isVisible());
        QVERIFY(!home->findChild<QLabel *>("wifi_ko")->isVisible());
    }
}

// The labels show rpmSpeedTable[step] followed by "rpm". Steps 7 and 19 read the table, while 20
// and 0xFF are expected to give "--rpm".
void TestHomeWindow::speedLabelsFollowPresets()
{
    makeHome();
    QLabel *p1 = home->findChild<QLabel *>("p1_label");
    QLabel *p3 = home->findChild<QLabel *>("p3_label");
    dodavadida_soft->setMillingSteps(7, 3, 0);
    dodavadida_hard->setMillingSteps(19, 3, 0);
    tick();
    QCOMPARE(p1->text(), QString::number(rpmSpeedTable[7]) + "rpm");
    QCOMPARE(p3->text(), QString::number(rpmSpeedTable[19]) + "rpm");
    dodavadida_hard->setMillingSteps(20, 3, 0);
    tick();
    QCOMPARE(p3->text(), QString("--rpm"));
    dodavadida_hard->setMillingSteps(0xFF, 3, 0);
    tick();
    QCOMPARE(p3->text(), QString("--rpm"));
    // The presets are globals that init does not reset, so the hard preset is left at step 3 for
    // later tests.
    dodavadida_hard->setMillingSteps(3, 3, 0);
}

// P1 to P3 map to the soft, medium and hard milling presets and open quick start. WHIP and CUT
// both expect whipping_soft to become actual and the function chooser to open.
void TestHomeWindow::presetTileMakesPresetActualAndReloadsIt_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<int>("preset");
    QTest::addColumn<int>("screen");
    QTest::newRow("P1 tile") << "p1_button" << 1 << int(MainWindow::MillingQuickStart);
    QTest::newRow("P1 speed") << "p1_label" << 1 << int(MainWindow::MillingQuickStart);
    QTest::newRow("P2 title") << "p2_title" << 2 << int(MainWindow::MillingQuickStart);
    QTest::newRow("P3 tile") << "p3_button" << 3 << int(MainWindow::MillingQuickStart);
    QTest::newRow("WHIP") << "whip_title" << 4 << int(MainWindow::FunctionChooser);
    QTest::newRow("CUT") << "cut_title" << 4 << int(MainWindow::FunctionChooser);
}

void TestHomeWindow::presetTileMakesPresetActualAndReloadsIt()
{
    QFETCH(QString, widget);
    QFETCH(int, preset);
    QFETCH(int, screen);
    // Maps the row's preset number to the preset object the click must make actual; 4 and anything
    // else give whipping_soft.
    WorkSettings *p = preset == 1 ? dodavadida_soft
                      : preset == 2 ? dodavadida_medium
                      : preset == 3 ? dodavadida_hard
                                    : whipping_soft;
    // Saved with step 4, then changed to 9 only in memory. If the click did not reload the preset
    // from its file, the check below would read 9 instead of 4.
    p->setMillingSteps(4, 2, 0);
    QVERIFY(p->Save(""));
    p->setMillingSteps(9, 2, 0); // an edit left in memory
    // Starts from a different preset, so the comparison after the click proves the click changed
    // actual.
    actual = cutting_hard;
    makeHome();
    QSignalSpy requests(home.data(), &MainWindow::subScreenRequested);
    QTest::mouseClick(home->findChild<QLabel *>(widget), Qt::LeftButton);
    QCOMPARE(requests.count(), 1);
    QCOMPARE(requests.at(0).at(0).toInt(), screen);
    QCOMPARE(actual.get(), p);
    // Only the low byte of getMillingSteps(0) is compared, since the step was stored through
    // setMillingSteps' first argument.
    QCOMPARE(int(uint16_t(p->getMillingSteps(0)) & 0xFF), 4);
    // Quick-start rows expect the "quickstart" window; the others expect "SelectFunction".
    const char *opened = screen == MainWindow::MillingQuickStart ? "quickstart" : "SelectFunction";
    QCOMPARE(visibleWindowsOf(opened).size(), 1);
    // An open set-up screen blocks remote starts until it closes; remoteStartHandOver checks the
    // release.
    QVERIFY(!canStartRemoteRecipe);
}

// Each menu is reachable from both its frame and its title label, and each row expects one request
// and one open window of the named class.
void TestHomeWindow::menuTilesOpenTheirMenuOverHome_data()
{
    QTest::addColumn<QString>("tile");
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("menu");
    QTest::newRow("settings frame") << "settings_button" << int(MainWindow::SettingsMenu) << "SettingsForm";
    QTest::newRow("settings title") << "settings_title" << int(MainWindow::SettingsMenu) << "SettingsForm";
    QTest::newRow("clean frame") << "clean_button" << int(MainWindow::CleaningMenu) << "Cleaning";
    QTest::newRow("clean title") << "clean_title" << int(MainWindow::CleaningMenu) << "Cleaning";
}

// A menu over the home window keeps the home window's reminders off until it
// closes; then the home window is in charge again.
void TestHomeWindow::menuTilesOpenTheirMenuOverHome()
{
    QFETCH(QString, tile);
    QFETCH(int, screen);
    QFETCH(QString, menu);
    makeHome();
    QSignalSpy requests(home.data(), &MainWindow::subScreenRequested);
    QTest::mouseClick(home->findChild<QLabel *>(tile), Qt::LeftButton);
    QCOMPARE(requests.count(), 1);
    QCOMPARE(requests.at(0).at(0).toInt(), screen);
    const QList<QWidget *> opened = visibleWindowsOf(menu.toLatin1().constData());
    QCOMPARE(opened.size(), 1);
    QPointer<QWidget> menuWindow = opened.first();
    menuWindow->close();
    QTRY_VERIFY(menuWindow.isNull()); // deleted on close: the home window hears of it
    QVERIFY(canStartRemoteRecipe);
    // the home window is on top again: the maintenance reminder may run
    machineLife->addTimePump(360001, 15);
    pressInModalSoon("pushButton_3");
    tick();
    QVERIFY(root.exists("/home/root/reminder"));
}

void TestHomeWindow::overlaysFollowMachineState()
{
    makeHome();
    // A tick with the machine ready and no glass must build none of the overlays.
    tick();
    // Built, and their pictures decoded, only when first shown.
    QCOMPARE(windowsOf("ManualHandling") + windowsOf("WaitResponseCmd") + windowsOf("ScreenSaver"), 0);
    // Not ready without glass shows ManualHandling only.
    machineReady = false;
    glassPresence = false;
    tick();
    QVERIFY(visibleWindow<ManualHandling>());
    QVERIFY(!visibleWindow<WaitResponseCmd>());
    // With glass present the same state shows the wait overlay instead. It carries "Wait Reset."
    // and switches the screen saver off while it is up.
    glassPresence = true;
    tick();
    WaitResponseCmd *wait = visibleWindow<WaitResponseCmd>();
    QVERIFY(wait);
    QVERIFY(!visibleWindow<ManualHandling>());
    QCOMPARE(windowsShowing("Wait Reset."), 1);
    QVERIFY(!enableScreenSaver);
    // Back to ready, both overlays hide and the screen saver is allowed again.
    machineReady = true;
    tick();
    QVERIFY(!visibleWindow<ManualHandling>());
    QVERIFY(!visibleWindow<WaitResponseCmd>());
    QVERIFY(enableScreenSaver);
}

void TestHomeWindow::linkLostShownOnceWithoutTreatingMachineAsReady()
{
    makeHome();
    machineReady = false;
    tick();
    QVERIFY(visibleWindow<ManualHandling>());
    // At this error count the link message replaces the manual-handling overlay. machineReady must
    // stay false, so the window does not treat a dead link as a ready machine.
    serialComunicationError = 6;
    tick();
    QCOMPARE(windowsShowing("Perform machine restart."), 1);
    QVERIFY(!visibleWindow<ManualHandling>());
    QVERIFY(!machineReady);
    QVERIFY(comunicationErrorDisplayed);
    // Once comunicationErrorDisplayed is set, further errors over two ticks add no second message.
    serialComunicationError = 7;
    tick();
    tick();
    QCOMPARE(windowsShowing("Perform machine restart."), 1);
    // the operator closes the message; the link stays dead
    serialComunicationError = 2;
    tick();
    QVERIFY(!visibleWindow<ManualHandling>());
    // the controller answers again
    serialComunicationError = 0;
    tick();
    QVERIFY(visibleWindow<ManualHandling>());
}

// With the firmware version unknown and working set at the first ready tick, the anomaly dialog
// opens modally inside the tick. The timer records the queue while the dialog is open, presses
// pushButton_2 and clears working.
void TestHomeWindow::anomalyDialogAtFirstReadyTick()
{
    makeHome();
    setFwVersion("");
    working = true;
    bool seen = false;
    QList<int> whileOpen;
    QTimer::singleShot(200, [&] {
        AnomalyWorking *d = visibleWindow<AnomalyWorking>();
        seen = d != nullptr;
        whileOpen = queuedIds();
        if (d)
            d->findChild<QPushButton *>("pushButton_2")->click();
        working = false;
    });
    tick();
    QVERIFY(seen);
    QCOMPARE(whileOpen.count(CMD_GET_FW_VERSION), 0); // asked only after the dialog
    // After the dialog the queue holds a stop-work command followed by the version request, in
    // that order.
    QCOMPARE(queuedIds(), (QList<int>{CMD_STOP_WORK, CMD_GET_FW_VERSION}));
    // The unknown version is replaced by "----" once it has been asked for.
    QCOMPARE(QString::fromStdString(getFwVersion()), QString("----"));
    // A later tick with working set again must not reopen the dialog, because it belongs to the
    // first ready tick only.
    working = true;
    tick();
    QVERIFY(!visibleWindow<AnomalyWorking>());
}

void TestHomeWindow::firmwareVersionRequestedWhileUnknown()
{
    makeHome();
    setFwVersion("");
    // No request is queued while the machine is not ready.
    machineReady = false;
    tick();
    QCOMPARE(queuedIds().count(CMD_GET_FW_VERSION), 0);
    machineReady = true;
    // Two ready ticks queue one request, since asking sets the version to "----". Clearing it
    // again makes the next tick ask once more.
    tick();
    tick();
    QCOMPARE(queuedIds().count(CMD_GET_FW_VERSION), 1);
    setFwVersion("");
    tick();
    QCOMPARE(queuedIds().count(CMD_GET_FW_VERSION), 2);
}

// start and end are the results the link thread would write into startUpdateFirmware and
// endUpdateFirmware. Empty outcome means success, otherwise the row names the expected error text.
void TestHomeWindow::forcedFirmwareUpdate_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("done") << 1 << 1 << "";
    QTest::newRow("no hand-shake") << -1 << -1 << "Firmware upgrade not started.";
    QTest::newRow("record refused") << 1 << -1 << "Firmware upgrade not ended correctly.";
}

void TestHomeWindow::forcedFirmwareUpdate()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, outcome);
    // The forced update reads its image from /home/root/vorn_fw.
    root.write("/home/root/vorn_fw", hexImage(95, 4));
    forceFwUpdate = true;
    machineReady = false;
    makeHome();
    tick();
    // A forced update waits for a ready machine before it queues anything.
    QCOMPARE(queuedIds().count(CMD_FIRMWARE_UPDATE), 0); // waits for the machine to be ready
    machineReady = true;
    tick();
    // Starting the update queues exactly one command, marks it started and sent, and clears the
    // force flag. Both result bytes read 0 while the link thread has not answered.
    QCOMPARE(queuedIds(), QList<int>{CMD_FIRMWARE_UPDATE});
    QVERIFY(fwUpdateStarted);
    QVERIFY(forceFwUpdateSend);
    QVERIFY(!forceFwUpdate);
    QCOMPARE(int(startUpdateFirmware), 0);
    QCOMPARE(int(endUpdateFirmware), 0);
    QPointer<WaitResponseCmd> wait = visibleWindow<WaitResponseCmd>();
    QVERIFY(wait);
    // The wait overlay's progress bar range is taken from the image; this image is expected to
    // give 96.
    QCOMPARE(wait->findChild<QProgressBar *>()->maximum(), 96);
    // the link thread runs the update
    startUpdateFirmware = int8_t(start);
    endUpdateFirmware = int8_t(end);
    // The overlay deletes itself once the results are set; 20 s allows for the update path's own
    // waiting.
    QTRY_VERIFY_WITH_TIMEOUT(wait.isNull(), 20000);
    if (outcome.isEmpty())
        QVERIFY(windowsShowing("SUCCESS") >= 1);
    else
        QCOMPARE(windowsShowing(outcome), 1);
    // the machine-state handling stays off for the rest of the run
    machineReady = false;
    tick();
    QVERIFY(!visibleWindow<ManualHandling>());
    // The update is never queued a second time in the run.
    QCOMPARE(queuedIds().count(CMD_FIRMWARE_UPDATE), 1);
}

// Without /home/root/vorn_fw the forced update shows "Firmware file not found." and starts
// nothing. Supervision goes on: a not-ready machine still gets the manual-handling overlay, and
// the message is not repeated.
void TestHomeWindow::firmwareFileNotFoundKeepsSupervising()
{
    forceFwUpdate = true;
    makeHome();
    tick();
    QCOMPARE(windowsShowing("Firmware file not found."), 1);
    QVERIFY(!fwUpdateStarted);
    QCOMPARE(queuedIds().count(CMD_FIRMWARE_UPDATE), 0);
    machineReady = false;
    tick();
    QVERIFY(visibleWindow<ManualHandling>());
    QCOMPARE(windowsShowing("Firmware file not found."), 1);
}

void TestHomeWindow::usbMissingShownOncePerCondition()
{
    makeHome();
    fwNotFound = true;
    for (int i = 0; i < 4; ++i)
        tick();
    QCOMPARE(windowsShowing("Usb memory not installed."), 1);
    QVERIFY(!fwUpdateStarted);
    QVERIFY(fwNotFound);
    // the condition ends and comes back: one more message
    fwNotFound = false;
    tick();
    fwNotFound = true;
    tick();
    tick();
    QCOMPARE(windowsShowing("Usb memory not installed."), 2);
}

// Three .hex files lie on the simulated stick, each built with a different size. The progress bar
// maximum therefore tells which one was loaded.
void TestHomeWindow::stickImageChosenByName()
{
    root.write("/mnt/usb-memory/fw-B-update.hex", hexImage(7, 0));
    root.write("/mnt/usb-memory/fw-a-update.hex", hexImage(4, 1));
    root.write("/mnt/usb-memory/other.hex", hexImage(2, 1));
    // A stick update starts on the first tick even with the machine not ready, unlike the forced
    // update. It leaves forceFwUpdateSend false and clears fwNotFound.
    usbMount = true;
    fwNotFound = true;
    machineReady = false;
    makeHome();
    tick();
    QVERIFY(fwUpdateStarted);
    QVERIFY(!forceFwUpdateSend);
    QVERIFY(!fwNotFound);
    WaitResponseCmd *wait = visibleWindow<WaitResponseCmd>();
    QVERIFY(wait);
    QCOMPARE(wait->findChild<QProgressBar *>()->maximum(), 5);
}

// Recipe types 1 to 3 map to the three remote screens. Type 9 is expected to request nothing.
void TestHomeWindow::remoteStartHandOver_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("screen");
    QTest::newRow("milling") << 1 << int(MainWindow::RemoteMilling);
    QTest::newRow("cutting") << 2 << int(MainWindow::RemoteCutting);
    QTest::newRow("whipping") << 3 << int(MainWindow::RemoteWhipping);
    QTest::newRow("unknown") << 9 << 0;
}

void TestHomeWindow::remoteStartHandOver()
{
    QFETCH(int, type);
    QFETCH(int, screen);
    makeHome();
    QSignalSpy requests(home.data(), &MainWindow::subScreenRequested);
    ScreenSaver *saver = nullptr;
    // One second ago makes the idle delay run out, so the first tick shows the screen saver the
    // remote start must then remove.
    lastUserEventOccurred = uint64_t(time(nullptr)) - 1;
    tick();
    saver = visibleWindow<ScreenSaver>();
    QVERIFY(saver);
    tcpRecipeType = uint8_t(type);
    setTcpRecipeName("R-7");
    startFromTcp = true;
    tick();
    // The tick consumes the request whatever the type. It clears the flag, the type and the name,
    // hides the saver and pushes the idle start at least 59 s ahead.
    QVERIFY(!startFromTcp);
    QCOMPARE(int(tcpRecipeType), 0);
    QCOMPARE(QString::fromStdString(getTcpRecipeName()), QString());
    QVERIFY(!saver->isVisible());
    QVERIFY(lastUserEventOccurred >= uint64_t(time(nullptr)) + 59);
    QCOMPARE(requests.count(), screen ? 1 : 0);
    if (!screen) {
        QVERIFY(canStartRemoteRecipe);
        return;
    }
    QCOMPARE(requests.at(0).at(0).toInt(), screen);
    // the set-up screen is open: no other remote start until it is gone
    QVERIFY(!canStartRemoteRecipe);
    // Milling opens "quickstart"; cutting and whipping share "QuickStartLiquid".
    const QList<QWidget *> setup = visibleWindowsOf(type == 1 ? "quickstart" : "QuickStartLiquid");
    QCOMPARE(setup.size(), 1);
    setup.first()->close();
    // Deleting the set-up screen is deferred. Flushing it lets the home window learn it is gone
    // and allow remote starts again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(canStartRemoteRecipe);
}

// While the home window is busy, a pending remote start stays untouched, with flag and type kept,
// and requests nothing.
void TestHomeWindow::remoteStartWaitsWhileHomeBusy()
{
    makeHome();
    QSignalSpy requests(home.data(), &MainWindow::subScreenRequested);
    canStartRemoteRecipe = false;
    tcpRecipeType = 1;
    startFromTcp = true;
    tick();
    QVERIFY(startFromTcp);
    QCOMPARE(int(tcpRecipeType), 1);
    QCOMPARE(requests.count(), 0);
    // Removing the sub-windows frees the home window, so the next tick serves the waiting request.
    home->deleteSubWindows();
    tick();
    QVERIFY(!startFromTcp);
    QCOMPARE(requests.count(), 1);
}

void TestHomeWindow::screenSaverStartsAfterDelay()
{
    // The backlight file starts at 50, which the saver dims and restores.
    root.write("/sys/class/backlight/backlight.8/brightness", "50");
    makeHome();
    tick();
    QVERIFY(!visibleWindow<ScreenSaver>());
    lastUserEventOccurred = uint64_t(time(nullptr)) - 1;
    // A screen that holds the saver keeps it off even with the delay run out. releaseScreenSaver
    // returns true when the hold is released, and the next tick starts the saver.
    holdScreenSaver(); // a screen that must stay in view
    tick();
    QVERIFY(!visibleWindow<ScreenSaver>());
    QVERIFY(releaseScreenSaver());
    tick();
    ScreenSaver *saver = visibleWindow<ScreenSaver>();
    QVERIFY(saver);
    // Two dimming steps take the file from 50 to 5.
    saver->reduceBringhtness();
    saver->reduceBringhtness();
    QCOMPARE(root.read("/sys/class/backlight/backlight.8/brightness"), QByteArray("5"));
    // Touching label_2 hides the saver and writes the brightness from the settings back.
    QTest::mouseClick(saver->findChild<QLabel *>("label_2"), Qt::LeftButton);
    QVERIFY(!saver->isVisible());
    QCOMPARE(root.read("/sys/class/backlight/backlight.8/brightness"),
             QByteArray::number(settings->getBrightness()));
    // A run-out delay does not restart the saver right after the touch.
    tick();
    QVERIFY(!visibleWindow<ScreenSaver>());
    // a delay of 25 s or less means off
    settings->setScreenSaverTime(25);
    lastUserEventOccurred = uint64_t(time(nullptr)) - 1;
    tick();
    QVERIFY(!visibleWindow<ScreenSaver>());
}

void TestHomeWindow::screenSaverFreeOnceNothingHoldsIt_data()
{
    // Steps: a screen or message opens (+) or goes (-); "wait" is the home window's
    // "Wait Reset." overlay, "saver" the screen saver shown by the home window (+)
    // and touched away (-).
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("lid reminder still open when the work-cycle screen closes")
        << QStringList{"run+", "message+", "run-", "message-"};
    QTest::newRow("cleaning run ending in a message") << QStringList{"clean+", "message+", "clean-", "message-"};
    QTest::newRow("Wait Reset. hidden during a cleaning run") << QStringList{"clean+", "wait+", "wait-", "clean-"};
    QTest::newRow("message over the wait overlay, message gone first")
        << QStringList{"wait+", "message+", "message-", "wait-"};
    QTest::newRow("two messages over the work-cycle screen, opener gone first")
        << QStringList{"run+", "message+", "message+", "run-", "message-", "message-"};
    QTest::newRow("screen saver touched away while a screen holds it off")
        << QStringList{"saver+", "clean+", "saver-", "clean-"};
}

void TestHomeWindow::screenSaverFreeOnceNothingHoldsIt()
{
    QFETCH(QStringList, steps);
    // Wi-Fi is configured and connected at the start, so wifi_ko and its message can only appear
    // when a step clears wifiConnect.
    actual = dodavadida_soft;
    settings->setWifiEssid("lab");
    usbWifiDongleMounted = true;
    wifiConnect = true;
    makeHome();
    tick();
    QLabel *wifiKo = home->findChild<QLabel *>("wifi_ko");
    QList<QPointer<QWidget>> screens, messages;
    auto openMessages = [] {
        QList<ErrorMessage *> open;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *m = qobject_cast<ErrorMessage *>(w))
                if (m->isVisible())
                    open << m;
        return open;
    };
    bool waitShown = false;
    for (const QString &step : steps) {
        if (step == "run+" || step == "clean+") {
            // The work-cycle and cleaning screens are built directly. Their first QTimer is
            // stopped, so they neither advance nor close by themselves.
            QWidget *s = step == "run+" ? static_cast<QWidget *>(new running(nullptr))
                                        : new CustomCleaningRunning(nullptr, 0, 28, 38, "PULIZIA LAME", "(VELOCE)");
            s->findChild<QTimer *>()->stop(); // the job stays as it is
            s->show();
            screens << s;
        } else if (step == "run-" || step == "clean-") {
            // Screens are removed in the order they were opened, so "run-" after two openings
            // deletes the opener.
            delete screens.takeFirst().data();
        } else if (step == "message+") {
            const int before = openMessages().size();
            // Each DisplayError call must add exactly one visible message, even over an existing
            // one.
            DisplayError("Close the machine before start working.", ":/image/machine open.gif", false, true, false);
            QCOMPARE(openMessages().size(), before + 1);
        } else if (step == "message-") {
            // pushButton_4 closes the oldest visible message; the flush deletes it before the hold
            // is recomputed.
            QTest::mouseClick(openMessages().constFirst()->findChild<QPushButton *>("pushButton_4"), Qt::LeftButton);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } else if (step == "wait+" || step == "wait-") {
            // The wait overlay is driven through the machine state. With glass present, not ready
            // shows it and ready hides it.
            waitShown = step == "wait+";
            machineReady = !waitShown;
            glassPresence = true;
            tick();
            QCOMPARE(bool(visibleWindow<WaitResponseCmd>()), waitShown);
        } else if (step == "saver+") {
            lastUserEventOccurred = uint64_t(time(nullptr)) - 1;
            tick();
            QVERIFY(visibleWindow<ScreenSaver>());
        } else if (step == "saver-") {
            QTest::mouseClick(visibleWindow<ScreenSaver>()->findChild<QLabel *>("label_3"), Qt::LeftButton);
        }
        // The delay has run out: only a hold keeps the screen saver from starting,
        // and the Wi-Fi icon and its message wait too.
        const bool held = !screens.isEmpty() || !openMessages().isEmpty() || waitShown;
        QCOMPARE(bool(enableScreenSaver), !held);
        // While held, a run-out delay and a lost Wi-Fi link must not show the saver or the ko
        // icon. A saver already up before the step is allowed to stay. wifiConnect is restored so
        // later steps start connected.
        if (held) {
            const bool saverShown = visibleWindow<ScreenSaver>();
            wifiConnect = false;
            lastUserEventOccurred = uint64_t(time(nullptr)) - 1;
            tick();
            QVERIFY2(saverShown || !visibleWindow<ScreenSaver>(),
                     qPrintable("the screen saver covers the screen after " + step));
            QVERIFY(!wifiKo->isVisible());
            wifiConnect = true;
        }
    }
    // Every step list is balanced, so after the last step nothing holds the saver.
    QVERIFY(enableScreenSaver);
    // Nothing holds it: the screen saver starts, and once touched away the Wi-Fi
    // state shows again.
    lastUserEventOccurred = uint64_t(time(nullptr)) - 1;
    tick();
    ScreenSaver *saver = visibleWindow<ScreenSaver>();
    QVERIFY(saver);
    // Touching label_3 removes the saver. Only then does the lost link show the ko icon and the
    // message that was held back.
    QTest::mouseClick(saver->findChild<QLabel *>("label_3"), Qt::LeftButton);
    wifiConnect = false;
    tick();
    QVERIFY(wifiKo->isVisible());
    QCOMPARE(windowsShowing("Il sistema non riesce a connettersi"), 1);
    closeMessages();
    QVERIFY(enableScreenSaver);
}

void TestHomeWindow::filterReminderAndFilterScreen()
{
    // Pump time past the filter threshold raises the question on the first tick. pushButton_4
    // accepts it, and FilterChange opens.
    machineLife->addTimePump(360001, 15);
    makeHome();
    pressInModalSoon("pushButton_4"); // OK: change it now
    tick();
    QPointer<FilterChange> filter = visibleWindow<FilterChange>();
    QVERIFY(filter);
    // Scheduled before the click because pushButton_6 raises a modal message that would otherwise
    // block the test.
    pressInModalSoon("pushButton_4"); // the "CAMBIARE IL FILTRO !!" message
    filter->findChild<QPushButton *>("pushButton_6")->click();
    QTRY_VERIFY(filter.isNull());
    // Confirming the change resets the filter counter to 0.
    QCOMPARE(machineLife->getFilter(), uint64_t(0));
    // asked once per run
    machineLife->addTimePump(360001, 15);
    tick();
    // More pump time in the same run raises no second question.
    QVERIFY(!QApplication::activeModalWidget());
}

void TestHomeWindow::filterReminderPutOff_data()
{
    // ahead holds the same fields that record() in filterReminderPutOff stores: minute, hour, day,
    // month, a zero and the low byte of the year, each as one character. The year is one more than
    // now.
    const time_t t = time(nullptr);
    struct tm tm;
    localtime_r(&t, &tm);
    QString ahead; // a year ahead: a clock set back after "remind later"
    for (int v : {tm.tm_min, tm.tm_hour, tm.tm_mday, tm.tm_mon, 0, (tm.tm_year + 1) & 0xFF})
        ahead.append(QChar(ushort(v)));
    QTest::addColumn<QByteArray>("file"); // the reminder before the question; empty: none
    QTest::newRow("no reminder yet") << QByteArray();
    QTest::newRow("a reminder a year ahead") << ahead.toUtf8();
    // Raw bytes that are not valid UTF-8; the question must come as for an absent file.
    QTest::newRow("bytes that are no UTF-8, far ahead") << QByteArray("\x14\x0e\x0f\x05P\xff", 6);
}

// The filter question comes when no reminder holds it back, and also when the
// reminder's date lies later than now; "Ricorda" stores now.
void TestHomeWindow::filterReminderPutOff()
{
    QFETCH(QByteArray, file);
    if (!file.isEmpty())
        QVERIFY(root.write("/home/root/reminder", file));
    machineLife->addTimePump(360001, 15);
    makeHome();
    machineReady = false;
    tick(); // waits for the machine
    // Before the machine is ready the reminder file is left as it was: present only if the row
    // wrote one.
    QCOMPARE(root.exists("/home/root/reminder"), !file.isEmpty());
    machineReady = true;
    root.mkdir("/dev/rtc"); // a clock that cannot be read: the system time stands in
    // Packs the local time into the date fields the reminder uses; the year is tm_year as is.
    const auto today = [] {
        const time_t t = time(nullptr);
        struct tm tm;
        localtime_r(&t, &tm);
        return date{uint8_t(tm.tm_mday), uint8_t(tm.tm_mon), uint16_t(tm.tm_year), uint8_t(tm.tm_hour),
                    uint8_t(tm.tm_min)};
    };
    // Each field becomes one character, the year keeping only its low byte; toUtf8 gives the bytes
    // expected in the file.
    const auto record = [](const date &d) {
        QString r;
        for (int v : {int(d.minute), int(d.hour), int(d.day), int(d.month), 0, d.year & 0xFF})
            r.append(QChar(ushort(v)));
        return r.toUtf8();
    };
    // Taken before and after the tick, so a minute that changes during the tick still matches one
    // of them.
    const date before = today();
    pressInModalSoon("pushButton_3"); // Ricorda
    tick();
    const date after = today();
    QDir(root.path("/dev/rtc")).removeRecursively();
    const QByteArray stored = root.read("/home/root/reminder");
    QVERIFY2(stored == record(before) || stored == record(after), "the question did not come, or now was not stored");
    QVERIFY(!check_warning_remainder(after, WRNG_FILTRO, date{0, 0, 0, 0, 1}));
    // "Ricorda" only stores the date; the pump time is not reset and no filter screen opens.
    QVERIFY(machineLife->getFilter() > 360000);
    QVERIFY(!visibleWindow<FilterChange>());
}

void TestHomeWindow::startPageOpensOnce()
{
    // Start page 2 makes medium the actual preset and opens quick start. It opens only once the
    // machine is ready, and only once across two ready ticks.
    settings->startPage = 2;
    machineReady = false;
    makeHome();
    QSignalSpy requests(home.data(), &MainWindow::subScreenRequested);
    tick();
    QCOMPARE(requests.count(), 0);
    machineReady = true;
    tick();
    tick();
    QCOMPARE(requests.count(), 1);
    QCOMPARE(requests.at(0).at(0).toInt(), int(MainWindow::MillingQuickStart));
    QCOMPARE(actual.get(), dodavadida_medium);
    // Restored here as well as in init, so a failing check does not leave it set.
    settings->startPage = 0;
}

void TestHomeWindow::longTextsScroll()
{
    makeHome();
    QLabel label;
    label.setText("ABCDEFGHIJ");
    // The ten letters come back padded to 15 characters with five spaces. Each tick rotates them
    // one place left: "ABCDEFGHIJ     " becomes "BCDEFGHIJ     A", and 15 ticks bring back the
    // start.
    addRollingObject(&label, 8);
    const QString start = label.text();
    QCOMPARE(start.size(), 15);
    tick();
    QCOMPARE(label.text(), QString("BCDEFGHIJ     A"));
    for (int i = 1; i < 15; ++i)
        tick();
    QCOMPARE(label.text(), start);
    removeRollingObject(&label);
    // Rolling a registered label leaves the home window's own labels as they were.
    QCOMPARE(home->findChild<QLabel *>("clean_title")->text(), QString("CLEAN"));
}

void TestHomeWindow::wifiIconAndMessages()
{
    // With an ESSID set, the ok icon shows at once, before any tick.
    settings->setWifiEssid("lab");
    makeHome();
    QLabel *ok = home->findChild<QLabel *>("wifi_ok");
    QLabel *ko = home->findChild<QLabel *>("wifi_ko");
    QVERIFY(ok->isVisible());
    // A mounted adapter without a connection turns the icon to ko and shows the Italian connection
    // message once over two ticks.
    usbWifiDongleMounted = true;
    wifiConnect = false;
    tick();
    tick();
    QVERIFY(ko->isVisible());
    QVERIFY(!ok->isVisible());
    QCOMPARE(windowsShowing("Il sistema non riesce a connettersi"), 1);
    closeMessages();
    wifiConnect = true;
    tick();
    QVERIFY(ok->isVisible());
    QVERIFY(!ko->isVisible());
    // Without the adapter both icons hide and two messages appear, one asking to check the adapter
    // and one about switching the machine off.
    usbWifiDongleMounted = false;
    wifiConnect = false;
    tick();
    QVERIFY(!ok->isVisible());
    QVERIFY(!ko->isVisible());
    QCOMPARE(windowsShowing("Verificare che l'adattatore wifi sia inserito."), 1);
    QCOMPARE(windowsShowing("Spegnere la macchina"), 1);
    // no network configured: no message, whatever the adapter says
    cleanup();
    settings->setWifiEssid("");
    makeHome();
    tick();
    QCOMPARE(windowsShowing("Verificare"), 0);
}

void TestHomeWindow::firstStartRunsChooserThenMains()
{
    // Without a user settings file the first tick runs the language chooser modally. Leaving it
    // with pushButton_4 saves the settings file and opens mainline.
    QFile::remove(root.path("/home/root/user_settings"));
    settings->load();
    QVERIFY(!settings->isFileFound());
    makeHome();
    bool chooserSeen = false;
    QTimer::singleShot(100, [&] {
        QWidget *m = QApplication::activeModalWidget();
        chooserSeen = m && m->inherits("LanguageList");
        if (QPushButton *exit = m ? m->findChild<QPushButton *>("pushButton_4") : nullptr)
            exit->click();
    });
    tick();
    QVERIFY(chooserSeen);
    QVERIFY(settings->isFileFound());
    QVERIFY(root.exists("/home/root/user_settings"));
    QVERIFY(visibleWindow<mainline>());
    // from the next tick on, the normal sequence
    setFwVersion("");
    tick();
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(queuedIds().count(CMD_GET_FW_VERSION), 1);
}

void TestHomeWindow::firstStartChooserRunsOnceWhenSettingsCannotBeSaved()
{
    QFile::remove(root.path("/home/root/user_settings"));
    settings->load();
    // The file cannot be written.
    auto refusing = std::make_unique<FaultyFiles>(FaultyFiles::Open, 0, -1, "/home/root/user_settings.tmp");
    makeHome();
    int choosers = 0;
    auto leaveChooser = [&] {
        QWidget *m = QApplication::activeModalWidget();
        if (m && m->inherits("LanguageList")) {
            ++choosers;
            m->findChild<QPushButton *>("pushButton_4")->click();
        }
    };
    // The 150 ms wait lets each 100 ms timer fire before the next tick, even on ticks where no
    // chooser opens. Across three ticks the chooser must still come only once, with one error
    // message.
    for (int i = 0; i < 3; ++i) {
        QTimer::singleShot(100, leaveChooser);
        tick();
        QTest::qWait(150);
    }
    QCOMPARE(choosers, 1);
    QCOMPARE(windowsShowing("The user settings could not be saved."), 1);
    QVERIFY(visibleWindow<mainline>());
    QVERIFY(refusing->failures() > 0);
    // Ending the failures before saving lets the next test find a settings file again.
    refusing.reset();
    settings->save();
}

void TestHomeWindow::languageChangeKeepsOverlays()
{
    // Compiles an Italian translation into the languages directory the window loads from.
    QVERIFY(compileTranslation(testTranslationSource("uicommon", "italiano_it.ts"),
                               root.path("/home/root/languages/italiano_it.qm")));
    makeHome();
    machineReady = false;
    glassPresence = true;
    tick();
    QPointer<WaitResponseCmd> wait = visibleWindow<WaitResponseCmd>();
    QVERIFY(wait);
    // Changing language must keep the overlays: no new ManualHandling is built and the wait
    // overlay survives visible.
    const int manualBefore = windowsOf("ManualHandling");
    home->loadLanguage("italiano_it");
    QTest::qWait(50);
    const int manualAfter = windowsOf("ManualHandling");
    QCOMPARE(manualAfter, manualBefore);
    QVERIFY(wait);
    QVERIFY(wait->isVisible());
    // its own text again after the overlay re-translated itself
    QCOMPARE(windowsShowing(QCoreApplication::translate("MainWindow", "Wait Reset.")), 1);
    // Back to English so later tests find their English texts.
    home->loadLanguage("inglese_en");
}

void TestHomeWindow::overlaysBuiltAfterALanguageChangeSpeakIt()
{
    // Uses the panel's own Italian source, and checks that "Wait Reset." really has a different
    // translation. Otherwise the final check would prove nothing.
    QVERIFY(compileTranslation(QStringLiteral(PANEL_SOURCE_DIR "/resources/translations/italiano_it.ts"),
                               root.path("/home/root/languages/italiano_it.qm")));
    makeHome();
    home->loadLanguage("italiano_it");
    QTest::qWait(50);
    const QString text = QCoreApplication::translate("MainWindow", "Wait Reset.");
    QVERIFY(text != "Wait Reset.");
    machineReady = false;
    glassPresence = true;
    // The wait overlay is first built after the change, so it must show the translated text.
    tick();
    QVERIFY(visibleWindow<WaitResponseCmd>());
    QCOMPARE(windowsShowing(text), 1);
    home->loadLanguage("inglese_en");
}

// Runs this test program once more on an X server of its own (Xvfb), where the
// child below takes a screenshot of the home window as the X server draws it.
void TestHomeWindow::screenshotUnderXvfb()
{
    if (QStandardPaths::findExecutable("Xvfb").isEmpty())
        QSKIP("Xvfb is not installed");
    VirtualDisplay x;
    QVERIFY2(x.start(), "the X server (Xvfb) did not start");
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // DISPLAY points the child at the new X server. xcb makes it draw there. PANEL_XVFB_CHILD lets
    // the child run its slot instead of skipping it.
    env.insert("DISPLAY", x.name());
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("PANEL_XVFB_CHILD", "1");
    child.setProcessEnvironment(env);
    // The slot name as argument runs only that test function in the child.
    child.start(QCoreApplication::applicationFilePath(), {"xvfbChildScreenshot"});
    QVERIFY(child.waitForFinished(240000));
    QCOMPARE(child.exitCode(), 0);
    // The child saves the screenshot into the shared test output directory, where the parent reads
    // it.
    QImage shot(testOutputDir() + "/home-window-xvfb.png");
    QCOMPARE(shot.size(), QSize(480, 272));
    QCOMPARE(shot.pixelColor(240, 5), QColor(0, 0, 0));       // black window
    // A point inside the P1 tile, whose geometry starts at x 20, y 45.
    QCOMPARE(shot.pixelColor(30, 90), QColor(255, 255, 255)); // P1 tile
}

void TestHomeWindow::xvfbChildScreenshot()
{
    // Skips in a normal run; only the environment set by screenshotUnderXvfb enables it.
    if (qgetenv("PANEL_XVFB_CHILD").isEmpty())
        QSKIP("runs only under Xvfb, started by screenshotUnderXvfb");
    makeHome();
    tick();
    // The wait and the exposure check give the X server time to draw the window. grabWindow then
    // reads the pixels back from the server rather than rendering the widget.
    QTest::qWait(300);
    QVERIFY(QTest::qWaitForWindowExposed(home));
    const QPixmap shot = home->screen()->grabWindow(home->winId());
    QVERIFY(shot.save(testOutputDir() + "/home-window-xvfb.png"));
}

// Creates the QApplication the widgets need and runs the slots in declaration order; passing a
// slot name runs only that slot.
QTEST_MAIN(TestHomeWindow)
#include "tst_homewindow.moc"
