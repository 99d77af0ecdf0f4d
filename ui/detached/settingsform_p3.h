#ifndef SETTINGSFORM_P3_H
#define SETTINGSFORM_P3_H

#include <QWidget>

namespace Ui
{
class SettingsForm_P3;
}

// Older settings page P3: system information, date and time, and the energy
// page. Its arrows lead back to the service list and on to page P4.
class SettingsForm_P3 : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsForm_P3(QWidget *parent = nullptr);
    ~SettingsForm_P3() override;

    void changeFont();

public slots:
    void on_pushButton_5_clicked();
    void on_pushButton_4_clicked();
    void getInfo_clicked();
    void energy_clicked();
    void datesetting_clicked();
    void on_pushButton_6_clicked();

protected:
    void changeEvent(QEvent *e) override;

private:
    Ui::SettingsForm_P3 *ui;
};

#endif // SETTINGSFORM_P3_H
