/*
 * Second-level settings list, shown four rows at a time. reloadList fills two parallel lists:
 * functionList holds the translated captions and indexList the action codes. It picks the longer
 * service list when serviceEnable or costructorEnable is set. populateList shows the rows from
 * idxList onward and connects each visible row to settingvalueshow_clicked. A click turns the
 * label's objectName into an offset, adds idxList, looks up the action code and dispatches through
 * the switch for the current level. Most actions open a top-level window that is deleted on close;
 * the factory reset and the firmware update do their work here.
 */
#include "settingsform_p2.h"
#include "ui_settingsform_p2.h"

#include "defaultsettings.h"
#include "errorstate.h"
#include "firmwareupdate.h"
#include "mainline.h"
#include "protocolconversion.h"
#include "sensorstate.h"
#include "settingdate.h"
#include "successdialog.h"
#include "systeminfo.h"
#include "targetroot.h"
#include "translator.h"
#include "usersettings.h"
#include "utils.h"
#include "vars.h"
#include "waitresponsecmd.h"
#include "wifimanager.h"

#include <QDebug>
#include <QEvent>
#include <QFile>

namespace
{
// What a row does; the two lists number their functions each in its own way.
enum UserItem { UserInfo, UserFirmware, UserReset, UserWifi, UserMains };
// Codes are list positions, so the same number means different actions in the two enums: 2 is
// UserReset but ServiceFirmware. The list built and the switch used must therefore come from the
// same serviceLevel() answer.
enum ServiceItem {
    ServiceInfo,
    ServiceErrors,
    ServiceFirmware,
    ServiceReset,
    ServiceWifi,
    ServiceMains,
    ServiceDate,
    ServiceSensors
};
// Number of row labels on screen.
const int ROWS = 4;

bool serviceLevel()
{
    // Either flag selects the service list and its dispatcher.
    return serviceEnable || costructorEnable;
}
} // namespace

SettingsForm_P2::SettingsForm_P2(QWidget *parent) : QWidget(parent), ui(new Ui::SettingsForm_P2)
{
    ui->setupUi(this);
    changeFont();
    // Needs the ui from setupUi; it builds the lists and fills the rows.
    reloadList();
    for (QWidget *w : {static_cast<QWidget *>(ui->step_1), static_cast<QWidget *>(ui->step_2),
                       static_cast<QWidget *>(ui->step_3), static_cast<QWidget *>(ui->step_4),
                       static_cast<QWidget *>(ui->page_title), static_cast<QWidget *>(ui->pushButton_2),
                       static_cast<QWidget *>(ui->pushButton_3), static_cast<QWidget *>(ui->pushButton_4)})
        changeColor(w);
    changeFont();
}

SettingsForm_P2::~SettingsForm_P2()
{
    delete ui;
}

// The application font as it is (13 pt): this list sets no size of its own.
void SettingsForm_P2::changeFont()
{
    const QFont &f = transLanguage->fontToApp;
    for (QLabel *l :
         {static_cast<QLabel *>(ui->page_title), static_cast<QLabel *>(ui->step_1), static_cast<QLabel *>(ui->step_2),
          static_cast<QLabel *>(ui->step_3), static_cast<QLabel *>(ui->step_4)})
        l->setFont(f);
}

void SettingsForm_P2::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange) {
        qDebug() << "  <<< SettingsForm_P2 CHANGE EVENT >>> ";
        qDebug() << " !! Vado a lanciare il reTranslate della SettingsForm_P2 !!! ";
        ui->retranslateUi(this);
        qDebug() << "vado ad applicare il font  : " << transLanguage->fontToApp.family() << "  ai singoli elementi";
        changeFont();
        qDebug() << " !! retranslate eseguita della SettingsForm_P2 !!! ";
    }
    QWidget::changeEvent(e);
}

// ---- the list ----

void SettingsForm_P2::reloadList()
{
    // Both lists are emptied, so a rebuild never appends to the old entries.
    indexList.clear();
    functionList.clear();
    if (serviceLevel())
        list_service_constructor();
    else
        list_user();
    populateList();
}

void SettingsForm_P2::list_user()
{
    // Captions and codes are appended in the same order, so functionList[i] and indexList[i]
    // describe the same row.
    functionList << tr("INFO") << tr("FIRMWARE UPDATE") << tr("FACTORY RESET") << tr("WIFI")
                 << tr("MAIN LINE SETTINGS");
    indexList << UserInfo << UserFirmware << UserReset << UserWifi << UserMains;
}

void SettingsForm_P2::list_service_constructor()
{
    functionList << tr("INFO") << tr("ERROR STATE") << tr("FIRMWARE UPDATE") << tr("FACTORY RESET") << tr("WIFI")
                 << tr("MAIN LINE SETTINGS") << tr("SET DATE") << tr("SENSOR STATE");
    indexList << ServiceInfo << ServiceErrors << ServiceFirmware << ServiceReset << ServiceWifi << ServiceMains
              << ServiceDate << ServiceSensors;
}

void SettingsForm_P2::populateList()
{
    ClickableLabel *rows[ROWS] = {ui->step_1, ui->step_2, ui->step_3, ui->step_4};
    for (ClickableLabel *row : rows) {
        // All clicked connections of the row are dropped, so repeated populateList calls do not
        // stack links and run a click twice.
        disconnect(row, &ClickableLabel::clicked, nullptr, nullptr);
        row->setText(QString());
        // Rows past the end of the list stay hidden.
        row->hide();
    }
    // Example: five user items and idxList 1 show items 1 to 4 in the four rows.
    for (int i = 0; i < ROWS && idxList + i < functionList.size(); ++i) {
        rows[i]->show();
        rows[i]->setText(functionList.at(idxList + i));
        connect(rows[i], &ClickableLabel::clicked, this, &SettingsForm_P2::settingvalueshow_clicked);
    }
}

// left arrow
void SettingsForm_P2::on_pushButton_4_clicked()
{
    close();
}

// down arrow
void SettingsForm_P2::on_pushButton_2_clicked()
{
    // Eight service items allow idxList up to 4, five user items up to 1; with four items or fewer
    // the list does not scroll.
    if (idxList < functionList.size() - ROWS) {
        ++idxList;
        populateList();
    }
}

// up arrow
void SettingsForm_P2::on_pushButton_3_clicked()
{
    if (idxList > 0) {
        --idxList;
        populateList();
    }
}

void SettingsForm_P2::settingvalueshow_clicked()
{
    // The row is found by the prefix of its objectName (step_1 to step_4); a call with no known
    // sender does nothing.
    const QString name = sender() ? sender()->objectName() : QString();
    int offset = -1;
    for (int i = 0; i < ROWS; ++i)
        if (name.startsWith(QStringLiteral("step_%1").arg(i + 1), Qt::CaseInsensitive))
            offset = i;
    if (offset < 0)
        return;
    const int index = idxList + offset;
    if (serviceLevel())
        settingvalueshow_service_constructor(index);
    else
        settingvalueshow_user(index);
}

void SettingsForm_P2::settingvalueshow_user(int index)
{
    // value(index, -1) turns an out-of-range index into -1, which falls to the default case and
    // does nothing.
    switch (indexList.value(index, -1)) {
    case UserInfo:
        getInfo();
        break;
    case UserFirmware:
        updateFirmware();
        break;
    case UserReset:
        factoryReset();
        break;
    case UserWifi:
        openWiFiManager();
        break;
    case UserMains:
        setMainLine();
        break;
    default:
        break;
    }
}

void SettingsForm_P2::settingvalueshow_service_constructor(int index)
{
    switch (indexList.value(index, -1)) {
    case ServiceInfo:
        getInfo();
        break;
    case ServiceErrors:
        errorState();
        break;
    case ServiceFirmware:
        updateFirmware();
        break;
    case ServiceReset:
        factoryReset();
        break;
    case ServiceWifi:
        openWiFiManager();
        break;
    case ServiceMains:
        setMainLine();
        break;
    case ServiceDate:
        setDate();
        break;
    case ServiceSensors:
        sensorState();
        break;
    default:
        break;
    }
}

// ---- the functions ----

namespace
{
// No parent: the window is top-level, is freed when it closes, and the list stays open beneath it.
void showOver(QWidget *screen)
{
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->show();
}
} // namespace

void SettingsForm_P2::getInfo()
{
    qDebug() << "SETTINGS SERVICE -> info";
    showOver(new SystemInfo(nullptr));
}

void SettingsForm_P2::errorState()
{
    qDebug() << "SETTINGS SERVICE -> error state";
    showOver(new ErrorState(nullptr));
}

void SettingsForm_P2::setDate()
{
    qDebug() << "SETTINGS SERVICE -> set date";
    showOver(new SettingDate(nullptr, false));
}

void SettingsForm_P2::sensorState()
{
    qDebug() << "SETTINGS SERVICE -> sensor state";
    showOver(new SensorState(nullptr));
}

void SettingsForm_P2::setMainLine()
{
    qDebug() << "SETTINGS SERVICE -> main line";
    showOver(new mainline(nullptr));
}

void SettingsForm_P2::openWiFiManager()
{
    qDebug() << "SETTINGS SERVICE -> wifi";
    // Without the dongle only the message is shown; no WiFiManager is created.
    if (!usbWifiDongleMounted)
        DisplayError(tr("Verificare che l'adattatore wifi sia inserito.") + "\n" +
                         tr("Spegnere la macchina, inserire adattatore wifi e riaccedere la macchina"),
                     "", false, true, false);
    else
        showOver(new WiFiManager(nullptr));
}

// Presets and preferences back to their factory state. The user settings file
// stays absent afterwards, so the home window runs its first-start screens again
// (in builder mode the file counts as found, and English is applied).
void SettingsForm_P2::factoryReset()
{
    qDebug() << "SETTINGS SERVICE -> factory reset";
    if (!DisplayDialogMsg(tr("Restore the default settings?")))
        return;
    // showOver returns right after show, so the main line window opens and the reset below goes on
    // without waiting for it.
    if (serviceLevel())
        setMainLine();
    restoreFactoryPresets();
    qDebug() << "RESET -> preset di fabbrica DONE ";
    // The file is removed first, then load runs with no file present.
    settings->deleteFile();
    settings->load();
    qDebug() << "RESET -> user settings DONE ";
    qDebug() << "!! FACTORY RESET ESEGUITO !!";
    // Fonts and list are rebuilt from the reloaded settings before the list closes.
    changeFont();
    reloadList();
    close();
}

// New controller firmware from the stick: the image is checked whole here, so a
// damaged one never sends the controller into its bootloader; the bar counts the
// records the link thread sends.
void SettingsForm_P2::updateFirmware()
{
    qDebug() << "SETTINGS SERVICE -> firmware update";
    const QString image = FirmwareUpdate::stickImagePath();
    // An empty path means no image on the stick and is reported as not found, before the mount is
    // checked.
    if (image.isEmpty()) {
        DisplayError(tr("Firmware file not found."), "", false, true, false);
        return;
    }
    if (!usbMount) {
        DisplayError(tr("Usb memory not installed."), "", false, true, false);
        return;
    }
    if (!isRegularStoreFile(image)) {
        DisplayError(tr("Firmware file not found."), "", false, true, false);
        return;
    }
    // The whole image is parsed before anything is sent; a non-empty error stops the update with
    // no command queued.
    const FirmwareUpdate::Image records = FirmwareUpdate::loadImage(image);
    if (!records.error.isEmpty()) {
        qDebug() << "Immagine firmware rifiutata:" << records.error;
        DisplayError(tr("Firmware upgrade not started."), "", false, true, false);
        return;
    }

    WaitResponseCmd *wait = new WaitResponseCmd(nullptr, true);
    // The bar's range is the number of records in the image.
    wait->setProgressMinMax(0, int(records.records.size()));
    // serialFifo is shared with the link thread. The flag, the wait state and the command are set
    // under one lock, so the thread sees all three together.
    pthread_mutex_lock(&serialFifoMutex);
    forceFwUpdateSend = false; // the stick image counted here, not a forced one
    waitStateVar(CMD_FIRMWARE_UPDATE);
    serialFifo.push_back(ProtocolConversion::BuildCommand(CMD_FIRMWARE_UPDATE));
    pthread_mutex_unlock(&serialFifoMutex);
    wait->setAttribute(Qt::WA_DeleteOnClose);
    wait->setDisplayText(tr("Update Firmware."));
    wait->show();
    // When the wait window is destroyed, waitResponseCmdEnd reports the outcome.
    connect(wait, &QObject::destroyed, this, &SettingsForm_P2::waitResponseCmdEnd);
}

void SettingsForm_P2::waitResponseCmdEnd()
{
    // Checked in order: a negative start value is reported as not started, even if the end value
    // is also negative.
    if (startUpdateFirmware < 0) {
        DisplayError(tr("Firmware upgrade not started."), "", false, true, false);
    } else if (endUpdateFirmware < 0) {
        DisplayError(tr("Firmware upgrade not ended correctly."), "", false, true, false);
    } else {
        SuccessDialog *ok = new SuccessDialog(nullptr);
        ok->setAttribute(Qt::WA_DeleteOnClose);
        ok->show();
        setFwVersion(""); // the home window reads the new version
    }
}
