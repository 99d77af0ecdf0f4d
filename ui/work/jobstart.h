#ifndef JOBSTART_H
#define JOBSTART_H

// The job start shared by the three set-up screens (milling quick start, milling
// advanced settings, whipping and cutting quick start): the start checks in their
// order, the question about a not-allowed speed combination, the frames of the job
// queued with their outcome flags armed, the wait overlay, and the opening of the
// work-cycle screen once the controller has taken the job.

#include <QString>
#include <cstdint>

class QWidget;
class WaitResponseCmd;
class WorkSettings;
class running;

// Which set-up screen starts the job: the milling screens (quick start and advanced
// settings) check the portions and test milling and emulsion steps with the milling
// table; the whipping and cutting screen tests emulsion steps 1 to 6 with its
// function's table; the automatic cleaning screen starts a cleaning programme.
// The texts of the start are translated in the context of that screen's class.
enum class JobScreen { Milling, MillingAdvanced, Liquid, Cleaning };

// The start checks, in order: filter reminder (once per screen), lost link,
// portions (milling only), gasket seal, lid, glass, lid closed correctly. The
// first failing check shows its message without waiting and returns false.
// The cleaning screen gives its programme's pressure type: the filter reminder is
// due there when it is not 0.
bool jobStartChecks(JobScreen screen, bool *filterNotifciation, uint8_t cleaningPression = 0);

// True when a step that the start tests holds a speed combination listed as not
// allowed: milling steps 0-5 then emulsion steps 0-6 (milling table) for the
// milling screens; emulsion steps 1-6 with the table `type` for whipping and cutting.
// Emulsion steps are tested up to the first one that is off.
bool jobHasNotAllowedSetting(const WorkSettings &job, JobScreen screen, uint8_t type);

// The not-allowed question; true when the operator goes on.
bool confirmNotAllowedSetting(JobScreen screen);

// The immersion-speed offset stored for the milling preset named by a record's
// file name ("milling_soft" P1, "milling_medium" P2, "milling_hard" P3), as the
// field of the user settings; nullptr for any other record.
int *presetImmersionOffset(const QString &filename);

// Immersion speed `base` plus the preset's offset, kept within the speed table (1..8).
uint8_t immersionWithOffset(int base, const QString &filename);

// The record that is sent for a milling job: a copy of `settings` whose milling
// steps in use and odd emulsion steps run at the base immersion speed plus the
// preset's offset. The record itself is not changed.
WorkSettings millingJobWithOffset(const WorkSettings &settings, int baseImmersion);

// The whole start: the checks, then (when a tested step of `job` is not allowed)
// the question, then the job queued. Returns the wait overlay, or nullptr when the
// start was refused or not confirmed (nothing queued). `type` is the setting
// table of the whipping and cutting screen.
WaitResponseCmd *startJob(JobScreen screen, bool *filterNotifciation, const WorkSettings &job, uint8_t type = 1);

// Queues the frames of `job` (milling, emulsion, repetitions, rework while
// reworkSet, start) and arms the milling, emulsion and start flags in one hold of
// the queue lock, then shows the wait overlay ("Wait"), which closes itself once
// no flag is waiting and deletes itself. The caller connects its destroyed().
WaitResponseCmd *queueJob(const WorkSettings &job, JobScreen screen = JobScreen::Milling);

// After the wait overlay: true when none of the three flags failed; otherwise
// shows "Error 1" without waiting, puts every flag back to done and returns false.
bool jobStartAccepted(JobScreen screen = JobScreen::Milling);

// "Error 1" without waiting, translated in the context of the screen that shows it
// (its class name): the controller did not take what was started.
void showStartRefused(const char *context);

// Stores the glass size into the active work settings and opens the work-cycle
// screen (no parent, deleted on close, shown) for `sent`, the job as it was
// queued.
running *openWorkCycle(int glassDimension, const WorkSettings &sent);

// ---- shared by the set-up screens ----

// Marks a button selected (green) or not (white) in its style sheet.
void markSelected(QWidget *button, bool selected);

// Marks the air button of a pressure type (15 air press, 127 air flow, 0 no air)
// and unmarks the two others; any other type changes no mark.
void markPression(uint8_t type, QWidget *airPress, QWidget *airFlow, QWidget *airNo);

// Air of a job: the milling pressure and that of all eight emulsion steps
// (0 none, 15 air press, 127 air flow; intensity 10 with air, 0 without).
void setJobPression(WorkSettings *settings, uint8_t type, uint8_t intensity);

#endif // JOBSTART_H
