// Screenshots of the cleaning screens from a 480 x 272 X display (Xvfb), as the
// operator sees them: the menu, its two messages, the set-up screen, the run
// screen in each half of the programme and after a stop, and the summary. Under
// the offscreen platform the test runs itself again on an X server of its own; the pictures
// land in testOutputDir().

#include "cleaning.h"
#include "cleaningsummary.h"
#include "customcleaning.h"
#include "customcleaningrunning.h"
#include "modalwatch.h"
#include "panelprocess.h"
#include "releasedriver.h"
#include "screenprobe.h"
#include "testroot.h"
#include "vars.h"
#include "workingtimer.h"
#include "xvfbscreens.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace
{
// The eight pictures takeScreens writes, in the order it shoots them; index 1 is the message of
// the c2_button tile and index 2 that of c3_button, and screensUnderXvfb checks each one for size.
const char *const SHOTS[] = {"xvfb_cleaning_menu.png",           "xvfb_cleaning_air_message.png",
                             "xvfb_cleaning_glass_message.png",  "xvfb_cleaning_setup.png",
                             "xvfb_cleaning_run_first_half.png", "xvfb_cleaning_run_second_half.png",
                             "xvfb_cleaning_run_aborted.png",    "xvfb_cleaning_summary.png"};
// The ten pictures takeReleaseScreens writes that the outer run checks for size;
// xvfb_release_stop_button.png is also written but is not listed here, so its size goes unchecked.
const char *const RELEASE_SHOTS[] = {"xvfb_release_step0.png",          "xvfb_release_sm_bl_2.png",
                                     "xvfb_release_sm_bl_3.png",        "xvfb_release_sm_bl_4.png",
                                     "xvfb_release_sm_bl_5.png",        "xvfb_release_sm_bl_6.png",
                                     "xvfb_release_sm_bl_7.png",        "xvfb_release_stop_two_arrows.png",
                                     "xvfb_release_stop_one_arrow.png", "xvfb_release_service.png"};
} // namespace

class TestCleaningScreenshots : public QObject
{
    Q_OBJECT

private slots:
    void screensUnderXvfb();
    void releaseScreensUnderXvfb();

private:
    void takeScreens();
    void takeReleaseScreens();
};

// On an X display this slot takes the pictures itself; otherwise rerunUnderXvfb starts the same
// slot again on an X server of its own, and this run only judges the result and the files that run
// left behind.
void TestCleaningScreenshots::screensUnderXvfb()
{
    if (onXDisplay()) {
        takeScreens();
        return;
    }
    QByteArray out;
    bool skipped = false;
    // out holds the inner run's output, which becomes the failure text; skipped is set when Xvfb
    // cannot be started, and the slot is then skipped rather than failed.
    const bool passed = rerunUnderXvfb("TestCleaningScreenshots", "screensUnderXvfb", &out, &skipped);
    if (skipped)
        QSKIP("Xvfb is not installed");
    QVERIFY2(passed, out.constData());
    // A missing or unreadable file loads as a null image of size 0 x 0, so it fails this
    // comparison just as a wrongly sized picture would.
    for (const char *name : SHOTS)
        QCOMPARE(QImage(testOutputDir() + "/" + name).size(), QSize(480, 272));
}

void TestCleaningScreenshots::releaseScreensUnderXvfb()
{
    if (onXDisplay()) {
        takeReleaseScreens();
        return;
    }
    QByteArray out;
    bool skipped = false;
    const bool passed = rerunUnderXvfb("TestCleaningScreenshots", "releaseScreensUnderXvfb", &out, &skipped);
    if (skipped)
        QSKIP("Xvfb is not installed");
    QVERIFY2(passed, out.constData());
    for (const char *name : RELEASE_SHOTS)
        QCOMPARE(QImage(testOutputDir() + "/" + name).size(), QSize(480, 272));
}

// Each braced block builds a fresh screen and driver that are destroyed at its closing brace, so
// no step, stop mode or mount answer carries over into the next set of pictures.
void TestCleaningScreenshots::takeReleaseScreens()
{
    TestRoot root;
    const QColor red(255, 0, 0);
    {
        // The whole procedure, picture by picture.
        ReleaseBlade s(nullptr);
        ReleaseDriver d(&s);
        const QImage first = shootScreen(&s, RELEASE_SHOTS[0]);
        // At least 5% of the 470 x 30 strip under the top edge must be the title's light blue, so
        // a blank or unstyled grab fails here.
        QVERIFY(colourShare(first.copy(5, 10, 470, 30), QColor(126, 191, 255)) > 0.05); // the title
        QCOMPARE(QColor(first.pixel(400, 115)), QColor(255, 255, 255));                 // the back arrow's plate
        d.firstTouch();
        d.bits(true, false, true);
        d.tick();
        shootScreen(&s, RELEASE_SHOTS[1]);
        d.bits(true, true, true);
        d.touch();
        d.pauseToStepTen();
        shootScreen(&s, RELEASE_SHOTS[2]);
        d.bits(true, true, false);
        d.touch();
        d.touch();
        d.tick();
        // From step 10, two touches with no glass pass through step 11 to step 12, the screen that
        // asks for the blade.
        QCOMPARE(s.step(), 12);
        shootScreen(&s, RELEASE_SHOTS[3]);
        d.touch();
        d.tick();
        shootScreen(&s, RELEASE_SHOTS[4]);
        d.touch();
        d.touch();
        d.bits(false, true, false);
        // Two ticks with only B held take step 3 to the mount question and then, with the driver's
        // answer, to step 4.
        d.tick(2);
        QCOMPARE(s.step(), 4);
        shootScreen(&s, RELEASE_SHOTS[5]);
        d.bits(true, true, true);
        d.tick();
        shootScreen(&s, RELEASE_SHOTS[6]);
    }
    {
        // STOP taken before the mount question: both arrows.
        ReleaseBlade s(nullptr);
        ReleaseDriver d(&s);
        d.firstTouch();
        d.bits(false, true, false);
        d.tick();
        // The picture taken with STOP up must show red at the button's place.
        QCOMPARE(QColor(shootScreen(&s, "xvfb_release_stop_button.png").pixel(395, 115)), red);
        // After the click, one tick lets the driver answer for the controller, and the stop mode
        // then shows its arrows.
        QTest::mouseClick(d.button("pushButton_2"), Qt::LeftButton);
        d.tick();
        const QImage two = shootScreen(&s, RELEASE_SHOTS[7]);
        QCOMPARE(QColor(two.pixel(55, 60)), QColor(255, 255, 255));  // up arrow plate
        QCOMPARE(QColor(two.pixel(55, 160)), QColor(255, 255, 255)); // down arrow plate
    }
    {
        // Blade mounted incorrectly: only the down arrow.
        ReleaseBlade s(nullptr);
        ReleaseDriver d(&s);
        // A mount answer that makes the screen offer only the down arrow, so the up arrow's place
        // is not white.
        d.mountValue = 0x0F;
        d.toMountQuestion();
        d.tick(2);
        const QImage one = shootScreen(&s, RELEASE_SHOTS[8]);
        QVERIFY(QColor(one.pixel(55, 60)) != QColor(255, 255, 255));
        QCOMPARE(QColor(one.pixel(55, 160)), QColor(255, 255, 255));
    }
    // The service panel reads these shared values when the screen opens; serviceEnable is reset
    // and the queue emptied afterwards so the shared state is left as the other screens expect it.
    serviceEnable = true;
    actualAbsorption = 20;
    actualTemperature = 70;
    actualTreePosition = 152;
    {
        ReleaseBlade s(nullptr);
        ReleaseDriver d(&s);
        d.tick();
        const QImage service = shootScreen(&s, RELEASE_SHOTS[9]);
        // At 155,195 the dark live panel must cover the picture, so that spot is close to black.
        QVERIFY(qGray(service.pixel(155, 195)) < 60); // the dark live panel over the picture
    }
    serviceEnable = false;
    clearQueue();
}

void TestCleaningScreenshots::takeScreens()
{
    TestRoot root;
    // The machine life is loaded and a big glass reported before the menu is built, so the tiles
    // and the set-up duration come from these values.
    machineLife->load();
    glassBigPresence = true;

    // The menu and its two messages.
    auto *menu = new Cleaning(nullptr);
    const QImage shownMenu = shootScreen(menu, SHOTS[0]);
    QCOMPARE(QColor(shownMenu.pixel(85, 115)), QColor(255, 255, 255)); // a white tile
    // For each tile a ModalWatch waits for the ErrorMessage window the click opens, saves it under
    // that tile's name and closes it with pushButton_4; seen() fails the test if no message came
    // up.
    for (const char *choice : {"c2_button", "c3_button"}) {
        ModalWatch message("ErrorMessage", [choice](QWidget *m) {
            shootScreen(m, choice == QLatin1String("c2_button") ? SHOTS[1] : SHOTS[2]);
            clickChild(m, "pushButton_4");
        });
        QTest::mouseClick(menu->findChild<QLabel *>(choice), Qt::LeftButton);
        QVERIFY(message.seen());
    }
    // Drops the frames the two tile clicks queued, so they do not reach the run screen's checks.
    clearQueue();

    // The set-up screen AUTO CLEAN opened.
    QWidget *setUp = visibleWindowsOf("CustomCleaning").value(0);
    QVERIFY(setUp);
    const QImage shownSetUp = shootScreen(setUp, SHOTS[3]);
    QCOMPARE(QColor(shownSetUp.pixel(300, 250)), QColor(88, 186, 72)); // START

    // The run screen of a 4 s programme the controller has taken and works on.
    setCustomClean = 1;
    working = true;
    // Code 38 is the one CleaningTimeTable::code gives programme 1 with air on a big glass, and 4
    // is the duration the countdown is checked against.
    auto *run = new CustomCleaningRunning(nullptr, 0, 4, 38, "PULIZIA LAME", "(VELOCE)");
    QLabel *countdown = run->findChild<QLabel *>("label_14");
    QLabel *arrow = run->findChild<QLabel *>("label_15");
    const QImage up = QPixmap(":/icon/up_3D_120.png").toImage();
    // The test waits until the countdown shows the full 4 s and then stops the screen's own timer,
    // so the picture shows that state and not a later one.
    QTRY_COMPARE(countdown->text(), QString("4 s"));
    run->findChild<QTimer *>()->stop();
    const QImage first = shootScreen(run, SHOTS[4]);
    QCOMPARE(QColor(first.pixel(300, 250)), QColor(255, 0, 0)); // STOP
    // Restarted at 30 ms, the timer runs the programme fast until the arrow label shows the up
    // icon, which marks the second half; this is allowed up to 10 s.
    run->findChild<QTimer *>()->start(30);
    QTRY_VERIFY_WITH_TIMEOUT(arrow->pixmap(Qt::ReturnByValue).toImage() == up, 10000);
    run->findChild<QTimer *>()->stop();
    shootScreen(run, SHOTS[5]);

    // STOP taken by the controller: the abort text over the title.
    QTest::mouseClick(run->findChild<QPushButton *>("stop_work"), Qt::LeftButton);
    // Plays the controller accepting the stop; calling checkState directly updates the screen
    // without waiting for a tick.
    stopReleaseCmdSend = 1;
    run->checkState();
    // Stopped again because checkState may restart the timer, which would change the screen before
    // the picture.
    run->findChild<QTimer *>()->stop();
    QVERIFY(run->findChild<QLabel *>("label_9")->isVisible());
    const QImage aborted = shootScreen(run, SHOTS[6]);
    QVERIFY(QColor(aborted.pixel(240, 30)) != QColor(0, 0, 0));
    // The run screen is deleted before working is cleared and the queue is emptied.
    delete run;
    working = false;
    clearQueue();

    auto *summary = new CleaningSummary(nullptr, 28);
    const QImage shownSummary = shootScreen(summary, SHOTS[7]);
    // The green at 5,100 shows the summary is drawn.
    QCOMPARE(QColor(shownSummary.pixel(5, 100)), QColor(88, 186, 72));
    delete summary;
    delete setUp;
    delete menu;
}

QTEST_MAIN(TestCleaningScreenshots)
#include "tst_cleaningscreenshots.moc"
