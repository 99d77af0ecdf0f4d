#include "saveerror.h"

#include <QCoreApplication>
#include <QDebug>
#include <QThread>

namespace {
void show(const QString &text)
{
    qDebug().noquote() << "ERRORE SALVATAGGIO:" << text;
}
} // namespace

void showSaveError(const QString &text)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread())
        QMetaObject::invokeMethod(app, [text]() { show(text); }, Qt::QueuedConnection);
    else
        show(text);
}
