#ifndef RECIPESLIST_H
#define RECIPESLIST_H

#include <QStringList>
#include <QWidget>

class ClickableLabel;
class RecipeElementList;
class Ui_RecipesList;

// The stored recipes of one function (milling, cutting, whipping), six names at a
// time, factory recipes marked with a star. A tapped recipe is loaded into the
// template record `add_new`, which becomes the active work settings, and a panel
// offers to edit it or run it on the function's set-up screen, or to delete it.
// The search button shows only the names that hold a text.
class RecipesList : public QWidget
{
    Q_OBJECT

public:
    static constexpr int ROWS = 6;

    explicit RecipesList(QWidget *parent = nullptr);
    ~RecipesList() override;

    // 1 milling, 2 cutting, 3 whipping; any other value changes nothing.
    void setFunction(int type);
    void populateList();
    void changeFont();

public slots:
    void on_pushButton_4_clicked();
    void on_pushButton_2_clicked();
    void on_pushButton_3_clicked();
    void settingvalueshow_clicked();
    void settingvaluehide_clicked();
    void on_pushButton_6_clicked();
    void on_pushButton_5_clicked();
    void on_pushButton_7_clicked();
    void reloadList();
    void on_pushButton_8_clicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    // The recipe index of the listed function, or none before setFunction.
    RecipeElementList *index() const;
    // The index's names that hold the search text (all without one).
    QStringList readNames() const;
    ClickableLabel *rowWidget(int row, const char *suffix) const;
    QWidget *openSetUp(bool editing);
    void showTitle();

    Ui_RecipesList *ui;
    QString memory_path;
    QStringList recipes;
    int idxList = 0;
    QString recipeSearchStr;
};

#endif // RECIPESLIST_H
