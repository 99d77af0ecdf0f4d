/*
 * Drives the LanguageList chooser against a languages folder built for each test under a fresh
 * TestRoot. The chooser lists the .qm files in up to four rows, pages them one row at a time, and
 * marks the stored language green. A tapped row is stored at once, while the language is loaded
 * only on exit. Helpers find rows by their step_N names, read their texts and styles, tap them,
 * and read the stored language back from the settings file. init resets the settings and the
 * translator's language list, and cleanup reloads English.
 */
#include "clickablelabel.h"
#include "languagelist.h"
#include "testroot.h"
#include "translationfiles.h"
#include "translator.h"
#include "usersettings.h"
#include "vars.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace
{

// Row styles: green marks the stored language and white every other row.
const QString kGreen = "background-color: rgb(88, 186, 72);";
const QString kWhite = "background-color: rgb(255, 255, 255);";

ClickableLabel *row(QWidget *chooser, int n)
{
    // Rows are found by the names step_1 to step_4.
    return chooser->findChild<ClickableLabel *>(QString("step_%1").arg(n));
}

QPushButton *button(QWidget *chooser, const QString &name)
{
    return chooser->findChild<QPushButton *>(name);
}

// Texts of the visible rows, top to bottom.
QStringList shownRows(QWidget *chooser)
{
    QStringList s;
    // isHidden rather than isVisible, so rows can be read before the chooser is shown.
    for (int n = 1; n <= 4; ++n)
        if (!row(chooser, n)->isHidden())
            s << row(chooser, n)->text();
    return s;
}

// Rows marked as the stored language.
QList<int> greenRows(QWidget *chooser)
{
    QList<int> g;
    for (int n = 1; n <= 4; ++n) {
        const QString style = row(chooser, n)->styleSheet();
        if (style.contains(kGreen))
            g << n;
        else if (!style.contains(kWhite))
            g << -n; // neither colour: broken style
    }
    return g;
}

void tap(QWidget *w)
{
    // Presses and releases the left button at the centre of the widget.
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

// The language stored in the user settings file.
QString storedLanguage()
{
    // Loading the settings file can change exit_file_name_lang_global, so its value is saved and
    // put back, keeping the tests' own checks of it unaffected. Gives an empty string when no
    // settings file exists.
    const QString global = exit_file_name_lang_global;
    UserSettings fromFile;
    fromFile.load();
    exit_file_name_lang_global = global;
    return fromFile.isFileFound() ? fromFile.getLanguage() : QString();
}

} // namespace

class TestLanguageList : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void pagesOneRowAtATime();
    void fourOrFewerDoNotPage();
    void displayNamesFontsAndPlainText();
    void marksTheStoredLanguageIgnoringCase();
    void rowTapStoresAtOnceWithoutLoading();
    void exitLoadsStoresAndPublishes();
    void firstStartExitWithoutChoiceKeepsStoredLanguage();
    void languageThatDoesNotLoadKeepsTheOneInUse();
    void missingFolderShowsNoRows();
    void screenshot();

private:
    void addLanguage(const QString &name, const QString &ts = QString());
    // Created in init and released in cleanup, so every test gets its own root.
    std::unique_ptr<TestRoot> root;
};

void TestLanguageList::initTestCase()
{
    transLanguage->LoadAllFontDataBase();
}

void TestLanguageList::init()
{
    root = std::make_unique<TestRoot>();
    settings->language = "inglese_en";
    settings->fileFound = false;
    exit_file_name_lang_global.clear();
    // Display names for the .qm files. "Danese_da.qm" is capitalised and the marcato entry holds
    // markup, for the look-up and plain-text tests.
    transLanguage->Lingue = {
        {"inglese_en.qm", "English"}, {"italiano_it.qm", "Italiano"},         {"greco_el.qm", "Ελληνικά"},
        {"cinese_zh.qm", "中文"},     {"marcato_xx.qm", "<b>Bold</b> &amp;"}, {"Danese_da.qm", "Dansk"}};
}

void TestLanguageList::cleanup()
{
    // Back to English for the next test (a failed load would keep this one's language).
    if (!root->exists("/home/root/languages/inglese_en.qm"))
        addLanguage("inglese_en", "inglese_en.ts");
    transLanguage->LoadLanguage("inglese_en");
    QVERIFY(transLanguage->res);
    // The root is released only after English has been loaded from it.
    root.reset();
}

void TestLanguageList::addLanguage(const QString &name, const QString &ts)
{
    const QString qm = root->path("/home/root/languages/" + name + ".qm");
    // Without a .ts the file holds plain bytes: the chooser lists it, but it is no valid
    // translation and fails to load.
    if (ts.isEmpty())
        QVERIFY(root->write("/home/root/languages/" + name + ".qm", "listed only"));
    else
        QVERIFY(compileTranslation(testTranslationSource("uicommon", ts), qm));
}

void TestLanguageList::pagesOneRowAtATime()
{
    // Five files for four rows. The order ignores case, so "Inglese_en" sorts between "greco_el"
    // and "italiano_it"; with no exact match in Lingue it shows its file name.
    for (const QString n : {"cinese_zh", "greco_el", "Inglese_en", "italiano_it", "zulu_zu"})
        addLanguage(n);
    LanguageList chooser(nullptr, false);
    const QStringList firstPage{"中文", "Ελληνικά", "Inglese_en.qm", "Italiano"};
    const QStringList secondPage{"Ελληνικά", "Inglese_en.qm", "Italiano", "zulu_zu.qm"};
    QCOMPARE(shownRows(&chooser), firstPage);
    // pushButton_3 scrolls up and pushButton_2 scrolls down, one row at a time, stopping at either
    // end.
    button(&chooser, "pushButton_3")->click();
    QCOMPARE(shownRows(&chooser), firstPage);
    button(&chooser, "pushButton_2")->click();
    QCOMPARE(shownRows(&chooser), secondPage);
    button(&chooser, "pushButton_2")->click();
    QCOMPARE(shownRows(&chooser), secondPage);
    button(&chooser, "pushButton_3")->click();
    QCOMPARE(shownRows(&chooser), firstPage);
    button(&chooser, "pushButton_3")->click();
    QCOMPARE(shownRows(&chooser), firstPage);
}

void TestLanguageList::fourOrFewerDoNotPage()
{
    for (const QString n : {"greco_el", "italiano_it"})
        addLanguage(n);
    // Only files ending in .qm count: info_lang.txt and a folder named folder.qm are left out.
    QVERIFY(root->write("/home/root/languages/info_lang.txt", "not a translation"));
    QVERIFY(root->mkdir("/home/root/languages/folder.qm"));
    LanguageList chooser(nullptr, false);
    QCOMPARE(shownRows(&chooser), QStringList({"Ελληνικά", "Italiano"}));
    QVERIFY(row(&chooser, 3)->isHidden() && row(&chooser, 4)->isHidden());
    button(&chooser, "pushButton_2")->click();
    QCOMPARE(shownRows(&chooser), QStringList({"Ελληνικά", "Italiano"}));
}

void TestLanguageList::displayNamesFontsAndPlainText()
{
    for (const QString n : {"cinese_zh", "danese_da", "greco_el", "marcato_xx"})
        addLanguage(n);
    LanguageList chooser(nullptr, false);
    // The look-up of display names is case-sensitive: "Danese_da.qm" is not "danese_da.qm".
    QCOMPARE(shownRows(&chooser), QStringList({"中文", "danese_da.qm", "Ελληνικά", "<b>Bold</b> &amp;"}));
    QCOMPARE(row(&chooser, 1)->font().family(), QString("TsangerYuYangT"));
    // The requested family and the family the font database resolves it to differ.
    QCOMPARE(QFontInfo(row(&chooser, 1)->font()).family(), QString("WenQuanYi Micro Hei"));
    QCOMPARE(row(&chooser, 2)->font().family(), QString("Ubuntu"));
    QCOMPARE(row(&chooser, 3)->font().family(), QString("SBL Greek"));
    // Plain text, so the marcato name shows its tags literally.
    for (int n = 1; n <= 4; ++n)
        QCOMPARE(row(&chooser, n)->textFormat(), Qt::PlainText);
}

void TestLanguageList::marksTheStoredLanguageIgnoringCase()
{
    // The fifth file lands on the second page, in row 4.
    for (const QString n : {"a_aa", "b_bb", "c_cc", "d_dd", "Italiano_it"})
        addLanguage(n);
    // This mixed case matches "Italiano_it" only when case is ignored.
    settings->language = "italiano_IT";
    LanguageList chooser(nullptr, false);
    // The stored language is on the second page: nothing is green yet.
    QCOMPARE(greenRows(&chooser), QList<int>());
    button(&chooser, "pushButton_2")->click();
    QCOMPARE(greenRows(&chooser), QList<int>({4}));
    button(&chooser, "pushButton_3")->click();
    QCOMPARE(greenRows(&chooser), QList<int>());
}

void TestLanguageList::rowTapStoresAtOnceWithoutLoading()
{
    addLanguage("greco_el", "greco_el.ts");
    addLanguage("inglese_en", "inglese_en.ts");
    addLanguage("italiano_it", "italiano_it.ts");
    // Marks English, row 2 of greco, inglese and italiano, as the language in use.
    exit_file_name_lang_global = "inglese_en";
    LanguageList chooser(nullptr, false);
    chooser.show();
    QCOMPARE(greenRows(&chooser), QList<int>({2}));
    // No settings file exists yet.
    QCOMPARE(storedLanguage(), QString());

    tap(row(&chooser, 3));
    QCOMPARE(storedLanguage(), QString("italiano_it"));
    QCOMPARE(greenRows(&chooser), QList<int>({3}));
    tap(row(&chooser, 1));
    QCOMPARE(storedLanguage(), QString("greco_el"));
    QCOMPARE(greenRows(&chooser), QList<int>({1}));
    // Nothing is loaded until the chooser is left.
    QCOMPARE(QCoreApplication::translate("ProbeScreen", "HOME"), QString("HOME"));
    QCOMPARE(exit_file_name_lang_global, QString("inglese_en"));
}

void TestLanguageList::exitLoadsStoresAndPublishes()
{
    addLanguage("inglese_en", "inglese_en.ts");
    addLanguage("italiano_it", "italiano_it.ts");
    exit_file_name_lang_global = "inglese_en";
    // QPointer turns null once WA_DeleteOnClose deletes the chooser on exit.
    QPointer<LanguageList> chooser = new LanguageList(nullptr, false);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    bool closedSignal = false;
    connect(chooser, &QObject::destroyed, this, [&] { closedSignal = true; });
    chooser->show();
    tap(row(chooser, 2));
    // pushButton_4 leaves the chooser.
    button(chooser, "pushButton_4")->click();
    QTRY_VERIFY(closedSignal);
    QVERIFY(chooser.isNull());
    QCOMPARE(exit_file_name_lang_global, QString("italiano_it"));
    QCOMPARE(storedLanguage(), QString("italiano_it"));
    QCOMPARE(QCoreApplication::translate("LanguageList", "LANGUAGE"), QString("LINGUA"));
    // Loading Italian also sets the application font.
    QCOMPARE(transLanguage->fontToApp.family(), QString("DejaVu Sans"));
}

void TestLanguageList::firstStartExitWithoutChoiceKeepsStoredLanguage()
{
    addLanguage("inglese_en", "inglese_en.ts");
    addLanguage("italiano_it", "italiano_it.ts");
    transLanguage->LoadLanguage("italiano_it");
    QVERIFY(!settings->isFileFound());
    QVERIFY(exit_file_name_lang_global.isEmpty());

    QList<int> green;
    // exec blocks, so the checks run from a zero-delay timer inside its loop, on the active modal
    // widget.
    QTimer::singleShot(0, [&] {
        QWidget *chooser = QApplication::activeModalWidget();
        QVERIFY(chooser);
        green = greenRows(chooser);
        button(chooser, "pushButton_4")->click();
    });
    auto *chooser = new LanguageList(nullptr, true);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    chooser->exec();

    // With no settings file, English, the stored default in row 1, is marked, kept on exit and
    // loaded in place of the Italian loaded beforehand.
    QCOMPARE(green, QList<int>({1}));
    QCOMPARE(storedLanguage(), QString("inglese_en"));
    QCOMPARE(exit_file_name_lang_global, QString("inglese_en"));
    QVERIFY(transLanguage->res);
    QCOMPARE(QCoreApplication::translate("LanguageList", "LANGUAGE"), QString("LANGUAGE"));
}

void TestLanguageList::languageThatDoesNotLoadKeepsTheOneInUse()
{
    addLanguage("italiano_it", "italiano_it.ts");
    // A placeholder file: it is listed under its file name but does not load.
    addLanguage("rotto_xx");
    transLanguage->LoadLanguage("italiano_it");
    exit_file_name_lang_global = "italiano_it";
    settings->setLanguage("italiano_it");

    auto *chooser = new LanguageList(nullptr, false);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    chooser->show();
    QCOMPARE(shownRows(chooser), QStringList({"Italiano", "rotto_xx.qm"}));
    tap(row(chooser, 2));
    QCOMPARE(storedLanguage(), QString("rotto_xx"));
    button(chooser, "pushButton_4")->click();
    QCoreApplication::processEvents();

    // After the failed load, Italian is published, stored and loaded again.
    QCOMPARE(exit_file_name_lang_global, QString("italiano_it"));
    QCOMPARE(storedLanguage(), QString("italiano_it"));
    QCOMPARE(QCoreApplication::translate("LanguageList", "LANGUAGE"), QString("LINGUA"));
}

void TestLanguageList::missingFolderShowsNoRows()
{
    exit_file_name_lang_global = "italiano_it";
    auto *chooser = new LanguageList(nullptr, false);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    // With no languages folder every row is hidden, and paging or leaving changes neither the
    // language in use nor the stored one.
    QCOMPARE(shownRows(chooser), QStringList());
    button(chooser, "pushButton_2")->click();
    button(chooser, "pushButton_4")->click();
    QCOMPARE(exit_file_name_lang_global, QString("italiano_it"));
    QCOMPARE(storedLanguage(), QString("italiano_it"));
}

void TestLanguageList::screenshot()
{
    for (const QString n : {"cinese_zh", "greco_el", "italiano_it", "zulu_zu"})
        addLanguage(n);
    addLanguage("inglese_en", "inglese_en.ts");
    settings->language = "italiano_it";
    LanguageList chooser(nullptr, false);
    chooser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chooser));
    // Grabs of 480×272 pixels, of a normal and of a first-start chooser, are saved to the test
    // output folder.
    const QPixmap shot = chooser.grab(QRect(0, 0, 480, 272));
    QCOMPARE(shot.size(), QSize(480, 272));
    QVERIFY(shot.save(testOutputDir() + "/languagelist.png"));
    LanguageList first(nullptr, true);
    first.show();
    QVERIFY(first.grab(QRect(0, 0, 480, 272)).save(testOutputDir() + "/languagelist_first_start.png"));
}

QTEST_MAIN(TestLanguageList)
#include "tst_languagelist.moc"
