/*
 * Summary screen for a finished cleaning programme. The constructor writes the seconds it is
 * given, and HOME on the icon or the title clears the errors and closes the screen. A language
 * change restores the seconds after retranslateUi has reset the form's texts.
 */
#include "cleaningsummary.h"
#include "ui_cleaningsummary.h"

#include "running.h"
#include "translator.h"
#include "vars.h"

#include <QDebug>
#include <QEvent>

CleaningSummary::CleaningSummary(QWidget *parent, int totalSeconds)
    : QWidget(parent), ui(new Ui::CleaningSummary), seconds(totalSeconds)
{
    ui->setupUi(this);
    connect(ui->home_title, &ClickableLabel::clicked, this, &CleaningSummary::homeClicked);
    connect(ui->home_button, &ClickableLabel::clicked, this, &CleaningSummary::homeClicked);
    // Whole seconds as a plain number, e.g. 187 shows as "187".
    ui->label_10->setText(QString::asprintf("%d", seconds));
    changeFont();
}

CleaningSummary::~CleaningSummary()
{
    delete ui;
}

void CleaningSummary::homeClicked()
{
    reset_errori();
    close();
}

void CleaningSummary::changeFont()
{
    running::setFontSize(20, {ui->title});
    running::setFontSize(14, {ui->home_title});
    running::setFontSize(40, {ui->label_15});
    running::setFontSize(22, {ui->label_14});
    running::setFontSize(13, {ui->label_11, ui->label_13, ui->label_10});
}

void CleaningSummary::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        qDebug() << "  <<< CleaningSummary CHANGE EVENT >>> ";
        qDebug() << " !! Vado a lanciare il reTranslate della CleaningSummary !!! ";
        ui->retranslateUi(this);
        ui->label_10->setText(QString::asprintf("%d", seconds)); // the time stays
        qDebug() << "vado ad applicare il font  : " << transLanguage->fontToApp.family() << "  ai singoli elementi";
        changeFont();
        qDebug() << " !! retranslate eseguita della CleaningSummary !!! ";
    }
    QWidget::changeEvent(event);
}
