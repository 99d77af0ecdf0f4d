// The settings menu and the service list as the operator and the service
// technician use them from the home window: which entry opens what, the rows of
// each access level and their paging, and the factory reset with what it leaves
// on disk and on screen.

#include "mainwindow.h"

#include "accesscodes.h"
#include "defaultsettings.h"
#include "errormanager.h"
#include "errorstate.h"
#include "fakesync.h"
#include "fakewireless.h"
#include "glasselement.h"
#include "homewindow.h"
#include "languagelist.h"
#include "mainline.h"
#include "moreinfo.h"
#include "recipeelementlist.h"
#include "screenprobe.h"
#include "settingdate.h"
#include "settingsform.h"
#include "settingsform_p2.h"
#include "startup.h"
#include "storedfiles.h"
#include "systeminfo.h"
#include "testroot.h"
#include "translationfiles.h"
#include "translator.h"
#include "usersettings.h"
#include "vars.h"
#include "workingtimer.h"
#include "worksettings.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace
{

template <class T> T *visibleWindow()
{
    // Returns the first visible window whose class name is T's meta-object class name, cast to T;
    // on an empty list value(0) yields null, so callers get nullptr when no such window is shown.
    return qobject_cast<T *>(visibleWindowsOf(T::staticMetaObject.className()).value(0));
}

void press(QWidget *parent, const char *name)
{
    // The child is searched anywhere below parent, not only among its direct children. QVERIFY2
    // returns from this helper only, so the calling test keeps running after a missing widget,
    // already marked failed, with the widget name as the message.
    QWidget *w = parent->findChild<QWidget *>(name);
    QVERIFY2(w, name);
    // The click lands at (5, 5), just inside the widget's top-left corner, which works for any
    // widget at least that size.
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
}

void settle()
{
    // Objects queued with deleteLater are destroyed first, so QPointers to them read null before
    // the assertions that follow; then the remaining posted events run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

QStringList shownRows(QWidget *list)
{
    // Precondition: the list owns all four labels step_1 to step_4. Only visible rows are kept, in
    // order, so a page showing fewer than four entries gives a shorter list.
    QStringList rows;
    for (const char *name : {"step_1", "step_2", "step_3", "step_4"}) {
        QLabel *row = list->findChild<QLabel *>(name);
        if (row->isVisible())
            rows << row->text();
    }
    return rows;
}

// The access modes of a stick holding these markers, read as start-up reads them.
void readMarkers(const TestRoot &root, const QString &markers)
{
    // The stick directory is wiped first, so markers written by an earlier call do not add up with
    // these.
    QDir(root.path("/mnt/usb-memory")).removeRecursively();
    root.mkdir("/mnt/usb-memory");
    const QMap<QString, QByteArray> codes{{"advancedUser", ACCESS_CODE_ADVANCED_USER},
                                          {"service", ACCESS_CODE_SERVICE},
                                          {"builder", ACCESS_CODE_BUILDER}};
    // Each marker name becomes a file on the stick holding its access code and a newline.
    for (const QString &m : markers.split(' ', Qt::SkipEmptyParts))
        root.write("/mnt/usb-memory/" + m, codes.value(m) + "\n");
    usbMount = true;
    // All three levels are cleared before reading, so a level from an earlier call cannot stay on
    // unless readAccessMarkers sets it again from these files.
    serviceEnable = costructorEnable = advancedUserEnabled = false;
    readAccessMarkers();
}

// A milling default table whose three presets run at blade speeds 5, 9 and 13.
QByteArray millingTable()
{
    QByteArray t;
    for (int cut : {5, 9, 13}) {
        // Each row starts with "8", the blade speed, "3", "15", "10", then eight groups of five
        // fields; the first field of a group alternates "0" and "127" starting with "0", and the
        // rest are "5", "8", "15", "0". The first row thus begins
        // "8,5,3,15,10,0,5,8,15,0,127,5,...".
        QStringList f{"8", QString::number(cut), "3", "15", "10"};
        for (int k = 0; k < 8; ++k)
            f << (k % 2 ? "127" : "0") << "5"
              << "8"
              << "15"
              << "0";
        // Fields are comma-joined and each row also ends with a comma before the newline.
        t += f.join(',').toLatin1() + ",\n";
    }
    return t;
}

} // namespace

// Each test starts from init's reset of the shared globals and ends with cleanup deleting every
// window, so the home window is built again by the first openMenu of each test.
class TestSettingsMenu : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void entriesOpenTheirScreens_data();
    void entriesOpenTheirScreens();
    void homeGoesBackToTheHomeWindow();
    void leavingTheListEndsOnTheHomeWindow();
    void rowsByAccessLevel_data();
    void rowsByAccessLevel();
    void rowsRunWhatTheyShowOncePerPress_data();
    void rowsRunWhatTheyShowOncePerPress();
    void wifiWithoutAdapterOnlyTells();
    void wifiWithAdapterOpensTheManager_data();
    void wifiWithAdapterOpensTheManager();
    void languageChangeRetitles();
    void languageChangeRewritesRowsAndValues();
    void factoryResetAnsweredNoChangesNothing();
    void factoryResetRestoresFactoryState_data();
    void factoryResetRestoresFactoryState();
    void factoryResetInServiceAndBuilderMode_data();
    void factoryResetInServiceAndBuilderMode();

private:
    MainWindow *makeHome();
    // Runs one pass of the home window's periodic check by hand, so each test decides when
    // reminders, questions and the first-start chooser can appear.
    void tick() { home->checkErrorOccured(); }
    SettingsForm *openMenu();
    SettingsForm_P2 *openList();
    // Answers the first-start chooser of the next tick, if one comes.
    bool tickThroughChooser();

    // The file tree into which paths such as /home/root and /mnt/usb-memory are mapped through
    // root.path, root.write and root.exists.
    TestRoot root;
    FakeSync sync;
    // Held through a QPointer so that checks like !home see the window once cleanup has deleted
    // it.
    QPointer<MainWindow> home;
};

void TestSettingsMenu::initTestCase()
{
    // The recipes directory is made before the recipe indexes are built.
    root.mkdir("/home/root/recipes");
    initRecipeIndexes();
    initWorkSettingsRecords();
    // A glass element is created only when none is set yet.
    if (!actualSelectedGlass)
        actualSelectedGlass = new GlassElement();
}

void TestSettingsMenu::init()
{
    // Before each test: no access markers, English, no wireless network, machine ready and idle
    // with a glass, no serial error, firmware 4.02.03 found, no update forced and no wireless
    // dongle.
    readMarkers(root, "");
    settings->setLanguage("inglese_en");
    settings->setWifiEssid("");
    // The save comes after the language and network name and before the screen saver time.
    settings->save();
    settings->setScreenSaverTime(60);
    clearQueue();
    resetStateVar();
    machineReady = true;
    glassPresence = true;
    working = false;
    serialComunicationError = 0;
    setFwVersion("4.02.03");
    fwNotFound = false;
    forceFwUpdate = false;
    usbWifiDongleMounted = false;
    enableScreenSaver = true;
    // The last user event is placed 1000 seconds after the present time, while the screen saver
    // stays enabled.
    lastUserEventOccurred = uint64_t(time(nullptr)) + 1000;
    canStartRemoteRecipe = true;
    machineLife->resetFilterTime();
}

void TestSettingsMenu::cleanup()
{
    deleteAllWindows();
    // Markers are cleared again so an access level set by one test does not remain on the stick
    // for the next.
    readMarkers(root, "");
}

MainWindow *TestSettingsMenu::makeHome()
{
    // The window is kept in home, and so the test slots can reach it through tick and openMenu.
    home = makeHomeWindow(true);
    return home;
}

SettingsForm *TestSettingsMenu::openMenu()
{
    // The home window is made only when none exists yet, so a test that built its own home, for
    // example after setting the language, keeps it.
    if (!home)
        makeHome();
    press(home, "settings_button");
    // Null when the settings button opened no SettingsForm.
    return visibleWindow<SettingsForm>();
}

SettingsForm_P2 *TestSettingsMenu::openList()
{
    // Goes through the menu's service title, as the operator does, instead of constructing the
    // list directly.
    SettingsForm *menu = openMenu();
    if (!menu)
        return nullptr;
    press(menu, "service_title");
    return visibleWindow<SettingsForm_P2>();
}

bool TestSettingsMenu::tickThroughChooser()
{
    bool seen = false;
    // The timer is armed before tick because a modal chooser would hold tick inside its own event
    // loop; 50 ms later the lambda looks for an active modal LanguageList and presses its
    // pushButton_4.
    QTimer::singleShot(50, [&] {
        QWidget *m = QApplication::activeModalWidget();
        seen = m && m->inherits("LanguageList");
        if (seen)
            m->findChild<QPushButton *>("pushButton_4")->click();
    });
    tick();
    // The 100 ms wait outlasts the 50 ms timer, so seen is read only after the lambda has run,
    // whether or not a chooser appeared.
    QTest::qWait(100);
    return seen;
}

void TestSettingsMenu::entriesOpenTheirScreens_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("opens");
    QTest::addColumn<bool>("menuStays");
    // Six rows: service, lang and filter each once through their _button widget and once through
    // their _title widget; menuStays is true only for the filter rows.
    for (const char *part : {"_button", "_title"}) {
        QTest::addRow("service%s", part) << QString("service") + part << "SettingsForm_P2" << false;
        QTest::addRow("lang%s", part) << QString("lang") + part << "LanguageList" << false;
        QTest::addRow("filter%s", part) << QString("filter") + part << "FilterChange" << true;
    }
}

// A tile's frame and its title open the same screen; the service list and the
// chooser take the menu's place, the filter screen lies over it.
void TestSettingsMenu::entriesOpenTheirScreens()
{
    QFETCH(QString, widget);
    QFETCH(QString, opens);
    QFETCH(bool, menuStays);
    QPointer<SettingsForm> menu = openMenu();
    QVERIFY(menu);
    QTest::mouseClick(menu->findChild<QWidget *>(widget), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // Exactly one window of the expected class must be visible after the click.
    const QList<QWidget *> opened = visibleWindowsOf(opens.toLatin1());
    QCOMPARE(opened.size(), 1);
    QCOMPARE(menu->isVisible(), menuStays);
    opened.first()->close();
    settle();
    // After closing the opened screen and flushing deletions, the menu exists only where it was
    // expected to stay; for the service list and the chooser it has been deleted.
    QCOMPARE(!menu.isNull(), menuStays);
    if (menuStays)
        QVERIFY(menu->isVisible());
}

// HOME closes the menu and the home window is in charge again: remote starts are
// taken and its reminders run.
void TestSettingsMenu::homeGoesBackToTheHomeWindow()
{
    QPointer<SettingsForm> menu = openMenu();
    QVERIFY(menu);
    machineLife->addTimePump(360001, 15); // the filter reminder is due
    QFile::remove(root.path("/home/root/reminder"));
    // While the menu is open, a tick with the reminder due shows no message and writes no reminder
    // file.
    tick();
    QVERIFY(visibleWindowsOf("DialogMessage").isEmpty());
    QVERIFY(!root.exists("/home/root/reminder"));
    press(menu, "home_title");
    settle();
    // HOME deletes the menu rather than only hiding it.
    QVERIFY(menu.isNull());
    QVERIFY(canStartRemoteRecipe);
    // The queued answer is taken by the question the next tick raises; the reminder file appearing
    // afterwards shows the home window runs its reminders again once the menu is gone.
    answerNextQuestion(false); // "Ricorda"
    tick();
    QVERIFY(root.exists("/home/root/reminder"));
}

void TestSettingsMenu::leavingTheListEndsOnTheHomeWindow()
{
    QPointer<SettingsForm> menu = openMenu();
    press(menu, "service_button");
    QPointer<SettingsForm_P2> list = visibleWindow<SettingsForm_P2>();
    QVERIFY(list);
    QVERIFY(!menu->isVisible());
    // Cleared by the test, so the later check shows that leaving the list is what sets it back to
    // true.
    canStartRemoteRecipe = false;
    press(list, "pushButton_4");
    settle();
    QVERIFY(list.isNull());
    QVERIFY(menu.isNull());
    QVERIFY(canStartRemoteRecipe);
    // After leaving the list, the home window is the only visible widget of any class.
    QCOMPARE(visibleWindowsOf("QWidget"), QList<QWidget *>{home.data()});
}

void TestSettingsMenu::rowsByAccessLevel_data()
{
    QTest::addColumn<QString>("markers");
    QTest::addColumn<QString>("presses");
    QTest::addColumn<QStringList>("rows");
    // Operator and advanced-user lists hold five rows, service and builder lists eight, shown four
    // at a time; each down press moves the page by one row and stops at the last page, each up
    // press stops at the first. Example: the service list after one down drops INFO and shows
    // ERROR STATE to WIFI; after four downs it shows the last four, and a fifth down changes
    // nothing.
    const QStringList userFirst{"INFO", "FIRMWARE UPDATE", "FACTORY RESET", "WIFI"};
    const QStringList userLast{"FIRMWARE UPDATE", "FACTORY RESET", "WIFI", "MAIN LINE SETTINGS"};
    const QStringList serviceFirst{"INFO", "ERROR STATE", "FIRMWARE UPDATE", "FACTORY RESET"};
    const QStringList serviceLast{"WIFI", "MAIN LINE SETTINGS", "SET DATE", "SENSOR STATE"};
    QTest::newRow("operator") << ""
                              << "" << userFirst;
    QTest::newRow("operator, up") << ""
                                  << "u" << userFirst;
    QTest::newRow("operator, down") << ""
                                    << "d" << userLast;
    QTest::newRow("operator, down twice") << ""
                                          << "dd" << userLast;
    QTest::newRow("operator, down, up") << ""
                                        << "du" << userFirst;
    QTest::newRow("advanced user") << "advancedUser"
                                   << "" << userFirst;
    QTest::newRow("advanced user, down twice") << "advancedUser"
                                               << "dd" << userLast;
    QTest::newRow("service") << "service"
                             << "" << serviceFirst;
    QTest::newRow("service, up") << "service"
                                 << "u" << serviceFirst;
    QTest::newRow("service, down") << "service"
                                   << "d" << QStringList{"ERROR STATE", "FIRMWARE UPDATE", "FACTORY RESET", "WIFI"};
    QTest::newRow("service, four downs") << "service"
                                         << "dddd" << serviceLast;
    QTest::newRow("service, five downs") << "service"
                                         << "ddddd" << serviceLast;
    QTest::newRow("builder") << "builder"
                             << "" << serviceFirst;
    QTest::newRow("builder, five downs") << "builder"
                                         << "ddddd" << serviceLast;
}

void TestSettingsMenu::rowsByAccessLevel()
{
    QFETCH(QString, markers);
    QFETCH(QString, presses);
    QFETCH(QStringList, rows);
    readMarkers(root, markers);
    // The list is built directly, without menu or home window, so only the access level read from
    // the markers decides its rows.
    SettingsForm_P2 list(nullptr);
    list.show();
    for (QChar p : presses)
        press(&list, p == 'd' ? "pushButton_2" : "pushButton_3");
    QCOMPARE(shownRows(&list), rows);
    QCOMPARE(list.findChild<QLabel *>("page_title")->text(), QString("SERVICE"));
    // No size of its own: the application font as it is.
    QCOMPARE(list.findChild<QLabel *>("step_1")->font().pointSize(), transLanguage->fontToApp.pointSize());
}

void TestSettingsMenu::rowsRunWhatTheyShowOncePerPress_data()
{
    QTest::addColumn<QString>("markers");
    QTest::addColumn<QString>("presses");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("opens");
    auto row = [](const char *name, const char *markers, const char *presses, const char *step, const char *opens) {
        QTest::newRow(name) << QString(markers) << QString(presses) << QString(step) << QString(opens);
    };
    // Operator after one down shows FIRMWARE UPDATE, FACTORY RESET, WIFI, MAIN LINE SETTINGS, so
    // step_4 is MAIN LINE SETTINGS.
    row("operator: MAIN LINE SETTINGS after a down", "", "d", "step_4", "mainline");
    // "dddudd" is three downs, one up and two downs, four downs in net, which reaches the last
    // service page; MAIN LINE SETTINGS is its second row.
    row("service: MAIN LINE SETTINGS after four downs", "service", "dddudd", "step_2", "mainline");
    row("service: SENSOR STATE after four downs", "service", "dddd", "step_4", "SensorState");
    row("operator: INFO", "", "", "step_1", "SystemInfo");
    // On the first service page, step_2 is ERROR STATE.
    row("service: ERROR STATE", "service", "", "step_2", "ErrorState");
    // After four downs the builder list shows the last service page, where step_3 is SET DATE.
    row("builder: SET DATE after four downs", "builder", "dddd", "step_3", "SettingDate");
}

// The screen a row opens lies over the list; when it closes, the list is back
// on the same page.
void TestSettingsMenu::rowsRunWhatTheyShowOncePerPress()
{
    QFETCH(QString, markers);
    QFETCH(QString, presses);
    QFETCH(QString, row);
    QFETCH(QString, opens);
    readMarkers(root, markers);
    SettingsForm_P2 *list = openList();
    QVERIFY(list);
    for (QChar p : presses)
        press(list, p == 'd' ? "pushButton_2" : "pushButton_3");
    const QStringList page = shownRows(list);
    // The row is pressed twice: each press opens a new screen, so two windows of the class are
    // visible afterwards and the list stays shown under them.
    press(list, row.toLatin1());
    QCOMPARE(visibleWindowsOf(opens.toLatin1()).size(), 1);
    press(list, row.toLatin1());
    const QList<QWidget *> opened = visibleWindowsOf(opens.toLatin1());
    QCOMPARE(opened.size(), 2);
    QVERIFY(list->isVisible());
    for (QWidget *w : opened)
        delete w;
    settle();
    QVERIFY(list->isVisible());
    QCOMPARE(shownRows(list), page);
}

void TestSettingsMenu::wifiWithoutAdapterOnlyTells()
{
    SettingsForm_P2 *list = openList();
    // The count of top-level widgets before the press shows that the message is the only new one,
    // so no wireless manager was made.
    const int windows = QApplication::topLevelWidgets().size();
    // With no dongle mounted and the operator's first page showing, step_4 is the WIFI row.
    press(list, "step_4"); // WIFI
    QCOMPARE(windowsShowing("Verificare che l'adattatore wifi sia inserito.\nSpegnere la macchina, inserire adattatore "
                            "wifi e riaccedere la macchina"),
             1);
    QCOMPARE(QApplication::topLevelWidgets().size(), windows + 1); // the message only
    QVERIFY(list->isVisible());
}

void TestSettingsMenu::wifiWithAdapterOpensTheManager_data()
{
    QTest::addColumn<QString>("markers");
    QTest::addColumn<QString>("presses");
    QTest::addColumn<QString>("row");
    QTest::newRow("operator") << ""
                              << ""
                              << "step_4";
    QTest::newRow("service, after four downs") << "service"
                                               << "dddd"
                                               << "step_1";
}

void TestSettingsMenu::wifiWithAdapterOpensTheManager()
{
    QFETCH(QString, markers);
    QFETCH(QString, presses);
    QFETCH(QString, row);
    FakeWireless air; // an adapter that finds no network
    // The dongle flag is set before the list opens.
    usbWifiDongleMounted = true;
    readMarkers(root, markers);
    SettingsForm_P2 *list = openList();
    QVERIFY(list);
    for (QChar p : presses)
        press(list, p == 'd' ? "pushButton_2" : "pushButton_3");
    press(list, row.toLatin1());
    const QList<QWidget *> opened = visibleWindowsOf("WiFiManager");
    QCOMPARE(opened.size(), 1);
    QCOMPARE(windowsShowing("Verificare che l'adattatore wifi sia inserito."), 0);
    QPointer<QWidget> manager = opened.first();
    // The manager is a top-level window of its own, not a child of the list.
    QVERIFY(!manager->parentWidget());
    QVERIFY(list->isVisible());
    // Its back arrow closes it for good; the list is still there.
    QTRY_VERIFY_WITH_TIMEOUT(air.callList().contains("iwlist wlan0 scanning"), 20000);
    press(manager, "pushButton_4");
    QTRY_VERIFY(manager.isNull());
    QVERIFY(list->isVisible());
}

void TestSettingsMenu::languageChangeRetitles()
{
    // The Italian and English translations are compiled into the languages directory under the
    // test root, where the language is loaded from by name.
    QVERIFY(compileTranslation(QStringLiteral(PANEL_SOURCE_DIR "/resources/translations/italiano_it.ts"),
                               root.path("/home/root/languages/italiano_it.qm")));
    QVERIFY(compileTranslation(testTranslationSource("uicommon", "inglese_en.ts"),
                               root.path("/home/root/languages/inglese_en.qm")));
    // Both screens are shown before the language changes, so the test checks that open screens
    // retranslate, not only new ones.
    SettingsForm menu(nullptr);
    SettingsForm_P2 list(nullptr);
    menu.show();
    list.show();
    transLanguage->LoadLanguage("italiano_it");
    QVERIFY(transLanguage->res);
    settle();
    // The rich text the menu's service title carries untranslated; the next check requires the
    // Italian translation to differ from it, so an unchanged title cannot pass.
    const char *design = "<html><head/><body><p>SERVICE</p></body></html>";
    const QString service = QCoreApplication::translate("SettingsForm", design);
    QVERIFY(service != design);
    QLabel *title = menu.findChild<QLabel *>("service_title");
    QCOMPARE(title->text(), service);
    // The menu title keeps its own 18 point size while the application font is 13 points, in
    // contrast to the list rows that follow the application font.
    QCOMPARE(title->font().pointSize(), 18);
    QCOMPARE(transLanguage->fontToApp.pointSize(), 13);
    QCOMPARE(list.findChild<QLabel *>("page_title")->text(), QCoreApplication::translate("SettingsForm_P2", "SERVICE"));
    transLanguage->LoadLanguage("inglese_en");
    settle();
    // Loading English again puts the untranslated design text back into the same label.
    QCOMPARE(title->text(), QString(design));
}

// The screens behind the list write their rows and values again at once in the
// new language.
void TestSettingsMenu::languageChangeRewritesRowsAndValues()
{
    QVERIFY(compileTranslation(QStringLiteral(PANEL_SOURCE_DIR "/resources/translations/italiano_it.ts"),
                               root.path("/home/root/languages/italiano_it.qm")));
    QVERIFY(compileTranslation(testTranslationSource("uicommon", "inglese_en.ts"),
                               root.path("/home/root/languages/inglese_en.qm")));
    // The error table and its described texts are built before the screens that show them.
    errorSystem->buildErrorTable();
    ErrorDescriptionTranslate();
    setSerialNumber("SN-5");
    ErrorState errors(nullptr);
    MoreInfo counters(nullptr);
    SystemInfo info(nullptr);
    SettingDate date(nullptr, false);
    for (QWidget *w : {static_cast<QWidget *>(&errors), static_cast<QWidget *>(&counters),
                       static_cast<QWidget *>(&info), static_cast<QWidget *>(&date)})
        w->show();
    // The day label is taken before the switch and must read the same afterwards.
    const QString day = date.findChild<QLabel *>("label_day")->text();
    transLanguage->LoadLanguage("italiano_it");
    QVERIFY(transLanguage->res);
    settle();
    const QString italian = QCoreApplication::translate("MainWindow", "Description E1");
    QVERIFY(italian != "Description E1");
    QCOMPARE(errors.findChild<QLabel *>("label_1")->text(), italian);
    QCOMPARE(counters.findChild<QLabel *>("label_1")->text(),
             QCoreApplication::translate("QObject", "WORKING TIME BLADE MOTOR : "));
    // The counter value next to the translated caption must still contain a colon after
    // retranslation.
    QVERIFY(counters.findChild<QLabel *>("label_1_1")->text().contains(':'));
    QCOMPARE(info.findChild<QLabel *>("label_serial_number")->text(),
             QCoreApplication::translate("SystemInfo", "Serial Number: ") + "SN-5");
    QCOMPARE(date.findChild<QLabel *>("label_day")->text(), day);
    transLanguage->LoadLanguage("inglese_en");
    settle();
    QCOMPARE(errors.findChild<QLabel *>("label_1")->text(), QString("Description E1"));
    // The error descriptions are built again once English is loaded back.
    ErrorDescriptionTranslate();
}

void TestSettingsMenu::factoryResetAnsweredNoChangesNothing()
{
    readMarkers(root, "service");
    // The current preset is saved first, so its file is part of the snapshot taken next.
    dodavadida_soft->Save("");
    const auto before = storedFiles(root, "/");
    SettingsForm_P2 *list = openList();
    // One down on the service list gives the page ERROR STATE, FIRMWARE UPDATE, FACTORY RESET,
    // WIFI, so step_3 is FACTORY RESET.
    press(list, "pushButton_2");
    const QStringList page = shownRows(list);
    answerNextQuestion(false);
    press(list, "step_3"); // FACTORY RESET
    settle();
    QVERIFY(list->isVisible());
    QCOMPARE(shownRows(list), page);
    QVERIFY(!visibleWindow<mainline>());
    // Answering no leaves the list on the same page, opens no mains screen and leaves the listing
    // of the whole tree equal to the snapshot.
    QVERIFY(storedFiles(root, "/") == before);
}

void TestSettingsMenu::factoryResetRestoresFactoryState_data()
{
    QTest::addColumn<bool>("firstStartEarlier");
    QTest::newRow("settings from an earlier run") << false;
    QTest::newRow("first start earlier in this run") << true;
}

void TestSettingsMenu::factoryResetRestoresFactoryState()
{
    QFETCH(bool, firstStartEarlier);
    // The milling table written here is the factory table the reset rebuilds from; its presets at
    // 5, 9 and 13 are checked at the end.
    QVERIFY(root.write("/home/root/milling.csv", millingTable()));
    // What the operator changed: P1 stored with its own values, a user recipe,
    // preferences with a wireless network.
    dodavadida_soft->setMillingSteps(17, 2);
    dodavadida_soft->setPortionDimension(12);
    QVERIFY(dodavadida_soft->Save(""));
    WorkSettings recipe(*dodavadida_medium);
    recipe.path = "milling";
    recipe.filename = "Pesto";
    QVERIFY(recipe.Save("op"));
    settings->setWifiEssid("Lab");
    settings->setWifiKey("secret");
    settings->setWifiAutentication(2);
    settings->p1_modify = true;
    settings->save();
    QVERIFY(root.write("/home/root/wifi.conf", "network={\n\tssid=\"Lab\"\n\tpsk=\"secret\"\n}"));
    // Each of these files holds its own path in upper case, so the comparisons after the reset
    // show whether any of them was rewritten.
    for (const char *f :
         {"/home/root/rete_setting", "/home/root/working", "/home/root/error", "/home/root/glasses/glass.list"})
        QVERIFY(root.write(f, QByteArray(f).toUpper()));
    // Wireless tools that note each run.
    QTemporaryDir tools;
    // Each stub script appends its own name to a runs file in the tools directory; prepending that
    // directory to PATH puts the stubs ahead of any installed tools of the same name.
    for (const char *tool : {"iwconfig", "ifdown", "ifup"}) {
        QFile script(tools.path() + "/" + tool);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QByteArray("#!/bin/sh\necho ") + tool + " >> \"$(dirname \"$0\")/runs\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(tools.path()) + ":" + path);
    wifiConnect = true;

    if (firstStartEarlier) {
        // Removing the preferences file and loading again makes the home window's first tick show
        // the first-start chooser, which is answered; the mains screens that first start opened
        // are then deleted.
        QFile::remove(root.path("/home/root/user_settings"));
        settings->load();
        makeHome();
        QVERIFY(tickThroughChooser());
        QVERIFY(settings->isFileFound());
        tick(); // an ordinary tick between
        for (QWidget *m : visibleWindowsOf("mainline"))
            delete m;
    }
    const auto recipes = storedFiles(root, "/home/root/recipes/milling");
    QVERIFY(recipes.size() >= 2);
    // Both snapshots are taken after the optional first start, so they include what it wrote.
    const auto kept = storedFiles(root, "/home/root");

    QPointer<SettingsForm> menu = openMenu();
    press(menu, "service_button");
    QPointer<SettingsForm_P2> list = visibleWindow<SettingsForm_P2>();
    QVERIFY(list);
    answerNextQuestion(true);
    press(list, "step_3"); // FACTORY RESET
    settle();
    // PATH is restored right after the reset and before any check, because a failing check returns
    // from the test at once.
    qputenv("PATH", path);

    QVERIFY(list.isNull());
    QVERIFY(menu.isNull());
    QVERIFY(!visibleWindow<mainline>());
    // No runs file means none of the three wireless tools ran during the reset.
    QVERIFY(!QFile::exists(tools.path() + "/runs"));
    QVERIFY(wifiConnect);
    QVERIFY(!root.exists("/home/root/user_settings"));
    QVERIFY(!root.exists("/home/root/wifi.conf"));
    QCOMPARE(settings->getWifiEssid(), QString());
    QVERIFY(!settings->p1_modify);
    for (const char *f : {"/rete_setting", "/working", "/error", "/glasses/glass.list"})
        QCOMPARE(root.read(QString("/home/root") + f), kept.at(f));
    QVERIFY(storedFiles(root, "/home/root/recipes/milling") == recipes);
    // Each preset file as a record built from the tables writes it.
    for (const char *name : {"milling_soft", "milling_medium", "milling_hard", "cutting_soft", "cutting_medium",
                             "cutting_hard", "whipping_soft", "whipping_medium", "whipping_hard"}) {
        WorkSettings factory;
        factory.filename = name;
        QVERIFY(rebuildPreset(&factory));
        QCOMPARE(root.read(QString("/home/root/recipes/%1_default.seq").arg(name)), factory.toFileBytes());
    }
    // The first milling step of the soft preset is back at cut speed 5, as in the first row of
    // millingTable.
    QCOMPARE(int(dodavadida_soft->getMillingSteps(0).CutSpeed), 5);

    // The home window shows the factory speeds and goes through the first start.
    QVERIFY(tickThroughChooser());
    // The three home labels show rpmSpeedTable at the speeds 5, 9 and 13 of the three rows of
    // millingTable, followed by "rpm".
    QCOMPARE(home->findChild<QLabel *>("p1_label")->text(), QString::number(rpmSpeedTable[5]) + "rpm");
    QCOMPARE(home->findChild<QLabel *>("p2_label")->text(), QString::number(rpmSpeedTable[9]) + "rpm");
    QCOMPARE(home->findChild<QLabel *>("p3_label")->text(), QString::number(rpmSpeedTable[13]) + "rpm");
    QVERIFY(visibleWindow<mainline>());
    QVERIFY(settings->isFileFound());
    // The test table is removed and the milling defaults rebuilt, so later tests do not run with
    // it.
    QFile::remove(root.path("/home/root/milling.csv"));
    initMillingDefaultSettings();
}

void TestSettingsMenu::factoryResetInServiceAndBuilderMode_data()
{
    QTest::addColumn<QString>("markers");
    QTest::newRow("service") << "service";
    QTest::newRow("builder") << "builder";
}

// With service access the mains screen opens first and stays after the list and
// menu have gone. In builder mode the preferences count as found: no chooser, and
// the reset language is applied.
void TestSettingsMenu::factoryResetInServiceAndBuilderMode()
{
    QFETCH(QString, markers);
    QVERIFY(compileTranslation(QStringLiteral(PANEL_SOURCE_DIR "/resources/translations/italiano_it.ts"),
                               root.path("/home/root/languages/italiano_it.qm")));
    QVERIFY(compileTranslation(testTranslationSource("uicommon", "inglese_en.ts"),
                               root.path("/home/root/languages/inglese_en.qm")));
    readMarkers(root, markers);
    const bool builder = markers == "builder";
    // Italian is chosen before the home window is built, so the first tick shows the home window
    // in Italian.
    settings->setLanguage("italiano_it");
    makeHome();
    tick();
    // Before the reset the home title differs from the English text that the builder case expects
    // afterwards.
    QVERIFY(home->findChild<QLabel *>("page_title")->text() != "FROZEN PRODUCTS");

    QPointer<SettingsForm_P2> list = openList();
    QVERIFY(list);
    answerNextQuestion(true);
    // On the first service page, which the builder list shares, step_4 is FACTORY RESET.
    press(list, "step_4"); // FACTORY RESET
    settle();
    QVERIFY(list.isNull());
    QVERIFY(visibleWindowsOf("SettingsForm").isEmpty());
    QCOMPARE(visibleWindowsOf("mainline").size(), 1);
    // The reset puts the preferences back to English.
    QCOMPARE(settings->getLanguage(), QString("inglese_en"));

    // A chooser appears on the next tick only with service access, not in builder mode.
    QCOMPARE(tickThroughChooser(), !builder);
    if (builder)
        QCOMPARE(home->findChild<QLabel *>("page_title")->text(), QString("FROZEN PRODUCTS"));
    else
        transLanguage->LoadLanguage("inglese_en");
}

QTEST_MAIN(TestSettingsMenu)
#include "tst_settingsmenu.moc"
