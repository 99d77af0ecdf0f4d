#ifndef ANOMALYWORKING_H
#define ANOMALYWORKING_H

#include <QDialog>
#include <cstdint>

class QTimer;

namespace Ui {
class AnomalyWorking;
}

// Modal warning shown when the controller still reports a work cycle at start-up.
// STOP asks the controller to stop (at most twice); the dialog closes as soon as
// the cycle is over, or when the link to the controller is lost.
class AnomalyWorking : public QDialog
{
    Q_OBJECT

public:
    explicit AnomalyWorking(QWidget *parent = nullptr);
    ~AnomalyWorking() override;

    void changeFont();

protected:
    void changeEvent(QEvent *e) override;

private slots:
    void on_pushButton_2_clicked();
    void workingStateCheck();

private:
    Ui::AnomalyWorking *ui;
    QTimer *workingTimer;
    int8_t stopTry;
};

#endif // ANOMALYWORKING_H
