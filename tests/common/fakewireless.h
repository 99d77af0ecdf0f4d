#ifndef FAKEWIRELESS_H
#define FAKEWIRELESS_H

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Plays a wireless adapter for the tools the program runs by name: scripts
// "iwconfig", "iwlist", "ifdown" and "ifup", first on PATH for the life of the
// object (programs started by the test inherit it), note each call in "calls"
// ("iwconfig", "iwconfig wlan0", "ifup wlan0", one a line) and print what the test
// put in files beside them: "list.out" for "iwconfig" alone, "wlan0.out" for
// "iwconfig wlan0" (after waiting the seconds in "delay", if any), "<tool>.out"
// for the others. When the test accepted networks, "ifup" reads the
// configuration file and the interface joins the network whose block it holds;
// otherwise "iwconfig wlan0" says ESSID:off/any.
class FakeWireless
{
public:
    // `wifiConf`: the real path of the configuration file that "ifup" reads.
    explicit FakeWireless(const QString &wifiConf = QString());
    ~FakeWireless();

    // Writes a file beside the scripts ("list.out", "wlan0.out", "delay").
    void set(const QString &name, const QByteArray &text);
    // What a tool prints: "iwconfig" (the adapter listing), "iwconfig wlan0"
    // (the interface's status), "iwlist" (the scan).
    void print(const QString &tool, const QByteArray &text);
    // The same from a file kept with the tests (tests/remote/fixtures/<name>).
    void printFixture(const QString &tool, const QString &name);
    // "ifup" joins `essid` when the configuration file holds exactly `block`.
    void accept(const QByteArray &block, const QString &essid);
    // The tool waits before printing until released (or killed).
    void hold(const QString &tool);
    void release(const QString &tool);

    // The calls so far, as noted.
    QByteArray calls() const;
    QStringList callList() const;
    // The calls other than scans.
    QStringList restarts() const;
    void clearCalls();

    // Adapter listings and status texts as the tools print them.
    static QByteArray listing(bool adapter);
    static QByteArray status(const QString &essid);

private:
    static QString outputFile(const QString &tool);

    QTemporaryDir dir;
    QByteArray oldPath;
    int accepted = 0;
};

#endif // FAKEWIRELESS_H
