#include "simprocess.h"
#include "testroot.h"

#include <QDateTime>
#include <QProcess>
#include <QtTest>
#include <algorithm>

// The program itself under a target root beside the simulator: the mains command
// no sooner than 3 s after start, then status polls no closer than about 400 ms.
// Only the lower bounds are checked (a loaded machine makes everything later);
// the figures themselves are measured by bench/bench_link.
class TestLinkStartup : public QObject
{
    Q_OBJECT
private slots:
    void mainsCommandThenStatusPolls();
};

void TestLinkStartup::mainsCommandThenStatusPolls()
{
    TestRoot root;
    QVERIFY(root.mkdir("/home/root"));
    SimProcess sim(root);
    QVERIFY(sim.start());

    QProcess panel;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TARGET_ROOT", root.root());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    panel.setProcessEnvironment(env);
    panel.setStandardOutputFile(QProcess::nullDevice());
    panel.setStandardErrorFile(QProcess::nullDevice());
    const qint64 started = QDateTime::currentMSecsSinceEpoch();
    panel.start(PANEL_BINARY_DIR "/operator-panel", QStringList());
    QVERIFY(panel.waitForStarted(5000));

    QVERIFY(sim.waitForReceived("f3160513fc", 1, 30000));
    // Five status polls after the mains command.
    QVERIFY(waitUntil(
        [&sim]() {
            const QStringList frames = sim.received();
            const int mains = frames.indexOf("f3160513fc");
            return mains >= 0 && frames.mid(mains).count("f37070fc") >= 5;
        },
        30000));
    panel.terminate();
    if (!panel.waitForFinished(5000)) {
        panel.kill();
        panel.waitForFinished(3000);
    }

    qint64 mainsAt = 0;
    QList<qint64> polls;
    for (const SimProcess::LogLine &l : sim.log()) {
        if (l.kind != "RX")
            continue;
        if (l.text == "f3160513fc")
            mainsAt = l.ms;
        else if (l.text == "f37070fc" && mainsAt)
            polls << l.ms;
    }
    QCOMPARE(sim.received(0x16).size(), 1);
    const qint64 delay = mainsAt - started;
    qInfo("mains command %lld ms after start", delay);
    QVERIFY2(delay >= 3000, qPrintable(QString::number(delay)));
    QVERIFY(polls.size() >= 5);
    QList<qint64> gaps;
    for (int i = 1; i < polls.size(); ++i)
        gaps << polls[i] - polls[i - 1];
    std::sort(gaps.begin(), gaps.end());
    const qint64 median = gaps[gaps.size() / 2];
    qInfo("status poll period %lld ms (median of %d)", median, int(gaps.size()));
    QVERIFY2(median >= 380, qPrintable(QString::number(median)));
}

QTEST_GUILESS_MAIN(TestLinkStartup)
#include "tst_linkstartup.moc"
