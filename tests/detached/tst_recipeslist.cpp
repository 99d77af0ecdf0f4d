// The recipe list over the real recipe indexes and files: paging and stars, the
// search, a tapped recipe loaded into the template record, edit and run on the
// set-up screens, MEMORIZE reached from the edit, and a confirmed delete.

#include "clickablelabel.h"
#include "glasselement.h"
#include "modalwatch.h"
#include "recipeelementlist.h"
#include "recipeslist.h"
#include "screenprobe.h"
#include "testroot.h"
#include "vars.h"
#include "worksettings.h"

#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>
#include <memory>

namespace
{

// Collects the names of the shown rows, top to bottom. A row counts as shown when its background
// label step_N is not hidden, so hidden rows are skipped and never appear as empty names. The name
// comes from step_N_label and is trimmed. Every row from 1 to ROWS is expected to have both
// labels.
QStringList rowNames(QWidget *list)
{
    QStringList names;
    for (int row = 1; row <= RecipesList::ROWS; ++row) {
        auto *background = list->findChild<ClickableLabel *>(QString("step_%1").arg(row));
        if (!background->isHidden())
            names << list->findChild<ClickableLabel *>(QString("step_%1_label").arg(row))->text().trimmed();
    }
    return names;
}

// Uses the same visibility test as rowNames, so the two lists line up entry by entry. A shown
// row's star is true when its step_N_big label is not hidden.
QList<bool> rowStars(QWidget *list)
{
    QList<bool> stars;
    for (int row = 1; row <= RecipesList::ROWS; ++row)
        if (!list->findChild<ClickableLabel *>(QString("step_%1").arg(row))->isHidden())
            stars << !list->findChild<ClickableLabel *>(QString("step_%1_big").arg(row))->isHidden();
    return stars;
}

// Uses isVisible rather than isHidden, so the panel also reads as closed while the list window
// itself is not shown.
bool panelOpen(QWidget *list)
{
    return list->findChild<QGroupBox *>("groupBox")->isVisible();
}

} // namespace

// Each test function gets its own root and freshly built recipe indexes. Recipes are created
// through WorkSettings and the indexes before the list opens, and the list reads them when
// setFunction runs in open.
class TestRecipesList : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void nineNamesPageDownThreeTimes();
    void shortListsDoNotPage_data();
    void shortListsDoNotPage();
    void unknownFunctionLeavesTheListEmpty();
    void suggestionsFollowTheList();
    void rowTapLoadsTheRecipeIntoTheTemplate_data();
    void rowTapLoadsTheRecipeIntoTheTemplate();
    void runOpensTheSetUpScreen_data();
    void runOpensTheSetUpScreen();
    void editReadsTheListAgainWhenTheSetUpCloses();
    void memorizeFromTheEditKeepsTheRecipeId();
    void confirmedDeleteRemovesTheRecipe_data();
    void confirmedDeleteRemovesTheRecipe();
    void searchShowsTheMatchingNames();
    void languageChangeKeepsTitleAndNames();

private:
    RecipesList *open(int function);
    void tap(QWidget *list, int row);
    // A user recipe saved in the function's directory; its id.
    QString addUserRecipe(const QString &path, const QString &name, uint8_t cut);
    // A factory recipe: index entry and "<id>.default.seq"; its id.
    QString addFactoryRecipe(const QString &path, const QString &name, uint8_t cut);
    // Types `text` on the next keyboard (cancels it when text is null).
    void typeOnKeyboard(const QString &text);

    std::unique_ptr<TestRoot> root;
    // A member rather than a local because the watch must outlive the click that opens the
    // keyboard. It is dropped in cleanup.
    std::unique_ptr<ModalWatch> keyboard;
};

// The selected glass is a shared global. It is created only while still null, so one instance
// serves every test function in the run.
void TestRecipesList::initTestCase()
{
    if (!actualSelectedGlass)
        actualSelectedGlass = new GlassElement();
}

void TestRecipesList::init()
{
    // the old root goes first: its end clears the target root
    root.reset();
    // The new root is built before initRecipeIndexes, so the indexes are loaded from this test's
    // empty recipes folder. The shared template add_new is then emptied, so a recipe tapped in an
    // earlier test cannot satisfy the checks of a later one.
    root = std::make_unique<TestRoot>();
    root->mkdir("/home/root/recipes");
    initRecipeIndexes();
    // Emptied here because suggestionsFollowTheList compares the exact contents of this list.
    promptListKeyboard.clear();
    reworkSet = false;
    add_new->resetSettings();
    add_new->filename.clear();
    add_new->displayName.clear();
    add_new->path.clear();
    add_new->defaultRecipe = false;
    // A preset that is not add_new, so the row-tap tests can prove that tapping switched actual
    // over to the template.
    actual = dodavadida_soft;
}

void TestRecipesList::cleanup()
{
    // Reset before the windows close, so the handler and the test data it captured are gone before
    // the next test function starts.
    keyboard.reset();
    closeAllWindows();
    deleteAllWindows();
}

RecipesList *TestRecipesList::open(int function)
{
    auto *list = new RecipesList(nullptr);
    list->setAttribute(Qt::WA_DeleteOnClose);
    // Called before show. Per the title checks, 1 is milling, 2 cutting and 3 whipping; any other
    // value gives an empty list.
    list->setFunction(function);
    list->show();
    return list;
}

void TestRecipesList::tap(QWidget *list, int row)
{
    // Rows are 1-based, matching the object names.
    clickChild(list, QString("step_%1_label").arg(row).toLatin1().constData());
}

QString TestRecipesList::addUserRecipe(const QString &path, const QString &name, uint8_t cut)
{
    // The cut value goes into both the milling and the emulsion steps, so tests can tell recipes
    // apart by CutSpeed. The returned filename is what the tests use as the recipe id, for example
    // to build "<id>.seq". An empty string means the save failed, and callers check for that.
    WorkSettings r;
    r.path = path;
    r.filename = name;
    r.setPortionDimension(6);
    r.setMillingSteps(cut, 3);
    r.setEmulsionSteps(10, cut, 4, 15, 10, 0);
    return r.Save("") ? r.filename : QString();
}

QString TestRecipesList::addFactoryRecipe(const QString &path, const QString &name, uint8_t cut)
{
    // Only the name is inserted into the index, as a default entry, and the index's default file
    // is saved. The sequence file is then written straight into the root under the id the index
    // gave the name. A failure at any step returns an empty string.
    RecipeElementList *index = recipeIndexOf(path);
    if (!index->insertNewElementDefault(name, "factory") || !index->SaveDefault())
        return QString();
    WorkSettings r;
    r.setPortionDimension(4);
    r.setMillingSteps(cut, 2);
    r.setEmulsionSteps(20, cut, 5, 127, 10, 0);
    const QString id = index->getId(name);
    return root->write("/home/root/recipes/" + path + "/" + id + ".default.seq", r.toFileBytes()) ? id : QString();
}

void TestRecipesList::typeOnKeyboard(const QString &text)
{
    // Any earlier watch is replaced. Only a null QString cancels; an empty but non-null string is
    // still confirmed with pushButton_5.
    keyboard = std::make_unique<ModalWatch>("DisplayKeyboard", [text](QWidget *k) {
        if (text.isNull()) {
            clickChild(k, "pushButton_4");
            return;
        }
        k->findChild<QTextEdit *>("textEdit")->setPlainText(text);
        clickChild(k, "pushButton_5");
    });
}

void TestRecipesList::nineNamesPageDownThreeTimes()
{
    // Six user and three factory recipes make nine names on a six-row page. Each page-down press
    // moves the window by one name, so the start index goes 1, 2, 3 and then stays at 3 (nine
    // minus six) on the fourth press.
    QStringList all;
    for (const char *name : {"Basil", "Carrot", "Dill", "Fennel", "Garlic", "Leek"})
        QVERIFY(!addUserRecipe("milling", name, 3).isEmpty());
    for (const char *name : {"Almond", "Hazelnut", "Walnut"})
        QVERIFY(!addFactoryRecipe("milling", name, 4).isEmpty());
    // The expected order is taken from the index itself, so the test does not assume any sort
    // order.
    all = recipesMillingList->getRecipesNameList();
    QCOMPARE(all.size(), 9);

    RecipesList *list = open(1);
    QCOMPARE(list->findChild<QLabel *>("label")->text(), QString("MILLING RECIPES"));
    QCOMPARE(rowNames(list), all.mid(0, 6));
    for (int page = 1; page <= 4; ++page) {
        clickChild(list, "pushButton_2");
        QCOMPARE(rowNames(list), all.mid(qMin(page, 3), 6));
    }
    // factory recipes carry their star in whatever row they land
    QList<bool> stars;
    // At start index 3, the shown rows are all.mid(3, 6). Their stars must match isDefault in the
    // index.
    for (const QString &name : all.mid(3, 6))
        stars << recipesMillingList->isDefault(name);
    QCOMPARE(rowStars(list), stars);
    // Requires the page to mix both kinds, so shown and hidden stars are each checked.
    QVERIFY(stars.contains(true) && stars.contains(false));
    // Page up from start index 3 gives 2, 1, 0, then 0 again; the last press checks that the top
    // is clamped.
    for (int page = 2; page >= -1; --page) {
        clickChild(list, "pushButton_3");
        QCOMPARE(rowNames(list), all.mid(qMax(page, 0), 6));
    }
}

void TestRecipesList::shortListsDoNotPage_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("none") << 0;
    QTest::newRow("four") << 4;
    QTest::newRow("six") << 6;
}

// With 0, 4 or 6 recipes, everything fits on one six-row page, so page down and page up must both
// leave the rows unchanged. Six is the case where the page is exactly full.
void TestRecipesList::shortListsDoNotPage()
{
    QFETCH(int, count);
    for (int i = 0; i < count; ++i)
        QVERIFY(!addUserRecipe("cutting", QString("Cut %1").arg(i), 2).isEmpty());
    RecipesList *list = open(2);
    QCOMPARE(list->findChild<QLabel *>("label")->text(), QString("CUTTING RECIPES"));
    const QStringList shown = rowNames(list);
    QCOMPARE(shown.size(), count);
    clickChild(list, "pushButton_2");
    QCOMPARE(rowNames(list), shown);
    clickChild(list, "pushButton_3");
    QCOMPARE(rowNames(list), shown);
}

void TestRecipesList::unknownFunctionLeavesTheListEmpty()
{
    QVERIFY(!addUserRecipe("milling", "Pesto", 3).isEmpty());
    RecipesList *list = open(7);
    QCOMPARE(list->findChild<QLabel *>("label")->text(), QString("MILLING"));
    QVERIFY(rowNames(list).isEmpty());
    QVERIFY(promptListKeyboard.empty());
}

void TestRecipesList::suggestionsFollowTheList()
{
    QVERIFY(!addUserRecipe("whipping", "Chantilly", 3).isEmpty());
    QVERIFY(!addFactoryRecipe("whipping", "Meringue", 2).isEmpty());
    QPointer<RecipesList> list = open(3);
    QCOMPARE(list->findChild<QLabel *>("label")->text(), QString("WHIPPING RECIPES"));
    QCOMPARE(promptListKeyboard, (std::vector<std::string>{"Chantilly", "Meringue"}));
    list->setFunction(3);
    QCOMPARE(promptListKeyboard.size(), size_t(4));
    clickChild(list, "pushButton_4");
    // Runs the deletion posted by WA_DeleteOnClose, so the QPointer reads null at the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(list.isNull());
    QVERIFY(promptListKeyboard.empty());
}

void TestRecipesList::rowTapLoadsTheRecipeIntoTheTemplate_data()
{
    QTest::addColumn<bool>("factory");
    QTest::newRow("user recipe") << false;
    QTest::newRow("factory recipe") << true;
}

void TestRecipesList::rowTapLoadsTheRecipeIntoTheTemplate()
{
    QFETCH(bool, factory);
    const QString userId = addUserRecipe("cutting", "Julienne", 5);
    const QString factoryId = addFactoryRecipe("cutting", "Brunoise", 6);
    RecipesList *list = open(2);
    QCOMPARE(rowNames(list), (QStringList{"Brunoise", "Julienne"}));
    tap(list, factory ? 1 : 2);

    QCOMPARE(actual.get(), add_new);
    QCOMPARE(actual->filename, factory ? factoryId : userId);
    QCOMPARE(actual->displayName, QString(factory ? "Brunoise" : "Julienne"));
    QCOMPARE(actual->path, QString("cutting"));
    QCOMPARE(actual->defaultRecipe, factory);
    QCOMPARE(int(actual->getMillingSteps(0).CutSpeed), factory ? 6 : 5);
    QVERIFY(panelOpen(list));
    QCOMPARE(list->findChild<QPushButton *>("pushButton_6")->isEnabled(), !factory);
    clickChild(list, "label_26");
    QVERIFY(!panelOpen(list));
}

void TestRecipesList::runOpensTheSetUpScreen_data()
{
    QTest::addColumn<int>("function");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("screen");
    QTest::newRow("milling") << 1 << "milling"
                             << "quickstart";
    QTest::newRow("cutting") << 2 << "cutting"
                             << "QuickStartLiquid";
    QTest::newRow("whipping") << 3 << "whipping"
                              << "QuickStartLiquid";
}

void TestRecipesList::runOpensTheSetUpScreen()
{
    QFETCH(int, function);
    QFETCH(QString, path);
    QFETCH(QString, screen);
    QVERIFY(!addUserRecipe(path, "Mine", 7).isEmpty());
    RecipesList *list = open(function);
    tap(list, 1);
    add_new->setPortion(9);
    clickChild(list, "pushButton_7");
    QCOMPARE(visibleWindowsOf(screen.toLatin1().constData()).size(), 1);
    QVERIFY(!panelOpen(list));
    QVERIFY(list->isVisible());
    // the tapped recipe is the record of the set-up screen, with no portions
    QCOMPARE(actual.get(), add_new);
    QCOMPARE(actual->displayName, QString("Mine"));
    QCOMPARE(int(actual->getPortion()), 0);
    QCOMPARE(int(actual->getEmulsionSteps(0).CutSpeed), 7);
}

void TestRecipesList::editReadsTheListAgainWhenTheSetUpCloses()
{
    QVERIFY(!addUserRecipe("milling", "Pesto", 3).isEmpty());
    RecipesList *list = open(1);
    tap(list, 1);
    clickChild(list, "pushButton_5");
    const QList<QWidget *> setUp = visibleWindowsOf("quickstart");
    QCOMPARE(setUp.size(), 1);
    QCOMPARE(actual->displayName, QString("Pesto"));
    QVERIFY(!addUserRecipe("milling", "Aioli", 2).isEmpty());
    QCOMPARE(rowNames(list), QStringList{"Pesto"});
    setUp.first()->close();
    QTRY_COMPARE(rowNames(list), (QStringList{"Aioli", "Pesto"}));
}

void TestRecipesList::memorizeFromTheEditKeepsTheRecipeId()
{
    const QString id = addUserRecipe("milling", "Pesto", 3);
    RecipesList *list = open(1);
    tap(list, 1);
    clickChild(list, "pushButton_5");
    QWidget *setUp = visibleWindowsOf("quickstart").value(0);
    QVERIFY(setUp);
    clickChild(setUp, "adv_settings");
    QWidget *milling = visibleWindowsOf("speedadvancedsettings").value(0);
    QVERIFY(milling);
    clickChild(milling, "weight_plus");
    clickChild(milling, "save");
    QCOMPARE(actual->filename, id);
    QCOMPARE(recipesMillingList->getRecipesNameList(), QList<QString>{"Pesto"});
    WorkSettings back;
    back.path = "milling";
    back.filename = id;
    QVERIFY(back.Load(""));
    QCOMPARE(int(back.getPortionDimension()), 8);
}

void TestRecipesList::confirmedDeleteRemovesTheRecipe_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestRecipesList::confirmedDeleteRemovesTheRecipe()
{
    QFETCH(bool, yes);
    QVERIFY(!addUserRecipe("whipping", "Chantilly", 3).isEmpty());
    const QString id = addUserRecipe("whipping", "Sabayon", 4);
    const QString file = "/home/root/recipes/whipping/" + id + ".seq";
    QVERIFY(root->exists(file));
    RecipesList *list = open(3);
    tap(list, 2);
    QString question;
    ModalWatch watch("DialogMessage", [&question, yes](QWidget *d) {
        question = d->findChild<QLabel *>("label")->text();
        clickChild(d, yes ? "pushButton_4" : "pushButton_3");
    });
    clickChild(list, "pushButton_6");
    QCOMPARE(question, QString("Delete selected Recipe?"));
    QCOMPARE(root->exists(file), !yes);
    QCOMPARE(panelOpen(list), !yes);
    QCOMPARE(rowNames(list), yes ? QStringList{"Chantilly"} : (QStringList{"Chantilly", "Sabayon"}));
    // the deletion is in the journal of the index file
    RecipeElementList stored("whipping");
    QVERIFY(stored.Load());
    const std::vector<quint32> deleted = stored.getAllDeleteRecipe(0);
    QCOMPARE(deleted.size(), size_t(yes ? 1 : 0));
    if (yes)
        QCOMPARE(QString::number(deleted.front()), id);
}

void TestRecipesList::searchShowsTheMatchingNames()
{
    for (const char *name : {"Pesto", "pesto rosso", "Salsa verde", "Aioli", "Tapenade", "Hummus", "Guacamole"})
        QVERIFY(!addUserRecipe("milling", name, 3).isEmpty());
    const QStringList all = recipesMillingList->getRecipesNameList();
    RecipesList *list = open(1);
    clickChild(list, "pushButton_2");
    QCOMPARE(rowNames(list), all.mid(1, 6));

    typeOnKeyboard("PESTO");
    clickChild(list, "pushButton_8");
    QVERIFY(keyboard->seen());
    QCOMPARE(rowNames(list), (QStringList{"Pesto", "pesto rosso"}));

    // the filter stays through a reload, and the keyboard starts from it
    QString initial;
    // This watch records the text the keyboard opens with and then cancels. The cancel must bring
    // back the full list from the top.
    keyboard = std::make_unique<ModalWatch>("DisplayKeyboard", [&initial](QWidget *k) {
        initial = k->findChild<QTextEdit *>("textEdit")->toPlainText();
        clickChild(k, "pushButton_4");
    });
    list->reloadList();
    QCOMPARE(rowNames(list), (QStringList{"Pesto", "pesto rosso"}));
    clickChild(list, "pushButton_8");
    QCOMPARE(initial, QString("PESTO"));
    // a cancelled search shows all again, from the top
    QCOMPARE(rowNames(list), all.mid(0, 6));

    // A search that matches nothing leaves no rows shown.
    typeOnKeyboard("zzz");
    clickChild(list, "pushButton_8");
    QVERIFY(rowNames(list).isEmpty());
}

void TestRecipesList::languageChangeKeepsTitleAndNames()
{
    QVERIFY(!addUserRecipe("cutting", "Julienne", 5).isEmpty());
    RecipesList *list = open(2);
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(list, &change);
    QCOMPARE(list->findChild<QLabel *>("label")->text(), QString("CUTTING RECIPES"));
    QCOMPARE(rowNames(list), QStringList{"Julienne"});
}

QTEST_MAIN(TestRecipesList)
#include "tst_recipeslist.moc"
