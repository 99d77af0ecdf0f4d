/*
 * Sets up the shared state that the program's screens read and lists one maker for each screen
 * class, so a test can build every screen and inspect it. prepareEveryScreen must run before any
 * maker: it fills the recipe indexes and work-settings records, makes sure a selected glass
 * exists, makes dodavadida_soft the active work settings and builds the error table. Most entries
 * come from the screen template, which passes only a null parent. The others pass the arguments
 * their constructor needs, and a few add a reveal step run on the shown widget.
 */
#include "everyscreen.h"

#include "anomalyworking.h"
#include "cleaning.h"
#include "cleaningsummary.h"
#include "customcleaning.h"
#include "customcleaningadvancedsettings.h"
#include "customcleaningrunning.h"
#include "defaultsettings.h"
#include "dialogmessage.h"
#include "dialogsaverecipe.h"
#include "displaykeyboard.h"
#include "emulsionadvancedsettings.h"
#include "energysettings.h"
#include "errormanager.h"
#include "errormessage.h"
#include "errorstate.h"
#include "filterchange.h"
#include "glasselement.h"
#include "homewindow.h"
#include "languagelist.h"
#include "mainline.h"
#include "mainwindow.h"
#include "manualhandling.h"
#include "modalwatch.h"
#include "moreinfo.h"
#include "quickstart.h"
#include "quickstartliquid.h"
#include "recipe.h"
#include "recipeelementlist.h"
#include "recipeslist.h"
#include "releaseblade.h"
#include "running.h"
#include "runningservice.h"
#include "runningsummary.h"
#include "screensaver.h"
#include "selectfunction.h"
#include "selectreleaseortree.h"
#include "sensorstate.h"
#include "settingdate.h"
#include "settingsform.h"
#include "settingsform_p2.h"
#include "settingsform_p3.h"
#include "settingsform_p4.h"
#include "settingsform_p5.h"
#include "speedadvancedsettings.h"
#include "speedclean.h"
#include "successdialog.h"
#include "systeminfo.h"
#include "treecleaning.h"
#include "tutoriallist.h"
#include "vars.h"
#include "waitresponsecmd.h"
#include "wifimanager.h"
#include "worksettings.h"

#include <QCoreApplication>

void prepareEveryScreen()
{
    initRecipeIndexes();
    initWorkSettingsRecords();
    // A glass is made only when none exists, so a second call keeps the one already selected.
    if (!actualSelectedGlass)
        actualSelectedGlass = new GlassElement();
    // Screens read `actual` while they are built, so this is the settings every maker sees unless
    // it switches them itself.
    actual = dodavadida_soft;
    errorSystem->buildErrorTable();
    ErrorDescriptionTranslate();
}

namespace
{
// The lambda captures nothing and casts to QWidget *, so every maker fits the one std::function
// type in ScreenMaker. It suits only classes that can be built from a parent pointer alone.
template <class T> ScreenMaker screen(const char *name)
{
    return {QString::fromLatin1(name), [] { return static_cast<QWidget *>(new T(nullptr)); }};
}
} // namespace

// Each call returns a fresh list, and each make() builds a new widget with no parent, which the
// caller then owns and must delete.
QList<ScreenMaker> everyScreen()
{
    return {
        {"MainWindow", [] { return static_cast<QWidget *>(makeHomeWindow(true)); }},
        screen<ManualHandling>("ManualHandling"),
        screen<AnomalyWorking>("AnomalyWorking"),
        screen<SelectFunction>("SelectFunction"),
        screen<running>("running"),
        {"RunningSummary", [] { return static_cast<QWidget *>(new RunningSummary(nullptr, 0, false)); }},
        {"quickstart", [] { return static_cast<QWidget *>(new quickstart(nullptr, 0)); }},
        screen<QuickStartLiquid>("QuickStartLiquid"),
        screen<speedadvancedsettings>("speedadvancedsettings"),
        {"ErrorMessage", [] { return static_cast<QWidget *>(new ErrorMessage(nullptr, QString(), true, false)); }},
        {"DialogMessage", [] { return static_cast<QWidget *>(new DialogMessage(nullptr, false)); }},
        screen<SuccessDialog>("SuccessDialog"),
        screen<DisplayKeyboard>("DisplayKeyboard"),
        {"LanguageList", [] { return static_cast<QWidget *>(new LanguageList(nullptr, false)); }},
        {"WaitResponseCmd", [] { return static_cast<QWidget *>(new WaitResponseCmd(nullptr, false)); }},
        screen<Cleaning>("Cleaning"),
        screen<CustomCleaning>("CustomCleaning"),
        {"CustomCleaningRunning",
         [] {
             // Title and subtitle are translated in the "CustomCleaning" context. The parentheses
             // are added around the translated word, so only the word itself is looked up.
             return static_cast<QWidget *>(new CustomCleaningRunning(
                 nullptr, 0, 28, 38, QCoreApplication::translate("CustomCleaning", "PULIZIA LAME"),
                 "(" + QCoreApplication::translate("CustomCleaning", "VELOCE") + ")"));
         }},
        {"CleaningSummary", [] { return static_cast<QWidget *>(new CleaningSummary(nullptr, 28)); }},
        screen<ReleaseBlade>("ReleaseBlade"),
        screen<SettingsForm>("SettingsForm"),
        screen<SettingsForm_P2>("SettingsForm_P2"),
        screen<ErrorState>("ErrorState"),
        {"FilterChange", [] { return static_cast<QWidget *>(new FilterChange(nullptr, true)); }},
        screen<SensorState>("SensorState"),
        screen<SystemInfo>("SystemInfo"),
        screen<MoreInfo>("MoreInfo"),
        {"SettingDate", [] { return static_cast<QWidget *>(new SettingDate(nullptr, false)); }},
        screen<mainline>("mainline"),
        {"ScreenSaver", [] { return static_cast<QWidget *>(new ScreenSaver(nullptr)); },
         [](QWidget *w) { QMetaObject::invokeMethod(w, "reduceBringhtness"); }},
        screen<TutorialList>("TutorialList"),
        screen<WiFiManager>("WiFiManager"),
        {"emulsionadvancedsettings",
         [] {
             // The editor names the function of a whipping or cutting record.
             WorkSettings *kept = actual;
             // The record's path is saved here so it can be put back once the editor is built.
             const QString path = whipping_soft->path;
             actual = whipping_soft;
             // The editor reads the active record while its constructor runs, so the path only has
             // to be "whipping" during that call.
             actual->path = "whipping";
             QWidget *w = new emulsionadvancedsettings(nullptr);
             // Path first, then the active pointer: both go back to what they were, and later
             // makers see the settings prepareEveryScreen left.
             actual->path = path;
             actual = kept;
             return w;
         },
         // Its header is on the step panel, which a touched step brings up.
         [](QWidget *w) { clickChild(w, "step_2"); }},
        screen<RunningService>("RunningService"),
        screen<Recipe>("Recipe"),
        screen<RecipesList>("RecipesList"),
        {"DialogSaveRecipe", [] { return static_cast<QWidget *>(new DialogSaveRecipe(nullptr)); },
         [](QWidget *w) {
             // Saving a factory recipe of a function asks for a new name.
             WorkSettings *kept = actual;
             // setDisplayMessage reads the active record, so add_new is made active and marked as
             // a factory recipe of "milling" just for that call. Afterwards `actual` is restored,
             // but add_new keeps the path and flag set here.
             actual = add_new;
             add_new->path = "milling";
             add_new->defaultRecipe = true;
             static_cast<DialogSaveRecipe *>(w)->setDisplayMessage(QObject::tr("Save recipe."));
             actual = kept;
         }},
        screen<SpeedClean>("SpeedClean"),
        screen<CustomCleaningAdvancedSettings>("CustomCleaningAdvancedSettings"),
        screen<TreeCleaning>("TreeCleaning"),
        screen<SelectReleaseOrTree>("SelectReleaseOrTree"),
        screen<SettingsForm_P3>("SettingsForm_P3"),
        screen<SettingsForm_P4>("SettingsForm_P4"),
        screen<SettingsForm_P5>("SettingsForm_P5"),
        screen<EnergySettings>("EnergySettings"),
    };
}
