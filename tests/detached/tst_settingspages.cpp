/*
 * Tries the settings pages P3, P4, P5 and the energy page as an operator would, against a TestRoot
 * file tree and FakeSync. Each page is opened as a parentless window that deletes itself on close;
 * children are tapped by object name and the outcome is read back from the visible windows, the
 * queued serial frames, the files under /home/root and the backlight file. Mode globals such as
 * serviceEnable, costructorEnable and usbWifiDongleMounted are set per test and reset in init and
 * cleanup, together with the serial queue and the stored settings files. Tests that close a page
 * flush DeferredDelete before checking, since a close only schedules the deletion.
 */
#include "energysettings.h"
#include "fakesync.h"
#include "fakewireless.h"
#include "modalwatch.h"
#include "screenprobe.h"
#include "settingsform_p3.h"
#include "settingsform_p4.h"
#include "settingsform_p5.h"
#include "testroot.h"
#include "usersettings.h"
#include "vars.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

// The older settings pages P3, P4 and P5 and the energy page, tried as the
// operator would: tiles, captions, arrows and the home button.
class TestSettingsPages : public QObject
{
    Q_OBJECT
private slots:
    // Creates the backlight directory so the energy page can write the brightness file and
    // root.read can read it back.
    void init();
    void cleanup();
    void p4TilesFollowServiceMode_data();
    void p4TilesFollowServiceMode();
    void tileAndCaptionOpenTarget_data();
    void tileAndCaptionOpenTarget();
    void wifiWithoutAdapterShowsMessage();
    void wifiWithAdapterOpensTheManager();
    void pagingReplacesThePage_data();
    void pagingReplacesThePage();
    void mainsHomeSendsAndStores_data();
    void mainsHomeSendsAndStores();
    void mainsLeftArrowSendsNothing();
    void brightnessStepsReachTheBacklight_data();
    void brightnessStepsReachTheBacklight();
    void settingsFileOnlyThroughBackButton_data();
    void settingsFileOnlyThroughBackButton();
    void hiddenScreenSaverRow();

private:
    QWidget *openPage(const QString &name);
    TestRoot root;
    FakeSync sync;
};

namespace
{
const QString BACKLIGHT = "/sys/class/backlight/backlight.8/brightness";

bool samePicture(const QLabel *label, const char *resource)
{
    return label->pixmap(Qt::ReturnByValue).toImage() == QPixmap(resource).toImage();
}
} // namespace

void TestSettingsPages::init()
{
    clearQueue();
    serviceEnable = false;
    costructorEnable = false;
    usbWifiDongleMounted = false;
    root.mkdir("/sys/class/backlight/backlight.8");
}

// Removing both settings files means each mains row starts with no rete_setting unless it writes
// one, and the brightness tests can tell whether user_settings was written at all.
void TestSettingsPages::cleanup()
{
    closeAllWindows();
    deleteAllWindows();
    clearQueue();
    serviceEnable = false;
    costructorEnable = false;
    setFwFrequency("");
    QFile::remove(root.path("/home/root/rete_setting"));
    QFile::remove(root.path("/home/root/user_settings"));
}

// Any name other than P3, P4 or P5 gives the energy page; the rows use "energy" for it.
QWidget *TestSettingsPages::openPage(const QString &name)
{
    QWidget *page = nullptr;
    if (name == "P3")
        page = new SettingsForm_P3(nullptr);
    else if (name == "P4")
        page = new SettingsForm_P4(nullptr);
    else if (name == "P5")
        page = new SettingsForm_P5(nullptr);
    else
        page = new EnergySettings(nullptr);
    page->setAttribute(Qt::WA_DeleteOnClose);
    page->show();
    return page;
}

void TestSettingsPages::p4TilesFollowServiceMode_data()
{
    QTest::addColumn<bool>("service");
    QTest::newRow("operator") << false;
    QTest::newRow("service") << true;
}

void TestSettingsPages::p4TilesFollowServiceMode()
{
    QFETCH(bool, service);
    serviceEnable = service;
    QWidget *page = openPage("P4");
    int tiles = 0;
    // In operator mode only two of these three tiles are shown, in service mode all three.
    for (const char *tile : {"label_2", "label_7", "label_3"})
        tiles += page->findChild<QWidget *>(tile)->isVisible();
    QCOMPARE(tiles, service ? 3 : 2);
    QCOMPARE(page->findChild<QWidget *>("label_12")->isVisible(), service);
    QCOMPARE(page->findChild<QWidget *>("pushButton_6")->isVisible(), service);
    for (const char *always : {"label_10", "label_13", "label", "pushButton_4", "pushButton_5"})
        QVERIFY2(page->findChild<QWidget *>(always)->isVisible(), always);
}

void TestSettingsPages::tileAndCaptionOpenTarget_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("service");
    QTest::addColumn<QStringList>("triggers");
    QTest::addColumn<QString>("target");
    QTest::newRow("P3 energy") << "P3" << false << QStringList{"label_7", "label_13"} << "EnergySettings";
    QTest::newRow("P3 information") << "P3" << false << QStringList{"label_3", "label_12"} << "SystemInfo";
    QTest::newRow("P3 date and time") << "P3" << false << QStringList{"label_2", "label_10"} << "SettingDate";
    QTest::newRow("P4 error history") << "P4" << false << QStringList{"label_2", "label_10"} << "ErrorState";
    QTest::newRow("P4 sensors") << "P4" << true << QStringList{"label_3", "label_12"} << "SensorState";
}

void TestSettingsPages::tileAndCaptionOpenTarget()
{
    QFETCH(QString, page);
    QFETCH(bool, service);
    QFETCH(QStringList, triggers);
    QFETCH(QString, target);
    serviceEnable = service;
    QPointer<QWidget> p = openPage(page);
    int opened = 0;
    // The triggers are a tile and its caption; both must open the same target.
    for (const QString &trigger : triggers) {
        clickChild(p, trigger.toLatin1().constData());
        // Each tap opens a further one; the page stays beneath.
        ++opened;
        const QList<QWidget *> shown = visibleWindowsOf(target.toLatin1().constData());
        // The count grows with each tap: after the second tap two targets are shown, so the page
        // opens a new window each time rather than reusing the open one.
        QCOMPARE(shown.size(), opened);
        for (QWidget *w : shown)
            QVERIFY(w->testAttribute(Qt::WA_DeleteOnClose) && !w->isModal() && !w->parentWidget());
        QVERIFY(p && p->isVisible());
    }
}

void TestSettingsPages::wifiWithoutAdapterShowsMessage()
{
    QPointer<QWidget> page = openPage("P4");
    // Without the adapter both the tile and its caption show the same Italian message; it is
    // closed before the second tap so each message is counted alone.
    for (const char *trigger : {"label_7", "label_13"}) {
        clickChild(page, trigger);
        const QList<QWidget *> messages = visibleWindowsOf("ErrorMessage");
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0]->findChild<QLabel *>("label")->text(),
                 QString("Verificare che l'adattatore wifi sia inserito.\n"
                         "Spegnere la macchina, inserire adattatore wifi e riaccedere la macchina"));
        QVERIFY(!messages[0]->isModal());
        clickChild(messages[0], "pushButton_4");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(visibleWindowsOf("ErrorMessage").isEmpty());
        QVERIFY(page && page->isVisible());
    }
    // With the message gone only the page is left among the top-level widgets.
    QCOMPARE(QApplication::topLevelWidgets().size(), 1);
}

void TestSettingsPages::wifiWithAdapterOpensTheManager()
{
    FakeWireless air; // an adapter that finds no network
    usbWifiDongleMounted = true;
    QPointer<QWidget> page = openPage("P4");
    for (const char *trigger : {"label_7", "label_13"}) {
        clickChild(page, trigger);
        const QList<QWidget *> opened = visibleWindowsOf("WiFiManager");
        QCOMPARE(opened.size(), 1);
        QPointer<QWidget> manager = opened.first();
        QVERIFY(!manager->parentWidget() && manager->testAttribute(Qt::WA_DeleteOnClose));
        QVERIFY(visibleWindowsOf("ErrorMessage").isEmpty());
        QVERIFY(page && page->isVisible());
        // The manager starts a scan on opening; the wait is long because the scan runs through
        // FakeWireless, and clearCalls lets the second trigger be checked for a scan of its own.
        QTRY_VERIFY_WITH_TIMEOUT(air.callList().contains("iwlist wlan0 scanning"), 20000);
        air.clearCalls();
        clickChild(manager, "pushButton_4");
        // QTRY is needed as the manager's deletion is deferred after its close.
        QTRY_VERIFY(manager.isNull());
    }
}

// The service column is true for the P4 right arrow because pushButton_6 is shown only in service
// mode.
void TestSettingsPages::pagingReplacesThePage_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("service");
    QTest::addColumn<QString>("next"); // empty: the page only closes
    QTest::newRow("P3 left") << "P3"
                             << "pushButton_5" << false << "SettingsForm_P2";
    QTest::newRow("P3 right") << "P3"
                              << "pushButton_6" << false << "SettingsForm_P4";
    QTest::newRow("P3 home") << "P3"
                             << "pushButton_4" << false << "";
    QTest::newRow("P4 left") << "P4"
                             << "pushButton_5" << false << "SettingsForm_P3";
    QTest::newRow("P4 right") << "P4"
                              << "pushButton_6" << true << "SettingsForm_P5";
    QTest::newRow("P4 home") << "P4"
                             << "pushButton_4" << true << "";
    QTest::newRow("P5 left") << "P5"
                             << "pushButton_5" << true << "SettingsForm_P4";
    QTest::newRow("energy back") << "energy"
                                 << "pushButton_4" << false << "";
}

void TestSettingsPages::pagingReplacesThePage()
{
    QFETCH(QString, page);
    QFETCH(QString, button);
    QFETCH(bool, service);
    QFETCH(QString, next);
    serviceEnable = service;
    QPointer<QWidget> p = openPage(page);
    clickChild(p, button.toLatin1().constData());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The page must be deleted, not just hidden, and at most the next page is then visible.
    QVERIFY(p.isNull());
    QList<QWidget *> shown;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            shown << w;
    QCOMPARE(shown.size(), next.isEmpty() ? 0 : 1);
    if (!next.isEmpty())
        QCOMPARE(QString(shown[0]->metaObject()->className()), next);
}

void TestSettingsPages::mainsHomeSendsAndStores_data()
{
    // Rows combine the stored file and the mains text of the version reply; for example "captions
    // switch back" starts at 110V 60Hz, taps label_10 three times and label_11 once, so each
    // setting flips an odd number of times and 50 Hz on 230 V is sent and stored.
    QTest::addColumn<QByteArray>("file");  // rete_setting before, "-" for none
    QTest::addColumn<QString>("reported"); // the mains text of the version reply
    QTest::addColumn<QStringList>("taps");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("no file, no reply") << QByteArray("-") << "" << QStringList()
                                       << "f3160517"
                                          "04fc"
                                       << QByteArray("50\n230\n");
    QTest::newRow("50 Hz on 110 V") << QByteArray("50\n110\n") << "110V 50Hz" << QStringList() << "f316050b18fc"
                                    << QByteArray("50\n110\n");
    QTest::newRow("60 Hz on 230 V") << QByteArray("60\n0\n") << "230V 60Hz" << QStringList() << "f316061707fc"
                                    << QByteArray("60\n230\n");
    QTest::newRow("60 Hz on 110 V") << QByteArray("60") << "xxxV 60Hz" << QStringList() << "f316060b1bfc"
                                    << QByteArray("60\n110\n");
    QTest::newRow("both tiles switched") << QByteArray("50\n0\n") << "230V 50Hz" << QStringList{"label_2", "label_3"}
                                         << "f316060b1bfc" << QByteArray("60\n110\n");
    QTest::newRow("captions switch back")
        << QByteArray("60\n0\n") << "110V 60Hz" << QStringList{"label_10", "label_11", "label_10", "label_10"}
        << "f316051704fc" << QByteArray("50\n230\n");
}

void TestSettingsPages::mainsHomeSendsAndStores()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, reported);
    QFETCH(QStringList, taps);
    QFETCH(QString, frame);
    QFETCH(QByteArray, stored);
    if (file != "-")
        root.write("/home/root/rete_setting", file);
    setFwFrequency(reported.toStdString());
    serviceEnable = true;
    QPointer<QWidget> page = openPage("P5");
    for (const QString &tap : taps)
        clickChild(page, tap.toLatin1().constData());
    // The expected frame gives the pictures: a third byte "05" means 50 Hz, a fourth byte "17"
    // means 230 V, as the rows pair them with the stored file.
    const bool fifty = frame.mid(4, 2) == "05";
    const bool v230 = frame.mid(6, 2) == "17";
    QVERIFY(
        samePicture(page->findChild<QLabel *>("label_2"), fifty ? ":/icon/50_to_60Hz.png" : ":/icon/60_to_50Hz.png"));
    QVERIFY(samePicture(page->findChild<QLabel *>("label_3"),
                        v230 ? ":/icon/230_to_110Hz.png" : ":/icon/110_to_230Hz.png"));
    // Taps only change the pictures; nothing is queued until the home button.
    QVERIFY(queuedIds().isEmpty());

    clickChild(page, "pushButton_4");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(page.isNull());
    // serialFifo is read under serialFifoMutex, the lock the code pairs with it, and each queued
    // frame is turned to hex for comparison.
    pthread_mutex_lock(&serialFifoMutex);
    QStringList frames;
    for (const auto &f : serialFifo)
        frames << QString(QByteArray(reinterpret_cast<const char *>(f.data()), int(f.size())).toHex());
    pthread_mutex_unlock(&serialFifoMutex);
    // Exactly one frame is queued by the home button.
    QCOMPARE(frames, QStringList{frame});
    QCOMPARE(root.read("/home/root/rete_setting"), stored);
}

// The left arrow leaves for P4 after both tiles were switched, yet no frame is queued and the file
// stays byte for byte as written.
void TestSettingsPages::mainsLeftArrowSendsNothing()
{
    root.write("/home/root/rete_setting", "50\n0\n");
    serviceEnable = true;
    QPointer<QWidget> page = openPage("P5");
    clickChild(page, "label_2");
    clickChild(page, "label_3");
    clickChild(page, "pushButton_5");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(page.isNull());
    QCOMPARE(visibleWindowsOf("SettingsForm_P4").size(), 1);
    QVERIFY(queuedIds().isEmpty());
    QCOMPARE(root.read("/home/root/rete_setting"), QByteArray("50\n0\n"));
    // Nothing confirmed: the settings keep what the file gave.
    QCOMPARE(settings->getMainsHz(), QString("50\n"));
    QCOMPARE(settings->getMainsVoltage(), QString("0"));
}

void TestSettingsPages::brightnessStepsReachTheBacklight_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("presses");
    QTest::addColumn<int>("level");
    // Steps move by one within 5 to 100: 99 pressed up three times stops at 100, 6 pressed down
    // three times stops at 5.
    QTest::newRow("up") << 50 << "pushButton_10" << 3 << 53;
    QTest::newRow("down") << 50 << "pushButton_9" << 2 << 48;
    QTest::newRow("top stays") << 99 << "pushButton_10" << 3 << 100;
    QTest::newRow("bottom stays") << 6 << "pushButton_9" << 3 << 5;
}

void TestSettingsPages::brightnessStepsReachTheBacklight()
{
    QFETCH(int, start);
    QFETCH(QString, button);
    QFETCH(int, presses);
    QFETCH(int, level);
    QVERIFY(settings->setMyBrightness(uint8_t(start)));
    QWidget *page = openPage("energy");
    QLabel *value = page->findChild<QLabel *>("label_7");
    QCOMPARE(value->text(), QString::number(start));
    int expect = start;
    for (int k = 0; k < presses; ++k) {
        clickChild(page, button.toLatin1().constData());
        // expect mirrors that clamp, so each intermediate level is checked, not only the last.
        expect = qBound(5, expect + (button == "pushButton_10" ? 1 : -1), 100);
        // Every step is on the display at once.
        QCOMPARE(root.read(BACKLIGHT), QByteArray::number(expect));
        QCOMPARE(value->text(), QString::number(expect));
    }
    QCOMPARE(expect, level);
    QCOMPARE(int(settings->getBrightness()), level);
    // Steps reach the backlight and the settings in memory but do not write user_settings.
    QVERIFY(!root.exists("/home/root/user_settings"));
    // A language change fills the value again from the settings.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(page, &change);
    QCOMPARE(value->text(), QString::number(level));
}

void TestSettingsPages::settingsFileOnlyThroughBackButton_data()
{
    QTest::addColumn<bool>("builder");
    QTest::newRow("operator") << false;
    QTest::newRow("builder mode") << true;
}

// user_settings is written only by the back button and only when costructorEnable is false; the
// backlight shows 41 in both modes.
void TestSettingsPages::settingsFileOnlyThroughBackButton()
{
    QFETCH(bool, builder);
    costructorEnable = builder;
    QVERIFY(settings->setMyBrightness(40));
    QWidget *page = openPage("energy");
    clickChild(page, "pushButton_10");
    QVERIFY(!root.exists("/home/root/user_settings"));
    clickChild(page, "pushButton_4");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(root.exists("/home/root/user_settings"), !builder);
    QCOMPARE(root.read(BACKLIGHT), QByteArray("41"));
    if (!builder) {
        // A fresh UserSettings loaded from the file proves the 41 reached the disk.
        UserSettings reread;
        reread.load();
        QCOMPARE(int(reread.getBrightness()), 41);
    }
}

void TestSettingsPages::hiddenScreenSaverRow()
{
    // The screen saver row is hidden, yet click() still acts on its buttons. The cases: 0 up gives
    // 25, 25 down gives 0 shown as "-", 600 up stays 600, 40 down gives 39.
    struct Step {
        int start;
        const char *button;
        int stored;
        QString shown;
    };
    for (const Step &s : {Step{0, "pushButton_12", 25, "25"}, Step{25, "pushButton_11", 0, "-"},
                          Step{600, "pushButton_12", 600, "600"}, Step{40, "pushButton_11", 39, "39"}}) {
        settings->setScreenSaverTime(unsigned(s.start));
        QWidget *page = openPage("energy");
        QLabel *value = page->findChild<QLabel *>("label_8");
        for (const char *hidden : {"label_8", "label_10", "pushButton_11", "pushButton_12"})
            QVERIFY2(!page->findChild<QWidget *>(hidden)->isVisible(), hidden);
        QCOMPARE(value->text(), s.start == 0 ? QString("-") : QString::number(s.start));
        page->findChild<QPushButton *>(s.button)->click();
        QCOMPARE(settings->getScreenSaverTime(), s.stored);
        QCOMPARE(value->text(), s.shown);
        // Deleted directly because nothing closes the page; each step builds a new page from the
        // stored time.
        delete page;
    }
    // Sets the screen saver time to 30 before the test ends.
    settings->setScreenSaverTime(30);
}

QTEST_MAIN(TestSettingsPages)
#include "tst_settingspages.moc"
