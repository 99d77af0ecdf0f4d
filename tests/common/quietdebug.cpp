/*
 * Swaps in a message handler that drops debug lines and hands every other message to the handler
 * that was installed before; the dropping flag makes a repeated install or restore do nothing.
 */
#include "quietdebug.h"

#include <QTest>
#include <QtGlobal>

namespace
{
QtMessageHandler passOn = nullptr;
bool dropping = false;

void dropDebug(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtDebugMsg)
        return;
    // The message is passed on first, so the style sheet warning still shows in the output before
    // the test fails.
    passOn(type, context, text);
    if (text.contains(QLatin1String("QCssParser")))
        QTest::qFail(qPrintable(QStringLiteral("a style sheet Qt cannot parse: ") + text), __FILE__, __LINE__);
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
