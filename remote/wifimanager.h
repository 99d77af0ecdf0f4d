#ifndef WIFIMANAGER_H
#define WIFIMANAGER_H

#include <QDialog>
#include <QStringList>
#include <cstdint>
#include <vector>

class QTimer;
class ToolProcess;
class WlanRestart;

namespace Ui
{
class WiFiManager;
}

// "GESTIONE WIFI": the wireless networks in range, four rows at a time by signal
// strength (the stored network green). A row opens the password panel; OK writes
// the configuration file, restarts the interface and, once it has joined the
// network, stores it in the user settings. The "i" button shows the stored
// network's state and lets the operator forget it. The wireless tools run in the
// background: while a connection attempt lasts the wait panel is up and every tap
// is ignored.
class WiFiManager : public QDialog
{
    Q_OBJECT

public:
    // One network of a scan: name as broadcast, security (0 open, 1 WEP, 2 WPA2)
    // and signal level 0..4.
    struct Network {
        QString essid;
        uint8_t security = 0;
        uint8_t level = 0;
    };

    explicit WiFiManager(QWidget *parent = nullptr);
    ~WiFiManager() override;

    void populateList();
    void reorderList();
    void changeFont();

    // Reads the cells of an "iwlist wlan0 scanning" listing, in scan order.
    static std::vector<Network> parseScan(const QString &output);
    // The translated word of a signal level.
    static QString levelWord(uint8_t level);

    // The networks of the last scan, sorted as listed.
    const QStringList &networks() const { return wifiESSID; }
    uint8_t securityAt(int i) const { return encryption_type.at(size_t(i)); }
    uint8_t levelAt(int i) const { return signal_level.at(size_t(i)); }
    int firstShown() const { return idxList; }
    bool attemptRunning() const { return attempt != NoAttempt; }
    // How long each wireless tool may run (30 s unless changed).
    void setToolLimit(int ms);

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_pushButton_4_clicked();
    void on_pushButton_3_clicked();
    void on_pushButton_2_clicked();
    void settingvalueshow_clicked();
    void on_wifikey_clicked();
    void on_pushButton_5_clicked();
    void on_settingvaluehide_clicked();
    void settingvaluehide_clicked();
    void on_pushButton_8_clicked();
    void on_settingvaluehide_2_clicked();
    void findActiveWirelesses();

private:
    enum Attempt { NoAttempt, Connecting, Restoring };

    void scanFinished(const QString &output);
    void restartFinished();
    void restorePrevious();
    void endAttempt();
    void leavePasswordPanel();
    void showWaitPanel(bool on);
    // The user settings file could not be written.
    void showSettingsNotSaved();

    Ui::WiFiManager *ui;
    QTimer *findTimer;
    QStringList wifiESSID;
    std::vector<uint8_t> encryption_type;
    std::vector<uint8_t> signal_level;
    int idxList = 0;
    int wifiSelectedIdx = 0;
    QString inserted_wifikey;

    ToolProcess *scan;
    WlanRestart *restart;
    Attempt attempt = NoAttempt;
    // The network of the attempt in progress.
    QString attemptEssid;
    QString attemptKey;
    uint8_t attemptType = 0;
};

#endif // WIFIMANAGER_H
