// Screenshots of the on-screen keyboard and of the language chooser, taken from a
// 480 x 272 X display (Xvfb) as the operator would see them, with the drawn icons
// and the compiled-in fonts, in Italian. Under the offscreen platform the test runs
// itself again on an X server of its own; the pictures land in testOutputDir().

#include "displaykeyboard.h"
#include "languagelist.h"
#include "testroot.h"
#include "translationfiles.h"
#include "translator.h"
#include "usersettings.h"
#include "vars.h"
#include "xvfbscreens.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

class TestUiCommonScreenshots : public QObject
{
    Q_OBJECT

private slots:
    void screensUnderXvfb();

private:
    void takeScreens();
};

void TestUiCommonScreenshots::screensUnderXvfb()
{
    if (onXDisplay()) {
        takeScreens();
        return;
    }
    QByteArray out;
    bool skipped = false;
    const bool passed = rerunUnderXvfb("TestUiCommonScreenshots", "screensUnderXvfb", &out, &skipped);
    if (skipped)
        QSKIP("Xvfb is not installed");
    QVERIFY2(passed, out.constData());
    for (const char *name : {"xvfb_keyboard.png", "xvfb_keyboard_symbols.png", "xvfb_languagelist.png"})
        QCOMPARE(QImage(testOutputDir() + "/" + name).size(), QSize(480, 272));
}

void TestUiCommonScreenshots::takeScreens()
{
    TestRoot root;
    for (const QString name : {"inglese_en", "italiano_it", "greco_el"})
        QVERIFY(compileTranslation(testTranslationSource("uicommon", name + ".ts"),
                                   root.path("/home/root/languages/" + name + ".qm")));
    QVERIFY(root.write("/home/root/languages/cinese_zh.qm", "listed only"));
    QVERIFY(root.write("/home/root/languages/info_lang.txt",
                       ">inglese_en.qm\n>>English\n>italiano_it.qm\n>>Italiano\n>greco_el.qm\n>>Ελληνικά\n"
                       ">cinese_zh.qm\n>>中文\n"));
    transLanguage->LoadAllFontDataBase();
    transLanguage->LoadInfoLang();
    transLanguage->LoadLanguage("italiano_it");
    QVERIFY(transLanguage->res);

    const QColor accent(126, 191, 255);
    keyboardReturn = "Pomodoro e basil";
    promptListKeyboard = {"Pomodoro e basilico fresco"};
    {
        DisplayKeyboard keyboard;
        keyboard.findChild<QPushButton *>("key_17")->click(); // "i"
        QVERIFY(!keyboard.findChild<QLabel *>("prompt")->isHidden());
        const QImage shot = shootScreen(&keyboard, "xvfb_keyboard.png");
        QCOMPARE(shot.size(), QSize(480, 272));
        QCOMPARE(QColor(shot.pixel(2, 2)), QColor(0, 0, 0));
        QCOMPARE(QColor(shot.pixel(40, 181)), accent); // caps key border
        // The back arrow is drawn on the white key.
        int drawn = 0;
        for (int x = 25; x < 55; ++x)
            drawn += QColor(shot.pixel(x, 50)) != QColor(255, 255, 255);
        QVERIFY(drawn > 5);
        keyboard.findChild<QPushButton *>("key_second_function")->click();
        shootScreen(&keyboard, "xvfb_keyboard_symbols.png");
    }
    promptListKeyboard.clear();

    settings->language = "italiano_it";
    exit_file_name_lang_global = "italiano_it";
    {
        LanguageList chooser(nullptr, false);
        const QImage shot = shootScreen(&chooser, "xvfb_languagelist.png");
        QCOMPARE(shot.size(), QSize(480, 272));
        // Rows by file name: 中文, Ελληνικά, English, Italiano (the stored one: green).
        QCOMPARE(QColor(shot.pixel(100, 235)), QColor(88, 186, 72));
        QCOMPARE(QColor(shot.pixel(100, 180)), QColor(255, 255, 255));
        QCOMPARE(QColor(shot.pixel(12, 25)), accent); // the title "LINGUA"
    }
    transLanguage->LoadLanguage("inglese_en");
}

QTEST_MAIN(TestUiCommonScreenshots)
#include "tst_uicommonscreenshots.moc"
