/*
 * Runs "iwconfig" to learn whether adapter wlan0 is present and associated with the configured
 * ESSID. It does so either asynchronously, as a two-step state machine (Listing, then Association)
 * driven by QProcess signals and a single-shot timeout, or blocking at start-up. Both paths write
 * the globals usbWifiDongleMounted and wifiConnect. The QProcess is created on first use and
 * reused across checks until a timeout discards it.
 */
#include "wificheck.h"

#include "toolprocess.h"
#include "vars.h"

#include <QDebug>
#include <QProcess>
#include <QTimer>

WifiCheck::WifiCheck(QObject *parent) : QObject(parent), timeout(new QTimer(this))
{
    timeout->setSingleShot(true);
    connect(timeout, &QTimer::timeout, this, &WifiCheck::commandTimedOut);
}

WifiCheck::~WifiCheck()
{
    if (proc) {
        // Disconnecting first keeps the kill from running commandFinished while this object is
        // being destroyed.
        proc->disconnect(this);
        proc->kill();
        proc->waitForFinished(1000);
    }
}

bool WifiCheck::adapterListed(const QString &out)
{
    // Any line mentioning wlan0 counts, whatever else it says; empty output gives false.
    for (const QString &line : out.split('\n'))
        if (line.contains("wlan0"))
            return true;
    return false;
}

int WifiCheck::linkState(const QString &out, const QString &essid, bool firstDecides)
{
    int state = -1;
    const QString tag = "ESSID:\"" + essid + "\"";
    for (const QString &line : out.split('\n')) {
        int lineState = -1;
        // An empty essid never matches, so such output can only give 0 or -1.
        if (!essid.isEmpty() && line.contains(tag))
            lineState = 1;
        else if (line.contains("ESSID:off/any"))
            lineState = 0;
        if (lineState < 0)
            continue;
        state = lineState;
        if (firstDecides)
            break;
    }
    return state;
}

bool WifiCheck::start(const QString &essid)
{
    // A second start while a check runs is refused and changes nothing.
    if (step != Idle)
        return false;
    network = essid;
    adapter = false;
    step = Listing;
    // No arguments gives the plain adapter listing.
    run({});
    return true;
}

void WifiCheck::run(const QStringList &args)
{
    // The signals are connected only when the process is created, and later checks reuse it.
    if (!proc) {
        proc = new QProcess(this);
        connect(proc, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
                &WifiCheck::commandFinished);
        connect(proc, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
            // A tool that cannot be started reads as no adapter.
            if (e == QProcess::FailedToStart)
                commandFinished();
        });
    }
    // The timer is armed before the start, so a command that hangs is cut off after timeoutMs.
    timeout->start(timeoutMs);
    proc->start("iwconfig", args, QIODevice::ReadWrite);
}

void WifiCheck::commandFinished()
{
    // Signals that arrive after a publish or a timeout are ignored.
    if (step == Idle)
        return;
    timeout->stop();
    // Only standard output is read; a tool that failed to start gives empty output, which reads as
    // no adapter.
    const QString out = QString::fromLocal8Bit(proc->readAllStandardOutput());
    if (step == Listing) {
        adapter = adapterListed(out);
        if (adapter && !network.isEmpty()) {
            step = Association;
            run({"wlan0"});
            return;
        }
        publish(adapter, false);
        return;
    }
    // Here the first deciding line wins, whereas the start-up probe takes the last.
    publish(adapter, linkState(out, network, true) == 1);
}

void WifiCheck::commandTimedOut()
{
    qDebug() << "wifi check: iwconfig did not answer, state kept";
    // The process is dropped and rebuilt on the next run; the globals keep their old values.
    proc->disconnect(this);
    proc->kill();
    proc->waitForFinished(1000);
    proc->deleteLater();
    proc = nullptr;
    step = Idle;
    emit finished();
}

void WifiCheck::publish(bool adapterFound, bool linked)
{
    step = Idle;
    // Both globals are set before finished is emitted, so listeners read the pair from the same
    // check.
    usbWifiDongleMounted = adapterFound;
    wifiConnect = linked;
    emit finished();
}

void WifiCheck::probeAtStartup(const QString &essid)
{
    usbWifiDongleMounted = false;
    wifiConnect = false;
    if (!adapterListed(ToolProcess::runBlocking("iwconfig", {})))
        return;
    usbWifiDongleMounted = true;
    // The interface is brought up before its association is read; this command's output is not
    // used.
    ToolProcess::runBlocking("ifup", {"wlan0"});
    const QString out = ToolProcess::runBlocking("iwconfig", {"wlan0"});
    if (!essid.isEmpty() && linkState(out, essid, false) == 1)
        wifiConnect = true;
}
