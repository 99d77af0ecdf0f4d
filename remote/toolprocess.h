#ifndef TOOLPROCESS_H
#define TOOLPROCESS_H

#include <QObject>
#include <QString>
#include <QStringList>

class QProcess;
class QTimer;

// One system tool ("iwlist", "iwconfig", "ifdown", "ifup") run as a child process
// by name with its arguments, never through a shell, its standard output taken as
// UTF-8 text. A tool that outlives its limit is killed and counts with what it had
// printed so far; one that cannot be started counts as having printed nothing.
class ToolProcess : public QObject
{
    Q_OBJECT

public:
    static const int DEFAULT_LIMIT_MS = 30000;

    explicit ToolProcess(QObject *parent = nullptr);
    ~ToolProcess() override;

    // How long one run may take (30 s unless changed).
    void setLimit(int ms) { limitMs = ms; }
    int limit() const { return limitMs; }

    // Starts the tool in the background; finished() brings its output. False
    // while a run is still going.
    bool start(const QString &program, const QStringList &args);
    bool isRunning() const { return proc != nullptr; }
    // Kills a run in progress; it then reports nothing.
    void cancel();

    // Runs the tool and waits for it on the calling thread.
    static QString runBlocking(const QString &program, const QStringList &args, int limitMs = DEFAULT_LIMIT_MS);

signals:
    void finished(const QString &output);

private:
    void end();

    QProcess *proc = nullptr;
    QTimer *timer;
    QByteArray output;
    int limitMs = DEFAULT_LIMIT_MS;
};

#endif // TOOLPROCESS_H
