/*
 * Shows the air filter hours from machineLife's filter counter and records a new filter. When
 * opened from the home reminder, NEW sets the global changefilter, shows a modal message and
 * closes. When opened from the settings menu, NEW resets the counter, saves and redraws at once.
 * `closing` ignores further taps once a close is under way.
 */
#include "filterchange.h"
#include "ui_filterchange.h"

#include "translator.h"
#include "utils.h"
#include "vars.h"
#include "workingtimer.h"

#include <QDebug>
#include <QEvent>

FilterChange::FilterChange(QWidget *parent, bool fromSettings)
    : QWidget(parent), ui(new Ui::FilterChange), fromSettingsMenu(fromSettings)
{
    ui->setupUi(this);
    // The designed texts are kept so that each redraw appends the figures to them, not to earlier
    // figures.
    origString1 = ui->label_working_hour->text();
    origString2 = ui->label_remaning_hour->text();
    showFigures();
    changeFont();
}

FilterChange::~FilterChange()
{
    delete ui;
}

void FilterChange::showFigures()
{
    const unsigned long long f = machineLife->getFilter();
    const unsigned long long used = f / 60;
    // The counter is divided down to minutes against a limit of 6000. For example, 7200 gives 120
    // used and 5880 left. From 360000 on, the remainder is pinned at zero instead of wrapping the
    // unsigned subtraction.
    const unsigned long long remaining = f > 359999 ? 0 : 6000 - used;
    ui->label_working_hour->setText(origString1 + " " + timeToString(used) + " [h:mm]");
    ui->label_remaning_hour->setText(origString2 + " " + timeToString(remaining) + " [h:mm]");
}

void FilterChange::changeFont()
{
    QFont f = transLanguage->fontToApp;
    f.setBold(true);
    ui->page_title->setFont(f);
    ui->label_working_hour->setFont(f);
    ui->label_remaning_hour->setFont(f);
    ui->pushButton_6->setFont(f);
    ui->pushButton_5->setFont(f);
}

void FilterChange::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        qDebug() << "  <<< FilterChange CHANGE EVENT >>> ";
        qDebug() << " !! Vado a lanciare il reTranslate della FilterChange !!! ";
        ui->retranslateUi(this);
        qDebug() << "vado ad applicare il font  : " << transLanguage->fontToApp.family() << "  ai singoli elementi";
        changeFont();
        qDebug() << " !! retranslate eseguita della FilterChange !!! ";
    }
    QWidget::changeEvent(event);
}

// NEW
void FilterChange::on_pushButton_6_clicked()
{
    if (closing)
        return;
    changefilter = true;
    if (!fromSettingsMenu) {
        // The message is modal: a second tap meanwhile must not close us twice.
        closing = true;
        DisplayDialogMsg(tr("CAMBIARE IL FILTRO !!"), 0, true, "", "", "");
        close();
        return;
    }
    machineLife->resetFilterTime();
    machineLife->save();
    showFigures();
}

// back arrow
void FilterChange::on_pushButton_5_clicked()
{
    if (closing)
        return;
    closing = true;
    changefilter = false;
    close();
}
