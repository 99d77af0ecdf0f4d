/*
 * Follows a running job tick by tick and draws its glass as a stack of one-pixel segment labels.
 * The constructor builds 160 segments, places them from the glass size and the job's portion size,
 * and starts a 100 ms timer on workingStateCheck. Each tick compares the controller's step and
 * blade flag with those of the previous tick. While milling, millingProgress shifts and empties
 * the glass and updates the counter and speeds; STEP_UP hands over to endOfMilling, after which
 * each stroke shows the next emulsion step. When the work flag drops, cycleEnd stops the timer,
 * writes the log and opens the summary or clears the errors, then closes the screen.
 */
#include "runningservice.h"
#include "ui_runningservice.h"

#include "protocolconversion.h"
#include "running.h"
#include "runningsummary.h"
#include "translator.h"
#include "utils.h"
#include "vars.h"
#include "worksettings.h"

#include <QDebug>
#include <QEvent>
#include <QTimer>
#include <algorithm>
#include <ctime>

namespace
{

// Step values the controller reports for the up and down strokes; during milling, STEP_UP also
// marks the end of milling.
const uint8_t STEP_UP = 127;
const uint8_t STEP_DOWN = 112;

const char *const SEGMENT_STYLE = "background-color:rgba(255, 255, 255, 0%);";
const char *const RED_DOT_STYLE = "border-radius:15px;\nbackground-color: rgb(226, 35, 35);\nborder-color: rgb(0, 0, "
                                  "0);\nborder-width: 2px;\nborder-style: solid;\nborder-color: rgba(50, 50, 50, 255);";

} // namespace

RunningService::RunningService(QWidget *parent) : QWidget(parent), ui(new Ui_RunningService)
{
    // 1. the screen saver must not cover this screen
    ui->setupUi(this);
    holdScreenSaver();

    // 2.
    setupGlassSegment();
    redrawGlassSegment();
    setEnabledSegment(actual->getPortion());
    actualEmulsionStep = 0;

    // 3.
    workingTimer = new QTimer(this);
    connect(workingTimer, &QTimer::timeout, this, &RunningService::workingStateCheck);
    // The check runs every 100 ms until cycleEnd stops it.
    workingTimer->start(100);

    // 4.
    const MillingStep first = actual->getMillingSteps(0);
    ui->label_5->setText(QString::number(first.CutSpeed));
    ui->label_6->setText(QString::number(first.ImmersionSpeed));

    // 5. the phases the job uses
    if (actual->checkAdvanceMillingSteps())
        ui->label_7->setStyleSheet(RED_DOT_STYLE);
    // A first emulsion step set to STEP_OFF means the job has no emulsion phase, so its dot stays
    // unlit.
    if (actual->getEmulsionSteps(0).Pause != WorkSettings::STEP_OFF)
        ui->label_8->setStyleSheet(RED_DOT_STYLE);

    // 6.
    actual->resetWorkingData();
    ui->pushButton_3->hide();
    changeFont();
}

RunningService::~RunningService()
{
    // Releases the hold that the constructor takes.
    releaseScreenSaver();
    delete ui;
}

// ---- drawing quantities ----

int RunningService::portionSize() const
{
    // A portion size of 0 or less from the job counts as 1.
    return std::max(1, int(actual->getPortionDimension()));
}

int RunningService::halfPortion() const
{
    // Truncates, so a portion size of 1 gives 0, which counts as 1, and 3 gives 1.
    return std::max(1, portionSize() / 2);
}

int RunningService::glassPixels() const
{
    // Maps the glass size onto the 160 rows: 130 fills all of them, and the standard 80 gives
    // int(80 / 130 * 160) = 98.
    return int(glassDimension / double(MAX_GLASS) * SEGMENTS);
}

int RunningService::pixelsPerPortion() const
{
    // Divides the glass rows by the number of portions in the glass; glass 80 with portion 4 gives
    // int(98 / 20) = 4.
    return int(glassPixels() / (double(glassDimension) / portionSize()));
}

int RunningService::linesPerPortion() const
{
    // The segments actually drawn per portion; the remaining two rows of each portion stay as a
    // gap.
    return pixelsPerPortion() - 2;
}

int RunningService::startRow() const
{
    const int g = glassDimension;
    const int d = portionSize();
    const int ppp = pixelsPerPortion();
    // Finds the first row that centres the drawn portions in the glass rows; glass 80 with portion
    // 4 gives (98 - 20 * 4 - 0) / 2 = 9.
    return (glassPixels() - (g / d) * ppp - ((ppp - 1) * (g % d)) / d) / 2;
}

// ---- glass ----

void RunningService::showFunction()
{
    // Milling keeps this picture and leaves the form's own icon and title; only whipping and
    // cutting replace them.
    segmentPicture = QPixmap(":/image/porzione_1px.png");
    if (running::isOfKind(actual, "whipping")) {
        segmentPicture = QPixmap(":/image/porzione_1px_whip.png");
        ui->label_14->setPixmap(QPixmap(":/icon/whipping.png"));
        ui->label_16->setText(tr("WHIPPING"));
    } else if (running::isOfKind(actual, "cutting")) {
        segmentPicture = QPixmap(":/image/porzione_1px_cut.png");
        ui->label_14->setPixmap(QPixmap(":/icon/montare_120.png"));
        ui->label_16->setText(tr("CUTTING"));
    }
    // A job without a file path shows no recipe line; otherwise the line marks it as a default or
    // a user recipe.
    if (actual->path.isEmpty())
        ui->label_15->setText(QString());
    else
        ui->label_15->setText((actual->defaultRecipe ? tr("DEFAULT RECIPE: ") : tr("USER RECIPE: ")) +
                              actual->getRecipeName());
}

void RunningService::setupGlassSegment()
{
    showFunction();
    // Deletes the labels of any earlier call, so each call leaves exactly SEGMENTS labels.
    qDeleteAll(portionLabel);
    portionLabel.clear();
    for (int i = 0; i < SEGMENTS; ++i) {
        auto *segment = new QLabel(this);
        segment->setFixedSize(99, 12);
        segment->setText("first line\nsecond line");
        segment->setAlignment(Qt::AlignCenter);
        segment->setStyleSheet(SEGMENT_STYLE);
        segment->setGeometry(194, 97 + i, 99, 15);
        segment->setPixmap(segmentPicture);
        // Each segment is created disabled; setEnabledSegment enables the ones that the portions
        // fill.
        segment->setEnabled(false);
        portionLabel.append(segment);
    }
}

void RunningService::hideSegments(int from, int to)
{
    // The range is clamped to 0..SEGMENTS, so a from at or past to hides nothing.
    for (int i = std::max(0, from); i < std::min(to, SEGMENTS); ++i)
        portionLabel[i]->hide();
}

int RunningService::placePortionRows(int row, bool disable)
{
    const int ppp = pixelsPerPortion();
    // Glass 80 with portion 4 (ppp 4) gives 60 iterations. Each group of three places two segments
    // on consecutive rows and then skips two rows, so from row 9 the segments sit at 9, 10, 13, 14
    // and onward, and 40 are placed.
    const int rows = int(double(glassDimension) / portionSize() * (ppp - 1));
    int countdown = ppp - 1;
    int placed = 0;
    for (int j = 0; j < rows; ++j) {
        if (--countdown > 0) {
            // Placement stops at SEGMENTS labels even when the loop runs on.
            if (placed < SEGMENTS) {
                QLabel *segment = portionLabel[placed];
                segment->setGeometry(57, 97 + row, 99, 15);
                segment->show();
                if (disable)
                    segment->setEnabled(false);
                ++placed;
            }
        } else {
            countdown = ppp - 1;
            ++row;
        }
        ++row;
    }
    qDebug() << "RUNNING SERVICE : ultima riga" << row;
    return placed;
}

void RunningService::redrawGlassSegment()
{
    // Portion size 2 draws one segment on every glass row from the top, with no gaps.
    const int pixels = std::min(glassPixels(), int(SEGMENTS));
    if (actual->getPortionDimension() == 2) {
        for (int i = 0; i < pixels; ++i) {
            portionLabel[i]->setGeometry(57, 97 + i, 99, 15);
            portionLabel[i]->show();
            portionLabel[i]->setEnabled(false);
        }
        hideSegments(pixels, SEGMENTS);
    } else {
        const int row = startRow();
        qDebug() << "RUNNING SERVICE : prima riga" << row;
        hideSegments(placePortionRows(row, true), SEGMENTS);
    }
    update();
}

void RunningService::redrawGlassSegment(int notMilling)
{
    const int pixels = std::min(glassPixels(), int(SEGMENTS));
    if (actual->getPortionDimension() == 2) {
        // The top 2*notMilling rows stay empty for the steps spent above the product. With 98 rows
        // and notMilling 3, segments 0..91 sit at rows 103..194 and the rest are hidden.
        const int visible = pixels - 2 * notMilling;
        for (int i = 0; i < pixels; ++i) {
            if (i < visible) {
                portionLabel[i]->setGeometry(57, 97 + 2 * notMilling + i, 99, 15);
                portionLabel[i]->show();
            } else {
                // Segments past the visible ones move below the glass and are hidden; the max
                // keeps the offset from going negative when the shift exceeds the glass.
                portionLabel[i]->setGeometry(57, 97 + pixels + (i - std::max(visible, 0)), 99, 15);
                portionLabel[i]->hide();
            }
        }
        hideSegments(pixels, SEGMENTS);
    } else {
        const int row = startRow() + 2 * notMilling;
        qDebug() << "RUNNING SERVICE : prima riga" << row;
        const int placed = placePortionRows(row, false);
        // the rows above the product are no portion
        const int above = notMilling * (linesPerPortion() / halfPortion());
        hideSegments(placed - above, placed);
        hideSegments(placed, SEGMENTS);
    }
    update();
}

void RunningService::setEnabledSegment(int portions)
{
    for (QLabel *segment : portionLabel)
        segment->setEnabled(false);
    if (actual->getPortionDimension() == 2) {
        // Scales portions to glass rows: glass 80, portion 2 and 10 portions give 10 * 98 / 40 =
        // 24.5, so segments 0..24 are enabled.
        const double limit = portions * glassPixels() / (double(glassDimension) / portionSize());
        for (int i = 0; i < SEGMENTS && i < limit; ++i)
            portionLabel[i]->setEnabled(true);
    } else {
        // Each portion enables linesPerPortion segments, counted from the top.
        for (int i = 0; i < SEGMENTS && i < linesPerPortion() * portions; ++i)
            portionLabel[i]->setEnabled(true);
    }
    // portionTerminated starts negative, as updateSegment's lead-in, and the counter shows that as
    // 0.
    const int done = portionTerminated > 0 ? portionTerminated : 0;
    ui->label_4->setText(QString("%1/%2").arg(done).arg(actual->getPortion()));
}

void RunningService::setGlassDimension(int value)
{
    // 160 segments draw a glass of at most 130.
    glassDimension = std::clamp(value, 1, int(MAX_GLASS));
    // Every size change first places the segments again, then lights the job's portions, since
    // enabling depends on placement.
    redrawGlassSegment();
    setEnabledSegment(actual->getPortion());
    // The larger glass picture is set above 80 and is never switched back here.
    if (glassDimension > 80)
        ui->label_3->setPixmap(QPixmap(":/image/bicchiere_big.png"));
}

// ---- the work check, every 100 ms ----

void RunningService::workingStateCheck()
{
    // A stop the controller did not take is no stop: STOP may be pressed again.
    if (stopPending && stopRunningFlag != 0) {
        stopPending = false;
        // A negative answer means the controller refused the stop: the job's stop flag is cleared
        // and STOP is armed again. Any other nonzero answer only ends the wait.
        if (stopRunningFlag < 0) {
            qDebug() << "RUNNING SERVICE : stop non accettato";
            actual->userStop = false;
            state = true;
        }
    }

    // Read once, so every test in this tick sees the same step.
    const uint8_t s = actualStep;

    // 1.
    if (!working) {
        // cycleEnd runs only for a cycle whose start this screen saw, and it clears workingStarted
        // itself.
        if (workingStarted)
            cycleEnd();
        return;
    }
    // 2.
    if (!workingStarted) {
        // The first tick with the work flag set only records the start; step tracking begins on
        // the next tick.
        workingStarted = true;
        return;
    }

    // After milling, only a change to one of the two stroke values counts as a stroke, and each
    // stroke advances to the next emulsion step.
    if (millingProcedurEnded && s != previousStep && (s == STEP_UP || s == STEP_DOWN)) {
        // 3. emulsion phase: one stroke
        ui->label_13->setPixmap(QPixmap(s == STEP_UP ? ":/icon/up_3D_120.png" : ":/icon/down_3D_120.png"));
        showEmulsionStep(actualEmulsionStep);
        ++actualEmulsionStep;
    } else if (millingProcedurEnded) {
        // The strokes of the emulsion phase carry their own arrows; the blade
        // leaving the product changes none.
        prevMillingOn = millingOn;
    } else if (s != previousStep || millingOn != prevMillingOn) {
        // 5.
        ui->label_13->setPixmap(QPixmap(":/icon/down_3D_120.png"));
        qDebug() << "Pixel per porzione: " << linesPerPortion();
        // STEP_UP ends milling, step 0 leaves the glass untouched, and any other step is milling
        // progress.
        if (s == STEP_UP)
            endOfMilling();
        else if (s != 0)
            millingProgress(s);
    }

    // 8. readouts: the link's last temperature and absorption, converted as it
    // registers them in the job's record
    ui->label_11->setText(QString::fromStdString(doubleToString(convertTemperature(actualTemperature & 0x7F))));
    // Both raw readings are masked to their low seven bits before conversion, so the table index
    // stays within 0..127.
    ui->label_10->setText(QString::fromStdString(doubleToString(absorptionConversionTable[actualAbsorption & 0x7F])));
    // Kept for the next tick's comparison; endOfMilling reads the last milling step from it, since
    // it runs before this update.
    previousStep = s;
}

void RunningService::millingProgress(uint8_t s)
{
    const int half = halfPortion();
    // 1., 2. steps spent above the product shift the glass down
    if (!millingOn) {
        notMillingStep = s;
        redrawGlassSegment(notMillingStep);
    }
    // When the blade comes on after a jump of more than one step, the steps before the current one
    // also count as above the product.
    if (millingOn != prevMillingOn && s > notMillingStep + 1) {
        notMillingStep = uint8_t(s - 1);
        redrawGlassSegment(notMillingStep);
    }
    // 3.
    prevMillingOn = millingOn;
    // The planned steps are one half-portion per portion plus the steps above the product, cut to
    // 16 bits.
    const uint16_t total = uint16_t(actual->getPortion() * half + notMillingStep);

    // 4. the portions milled so far leave the glass
    const int milled = s - notMillingStep;
    const int hidden =
        actual->getPortionDimension() == 2 ? int(milled * 2.0) : int(double(milled) * linesPerPortion() / half);
    hideSegments(0, std::min(hidden, int(SEGMENTS)));

    // 5.
    const int halfGlass = glassDimension / 2;
    // The plan is capped at half the glass and cut to 8 bits before the steps above are taken off.
    // With 10 portions, half 2, notMillingStep 3 and glass 80: total 23, planned 20, and step 7
    // shows (7 + 1 - 3) / 2 = 2 as "2/10".
    const int planned = uint8_t(std::min<int>(total, halfGlass)) - notMillingStep;
    ui->label_4->setText(QString("%1/%2").arg((s + 1 - notMillingStep) / half).arg(planned / half));

    // 6.
    const MillingStep step = actual->getMillingSteps(uint8_t((s + 1) % half));
    ui->label_5->setText(QString::number(step.CutSpeed));
    ui->label_6->setText(QString::number(step.ImmersionSpeed));
}

void RunningService::endOfMilling()
{
    const int half = halfPortion();
    // 1.
    ui->label_13->setPixmap(QPixmap(":/icon/up_3D_120.png"));
    millingProcedurEnded = true;
    const uint16_t total = uint16_t(actual->getPortion() * half);
    // The count is clamped to 0 when the steps above the product exceed the last step.
    const int milled = std::max(0, previousStep + 1 - notMillingStep);

    // A STEP_UP straight after step 0 with no user stop marks the job as having too much material,
    // with no milled steps.
    if (previousStep == 0 && !actual->userStop) {
        // 2. the milling ended before its first step: too much product
        qDebug() << "troppo pieno";
        actual->numOfStepMilling = 0;
        actual->toMuchMaterial = true;
    } else {
        // 3.
        if (!actual->userStop) {
            // A full run hides the segments of all planned portions; a user stop hides only the
            // part milled so far, and only while the blade is on.
            hideSegments(0, (total / half) * linesPerPortion());
        } else if (millingOn) {
            hideSegments(0, actual->getPortionDimension() == 2 ? int(milled * 2.0)
                                                               : int(double(milled) * linesPerPortion() / half));
        }
        actual->numOfStepMilling = uint16_t(milled);
    }

    // 4.
    ui->label_4->setText(QString("%1/%2").arg(milled / half).arg((total % 256) / half));

    // 5.
    showEmulsionStep(actualEmulsionStep);
    ++actualEmulsionStep;
}

void RunningService::showEmulsionStep(int index)
{
    // The index is clamped to 255 to fit the 8-bit step argument.
    const EmulsionStep e = actual->getEmulsionSteps(uint8_t(std::min(index, 255)));
    // An emulsion step set to STEP_OFF shows fixed speed texts instead of its own values.
    if (e.Pause == WorkSettings::STEP_OFF) {
        ui->label_5->setText("5");
        ui->label_6->setText("7");
    } else {
        ui->label_5->setText(QString::number(e.CutSpeed));
        ui->label_6->setText(QString::number(e.ImmersionSpeed));
    }
}

void RunningService::cycleEnd()
{
    // The end runs once: the check stops here.
    workingStarted = false;
    workingTimer->stop();
    // The end of work is recorded in seconds since the epoch before the log line is written.
    actual->endWork = uint32_t(time(nullptr));

    running::writeWorkLog();

    if (ErrorWindowFlag) {
        // An error was shown during the cycle: no summary; the job's edits go.
        ErrorWindowFlag = false;
        running::discardJobEdits();
        qDebug() << "RUNNING SERVICE : Resetto gli errori";
        reset_errori();
        close();
        return;
    }

    // The summary gets the steps spent above the product; exec blocks until it closes, and it
    // deletes itself on close.
    auto *summary = new RunningSummary(nullptr, notMillingStep, false);
    summary->setAttribute(Qt::WA_DeleteOnClose);
    summary->exec();
    // Nothing here follows up a REPEAT of the summary.
    reworkSet = false;
    actual->setReworkAddStep(0);
    close();
}

// ---- buttons ----

void RunningService::on_pushButton_2_clicked()
{
    ++stopDoubleClick;
    // While a stop awaits its answer, further presses are only counted.
    if (!state)
        return;
    // The command is queued and waitStateVar runs while the FIFO lock is held.
    pthread_mutex_lock(&serialFifoMutex);
    serialFifo.push_back(ProtocolConversion::BuildCommand(CMD_STOP_WORK));
    waitStateVar(CMD_STOP_WORK);
    pthread_mutex_unlock(&serialFifoMutex);
    // workingStateCheck picks up the controller's answer through stopPending.
    stopPending = true;
    state = false;
    actual->userStop = true;
}

void RunningService::on_pushButton_3_clicked()
{
    // Without a timer, the pause button does nothing.
    if (!timer)
        return;
    if (state) {
        timer->stop();
        state = false;
        ui->pushButton_3->setIcon(QIcon(":/icon/play_3D_120.png"));
    } else {
        // Resuming restarts updateSegment's timer and resets the STOP press count.
        timer->start(updateTimer);
        stopDoubleClick = 0;
        state = true;
        ui->pushButton_3->setIcon(QIcon(":/icon/pause_3D_120.png"));
    }
}

void RunningService::updateSegment()
{
    if (!timer || !working)
        return;
    // Calls made while the count is still negative are a lead-in: from -15, the first 14 calls
    // return and the 15th reaches 0.
    if (++portionTerminated < 0)
        return;
    // The timer stays stopped once the count passes the planned segments; otherwise it restarts at
    // the end.
    timer->stop();
    const int half = halfPortion();
    const int planned = actual->getPortion() * half;
    if (portionTerminated > planned)
        return;
    hideSegments(0, portionTerminated);
    for (int i = 0; i < portionTerminated && i < icecubelabel.size(); ++i)
        icecubelabel[i]->show();
    for (int i = portionTerminated; i < std::min(planned, int(SEGMENTS)); ++i)
        portionLabel[i]->setEnabled(true);
    // Segments past the plan, up to half the glass size, are disabled.
    for (int i = planned; i < std::min(glassDimension / 2, int(SEGMENTS)); ++i)
        portionLabel[i]->setEnabled(false);
    ui->label_4->setText(QString("%1/%2").arg(portionTerminated / half).arg(actual->getPortion()));
    timer->start(updateTimer);
}

// ---- texts and fonts ----

void RunningService::changeFont()
{
    for (QLabel *label : {ui->label, ui->label_2, ui->label_3, ui->label_4, ui->label_5, ui->label_6, ui->label_7,
                          ui->label_8, ui->label_9, ui->label_10, ui->label_11, ui->label_12, ui->label_13,
                          static_cast<QLabel *>(ui->label_14), ui->label_15, ui->label_16})
        label->setFont(transLanguage->fontToApp);
}

void RunningService::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        qDebug() << "  <<< RunningService CHANGE EVENT >>> ";
        ui->retranslateUi(this);
        // retranslateUi resets the form's texts, so the function title and the recipe line are set
        // again.
        showFunction();
        changeFont();
    }
    QWidget::changeEvent(event);
}
