/*
 * Run screen of an automatic cleaning programme, driven by a single-shot timer: checkState runs on
 * each timeout and either re-arms it with the delay it chooses or closes the screen. It follows
 * shared flags set elsewhere: setCustomClean for the controller's answer, working for whether the
 * controller is cleaning, and userStop and stopReleaseCmdSend for STOP. While working, programTick
 * sets the arrow; after each ended cycle it queues the next one, and after the last, programEnd
 * shows CleaningSummary unless an error is present. Machine-life counters run from the first
 * working report until the end or destruction.
 */
#include "customcleaningrunning.h"
#include "ui_customcleaningrunning.h"

#include "cleaningsummary.h"
#include "commandqueue.h"
#include "errormanager.h"
#include "jobstart.h"
#include "linklost.h"
#include "protocolconversion.h"
#include "running.h"
#include "translator.h"
#include "usersettings.h"
#include "utils.h"
#include "vars.h"
#include "workingtimer.h"

#include <QDebug>
#include <QEvent>
#include <QTimer>
#include <ctime>

namespace
{
// The controller has this long from taking the programme to reporting it working.
const qint64 START_WORKING_MS = 5000;
// Wait after queueing a further cycle, for the controller to start it.
const int NEXT_CYCLE_MS = 1500;
const char *const ARROW_DOWN = ":/icon/down_3D_120.png";
const char *const ARROW_UP = ":/icon/up_3D_120.png";

// Wall-clock seconds, the unit of startTime, stopTime and calculatedTime.
uint64_t nowSeconds()
{
    return uint64_t(time(nullptr));
}
} // namespace

CustomCleaningRunning::CustomCleaningRunning(QWidget *parent, int cycles, int totalSeconds, unsigned char programme,
                                             QString type, QString immersion)
    : QWidget(parent), ui(new Ui::CustomCleaningRunning), typeName(type), immersionText(immersion)
{
    ui->setupUi(this);
    ui->label_12->setText(typeName);
    ui->label_13->setText(immersionText);

    timer = new QTimer(this);
    timer->setSingleShot(true);
    ui->stop_work->show();
    connect(timer, &QTimer::timeout, this, &CustomCleaningRunning::checkState);

    startTime = nowSeconds();
    cicleNumber = cycles;
    selectedProgram = programme;
    // A duration of 0 falls back to 300 s.
    calculatedTime = totalSeconds == 0 ? 300 : totalSeconds;
    timer->start(400);
    // Ticks left for a pending answer: checkState counts it down and closes the screen if it
    // reaches 0 while setCustomClean is still 0.
    timeWait = 10;
    holdScreenSaver();
    // If the programme is already accepted, the START_WORKING_MS grace starts now; otherwise the
    // first tick after acceptance starts it.
    if (setCustomClean != 0)
        sinceAccepted.start();

    ui->live_info_group->hide();
    requestTreePosition = false;
    if (serviceEnable) {
        ui->live_info_group->show();
        requestTreePosition = true;
        actualTreePosition = 0;
    }

    actualFunc = 4;
    actualDir = 0;
    actualCutSpeed = 0;
    actualImmSpeed = 0;
    actualPortion = 0;
    actualPortionWorked = 0;

    ui->label_9->hide();
    changeColor(ui->label_12);
    changeColor(ui->label_13);
    addRollingObject(ui->label_12, 16);
    for (QWidget *w : std::initializer_list<QWidget *>{ui->glass_top, ui->stop_work, ui->glass_body, ui->title})
        changeColor(w);
    changeFont();
}

CustomCleaningRunning::~CustomCleaningRunning()
{
    // Dates the last user event one screen-saver interval after now.
    lastUserEventOccurred = nowSeconds() + uint64_t(settings->getScreenSaverTime());
    timer->stop();
    releaseScreenSaver();
    // Does nothing if programEnd already stopped the counters.
    stopMotorCounters();
    requestTreePosition = false;
    removeRollingObject(ui->label_12);
    delete ui;
}

void CustomCleaningRunning::startMotorCounters()
{
    machineLife->startTimeAcMotor();
    machineLife->startTimeStepperMotor();
    countersRunning = true;
}

void CustomCleaningRunning::stopMotorCounters()
{
    if (!countersRunning)
        return;
    countersRunning = false;
    machineLife->stopTimeAcMotor();
    machineLife->stopTimeStepperMotor();
}

void CustomCleaningRunning::checkState()
{
    // Stopped first: paths that return early leave it stopped, and the others re-arm it at the
    // end.
    timer->stop();
    const uint64_t now = nowSeconds();

    // With the link lost, `working` is only what the controller last said.
    if (linkIsLost()) {
        showLinkLostMessage(metaObject()->className());
        close();
        return;
    }

    // Remaining time: the whole programme until the controller works on it.
    int64_t remaining = workingSeen ? int64_t(startTime) + calculatedTime - int64_t(now) : calculatedTime;
    if (remaining < 0)
        remaining = 0;
    setRemaining(remaining);

    // The answer to STOP.
    if (userStop && stopReleaseCmdSend != 0) {
        // After a refused stop, STOP is allowed two more presses.
        if (stopReleaseCmdSend < 0) {
            userStop = false;
            stopTry = 2;
        } else {
            if (calculateUpTime) {
                // The way back takes as long as the programme has run.
                calculateUpTime = false;
                // Example: stopped 40 s in, calculatedTime becomes 80 and remaining 40, exactly
                // half, so programTick shows the up arrow; no further cycles are queued.
                calculatedTime = 2 * (int64_t(now) - int64_t(startTime));
                stepDown = 0;
                cicleNumber = 0;
            }
            setErrorScreen(tr("Job Aborted From User"));
        }
    }

    int next = updateTimer;
    if (setCustomClean == 0) {
        // The programme's frame is still waiting for its answer.
        if (timeWait == 0) {
            close();
            return;
        }
    } else if (setCustomClean < 0 && !workingSeen) {
        // Refused or never answered: nothing ran, nothing is counted.
        showStartRefused(metaObject()->className());
        close();
        return;
    } else if (firstStart) {
        firstStart = false;
        startTime = now;
        if (!sinceAccepted.isValid())
            sinceAccepted.start();
    } else if (!workingSeen && !working) {
        // Not started yet: a clear `working` is not the end of the programme.
        if (sinceAccepted.elapsed() > START_WORKING_MS) {
            showStartRefused(metaObject()->className());
            close();
            return;
        }
    } else {
        // On the first working report, the time restarts from here, the cleaned-glass count rises
        // once and the motor counters start.
        if (!workingSeen) {
            workingSeen = true;
            startTime = now;
            machineLife->increaseGlassClean();
            startMotorCounters();
        }
        next = programTick(now, remaining);
        // A negative delay means programEnd has closed the screen, so the timer is not re-armed.
        if (next < 0)
            return;
    }

    if (timeWait > 0)
        --timeWait;
    if (serviceEnable)
        updateServicePanel();
    timer->start(next);
}

int CustomCleaningRunning::programTick(uint64_t now, int64_t remaining)
{
    // No STOP while a controller error is on display.
    const bool hideStop = ErrorWindowFlag;
    if (hideStop != ui->stop_work->isHidden())
        ui->stop_work->setVisible(!hideStop);

    if (working) {
        if (remaining == 0)
            return updateTimer; // time over: wait for the controller to finish
        // In the first half of the time the arrow points down, and this branch polls fast only
        // while stepDown is not negative, lowering it on each such tick.
        if (remaining > calculatedTime / 2) {
            if (stepDown < 0)
                return updateTimer;
            setArrow(Arrow::Down);
            --stepDown;
            return updateTimerFast;
        }
        // In the second half with cycles still due, the arrow is left as it is until the last
        // cycle.
        if (cicleNumber > 0)
            return updateTimer;
        setArrow(Arrow::Up);
        return updateTimerFast;
    }

    // Not working after having worked means a cycle ended; the next one repeats the programme with
    // its top bit cleared, and the controller gets 1.5 s before the next check.
    if (cicleNumber > 0) {
        // A cycle has ended and another is due.
        queueCommand(CMD_CUSTOM_CLEAN, {uint8_t(selectedProgram & 0x7F)}, true);
        --cicleNumber;
        return NEXT_CYCLE_MS;
    }

    programEnd(now);
    return -1;
}

void CustomCleaningRunning::programEnd(uint64_t now)
{
    // A stop time already set is kept; the summary shows stopTime - startTime, counted from the
    // first working report.
    if (stopTime == 0)
        stopTime = now;
    stopMotorCounters();
    if (!errorSystem->errorPresence() && !ErrorWindowFlag) {
        auto *summary = new CleaningSummary(nullptr, int(stopTime - startTime));
        summary->setAttribute(Qt::WA_DeleteOnClose);
        summary->show();
    }
    close();
}

void CustomCleaningRunning::setArrow(Arrow a)
{
    if (a == arrow)
        return;
    arrow = a;
    ui->label_15->setPixmap(QPixmap(a == Arrow::Down ? ARROW_DOWN : ARROW_UP));
}

void CustomCleaningRunning::setRemaining(int64_t seconds)
{
    // An unchanged value skips the relabel; changeEvent sets -1, which the clamped remaining never
    // equals, to force one.
    if (seconds == shownRemaining)
        return;
    shownRemaining = seconds;
    ui->label_14->setText(QString::number(seconds) + " s");
}

QString CustomCleaningRunning::liveInfoText()
{
    // The low 7 bits index the tables; %f followed by left(4) keeps four characters, e.g.
    // 12.345678 becomes "12.3" and 3.500000 becomes "3.50".
    const QString amps = QString::asprintf("%f", absorptionConversionTable[actualAbsorption & 0x7F]).left(4);
    const QString temp = QString::asprintf("%f", convertTemperature(actualTemperature & 0x7F)).left(4);
    return "<html><head/><body><p>" + amps + " A</p><p>" + temp + QString::fromUtf8(" °C</p><p>") +
           QString::number(actualTreePosition) + " mm</p></body></html>";
}

void CustomCleaningRunning::updateServicePanel()
{
    const QString text = liveInfoText();
    if (text == shownService)
        return;
    shownService = text;
    ui->service_live_info->setText(text);
}

void CustomCleaningRunning::on_stop_work_clicked()
{
    // Each accepted press queues STOP and spends a try; the press that brings stopTry to 0 also
    // clears state, so later presses are ignored.
    if (stopTry < 1 || !state)
        return;
    queueCommand(CMD_STOP_RELEASE, {}, true);
    userStop = true;
    if (--stopTry == 0)
        state = false;
}

void CustomCleaningRunning::setErrorScreen(QString text)
{
    // Only the first abort text is shown; label_9 is raised with STOP kept above it.
    if (errorDisplayed)
        return;
    abortText = text;
    ui->label_9->setText(text);
    ui->label_9->show();
    ui->label_9->raise();
    ui->stop_work->raise();
    errorDisplayed = true;
}

void CustomCleaningRunning::changeFont()
{
    running::setFontSize(13, {ui->live_info_group, ui->label_12, ui->label_13, ui->label_9, ui->service_live_info,
                              ui->service_live_info_2});
    running::setFontSize(18, {ui->title});
    running::setFontSize(30, {ui->stop_work});
    running::setFontSize(25, {ui->label_14});
}

void CustomCleaningRunning::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        qDebug() << "  <<< CustomCleaningRunning CHANGE EVENT >>> ";
        qDebug() << " !! Vado a lanciare il reTranslate della CustomCleaningRunning !!! ";
        ui->retranslateUi(this);
        // What the screen wrote stays: names, abort text, time, arrow and live values.
        ui->label_12->setText(typeName);
        ui->label_13->setText(immersionText);
        if (errorDisplayed)
            ui->label_9->setText(tr("Job Aborted From User"));
        ui->label_15->setPixmap(QPixmap(arrow == Arrow::Down ? ARROW_DOWN : ARROW_UP));
        // Forces setRemaining and updateServicePanel to write their values again on the next tick.
        shownRemaining = -1;
        shownService.clear();
        qDebug() << "vado ad applicare il font  : " << transLanguage->fontToApp.family() << "  ai singoli elementi";
        changeFont();
        qDebug() << " !! retranslate eseguita della CustomCleaningRunning !!! ";
    }
    QWidget::changeEvent(event);
}
