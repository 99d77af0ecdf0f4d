#ifndef FAKEWIRELESS_H
#define FAKEWIRELESS_H

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// Plays a wireless adapter: scripts named like the tools ("iwconfig", "ifup"),
// first on PATH for the life of the object, print what the test put in files
// beside them: "list.out" for "iwconfig" alone, "wlan0.out" for "iwconfig
// wlan0" (after waiting the seconds in "delay", if any). Every call is noted
// in "calls". Programs started by the test inherit the PATH.
class FakeWireless
{
public:
    FakeWireless();
    ~FakeWireless();
    void set(const QString &name, const QByteArray &text);
    QByteArray calls() const;

private:
    void script(const QString &name, const QString &body);
    QTemporaryDir dir;
    QByteArray oldPath;
};

#endif // FAKEWIRELESS_H
