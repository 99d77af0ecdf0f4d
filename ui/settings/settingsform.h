#ifndef SETTINGSFORM_H
#define SETTINGSFORM_H

#include <QWidget>

namespace Ui
{
class SettingsForm;
}

// The settings menu behind the home window's SETTINGS tile: HOME, SERVICE,
// FILTER, TUTORIAL and LANGUAGE, each a tile whose frame and title both open it.
// The service list and the language chooser take the menu's place (it hides and
// closes with them, back to the home window); the filter screen and the tutorial
// list open over it.
class SettingsForm : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsForm(QWidget *parent = nullptr);
    ~SettingsForm() override;

    void changeFont();

public slots:
    void tutorial_clicked();
    void language_clicked();
    void service_clicked();
    void filter_clicked();
    void home_clicked();
    void changeEvent(QEvent *e) override;
    void closeWin();

private:
    Ui::SettingsForm *ui;
};

#endif // SETTINGSFORM_H
