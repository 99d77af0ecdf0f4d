/*
 * Lists the recipe names of one function (milling, cutting or whipping), ROWS at a time, and opens
 * an action panel for a tapped name. setFunction must come first; until then the rows stay empty.
 * Names come from the recipe index of memory_path, filtered by the search text into recipes, and
 * populateList shows them from idxList. A tap loads the recipe into the global actual record, and
 * the panel buttons edit, start or delete it.
 */
#include "recipeslist.h"
#include "ui_recipeslist.h"

#include "displaykeyboard.h"
#include "quickstart.h"
#include "quickstartliquid.h"
#include "recipeelementlist.h"
#include "translator.h"
#include "utils.h"
#include "vars.h"
#include "worksettings.h"

#include <QDebug>
#include <QEvent>

RecipesList::RecipesList(QWidget *parent) : QWidget(parent), ui(new Ui_RecipesList)
{
    ui->setupUi(this);
    ui->label_26->raise();
    ui->groupBox->raise();
    // label_26 covers the whole 480 by 272 screen beneath the panel, so a tap outside the panel
    // hides it.
    ui->label_26->setGeometry(0, 0, 480, 272);
    ui->groupBox->move(ui->groupBox->x(), ui->groupBox->y() - 272);
    ui->label_26->hide();
    ui->groupBox->hide();
    connect(ui->label_26, &ClickableLabel::clicked, this, &RecipesList::settingvaluehide_clicked);
    // no rows until the opener chooses the function
    populateList();
    changeFont();
}

RecipesList::~RecipesList()
{
    for (int row = 1; row <= ROWS; ++row)
        removeRollingObject(rowWidget(row, "_label"));
    promptListKeyboard.clear();
    delete ui;
}

RecipeElementList *RecipesList::index() const
{
    return recipeIndexOf(memory_path);
}

QStringList RecipesList::readNames() const
{
    RecipeElementList *list = index();
    // Without an index for memory_path, no names are shown.
    if (!list)
        return QStringList();
    QStringList names = list->getRecipesNameList();
    if (!recipeSearchStr.isEmpty())
        names = names.filter(recipeSearchStr, Qt::CaseInsensitive);
    return names;
}

ClickableLabel *RecipesList::rowWidget(int row, const char *suffix) const
{
    return findChild<ClickableLabel *>(QStringLiteral("step_%1%2").arg(row).arg(QLatin1String(suffix)));
}

void RecipesList::showTitle()
{
    if (memory_path == QLatin1String("milling"))
        ui->label->setText(tr("MILLING RECIPES"));
    else if (memory_path == QLatin1String("cutting"))
        ui->label->setText(tr("CUTTING RECIPES"));
    else if (memory_path == QLatin1String("whipping"))
        ui->label->setText(tr("WHIPPING RECIPES"));
}

void RecipesList::setFunction(int type)
{
    static const char *const paths[] = {"milling", "cutting", "whipping"};
    // Types 1, 2 and 3 stand for milling, cutting and whipping; any other value changes nothing.
    if (type < 1 || type > 3)
        return;
    memory_path = paths[type - 1];
    showTitle();
    recipes = readNames();
    // The keyboard suggests the function's recipe names.
    for (const QString &name : index()->getRecipesNameList())
        promptListKeyboard.push_back(name.toStdString());
    populateList();
}

void RecipesList::populateList()
{
    // 1., 2.
    for (int row = 1; row <= ROWS; ++row) {
        for (const char *suffix : {"", "_label", "_big"})
            disconnect(rowWidget(row, suffix), &ClickableLabel::clicked, nullptr, nullptr);
        rowWidget(row, "_label")->setText(QString());
        rowWidget(row, "_big")->hide();
        rowWidget(row, "")->hide();
    }
    // 3.
    RecipeElementList *list = index();
    // With idxList 4, row 1 shows recipes[4]; filling stops at the end of the list, and the
    // remaining rows stay hidden and blank.
    for (int i = idxList, row = 1; i < recipes.size() && row <= ROWS; ++i, ++row) {
        const QString &name = recipes.at(i);
        rowWidget(row, "_big")->setVisible(list && list->isDefault(name));
        rowWidget(row, "")->show();
        rowWidget(row, "_label")->setText(name);
        for (const char *suffix : {"", "_label", "_big"})
            connect(rowWidget(row, suffix), &ClickableLabel::clicked, this, &RecipesList::settingvalueshow_clicked);
    }
    // 4. long names scroll
    for (int row = 1; row <= ROWS; ++row) {
        removeRollingObject(rowWidget(row, "_label"));
        addRollingObject(rowWidget(row, "_label"), 18);
    }
}

void RecipesList::reloadList()
{
    if (index())
        recipes = readNames();
    populateList();
}

// ---- paging and search ----

void RecipesList::on_pushButton_2_clicked()
{
    // idxList goes no further than recipes.size() - ROWS, so the last name ends in the last row;
    // when all names fit, down does nothing.
    if (idxList < recipes.size() - ROWS) {
        ++idxList;
        populateList();
    }
}

void RecipesList::on_pushButton_3_clicked()
{
    if (idxList >= 1) {
        --idxList;
        populateList();
    }
}

void RecipesList::on_pushButton_8_clicked()
{
    const std::string text = openDisplayKey(recipeSearchStr);
    qDebug() << "RecipesList: ricerca" << QString::fromStdString(text);
    recipeSearchStr = QString::fromStdString(text);
    // The page goes back to the top, since the filtered list may be shorter than idxList.
    idxList = 0;
    reloadList();
}

// ---- a recipe and its panel ----

void RecipesList::settingvalueshow_clicked()
{
    const QString name = sender() ? sender()->objectName() : QString();
    int row = 0;
    // The row is found from the object name of the tapped widget, whichever of its three parts
    // sent the click.
    for (int n = 1; n <= ROWS; ++n)
        if (name.startsWith(QStringLiteral("step_%1").arg(n)))
            row = n;
    // With idxList 3 and row 2, the recipe is recipes[4].
    const int i = idxList + row - 1;
    if (row == 0 || i >= recipes.size())
        return;

    // The template record holds the tapped recipe from here on.
    actual = add_new;
    // The default flag comes from the row's "_big" mark, and the file name is the recipe's id in
    // the index.
    actual->defaultRecipe = !rowWidget(row, "_big")->isHidden();
    const QString recipe = recipes.at(i);
    if (RecipeElementList *list = index())
        actual->filename = list->getId(recipe);
    actual->displayName = recipe;
    actual->path = memory_path;
    actual->Load("");

    // Factory recipes are not deleted here.
    ui->pushButton_6->setEnabled(!actual->defaultRecipe);
    ui->label_26->show();
    ui->groupBox->show();
}

void RecipesList::settingvaluehide_clicked()
{
    ui->label_26->hide();
    ui->groupBox->hide();
}

QWidget *RecipesList::openSetUp(bool editing)
{
    QWidget *screen = nullptr;
    if (memory_path == QLatin1String("milling")) {
        screen = new quickstart(nullptr, 80);
    } else {
        auto *liquid = new QuickStartLiquid(nullptr);
        // Cutting is passed as 2 and whipping as 3, the same numbers setFunction uses.
        liquid->setFunction(memory_path == QLatin1String("cutting") ? 2 : 3, editing, false);
        screen = liquid;
    }
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->show();
    // The panel is hidden once the new screen is up; the screen is returned so a caller can watch
    // it close.
    settingvaluehide_clicked();
    return screen;
}

void RecipesList::on_pushButton_5_clicked()
{
    // The list is read again when the set-up screen closes.
    connect(openSetUp(true), &QObject::destroyed, this, &RecipesList::reloadList);
}

void RecipesList::on_pushButton_7_clicked()
{
    // Start reloads the recipe under memory_path with portion 0; unlike edit, the list is not read
    // again afterwards.
    actual->path = memory_path;
    actual->Load("");
    actual->setPortion(0);
    openSetUp(false);
}

void RecipesList::on_pushButton_6_clicked()
{
    // Only a dialog result of 1 goes on to delete.
    if (DisplayDialogMsg(tr("Delete selected Recipe?")) != 1)
        return;
    actual->Delete("");
    reloadList();
    settingvaluehide_clicked();
}

void RecipesList::on_pushButton_4_clicked()
{
    close();
}

// ---- texts and fonts ----

void RecipesList::changeFont()
{
    for (int row = 1; row <= ROWS; ++row)
        rowWidget(row, "_label")->setFont(transLanguage->fontToApp);
    ui->label_26->setFont(transLanguage->fontToApp);
}

void RecipesList::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        qDebug() << "  <<< RecipesList CHANGE EVENT >>> ";
        ui->retranslateUi(this);
        // The title and the names the list computes come back over the design texts.
        showTitle();
        populateList();
        changeFont();
    }
    QWidget::changeEvent(event);
}
