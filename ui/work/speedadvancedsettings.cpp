/*
 * Edits the active milling settings `actual` on the second milling set-up page: the portion
 * dimension in steps of 2, shown as grams and ounces, and an immersion-speed offset kept per
 * preset file and added to the first milling step's speed for display. The preset being edited, P1
 * to P3, is found from `actual`'s file name and selects its modified flag in the global settings.
 * The save button stores the operator's version or, once one exists, restores the factory preset.
 * START sends the job and, once the returned wait object is destroyed and the start was accepted,
 * opens the work cycle; when that closes, the step speeds are written back unless a repeat was
 * chosen.
 */
#include "speedadvancedsettings.h"
#include "ui_speedadvancedsettings.h"

#include "defaultsettings.h"
#include "jobstart.h"
#include "running.h"
#include "translator.h"
#include "usersettings.h"
#include "utils.h"
#include "vars.h"
#include "waitresponsecmd.h"
#include "worksettings.h"

#include <QDebug>
#include <QEvent>

namespace {
// Any number other than 1 to 3 gives null; the RESET path only reaches it with a non-null modified
// flag, which implies 1 to 3.
WorkSettings *millingPreset(int n)
{
    switch (n) {
    case 1: return dodavadida_soft;
    case 2: return dodavadida_medium;
    case 3: return dodavadida_hard;
    default: return nullptr;
    }
}
} // namespace

speedadvancedsettings::speedadvancedsettings(QWidget *parent)
    : QWidget(parent), ui(new Ui::speedadvancedsettings)
{
    ui->setupUi(this);
    showWeight(true);
    // The base speed is the first milling step's immersion speed; the shown value is this base
    // plus the preset's offset.
    aff_speed = actual->getMillingSteps(0).ImmersionSpeed;
    ui->aff_speed_none->setText(QString::number(aff_speed));

    // START is marked only when at least one portion is requested.
    markSelected(ui->start_work, actual->getPortion() != 0);

    for (QWidget *w :
         {static_cast<QWidget *>(ui->weight_minus), static_cast<QWidget *>(ui->weight_plus),
          static_cast<QWidget *>(ui->glass_top), static_cast<QWidget *>(ui->glass_top_2),
          static_cast<QWidget *>(ui->back), static_cast<QWidget *>(ui->start_work), static_cast<QWidget *>(ui->save),
          static_cast<QWidget *>(ui->glass_body), static_cast<QWidget *>(ui->title),
          static_cast<QWidget *>(ui->aff_speed_none), static_cast<QWidget *>(ui->label_32),
          static_cast<QWidget *>(ui->label_33), static_cast<QWidget *>(ui->arrow_circle),
          static_cast<QWidget *>(ui->aff_speed_plus), static_cast<QWidget *>(ui->aff_speed_minus)})
        changeColor(w);

    // Unit 1 keeps grams only and 2 ounces only, moving the remaining label into the shared
    // position; any other value keeps both.
    if (portionMeasureUnit == 1) {
        ui->label_33->hide();
        ui->glass_top_2->hide();
        ui->label_32->setGeometry(40, 116, 100, 40);
    } else if (portionMeasureUnit == 2) {
        ui->label_32->hide();
        ui->glass_top_2->hide();
        ui->label_33->setGeometry(40, 116, 100, 40);
    }

    // Only a named preset has a stored offset and modified flag; a recipe started remotely (0)
    // keeps offset 0 and the MEMORIZE text.
    if (const int n = presetNumber()) {
        ui->title->setText(QStringLiteral("SET P%1").arg(n));
        aff_speed_inc = *presetImmersionOffset(actual->filename);
        if (*presetModified())
            ui->save->setText(tr("RESET"));
    }
    markSpeedButtons();
    showSpeed();
    changeFont();
}

speedadvancedsettings::~speedadvancedsettings()
{
    delete ui;
}

int speedadvancedsettings::presetNumber() const
{
    // An exact, case-sensitive match on the whole file name.
    const QString &name = actual->filename;
    if (name == QLatin1String("milling_soft"))
        return 1;
    if (name == QLatin1String("milling_medium"))
        return 2;
    if (name == QLatin1String("milling_hard"))
        return 3;
    return 0;
}

bool *speedadvancedsettings::presetModified() const
{
    // Null for anything but P1 to P3; callers either test it or dereference it only after a
    // nonzero presetNumber().
    switch (presetNumber()) {
    case 1: return &settings->p1_modify;
    case 2: return &settings->p2_modify;
    case 3: return &settings->p3_modify;
    default: return nullptr;
    }
}

// ---- weight ----

void speedadvancedsettings::showWeight(bool blank)
{
    const int size = actual->getPortionDimension();
    // The dimension counts tens of grams: dimension 6 shows "60 g", and 60 × 0.0352 = 2.112 prints
    // as "2.112000", cut to "2.11" + "oz". `blank` adds the space, used at first display and after
    // RESET.
    ui->label_32->setText(QString::number(size * 10) + (blank ? " g" : "g"));
    ui->label_33->setText(QString::asprintf("%f", size * 10.0 * 0.0352).left(4) + "oz");
}

void speedadvancedsettings::on_weight_plus_clicked()
{
    const int size = actual->getPortionDimension();
    // From 12 the step to 14 is still allowed; above 12 the press does nothing.
    if (size > 12)
        return;
    // The step the larger portion brings into use copies the last one in use.
    actual->enableMillingSteps(uint8_t(size / 2 - 1));
    actual->setPortionDimension(uint8_t(size + 2));
    // Portions that no longer fit the glass are cut down: glass 80 and new dimension 10 allow 80 /
    // 10 = 8 portions, so a request of 12 becomes 8.
    if (glassDimension / (size + 2) < actual->getPortion())
        actual->setPortion(uint8_t(glassDimension / (size + 2)));
    showWeight(false);
}

void speedadvancedsettings::on_weight_minus_clicked()
{
    const int size = actual->getPortionDimension();
    // Dimension 4 goes down to 2; below 4 the press does nothing.
    if (size < 4)
        return;
    actual->setPortionDimension(uint8_t(size - 2));
    showWeight(false);
}

// ---- immersion speed ----

void speedadvancedsettings::showSpeed()
{
    // The speed the start will run: kept within the speed table.
    ui->aff_speed_none->setText(QString::number(qBound(1, aff_speed + aff_speed_inc, 8)));
}

void speedadvancedsettings::markSpeedButtons()
{
    markSelected(ui->aff_speed_plus, false);
    markSelected(ui->aff_speed_none, true);
    markSelected(ui->aff_speed_minus, false);
}

void speedadvancedsettings::on_aff_speed_plus_clicked()
{
    // The speed stays within the speed table (1..8).
    if (aff_speed + aff_speed_inc >= 8)
        return;
    // The offset moves at most one step from zero: plus takes -1 to 0 and 0 to +1, and +1 stays.
    // With no offset for this file the shown value does not change.
    if (int *offset = presetImmersionOffset(actual->filename)) {
        if (*offset <= 0)
            *offset += 1;
        aff_speed_inc = *offset;
    }
    showSpeed();
}

void speedadvancedsettings::on_aff_speed_minus_clicked()
{
    // Base 1 with offset 0 shows 1, which is below 2, so minus is refused.
    if (aff_speed + aff_speed_inc < 2)
        return;
    if (int *offset = presetImmersionOffset(actual->filename)) {
        // Mirror of plus: +1 goes to 0, 0 to -1, and -1 stays.
        if (*offset >= 0)
            *offset -= 1;
        aff_speed_inc = *offset;
    }
    showSpeed();
}

void speedadvancedsettings::on_aff_speed_none_clicked()
{
}

// ---- memorize / reset ----

void speedadvancedsettings::showSaveText()
{
    bool *modified = presetModified();
    // A set flag means an operator version is stored, so the button offers RESET; an unset flag,
    // or no preset at all, gives MEMORIZE.
    ui->save->setText(modified && *modified ? tr("RESET") : tr("MEMORIZE"));
}

void speedadvancedsettings::on_save_clicked()
{
    const int n = presetNumber();
    bool *modified = presetModified();
    if (!modified || !*modified) {
        // MEMORIZE. A stored recipe carries its id in the file name; the store
        // takes its name and keeps the id. A failed save has already said so and
        // changes nothing else.
        // The rework cycles of a repeat are no part of what the screens show:
        // they are kept for the repeat but not folded into the stored record.
        const QString id = actual->filename;
        const QString name = actual->getRecipeName();
        const uint8_t rework = actual->getReworkAddStep();
        if (!actual->path.isEmpty() && !name.isEmpty())
            actual->filename = name;
        actual->setReworkAddStep(0);
        const bool saved = actual->Save("");
        actual->setReworkAddStep(rework);
        if (!saved) {
            actual->filename = id;
            return;
        }
        DisplayError(tr("SALVATAGGIO ESEGUITO CON SUCCESSO."), "", false, true, false);
        // Only a preset gets its flag set and becomes the start page; a remote recipe is stored
        // but leaves the start page as it was.
        if (modified) {
            *modified = true;
            settings->startPage = n;
            showSaveText();
        }
        // Writes the flag and start page changed above so they outlast a restart.
        settings->save();
        return;
    }

    // RESET: the operator's version goes, the factory preset comes back with no offset.
    if (settings->startPage == n)
        settings->startPage = 0;
    *modified = false;
    // A non-null flag here means n is 1 to 3, so the preset exists.
    WorkSettings *preset = millingPreset(n);
    preset->Delete("");
    initMillingDefaultSettings(n);
    // The active settings are pointed back at the refreshed preset object.
    actual = preset;
    *presetImmersionOffset(actual->filename) = 0;
    aff_speed_inc = 0;
    // The base speed is read again from the restored first step.
    aff_speed = actual->getMillingSteps(0).ImmersionSpeed;
    showWeight(true);
    showSaveText();
    markSpeedButtons();
    showSpeed();
    markSelected(ui->start_work, actual->getPortion() != 0);
    settings->save();
}

// ---- leave, start, end of the job ----

void speedadvancedsettings::on_back_clicked()
{
    cascadeClose = true;
    close();
}

void speedadvancedsettings::on_start_work_clicked()
{
    // Without a wait object there is nothing to follow up, so no handler is connected.
    WaitResponseCmd *wait =
        startJob(JobScreen::MillingAdvanced, &filterNotifciation, millingJobWithOffset(*actual, aff_speed));
    if (wait)
        connect(wait, &QObject::destroyed, this, &speedadvancedsettings::waitResponseCmdEnd);
}

void speedadvancedsettings::waitResponseCmdEnd()
{
    // The wait object being destroyed does not by itself mean the start succeeded; the acceptance
    // check decides whether the work cycle opens.
    if (!jobStartAccepted(JobScreen::MillingAdvanced))
        return;
    // The work cycle gets the same job arguments as the start, and updateDisplay runs when it is
    // destroyed.
    connect(openWorkCycle(glassDimension, millingJobWithOffset(*actual, aff_speed)), &QObject::destroyed, this,
            &speedadvancedsettings::updateDisplay);
}

void speedadvancedsettings::updateDisplay()
{
    // reworkSet is set by the run summary's REPEAT, so after a repeat the speed and weight
    // controls hide and the steps are left as the repeat needs them.
    const bool editable = !reworkSet;
    for (QWidget *w : {static_cast<QWidget *>(ui->aff_speed_minus), static_cast<QWidget *>(ui->aff_speed_none),
                       static_cast<QWidget *>(ui->aff_speed_plus), static_cast<QWidget *>(ui->weight_minus),
                       static_cast<QWidget *>(ui->weight_plus)})
        w->setVisible(editable);
    if (editable) {
        // The milling steps and the emulsion up-steps take the first step's cut speed and the base
        // speed aff_speed, without the offset.
        const uint8_t cut = actual->getMillingSteps(0).CutSpeed;
        actual->setMillingSteps(cut, uint8_t(aff_speed));
        actual->setEmulsionStepsUp(cut, uint8_t(aff_speed));
    }
}

// ---- texts and fonts ----

void speedadvancedsettings::changeFont()
{
    running::setFontSize(20, {ui->title});
    running::setFontSize(18, {ui->save});
    running::setFontSize(17, {ui->label_33, ui->label_32});
    running::setFontSize(20, {ui->aff_speed_minus, ui->aff_speed_none, ui->aff_speed_plus});
    running::setFontSize(30, {ui->start_work});
}

void speedadvancedsettings::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        qDebug() << "  <<< speedadvancedsettings CHANGE EVENT >>> ";
        qDebug() << " !! Vado a lanciare il reTranslate della speedadvancedsettings !!! ";
        // Saved before retranslateUi puts the design texts back into these labels.
        const QString title = ui->title->text();
        const QString grams = ui->label_32->text();
        const QString ounces = ui->label_33->text();
        ui->retranslateUi(this);
        // The texts the page computes itself come back after the design texts.
        if (presetNumber())
            ui->title->setText(title);
        ui->label_32->setText(grams);
        ui->label_33->setText(ounces);
        showSaveText();
        showSpeed();
        qDebug() << "vado ad applicare il font  : " << transLanguage->fontToApp.family() << "  ai singoli elementi";
        changeFont();
        qDebug() << " !! retranslate eseguita della speedadvancedsettings !!! ";
    }
    QWidget::changeEvent(event);
}
