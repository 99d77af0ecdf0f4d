/*
 * Saves the work settings in `actual` through a modal dialog that changes `actual`'s name fields
 * while it is open. DisplaySaveRecipe picks the message before setDisplayMessage runs, because
 * that call sets actual->filename to the recipe name. The constructor first stores the path, file
 * name and factory mark, so that cancel, a preset save or a failed save can put them back. The
 * keyboard slot writes the chosen name into actual->filename, and the save slot checks that name
 * and stores the record.
 */
#include "dialogsaverecipe.h"
#include "ui_dialogsaverecipe.h"

#include "displaykeyboard.h"
#include "recipeelementlist.h"
#include "translator.h"
#include "utils.h"
#include "vars.h"
#include "worksettings.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>

void DisplaySaveRecipe()
{
    auto *dialog = new DialogSaveRecipe(nullptr);
    QString message;
    // Checked in this order: a preset first, then a factory recipe, then a record that already has
    // a name.
    if (actual->path.isEmpty())
        message = QObject::tr("Override default setting.");
    else if (actual->defaultRecipe)
        message = QObject::tr("Save as new recipe.");
    else if (!actual->filename.isEmpty())
        message = QObject::tr("Override custom recipe or save as new recipe.");
    else
        message = QObject::tr("Save recipe.");
    dialog->setDisplayMessage(message);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->exec();
}

DialogSaveRecipe::DialogSaveRecipe(QWidget *parent) : QDialog(parent), ui(new Ui_DialogSaveRecipe)
{
    ui->setupUi(this);
    connect(ui->label_2, &ClickableLabel::clicked, this, &DialogSaveRecipe::openDisplayKeyboard);
    // Taken before setDisplayMessage renames the record, so these are the values that cancel
    // restores.
    originalPath = actual->path;
    originalFileName = actual->filename;
    originalDefault = actual->defaultRecipe;
    changeFont();
}

DialogSaveRecipe::~DialogSaveRecipe()
{
    delete ui;
}

bool DialogSaveRecipe::isFactoryName(const QString &name) const
{
    RecipeElementList *index = recipeIndexOf(actual->path);
    // A function with no recipe index has no factory names.
    return index && index->isDefault(name);
}

void DialogSaveRecipe::restoreRecord()
{
    actual->filename = originalFileName;
    actual->path = originalPath;
    actual->defaultRecipe = originalDefault;
}

void DialogSaveRecipe::setDisplayMessage(QString text)
{
    displayMessage = text;
    ui->label->setText(text);
    originalFileName = actual->filename;
    if (actual->path.isEmpty()) {
        // A preset is saved under its own name: no name field, nothing to tap.
        ui->lineEdit->hide();
        ui->label_2->hide();
        return;
    }
    if (actual->defaultRecipe)
        ui->lineEdit->setText(tr("Insert Name to Save as New"));
    else if (!actual->filename.isEmpty())
        ui->lineEdit->setText(actual->getRecipeName());
    else
        ui->lineEdit->setText(tr("Insert Name"));
    // From here on the record carries its name, which the store turns into its id.
    actual->filename = actual->getRecipeName();
}

void DialogSaveRecipe::openDisplayKeyboard()
{
    if (actual->path.isEmpty())
        return;
    // A recipe of the operator's starts from its name, a factory recipe from nothing.
    const QString initial = actual->defaultRecipe ? QString() : actual->filename;
    const QString text = QString::fromStdString(openDisplayKey(initial));
    // Lets pending events run after the keyboard closes, before the name is checked.
    QCoreApplication::processEvents();
    // An empty answer keeps the current name.
    if (text.isEmpty())
        return;
    if (isFactoryName(text)) {
        DisplayError(tr("Insert Name to Save as New"), QString(), true, true, false);
        return;
    }
    if (RecipeElementList *index = recipeIndexOf(actual->path)) {
        // A name already in the index only gets a warning; it is still taken and overwritten on
        // save.
        if (index->contains(text))
            DisplayError(tr("Warning there is a recipe with the same name. If you continue with saving, the recipe "
                            "will be overwritten."),
                         QString(), true, true, false);
    }
    ui->lineEdit->setText(text);
    actual->filename = text;
}

void DialogSaveRecipe::on_pushButton_4_clicked()
{
    // Set before the checks, so it stays true even when a name is refused and the dialog stays
    // open.
    SubWindowReturnStatus = true;
    if (actual->filename.isEmpty()) {
        DisplayError(tr("Il nome della ricetta deve essere di almeno un carattere"), QString(), true, true, false);
        return;
    }
    if (isFactoryName(actual->filename)) {
        DisplayError(tr("Insert Name to Save as New"), QString(), true, true, false);
        return;
    }
    const bool saved = actual->Save("");
    // A preset keeps its name; a record that was not saved stays as it was.
    if (originalPath.isEmpty() || !saved)
        restoreRecord();
    close();
    if (saved)
        DisplayDialogMsg(tr("Salvataggio eseguito con successo."), 0, true, QString(), QString(), QString());
}

void DialogSaveRecipe::on_pushButton_3_clicked()
{
    SubWindowReturnStatus = false;
    restoreRecord();
    close();
}

void DialogSaveRecipe::changeFont()
{
    ui->label->setFont(transLanguage->fontToApp);
    ui->label_2->setFont(transLanguage->fontToApp);
}

void DialogSaveRecipe::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        qDebug() << "  <<< DialogSaveRecipe CHANGE EVENT >>> ";
        ui->retranslateUi(this);
        // The message comes from setDisplayMessage, not from the design, so it is set again after
        // retranslateUi.
        ui->label->setText(displayMessage);
        changeFont();
    }
    QDialog::changeEvent(event);
}
