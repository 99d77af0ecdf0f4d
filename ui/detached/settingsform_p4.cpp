/*
 * Settings page for the error history and the Wi-Fi manager. When serviceEnable is set at
 * construction, it also offers the sensor inputs and the forward arrow to P5. Outside service
 * mode, the sensor entry is both unconnected and hidden, and the arrow's slot checks the flag
 * again. Entries open as parentless windows above this page; the arrows open the neighbouring page
 * and close this one.
 */
#include "settingsform_p4.h"
#include "ui_settingsform_p4.h"

#include "detachedscreens.h"
#include "errorstate.h"
#include "sensorstate.h"
#include "settingsform_p3.h"
#include "settingsform_p5.h"
#include "utils.h"
#include "vars.h"
#include "wifimanager.h"

#include <QEvent>

SettingsForm_P4::SettingsForm_P4(QWidget *parent) : QWidget(parent), ui(new Ui::SettingsForm_P4)
{
    ui->setupUi(this);
    connect(ui->label_2, &ClickableLabel::clicked, this, &SettingsForm_P4::errorState_clicked);
    connect(ui->label_10, &ClickableLabel::clicked, this, &SettingsForm_P4::errorState_clicked);
    connect(ui->label_7, &ClickableLabel::clicked, this, &SettingsForm_P4::openWiFiManager_clicked);
    connect(ui->label_13, &ClickableLabel::clicked, this, &SettingsForm_P4::openWiFiManager_clicked);
    // serviceEnable is read only here for the wiring and visibility; a later change neither
    // connects nor reveals the sensor entry.
    if (serviceEnable) {
        connect(ui->label_3, &ClickableLabel::clicked, this, &SettingsForm_P4::sensorState_clicked);
        connect(ui->label_12, &ClickableLabel::clicked, this, &SettingsForm_P4::sensorState_clicked);
        ui->pushButton_6->show();
    } else {
        ui->label_3->hide();
        ui->label_12->hide();
        ui->pushButton_6->hide();
    }
    // label_12 is registered for rolling even when service mode hides it.
    addRollingObject(ui->label_10, 10);
    addRollingObject(ui->label_12, 10);
    addRollingObject(ui->label_13, 10);
    changeFont();
}

SettingsForm_P4::~SettingsForm_P4()
{
    removeRollingObject(ui->label_10);
    removeRollingObject(ui->label_12);
    removeRollingObject(ui->label_13);
    delete ui;
}

void SettingsForm_P4::changeFont()
{
    applyAppFont({ui->label, ui->label_10, ui->label_13, ui->label_12});
}

void SettingsForm_P4::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange)
        retranslateScreen(
            "SettingsForm_P4", [this] { ui->retranslateUi(this); }, [this] { changeFont(); });
    QWidget::changeEvent(e);
}

void SettingsForm_P4::on_pushButton_6_clicked()
{
    // The arrow exists only in service mode.
    if (!serviceEnable)
        return;
    // The slot reads the flag at the time of the press, while the arrow's visibility was fixed at
    // construction.
    showDeletingOnClose(new SettingsForm_P5(nullptr));
    close();
}

void SettingsForm_P4::on_pushButton_5_clicked()
{
    showDeletingOnClose(new SettingsForm_P3(nullptr));
    close();
}

void SettingsForm_P4::on_pushButton_4_clicked()
{
    close();
}

void SettingsForm_P4::errorState_clicked()
{
    showDeletingOnClose(new ErrorState(nullptr));
}

void SettingsForm_P4::sensorState_clicked()
{
    showDeletingOnClose(new SensorState(nullptr));
}

void SettingsForm_P4::openWiFiManager_clicked()
{
    // Without the USB Wi-Fi adapter mounted, only the message appears and the manager is not
    // opened.
    if (!usbWifiDongleMounted) {
        DisplayError(tr("Verificare che l'adattatore wifi sia inserito.") + "\n" +
                         tr("Spegnere la macchina, inserire adattatore wifi e riaccedere la macchina"),
                     "", false, true, false);
        return;
    }
    showDeletingOnClose(new WiFiManager(nullptr));
}
