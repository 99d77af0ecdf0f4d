#ifndef SPEEDADVANCEDSETTINGS_H
#define SPEEDADVANCEDSETTINGS_H

#include <QWidget>

namespace Ui {
class speedadvancedsettings;
}

// Second page of the milling set-up: the portion weight of the active milling
// preset and its immersion-speed offset (-1, 0, +1); MEMORIZE stores the preset
// as the operator's own and makes it the start page, RESET goes back to the
// factory preset; START starts the job from here.
class speedadvancedsettings : public QWidget
{
    Q_OBJECT

public:
    explicit speedadvancedsettings(QWidget *parent = nullptr);
    ~speedadvancedsettings() override;

    void changeFont();

public slots:
    void on_weight_plus_clicked();
    void on_weight_minus_clicked();
    void on_aff_speed_plus_clicked();
    void on_aff_speed_minus_clicked();
    void on_aff_speed_none_clicked();
    void on_save_clicked();
    void on_back_clicked();
    void on_start_work_clicked();
    void waitResponseCmdEnd();
    void updateDisplay();

protected:
    void changeEvent(QEvent *event) override;

private:
    // The milling preset being edited, from the file name of `actual`: 1 P1,
    // 2 P2, 3 P3, 0 none (a recipe started remotely).
    int presetNumber() const;
    bool *presetModified() const;
    void showWeight(bool blank);
    void showSpeed();
    void showSaveText();
    void markSpeedButtons();

    Ui::speedadvancedsettings *ui;
    int glassDimension = 80;
    bool filterNotifciation = false;
    int aff_speed = 1;
    int aff_speed_inc = 0;
};

#endif // SPEEDADVANCEDSETTINGS_H
