/*
 * Shows the machine's life counters, which machineLife returns as one flat list of strings in
 * name/value pairs, seven pairs at a time. idxList is the first pair on screen, and populateList
 * fills the seven fixed label pairs from it; the arrows move idxList by one pair. When
 * serviceEnable is set at construction, the name labels call resetCounter. It turns the clicked
 * label back into a list row, asks for confirmation, resets through machineLife and reads the
 * whole list again. A language change refreshes only the names and keeps the values as they were
 * read.
 */
#include "moreinfo.h"
#include "ui_moreinfo.h"

#include "translator.h"
#include "utils.h"
#include "vars.h"
#include "workingtimer.h"

#include <QDebug>
#include <QEvent>

namespace
{
// Rows of the full (service) list whose counters service mode may reset: blade
// motor, tree motor, pump and the two revision countdowns.
bool serviceMayReset(int row)
{
    // Rows are positions in the pair list (idxList plus the screen row), not screen slots: row 4
    // is listInfo[8] and listInfo[9].
    return row == 0 || row == 4 || row == 5 || row == 15 || row == 16;
}
} // namespace

MoreInfo::MoreInfo(QWidget *parent) : QWidget(parent), ui(new Ui::MoreInfo)
{
    ui->setupUi(this);
    // Names sit at even indexes and each value at the next odd one; a trailing unpaired entry is
    // never shown, since populateList counts size / 2 rows.
    listInfo = machineLife->getListInfo();
    // Checked once here, so the click links exist only if service access was on when the screen
    // was built.
    if (serviceEnable) {
        for (ClickableLabel *name :
             {ui->label_1, ui->label_2, ui->label_3, ui->label_4, ui->label_5, ui->label_6, ui->label_7})
            connect(name, &ClickableLabel::clicked, this, &MoreInfo::resetCounter);
    }
    populateList();
    for (QWidget *w : findChildren<QWidget *>())
        changeColor(w);
    changeFont();
}

MoreInfo::~MoreInfo()
{
    delete ui;
}

void MoreInfo::populateList()
{
    // The two arrays are in screen order: names[s] and values[s] always form one row.
    QLabel *names[ROWS] = {ui->label_1, ui->label_2, ui->label_3, ui->label_4, ui->label_5, ui->label_6, ui->label_7};
    QLabel *values[ROWS] = {ui->label_1_1, ui->label_2_1, ui->label_3_1, ui->label_4_1,
                            ui->label_5_1, ui->label_6_1, ui->label_7_1};
    // Clearing first leaves slots past the list's end blank: with five pairs, slots 6 and 7 stay
    // empty.
    for (int s = 0; s < ROWS; ++s) {
        names[s]->clear();
        values[s]->clear();
    }
    const int rows = int(listInfo.size() / 2);
    // r walks pairs from idxList and s walks screen slots, stopping at whichever ends first; with
    // 20 pairs and idxList 3, the slots show pairs 3 to 9.
    for (int r = idxList, s = 0; r < rows && s < ROWS; ++r, ++s) {
        names[s]->setText(QString::fromStdString(listInfo[size_t(2 * r)]));
        values[s]->setText(QString::fromStdString(listInfo[size_t(2 * r + 1)]));
    }
}

void MoreInfo::changeFont()
{
    // A copy, so the sizes set here do not change the shared application font.
    QFont f = transLanguage->fontToApp;
    f.setPointSize(20);
    ui->label->setFont(f);
    f.setPointSize(11);
    for (QLabel *l : findChildren<QLabel *>())
        if (l != ui->label)
            l->setFont(f);
}

void MoreInfo::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange) {
        qDebug() << "  <<< MoreInfo CHANGE EVENT >>> ";
        qDebug() << " !! Vado a lanciare il reTranslate della MoreInfo !!! ";
        ui->retranslateUi(this);
        qDebug() << "vado ad applicare il font  : " << transLanguage->fontToApp.family() << "  ai singoli elementi";
        changeFont();
        // The names in the new language at once; the values stay the snapshot.
        const std::vector<std::string> names = machineLife->getListInfo();
        // Stepping by two touches only the names, and the bound on both sizes keeps a shorter
        // fresh list from being read past its end.
        for (size_t i = 0; i < listInfo.size() && i < names.size(); i += 2)
            listInfo[i] = names[i];
        populateList();
        qDebug() << " !! retranslate eseguita della MoreInfo !!! ";
    }
    QWidget::changeEvent(e);
}

void MoreInfo::on_up_arrow_clicked()
{
    // Keeps idxList at zero or above.
    if (idxList >= 1) {
        --idxList;
        populateList();
    }
}

void MoreInfo::on_down_arrow_clicked()
{
    const int rows = int(listInfo.size() / 2);
    // With 20 pairs the last start is 13, showing pairs 13 to 19; with fewer than seven pairs the
    // limit is negative and the list never scrolls.
    if (idxList < rows - ROWS) {
        ++idxList;
        populateList();
    }
}

void MoreInfo::on_close_button_clicked()
{
    close();
}

void MoreInfo::resetCounter()
{
    // Only the seven name labels are connected, so the prefix match gives label_1 to label_7
    // screen rows 0 to 6; a call with no known sender returns without action.
    const QString name = sender() ? sender()->objectName() : QString();
    int screenRow = -1;
    for (int s = 0; s < ROWS; ++s)
        if (name.startsWith(QStringLiteral("label_%1").arg(s + 1)))
            screenRow = s;
    if (screenRow < 0)
        return;
    // Example: idxList 10 and the third label pressed give row 12.
    const int row = idxList + screenRow;
    // Builder mode may reset any row; service mode only the rows in serviceMayReset.
    if (!costructorEnable && !serviceMayReset(row))
        return;
    // The row's name ends in " : ": the colon stays on the line of the name's
    // last word when the question wraps.
    QString rowName = qobject_cast<QLabel *>(sender())->text();
    rowName.replace(QStringLiteral(" :"), QStringLiteral("\u00A0:"));
    // A refusal leaves the counter and the screen unchanged.
    if (!DisplayDialogMsg(tr("Si vuole resettare il contatore:") + "\n" + rowName))
        return;
    machineLife->resetCounter(uint8_t(row));
    // The whole list is read again so the reset counter shows its new value; idxList is kept, so
    // the view does not jump.
    listInfo = machineLife->getListInfo();
    populateList();
}

// The list to the stick; the message says whether the file was written whole.
void MoreInfo::on_info_save_clicked()
{
    // Without a mounted stick, only the message is shown and nothing is written.
    if (!usbMount) {
        DisplayError(tr("Restart Machine With Usb Device Mounted."), "", true, true, false);
        return;
    }
    if (machineLife->listInfoToCSV())
        DisplayError(tr("File Saved on Usb Device."), "", true, true, false);
    else
        DisplayError(tr("File not saved on Usb Device."), "", true, true, false);
}
