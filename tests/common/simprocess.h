#ifndef SIMPROCESS_H
#define SIMPROCESS_H

// Runs build/controller-sim under a test's target root: the simulator links its
// pseudo-terminal at <root>/dev/ttymxc1, answers on a control socket and logs
// every frame it receives ("RX"), sends ("TX"), every bootloader record ("BL")
// and its events ("EV"), one line each: "<ms since epoch> <kind> <hex or text>".

#include <QProcess>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

class QLocalSocket;
class TestRoot;

class SimProcess
{
public:
    struct LogLine {
        qint64 ms;
        QString kind;
        QString text;
    };

    // extraArgs go to the simulator, for example {"--step-ms", "450"}.
    explicit SimProcess(const TestRoot &root, const QStringList &extraArgs = QStringList());
    ~SimProcess();

    // Starts the simulator and waits until its line and control socket exist.
    bool start(int timeoutMs = 20000);
    void stop();
    bool isRunning() const;

    // One control line; returns the simulator's answer ("ok ..." or "error ...").
    QString command(const QString &line, int timeoutMs = 20000);
    // command() == "ok"
    bool ok(const QString &line);
    // The value of `get NAME`.
    QString value(const QString &name);

    QList<LogLine> log() const;
    // Hex texts of the received frames (kind RX), optionally only those with the
    // given command id, in order.
    QStringList received(int id = -1) const;
    // Waits until a frame with this hex text (or id) has been received `count` times.
    bool waitForReceived(const QString &hexFrame, int count = 1, int timeoutMs = 20000) const;
    bool waitForReceivedId(int id, int count = 1, int timeoutMs = 20000) const;
    // Forgets the log so far (the log file is truncated).
    void clearLog();

    QString devicePath() const { return device; }
    QString controlPath() const { return socketPath; }
    QString logPath() const { return logFile; }
    static QString binary();

private:
    QProcess process;
    QLocalSocket *socket = nullptr;
    QString rootPath;
    QString device;
    QString socketPath;
    QString logFile;
    QStringList args;
};

// Small helpers for frame texts in tests.
QString frameHex(const std::vector<unsigned char> &bytes);

// Polls `done` (processing events) until it holds or timeoutMs passes.
bool waitUntil(const std::function<bool()> &done, int timeoutMs);

#endif
