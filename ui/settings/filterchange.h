#ifndef FILTERCHANGE_H
#define FILTERCHANGE_H

#include <QString>
#include <QWidget>

namespace Ui {
class FilterChange;
}

// Air filter hours: time worked and time left of its 100 hours; NEW records a
// new filter. Opened by the home window's reminder (the outcome goes back through
// `changefilter`) or from the settings menu (NEW resets at once).
class FilterChange : public QWidget
{
    Q_OBJECT

public:
    FilterChange(QWidget *parent, bool fromSettingsMenu);
    ~FilterChange() override;

    void changeFont();

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_pushButton_6_clicked();
    void on_pushButton_5_clicked();

private:
    void showFigures();

    Ui::FilterChange *ui;
    QString origString1;
    QString origString2;
    bool fromSettingsMenu;
    bool closing = false;
};

#endif // FILTERCHANGE_H
