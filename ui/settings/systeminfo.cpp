/*
 * Fills four caption lines from getSwVersion, getFwVersion, getFwFrequency and getSerialNumber at
 * construction and again on each language change, so the values are read only at those moments.
 * The serial-number handler counts presses in consecutiveClick and opens the keyboard with the
 * stored number already filled in. An entry is saved only if both keyboardStatus and
 * acceptableSerial accept it, and the caption is then read back from getSerialNumber in every
 * case. The counters button opens a separate top-level window that deletes itself when closed.
 */
#include "systeminfo.h"
#include "ui_systeminfo.h"

#include "displaykeyboard.h"
#include "moreinfo.h"
#include "translator.h"
#include "utils.h"
#include "vars.h"

#include <QDebug>
#include <QEvent>

namespace
{
// A serial number is stored only as a non-empty line of printable text: an empty
// file reads back as the built-in number, and a line break would cut it.
bool acceptableSerial(const QString &text)
{
    if (text.isEmpty())
        return false;
    // Other_Control is the Unicode Cc category, which includes tab, carriage return and line feed,
    // so any one of them refuses the whole text.
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            return false;
    return true;
}
} // namespace

SystemInfo::SystemInfo(QWidget *parent) : QWidget(parent), ui(new Ui::SystemInfo)
{
    ui->setupUi(this);
    showValues();
    // The static_casts give the initializer list a single element type, so all seven widgets can
    // go through changeColor in one loop.
    for (QWidget *w : {static_cast<QWidget *>(ui->label_freq), static_cast<QWidget *>(ui->label_fw),
                       static_cast<QWidget *>(ui->label_serial_number), static_cast<QWidget *>(ui->label_sw),
                       static_cast<QWidget *>(ui->page_title), static_cast<QWidget *>(ui->pushButton_5),
                       static_cast<QWidget *>(ui->pushButton_6)})
        changeColor(w);
    changeFont();
}

SystemInfo::~SystemInfo()
{
    delete ui;
}

void SystemInfo::showValues()
{
    ui->label_sw->setText(tr("SoftwareVersion: ") + QString::fromStdString(getSwVersion()));
    ui->label_fw->setText(tr("Firmware Version: ") + QString::fromStdString(getFwVersion()));
    ui->label_freq->setText(tr("Frequency: ") + QString::fromStdString(getFwFrequency()));
    ui->label_serial_number->setText(tr("Serial Number: ") + QString::fromStdString(getSerialNumber()));
}

void SystemInfo::changeFont()
{
    QFont f = transLanguage->fontToApp;
    f.setPointSize(20);
    ui->page_title->setFont(f);
    f.setPointSize(13);
    for (QLabel *l : {ui->label_freq, ui->label_fw, static_cast<QLabel *>(ui->label_serial_number), ui->label_sw})
        l->setFont(f);
    f.setPointSize(25);
    ui->pushButton_6->setFont(f);
}

void SystemInfo::changeEvent(QEvent *e)
{
    // retranslateUi rewrites the captions with the form's bare texts, so showValues must run after
    // it to put the values back.
    if (e->type() == QEvent::LanguageChange) {
        qDebug() << "  <<< SystemInfo CHANGE EVENT >>> ";
        qDebug() << " !! Vado a lanciare il reTranslate della SystemInfo !!! ";
        ui->retranslateUi(this);
        qDebug() << "vado ad applicare il font  : " << transLanguage->fontToApp.family() << "  ai singoli elementi";
        changeFont();
        showValues();
        qDebug() << " !! retranslate eseguita della SystemInfo !!! ";
    }
    QWidget::changeEvent(e);
}

void SystemInfo::on_pushButton_5_clicked()
{
    close();
}

void SystemInfo::on_pushButton_6_clicked()
{
    MoreInfo *counters = new MoreInfo(nullptr);
    counters->setAttribute(Qt::WA_DeleteOnClose);
    counters->show();
}

// Builder mode: every fourth press enters a new serial number. A cancelled or
// unusable entry keeps the old number; a number that cannot be stored is
// reported and kept out of use.
void SystemInfo::on_label_serial_number_clicked()
{
    // Presses 1 to 3 only count; the fourth opens the keyboard and sets the count back to 0, so
    // the eighth press opens it again.
    ++consecutiveClick;
    if (consecutiveClick <= 3 || !costructorEnable)
        return;
    const QString entered = QString::fromStdString(openDisplayKey(QString::fromStdString(getSerialNumber())));
    consecutiveClick = 0;
    if (keyboardStatus == KEYBOARD_OK && acceptableSerial(entered)) {
        if (!saveSerialNumber(entered.toStdString())) {
            qDebug() << "SystemInfo : numero di serie non salvato";
            DisplayError(tr("Serial number not saved."), "", true, true, false);
        }
    }
    // The caption is read back rather than taken from the entry, so after a failed save it still
    // shows the number in use.
    ui->label_serial_number->setText(tr("Serial Number: ") + QString::fromStdString(getSerialNumber()));
}
