#ifndef QUICKSTARTLIQUID_H
#define QUICKSTARTLIQUID_H

#include <QWidget>
#include <cstdint>

class QTimer;
class WorkSettings;

namespace Ui {
class QuickStartLiquid;
}

// The whipping and cutting set-up screen: the programme (COARSE, MEDIUM, FINE;
// cutting only), the air mode and the repetitions of the active work settings,
// HOME, and START for the job.
class QuickStartLiquid : public QWidget
{
    Q_OBJECT

public:
    explicit QuickStartLiquid(QWidget *parent = nullptr);
    ~QuickStartLiquid() override;

    // 2 cutting, 3 whipping. The two flags make no difference on this screen.
    void setFunction(int value, bool editMode = false, bool returnToHome = false);
    void setProgramType(int value);
    void setGlassPressionType();
    void setupGlassSegment();
    void setGlassDimension(int value);
    void redrawGlassSegment();
    void changeFont();

public slots:
    void on_program_type_1_clicked();
    void on_program_type_2_clicked();
    void on_program_type_3_clicked();
    void on_air_no_clicked();
    void on_air_press_clicked();
    void on_air_flow_clicked();
    void on_repetition_plus_clicked();
    void on_repetition_minus_clicked();
    void on_return_home_clicked();
    void on_start_work_clicked();
    void waitResponseCmdEnd();
    void workingStateCheck();

protected:
    void changeEvent(QEvent *event) override;

private:
    // The preset of a programme (0, 1, 2) for the screen's function.
    WorkSettings *presetOf(int program) const;
    bool isLiquidPreset(const WorkSettings *record) const;
    // The form every job of this screen takes: one milling step at (1, 1), emulsion only.
    void makeEmulsionOnly();
    void setPression(uint8_t type, uint8_t intensity);
    void showCycles();

    Ui::QuickStartLiquid *ui;
    int activeEmulsionStep = 0;
    int glassDimension = 80;
    QTimer *workingTimer = nullptr;
    bool filterNotifciation = false;
    uint8_t selectFunction = 0;
};

#endif // QUICKSTARTLIQUID_H
