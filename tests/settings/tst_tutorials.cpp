// The tutorial list on the stand-in memory card and the player it opens: the
// names, paging and search, selection and play, the player's logo and animation
// cycle, its exit icon and its hold on the screen saver.

#include "tutoriallist.h"

#include "defaultsettings.h"
#include "glasselement.h"
#include "homewindow.h"
#include "mainwindow.h"
#include "modalwatch.h"
#include "screenprobe.h"
#include "testroot.h"
#include "tutorial.h"
#include "usersettings.h"
#include "vars.h"

#include <QLabel>
#include <QMovie>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace
{

const QString CARD = "/mnt/mmc-memory/tutorials/inglese_en/";
const QString LONG_NAME = "a-very-long-tutorial-name-that-scrolls";

QStringList rows(QWidget &list)
{
    QStringList shown;
    for (const char *name : {"step_1", "step_2", "step_3", "step_4"}) {
        QLabel *row = list.findChild<QLabel *>(name);
        if (row->isVisible())
            shown << row->text();
    }
    return shown;
}

void press(QWidget &w, const char *name)
{
    clickChild(&w, name);
}

// The player's timer that is running, if one is.
QTimer *runningTimer(QWidget *player)
{
    for (QTimer *t : player->findChildren<QTimer *>())
        if (t->isActive())
            return t;
    return nullptr;
}

bool playing(QWidget *player)
{
    QLabel *picture = player->findChild<QLabel *>("label");
    return picture->movie() && picture->movie()->state() == QMovie::Running;
}

bool showsLogo(QWidget *player)
{
    return !player->findChild<QLabel *>("label")->pixmap(Qt::ReturnByValue).isNull();
}

} // namespace

class TestTutorials : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void namesPagingAndSearch();
    void touchSelectsThenPlays();
    void fileIsPlayedUnderItsListedName();
    void noCardEmptyList();
    void folderOfTheStoredLanguageBeforeAnyChoice();
    void playerCycle();
    void exitIcon();
    void screenSaverHeldWhilePlaying();

private:
    Tutorial *openPlayer(const QString &file);
    std::unique_ptr<TestRoot> root;
};

void TestTutorials::initTestCase()
{
    root.reset(new TestRoot);
    root->mkdir("/home/root/recipes");
    initWorkSettingsRecords();
    settings->save(); // no first start for the home window
    if (!actualSelectedGlass)
        actualSelectedGlass = new GlassElement();
    QVERIFY(QFile::copy(PANEL_SOURCE_DIR "/resources/device/logo.png", root->path("/home/root/logo.png")));
    const QStringList gifs{":/icon/cutclean.gif", ":/icon/lama.gif",          ":/icon/affspeed.gif",
                           ":/icon/cutspeed.gif", ":/icon/reload_3D_120.gif", ":/image/glass presence.gif"};
    const QStringList names{LONG_NAME, "Assembly", "blade", "Clean", "cutting", "Daily check"};
    root->mkdir(CARD);
    for (int i = 0; i < gifs.size(); ++i)
        QVERIFY(QFile::copy(gifs[i], root->path(CARD + names[i] + ".gif")));
    QVERIFY(root->write(CARD + "notes.txt", "not a tutorial"));
}

void TestTutorials::init()
{
    exit_file_name_lang_global = "inglese_en";
    promptListKeyboard.clear();
    settings->setScreenSaverTime(60);
    enableScreenSaver = true;
}

void TestTutorials::cleanup()
{
    deleteAllWindows();
}

Tutorial *TestTutorials::openPlayer(const QString &file)
{
    Tutorial *player = new Tutorial(nullptr, file);
    player->setAttribute(Qt::WA_DeleteOnClose);
    player->show();
    return player;
}

void TestTutorials::namesPagingAndSearch()
{
    TutorialList list(nullptr);
    list.show();
    QCOMPARE(rows(list), (QStringList{LONG_NAME, "Assembly", "blade", "Clean"}));
    QCOMPARE(int(promptListKeyboard.size()), 6);
    press(list, "pushButton_3"); // up at the top
    QCOMPARE(rows(list), (QStringList{LONG_NAME, "Assembly", "blade", "Clean"}));
    press(list, "pushButton_2");
    press(list, "pushButton_2");
    QCOMPARE(rows(list), (QStringList{"blade", "Clean", "cutting", "Daily check"}));
    press(list, "pushButton_2");
    QCOMPARE(rows(list), (QStringList{"blade", "Clean", "cutting", "Daily check"}));

    // Search "c": the names beginning with c or C, from the top.
    QString offered;
    ModalWatch keyboard("DisplayKeyboard", [&offered](QWidget *k) {
        QTextEdit *text = k->findChild<QTextEdit *>("textEdit");
        offered = text->toPlainText();
        text->setPlainText("c");
        clickChild(k, "pushButton_5");
    });
    press(list, "pushButton_8");
    QVERIFY(keyboard.seen());
    QCOMPARE(offered, QString());
    QCOMPARE(rows(list), (QStringList{"Clean", "cutting"}));
    QCOMPARE(int(promptListKeyboard.size()), 6); // the suggestions stay the whole list
}

void TestTutorials::touchSelectsThenPlays()
{
    TutorialList list(nullptr);
    list.show();
    QLabel *first = list.findChild<QLabel *>("step_1");
    press(list, "step_1");
    QVERIFY(visibleWindowsOf("Tutorial").isEmpty());
    // The long name scrolls: registered, with its five blanks.
    QVERIFY(std::count(listRollingObject.begin(), listRollingObject.end(), first) == 1);
    QCOMPARE(first->text(), LONG_NAME + "     ");
    // Another row moves the selection; a short name does not scroll.
    press(list, "step_2");
    QVERIFY(visibleWindowsOf("Tutorial").isEmpty());
    QCOMPARE(first->text(), LONG_NAME);
    QVERIFY(std::count(listRollingObject.begin(), listRollingObject.end(), first) == 0);
    QCOMPARE(list.findChild<QLabel *>("step_2")->text(), QString("Assembly"));
    press(list, "step_2");
    const QList<QWidget *> players = visibleWindowsOf("Tutorial");
    QCOMPARE(players.size(), 1);
    QVERIFY(players.first()->findChild<QMovie *>()->fileName().endsWith(CARD + "Assembly.gif"));
    QVERIFY(players.first()->findChild<QMovie *>()->isValid());
    QVERIFY(list.isVisible());
}

void TestTutorials::fileIsPlayedUnderItsListedName()
{
    QVERIFY(QFile::copy(":/icon/lama.gif", root->path(CARD + "Zoom.GIF")));
    TutorialList list(nullptr);
    list.show();
    for (int i = 0; i < 3; ++i)
        press(list, "pushButton_2");
    QCOMPARE(rows(list).last(), QString("Zoom.GIF"));
    press(list, "step_4");
    press(list, "step_4");
    QMovie *movie = visibleWindowsOf("Tutorial").value(0)->findChild<QMovie *>();
    QVERIFY(movie->fileName().endsWith(CARD + "Zoom.GIF"));
    QVERIFY(movie->isValid());
    QFile::remove(root->path(CARD + "Zoom.GIF"));
}

void TestTutorials::noCardEmptyList()
{
    exit_file_name_lang_global = "tedesco_de";
    ModalWatch message("ErrorMessage", [](QWidget *m) { m->close(); });
    TutorialList list(nullptr);
    list.show();
    QCOMPARE(rows(list), QStringList());
    press(list, "pushButton_2");
    QCOMPARE(rows(list), QStringList());
    QVERIFY(!message.seen());
}

// In builder mode no language is ever stored: the folder is the one of the
// language the preferences hold.
void TestTutorials::folderOfTheStoredLanguageBeforeAnyChoice()
{
    exit_file_name_lang_global.clear();
    settings->language = "inglese_en";
    TutorialList list(nullptr);
    list.show();
    QCOMPARE(rows(list).size(), 4);
}

// The logo for 5 s, the animation stretched to 480 x 272, the logo for 2 s after
// each pass, and the animation again.
void TestTutorials::playerCycle()
{
    QPointer<Tutorial> player = openPlayer("Clean.gif");
    QVERIFY(showsLogo(player));
    QVERIFY(!playing(player));
    QCOMPARE(runningTimer(player)->interval(), 5000);
    QVERIFY(player->findChild<QLabel *>("label_2")->isVisible()); // the exit icon from the start
    QTRY_VERIFY_WITH_TIMEOUT(playing(player), 15000);
    QLabel *picture = player->findChild<QLabel *>("label");
    QCOMPARE(picture->movie()->scaledSize(), QSize(480, 272));
    QCOMPARE(picture->size(), QSize(480, 272));
    QTRY_VERIFY_WITH_TIMEOUT(showsLogo(player), 15000); // the pass ended
    QVERIFY(!playing(player));
    QCOMPARE(runningTimer(player)->interval(), 2000);
    QTRY_VERIFY_WITH_TIMEOUT(playing(player), 15000);
}

// A touch brings up the exit icon for 3 s; touching the icon closes the player.
void TestTutorials::exitIcon()
{
    QPointer<Tutorial> player = openPlayer("blade.gif");
    QLabel *exit = player->findChild<QLabel *>("label_2");
    clickChild(player, "label");
    QVERIFY(exit->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!exit->isVisible(), 10000);
    // Where the icon was, a touch reaches the picture and brings it back.
    QWidget *underIcon = player->childAt(exit->geometry().center());
    QCOMPARE(underIcon, static_cast<QWidget *>(player->findChild<QLabel *>("label")));
    QTest::mouseClick(underIcon, Qt::LeftButton);
    QVERIFY(exit->isVisible());
    QVERIFY(player);
    QTest::mouseClick(exit, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(player.isNull());
}

// While the player is open the home window does not start the screen saver;
// after it closes, not before a full delay.
void TestTutorials::screenSaverHeldWhilePlaying()
{
    MainWindow *home = makeHomeWindow(true);
    lastUserEventOccurred = uint64_t(time(nullptr)) - 1;
    QPointer<Tutorial> player = openPlayer("blade.gif");
    home->checkErrorOccured();
    QVERIFY(visibleWindowsOf("ScreenSaver").isEmpty());
    QVERIFY(!enableScreenSaver);
    clickChild(player, "label_2");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(player.isNull());
    QVERIFY(enableScreenSaver);
    QVERIFY(lastUserEventOccurred >= uint64_t(time(nullptr)) + 59);
    home->checkErrorOccured();
    QVERIFY(visibleWindowsOf("ScreenSaver").isEmpty());
    lastUserEventOccurred = uint64_t(time(nullptr)) - 1;
    home->checkErrorOccured();
    QCOMPARE(visibleWindowsOf("ScreenSaver").size(), 1);
}

QTEST_MAIN(TestTutorials)
#include "tst_tutorials.moc"
