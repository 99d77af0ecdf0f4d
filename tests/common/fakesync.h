#ifndef FAKESYNC_H
#define FAKESYNC_H

#include <QByteArray>
#include <QTemporaryDir>

// Puts a "sync" command of the test's own first on PATH for the life of the
// object: it only counts its runs, so tests neither flush the machine's disks
// nor wait for them.
class FakeSync
{
public:
    FakeSync();
    ~FakeSync();
    int runs() const;

private:
    QTemporaryDir dir;
    QByteArray oldPath;
};

#endif
