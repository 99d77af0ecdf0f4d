/*
 * Recipe menu: each tile and its caption open a top-level function chooser, and the home button
 * reloads the nine presets before closing. Reloading runs the three default-setting builders first
 * and then loads each preset record.
 */
#include "recipe.h"
#include "ui_recipe.h"

#include "defaultsettings.h"
#include "selectfunction.h"
#include "translator.h"
#include "utils.h"
#include "vars.h"
#include "worksettings.h"

#include <QDebug>
#include <QEvent>

Recipe::Recipe(QWidget *parent) : QWidget(parent), ui(new Ui_Recipe)
{
    ui->setupUi(this);
    // Both tile pictures are shrunk to fit 80 by 80, keeping their aspect ratio.
    for (QLabel *tile : {static_cast<QLabel *>(ui->label_2), static_cast<QLabel *>(ui->label_3)})
        tile->setPixmap(tile->pixmap(Qt::ReturnByValue).scaled(80, 80, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // The picture and the caption of a tile call the same slot.
    connect(ui->label_2, &ClickableLabel::clicked, this, &Recipe::presettings_clicked);
    connect(ui->label_10, &ClickableLabel::clicked, this, &Recipe::presettings_clicked);
    connect(ui->label_3, &ClickableLabel::clicked, this, &Recipe::memory_clicked);
    connect(ui->label_12, &ClickableLabel::clicked, this, &Recipe::memory_clicked);
    registerBands();
    reloadPresets();
    changeFont();
}

Recipe::~Recipe()
{
    // The caption bands are removed while the labels still exist.
    removeRollingObject(ui->label_10);
    removeRollingObject(ui->label_12);
    delete ui;
}

void Recipe::registerBands()
{
    addRollingObject(ui->label_10, 10);
    addRollingObject(ui->label_12, 10);
}

void Recipe::reloadPresets()
{
    // The builders run before any Load, so each preset gets its factory values before its record
    // is read.
    initCuttingDefaultSettings();
    initWhippingDefaultSettings();
    initMillingDefaultSettings();
    for (WorkSettings *preset : {dodavadida_soft, whipping_soft, cutting_soft, dodavadida_medium, whipping_medium,
                                 cutting_medium, dodavadida_hard, whipping_hard, cutting_hard})
        preset->Load("");
}

void Recipe::openChooser()
{
    // The chooser has no parent and deletes itself when closed, so this menu does not own it.
    auto *chooser = new SelectFunction(nullptr);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    chooser->show();
}

void Recipe::presettings_clicked()
{
    openChooser();
}

void Recipe::memory_clicked()
{
    openChooser();
}

void Recipe::on_pushButton_4_clicked()
{
    reloadPresets();
    close();
}

void Recipe::changeFont()
{
    for (QWidget *w : {static_cast<QWidget *>(ui->label_10), static_cast<QWidget *>(ui->label_12),
                       static_cast<QWidget *>(ui->label)})
        w->setFont(transLanguage->fontToApp);
}

void Recipe::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        qDebug() << "  <<< Recipe CHANGE EVENT >>> ";
        // The bands come off before retranslateUi changes the captions and are registered again
        // afterwards with the same value.
        removeRollingObject(ui->label_10);
        removeRollingObject(ui->label_12);
        ui->retranslateUi(this);
        registerBands();
        changeFont();
    }
    QWidget::changeEvent(event);
}
