#ifndef SETTINGSFORM_P5_H
#define SETTINGSFORM_P5_H

#include <QWidget>

namespace Ui
{
class SettingsForm_P5;
}

// Older settings page P5 (service mode): the mains supply the controller is told
// about, 50 or 60 Hz and 230 or 110 V. Leaving by the home button sends it (0x16)
// and rewrites the mains setting file; the left arrow goes back to P4 and sends
// and writes nothing. The choice lives on the page until the home button
// confirms it: only then does it reach the user settings.
class SettingsForm_P5 : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsForm_P5(QWidget *parent = nullptr);
    ~SettingsForm_P5() override;

    void changeFont();
    void changeimage();

    // The voltage the controller last reported (its version reply), "230" when
    // none came.
    static QString reportedVoltage();

public slots:
    void on_pushButton_5_clicked();
    void on_pushButton_4_clicked();
    void hz_clicked();
    void voltage_clicked();

protected:
    void changeEvent(QEvent *e) override;

private:
    Ui::SettingsForm_P5 *ui;
    QString hz;      // "50" or "60" (the file's first line, as read, until a tap)
    QString voltage; // "230" or "110"
};

#endif // SETTINGSFORM_P5_H
