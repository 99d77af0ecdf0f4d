/*
 * Follows the cleaning with a single-shot timer. Each checkState reads the shared cutCleanCmdSend
 * reply. The first positive reply starts the animation, the glass-clean count and the motor
 * timers. Later checks slide the picture down one pixel per fast tick, then poll slowly until
 * `working` drops. An unanswered or refused command closes the screen once the timeWait countdown
 * runs down. STOP queues a stop-release frame and stays greyed until stopReleaseCmdSend answers.
 * The screen saver is held for the whole life of the screen.
 */
#include "speedclean.h"
#include "ui_speedclean.h"

#include "commandqueue.h"
#include "customcleaningrunning.h"
#include "detachedscreens.h"
#include "protocolconversion.h"
#include "sensorstate.h"
#include "usersettings.h"
#include "vars.h"
#include "workingtimer.h"

#include <QEvent>
#include <QMovie>
#include <QTimer>
#include <ctime>

namespace
{
const int FIRST_CHECK_MS = 400;
const int AFTER_START_MS = 1500;
// Checks left before a refused command closes the screen.
const uint16_t REFUSED_CLOSE_AT = 4;
} // namespace

SpeedClean::SpeedClean(QWidget *parent) : QWidget(parent), ui(new Ui::SpeedClean)
{
    ui->setupUi(this);

    cut_speed_animation = stillMovie(":/icon/cutclean.gif", ui->label_2);
    cut_speed_animation->setParent(this);
    cut_speed_animation->setSpeed(180);
    ui->pushButton_2->hide();

    timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, &SpeedClean::checkState);
    timer->start(FIRST_CHECK_MS);
    // Countdown of checks. An unanswered command (zero) closes the screen on the eleventh check at
    // 400 ms, about 4.4 s. A refused one closes when the countdown reaches 4, on the seventh
    // check.
    timeWait = 10;
    holdScreenSaver();

    treePositionRequested = setUpServiceBox(ui->live_info_group);
    changeFont();
}

SpeedClean::~SpeedClean()
{
    lastUserEventOccurred = uint64_t(time(nullptr)) + uint64_t(settings->getScreenSaverTime());
    timer->stop();
    timer->deleteLater();
    withdrawTreePosition(treePositionRequested);
    releaseScreenSaver();
    delete ui;
}

void SpeedClean::changeFont()
{
    applyAppFont({ui->icon_button, ui->label_2, ui->label_3, ui->service_live_info, ui->service_live_info_2,
                  ui->live_info_group});
}

void SpeedClean::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange)
        retranslateScreen(
            "SpeedClean", [this] { ui->retranslateUi(this); }, [this] { changeFont(); });
    QWidget::changeEvent(e);
}

void SpeedClean::checkState()
{
    timer->stop();
    // Read once so that every branch below judges the same reply.
    const int8_t f = cutCleanCmdSend;

    // A stop the controller did not take leaves STOP usable again.
    if (stopPending && stopReleaseCmdSend != 0) {
        stopPending = false;
        if (stopReleaseCmdSend < 0)
            ui->pushButton_2->setEnabled(true);
    }

    if (f > 0 && firstStart) {
        // Taken by the controller: the cleaning counts from here.
        firstStart = false;
        cut_speed_animation->start();
        timer->start(AFTER_START_MS);
        machineLife->increaseGlassClean();
        machineLife->startTimeAcMotor();
        machineLife->startTimeStepperMotor();
    } else if (f > 0) {
        if (!ui->pushButton_2->isVisible())
            ui->pushButton_2->show();
        if (!working) {
            machineLife->stopTimeAcMotor();
            machineLife->stopTimeStepperMotor();
            close();
            return;
        }
        // stepDown counts from 120 down to -1, so the picture moves 121 pixels at 30 ms each,
        // about 3.6 s, before the checks slow to 200 ms.
        if (stepDown < 0) {
            timer->start(updateTimer);
        } else {
            ui->label_2->move(ui->label_2->x(), ui->label_2->y() + 1);
            --stepDown;
            timer->start(updateTimerFast);
        }
    } else if ((f == 0 && timeWait == 0) || (f < 0 && timeWait <= REFUSED_CLOSE_AT)) {
        close();
        return;
    } else {
        // Not answered yet, or refused: look again until the countdown runs out.
        timer->start(FIRST_CHECK_MS);
    }
    // This also counts down on positive checks; it is unsigned and is held at zero.
    if (timeWait > 0)
        --timeWait;

    if (serviceEnable)
        ui->service_live_info->setText(CustomCleaningRunning::liveInfoText());
}

void SpeedClean::on_pushButton_2_clicked()
{
    queueCommand(CMD_STOP_RELEASE, {}, true);
    // Stays greyed until checkState sees the controller's answer, so STOP cannot be queued twice.
    ui->pushButton_2->setEnabled(false);
    stopPending = true;
}

void SpeedClean::on_icon_button_clicked()
{
    if (!serviceEnable)
        return;
    SensorState *sensors = showDeletingOnClose(new SensorState(nullptr));
    sensorFormOpen = true;
    connect(sensors, &QObject::destroyed, this, &SpeedClean::sensorStateClose);
}

void SpeedClean::sensorStateClose()
{
    sensorFormOpen = false;
}
