#include "defaultsettings.h"
#include "errormanager.h"
#include "recipeelementlist.h"
#include "targetroot.h"
#include "translator.h"
#include "vars.h"
#include "workingtimer.h"

#include <QApplication>
#include <QDebug>
#include <QTime>
#include <QWidget>

int main(int argc, char *argv[])
{
    initTargetRootFromEnvironment();

    // 1. application object
    QApplication a(argc, argv);

    // 2. banner
    const char *b1 = "********************************************************************************************";
    const char *b2 = "*****                                                                                  *****";
    qDebug().noquote() << b1;
    qDebug().noquote() << b2;
    qDebug().noquote() << "*****                         AVVIO APPLICAZIONE!!!!!!                                 *****";
    qDebug().noquote() << b2;
    qDebug().noquote() << b1;
    qDebug().noquote() << QTime::currentTime().toString();
    qDebug().noquote() << b1;
    qDebug().noquote() << b1;

    // 3. stores: the three recipe indexes (milling, cutting, whipping loaded in that order)
    initRecipeIndexes();

    // 9. factory-preset restore marker
    restoreDefaultRecipesIfMarked();

    // 10. life counters
    machineLife->load();

    // The error table is filled before the link thread can report an error.
    ErrorDescriptionTranslate();
    errorSystem->resetState();
    errorSystem->buildErrorTable();

    // 16, 17. test record, defaults and the nine presets
    initWorkSettingsRecords();

    // 22. fonts and the list of languages
    transLanguage->LoadAllFontDataBase();
    transLanguage->LoadInfoLang();

    // 26. home window
    QWidget w;
    w.setStyleSheet("background-color:#ffffff;");
    w.resize(480, 272);
    w.show();
    return a.exec();
}
