// Controller link against the simulator on the line at its real speed (9600
// baud, 11 bits a byte): the time from queuing a job start (milling, emulsion,
// repetitions, start) to its last acknowledgement, beside what the line and the
// link must take at least: the wire time of every byte both ways during the run
// (the job's frames and acknowledgements, and any status poll that fell in
// between, read from the simulator's log) plus the link thread's cycle sleep
// between two frames. Then the status-poll period.
//
//   build/bench/bench_link [runs]      (default 30)

#include "linkrig.h"
#include "protocolconversion.h"
#include "testroot.h"
#include "vars.h"
#include "worksettings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <cstdio>

namespace {
const int BAUD = 9600;
const double WIRE_MS_PER_BYTE = 11.0 * 1000.0 / BAUD; // start, 8 data and 2 stop bits: 1.146 ms
const double CYCLE_MS = 10.0;                         // the link thread's sleep between two passes

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    quietLinkTrace();
    const int runs = argc > 1 ? atoi(argv[1]) : 30;

    TestRoot root;
    LinkRig rig(root, {"--step-ms", "400", "--line-rate", QString::number(BAUD)});
    if (!rig.start()) {
        fprintf(stderr, "simulator or link did not start\n");
        return 1;
    }

    WorkSettings job;
    job.setPortion(4);
    std::queue<std::vector<unsigned char>> frames = ProtocolConversion::BuildSequenceMsg(job);
    std::vector<std::vector<unsigned char>> sequence;
    size_t bytes = 0;
    while (!frames.empty()) {
        bytes += frames.front().size() + 4; // the frame and its acknowledgement
        sequence.push_back(frames.front());
        frames.pop();
    }
    const double jobLeastMs = double(bytes) * WIRE_MS_PER_BYTE + double(sequence.size() - 1) * CYCLE_MS;
    const QString firstFrame = frameHex(sequence.front());

    std::vector<double> times, least, ratios;
    int withPoll = 0;
    for (int i = 0; i < runs; ++i) {
        QThread::msleep(137 + 50 * unsigned(i % 7)); // land at different points of the poll cycle
        rig.sim().clearLog();
        pthread_mutex_lock(&serialFifoMutex);
        for (const auto &f : sequence)
            serialFifo.push_back(f);
        waitStateVar(1);
        waitStateVar(2);
        waitStateVar(3);
        const qint64 queuedAt = QDateTime::currentMSecsSinceEpoch();
        QElapsedTimer t;
        t.start();
        pthread_mutex_unlock(&serialFifoMutex);
        while (!checkWaitStateVar())
            QThread::usleep(200);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        const qint64 ackedAt = QDateTime::currentMSecsSinceEpoch();
        if (startRunningFlag != 1)
            fprintf(stderr, "run %d: job start not acknowledged\n", i);

        // Every byte on the line from the queuing to the last acknowledgement. A
        // poll under way when the frames were queued holds the first frame back
        // by its own pass: one more cycle sleep.
        size_t lineBytes = 0;
        bool pollFirst = false, jobSeen = false, pollSeen = false;
        for (const SimProcess::LogLine &l : rig.sim().log()) {
            if (l.ms < queuedAt || l.ms > ackedAt || (l.kind != "RX" && l.kind != "TX"))
                continue;
            lineBytes += size_t(l.text.size() / 2);
            if (l.kind == "RX" && l.text == firstFrame)
                jobSeen = true;
            if (l.kind == "RX" && l.text.mid(2, 2).toInt(nullptr, 16) >= 0x70) {
                pollSeen = true;
                pollFirst = pollFirst || !jobSeen;
            }
        }
        lineBytes = std::max(lineBytes, bytes);
        withPoll += pollSeen ? 1 : 0;
        const double leastMs =
            double(lineBytes) * WIRE_MS_PER_BYTE + double(sequence.size() - 1 + (pollFirst ? 1 : 0)) * CYCLE_MS;
        times.push_back(ms);
        least.push_back(leastMs);
        ratios.push_back(ms / leastMs);
    }

    QThread::msleep(8000); // idle: polls only

    // Status polls over the last stretch, from the simulator's log.
    std::vector<double> gaps;
    qint64 last = 0;
    for (const SimProcess::LogLine &l : rig.sim().log()) {
        if (l.kind != "RX" || l.text != "f37070fc")
            continue;
        if (last)
            gaps.push_back(double(l.ms - last));
        last = l.ms;
    }

    printf("job start (%zu frames, %zu bytes with acknowledgements), %d runs, line at %d baud 8N2\n", sequence.size(),
           bytes, runs, BAUD);
    printf("  queued to last acknowledgement:    median %.1f ms, min %.1f ms, max %.1f ms\n", median(times),
           *std::min_element(times.begin(), times.end()), *std::max_element(times.begin(), times.end()));
    printf("  the job's bytes alone on the wire: %.1f ms, with %zu cycle sleeps between frames: %.1f ms\n",
           double(bytes) * WIRE_MS_PER_BYTE, sequence.size() - 1, jobLeastMs);
    printf("  wire time of every byte of the run plus the cycle sleeps: median %.1f ms (%d of %d runs met a poll)\n",
           median(least), withPoll, runs);
    printf("  ratio, time over that sum: median %.3f, max %.3f\n", median(ratios),
           *std::max_element(ratios.begin(), ratios.end()));
    printf("status poll period: median %.0f ms over %zu polls\n", median(gaps), gaps.size());
    return 0;
}
