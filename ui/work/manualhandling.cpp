/*
 * Lets the operator jog the shaft: each click of the up or down button queues one move frame on
 * the shared serial FIFO. `direction` remembers the last direction queued, so that a reversal
 * first drops the move frames still waiting. A language change re-runs the design translation and
 * then reapplies the fonts.
 */
#include "manualhandling.h"
#include "ui_manualhandling.h"

#include "commandqueue.h"
#include "protocolconversion.h"
#include "translator.h"
#include "utils.h"
#include "vars.h"

#include <QDebug>
#include <QEvent>

// direction starts at 0, which equals neither +1 nor -1, so the very first click also goes through
// the removal of queued moves.
ManualHandling::ManualHandling(QWidget *parent) : QWidget(parent), ui(new Ui::ManualHandling), direction(0)
{
    ui->setupUi(this);
    changeColor(ui->label_8);
    changeColor(ui->label_9);
    changeColor(ui->pushButton_4);
    changeColor(ui->pushButton_5);
    changeFont();
}

ManualHandling::~ManualHandling()
{
    delete ui;
}

void ManualHandling::changeFont()
{
    QFont f = transLanguage->fontToApp;
    f.setBold(true);
    f.setPointSize(20);
    ui->label_8->setFont(f);
    f.setPointSize(16);
    ui->label_9->setFont(f);
}

void ManualHandling::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange) {
        qDebug() << "  <<< ManualHandling CHANGE EVENT >>> ";
        qDebug() << " !! Vado a lanciare il reTranslate della ManualHandling !!! ";
        ui->retranslateUi(this);
        qDebug() << "vado ad applicare il font  : " << transLanguage->fontToApp.family() << "  ai singoli elementi";
        changeFont();
        qDebug() << " !! retranslate eseguita della ManualHandling !!! ";
    }
    QWidget::changeEvent(e);
}

void ManualHandling::on_pushButton_4_clicked()
{
    queueMove(1);
}

void ManualHandling::on_pushButton_5_clicked()
{
    queueMove(-1);
}

// On a change of direction the moves still queued for the other direction are
// dropped (only ours: frames of other screens stay in the queue).
void ManualHandling::queueMove(int8_t dir)
{
    // +1 selects the up frame; any other value selects the down frame.
    const uint8_t id = dir > 0 ? CMD_MOVE_UP : CMD_MOVE_DOWN;
    // The removal and the push happen under one lock, so no other user of the queue sees it
    // between the two.
    pthread_mutex_lock(&serialFifoMutex);
    // Up, up, down: the third click removes whatever up frames are still queued, then queues the
    // down frame.
    if (direction != dir) {
        removeQueuedFrames({CMD_MOVE_UP, CMD_MOVE_DOWN});
        direction = dir;
    }
    serialFifo.push_back(ProtocolConversion::BuildCommand(id));
    pthread_mutex_unlock(&serialFifoMutex);
}
