/*
 * Polls the shared working flag every 100 ms from construction and closes the dialog once the flag
 * is false. The STOP button queues a stop command under serialFifoMutex and spends one of the
 * stopTry attempts. The screen saver is held for the dialog's life; the destructor sets the
 * last-event time a full screen-saver delay ahead and then releases it.
 */
#include "anomalyworking.h"
#include "ui_anomalyworking.h"

#include "linklost.h"
#include "protocolconversion.h"
#include "translator.h"
#include "usersettings.h"
#include "vars.h"

#include <QDebug>
#include <QEvent>
#include <QTimer>
#include <ctime>

AnomalyWorking::AnomalyWorking(QWidget *parent) : QDialog(parent), ui(new Ui::AnomalyWorking), stopTry(2)
{
    ui->setupUi(this);
    changeFont();
    workingTimer = new QTimer(this);
    connect(workingTimer, &QTimer::timeout, this, &AnomalyWorking::workingStateCheck);
    workingTimer->start(100);
    holdScreenSaver();
}

AnomalyWorking::~AnomalyWorking()
{
    workingTimer->stop();
    lastUserEventOccurred = uint64_t(time(nullptr)) + settings->getScreenSaverTime();
    releaseScreenSaver();
    delete ui;
}

void AnomalyWorking::changeFont()
{
    QFont f = transLanguage->fontToApp;
    f.setBold(true);
    f.setPointSize(13);
    ui->label_10->setFont(f);
    ui->label_11->setFont(f);
}

void AnomalyWorking::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange) {
        qDebug() << "  <<< AnomalyWorking CHANGE EVENT >>> ";
        qDebug() << " !! Vado a lanciare il reTranslate della AnomalyWorking !!! ";
        ui->retranslateUi(this);
        qDebug() << "vado ad applicare il font  : " << transLanguage->fontToApp.family() << "  ai singoli elementi";
        changeFont();
        qDebug() << " !! retranslate eseguita della AnomalyWorking !!! ";
    }
    QDialog::changeEvent(e);
}

void AnomalyWorking::on_pushButton_2_clicked()
{
    if (stopTry <= 0)
        return;
    pthread_mutex_lock(&serialFifoMutex);
    serialFifo.push_back(ProtocolConversion::BuildCommand(CMD_STOP_WORK));
    pthread_mutex_unlock(&serialFifoMutex);
    // The count goes from 2 to 1 to 0: a third press returns at the check above without sending
    // anything.
    stopTry--;
}

void AnomalyWorking::workingStateCheck()
{
    if (!working) {
        close();
        return;
    }
    // A dead link never reports the end of the cycle: leave with the link-lost message.
    if (linkIsLost()) {
        // The timer is stopped first, so later ticks cannot close again or repeat the message.
        workingTimer->stop();
        close();
        showLinkLostMessage(metaObject()->className());
    }
}
