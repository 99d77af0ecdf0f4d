// Controller link against the simulator: the time from queuing a job start
// (milling, emulsion, repetitions, start) to its last acknowledgement, beside the
// wire time of the same bytes at 9600 baud 8N2; and the status-poll period.
//
//   build/bench_link [runs]

#include "linkrig.h"
#include "protocolconversion.h"
#include "testroot.h"
#include "vars.h"
#include "worksettings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <cstdio>

namespace {
const double WIRE_MS_PER_BYTE = 1.146; // 1 start + 8 data + 2 stop bits at 9600 baud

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
    LinkRig rig(root, {"--step-ms", "400"});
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
    const double wireMs = double(bytes) * WIRE_MS_PER_BYTE;

    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QThread::msleep(137); // land at different points of the poll cycle
        pthread_mutex_lock(&serialFifoMutex);
        for (const auto &f : sequence)
            serialFifo.push_back(f);
        waitStateVar(1);
        waitStateVar(2);
        waitStateVar(3);
        QElapsedTimer t;
        t.start();
        pthread_mutex_unlock(&serialFifoMutex);
        while (!checkWaitStateVar())
            QThread::usleep(200);
        times.push_back(double(t.nsecsElapsed()) / 1e6);
        if (startRunningFlag != 1)
            fprintf(stderr, "run %d: job start not acknowledged\n", i);
    }

    QThread::msleep(8000); // idle: polls only

    // Status polls over the whole run, from the simulator's log.
    std::vector<double> gaps;
    qint64 last = 0;
    for (const SimProcess::LogLine &l : rig.sim().log()) {
        if (l.kind != "RX" || l.text != "f37070fc")
            continue;
        if (last)
            gaps.push_back(double(l.ms - last));
        last = l.ms;
    }
    double mean = 0;
    for (double g : gaps)
        mean += g;
    mean = gaps.empty() ? 0 : mean / double(gaps.size());

    printf("job start (%zu frames, %zu bytes with acknowledgements), %d runs\n", sequence.size(), bytes, runs);
    printf("  queued to last acknowledgement: median %.1f ms, min %.1f ms, max %.1f ms\n", median(times),
        *std::min_element(times.begin(), times.end()), *std::max_element(times.begin(), times.end()));
    printf("  wire time at 9600 baud 8N2:     %.1f ms\n", wireMs);
    printf("status poll period: median %.0f ms, mean %.0f ms over %zu polls\n", median(gaps), mean, gaps.size());
    return 0;
}
