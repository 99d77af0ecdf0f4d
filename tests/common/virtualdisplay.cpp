#include "virtualdisplay.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

VirtualDisplay::VirtualDisplay(QSize s) : size(s)
{
    // Its standard output brings the display's number; its messages are dropped.
    server.setStandardErrorFile(QProcess::nullDevice());
}

VirtualDisplay::~VirtualDisplay()
{
    stop();
}

bool VirtualDisplay::start()
{
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty())
        return false;
    // Xvfb takes the first free display itself (under its lock file) and
    // writes its number once it accepts connections: two tests starting a
    // server at once never end up on one display.
    server.start(xvfb, {"-displayfd", "1", "-screen", "0",
                        QString("%1x%2x24").arg(size.width()).arg(size.height()), "-nolisten", "tcp"});
    if (!server.waitForStarted(30000))
        return false;
    QByteArray out;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 30000 && !out.contains('\n')) {
        if (!server.waitForReadyRead(1000) && server.state() != QProcess::Running)
            break;
        out += server.readAllStandardOutput();
    }
    bool ok = false;
    const int n = out.trimmed().toInt(&ok);
    if (ok && server.state() == QProcess::Running) {
        display = QString(":%1").arg(n);
        return true;
    }
    server.kill();
    server.waitForFinished(2000);
    return false;
}

void VirtualDisplay::stop()
{
    if (server.state() == QProcess::NotRunning)
        return;
    server.terminate();
    if (!server.waitForFinished(3000)) {
        server.kill();
        server.waitForFinished(3000);
    }
}

bool VirtualDisplay::useForThisProcess()
{
    if (!start())
        return false;
    qputenv("DISPLAY", display.toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}
