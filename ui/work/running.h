#ifndef RUNNING_H
#define RUNNING_H

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

class ErrorMessage;
class QTimer;
class Ui_running;
class WorkSettings;

// The work-cycle screen: follows one job from the controller's acceptance to its
// end, every 100 ms, and then opens the end-of-cycle summary.
class running : public QWidget
{
    Q_OBJECT

public:
    // `sent`: the job as it was queued for the controller (the milling presets
    // run with their immersion offset); the active work settings when none.
    explicit running(QWidget *parent = nullptr, const WorkSettings *sent = nullptr);
    ~running() override;

    void setGlassDimension(int value);

    // Glass, portions and styles.
    void updateGlassLevel(int value, int startValue);
    void redrawGlassSegment(int startValue);
    void redrawGlassSegment();
    void setEnabledSegment(int value);
    void setupGlassSegment();
    void errorStyleSet();
    void goodStyleSet();
    void changeFont();

    // Switches the pump and valve life counters to the pressure now in use.
    void workingTimeUpdate();

    // Shared with the end-of-cycle summary.
    // The job's title: P1..P3 for the milling presets, the whipping or cutting
    // title for those jobs, else `fallback`.
    static QString jobTitle(const WorkSettings *w, const QString &fallback, const QString &whipping,
        const QString &cutting);
    // Drops the job's edits of the active work settings: no rework cycles, the
    // record read again from its file, an emulsion-only job staying one.
    static void discardJobEdits();
    // The application font at `pointSize` on each widget.
    static void setFontSize(int pointSize, std::initializer_list<QWidget *> widgets);
    // A whipping or cutting record ("whipping", "cutting"): its file name starts
    // with the kind or its type directory is the kind.
    static bool isOfKind(const WorkSettings *w, const QString &kind);
    // Appends the report of `job` (the active work settings when none) to the
    // day's work log on the USB stick.
    static void writeWorkLog(const WorkSettings *job = nullptr);

public slots:
    void workingStateCheck();
    void on_stop_work_clicked();
    void on_pushButton_3_clicked();
    void on_title_clicked();
    void sensorStateClose();

protected:
    void changeEvent(QEvent *event) override;

private:
    void pushCommand(uint8_t id, const std::vector<uint8_t> &payload, int waitFlag = -1);
    void askTooMuchProduct();
    void followLink();
    void takeStopAnswer();
    void takeLateStopAnswer();
    void closeStopMessage();
    void strokeSpeedsFromEmulsionStep();
    void cycleRunning(uint64_t now);
    void upStroke(uint64_t now);
    void downStroke();
    void endOfMilling(uint64_t now);
    void millingProgress(uint8_t step, uint64_t now, bool lostSinceStepSeen);
    bool countUndecided(int milled) const;
    void cycleEnd(uint64_t now);
    void updateServicePanel();
    void updateErrorContext();
    void applyStyle(const QString &background);
    bool isEmulsionOnly() const;
    int stepsPerPortion() const;
    uint8_t emulsionPressionType(int index) const;
    // The active work settings with the step speeds that were sent.
    WorkSettings jobAsSent() const;

    Ui_running *ui;
    QTimer *workingTimer = nullptr;
    int glassDimension = 80;
    bool state = false;
    uint16_t enableStopButtonCicle = 15;
    uint8_t stopTry = 2;
    // A STOP was sent and its answer is still awaited; the job's userStop stays set.
    bool stopPending = false;
    // A STOP reached the controller: it acknowledged or refused it. Then the job
    // is a user abort, whatever becomes of a later STOP.
    bool stopAnswered = false;
    // The last STOP was given up by the link with no answer: its
    // acknowledgement may still come, late.
    bool stopGivenUp = false;
    // The message that the stop did not reach the machine, while it is open.
    QPointer<ErrorMessage> stopMessage;
    int stopDoubleClick = 0;
    uint64_t lastScreenClick = 0;
    uint64_t lastErrorNotification = 0;
    int counterEscludeCheckError = 25;
    bool workingStarted = false;
    uint8_t previousStep = 0;
    bool prevMillingOn = false;
    bool millingProcedurEnded = false;
    uint8_t notMillingStep = 0;
    // The blade has met the product in this job (millingOn was seen set), and the
    // milling steps seen done since then.
    bool bladeMetProduct = false;
    uint16_t seenMillingSteps = 0;
    // The link was seen lost since the last milling step the screen saw (a step
    // seen on a step change, or an answered status showing a milling step); and
    // the end of milling came while it was (the summary then judges nothing
    // from counts the screen did not see).
    bool linkLostSinceStep = false;
    bool millingEndUnseen = false;
    // Steps passed unseen between the last step seen above the product and the
    // first step seen milling, with the link lost or status polls unanswered
    // meanwhile: counted as above the product, they may as well have been milled.
    uint16_t unseenMaybeMilled = 0;
    // The steps seen do not tell whether every portion was milled: the count
    // falls short only because of steps that may have been milled unseen (the
    // summary judges nothing from the count).
    bool millingCountUnknown = false;
    // A status poll went unanswered since the last step the screen saw, the
    // link counted lost or not: steps may have passed unseen meanwhile.
    bool pollMissedSinceStep = false;
    // The link's count of unanswered status polls at the last look.
    uint32_t pollsUnansweredSeen = 0;
    // The last look found the last status poll answered; and this look too, so
    // the machine state read now comes from an answered status.
    bool answeredAtLastLook = false;
    bool statusAnswered = false;
    // The job as sent: its milling and emulsion steps carry the speeds the
    // controller runs.
    std::unique_ptr<WorkSettings> sentJob;
    uint8_t actualEmulsionStep = 0;
    uint16_t downStep = 1;
    bool workWithToMuchMaterial = false;
    bool sensorFormOpen = false;
    uint8_t previousStateTimeUpdate = 255;
};

#endif // RUNNING_H
