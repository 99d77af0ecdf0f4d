#ifndef SETTINGSFORM_P2_H
#define SETTINGSFORM_P2_H

#include <QList>
#include <QStringList>
#include <QWidget>

namespace Ui
{
class SettingsForm_P2;
}

// The service list behind SERVICE: the maintenance functions as rows, four at a
// time, paged with the arrows. The operator sees five functions; service and
// builder mode see eight. A row opens its screen over the list or runs its
// function in place (factory reset, firmware update). The left arrow closes the
// list, and with it the hidden settings menu.
class SettingsForm_P2 : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsForm_P2(QWidget *parent = nullptr);
    ~SettingsForm_P2() override;

    void changeFont();
    void populateList();
    void getInfo();
    void errorState();
    void sensorState();
    void setDate();
    void setMainLine();
    void openWiFiManager();
    void factoryReset();
    void updateFirmware();

public slots:
    void on_pushButton_4_clicked();
    void on_pushButton_2_clicked();
    void on_pushButton_3_clicked();
    void settingvalueshow_clicked();
    void settingvalueshow_user(int index);
    void settingvalueshow_service_constructor(int index);
    void reloadList();
    void list_user();
    void list_service_constructor();
    void waitResponseCmdEnd();
    void changeEvent(QEvent *e) override;

private:
    Ui::SettingsForm_P2 *ui;
    QStringList functionList;
    int idxList = 0;
    QList<int> indexList;
};

#endif // SETTINGSFORM_P2_H
