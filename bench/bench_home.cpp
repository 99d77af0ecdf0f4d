// The program at rest on its home window beside the controller simulator, on
// the offscreen platform and under an Xvfb of its own: CPU time over the idle
// span, whole process and each thread (the scheduler's nanosecond counts), with
// each thread's wake-ups a second and what one wake-up costs on this machine;
// peak resident memory against a bare 480 x 272 Qt Widgets window on the same
// platform; the program file's size; and (under Xvfb, over three starts) the
// time from process start to the home window on screen minus the fixed waits
// of the start-up: the 3 s mains wait and the splash, as long as it was on
// screen (its 3 s timer is a coarse one).
//
// The home window is seen on screen when the X server maps it: the bench
// listens to the root window's map events (no polling).
// Usage: bench_home [seconds]   (idle span, default 60)

#include "targetroot.h"
#include "usersettings.h"
#include "vars.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <thread>
#include <unistd.h>

#ifdef BENCH_HAS_XCB
#include <cstdlib>
#include <poll.h>
#include <xcb/xcb.h>
#endif

namespace {

const QString bin = QStringLiteral(PANEL_BINARY_DIR);
const qint64 FIXED_WAITS_MS = 3000 + 3000; // the mains wait and the splash

// CPU seconds of one thread: the scheduler's own count in nanoseconds
// (schedstat), or the clock ticks of stat where the kernel has no schedstat.
double taskSeconds(const QString &taskDir)
{
    QFile sched(taskDir + "/schedstat");
    if (sched.open(QIODevice::ReadOnly)) {
        bool ok = false;
        const double ns = sched.readAll().split(' ').value(0).toDouble(&ok);
        if (ok)
            return ns / 1e9;
    }
    QFile f(taskDir + "/stat");
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray s = f.readAll();
    const QList<QByteArray> fields = s.mid(s.lastIndexOf(')') + 2).split(' ');
    // utime and stime: fields 14 and 15 of the line, 12 and 13 after the name
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
}

long statusKb(const QString &statusFile, const char *key);

// CPU time and wake-ups (context switches) of one thread.
struct ThreadSample {
    double cpu = 0;
    long wakes = 0;
};

// Each thread of the process, by thread id and name.
QMap<QString, ThreadSample> threadSamples(qint64 pid)
{
    QMap<QString, ThreadSample> out;
    const QDir tasks(QString("/proc/%1/task").arg(pid));
    for (const QString &tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(tid) + "/comm");
        const QString name = comm.open(QIODevice::ReadOnly) ? QString::fromLatin1(comm.readAll().trimmed()) : QString();
        const QString role = tid == QString::number(pid) ? QStringLiteral("GUI") : name;
        const QString status = tasks.filePath(tid) + "/status";
        out[tid + " " + role] =
            ThreadSample{taskSeconds(tasks.filePath(tid)), statusKb(status, "voluntary_ctxt_switches:") +
                                                               statusKb(status, "nonvoluntary_ctxt_switches:")};
    }
    return out;
}

// What one wake-up of a sleeping thread costs on this machine, in CPU
// microseconds: a thread that only sleeps 10 ms at a time, 300 times.
double wakeUpCostUs()
{
    double cpu = 0;
    std::thread sleeper([&cpu] {
        for (int i = 0; i < 300; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        cpu = double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) / 1e3;
    });
    sleeper.join();
    return cpu / 300;
}

long statusKb(const QString &statusFile, const char *key)
{
    QFile f(statusFile);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(strlen(key))).trimmed().split(' ').value(0).toLong();
    return -1;
}

long statusKb(qint64 pid, const char *key)
{
    return statusKb(QString("/proc/%1/status").arg(pid), key);
}

#ifdef BENCH_HAS_XCB
// Waits until the X server maps a top-level window with this title; the time
// of the map in ms of `clock`, or -1.
class MapWatch
{
public:
    explicit MapWatch(const QByteArray &display)
    {
        connection = xcb_connect(display.constData(), nullptr);
        if (xcb_connection_has_error(connection))
            return;
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection);
    }
    ~MapWatch() { xcb_disconnect(connection); }

    // Waits until the X server maps a top-level window with this title; the
    // time of the map in ms of `clock`, or -1.
    qint64 waitFor(const QByteArray &title, const QElapsedTimer &clock, int timeoutMs, const QProcess &process)
    {
        if (xcb_connection_has_error(connection))
            return -1;
        pollfd pfd{xcb_get_file_descriptor(connection), POLLIN, 0};
        while (clock.elapsed() < timeoutMs && process.state() == QProcess::Running) {
            while (xcb_generic_event_t *e = xcb_poll_for_event(connection)) {
                const qint64 at = clock.elapsed();
                const bool mapped = (e->response_type & 0x7F) == XCB_MAP_NOTIFY;
                const xcb_window_t window = reinterpret_cast<xcb_map_notify_event_t *>(e)->window;
                free(e);
                if (mapped && name(window) == title)
                    return at;
            }
            ::poll(&pfd, 1, 100);
        }
        return -1;
    }

private:
    QByteArray name(xcb_window_t window)
    {
        xcb_get_property_reply_t *r = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
            nullptr);
        if (!r)
            return QByteArray();
        const QByteArray n(static_cast<const char *>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
        free(r);
        return n;
    }

    xcb_connection_t *connection = nullptr;
    xcb_window_t root = 0;
};
#endif

struct Figures {
    QString platform;
    double cpu = 0;
    QMap<QString, ThreadSample> threads;
    long panelPeakKb = 0;
    long barePeakKb = 0;
    long rasterPeakKb = 0; // the bare window with raster-only windows, as the panel has them
    QList<qint64> startupMs;
    QList<qint64> bareStartupMs;
};

// Starts a program and, under X, waits for its window with this title: the
// time from the start to the window on screen in ms, or -1.
qint64 startAndWatch(QProcess *process, const QString &program, const QStringList &args, const QProcessEnvironment &env,
                     const QByteArray &title, bool x11)
{
    process->setProcessEnvironment(env);
#ifdef BENCH_HAS_XCB
    std::unique_ptr<MapWatch> watch;
    if (x11)
        watch.reset(new MapWatch(env.value("DISPLAY").toLocal8Bit()));
#endif
    QElapsedTimer started;
    started.start();
    process->start(program, args);
    process->waitForStarted();
#ifdef BENCH_HAS_XCB
    if (watch)
        return watch->waitFor(title, started, 30000, *process);
#endif
    Q_UNUSED(title);
    Q_UNUSED(x11);
    return -1;
}

QString medianText(QList<qint64> values)
{
    QStringList each;
    for (qint64 v : values)
        each << QString::number(v);
    std::sort(values.begin(), values.end());
    return QString("median %1 ms (%2)").arg(values.at(values.size() / 2)).arg(each.join(", "));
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

Figures measure(const QProcessEnvironment &env, const QString &root, int idleSeconds, bool x11)
{
    Figures out;
    out.platform = x11 ? "xcb (Xvfb)" : "offscreen";

    QProcess sim;
    sim.setProcessEnvironment(env);
    sim.setStandardOutputFile(QProcess::nullDevice());
    QFile::remove(root + "/dev/ttymxc1");
    sim.start(bin + "/controller-sim", {"--root", root});
    QElapsedTimer wait;
    wait.start();
    while (!QFile::exists(root + "/dev/ttymxc1") && wait.elapsed() < 5000)
        QThread::msleep(20);

    // Under X the program is started `launches` times for the start-up time;
    // the last run stays for the idle span. The file systems are synced
    // first, so the start-up's own sync() calls find only what it wrote.
    const int launches = x11 ? 3 : 1;
    QProcess panel;
    panel.setProcessEnvironment(env);
    panel.setStandardErrorFile(root + "/tmp/panel.log");
    panel.setStandardOutputFile(QProcess::nullDevice());
    for (int launch = 0; launch < launches; ++launch) {
        if (launch > 0) {
            panel.kill();
            panel.waitForFinished();
        }
        ::sync();
        const qint64 shownMs = startAndWatch(&panel, bin + "/operator-panel", {}, env, "MainWindow", x11);
        if (shownMs >= 0)
            out.startupMs << shownMs - FIXED_WAITS_MS;
        else
            QThread::msleep(FIXED_WAITS_MS + 1000);
    }
    QThread::msleep(2000); // let the first polls and paints pass

    const qint64 pid = panel.processId();
    const QMap<QString, ThreadSample> threads0 = threadSamples(pid);
    QThread::sleep(unsigned(idleSeconds));
    const QMap<QString, ThreadSample> threads1 = threadSamples(pid);
    for (auto it = threads1.begin(); it != threads1.end(); ++it) {
        const ThreadSample before = threads0.value(it.key());
        out.threads[it.key()] = ThreadSample{it.value().cpu - before.cpu, it.value().wakes - before.wakes};
        out.cpu += it.value().cpu - before.cpu;
    }
    out.panelPeakKb = statusKb(pid, "VmHWM:");
    panel.kill();
    panel.waitForFinished();
    sim.terminate();
    sim.waitForFinished();

    // The bare window, started the same way (three times under X, for the
    // time to its window on screen).
    for (int launch = 0; launch < launches; ++launch) {
        QProcess bare;
        bare.setProcessEnvironment(env);
        const qint64 shownMs =
            startAndWatch(&bare, QCoreApplication::applicationFilePath(), {"--bare"}, env, "bare", x11);
        if (shownMs >= 0)
            out.bareStartupMs << shownMs;
        QThread::msleep(shownMs >= 0 ? 1500 : 2500);
        out.barePeakKb = statusKb(bare.processId(), "VmHWM:");
        bare.waitForFinished(5000);
    }
    QProcess raster;
    raster.setProcessEnvironment(env);
    raster.start(QCoreApplication::applicationFilePath(), {"--bare-raster"});
    raster.waitForStarted();
    QThread::msleep(2500);
    out.rasterPeakKb = statusKb(raster.processId(), "VmHWM:");
    raster.waitForFinished(5000);
    return out;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && QByteArray(argv[1]).startsWith("--bare")) {
        if (QByteArray(argv[1]) == "--bare-raster")
            QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets); // as the panel sets it
        QApplication a(argc, argv);
        return bareWindow();
    }
    QCoreApplication app(argc, argv);
    const int idleSeconds = argc > 1 ? atoi(argv[1]) : 60;

    const double wakeUs = wakeUpCostUs();

    QTemporaryDir root;
    setTargetRoot(root.path());
    QDir().mkpath(root.path() + "/home/root/recipes");
    QDir().mkpath(root.path() + "/dev");
    QDir().mkpath(root.path() + "/tmp");
    settings->save(); // no first start: the home window comes up at once
    setTargetRoot(QString());

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TARGET_ROOT", root.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("DISPLAY");
    QList<Figures> results;
    results << measure(env, root.path(), idleSeconds, false);

    const bool haveX = !QStandardPaths::findExecutable("Xvfb").isEmpty();
    if (haveX) {
        // A display number of our own: the first one without a lock file.
        int display = 90;
        while (QFile::exists(QString("/tmp/.X%1-lock").arg(display)))
            ++display;
        const QString name = QString(":%1").arg(display);
        QProcess xvfb;
        xvfb.start("Xvfb", {name, "-screen", "0", "480x272x24", "-nolisten", "tcp"});
        QElapsedTimer up;
        up.start();
        while (!QFile::exists(QString("/tmp/.X11-unix/X%1").arg(display)) && up.elapsed() < 5000)
            QThread::msleep(20);
        env.insert("DISPLAY", name);
        env.insert("QT_QPA_PLATFORM", "xcb");
        results << measure(env, root.path(), idleSeconds, true);
        xvfb.terminate();
        xvfb.waitForFinished();
    }

    printf("this machine: one wake-up of a sleeping thread costs %.0f us of CPU time\n", wakeUs);
    printf("program file: %.1f MB (build/operator-panel)\n",
           double(QFileInfo(bin + "/operator-panel").size()) / 1048576.0);
    for (const Figures &f : results) {
        printf("platform: %s\n", qPrintable(f.platform));
        printf("  idle CPU over %d s: %.3f s (%.3f%% of one core)\n", idleSeconds, f.cpu, 100.0 * f.cpu / idleSeconds);
        for (auto it = f.threads.begin(); it != f.threads.end(); ++it)
            if (it.value().cpu > 0 || it.value().wakes > 0)
                printf("    thread %s: %.3f s (%.3f%%), %.1f wake-ups a second\n", qPrintable(it.key()), it.value().cpu,
                       100.0 * it.value().cpu / idleSeconds, double(it.value().wakes) / idleSeconds);
        printf("  peak resident memory: panel %.1f MB, bare Qt Widgets window %.1f MB: %.2f times\n",
               double(f.panelPeakKb) / 1024.0, double(f.barePeakKb) / 1024.0,
               double(f.panelPeakKb) / double(f.barePeakKb));
        printf("  (the bare window with raster-only windows, as the panel has them: %.1f MB: %.2f times)\n",
               double(f.rasterPeakKb) / 1024.0, double(f.panelPeakKb) / double(f.rasterPeakKb));
        if (!f.platform.startsWith("xcb"))
            continue;
        if (f.startupMs.isEmpty()) {
            printf("  start to home window: not measured\n");
            continue;
        }
        printf("  start to home window on screen, minus %lld ms of fixed waits: %s\n", FIXED_WAITS_MS,
               qPrintable(medianText(f.startupMs)));
        if (!f.bareStartupMs.isEmpty())
            printf("  start to the bare window on screen: %s\n", qPrintable(medianText(f.bareStartupMs)));
    }
    return 0;
}
