/*
 * Edits emulsion step indices 1 and 2 of the work settings in `actual` (rows step_2 and step_3),
 * writing each change straight back through setEmulsionSteps. setupstepvalue fills the two rows
 * and wires their touches to settingvalueshow_clicked. That slot takes the step from the touched
 * widget's name into editStepString, loads the pressure counter and opens the panel. The plus and
 * minus slots then read that step, change one field and write it back. millingPressionIntensity
 * holds the pressure as one signed number between presses. Closing the panel rebuilds the rows,
 * which is how edits and reloads become visible.
 */
#include "customcleaningadvancedsettings.h"
#include "ui_customcleaningadvancedsettings.h"

#include "detachedscreens.h"
#include "emulsionadvancedsettings.h"
#include "targetroot.h"
#include "utils.h"
#include "vars.h"
#include "worksettings.h"

#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QMovie>

namespace
{

// The pause value that marks a step as off; every editing slot refuses such a step, and only the
// immersion buttons switch a step between off and on.
const uint8_t PAUSE_OFF = WorkSettings::STEP_OFF;
// Pressure type codes as PressionType stores them; the row texts skip any other type.
const uint8_t AIR_FLOW = 127;
const uint8_t INFLATE = 15;
const uint8_t VACUUM = 112;
const uint8_t NO_PRESSION = 0;
// Air flow is counted above this value of the pressure counter.
const int AIR_FLOW_BASE = 10;
// Top of the counter, so air flow reaches intensity 10 at most (20 minus AIR_FLOW_BASE).
const int COUNTER_MAX = 20;
// Highest immersion speed the plus button reaches.
const uint8_t IMMERSION_MAX = 8;
// Pauses are kept in tenths of a second, so each press moves a pause by one second.
const uint8_t PAUSE_STEP = 10;

const char *const USB_COPY_DIR = "/mnt/usb-memory/cleaning/";

// Blade speed of a cut-speed index, read from rpmSpeedTable; an index of 20 or more shows "0".
QString rpmText(uint8_t cutSpeed)
{
    return QString::number(cutSpeed < 20 ? rpmSpeedTable[cutSpeed] : 0);
}

} // namespace

CustomCleaningAdvancedSettings::CustomCleaningAdvancedSettings(QWidget *parent)
    : QWidget(parent), ui(new Ui::CustomCleaningAdvancedSettings), pression_none(":/image/pression_none.png"),
      pression_vacum(":/image/pression_vacum.png"), pression_inflate(":/image/pression_inflate.png"),
      pression_air_flow(":/image/pression_air_flow.png")
{
    ui->setupUi(this);
    // Starts with the panel hidden and the rows filled and wired to open it.
    settingvaluehide_clicked();

    // The backdrop and the panel box are raised over the rows; the backdrop covers the whole
    // 480x272 screen, and the box is moved up by one screen height into view.
    ui->label_26->raise();
    ui->groupBox->raise();
    ui->label_26->setGeometry(0, 0, 480, 272);
    ui->groupBox->setGeometry(ui->groupBox->x(), ui->groupBox->y() - 272, ui->groupBox->width(),
                              ui->groupBox->height());
    connect(ui->pushButton_5, &QPushButton::clicked, this, &CustomCleaningAdvancedSettings::settingvaluehide_clicked);

    // With working mode 127 both rows are moved 10 pixels up.
    if (actual->getEmulsionWorkingMode() == 127) {
        for (QWidget *w : {static_cast<QWidget *>(ui->step_2), static_cast<QWidget *>(ui->step_2_cut_speed),
                           static_cast<QWidget *>(ui->step_2_immersion_speed), static_cast<QWidget *>(ui->step_2_big),
                           static_cast<QWidget *>(ui->step_2_wait), static_cast<QWidget *>(ui->step_2_pression),
                           static_cast<QWidget *>(ui->step_3), static_cast<QWidget *>(ui->step_3_cut_speed),
                           static_cast<QWidget *>(ui->step_3_immersion_speed), static_cast<QWidget *>(ui->step_3_big),
                           static_cast<QWidget *>(ui->step_3_wait), static_cast<QWidget *>(ui->step_3_pression)})
            w->move(w->x(), w->y() - 10);
    }

    // Both animations stand at their first frame until the panel opens; updateSpeed sets their
    // speed from the step.
    aff_speed_animation = stillMovie(":/icon/affspeed.gif", ui->label_30);
    cut_speed_animation = stillMovie(":/icon/cutspeed.gif", ui->label_31);
    changeFont();
}

CustomCleaningAdvancedSettings::~CustomCleaningAdvancedSettings()
{
    // stillMovie hands the movies to the caller, so they are stopped here and left to the event
    // loop to delete.
    for (QMovie *m : {aff_speed_animation, cut_speed_animation}) {
        m->stop();
        m->deleteLater();
    }
    delete ui;
}

QString CustomCleaningAdvancedSettings::pauseToString(int pause)
{
    return emulsionadvancedsettings::pauseToString(pause);
}

void CustomCleaningAdvancedSettings::changeFont()
{
    // Only these three labels take the language's font, at 13 points; the other widgets keep their
    // design fonts.
    applyAppFont({ui->label_15, ui->label_11, ui->label_14}, 13);
}

void CustomCleaningAdvancedSettings::changeEvent(QEvent *e)
{
    // changeFont runs after retranslateUi, so the language's font is set again on the texts the
    // design has just reset.
    if (e->type() == QEvent::LanguageChange)
        retranslateScreen(
            "CustomCleaningAdvancedSettings", [this] { ui->retranslateUi(this); }, [this] { changeFont(); });
    QWidget::changeEvent(e);
}

// ---------------------------------------------------------------- rows

void CustomCleaningAdvancedSettings::setupstepvalue()
{
    // Pairs each row with the step index it shows; the widget order is fixed, so the loop below
    // can pick labels by position.
    struct Row {
        uint8_t index;
        QList<ClickableLabel *> widgets; // row, cut, immersion, big arrow, wait, pression
    };
    // Row step_2 shows step index 1 and row step_3 shows index 2.
    const Row rows[2] = {
        {1,
         {ui->step_2, ui->step_2_cut_speed, ui->step_2_immersion_speed, ui->step_2_big, ui->step_2_wait,
          ui->step_2_pression}},
        {2,
         {ui->step_3, ui->step_3_cut_speed, ui->step_3_immersion_speed, ui->step_3_big, ui->step_3_wait,
          ui->step_3_pression}},
    };
    for (const Row &row : rows)
        for (ClickableLabel *w : row.widgets) {
            // Earlier clicked connections are dropped first; this runs on every panel close, and
            // without it each run would add one more call to settingvalueshow_clicked per touch.
            disconnect(w, &ClickableLabel::clicked, nullptr, nullptr);
            connect(w, &ClickableLabel::clicked, this, &CustomCleaningAdvancedSettings::settingvalueshow_clicked);
        }
    // Both rows take the disabled background here, whether their step is on or off.
    ui->step_2->setStyleSheet("background-color: rgba(255, 255, 255, 0);\nbackground-image: "
                              "url(:/image/advanced_emulsion_disable.png);");
    ui->step_3->setStyleSheet("background-color: rgba(255, 255, 255, 0);\nbackground-image: "
                              "url(:/image/advanced_emulsion_left_disable.png);");

    for (const Row &row : rows) {
        const _emulsionStep s = actual->getEmulsionSteps(row.index);
        QLabel *cut = row.widgets[1];
        QLabel *immersion = row.widgets[2];
        QLabel *wait = row.widgets[4];
        QLabel *pression = row.widgets[5];
        // An off step shows dashes in every column.
        if (s.Pause == PAUSE_OFF) {
            for (QLabel *l : {cut, immersion, pression, wait})
                l->setText("-");
            continue;
        }
        wait->setText(pauseToString(s.Pause));
        cut->setText(rpmText(s.CutSpeed));
        immersion->setText(QString::number(s.ImmersionSpeed));
        // Air flow is marked with "~", vacuum with a minus and inflate by its bare intensity; e.g.
        // vacuum 3 shows "-3".
        switch (s.PressionType) {
        case AIR_FLOW:
            pression->setText("~" + QString::number(s.PressionIntensity));
            break;
        case INFLATE:
            pression->setText(QString::number(s.PressionIntensity));
            break;
        case VACUUM:
            pression->setText("-" + QString::number(s.PressionIntensity));
            break;
        case NO_PRESSION:
            pression->setText("-");
            break;
        default:
            break;
        }
    }
}

// ---------------------------------------------------------------- panel

void CustomCleaningAdvancedSettings::settingvalueshow_clicked()
{
    // The step comes from the touched widget's name: "step_3_wait" starts with "step_3", so
    // editStepString becomes 2. A name matching no step keeps the earlier choice; with no earlier
    // choice nothing opens.
    const QString name = sender() ? sender()->objectName() : QString();
    for (int d = 1; d <= 8; ++d)
        if (name.startsWith(QString("step_%1").arg(d), Qt::CaseInsensitive))
            editStepString = d - 1;
    if (editStepString < 0)
        return;

    const _emulsionStep s = actual->getEmulsionSteps(uint8_t(editStepString));
    // The counter is loaded before the labels, because updateSpeed below redraws the pressure from
    // it.
    recomputeCounter(s);
    ui->label_27->setText(rpmText(s.CutSpeed));
    ui->label_29->setText(s.ImmersionSpeed == 0 ? QStringLiteral("-") : QString::number(s.ImmersionSpeed));
    ui->label_28->setText(s.Pause == PAUSE_OFF ? QStringLiteral("0") : pauseToString(s.Pause));
    switch (s.PressionType) {
    case AIR_FLOW:
    case INFLATE:
        showPression(s.PressionType, s.PressionIntensity);
        break;
    case VACUUM:
        // Vacuum is passed negated, so showPression prints it with its minus.
        showPression(s.PressionType, -int(s.PressionIntensity));
        break;
    case NO_PRESSION:
        showPression(NO_PRESSION, 0);
        break;
    default:
        break;
    }

    // Odd indices are down strokes: index 1 (step_2) gets the down arrow, index 2 (step_3) the up
    // arrow.
    const bool down = editStepString % 2 == 1;
    ui->go_down->setVisible(down);
    ui->go_up->setVisible(!down);
    // With a working mode other than 0, indices 1 and 2 both read as stroke 1 ((1+1)/2 and
    // (2+1)/2); with mode 0 they read 2 and 3.
    const int number = actual->getEmulsionWorkingMode() != 0 ? (editStepString + 1) / 2 : editStepString + 1;
    ui->label_35->setText(QString::number(number) + (down ? tr(" DOWN") : tr(" UP")));

    ui->label_26->show();
    ui->groupBox->show();
    updateSpeed();
    aff_speed_animation->start();
    cut_speed_animation->start();
}

void CustomCleaningAdvancedSettings::settingvaluehide_clicked()
{
    ui->label_26->hide();
    ui->groupBox->hide();
    // Rebuilding the rows here is what shows the edits made in the panel.
    setupstepvalue();
}

void CustomCleaningAdvancedSettings::showPression(uint8_t type, int shown)
{
    // Every type other than air flow and inflate gets the vacuum picture; `shown` is printed as
    // given, so callers pass vacuum already negative.
    if (type == NO_PRESSION) {
        ui->label_34->setText("-");
        ui->label_32->setPixmap(pression_none);
        return;
    }
    ui->label_34->setText(QString::number(shown));
    ui->label_32->setPixmap(type == AIR_FLOW ? pression_air_flow : type == INFLATE ? pression_inflate : pression_vacum);
}

void CustomCleaningAdvancedSettings::recomputeCounter(const _emulsionStep &s)
{
    // Air flow maps to intensity + 10, inflate to its intensity, vacuum to minus it and none to 0;
    // e.g. air flow 4 gives 14 and vacuum 3 gives -3. An unknown type keeps the counter.
    millingPressionIntensity = pressionCounterOf(s, millingPressionIntensity);
}

void CustomCleaningAdvancedSettings::updateSpeed()
{
    if (editStepString < 0)
        return;
    const _emulsionStep s = actual->getEmulsionSteps(uint8_t(editStepString));
    // QMovie speed is a percentage: cut speed 4 plays at 120 %. A zero speed leaves the animation
    // at its last speed.
    if (s.CutSpeed != 0)
        cut_speed_animation->setSpeed(5 * s.CutSpeed + 100);
    if (s.ImmersionSpeed != 0)
        aff_speed_animation->setSpeed(5 * s.ImmersionSpeed + 100);
    const int c = millingPressionIntensity;
    // Counter back to a display: 14 shows air flow 4, 6 shows inflate 6, -3 shows vacuum -3
    // (passed negative) and 0 shows no air.
    if (c > AIR_FLOW_BASE)
        showPression(AIR_FLOW, c - AIR_FLOW_BASE);
    else if (c > 0)
        showPression(INFLATE, c);
    else if (c < 0)
        showPression(VACUUM, c);
    else
        showPression(NO_PRESSION, 0);
}

bool CustomCleaningAdvancedSettings::editedStep(_emulsionStep *step) const
{
    // *step is filled even for an off step, and on_pushButton_12_clicked relies on this to switch
    // that step on with its stored values; only a missing choice leaves *step untouched.
    if (editStepString < 0)
        return false;
    *step = actual->getEmulsionSteps(uint8_t(editStepString));
    return step->Pause != PAUSE_OFF;
}

void CustomCleaningAdvancedSettings::writeStep(const _emulsionStep &s)
{
    // All five fields are written at the chosen index, so every slot reads the whole step first
    // and changes only its own field.
    actual->setEmulsionSteps(s.Pause, s.CutSpeed, s.ImmersionSpeed, s.PressionType, s.PressionIntensity,
                             uint8_t(editStepString));
}

void CustomCleaningAdvancedSettings::on_pushButton_7_clicked()
{
    _emulsionStep s;
    if (!editedStep(&s))
        return;
    // Limited to cutspeed_max; the label is set either way, so it always shows the stored value.
    if (s.CutSpeed < cutspeed_max) {
        ++s.CutSpeed;
        writeStep(s);
    }
    ui->label_27->setText(rpmText(s.CutSpeed));
    updateSpeed();
}

void CustomCleaningAdvancedSettings::on_pushButton_8_clicked()
{
    _emulsionStep s;
    if (!editedStep(&s))
        return;
    // Stops at 0, the first entry of the speed table.
    if (s.CutSpeed > 0) {
        --s.CutSpeed;
        writeStep(s);
    }
    ui->label_27->setText(rpmText(s.CutSpeed));
    updateSpeed();
}

void CustomCleaningAdvancedSettings::on_pushButton_12_clicked()
{
    if (editStepString < 0)
        return;
    _emulsionStep s;
    // An off step is switched on first, with pause 0 and the pressure of the step before it (index
    // 0 for index 1, index 1 for index 2). The same s then goes on to the speed increase below.
    if (!editedStep(&s)) {
        // Switched on with no pause and the air of the step before it.
        const _emulsionStep before = actual->getEmulsionSteps(uint8_t(qMax(editStepString - 1, 0)));
        s.Pause = 0;
        s.PressionType = before.PressionType;
        s.PressionIntensity = before.PressionIntensity;
        writeStep(s);
        recomputeCounter(s);
        ui->label_28->setText("0");
        updateSpeed();
    }
    // Up to IMMERSION_MAX; e.g. a step switched on with immersion 0 ends at 1.
    if (s.ImmersionSpeed < IMMERSION_MAX) {
        ++s.ImmersionSpeed;
        writeStep(s);
    }
    ui->label_29->setText(QString::number(s.ImmersionSpeed));
    updateSpeed();
}

void CustomCleaningAdvancedSettings::on_pushButton_11_clicked()
{
    _emulsionStep s;
    if (!editedStep(&s))
        return;
    if (s.ImmersionSpeed > 0) {
        --s.ImmersionSpeed;
        writeStep(s);
        ui->label_29->setText(s.ImmersionSpeed == 0 ? QStringLiteral("-") : QString::number(s.ImmersionSpeed));
    }
    // Also reached when the speed was already 0. The counter is recomputed from the step just
    // written, so the panel's pressure follows it.
    if (s.ImmersionSpeed == 0) {
        // No immersion: the step is off.
        s = {PAUSE_OFF, 1, 0, NO_PRESSION, 0};
        writeStep(s);
        recomputeCounter(s);
        ui->label_28->setText("0");
    }
}

void CustomCleaningAdvancedSettings::on_pushButton_10_clicked()
{
    _emulsionStep s;
    // Only below 100 tenths, so the largest pause reachable is 109 (99 + 10), which shows as "10".
    if (!editedStep(&s) || s.Pause > 99)
        return;
    s.Pause = uint8_t(s.Pause + PAUSE_STEP);
    writeStep(s);
    ui->label_28->setText(pauseToString(s.Pause));
}

void CustomCleaningAdvancedSettings::on_pushButton_9_clicked()
{
    _emulsionStep s;
    // Needs at least 10 tenths, so the pause never goes below 0; e.g. 15 goes to 5, which shows
    // "0".
    if (!editedStep(&s) || s.Pause <= 9)
        return;
    s.Pause = uint8_t(s.Pause - PAUSE_STEP);
    writeStep(s);
    ui->label_28->setText(pauseToString(s.Pause));
}

// Air: none, or air flow 1 to 10. From no air (or an inflate or vacuum step
// read from the file) "+" gives air flow 1 at once.
void CustomCleaningAdvancedSettings::on_pushButton_13_clicked()
{
    _emulsionStep s;
    // Stops at counter 20, which is air flow 10; e.g. inflate 5 (counter 5) becomes counter 11,
    // which is air flow 1.
    if (!editedStep(&s) || millingPressionIntensity >= COUNTER_MAX)
        return;
    millingPressionIntensity =
        millingPressionIntensity <= AIR_FLOW_BASE ? AIR_FLOW_BASE + 1 : millingPressionIntensity + 1;
    s.PressionType = AIR_FLOW;
    s.PressionIntensity = uint8_t(millingPressionIntensity - AIR_FLOW_BASE);
    writeStep(s);
    showPression(AIR_FLOW, s.PressionIntensity);
}

void CustomCleaningAdvancedSettings::on_pushButton_14_clicked()
{
    _emulsionStep s;
    // Acts only on air flow (counter above 10), so inflate and vacuum steps are not lowered here;
    // air flow 1 goes down to no air, not to inflate.
    if (!editedStep(&s) || millingPressionIntensity <= AIR_FLOW_BASE)
        return;
    --millingPressionIntensity;
    if (millingPressionIntensity > AIR_FLOW_BASE) {
        s.PressionType = AIR_FLOW;
        s.PressionIntensity = uint8_t(millingPressionIntensity - AIR_FLOW_BASE);
        showPression(AIR_FLOW, s.PressionIntensity);
    } else {
        s.PressionType = NO_PRESSION;
        s.PressionIntensity = 0;
        showPression(NO_PRESSION, 0);
    }
    writeStep(s);
}

// ---------------------------------------------------------------- side buttons

void CustomCleaningAdvancedSettings::on_pushButton_4_clicked()
{
    close();
}

void CustomCleaningAdvancedSettings::on_pushButton_3_clicked()
{
    // The copy to the stick is made only when the save succeeded and usbMount is set.
    if (actual->Save("") && usbMount)
        copyToUsb();
}

// The record file just written, under its own name in the stick's cleaning folder.
void CustomCleaningAdvancedSettings::copyToUsb()
{
    // The folder is made under targetPath, and missing parent folders are created along the way.
    const QString dir = targetPath(QString(USB_COPY_DIR));
    if (!QDir().mkpath(dir)) {
        qDebug() << "CustomCleaning: cartella su usb non creata" << USB_COPY_DIR;
        return;
    }
    if (!QFileInfo(QDir::cleanPath(dir)).isSymLink()) // never the mode of what a link reaches
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                       QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                       QFileDevice::ReadOther | QFileDevice::ExeOther);
    const QString record = actual->recordFilePath();
    QByteArray bytes;
    const bool read = readStoreFile(record, &bytes);
    // The write is tried only after the read succeeds; both failures share one log line and show
    // nothing on screen.
    if (!read || !writeFileReplacing(QString(USB_COPY_DIR) + QFileInfo(record).fileName(), bytes))
        qDebug() << "CustomCleaning: copia su usb non riuscita" << record;
}

void CustomCleaningAdvancedSettings::on_pushButton_2_clicked()
{
    // needLoad reads the answer from SubWindowReturnStatus as soon as DisplayDialogMsg returns.
    DisplayDialogMsg(actual->path.isEmpty() ? tr("Reload default configuration?") : tr("Reload recipe?"));
    needLoad();
}

void CustomCleaningAdvancedSettings::needLoad()
{
    // A yes reloads the record and rebuilds the rows; the flag is cleared either way, so an old
    // yes cannot trigger a later reload.
    if (SubWindowReturnStatus) {
        actual->Load("");
        settingvaluehide_clicked();
    }
    SubWindowReturnStatus = false;
}
