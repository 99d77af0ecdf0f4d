/*
 * Runs a fixed list of four wireless commands, either in the background, where each finished
 * signal of one ToolProcess starts the next step, or on the calling thread in runBlocking. advance
 * reads each command's output, publishes the adapter and link results to the shared flags, and
 * picks the next step or ends with -1.
 */
#include "wlanrestart.h"

#include "toolprocess.h"
#include "vars.h"
#include "wificheck.h"

#include <QDebug>
#include <QStringList>

namespace
{
struct Command {
    const char *program;
    const char *argument; // nullptr: none
};
// Step numbers index this table: step 0 is the adapter check and the last entry is the only output
// read for the link.
const Command commands[] = {{"iwconfig", nullptr}, {"ifdown", "wlan0"}, {"ifup", "wlan0"}, {"iwconfig", "wlan0"}};
const int commandCount = int(sizeof(commands) / sizeof(commands[0]));

QStringList arguments(int step)
{
    return commands[step].argument ? QStringList{QString::fromLatin1(commands[step].argument)} : QStringList();
}
} // namespace

WlanRestart::WlanRestart(QObject *parent) : QObject(parent), tool(new ToolProcess(this))
{
    connect(tool, &ToolProcess::finished, this, [this](const QString &output) {
        // current is still the step that produced this output. It returns to -1 before finished(),
        // so isRunning is already false in slots connected to that signal.
        const int next = advance(current, output);
        if (next < 0) {
            current = -1;
            emit finished();
            return;
        }
        runStep(next);
    });
}

WlanRestart::~WlanRestart() = default;

bool WlanRestart::start(const QString &essid)
{
    if (isRunning())
        return false;
    network = essid;
    // Cleared so adapterFound and linked read false until this run sets them.
    adapter = link = false;
    runStep(0);
    return true;
}

bool WlanRestart::isRunning() const
{
    return current >= 0;
}

void WlanRestart::setLimit(int ms)
{
    tool->setLimit(ms);
}

void WlanRestart::runStep(int step)
{
    current = step;
    tool->start(QString::fromLatin1(commands[step].program), arguments(step));
}

int WlanRestart::advance(int step, const QString &output)
{
    if (step == 0) {
        adapter = WifiCheck::adapterListed(output);
        usbWifiDongleMounted = adapter;
        wifiConnect = false;
        if (!adapter) {
            qDebug() << "wlan0: nessun adattatore wifi";
            return -1;
        }
    }
    if (step + 1 < commandCount)
        return step + 1;
    // An empty essid never counts as linked.
    link = !network.isEmpty() && WifiCheck::linkState(output, network, true) == 1;
    wifiConnect = link;
    qDebug() << "wlan0 riavviata, rete" << network << (link ? "connessa" : "non connessa");
    return -1;
}

void WlanRestart::runBlocking(const QString &essid)
{
    // The object's own ToolProcess is never started here. The loop ends when advance returns -1,
    // after step 0 without an adapter or after the last command.
    WlanRestart restart;
    restart.network = essid;
    for (int step = 0; step >= 0;)
        step = restart.advance(step,
                               ToolProcess::runBlocking(QString::fromLatin1(commands[step].program), arguments(step)));
}
