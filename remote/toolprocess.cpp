/*
 * Runs a tool as a QProcess and collects its standard output. finished() reports once, whether the
 * tool exits, fails to start or hits the single-shot time limit. end() is the path that stops the
 * timer, lets go of the process and emits. cancel() lets go without emitting, and runBlocking()
 * does the same work synchronously without an object.
 */
#include "toolprocess.h"

#include <QDebug>
#include <QProcess>
#include <QTimer>

ToolProcess::ToolProcess(QObject *parent) : QObject(parent), timer(new QTimer(this))
{
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this] {
        qDebug() << "tool oltre il tempo limite, terminato:" << proc->program() << proc->arguments();
        end();
    });
}

ToolProcess::~ToolProcess()
{
    cancel();
}

bool ToolProcess::start(const QString &program, const QStringList &args)
{
    if (proc)
        return false;
    output.clear();
    proc = new QProcess(this);
    connect(proc, &QProcess::readyReadStandardOutput, this, [this] { output += proc->readAllStandardOutput(); });
    connect(proc, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this, &ToolProcess::end);
    connect(proc, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        // Only a failure to start needs end() here; other errors are followed by
        // QProcess::finished.
        if (e == QProcess::FailedToStart)
            end();
    });
    timer->start(limitMs);
    proc->start(program, args, QIODevice::ReadOnly);
    return true;
}

void ToolProcess::end()
{
    if (!proc)
        return;
    timer->stop();
    QProcess *p = proc;
    // Cleared and disconnected first, so a finished signal raised by kill() or waitForFinished()
    // cannot run end() again.
    proc = nullptr;
    p->disconnect(this);
    output += p->readAllStandardOutput();
    if (p->state() != QProcess::NotRunning) {
        p->kill();
        p->waitForFinished(1000);
    }
    // deleteLater, because end() may be running inside a signal of this very process.
    p->deleteLater();
    emit finished(QString::fromUtf8(output));
}

void ToolProcess::cancel()
{
    if (!proc)
        return;
    timer->stop();
    proc->disconnect(this);
    if (proc->state() != QProcess::NotRunning) {
        proc->kill();
        proc->waitForFinished(1000);
    }
    delete proc;
    proc = nullptr;
}

QString ToolProcess::runBlocking(const QString &program, const QStringList &args, int limitMs)
{
    QProcess p;
    p.start(program, args, QIODevice::ReadOnly);
    if (!p.waitForStarted(limitMs))
        return QString();
    // The wait for the end is a second full limit after the start, so a run may take up to twice
    // limitMs.
    if (!p.waitForFinished(limitMs)) {
        qDebug() << "tool oltre il tempo limite, terminato:" << program << args;
        p.kill();
        p.waitForFinished(1000);
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}
