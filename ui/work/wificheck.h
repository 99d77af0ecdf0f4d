#ifndef WIFICHECK_H
#define WIFICHECK_H

#include <QObject>
#include <QString>

class QProcess;
class QTimer;

// Asks the wireless tools whether the adapter "wlan0" is present and whether it
// is associated with the configured network. The home window runs it in the
// background ("iwconfig", then "iwconfig wlan0"); start-up runs the blocking
// probe that also brings the interface up.
class WifiCheck : public QObject
{
    Q_OBJECT

public:
    static const int COMMAND_TIMEOUT_MS = 30000;

    explicit WifiCheck(QObject *parent = nullptr);
    ~WifiCheck() override;

    // Starts a check unless one is running. `essid` empty: no network configured,
    // so the link is never counted as up. The results are published together in
    // `usbWifiDongleMounted` and `wifiConnect` when the check ends; a command that
    // times out leaves both as they were.
    bool start(const QString &essid);
    bool isRunning() const { return step != Idle; }
    // How long one command may take (30 s unless changed).
    void setCommandTimeout(int ms) { timeoutMs = ms; }

    // An "iwconfig" listing names the adapter.
    static bool adapterListed(const QString &iwconfigOutput);
    // Association read from "iwconfig wlan0": 1 when a line holds ESSID:"<essid>"
    // (closing quote included), 0 when a line says ESSID:off/any, -1 when no line
    // says either. With `firstDecides` the first such line counts, otherwise the last.
    static int linkState(const QString &iwconfigOutput, const QString &essid, bool firstDecides);

    // Start-up probe: "iwconfig", and with an adapter "ifup wlan0" and "iwconfig
    // wlan0"; each command awaited for up to 30 s. Publishes both globals.
    static void probeAtStartup(const QString &essid);

signals:
    void finished();

private slots:
    void commandFinished();
    void commandTimedOut();

private:
    enum Step { Idle, Listing, Association };
    void run(const QStringList &args);
    void publish(bool adapter, bool linked);

    QProcess *proc = nullptr;
    QTimer *timeout;
    Step step = Idle;
    QString network;
    bool adapter = false;
    int timeoutMs = COMMAND_TIMEOUT_MS;
};

#endif // WIFICHECK_H
