#ifndef CUSTOMCLEANINGADVANCEDSETTINGS_H
#define CUSTOMCLEANINGADVANCEDSETTINGS_H

#include <QPixmap>
#include <QWidget>

class QMovie;
struct _emulsionStep;

namespace Ui
{
class CustomCleaningAdvancedSettings;
}

// "CUSTOM CLEANING": edits in place the first down stroke (emulsion step 1) and
// the first up stroke (step 2) of the active work settings. A touch on a row
// opens the edit panel with plus and minus buttons for cut speed, immersion
// speed (which also switches the step on and off), pause and air; the side
// buttons go back, save (with a copy on the USB stick) and reload.
class CustomCleaningAdvancedSettings : public QWidget
{
    Q_OBJECT

public:
    explicit CustomCleaningAdvancedSettings(QWidget *parent = nullptr);
    ~CustomCleaningAdvancedSettings() override;

    // Whole seconds of a pause in tenths ("0" below one second).
    static QString pauseToString(int pause);
    void changeFont();

public slots:
    void on_pushButton_4_clicked();
    void on_pushButton_3_clicked();
    void on_pushButton_2_clicked();
    void on_pushButton_7_clicked();
    void on_pushButton_8_clicked();
    void on_pushButton_12_clicked();
    void on_pushButton_11_clicked();
    void on_pushButton_10_clicked();
    void on_pushButton_9_clicked();
    void on_pushButton_13_clicked();
    void on_pushButton_14_clicked();
    void settingvalueshow_clicked();
    void settingvaluehide_clicked();
    void needLoad();

protected:
    void changeEvent(QEvent *e) override;

private:
    void setupstepvalue();
    void updateSpeed();
    // The step being edited, and whether the panel may change it.
    bool editedStep(_emulsionStep *step) const;
    void writeStep(const _emulsionStep &step);
    void recomputeCounter(const _emulsionStep &step);
    void showPression(uint8_t type, int shown);
    void copyToUsb();

    Ui::CustomCleaningAdvancedSettings *ui;
    int editStepString = -1;
    int millingPressionIntensity = 0;
    QMovie *aff_speed_animation;
    QMovie *cut_speed_animation;
    QPixmap pression_none;
    QPixmap pression_vacum;
    QPixmap pression_inflate;
    QPixmap pression_air_flow;
};

#endif // CUSTOMCLEANINGADVANCEDSETTINGS_H
