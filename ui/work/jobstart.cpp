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

// Shared texts of the start, translated in the milling quick start's context.
// Texts of the start checks, listed for the translation tools with QT_TRANSLATE_NOOP.
QString startText(const char *source)
{
    return QCoreApplication::translate("quickstart", source);
}

// The filter reminder is due on this screen: air is in use for the job.
bool reminderCondition(JobScreen screen, uint8_t cleaningPression)
{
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

bool jobStartChecks(JobScreen screen, bool *filterNotifciation, uint8_t cleaningPression)
{
    // 1. Filter reminder, once per screen.
    if (!*filterNotifciation && reminderCondition(screen, cleaningPression) && machineLife->checkFilterChange()) {
        *filterNotifciation = true;
        return refuse(screen == JobScreen::Liquid
                          ? QCoreApplication::translate("QuickStartLiquid", "Cambiare filtro aspirazione aria")
                          : QStringLiteral("Cambiare filtro aspirazione aria"));
    }
    // 2. Lost link, unless its message is already on screen.
    if (!displayError && serialComunicationError > 5) {
        displayError = true;
        return refuse(QCoreApplication::translate("MainWindow", "Comunicarion error.\nPerform machine restart."));
    }
    // 3. Portions.
    if (screen == JobScreen::Milling && actual->getPortion() == 0)
        return refuse(startText(QT_TRANSLATE_NOOP("quickstart", "Select a number of portions greater than zero.")));
    // A portion takes portion size / 2 milling steps: a size below 2 mills nothing.
    if (screen == JobScreen::Milling && actual->getPortionDimension() < 2)
        return refuse(startText(QT_TRANSLATE_NOOP("quickstart", "Select a portion weight before start working.")));
    // 4-7. Machine sensors.
    if (!oringPresence)
        return refuse(startText(QT_TRANSLATE_NOOP("quickstart", "Insert gasket seal before start working.")),
                      ":/image/oring presence.gif");
    if (!lidClosed())
        return refuse(startText(QT_TRANSLATE_NOOP("quickstart", "Close the machine before start working.")),
                      ":/image/machine open.gif");
    if (!glassPresence)
        return refuse(startText(QT_TRANSLATE_NOOP("quickstart", "Insert glass before start working.")),
                      ":/image/glass presence.gif");
    if (!machineCloseOk)
        return refuse(startText(QT_TRANSLATE_NOOP("quickstart", "Retry close the machine before start working.")),
                      ":/image/new state.gif");
    return true;
}

bool jobHasNotAllowedSetting(const WorkSettings &job, JobScreen screen, uint8_t type)
{
    uint8_t firstEmulsion = 1;
    if (screen == JobScreen::Milling) {
        type = 1;
        firstEmulsion = 0;
        for (uint8_t i = 0; i < 6; ++i) {
            const MillingStep m = job.getMillingSteps(i);
            if (checkNotAllowedSetting(m.CutSpeed, m.ImmersionSpeed, type))
                return true;
        }
    }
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
    const char *question = QT_TRANSLATE_NOOP(
        "QuickStartLiquid", "La combinazione di impostazioni potrebbe provocare dei danni.\nVuoi continuare?");
    return DisplayDialogMsg(screen == JobScreen::Liquid ? QCoreApplication::translate("QuickStartLiquid", question)
                                                        : QString::fromUtf8(question))
        == 1;
}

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
    return uint8_t(qBound(1, base + (offset ? *offset : 0), 8));
}

WorkSettings millingJobWithOffset(const WorkSettings &settingsRecord, int baseImmersion)
{
    WorkSettings job = settingsRecord;
    const uint8_t cut = job.getMillingSteps(0).CutSpeed;
    const uint8_t immersion = immersionWithOffset(baseImmersion, job.filename);
    job.setMillingSteps(cut, immersion);
    job.setEmulsionStepsUp(cut, immersion);
    return job;
}

WaitResponseCmd *queueJob(const WorkSettings &job)
{
    // Only a record within the limits becomes controller payloads.
    std::queue<std::vector<unsigned char>> frames;
    if (job.withinLimits())
        frames = ProtocolConversion::BuildSequenceMsg(job);
    if (frames.empty()) {
        // A value the controller cannot take: nothing is sent and nothing waits for it.
        showStartRefused();
        return nullptr;
    }
    WaitResponseCmd *wait = new WaitResponseCmd(nullptr, true);
    pthread_mutex_lock(&serialFifoMutex);
    for (; !frames.empty(); frames.pop())
        serialFifo.push_back(frames.front());
    waitStateVar(CMD_SET_MILLING);
    waitStateVar(CMD_SET_EMULSION);
    waitStateVar(CMD_START_WORK);
    pthread_mutex_unlock(&serialFifoMutex);
    wait->setAttribute(Qt::WA_DeleteOnClose);
    wait->setDisplayText(startText(QT_TRANSLATE_NOOP("quickstart", "Wait")));
    wait->show();
    return wait;
}

WaitResponseCmd *startJob(JobScreen screen, bool *filterNotifciation, const WorkSettings &job, uint8_t type)
{
    if (!jobStartChecks(screen, filterNotifciation))
        return nullptr;
    if (jobHasNotAllowedSetting(job, screen, type) && !confirmNotAllowedSetting(screen))
        return nullptr;
    return queueJob(job);
}

bool jobStartAccepted()
{
    if (setMillingFlag >= 0 && setEmulsionFlag >= 0 && startRunningFlag >= 0)
        return true;
    showStartRefused();
    resetStateVar();
    return false;
}

void showStartRefused()
{
    DisplayError(startText(QT_TRANSLATE_NOOP("quickstart", "Error 1")), "", false, true, false);
}

running *openWorkCycle(int glassDimension, const WorkSettings &sent)
{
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
    if (selected)
        changeColorTo(button, white, green);
    else
        changeColorTo(button, green, white);
}

void markPression(uint8_t type, QWidget *airPress, QWidget *airFlow, QWidget *airNo)
{
    QWidget *selected = type == 15 ? airPress : type == 127 ? airFlow : type == 0 ? airNo : nullptr;
    if (!selected)
        return;
    for (QWidget *b : {airPress, airFlow, airNo})
        markSelected(b, b == selected);
}

void setJobPression(WorkSettings *settingsRecord, uint8_t type, uint8_t intensity)
{
    settingsRecord->setMillingPressionIntensity(intensity);
    settingsRecord->setMillingPressionType(type);
    for (uint8_t i = 0; i < WorkSettings::EMULSION_STEPS; ++i)
        settingsRecord->setEmulsionStepsPression(type, intensity, i);
}
