#include "dialog.h"

#include "targetroot.h"
#include "translator.h"
#include "ui_dialog.h"
#include "utils.h"
#include "vars.h"

#include <QDebug>
#include <QPixmap>

Dialog::Dialog(QWidget *parent) : QDialog(parent), ui(new Ui::Dialog)
{
    ui->setupUi(this);
    // A logo that is not a regular file is none (reading a FIFO would wait for ever).
    const QString logo = QStringLiteral("/home/root/logo.png");
    ui->label_2->setPixmap(isRegularStoreFile(logo) ? QPixmap(targetPath(logo)) : QPixmap());
    connect(&workingTimer, &QTimer::timeout, this, &Dialog::autoclose);
    // 3 s to the millisecond: a coarse timer may stretch the splash, and with it
    // the start-up, by up to 150 ms.
    workingTimer.setTimerType(Qt::PreciseTimer);
    workingTimer.start(3000);
    changeFont();
}

Dialog::~Dialog()
{
    delete ui;
}

void Dialog::autoclose()
{
    workingTimer.stop();
    close();
}

void Dialog::autoclose_stop()
{
    workingTimer.stop();
}

void Dialog::ext_close()
{
    close();
}

void Dialog::changeFont()
{
    ui->label_2->setFont(transLanguage->fontToApp);
}

void Dialog::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange) {
        qDebug() << "  <<< Dialog CHANGE EVENT >>> ";
        setWindowTitle(QCoreApplication::translate("Dialog", "Dialog"));
        changeFont();
        qDebug() << " !! retranslate eseguita della Dialog !!! ";
    }
    QWidget::changeEvent(e);
}
