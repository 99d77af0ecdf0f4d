// Screenshots of the detached cleaning and settings screens, taken from a
// 480 x 272 X display (Xvfb) as the operator would see them. Under the
// offscreen platform the test runs itself again on an X server of its own; the pictures
// land in testOutputDir().

#include "customcleaningadvancedsettings.h"
#include "defaultsettings.h"
#include "energysettings.h"
#include "hardwareerror.h"
#include "modalwatch.h"
#include "selectreleaseortree.h"
#include "settingsform_p3.h"
#include "settingsform_p4.h"
#include "settingsform_p5.h"
#include "speedclean.h"
#include "testroot.h"
#include "treecleaning.h"
#include "vars.h"
#include "worksettings.h"
#include "xvfbscreens.h"

#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace
{
// Page background: drawnPixels counts samples that differ from it, and each shot must show it at
// the bottom centre.
const QColor BEIGE(234, 230, 202);
// Files the outer run expects the Xvfb child to have written, each 480 x 272.
const char *const SHOTS[] = {
    "xvfb_customcleaning.png",     "xvfb_customcleaning_panel.png", "xvfb_speedclean.png",
    "xvfb_treecleaning_start.png", "xvfb_treecleaning_manual.png",  "xvfb_selectreleaseortree.png",
    "xvfb_settings_p3.png",        "xvfb_settings_p4.png",          "xvfb_settings_p5.png",
    "xvfb_energysettings.png",     "xvfb_hardwareerror.png"};

// Pixels of a rectangle that differ from the page background.
int drawnPixels(const QImage &shot, const QRect &r)
{
    // Samples every second pixel in both directions, so a 40 x 40 rectangle gives 20 x 20 = 400
    // samples, and the threshold of 100 asks that over a quarter of them be drawn.
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); y += 2)
        for (int x = r.left(); x <= r.right(); x += 2)
            n += QColor(shot.pixel(x, y)) != BEIGE;
    return n;
}
} // namespace

class TestCleaningSettingsScreenshots : public QObject
{
    Q_OBJECT

private slots:
    void screensUnderXvfb();

private:
    void takeScreens();
    void shootPage(QWidget *page, const char *file, const QRect &drawn);
};

void TestCleaningSettingsScreenshots::screensUnderXvfb()
{
    // Inside the child on the X display the screens are taken here; otherwise the slot runs again
    // under Xvfb and only its files are checked.
    if (onXDisplay()) {
        takeScreens();
        return;
    }
    QByteArray out;
    bool skipped = false;
    // out collects the child's output for the failure message, and skipped reports that Xvfb could
    // not be started.
    const bool passed = rerunUnderXvfb("TestCleaningSettingsScreenshots", "screensUnderXvfb", &out, &skipped);
    if (skipped)
        QSKIP("Xvfb is not installed");
    QVERIFY2(passed, out.constData());
    for (const char *name : SHOTS)
        QCOMPARE(QImage(testOutputDir() + "/" + name).size(), QSize(480, 272));
}

void TestCleaningSettingsScreenshots::shootPage(QWidget *page, const char *file, const QRect &drawn)
{
    // Takes ownership of page and deletes it after the size, background and drawn-area checks.
    const QImage shot = shootScreen(page, file);
    QCOMPARE(shot.size(), QSize(480, 272));
    QCOMPARE(QColor(shot.pixel(240, 265)), BEIGE);
    QVERIFY2(drawnPixels(shot, drawn) > 100, file);
    delete page;
}

void TestCleaningSettingsScreenshots::takeScreens()
{
    // root keeps every machine path under a test directory for the whole run.
    TestRoot root;
    machineOpen = true;
    glassPresence = false;
    resetStateVar();

    initCleaningDefaultSettings();
    actual = cleaning;
    // Step index 1 holds pause 50, cut 6, immersion 5, pression type 127, intensity 3, so the rows
    // show real values.
    actual->setEmulsionSteps(50, 6, 5, 127, 3, 1);
    {
        CustomCleaningAdvancedSettings editor(nullptr);
        const QImage rows = shootScreen(&editor, "xvfb_customcleaning.png");
        QCOMPARE(QColor(rows.pixel(240, 265)), BEIGE);
        // Clicking a value of the second row opens the edit panel over the rows.
        clickChild(&editor, "step_2_wait");
        const QImage panel = shootScreen(&editor, "xvfb_customcleaning_panel.png");
        // Minus and plus on each side of the immersion speed.
        QVERIFY(drawnPixels(panel, QRect(116, 101, 40, 40)) > 100);
        QVERIFY(drawnPixels(panel, QRect(219, 101, 40, 40)) > 100);
    }

    {
        cutCleanCmdSend = 1;
        working = true;
        serviceEnable = true;
        SpeedClean quick(nullptr);
        // The timer is stopped so only the forty manual checkState calls move the screen on; it is
        // stopped again before the shot.
        quick.findChild<QTimer *>()->stop();
        for (int k = 0; k < 40; ++k)
            quick.checkState();
        quick.findChild<QTimer *>()->stop();
        const QImage shot = shootScreen(&quick, "xvfb_speedclean.png");
        QVERIFY(drawnPixels(shot, QRect(370, 90, 90, 90)) > 100); // STOP
        working = false;
        serviceEnable = false;
    }

    {
        cutRelease_flag_a = false;
        cutRelease_flag_b = false;
        TreeCleaning shaft(nullptr);
        shootScreen(&shaft, "xvfb_treecleaning_start.png");
        // Each press waits for the flag the screen polls: flag b lets pushButton_2 appear within
        // 10 s, and stopReleaseCmdSend lets the manual page with pushButton_5 appear within 20 s.
        shaft.findChild<QPushButton *>("pushButton_3")->click();
        cutRelease_flag_b = true;
        QTRY_VERIFY_WITH_TIMEOUT(shaft.findChild<QWidget *>("pushButton_2")->isVisible(), 10000);
        shaft.findChild<QPushButton *>("pushButton_2")->click();
        stopReleaseCmdSend = 1;
        QTRY_VERIFY_WITH_TIMEOUT(shaft.findChild<QWidget *>("pushButton_5")->isVisible(), 20000);
        const QImage shot = shootScreen(&shaft, "xvfb_treecleaning_manual.png");
        QVERIFY(drawnPixels(shot, QRect(10, 70, 90, 190)) > 100); // UP and DOWN
        cutRelease_flag_b = false;
        // Commands queued by the tree screen are dropped under the serial mutex before the next
        // screens are built.
        pthread_mutex_lock(&serialFifoMutex);
        serialFifo.clear();
        pthread_mutex_unlock(&serialFifoMutex);
    }

    shootPage(new SelectReleaseOrTree(nullptr), "xvfb_selectreleaseortree.png", QRect(80, 74, 324, 124));
    shootPage(new SettingsForm_P3(nullptr), "xvfb_settings_p3.png", QRect(22, 74, 436, 124));
    // The fourth and fifth settings pages are taken with service enabled, which is switched off
    // again before the energy page.
    serviceEnable = true;
    shootPage(new SettingsForm_P4(nullptr), "xvfb_settings_p4.png", QRect(334, 74, 124, 124));
    shootPage(new SettingsForm_P5(nullptr), "xvfb_settings_p5.png", QRect(22, 74, 272, 124));
    serviceEnable = false;
    shootPage(new EnergySettings(nullptr), "xvfb_energysettings.png", QRect(120, 130, 240, 80));

    HardwareError popup;
    popup.addError("Motor overload.", ":/image/too_much.png");
    popup.setErrorCode(1);
    QImage shot;
    // displayError opens a modal ErrorMessage; the watcher shoots it and clicks pushButton_4 to
    // close it, so displayError can return.
    ModalWatch watch("ErrorMessage", [&shot](QWidget *w) {
        shot = shootScreen(w, "xvfb_hardwareerror.png");
        clickChild(w, "pushButton_4");
    });
    popup.displayError();
    QVERIFY(watch.seen());
    QCOMPARE(shot.size(), QSize(480, 272));
}

QTEST_MAIN(TestCleaningSettingsScreenshots)
#include "tst_cleaningsettingsscreenshots.moc"
