/*
 * Logs a failed store write and, in a widget application only, also shows it through DisplayError;
 * calls from another thread are queued to the application's thread.
 */
#include "saveerror.h"

#include "utils.h"

#include <QApplication>
#include <QDebug>
#include <QThread>

namespace {
void show(const QString &text)
{
    qDebug().noquote() << "ERRORE SALVATAGGIO:" << text;
    // Without a widget application (tools, fuzzing) the debug line is all.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        DisplayError(text, QString(), false, true, false);
}
} // namespace

void showSaveError(const QString &text)
{
    QCoreApplication *app = QCoreApplication::instance();
    // With no application instance, show runs on the caller's thread and only writes the debug
    // line.
    if (app && QThread::currentThread() != app->thread())
        QMetaObject::invokeMethod(app, [text]() { show(text); }, Qt::QueuedConnection);
    else
        show(text);
}
