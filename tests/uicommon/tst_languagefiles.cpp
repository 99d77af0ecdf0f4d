/*
 * Checks the language files that ship with the panel: a seeding script lays compiled translations
 * and info_lang.txt under a temporary root, and the tests load them through the global translator.
 * They then compare QCoreApplication::translate results, or the texts the screens show, against
 * the .ts sources. Free helpers read a .ts file into TsEntry records, write such records back as a
 * .ts document, gather visible widget texts, and drain pending and deferred-delete events. Most
 * tests open screens through everyScreen() and set global machine flags to steer which message
 * appears. Several reset those flags and reload English before their last verification, so later
 * tests start from the same language.
 */
#include "customcleaning.h"
#include "errormanager.h"
#include "everyscreen.h"
#include "fakewireless.h"
#include "homewindow.h"
#include "mainwindow.h"
#include "modalwatch.h"
#include "runningsummary.h"
#include "screenprobe.h"
#include "testroot.h"
#include "translationfiles.h"
#include "translator.h"
#include "usersettings.h"
#include "vars.h"
#include "workingtimer.h"
#include "worksettings.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <QtTest>

namespace
{

// One message of a translation source that is still in use.
struct TsEntry {
    // Context name, carried over from the last <name> element read, so every message takes the
    // context it sits in.
    QString context;
    QString source;
    QString translation; // empty unless reviewed (finished)
};

// The messages of resources/translations/<file>, vanished ones left out.
bool readTranslationSource(const QString &file, QList<TsEntry> *entries)
{
    // PANEL_SOURCE_DIR is a build-time macro, so the file is read from the source tree, not from a
    // seeded root.
    QFile ts(QStringLiteral(PANEL_SOURCE_DIR) + "/resources/translations/" + file);
    if (!ts.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader xml(&ts);
    // One entry is reused for the whole file: context and source keep their last values, so each
    // translation is paired with the context and source read before it, which is the order of a
    // .ts file.
    TsEntry entry;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // The <name> element names the context; readElementText consumes it up to its end tag.
        if (xml.name() == QLatin1String("name")) {
            entry.context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            entry.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            // An empty type marks a finished entry; "vanished" and "obsolete" mark messages no
            // longer in the code.
            const QString type = xml.attributes().value("type").toString();
            const QString text = xml.readElementText();
            if (type == "vanished" || type == "obsolete")
                continue;
            // Only an entry without a type counts as translated. For example, source "SAVE" with
            // type "unfinished" and text "SALVA" is stored with an empty translation, so callers
            // expect "SAVE".
            entry.translation = type.isEmpty() ? text : QString();
            entries->append(entry);
        }
    }
    // A parse error gives false even though the entries read before it were already appended.
    return !xml.hasError();
}

// Puts the languages the build compiled under the root, as the run command does.
bool seedLanguages(const TestRoot &root)
{
    QProcess seed;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // BUILD_DIR points the script at the compiled translations; its output goes to the test log.
    env.insert("BUILD_DIR", PANEL_BINARY_DIR);
    seed.setProcessEnvironment(env);
    seed.setProcessChannelMode(QProcess::ForwardedChannels);
    seed.start("bash", {QStringLiteral(PANEL_SOURCE_DIR) + "/scripts/seed-root.sh", root.root()});
    // Fails both when the script is still running after 30 s and when it exits non-zero.
    return seed.waitForFinished(30000) && seed.exitCode() == 0;
}

// A translation source of the given messages, as linguist writes one.
QByteArray translationSource(const QList<TsEntry> &entries)
{
    // Each message gets a context element of its own, even when consecutive entries share a
    // context name.
    QByteArray ts;
    QXmlStreamWriter xml(&ts);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDTD("<!DOCTYPE TS>");
    xml.writeStartElement("TS");
    xml.writeAttribute("version", "2.1");
    // The language attribute is fixed at it_IT whatever the entries hold.
    xml.writeAttribute("language", "it_IT");
    for (const TsEntry &e : entries) {
        xml.writeStartElement("context");
        xml.writeTextElement("name", e.context);
        xml.writeStartElement("message");
        xml.writeTextElement("source", e.source);
        // No type attribute is written, so every entry reads back as finished through
        // readTranslationSource.
        xml.writeTextElement("translation", e.translation);
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    return ts;
}

// Texts of the visible widgets (labels and buttons) of a window.
QStringList shownTexts(QWidget *window)
{
    // isVisibleTo(window) judges visibility relative to the window: children the screen hides are
    // left out, whether or not the window itself is shown.
    QStringList texts;
    for (QLabel *l : window->findChildren<QLabel *>())
        if (l->isVisibleTo(window))
            texts << l->text();
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>())
        if (b->isVisibleTo(window))
            texts << b->text();
    // Line edits add their current contents as well.
    for (QLineEdit *e : window->findChildren<QLineEdit *>())
        if (e->isVisibleTo(window))
            texts << e->text();
    return texts;
}

// Three rounds of event processing, each followed by forced deferred deletion, so deleteLater
// objects go away and events posted while handling one round get their turn in the next.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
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
    void englishShowsEnglish_data();
    void englishShowsEnglish();
    void englishMessagesShowEnglish_data();
    void englishMessagesShowEnglish();
    void englishSensorExport();
    void partsContextsTranslateOnScreen();
};

// Seeds the root inline, then checks the translator's language list against the seeded folder and
// the Italian source.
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
    // LoadInfoLang fills Lingue; every entry needs a non-empty idioma and a qm_file that
    // QTranslator can load from the seeded folder.
    tr.LoadInfoLang();
    // At least two entries, since both English and Italian are required below.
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
    // res is checked after each load, because a failed load leaves the previous language in place.
    QVERIFY(tr.res);
    QList<TsEntry> entries;
    QVERIFY(readTranslationSource("italiano_it.ts", &entries));
    // More than 100 entries guards against a source that parses but holds almost nothing, which
    // would make the loop below prove little.
    QVERIFY(entries.size() > 100);
    for (const TsEntry &e : entries) {
        const QString expected = e.translation.isEmpty() ? e.source : e.translation;
        // Each entry goes through the installed translator; an unfinished one must come back as
        // its own source text.
        QCOMPARE(QCoreApplication::translate(e.context.toUtf8(), e.source.toUtf8()), expected);
    }
    QCOMPARE(QCoreApplication::translate("LanguageList", "LANGUAGE"), QString("LINGUA"));
    // "OK" must read "OK" in Italian, whether it is translated identically or not at all.
    QCOMPARE(QCoreApplication::translate("DisplayKeyboard", "OK"), QString("OK"));
    tr.LoadLanguage("inglese_en");
    QVERIFY(tr.res);
    // Switching back must drop the Italian translation.
    QCOMPARE(QCoreApplication::translate("LanguageList", "LANGUAGE"), QString("LANGUAGE"));
}

// Every text of the home, set-up, work and recipe screens that the translation source
// holds is translated (window-title placeholders of the designs aside). The
// source is refreshed by scripts/update-translations.sh.
void TestLanguageFiles::italianCoversTheHomeSetUpAndWorkScreens()
{
    // These are the screen classes, which must equal the .ts context names exactly for their
    // entries to be checked.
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
        // Skipped: other contexts, placeholder sources, and sources without a Latin letter, such
        // as "%1" or ":".
        if (!(screens.contains(e.context) || recipeScreens.contains(e.context)) || placeholders.contains(e.source) ||
            !e.source.contains(QRegularExpression("[A-Za-z]")))
            continue;
        if (e.translation.isEmpty())
            untranslated << e.context + ": " + e.source;
        else
            ++covered;
    }
    // Without this check, a context list matching nothing in the source would pass with nothing
    // checked.
    QVERIFY(covered > 0);
    // All untranslated texts are reported at once, one "context: source" per line.
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join("\n")));
}

// Source texts that are not English show in English with the English language.
void TestLanguageFiles::englishShowsEnglish_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("press");  // child pressed to show the text; empty: the screen's own text
    QTest::addColumn<QString>("dialog"); // class of the modal dialog the press runs; empty: none
    QTest::addColumn<QString>("english");
    QTest::newRow("memorize") << "speedadvancedsettings" << "save" << "" << "SAVED SUCCESSFULLY.";
    QTest::newRow("air circuit") << "Cleaning" << "c2_button" << "ErrorMessage"
                                 << "PURGE THE AIR DUCT.\nTHEN LEAVE THE SCREEN.";
    QTest::newRow("cleaning programme") << "CustomCleaning" << "" << "" << "BLADE CLEANING";
    QTest::newRow("cleaning depth") << "CustomCleaning" << "" << "" << "(FAST)";
    QTest::newRow("wifi without adapter")
        << "SettingsForm_P2" << "step_4" << ""
        << "Check that the Wi-Fi adapter is plugged in.\nSwitch the machine off, plug in the Wi-Fi adapter and "
           "switch the machine on again";
    QTest::newRow("wifi without adapter, P4")
        << "SettingsForm_P4" << "label_7" << ""
        << "Check that the Wi-Fi adapter is plugged in.\nSwitch the machine off, plug in the Wi-Fi adapter and "
           "switch the machine on again";
    QTest::newRow("error state") << "SettingsForm_P4" << "" << "" << "ERROR STATE";
    QTest::newRow("wifi authentication") << "WiFiManager" << "" << "" << "AUTHENTICATION TYPE:";
    QTest::newRow("counter reset") << "MoreInfo" << "label_1" << "DialogMessage"
                                   << "Do you want to reset the counter:\nWORKING TIME BLADE MOTOR\u00A0: ";
    QTest::newRow("link lost") << "quickstart" << "start_work" << "" << "Communication error.\nPerform machine restart.";
    QTest::newRow("anomaly") << "AnomalyWorking" << "" << ""
                             << "WARNING: AN ANOMALOUS MILLING PROCEDURE HAS BEEN DETECTED.";
    QTest::newRow("screen saver") << "ScreenSaver" << "" << ""
                                  << "REMEMBER TO CLEAN THE MACHINE AT THE END OF THE DAY";
    QTest::newRow("wifi manager") << "WiFiManager" << "" << "" << "WIFI MANAGER";
    QTest::newRow("live values") << "running" << "" << "" << "<p>Blade Speed:</p><p>Descent Speed:</p>";
    QTest::newRow("blade release values") << "ReleaseBlade" << "" << "" << "<p>Absorption:</p><p>Temperature:</p>";
    const char *sensors[] = {"Upper Limit Sw.",    "Lower Limit Sw.", "Blades Fitted", "Glass Holder Closed",
                             "Blade Release",      "Glass Redundancy", "Gasket Holder", "Blade Revs",
                             "Stepper Revs",       "Glass Limit Sw.", "Glass",         "Blade Position"};
    // Each sensor name becomes its own row, named after the text it expects on the SensorState
    // screen.
    for (const char *name : sensors)
        QTest::newRow(name) << "SensorState" << "" << "" << name;
}

void TestLanguageFiles::englishShowsEnglish()
{
    // Opens the row's screen in English, with the machine flags set so the message can appear. It
    // then looks for the expected text on the screen itself, after pressing a child, or inside the
    // modal dialog the press opens.
    QFETCH(QString, screen);
    QFETCH(QString, press);
    QFETCH(QString, dialog);
    QFETCH(QString, english);
    TestRoot root;
    QVERIFY(seedLanguages(root));
    QVERIFY(root.mkdir("/home/root/recipes"));
    prepareEveryScreen();
    transLanguage->LoadLanguage("inglese_en");
    QVERIFY(transLanguage->res);
    ErrorDescriptionTranslate();
    serviceEnable = screen == "MoreInfo"; // the service may reset the counters
    usbWifiDongleMounted = false;
    // The non-zero serial error is set only for quickstart, where the start_work press of the
    // "link lost" row must show the communication error.
    serialComunicationError = screen == "quickstart" ? 6 : 0;
    displayError = false;
    machineLife->resetFilterTime();

    QWidget *window = nullptr;
    // If several makers share the class name, each one is made and shown, and the last is the
    // window pressed.
    for (const ScreenMaker &maker : everyScreen()) {
        if (maker.className != screen)
            continue;
        window = maker.make();
        window->show();
        if (maker.reveal)
            maker.reveal(window);
    }
    QVERIFY(window);
    bool shown = false;
    if (press.isEmpty()) {
        // The screen's own text, before its timers may close it (AnomalyWorking
        // closes when no job runs).
        shown = windowsShowing(english) > 0;
    } else if (dialog.isEmpty()) {
        // Settling before the click lets queued start-up work finish; settling after it lets the
        // reaction to the press appear before the check.
        settle();
        clickChild(window, press.toLatin1().constData());
        settle();
        shown = windowsShowing(english) > 0;
    } else {
        settle();
        // The text is checked from the watch's callback while the dialog is open, and the dialog
        // is closed there so the press can complete.
        ModalWatch watch(dialog.toLatin1().constData(), [&](QWidget *d) {
            shown = windowsShowing(english) > 0;
            d->close();
        });
        clickChild(window, press.toLatin1().constData());
        // Fails when the press never opened a dialog of that class.
        QVERIFY(watch.seen());
    }
    // Flags, windows and English are reset before the final verification, so the next row starts
    // from the same state even when this one fails.
    serviceEnable = false;
    serialComunicationError = 0;
    displayError = false;
    deleteAllWindows();
    transLanguage->LoadLanguage("inglese_en");
    QVERIFY2(shown, qPrintable(english));
}

// Messages that a situation brings up rather than a screen, in English: the home
// window's with a network set in the user settings and no Wi-Fi adapter, a job
// summary with too much product, a controller error outside the error table, and
// recipe details that could not be saved. A language file without the home
// window's entry shows its source text, the Italian.
void TestLanguageFiles::englishMessagesShowEnglish_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("english");
    QTest::newRow("home, network set, no adapter")
        << "wifi" << "inglese_en"
        << "Check that the Wi-Fi adapter is plugged in.\nSwitch the machine off, plug in the Wi-Fi adapter and "
           "switch the machine on again";
    QTest::newRow("home, language without the entry")
        << "wifi" << "senza_voci"
        << "Verificare che l'adattatore wifi sia inserito.\nSpegnere la macchina, inserire adattatore wifi e "
           "riaccedere la macchina";
    QTest::newRow("too much product") << "too much" << "inglese_en" << "Too Much Product.";
    QTest::newRow("error outside the table") << "error" << "inglese_en" << "TECHNICAL PROBLEM, CONTACT THE ASSISTANCE";
    QTest::newRow("recipe details not saved") << "details" << "inglese_en" << "Recipe Details Saving Error.";
}

// Stores and loads the row's language, brings about one situation, and checks that the situation's
// message shows with the expected text.
void TestLanguageFiles::englishMessagesShowEnglish()
{
    QFETCH(QString, situation);
    QFETCH(QString, language);
    QFETCH(QString, english);
    TestRoot root;
    QVERIFY(seedLanguages(root));
    QVERIFY(root.mkdir("/home/root/recipes"));
    if (language != "inglese_en") // a language file that holds no entry at all
        QVERIFY(compileTranslation(testTranslationSource("uicommon", "inglese_en.ts"),
                                   root.path("/home/root/languages/" + language + ".qm")));
    prepareEveryScreen();
    settings->language = language; // the home window applies the stored language
    transLanguage->LoadLanguage(language);
    QVERIFY(transLanguage->res);
    ErrorDescriptionTranslate();
    serialComunicationError = 0;
    displayError = false;
    machineLife->resetFilterTime();

    bool shown = false;
    if (situation == "wifi") {
        // The wireless tools are faked for the home window's network check.
        FakeWireless wireless;
        wireless.print("iwconfig", FakeWireless::listing(false));
        // A network name has to be saved to the settings file; the home window warns about the
        // adapter only when a network is set.
        settings->setWifiEssid("lab");
        settings->save();
        QVERIFY(settings->isFileFound());
        usbWifiDongleMounted = false;
        wifiConnect = false;
        MainWindow *home = makeHomeWindow(true);
        for (int tick = 0; tick < 600 && !shown; ++tick) { // 30 s at most
            // The error check is called by hand each tick, and the loop stops as soon as the
            // message is seen.
            home->checkErrorOccured();
            QTest::qWait(50);
            shown = windowsShowing(english) > 0;
        }
        deleteAllWindows();
        // The network name and English are saved back so later rows do not read them from the
        // settings file.
        settings->setWifiEssid("");
        settings->language = "inglese_en";
        settings->save();
        transLanguage->LoadLanguage("inglese_en");
    } else if (situation == "too much") {
        actual->toMuchMaterial = true;
        reworkSet = false;
        // A summary created while toMuchMaterial is set shows its message as soon as it is shown.
        RunningSummary *summary = new RunningSummary(nullptr, 0, false);
        summary->show();
        shown = windowsShowing(english) > 0;
        actual->toMuchMaterial = false;
        deleteAllWindows();
    } else if (situation == "error") {
        // The table is rebuilt and the error state reset so that only the code set next is pending
        // when displayError runs.
        errorSystem->buildErrorTable();
        reset_errori();
        errorSystem->resetState();
        errorSystem->setErrorCode(0x48);
        ModalWatch watch("ErrorMessage", [&](QWidget *d) {
            shown = windowsShowing(english) > 0;
            d->close();
        });
        errorSystem->displayError();
        QVERIFY(watch.seen());
        errorSystem->resetState();
    } else if (situation == "details") {
        WorkSettings nowhere; // no recipe file to keep its details beside
        // addIngredient must fail; the message it raises is looked for after settling.
        QVERIFY(!nowhere.addIngredient("salt", "1 g", "op"));
        settle();
        shown = windowsShowing(english) > 0;
        deleteAllWindows();
    }
    QVERIFY2(shown, qPrintable(english));
}

// The sensor state export names the inputs as the screen shows them: in English.
void TestLanguageFiles::englishSensorExport()
{
    // Exports the SensorState screen's values into a seeded USB folder and reads the CSV back.
    TestRoot root;
    QVERIFY(seedLanguages(root));
    QVERIFY(root.mkdir("/mnt/usb-memory"));
    transLanguage->LoadLanguage("inglese_en");
    usbMount = true;
    QWidget *sensors = nullptr;
    for (const ScreenMaker &maker : everyScreen())
        if (maker.className == "SensorState")
            sensors = maker.make();
    QVERIFY(sensors);
    sensors->show();
    // The export ends with an ErrorMessage dialog, closed at once; seen() confirms that it
    // appeared.
    ModalWatch watch("ErrorMessage", [](QWidget *d) { d->close(); });
    clickChild(sensors, "info_save");
    QVERIFY(watch.seen());
    usbMount = false;
    delete sensors;
    const QStringList files = QDir(root.path("/mnt/usb-memory")).entryList({"sensor_state_*.csv"});
    // Exactly one sensor_state_*.csv file must have been written.
    QCOMPARE(files.size(), 1);
    const QString csv = QString::fromUtf8(root.read("/mnt/usb-memory/" + files.first()));
    // Each name is checked together with its ';' separator. The bare "Glass" must start a line, so
    // that "Glass Holder Closed;" or "Glass Limit Sw.;" cannot satisfy it.
    for (const char *name : {"Upper Limit Sw.;", "Glass Holder Closed;", "Blade Position;", "\nGlass;"})
        QVERIFY2(csv.contains(name), qPrintable(csv));
    // The listed fragments must not appear anywhere in the file.
    for (const char *italian : {"Fine Corsa", "Lame", "Bicch"})
        QVERIFY2(!csv.contains(italian), qPrintable(csv));
}

// A language file made for the translation contexts the screens use: the error
// table's texts in the home window's context, the cleaning set-up's refusals in
// its own, and one text of each screen class in that class's. Each shows translated.
void TestLanguageFiles::partsContextsTranslateOnScreen()
{
    // The English .qm is compiled first, so the screens show their source texts while those texts
    // are collected.
    TestRoot root;
    QVERIFY(root.mkdir("/home/root/recipes"));
    // First the source texts: a language without translations.
    QVERIFY(compileTranslation(testTranslationSource("uicommon", "inglese_en.ts"),
                               root.path("/home/root/languages/inglese_en.qm")));
    transLanguage->LoadLanguage("inglese_en");
    prepareEveryScreen();
    QList<TsEntry> entries;
    // Each translation is its source prefixed with "T:", so "ERROR 1" becomes "T:ERROR 1".
    for (const char *text : {"ERROR 1", "Description E1", "TECNICAL PROBLEM, CONTACT THE ASSISTANCE"})
        entries.append({"MainWindow", text, QStringLiteral("T:") + text});
    const char *refusals[] = {"Insert gasket seal before start working.", "Close the machine before start working.",
                              "Insert glass before start working.", "Retry close the machine before start working.",
                              "Comunicarion error.\nPerform machine restart.", "Error 1"};
    // The refusals are indexed by the pressStart calls below, in this order.
    for (const char *text : refusals)
        entries.append({"CustomCleaning", text, QStringLiteral("T:") + text});

    // One text of each screen that the screen shows as it opens, found among the
    // sources of its context.
    QList<TsEntry> sources;
    QVERIFY(readTranslationSource("inglese_en.ts", &sources));
    const QStringList placeholders{"Form", "Dialog", "TextLabel", "MainWindow"};
    QStringList withoutText;
    QList<TsEntry> screenTexts;
    for (const ScreenMaker &maker : everyScreen()) {
        QWidget *window = maker.make();
        window->show();
        if (maker.reveal)
            maker.reveal(window);
        settle();
        const QStringList texts = shownTexts(window);
        bool found = false;
        for (const TsEntry &e : sources) {
            // A source qualifies when it is in the screen's context, is no placeholder, has two
            // Latin letters in a row, and is contained in some shown text. For example, source
            // "SAVE" matches a shown "SAVE RECIPE". The first source that qualifies is taken.
            if (e.context != maker.className || placeholders.contains(e.source)
                || !e.source.contains(QRegularExpression("[A-Za-z]{2}"))
                || texts.filter(e.source, Qt::CaseSensitive).isEmpty())
                continue;
            screenTexts.append({maker.className, e.source, QStringLiteral("T:") + e.source});
            found = true;
            break;
        }
        // A screen without a qualifying source is reported with its shown texts joined by '|'.
        if (!found)
            withoutText << maker.className + " " + texts.join('|');
        deleteAllWindows();
    }
    QVERIFY2(withoutText.isEmpty(), qPrintable(withoutText.join(", ")));
    entries += screenTexts;
    // The .ts is written inside the root and compiled into the languages folder, where
    // LoadLanguage reads it.
    QVERIFY(root.write("/tmp/prove_it.ts", translationSource(entries)));
    QVERIFY(compileTranslation(root.path("/tmp/prove_it.ts"), root.path("/home/root/languages/prove_it.qm")));
    settings->language = "prove_it"; // the home window applies the stored language
    transLanguage->LoadLanguage("prove_it");
    QVERIFY(transLanguage->res);
    ErrorDescriptionTranslate();

    QStringList untranslated;
    // Every screen of the entry's class is reopened with the new language, and the "T:" text must
    // now be among its shown texts.
    for (const TsEntry &e : screenTexts) {
        for (const ScreenMaker &maker : everyScreen()) {
            if (maker.className != e.context)
                continue;
            QWidget *window = maker.make();
            window->show();
            if (maker.reveal)
                maker.reveal(window);
            settle();
            if (shownTexts(window).filter(e.translation, Qt::CaseSensitive).isEmpty())
                untranslated << e.context + ": " + e.source;
            deleteAllWindows();
        }
    }

    // The controller's error 1 as the home window shows it, and in the error history.
    errorSystem->buildErrorTable();
    reset_errori();
    errorSystem->resetState();
    // The title and description of error 1 come from the MainWindow entries added above.
    errorSystem->setErrorCode(1);
    QString message;
    {
        ModalWatch watch("ErrorMessage", [&](QWidget *d) {
            // The dialog's "label" holds the title, a newline and then the description.
            message = d->findChild<QLabel *>("label")->text();
            d->close();
        });
        errorSystem->displayError();
        QVERIFY(watch.seen());
    }
    // startsWith allows further text after the description.
    if (!message.startsWith("T:ERROR 1\nT:Description E1"))
        untranslated << "MainWindow: error 1 message " + message;
    for (const ScreenMaker &maker : everyScreen()) {
        if (maker.className != "ErrorState")
            continue;
        QWidget *window = maker.make();
        window->show();
        settle();
        // The ErrorState screen must show the translated description as well.
        if (windowsShowing("T:Description E1") == 0)
            untranslated << "ErrorState: Description E1";
        deleteAllWindows();
    }

    // The cleaning set-up's refusals, in the order of its checks.
    CustomCleaning *cleaning = new CustomCleaning(nullptr);
    cleaning->show();
    // All checks start out passing. Each pressStart call below makes exactly one of them fail, and
    // that check is restored before the next call.
    machineOpen = true;
    glassPresence = true;
    machineCloseOk = true;
    oringPresence = true;
    serialComunicationError = 0;
    displayError = false;
    // Presses start and looks for the translated refusal. It then closes every visible
    // ErrorMessage, so the next press starts without one.
    auto pressStart = [&](const char *text) {
        clickChild(cleaning, "start_work");
        settle();
        if (windowsShowing(QStringLiteral("T:") + text) == 0)
            untranslated << QStringLiteral("CustomCleaning: ") + text;
        for (QWidget *message : visibleWindowsOf("ErrorMessage"))
            message->close();
    };
    oringPresence = false;
    pressStart(refusals[0]);
    oringPresence = true;
    machineOpen = false;
    pressStart(refusals[1]);
    machineOpen = true;
    glassPresence = false;
    pressStart(refusals[2]);
    glassPresence = true;
    machineCloseOk = false;
    pressStart(refusals[3]);
    machineCloseOk = true;
    // Setting the serial error brings up the communication refusal.
    serialComunicationError = 6;
    pressStart(refusals[4]);
    serialComunicationError = 0;
    displayError = false;
    // A setCustomClean of -1, followed by waitResponseCmdEnd, brings up "Error 1"; the value is
    // set back to 1 afterwards.
    setCustomClean = -1;
    cleaning->waitResponseCmdEnd();
    settle();
    if (windowsShowing("T:Error 1") == 0)
        untranslated << "CustomCleaning: Error 1";
    setCustomClean = 1;
    deleteAllWindows();
    // English is restored before the final verification, so a failure does not leave prove_it
    // loaded.
    settings->language = "inglese_en";
    transLanguage->LoadLanguage("inglese_en");
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join("\n")));
}

QTEST_MAIN(TestLanguageFiles)
#include "tst_languagefiles.moc"
