#include "running.h"
#include "ui_running.h"

#include "detachedscreens.h"
#include "errormanager.h"
#include "errormessage.h"
#include "linklost.h"
#include "protocolconversion.h"
#include "runningsummary.h"
#include "sensorstate.h"
#include "targetroot.h"
#include "translator.h"
#include "usersettings.h"
#include "utils.h"
#include "vars.h"
#include "workingtimer.h"
#include "worksettings.h"

#include <QDebug>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <ctime>
#include <iterator>

namespace {

const uint8_t STEP_UP = 0x7F;   // end of milling, then every up stroke
const uint8_t STEP_DOWN = 0x70; // every down stroke of the emulsion phase

// The message that a STOP did not reach the machine closes itself after this
// long, so that it never keeps STOP covered while the job goes on.
const int STOP_MESSAGE_MS = 5000;

const char *const CUSTOM_SHEET_BLACK = "rgba(0, 0, 0, 255)";
const char *const ARROW_SHEET_CLEAR = "rgba(0, 0, 0, 0)";

uint64_t nowSeconds()
{
    return static_cast<uint64_t>(time(nullptr));
}

bool namedAs(const WorkSettings *w, const QString &kind)
{
    return w->filename.startsWith(kind) || w->path == kind;
}

// The milling and emulsion steps of `from` (their speeds among them) into `to`.
void copySteps(const WorkSettings &from, WorkSettings *to)
{
    std::copy(std::begin(from._millingSteps), std::end(from._millingSteps), to->_millingSteps);
    std::copy(std::begin(from._emulsionSteps), std::end(from._emulsionSteps), to->_emulsionSteps);
}

} // namespace

QString running::jobTitle(const WorkSettings *w, const QString &fallback, const QString &whipping,
    const QString &cutting)
{
    if (w->filename == "milling_soft")
        return "P1";
    if (w->filename == "milling_medium")
        return "P2";
    if (w->filename == "milling_hard")
        return "P3";
    if (namedAs(w, "whipping"))
        return whipping;
    if (namedAs(w, "cutting"))
        return cutting;
    return fallback;
}

bool running::isOfKind(const WorkSettings *w, const QString &kind)
{
    return namedAs(w, kind);
}

void running::discardJobEdits()
{
    actual->setReworkAddStep(0);
    const bool emulsionOnly = actual->getEmulsionWorkingMode() == 127;
    actual->Load("");
    if (emulsionOnly)
        actual->setEmulsionWorkingMode(127);
}

void running::setFontSize(int pointSize, std::initializer_list<QWidget *> widgets)
{
    QFont f = transLanguage->fontToApp;
    f.setPointSize(pointSize);
    for (QWidget *w : widgets)
        w->setFont(f);
}

running::running(QWidget *parent, const WorkSettings *sent)
    : QWidget(parent), ui(new Ui_running), pollsUnansweredSeen(statusPollsUnanswered),
      sentJob(std::make_unique<WorkSettings>(*actual))
{
    if (sent)
        copySteps(*sent, sentJob.get());

    // 1. members at their start values (STOP held active while the screen is built)
    state = true;
    ui->setupUi(this);
    ui->stop_work->show();
    holdScreenSaver();

    // 2. empty glass and portion numbers
    redrawGlassSegment();
    setEnabledSegment(actual->getPortion());

    // 3.
    actualEmulsionStep = 0;
    actual->numOfStepEmulsion = 0;

    // 4.
    workingTimer = new QTimer(this);
    connect(workingTimer, &QTimer::timeout, this, &running::workingStateCheck);
    workingTimer->start(100);

    // 5.
    actual->resetWorkingData();

    // 6. the invisible stop gesture lies above everything but STOP and the title
    ui->pushButton_3->raise();
    ui->stop_work->raise();
    ui->title->raise();

    // 7.
    requestTreePosition = false;
    if (isEmulsionOnly()) {
        millingProcedurEnded = true;
        actualEmulsionStep = 1;
        actual->numOfStepEmulsion = 0;
        requestTreePosition = true;
        ui->portion_label->hide();
        ui->portion_label_2->hide();
        ui->portion_value->hide();
        ui->portion_value_2->hide();
        ui->label_13->setPixmap(QPixmap(":/icon/down_3D_120_green.png"));
    } else {
        ui->label_13->hide();
    }

    // 8.
    ui->emulsionStep->setText(QString::number(downStep));

    // 9.
    machineLife->startTimeAcMotor();
    machineLife->startTimeStepperMotor();

    // 10.
    state = false;
    ui->live_info_group->hide();
    if (serviceEnable) {
        ui->live_info_group->show();
        requestTreePosition = true;
        actualTreePosition = 0;
    }

    // 11.
    ui->time_left_value->setText(QString::number(sentJob->calculateTotalWorkingTime(actual->getPortion())));

    // 12.
    ui->title->setText(jobTitle(actual, ui->title->text(), tr("WHIPPING"), tr("CUTTING")));

    // 13. highlight colour and fonts
    for (QWidget *w : {static_cast<QWidget *>(ui->emulsionStep), static_cast<QWidget *>(ui->portion_label),
             static_cast<QWidget *>(ui->portion_label_2), static_cast<QWidget *>(ui->portion_label_5),
             static_cast<QWidget *>(ui->portion_label_6), static_cast<QWidget *>(ui->glass_top),
             static_cast<QWidget *>(ui->stop_work), static_cast<QWidget *>(ui->glass_body),
             static_cast<QWidget *>(ui->title), static_cast<QWidget *>(ui->arrow_circle)})
        changeColor(w);
    changeFont();
}

running::~running()
{
    // Nothing of this job outlives its screen.
    closeStopMessage();
    requestTreePosition = false;
    workingTimer->stop();
    workingTimer->deleteLater();
    lastUserEventOccurred = nowSeconds() + settings->getScreenSaverTime();
    releaseScreenSaver();
    delete ui;
}

void running::setGlassDimension(int value)
{
    glassDimension = value;
    redrawGlassSegment();
    setEnabledSegment(actual->getPortion());
    uint8_t kind = 0;
    if (namedAs(actual, "whipping"))
        kind = 1;
    else if (namedAs(actual, "cutting"))
        kind = 2;
    machineLife->increaseGlassWorked(0, kind);
    ui->live_info_group->raise();
}

bool running::isEmulsionOnly() const
{
    return actual->getEmulsionWorkingMode() != 0;
}

// Controller steps of one portion; a portion size below 2 counts as one step so
// that the portion numbers never divide by zero.
int running::stepsPerPortion() const
{
    return std::max(1, actual->getPortionDimension() / 2);
}

uint8_t running::emulsionPressionType(int index) const
{
    return actual->getEmulsionSteps(static_cast<uint8_t>(std::clamp(index, 0, 7))).PressionType;
}

WorkSettings running::jobAsSent() const
{
    WorkSettings job(*actual);
    copySteps(*sentJob, &job);
    return job;
}

void running::pushCommand(uint8_t id, const std::vector<uint8_t> &payload, int waitFlag)
{
    pthread_mutex_lock(&serialFifoMutex);
    serialFifo.push_back(payload.empty() ? ProtocolConversion::BuildCommand(id)
                                         : ProtocolConversion::BuildCommand(id, payload));
    if (waitFlag >= 0)
        waitStateVar(static_cast<uint8_t>(waitFlag));
    pthread_mutex_unlock(&serialFifoMutex);
}

void running::workingStateCheck()
{
    // 1.
    if (workingTimer->interval() > 100)
        workingTimer->setInterval(100);
    const uint64_t now = nowSeconds();
    followLink();

    // 2. lid reminder
    if (!displayError && !lidClosed() && now > lastErrorNotification) {
        displayError = true;
        lastErrorNotification = now + 60;
        DisplayError(tr("Close the machine and push stop button to reset the machine."), ":/image/machine open.gif",
            false, true, false);
        state = true;
        enableStopButtonCicle = 0;
    } else if (!displayError && lidClosed()) {
        lastErrorNotification = 0;
    }

    // 3. STOP becomes active after 1.4 s
    if (enableStopButtonCicle > 1)
        --enableStopButtonCicle;
    if (enableStopButtonCicle == 1) {
        state = true;
        enableStopButtonCicle = 0;
    }

    // 4.
    if (notMillingStep != 0 && workWithToMuchMaterial)
        notMillingStep = 0;

    // 5. product checks, skipped for the first 2.5 s
    if (counterEscludeCheckError > 0) {
        --counterEscludeCheckError;
    } else if (fullGlass && actualStep == 0 && !workWithToMuchMaterial && !reworkSet) {
        if (!actual->toMuchMaterial)
            askTooMuchProduct();
        else
            actual->toMuchMaterial = true;
        if (!workWithToMuchMaterial)
            errorStyleSet();
    } else if (stopPending && stopRunningFlag != 0) {
        takeStopAnswer();
    }
    // The acknowledgement of a STOP given up on, come late.
    if (stopGivenUp && !stopPending && stopRunningFlag == 1)
        takeLateStopAnswer();

    if (working && !workingStarted) {
        // 6. cycle start
        if (ErrorWindowFlag)
            ErrorWindowFlag = false;
        reset_errori();
        workingStarted = true;
        actual->startWork = static_cast<uint32_t>(now);
        if (isEmulsionOnly()) {
            actual->startMilling = static_cast<uint32_t>(now);
            ui->label_13->setPixmap(QPixmap(":/icon/down_3D_120_green.png"));
            ui->label_13->show();
        } else {
            ui->label_13->hide();
        }
    } else if (working && workingStarted) {
        // 7. cycle running
        cycleRunning(now);
    } else if (!working && workingStarted) {
        // 8. cycle end: the screen closes
        cycleEnd(now);
        return;
    }

    // 9., 10.
    if (serviceEnable)
        updateServicePanel();
    updateErrorContext();
}

// The link as this look finds it. A poll went unanswered since the last look
// when the link's own count of unanswered polls moved (closing a message writes
// into serialComunicationError, so its value tells no missed poll). The link
// thread zeroes serialComunicationError before it writes the state decoded from
// the reply: a look that finds it at zero may still read the state of before,
// the second look in a row that finds it at zero, with no poll missed, reads an
// answered status.
void running::followLink()
{
    const uint32_t unanswered = statusPollsUnanswered;
    const bool missed = unanswered != pollsUnansweredSeen;
    pollsUnansweredSeen = unanswered;
    const bool lost = linkIsLost();
    const bool answered = !lost && !missed && serialComunicationError == 0;
    if (lost)
        linkLostSinceStep = true;
    if (lost || missed)
        pollMissedSinceStep = true;
    statusAnswered = answered && answeredAtLastLook;
    answeredAtLastLook = answered;
}

// The STOP's answer: STOP may be pressed again. Acknowledged, or refused by
// the controller, the job is a user abort. Given up with no answer, it did not
// reach the controller as far as the panel knows: no user abort (unless an
// earlier STOP was answered), the operator is told at once, for a few seconds,
// and the job is judged by what the screen sees, unless the acknowledgement
// still comes.
void running::takeStopAnswer()
{
    int8_t answer = stopRunningFlag;
    const bool unanswered = answer < 0 && stateVarUnanswered(0x04);
    stopPending = false;
    stopTry = 2;
    state = true;
    if (!unanswered) {
        // Taken; only the answer read here is marked so.
        stopRunningFlag.compare_exchange_strong(answer, -1);
        stopAnswered = true;
        stopGivenUp = false;
        closeStopMessage();
        return;
    }
    // The flag stays as the link left it: a late acknowledgement written
    // meanwhile is taken at the next look.
    stopGivenUp = true;
    if (!stopAnswered)
        actual->userStop = false;
    closeStopMessage();
    displayError = true;
    stopMessage = DisplayError(tr("The stop did not reach the machine."), "", false, true, false);
    if (ErrorMessage *message = stopMessage.data())
        QTimer::singleShot(STOP_MESSAGE_MS, message, [message] { message->close(); });
}

// The controller acknowledged the STOP given up on after all: it reached the
// machine, and the job is a user abort.
void running::takeLateStopAnswer()
{
    int8_t answer = 1;
    stopRunningFlag.compare_exchange_strong(answer, -1);
    stopGivenUp = false;
    stopAnswered = true;
    actual->userStop = true;
    closeStopMessage();
}

// Gone at once, so that its end (displayError cleared) never comes after a
// message shown next.
void running::closeStopMessage()
{
    delete stopMessage.data();
}

void running::askTooMuchProduct()
{
    SubWindowReturnStatus = false;
    DisplayDialogMsg(tr("TOO MUCH\nPRODUCT.\n\nWANT TO\nCONTINUE?"), 10000, false, tr("NO"), tr("YES"),
        ":/image/too_much.png");
    workWithToMuchMaterial = SubWindowReturnStatus;
    pushCommand(0x10, {static_cast<uint8_t>(workWithToMuchMaterial ? 0x7F : 0x00)});
    actual->toMuchMaterial = fullGlass;
}

// Speeds of the stroke that begins now, for the error record.
void running::strokeSpeedsFromEmulsionStep()
{
    const auto e = sentJob->getEmulsionSteps(static_cast<uint8_t>(std::min<int>(actualEmulsionStep, 7)));
    if (e.Pause == 0x7F) {
        actualCutSpeed = 5;
        actualImmSpeed = 8;
    } else {
        actualCutSpeed = e.CutSpeed;
        actualImmSpeed = e.ImmersionSpeed;
    }
}

void running::cycleRunning(uint64_t now)
{
    // a. an error shown by the home window during this cycle removes STOP
    if (ErrorWindowFlag && !ui->stop_work->isHidden())
        ui->stop_work->hide();

    // b. remaining time
    int64_t t = sentJob->calculateTotalWorkingTime(actual->getPortion());
    if (actual->startMilling != 0)
        t -= static_cast<int64_t>(now) - static_cast<int64_t>(actual->startMilling);
    ui->time_left_value->setText(QString::number(std::max<int64_t>(t, 0)));

    // c.
    const uint8_t step = actualStep;
    if (actualEmulsionStep > 6)
        actualEmulsionStep = 1;

    // Whether the link was lost since the last step the screen saw, before an
    // answered status ends that below.
    const bool lostSinceStepSeen = linkLostSinceStep || pollMissedSinceStep;

    // An answered status showing the controller on a milling step again, the
    // same step or another: the end of milling is still to come, and the screen
    // will see it.
    if (linkLostSinceStep && statusAnswered && !millingProcedurEnded && step != 0 && step != STEP_UP
        && step != STEP_DOWN)
        linkLostSinceStep = false;
    // An answered status on the step seen last: no step passed unseen.
    if (pollMissedSinceStep && statusAnswered && step == previousStep)
        pollMissedSinceStep = false;

    if (millingProcedurEnded && step == STEP_UP && step != previousStep) {
        upStroke(now);
    } else if (millingProcedurEnded && step == STEP_DOWN && step != previousStep) {
        downStroke();
    } else if (step != previousStep || prevMillingOn != millingOn) {
        // f.
        if (step == STEP_UP && !millingProcedurEnded) {
            // within the first 2 s the end of milling is only recorded
            if (now - actual->startWork > 2)
                endOfMilling(now);
        } else if (step == STEP_DOWN && !millingProcedurEnded) {
            // The first down stroke, with the end of milling not taken: it came
            // within the first 2 s, or while no status reached the panel. The
            // stroke ends milling and is counted as a stroke. Within the first
            // 2 s, with nothing seen milled and no end recorded, it is only
            // recorded, like an early end of milling.
            if (bladeMetProduct || previousStep == STEP_UP || now - actual->startWork > 2) {
                endOfMilling(now);
                downStroke();
            }
        } else if (step != STEP_UP && step != 0 && !millingProcedurEnded) {
            millingProgress(step, now, lostSinceStepSeen);
        }
    }

    // g.
    previousStep = step;
    if (isEmulsionOnly())
        ui->emulsionStep->setText(QString::number(downStep - 1));
}

// d. An up stroke of the emulsion phase.
void running::upStroke(uint64_t now)
{
    if (isEmulsionOnly()) {
        if (actual->startWork != 0 && now - actual->startWork > 5)
            ui->label_13->setPixmap(QPixmap(":/icon/up_3D_120_green.png"));
    } else {
        ui->label_13->setPixmap(QPixmap(":/icon/up_3D_120.png"));
    }
    ui->label_13->show();
    strokeSpeedsFromEmulsionStep();
    workingTimeUpdate();
    ++actualEmulsionStep;
    ++actual->numOfStepEmulsion;
    if (actual->startWork != 0 && now - actual->startWork > 10)
        goodStyleSet();
}

// e. A down stroke of the emulsion phase.
void running::downStroke()
{
    ui->label_13->setPixmap(QPixmap(isEmulsionOnly() ? ":/icon/down_3D_120_green.png" : ":/icon/down_3D_120.png"));
    ui->label_13->show();
    strokeSpeedsFromEmulsionStep();
    workingTimeUpdate();
    ++actualEmulsionStep;
    ++actual->numOfStepEmulsion;
    ++downStep;
    ui->emulsionStep->setText(QString::number(downStep));
}

void running::endOfMilling(uint64_t now)
{
    // 1.
    if (!isEmulsionOnly() && actual->startWork != 0 && now - actual->startWork > 10)
        ui->label_13->setPixmap(QPixmap(":/icon/up_3D_120.png"));
    ui->label_13->show();
    ui->glass_level->hide();
    ui->glass_level_content->hide();
    millingProcedurEnded = true;

    // 2.
    const int pd = stepsPerPortion();
    const uint16_t req = static_cast<uint16_t>(actual->getPortion() * pd);
    // The last step seen before the end counts the milled steps only when it
    // is a milling step and the link held since it was seen. An end taken late
    // (after a stroke) or across a lost link counts the steps seen milled.
    const bool takenLate = previousStep == STEP_UP || previousStep == STEP_DOWN;
    // Polls missed since the last milling step seen, short of the count asked
    // for: the steps between may have been milled unseen, so the shortfall is
    // not known either. A count already complete stands.
    const bool shortAcrossMissedPolls = pollMissedSinceStep && !takenLate && !actual->userStop && bladeMetProduct
        && previousStep + 1 - notMillingStep < req;
    millingEndUnseen = linkLostSinceStep || shortAcrossMissedPolls;
    const int milled =
        (millingEndUnseen || takenLate) ? seenMillingSteps : std::max(0, previousStep + 1 - notMillingStep);
    millingCountUnknown = countUndecided(milled);

    // 3. A stopped job counts what was milled until the stop: the controller
    // reports the end of milling with the blade already out of the product.
    if (millingOn)
        bladeMetProduct = true;
    if (previousStep == 0 && !actual->userStop) {
        // nothing was milled: the glass was too full
        actual->numOfStepMilling = 0;
    } else {
        // A good look only for an end the screen saw.
        if (!millingEndUnseen)
            goodStyleSet();
        if (!actual->userStop) {
            updateGlassLevel(req, notMillingStep);
            actual->numOfStepMilling = static_cast<uint16_t>(milled);
        } else if (bladeMetProduct) {
            updateGlassLevel(milled, notMillingStep);
            actual->numOfStepMilling = static_cast<uint16_t>(milled);
        } else {
            actual->numOfStepMilling = 0;
        }
    }

    // 4.
    ui->portion_value_2->setText(QString::number(std::min(milled / pd, (req % 256) / pd)));

    // 5.
    pushCommand(0x75, {});

    // 6.
    strokeSpeedsFromEmulsionStep();
    workingTimeUpdate();
    ++actualEmulsionStep;
    ++actual->numOfStepEmulsion;
}

void running::millingProgress(uint8_t step, uint64_t now, bool lostSinceStepSeen)
{
    const int pd = stepsPerPortion();
    const int half = glassDimension / 2;

    // 1. the blade has not met the product yet
    if (!millingOn) {
        notMillingStep = step;
        redrawGlassSegment(step);
    }
    // 2. Steps unseen before this first milling step count as above the
    // product (the milled count is then a lower bound); across a lost link or
    // unanswered polls they may as well have been milled.
    if (millingOn != prevMillingOn) {
        actual->startMilling = static_cast<uint32_t>(now);
        if (notMillingStep + 1 < step) {
            if (millingOn && !bladeMetProduct && lostSinceStepSeen)
                unseenMaybeMilled = static_cast<uint16_t>(step - 1 - notMillingStep);
            notMillingStep = step - 1;
            redrawGlassSegment(step - 1);
        }
        workingTimeUpdate();
    }
    // 3.
    prevMillingOn = millingOn;
    linkLostSinceStep = false;
    pollMissedSinceStep = false;
    if (millingOn)
        bladeMetProduct = true;
    if (bladeMetProduct)
        seenMillingSteps = static_cast<uint16_t>(std::max(0, step + 1 - notMillingStep));

    // 4.
    const uint16_t last = static_cast<uint16_t>(actual->getPortion() * pd + notMillingStep);
    updateGlassLevel(step - notMillingStep, notMillingStep);

    // 5.
    const int done = std::max(0, step + 1 - notMillingStep) / pd;
    const int capped = static_cast<uint8_t>((last <= half ? last : half) - notMillingStep) / pd;
    ui->portion_value_2->setText(QString::number(std::min(done, capped)));

    // 6.
    const auto m = sentJob->getMillingSteps(0);
    actualCutSpeed = m.CutSpeed;
    actualImmSpeed = m.ImmersionSpeed;
}

// With the steps that may have been milled unseen counted as above the
// product, `milled` falls short of the count asked for; counted as milled, it
// would not: the steps seen decide nothing.
bool running::countUndecided(int milled) const
{
    const int req = actual->getPortion() * stepsPerPortion();
    return milled < req && milled + unseenMaybeMilled >= req;
}

void running::cycleEnd(uint64_t now)
{
    // The screen closes at the end of this step: no further step runs, and
    // STOP no longer acts. The stop's message ends with the job.
    workingStarted = false;
    workingTimer->stop();
    state = false;
    closeStopMessage();

    // 1.
    pushCommand(0x75, {});

    // 2. life counters; with no stroke begun the pump ran with the milling pressure
    machineLife->stopTimeAcMotor();
    machineLife->stopTimeStepperMotor();
    machineLife->stopTimePump(actualEmulsionStep == 0 ? actual->getMillingPressionType()
                                                      : emulsionPressionType(actualEmulsionStep - 1));
    machineLife->stopTimeSolenoidValve();

    // 3.
    actual->endWork = static_cast<uint32_t>(now);

    // A milling job whose end of milling never reached the panel (the link was
    // lost meanwhile) counts the steps it was seen milling.
    if (!isEmulsionOnly() && !millingProcedurEnded) {
        actual->numOfStepMilling = seenMillingSteps;
        millingEndUnseen = linkLostSinceStep;
        millingCountUnknown = countUndecided(seenMillingSteps);
    }

    // 4., 5.
    const bool errorPresent = errorSystem->errorPresence();
    if (!errorPresent) {
        const WorkSettings job = jobAsSent();
        writeWorkLog(&job);
    }
    if (!errorPresent && !sensorFormOpen) {
        // A second before the summary, with the events going on: a message the
        // operator closes meanwhile (the link-lost one, say) is closed before the
        // modal summary would block it.
        QEventLoop pause;
        QTimer::singleShot(1000, &pause, &QEventLoop::quit);
        pause.exec();
        if (!ErrorWindowFlag) {
            auto *summary = new RunningSummary(
                nullptr, notMillingStep, workWithToMuchMaterial, millingEndUnseen || millingCountUnknown);
            summary->setAttribute(Qt::WA_DeleteOnClose);
            summary->exec();
        } else {
            discardJobEdits();
        }
    } else {
        ui->stop_work->hide();
        discardJobEdits();
    }

    // 6.
    close();
}

void running::writeWorkLog(const WorkSettings *job)
{
    if (!usbMount)
        return;
    const std::string prefix = "/mnt/usb-memory/recipe-work/recipe";
    QDir().mkpath(targetPath(QString("/mnt/usb-memory/recipe-work")));
    if (!writeToTxtFile(prefix, ".csv", (job ? job : actual.get())->toString(), false)) {
        qDebug() << "running : scrittura log lavoro su usb fallita";
        DisplayError(tr("Work log not saved on Usb Device."), "", true, true, false);
    }
}

void running::updateServicePanel()
{
    const int cut = actualCutSpeed;
    const int rpm = (cut >= 0 && cut < 20) ? rpmSpeedTable[cut] : 0;
    const QString amps = QString::asprintf("%f", absorptionConversionTable[actualAbsorption & 0x7F]).left(4);
    const QString temp = QString::asprintf("%f", convertTemperature(actualTemperature & 0x7F)).left(4);
    ui->service_live_info->setText("<html><head/><body><p>" + amps + " A</p><p>" + temp + QString::fromUtf8(" °C</p><p>")
        + QString::number(actualTreePosition) + " mm</p><p>" + QString::number(rpm) + "</p><p>"
        + QString::number(actualImmSpeed) + "</p></body></html>");
}

void running::updateErrorContext()
{
    actualDir = actualStep.load();
    actualPortion = static_cast<uint8_t>(stepsPerPortion() * actual->getPortion());
    actualPortionWorked = static_cast<uint8_t>(actual->numOfStepMilling);
    actualPression = emulsionPressionType(actualEmulsionStep);
}

void running::workingTimeUpdate()
{
    const uint8_t t = millingProcedurEnded ? emulsionPressionType(actualEmulsionStep)
                                           : actual->getMillingPressionType();
    if (t == previousStateTimeUpdate)
        return;
    const bool pumpWasOff = previousStateTimeUpdate == 0 || previousStateTimeUpdate == 255;
    switch (t) {
    case 0:
        machineLife->stopTimePump(0);
        machineLife->stopTimeSolenoidValve();
        break;
    case 15:
    case 112:
        if (pumpWasOff)
            machineLife->startTimePump();
        machineLife->stopTimeSolenoidValve();
        break;
    case 127:
        if (pumpWasOff)
            machineLife->startTimePump();
        if (previousStateTimeUpdate != 127)
            machineLife->startTimeSolenoidValve();
        break;
    default:
        break;
    }
    previousStateTimeUpdate = t;
}

void running::on_stop_work_clicked()
{
    if (stopTry == 0 || !state)
        return;
    pushCommand(0x04, {}, 4);
    actual->userStop = true;
    stopPending = true;
    // A new STOP: the one given up on before is no longer told apart.
    stopGivenUp = false;
    if (--stopTry == 0)
        state = false;
}

void running::on_pushButton_3_clicked()
{
    if (stopDoubleClick > 3) {
        on_stop_work_clicked();
        return;
    }
    if (!state)
        return;
    const uint64_t now = nowSeconds();
    if (++stopDoubleClick == 1)
        lastScreenClick = now + 1;
    else if (lastScreenClick < now)
        stopDoubleClick = 0;
}

void running::on_title_clicked()
{
    if (!serviceEnable)
        return;
    SensorState *sensors = showDeletingOnClose(new SensorState(nullptr));
    sensorFormOpen = true;
    connect(sensors, &QObject::destroyed, this, &running::sensorStateClose);
}

void running::sensorStateClose()
{
    sensorFormOpen = false;
}

// ---- glass, portions and styles ----

void running::updateGlassLevel(int value, int startValue)
{
    if (isEmulsionOnly()) {
        update();
        return;
    }
    const int levelGlass = static_cast<int>(1.5 * actual->getPortion() * actual->getPortionDimension()) - 3 * value;
    const int levelGlassContent = static_cast<int>(1.5 * (2 * (40 - startValue))) - 3 * value;
    const int y = 196 - levelGlassContent;
    const int x = ui->glass_level->x();
    const int w = ui->glass_level->width();
    ui->glass_level->setGeometry(x, y, w, std::max(0, std::min(levelGlass, levelGlassContent)));
    ui->glass_level_content->setGeometry(x, y, w, std::max(0, levelGlassContent));
    update();
}

void running::redrawGlassSegment(int startValue)
{
    if (!isEmulsionOnly()) {
        updateGlassLevel(0, startValue);
        return;
    }
    ui->glass_level->setGeometry(ui->glass_level_content->geometry());
    update();
}

void running::redrawGlassSegment()
{
    redrawGlassSegment(0);
}

void running::setEnabledSegment(int)
{
    ui->portion_value_2->setText("0");
    ui->portion_value->setText(QString::number(actual->getPortion()));
}

void running::setupGlassSegment() {}

// Turns the highlight colour black on the given background. The colour change is
// one-way; later calls only change the background, and nothing is set again when
// it is already in place.
void running::applyStyle(const QString &background)
{
    for (QWidget *w : {static_cast<QWidget *>(ui->emulsionStep), static_cast<QWidget *>(ui->portion_label),
             static_cast<QWidget *>(ui->portion_label_2), static_cast<QWidget *>(ui->portion_label_5),
             static_cast<QWidget *>(ui->portion_label_6), static_cast<QWidget *>(ui->glass_top),
             static_cast<QWidget *>(ui->stop_work), static_cast<QWidget *>(ui->glass_body),
             static_cast<QWidget *>(ui->title)})
        if (w->styleSheet().contains(customColor))
            changeColorTo(w, customColor, CUSTOM_SHEET_BLACK);
    if (ui->arrow_circle->styleSheet().contains(customColor))
        changeColorTo(ui->arrow_circle, customColor, ARROW_SHEET_CLEAR);
    if (styleSheet() != background) {
        ensurePolished(); // see RunningSummary::applyResultStyle
        setStyleSheet(background);
        ui->arrow_circle->setPixmap(QPixmap(":/image/black_arrow_circle.png"));
    }
}

void running::errorStyleSet()
{
    applyStyle("background-color: rgb(242, 112, 113);");
}

void running::goodStyleSet()
{
    // Nor for a job whose result will be the link loss.
    if (actual->userStop || millingEndUnseen || millingCountUnknown)
        return;
    applyStyle("background-color: rgb(88, 186, 72);");
}

void running::changeFont()
{
    setFontSize(20, {ui->title});
    setFontSize(16, {ui->portion_label, ui->portion_label_2, ui->portion_label_5});
    setFontSize(14, {ui->portion_label_6});
    setFontSize(18, {ui->portion_value, ui->portion_value_2});
    setFontSize(24, {ui->label_4});
    setFontSize(18, {ui->label_7});
    setFontSize(13, {ui->label_10});
    setFontSize(15, {ui->label_11});
    setFontSize(16, {ui->label_13});
    setFontSize(16, {ui->time_left_value});
    setFontSize(20, {ui->downStep, ui->emulsionStep});
    setFontSize(11, {ui->live_info_group});
    setFontSize(10, {ui->service_live_info, ui->service_live_info_2});
    setFontSize(30, {ui->stop_work});
}

void running::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        qDebug() << "  <<< running CHANGE EVENT >>> ";
        qDebug() << " !! Vado a lanciare il reTranslate della running !!! ";
        ui->retranslateUi(this);
        qDebug() << "vado ad applicare il font  : " << transLanguage->fontToApp.family() << "  ai singoli elementi";
        changeFont();
        qDebug() << " !! retranslate eseguita della running !!! ";
    }
    QWidget::changeEvent(event);
}
