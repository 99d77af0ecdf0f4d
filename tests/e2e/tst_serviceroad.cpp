// The service road with the real program: build/operator-panel beside
// build/controller-sim under a fresh target root on an X server of the test's
// own. The test touches the screen where the forms put the tiles and rows, and
// checks from the outside what the settings menu's service functions do: the
// firmware the simulator's bootloader took, the version stored afterwards, and
// the files a factory reset leaves.

#include "accesscodes.h"
#include "defaultsettings.h"
#include "heximage.h"
#include "languagelist.h"
#include "panelroad.h"
#include "storedfiles.h"
#include "successdialog.h"
#include "testroot.h"
#include "usersettings.h"
#include "utils.h"
#include "vars.h"
#include "worksettings.h"

#include <QtTest>
#include <functional>

class TestServiceRoad : public PanelRoad
{
    Q_OBJECT
public:
    TestServiceRoad() : PanelRoad("serviceroad") {}

private slots:
    void firmwareUpdateThenFactoryReset();
    void builderDiagnostics();

private:
    // Seeds the root with what a machine in use holds and starts the program.
    void startMachine();
};

void TestServiceRoad::startMachine()
{
    // A machine in use: preferences, a wireless configuration, an own P1, a
    // firmware image on the stick (two records before D000).
    QVERIFY(root->mkdir("/dev/sda1"));
    QVERIFY(root->write("/dev/sda1/fw-main-update.hex", hexImage(5)));
    QVERIFY(root->mkdir("/home/root/recipes"));
    settings->startPage = 0;
    settings->save();
    QVERIFY(root->write("/home/root/wifi.conf", "network={\n\tssid=\"Lab\"\n\tkey_mgmt=NONE\n}"));
    initMillingDefaultSettings();
    dodavadida_soft->setPortionDimension(12);
    QVERIFY(dodavadida_soft->Save(""));

    startPanel();
}

void TestServiceRoad::firmwareUpdateThenFactoryReset()
{
    startMachine();
    const std::map<QString, QByteArray> before = storedFiles(*root);

    // ---- SETTINGS -> SERVICE -> FIRMWARE UPDATE ----
    QVERIFY(sim->ok("set version 4.3.1"));
    sim->clearLog();
    touch("mainwindow", "settings_button");
    saveScreen("menu");
    touch("settingsform", "service_button");
    saveScreen("list");
    touch("settingsform_p2", "step_2");
    SuccessDialog success(nullptr);
    const QImage successLook = lookOf(success);
    QVERIFY2(waitFor([&] { return shows(successLook, 0.02); }, 90000), "no SUCCESS");
    saveScreen("update-success");
    const QStringList records = sentRecords(hexImage(5));
    QCOMPARE(sim->received(0x30), QStringList{"f33030fc"});
    QStringList taken;
    qint64 lastRecord = 0;
    for (const SimProcess::LogLine &l : sim->log())
        if (l.kind == "BL") {
            taken << l.text.toUpper();
            lastRecord = l.ms;
        }
    QCOMPARE(taken, records);
    // The home window asks for the new version and stores it.
    QVERIFY(sim->waitForReceived("f37676fc", 1, 15000));
    QVERIFY(waitFor([&] { return root->read("/home/root/version").contains("FW: 4.03.01"); }, 15000));
    for (const SimProcess::LogLine &l : sim->log())
        if (l.kind == "RX" && l.text == "f37676fc")
            QVERIFY(l.ms >= lastRecord);
    QVERIFY(waitFor([&] { return !shows(successLook, 0.02); }, 15000)); // it goes after 5 s
    touch("settingsform_p2", "pushButton_4");
    QVERIFY2(differingShare(settledScreen(), home) < 0.03, "not back on the home window");

    // ---- SETTINGS -> SERVICE -> FACTORY RESET -> yes ----
    touch("mainwindow", "settings_button");
    touch("settingsform", "service_button");
    touch("settingsform_p2", "step_3");
    saveScreen("reset-question");
    touch("dialogmessage", "pushButton_4");
    settings->load(); // the chooser as the program draws it for this root
    LanguageList chooser(nullptr, true);
    const QImage chooserLook = lookOf(chooser);
    QVERIFY2(waitFor([&] { return shows(chooserLook, 0.02); }, 15000), "no first-start language chooser");
    saveScreen("reset-chooser");
    QVERIFY(!root->exists("/home/root/user_settings"));
    QVERIFY(!root->exists("/home/root/wifi.conf"));
    for (const char *name : {"milling_soft", "milling_medium", "milling_hard", "cutting_soft", "cutting_medium",
                             "cutting_hard", "whipping_soft", "whipping_medium", "whipping_hard"}) {
        WorkSettings factory;
        factory.filename = name;
        QVERIFY(rebuildPreset(&factory));
        QCOMPARE(root->read(QString("/home/root/recipes/%1_default.seq").arg(name)), factory.toFileBytes());
    }
    QVERIFY(root->read("/home/root/recipes/milling_soft_default.seq") !=
            before.at("/recipes/milling_soft_default.seq"));
    for (const char *kept : {"/rete_setting", "/working"})
        if (before.count(kept))
            QCOMPARE(root->read(QString("/home/root") + kept), before.at(kept));

    // The first start again: language, then mains, then the home window.
    touch("languagelist", "pushButton_4");
    QVERIFY(waitFor([&] { return root->exists("/home/root/user_settings"); }, 5000));
    touch("mainline", "pushButton_5");
    QVERIFY2(waitFor([&] { return differingShare(grabScreen(), home) < 0.03; }, 10000),
             "not back on the home window after the reset");
    QVERIFY(panel->isRunning());
}

// With the builder's marker on the stick: the error history and the counters
// saved to the stick, the clock set, and a tutorial played from the card.
void TestServiceRoad::builderDiagnostics()
{
    QVERIFY(root->mkdir("/dev/sda1"));
    QVERIFY(root->write("/dev/sda1/builder", ACCESS_CODE_BUILDER "\n"));
    QVERIFY(root->mkdir("/home/root/recipes"));
    QVERIFY(root->mkdir("/dev/mmcblk0p1/tutorials/inglese_en")); // the memory card
    for (const char *name : {"Assembly", "Clean"})
        QVERIFY(QFile::copy(":/icon/cutclean.gif",
                            root->path(QString("/dev/mmcblk0p1/tutorials/inglese_en/%1.gif").arg(name))));
    QVERIFY(root->write("/dev/rtc", "0"));
    startPanel();
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    auto confirmMessage = [this] { touch("errormessage", "pushButton_4"); };

    // ERROR STATE -> save
    touch("mainwindow", "settings_button");
    touch("settingsform", "service_button");
    touch("settingsform_p2", "step_2");
    saveScreen("errorstate");
    touch("errorstate", "saveToCSV");
    const QString errors = "/dev/sda1/error_details_" + today + ".csv";
    QVERIFY2(waitFor([&] { return root->exists(errors); }, 10000), "no error export on the stick");
    QVERIFY(root->read(errors).startsWith("SN: "));
    QVERIFY(root->read(errors).contains("\nError Dettails\n"));
    confirmMessage();
    touch("errorstate", "undo");

    // INFO -> "..." -> save
    touch("settingsform_p2", "step_1");
    saveScreen("systeminfo");
    touch("systeminfo", "pushButton_6");
    saveScreen("moreinfo");
    touch("moreinfo", "info_save");
    const QString counters = "/dev/sda1/system_state_" + today + ".csv";
    QVERIFY2(waitFor([&] { return root->exists(counters); }, 10000), "no counters export on the stick");
    QVERIFY(root->read(counters).contains("SYSTEM STATE\nName;Info\nWORKING TIME BLADE MOTOR : ;"));
    QVERIFY(root->read(counters).contains("REVISION COUNTER: ;")); // the service rows
    confirmMessage();
    touch("moreinfo", "close_button");
    touch("systeminfo", "pushButton_5");

    // SET DATE (four downs) -> year plus -> leave -> yes
    for (int i = 0; i < 4; ++i)
        touch("settingsform_p2", "pushButton_2");
    touch("settingsform_p2", "step_3");
    saveScreen("settingdate");
    const int year = QDate::currentDate().year();
    touch("settingdate", "year_plus");
    touch("settingdate", "pushButton_4");
    touch("dialogmessage", "pushButton_4");
    QVERIFY2(waitFor([&] { return root->read("/dev/rtc").toLongLong() > 300 * 86400; }, 5000),
             "the clock kept its date");
    unsigned char day, month, hour, minute;
    unsigned short clockYear;
    QVERIFY(readToRtc(&day, &month, &clockYear, &hour, &minute));
    QCOMPARE(int(clockYear) + 1900, year < 2099 ? year + 1 : year);
    touch("settingsform_p2", "pushButton_4");
    QVERIFY2(differingShare(settledScreen(), home) < 0.03, "not back on the home window");

    // TUTORIAL -> two touches -> exit
    touch("mainwindow", "settings_button");
    touch("settingsform", "tutorial_button");
    const QImage list = settledScreen();
    saveScreen("tutoriallist");
    touch("tutoriallist", "step_1");
    touch("tutoriallist", "step_1");
    QVERIFY2(differingShare(grabScreen(), list) > 0.3, "no player");
    saveScreen("tutorial");
    touch("tutorial", "label_2");
    QVERIFY2(differingShare(settledScreen(), list) < 0.03, "the player did not close");
    QVERIFY(panel->isRunning());
}

int main(int argc, char *argv[])
{
    return PanelRoad::exec(argc, argv, [] { return new TestServiceRoad; });
}

#include "tst_serviceroad.moc"
