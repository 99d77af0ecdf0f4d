#ifndef SETTINGDATE_H
#define SETTINGDATE_H

#include <QDialog>
#include <cstdint>

namespace Ui
{
class SettingDate;
}

// The machine's clock: day, month, year, hour and minute, each with plus and
// minus. Read once when the window opens; written (seconds 0) when it is left
// after a change and the operator confirms, or at once in the first-start
// variant. Writing the clock also drops the reminder file. Values are kept as
// the clock keeps them: month 0..11, year counted from 1900, held within the
// years the clock takes (2000 to 2099).
class SettingDate : public QDialog
{
    Q_OBJECT

public:
    SettingDate(QWidget *parent, bool firstStart);
    ~SettingDate() override;

    // Days of a month (0..11) in a year counted from 1900: every fourth year is
    // a leap year.
    static unsigned char maxDay(unsigned char month, unsigned short year);
    void updateInfo();
    void changeFont();

public slots:
    void on_day_plus_clicked();
    void on_day_minus_clicked();
    void on_month_plus_clicked();
    void on_month_minus_clicked();
    void on_year_plus_clicked();
    void on_year_minus_clicked();
    void on_hour_plus_clicked();
    void on_hour_minus_clicked();
    void on_minute_plus_clicked();
    void on_minute_minus_clicked();
    void on_pushButton_4_clicked();
    void changeEvent(QEvent *e) override;

private:
    Ui::SettingDate *ui;
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint8_t day = 0;
    uint8_t month = 0;
    uint16_t year = 0;
    bool firstStart = false;
    bool needSave = false;
};

#endif // SETTINGDATE_H
