#include "application.h"
#include "clickablelabel.h"
#include "dialog.h"
#include "fakesync.h"
#include "heldfiles.h"
#include "mainline.h"
#include "moreinfo.h"
#include "testroot.h"
#include "usersettings.h"
#include "vars.h"
#include "workingtimer.h"

#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <ctime>
#include <thread>

class TestApplication : public QObject
{
    Q_OBJECT
private slots:
    void touchReArmsScreenSaver();
    void touchEndsWithItsScreen_data();
    void touchEndsWithItsScreen();
    void touchThatClosesItsOwnScreen();
    void releaseLostUnderAModalDialog();
    void touchInputReachesWidgetsAsSynthesizedMouse();
    void touchInputEndsWithItsScreen_data();
    void touchInputEndsWithItsScreen();
    void touchInputCancelledByAModalDialog();
    void touchAndScreensGoOnWhileAStoreIsWritten_data();
    void touchAndScreensGoOnWhileAStoreIsWritten();
    void screenshotKey();
    void keysWithoutScreenshotMode();
    void clickableLabel();
    void splashClosesItself();
    void splashLogo();
};

void TestApplication::touchReArmsScreenSaver()
{
    QLabel plain("ignores touches");
    plain.show();
    settings->setScreenSaverTime(90);
    lastUserEventOccurred = 0;
    QTest::mousePress(&plain, Qt::LeftButton);
    const uint64_t now = uint64_t(time(nullptr));
    QVERIFY(lastUserEventOccurred >= now + 89 && lastUserEventOccurred <= now + 90);

    // A release or a move does not count as a touch.
    lastUserEventOccurred = 0;
    QTest::mouseRelease(&plain, Qt::LeftButton);
    QCOMPARE(uint64_t(lastUserEventOccurred), uint64_t(0));

    settings->setScreenSaverTime(0); // off: the deadline is now
    QTest::mousePress(&plain, Qt::LeftButton);
    QVERIFY(lastUserEventOccurred <= uint64_t(time(nullptr)));
    QTest::mouseRelease(&plain, Qt::LeftButton);
    settings->setScreenSaverTime(30);
}

void TestApplication::touchEndsWithItsScreen_data()
{
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("screen stays") << false << false;
    QTest::newRow("screen closed") << true << false;
    QTest::newRow("screen deleted") << true << true;
}

void TestApplication::touchThatClosesItsOwnScreen()
{
    // HOME acting on the press: its screen goes at once, and the release may
    // never come back (it was on its way to the window that went). The next
    // press, even on the same spot, is a new touch.
    QWidget beneath;
    beneath.resize(480, 272);
    auto *home = new ClickableLabel(&beneath);
    home->setGeometry(0, 0, 480, 272);
    beneath.show();
    QSignalSpy homeBeneath(home, &ClickableLabel::clicked);
    auto *summary = new ClickableLabel(nullptr);
    summary->setAttribute(Qt::WA_DeleteOnClose);
    summary->resize(480, 272);
    connect(summary, &ClickableLabel::clicked, summary, &QWidget::close);
    QPointer<ClickableLabel> alive = summary;
    summary->show();
    QVERIFY(QTest::qWaitForWindowExposed(summary));
    QTest::mousePress(summary, Qt::LeftButton);
    QTRY_VERIFY(alive.isNull());
    QTest::mousePress(beneath.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(240, 136));
    QCOMPARE(homeBeneath.count(), 1);
    QTest::mouseRelease(beneath.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(240, 136));
}

void TestApplication::touchEndsWithItsScreen()
{
    QFETCH(bool, closes);
    QFETCH(bool, deleted);
    // A menu with a tile that acts on the press, and a screen over it.
    QWidget menu;
    menu.resize(480, 272);
    auto *tile = new ClickableLabel(&menu);
    tile->setGeometry(0, 0, 480, 272);
    menu.show();
    QSignalSpy tilePressed(tile, &ClickableLabel::clicked);
    auto *screen = new QPushButton;
    screen->resize(480, 272);
    screen->show();
    QVERIFY(QTest::qWaitForWindowExposed(screen));
    const QPoint finger(240, 136);

    QTest::mousePress(screen, Qt::LeftButton, Qt::NoModifier, finger);
    QVERIFY(screen->isDown());
    if (deleted)
        delete screen;
    else if (closes)
        screen->close();
    // The window system hands the held finger to the menu: a press, a release.
    QTest::mousePress(menu.windowHandle(), Qt::LeftButton, Qt::NoModifier, finger);
    QTest::mouseRelease(menu.windowHandle(), Qt::LeftButton, Qt::NoModifier, finger);
    QCOMPARE(tilePressed.count(), closes ? 0 : 1);
    // Lifted: the next touch counts.
    QTest::mouseClick(menu.windowHandle(), Qt::LeftButton, Qt::NoModifier, finger);
    QCOMPARE(tilePressed.count(), closes ? 1 : 2);
    if (!deleted) {
        QVERIFY(!screen->isDown() || !closes);
        delete screen;
    }
}

namespace {
// A menu, a screen over it whose press opens a modal message (its OK accepts),
// for a touch whose release the message blocks.
struct ScreenUnderAMessage {
    ScreenUnderAMessage() : screen(new ClickableLabel(nullptr)), ok(new QPushButton(&message))
    {
        menu.resize(480, 272);
        menu.show();
        screen->resize(480, 272);
        screen->show();
        message.resize(480, 272);
        ok->setGeometry(300, 200, 100, 50);
        QObject::connect(ok, &QPushButton::clicked, &message, &QDialog::accept);
    }
    QWidget menu;
    ClickableLabel *screen; // deleted by the test
    QDialog message;
    QPushButton *ok;
};
} // namespace

void TestApplication::releaseLostUnderAModalDialog()
{
    // A touch that opens a modal message from its press, on a screen that goes:
    // its release reaches no window; the message's OK still takes the next touch.
    ScreenUnderAMessage f;
    QVERIFY(QTest::qWaitForWindowExposed(f.screen));
    ClickableLabel *screen = f.screen;
    QDialog &message = f.message;
    QPushButton *ok = f.ok;
    bool accepted = false;
    QObject::connect(screen, &ClickableLabel::clicked, [&] {
        screen->hide();
        QTimer::singleShot(0, [&] {
            // The release goes to the hidden screen's window, which the message blocks.
            QTest::mouseRelease(screen->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(240, 136));
            QTimer::singleShot(0, [&] {
                QTest::mouseClick(message.windowHandle(), Qt::LeftButton, Qt::NoModifier, ok->geometry().center());
            });
        });
        QTimer::singleShot(20000, &message, &QDialog::reject); // no OK taken: the test fails, not hangs
        accepted = message.exec() == QDialog::Accepted;
    });
    QTest::mousePress(screen->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(240, 136));
    QVERIFY(accepted);
    delete screen;
}

namespace {
// What the application object is handed of a touch, in order.
class TouchLog : public QObject
{
public:
    TouchLog() { qApp->installEventFilter(this); }
    ~TouchLog() override { qApp->removeEventFilter(this); }
    QStringList seen;

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        const QEvent::Type t = event->type();
        QString what;
        if (t == QEvent::TouchBegin || t == QEvent::TouchEnd || t == QEvent::TouchCancel) {
            what = t == QEvent::TouchBegin ? "touch begin" : t == QEvent::TouchEnd ? "touch end" : "touch cancel";
        } else if ((t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease) && receiver->isWidgetType()) {
            const auto *m = static_cast<QMouseEvent *>(event);
            what = t == QEvent::MouseButtonPress ? "press" : "release";
            if (m->source() == Qt::MouseEventSynthesizedByQt)
                what += " from touch";
        } else {
            return false;
        }
        if (event->spontaneous())
            what += " (spontaneous)";
        if (seen.isEmpty() || seen.last() != what)
            seen << what;
        return false;
    }
};

QTouchDevice *touchScreen()
{
    static QTouchDevice *device = QTest::createTouchDevice();
    return device;
}
} // namespace

void TestApplication::touchInputReachesWidgetsAsSynthesizedMouse()
{
    // Qt's own touch input (evdevtouch, libinput): touch events from the window
    // system, which the widgets take as the mouse presses and releases Qt makes
    // of them.
    QVERIFY(QCoreApplication::testAttribute(Qt::AA_SynthesizeMouseForUnhandledTouchEvents));
    QPushButton button("tap");
    button.resize(480, 272);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QSignalSpy clicked(&button, &QPushButton::clicked);
    TouchLog log;
    QTest::touchEvent(&button, touchScreen()).press(0, QPoint(240, 136), &button);
    QVERIFY(button.isDown());
    QCOMPARE(QGuiApplication::mouseButtons(), Qt::LeftButton);
    QTest::touchEvent(&button, touchScreen()).release(0, QPoint(240, 136), &button);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(QGuiApplication::mouseButtons(), Qt::NoButton);
    QCOMPARE(log.seen, (QStringList{"touch begin (spontaneous)", "press from touch (spontaneous)",
                                    "touch end (spontaneous)", "release from touch (spontaneous)"}));
}

void TestApplication::touchInputEndsWithItsScreen_data()
{
    // How the screen under the finger goes: it stays, it closes (Qt still
    // hands the touch's end to its window) or it is deleted (Qt drops the end,
    // and the left button stays down for Qt).
    QTest::addColumn<QString>("screenGoes");
    QTest::newRow("screen stays") << "stays";
    QTest::newRow("screen closed") << "closed";
    QTest::newRow("screen deleted") << "deleted";
}

void TestApplication::touchInputEndsWithItsScreen()
{
    QFETCH(QString, screenGoes);
    QWidget menu;
    menu.resize(480, 272);
    auto *tile = new ClickableLabel(&menu);
    tile->setGeometry(0, 0, 480, 272);
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QSignalSpy tilePressed(tile, &ClickableLabel::clicked);
    QPointer<QPushButton> screen = new QPushButton;
    screen->resize(480, 272);
    screen->show();
    QVERIFY(QTest::qWaitForWindowExposed(screen));
    QSignalSpy screenClicked(screen.data(), &QPushButton::clicked);
    QWindow *beneath = menu.windowHandle();
    const QPoint finger(240, 136);

    QTest::touchEvent(screen.data(), touchScreen()).press(0, finger, screen.data());
    QVERIFY(screen->isDown());
    if (screenGoes == "deleted")
        delete screen;
    else if (screenGoes == "closed")
        screen->close();
    // The finger stays down and moves a little, then is lifted: nothing of it
    // reaches the menu.
    QTest::touchEvent(beneath, touchScreen()).move(0, finger + QPoint(3, 2), beneath);
    QTest::touchEvent(beneath, touchScreen()).release(0, finger + QPoint(3, 2), beneath);
    QCOMPARE(tilePressed.count(), 0);
    if (screenGoes == "deleted")
        QCOMPARE(QGuiApplication::mouseButtons(), Qt::LeftButton); // no release came
    else if (screenGoes == "stays")
        QCOMPARE(screenClicked.count(), 1);

    // The next touch on the menu is a whole tap; and the one after.
    for (int tap = 1; tap <= 2; ++tap) {
        QTest::touchEvent(beneath, touchScreen()).press(0, finger, beneath);
        QCOMPARE(tilePressed.count(), tap);
        QTest::touchEvent(beneath, touchScreen()).release(0, finger, beneath);
        QCOMPARE(QGuiApplication::mouseButtons(), Qt::NoButton);
    }
    if (screen) {
        QVERIFY(!screen->isDown());
        delete screen;
    }
}

void TestApplication::touchInputCancelledByAModalDialog()
{
    // A touch whose press opens a modal message and closes its screen: Qt
    // cancels the touch on the blocked window and makes no release of it. The
    // message's OK takes the next touch.
    ScreenUnderAMessage f;
    QVERIFY(QTest::qWaitForWindowExposed(f.screen));
    ClickableLabel *screen = f.screen;
    QDialog &message = f.message;
    QPushButton *ok = f.ok;
    bool accepted = false;
    QStringList seen;
    QObject::connect(screen, &ClickableLabel::clicked, [&] {
        screen->hide();
        QTimer::singleShot(0, [&] {
            TouchLog log;
            QTest::touchEvent(screen->windowHandle(), touchScreen())
                .release(0, QPoint(240, 136), screen->windowHandle());
            seen = log.seen;
            QTimer::singleShot(0, [&] {
                QWindow *w = message.windowHandle();
                QTest::touchEvent(w, touchScreen()).press(0, ok->geometry().center(), w);
                QTest::touchEvent(w, touchScreen()).release(0, ok->geometry().center(), w);
            });
        });
        QTimer::singleShot(20000, &message, &QDialog::reject); // no OK taken: the test fails, not hangs
        accepted = message.exec() == QDialog::Accepted;
    });
    QTest::touchEvent(screen->windowHandle(), touchScreen()).press(0, QPoint(240, 136), screen->windowHandle());
    QCOMPARE(seen, QStringList{"touch cancel (spontaneous)"});
    QVERIFY(accepted);
    delete screen;
}

void TestApplication::touchAndScreensGoOnWhileAStoreIsWritten_data()
{
    // What the link thread writes: the mains setting when the controller
    // reports its version, the life counters when it reads a new maximum.
    QTest::addColumn<bool>("counters");
    QTest::newRow("mains setting") << false;
    QTest::newRow("life counters") << true;
}

void TestApplication::touchAndScreensGoOnWhileAStoreIsWritten()
{
    QFETCH(bool, counters);
    TestRoot root;
    FakeSync sync;
    QVERIFY(root.mkdir("/home/root"));
    root.write("/home/root/rete_setting", "60\n0\n");
    settings->read_rete_setting();
    machineLife->load();
    machineLife->resetCounter(2);
    settings->setScreenSaverTime(90);
    QLabel plain("ignores touches");
    plain.show();

    HeldFiles disk;
    std::thread writer([counters]() {
        if (counters)
            machineLife->addMaxTemperature(123.0);
        else
            settings->set_rete_setting(QString(), QString());
    });
    QVERIFY(disk.waitHeld(20000));
    // The disk still holds the writer: a touch is taken, and the screens that
    // read the settings and the counters open.
    lastUserEventOccurred = 0;
    QTest::mousePress(&plain, Qt::LeftButton);
    QVERIFY(lastUserEventOccurred >= uint64_t(time(nullptr)) + 89);
    QTest::mouseRelease(&plain, Qt::LeftButton);
    mainline mains(nullptr);
    MoreInfo info(nullptr);
    QCOMPARE(settings->getMainsHz(), QString("60\n"));
    QCOMPARE(machineLife->getMaxTemperature(), counters ? 123.0 : 0.0);
    QVERIFY(disk.holding());
    disk.release();
    writer.join();
    QVERIFY(!disk.limitReached());
    settings->setScreenSaverTime(30);
}

void TestApplication::screenshotKey()
{
    TestRoot root;
    root.mkdir("/dev/sda1/new_screenshot");
    root.mkdir("/mnt");
    QVERIFY(QFile::link(root.path("/dev/sda1"), root.path("/mnt/usb-memory")));
    QWidget screen;
    screen.setStyleSheet("background-color: rgb(10, 200, 30);");
    screen.resize(480, 272);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    screenshotEnable = true;

    QTest::keyPress(&screen, Qt::Key_S); // a press alone does nothing
    QDir shots(root.path("/mnt/usb-memory/new_screenshot"));
    QCOMPARE(shots.entryList(QDir::Files).size(), 0);

    const long before = long(time(nullptr));
    QTest::keyRelease(&screen, Qt::Key_S);
    QTest::keyRelease(&screen, Qt::Key_S); // same second: same file
    const long after = long(time(nullptr));
    const QStringList files = shots.entryList(QDir::Files);
    QVERIFY(files.size() >= 1 && files.size() <= 2);
    for (const QString &f : files) {
        QVERIFY(f.endsWith(".raw"));
        const long second = f.chopped(4).toLong();
        QVERIFY(second >= before && second <= after);
        QCOMPARE(QFileInfo(shots.filePath(f)).size(), qint64(480 * 272 * 4));
    }
    // The copy holds the screen: a green pixel in the middle.
    QFile raw(shots.filePath(files.first()));
    QVERIFY(raw.open(QIODevice::ReadOnly));
    const QByteArray pixels = raw.readAll();
    const QImage image(reinterpret_cast<const uchar *>(pixels.constData()), 480, 272, QImage::Format_ARGB32);
    QCOMPARE(QColor(image.pixel(240, 136)), QColor(10, 200, 30));

    QTest::keyRelease(&screen, Qt::Key_A); // other keys only write the debug line
    QCOMPARE(shots.entryList(QDir::Files).size(), files.size());
    screenshotEnable = false;
}

void TestApplication::keysWithoutScreenshotMode()
{
    TestRoot root;
    root.mkdir("/mnt/usb-memory/new_screenshot");
    QWidget screen;
    screen.show();
    screenshotEnable = false;
    QTest::keyRelease(&screen, Qt::Key_S);
    QCOMPARE(QDir(root.path("/mnt/usb-memory/new_screenshot")).entryList(QDir::Files).size(), 0);
}

void TestApplication::clickableLabel()
{
    ClickableLabel label(nullptr);
    label.setText("tap");
    label.show();
    QSignalSpy spy(&label, &ClickableLabel::clicked);
    QTest::mousePress(&label, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QTest::mouseRelease(&label, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QTest::mouseClick(&label, Qt::LeftButton);
    QCOMPARE(spy.count(), 2);
}

void TestApplication::splashClosesItself()
{
    QElapsedTimer clock;
    clock.start();
    QPointer<Dialog> plain = new Dialog(nullptr);
    plain->setAttribute(Qt::WA_DeleteOnClose);
    qint64 closedAt = -1;
    connect(plain, &QObject::destroyed, [&] { closedAt = clock.elapsed(); });
    plain->show();
    QPointer<Dialog> held = new Dialog(nullptr);
    held->setAttribute(Qt::WA_DeleteOnClose);
    held->autoclose_stop();
    held->show();
    QCOMPARE(held->size(), QSize(480, 272));
    // never early: the start-up counts on its 3 s
    QTRY_VERIFY_WITH_TIMEOUT(plain.isNull(), 20000);
    QVERIFY2(closedAt >= 3000, qPrintable(QString::number(closedAt)));
    QTest::qWait(300);
    QVERIFY(!held.isNull());
    held->ext_close();
    QTRY_VERIFY(held.isNull());
}

void TestApplication::splashLogo()
{
    TestRoot root;
    {
        Dialog d(nullptr);
        QVERIFY(d.findChild<QLabel *>("label_2")->pixmap(Qt::ReturnByValue).isNull());
    }
    QImage logo(100, 40, QImage::Format_ARGB32);
    logo.fill(Qt::white);
    root.mkdir("/home/root");
    QVERIFY(logo.save(root.path("/home/root/logo.png")));
    Dialog d(nullptr);
    d.show();
    QCOMPARE(d.findChild<QLabel *>("label_2")->pixmap(Qt::ReturnByValue).size(), QSize(100, 40));
    const QPixmap shot = d.grab();
    QCOMPARE(shot.size(), QSize(480, 272));
    QVERIFY(shot.save(testOutputDir() + "/splashdialog.png"));
}

int main(int argc, char **argv)
{
    Application app(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_application.moc"
