#include "storedfiles.h"

#include "testroot.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>

std::map<QString, QByteArray> storedFiles(const TestRoot &root, const QString &machineDir)
{
    std::map<QString, QByteArray> files;
    const QString base = root.path(machineDir);
    QDirIterator it(base, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            files[path.mid(base.size())] = f.readAll();
    }
    return files;
}

QList<QByteArray> keptCopies(const TestRoot &root, const QString &machinePath)
{
    const QFileInfo store(root.path(machinePath));
    QList<QByteArray> copies;
    const QDir folder = store.absoluteDir();
    for (const QString &name : folder.entryList({store.fileName() + ".damaged-*"}, QDir::Files, QDir::Name)) {
        QFile f(folder.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            copies << f.readAll();
    }
    return copies;
}
