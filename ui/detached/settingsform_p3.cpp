/*
 * Settings page with three entries, system information, date and time, and energy, each opened by
 * tapping its picture or its caption. Entries open as parentless windows over this page and leave
 * it open. The arrows replace the page with P2 or P4: they open the neighbour first and then close
 * this page.
 */
#include "settingsform_p3.h"
#include "ui_settingsform_p3.h"

#include "detachedscreens.h"
#include "energysettings.h"
#include "settingdate.h"
#include "settingsform_p2.h"
#include "settingsform_p4.h"
#include "systeminfo.h"
#include "utils.h"

#include <QEvent>

SettingsForm_P3::SettingsForm_P3(QWidget *parent) : QWidget(parent), ui(new Ui::SettingsForm_P3)
{
    ui->setupUi(this);
    connect(ui->label_3, &ClickableLabel::clicked, this, &SettingsForm_P3::getInfo_clicked);
    connect(ui->label_12, &ClickableLabel::clicked, this, &SettingsForm_P3::getInfo_clicked);
    connect(ui->label_2, &ClickableLabel::clicked, this, &SettingsForm_P3::datesetting_clicked);
    connect(ui->label_10, &ClickableLabel::clicked, this, &SettingsForm_P3::datesetting_clicked);
    connect(ui->label_7, &ClickableLabel::clicked, this, &SettingsForm_P3::energy_clicked);
    connect(ui->label_13, &ClickableLabel::clicked, this, &SettingsForm_P3::energy_clicked);
    // The three captions roll, and the destructor removes them again before the form is deleted.
    addRollingObject(ui->label_10, 10);
    addRollingObject(ui->label_12, 10);
    addRollingObject(ui->label_13, 10);
    changeFont();
}

SettingsForm_P3::~SettingsForm_P3()
{
    removeRollingObject(ui->label_10);
    removeRollingObject(ui->label_12);
    removeRollingObject(ui->label_13);
    delete ui;
}

void SettingsForm_P3::changeFont()
{
    applyAppFont({ui->label, ui->label_13, ui->label_10, ui->label_12});
}

void SettingsForm_P3::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange)
        retranslateScreen(
            "SettingsForm_P3", [this] { ui->retranslateUi(this); }, [this] { changeFont(); });
    QWidget::changeEvent(e);
}

// Left arrow: back to the service list of the settings menu.
void SettingsForm_P3::on_pushButton_5_clicked()
{
    // The neighbour page deletes itself on close, just like the entry windows.
    showDeletingOnClose(new SettingsForm_P2(nullptr));
    close();
}

void SettingsForm_P3::on_pushButton_4_clicked()
{
    // Closing leaves the settings pages entirely; no other page is opened.
    close();
}

void SettingsForm_P3::getInfo_clicked()
{
    showDeletingOnClose(new SystemInfo(nullptr));
}

void SettingsForm_P3::energy_clicked()
{
    showDeletingOnClose(new EnergySettings(nullptr));
}

void SettingsForm_P3::datesetting_clicked()
{
    // Unlike the arrows, the entries leave this page open under the new window.
    showDeletingOnClose(new SettingDate(nullptr, false));
}

void SettingsForm_P3::on_pushButton_6_clicked()
{
    showDeletingOnClose(new SettingsForm_P4(nullptr));
    close();
}
