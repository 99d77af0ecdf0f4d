/*
 * Builds Qt translation files for tests with lrelease, using the copy in Qt's binaries folder
 * first and one on the PATH otherwise.
 */
#include "translationfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>

bool compileTranslation(const QString &ts, const QString &qm)
{
    QString lrelease = QLibraryInfo::location(QLibraryInfo::BinariesPath) + "/lrelease";
    if (!QFileInfo(lrelease).isExecutable())
        lrelease = QStandardPaths::findExecutable("lrelease");
    if (lrelease.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(qm).absolutePath());
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(lrelease, {"-silent", ts, "-qm", qm});
    // A 30 s timeout, a crash or a nonzero exit counts as failure, and so does an empty output
    // file.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    return QFileInfo(qm).size() > 0;
}

QString testTranslationSource(const QString &area, const QString &name)
{
    return QStringLiteral(PANEL_SOURCE_DIR) + "/tests/" + area + "/translations/" + name;
}
