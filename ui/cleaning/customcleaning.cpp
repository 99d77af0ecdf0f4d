/*
 * Automatic cleaning set-up. The constructor hides the programme buttons and names, loads the
 * cycle time table, blocks remote recipes until the window is destroyed, and selects programme 1
 * (cleaning type 0, immersion 1), which fills in the names and the duration. START clears errors,
 * runs the start checks, fixes the programme code and its seconds, queues the programme and shows
 * a wait overlay. When that overlay is destroyed, waitResponseCmdEnd opens the run screen only if
 * setCustomClean is 1.
 */
#include "customcleaning.h"
#include "ui_customcleaning.h"

#include "commandqueue.h"
#include "customcleaningrunning.h"
#include "jobstart.h"
#include "protocolconversion.h"
#include "running.h"
#include "translator.h"
#include "utils.h"
#include "vars.h"
#include "waitresponsecmd.h"

#include <QDebug>
#include <QEvent>

CustomCleaning::CustomCleaning(QWidget *parent)
    : QWidget(parent), ui(new Ui::CustomCleaning), executionTimeCicle(CleaningTimeTable::builtIn())
{
    ui->setupUi(this);
    for (QWidget *w :
         std::initializer_list<QWidget *>{ui->air_press, ui->program_type_1, ui->program_type_2, ui->program_type_3,
                                          ui->program_type_4, ui->label_12, ui->label_13})
        w->hide();

    translateProgramNames();
    // load replaces the built-in times the member was initialised with, so the table holds values
    // even before this line.
    executionTimeCicle = CleaningTimeTable::load();
    canStartRemoteRecipe = false;

    for (QWidget *w : std::initializer_list<QWidget *>{ui->program_type_1, ui->program_type_2, ui->program_type_3,
                                                       ui->program_type_4, ui->label_12, ui->label_13, ui->glass_top,
                                                       ui->return_home, ui->start_work, ui->glass_body, ui->title})
        changeColor(w);
    changeFont();
    on_program_type_1_clicked();
    PressionType = 127;
}

CustomCleaning::~CustomCleaning()
{
    canStartRemoteRecipe = true;
    // Unregisters label_12, which showProgramNames registered, before the labels are deleted with
    // the ui.
    removeRollingObject(ui->label_12);
    delete ui;
}

int CustomCleaning::programSeconds(bool bigGlass) const
{
    // Seconds are the cycle count times the per-cycle time from the table entry for type,
    // immersion and glass size, truncated: 1 cycle at 37.5 s gives 37.
    const int index = CleaningTimeTable::index(cut_speed, aff_speed, bigGlass);
    return int(float(activeEmulsionStep) * executionTimeCicle[size_t(index)]);
}

void CustomCleaning::updateWorkingTime()
{
    ui->label_14->setText(QString::number(programSeconds(glassBigPresence)));
}

void CustomCleaning::translateProgramNames()
{
    // aff_speed indexes the six immersion names (0 to 5) and cut_speed the three cleaning types (0
    // to 2); the programme buttons use only types 0 and 2 and immersions 1 and 4.
    listNameImmersion = {tr("MOLTO VELOCE"), tr("VELOCE"),   tr("LEGGERA"),
                         tr("MEDIA"),        tr("PROFONDA"), tr("MOLTO PROFONDA")};
    listNameSpeed = {tr("PULIZIA LAME"), tr("PULIZIA ALBERO"), tr("PULIZIA LAME + ALBERO")};
}

void CustomCleaning::showProgramNames()
{
    ui->label_13->setText("(" + listNameImmersion[size_t(aff_speed)] + ")");
    ui->label_12->setText(listNameSpeed[size_t(cut_speed)]);
    // Removed before being added again, so repeated selections do not register the label twice.
    removeRollingObject(ui->label_12);
    addRollingObject(ui->label_12, 16);
}

void CustomCleaning::selectProgram(int cleaningType, int immersion, QWidget *button)
{
    cut_speed = cleaningType;
    aff_speed = immersion;
    showProgramNames();
    updateWorkingTime();
    for (QWidget *b : {ui->program_type_1, ui->program_type_2, ui->program_type_3, ui->program_type_4})
        markSelected(b, false);
    markSelected(button, true);
}

void CustomCleaning::on_program_type_1_clicked()
{
    selectProgram(0, 1, ui->program_type_1);
}

void CustomCleaning::on_program_type_2_clicked()
{
    selectProgram(2, 1, ui->program_type_2);
}

void CustomCleaning::on_program_type_3_clicked()
{
    selectProgram(0, 4, ui->program_type_3);
}

void CustomCleaning::on_program_type_4_clicked()
{
    selectProgram(2, 4, ui->program_type_4);
}

void CustomCleaning::on_start_work_clicked()
{
    if (ErrorWindowFlag)
        ErrorWindowFlag = false;
    reset_errori();
    if (!jobStartChecks(JobScreen::Cleaning, &filterNotifciation, PressionType))
        return;

    // The programme is fixed here, with the glass the controller reports now.
    const bool bigGlass = glassBigPresence;
    // Kept in members because the run screen is opened later, from waitResponseCmdEnd; reading the
    // glass once keeps the code and the seconds consistent.
    sentProgram = CleaningTimeTable::code(cut_speed, aff_speed, bigGlass, PressionType);
    sentSeconds = programSeconds(bigGlass);

    WaitResponseCmd *wait = new WaitResponseCmd(nullptr, true);
    actualPression = PressionType; // recorded with a controller error during the cleaning
    // Queued with its answer awaited, unlike the purge.
    queueCommand(CMD_CUSTOM_CLEAN, {sentProgram}, true);
    wait->setDisplayText("");
    wait->setAttribute(Qt::WA_DeleteOnClose);
    wait->show();
    connect(wait, &QObject::destroyed, this, &CustomCleaning::waitResponseCmdEnd);
}

void CustomCleaning::waitResponseCmdEnd()
{
    // A programme the controller refused or never answered is not followed.
    if (setCustomClean != 1) {
        showStartRefused(metaObject()->className());
        return;
    }
    // The cycle just sent is the first, so the run screen gets activeEmulsionStep - 1 further
    // cycles: 0 with the default of 1.
    auto *run = new CustomCleaningRunning(nullptr, activeEmulsionStep - 1, sentSeconds, sentProgram,
                                          listNameSpeed[size_t(cut_speed)], ui->label_13->text());
    run->setAttribute(Qt::WA_DeleteOnClose);
    run->show();
}

void CustomCleaning::on_return_home_clicked()
{
    close();
}

void CustomCleaning::changeFont()
{
    running::setFontSize(14, {ui->title});
    running::setFontSize(16, {ui->return_home});
    running::setFontSize(25, {ui->label_14});
    running::setFontSize(13, {ui->label_12, ui->label_13});
    running::setFontSize(30, {ui->start_work});
}

void CustomCleaning::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        qDebug() << "  <<< CustomCleaning CHANGE EVENT >>> ";
        qDebug() << " !! Vado a lanciare il reTranslate della CustomCleaning !!! ";
        ui->retranslateUi(this);
        // The duration and the programme names stay as the screen computed them.
        translateProgramNames();
        showProgramNames();
        updateWorkingTime();
        qDebug() << "vado ad applicare il font  : " << transLanguage->fontToApp.family() << "  ai singoli elementi";
        changeFont();
        qDebug() << " !! retranslate eseguita della CustomCleaning !!! ";
    }
    QWidget::changeEvent(event);
}
