#ifndef SETTINGSFORM_P4_H
#define SETTINGSFORM_P4_H

#include <QWidget>

namespace Ui
{
class SettingsForm_P4;
}

// Older settings page P4: the error history, the Wi-Fi manager and, in service
// mode, the sensor inputs and the arrow on to the mains page P5.
class SettingsForm_P4 : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsForm_P4(QWidget *parent = nullptr);
    ~SettingsForm_P4() override;

    void changeFont();

public slots:
    void on_pushButton_6_clicked();
    void on_pushButton_5_clicked();
    void on_pushButton_4_clicked();
    void errorState_clicked();
    void sensorState_clicked();
    void openWiFiManager_clicked();

protected:
    void changeEvent(QEvent *e) override;

private:
    Ui::SettingsForm_P4 *ui;
};

#endif // SETTINGSFORM_P4_H
