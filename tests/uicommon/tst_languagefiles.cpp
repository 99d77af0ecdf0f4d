#include "testroot.h"
#include "translator.h"

#include <QDir>
#include <QProcess>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QRegularExpression>
#include <QFile>
#include <QtTest>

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
    QFile ts(QStringLiteral(PANEL_SOURCE_DIR) + "/resources/translations/italiano_it.ts");
    QVERIFY(ts.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&ts);
    QString context, source;
    int checked = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            const QStringRef type = xml.attributes().value("type");
            if (type == QLatin1String("vanished") || type == QLatin1String("obsolete"))
                continue;
            const bool finished = type.isEmpty();
            const QString text = xml.readElementText();
            const QString expected = finished && !text.isEmpty() ? text : source;
            QCOMPARE(QCoreApplication::translate(context.toUtf8(), source.toUtf8()), expected);
            ++checked;
        }
    }
    QVERIFY(!xml.hasError());
    QVERIFY(checked > 100);
    QCOMPARE(QCoreApplication::translate("LanguageList", "LANGUAGE"), QString("LINGUA"));
    QCOMPARE(QCoreApplication::translate("DisplayKeyboard", "OK"), QString("OK"));
    tr.LoadLanguage("inglese_en");
    QVERIFY(tr.res);
    QCOMPARE(QCoreApplication::translate("LanguageList", "LANGUAGE"), QString("LANGUAGE"));
}

// Every text of the home, set-up and work screens that the translation source
// holds is translated (window-title placeholders of the designs aside). The
// source is refreshed by scripts/update-translations.sh.
void TestLanguageFiles::italianCoversTheHomeSetUpAndWorkScreens()
{
    const QStringList screens{"MainWindow", "ManualHandling", "AnomalyWorking", "SelectFunction", "running",
                              "RunningSummary", "quickstart", "QuickStartLiquid", "speedadvancedsettings",
                              "LanguageList", "DisplayKeyboard"};
    const QStringList placeholders{"Form", "Dialog", "TextLabel", "MainWindow"};
    QFile ts(QStringLiteral(PANEL_SOURCE_DIR) + "/resources/translations/italiano_it.ts");
    QVERIFY(ts.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&ts);
    QString context, source;
    QStringList untranslated;
    int covered = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation") && screens.contains(context)) {
            const bool unfinished = xml.attributes().value("type") == QLatin1String("unfinished");
            const bool vanished = xml.attributes().value("type") == QLatin1String("vanished")
                                  || xml.attributes().value("type") == QLatin1String("obsolete");
            const QString text = xml.readElementText();
            if (vanished || placeholders.contains(source) || !source.contains(QRegularExpression("[A-Za-z]")))
                continue;
            if (unfinished || text.isEmpty())
                untranslated << context + ": " + source;
            else
                ++covered;
        }
    }
    QVERIFY(!xml.hasError());
    QVERIFY(covered > 0);
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join("\n")));
}

QTEST_MAIN(TestLanguageFiles)
#include "tst_languagefiles.moc"
