#include "quietdebug.h"

#include <QtGlobal>

namespace
{
QtMessageHandler passOn = nullptr;
bool dropping = false;

void dropDebug(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtDebugMsg)
        passOn(type, context, text);
}
} // namespace

void dropDebugLines()
{
    if (dropping)
        return;
    passOn = qInstallMessageHandler(dropDebug);
    dropping = true;
}

void keepDebugLines()
{
    if (!dropping)
        return;
    qInstallMessageHandler(passOn);
    dropping = false;
}
