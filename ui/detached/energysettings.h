#ifndef ENERGYSETTINGS_H
#define ENERGYSETTINGS_H

#include <QWidget>

namespace Ui
{
class EnergySettings;
}

// Energy page of the older settings pages: the display backlight, applied at
// every step, and a screen-saver delay row the page keeps hidden. The user
// settings file is written only when the page is left by its button.
class EnergySettings : public QWidget
{
    Q_OBJECT

public:
    explicit EnergySettings(QWidget *parent = nullptr);
    ~EnergySettings() override;

    void changeFont();

public slots:
    void on_pushButton_4_clicked();
    void on_pushButton_10_clicked();
    void on_pushButton_9_clicked();
    void on_pushButton_11_clicked();
    void on_pushButton_12_clicked();

protected:
    void changeEvent(QEvent *e) override;

private:
    void stepBrightness(int step);
    void stepScreenSaver(int step);
    void showValues();

    Ui::EnergySettings *ui;
};

#endif // ENERGYSETTINGS_H
