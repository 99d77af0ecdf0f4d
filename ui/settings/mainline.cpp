/*
 * Lets the operator pick 50 or 60 Hz. Each tap writes the choice to settings at once and recolours
 * both buttons. The back arrow starts a timed exit: it greys the buttons, shows a Dialog with its
 * auto close stopped, queues the mains frame and stores the mains setting. After 600 ms it queues
 * the version request, and 250 ms later it closes the dialog and the screen. `leaving` blocks taps
 * during that exit.
 */
#include "mainline.h"
#include "ui_mainline.h"

#include "dialog.h"
#include "protocolconversion.h"
#include "translator.h"
#include "usersettings.h"
#include "utils.h"
#include "vars.h"

#include <QDebug>
#include <QEvent>
#include <QTimer>

namespace {
const char *GREEN = "background-color: rgb(50, 180, 50);";
const char *WHITE = "background-color: rgb(255, 255, 255);";
// Pauses while leaving: the mains frame goes out first, the version request
// follows 600 ms later and the screen closes 250 ms after that.
const int VERSION_REQUEST_DELAY_MS = 600;
const int CLOSE_DELAY_MS = 250;
}

mainline::mainline(QWidget *parent) : QWidget(parent), ui(new Ui::mainline)
{
    ui->setupUi(this);
    qDebug() << "MainLineCreata -> vado a rendere invisibili 230 - 110  e voltage";
    // The 230 and 110 buttons and the voltage label stay hidden, and their slots do nothing.
    ui->pushButton_8->setVisible(false);
    ui->pushButton_9->setVisible(false);
    ui->label_voltage->setVisible(false);
    changeFont();
    changesettings();
}

mainline::~mainline()
{
    // splash is a QPointer and the dialog deletes itself on close, so the pointer is null once the
    // dialog is gone.
    if (splash)
        splash->ext_close();
    delete ui;
}

void mainline::changeFont()
{
    QFont f = transLanguage->fontToApp;
    f.setBold(true);
    f.setPointSize(25);
    ui->pushButton_6->setFont(f);
    ui->pushButton_7->setFont(f);
    ui->pushButton_8->setFont(f);
    ui->pushButton_9->setFont(f);
    f.setPointSize(20);
    ui->label_hz->setFont(f);
    ui->label_voltage->setFont(f);
    ui->page_title->setFont(f);
}

void mainline::changesettings()
{
    // Any stored value without "50" is shown as 60 Hz.
    if (settings->getMainsHz().contains("50")) {
        changeColorTo(ui->pushButton_6, WHITE, GREEN);
        changeColorTo(ui->pushButton_7, GREEN, WHITE);
    } else {
        changeColorTo(ui->pushButton_7, WHITE, GREEN);
        changeColorTo(ui->pushButton_6, GREEN, WHITE);
    }
}

void mainline::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        qDebug() << "  <<< mainline CHANGE EVENT >>> ";
        qDebug() << " !! Vado a lanciare il reTranslate della mainline !!! ";
        ui->retranslateUi(this);
        qDebug() << "vado ad applicare il font  : " << transLanguage->fontToApp.family() << "  ai singoli elementi";
        changeFont();
        qDebug() << " !! retranslate eseguita della mainline !!! ";
    }
    QWidget::changeEvent(event);
}

void mainline::on_pushButton_6_clicked()
{
    if (leaving)
        return;
    settings->setMainsHz("50");
    changesettings();
}

void mainline::on_pushButton_7_clicked()
{
    if (leaving)
        return;
    settings->setMainsHz("60");
    changesettings();
}

void mainline::on_pushButton_8_clicked() {}

void mainline::on_pushButton_9_clicked() {}

// Back arrow: send, store, read back, close. The waits run on timers rather than
// sleeping in the GUI thread, and a second tap while leaving does nothing.
void mainline::on_pushButton_5_clicked()
{
    if (leaving)
        return;
    leaving = true;
    // Greyed along with `leaving` so that no tap changes the stored frequency after the frame is
    // queued.
    ui->pushButton_5->setEnabled(false);
    ui->pushButton_6->setEnabled(false);
    ui->pushButton_7->setEnabled(false);

    splash = new Dialog(nullptr);
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->autoclose_stop();
    splash->show();

    // The payload is 5 for 50 Hz and 6 for 60 Hz; the log prints it with a trailing zero.
    const uint8_t payload = settings->getMainsHz().contains("50") ? 5 : 6;
    pthread_mutex_lock(&serialFifoMutex);
    qDebug() << "MAIN LINE --> inserisco nella coda fifo il comando di Hz";
    serialFifo.push_back(ProtocolConversion::BuildCommand(CMD_SET_MAIN_LINE, {payload}));
    qDebug() << "Esco dalla schermata di impostazioni main supply line";
    qDebug() << "---> Hz impostati      : " << QString::number(payload) + "0";
    pthread_mutex_unlock(&serialFifoMutex);

    // Leaving the screen confirms the frequency it shows: it is stored from now on.
    settings->setMainsHz(settings->getMainsHz());
    settings->set_rete_setting(settings->getMainsHz(), "0");

    // The timer is tied to this screen, so if the screen is destroyed first, the version request
    // and the close never run.
    QTimer::singleShot(VERSION_REQUEST_DELAY_MS, this, &mainline::sendVersionRequest);
}

void mainline::sendVersionRequest()
{
    pthread_mutex_lock(&serialFifoMutex);
    qDebug() << "MAIN LINE --> inserisco nella coda fifo il comando di lettura vs firmware per leggere il tipo di "
                "impostazioni che ho!!!";
    serialFifo.push_back(ProtocolConversion::BuildCommand(CMD_GET_FW_VERSION));
    pthread_mutex_unlock(&serialFifoMutex);
    QTimer::singleShot(CLOSE_DELAY_MS, this, &mainline::finishLeaving);
}

void mainline::finishLeaving()
{
    if (splash)
        splash->ext_close();
    close();
}
