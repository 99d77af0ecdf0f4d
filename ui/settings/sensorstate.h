#ifndef SENSORSTATE_H
#define SENSORSTATE_H

#include <QString>
#include <QVector>
#include <QWidget>

class QLabel;
class QTimer;
class Ui_SensorState;

// Service screen: the twelve inputs of the controller board as CLOSED or OPEN,
// redrawn every 300 ms, with a CSV snapshot to the USB stick.
class SensorState : public QWidget
{
    Q_OBJECT

public:
    explicit SensorState(QWidget *parent = nullptr);
    ~SensorState() override;

    void changeFont();

    // Screens that need the sensor word polled; the poll stops with the last.
    static int openScreens();

public slots:
    void checkErrorOccured();
    void on_pushButton_4_clicked();
    void on_info_save_clicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    struct Input
    {
        uint16_t mask;
        QLabel *state;
        QLabel *name;
    };
    QVector<Input> inputs() const;

    Ui_SensorState *ui;
    QTimer *workingTimer = nullptr;
    QString closedColor;
    QString openColor;
    QString staleColor;
};

#endif // SENSORSTATE_H
