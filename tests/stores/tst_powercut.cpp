// The machine loses power at any moment: a helper process saves a store over
// and over with ever-changing content and is killed with SIGKILL at random
// moments. After each kill every file of the store loads, holding its version
// of the last save that finished (old) or of the one under way (new), never a
// damaged or empty one.

#include "fakesync.h"
#include "quietdebug.h"
#include "storeversions.h"
#include "targetroot.h"
#include "testroot.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>
#include <csignal>
#include <unistd.h>

namespace
{
const int KILLS = 200;

QString saver()
{
    return QStringLiteral(PANEL_BINARY_DIR "/store-saver");
}

// The last number after `what` in the helper's output; `fallback` if none.
int last(const QByteArray &output, const char *what, int fallback)
{
    int v = fallback;
    for (const QByteArray &line : output.split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 2 && parts[0] == what)
            v = parts[1].toInt();
    }
    return v;
}

} // namespace

class TestPowerCut : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { dropDebugLines(); }
    void killedSaverLeavesOldOrNew_data();
    void killedSaverLeavesOldOrNew();
};

void TestPowerCut::killedSaverLeavesOldOrNew_data()
{
    QTest::addColumn<QString>("store");
    for (const QString &kind : StoreVersions::kinds())
        QTest::newRow(qPrintable(kind)) << kind;
}

void TestPowerCut::killedSaverLeavesOldOrNew()
{
    QFETCH(QString, store);
    TestRoot root;
    FakeSync sync;
    setTargetRoot(root.root());
    const StoreVersions versions(store);

    // The first version, saved whole.
    QProcess first;
    first.start(saver(), {root.root(), store, "once"});
    QVERIFY(first.waitForFinished(30000));
    QCOMPARE(first.exitCode(), 0);
    QCOMPARE(versions.loaded().value(0), 1);

    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    QList<int> previous = versions.loaded();
    int olds = 0, news = 0, saves = 0;
    for (int kill = 0; kill < KILLS; ++kill) {
        QProcess p;
        p.start(saver(), {root.root(), store});
        QVERIFY(p.waitForStarted(30000));
        // From the moment it is ready, a random wait up to 30 ms: the cut
        // falls anywhere among the writes, fsyncs and renames of its saves.
        QByteArray output;
        while (!output.contains('\n') && p.state() == QProcess::Running) {
            p.waitForReadyRead(1000);
            output += p.readAllStandardOutput();
        }
        QVERIFY2(output.startsWith("ready"), output.constData());
        usleep(random.bounded(30000u));
        ::kill(pid_t(p.processId()), SIGKILL);
        QVERIFY(p.waitForFinished(30000));
        output += p.readAllStandardOutput();

        const int ready = last(output, "ready", -1);
        const int done = last(output, "done", ready);
        const int begun = last(output, "begin", ready);
        saves += done - ready;
        const QList<int> loaded = versions.loaded();
        QCOMPARE(loaded.size(), previous.size());
        for (int f = 0; f < loaded.size(); ++f) {
            // Old: what the last finished save left, or what the file held
            // before this run if none finished. New: the save under way.
            const int old = done > ready ? done : previous[f];
            const int v = loaded[f];
            QVERIFY2(v == old || (begun > done && v == begun),
                     qPrintable(QString("kill %1 (seed %2), file %3: version %4 found, the old one is %5, the one "
                                        "under way %6")
                                    .arg(kill)
                                    .arg(seed)
                                    .arg(f)
                                    .arg(v)
                                    .arg(old)
                                    .arg(begun)));
            ++(v == old ? olds : news);
        }
        previous = loaded;
    }
    qInfo().noquote() << QString("%1: %2 kills over %3 saves; files found old %4 times, new %5 times")
                             .arg(store)
                             .arg(KILLS)
                             .arg(saves)
                             .arg(olds)
                             .arg(news);
    setTargetRoot(QString());
}

QTEST_GUILESS_MAIN(TestPowerCut)
#include "tst_powercut.moc"
