#ifndef CUSTOMCLEANING_H
#define CUSTOMCLEANING_H

#include "cleaningtimetable.h"

#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

namespace Ui
{
class CustomCleaning;
}

// The automatic cleaning set-up: the programme's duration in seconds, START and
// HOME. START runs the start checks, sends the programme to the controller under
// the wait overlay and, once the controller has taken it, opens the run screen.
// Programme 1 (blades, light immersion, air flow) is the one that runs; the
// design's programme buttons stay hidden.
class CustomCleaning : public QWidget
{
    Q_OBJECT

public:
    explicit CustomCleaning(QWidget *parent = nullptr);
    ~CustomCleaning() override;

    void updateWorkingTime();
    void changeFont();

public slots:
    void waitResponseCmdEnd();
    void on_start_work_clicked();
    void on_program_type_1_clicked();
    void on_program_type_2_clicked();
    void on_program_type_3_clicked();
    void on_program_type_4_clicked();
    void on_return_home_clicked();
    void changeEvent(QEvent *event) override;

private:
    void selectProgram(int cleaningType, int immersion, QWidget *button);
    void translateProgramNames();
    void showProgramNames();
    // Seconds of the selected programme (all its cycles), whole seconds.
    int programSeconds(bool bigGlass) const;

    Ui::CustomCleaning *ui;
    int activeEmulsionStep = 1;
    int cut_speed = 0;
    int aff_speed = 1;
    uint8_t PressionType = 127;
    std::vector<QString> listNameSpeed;
    std::vector<QString> listNameImmersion;
    CleaningTimeTable::Times executionTimeCicle;
    bool filterNotifciation = false;
    // What START sent, handed to the run screen once the controller took it.
    uint8_t sentProgram = 0;
    int sentSeconds = 0;
};

#endif // CUSTOMCLEANING_H
