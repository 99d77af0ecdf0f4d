/*
 * Steps the display brightness and the screen-saver delay kept in the global settings object, and
 * shows both in their value labels after every change. The plus and minus slots only choose a
 * direction for stepBrightness or stepScreenSaver, which set the new value at once. The file is
 * saved only when the page is left by pushButton_4.
 */
#include "energysettings.h"
#include "ui_energysettings.h"

#include "detachedscreens.h"
#include "usersettings.h"
#include "utils.h"
#include "vars.h"

#include <QEvent>

namespace
{
// Shortest screen-saver delay; "+" from off starts there.
const unsigned SCREEN_SAVER_MIN_S = 25;
} // namespace

EnergySettings::EnergySettings(QWidget *parent) : QWidget(parent), ui(new Ui::EnergySettings)
{
    ui->setupUi(this);
    showValues();
    // label_8, label_10 and the delay buttons stay hidden, so only brightness can be stepped from
    // this page.
    ui->label_8->hide();
    ui->label_10->hide();
    ui->pushButton_11->hide();
    ui->pushButton_12->hide();
    addRollingObject(ui->label, 25);
    changeFont();
}

EnergySettings::~EnergySettings()
{
    removeRollingObject(ui->label);
    delete ui;
}

void EnergySettings::showValues()
{
    ui->label_7->setText(QString::number(settings->getBrightness()));
    const int delay = settings->getScreenSaverTime();
    ui->label_8->setText(delay == 0 ? QStringLiteral("-") : QString::number(unsigned(delay)));
}

void EnergySettings::changeFont()
{
    applyAppFont({ui->label, ui->label_9, ui->label_10});
}

void EnergySettings::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange)
        retranslateScreen(
            "EnergySettings",
            [this] {
                ui->retranslateUi(this);
                // retranslateUi puts the design texts back, so the values are shown again after
                // it.
                showValues();
            },
            [this] { changeFont(); });
    QWidget::changeEvent(e);
}

void EnergySettings::on_pushButton_4_clicked()
{
    settings->save();
    close();
}

void EnergySettings::on_pushButton_10_clicked()
{
    stepBrightness(1);
}

void EnergySettings::on_pushButton_9_clicked()
{
    stepBrightness(-1);
}

void EnergySettings::on_pushButton_12_clicked()
{
    stepScreenSaver(1);
}

void EnergySettings::on_pushButton_11_clicked()
{
    stepScreenSaver(-1);
}

void EnergySettings::stepBrightness(int step)
{
    settings->setMyBrightness(uint8_t(settings->getBrightness() + step));
    showValues();
}

void EnergySettings::stepScreenSaver(int step)
{
    const unsigned current = unsigned(settings->getScreenSaverTime());
    // From off, plus jumps straight to 25 s; otherwise the step is added, so 30 becomes 31 or 29.
    settings->setScreenSaverTime(current == 0 && step > 0 ? SCREEN_SAVER_MIN_S : current + unsigned(step));
    showValues();
}
