#include "application.h"
#include "backlight.h"
#include "defaultsettings.h"
#include "errormanager.h"
#include "glasselement.h"
#include "glasselementslist.h"
#include "mainwindow.h"
#include "recipeelementlist.h"
#include "serialthreadcomunication.h"
#include "startup.h"
#include "targetroot.h"
#include "tcpthreadcommunication.h"
#include "translator.h"
#include "udpthreadcommunication.h"
#include "usersettings.h"
#include "vars.h"
#include "wificheck.h"
#include "workingtimer.h"

#include <sys/socket.h>

int main(int argc, char *argv[])
{
    initTargetRootFromEnvironment();
    prepareBacklight();

    // 1. application object. The screens are plain widgets: their windows are
    // raster surfaces, so no OpenGL is loaded for them.
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    Application a(argc, argv);

    // 2. banner
    printStartBanner();

    // 3. stores: the three recipe indexes (milling, cutting, whipping loaded in that order)
    initRecipeIndexes();
    // the glass store, its index loaded after the recipe indexes
    actualSelectedGlass = new GlassElement();
    glassList = new GlassElementsList();
    glassList->Load();

    // 4. version placeholder and serial number
    loadIdentity();

    // 5-7. USB stick and memory card
    mountRemovableMedia();

    // 8. one-shot script
    runOneShotScript();

    // 9. factory-preset restore marker
    restoreDefaultRecipesIfMarked();

    // 10. life counters, work folders
    machineLife->load();
    createWorkFolders();

    // The error table is filled before the link thread can report an error.
    ErrorDescriptionTranslate();
    errorSystem->resetState();
    errorSystem->buildErrorTable();

    // 11. access modes from the markers on the stick
    readAccessMarkers();

    // 12. 110 V text
    read110Voltage();

    // 13. backlight
    applyStartBrightness();

    // 14. start-up state
    clearStartupState();

    // 15. machine-state and command outcome flags
    prepareSharedState();

    // 16, 17. test record, defaults and the nine presets
    initWorkSettingsRecords();

    // 18. user settings and the active record, then the link thread (it adds its
    // samples to the active record, so that is set before it starts)
    applyUserSettings();
    SerialThreadComunication serialThread;
    serialThread.start();

    // 19. wireless probe
    WifiCheck::probeAtStartup(settings->isWifiSet() ? settings->getWifiEssid() : QString());

    // 20. remote threads: the command server and the discovery responder, each
    // handed a socket of its kind that it replaces with its own once the
    // wireless link is up
    TCPThreadCommunication tcpThread(4444, socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    tcpThread.start();
    UDPThreadCommunication udpThread(8888, socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    udpThread.start();

    // 21. speed table, colours, extra settings
    loadSmallConfiguration();

    // 22. fonts and the list of languages
    transLanguage->LoadAllFontDataBase();
    transLanguage->LoadInfoLang();

    // 23. mains setting
    const bool ok = readMainsSetting();

    // 24. mains command under serialFifoMutex (reports ok)
    SerialThreadComunication::queueMainsCommand(ok);

    // 25. software version
    readSoftwareVersion();

    // 26. home window
    MainWindow w(nullptr);
    w.setStyleSheet("background-color:#ffffff;");
    w.show();
    return a.exec();
}
