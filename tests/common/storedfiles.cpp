#include "storedfiles.h"

#include "testroot.h"

#include <QDirIterator>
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
