/*
 * Fakes the wireless tools by writing four shell scripts from one template into a temporary folder
 * and putting that folder first on PATH. The test drives the scripts only through files beside
 * them: output files, a "delay" file, ".hold" files that keep a tool waiting, and accept_N pairs
 * that ifup compares with the configuration file. Each script appends its call to "calls", which
 * the query methods read back. The constructor starts from an adapter that is present but not
 * joined. The destructor restores PATH and removes every hold.
 */
#include "fakewireless.h"

#include <QFile>
#include <QtTest>

namespace
{
// Every tool: note the call, wait while held, then print its text. %1 is the
// scripts' folder, %2 the tool, %3 what "ifup" does besides.
const char *const toolScript = R"sh(#!/bin/sh
d='%1'
echo "%2${1:+ }$*" >> "$d/calls"
key=%2 out=%2.out
if [ %2 = iwconfig ]; then
  if [ $# -gt 0 ]; then
    key=iwconfig_$1 out=wlan0.out
    [ -f "$d/delay" ] && sleep "$(cat "$d/delay")"
  else
    out=list.out
  fi
fi
while [ -f "$d/$key.hold" ]; do sleep 0.05; done
%3
cat "$d/$out" 2>/dev/null
exit 0
)sh";

// "ifup": with accepted networks, the status names the one whose block the
// configuration file holds, or says ESSID:off/any. %1 is the configuration file.
const char *const joinScript = R"sh(if ls "$d" | grep -q '^accept_'; then
  cp "$d/unjoined.status" "$d/wlan0.out"
  for f in "$d"/accept_*.conf; do
    if cmp -s "$f" '%1'; then cp "${f%.conf}.status" "$d/wlan0.out"; fi
  done
fi)sh";

// Truncates any earlier content. It returns false when the open fails or the write comes up short,
// and callers wrap it in QVERIFY so either case fails the test.
bool writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(data) == data.size();
}
} // namespace

FakeWireless::FakeWireless(const QString &wifiConf)
{
    const QString d = dir.path();
    // Only ifup gets the join step, with its own %1 already filled in. The multi-argument arg()
    // fills %1 to %3 in a single pass, so the %1 inside that inserted text is not substituted
    // again.
    for (const QString tool : {"iwconfig", "iwlist", "ifdown", "ifup"}) {
        const QString extra = tool == "ifup" ? QString::fromLatin1(joinScript).arg(wifiConf) : QString();
        QVERIFY(writeFile(d + "/" + tool, QString::fromLatin1(toolScript).arg(d, tool, extra).toLocal8Bit()));
        // The owner-execute bit is needed for the shell to run the script when it finds it by name
        // on PATH.
        QFile(d + "/" + tool).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    set("unjoined.status", status(QString()));
    print("iwconfig", listing(true));
    print("iwconfig wlan0", status(QString()));
    oldPath = qgetenv("PATH");
    // PATH changes only after all the scripts exist, so nothing started earlier finds a half-made
    // folder.
    qputenv("PATH", d.toLocal8Bit() + ":" + oldPath);
}

FakeWireless::~FakeWireless()
{
    qputenv("PATH", oldPath);
    // Let go of anything still held, so that no script outlives the test.
    for (const QString tool : {"iwconfig", "iwconfig wlan0", "iwlist", "ifdown", "ifup"})
        release(tool);
}

void FakeWireless::set(const QString &name, const QByteArray &text)
{
    QVERIFY(writeFile(dir.path() + "/" + name, text));
}

// These names must match the script: iwconfig with no argument prints list.out, and iwconfig with
// any argument prints wlan0.out.
QString FakeWireless::outputFile(const QString &tool)
{
    if (tool == "iwconfig")
        return "list.out";
    if (tool == "iwconfig wlan0")
        return "wlan0.out";
    return tool + ".out";
}

void FakeWireless::print(const QString &tool, const QByteArray &text)
{
    set(outputFile(tool), text);
}

void FakeWireless::printFixture(const QString &tool, const QString &name)
{
    QFile f(QStringLiteral(PANEL_SOURCE_DIR) + "/tests/remote/fixtures/" + name);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(name));
    print(tool, f.readAll());
}

void FakeWireless::accept(const QByteArray &block, const QString &essid)
{
    // The counter gives accept_0, accept_1, and so on. ifup compares them in the shell's glob
    // order, and when several match, the last one copied wins.
    const QString base = "accept_" + QString::number(accepted++);
    set(base + ".conf", block);
    set(base + ".status", status(essid));
}

// A space becomes an underscore, so "iwconfig wlan0" gives iwconfig_wlan0.hold, the key the script
// waits on when iwconfig is called with wlan0.
void FakeWireless::hold(const QString &tool)
{
    set(QString(tool).replace(' ', '_') + ".hold", QByteArray());
}

void FakeWireless::release(const QString &tool)
{
    QFile::remove(dir.path() + "/" + QString(tool).replace(' ', '_') + ".hold");
}

QByteArray FakeWireless::calls() const
{
    QFile f(dir.path() + "/calls");
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

QStringList FakeWireless::callList() const
{
    return QString::fromLocal8Bit(calls()).split('\n', Qt::SkipEmptyParts);
}

// Every noted call that does not start with "iwlist" counts, including iwconfig queries.
QStringList FakeWireless::restarts() const
{
    QStringList out;
    for (const QString &c : callList())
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
        text += "wlan0     IEEE 802.11  ESSID:off/any  \n"
                "          Mode:Managed  Access Point: Not-Associated   Tx-Power=20 dBm\n\n";
    return text;
}

QByteArray FakeWireless::status(const QString &essid)
{
    // An empty name gives the unjoined status. Any other name gives an associated status that
    // quotes it as the ESSID.
    if (essid.isEmpty())
        return "wlan0     IEEE 802.11  ESSID:off/any  \n          Mode:Managed  Access Point: Not-Associated\n";
    return "wlan0     IEEE 802.11  ESSID:\"" + essid.toUtf8() +
           "\"  \n          Mode:Managed  Frequency:2.437 GHz  Access Point: 02:11:22:33:44:55\n"
           "          Link Quality=70/70  Signal level=-38 dBm\n";
}
