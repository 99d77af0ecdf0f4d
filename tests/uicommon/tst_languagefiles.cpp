#include "testroot.h"
#include "translator.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

namespace
{

// One message of a translation source that is still in use.
struct TsEntry {
    QString context;
    QString source;
    QString translation; // empty unless reviewed (finished)
};

// The messages of resources/translations/<file>, vanished ones left out.
bool readTranslationSource(const QString &file, QList<TsEntry> *entries)
{
    QFile ts(QStringLiteral(PANEL_SOURCE_DIR) + "/resources/translations/" + file);
    if (!ts.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader xml(&ts);
    TsEntry entry;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            entry.context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            entry.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            const QString type = xml.attributes().value("type").toString();
            const QString text = xml.readElementText();
            if (type == "vanished" || type == "obsolete")
                continue;
            entry.translation = type.isEmpty() ? text : QString();
            entries->append(entry);
        }
    }
    return !xml.hasError();
}

} // namespace

// The languages the run command puts under a target root: info_lang.txt and the
// translations the build compiles from resources/translations/.
class TestLanguageFiles : public QObject
{
    Q_OBJECT
private slots:
    void seededRootOffersEveryListedLanguage();
    void italianCoversTheHomeSetUpAndWorkScreens();
};

void TestLanguageFiles::seededRootOffersEveryListedLanguage()
{
    TestRoot root;
    QProcess seed;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("BUILD_DIR", PANEL_BINARY_DIR);
    seed.setProcessEnvironment(env);
    seed.setProcessChannelMode(QProcess::ForwardedChannels);
    seed.start("bash", {QStringLiteral(PANEL_SOURCE_DIR) + "/scripts/seed-root.sh", root.root()});
    QVERIFY(seed.waitForFinished(30000));
    QCOMPARE(seed.exitCode(), 0);

    translator tr;
    tr.LoadInfoLang();
    QVERIFY(tr.Lingue.size() >= 2);
    QStringList listed;
    for (const InfoLang &l : tr.Lingue) {
        listed << l.qm_file;
        QVERIFY2(!l.idioma.isEmpty(), qPrintable(l.qm_file));
        QTranslator t;
        QVERIFY2(t.load(l.qm_file, root.path("/home/root/languages")), qPrintable(l.qm_file));
    }
    QVERIFY(listed.contains("inglese_en.qm"));
    QVERIFY(listed.contains("italiano_it.qm"));
    // Every translation in the folder has its own name in the list.
    const QStringList files = QDir(root.path("/home/root/languages")).entryList({"*.qm"}, QDir::Files);
    for (const QString &f : files)
        QVERIFY2(listed.contains(f), qPrintable(f));

    // English is the source language; Italian translates, and only with reviewed
    // entries: an unfinished one shows its source text.
    tr.LoadLanguage("italiano_it");
    QVERIFY(tr.res);
    QList<TsEntry> entries;
    QVERIFY(readTranslationSource("italiano_it.ts", &entries));
    QVERIFY(entries.size() > 100);
    for (const TsEntry &e : entries) {
        const QString expected = e.translation.isEmpty() ? e.source : e.translation;
        QCOMPARE(QCoreApplication::translate(e.context.toUtf8(), e.source.toUtf8()), expected);
    }
    QCOMPARE(QCoreApplication::translate("LanguageList", "LANGUAGE"), QString("LINGUA"));
    QCOMPARE(QCoreApplication::translate("DisplayKeyboard", "OK"), QString("OK"));
    tr.LoadLanguage("inglese_en");
    QVERIFY(tr.res);
    QCOMPARE(QCoreApplication::translate("LanguageList", "LANGUAGE"), QString("LANGUAGE"));
}

// Every text of the home, set-up, work and recipe screens that the translation source
// holds is translated (window-title placeholders of the designs aside). The
// source is refreshed by scripts/update-translations.sh.
void TestLanguageFiles::italianCoversTheHomeSetUpAndWorkScreens()
{
    const QStringList screens{
        "MainWindow", "ManualHandling",   "AnomalyWorking",        "SelectFunction", "running",        "RunningSummary",
        "quickstart", "QuickStartLiquid", "speedadvancedsettings", "LanguageList",   "DisplayKeyboard",
        "SettingsForm", "SettingsForm_P2", "ErrorState", "MoreInfo", "SystemInfo", "SettingDate", "TutorialList",
        "Cleaning", "CustomCleaning", "CustomCleaningRunning", "CleaningSummary", "ReleaseBlade"};
    const QStringList recipeScreens{"emulsionadvancedsettings", "RunningService", "Recipe", "RecipesList",
                                    "DialogSaveRecipe"};
    const QStringList placeholders{"Form", "Dialog", "TextLabel", "MainWindow"};
    QList<TsEntry> entries;
    QVERIFY(readTranslationSource("italiano_it.ts", &entries));
    QStringList untranslated;
    int covered = 0;
    for (const TsEntry &e : entries) {
        if (!(screens.contains(e.context) || recipeScreens.contains(e.context)) || placeholders.contains(e.source) ||
            !e.source.contains(QRegularExpression("[A-Za-z]")))
            continue;
        if (e.translation.isEmpty())
            untranslated << e.context + ": " + e.source;
        else
            ++covered;
    }
    QVERIFY(covered > 0);
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join("\n")));
}

QTEST_MAIN(TestLanguageFiles)
#include "tst_languagefiles.moc"
