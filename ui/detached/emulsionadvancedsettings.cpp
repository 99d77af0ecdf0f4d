/*
 * Shows up to eight emulsion strokes of `actual` in a table, with an edit panel for the touched
 * stroke that writes each change straight back through setEmulsionSteps. setupstepvalue draws the
 * rows and wires touches so that only the unbroken chain of on steps from step 1, plus the first
 * step after it, can open the panel. settingvalueshow_clicked stores the chosen index in
 * editStepString and loads millingPressionIntensity, one signed counter for the pressure. The
 * pressure buttons move that counter, and applyCounter turns it into a type and intensity. Closing
 * the panel, a reload or the end of the milling screen rebuild the table, unless cascadeClose
 * closes the screen instead.
 */
#include "emulsionadvancedsettings.h"
#include "ui_emulsionadvancedsettings.h"

#include "clickablelabel.h"
#include "detachedscreens.h"
#include "running.h"
#include "speedadvancedsettings.h"
#include "utils.h"
#include "vars.h"
#include "worksettings.h"

#include <QDebug>
#include <QEvent>
#include <QMovie>

namespace
{

// The pause value of a step that is off; the panel buttons leave such a step alone, except
// immersion plus, which switches it on.
const uint8_t STEP_OFF = WorkSettings::STEP_OFF;
// Pressure type codes of PressionType; any other value leaves the labels as they were.
const uint8_t PRESSURE_NONE = 0;
const uint8_t PRESSURE_INFLATE = 15;
const uint8_t PRESSURE_VACUUM = 112;
const uint8_t PRESSURE_AIR_FLOW = 127;

// Row backgrounds: odd steps (up strokes) use the left image and even steps the plain image, each
// with an on look and an off look.
const char *const UP_ROW_ON =
    "background-color: rgba(255, 255, 255, 0);\nbackground-image: url(:/image/advanced_emulsion_left.png);";
const char *const UP_ROW_OFF =
    "background-color: rgba(255, 255, 255, 0);\nbackground-image: url(:/image/advanced_emulsion_left_disable.png);";
const char *const DOWN_ROW_ON =
    "background-color: rgba(255, 255, 255, 0);\nbackground-image: url(:/image/advanced_emulsion.png);";
const char *const DOWN_ROW_OFF =
    "background-color: rgba(255, 255, 255, 0);\nbackground-image: url(:/image/advanced_emulsion_disable.png);";

// The blade speed of a cut-speed index; a record file may hold an index beyond
// the speed table.
QString rpmText(int cutSpeed)
{
    if (cutSpeed < 0 || cutSpeed >= 20)
        return QStringLiteral("--");
    return QString::asprintf("%d", rpmSpeedTable[cutSpeed]);
}

// Step numbers are 1-based, so steps 1, 3, 5 and 7 are up strokes; these are the even 0-based
// indices that the panel calls up.
bool isUpRow(int step)
{
    return step % 2 == 1;
}

} // namespace

emulsionadvancedsettings::emulsionadvancedsettings(QWidget *parent)
    : QWidget(parent), ui(new Ui::emulsionadvancedsettings)
{
    // A request to close left over from an earlier screen must not close this one.
    cascadeClose = false;

    // 1.
    pression_none = QPixmap(":/image/pression_none.png");
    pression_vacum = QPixmap(":/image/pression_vacum.png");
    pression_inflate = QPixmap(":/image/pression_inflate.png");
    pression_air_flow = QPixmap(":/image/pression_air_flow.png");
    ui->setupUi(this);

    // 2. the panel and its backdrop come up into the visible half
    ui->label_26->raise();
    ui->groupBox->raise();
    ui->label_26->setGeometry(0, 0, 480, 272);
    ui->groupBox->move(ui->groupBox->x(), ui->groupBox->y() - 272);

    // 3.
    connect(ui->pushButton_5, &QPushButton::clicked, this, &emulsionadvancedsettings::settingvaluehide_clicked);
    // Hides the panel and draws the table; cascadeClose was cleared above, so this call cannot
    // close the screen.
    settingvaluehide_clicked();

    // 4. the first row can always be edited
    for (ClickableLabel *w : rowWidgets(1))
        connect(w, &ClickableLabel::clicked, this, &emulsionadvancedsettings::settingvalueshow_clicked);

    // 5.
    showFunction();

    // 6. rows placed by the emulsion working mode
    if (actual->getEmulsionWorkingMode() == 127) {
        for (ClickableLabel *w : rowWidgets(1))
            w->hide();
        for (int step : {2, 3})
            for (ClickableLabel *w : rowWidgets(step))
                w->move(w->x(), w->y() - 10);
        for (int step : {6, 7})
            for (ClickableLabel *w : rowWidgets(step))
                w->move(w->x(), w->y() + 10);
    } else {
        for (int step = 1; step <= 7; ++step)
            for (ClickableLabel *w : rowWidgets(step))
                w->move(w->x(), w->y() + 2 + 3 * step);
    }

    // 7. the eighth step is never shown
    for (ClickableLabel *w : rowWidgets(8))
        w->hide();

    // 8.
    showHeader();

    // 9. the animations show their first frame
    aff_speed_animation = stillMovie(":/icon/affspeed.gif", ui->label_30);
    cut_speed_animation = stillMovie(":/icon/cutspeed.gif", ui->label_31);

    // 10.
    ui->label_34->hide();
    changeFont();
}

emulsionadvancedsettings::~emulsionadvancedsettings()
{
    // Clears the close request so that it cannot reach the next screen; the header label leaves
    // the rolling list before the widgets are deleted.
    cascadeClose = false;
    removeRollingObject(ui->label_12);
    aff_speed_animation->stop();
    cut_speed_animation->stop();
    aff_speed_animation->deleteLater();
    cut_speed_animation->deleteLater();
    delete ui;
}

QList<ClickableLabel *> emulsionadvancedsettings::rowWidgets(int step) const
{
    // Widgets of a 1-based step, found by name; a missing widget is skipped, so a row may hold
    // fewer than six.
    QList<ClickableLabel *> row;
    const QString base = QStringLiteral("step_%1").arg(step);
    for (const char *suffix : {"", "_cut_speed", "_immersion_speed", "_big", "_wait", "_pression"})
        if (auto *w = findChild<ClickableLabel *>(base + suffix))
            row << w;
    return row;
}

void emulsionadvancedsettings::showFunction()
{
    // Whipping is checked first, so a record of both kinds shows as whipping; a record of neither
    // keeps the design's icon, title and buttons.
    const bool whipping = running::isOfKind(actual, "whipping");
    const bool cutting = !whipping && running::isOfKind(actual, "cutting");
    if (!whipping && !cutting)
        return;
    const QPixmap icon(whipping ? ":/icon/whipping.png" : ":/icon/montare_120.png");
    ui->label_13->setPixmap(icon);
    ui->label_10->setPixmap(icon);
    ui->label_11->setText(whipping ? tr("WHIPPING") : tr("CUTTING"));
    // The leave button takes the place of the milling-settings button, which is hidden for these
    // functions.
    ui->pushButton_3->setGeometry(ui->pushButton_4->geometry());
    ui->pushButton_4->hide();
}

void emulsionadvancedsettings::showHeader()
{
    // The label leaves the rolling list before its text changes and joins it again afterwards.
    removeRollingObject(ui->label_12);
    if (actual->path.isEmpty())
        ui->label_12->setText(QString());
    else
        ui->label_12->setText((actual->defaultRecipe ? tr("DEFAULT RECIPE: ") : tr("USER RECIPE: ")) +
                              actual->getRecipeName());
    addRollingObject(ui->label_12, 20);
}

QString emulsionadvancedsettings::pauseToString(int pause)
{
    if (pause <= 9)
        return QStringLiteral("0");
    // Pause is in tenths: 35 prints "3.500000" and keeps "3", while 100 to 109 keep two
    // characters, "10". Seconds are cut, not rounded, so 39 shows "3".
    const QString text = QString::asprintf("%f", pause / 10.0);
    return text.left(pause >= 100 ? 2 : 1);
}

// ---- table ----

void emulsionadvancedsettings::setupstepvalue()
{
    // 1., 2.
    for (int step = 2; step <= 8; ++step)
        for (ClickableLabel *w : rowWidgets(step))
            disconnect(w, &ClickableLabel::clicked, nullptr, nullptr);
    // Row 1 was not disconnected above, so its connection from the constructor stays; here every
    // row starts with its off background.
    for (int step = 1; step <= 8; ++step)
        findChild<ClickableLabel *>(QStringLiteral("step_%1").arg(step))
            ->setStyleSheet(isUpRow(step) ? UP_ROW_OFF : DOWN_ROW_OFF);

    // 3. a step can be edited only when every step before it is on
    bool chain = true;
    // chain stays true only through the unbroken run of on steps from step 1. Each step in that
    // run gets its on background and wait text, and opens row step+1 to touches. E.g. with steps 1
    // and 2 on and step 3 off, rows 1-3 can be touched, and row 3 shows dashes so that immersion
    // plus can switch it on.
    for (int step = 1; step <= 8; ++step) {
        const EmulsionStep s = actual->getEmulsionSteps(uint8_t(step - 1));
        const QString base = QStringLiteral("step_%1").arg(step);
        auto *wait = findChild<ClickableLabel *>(base + "_wait");
        wait->setText("-");
        chain = chain && s.Pause != STEP_OFF;
        if (chain) {
            findChild<ClickableLabel *>(base)->setStyleSheet(isUpRow(step) ? UP_ROW_ON : DOWN_ROW_ON);
            wait->setText(pauseToString(s.Pause));
            if (step < 8)
                for (ClickableLabel *w : rowWidgets(step + 1))
                    connect(w, &ClickableLabel::clicked, this, &emulsionadvancedsettings::settingvalueshow_clicked);
        }
        auto *cut = findChild<ClickableLabel *>(base + "_cut_speed");
        auto *immersion = findChild<ClickableLabel *>(base + "_immersion_speed");
        auto *pressure = findChild<ClickableLabel *>(base + "_pression");
        // A step that is on but comes after an off step keeps the off look and a dash for the
        // wait, yet its other columns show values.
        if (s.Pause == STEP_OFF) {
            cut->setText("-");
            immersion->setText("-");
            pressure->setText("-");
            continue;
        }
        cut->setText(rpmText(s.CutSpeed));
        immersion->setText(QString::asprintf("%d", s.ImmersionSpeed));
        // In the table, air flow and inflate show only a sign, while vacuum shows its intensity,
        // e.g. -3.
        switch (s.PressionType) {
        case PRESSURE_AIR_FLOW:
            pressure->setText("~");
            break;
        case PRESSURE_INFLATE:
            pressure->setText("*");
            break;
        case PRESSURE_VACUUM:
            pressure->setText(QString::asprintf("%d", -int(s.PressionIntensity)));
            break;
        case PRESSURE_NONE:
            pressure->setText("-");
            break;
        default:
            break;
        }
    }
}

// ---- panel ----

EmulsionStep emulsionadvancedsettings::editedStep() const
{
    // Precondition: editStepString is 0 or more; every caller checks it first.
    return actual->getEmulsionSteps(uint8_t(editStepString));
}

void emulsionadvancedsettings::writeEditedStep(const EmulsionStep &s)
{
    // All five fields are written, so a caller reads the whole step, changes one field and passes
    // the step back.
    actual->setEmulsionSteps(s.Pause, s.CutSpeed, s.ImmersionSpeed, s.PressionType, s.PressionIntensity,
                             uint8_t(editStepString));
}

void emulsionadvancedsettings::counterFromStep(const EmulsionStep &s)
{
    // Air flow 4 gives 14, inflate 6 gives 6, vacuum 3 gives -3 and none gives 0; an unknown type
    // keeps the counter.
    millingPressionIntensity = pressionCounterOf(s, millingPressionIntensity);
}

void emulsionadvancedsettings::settingvalueshow_clicked()
{
    // 1. the step from the name of the touched widget
    const QString name = sender() ? sender()->objectName() : QString();
    // E.g. "step_3_wait" gives index 2. A name matching no step keeps the earlier choice; with no
    // earlier choice nothing opens.
    for (int step = 1; step <= 8; ++step)
        if (name.startsWith(QStringLiteral("step_%1").arg(step), Qt::CaseInsensitive))
            editStepString = step - 1;
    if (editStepString < 0)
        return;

    // 2.-4.
    counterFromStep(editedStep());
    showPanel();

    // 5. a down stroke is not edited while the record repeats its cycles
    if (actual->getExtraEmulsionStep() == 0 || editStepString % 2 == 0) {
        ui->label_26->show();
        ui->groupBox->show();
        updateSpeed();
        cut_speed_animation->start();
        aff_speed_animation->start();
    }
}

void emulsionadvancedsettings::showPanel()
{
    if (editStepString < 0)
        return;
    const EmulsionStep s = editedStep();
    ui->label_27->setText(rpmText(s.CutSpeed));
    ui->label_29->setText(s.ImmersionSpeed == 0 ? QStringLiteral("-") : QString::asprintf("%d", s.ImmersionSpeed));
    ui->label_28->setText(s.Pause == STEP_OFF ? QStringLiteral("0") : pauseToString(s.Pause));
    switch (s.PressionType) {
    case PRESSURE_AIR_FLOW:
        ui->label_34->setText(QString::asprintf("%d", s.PressionIntensity));
        ui->label_32->setPixmap(pression_air_flow);
        break;
    case PRESSURE_INFLATE:
        ui->label_34->setText(QString::asprintf("%d", s.PressionIntensity));
        ui->label_32->setPixmap(pression_inflate);
        break;
    case PRESSURE_VACUUM:
        ui->label_34->setText(QString::asprintf("%d", -int(s.PressionIntensity)));
        ui->label_32->setPixmap(pression_vacum);
        break;
    case PRESSURE_NONE:
        ui->label_34->setText("-");
        ui->label_32->setPixmap(pression_none);
        break;
    default:
        break;
    }

    // Even indices are up strokes (step 1 is index 0).
    const bool up = editStepString % 2 == 0;
    ui->go_up->setVisible(up);
    ui->go_down->setVisible(!up);
    // Mode 0 numbers each stroke, so index 2 reads 3. Other modes number up/down pairs, so indices
    // 1 and 2 both read 1 and index 3 reads 2.
    const int number = actual->getEmulsionWorkingMode() == 0 ? editStepString + 1 : (editStepString + 1) / 2;
    ui->label_35->setText(QString::number(number) + (up ? tr(" UP") : tr(" DOWN")));
}

void emulsionadvancedsettings::settingvaluehide_clicked()
{
    // A set cascadeClose closes the whole screen instead; because the end of the milling screen is
    // connected to this slot, it can close this screen too.
    if (cascadeClose) {
        close();
        return;
    }
    ui->label_26->hide();
    ui->groupBox->hide();
    setupstepvalue();
}

void emulsionadvancedsettings::updateSpeed()
{
    if (editStepString < 0)
        return;
    const EmulsionStep s = editedStep();
    if (s.CutSpeed != 0)
        cut_speed_animation->setSpeed(s.CutSpeed * 5 + 100);
    if (s.ImmersionSpeed != 0)
        aff_speed_animation->setSpeed(s.ImmersionSpeed * 5 + 100);
    showCounter();
}

// The counter in the panel: its intensity and the picture of its pressure.
void emulsionadvancedsettings::showCounter()
{
    const int c = millingPressionIntensity;
    ui->label_34->setText(QString::asprintf("%d", c));
    // A counter of 14 shows air flow 4; 1 to 10 show inflate with that number; a negative counter
    // shows vacuum with its minus; 0 shows a dash.
    if (c > 10) {
        ui->label_32->setPixmap(pression_air_flow);
        ui->label_34->setText(QString::asprintf("%d", c - 10));
    } else if (c >= 1) {
        ui->label_32->setPixmap(pression_inflate);
    } else if (c < 0) {
        ui->label_32->setPixmap(pression_vacum);
    } else {
        ui->label_34->setText("-");
        ui->label_32->setPixmap(pression_none);
    }
}

void emulsionadvancedsettings::applyCounter()
{
    EmulsionStep s = editedStep();
    const int c = millingPressionIntensity;
    // Counter to step: 14 gives air flow 4, 6 gives inflate 6, 0 gives no pressure and -10 gives
    // vacuum 10.
    if (c > 10) {
        s.PressionType = PRESSURE_AIR_FLOW;
        s.PressionIntensity = uint8_t(c - 10);
    } else if (c >= 1) {
        s.PressionType = PRESSURE_INFLATE;
        s.PressionIntensity = uint8_t(c);
    } else if (c == 0) {
        s.PressionType = PRESSURE_NONE;
        s.PressionIntensity = 0;
    } else {
        s.PressionType = PRESSURE_VACUUM;
        s.PressionIntensity = uint8_t(-c);
    }
    writeEditedStep(s);
    showCounter();
    // The first stroke carries the pressure of the milling phase.
    if (editStepString == 0) {
        actual->setMillingPressionType(s.PressionType);
        actual->setMillingPressionIntensity(s.PressionIntensity);
    }
}

// ---- panel buttons; none acts while no step is chosen ----

void emulsionadvancedsettings::on_pushButton_7_clicked()
{
    if (editStepString < 0)
        return;
    EmulsionStep s = editedStep();
    // Off steps and speeds already at cutspeed_max are left alone.
    if (s.Pause == STEP_OFF || s.CutSpeed >= cutspeed_max)
        return;
    ++s.CutSpeed;
    writeEditedStep(s);
    ui->label_27->setText(rpmText(s.CutSpeed));
    updateSpeed();
}

void emulsionadvancedsettings::on_pushButton_8_clicked()
{
    if (editStepString < 0)
        return;
    EmulsionStep s = editedStep();
    if (s.Pause == STEP_OFF || s.CutSpeed == 0)
        return;
    --s.CutSpeed;
    writeEditedStep(s);
    ui->label_27->setText(rpmText(s.CutSpeed));
    updateSpeed();
}

void emulsionadvancedsettings::on_pushButton_10_clicked()
{
    if (editStepString < 0)
        return;
    EmulsionStep s = editedStep();
    if (s.Pause == STEP_OFF)
        return;
    // Steps of 10 tenths while the pause is 99 or less, so it tops out at 109, which shows "10";
    // the label is set even when nothing changed.
    if (s.Pause <= 99) {
        s.Pause = uint8_t(s.Pause + 10);
        writeEditedStep(s);
    }
    ui->label_28->setText(pauseToString(s.Pause));
}

void emulsionadvancedsettings::on_pushButton_9_clicked()
{
    if (editStepString < 0)
        return;
    EmulsionStep s = editedStep();
    if (s.Pause == STEP_OFF)
        return;
    // Only from 10 up, so the pause never goes below 0; e.g. 15 goes to 5, which shows "0".
    if (s.Pause >= 10) {
        s.Pause = uint8_t(s.Pause - 10);
        writeEditedStep(s);
    }
    ui->label_28->setText(pauseToString(s.Pause));
}

void emulsionadvancedsettings::on_pushButton_12_clicked()
{
    if (editStepString < 0)
        return;
    EmulsionStep s = editedStep();
    // 1. a step that is off comes back with the pressure of the stroke before it
    if (s.Pause == STEP_OFF) {
        s.Pause = 0;
        // Index 0 takes the milling phase's pressure, which applyCounter keeps equal to step 0's
        // pressure.
        if (editStepString == 0) {
            s.PressionType = actual->getMillingPressionType();
            s.PressionIntensity = actual->getMillingPressionIntensity();
        } else {
            const EmulsionStep previous = actual->getEmulsionSteps(uint8_t(editStepString - 1));
            s.PressionType = previous.PressionType;
            s.PressionIntensity = previous.PressionIntensity;
        }
        writeEditedStep(s);
        counterFromStep(s);
        ui->label_28->setText(QString::asprintf("%d", s.Pause));
        updateSpeed();
    }
    // 2.
    if (s.ImmersionSpeed <= 7) {
        ++s.ImmersionSpeed;
        writeEditedStep(s);
        ui->label_29->setText(QString::asprintf("%d", s.ImmersionSpeed));
        updateSpeed();
    }
}

void emulsionadvancedsettings::on_pushButton_11_clicked()
{
    if (editStepString < 0)
        return;
    EmulsionStep s = editedStep();
    if (s.Pause == STEP_OFF)
        return;
    // 1. an up stroke keeps at least speed 1; a down stroke may reach 0
    const int minimum = editStepString % 2 == 0 ? 1 : 0;
    if (s.ImmersionSpeed > minimum) {
        --s.ImmersionSpeed;
        writeEditedStep(s);
        ui->label_29->setText(s.ImmersionSpeed == 0 ? QStringLiteral("-") : QString::asprintf("%d", s.ImmersionSpeed));
    }
    // 2. a stroke without speed is switched off
    if (s.ImmersionSpeed == 0) {
        s = {STEP_OFF, 1, 0, PRESSURE_NONE, 0};
        writeEditedStep(s);
        // The counter is reloaded from the step just written.
        counterFromStep(s);
        ui->label_28->setText("0");
    }
}

void emulsionadvancedsettings::on_pushButton_13_clicked()
{
    if (editStepString < 0 || editedStep().Pause == STEP_OFF || millingPressionIntensity > 19)
        return;
    // Steps of 10 while the counter is 19 or less: none (0) goes to inflate 10, inflate 10 goes to
    // air flow 10, and vacuum 5 (-5) goes to inflate 5.
    millingPressionIntensity += 10;
    applyCounter();
}

void emulsionadvancedsettings::on_pushButton_14_clicked()
{
    if (editStepString < 0 || editedStep().Pause == STEP_OFF || millingPressionIntensity < 1)
        return;
    // Steps of 10 while the counter is 1 or more: air flow 10 (20) goes to inflate 10, inflate 10
    // goes to none, and inflate 5 goes to vacuum 5.
    millingPressionIntensity -= 10;
    applyCounter();
}

// ---- reload, leave, milling settings ----

void emulsionadvancedsettings::on_pushButton_2_clicked()
{
    DisplayDialogMsg(actual->path.isEmpty() ? tr("Reload default configuration?") : tr("Reload recipe?"));
    // needLoad reads the answer from SubWindowReturnStatus as soon as DisplayDialogMsg returns.
    needLoad();
}

void emulsionadvancedsettings::needLoad()
{
    // A yes reloads the record and redraws the table; the flag is cleared either way, so an old
    // yes cannot trigger a later reload.
    if (SubWindowReturnStatus) {
        actual->Load("");
        settingvaluehide_clicked();
    }
    SubWindowReturnStatus = false;
}

void emulsionadvancedsettings::on_pushButton_3_clicked()
{
    close();
}

void emulsionadvancedsettings::on_pushButton_4_clicked()
{
    // The milling screen is a separate window that deletes itself on close. Its destruction calls
    // settingvaluehide_clicked, which redraws the table, or closes this screen if cascadeClose is
    // set by then.
    auto *milling = new speedadvancedsettings(nullptr);
    milling->setAttribute(Qt::WA_DeleteOnClose);
    milling->show();
    cascadeClose = false;
    connect(milling, &QObject::destroyed, this, &emulsionadvancedsettings::settingvaluehide_clicked);
}

// ---- texts and fonts ----

void emulsionadvancedsettings::changeFont()
{
    running::setFontSize(13, {ui->label_12, ui->label_11, ui->label_14});
}

void emulsionadvancedsettings::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        qDebug() << "  <<< emulsionadvancedsettings CHANGE EVENT >>> ";
        ui->retranslateUi(this);
        // The texts the screen computes come back over the design texts.
        showFunction();
        showHeader();
        setupstepvalue();
        showPanel();
        updateSpeed();
        changeFont();
    }
    QWidget::changeEvent(event);
}
