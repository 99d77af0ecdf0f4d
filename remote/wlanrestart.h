#ifndef WLANRESTART_H
#define WLANRESTART_H

#include <QObject>
#include <QString>

class ToolProcess;

// Restarts the wireless interface so that the system's network scripts take the
// configuration file just written, and reads back whether it joined a network:
// "iwconfig" (is there an adapter "wlan0"?), then, with an adapter, "ifdown wlan0",
// "ifup wlan0" and "iwconfig wlan0". `usbWifiDongleMounted` is published after
// the first command (with `wifiConnect` cleared), `wifiConnect` after the last:
// set when the interface names the network ESSID:"<essid>", the same reading as
// the home window's check.
class WlanRestart : public QObject
{
    Q_OBJECT

public:
    explicit WlanRestart(QObject *parent = nullptr);
    ~WlanRestart() override;

    // Runs the commands in the background; finished() at the end. False while a
    // restart is still going.
    bool start(const QString &essid);
    bool isRunning() const;
    // How long each command may take (30 s unless changed).
    void setLimit(int ms);

    bool adapterFound() const { return adapter; }
    bool linked() const { return link; }

    // The same on the calling thread, each command awaited for up to 30 s.
    static void runBlocking(const QString &essid);

signals:
    void finished();

private:
    // Takes the output of command `step` and publishes what it tells; returns
    // the next command, or -1 when the restart is over.
    int advance(int step, const QString &output);
    void runStep(int step);

    ToolProcess *tool;
    QString network;
    int current = -1;
    bool adapter = false;
    bool link = false;
};

#endif // WLANRESTART_H
