/*
 * Edits the machine's clock in the units the clock uses: month 0 to 11, year counted from 1900.
 * The fields are read once at construction, with local system time as a fallback, and are clamped
 * into range. Each plus or minus button changes one field and calls updateInfo, which limits the
 * day to the month's length, redraws all the labels and sets needSave. Leaving with needSave set
 * writes the clock after confirmation (or at once in the first-start variant) and removes the
 * reminder file if the write works. The language handler keeps needSave as it was, across its own
 * updateInfo.
 */
#include "settingdate.h"
#include "ui_settingdate.h"

#include "targetroot.h"
#include "translator.h"
#include "utils.h"
#include "vars.h"

#include <QDebug>
#include <QEvent>
#include <QFile>
#include <ctime>

namespace
{
// The years the clock takes, counted from 1900.
const uint16_t FIRST_YEAR = 100;
// 100 to 199 are the years 2000 to 2099.
const uint16_t LAST_YEAR = 199;
} // namespace

SettingDate::SettingDate(QWidget *parent, bool first) : QDialog(parent), ui(new Ui::SettingDate)
{
    ui->setupUi(this);
    if (first) {
        ui->pushButton_4->setIcon(QIcon());
        ui->pushButton_4->setText(tr("OK"));
    }
    // If the clock cannot be read, the fields start from local system time, which uses the same
    // units as the clock.
    if (!readToRtc(&day, &month, &year, &hour, &minute)) {
        qDebug() << "SettingDate : orologio non leggibile, parto dall'ora di sistema";
        const time_t now = time(nullptr);
        struct tm tm;
        localtime_r(&now, &tm);
        day = uint8_t(tm.tm_mday);
        month = uint8_t(tm.tm_mon);
        year = uint16_t(tm.tm_year);
        hour = uint8_t(tm.tm_hour);
        minute = uint8_t(tm.tm_min);
    }
    // Example: a clock read as year 99 (1999) becomes 100 (2000). The upper limit on the day is
    // applied later by updateInfo.
    year = qBound(FIRST_YEAR, year, LAST_YEAR);
    month = qMin<uint8_t>(month, 11);
    day = qMax<uint8_t>(day, 1);
    hour = qMin<uint8_t>(hour, 23);
    minute = qMin<uint8_t>(minute, 59);
    updateInfo();
    // updateInfo has just set needSave, so it is cleared here; leaving without edits then writes
    // nothing.
    needSave = false;
    firstStart = first;
    for (QWidget *w : findChildren<QWidget *>())
        changeColor(w);
    changeFont();
}

SettingDate::~SettingDate()
{
    delete ui;
}

// Month 1 is February. Counting from 1900, year % 4 matches the calendar across 2000 to 2099: 2000
// is 100, and 100 % 4 == 0 gives 29 days.
unsigned char SettingDate::maxDay(unsigned char month, unsigned short year)
{
    switch (month) {
    case 1:
        return year % 4 == 0 ? 29 : 28;
    // April, June, September and November in 0-based months.
    case 3:
    case 5:
    case 8:
    case 10:
        return 30;
    default:
        return 31;
    }
}

void SettingDate::updateInfo()
{
    // Example: 31 March 2001, then month minus, gives February of year 101, and the day drops to
    // 28.
    if (day > maxDay(month, year))
        day = maxDay(month, year);
    ui->label_day->setText(QString::number(day));
    // Shown as people read dates: month + 1, year + 1900.
    ui->label_month->setText(QString::number(month + 1));
    ui->label_year->setText(QString::number(year + 1900));
    ui->label_hour->setText(QString::number(hour));
    ui->label_minute->setText(QString::number(minute));
    // Every call marks the date as changed, including the ones made only to redraw.
    needSave = true;
}

// The application font as it is (13 pt) for the captions and values.
void SettingDate::changeFont()
{
    const QFont &f = transLanguage->fontToApp;
    for (QLabel *l : findChildren<QLabel *>())
        l->setFont(f);
}

void SettingDate::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange) {
        qDebug() << "  <<< SettingDate CHANGE EVENT >>> ";
        qDebug() << " !! Vado a lanciare il reTranslate della SettingDate !!! ";
        // Saved because the updateInfo call below always sets needSave.
        const bool changed = needSave;
        ui->retranslateUi(this);
        // retranslateUi puts back the form's button text, so the first-start variant sets OK
        // again.
        if (firstStart)
            ui->pushButton_4->setText(tr("OK"));
        qDebug() << "vado ad applicare il font  : " << transLanguage->fontToApp.family() << "  ai singoli elementi";
        changeFont();
        updateInfo(); // the values back in their labels
        needSave = changed;
        qDebug() << " !! retranslate eseguita della SettingDate !!! ";
    }
    QWidget::changeEvent(e);
}

void SettingDate::on_day_plus_clicked()
{
    // Wraps: after the month's last day comes 1.
    day = day < maxDay(month, year) ? day + 1 : 1;
    updateInfo();
}

void SettingDate::on_day_minus_clicked()
{
    day = day > 1 ? day - 1 : maxDay(month, year);
    updateInfo();
}

void SettingDate::on_month_plus_clicked()
{
    month = month < 11 ? month + 1 : 0;
    updateInfo();
}

void SettingDate::on_month_minus_clicked()
{
    month = month > 0 ? month - 1 : 11;
    updateInfo();
}

void SettingDate::on_year_plus_clicked()
{
    // The year stops at its bounds instead of wrapping.
    if (year < LAST_YEAR)
        ++year;
    updateInfo();
}

void SettingDate::on_year_minus_clicked()
{
    if (year > FIRST_YEAR)
        --year;
    updateInfo();
}

void SettingDate::on_hour_plus_clicked()
{
    hour = hour < 23 ? hour + 1 : 0;
    updateInfo();
}

void SettingDate::on_hour_minus_clicked()
{
    hour = hour > 0 ? hour - 1 : 23;
    updateInfo();
}

void SettingDate::on_minute_plus_clicked()
{
    minute = minute < 59 ? minute + 1 : 0;
    updateInfo();
}

void SettingDate::on_minute_minus_clicked()
{
    minute = minute > 0 ? minute - 1 : 59;
    updateInfo();
}

// Leaving: after a change, the clock takes the edited date once the operator
// agrees (the first-start variant does not ask). A clock that refuses it is
// reported, and the reminders keep their dates.
void SettingDate::on_pushButton_4_clicked()
{
    if (!needSave) {
        close();
        return;
    }
    if (firstStart) {
        // The first-start variant writes without asking.
        SubWindowReturnStatus = true;
    } else {
        SubWindowReturnStatus = false;
        // The answer is read from SubWindowReturnStatus below.
        DisplayDialogMsg(tr("Do you want to update the date?"), 0, false, "", "", "");
    }
    if (SubWindowReturnStatus) {
        if (saveToRtc(day, month, year, hour, minute)) {
            // The reminder file is removed only after a successful write.
            QFile::remove(targetPath(QStringLiteral("/home/root/reminder")));
            fileSystemSync();
        } else {
            qDebug() << "SettingDate : orologio non scritto";
            DisplayError(tr("Date not saved."), "", true, true, false);
        }
    }
    // Closes in every outcome, including a failed write.
    close();
}
