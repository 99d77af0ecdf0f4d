#ifndef RECIPE_H
#define RECIPE_H

#include <QWidget>

class Ui_Recipe;

// The recipe menu: ADD NEW and MEMORY, both leading to the whipping and cutting
// chooser, and HOME. Built and left, it rebuilds the factory values of the nine
// presets and reads the preset files again, so that the presets in memory are
// what is stored.
class Recipe : public QWidget
{
    Q_OBJECT

public:
    explicit Recipe(QWidget *parent = nullptr);
    ~Recipe() override;

    void changeFont();

public slots:
    void on_pushButton_4_clicked();
    void presettings_clicked();
    void memory_clicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    void reloadPresets();
    void registerBands();
    void openChooser();

    Ui_Recipe *ui;
};

#endif // RECIPE_H
