#include "fakesync.h"

#include <QFile>

FakeSync::FakeSync() : oldPath(qgetenv("PATH"))
{
    QFile script(dir.path() + "/sync");
    script.open(QIODevice::WriteOnly);
    script.write("#!/bin/sh\necho run >> \"$(dirname \"$0\")/runs\"\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", QFile::encodeName(dir.path()) + ":" + oldPath);
}

FakeSync::~FakeSync()
{
    qputenv("PATH", oldPath);
}

int FakeSync::runs() const
{
    QFile log(dir.path() + "/runs");
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    return log.readAll().count('\n');
}
