// Screenshots of the settings menu, the service list and what its firmware
// update and factory reset show, from a 480 x 272 X display (Xvfb) as the
// operator sees them. Under the offscreen platform the test runs itself again
// under xvfb-run; the pictures land in testOutputDir().

#include "accesscodes.h"
#include "heximage.h"
#include "modalwatch.h"
#include "screenprobe.h"
#include "settingsform.h"
#include "settingsform_p2.h"
#include "startup.h"
#include "testroot.h"
#include "translator.h"
#include "usersettings.h"
#include "vars.h"
#include "waitresponsecmd.h"
#include "xvfbscreens.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QtTest>

namespace
{
const QColor ACCENT(126, 191, 255);
const QColor WHITE(255, 255, 255);
const QColor BLACK(0, 0, 0);

const char *const SHOTS[] = {
    "settings_menu.png",           "settings_operator_list.png",      "settings_service_page1.png",
    "settings_service_page2.png",  "settings_reset_question.png",     "settings_update_progress.png",
    "settings_update_success.png", "settings_update_not_started.png", "settings_update_not_ended.png",
    "settings_update_no_file.png", "settings_update_no_stick.png"};

void press(QWidget *parent, const char *name)
{
    QTest::mouseClick(parent->findChild<QWidget *>(name), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
}

// The one visible message window (error message or success dialog).
QWidget *messageWindow()
{
    QList<QWidget *> shown = visibleWindowsOf("ErrorMessage") + visibleWindowsOf("SuccessDialog");
    return shown.value(0);
}
} // namespace

class TestSettingsScreenshots : public QObject
{
    Q_OBJECT
private slots:
    void screensUnderXvfb();

private:
    void takeScreens();
    void shootMessage(const QString &name);
};

void TestSettingsScreenshots::screensUnderXvfb()
{
    if (onXDisplay()) {
        takeScreens();
        return;
    }
    QByteArray out;
    bool skipped = false;
    const bool passed = rerunUnderXvfb("TestSettingsScreenshots", "screensUnderXvfb", &out, &skipped);
    if (skipped)
        QSKIP("xvfb-run is not installed");
    QVERIFY2(passed, out.constData());
    for (const char *name : SHOTS)
        QCOMPARE(QImage(testOutputDir() + "/" + name).size(), QSize(480, 272));
}

void TestSettingsScreenshots::shootMessage(const QString &name)
{
    QWidget *m = messageWindow();
    QVERIFY2(m, qPrintable(name));
    const QImage shot = shootScreen(m, name);
    QCOMPARE(shot.size(), QSize(480, 272));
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
        for (int x = 120; x < 280; ++x)
            drawn += shot.pixelColor(x, 70) != WHITE;
        QVERIFY(drawn > 5);
    }

    // The reset question, answered no.
    {
        ModalWatch watch("DialogMessage", [](QWidget *question) {
            QCOMPARE(shootScreen(question, "settings_reset_question.png").size(), QSize(480, 272));
            clickChild(question, "pushButton_3");
        });
        press(list, "step_3");
        QVERIFY(watch.seen());
    }

    // Firmware update: part way, success, each failure.
    QVERIFY(root.write("/mnt/usb-memory/fw-main-update.hex", hexImage(6)));
    press(list, "step_2");
    WaitResponseCmd *wait = qobject_cast<WaitResponseCmd *>(visibleWindowsOf("WaitResponseCmd").value(0));
    QVERIFY(wait);
    actualWaitProgress = 3;
    QTRY_COMPARE(wait->findChild<QProgressBar *>()->value(), 3);
    shootScreen(wait, "settings_update_progress.png");
    startUpdateFirmware = 1;
    endUpdateFirmware = 1;
    QTRY_VERIFY(messageWindow());
    shootMessage("settings_update_success.png");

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
        for (int i = 0; i < 4; ++i)
            press(&service, "pushButton_2");
        QCOMPARE(service.findChild<QLabel *>("step_4")->text(), QString("SENSOR STATE"));
        shootScreen(&service, "settings_service_page2.png");
    }
    serviceEnable = costructorEnable = advancedUserEnabled = false;
    resetStateVar();
}

QTEST_MAIN(TestSettingsScreenshots)
#include "tst_settingsscreenshots.moc"
