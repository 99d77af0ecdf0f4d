#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>

class ManualHandling;
class QTimer;
class ScreenSaver;
class WaitResponseCmd;
class WifiCheck;
class WorkSettings;

namespace Ui {
class MainWindow;
}

// The home window: the three milling presets, the whipping/cutting, settings
// and cleaning tiles and the Wi-Fi icon, with the 300 ms supervising tick that
// follows the machine (errors, link, reminders, overlays, firmware update,
// Wi-Fi, screen saver, scrolling texts, remote start).
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // The screens the home window opens on top of itself.
    enum SubScreen {
        MillingQuickStart = 1, // P1, P2, P3
        FunctionChooser,       // whipping/cutting tile
        SettingsMenu,
        CleaningMenu,
        RemoteMilling,  // remote start of a milling recipe
        RemoteCutting,  // remote start of a cutting recipe
        RemoteWhipping, // remote start of a whipping recipe
    };

    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    void loadLanguage(const QString &name);
    void startRemoteRecipe();

signals:
    // Emitted whenever the home window asks for one of its screens to be opened.
    void subScreenRequested(int screen);

public slots:
    void p1_clicked();
    void p2_clicked();
    void p3_clicked();
    void whip_cut_clicked();
    void settings_clicked();
    void clean_clicked();
    void checkErrorOccured();
    void waitResponseCmdEnd();
    void deleteSubWindows();
    void filterWinClose();

protected:
    void changeEvent(QEvent *e) override;

private:
    QWidget *createSubScreen(SubScreen screen);
    QWidget *openSubScreen(SubScreen screen);
    void openPreset(WorkSettings *preset, SubScreen screen);
    void updateSpeedLabels();
    void setErrorTable();
    bool firstStart();
    void firmwareTrigger();
    void checkLink();
    void reminders();
    void machineState();
    void wifiCheckDue();
    void wifiIcon();
    void screenSaverDue();
    void scrollTexts();
    void hideOverlays();
    void retranslateOverlays();
    WaitResponseCmd *waitResetOverlay();
    ManualHandling *manualOverlay();
    ScreenSaver *screenSaverWindow();

    Ui::MainWindow *ui;
    QWidget *w = nullptr; // the milling quick start last opened by P1, P2 or P3
    QString m_currLang;
    QTimer *workingTimer;
    QPointer<ScreenSaver> screenSaver;
    QPointer<WaitResponseCmd> waitResetPerform;
    QPointer<ManualHandling> manualMouve;
    bool waitResetBuilt = false;
    bool manualBuilt = false;
    int shownCut[3] = {-1, -1, -1}; // the cut speed index each speed label shows
    uint16_t timeUpdateIdx = 400;
    bool viewNeedRevision = true;
    bool filterNotifciation = false;
    bool anomalyWorkingCheck = true;
    bool wifiNotConnectedSend = false;
    uint64_t wifiCheckTime = 0;
    uint16_t deltaWifiCheck = 60;
    bool startSubWin = false;
    bool main_windows_on = true;

    // The controller stopped answering: the machine is not treated as ready
    // until a status reply arrives again.
    bool linkLost = false;
    // "Usb memory not installed." is on for the current spell of that condition.
    bool usbMissingShown = false;
    // The first-start chooser has run since the user settings were last found.
    bool firstStartTried = false;
    // The record of the last remote start, shared here while it may be active,
    // and the one it replaced, let go a tick after `actual` moved away from it.
    // The link thread takes a share of `actual` for each sample it adds, so the
    // record is freed only once it is done with it.
    std::shared_ptr<WorkSettings> remoteRecord;
    std::shared_ptr<WorkSettings> retiredRemoteRecord;
    WifiCheck *wifiCheck;
};

#endif // MAINWINDOW_H
