#ifndef QUICKSTART_H
#define QUICKSTART_H

#include <QWidget>
#include <cstdint>

class QTimer;

namespace Ui {
class quickstart;
}

// The milling set-up screen: portions (a fill level in a drawn glass), pressure
// and emulsion repetitions of the active work settings `actual`, SET for the
// advanced settings, HOME, and START for the job.
class quickstart : public QWidget
{
    Q_OBJECT

public:
    explicit quickstart(QWidget *parent = nullptr, unsigned char glass = 80);
    ~quickstart() override;

    void setupGlassLevel();
    void setEnabledLevel(int value);
    void setGlassDimension(int value);
    void setGlassPressionType();
    void changeFont();

public slots:
    void on_portion_plus_clicked();
    void on_portion_minus_clicked();
    void on_air_press_clicked();
    void on_air_flow_clicked();
    void on_air_no_clicked();
    void on_repetition_plus_clicked();
    void on_repetition_minus_clicked();
    void on_adv_settings_clicked();
    void on_return_home_clicked();
    void on_start_work_clicked();
    void waitResponseCmdEnd();
    void updateDisplay();
    void workingStateCheck();

protected:
    void changeEvent(QEvent *event) override;

private:
    // Most portions the glass takes at the current portion size.
    int maxPortions() const;
    void setPression(uint8_t type, uint8_t intensity);
    void showCycles();
    void showTitle();
    void markStart();

    Ui::quickstart *ui;
    int portion = 0;
    int aff_speed = 1;
    int glassDimension = 80;
    uint64_t lastPressedPortionButton = 0;
    uint8_t numberOfPressedPortionButton = 0;
    QTimer *workingTimer = nullptr;
    bool filterNotifciation = false;
    double porH = 1.5;
};

#endif // QUICKSTART_H
