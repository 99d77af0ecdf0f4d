#include "testroot.h"
#include "translator.h"

#include <QDir>
#include <QProcess>
#include <QTranslator>
#include <QtTest>

// The languages the run command puts under a target root: info_lang.txt and the
// translations the build compiles from resources/translations/.
class TestLanguageFiles : public QObject
{
    Q_OBJECT
private slots:
    void seededRootOffersEveryListedLanguage();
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

    // English is the source language; Italian translates.
    tr.LoadLanguage("italiano_it");
    QVERIFY(tr.res);
    QCOMPARE(QCoreApplication::translate("LanguageList", "LANGUAGE"), QString("LINGUA"));
    QCOMPARE(QCoreApplication::translate("DisplayKeyboard", "OK"), QString("OK"));
    tr.LoadLanguage("inglese_en");
    QVERIFY(tr.res);
    QCOMPARE(QCoreApplication::translate("LanguageList", "LANGUAGE"), QString("LANGUAGE"));
}

QTEST_MAIN(TestLanguageFiles)
#include "tst_languagefiles.moc"
