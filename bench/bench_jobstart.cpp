// From START pressed on the milling quick start to the work-cycle screen shown,
// with the link thread and the controller simulator, beside the wire time of
// the job's frames and their acknowledgements at 9600 baud 8N2. The time to the
// last acknowledgement is given too: the rest is the wait overlay, which looks
// at the outcome flags every 500 ms.
//
//   build/bench_jobstart [runs]      (default 20; QT_QPA_PLATFORM as you like)

#include "defaultsettings.h"
#include "glasselement.h"
#include "jobstart.h"
#include "linkrig.h"
#include "protocolconversion.h"
#include "quickstart.h"
#include "testroot.h"
#include "vars.h"
#include "worksettings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QtTest>
#include <algorithm>
#include <cstdio>

namespace {
const double WIRE_MS_PER_BYTE = 1.146; // 1 start + 8 data + 2 stop bits at 9600 baud

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Notes when the work-cycle screen becomes visible.
class ShowWatch : public QObject
{
public:
    bool shown = false;
    qint64 at = 0;
    QElapsedTimer *clock = nullptr;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && !shown && o->inherits("running")) {
            shown = true;
            at = clock->nsecsElapsed();
        }
        return false;
    }
};
} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    quietLinkTrace();
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    const int runs = argc > 1 ? atoi(argv[1]) : 20;

    TestRoot root;
    root.mkdir("/home/root/recipes");
    actualSelectedGlass = new GlassElement();
    initMillingDefaultSettings();
    LinkRig rig(root, {"--step-ms", "400"});
    if (!rig.start()) {
        fprintf(stderr, "simulator or link did not start\n");
        return 1;
    }

    actual = dodavadida_soft;
    auto *screen = new quickstart(nullptr, 80);
    screen->show();
    QTest::mouseClick(screen->findChild<QPushButton *>("portion_plus"), Qt::LeftButton);
    QPushButton *start = screen->findChild<QPushButton *>("start_work");

    size_t bytes = 0;
    size_t frameCount = 0;
    for (std::queue<std::vector<unsigned char>> f = ProtocolConversion::BuildSequenceMsg(
             millingJobWithOffset(*actual, actual->getMillingSteps(0).ImmersionSpeed));
         !f.empty(); f.pop()) {
        bytes += f.front().size() + 4; // the frame and its acknowledgement
        ++frameCount;
    }
    const double wireMs = double(bytes) * WIRE_MS_PER_BYTE;

    ShowWatch watch;
    app.installEventFilter(&watch);
    std::vector<double> shownMs, ackMs;
    for (int i = 0; i < runs; ++i) {
        QTest::qWait(137 + 50 * (i % 7)); // land at different points of the poll cycle
        QElapsedTimer clock;
        watch.clock = &clock;
        watch.shown = false;
        clock.start();
        QTest::mouseClick(start, Qt::LeftButton);
        qint64 acked = 0;
        while (!watch.shown && clock.elapsed() < 10000) {
            if (!acked && checkWaitStateVar())
                acked = clock.nsecsElapsed();
            QTest::qWait(1);
        }
        if (!watch.shown) {
            fprintf(stderr, "run %d: no work-cycle screen\n", i);
            continue;
        }
        shownMs.push_back(double(watch.at) / 1e6);
        ackMs.push_back(double(acked) / 1e6);
        // Leave the work cycle at once and let the controller finish its job.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->inherits("running"))
                delete w;
        rig.sim().ok("faults off");
        working = false;
    }

    if (shownMs.empty())
        return 1;
    printf("job start from the milling quick start (%zu frames, %zu bytes with acknowledgements), %zu runs\n",
        frameCount, bytes, shownMs.size());
    printf("  START to last acknowledgement:  median %.1f ms, min %.1f ms, max %.1f ms\n", median(ackMs),
        *std::min_element(ackMs.begin(), ackMs.end()), *std::max_element(ackMs.begin(), ackMs.end()));
    printf("  START to work-cycle screen:     median %.1f ms, min %.1f ms, max %.1f ms\n", median(shownMs),
        *std::min_element(shownMs.begin(), shownMs.end()), *std::max_element(shownMs.begin(), shownMs.end()));
    printf("  wire time at 9600 baud 8N2:     %.1f ms\n", wireMs);
    delete screen;
    return 0;
}
