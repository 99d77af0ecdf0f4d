/*
 * Top-level settings menu. Each of the five tiles has a button and a title label, and both are
 * connected to the same slot. SERVICE and LANGUAGE open a new top-level window that is deleted on
 * close, hide this menu, and close it through closeWin when that window is destroyed. FILTER and
 * TUTORIAL open their window on top and leave the menu as it is. A language change retranslates
 * the form and applies the 18 pt title font again.
 */
#include "settingsform.h"
#include "ui_settingsform.h"

#include "filterchange.h"
#include "languagelist.h"
#include "settingsform_p2.h"
#include "translator.h"
#include "tutoriallist.h"
#include "utils.h"
#include "vars.h"

#include <QDebug>
#include <QEvent>

SettingsForm::SettingsForm(QWidget *parent) : QWidget(parent), ui(new Ui::SettingsForm)
{
    ui->setupUi(this);

    // Each tile's button and title go to one slot, so either one opens the same screen.
    connect(ui->home_button, &ClickableLabel::clicked, this, &SettingsForm::home_clicked);
    connect(ui->home_title, &ClickableLabel::clicked, this, &SettingsForm::home_clicked);
    connect(ui->service_button, &ClickableLabel::clicked, this, &SettingsForm::service_clicked);
    connect(ui->service_title, &ClickableLabel::clicked, this, &SettingsForm::service_clicked);
    connect(ui->filter_button, &ClickableLabel::clicked, this, &SettingsForm::filter_clicked);
    connect(ui->filter_title, &ClickableLabel::clicked, this, &SettingsForm::filter_clicked);
    connect(ui->tutorial_button, &ClickableLabel::clicked, this, &SettingsForm::tutorial_clicked);
    connect(ui->tutorial_title, &ClickableLabel::clicked, this, &SettingsForm::tutorial_clicked);
    connect(ui->lang_button, &ClickableLabel::clicked, this, &SettingsForm::language_clicked);
    connect(ui->lang_title, &ClickableLabel::clicked, this, &SettingsForm::language_clicked);

    // The casts give the initializer list a single element type.
    for (QWidget *w : {static_cast<QWidget *>(ui->home_button), static_cast<QWidget *>(ui->home_title),
                       static_cast<QWidget *>(ui->service_button), static_cast<QWidget *>(ui->service_title),
                       static_cast<QWidget *>(ui->filter_button), static_cast<QWidget *>(ui->filter_title),
                       static_cast<QWidget *>(ui->tutorial_button), static_cast<QWidget *>(ui->tutorial_title),
                       static_cast<QWidget *>(ui->lang_button), static_cast<QWidget *>(ui->lang_title)})
        changeColor(w);
    changeFont();
}

SettingsForm::~SettingsForm()
{
    delete ui;
}

void SettingsForm::changeFont()
{
    // A copy, so the 18 pt size does not change the shared application font.
    QFont f = transLanguage->fontToApp;
    f.setPointSize(18);
    for (QLabel *title : {ui->filter_title, ui->home_title, ui->lang_title, ui->service_title, ui->tutorial_title})
        title->setFont(f);
}

void SettingsForm::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange) {
        qDebug() << "  <<< SettingsForm CHANGE EVENT >>> ";
        qDebug() << " !! Vado a lanciare il reTranslate della SettingsForm !!! ";
        ui->retranslateUi(this);
        qDebug() << "vado ad applicare il font  : " << transLanguage->fontToApp.family() << "  ai singoli elementi";
        changeFont();
        qDebug() << " !! retranslate eseguita della SettingsForm !!! ";
    }
    QWidget::changeEvent(e);
}

void SettingsForm::home_clicked()
{
    close();
}

void SettingsForm::service_clicked()
{
    qDebug() << "SETTING FORM -> service pressed";
    // No parent, so it is a top-level window, and WA_DeleteOnClose frees it when it is closed.
    SettingsForm_P2 *list = new SettingsForm_P2(nullptr);
    list->setAttribute(Qt::WA_DeleteOnClose);
    list->show();
    // The menu is only hidden; when the service list is destroyed, closeWin closes the menu too,
    // so leaving the service list goes back past the menu.
    hide();
    connect(list, &QObject::destroyed, this, &SettingsForm::closeWin);
}

void SettingsForm::language_clicked()
{
    qDebug() << "SETTING FORM -> language change pressed";
    LanguageList *chooser = new LanguageList(nullptr, false);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    chooser->show();
    hide();
    // Same pattern as the service list: destroying the chooser closes the hidden menu.
    connect(chooser, &QObject::destroyed, this, &SettingsForm::closeWin);
}

void SettingsForm::filter_clicked()
{
    qDebug() << "SETTING FORM -> filter change pressed";
    FilterChange *filter = new FilterChange(nullptr, true);
    filter->setAttribute(Qt::WA_DeleteOnClose);
    // No destroyed link here, so closing the filter screen leaves the menu showing.
    filter->show();
}

void SettingsForm::tutorial_clicked()
{
    qDebug() << "SETTING FORM -> tutorial pressed";
    TutorialList *list = new TutorialList(nullptr);
    list->setAttribute(Qt::WA_DeleteOnClose);
    // Opens over the menu, which stays visible and is not closed afterwards.
    list->show();
}

void SettingsForm::closeWin()
{
    close();
}
