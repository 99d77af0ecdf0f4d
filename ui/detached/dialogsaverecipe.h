#ifndef DIALOGSAVERECIPE_H
#define DIALOGSAVERECIPE_H

#include <QDialog>
#include <QString>

class Ui_DialogSaveRecipe;

// Stores the active work settings `actual`: a preset in its own file, a recipe
// of a function in that function's recipe index, under the name entered with the
// on-screen keyboard. Chooses the dialog's message from the kind of record and
// runs it modally.
void DisplaySaveRecipe();

// The save-recipe dialog: the message, a name field for a recipe of a function,
// cancel and save. A name already in the function's index is warned about and
// overwritten; an empty name and a factory recipe's name are refused, the dialog
// staying open. Cancel leaves `actual` as it was.
class DialogSaveRecipe : public QDialog
{
    Q_OBJECT

public:
    explicit DialogSaveRecipe(QWidget *parent = nullptr);
    ~DialogSaveRecipe() override;

    void setDisplayMessage(QString text);
    void changeFont();

public slots:
    void on_pushButton_4_clicked();
    void on_pushButton_3_clicked();
    void openDisplayKeyboard();

protected:
    void changeEvent(QEvent *event) override;

private:
    // A factory recipe's name in the index of the record's function.
    bool isFactoryName(const QString &name) const;
    // Puts back the record's file name, type directory and factory mark.
    void restoreRecord();

    Ui_DialogSaveRecipe *ui;
    QString displayMessage;
    QString originalFileName;
    QString originalPath;
    bool originalDefault = false;
};

#endif // DIALOGSAVERECIPE_H
