/*
 * Confirmation dialog that closes itself. The constructor starts a 5 s timer whose timeout runs
 * exit. The label follows the shared application font at construction and on every language
 * change.
 */
#include "successdialog.h"

#include "translator.h"
#include "ui_successdialog.h"
#include "vars.h"

#include <QDebug>
#include <QTimer>

SuccessDialog::SuccessDialog(QWidget *parent) : QDialog(parent), ui(new Ui::SuccessDialog)
{
    ui->setupUi(this);
    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &SuccessDialog::exit);
    timer->start(5000);
    changeFont();
}

SuccessDialog::~SuccessDialog()
{
    delete ui;
}

void SuccessDialog::exit()
{
    // The timer repeats, so it is stopped before closing; otherwise it would fire again while the
    // dialog still exists.
    timer->stop();
    close();
}

void SuccessDialog::changeFont()
{
    ui->label_12->setFont(transLanguage->fontToApp);
}

void SuccessDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        qDebug() << "  <<< SuccessDialog CHANGE EVENT >>> ";
        ui->retranslateUi(this);
        changeFont();
        qDebug() << " !! retranslate eseguita della SuccessDialog !!! ";
    }
    QDialog::changeEvent(event);
}
