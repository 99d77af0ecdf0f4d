#ifndef FAKEWIRELESS_H
#define FAKEWIRELESS_H

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Plays a wireless adapter for the tools the program runs by name: scripts
// "iwconfig", "iwlist", "ifdown" and "ifup", first on PATH for the life of the
// object, log each call ("ifup wlan0") and print what the test gave them. The
// interface joins a network when "ifup" finds the configuration file holding a
// block the test accepted; otherwise "iwconfig wlan0" says ESSID:off/any.
class FakeWireless
{
public:
    // `wifiConf`: the real path of the configuration file that "ifup" reads.
    explicit FakeWireless(const QString &wifiConf);
    ~FakeWireless();

    // What a tool prints: "iwconfig" (the adapter listing), "iwconfig wlan0"
    // (the interface's status), "iwlist" (the scan).
    void print(const QString &tool, const QByteArray &text);
    // The same from a file kept with the tests (tests/remote/fixtures/<name>).
    void printFixture(const QString &tool, const QString &name);
    // "ifup" joins `essid` when the configuration file holds exactly `block`.
    void accept(const QByteArray &block, const QString &essid);
    // The tool waits, before printing, until released (or killed).
    void hold(const QString &tool);
    void release(const QString &tool);

    // The calls so far, one a line: "iwconfig", "iwconfig wlan0", "iwlist wlan0
    // scanning", "ifdown wlan0", "ifup wlan0".
    QStringList calls() const;
    // The calls other than scans.
    QStringList restarts() const;
    void clearCalls();

    // Adapter listings and status texts as the tools print them.
    static QByteArray listing(bool adapter);
    static QByteArray status(const QString &essid);

private:
    QString file(const QString &tool, const QString &suffix) const;

    QTemporaryDir dir;
    QByteArray oldPath;
    int accepted = 0;
};

#endif // FAKEWIRELESS_H
