#ifndef FAKESYNC_H
#define FAKESYNC_H

#include <QByteArray>
#include <QTemporaryDir>

// Puts a "sync" command of the test's own first on PATH for the life of the
// object: it notes each run, so tests neither flush the machine's disks nor
// wait for them. With sleepSeconds each run then sleeps that long before it
// ends, as a sync held up by a card or stick that stops answering. When the
// object goes, whatever still sleeps is stopped, and the runs this process
// was still asked for are over before the test goes on.
class FakeSync
{
public:
    explicit FakeSync(int sleepSeconds = 0);
    ~FakeSync();
    // Runs begun.
    int runs() const;

private:
    QTemporaryDir dir;
    QByteArray oldPath;
};

#endif
