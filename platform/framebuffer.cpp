/*
 * Composes every visible top-level window into a black 480 x 272 ARGB image and writes its raw
 * bytes to the frame buffer file under the target root.
 */
#include "framebuffer.h"

#include "targetroot.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QWidget>

void refreshFrameBuffer()
{
    if (targetRoot().isEmpty())
        return;
    QImage frame(480, 272, QImage::Format_ARGB32);
    frame.fill(Qt::black);
    {
        QPainter painter(&frame);
        // Top-level windows in stacking order as Qt knows it; the active one last.
        QWidget *active = QApplication::activeWindow();
        const auto tops = QApplication::topLevelWidgets();
        for (QWidget *w : tops) {
            // The active window is skipped here and drawn last, so it lies on top wherever windows
            // overlap.
            if (w->isVisible() && w != active)
                painter.drawPixmap(w->pos(), w->grab());
        }
        if (active && active->isVisible())
            painter.drawPixmap(active->pos(), active->grab());
    }
    const QString path = targetPath(QStringLiteral("/dev/fb0"));
    // The /dev folder may not exist under a fresh root; if the file cannot be opened, nothing is
    // written.
    QDir().mkpath(targetPath(QStringLiteral("/dev")));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    f.write(reinterpret_cast<const char *>(frame.constBits()), frame.sizeInBytes());
}
