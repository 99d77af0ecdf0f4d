// Home window at rest beside the controller simulator: CPU time over 60 s of
// idling, peak resident memory against a bare Qt Widgets window of the same
// size, and the time from process start to the home window on screen minus the
// fixed waits of the start-up (the 3 s mains wait and the 3 s splash).
//
// Runs an Xvfb of its own when one is installed (the window is then found with
// xwininfo), otherwise the offscreen platform without the start-up time.
// Usage: bench_home [seconds]   (default 60)

#include "targetroot.h"
#include "usersettings.h"
#include "vars.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <unistd.h>

namespace {

const QString bin = QStringLiteral(PANEL_BINARY_DIR);

double cpuSeconds(qint64 pid)
{
    QFile f(QString("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray s = f.readAll();
    const QList<QByteArray> fields = s.mid(s.lastIndexOf(')') + 2).split(' ');
    // utime and stime are fields 14 and 15 of the line, 12 and 13 after the name
    const double ticks = fields.value(11).toDouble() + fields.value(12).toDouble();
    return ticks / double(sysconf(_SC_CLK_TCK));
}

// CPU seconds of each thread of the process, by thread id.
QMap<QString, double> threadSeconds(qint64 pid)
{
    QMap<QString, double> out;
    const QDir tasks(QString("/proc/%1/task").arg(pid));
    for (const QString &tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(tasks.filePath(tid) + "/stat");
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray s = f.readAll();
        const QByteArray name = s.mid(s.indexOf('(') + 1, s.lastIndexOf(')') - s.indexOf('(') - 1);
        const QList<QByteArray> fields = s.mid(s.lastIndexOf(')') + 2).split(' ');
        out[tid + " " + QString::fromLatin1(name)] =
            (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
    }
    return out;
}

long peakKb(qint64 pid)
{
    QFile f(QString("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

bool windowShown(const QString &title)
{
    QProcess p;
    p.start("xwininfo", {"-root", "-tree"});
    p.waitForFinished(2000);
    return p.readAllStandardOutput().contains("\"" + title.toUtf8() + "\"");
}

int bareWindow()
{
    QWidget w;
    w.setWindowTitle("bare");
    w.resize(480, 272);
    w.show();
    QTimer::singleShot(3000, qApp, &QApplication::quit);
    return qApp->exec();
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && QByteArray(argv[1]) == "--bare") {
        QApplication a(argc, argv);
        return bareWindow();
    }
    QCoreApplication app(argc, argv);
    const int idleSeconds = argc > 1 ? atoi(argv[1]) : 60;

    QTemporaryDir root;
    setTargetRoot(root.path());
    QDir().mkpath(root.path() + "/home/root/recipes");
    QDir().mkpath(root.path() + "/dev");
    QDir().mkpath(root.path() + "/tmp");
    settings->save(); // no first start: the home window comes up at once
    setTargetRoot(QString());

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TARGET_ROOT", root.path());
    QProcess xvfb;
    const bool useX = !QStandardPaths::findExecutable("Xvfb").isEmpty() &&
                      !QStandardPaths::findExecutable("xwininfo").isEmpty();
    if (useX) {
        xvfb.start("Xvfb", {":93", "-screen", "0", "480x272x24", "-nolisten", "tcp"});
        QThread::msleep(700);
        env.insert("DISPLAY", ":93");
        env.insert("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", ":93");
    } else {
        env.insert("QT_QPA_PLATFORM", "offscreen");
    }

    QProcess sim;
    sim.setProcessEnvironment(env);
    sim.start(bin + "/controller-sim", {"--root", root.path()});
    QElapsedTimer wait;
    wait.start();
    while (!QFile::exists(root.path() + "/dev/ttymxc1") && wait.elapsed() < 5000)
        QThread::msleep(20);

    QProcess panel;
    panel.setProcessEnvironment(env);
    panel.setStandardErrorFile(root.path() + "/tmp/panel.log");
    panel.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer started;
    started.start();
    panel.start(bin + "/operator-panel", QStringList());
    panel.waitForStarted();
    qint64 shownMs = -1;
    if (useX) {
        while (started.elapsed() < 30000 && panel.state() == QProcess::Running) {
            if (windowShown("MainWindow")) {
                shownMs = started.elapsed();
                break;
            }
            QThread::msleep(20);
        }
    } else {
        QThread::msleep(8000);
    }
    QFile logFile(root.path() + "/tmp/panel.log");
    logFile.open(QIODevice::ReadOnly);
    const QByteArray startupLog = logFile.readAll();
    // The fixed waits present in this start-up: the splash always, the mains
    // wait when start-up queues the mains command.
    const qint64 fixedMs = 3000 + (startupLog.contains("LETTURA   Fw   VERSIONE") ? 3000 : 0);

    const qint64 pid = panel.processId();
    const double cpu0 = cpuSeconds(pid);
    const QMap<QString, double> threads0 = threadSeconds(pid);
    QThread::sleep(unsigned(idleSeconds));
    const double cpu1 = cpuSeconds(pid);
    const QMap<QString, double> threads1 = threadSeconds(pid);
    const long panelPeak = peakKb(pid);
    panel.kill();
    panel.waitForFinished();

    QProcess bare;
    bare.setProcessEnvironment(env);
    bare.start(QCoreApplication::applicationFilePath(), {"--bare"});
    bare.waitForStarted();
    QThread::msleep(2500);
    const long barePeak = peakKb(bare.processId());
    bare.waitForFinished(5000);

    sim.kill();
    sim.waitForFinished();
    if (useX) {
        xvfb.kill();
        xvfb.waitForFinished();
    }

    const double cpu = cpu1 - cpu0;
    printf("platform: %s\n", useX ? "xcb (Xvfb)" : "offscreen");
    printf("idle CPU time over %d s: %.3f s (%.2f%% of one core)\n", idleSeconds, cpu, 100.0 * cpu / idleSeconds);
    for (auto it = threads1.begin(); it != threads1.end(); ++it)
        if (it.value() - threads0.value(it.key()) >= 0.005)
            printf("  thread %s: %.3f s\n", qPrintable(it.key()), it.value() - threads0.value(it.key()));
    printf("peak resident memory: panel %ld kB, bare Qt Widgets window %ld kB (+%ld kB)\n", panelPeak, barePeak,
           panelPeak - barePeak);
    if (shownMs >= 0)
        printf("start to home window: %lld ms, minus %lld ms of fixed waits: %lld ms\n", shownMs, fixedMs,
               shownMs - fixedMs);
    else
        printf("start to home window: not measured\n");
    return 0;
}
