#include "virtualdisplay.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

VirtualDisplay::VirtualDisplay(QSize s) : size(s)
{
    server.setProcessChannelMode(QProcess::MergedChannels);
    server.setStandardOutputFile(QProcess::nullDevice());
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
    for (int n = 91; n < 160; ++n) {
        const QString socket = QString("/tmp/.X11-unix/X%1").arg(n);
        if (QFileInfo::exists(socket) || QFileInfo::exists(QString("/tmp/.X%1-lock").arg(n)))
            continue;
        server.start(xvfb, {QString(":%1").arg(n), "-screen", "0",
                            QString("%1x%2x24").arg(size.width()).arg(size.height()), "-nolisten", "tcp"});
        if (!server.waitForStarted(30000))
            return false;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 30000 && server.state() == QProcess::Running && !QFileInfo::exists(socket))
            QThread::msleep(20);
        if (server.state() == QProcess::Running && QFileInfo::exists(socket)) {
            display = QString(":%1").arg(n);
            return true;
        }
        server.kill();
        server.waitForFinished(2000);
    }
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
