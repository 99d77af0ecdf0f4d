/*
 * Runs the start sequence shared by the set-up screens. startJob runs jobStartChecks, then
 * jobHasNotAllowedSetting with a confirmation dialog, then queueJob. queueJob turns the record
 * into controller frames, pushes them under serialFifoMutex and arms waits for the set-milling,
 * set-emulsion and start commands. jobStartAccepted tests the three state flags, and openWorkCycle
 * opens the running screen. JobScreen picks the translation context, so each message uses the
 * calling screen's wording. The remaining helpers apply preset immersion offsets, colour the
 * selection buttons and copy one air setting into every step.
 */
#include "jobstart.h"

#include "defaultsettings.h"
#include "protocolconversion.h"
#include "running.h"
#include "usersettings.h"
#include "utils.h"
#include "vars.h"
#include "waitresponsecmd.h"
#include "workingtimer.h"
#include "worksettings.h"

#include <QCoreApplication>
#include <QWidget>
#include <QtGlobal>

namespace {

// The texts of the start as each screen shows them: each is translated in the
// context of the screen that shows it. Listed here for the translation tools.
[[maybe_unused]] const char *const screenTexts[] = {
    QT_TRANSLATE_NOOP("quickstart", "Cambiare filtro aspirazione aria"),
    QT_TRANSLATE_NOOP("quickstart", "Comunicarion error.\nPerform machine restart."),
    QT_TRANSLATE_NOOP("quickstart", "Select a number of portions greater than zero."),
    QT_TRANSLATE_NOOP("quickstart", "Select a portion weight before start working."),
    QT_TRANSLATE_NOOP("quickstart", "Insert gasket seal before start working."),
    QT_TRANSLATE_NOOP("quickstart", "Close the machine before start working."),
    QT_TRANSLATE_NOOP("quickstart", "Insert glass before start working."),
    QT_TRANSLATE_NOOP("quickstart", "Retry close the machine before start working."),
    QT_TRANSLATE_NOOP("quickstart", "La combinazione di impostazioni potrebbe provocare dei danni.\nVuoi continuare?"),
    QT_TRANSLATE_NOOP("quickstart", "Wait"),
    QT_TRANSLATE_NOOP("quickstart", "Error 1"),
    QT_TRANSLATE_NOOP("speedadvancedsettings", "Cambiare filtro aspirazione aria"),
    QT_TRANSLATE_NOOP("speedadvancedsettings", "Comunicarion error.\nPerform machine restart."),
    QT_TRANSLATE_NOOP("speedadvancedsettings", "Select a number of portions greater than zero."),
    QT_TRANSLATE_NOOP("speedadvancedsettings", "Select a portion weight before start working."),
    QT_TRANSLATE_NOOP("speedadvancedsettings", "Insert gasket seal before start working."),
    QT_TRANSLATE_NOOP("speedadvancedsettings", "Close the machine before start working."),
    QT_TRANSLATE_NOOP("speedadvancedsettings", "Insert glass before start working."),
    QT_TRANSLATE_NOOP("speedadvancedsettings", "Retry close the machine before start working."),
    QT_TRANSLATE_NOOP("speedadvancedsettings",
                      "La combinazione di impostazioni potrebbe provocare dei danni.\nVuoi continuare?"),
    QT_TRANSLATE_NOOP("speedadvancedsettings", "Wait"),
    QT_TRANSLATE_NOOP("speedadvancedsettings", "Error 1"),
    QT_TRANSLATE_NOOP("QuickStartLiquid", "Cambiare filtro aspirazione aria"),
    QT_TRANSLATE_NOOP("QuickStartLiquid", "Comunicarion error.\nPerform machine restart."),
    QT_TRANSLATE_NOOP("QuickStartLiquid", "Insert gasket seal before start working."),
    QT_TRANSLATE_NOOP("QuickStartLiquid", "Close the machine before start working."),
    QT_TRANSLATE_NOOP("QuickStartLiquid", "Insert glass before start working."),
    QT_TRANSLATE_NOOP("QuickStartLiquid", "Retry close the machine before start working."),
    QT_TRANSLATE_NOOP("QuickStartLiquid",
                      "La combinazione di impostazioni potrebbe provocare dei danni.\nVuoi continuare?"),
    QT_TRANSLATE_NOOP("QuickStartLiquid", "Wait"),
    QT_TRANSLATE_NOOP("QuickStartLiquid", "Error 1"),
    QT_TRANSLATE_NOOP("CustomCleaning", "Cambiare filtro aspirazione aria"),
    QT_TRANSLATE_NOOP("CustomCleaning", "Comunicarion error.\nPerform machine restart."),
    QT_TRANSLATE_NOOP("CustomCleaning", "Insert gasket seal before start working."),
    QT_TRANSLATE_NOOP("CustomCleaning", "Close the machine before start working."),
    QT_TRANSLATE_NOOP("CustomCleaning", "Insert glass before start working."),
    QT_TRANSLATE_NOOP("CustomCleaning", "Retry close the machine before start working."),
    QT_TRANSLATE_NOOP("CustomCleaning", "Error 1"),
    QT_TRANSLATE_NOOP("CustomCleaningRunning", "Error 1"),
};

// The translation context of a set-up screen: its class name.
const char *screenContext(JobScreen screen)
{
    // JobScreen::Milling and any value not listed share the "quickstart" context.
    switch (screen) {
    case JobScreen::MillingAdvanced:
        return "speedadvancedsettings";
    case JobScreen::Liquid:
        return "QuickStartLiquid";
    case JobScreen::Cleaning:
        return "CustomCleaning";
    case JobScreen::Milling:
        break;
    }
    return "quickstart";
}

// A text of the start as the screen shows it.
QString startText(JobScreen screen, const char *source)
{
    // QCoreApplication::translate returns the source text itself when the context has no
    // translation for it.
    return QCoreApplication::translate(screenContext(screen), source);
}

bool millingScreen(JobScreen screen)
{
    return screen == JobScreen::Milling || screen == JobScreen::MillingAdvanced;
}

// The filter reminder is due on this screen: air is in use for the job.
bool reminderCondition(JobScreen screen, uint8_t cleaningPression)
{
    // Cleaning takes the pressure from the caller and Liquid from the first emulsion step of
    // actual. The milling screens need either an emulsion working mode or a milling pressure type.
    if (screen == JobScreen::Cleaning)
        return cleaningPression != 0;
    if (screen == JobScreen::Liquid)
        return actual->getEmulsionSteps(0).PressionType != 0;
    return actual->getEmulsionWorkingMode() != 0 || actual->getMillingPressionType() != 0;
}

// Shows a refusal of the start without waiting.
bool refuse(const QString &message, const QString &picture = QString())
{
    DisplayError(message, picture, false, true, false);
    return false;
}

} // namespace

// The checks run in this order and the first failure refuses the start, so only one message
// appears per attempt.
bool jobStartChecks(JobScreen screen, bool *filterNotifciation, uint8_t cleaningPression)
{
    // 1. Filter reminder, once per screen.
    if (!*filterNotifciation && reminderCondition(screen, cleaningPression) && machineLife->checkFilterChange()) {
        *filterNotifciation = true;
        // The flag belongs to the caller: once it is set, later starts from the same screen skip
        // the reminder even if the filter is still due.
        return refuse(startText(screen, "Cambiare filtro aspirazione aria"));
    }
    // 2. Lost link, unless its message is already on screen.
    if (!displayError && serialComunicationError > 5) {
        // More than 5 errors, e.g. 6, count as a lost link. Setting the global displayError keeps
        // the message from reappearing on later starts while it stays true.
        displayError = true;
        return refuse(startText(screen, "Comunicarion error.\nPerform machine restart."));
    }
    // 3. Portions.
    if (millingScreen(screen) && actual->getPortion() == 0)
        return refuse(startText(screen, "Select a number of portions greater than zero."));
    // A portion takes portion size / 2 milling steps: a size below 2 mills nothing.
    if (millingScreen(screen) && actual->getPortionDimension() < 2)
        return refuse(startText(screen, "Select a portion weight before start working."));
    // 4-7. Machine sensors.
    if (!oringPresence)
        return refuse(startText(screen, "Insert gasket seal before start working."), ":/image/oring presence.gif");
    // The sensor checks come after the portion checks, so a bad portion is reported even when the
    // machine is open.
    if (!lidClosed())
        return refuse(startText(screen, "Close the machine before start working."), ":/image/machine open.gif");
    if (!glassPresence)
        return refuse(startText(screen, "Insert glass before start working."), ":/image/glass presence.gif");
    if (!machineCloseOk)
        return refuse(startText(screen, "Retry close the machine before start working."), ":/image/new state.gif");
    return true;
}

bool jobHasNotAllowedSetting(const WorkSettings &job, JobScreen screen, uint8_t type)
{
    // On milling screens, type is forced to 1, the six milling steps are checked and the emulsion
    // scan starts at step 0. Other screens keep the caller's type and start at step 1.
    uint8_t firstEmulsion = 1;
    if (millingScreen(screen)) {
        type = 1;
        firstEmulsion = 0;
        for (uint8_t i = 0; i < 6; ++i) {
            const MillingStep m = job.getMillingSteps(i);
            if (checkNotAllowedSetting(m.CutSpeed, m.ImmersionSpeed, type))
                return true;
        }
    }
    // The scan ends at the first step whose Pause is STEP_OFF: with steps 1 and 2 set and step 3
    // off, a cleaning job checks only steps 1 and 2.
    for (uint8_t i = firstEmulsion; i < 7; ++i) {
        const EmulsionStep e = job.getEmulsionSteps(i);
        if (e.Pause == WorkSettings::STEP_OFF)
            break;
        if (checkNotAllowedSetting(e.CutSpeed, e.ImmersionSpeed, type))
            return true;
    }
    return false;
}

bool confirmNotAllowedSetting(JobScreen screen)
{
    // Only a result of 1 counts as consent; any other answer refuses the start.
    return DisplayDialogMsg(
               startText(screen, "La combinazione di impostazioni potrebbe provocare dei danni.\nVuoi continuare?"))
        == 1;
}

// Returning a pointer into settings lets the caller read the offset as it is now. Names outside
// the three presets give nullptr, which means no offset.
int *presetImmersionOffset(const QString &filename)
{
    if (filename == QLatin1String("milling_soft"))
        return &settings->p1_aff_speed;
    if (filename == QLatin1String("milling_medium"))
        return &settings->p2_aff_speed;
    if (filename == QLatin1String("milling_hard"))
        return &settings->p3_aff_speed;
    return nullptr;
}

uint8_t immersionWithOffset(int base, const QString &filename)
{
    const int *offset = presetImmersionOffset(filename);
    // The sum is clamped to 1..8: base 7 with offset +3 gives 8, and base 2 with offset -3 gives
    // 1.
    return uint8_t(qBound(1, base + (offset ? *offset : 0), 8));
}

WorkSettings millingJobWithOffset(const WorkSettings &settingsRecord, int baseImmersion)
{
    // The function works on a copy, so the caller's record keeps its own steps.
    WorkSettings job = settingsRecord;
    // The first milling step's cut speed goes to setMillingSteps and setEmulsionStepsUp, together
    // with the adjusted immersion.
    const uint8_t cut = job.getMillingSteps(0).CutSpeed;
    const uint8_t immersion = immersionWithOffset(baseImmersion, job.filename);
    job.setMillingSteps(cut, immersion);
    job.setEmulsionStepsUp(cut, immersion);
    return job;
}

WaitResponseCmd *queueJob(const WorkSettings &job, JobScreen screen)
{
    // Only a record within the limits becomes controller payloads.
    std::queue<std::vector<unsigned char>> frames;
    if (job.withinLimits())
        frames = ProtocolConversion::BuildSequenceMsg(job);
    if (frames.empty()) {
        // A value the controller cannot take: nothing is sent and nothing waits for it.
        showStartRefused(screenContext(screen));
        return nullptr;
    }
    // The dialog is created before the lock is taken, so only the queueing happens under
    // serialFifoMutex.
    WaitResponseCmd *wait = new WaitResponseCmd(nullptr, true);
    pthread_mutex_lock(&serialFifoMutex);
    for (; !frames.empty(); frames.pop())
        serialFifo.push_back(frames.front());
    // The three waits are armed while the lock is still held, so a fifo reader that takes the same
    // lock cannot see the frames before the waits exist.
    waitStateVar(CMD_SET_MILLING);
    waitStateVar(CMD_SET_EMULSION);
    waitStateVar(CMD_START_WORK);
    pthread_mutex_unlock(&serialFifoMutex);
    // The dialog deletes itself on close, so a caller keeping the returned pointer must not use it
    // after that.
    wait->setAttribute(Qt::WA_DeleteOnClose);
    wait->setDisplayText(startText(screen, "Wait"));
    wait->show();
    return wait;
}

// Returns nullptr on any refusal, on a declined confirmation, or on a record that yields no
// frames.
WaitResponseCmd *startJob(JobScreen screen, bool *filterNotifciation, const WorkSettings &job, uint8_t type)
{
    if (!jobStartChecks(screen, filterNotifciation))
        return nullptr;
    if (jobHasNotAllowedSetting(job, screen, type) && !confirmNotAllowedSetting(screen))
        return nullptr;
    return queueJob(job, screen);
}

bool jobStartAccepted(JobScreen screen)
{
    // Each of the three flags must be non-negative; otherwise the start is reported as refused and
    // resetStateVar is called.
    if (setMillingFlag >= 0 && setEmulsionFlag >= 0 && startRunningFlag >= 0)
        return true;
    showStartRefused(screenContext(screen));
    resetStateVar();
    return false;
}

void showStartRefused(const char *context)
{
    DisplayError(QCoreApplication::translate(context, "Error 1"), "", false, true, false);
}

running *openWorkCycle(int glassDimension, const WorkSettings &sent)
{
    // The glass dimension is written into actual before the running screen is created, and is also
    // given to the screen.
    actual->glassDimension = glassDimension;
    running *cycle = new running(nullptr, &sent);
    cycle->setGlassDimension(glassDimension);
    cycle->setAttribute(Qt::WA_DeleteOnClose);
    cycle->show();
    return cycle;
}

void markSelected(QWidget *button, bool selected)
{
    const QString white = QStringLiteral("background-color: rgb(255, 255, 255);");
    const QString green = QStringLiteral("background-color: rgb(88, 186, 72);");
    // changeColorTo gets the white and green style strings in opposite orders for the two states.
    if (selected)
        changeColorTo(button, white, green);
    else
        changeColorTo(button, green, white);
}

void markPression(uint8_t type, QWidget *airPress, QWidget *airFlow, QWidget *airNo)
{
    // Only 15, 127 and 0 pick a button; any other type leaves all three buttons as they were.
    QWidget *selected = type == 15 ? airPress : type == 127 ? airFlow : type == 0 ? airNo : nullptr;
    if (!selected)
        return;
    // Exactly one of the three is marked selected and the other two unselected.
    for (QWidget *b : {airPress, airFlow, airNo})
        markSelected(b, b == selected);
}

void setJobPression(WorkSettings *settingsRecord, uint8_t type, uint8_t intensity)
{
    // The milling setting and all EMULSION_STEPS emulsion steps get the same type and intensity,
    // so the job has one air setting throughout.
    settingsRecord->setMillingPressionIntensity(intensity);
    settingsRecord->setMillingPressionType(type);
    for (uint8_t i = 0; i < WorkSettings::EMULSION_STEPS; ++i)
        settingsRecord->setEmulsionStepsPression(type, intensity, i);
}
