#include "fakesync.h"

#include "storeio.h"

#include <QFile>
#include <csignal>

FakeSync::FakeSync(int sleepSeconds) : oldPath(qgetenv("PATH"))
{
    // Its own output goes nowhere: a run left behind must not hold the
    // test's output open.
    QByteArray text = "#!/bin/sh\n"
                      "d=$(dirname \"$0\")\n"
                      "exec </dev/null >/dev/null 2>&1\n"
                      "echo run >> \"$d/runs\"\n";
    if (sleepSeconds > 0)
        text += "if [ ! -e \"$d/awake\" ]; then\n"
                "  sleep " + QByteArray::number(sleepSeconds) + " &\n"
                "  echo $! >> \"$d/sleepers\"\n"
                "  wait $!\n"
                "fi\n";
    QFile script(dir.path() + "/sync");
    script.open(QIODevice::WriteOnly);
    script.write(text);
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", QFile::encodeName(dir.path()) + ":" + oldPath);
}

FakeSync::~FakeSync()
{
    // From here on a run returns at once; the runs still sleeping are woken.
    QFile awake(dir.path() + "/awake");
    awake.open(QIODevice::WriteOnly);
    awake.close();
    QFile sleepers(dir.path() + "/sleepers");
    if (sleepers.open(QIODevice::ReadOnly))
        for (const QByteArray &line : sleepers.readAll().split('\n'))
            if (!line.trimmed().isEmpty())
                ::kill(pid_t(line.trimmed().toInt()), SIGKILL);
    // The runs asked for meanwhile are this object's: none is left for the next test.
    waitForSyncRuns(20000);
    qputenv("PATH", oldPath);
}

int FakeSync::runs() const
{
    QFile log(dir.path() + "/runs");
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    return log.readAll().count('\n');
}
