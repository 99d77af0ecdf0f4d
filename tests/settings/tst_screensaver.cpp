#include "screensaver.h"

#include "application.h"
#include "defaultsettings.h"
#include "fakesync.h"
#include "fakewireless.h"
#include "glasselement.h"
#include "homewindow.h"
#include "jobstart.h"
#include "mainwindow.h"
#include "modalwatch.h"
#include "recipeelementlist.h"
#include "screenprobe.h"
#include "settingdate.h"
#include "settingsform.h"
#include "settingsform_p2.h"
#include "testroot.h"
#include "usersettings.h"
#include "utils.h"
#include "vars.h"
#include "wifimanager.h"
#include "worksettings.h"

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <ctime>
#include <functional>

class TestScreenSaver : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void showsLogoThenReminderThenDims();
    void touchHidesAndRestoresBrightness();
    void withoutLogoItIsPlainBlack();
    void touchWakesItOverAModalWindow_data();
    void touchWakesItOverAModalWindow();
    void questionsHoldItOff_data();
    void questionsHoldItOff();
};

namespace {

QTouchDevice *touchScreen()
{
    static QTouchDevice *device = QTest::createTouchDevice();
    return device;
}

// A tap where the operator's finger lands on a window: through the window
// system, so a window that a modal one blocks takes nothing of it.
void tap(QWindow *window, const QPoint &at, bool touch)
{
    if (touch) {
        QTest::touchEvent(window, touchScreen()).press(0, at, window);
        QTest::touchEvent(window, touchScreen()).release(0, at, window);
    } else {
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
    }
}

// Taps a button of a window at its middle.
void tapButton(QWidget *window, const char *name, bool touch)
{
    auto *button = window->findChild<QWidget *>(name);
    QVERIFY2(button, name);
    tap(window->windowHandle(), button->mapTo(window, button->rect().center()), touch);
}

ScreenSaver *shownSaver()
{
    return qobject_cast<ScreenSaver *>(visibleWindowsOf("ScreenSaver").value(0));
}

} // namespace

static const char *backlight = "/sys/class/backlight/backlight.8/brightness";

void TestScreenSaver::cleanup()
{
    // A failed test leaves no screen and no hold behind.
    deleteAllWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    while (!releaseScreenSaver()) {
    }
}

void TestScreenSaver::showsLogoThenReminderThenDims()
{
    TestRoot root;
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    root.mkdir("/home/root");
    QVERIFY(logo.save(root.path("/home/root/logo.png")));
    root.write(backlight, "50");
    ScreenSaver s(nullptr);
    s.show();
    QLabel *text = s.findChild<QLabel *>("label_2");
    QLabel *picture = s.findChild<QLabel *>("label_3");
    QVERIFY(picture->isVisible());
    QVERIFY(!picture->pixmap(Qt::ReturnByValue).isNull());
    QVERIFY(!text->isVisible());
    s.reduceBringhtness();
    QVERIFY(text->isVisible());
    QVERIFY(!picture->isVisible());
    QCOMPARE(text->text(), QString("RICORDA DI PULIRE LA MACCHINA A FINE GIORNATA"));
    QCOMPARE(root.read(backlight), QByteArray("50"));
    s.reduceBringhtness();
    QCOMPARE(root.read(backlight), QByteArray("5"));
    s.grab().save(testOutputDir() + "/screensaver-reminder.png");
    // shown again: starts over with the logo
    s.hide();
    s.show();
    QVERIFY(picture->isVisible());
    QVERIFY(!text->isVisible());
}

void TestScreenSaver::touchHidesAndRestoresBrightness()
{
    TestRoot root;
    root.write(backlight, "50");
    settings->setScreenSaverTime(60);
    ScreenSaver s(nullptr);
    s.show();
    s.reduceBringhtness();
    s.reduceBringhtness();
    QCOMPARE(root.read(backlight), QByteArray("5"));
    QTest::mouseClick(s.findChild<QLabel *>("label_2"), Qt::LeftButton);
    QVERIFY(!s.isVisible());
    QCOMPARE(root.read(backlight), QByteArray::number(settings->getBrightness()));
    QVERIFY(lastUserEventOccurred >= uint64_t(time(nullptr)) + 59);
    // Hidden while a screen that opened meanwhile holds the screen saver off:
    // the hold stays.
    s.show();
    holdScreenSaver();
    QTest::mouseClick(s.findChild<QLabel *>("label_3"), Qt::LeftButton);
    QVERIFY(!s.isVisible());
    QVERIFY(!enableScreenSaver);
    QVERIFY(releaseScreenSaver());
    // an undimmed screen saver also writes the stored level when hidden
    root.write(backlight, "77");
    s.show();
    QTest::mouseClick(s.findChild<QLabel *>("label_3"), Qt::LeftButton);
    QVERIFY(!s.isVisible());
    QCOMPARE(root.read(backlight), QByteArray::number(settings->getBrightness()));
}

void TestScreenSaver::withoutLogoItIsPlainBlack()
{
    TestRoot root;
    ScreenSaver s(nullptr);
    s.show();
    QLabel *picture = s.findChild<QLabel *>("label_3");
    QVERIFY(picture->pixmap(Qt::ReturnByValue).isNull());
    const QImage shot = s.grab().toImage();
    QCOMPARE(shot.pixelColor(240, 136), QColor(0, 0, 0));
}

void TestScreenSaver::touchWakesItOverAModalWindow_data()
{
    // The modal windows open beneath the screen saver: none, a question box,
    // the keyboard with a question over it. Touch input, and mouse input (the
    // path of X11 and tslib).
    QTest::addColumn<int>("modals");
    QTest::addColumn<bool>("touch");
    for (bool touch : {true, false}) {
        const char *input = touch ? "touch" : "mouse";
        QTest::addRow("no modal window, %s", input) << 0 << touch;
        QTest::addRow("a question, %s", input) << 1 << touch;
        QTest::addRow("a question over a modal screen, %s", input) << 2 << touch;
    }
}

void TestScreenSaver::touchWakesItOverAModalWindow()
{
    QFETCH(int, modals);
    QFETCH(bool, touch);
    TestRoot root;
    settings->setScreenSaverTime(60);
    ScreenSaver saver(nullptr);
    bool woke = false;
    bool answered = false;
    QStringList order;
    // What runs once the modal windows are open: the saver comes up over them, a
    // touch wakes it, and the question beneath takes the next touch.
    std::function<void()> overTheModals = [&] {
        saver.show();
        QVERIFY(QTest::qWaitForWindowExposed(&saver));
        tap(saver.windowHandle(), QPoint(240, 136), touch);
        woke = !saver.isVisible();
        if (modals == 0)
            return;
        QWidget *question = QApplication::activeModalWidget();
        QVERIFY(question);
        tapButton(question, "pushButton_4", touch);
        answered = SubWindowReturnStatus;
    };
    SubWindowReturnStatus = false;
    if (modals == 0) {
        overTheModals();
    } else {
        QDialog screen; // a modal screen beneath the question
        screen.resize(480, 272);
        auto openQuestion = [&] {
            ModalWatch watch("DialogMessage", [&](QWidget *) {
                overTheModals();
                if (QWidget *m = QApplication::activeModalWidget()) // the test failed: no hang
                    if (m->inherits("DialogMessage"))
                        m->close();
            });
            DisplayDialogMsg("Restore the default settings?");
            QVERIFY(watch.seen());
            if (modals == 2)
                screen.close();
        };
        if (modals == 2) {
            QTimer::singleShot(0, openQuestion);
            screen.exec();
        } else {
            openQuestion();
        }
    }
    QVERIFY(woke);
    QCOMPARE(answered, modals > 0);
    QVERIFY(!saver.isVisible());
    QVERIFY(lastUserEventOccurred >= uint64_t(time(nullptr)) + 59);
    // The saver shows again later, over the home window alone: a touch still wakes it.
    saver.show();
    tap(saver.windowHandle(), QPoint(240, 136), touch);
    QVERIFY(!saver.isVisible());
}

void TestScreenSaver::questionsHoldItOff_data()
{
    // The question boxes of the program, each opened as the operator opens it:
    // with the home window running its supervising timer beneath.
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("touch");
    for (bool touch : {true, false}) {
        const char *input = touch ? "touch" : "mouse";
        QTest::addRow("factory reset, %s", input) << "factory reset" << touch;
        QTest::addRow("date update, %s", input) << "date update" << touch;
        QTest::addRow("Wi-Fi forget, %s", input) << "wifi forget" << touch;
        QTest::addRow("not allowed settings at START, %s", input) << "not allowed" << touch;
        QTest::addRow("notice with one button, %s", input) << "notice" << touch;
        QTest::addRow("question with picture and own buttons, %s", input) << "picture" << touch;
    }
}

void TestScreenSaver::questionsHoldItOff()
{
    QFETCH(QString, question);
    QFETCH(bool, touch);
    TestRoot root;
    FakeSync sync;
    FakeWireless air;
    root.mkdir("/home/root/recipes");
    initRecipeIndexes();
    initWorkSettingsRecords();
    if (!actualSelectedGlass)
        actualSelectedGlass = new GlassElement();
    settings->setLanguage("inglese_en");
    settings->setWifiEssid("");
    settings->save();
    settings->setScreenSaverTime(60);
    machineReady = true;
    glassPresence = true;
    serialComunicationError = 0;
    usbWifiDongleMounted = true;
    enableScreenSaver = true;
    lastUserEventOccurred = uint64_t(time(nullptr)) + 1000;
    QPointer<MainWindow> home = makeHomeWindow(false);
    QTimer *supervising = home->findChild<QTimer *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(supervising && supervising->isActive());

    bool saverOverQuestion = true;
    bool questionStayed = false;
    ModalWatch watch("DialogMessage", [&](QWidget *box) {
        QPointer<QWidget> open = box;
        // Left open past the delay: the home window's ticks go on beneath it.
        lastUserEventOccurred = uint64_t(time(nullptr)) - 1;
        int ticks = 0;
        auto counter = connect(supervising, &QTimer::timeout, [&] { ++ticks; });
        const bool ticked = QTest::qWaitFor([&] { return ticks >= 3 || shownSaver() || !open; }, 20000);
        disconnect(counter);
        saverOverQuestion = shownSaver() != nullptr;
        questionStayed = ticked && open && open->isVisible();
        if (open)
            tapButton(open, open->findChild<QWidget *>("pushButton_3")->isVisible() ? "pushButton_3" : "pushButton_4",
                      touch);
        if (open && open->isVisible()) // not answered: the test fails, not hangs
            open->close();
    });

    QPointer<QWidget> opener;
    if (question == "factory reset") {
        QTest::mouseClick(home->findChild<QWidget *>("settings_button"), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QWidget *menu = visibleWindowsOf("SettingsForm").value(0);
        QVERIFY(menu);
        QTest::mouseClick(menu->findChild<QWidget *>("service_title"), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QWidget *list = visibleWindowsOf("SettingsForm_P2").value(0);
        QVERIFY(list);
        QCOMPARE(list->findChild<QLabel *>("step_3")->text(), QString("FACTORY RESET"));
        QTest::mouseClick(list->findChild<QWidget *>("step_3"), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QVERIFY(list->isVisible()); // answered no: the list stays
    } else if (question == "date update") {
        auto *date = new SettingDate(nullptr, false);
        opener = date;
        date->show();
        date->findChild<QPushButton *>("day_plus")->click();
        date->findChild<QPushButton *>("pushButton_4")->click();
    } else if (question == "wifi forget") {
        auto *wifi = new WiFiManager(nullptr);
        opener = wifi;
        wifi->show();
        wifi->findChild<QPushButton *>("settingvaluehide_2")->click();
    } else if (question == "not allowed") {
        QVERIFY(!confirmNotAllowedSetting(JobScreen::Milling));
    } else if (question == "notice") {
        QCOMPARE(DisplayDialogMsg("Salvataggio eseguito con successo.", 0, true, QString(), QString(), QString()), 1);
    } else {
        SubWindowReturnStatus = true;
        QCOMPARE(DisplayDialogMsg("TOO MUCH\nPRODUCT.\n\nWANT TO\nCONTINUE?", 600000, false, "NO", "YES",
                                  ":/image/machine open.gif"),
                 0);
    }
    QVERIFY(watch.seen());
    delete opener.data(); // the screen that asked, which may hold the saver itself
    QVERIFY2(!saverOverQuestion, "the screen saver came up over the question");
    QVERIFY(questionStayed);
    QCOMPARE(visibleWindowsOf("DialogMessage").size(), 0);
    // The question gone, nothing holds the saver: it comes up once the delay
    // has run out again.
    QVERIFY(enableScreenSaver);
    QVERIFY(lastUserEventOccurred >= uint64_t(time(nullptr)) + 59);
    lastUserEventOccurred = uint64_t(time(nullptr)) - 1;
    QTRY_VERIFY_WITH_TIMEOUT(shownSaver(), 20000);
    tap(shownSaver()->windowHandle(), QPoint(240, 136), touch);
    QVERIFY(!shownSaver());
}

int main(int argc, char **argv)
{
    Application app(argc, argv);
    TestScreenSaver test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_screensaver.moc"
