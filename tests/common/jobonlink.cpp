/*
 * Runs a job end to end against the controller simulator. seed prepares the stores, and homeReady
 * brings up a LinkRig, marks the machine ready and opens the home window. startJob then queues the
 * global `actual` job and opens its running screen. readSummary captures the summary dialog
 * through a ModalWatch. The set functions load presets into `actual`, and the remaining helpers
 * inspect messages, the work log and the simulator's log.
 */
#include "jobonlink.h"

#include "defaultsettings.h"
#include "glasselement.h"
#include "mainwindow.h"
#include "modalwatch.h"
#include "protocolconversion.h"
#include "running.h"
#include "screenprobe.h"
#include "testroot.h"
#include "usersettings.h"
#include "utils.h"
#include "vars.h"
#include "worksettings.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTimer>
#include <ctime>

std::unique_ptr<ModalWatch> readSummary(SummaryRead *s)
{
    // Acts on the first visible RunningSummary only, reading it before clicking home_title to
    // leave it.
    return std::make_unique<ModalWatch>("RunningSummary", [s](QWidget *d) {
        s->result = d->findChild<QLabel *>("label_14")->text();
        s->processed = d->findChild<QLabel *>("label_6")->text();
        // green holds when the dialog's style sheet text contains that colour triple.
        s->green = d->styleSheet().contains("88, 186, 72");
        // Counts as a repeat offer only when both the button and its title are shown.
        s->repeat = !d->findChild<QWidget *>("repeat_button")->isHidden()
            && !d->findChild<QWidget *>("repeat_title")->isHidden();
        // These counts come from the global `actual` when the summary appears, not from the
        // dialog.
        s->steps = actual->numOfStepMilling;
        s->strokes = actual->numOfStepEmulsion;
        s->messagesOpen = visibleWindowsOf("ErrorMessage").size();
        clickChild(d, "home_title");
    });
}

void setP1TwoPortions()
{
    actual = dodavadida_soft;
    // The shared preset is reset before it is changed, so values set by an earlier test do not
    // carry over.
    actual->resetSettings();
    actual->filename = "milling_soft";
    actual->path = "";
    actual->setPortion(2);
    actual->setPortionDimension(8);
    actual->setMillingSteps(3, 4);
    actual->setEmulsionSteps(0, 3, 4, 0, 0);
    // Disables emulsion step indices 2 to 7.
    for (uint8_t i = 2; i < 8; ++i)
        actual->disableEmulsionSteps(i);
}

void setWhipping(uint8_t repetitions)
{
    actual = whipping_soft;
    actual->resetSettings();
    actual->filename = "whipping_soft";
    actual->path = "";
    actual->setEmulsionWorkingMode(127);
    actual->setPortion(1);
    actual->setPortionDimension(2);
    actual->setMillingSteps(3, 4);
    actual->setEmulsionSteps(0, 3, 4, 15, 10);
    for (uint8_t i = 2; i < 8; ++i)
        actual->disableEmulsionSteps(i);
    // Set last, after the step values above.
    actual->setExtraEmulsionStep(repetitions);
}

bool acknowledgeMessage(const QString &text)
{
    // Only the first visible message whose label contains the text is acknowledged; others stay
    // open.
    for (QWidget *w : visibleWindowsOf("ErrorMessage"))
        if (w->findChild<QLabel *>("label")->text().contains(text)) {
            clickChild(w, "pushButton_4");
            return true;
        }
    return false;
}

QString userStopCell(const QByteArray &log, const QString &job)
{
    const QRegularExpressionMatch m =
        QRegularExpression("\n" + QRegularExpression::escape(job) + ";\\d+;(\\d);").match(QString::fromUtf8(log));
    return m.hasMatch() ? m.captured(1) : QString();
}

bool simEvent(SimProcess &sim, const QString &prefix, int timeoutMs)
{
    return waitUntil(
        [&] {
            // The whole log is scanned on each check, so an event logged before this call also
            // counts.
            for (const SimProcess::LogLine &l : sim.log())
                if (l.kind == "EV" && l.text.startsWith(prefix))
                    return true;
            return false;
        },
        timeoutMs);
}

JobOnLink::JobOnLink(TestRoot &root) : root(root) {}

JobOnLink::~JobOnLink()
{
    // Windows go before the link rig, which stops the link thread.
    deleteAllWindows();
    link.reset();
}

void JobOnLink::seed(TestRoot &root)
{
    root.mkdir("/home/root/recipes");
    root.mkdir("/home/root/glasses");
    initWorkSettingsRecords();
    // The glass is created once and kept for later cases.
    if (!actualSelectedGlass)
        actualSelectedGlass = new GlassElement();
    settings->save();
}

bool JobOnLink::homeReady(int replyWaitDs)
{
    // Clears globals an earlier case may have left set. The empty firmware version is what the
    // final wait watches change.
    setFwVersion("");
    displayError = false;
    comunicationErrorDisplayed = false;
    enableScreenSaver = true;
    // Puts the last user event 1000 s after the current time.
    lastUserEventOccurred = uint64_t(time(nullptr)) + 1000;
    link.reset(new LinkRig(root, QStringList(), replyWaitDs));
    // The simulator appends to its log: what an earlier run received does not count.
    link->sim().clearLog();
    if (!link->start())
        return false;
    root.mkdir("/mnt/usb-memory/recipe-work");
    QFile::remove(root.path(workLog())); // this job's row only
    // Set after the work-log folder exists.
    usbMount = true;
    if (!link->setMachineReady())
        return false;
    // Closes the splash that MainWindow opens, as makeHomeWindow does.
    QTimer::singleShot(0, [] {
        if (QWidget *m = QApplication::activeModalWidget())
            m->close();
    });
    home = new MainWindow(nullptr);
    home->show();
    // The home window has had its first look at a ready machine: a job started
    // before it would be taken for one found running at start-up.
    return waitUntil([] { return !getFwVersion().empty(); }, 20000)
        && link->sim().waitForReceivedId(CMD_GET_FW_VERSION, 1, 20000);
}

QPointer<running> JobOnLink::startJob()
{
    // Returns null when the controller refused the start or did not answer in time.
    if (!LinkRig::startJob(*actual))
        return nullptr;
    // The QPointer turns null once the screen deletes itself on close.
    QPointer<running> screen = new running(nullptr);
    screen->setGlassDimension(80);
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->show();
    return screen;
}

QString JobOnLink::workLog()
{
    // Named by the current date in yyyy-MM-dd form, so a case reads the file of the day it runs
    // on.
    return "/mnt/usb-memory/recipe-work/recipe" + QDate::currentDate().toString("yyyy-MM-dd") + ".csv";
}
