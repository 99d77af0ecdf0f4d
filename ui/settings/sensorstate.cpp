/*
 * Shows twelve inputs of the controller board, each decoded from one bit of the shared
 * actualSensorState word. Each Input pairs a mask with its state and name labels. Construction
 * raises a file-wide count of open screens, sets requestSensorState so the word is polled, and
 * holds the screen saver. Destruction undoes these steps and clears the request only when the last
 * screen closes. A 300 ms timer runs checkErrorOccured, which redraws every value, or greys them
 * all out once serialComunicationError passes LINK_LOST. The save button writes the displayed
 * names and states as a CSV file to the USB stick.
 */
#include "sensorstate.h"
#include "ui_sensorstate.h"

#include "targetroot.h"
#include "translator.h"
#include "usersettings.h"
#include "utils.h"
#include "vars.h"

#include <QDebug>
#include <QTimer>
#include <ctime>
#include <unistd.h>

namespace {

// Screens now open that need the sensor word (GUI thread only).
int sensorScreens = 0;

// Unanswered status polls after which the link counts as lost.
const uint32_t LINK_LOST = 5;

// Text shown in every state label while the link counts as lost.
const char *const STALE_TEXT = "---";

} // namespace

SensorState::SensorState(QWidget *parent) : QWidget(parent), ui(new Ui_SensorState)
{
    // 1.
    closedColor = "border-radius: 7px;\ncolor: rgb(255, 255, 255);\nbackground-color: qlineargradient(spread:pad, x1:1, "
                  "y1:1, x2:0, y2:0, stop:0 rgba(13, 50, 13, 255), stop:1  rgba(13, 185, 13, 255));\nborder-width: "
                  "2px;\nborder-style: solid;\nborder-color: rgb(234, 230, 202);";
    // Only the gradient differs between the three sheets. checkErrorOccured compares sheets as
    // strings, so they must stay distinct for a state change to restyle the label.
    openColor = "border-radius: 7px;\ncolor: rgb(255, 255, 255);\nbackground-color: qlineargradient(spread:pad, x1:1, "
                "y1:1, x2:0, y2:0, stop:0 rgba(13, 13, 50, 255), stop:1  rgba(13, 13, 185, 255));\nborder-width: "
                "2px;\nborder-style: solid;\nborder-color: rgb(234, 230, 202);";
    // Values of a lost link: grey, no state.
    staleColor = "border-radius: 7px;\ncolor: rgb(255, 255, 255);\nbackground-color: qlineargradient(spread:pad, x1:1, "
                 "y1:1, x2:0, y2:0, stop:0 rgba(50, 50, 50, 255), stop:1  rgba(120, 120, 120, 255));\nborder-width: "
                 "2px;\nborder-style: solid;\nborder-color: rgb(234, 230, 202);";
    ui->setupUi(this);

    // 2.
    workingTimer = new QTimer(this);
    connect(workingTimer, &QTimer::timeout, this, &SensorState::checkErrorOccured);
    // Period of the redraw, in milliseconds.
    workingTimer->start(300);

    // 3.
    ++sensorScreens;
    // Set by every screen; the destructor clears it only when the count falls to zero.
    requestSensorState = true;
    // Paired with releaseScreenSaver in the destructor.
    holdScreenSaver();

    // 4.
    changeColor(ui->info_save);
    changeColor(ui->pushButton_4);
    changeColor(ui->label);
    // Only the name labels get changeColor; the state labels take their sheets from
    // checkErrorOccured.
    for (const Input &in : inputs())
        changeColor(in.name);

    // 5.
    changeFont();

    // The screen shows the current state from the start, not the form's texts.
    checkErrorOccured();
}

SensorState::~SensorState()
{
    // Pushes the screen-saver deadline forward by the configured delay from now.
    lastUserEventOccurred = static_cast<uint64_t>(time(nullptr)) + settings->getScreenSaverTime();
    releaseScreenSaver();
    // Clamped to zero so an unbalanced count never goes negative and leaves the poll on.
    if (--sensorScreens <= 0) {
        sensorScreens = 0;
        requestSensorState = false;
    }
    workingTimer->stop();
    workingTimer->deleteLater();
    delete ui;
}

int SensorState::openScreens()
{
    return sensorScreens;
}

QVector<SensorState::Input> SensorState::inputs() const
{
    // Built anew from the ui pointers on every call; this order is the order of the screen and of
    // the CSV rows.
    return {{0x0001, ui->label_1, ui->label_1_1}, {0x0002, ui->label_2, ui->label_2_1},
        {0x0004, ui->label_3, ui->label_3_1}, {0x0008, ui->label_4, ui->label_4_1},
        {0x0010, ui->label_5, ui->label_5_1}, {0x0020, ui->label_6, ui->label_6_1},
        {0x0040, ui->label_7, ui->label_7_1}, {0x0100, ui->label_8, ui->label_8_1},
        {0x0200, ui->label_9, ui->label_9_1}, {0x0400, ui->label_10, ui->label_10_1},
        {0x0800, ui->label_11, ui->label_11_1}, {0x1000, ui->label_12, ui->label_12_1}};
}

void SensorState::checkErrorOccured()
{
    // Strictly greater: five unanswered polls still count as live, and six mark the link as lost.
    const bool linkLost = serialComunicationError > LINK_LOST;
    // Read once, so all twelve rows are drawn from the same word even if the poll updates it
    // meanwhile.
    const uint16_t word = actualSensorState;
    for (const Input &in : inputs()) {
        // A set bit gives closedColor and CLOSED, a clear bit openColor and OPEN.
        const QString &sheet = linkLost ? staleColor : ((word & in.mask) ? closedColor : openColor);
        const QString text = linkLost ? QString(STALE_TEXT) : ((word & in.mask) ? tr("CLOSED") : QString("OPEN"));
        // Written only on change, so the 300 ms timer does not restyle and repaint unchanged
        // labels.
        if (in.state->styleSheet() != sheet)
            in.state->setStyleSheet(sheet);
        if (in.state->text() != text)
            in.state->setText(text);
    }
}

void SensorState::on_pushButton_4_clicked()
{
    close();
}

void SensorState::on_info_save_clicked()
{
    if (!usbMount) {
        DisplayError(tr("Restart Machine With Usb Device Mounted."), "", true, true, false);
        return;
    }
    char date[16];
    const time_t now = time(nullptr);
    // YYYY-MM-DD is ten characters plus the terminator, well within the sixteen-byte buffer.
    strftime(date, sizeof date, "%Y-%m-%d", localtime(&now));

    // A title line and a header line, then one Name;State line per input in inputs() order.
    QByteArray text = "SENSOR STATE\nName;State\n";
    for (const Input &in : inputs())
        text += in.name->text().toUtf8() + ";" + in.state->text().toUtf8() + "\n";
    text += "\n";

    // The day's file is replaced whole; a failed write is reported, not hidden.
    const bool saved = writeFileReplacing(QString("/mnt/usb-memory/sensor_state_") + date + ".csv", text);
    // The sync runs whether or not the write succeeded.
    fileSystemSync();
    if (!saved) {
        qDebug() << "SensorState : salvataggio su usb fallito";
        DisplayError(tr("File not saved on Usb Device."), "", true, true, false);
        return;
    }
    DisplayError(tr("File Saved on Usb Device."), "", true, true, false);
}

void SensorState::changeFont()
{
    QFont f = transLanguage->fontToApp;
    // One size, 10 pt, for the title, the names and the states.
    f.setPointSize(10);
    ui->label->setFont(f);
    for (const Input &in : inputs())
        in.state->setFont(f);
    for (const Input &in : inputs())
        in.name->setFont(f);
}

void SensorState::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        qDebug() << "  <<< SensorState CHANGE EVENT >>> ";
        qDebug() << " !! Vado a lanciare il reTranslate della SensorState !!! ";
        ui->retranslateUi(this);
        qDebug() << "vado ad applicare il font  : " << transLanguage->fontToApp.family() << "  ai singoli elementi";
        changeFont();
        qDebug() << " !! retranslate eseguita della SensorState !!! ";
    }
    QWidget::changeEvent(event);
}
