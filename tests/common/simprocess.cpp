/*
 * Drives the controller simulator as a child process and speaks to it over two channels: line
 * commands on a local socket, and the log file it writes. start() waits until both the device link
 * and a ping answer exist. The query methods read the whole log again on each call, and the wait
 * helpers poll them through waitUntil(), which keeps the test's own event loop running. stop()
 * drops the socket before ending the process.
 */
#include "simprocess.h"

#include "testroot.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>

SimProcess::SimProcess(const TestRoot &root, const QStringList &extraArgs)
    : rootPath(root.root()), device(root.path("/dev/ttymxc1")), socketPath(root.path("/tmp/controller-sim.sock")),
      logFile(root.path("/tmp/controller-sim.log")), args(extraArgs)
{
    // Error output shows in the test's output, while standard output is thrown away.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
}

SimProcess::~SimProcess()
{
    stop();
}

QString SimProcess::binary()
{
    return QStringLiteral(PANEL_BINARY_DIR "/controller-sim");
}

bool SimProcess::start(int timeoutMs)
{
    QStringList a{"--root", rootPath, "--control", socketPath, "--log", logFile};
    a << args;
    process.start(binary(), a);
    if (!process.waitForStarted(timeoutMs))
        return false;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        // If the simulator exits early, the wait ends at once instead of running out the limit.
        if (process.state() != QProcess::Running)
            return false;
        // The link must exist and resolve, and the simulator must answer a ping, before the
        // program may be started against it.
        if (QFileInfo(device).isSymLink() && QFileInfo::exists(device) && ok("ping"))
            return true;
        QThread::msleep(20);
    }
    return false;
}

void SimProcess::stop()
{
    delete socket;
    socket = nullptr;
    if (process.state() == QProcess::NotRunning)
        return;
    // Asked to terminate first, then killed if it has not exited after 3 s.
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

bool SimProcess::isRunning() const
{
    return process.state() == QProcess::Running;
}

QString SimProcess::command(const QString &line, int timeoutMs)
{
    // The socket is opened on first use, and opened again if the connection dropped.
    if (!socket || socket->state() != QLocalSocket::ConnectedState) {
        delete socket;
        socket = new QLocalSocket;
        socket->connectToServer(socketPath);
        if (!socket->waitForConnected(timeoutMs))
            return QStringLiteral("error no control socket");
    }
    socket->write((line + "\n").toUtf8());
    socket->flush();
    QElapsedTimer t;
    t.start();
    // Waits for a whole answer line within what is left of the limit; a partial line alone does
    // not count as an answer.
    while (!socket->canReadLine()) {
        const int left = timeoutMs - int(t.elapsed());
        if (left <= 0 || !socket->waitForReadyRead(left))
            return QStringLiteral("error no answer");
    }
    return QString::fromUtf8(socket->readLine()).trimmed();
}

bool SimProcess::ok(const QString &line)
{
    return command(line) == QLatin1String("ok");
}

QString SimProcess::value(const QString &name)
{
    const QString answer = command("get " + name);
    // "ok 42" gives "42"; an error answer gives an empty string.
    return answer.startsWith("ok ") ? answer.mid(3) : QString();
}

QList<SimProcess::LogLine> SimProcess::log() const
{
    QList<LogLine> lines;
    QFile f(logFile);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return lines;
    while (!f.atEnd()) {
        const QString l = QString::fromLatin1(f.readLine()).trimmed();
        const QStringList parts = l.split(' ');
        if (parts.size() < 3)
            continue;
        // "1700 RX f10a33ff" becomes ms 1700, kind "RX" and text "f10a33ff"; section() keeps the
        // spaces inside text such as event lines.
        lines.append({parts[0].toLongLong(), parts[1], l.section(' ', 2)});
    }
    return lines;
}

QStringList SimProcess::received(int id) const
{
    QStringList frames;
    for (const LogLine &l : log()) {
        if (l.kind != QLatin1String("RX"))
            continue;
        // Characters 2 and 3 of the hex text are the frame's second byte, so "f10a..." has id
        // 0x0a, which is 10.
        if (id >= 0 && l.text.mid(2, 2).toInt(nullptr, 16) != id)
            continue;
        frames << l.text;
    }
    return frames;
}

bool waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    for (;;) {
        if (done())
            return true;
        if (t.elapsed() >= timeoutMs)
            return false;
        // Runs the test process's events between checks so that code of the program living in this
        // process can make progress.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

bool SimProcess::waitForReceived(const QString &hexFrame, int count, int timeoutMs) const
{
    // The wanted frame is lower-cased and its spaces removed to match the log's form, so "F1 0A"
    // matches "f10a".
    const QString want = hexFrame.toLower().remove(' ');
    return waitUntil([&]() { return received().count(want) >= count; }, timeoutMs);
}

bool SimProcess::waitForReceivedId(int id, int count, int timeoutMs) const
{
    return waitUntil([&]() { return received(id).size() >= count; }, timeoutMs);
}

void SimProcess::clearLog()
{
    QFile f(logFile);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.close();
}

// Two lower-case hex digits per byte with no separator, the form received() returns.
QString frameHex(const std::vector<unsigned char> &bytes)
{
    QString s;
    for (unsigned char b : bytes)
        s += QString::asprintf("%02x", b);
    return s;
}
