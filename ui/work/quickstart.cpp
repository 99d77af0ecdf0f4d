/*
 * Drives the milling set-up screen on the global `actual` work settings. The constructor sets the
 * portion count to 0 and reads the base immersion speed of milling step 0 into aff_speed. The
 * portion, pressure and repetition buttons then edit `actual` directly, and the portion count is
 * bounded by maxPortions. START hands startJob the job that millingJobWithOffset builds from
 * `actual` and aff_speed; once the wait ends, waitResponseCmdEnd opens the work cycle.
 * updateDisplay re-reads the preset whenever the work cycle or the advanced settings page is
 * destroyed.
 */
#include "quickstart.h"
#include "ui_quickstart.h"

#include "glasselement.h"
#include "jobstart.h"
#include "running.h"
#include "speedadvancedsettings.h"
#include "translator.h"
#include "usersettings.h"
#include "utils.h"
#include "vars.h"
#include "waitresponsecmd.h"
#include "worksettings.h"

#include <QDebug>
#include <QEvent>
#include <QTimer>

quickstart::quickstart(QWidget *parent, unsigned char) : QWidget(parent), ui(new Ui::quickstart)
{
    ui->setupUi(this);
    // The preset and the local `portion` both start at zero, and the buttons keep the two in step.
    actual->setPortion(0);
    portion = 0;
    // aff_speed holds the base immersion speed. It is combined with the job only by
    // millingJobWithOffset, and updateDisplay writes it back into the steps.
    aff_speed = actual->getMillingSteps(0).ImmersionSpeed;

    setupGlassLevel();
    // The glass always starts at 80, whatever the constructor was given.
    setGlassDimension(80);
    // Mode 0 makes this a milling job: the running screen treats any non-zero mode as emulsion
    // only.
    actual->setEmulsionWorkingMode(0);

    showTitle();
    showCycles();

    workingTimer = new QTimer(this);
    connect(workingTimer, &QTimer::timeout, this, &quickstart::workingStateCheck);
    workingTimer->start(1000);

    // During a rework the portions and repetitions are fixed, so their buttons are hidden.
    const bool editable = !reworkSet;
    ui->portion_plus->setVisible(editable);
    ui->portion_minus->setVisible(editable);
    ui->repetition_plus->setVisible(editable);
    ui->repetition_minus->setVisible(editable);

    for (QWidget *w : {static_cast<QWidget *>(ui->portion_plus), static_cast<QWidget *>(ui->portion_minus),
                       static_cast<QWidget *>(ui->air_flow), static_cast<QWidget *>(ui->air_press),
                       static_cast<QWidget *>(ui->air_no), static_cast<QWidget *>(ui->emulsionStep),
                       static_cast<QWidget *>(ui->repetition_minus), static_cast<QWidget *>(ui->repetition_plus),
                       static_cast<QWidget *>(ui->glass_top), static_cast<QWidget *>(ui->return_home),
                       static_cast<QWidget *>(ui->start_work), static_cast<QWidget *>(ui->adv_settings),
                       static_cast<QWidget *>(ui->glass_body), static_cast<QWidget *>(ui->title),
                       static_cast<QWidget *>(ui->label_4), static_cast<QWidget *>(ui->arrow_circle)})
        changeColor(w);
    // The SET text joins the scrolling texts. It is taken out and put back around retranslation,
    // and removed in the destructor.
    addRollingObject(ui->adv_settings, 7);
    changeFont();
}

quickstart::~quickstart()
{
    // Offsets changed on the advanced settings but not memorised are dropped.
    settings->load();
    reworkSet = false;
    workingTimer->stop();
    workingTimer->deleteLater();
    actualSelectedGlass->reset();
    removeRollingObject(ui->adv_settings);
    delete ui;
}

// ---- glass and portions ----

void quickstart::setEnabledLevel(int value)
{
    const QRect g = ui->glass_level->geometry();
    // Only the height changes. For example, 4 portions of size 10 with porH 1.5 give 60 px.
    ui->glass_level->setGeometry(g.x(), g.y(), g.width(), int(value * actual->getPortionDimension() * porH));
    ui->label_4->setText(QString::number(value));
}

void quickstart::setupGlassLevel()
{
    const QRect g = ui->glass_level->geometry();
    ui->glass_level->setGeometry(g.x(), g.y(), g.width(),
                                 int(actual->getPortion() * actual->getPortionDimension() * porH));
}

void quickstart::setGlassDimension(int value)
{
    glassDimension = value;
    setGlassPressionType();
    ui->label_4->raise();
}

// Integer division truncates: with an 80 glass and size 10 this gives 8, and with size 30 it gives
// 2.
int quickstart::maxPortions() const
{
    const int size = actual->getPortionDimension();
    // A portion size of 0 never comes from these screens; take it as "no room".
    if (size == 0)
        return 0;
    // A loaded glass is bounded by its residual content (scaled by porH), not by glassDimension.
    if (actualSelectedGlass->isLoad())
        return int(actualSelectedGlass->getResidualContent() * porH) / size;
    return glassDimension / size;
}

void quickstart::markStart()
{
    // START is highlighted only while the preset holds a non-zero portion count.
    markSelected(ui->start_work, actual->getPortion() != 0);
}

void quickstart::on_portion_plus_clicked()
{
    // Going past the limit clamps the count to max without redrawing. For example, with max 8 a
    // press at 8 gives 9, which is set back to 8. With max 0 the count goes back to 0 and nothing
    // is written.
    portion += 1;
    const int max = maxPortions();
    if (max >= portion) {
        setEnabledLevel(portion);
        if (max > 0)
            actual->setPortion(uint8_t(portion));
    } else {
        portion = max;
    }
    ui->portion_plus->setAutoRepeat(true);
    ui->portion_minus->setAutoRepeat(true);
    numberOfPressedPortionButton = 0;
    markStart();
}

void quickstart::on_portion_minus_clicked()
{
    // Minus wraps from 0 to the maximum. For example, with an 80 glass and size 10, 0 becomes 8.
    portion = portion >= 1 ? portion - 1 : maxPortions();
    setEnabledLevel(portion);
    actual->setPortion(uint8_t(portion));
    ui->portion_plus->setAutoRepeat(true);
    ui->portion_minus->setAutoRepeat(true);
    numberOfPressedPortionButton = 0;
    markStart();
}

// ---- pressure ----

void quickstart::setPression(uint8_t type, uint8_t intensity)
{
    setJobPression(actual, type, intensity);
    setGlassPressionType();
}

void quickstart::on_air_press_clicked()
{
    // setJobPression writes the pair into `actual`. The marks are then refreshed from the preset's
    // milling pressure type, so they show what the preset holds.
    setPression(15, 10);
}

void quickstart::on_air_flow_clicked()
{
    setPression(127, 10);
}

void quickstart::on_air_no_clicked()
{
    setPression(0, 0);
}

void quickstart::setGlassPressionType()
{
    // The marks follow the milling pressure type, unlike the whipping/cutting screen, which reads
    // emulsion step 0.
    markPression(actual->getMillingPressionType(), ui->air_press, ui->air_flow, ui->air_no);
}

// ---- repetitions ----

void quickstart::showCycles()
{
    ui->emulsionStep->setText(QString::number(actual->getTotalEmulsionCicle()));
}

void quickstart::on_repetition_plus_clicked()
{
    // With n at 0 nothing is enabled. From 7 enabled steps on, only the extra step count grows.
    const uint8_t n = actual->getEnabledEmulsionSteps();
    if (n < 7) {
        // Steps go on in pairs, the new pair copying the last pair's speeds and air.
        if (n >= 1) {
            actual->enableEmulsionStepsSimple(n, false);
            actual->enableEmulsionStepsSimple(uint8_t(n + 1), true);
        }
    } else {
        // The uint8_t cast wraps 255 + 1 to 0.
        actual->setExtraEmulsionStep(uint8_t(actual->getExtraEmulsionStep() + 1));
    }
    showCycles();
}

void quickstart::on_repetition_minus_clicked()
{
    const uint8_t n = actual->getEnabledEmulsionSteps();
    // Extra steps are removed before any pair.
    if (actual->getExtraEmulsionStep() > 0) {
        actual->setExtraEmulsionStep(uint8_t(actual->getExtraEmulsionStep() - 1));
    } else if (n > 1) {
        // For example, n 5 disables steps 4 and 3. For n 2, only step 1 is disabled, so one step
        // stays; n 1 changes nothing.
        actual->disableEmulsionSteps(uint8_t(n - 1));
        if (n != 2)
            actual->disableEmulsionSteps(uint8_t(n - 2));
    }
    showCycles();
}

// ---- sub-screens ----

void quickstart::on_adv_settings_clicked()
{
    // The page has no parent and deletes itself on close; its destruction runs updateDisplay so
    // that this screen picks up whatever it changed.
    speedadvancedsettings *page = new speedadvancedsettings(nullptr);
    page->setAttribute(Qt::WA_DeleteOnClose);
    page->show();
    connect(page, &QObject::destroyed, this, &quickstart::updateDisplay);
}

void quickstart::updateDisplay()
{
    cascadeClose = false;
    // The base speed is whatever the preset now holds (a reset on the advanced
    // settings may have rebuilt it); the start never writes its offset into it.
    aff_speed = actual->getMillingSteps(0).ImmersionSpeed;
    // When the check reports true, the extra repetitions are cleared.
    if (actual->checkAdvanceEmulsionStepsDown()) {
        actual->setExtraEmulsionStep(0);
        showCycles();
    }
    setGlassDimension(80);
    const int size = actual->getPortionDimension();
    // A larger portion size from the advanced page can leave too many portions. For example, size
    // 30 with 4 portions becomes 80 / 30 = 2. A size of 0 skips the clamp.
    if (size > 0 && 80 / size < actual->getPortion())
        actual->setPortion(uint8_t(80 / size));
    portion = actual->getPortion();
    setEnabledLevel(portion);
    showCycles();
    markStart();

    const bool editable = !reworkSet;
    for (QWidget *w : {static_cast<QWidget *>(ui->portion_plus), static_cast<QWidget *>(ui->portion_minus),
                       static_cast<QWidget *>(ui->repetition_plus), static_cast<QWidget *>(ui->repetition_minus),
                       static_cast<QWidget *>(ui->adv_settings)})
        w->setVisible(editable);
    // Outside a rework, every milling step and every up emulsion step is rewritten with step 0's
    // cut speed and aff_speed.
    if (editable) {
        const uint8_t cut = actual->getMillingSteps(0).CutSpeed;
        actual->setMillingSteps(cut, uint8_t(aff_speed));
        actual->setEmulsionStepsUp(cut, uint8_t(aff_speed));
    }
}

void quickstart::on_return_home_clicked()
{
    // Leaving a repeat drops it, as HOME on the summary does: its rework cycles
    // must not stay in the preset for a later job or MEMORIZE.
    if (reworkSet)
        running::discardJobEdits();
    close();
}

// ---- start ----

void quickstart::on_start_work_clicked()
{
    WaitResponseCmd *wait = startJob(JobScreen::Milling, &filterNotifciation, millingJobWithOffset(*actual, aff_speed));
    // This screen follows the start only when startJob returns a wait window; that window's
    // destruction runs waitResponseCmdEnd.
    if (wait)
        connect(wait, &QObject::destroyed, this, &quickstart::waitResponseCmdEnd);
}

void quickstart::waitResponseCmdEnd()
{
    // On a refused start the screen simply stays open.
    if (!jobStartAccepted())
        return;
    // The job is built again from the current preset and aff_speed. When the work cycle is
    // destroyed, updateDisplay refreshes this screen.
    connect(openWorkCycle(glassDimension, millingJobWithOffset(*actual, aff_speed)), &QObject::destroyed, this,
            &quickstart::updateDisplay);
}

void quickstart::workingStateCheck()
{
}

// ---- texts and fonts ----

void quickstart::showTitle()
{
    // P1, P2, P3 for the milling presets; a recipe keeps the design text.
    ui->title->setText(running::jobTitle(actual, ui->title->text(), ui->title->text(), ui->title->text()));
}

void quickstart::changeFont()
{
    // Each size is applied to a copy of the current language's application font.
    running::setFontSize(20, {ui->title, ui->emulsionStep});
    running::setFontSize(10, {ui->air_flow, ui->air_no, ui->air_press});
    running::setFontSize(13, {ui->adv_settings, ui->return_home});
    running::setFontSize(11, {ui->groupBox});
    running::setFontSize(30, {ui->start_work});
    running::setFontSize(32, {ui->label_4});
}

void quickstart::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        qDebug() << "  <<< quickstart CHANGE EVENT >>> ";
        qDebug() << " !! Vado a lanciare il reTranslate della quickstart !!! ";
        // The SET text leaves the scrolling texts during retranslateUi and returns once the new
        // text is in place.
        removeRollingObject(ui->adv_settings);
        ui->retranslateUi(this);
        addRollingObject(ui->adv_settings, 7);
        // The texts the screen computes itself come back after the design texts.
        showTitle();
        // retranslateUi puts back the design text, so the portion count is written again from
        // `portion`.
        ui->label_4->setText(QString::number(portion));
        showCycles();
        qDebug() << "vado ad applicare il font  : " << transLanguage->fontToApp.family() << "  ai singoli elementi";
        changeFont();
        qDebug() << " !! retranslate eseguita della quickstart !!! ";
    }
    QWidget::changeEvent(event);
}
