#include "application.h"

#include "framebuffer.h"
#include "targetroot.h"
#include "textfitter.h"
#include "usersettings.h"
#include "utils.h"
#include "vars.h"

#include <QDebug>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QProcess>
#include <QWindow>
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

bool Application::touchOfAGoneScreen(QObject *receiver, QEvent *event, bool &begins)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::TouchBegin || type == QEvent::TouchEnd || type == QEvent::TouchCancel) {
        // Qt's own touch input hands a touch's end only to the window it began
        // on, and to none when that window was deleted; a modal window turns it
        // into a cancel. A touch that ends or is cancelled is over, and the
        // panel has one finger: a new touch means the old one was lifted.
        if (event->spontaneous())
            touchHeld = false;
        return false;
    }
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    const bool release = type == QEvent::MouseButtonRelease;
    if (!press && !release && type != QEvent::MouseMove) {
        // A finger lifted where no window took it (over a window that a modal
        // dialog blocks): the next press is a new touch.
        if (touchHeld && !(QGuiApplication::mouseButtons() & Qt::LeftButton))
            touchHeld = false;
        return false;
    }
    if (!event->spontaneous())
        return false;
    const bool gone = touchHeld && (!touchOrigin || !touchOrigin->window()->isVisible());
    if (gone) {
        // The origin, while it exists, still gets what is its own.
        const QWidget *origin = touchOrigin.data();
        const bool own = origin && (receiver == origin || receiver == origin->window()->windowHandle());
        if (release && !static_cast<QMouseEvent *>(event)->buttons())
            touchHeld = false;
        return !own;
    }
    if (press && receiver->isWidgetType() && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        touchOrigin = static_cast<QWidget *>(receiver);
        touchHeld = true;
        begins = true;
    } else if (release && !static_cast<QMouseEvent *>(event)->buttons()) {
        touchHeld = false;
    }
    return false;
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    bool touchBegins = false;
    if (touchOfAGoneScreen(receiver, event, touchBegins))
        return true;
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
    const bool handled = QApplication::notify(receiver, event);
    // A touch whose own press closed its screen (HOME on a summary) has ended
    // what it began; its release may not come back from a window gone so soon.
    if (touchBegins && touchHeld && (!touchOrigin || !touchOrigin->window()->isVisible()))
        touchHeld = false;
    return handled;
}
