#ifndef TREECLEANING_H
#define TREECLEANING_H

#include <QWidget>
#include <cstdint>
#include <initializer_list>

class QTimer;

namespace Ui
{
class TreeCleaning;
}

// Guided cleaning of the shaft ("tree"). A touch starts it (0x13); the screen
// then follows the controller's two hold contacts through four steps, the
// operator holding the screen where a step asks for it, and closes when both
// contacts are released. STOP (0x0C) switches to manual mode, where UP (0x0D)
// and DOWN (0x0E) move the shaft. In service mode a box shows the live readouts.
class TreeCleaning : public QWidget
{
    Q_OBJECT

public:
    explicit TreeCleaning(QWidget *parent = nullptr);
    ~TreeCleaning() override;

    void enableButton(bool on);
    void changeFont();

    // Removes this screen's frames (shaft cleaning and moves) still waiting in
    // the command queue; frames of other screens stay.
    static void clearOwnFrames();

public slots:
    void workingStateCheck();
    void on_pushButton_3_clicked();
    void on_pushButton_2_clicked();
    void on_pushButton_4_clicked();
    void on_pushButton_5_clicked();
    void on_pushButton_6_clicked();

protected:
    void changeEvent(QEvent *e) override;

private:
    void queueTreeClean();
    void move(int8_t dir);
    // A modal message with the checks held meanwhile, so that none is shown
    // twice; lockTouch greys the touch area while it is open.
    void showBlockingMessage(const QString &text, const QString &picture, bool lockTouch);
    void automaticStep();
    void manualStep();
    void startCleanTreePause();
    void endCleanTreePause();

    Ui::TreeCleaning *ui;
    uint8_t stepRelease = 0;
    QTimer *workingTimer;
    QTimer *pauseTimer;
    uint16_t waitCicle = 30;
    bool stopEnabled = false;
    bool stopClicked = false;
    bool checkState = true;
    int8_t direction = 0;
    bool treePositionRequested = false;
};

#endif // TREECLEANING_H
