/*
 * Runs the shaft cleaning as a state machine in stepRelease, driven by touches and a 100 ms
 * repeating check. Touches queue the cleaning command. The check reads the shared hold flags
 * cutRelease_flag_a and cutRelease_flag_b and advances the step from 1 to 4, closing when both
 * drop. STOP sets stopEnabled, which routes the checks to manualStep. There UP and DOWN push move
 * frames into serialFifo under serialFifoMutex, and moving down until both flags are held returns
 * to the automatic path at step 1. Messages and the "Clean Tree." pause stop the check timer while
 * they last.
 */
#include "treecleaning.h"
#include "ui_treecleaning.h"

#include "commandqueue.h"
#include "customcleaningrunning.h"
#include "detachedscreens.h"
#include "protocolconversion.h"
#include "utils.h"
#include "vars.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace
{
const int CHECK_MS = 100;
// Checks to wait after the start before the contacts are looked at (3 s).
const uint16_t START_WAIT_CHECKS = 30;
// How long "Clean Tree." stays before the screen takes touches again.
const int CLEAN_TREE_PAUSE_MS = 1500;
// Transparent frame for the enabled touch area. GREY_STYLE is the same frame at alpha 80, which
// greys it.
const char *CLEAR_STYLE = "background-color:  rgba(50, 50, 50, 0);\nborder-width: 2px;\nborder-style: solid;\n"
                          "border-color: rgba(50, 50, 50, 0);";
const char *GREY_STYLE = "background-color:  rgba(50, 50, 50, 80);\nborder-width: 2px;\nborder-style: solid;\n"
                         "border-color: rgba(50, 50, 50, 80);";
} // namespace

TreeCleaning::TreeCleaning(QWidget *parent) : QWidget(parent), ui(new Ui::TreeCleaning)
{
    ui->setupUi(this);
    workingTimer = new QTimer(this);
    connect(workingTimer, &QTimer::timeout, this, &TreeCleaning::workingStateCheck);
    // The check runs from construction, so the lid and glass messages can appear before the first
    // touch.
    workingTimer->start(CHECK_MS);
    pauseTimer = new QTimer(this);
    pauseTimer->setSingleShot(true);
    connect(pauseTimer, &QTimer::timeout, this, &TreeCleaning::endCleanTreePause);

    waitCicle = START_WAIT_CHECKS;
    ui->pushButton_2->hide();
    ui->pushButton_4->hide();
    ui->pushButton_5->hide();

    holdScreenSaver();
    treePositionRequested = setUpServiceBox(ui->live_info_group);

    setProcedureContext(6);
    changeFont();
}

TreeCleaning::~TreeCleaning()
{
    workingTimer->stop();
    workingTimer->deleteLater();
    withdrawTreePosition(treePositionRequested);
    releaseScreenSaver();
    delete ui;
}

// The queue is shared, so it is edited only under serialFifoMutex, as in move().
void TreeCleaning::clearOwnFrames()
{
    pthread_mutex_lock(&serialFifoMutex);
    removeQueuedFrames({CMD_TREE_CLEAN, CMD_MOVE_UP, CMD_MOVE_DOWN});
    pthread_mutex_unlock(&serialFifoMutex);
}

void TreeCleaning::enableButton(bool on)
{
    ui->pushButton_3->setEnabled(on);
    ui->label_2->setEnabled(on);
    ui->pushButton_3->setStyleSheet(on ? CLEAR_STYLE : GREY_STYLE);
}

void TreeCleaning::changeFont()
{
    applyAppFont({ui->label_9, ui->label_8, ui->live_info_group, ui->service_live_info, ui->service_live_info_2});
}

void TreeCleaning::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange)
        retranslateScreen(
            "TreeCleaning", [this] { ui->retranslateUi(this); }, [this] { changeFont(); });
    QWidget::changeEvent(e);
}

void TreeCleaning::queueTreeClean()
{
    queueCommand(CMD_TREE_CLEAN, {}, true);
}

void TreeCleaning::on_pushButton_3_clicked()
{
    // Any touch hides the close button, and this code never shows it again.
    ui->pushButton_6->hide();
    if (stopEnabled)
        return;
    // With glass present only step 4 takes touches; every other step ignores them.
    if (glassPresence) {
        if (stepRelease == 4)
            queueTreeClean();
        return;
    }
    switch (stepRelease) {
    case 0:
        queueTreeClean();
        enableButton(false);
        waitCicle = START_WAIT_CHECKS;
        stepRelease = 1;
        break;
    // Before the Clean Tree pause checkState is true and touches do nothing. After the pause the
    // next touch moves on to step 2, and step 2 ignores touches.
    case 1:
        if (!checkState)
            stepRelease = 2;
        break;
    case 3:
        if (ui->pushButton_2->isHidden()) {
            ui->pushButton_2->show();
            ui->pushButton_2->setEnabled(true);
        }
        queueTreeClean();
        break;
    case 4:
        queueTreeClean();
        break;
    default:
        break;
    }
}

void TreeCleaning::on_pushButton_2_clicked()
{
    // Manual mode starts now, but UP and DOWN appear only once manualStep sees a positive stop
    // reply.
    queueCommand(CMD_STOP_RELEASE, {}, true);
    stopEnabled = true;
    stopClicked = true;
    ui->label_9->setText(tr("Push direction and security button continuously."));
}

void TreeCleaning::on_pushButton_4_clicked()
{
    move(1);
}

void TreeCleaning::on_pushButton_5_clicked()
{
    move(-1);
}

void TreeCleaning::move(int8_t dir)
{
    if (!stopEnabled)
        return;
    // An open lid drops this screen's queued frames and shows the message without greying the
    // touch area.
    if (!lidClosed()) {
        clearOwnFrames();
        showBlockingMessage(tr("Close the machine before start working."), ":/image/machine open.gif", false);
        return;
    }
    // A change of direction first drops the moves still waiting.
    pthread_mutex_lock(&serialFifoMutex);
    if (direction != dir) {
        removeQueuedFrames({CMD_TREE_CLEAN, CMD_MOVE_UP, CMD_MOVE_DOWN});
        direction = dir;
    }
    serialFifo.push_back(ProtocolConversion::BuildCommand(dir > 0 ? CMD_MOVE_UP : CMD_MOVE_DOWN));
    pthread_mutex_unlock(&serialFifoMutex);
}

void TreeCleaning::on_pushButton_6_clicked()
{
    close();
}

void TreeCleaning::showBlockingMessage(const QString &text, const QString &picture, bool lockTouch)
{
    // The screen can be destroyed while DisplayError is open. The guard then returns before any
    // member is used.
    QPointer<TreeCleaning> self(this);
    workingTimer->stop();
    if (lockTouch)
        enableButton(false);
    DisplayError(text, picture, true, true, false);
    if (!self)
        return;
    if (lockTouch)
        enableButton(true);
    workingTimer->start(CHECK_MS);
}

void TreeCleaning::workingStateCheck()
{
    if (!lidClosed()) {
        showBlockingMessage(tr("Close the machine before start working."), ":/image/machine open.gif", true);
    } else if (glassPresence && stepRelease == 0) {
        showBlockingMessage(tr("Remove glass before start working."), ":/image/glass presence.gif", true);
    } else if (stepRelease == 0) {
    } else if (waitCicle > 0) {
        --waitCicle;
    } else if (stopEnabled) {
        manualStep();
    } else if (cutReleaseCmdSend > 0) {
        automaticStep();
    }
    if (serviceEnable)
        ui->service_live_info->setText(CustomCleaningRunning::liveInfoText());
}

void TreeCleaning::manualStep()
{
    if (stopClicked && stopReleaseCmdSend > 0) {
        ui->pushButton_2->setEnabled(false);
        ui->pushButton_2->hide();
        ui->pushButton_5->setEnabled(true);
        ui->pushButton_5->show();
        // DOWN is always offered; UP is offered only for the two blade mount states tested here.
        if (bladeMountState == 0x7F || bladeMountState == BLADE_MOUNT_STATE_UNKNOWN) {
            ui->pushButton_4->setEnabled(true);
            ui->pushButton_4->show();
        }
        // 0 matches neither direction, so the first move after STOP drops any cleaning frames
        // still queued.
        direction = 0;
        stopClicked = false;
    }
    if (ui->pushButton_4->isHidden() && ui->pushButton_5->isHidden())
        return;
    const bool a = cutRelease_flag_a;
    const bool b = cutRelease_flag_b;
    // Moving up with both contacts released closes the screen. With both held past step 2, it
    // jumps to step 4.
    if (direction == 1) {
        if (!a && !b) {
            clearOwnFrames();
            workingTimer->stop();
            close();
        } else if (stepRelease > 2 && a && b) {
            clearOwnFrames();
            stepRelease = 4;
        }
    } else if (direction == -1 && a && b) {
        checkState = true;
        clearOwnFrames();
        ui->pushButton_2->setEnabled(true);
        ui->pushButton_4->setEnabled(false);
        ui->pushButton_4->hide();
        ui->pushButton_5->setEnabled(false);
        ui->pushButton_5->hide();
        stopEnabled = false;
        stepRelease = 1;
        enableButton(true);
        ui->label_9->setText(tr("Clean Tree."));
    }
}

void TreeCleaning::automaticStep()
{
    const bool a = cutRelease_flag_a;
    const bool b = cutRelease_flag_b;
    // Example: a touch gives step 1. After 3 s, both contacts held start the pause, which clears
    // checkState. The next touch gives step 2, both held give step 3, a held with b released gives
    // step 4, and both released close the screen.
    switch (stepRelease) {
    case 1:
        if (ui->pushButton_2->isHidden() && !a && b)
            ui->pushButton_2->show();
        if (a && b && checkState)
            startCleanTreePause();
        break;
    case 2:
        if (a && b) {
            stepRelease = 3;
            ui->label_9->setText(tr("Push screen continuously."));
        }
        break;
    case 3:
        if (a && !b) {
            clearOwnFrames();
            stepRelease = 4;
            enableButton(true);
            ui->pushButton_2->setEnabled(false);
            ui->pushButton_2->hide();
            ui->label_9->setText(tr("Push screen and security button continuously."));
        }
        break;
    case 4:
        if (!a && !b) {
            enableButton(false);
            ui->pushButton_3->hide();
            clearOwnFrames();
            workingTimer->stop();
            close();
        }
        break;
    default:
        break;
    }
}

// "Clean Tree." stays for a moment with the screen taking no touches; the
// checks wait meanwhile.
void TreeCleaning::startCleanTreePause()
{
    clearOwnFrames();
    ui->pushButton_2->setEnabled(false);
    ui->pushButton_2->hide();
    ui->label_9->setText(tr("Clean Tree."));
    enableButton(false);
    workingTimer->stop();
    pauseTimer->start(CLEAN_TREE_PAUSE_MS);
}

void TreeCleaning::endCleanTreePause()
{
    enableButton(true);
    // Cleared so the pause does not repeat and a step-1 touch can advance to step 2.
    checkState = false;
    workingTimer->start(CHECK_MS);
}
