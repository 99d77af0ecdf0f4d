#ifndef RELEASEBLADE_H
#define RELEASEBLADE_H

#include <QElapsedTimer>
#include <QString>
#include <QWidget>
#include <cstdint>

class QTimer;

namespace Ui
{
class ReleaseBlade;
}

// The guided blade change, picture by picture: the shaft comes down onto the
// hub, the blade comes off, a new one goes on, the controller says whether it is
// mounted, the shaft goes up. A 100 ms tick follows the controller's two hold
// signals; touching the screen (held, it repeats every 200 ms) asks the
// controller to move on. STOP leads to stop mode, where the held arrows move the
// shaft up or down. The screen closes by itself at the end, or with its back
// arrow before the first touch and while the link is lost.
class ReleaseBlade : public QWidget
{
    Q_OBJECT

public:
    explicit ReleaseBlade(QWidget *parent = nullptr);
    ~ReleaseBlade() override;

    void enableButton(bool enable);
    void changeFont();
    // The step of the procedure: 0, 1, 2, 3, 4, 5, 10, 11, 12 or 13.
    int step() const { return stepRelease; }
    // "Open the machine before start working.": the blade is changed with the lid open.
    static QString openLidText();

public slots:
    void workingStateCheck();
    void on_pushButton_3_clicked();
    void on_pushButton_2_clicked();
    void on_pushButton_4_clicked();
    void on_pushButton_5_clicked();
    // In service mode, the sensor state over this screen (no control here calls it).
    void iconButtonClicked();
    void sensorStateClose();
    void on_pushButton_6_clicked();
    void changeEvent(QEvent *event) override;

protected:
    // Follows which touch is on the screen button (it sees the touches that
    // arrive while the button is greyed out, too).
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void stepTick();
    void stopModeTick();
    void mountAnswered();
    void arrowPressed(int8_t dir);
    // Shows the lid message and waits for its OK; ticks and arrows meanwhile do
    // nothing. With lockScreen the screen button takes no touch meanwhile.
    void lidMessage(bool lockScreen);
    // The arrows stop: a held arrow repeats no more, until it is pressed again.
    void releaseArrows();
    // A finger still on the screen button when it takes touches again holds it.
    void resumeHeldTouch();
    void queue(uint8_t id);
    // Takes this screen's frames out of the queue (their outcome flags fail).
    void emptyQueue();
    void showStep(const char *picture, const char *text, bool repaint = false);
    void setStep(uint8_t step);
    void leave();
    void updateServicePanel();

    Ui::ReleaseBlade *ui;
    uint8_t stepRelease = 0;
    QTimer *workingTimer;
    uint16_t waitCicle = 30;
    bool stopEnabled = false;
    bool stopClicked = false;
    bool checkState = false;
    int8_t direction = 0;
    bool sensorFormOpen = false;

    // Stop mode entered by the mount check: there is no answer to wait for.
    bool mountStop = false;
    // This procedure's answer to the mount question (unknown until it came).
    uint16_t mountAnswer;
    // Waiting for the mount answer; the screen button's state to give back after.
    bool awaitingMount = false;
    bool enabledBeforeMount = true;
    // The pause that lets the operator read "Remove blade." at step 2.
    bool pausing = false;
    QElapsedTimer pause;
    bool lidMessageUp = false;
    // The touch now on the screen began on the screen button.
    bool screenTouched = false;
    bool linkLostShown = false;
    // What the screen shows (the text also to put back after a language change).
    const char *shownPicture;
    const char *shownText = nullptr;
    QString shownService;
};

#endif // RELEASEBLADE_H
