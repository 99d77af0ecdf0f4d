#include "application.h"

#include "framebuffer.h"
#include "targetroot.h"
#include "textfitter.h"
#include "usersettings.h"
#include "utils.h"
#include "vars.h"

#include <QDebug>
#include <QKeyEvent>
#include <QProcess>
#include <ctime>

namespace {
QString shellQuoted(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}
} // namespace

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    // Every label keeps its whole text on screen in any language.
    installEventFilter(new TextFitter(this));
}

Application::~Application() = default;

bool Application::notify(QObject *receiver, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        lastUserEventOccurred = static_cast<uint64_t>(time(nullptr)) + settings->getScreenSaverTime();
    } else if (event->type() == QEvent::KeyRelease && screenshotEnable) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_S) {
            refreshFrameBuffer();
            const QString file = QStringLiteral("/mnt/usb-memory/new_screenshot/%1.raw").arg(static_cast<long>(time(nullptr)));
            const QString command = QStringLiteral("cat %1 > %2")
                                        .arg(shellQuoted(targetPath(QStringLiteral("/dev/fb0"))),
                                             shellQuoted(targetPath(file)));
            QProcess process;
            process.start(QStringLiteral("bash"), {QStringLiteral("-c"), command});
            process.waitForFinished(30000);
            fileSystemSync();
        }
        qDebug() << "KeyPressed" << key;
    }
    return QApplication::notify(receiver, event);
}
