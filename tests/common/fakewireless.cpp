#include "fakewireless.h"

#include <QFile>
#include <QtTest>

namespace
{
bool writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(data) == data.size();
}

// A tool: logs its call, waits while held, then prints its text. "iwconfig" and
// "iwconfig wlan0" print different texts.
QByteArray script(const QString &dir, const QString &tool, const QString &extra = QString())
{
    const QString key = tool == "iwconfig" ? "iwconfig$( [ $# -gt 0 ] && echo _$1 )" : tool;
    return ("#!/bin/sh\n"
            "echo \"" +
            tool + "${1:+ }$*\" >> '" + dir +
            "/calls'\n"
            "key=" +
            key +
            "\n"
            "while [ -f '" +
            dir + "/'$key.hold ]; do sleep 0.05; done\n" + extra + "cat '" + dir +
            "/'$key.out 2>/dev/null\n"
            "exit 0\n")
        .toLocal8Bit();
}
} // namespace

FakeWireless::FakeWireless(const QString &wifiConf)
{
    const QString d = dir.path();
    // ifup reads the configuration: an accepted block gives its network's status.
    const QString join = "if ls '" + d +
                         "' | grep -q '^accept_'; then\n"
                         "printf 'wlan0     IEEE 802.11  ESSID:off/any  \\n          Mode:Managed\\n' > '" +
                         d +
                         "/iwconfig_wlan0.out'\n"
                         "for f in '" +
                         d +
                         "'/accept_*.conf; do\n"
                         "  [ -f \"$f\" ] && cmp -s \"$f\" '" +
                         wifiConf + "' && cp \"${f%.conf}.status\" '" + d +
                         "/iwconfig_wlan0.out'\n"
                         "done\n"
                         "fi\n";
    for (const QString tool : {"iwconfig", "iwlist", "ifdown", "ifup"}) {
        QFile f(d + "/" + tool);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(script(d, tool, tool == "ifup" ? join : QString()));
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    print("iwconfig", listing(true));
    print("iwconfig wlan0", status(QString()));
    oldPath = qgetenv("PATH");
    qputenv("PATH", d.toLocal8Bit() + ":" + oldPath);
}

FakeWireless::~FakeWireless()
{
    qputenv("PATH", oldPath);
    // Let go of anything still held, so no script outlives the test.
    for (const QString tool : {"iwconfig", "iwconfig wlan0", "iwlist", "ifdown", "ifup"})
        release(tool);
}

QString FakeWireless::file(const QString &tool, const QString &suffix) const
{
    QString key = tool;
    key.replace(' ', '_');
    return dir.path() + "/" + key + suffix;
}

void FakeWireless::print(const QString &tool, const QByteArray &text)
{
    QVERIFY(writeFile(file(tool, ".out"), text));
}

void FakeWireless::printFixture(const QString &tool, const QString &name)
{
    QFile f(QStringLiteral(PANEL_SOURCE_DIR) + "/tests/remote/fixtures/" + name);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(name));
    print(tool, f.readAll());
}

void FakeWireless::accept(const QByteArray &block, const QString &essid)
{
    const QString base = dir.path() + "/accept_" + QString::number(accepted++);
    QVERIFY(writeFile(base + ".conf", block));
    QVERIFY(writeFile(base + ".status", status(essid)));
}

void FakeWireless::hold(const QString &tool)
{
    QVERIFY(writeFile(file(tool, ".hold"), QByteArray()));
}

void FakeWireless::release(const QString &tool)
{
    QFile::remove(file(tool, ".hold"));
}

QStringList FakeWireless::calls() const
{
    QFile f(dir.path() + "/calls");
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

QStringList FakeWireless::restarts() const
{
    QStringList out;
    for (const QString &c : calls())
        if (!c.startsWith("iwlist"))
            out << c;
    return out;
}

void FakeWireless::clearCalls()
{
    QFile::remove(dir.path() + "/calls");
}

QByteArray FakeWireless::listing(bool adapter)
{
    QByteArray text = "lo        no wireless extensions.\n\neth0      no wireless extensions.\n\n";
    if (adapter)
        text += "wlan0     IEEE 802.11  ESSID:off/any  \n          Mode:Managed  Access Point: Not-Associated   "
                "Tx-Power=20 dBm\n\n";
    return text;
}

QByteArray FakeWireless::status(const QString &essid)
{
    if (essid.isEmpty())
        return "wlan0     IEEE 802.11  ESSID:off/any  \n          Mode:Managed  Access Point: Not-Associated\n";
    return "wlan0     IEEE 802.11  ESSID:\"" + essid.toUtf8() +
           "\"  \n          Mode:Managed  Frequency:2.437 GHz  Access Point: 02:11:22:33:44:55\n"
           "          Link Quality=70/70  Signal level=-38 dBm\n";
}
