/*
 * Drives the guided blade change from a 100 ms tick and from touches on the screen button. The
 * tick reads the controller's two hold flags and, by step number, swaps picture and instruction,
 * shows or hides STOP and moves the step on. Touches queue CMD_CUT_RELEASE to ask the controller
 * for the next move. STOP, or any mount answer other than mounted, switches to stop mode, where
 * held arrows queue shaft moves and the flags decide whether the screen leaves or goes back to
 * step 2. An application-wide event filter follows whether the current touch began on the screen
 * button, and a lost link or a closed lid stops the procedure from acting.
 */
#include "releaseblade.h"
#include "ui_releaseblade.h"

#include "commandqueue.h"
#include "customcleaningrunning.h"
#include "detachedscreens.h"
#include "linklost.h"
#include "protocolconversion.h"
#include "running.h"
#include "sensorstate.h"
#include "translator.h"
#include "utils.h"
#include "vars.h"

#include <QApplication>
#include <QDebug>
#include <QEvent>
#include <QMouseEvent>
#include <QTimer>

namespace
{
// At 100 ms a tick, the 30 ticks of FIRST_TOUCH_WAIT_TICKS keep the step logic idle for 3 s after
// the first touch, and the remove pause of 1500 ms lasts about 15 ticks.
const int TICK_MS = 100;
const int FIRST_TOUCH_WAIT_TICKS = 30;
const qint64 REMOVE_PAUSE_MS = 1500;

// showStep compares these pointers, so a picture counts as already shown only when the same
// constant is passed again.
const char *const SM_BL_1 = ":/image/sm_bl_1.png";
const char *const SM_BL_2 = ":/image/sm_bl_2.png";
const char *const SM_BL_3 = ":/image/sm_bl_3.png";
const char *const SM_BL_4 = ":/image/sm_bl_4.png";
const char *const SM_BL_5 = ":/image/sm_bl_5.png";
const char *const SM_BL_6 = ":/image/sm_bl_6.png";
const char *const SM_BL_7 = ":/image/sm_bl_7.png";

// Marked for translation under the ReleaseBlade context and translated by tr() only when shown, in
// showStep and changeEvent.
const char *const HOLD_BOTH = QT_TRANSLATE_NOOP("ReleaseBlade", "Push screen and security button continuously.");
const char *const HOLD_SCREEN = QT_TRANSLATE_NOOP("ReleaseBlade", "Push screen continuously.");
const char *const HOLD_DIRECTION =
    QT_TRANSLATE_NOOP("ReleaseBlade", "Push direction and security button continuously.");
const char *const REMOVE = QT_TRANSLATE_NOOP("ReleaseBlade", "Remove blade.");
const char *const INSERT = QT_TRANSLATE_NOOP("ReleaseBlade", "Insert blade.");
const char *const MOUNTED_WRONG = QT_TRANSLATE_NOOP("ReleaseBlade", "Blade Mounted Incorrectly.");
const char *const NOT_MOUNTED = QT_TRANSLATE_NOOP("ReleaseBlade", "Blade not Mounted.");

// Values of bladeMountState checked in mountAnswered; any other value, or no answer, shows no
// mount message but still leads to stop mode.
const uint16_t MOUNTED = 0x7F;
const uint16_t MOUNTED_BADLY = 0x0F;
const uint16_t NOT_THERE = 0x00;

// A message on screen: a held arrow must not go on moving the shaft under it.
bool messageOnScreen()
{
    // A modal dialog from any screen counts, as does a visible error or question window that is
    // not modal.
    if (QApplication::activeModalWidget())
        return true;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && (w->inherits("ErrorMessage") || w->inherits("DialogMessage")))
            return true;
    return false;
}
} // namespace

// mountAnswer starts unknown, so stop mode entered by STOP before any mount check still offers the
// up arrow.
ReleaseBlade::ReleaseBlade(QWidget *parent)
    : QWidget(parent), ui(new Ui::ReleaseBlade), mountAnswer(BLADE_MOUNT_STATE_UNKNOWN), shownPicture(SM_BL_1)
{
    ui->setupUi(this);
    workingTimer = new QTimer(this);
    connect(workingTimer, &QTimer::timeout, this, &ReleaseBlade::workingStateCheck);
    // The tick runs from construction until leave() or the destructor stops it.
    workingTimer->start(TICK_MS);
    waitCicle = FIRST_TOUCH_WAIT_TICKS;

    // STOP, both arrows, the arrows' label and the live panel start hidden; the back arrow stays,
    // so the operator can leave before the first touch.
    for (QWidget *w : std::initializer_list<QWidget *>{ui->pushButton_2, ui->pushButton_4, ui->pushButton_5, ui->label,
                                                       ui->live_info_group})
        w->hide();
    requestTreePosition = false;
    // Only service mode shows the live panel and sets requestTreePosition; the destructor clears
    // it again.
    if (serviceEnable) {
        ui->live_info_group->show();
        requestTreePosition = true;
        actualTreePosition = 0;
    }

    setProcedureContext(5);
    // A remote recipe start would open a set-up screen over the procedure.
    canStartRemoteRecipe = false;

    for (QWidget *w : std::initializer_list<QWidget *>{ui->pushButton_2, ui->pushButton_4, ui->pushButton_5,
                                                       ui->pushButton_6, ui->label_8, ui->label_9, ui->label_2})
        changeColor(w);
    for (QWidget *w : std::initializer_list<QWidget *>{ui->pushButton_3, ui->pushButton_4, ui->pushButton_5,
                                                       ui->pushButton_6, ui->pushButton_2})
        w->raise();
    changeFont();
    // Installed on the application, so the mouse events of every widget pass through eventFilter
    // first.
    qApp->installEventFilter(this);
}

ReleaseBlade::~ReleaseBlade()
{
    // Stops the tick and gives back the globals taken in the constructor: the tree-position
    // request and remote recipe starts.
    workingTimer->stop();
    requestTreePosition = false;
    canStartRemoteRecipe = true;
    delete ui;
}

QString ReleaseBlade::openLidText()
{
    return tr("Open the machine before start working.");
}

void ReleaseBlade::enableButton(bool enable)
{
    ui->label_2->setEnabled(enable);
    ui->pushButton_3->setEnabled(enable);
    // An alpha of 80 out of 255 lays a grey veil over the screen button while touches are off; 0
    // leaves it clear.
    const char *veil = enable ? "0" : "80";
    ui->pushButton_3->setStyleSheet(QString("background-color:  rgba(50, 50, 50, %1);\nborder-width: 2px;\n"
                                            "border-style: solid;\nborder-color: rgba(50, 50, 50, %1);")
                                        .arg(veil));
    // Re-enabling picks up a finger still resting on the button; see resumeHeldTouch.
    if (enable)
        resumeHeldTouch();
}

bool ReleaseBlade::eventFilter(QObject *watched, QEvent *event)
{
    // Touches only, not the events the screen sends itself.
    const QEvent::Type type = event->type();
    // Only spontaneous events count, so the release that releaseArrows sends itself leaves the
    // flag alone; a press on any other widget sets it false.
    if (event->spontaneous() && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick))
        screenTouched = watched == ui->pushButton_3;
    else if (event->spontaneous() && type == QEvent::MouseButtonRelease)
        screenTouched = false;
    return QWidget::eventFilter(watched, event);
}

void ReleaseBlade::resumeHeldTouch()
{
    // The blade is taken off and put on with single taps (steps 10 to 13): a
    // finger left on the screen from before does not count as one.
    QPushButton *screen = ui->pushButton_3;
    // Every condition must hold: a step below 10, the touch the filter saw land on the button
    // still down, and the button not yet down, repeating, enabled and shown.
    if (stepRelease >= 10 || !screenTouched || !(QGuiApplication::mouseButtons() & Qt::LeftButton) ||
        screen->isDown() || !screen->autoRepeat() || !screen->isEnabled() || screen->isHidden())
        return;
    qDebug() << "ReleaseBlade : schermo ancora premuto";
    screen->setDown(true); // repeats as a touch held on it does
}

void ReleaseBlade::releaseArrows()
{
    for (QPushButton *arrow : {ui->pushButton_4, ui->pushButton_5}) {
        arrow->setDown(false);
        // The press ends here: the finger's later release or moves do nothing.
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(-1, -1), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        // The point lies outside the button, so this release emits no clicked and the arrow queues
        // no further move.
        QCoreApplication::sendEvent(arrow, &up);
    }
}

void ReleaseBlade::queue(uint8_t id)
{
    // The moves have no outcome flag.
    queueCommand(id, {}, id != CMD_MOVE_UP && id != CMD_MOVE_DOWN);
}

void ReleaseBlade::emptyQueue()
{
    // The serial queue mutex is held so the link thread cannot take a frame while frames are being
    // removed.
    pthread_mutex_lock(&serialFifoMutex);
    // CMD_GET_BLADE_MOUNT_STATE is among these, so a mount query from step 3 that has not been
    // sent yet is dropped by a later emptyQueue.
    removeQueuedFrames({CMD_CUT_RELEASE, CMD_STOP_RELEASE, CMD_MOVE_UP, CMD_MOVE_DOWN, CMD_GET_BLADE_MOUNT_STATE});
    pthread_mutex_unlock(&serialFifoMutex);
}

void ReleaseBlade::showStep(const char *picture, const char *text, bool repaint)
{
    // Pointers, not texts, are compared: only a change of constant loads a new pixmap or text, so
    // ticks repeating the same step do not reload the image.
    if (picture != shownPicture) {
        shownPicture = picture;
        ui->label_2->setPixmap(QPixmap(picture));
        // With repaint the label is painted at once rather than at the next paint pass of the
        // event loop.
        if (repaint)
            ui->label_2->repaint();
    }
    if (text != shownText) {
        shownText = text;
        ui->label_9->setText(tr(text));
        if (repaint)
            ui->label_9->repaint();
    }
}

void ReleaseBlade::setStep(uint8_t step)
{
    // Only real changes are logged, since stop mode can set step 5 again on every tick.
    if (step != stepRelease)
        qDebug() << "ReleaseBlade : passo" << stepRelease << "->" << step;
    stepRelease = step;
}

void ReleaseBlade::leave()
{
    // The tick stops first, so no tick acts on the flags while the screen closes.
    workingTimer->stop();
    close();
}

void ReleaseBlade::lidMessage(bool lockScreen)
{
    // The button's state is saved and put back, so the message does not leave the button enabled
    // when it was greyed out before.
    const bool wasEnabled = ui->pushButton_3->isEnabled();
    if (lockScreen)
        ui->pushButton_3->setEnabled(false);
    // Held arrows stop before the message appears, so no move repeats under it.
    releaseArrows();
    // While the flag is set around DisplayError, ticks and arrow presses that arrive during the
    // wait for OK return at once.
    lidMessageUp = true;
    DisplayError(openLidText(), ":/image/machine open.gif", true, true, false);
    lidMessageUp = false;
    screenTouched = false; // the finger went to the message's OK
    if (lockScreen)
        ui->pushButton_3->setEnabled(wasEnabled);
}

// ---- the tick ----

void ReleaseBlade::workingStateCheck()
{
    if (lidMessageUp)
        return; // one lid message at a time
    // While the link is lost, only the message, the hiding of STOP and the back arrow happen; the
    // step logic is skipped.
    if (linkIsLost()) {
        // The bits are the controller's last word: nothing acts on them, and the
        // operator gets the way out back.
        if (!linkLostShown) {
            // The purge and the message happen once per loss; linkLostShown clears only when
            // serialComunicationError is back to 0, not merely when linkIsLost() turns false.
            linkLostShown = true;
            // Moves not sent yet would go out with no arrow held once the link
            // is back; the arrows stop.
            pthread_mutex_lock(&serialFifoMutex);
            removeQueuedFrames({CMD_MOVE_UP, CMD_MOVE_DOWN});
            pthread_mutex_unlock(&serialFifoMutex);
            releaseArrows();
            showLinkLostMessage(metaObject()->className());
        }
        if (!ui->pushButton_2->isHidden())
            ui->pushButton_2->hide();
        if (ui->pushButton_6->isHidden()) {
            ui->pushButton_6->show();
            ui->pushButton_6->raise();
        }
    } else {
        if (serialComunicationError == 0)
            linkLostShown = false;
        // The order decides what runs: a closed lid wins over everything, step 0 waits for the
        // first touch, then come the post-touch wait, the remove pause, the mount answer and stop
        // mode, and last the step logic, which also needs cutReleaseCmdSend to be positive.
        if (lidClosed())
            lidMessage(true);
        else if (stepRelease == 0)
            ;
        else if (waitCicle > 0)
            --waitCicle;
        else if (pausing) {
            // After 1500 ms the manual steps 10 to 13 begin with checkState cleared, so step 2
            // does not enter the pause again unless a touch or a move down sets it.
            if (pause.elapsed() >= REMOVE_PAUSE_MS) {
                pausing = false;
                checkState = false;
                setStep(10);
                enableButton(true);
            }
        } else if (awaitingMount) {
            // A nonzero getBladeMountState ends the wait; mountAnswered decides whether it carries
            // an answer.
            if (getBladeMountState != 0)
                mountAnswered();
        } else if (stopEnabled) {
            stopModeTick();
        } else if (cutReleaseCmdSend > 0) {
            stepTick();
        }
    }
    // This check runs on every tick, link lost or not, because a message opened by another screen
    // does not pass through arrowPressed.
    if ((ui->pushButton_4->isDown() || ui->pushButton_5->isDown()) && messageOnScreen())
        releaseArrows(); // a message opened by another screen
    if (serviceEnable)
        updateServicePanel();
}

void ReleaseBlade::stepTick()
{
    // The flags are read once per tick, so every branch sees the same pair.
    const bool a = cutRelease_flag_a;
    const bool b = cutRelease_flag_b;
    switch (stepRelease) {
    case 1:
        // At step 1, !a && b while STOP is hidden offers STOP; a && !b takes STOP away, enables
        // the screen and asks for screen and security button to be held. The step itself moves
        // only on a touch.
        if (ui->pushButton_2->isHidden() && !a && b) {
            ui->pushButton_2->setEnabled(true);
            ui->pushButton_2->show();
            ui->pushButton_3->repaint();
        } else if (a && !b) {
            enableButton(true);
            ui->pushButton_2->setEnabled(false);
            ui->pushButton_2->hide();
            ui->pushButton_2->repaint();
            showStep(SM_BL_2, HOLD_BOTH);
        }
        break;
    case 2:
        // At step 2, a && !b goes on to step 3 without a touch; a && b counts only once checkState
        // was set, by a touch at step 1 or by a move down in stop mode.
        if (a && !b) {
            showStep(SM_BL_5, HOLD_BOTH, true);
            setStep(3);
        } else if (a && b && checkState) {
            // The blade is released: a pause to read "Remove blade.", no touch meanwhile.
            emptyQueue();
            ui->pushButton_2->setEnabled(false);
            ui->pushButton_2->hide();
            ui->pushButton_2->repaint();
            showStep(SM_BL_3, REMOVE, true);
            enableButton(false);
            pausing = true;
            pause.start();
        }
        break;
    case 3:
        // At step 3, !a && b starts the mount query; mountAnswered then sets step 4.
        if (!a && b) {
            // Is the new blade mounted? No touch until the controller has answered.
            emptyQueue();
            // Saved because the answer gives this state back rather than always enabling the
            // button.
            enabledBeforeMount = ui->pushButton_3->isEnabled();
            enableButton(false);
            queue(CMD_GET_BLADE_MOUNT_STATE);
            awaitingMount = true;
        }
        break;
    case 4:
        // At step 4, a && b leads to step 5 with the last picture and STOP gone.
        if (a && b) {
            emptyQueue();
            setStep(5);
            enableButton(true);
            ui->pushButton_2->setEnabled(false);
            ui->pushButton_2->hide();
            showStep(SM_BL_7, HOLD_BOTH);
        }
        break;
    case 5:
        // At step 5, both flags clear ends the procedure; the screen button is hidden first, so a
        // late touch cannot queue another release.
        if (!a && !b) {
            enableButton(false);
            ui->pushButton_3->hide();
            emptyQueue();
            leave();
        }
        break;
    // Steps 10 to 13 only redraw here; touches move them on.
    case 10:
    case 11:
        showStep(SM_BL_3, REMOVE, true);
        break;
    case 12:
        showStep(SM_BL_4, INSERT, true);
        break;
    case 13:
        showStep(SM_BL_5, HOLD_BOTH, true);
        break;
    default:
        break;
    }
}

void ReleaseBlade::mountAnswered()
{
    awaitingMount = false;
    enableButton(enabledBeforeMount);
    // A positive getBladeMountState means an answer came and bladeMountState holds it; a negative
    // one leaves the answer unknown. For example, answer 0x00 shows "Blade not Mounted.", enters
    // stop mode and hides the up arrow, so only down is offered.
    mountAnswer = getBladeMountState > 0 ? bladeMountState.load() : uint16_t(BLADE_MOUNT_STATE_UNKNOWN);
    if (mountAnswer == MOUNTED)
        showStep(SM_BL_6, HOLD_SCREEN);
    else if (mountAnswer == MOUNTED_BADLY)
        showStep(SM_BL_4, MOUNTED_WRONG);
    else if (mountAnswer == NOT_THERE)
        showStep(SM_BL_4, NOT_MOUNTED);
    if (mountAnswer != MOUNTED) {
        // Stop mode of the screen's own: nothing was sent, nothing to wait for.
        stopEnabled = true;
        stopClicked = true;
        mountStop = true;
    }
    // Step 4 is set whatever the answer, because in stop mode stepRelease > 3 is what lets an up
    // move reach step 5.
    setStep(4);
}

void ReleaseBlade::stopModeTick()
{
    const bool a = cutRelease_flag_a;
    const bool b = cutRelease_flag_b;
    // Entry into stop mode runs once: after STOP, once stopReleaseCmdSend is positive, or at once
    // for a mount stop. Clearing stopClicked makes later ticks skip it.
    if (stopClicked && (mountStop || stopReleaseCmdSend > 0)) {
        ui->pushButton_2->setEnabled(false);
        ui->pushButton_2->hide();
        // Up only with the blade mounted, or when the controller did not say.
        const bool up = mountAnswer == MOUNTED || mountAnswer == BLADE_MOUNT_STATE_UNKNOWN;
        ui->pushButton_4->setEnabled(up);
        ui->pushButton_4->setVisible(up);
        ui->pushButton_5->setEnabled(true);
        ui->pushButton_5->show();
        ui->label->show();
        // direction 0 means no arrow pressed yet, so the first press of either arrow purges the
        // other direction's queued moves.
        direction = 0;
        stopClicked = false;
        mountStop = false;
    }
    // Both arrows hidden means entry has not happened yet, and no flag acts.
    if (ui->pushButton_4->isHidden() && ui->pushButton_5->isHidden())
        return;
    // Going up, both flags clear means the screen leaves; after the mount check, both flags set
    // only moves the step to 5.
    if (direction == 1) {
        if (!a && !b) {
            emptyQueue();
            leave();
        } else if (stepRelease > 3 && a && b) {
            emptyQueue();
            setStep(5);
        }
    } else if (direction == -1 && a && b) {
        // Down onto the hub again: the blade comes off once more.
        emptyQueue();
        ui->pushButton_2->setEnabled(true);
        for (QWidget *arrow : std::initializer_list<QWidget *>{ui->pushButton_4, ui->pushButton_5}) {
            arrow->setEnabled(false);
            arrow->hide();
        }
        ui->label->hide();
        stopEnabled = false;
        setStep(2);
        checkState = true;
        enableButton(true);
        showStep(SM_BL_3, REMOVE);
    }
}

// ---- touches ----

void ReleaseBlade::on_pushButton_3_clicked()
{
    if (linkIsLost())
        return; // the back arrow stays, nothing acts on stale bits
    ui->pushButton_6->hide();
    // In stop mode only the arrows act; the screen button does nothing.
    if (stopEnabled)
        return;
    const bool a = cutRelease_flag_a;
    const bool b = cutRelease_flag_b;
    // Without glassPresence the steps advance on touches as below, and steps 10 to 13 need no
    // flags. For example, a tap at step 10 turns auto-repeat off and goes to 11, so a held finger
    // cannot run through 11 and 12; step 12 turns repeat back on for the hold at 13.
    if (!glassPresence) {
        switch (stepRelease) {
        case 0:
            queue(CMD_CUT_RELEASE);
            enableButton(false);
            // A fresh wait of 30 ticks, 3 s, before the tick reads the flags for step 1.
            waitCicle = FIRST_TOUCH_WAIT_TICKS;
            setStep(1);
            break;
        case 2:
            queue(CMD_CUT_RELEASE);
            setStep(3);
            break;
        case 4:
            // At step 4 each touch queues a release and offers STOP again.
            if (ui->pushButton_2->isHidden()) {
                ui->pushButton_2->show();
                ui->pushButton_2->setEnabled(true);
            }
            queue(CMD_CUT_RELEASE);
            break;
        case 10:
            ui->pushButton_3->setAutoRepeat(false);
            setStep(11);
            break;
        case 11:
            setStep(12);
            break;
        case 12:
            ui->pushButton_3->setAutoRepeat(true);
            setStep(13);
            break;
        case 13:
            setStep(2);
            break;
        default:
            break;
        }
        return;
    }
    // With glassPresence, step 1 moves to 2 only when both flags are set; otherwise a set a queues
    // the release again. Either way checkState arms the remove pause at step 2.
    switch (stepRelease) {
    case 1:
        if (a && b) {
            setStep(2);
            enableButton(false);
        } else if (a) {
            queue(CMD_CUT_RELEASE);
        }
        checkState = true;
        break;
    case 3:
    case 5:
        queue(CMD_CUT_RELEASE);
        break;
    case 13:
        setStep(2);
        break;
    default:
        break;
    }
}

void ReleaseBlade::on_pushButton_2_clicked()
{
    // stopModeTick shows the arrows only once stopReleaseCmdSend is positive; mountStop false
    // makes that wait apply.
    queue(CMD_STOP_RELEASE);
    stopEnabled = true;
    stopClicked = true;
    mountStop = false;
    showStep(SM_BL_1, HOLD_DIRECTION);
}

void ReleaseBlade::on_pushButton_4_clicked()
{
    arrowPressed(1);
}

void ReleaseBlade::on_pushButton_5_clicked()
{
    arrowPressed(-1);
}

void ReleaseBlade::arrowPressed(int8_t dir)
{
    // Arrow clicks arrive repeatedly while an arrow is held; outside stop mode they are ignored.
    if (!stopEnabled)
        return;
    if (lidMessageUp || linkIsLost() || messageOnScreen()) {
        releaseArrows(); // nothing moves while the link is lost or a message is up
        return;
    }
    if (lidClosed()) {
        emptyQueue();
        releaseArrows();
        // Opened from the event loop, not from within the arrow's repeat.
        lidMessageUp = true;
        // lidMessageUp is already set, so ticks and repeats that come before the deferred call
        // runs do nothing.
        QTimer::singleShot(0, this, [this] { lidMessage(false); });
        return;
    }
    // A change of direction drops the other direction's moves not sent yet.
    pthread_mutex_lock(&serialFifoMutex);
    // For example, pressing down after up drops the queued CMD_MOVE_UP frames and sets direction
    // to -1; each click then queues one CMD_MOVE_DOWN.
    if (direction != dir) {
        removeQueuedFrames({dir > 0 ? uint8_t(CMD_MOVE_DOWN) : uint8_t(CMD_MOVE_UP)});
        direction = dir;
    }
    pthread_mutex_unlock(&serialFifoMutex);
    queue(dir > 0 ? CMD_MOVE_UP : CMD_MOVE_DOWN);
}

void ReleaseBlade::on_pushButton_6_clicked()
{
    close();
}

void ReleaseBlade::iconButtonClicked()
{
    if (!serviceEnable)
        return;
    // The destroyed signal clears sensorFormOpen however the sensor screen closes.
    SensorState *sensors = showDeletingOnClose(new SensorState(nullptr));
    sensorFormOpen = true;
    connect(sensors, &QObject::destroyed, this, &ReleaseBlade::sensorStateClose);
}

void ReleaseBlade::sensorStateClose()
{
    sensorFormOpen = false;
}

// ---- look ----

void ReleaseBlade::updateServicePanel()
{
    const QString text = CustomCleaningRunning::liveInfoText();
    // The text is set only when it changes, so the label is not redrawn on every 100 ms tick.
    if (text == shownService)
        return;
    shownService = text;
    ui->service_live_info->setText(text);
}

void ReleaseBlade::changeFont()
{
    running::setFontSize(10, {ui->live_info_group, ui->service_live_info, ui->service_live_info_2});
    running::setFontSize(14, {ui->label_8});
    running::setFontSize(11, {ui->label_9, ui->pushButton_6});
    running::setFontSize(18, {ui->pushButton_2});
}

void ReleaseBlade::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        qDebug() << "  <<< ReleaseBlade CHANGE EVENT >>> ";
        qDebug() << " !! Vado a lanciare il reTranslate della ReleaseBlade !!! ";
        ui->retranslateUi(this);
        if (shownText)
            ui->label_9->setText(tr(shownText)); // the instruction stays
        // Cleared so the next tick writes the live panel again after retranslateUi.
        shownService.clear();
        qDebug() << "vado ad applicare il font  : " << transLanguage->fontToApp.family() << "  ai singoli elementi";
        changeFont();
        qDebug() << " !! retranslate eseguita della ReleaseBlade !!! ";
    }
    QWidget::changeEvent(event);
}
