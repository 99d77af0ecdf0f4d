/*
 * Lets the operator pick whipping or cutting. Each choice points the global active settings
 * `actual` at that function's preset, reloads it and opens a parentless quick start that deletes
 * itself on close. The selector hides while the quick start is up and closes once that window is
 * destroyed, so the quick start's lifetime ends this screen too. The home label closes the screen
 * directly. Fonts are taken from the current language font and set again after each retranslation.
 */
#include "selectfunction.h"
#include "ui_selectfunction.h"

#include "quickstartliquid.h"
#include "translator.h"
#include "utils.h"
#include "vars.h"
#include "worksettings.h"

#include <QDebug>

SelectFunction::SelectFunction(QWidget *parent) : QWidget(parent), ui(new Ui_SelectFunction)
{
    ui->setupUi(this);
    connect(ui->whip_button, &ClickableLabel::clicked, this, &SelectFunction::whipping_clicked);
    connect(ui->whip_title, &ClickableLabel::clicked, this, &SelectFunction::whipping_clicked);
    connect(ui->cut_button, &ClickableLabel::clicked, this, &SelectFunction::cutting_clicked);
    connect(ui->cut_title, &ClickableLabel::clicked, this, &SelectFunction::cutting_clicked);
    changeColor(ui->whip_button);
    changeColor(ui->cut_button);
    changeColor(ui->return_home);
    changeFont();
}

SelectFunction::~SelectFunction()
{
    delete ui;
}

void SelectFunction::cutting_clicked()
{
    // The numbers are the quick start's function codes and must match the numbering openQuickStart
    // documents.
    choose(cutting_soft, 2);
}

void SelectFunction::whipping_clicked()
{
    choose(whipping_soft, 3);
}

// The chosen function always starts from its COARSE preset as stored in its file.
void SelectFunction::choose(WorkSettings *preset, int function)
{
    // The pointer is switched before the quick start is created, so anything reading `actual` from
    // then on gets this preset.
    actual = preset;
    actual->Load("");
    QWidget *quickStart = openQuickStart(function);
    hide();
    // Because this follows the quick start's deletion, leaving the quick start also closes this
    // hidden selector instead of showing it again.
    connect(quickStart, &QObject::destroyed, this, &SelectFunction::close_cut_whip);
}

// Opens the whipping and cutting quick start for the function (2 cutting,
// 3 whipping): no parent, deleted on close, shown.
QWidget *SelectFunction::openQuickStart(int function)
{
    QuickStartLiquid *quickStart = new QuickStartLiquid(nullptr);
    // With no parent nothing else frees it; deleting on close is what emits the destroyed signal
    // choose() waits for.
    quickStart->setAttribute(Qt::WA_DeleteOnClose);
    quickStart->setFunction(function, false, false);
    quickStart->show();
    return quickStart;
}

void SelectFunction::close_cut_whip()
{
    close();
}

void SelectFunction::on_return_home_clicked()
{
    close();
}

void SelectFunction::changeFont()
{
    // A copy of the language font, so the family follows the language while each label gets its
    // own size.
    QFont f = transLanguage->fontToApp;
    f.setPointSize(14);
    ui->cut_title->setFont(f);
    ui->whip_title->setFont(f);
    f.setPointSize(16);
    ui->return_home->setFont(f);
}

void SelectFunction::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        qDebug() << "  <<< SelectFunction CHANGE EVENT >>> ";
        qDebug() << " !! Vado a lanciare il reTranslate della SelectFunction !!! ";
        ui->retranslateUi(this);
        qDebug() << "vado ad applicare il font  : " << transLanguage->fontToApp.family() << "  ai singoli elementi";
        // Fonts are set again after retranslation because the new language may bring a different
        // font family.
        changeFont();
        qDebug() << " !! retranslate eseguita della SelectFunction !!! ";
    }
    QWidget::changeEvent(event);
}
