/*
 * Exercises the translator that the screens share. FindFont maps a language file name to a font
 * family. LoadAllFontDataBase registers the bundled fonts, and fontToApp is a read-only font that
 * screens copy. LoadInfoLang reads the list of languages into Lingue. LoadLanguage installs a
 * compiled .qm from /home/root/languages and sets the application font. ProbeScreen acts as a
 * program screen: it re-reads its text and font on each LanguageChange, so one object can observe
 * both the switch and the shared font. initTestCase must register the fonts before the font rows
 * can resolve.
 */
#include "testroot.h"
#include "translationfiles.h"
#include "translator.h"
#include "vars.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QtTest>
#include <type_traits>

// A screen as the program writes them: texts through tr(), re-set on a language
// change in changeEvent, fonts copied from the translator's application font.
class ProbeScreen : public QWidget
{
    Q_OBJECT
public:
    // trans is set in the initializer list before retranslate reads fontToApp; the screen does not
    // own the translator, which must outlive it.
    explicit ProbeScreen(translator *tr_) : trans(tr_)
    {
        // Parented to the screen, so the label is deleted with it.
        title = new QLabel(this);
        retranslate();
    }
    // Text and font are both re-read, so a new language brings its translation and its family.
    // Only the copy gets 30 pt, so the shared font stays at 13 pt, as the retranslate test checks.
    void retranslate()
    {
        title->setText(tr("HOME"));
        QFont f = trans->fontToApp;
        f.setPointSize(30);
        title->setFont(f);
    }
    // Counted so a failed load can be shown to send no LanguageChange at all.
    int languageChanges = 0;
    QLabel *title;

protected:
    void changeEvent(QEvent *e) override
    {
        // Qt sends this to every widget when a translator is installed on the application; other
        // events only reach the base class.
        if (e->type() == QEvent::LanguageChange) {
            ++languageChanges;
            retranslate();
        }
        // The base handler still runs for every event, LanguageChange included.
        QWidget::changeEvent(e);
    }

private:
    // Borrowed, not owned; nothing deletes it here.
    translator *trans;
};

class TestTranslator : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void findFont_data();
    void findFont();
    void sharedFontIsReadOnlyAndStartsAsDejaVu();
    void resourceFontsRegisterAndNamedFamiliesResolve_data();
    void resourceFontsRegisterAndNamedFamiliesResolve();
    void loadInfoLang_data();
    void loadInfoLang();
    void loadInfoLangMissingFileAndAppending();
    void loadLanguageInstallsAndScreensRetranslate();
    void failedLoadKeepsCurrentLanguage();
    void nameWithoutUnderscoreStillLoads();
};

void TestTranslator::initTestCase()
{
    // Done once for the whole case: the FindFont and resolution rows depend on these families
    // being registered.
    transLanguage->LoadAllFontDataBase();
}

// The rows pin the rule. The code is the part after the underscore, a trailing ".qm" is ignored
// and a bare code also counts. Matching is case-sensitive, so "greco_EL" falls back. A code that
// only appears inside a word part, as "ka" in "slovakka", is not a code. Anything unmatched gets
// DejaVu Sans.
void TestTranslator::findFont_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::newRow("it") << "it"
                        << "DejaVu Sans";
    QTest::newRow("inglese_en") << "inglese_en"
                                << "DejaVu Sans";
    QTest::newRow("italiano_it.qm") << "italiano_it.qm"
                                    << "DejaVu Sans";
    QTest::newRow("greco_el") << "greco_el"
                              << "SBL Greek";
    QTest::newRow("greco_el.qm") << "greco_el.qm"
                                 << "SBL Greek";
    QTest::newRow("cinese_zh") << "cinese_zh"
                               << "TsangerYuYangT";
    QTest::newRow("cinese_zh.qm") << "cinese_zh.qm"
                                  << "TsangerYuYangT";
    QTest::newRow("giapponese_ja") << "giapponese_ja"
                                   << "osaka_unicode";
    QTest::newRow("georgiano_ka") << "georgiano_ka"
                                  << "AcadNusx";
    QTest::newRow("nepalese_ne") << "nepalese_ne"
                                 << "Gotu";
    QTest::newRow("nepalese_ne.qm") << "nepalese_ne.qm"
                                    << "Gotu";
    // Word parts that contain a code do not count.
    QTest::newRow("danese_da") << "danese_da"
                               << "DejaVu Sans";
    QTest::newRow("estone_et") << "estone_et"
                               << "DejaVu Sans";
    QTest::newRow("lettone_lv") << "lettone_lv"
                                << "DejaVu Sans";
    QTest::newRow("indonesiano_id") << "indonesiano_id"
                                    << "DejaVu Sans";
    QTest::newRow("slovacco_sk (ka in word)") << "slovakka_sk"
                                              << "DejaVu Sans";
    QTest::newRow("ellenico_it (el in word)") << "ellenico_it"
                                              << "DejaVu Sans";
    QTest::newRow("upper-case code") << "greco_EL"
                                     << "DejaVu Sans";
    // With no name there is no code, so the default family comes back.
    QTest::newRow("empty") << ""
                           << "DejaVu Sans";
    QTest::newRow("bare ja") << "ja"
                             << "osaka_unicode";
    // The underscore is followed by nothing, so there is no code to match.
    QTest::newRow("trailing underscore") << "cinese_"
                                         << "DejaVu Sans";
}

void TestTranslator::findFont()
{
    QFETCH(QString, name);
    QFETCH(QString, family);
    QCOMPARE(transLanguage->FindFont(name), family);
}

void TestTranslator::sharedFontIsReadOnlyAndStartsAsDejaVu()
{
    // Checked at compile time: fontToApp is declared const, so a screen can only copy it, never
    // change it.
    static_assert(std::is_const<std::remove_reference_t<decltype(transLanguage->fontToApp)>>::value,
                  "screens copy the shared font, they never change it");
    // A translator that has loaded nothing: default font, no language list, no resource loaded.
    translator fresh;
    QCOMPARE(fresh.fontToApp.family(), QString("DejaVu Sans"));
    QCOMPARE(fresh.fontToApp.pointSize(), 13);
    QVERIFY(!fresh.fontToApp.italic());
    QVERIFY(fresh.Lingue.isEmpty());
    QVERIFY(!fresh.res);
}

void TestTranslator::resourceFontsRegisterAndNamedFamiliesResolve_data()
{
    // Each row names a file in the Qt resources, the family asked for and the family Qt actually
    // shows. For example, asking for "TsangerYuYangT" at 16 pt shows "WenQuanYi Micro Hei". Rows
    // with an empty resource check only the resolution.
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("shown");
    QTest::newRow("VeraIt") << "://font/VeraIt.ttf"
                            << "Bitstream Vera Sans"
                            << "DejaVu Sans";
    QTest::newRow("DejaVuSans") << "://font/DejaVuSans.ttf"
                                << "DejaVu Sans"
                                << "DejaVu Sans";
    QTest::newRow("cinese") << "://font/cinese.ttf"
                            << "TsangerYuYangT"
                            << "WenQuanYi Micro Hei";
    QTest::newRow("osaka") << "://font/osaka.unicode.ttf"
                           << "osaka_unicode"
                           << "VL Gothic";
    QTest::newRow("georgia") << "://font/georgia.ttf"
                             << "Georgia"
                             << "DejaVu Serif";
    QTest::newRow("nepali") << "://font/nepali.ttf"
                            << "Gotu"
                            << "Lohit Devanagari";
    QTest::newRow("greco") << "://font/greco.ttf"
                           << "SBL Greek"
                           << "GFS Didot";
    QTest::newRow("Ubuntu") << ""
                            << "Ubuntu"
                            << "DejaVu Sans";
    QTest::newRow("OpenSymbol") << ""
                                << "OpenSymbol"
                                << "DejaVu Sans";
    QTest::newRow("Courier 10 Pitch") << ""
                                      << "Courier 10 Pitch"
                                      << "DejaVu Sans Mono";
    QTest::newRow("AcadNusx") << ""
                              << "AcadNusx"
                              << "DejaVu Sans";
}

void TestTranslator::resourceFontsRegisterAndNamedFamiliesResolve()
{
    QFETCH(QString, resource);
    QFETCH(QString, asked);
    QFETCH(QString, shown);
    if (!resource.isEmpty()) {
        QFile f(resource);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(resource));
        // A size floor so an empty or stub file in the resources does not pass as a font.
        QVERIFY(f.size() > 10000);
    }
    // QFontInfo reports the family that matched, which can differ from the one requested.
    QCOMPARE(QFontInfo(QFont(asked, 16)).family(), shown);
    const QStringList families = QFontDatabase().families();
    QVERIFY2(families.contains(shown), qPrintable(shown));
}

void TestTranslator::loadInfoLang_data()
{
    QTest::addColumn<QByteArray>("content");
    // The pairs are flattened in file order, so the comparison also checks their order.
    QTest::addColumn<QStringList>("expected"); // qm_file, idioma, qm_file, idioma...

    const QByteArray lf = ">inglese_en.qm\n>>English\n>italiano_it.qm\n>>Italiano\n";
    QTest::newRow("LF") << lf << QStringList{"inglese_en.qm", "English", "italiano_it.qm", "Italiano"};
    QByteArray crlf = lf;
    crlf.replace("\n", "\r\n");
    QTest::newRow("CRLF") << crlf << QStringList{"inglese_en.qm", "English", "italiano_it.qm", "Italiano"};
    QTest::newRow("no final line feed") << QByteArray(">greco_el.qm\n>>Ελληνικά")
                                        << QStringList{"greco_el.qm", "Ελληνικά"};
    QTest::newRow("comments between pairs")
        << QByteArray("# languages\n>inglese_en.qm\n>>English\n#>skipped.qm\n\n>cinese_zh.qm\n>>中文\n")
        << QStringList{"inglese_en.qm", "English", "cinese_zh.qm", "中文"};
    // A first line containing '#' is skipped as a comment, so ">b.qm" starts the pair; in a name
    // line the hash is text, as the next row shows.
    QTest::newRow("comment on a first line") << QByteArray(">a.qm #old\n>b.qm\n>>B\n") << QStringList{"b.qm", "B"};
    QTest::newRow("hash kept in a name line") << QByteArray(">a.qm\n>>A #1\n") << QStringList{"a.qm", "A #1"};
    QTest::newRow("second line without >> drops the pair")
        << QByteArray(">a.qm\nA\n>b.qm\n>>B\n") << QStringList{"b.qm", "B"};
    // ">b.qm" is read as the second line of a's pair and drops it. ">>B" then becomes a first line
    // naming file "B", and the file ends before its name line, so nothing is kept.
    QTest::newRow("the line after a dropped pair is a first line")
        << QByteArray(">a.qm\n>b.qm\n>>B\n") << QStringList{};
    // Both angle brackets are stripped from a first line, so ">>a.qm" still names the file "a.qm".
    QTest::newRow("first line with two angle brackets") << QByteArray(">>a.qm\n>>A\n") << QStringList{"a.qm", "A"};
    QTest::newRow("spaces kept") << QByteArray("> a.qm \n>> A \n") << QStringList{" a.qm ", " A "};
    QTest::newRow("lines without > skipped") << QByteArray("hello\n\n>a.qm\n>>A\nbye\n") << QStringList{"a.qm", "A"};
    QTest::newRow("pair cut by end of file") << QByteArray(">a.qm\n") << QStringList{};
    // The explicit length 15 keeps the NUL in the array (5 + 1 + 4 + 1 + 4 bytes). Reading stops
    // the line at the NUL, so "junk" never reaches the name.
    QTest::newRow("NUL ends a line") << QByteArray(">a.qm\0junk\n>>A\n", 15) << QStringList{"a.qm", "A"};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
}

void TestTranslator::loadInfoLang()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, expected);
    TestRoot root;
    QVERIFY(root.write("/home/root/languages/info_lang.txt", content));
    translator tr;
    // The file was written at the path LoadInfoLang reads under the test root.
    tr.LoadInfoLang();
    QStringList got;
    for (const InfoLang &l : tr.Lingue)
        got << l.qm_file << l.idioma;
    QCOMPARE(got, expected);
}

void TestTranslator::loadInfoLangMissingFileAndAppending()
{
    TestRoot root;
    translator tr;
    tr.LoadInfoLang();
    // A missing file leaves the list empty and does not fail.
    QVERIFY(tr.Lingue.isEmpty());
    QVERIFY(root.write("/home/root/languages/info_lang.txt", ">a.qm\n>>A\n"));
    tr.LoadInfoLang();
    // Each read appends without clearing, so one pair read twice gives two entries.
    tr.LoadInfoLang();
    QCOMPARE(tr.Lingue.size(), 2);
}

void TestTranslator::loadLanguageInstallsAndScreensRetranslate()
{
    TestRoot root;
    // Compiled to name + ".qm" in the folder LoadLanguage loads from.
    for (const QString name : {"italiano_it", "greco_el", "inglese_en"})
        QVERIFY(compileTranslation(testTranslationSource("uicommon", name + ".ts"),
                                   root.path("/home/root/languages/" + name + ".qm")));
    translator tr;
    ProbeScreen screen(&tr);
    screen.show();
    QCOMPARE(screen.title->text(), QString("HOME"));

    tr.LoadLanguage("italiano_it");
    QVERIFY(tr.res);
    // QTRY lets the event loop deliver the LanguageChange before the text is compared.
    QTRY_COMPARE(screen.title->text(), QString("CASA"));
    QVERIFY(screen.languageChanges >= 1);
    QCOMPARE(tr.fontToApp.family(), QString("DejaVu Sans"));
    QCOMPARE(QApplication::font().family(), QString("DejaVu Sans"));
    // The screen's 30 pt stays on its own copy.
    QCOMPARE(tr.fontToApp.pointSize(), 13);
    QCOMPARE(screen.title->font().pointSize(), 30);

    tr.LoadLanguage("greco_el");
    QVERIFY(tr.res);
    QTRY_COMPARE(screen.title->text(), QString("ΑΡΧΙΚΗ"));
    QCOMPARE(tr.fontToApp.family(), QString("SBL Greek"));
    // The label's copy of SBL Greek resolves to GFS Didot, the same substitute the resource rows
    // expect.
    QCOMPARE(QFontInfo(screen.title->font()).family(), QString("GFS Didot"));
    QCOMPARE(QApplication::font().family(), QString("SBL Greek"));

    // English has a translation file without translations: the source texts return.
    tr.LoadLanguage("inglese_en");
    QVERIFY(tr.res);
    QTRY_COMPARE(screen.title->text(), QString("HOME"));
    QCOMPARE(tr.fontToApp.family(), QString("DejaVu Sans"));
}

void TestTranslator::failedLoadKeepsCurrentLanguage()
{
    TestRoot root;
    QVERIFY(compileTranslation(testTranslationSource("uicommon", "italiano_it.ts"),
                               root.path("/home/root/languages/italiano_it.qm")));
    // A file that exists but does not load as a translation.
    QVERIFY(root.write("/home/root/languages/rotto_el.qm", QByteArray("not a translation file")));
    translator tr;
    ProbeScreen screen(&tr);
    screen.show();
    tr.LoadLanguage("italiano_it");
    QTRY_COMPARE(screen.title->text(), QString("CASA"));

    // Three failures: no file for the name, an unreadable file and an empty name. Each leaves res
    // false, sends no LanguageChange and leaves the Italian translator answering, so "Portions"
    // still gives "Porzioni".
    for (const QString name : {"francese_fr", "rotto_el", ""}) {
        const int changes = screen.languageChanges;
        tr.LoadLanguage(name);
        QVERIFY(!tr.res);
        QCoreApplication::processEvents();
        QCOMPARE(screen.title->text(), QString("CASA"));
        QCOMPARE(screen.languageChanges, changes);
        QCOMPARE(tr.fontToApp.family(), QString("DejaVu Sans"));
        QCOMPARE(QCoreApplication::translate("ProbeScreen", "Portions"), QString("Porzioni"));
    }
}

void TestTranslator::nameWithoutUnderscoreStillLoads()
{
    TestRoot root;
    QVERIFY(compileTranslation(testTranslationSource("uicommon", "greco_el.ts"),
                               root.path("/home/root/languages/greco.qm")));
    translator tr;
    // "greco" has no underscore, so FindFont finds no code; the file still loads by its plain
    // name.
    tr.LoadLanguage("greco");
    QVERIFY(tr.res);
    QCOMPARE(QCoreApplication::translate("ProbeScreen", "HOME"), QString("ΑΡΧΙΚΗ"));
    // Without a code the default family is kept.
    QCOMPARE(tr.fontToApp.family(), QString("DejaVu Sans"));
}

QTEST_MAIN(TestTranslator)
#include "tst_translator.moc"
