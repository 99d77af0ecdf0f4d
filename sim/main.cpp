// controller-sim: plays the controller board on a pseudo-terminal linked at
// <root>/dev/ttymxc1, scripted through a line protocol on a Unix socket.

#include "controllersim.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {
// SIGTERM and SIGINT reach the event loop through a pipe, so the device link
// and the socket are removed on the way out.
int signalPipe[2] = {-1, -1};
// Runs as the signal handler and does nothing but write one byte to the pipe, leaving the quitting
// to the event loop; a failed write is ignored.
void onSignal(int)
{
    const char c = 1;
    if (::write(signalPipe[1], &c, 1) < 0) {
    }
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("controller-sim");

    QCommandLineParser parser;
    parser.setApplicationDescription("Controller board simulator for the operator panel.");
    parser.addHelpOption();
    QCommandLineOption rootOpt("root", "Target root; the line is linked at DIR/dev/ttymxc1.", "DIR", "/");
    QCommandLineOption controlOpt("control", "Control socket (default DIR/tmp/controller-sim.sock).", "PATH");
    QCommandLineOption logOpt("log", "Frame log (default DIR/tmp/controller-sim.log).", "PATH");
    QCommandLineOption stepOpt("step-ms", "How long a job holds each step (default 500).", "MS", "500");
    QCommandLineOption scaleOpt("time-scale", "Factor on cleaning times (default 1).", "F", "1");
    QCommandLineOption rateOpt(
        "line-rate", "Line speed in baud, 11 bits a byte (default 9600, the machine's line); 0 passes bytes at once.",
        "BAUD", "9600");
    parser.addOptions({rootOpt, controlOpt, logOpt, stepOpt, scaleOpt, rateOpt});
    parser.process(app);

    const QString root = QDir::cleanPath(parser.value(rootOpt));
    // A root of "/" gives an empty base, so paths come out as "/dev/ttymxc1" rather than
    // "//dev/ttymxc1"; with --root /tmp/t the line is /tmp/t/dev/ttymxc1 and the socket
    // /tmp/t/tmp/controller-sim.sock.
    const QString base = root == "/" ? QString() : root;
    const QString controlPath =
        parser.isSet(controlOpt) ? parser.value(controlOpt) : base + "/tmp/controller-sim.sock";
    const QString logPath = parser.isSet(logOpt) ? parser.value(logOpt) : base + "/tmp/controller-sim.log";

    ControllerSim sim;
    bool rateOk = false;
    const int lineRate = parser.value(rateOpt).toInt(&rateOk);
    // A rate that is not a whole number, or is negative, ends the program with status 2 before
    // anything is opened; 0 is accepted and means unpaced.
    if (!rateOk || lineRate < 0) {
        fprintf(stderr, "controller-sim: --line-rate takes a speed in baud, or 0\n");
        return 2;
    }
    sim.setLineRate(lineRate);
    // Step time and time scale go through the same "set" command a socket client uses; the
    // one-line answer is dropped, so a bad value is not reported here.
    sim.control("set stepMs " + parser.value(stepOpt));
    sim.control("set timeScale " + parser.value(scaleOpt));
    // A log that cannot be opened is only reported; the simulator runs on without it.
    if (!sim.openLog(logPath))
        fprintf(stderr, "controller-sim: cannot write the log %s\n", qPrintable(logPath));

    QLocalServer server;
    QDir().mkpath(QFileInfo(controlPath).absolutePath());
    // Clears a socket file left by an earlier run, which would otherwise make listen fail.
    QLocalServer::removeServer(controlPath);
    if (!server.listen(controlPath)) {
        fprintf(stderr, "controller-sim: control socket %s: %s\n", qPrintable(controlPath),
            qPrintable(server.errorString()));
        return 1;
    }
    QObject::connect(&server, &QLocalServer::newConnection, [&server, &sim]() {
        while (QLocalSocket *client = server.nextPendingConnection()) {
            QObject::connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            QObject::connect(client, &QLocalSocket::readyRead, client, [client, &sim]() {
                // Only complete lines are taken, and a partial line stays buffered until more
                // arrives; each line gets exactly one answer line, in order.
                while (client->canReadLine()) {
                    const QString line = QString::fromUtf8(client->readLine()).trimmed();
                    client->write((sim.control(line) + "\n").toUtf8());
                    client->flush();
                }
            });
        }
    });
    // Queued, so the quit runs from the event loop after the handler that asked for it has written
    // its answer.
    QObject::connect(&sim, &ControllerSim::quitRequested, &app, &QCoreApplication::quit, Qt::QueuedConnection);

    // The device link comes last: once it exists, the control socket answers.
    QString error;
    if (!sim.open(base + "/dev/ttymxc1", &error)) {
        fprintf(stderr, "controller-sim: %s\n", qPrintable(error));
        return 1;
    }
    // If the pipe cannot be made, no handlers are installed, and SIGTERM or SIGINT end the process
    // without the cleanup after exec().
    if (::pipe(signalPipe) == 0) {
        auto *n = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(n, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
        signal(SIGTERM, onSignal);
        signal(SIGINT, onSignal);
    }
    printf("controller-sim: line %s/dev/ttymxc1, control %s, log %s\n", qPrintable(base), qPrintable(controlPath),
        qPrintable(logPath));
    // Flushed at once, because stdout is block-buffered when it is not a terminal and a reader
    // waiting for this line would not see it.
    fflush(stdout);
    const int rc = app.exec();
    server.close();
    // Only the socket file is removed here; sim is destroyed when main returns.
    QFile::remove(controlPath);
    return rc;
}
