#ifndef CUSTOMCLEANINGRUNNING_H
#define CUSTOMCLEANINGRUNNING_H

#include <QElapsedTimer>
#include <QString>
#include <QWidget>
#include <cstdint>

class QTimer;

namespace Ui
{
class CustomCleaningRunning;
}

// The run screen of an automatic cleaning programme the controller has taken:
// the remaining seconds, a down arrow in the first half of the programme time and
// an up arrow in the second, STOP, and the live panel in service mode. The
// cleaning is counted and the blade and shaft motor counters run from the moment
// the controller reports the programme working; when it stops working the
// cleaning summary opens, unless a controller error was shown meanwhile.
class CustomCleaningRunning : public QWidget
{
    Q_OBJECT

public:
    // cycles: further cycles after the running one; totalSeconds: the whole
    // programme time (0 counts as 300); programme: the code queued for a further
    // cycle; typeName and immersionText: the programme's names.
    CustomCleaningRunning(QWidget *parent, int cycles, int totalSeconds, unsigned char programme, QString typeName,
                          QString immersionText);
    ~CustomCleaningRunning() override;

    void setErrorScreen(QString text);
    void changeFont();

    // The service mode's live panel: blade motor absorption and temperature, and
    // the shaft position, as the link thread last read them.
    static QString liveInfoText();

public slots:
    void checkState();
    void on_stop_work_clicked();
    void changeEvent(QEvent *event) override;

private:
    enum class Arrow { Down, Up };

    // One tick while the programme is working or has just ended; returns the
    // delay of the next tick, or -1 when the screen has closed.
    int programTick(uint64_t now, int64_t remaining);
    void programEnd(uint64_t now);
    void setArrow(Arrow a);
    void setRemaining(int64_t seconds);
    void startMotorCounters();
    void stopMotorCounters();
    void updateServicePanel();

    Ui::CustomCleaningRunning *ui;
    int updateTimer = 200;
    int updateTimerFast = 30;
    int stepDown = 120;
    QTimer *timer;
    uint16_t timeWait = 10;
    bool firstStart = true;
    uint64_t startTime = 0;
    uint64_t stopTime = 0;
    int64_t calculatedTime = 0;
    int cicleNumber = 0;
    uint8_t selectedProgram = 0;
    bool userStop = false;
    bool calculateUpTime = true;
    int stopTry = 3;
    bool state = true;
    bool errorDisplayed = false;

    // The controller has been seen working on the programme.
    bool workingSeen = false;
    // Since the controller took the programme: it must start working within 5 s.
    QElapsedTimer sinceAccepted;
    bool countersRunning = false;
    Arrow arrow = Arrow::Down;
    int64_t shownRemaining = -1;
    QString shownService;
    QString typeName;
    QString immersionText;
    QString abortText;
};

#endif // CUSTOMCLEANINGRUNNING_H
