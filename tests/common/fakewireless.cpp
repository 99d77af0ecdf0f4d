#include "fakewireless.h"

#include <QFile>

FakeWireless::FakeWireless()
{
    script("iwconfig", "if [ \"$1\" = wlan0 ]; then sleep \"$(cat " + dir.path() +
                           "/delay 2>/dev/null || echo 0)\";"
                           " cat " +
                           dir.path() + "/wlan0.out; else cat " + dir.path() +
                           "/list.out; fi\n"
                           "echo \"$@\" >> " +
                           dir.path() + "/calls\n");
    script("ifup", "echo \"ifup $@\" >> " + dir.path() + "/calls\n");
    oldPath = qgetenv("PATH");
    qputenv("PATH", dir.path().toLocal8Bit() + ":" + oldPath);
}

FakeWireless::~FakeWireless()
{
    qputenv("PATH", oldPath);
}

void FakeWireless::set(const QString &name, const QByteArray &text)
{
    QFile f(dir.path() + "/" + name);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(text);
}

QByteArray FakeWireless::calls() const
{
    QFile f(dir.path() + "/calls");
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void FakeWireless::script(const QString &name, const QString &body)
{
    QFile f(dir.path() + "/" + name);
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write(("#!/bin/sh\n" + body).toLocal8Bit());
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
