// Screenshots of the settings menu, the service list and what its firmware
// update and factory reset show, and of the diagnostic screens behind it, from a
// 480 x 272 X display (Xvfb) as the operator sees them. Under the offscreen
// platform the test runs itself again on an X server of its own; the pictures land in
// testOutputDir().

#include "accesscodes.h"
#include "errormanager.h"
#include "errorstate.h"
#include "heximage.h"
#include "modalwatch.h"
#include "panelprocess.h"
#include "moreinfo.h"
#include "screenprobe.h"
#include "settingdate.h"
#include "settingsform.h"
#include "settingsform_p2.h"
#include "startup.h"
#include "systeminfo.h"
#include "testroot.h"
#include "translator.h"
#include "tutorial.h"
#include "tutoriallist.h"
#include "usersettings.h"
#include "vars.h"
#include "waitresponsecmd.h"
#include "workingtimer.h"
#include "xvfbscreens.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QtTest>

namespace
{
// Expected pixel colours in the screenshots, compared exactly, so any change of palette or
// antialiasing at the sampled points fails the checks.
const QColor ACCENT(126, 191, 255);
const QColor WHITE(255, 255, 255);
const QColor BLACK(0, 0, 0);

// Every picture takeScreens must write; onXvfb checks each one exists at 480 x 272 after a run in
// a separate process.
const QStringList SERVICE_SHOTS{
    "settings_menu.png",           "settings_operator_list.png",      "settings_service_page1.png",
    "settings_service_page2.png",  "settings_reset_question.png",     "settings_update_progress.png",
    "settings_update_success.png", "settings_update_not_started.png", "settings_update_not_ended.png",
    "settings_update_no_file.png", "settings_update_no_stick.png"};
// Every picture takeDiagnosticScreens must write, checked the same way.
const QStringList DIAGNOSTIC_SHOTS{"errorstate.png",    "moreinfo_operator.png", "moreinfo_service.png",
                                   "systeminfo.png",    "settingdate.png",       "tutoriallist.png",
                                   "tutorial_logo.png", "tutorial_animation.png"};

void press(QWidget *parent, const char *name)
{
    // The click lands at (5, 5), just inside the widget's top-left corner.
    QTest::mouseClick(parent->findChild<QWidget *>(name), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
}

// The one visible message window (error message or success dialog).
QWidget *messageWindow()
{
    // Error messages come before success dialogs in the list, and value(0) gives null when neither
    // is visible.
    QList<QWidget *> shown = visibleWindowsOf("ErrorMessage") + visibleWindowsOf("SuccessDialog");
    return shown.value(0);
}
} // namespace

class TestSettingsScreenshots : public QObject
{
    Q_OBJECT
private slots:
    void screensUnderXvfb();
    void diagnosticScreensUnderXvfb();

private:
    // Runs `take` on an X display: here when this process has one, else in this
    // test function run again on an X server of its own; then checks the pictures.
    void onXvfb(const char *function, void (TestSettingsScreenshots::*take)(), const QStringList &shots);
    void takeScreens();
    void takeDiagnosticScreens();
    void shootMessage(const QString &name);
};

void TestSettingsScreenshots::onXvfb(const char *function, void (TestSettingsScreenshots::*take)(),
                                     const QStringList &shots)
{
    // With an X display already present, the pictures are taken in this process and not checked
    // again here.
    if (onXDisplay()) {
        (this->*take)();
        return;
    }
    QByteArray out;
    bool skipped = false;
    // The rerun reports whether it passed, its output and whether Xvfb was missing, which turns
    // into a skip rather than a failure.
    const bool passed = rerunUnderXvfb("TestSettingsScreenshots", function, &out, &skipped);
    if (skipped)
        QSKIP("Xvfb is not installed");
    // The child's output becomes the failure message.
    QVERIFY2(passed, out.constData());
    for (const QString &name : shots)
        QCOMPARE(QImage(testOutputDir() + "/" + name).size(), QSize(480, 272));
}

void TestSettingsScreenshots::screensUnderXvfb()
{
    onXvfb("screensUnderXvfb", &TestSettingsScreenshots::takeScreens, SERVICE_SHOTS);
}

void TestSettingsScreenshots::diagnosticScreensUnderXvfb()
{
    onXvfb("diagnosticScreensUnderXvfb", &TestSettingsScreenshots::takeDiagnosticScreens, DIAGNOSTIC_SHOTS);
}

void TestSettingsScreenshots::shootMessage(const QString &name)
{
    QWidget *m = messageWindow();
    QVERIFY2(m, qPrintable(name));
    const QImage shot = shootScreen(m, name);
    QCOMPARE(shot.size(), QSize(480, 272));
    // The message is deleted so the next messageWindow call finds the following message, not this
    // one.
    delete m;
}

void TestSettingsScreenshots::takeScreens()
{
    TestRoot root;
    transLanguage->LoadAllFontDataBase();
    resetStateVar();
    usbMount = true;

    {
        SettingsForm menu(nullptr);
        const QImage shot = shootScreen(&menu, "settings_menu.png");
        // Spot checks of single pixels: black at the top, white inside the FILTER and HOME tiles,
        // the accent colour on the border.
        QCOMPARE(shot.pixelColor(240, 5), BLACK);
        QCOMPARE(shot.pixelColor(30, 40), WHITE);  // FILTER tile
        QCOMPARE(shot.pixelColor(11, 70), ACCENT); // its border
        QCOMPARE(shot.pixelColor(420, 30), WHITE); // HOME tile
    }

    SettingsForm_P2 *list = new SettingsForm_P2(nullptr);
    {
        const QImage shot = shootScreen(list, "settings_operator_list.png");
        QCOMPARE(shot.pixelColor(11, 70), ACCENT); // row border
        QCOMPARE(shot.pixelColor(30, 52), WHITE);  // row
        QCOMPARE(shot.pixelColor(20, 22), BLACK);  // beside the title's letters
        int drawn = 0;                             // the row's text
        // Counts non-white pixels along y = 70 between x = 120 and 279; more than five show that
        // the row's text was drawn.
        for (int x = 120; x < 280; ++x)
            drawn += shot.pixelColor(x, 70) != WHITE;
        QVERIFY(drawn > 5);
    }

    // The reset question, answered no.
    {
        // When the reset question appears, it is shot and its pushButton_3 is clicked.
        ModalWatch watch("DialogMessage", [](QWidget *question) {
            QCOMPARE(shootScreen(question, "settings_reset_question.png").size(), QSize(480, 272));
            clickChild(question, "pushButton_3");
        });
        // On the operator list step_3 is the factory reset row.
        press(list, "step_3");
        QVERIFY(watch.seen());
    }

    // Firmware update: part way, success, each failure.
    QVERIFY(root.write("/mnt/usb-memory/fw-main-update.hex", hexImage(6)));
    // step_2 is the firmware update row; the update image on the stick lets it start and show its
    // wait window.
    press(list, "step_2");
    WaitResponseCmd *wait = qobject_cast<WaitResponseCmd *>(visibleWindowsOf("WaitResponseCmd").value(0));
    QVERIFY(wait);
    actualWaitProgress = 3;
    QTRY_COMPARE(wait->findChild<QProgressBar *>()->value(), 3);
    shootScreen(wait, "settings_update_progress.png");
    // Both flags set to 1 make the wait end with the success message.
    startUpdateFirmware = 1;
    endUpdateFirmware = 1;
    QTRY_VERIFY(messageWindow());
    shootMessage("settings_update_success.png");

    // -1 gives a start flag of -1 and the picture for an update not started; 1 gives a start of 1
    // with an end of -1 and the picture for an update not ended.
    for (int failure : {-1, 1}) {
        clearQueue();
        press(list, "step_2");
        startUpdateFirmware = int8_t(failure);
        endUpdateFirmware = -1;
        QTRY_VERIFY(messageWindow());
        shootMessage(failure < 0 ? "settings_update_not_started.png" : "settings_update_not_ended.png");
    }
    clearQueue();
    usbMount = false;
    press(list, "step_2");
    // No QTRY here: the message must already be visible right after the press.
    shootMessage("settings_update_no_stick.png");
    QFile::remove(root.path("/mnt/usb-memory/fw-main-update.hex"));
    press(list, "step_2");
    shootMessage("settings_update_no_file.png");
    delete list;

    // Both pages of the service list.
    root.write("/mnt/usb-memory/service", ACCESS_CODE_SERVICE "\n");
    usbMount = true;
    readAccessMarkers();
    QVERIFY(serviceEnable);
    {
        SettingsForm_P2 service(nullptr);
        shootScreen(&service, "settings_service_page1.png");
        // Four downs reach the last service page, whose last row is SENSOR STATE.
        for (int i = 0; i < 4; ++i)
            press(&service, "pushButton_2");
        QCOMPARE(service.findChild<QLabel *>("step_4")->text(), QString("SENSOR STATE"));
        shootScreen(&service, "settings_service_page2.png");
    }
    // The access levels and state variables are reset so later tests start without service access.
    serviceEnable = costructorEnable = advancedUserEnabled = false;
    resetStateVar();
}

// The error history, both counter lists, system information, date and time, the
// tutorial list and the player on its logo and on its animation.
void TestSettingsScreenshots::takeDiagnosticScreens()
{
    TestRoot root;
    transLanguage->LoadAllFontDataBase();
    errorSystem->buildErrorTable();
    ErrorDescriptionTranslate();
    // Two error codes are set with setErrorBit(false) between them; the history's cell label_3_1
    // must then read 1.
    errorSystem->setErrorCode(3);
    errorSystem->setErrorBit(false);
    errorSystem->setErrorCode(5);
    {
        ErrorState errors(nullptr);
        const QImage shot = shootScreen(&errors, "errorstate.png");
        QCOMPARE(shot.pixelColor(240, 5), BLACK);
        QCOMPARE(errors.findChild<QLabel *>("label_3_1")->text(), QString("1"));
    }

    machineLife->load();
    machineLife->addTimeAcMotor(60000);
    // The counter screen is shot once without and once with service access.
    for (bool service : {false, true}) {
        serviceEnable = service;
        MoreInfo counters(nullptr);
        shootScreen(&counters, service ? "moreinfo_service.png" : "moreinfo_operator.png");
    }
    serviceEnable = false;

    setSwVersion("2.7.1");
    setFwVersion("4.02.03");
    setFwFrequency("230V 50Hz");
    setSerialNumber("SN-0042");
    {
        SystemInfo info(nullptr);
        shootScreen(&info, "systeminfo.png");
    }
    {
        SettingDate date(nullptr, false);
        shootScreen(&date, "settingdate.png");
    }

    exit_file_name_lang_global = "inglese_en";
    QVERIFY(QFile::copy(PANEL_SOURCE_DIR "/resources/device/logo.png", root.path("/home/root/logo.png")));
    root.mkdir("/mnt/mmc-memory/tutorials/inglese_en");
    // The same animation is copied under five tutorial names in the English tutorial directory,
    // the language set just above.
    for (const char *name : {"Assembly", "blade", "Clean", "cutting", "Daily check"})
        QVERIFY(QFile::copy(":/image/glass presence.gif",
                            root.path(QString("/mnt/mmc-memory/tutorials/inglese_en/%1.gif").arg(name))));
    {
        TutorialList list(nullptr);
        QTest::mouseClick(list.findChild<QWidget *>("step_2"), Qt::LeftButton);
        shootScreen(&list, "tutoriallist.png");
    }
    {
        Tutorial player(nullptr, "Clean.gif");
        const QImage logo = shootScreen(&player, "tutorial_logo.png");
        int red = 0; // the exit icon, drawn in red
        for (int y = 10; y < 90; ++y)
            for (int x = 380; x < 460; ++x)
                red += logo.pixelColor(x, y).red() > 150 && logo.pixelColor(x, y).green() < 120;
        // The red count must exceed a quarter of the 80 x 80 area, that is 1600 pixels.
        QVERIFY(red > 80 * 80 / 4);
        player.startVideo();
        const QImage animation = shootScreen(&player, "tutorial_animation.png");
        QVERIFY(differingShare(animation, logo) > 0.3); // the animation fills the window
    }
    // Clears the shared promptListKeyboard after the diagnostic screens.
    promptListKeyboard.clear();
}

QTEST_MAIN(TestSettingsScreenshots)
#include "tst_settingsscreenshots.moc"
