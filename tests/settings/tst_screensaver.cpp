#include "screensaver.h"
#include "testroot.h"
#include "usersettings.h"
#include "vars.h"

#include <QImage>
#include <QLabel>
#include <QtTest>

class TestScreenSaver : public QObject
{
    Q_OBJECT
private slots:
    void showsLogoThenReminderThenDims();
    void touchHidesAndRestoresBrightness();
    void withoutLogoItIsPlainBlack();
};

static const char *backlight = "/sys/class/backlight/backlight.8/brightness";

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

QTEST_MAIN(TestScreenSaver)
#include "tst_screensaver.moc"
