#ifndef WAITRESPONSECMD_H
#define WAITRESPONSECMD_H

// The black wait screen shown while queued controller commands are answered.
// With automatic closing it closes itself (and, with WA_DeleteOnClose, is
// deleted) at the first check that finds no armed outcome flag still waiting.
// During a firmware update its progress bar follows actualWaitProgress.

#include <QWidget>

class QTimer;
class QMovie;
namespace Ui {
class WaitResponseCmd;
}

class WaitResponseCmd : public QWidget
{
    Q_OBJECT
public:
    explicit WaitResponseCmd(QWidget *parent = nullptr, bool autoClose = true);
    ~WaitResponseCmd() override;

    void setDisplayText(QString text);
    void setProgressMinMax(int min, int max);
    void changeFont();

public slots:
    void checkState();
    void changeEvent(QEvent *e) override;

protected:
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private:
    void holdScreenSaverOff(bool hold);

    Ui::WaitResponseCmd *ui;
    QTimer *timer;
    int updateTimer = 500;
    int maxWaitingCicle = 20;
    bool activeProgressBar = false;
    bool _automatic_Close;
    bool holdingScreenSaver = false;
};

#endif // WAITRESPONSECMD_H
