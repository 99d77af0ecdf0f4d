#ifndef CONTROLLERSIM_H
#define CONTROLLERSIM_H

// The controller board, played on a pseudo-terminal: it answers the panel's
// frames as the board does, runs jobs, cleaning and blade release over time,
// takes firmware through its bootloader, and misbehaves on command.

#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <map>
#include <vector>

class PacedLine;

class ControllerSim : public QObject
{
    Q_OBJECT
public:
    explicit ControllerSim(QObject *parent = nullptr);
    ~ControllerSim() override;

    // The line's speed in baud (default 9600; 0 passes bytes at once), set
    // before open().
    void setLineRate(int baud);
    // Opens the pseudo-terminal and links its device at linkPath.
    bool open(const QString &linkPath, QString *error);
    bool openLog(const QString &path);
    // One line of the control channel; returns the one-line answer.
    QString control(const QString &line);

signals:
    void quitRequested();

private slots:
    void jobTick();
    void cleaningTick();
    void shaftTick();

private:
    // A fault applied to the next `count` requests (of one id, or of any id).
    struct Fault {
        int count = 0;
        int id = -1;
        int ms = 0;
        std::vector<uint8_t> bytes;
    };
    struct Phase {
        uint8_t step;
        bool millingOn;
    };
    enum class Greeting { Ok, NoMarker, Silent };

    void receive(const std::vector<uint8_t> &bytes);
    void handleInput();
    void handleFrame(const std::vector<uint8_t> &frame);
    void handleRecord(const std::vector<uint8_t> &packet);
    void answerApplication(uint8_t id, const std::vector<uint8_t> &payload);
    void reply(uint8_t id, const std::vector<uint8_t> &bytes);
    void writeBytes(const std::vector<uint8_t> &bytes);
    // Puts bytes on the line `delayMs` from now, never before the bytes given
    // to the line earlier: a board answers in the order it was asked.
    void sendInOrder(const std::vector<uint8_t> &bytes, qint64 delayMs);
    void sendDue();
    bool takeFault(Fault &f, uint8_t id);
    void logLine(const char *kind, const QString &text);

    std::vector<uint8_t> statusReply() const;
    void setBit(int index, bool on);
    bool bit(int index) const;
    void startJob();
    void stopJob();
    void endJob();
    void startCleaning(int ms);
    void stopCleaning();
    QString stateText() const;
    QString setValue(const QString &name, const QString &value);

    int masterFd = -1;
    int slaveFd = -1;
    QString link;
    int lineRate = 9600;
    PacedLine *line = nullptr;
    // Replies held back (late, the second piece of a split one, or behind
    // those), oldest first, each with the time it goes out.
    std::vector<std::pair<qint64, std::vector<uint8_t>>> outbox;
    QElapsedTimer outClock;
    QTimer outTimer;
    std::vector<uint8_t> input;
    uint8_t lastRequest = 0;
    QFile log;

    // Machine state as the status reply carries it: bits 0-6 of status byte 1,
    // then bits 0-6 of status byte 2.
    uint16_t bits = 0;
    uint8_t step = 0;
    uint8_t temperature = 64;
    uint8_t idleAbsorption = 5;
    uint8_t absorption = 5;
    uint8_t errorCode = 0;
    uint8_t bladeMount = 0x7F;
    uint16_t residual = 0;
    uint16_t sensors = 0;
    uint32_t position = 120;
    bool positionHighNext = true;
    uint16_t version = 0x423;
    uint8_t hz = 50;
    uint8_t volt = 23;
    bool purge = false;
    bool inBootloader = false;

    // Job plan as stored from the frames.
    std::vector<uint8_t> millingPlan;
    std::vector<uint8_t> emulsionPlan;
    uint8_t repetitions = 0;
    bool rework = false;
    std::vector<Phase> phases;
    size_t phaseIndex = 0;
    int plannedMillingSteps = 0;
    int doneMillingSteps = 0;
    bool tooMuchNext = false;
    bool waitingTooMuch = false;
    QTimer jobTimer;
    QTimer cleaningTimer;
    int stepMs = 500;
    int holdAtStep = 0;    // a job stays at this step once there (0: never), until a stop
    double timeScale = 1.0;

    // Automatic cleaning programmes (0x11): the shaft goes down to the middle of
    // the programme time and up again; a stop (0x0C) brings it back in as long
    // as it has run.
    bool startProgramme(int code);
    void programmeRises();
    void stopProgramme();
    void endProgramme();
    void moveProgrammeShaft();
    qint64 programmeLeftMs() const;
    int programmeCode = 0; // running programme, 0 none
    int programmeMs = 0;   // its working time
    int cleanStartMs = 0;  // from acceptance to `working`
    bool programmeReturning = false;
    uint32_t programmeBase = 0;      // shaft position at the start
    uint32_t programmeStopDepth = 0; // depth reached when stopped
    QElapsedTimer programmeClock;
    QTimer programmeStart;
    QTimer programmeTimer;
    QTimer programmeMotion;

    // Blade release: the hold signals and the glass as the procedure expects
    // them, moved on by the panel's frames (0x0A, 0x0C, 0x0D, 0x0E).
    enum class Release { None, Idle, Lowering, Hub, Off, Lifting, Check, Locking, Stopped };
    void setReleasePhase(Release phase);
    void releaseFrame(uint8_t id);
    void releaseStep(uint8_t id);
    QString releaseCommand(const QString &word);
    static QString releaseName(Release phase);
    Release releasePhase = Release::None;
    int releaseFrames = 5;    // frames that move a phase on
    int releaseHoldMs = 2000; // from the hub to the blade off
    int releaseSettleMs = 1000; // a held button's frames after the phase it brought
    int releaseCount = 0;     // frames taken in this phase
    int releaseUp = 0;        // moves taken while stopped
    int releaseDown = 0;
    uint8_t releaseMovedBy = 0; // the frame that brought the phase, and since when
    QElapsedTimer releaseSince;
    QTimer releaseHold;

    // Quick blade cleaning (0x0B) and the shaft cleaning play (0x13): the hold
    // contacts that the shaft cleaning screen follows, moved on by the screen's
    // frames from wherever the contacts stand (they can also be set by hand).
    // shaftPlayTakes answers the frames the play owns.
    enum class ShaftPlay { Off, Auto, Manual };
    void quickClean();
    bool shaftPlayTakes(uint8_t id);
    void startShaftPlay();
    void shaftPlayCount(int kind);
    void endShaftPlay();
    QString shaftPlayText() const;
    ShaftPlay shaftPlay = ShaftPlay::Off;
    int shaftCount = 0;   // frames counted towards the next change
    int shaftKind = 0;    // what they were: 0 shaft cleaning, 1 up, -1 down
    int shaftRiseSteps = 0; // steps left until contact A
    QTimer shaftTimer;

    // Faults.
    bool silent = false;
    struct Refusal {
        int count = -1; // remaining, -1 = always
        int as = -1;    // the id the refusal frame carries, -1 = the command's own
    };
    std::map<int, Refusal> refusals; // by command id
    Fault drop, badSum, noise, split, late, trail, stray;
    // While on, the bytes go on the line every interval, whatever is asked.
    QTimer babbleTimer;
    std::vector<uint8_t> babbleBytes;
    int nackRecord = 0;
    int silentRecord = 0;
    int recordsTaken = 0;
    Greeting greeting = Greeting::Ok;
};

#endif // CONTROLLERSIM_H
