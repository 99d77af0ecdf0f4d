// Screenshots of the emulsion editor with its panel open, the service
// work-cycle screen in the middle of a job, the recipe menu, the recipe list with
// its action panel and the save-recipe dialog, taken from a 480 x 272 X display
// (Xvfb) as the operator would see them. Under the offscreen platform the test
// runs itself again on an X server of its own; the pictures land in testOutputDir().

#include "clickablelabel.h"
#include "dialogsaverecipe.h"
#include "emulsionadvancedsettings.h"
#include "glasselement.h"
#include "modalwatch.h"
#include "recipe.h"
#include "recipeelementlist.h"
#include "recipeslist.h"
#include "runningservice.h"
#include "testroot.h"
#include "vars.h"
#include "worksettings.h"
#include "xvfbscreens.h"

#include <QTimer>
#include <QtTest>

namespace
{
const char *const SHOTS[] = {"xvfb_emulsion_editor_panel.png", "xvfb_runningservice_midjob.png",
                             "xvfb_recipe_menu.png",           "xvfb_recipes_list_panel.png",
                             "xvfb_save_recipe_dialog.png",    "xvfb_recipes_list.png",
                             "xvfb_emulsion_editor.png"};
const QColor BACKGROUND(234, 230, 202);
} // namespace

class TestDetachedScreenshots : public QObject
{
    Q_OBJECT

private slots:
    void screensUnderXvfb();

private:
    void takeScreens();
};

void TestDetachedScreenshots::screensUnderXvfb()
{
    if (onXDisplay()) {
        takeScreens();
        return;
    }
    QByteArray out;
    bool skipped = false;
    const bool passed = rerunUnderXvfb("TestDetachedScreenshots", "screensUnderXvfb", &out, &skipped);
    if (skipped)
        QSKIP("Xvfb is not installed");
    QVERIFY2(passed, out.constData());
    for (const char *name : SHOTS)
        QCOMPARE(QImage(testOutputDir() + "/" + name).size(), QSize(480, 272));
}

void TestDetachedScreenshots::takeScreens()
{
    TestRoot root;
    root.mkdir("/home/root/recipes");
    initRecipeIndexes();
    if (!actualSelectedGlass)
        actualSelectedGlass = new GlassElement();

    // A milling recipe of the operator's with four strokes.
    WorkSettings *w = add_new;
    w->resetSettings();
    w->path = "milling";
    w->filename = "Pesto genovese";
    w->setPortion(10);
    w->setPortionDimension(8);
    w->setMillingSteps(3, 4);
    w->setMillingPressionType(15);
    w->setMillingPressionIntensity(10);
    w->setEmulsionSteps(10, 3, 4, 15, 10, 0);
    w->setEmulsionSteps(20, 4, 5, 127, 10, 1);
    w->setEmulsionSteps(0, 2, 6, 0, 0, 2);
    w->setEmulsionSteps(50, 5, 3, 112, 10, 3);
    QVERIFY(w->Save(""));
    w->displayName = "Pesto genovese";
    actual = w;

    // editor: the second stroke open in the panel
    auto *editor = new emulsionadvancedsettings(nullptr);
    QCOMPARE(shootScreen(editor, SHOTS[6]).size(), QSize(480, 272));
    clickChild(editor, "step_2_cut_speed");
    const QImage editorShot = shootScreen(editor, SHOTS[0]);
    QCOMPARE(editorShot.size(), QSize(480, 272));
    delete editor;

    // service work-cycle screen: three steps above the product, seven milled
    working = false;
    usbMount = false;
    auto *service = new RunningService(nullptr);
    service->findChild<QTimer *>()->stop();
    working = true;
    service->workingStateCheck();
    for (uint8_t s = 1; s <= 10; ++s) {
        actualStep = s;
        millingOn = s > 3;
        service->workingStateCheck();
    }
    actualTemperature = 60;
    actualAbsorption = 40;
    service->workingStateCheck();
    const QImage midJob = shootScreen(service, SHOTS[1]);
    QCOMPARE(midJob.size(), QSize(480, 272));
    // a portion still in the glass is drawn in its colour, the background is the design's
    const QRgb portion = QImage(":/image/porzione_1px.png").pixel(50, 0);
    int portionRows = 0;
    for (int y = 97; y < 97 + 160; ++y)
        portionRows += midJob.pixel(105, y) == portion ? 1 : 0;
    // 70 drawn, 3 above the product, 12 milled
    QCOMPARE(portionRows, 70 - 3 - 12);
    QCOMPARE(QColor(midJob.pixel(300, 250)), BACKGROUND);
    delete service;
    working = false;
    millingOn = false;
    actualStep = 0;

    // recipe menu
    auto *menu = new Recipe(nullptr);
    const QImage menuShot = shootScreen(menu, SHOTS[2]);
    QCOMPARE(QColor(menuShot.pixel(240, 250)), BACKGROUND);
    delete menu;

    // recipe list with a recipe tapped
    for (const char *name : {"Aioli", "Bagna cauda", "Salsa verde"}) {
        WorkSettings r;
        r.path = "milling";
        r.filename = name;
        QVERIFY(r.Save(""));
    }
    QVERIFY(recipesMillingList->insertNewElementDefault("Ragu", ""));
    auto *list = new RecipesList(nullptr);
    list->setFunction(1);
    const QImage rows = shootScreen(list, SHOTS[5]);
    QCOMPARE(rows.size(), QSize(480, 272));
    clickChild(list, "step_2_label");
    const QImage listShot = shootScreen(list, SHOTS[3]);
    QCOMPARE(listShot.size(), QSize(480, 272));
    delete list;

    // save-recipe dialog for the stored recipe
    actual = add_new;
    add_new->filename = recipesMillingList->getId("Pesto genovese");
    add_new->displayName = "Pesto genovese";
    auto *dialog = new DialogSaveRecipe(nullptr);
    dialog->setDisplayMessage("Override custom recipe or save as new recipe.");
    const QImage dialogShot = shootScreen(dialog, SHOTS[4]);
    QCOMPARE(QColor(dialogShot.pixel(240, 5)), BACKGROUND);
    delete dialog;
    add_new->displayName.clear();
}

QTEST_MAIN(TestDetachedScreenshots)
#include "tst_detachedscreenshots.moc"
