#ifndef RUNNINGSUMMARY_H
#define RUNNINGSUMMARY_H

#include <QDialog>

class QTimer;
class Ui_RunningSummary;

// The modal dialog that closes a job: its result, portions and time, with HOME
// and, for a good milling job, REPEAT (a rework on the same glass).
class RunningSummary : public QDialog
{
    Q_OBJECT

public:
    // `linkLoss`: the job's result is the link loss: the work-cycle screen did
    // not see the end of milling, or lost the link while the blade met the
    // product; the milled steps are only those it saw.
    RunningSummary(QWidget *parent, int notMillingStep, bool workWithToMuchMaterial, bool linkLoss = false);
    ~RunningSummary() override;

    void changeFont();

public slots:
    void homeClicked();
    void workingStateCheck();
    void reworkClicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    void applyResultStyle();

    Ui_RunningSummary *ui;
    QTimer *workingTimer = nullptr;
    bool errorOccurred = false;
    bool firstStart = true;
};

#endif // RUNNINGSUMMARY_H
