#include "runningsummary.h"
#include "ui_runningsummary.h"

#include "errormanager.h"
#include "glasselement.h"
#include "linklost.h"
#include "running.h"
#include "translator.h"
#include "utils.h"
#include "vars.h"
#include "workingtimer.h"
#include "worksettings.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTimer>
#include <algorithm>

namespace {

const char *const SHEET_GREEN = "background-color: rgb(88, 186, 72);";
const char *const SHEET_RED = "background-color: rgb(242, 112, 113);";

const char *const LINK_LOST_TEXT =
    QT_TRANSLATE_NOOP("RunningSummary", "Comunicarion error.\nPerform machine restart.");

// The communication-error result in the current language: the summary's own
// translation, else the home window's, where the machine's language files hold
// the link-lost message.
QString linkLossText()
{
    return translateInFirst({"RunningSummary", "MainWindow"}, LINK_LOST_TEXT);
}

} // namespace

RunningSummary::RunningSummary(QWidget *parent, int notMillingStep, bool workWithToMuchMaterial, bool linkLoss)
    : QDialog(parent), ui(new Ui_RunningSummary)
{
    // 1.
    firstStart = true;
    errorOccurred = false;
    qDebug() << "Running Summary: " << actual->numOfStepMilling << " - " << notMillingStep;

    // 2.
    ui->setupUi(this);

    const bool emulsionOnly = actual->getEmulsionWorkingMode() == 127;
    const QString elapsed = QString::number(actual->endWork - actual->startWork);
    if (emulsionOnly) {
        // 3. whipping or cutting: only the total time
        ui->label_10->setText(elapsed);
        ui->label_13->setText(tr("TOTAL TIME:"));
        for (QWidget *w : {static_cast<QWidget *>(ui->label), static_cast<QWidget *>(ui->label_5),
                 static_cast<QWidget *>(ui->label_6), static_cast<QWidget *>(ui->label_2),
                 static_cast<QWidget *>(ui->repeat_icon), static_cast<QWidget *>(ui->repeat_button),
                 static_cast<QWidget *>(ui->repeat_title), static_cast<QWidget *>(ui->repeat_title_2)})
            w->hide();
        firstStart = false;
    } else {
        // 4. milling: requested and processed portions, booked in the life counters
        ui->label_5->setText(QString::number(actual->getPortion()));
        const int dimension = std::max(1, static_cast<int>(actual->getPortionDimension()));
        const int processed = std::min(static_cast<int>(2.0 * actual->numOfStepMilling / dimension),
            static_cast<int>(actual->getPortion()));
        ui->label_6->setText(QString::number(processed));
        machineLife->addPortionMilling(static_cast<unsigned>(2.0 * actual->numOfStepMilling * 0.125));
        // Saved now: a machine switched off after the job keeps its portions.
        machineLife->save();
        if (!actualSelectedGlass->isLoad())
            firstStart = false;
        ui->label_10->setText(elapsed);
    }

    // 5. result; a rework is always good
    if (!reworkSet) {
        if (actual->toMuchMaterial && !workWithToMuchMaterial) {
            ui->label_14->setText(tr("To Much Product."));
            errorOccurred = true;
        } else if (actual->userStop) {
            ui->label_14->setText(tr("Job Aborted From User."));
            errorOccurred = true;
        } else if (linkLoss) {
            // The panel lost the controller before milling ended, or while the
            // blade met the product: what it saw milled is booked, but no
            // portion is judged from it. The link-lost message, if still open, ends here.
            ui->label_14->setText(linkLossText());
            errorOccurred = true;
            closeLinkLostMessage();
        } else if (!emulsionOnly
            && actual->getPortion() * static_cast<uint8_t>(actual->getPortionDimension() / 2)
                > actual->numOfStepMilling) {
            // fewer steps milled than the portions asked for
            ui->label_14->setText(tr("Insufficient Portion."));
            errorOccurred = true;
        }
    }

    // A whipping or cutting glass is used up only by a job that ended well.
    if (emulsionOnly && !errorOccurred && actualSelectedGlass->isLoad()) {
        char who[] = "";
        actualSelectedGlass->Delete(who);
    }

    // 6.
    ui->title->setText(running::jobTitle(actual, ui->title->text(), tr("WHIPPING"), tr("CUTTING")));
    ui->repeat_title_2->setText(ui->title->text());

    // 7.
    workingTimer = new QTimer(this);
    connect(workingTimer, &QTimer::timeout, this, &RunningSummary::workingStateCheck);
    workingTimer->start(700);

    // 8.
    if (errorOccurred) {
        ui->repeat_icon->hide();
        ui->repeat_button->hide();
        ui->repeat_title->hide();
        ui->repeat_title_2->hide();
    }

    // 9.
    reworkSet = false;

    // 10.
    if (!errorOccurred)
        ui->label_14->setText("OK");
    applyResultStyle();

    // 11.
    connect(ui->home_title, &ClickableLabel::clicked, this, &RunningSummary::homeClicked);
    connect(ui->home_button, &ClickableLabel::clicked, this, &RunningSummary::homeClicked);
    connect(ui->repeat_button, &ClickableLabel::clicked, this, &RunningSummary::reworkClicked);
    connect(ui->repeat_title, &ClickableLabel::clicked, this, &RunningSummary::reworkClicked);
    connect(ui->repeat_title_2, &ClickableLabel::clicked, this, &RunningSummary::reworkClicked);
    changeFont();
}

RunningSummary::~RunningSummary()
{
    workingTimer->stop();
    errorSystem->resetState();
    delete ui;
}

// Red for an error result, green otherwise; set only when it changes.
void RunningSummary::applyResultStyle()
{
    const QString sheet = errorOccurred ? SHEET_RED : SHEET_GREEN;
    if (styleSheet() != sheet) {
        // A window's second style sheet only takes effect once the first one
        // has been polished in.
        ensurePolished();
        setStyleSheet(sheet);
    }
}

void RunningSummary::workingStateCheck()
{
    if (firstStart)
        actualSelectedGlass->reset();
    applyResultStyle();
}

void RunningSummary::reworkClicked()
{
    actual->setReworkAddStep(static_cast<uint8_t>(actual->getTotalEmulsionCicle() + actual->getReworkAddStep()));
    reworkSet = true;
    close();
}

void RunningSummary::homeClicked()
{
    running::discardJobEdits();
    close();
}

void RunningSummary::changeFont()
{
    running::setFontSize(20, {ui->title});
    running::setFontSize(14, {ui->home_title, ui->home_button, ui->repeat_title, ui->repeat_title_2});
    running::setFontSize(11, {ui->repeat_button, ui->repeat_icon});
    running::setFontSize(40, {ui->label_15});
    running::setFontSize(13, {ui->label, ui->label_10, ui->label_13, ui->label_2, ui->label_5, ui->label_6});
    running::setFontSize(10, {ui->label_11});
    running::setFontSize(14, {ui->label_14});
}

void RunningSummary::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        qDebug() << "  <<< RunningSummary CHANGE EVENT >>> ";
        ui->retranslateUi(this);
        changeFont();
    }
    QDialog::changeEvent(event);
}
