/*
 * Lets the user pick the mains frequency and voltage and send them to the controller. The
 * constructor takes the frequency from the mains file and the voltage from the controller's
 * reported firmware frequency string. Each tap on a picture flips one value between its two
 * choices and redraws both pictures. Only the confirm button sends the command and stores both
 * values in the settings and the file; the back arrow leaves without sending anything.
 */
#include "settingsform_p5.h"
#include "ui_settingsform_p5.h"

#include "detachedscreens.h"
#include "protocolconversion.h"
#include "settingsform_p4.h"
#include "usersettings.h"
#include "utils.h"
#include "vars.h"

#include <QDebug>
#include <QEvent>

SettingsForm_P5::SettingsForm_P5(QWidget *parent) : QWidget(parent), ui(new Ui::SettingsForm_P5)
{
    ui->setupUi(this);
    connect(ui->label_2, &ClickableLabel::clicked, this, &SettingsForm_P5::hz_clicked);
    connect(ui->label_10, &ClickableLabel::clicked, this, &SettingsForm_P5::hz_clicked);
    connect(ui->label_3, &ClickableLabel::clicked, this, &SettingsForm_P5::voltage_clicked);
    connect(ui->label_11, &ClickableLabel::clicked, this, &SettingsForm_P5::voltage_clicked);
    addRollingObject(ui->label_10, 10);
    addRollingObject(ui->label_11, 10);
    changeFont();
    // The file is read before getMainsHz, so the frequency is the stored one.
    settings->read_rete_setting();
    hz = settings->getMainsHz();
    // The mains file keeps no voltage: start from what the controller runs on.
    voltage = reportedVoltage();
    changeimage();
}

SettingsForm_P5::~SettingsForm_P5()
{
    removeRollingObject(ui->label_10);
    removeRollingObject(ui->label_11);
    delete ui;
}

QString SettingsForm_P5::reportedVoltage()
{
    const std::string mains = getFwFrequency();
    // An empty report, or one starting with "230V", counts as 230; anything else counts as 110.
    return mains.empty() || mains.rfind("230V", 0) == 0 ? QStringLiteral("230") : QStringLiteral("110");
}

void SettingsForm_P5::changeFont()
{
    applyAppFont({ui->label, ui->label_10, ui->label_11});
}

void SettingsForm_P5::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange)
        retranslateScreen(
            "SettingsForm_P5", [this] { ui->retranslateUi(this); }, [this] { changeFont(); });
    QWidget::changeEvent(e);
}

void SettingsForm_P5::changeimage()
{
    // Values are matched by substring, so any frequency containing "50" counts as 50 Hz, and
    // anything else as 60.
    ui->label_2->setPixmap(QPixmap(hz.contains("50") ? ":/icon/50_to_60Hz.png" : ":/icon/60_to_50Hz.png"));
    ui->label_3->setPixmap(QPixmap(voltage.contains("230") ? ":/icon/230_to_110Hz.png" : ":/icon/110_to_230Hz.png"));
}

void SettingsForm_P5::hz_clicked()
{
    hz = hz.contains("50") ? QStringLiteral("60") : QStringLiteral("50");
    changeimage();
}

void SettingsForm_P5::voltage_clicked()
{
    voltage = voltage.contains("230") ? QStringLiteral("110") : QStringLiteral("230");
    changeimage();
}

void SettingsForm_P5::on_pushButton_5_clicked()
{
    showDeletingOnClose(new SettingsForm_P4(nullptr));
    close();
}

void SettingsForm_P5::on_pushButton_4_clicked()
{
    // Each value is sent as one byte holding a tenth of it, 50 Hz as 5 and 230 V as 23; the debug
    // lines add the zero back.
    const uint8_t hzByte = hz.contains("50") ? 5 : 6;
    const uint8_t volt = voltage.contains("230") ? 23 : 11;
    pthread_mutex_lock(&serialFifoMutex);
    // The command is queued under the FIFO lock, and the debug lines are written before the lock
    // is released.
    serialFifo.push_back(ProtocolConversion::BuildCommand(CMD_SET_MAIN_LINE, {hzByte, volt}));
    qDebug() << "Esco dalla schermata di impostazioni main supply line";
    qDebug() << "---> Hz impostati      : " << QString::number(hzByte) + "0";
    qDebug() << "---> Voltage impostati : " << QString::number(volt) + "0";
    pthread_mutex_unlock(&serialFifoMutex);
    // Confirmed: the choice becomes the settings' and goes to the file.
    settings->setMainsHz(hz);
    settings->setMainsVoltage(voltage);
    settings->set_rete_setting(hz, voltage);
    close();
}
