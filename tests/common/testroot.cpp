#include "testroot.h"

#include "targetroot.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

TestRoot::TestRoot()
{
    setTargetRoot(dir.path());
    // The board's home folder is always there; all else the program makes.
    QDir().mkpath(path(QStringLiteral("/home/root")));
}

// A root that is gone leaves the machine paths pointing where nothing can be
// made (procfs takes no new files), never at the real "/": a store saved late by
// a screen or a thread then fails instead of writing /home/root. Only the root in
// use is withdrawn, so a fresh root made before the old one is destroyed (a
// unique_ptr assigned anew) stays in force.
TestRoot::~TestRoot()
{
    if (targetRoot() == dir.path())
        setTargetRoot(QStringLiteral("/proc/self/no-target-root"));
}

QString TestRoot::path(const QString &machinePath) const
{
    return dir.path() + machinePath;
}

bool TestRoot::write(const QString &machinePath, const QByteArray &data) const
{
    const QString p = path(machinePath);
    QDir().mkpath(QFileInfo(p).absolutePath());
    // A new file, as the program writes one: a copy kept aside as a second
    // name of the old one keeps the old bytes.
    if (QFileInfo(p).isFile() || QFileInfo(p).isSymLink())
        QFile::remove(p);
    QFile f(p);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(data) == data.size();
}

QByteArray TestRoot::read(const QString &machinePath) const
{
    QFile f(path(machinePath));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

bool TestRoot::exists(const QString &machinePath) const
{
    return QFileInfo::exists(path(machinePath));
}

std::map<QString, QByteArray> TestRoot::files(const QString &machineDir) const
{
    std::map<QString, QByteArray> found;
    const QString base = path(machineDir);
    QDirIterator it(base, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        QFile f(file);
        if (f.open(QIODevice::ReadOnly))
            found[file.mid(base.size())] = f.readAll();
    }
    return found;
}

bool TestRoot::mkdir(const QString &machinePath) const
{
    return QDir().mkpath(path(machinePath));
}

QString testOutputDir()
{
    QString d = QString::fromLocal8Bit(qgetenv("PANEL_TEST_OUTPUT"));
    if (d.isEmpty())
        d = QDir::tempPath() + "/panel-test-output";
    QDir().mkpath(d);
    return d;
}
