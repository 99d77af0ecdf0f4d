#ifndef JOBONLINK_H
#define JOBONLINK_H

// A job from the home window over controller-sim and the real link thread, to
// its summary: the home window over a ready machine, the job's work-cycle
// screen, and what the summary showed.

#include "linkrig.h"

#include <QPointer>
#include <QString>
#include <memory>

class MainWindow;
class ModalWatch;
class TestRoot;
class running;

// What the summary showed and the job booked, read as the summary opens; HOME
// then leaves it.
struct SummaryRead
{
    QString result;
    QString processed;
    bool green = false;
    bool repeat = false;
    int steps = -1;
    int strokes = -1;
    int messagesOpen = -1; // messages still on screen beside it
};
std::unique_ptr<ModalWatch> readSummary(SummaryRead *s);

// P1, 2 portions of 4 steps: 1-3 above the product, 4-11 milling.
void setP1TwoPortions();
// Whipping, one down and one up stroke a cycle, `repetitions` cycles more.
void setWhipping(uint8_t repetitions);
// OK on the visible message showing `text`; false when none shows it.
bool acknowledgeMessage(const QString &text);
// The user-stop cell of the job's row in the work log.
QString userStopCell(const QByteArray &log, const QString &job);
// Waits until the simulator has logged an event starting with `prefix`.
bool simEvent(SimProcess &sim, const QString &prefix, int timeoutMs = 40000);

class JobOnLink
{
public:
    explicit JobOnLink(TestRoot &root);
    ~JobOnLink();
    // The stores the home window and the screens read; once per test case.
    static void seed(TestRoot &root);
    // The link at this reply wait, the home window over a ready machine, the
    // work log emptied.
    bool homeReady(int replyWaitDs);
    // The job in `actual` started and its work-cycle screen opened.
    static QPointer<running> startJob();
    LinkRig &rig() { return *link; }
    SimProcess &sim() { return link->sim(); }
    static QString workLog();

private:
    TestRoot &root;
    std::unique_ptr<LinkRig> link;
    QPointer<MainWindow> home;
};

#endif // JOBONLINK_H
