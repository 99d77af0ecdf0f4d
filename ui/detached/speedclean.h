#ifndef SPEEDCLEAN_H
#define SPEEDCLEAN_H

#include <QWidget>
#include <cstdint>

class QMovie;
class QTimer;

namespace Ui
{
class SpeedClean;
}

// "SPEED CLEAN": follows a quick blade cleaning (0x0B) that its opener asked the
// controller for. Once the controller has taken the command the blade slides
// into the glass and STOP (0x0C) is offered; the screen closes itself when the
// controller no longer reports `working`, or when the command was refused or
// never answered. In service mode it shows the live readouts and its title
// opens the sensor inputs.
class SpeedClean : public QWidget
{
    Q_OBJECT

public:
    explicit SpeedClean(QWidget *parent = nullptr);
    ~SpeedClean() override;

    void changeFont();

public slots:
    void checkState();
    void on_pushButton_2_clicked();
    void on_icon_button_clicked();
    void sensorStateClose();

protected:
    void changeEvent(QEvent *e) override;

private:
    Ui::SpeedClean *ui;
    QMovie *cut_speed_animation;
    int updateTimer = 200;
    int updateTimerFast = 30;
    int stepDown = 120;
    QTimer *timer;
    uint16_t timeWait = 10;
    bool firstStart = true;
    bool sensorFormOpen = false;
    bool stopPending = false;
    bool treePositionRequested = false;
};

#endif // SPEEDCLEAN_H
