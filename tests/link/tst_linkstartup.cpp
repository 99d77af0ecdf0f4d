#include "simprocess.h"
#include "testroot.h"

#include <QDateTime>
#include <QProcess>
#include <QtTest>
#include <algorithm>

// The program itself under a target root beside the simulator: the mains command
// no sooner than 3 s after start, then status polls no closer than about 400 ms.
// Only the lower bounds are checked (a loaded machine makes everything later);
// the figures themselves are measured by bench/bench_link. A mains frame given
// up into a silent line goes out once more when the controller answers again.
class TestLinkStartup : public QObject
{
    Q_OBJECT
private slots:
    void mainsCommandThenStatusPolls();
    void mainsAfterSilentStart_data();
    void mainsAfterSilentStart();
};

namespace
{
const QString statusPoll = "f37070fc";

// The program under `root`, its output dropped.
void startPanel(QProcess &panel, const TestRoot &root)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TARGET_ROOT", root.root());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    panel.setProcessEnvironment(env);
    panel.setStandardOutputFile(QProcess::nullDevice());
    panel.setStandardErrorFile(QProcess::nullDevice());
    panel.start(PANEL_BINARY_DIR "/operator-panel", QStringList());
}

void stopPanel(QProcess &panel)
{
    panel.terminate();
    if (!panel.waitForFinished(5000)) {
        panel.kill();
        panel.waitForFinished(3000);
    }
}

// Status polls the simulator received after the last frame `frame`.
int pollsAfterLast(const SimProcess &sim, const QString &frame)
{
    const QStringList frames = sim.received();
    const int last = frames.lastIndexOf(frame);
    return last < 0 ? 0 : int(frames.mid(last).count(statusPoll));
}
} // namespace

void TestLinkStartup::mainsCommandThenStatusPolls()
{
    TestRoot root;
    QVERIFY(root.mkdir("/home/root"));
    SimProcess sim(root);
    QVERIFY(sim.start());

    QProcess panel;
    const qint64 started = QDateTime::currentMSecsSinceEpoch();
    startPanel(panel, root);
    QVERIFY(panel.waitForStarted(5000));

    QVERIFY(sim.waitForReceived("f3160513fc", 1, 30000));
    // Five status polls after the mains command.
    QVERIFY(waitUntil(
        [&sim]() {
            const QStringList frames = sim.received();
            const int mains = frames.indexOf("f3160513fc");
            return mains >= 0 && frames.mid(mains).count(statusPoll) >= 5;
        },
        30000));
    stopPanel(panel);

    qint64 mainsAt = 0;
    QList<qint64> polls;
    for (const SimProcess::LogLine &l : sim.log()) {
        if (l.kind != "RX")
            continue;
        if (l.text == "f3160513fc")
            mainsAt = l.ms;
        else if (l.text == statusPoll && mainsAt)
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

void TestLinkStartup::mainsAfterSilentStart_data()
{
    QTest::addColumn<QString>("fault");   // told the simulator before the program starts
    QTest::addColumn<int>("sent");        // mains frames the controller received in all
    QTest::addColumn<QString>("mains");   // the controller's frequency at the end
    QTest::newRow("normal start") << QString() << 1 << "60";
    // Its three tries and the polls after them go unanswered: sent once more
    // at the first answered poll.
    QTest::newRow("silent at start, then answering") << "silence on" << 4 << "60";
    // The polls are answered, only the mains frame is not: it stays given up.
    QTest::newRow("mains frame never acknowledged") << "drop 1000 id=0x16" << 3 << "50";
}

void TestLinkStartup::mainsAfterSilentStart()
{
    QFETCH(QString, fault);
    QFETCH(int, sent);
    QFETCH(QString, mains);
    const QString frame = "f3160610fc"; // 60 Hz
    TestRoot root;
    QVERIFY(root.mkdir("/home/root"));
    root.write("/home/root/rete_setting", "60\n0\n");
    SimProcess sim(root);
    QVERIFY(sim.start());
    QCOMPARE(sim.value("hz"), QString("50"));
    if (!fault.isEmpty())
        QVERIFY(sim.ok(fault));

    QProcess panel;
    startPanel(panel, root);
    QVERIFY(panel.waitForStarted(5000));
    if (fault == "silence on") {
        // Every try went into the silence, and two polls after them.
        QVERIFY(sim.waitForReceived(frame, 3, 30000));
        QVERIFY(waitUntil([&sim, &frame]() { return pollsAfterLast(sim, frame) >= 2; }, 30000));
        QCOMPARE(sim.received(0x16).size(), 3);
        QVERIFY(sim.ok("silence off"));
    }
    QVERIFY(sim.waitForReceived(frame, sent, 30000));
    // Five answered polls after the last mains frame bring no other.
    QVERIFY(waitUntil([&sim, &frame]() { return pollsAfterLast(sim, frame) >= 5; }, 30000));
    QCOMPARE(sim.received(0x16).size(), sent);
    QCOMPARE(sim.value("hz"), mains);
    stopPanel(panel);
}

QTEST_GUILESS_MAIN(TestLinkStartup)
#include "tst_linkstartup.moc"
