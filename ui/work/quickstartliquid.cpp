/*
 * Runs whipping and cutting jobs on `actual`, which setProgramType repoints to one of six global
 * presets chosen by selectFunction and the programme index. setFunction sets the function after
 * construction. For a preset it selects programme 1; for any other record it only reshapes that
 * record to emulsion only. Every programme switch reloads the preset, makes it emulsion only, and
 * re-enables as many emulsion step pairs as activeEmulsionStep records, carrying the extra
 * repetitions across. START passes `*actual` unchanged together with selectFunction.
 */
#include "quickstartliquid.h"
#include "ui_quickstartliquid.h"

#include "glasselement.h"
#include "jobstart.h"
#include "running.h"
#include "translator.h"
#include "utils.h"
#include "vars.h"
#include "waitresponsecmd.h"
#include "worksettings.h"

#include <QDebug>
#include <QEvent>
#include <QTimer>

QuickStartLiquid::QuickStartLiquid(QWidget *parent) : QWidget(parent), ui(new Ui::QuickStartLiquid)
{
    ui->setupUi(this);
    // This is seeded from whatever `actual` holds at construction, before setFunction switches
    // presets.
    activeEmulsionStep = actual->getEnabledEmulsionSteps();
    showCycles();
    workingTimer = new QTimer(this);
    connect(workingTimer, &QTimer::timeout, this, &QuickStartLiquid::workingStateCheck);
    workingTimer->start(1000);
    // The highlight colour goes to every child except the two glass level widgets.
    for (QWidget *w : findChildren<QWidget *>())
        if (w != ui->glass_level_2 && w != ui->glass_level)
            changeColor(w);
    changeFont();
}

QuickStartLiquid::~QuickStartLiquid()
{
    // Unlike the milling screen, leaving does not reload the settings.
    reworkSet = false;
    workingTimer->stop();
    workingTimer->deleteLater();
    actualSelectedGlass->reset();
    delete ui;
}

WorkSettings *QuickStartLiquid::presetOf(int program) const
{
    // Index 0, 1 or 2 picks soft, medium or hard. selectFunction 2 picks cutting; any other value
    // picks whipping.
    WorkSettings *cutting[3] = {cutting_soft, cutting_medium, cutting_hard};
    WorkSettings *whipping[3] = {whipping_soft, whipping_medium, whipping_hard};
    return selectFunction == 2 ? cutting[program] : whipping[program];
}

bool QuickStartLiquid::isLiquidPreset(const WorkSettings *record) const
{
    // The check compares pointers, so a record with a preset's contents but another address is not
    // a preset.
    for (const WorkSettings *p : {cutting_soft, cutting_medium, cutting_hard, whipping_soft, whipping_medium,
                                  whipping_hard})
        if (record == p)
            return true;
    return false;
}

void QuickStartLiquid::setFunction(int value, bool, bool)
{
    if (value == 2) {
        ui->title->setText(tr("CUTTING"));
    } else if (value == 3) {
        ui->title->setText(tr("WHIPPING"));
        // Whipping offers no programme choice: it always runs MEDIUM.
        ui->program_type_1->hide();
        ui->program_type_2->hide();
        ui->program_type_3->hide();
    }
    selectFunction = uint8_t(value);
    if (isLiquidPreset(actual)) {
        // Both functions open on programme 1, the middle preset; for cutting, its button is the
        // one marked.
        setProgramType(1);
    } else {
        // A recipe started remotely runs as it came; no programme is marked.
        makeEmulsionOnly();
        showCycles();
    }
    setGlassPressionType();
    setupGlassSegment();
    redrawGlassSegment();
    setGlassDimension(80);
}

void QuickStartLiquid::makeEmulsionOnly()
{
    // Mode 127 is non-zero, so the running screen starts this job in its emulsion phase.
    actual->setPortionDimension(2);
    actual->setEmulsionWorkingMode(127);
    actual->setMillingSteps(1, 1);
}

void QuickStartLiquid::setProgramType(int value)
{
    // The extra count is read before `actual` is repointed and reloaded, so it carries over from
    // the old programme to the new one.
    const uint8_t prevExtra = actual->getExtraEmulsionStep();
    // Outside 0–2, the current preset and marks stay, but the preset is still reloaded.
    if (value >= 0 && value <= 2) {
        actual = presetOf(value);
        QPushButton *buttons[3] = {ui->program_type_1, ui->program_type_2, ui->program_type_3};
        for (int i = 0; i < 3; ++i)
            markSelected(buttons[i], i == value);
    }
    // Edits left in memory on the preset are dropped.
    actual->Load("");
    makeEmulsionOnly();
    // For example, with activeEmulsionStep 7 and prevExtra 2, steps 1 to 4 are enabled and the
    // extra count is 2. With activeEmulsionStep 0, not even the extra count is restored.
    if (activeEmulsionStep >= 1) {
        if (activeEmulsionStep >= 5) {
            actual->enableEmulsionSteps(2);
            actual->enableEmulsionSteps(1);
        }
        if (activeEmulsionStep >= 7) {
            actual->enableEmulsionSteps(4);
            actual->enableEmulsionSteps(3);
        }
        actual->setExtraEmulsionStep(prevExtra);
        showCycles();
    }
    // The air marks follow the programme now active, so they show the air that runs.
    setGlassPressionType();
}

// ---- air ----

void QuickStartLiquid::setPression(uint8_t type, uint8_t intensity)
{
    setJobPression(actual, type, intensity);
    setGlassPressionType();
}

void QuickStartLiquid::on_air_no_clicked()
{
    setPression(0, 0);
}

void QuickStartLiquid::on_air_press_clicked()
{
    setPression(15, 10);
}

void QuickStartLiquid::on_air_flow_clicked()
{
    setPression(127, 10);
}

void QuickStartLiquid::setGlassPressionType()
{
    // An emulsion-only job runs with the air of its emulsion steps.
    markPression(actual->getEmulsionSteps(0).PressionType, ui->air_press, ui->air_flow, ui->air_no);
}

// ---- programmes ----

void QuickStartLiquid::on_program_type_1_clicked()
{
    setProgramType(0);
}

void QuickStartLiquid::on_program_type_2_clicked()
{
    setProgramType(1);
}

void QuickStartLiquid::on_program_type_3_clicked()
{
    setProgramType(2);
}

// ---- repetitions ----

void QuickStartLiquid::showCycles()
{
    ui->emulsionStep->setText(QString::number(actual->getTotalEmulsionCicle()));
}

void QuickStartLiquid::on_repetition_plus_clicked()
{
    // The counter rises by 2 up to 7. For example, 3 becomes 5 and enables steps 2 and 1; 5
    // becomes 7 and enables 4 and 3; from 6 or 7 only the extra count grows. From 0 or 1 the
    // counter rises but no step is enabled.
    const int a = activeEmulsionStep;
    activeEmulsionStep = a + 2;
    if (a + 2 > 7) {
        activeEmulsionStep = 7;
        actual->setExtraEmulsionStep(uint8_t(actual->getExtraEmulsionStep() + 1));
    } else if (a == 2 || a == 3) {
        actual->enableEmulsionSteps(2);
        actual->enableEmulsionSteps(1);
    } else if (a == 4 || a == 5) {
        actual->enableEmulsionSteps(4);
        actual->enableEmulsionSteps(3);
    }
    showCycles();
}

void QuickStartLiquid::on_repetition_minus_clicked()
{
    // Extra repetitions go first. Then the counter drops by 2 while it is above 3: for example, 7
    // becomes 5 and disables steps 5 and 6, and 5 becomes 3 and disables 3 and 4.
    if (actual->getExtraEmulsionStep() > 0) {
        actual->setExtraEmulsionStep(uint8_t(actual->getExtraEmulsionStep() - 1));
    } else if (activeEmulsionStep > 3) {
        const int b = activeEmulsionStep - 2;
        activeEmulsionStep = b;
        actual->disableEmulsionSteps(uint8_t(b));
        actual->disableEmulsionSteps(uint8_t(b + 1));
    }
    showCycles();
}

// ---- title and glass ----

void QuickStartLiquid::setupGlassSegment()
{
    // The current title is the fallback, so a record of neither kind keeps it. The glass size is
    // also stored on the record.
    ui->title->setText(running::jobTitle(actual, ui->title->text(), tr("WHIPPING"), tr("CUTTING")));
    actual->glassDimension = glassDimension;
}

void QuickStartLiquid::setGlassDimension(int value)
{
    glassDimension = value;
    // The size is kept both here and on the record, which goes to startJob as it is.
    actual->glassDimension = value;
    redrawGlassSegment();
    ui->emulsionStep->raise();
}

void QuickStartLiquid::redrawGlassSegment()
{
    // This only schedules a repaint.
    update();
}

// ---- leave and start ----

void QuickStartLiquid::on_return_home_clicked()
{
    close();
}

void QuickStartLiquid::on_start_work_clicked()
{
    // The job goes out exactly as the preset holds it, with selectFunction added.
    WaitResponseCmd *wait = startJob(JobScreen::Liquid, &filterNotifciation, *actual, selectFunction);
    if (wait)
        connect(wait, &QObject::destroyed, this, &QuickStartLiquid::waitResponseCmdEnd);
}

void QuickStartLiquid::waitResponseCmdEnd()
{
    // Only an accepted start opens the work cycle; nothing refreshes this screen when that cycle
    // closes.
    if (jobStartAccepted(JobScreen::Liquid))
        openWorkCycle(glassDimension, *actual);
}

void QuickStartLiquid::workingStateCheck()
{
}

// ---- texts and fonts ----

void QuickStartLiquid::changeFont()
{
    running::setFontSize(20, {ui->title, ui->emulsionStep});
    running::setFontSize(10, {ui->air_flow, ui->air_no, ui->air_press});
    running::setFontSize(13, {ui->return_home});
    running::setFontSize(10, {ui->program_type_1, ui->program_type_2, ui->program_type_3});
    running::setFontSize(30, {ui->start_work});
}

void QuickStartLiquid::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        qDebug() << "  <<< QuickStartLiquid CHANGE EVENT >>> ";
        qDebug() << " !! Vado a lanciare il reTranslate della QuickStartLiquid !!! ";
        // Afterwards, the title is set again from selectFunction, so for 2 or 3 it is the
        // translated function name.
        ui->retranslateUi(this);
        // The texts the screen computes itself come back after the design texts.
        if (selectFunction == 2)
            ui->title->setText(tr("CUTTING"));
        else if (selectFunction == 3)
            ui->title->setText(tr("WHIPPING"));
        showCycles();
        qDebug() << "vado ad applicare il font  : " << transLanguage->fontToApp.family() << "  ai singoli elementi";
        changeFont();
        qDebug() << " !! retranslate eseguita della QuickStartLiquid !!! ";
    }
    QWidget::changeEvent(event);
}
