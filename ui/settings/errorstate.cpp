/*
 * Shows the error table as a snapshot. takeSnapshot copies names, totals and consecutive counts
 * from errorSystem into listInfo, three strings per code from 1 on. populateList fills six rows
 * starting at idxList, taking descriptions from ErrorDescription rather than the stored names. The
 * arrows move idxList one code at a time. A language change rebuilds the descriptions and rows,
 * and clearing the consecutive counts retakes the snapshot.
 */
#include "errorstate.h"
#include "ui_errorstate.h"

#include "errormanager.h"
#include "translator.h"
#include "utils.h"
#include "vars.h"

#include <QDebug>
#include <QEvent>

ErrorState::ErrorState(QWidget *parent) : QWidget(parent), ui(new Ui::ErrorState)
{
    ui->setupUi(this);
    qDebug() << "ERROR STATE -> Crezione istanza ErrorState";
    ErrorDescriptionTranslate();
    qDebug() << "ERROR STATE -> caricamento listInfo";
    takeSnapshot();
    qDebug() << "ERROR STATE -> caricamento listInfo Eseguita";
    populateList();
    ui->saveToCSV_2->setVisible(advancedUserEnabled);
    for (QWidget *w : findChildren<QWidget *>())
        changeColor(w);
    changeFont();
}

ErrorState::~ErrorState()
{
    delete ui;
}

void ErrorState::takeSnapshot()
{
    const std::vector<QString> names = errorSystem->getListError();
    const std::vector<unsigned int> totals = errorSystem->getErrorOccunrnce();
    const std::vector<unsigned short> consecutive = errorSystem->getActualError();
    listInfo.clear();
    // Code 0 is skipped, and the loop stops at the shortest table: with 10 names but 8 totals,
    // only codes 1 to 7 are kept.
    for (size_t code = 1; code < names.size() && code < totals.size() && code < consecutive.size(); ++code) {
        listInfo.push_back(names[code].toStdString());
        listInfo.push_back(std::to_string(totals[code]));
        listInfo.push_back(std::to_string(consecutive[code]));
    }
}

void ErrorState::populateList()
{
    qDebug() << "ERROR STATE -> Popolamento Lista";
    QLabel *names[ROWS] = {ui->label_1, ui->label_2, ui->label_3, ui->label_4, ui->label_5, ui->label_6};
    QLabel *actual[ROWS] = {ui->label_1_2, ui->label_2_2, ui->label_3_2, ui->label_4_2, ui->label_5_2, ui->label_6_2};
    QLabel *totals[ROWS] = {ui->label_1_1, ui->label_2_1, ui->label_3_1, ui->label_4_1, ui->label_5_1, ui->label_6_1};
    // Cleared first so that rows past the end of the list stay blank.
    for (int r = 0; r < ROWS; ++r) {
        names[r]->clear();
        actual[r]->clear();
        totals[r]->clear();
    }
    // idxList counts codes, each taking three strings. With idxList 2, first is 6, so row 0 shows
    // code 3.
    const size_t first = size_t(idxList) * 3;
    for (size_t i = first, r = 0; i + 2 < listInfo.size() && r < ROWS; i += 3, ++r) {
        // i/3+1 turns the position back into the code; for example, 6 becomes 3.
        const QString entry = ErrorDescription.value(int(i / 3 + 1));
        // Only the second line of the entry is shown; an entry with no newline gives an empty
        // text.
        const QString description = entry.split('\n').value(1);
        qDebug() << "ERROR STATE -> Descrizione Errore : " << entry;
        qDebug() << "ERROR STATE -> Descrizione Errore che verrà visualizzato : " << description;
        names[r]->setText(description);
        actual[r]->setText(QString::fromStdString(listInfo[i + 2]));
        totals[r]->setText(QString::fromStdString(listInfo[i + 1]));
    }
}

void ErrorState::changeFont()
{
    QFont f = transLanguage->fontToApp;
    f.setPointSize(11);
    for (QLabel *l : findChildren<QLabel *>())
        l->setFont(f);
    f.setPointSize(14);
    ui->saveToCSV->setFont(f);
    ui->saveToCSV_2->setFont(f);
}

void ErrorState::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange) {
        qDebug() << "  <<< ErrorState CHANGE EVENT >>> ";
        qDebug() << " !! Vado a lanciare il reTranslate della ErrorState !!! ";
        ui->retranslateUi(this);
        qDebug() << "vado ad applicare il font  : " << transLanguage->fontToApp.family() << "  ai singoli elementi";
        changeFont();
        // The rows in the new language at once.
        ErrorDescriptionTranslate();
        populateList();
        qDebug() << " !! retranslate eseguita della ErrorState !!! ";
    }
    QWidget::changeEvent(e);
}

void ErrorState::on_undo_clicked()
{
    close();
}

void ErrorState::on_up_arrow_clicked()
{
    if (idxList > 0) {
        --idxList;
        populateList();
    }
}

void ErrorState::on_down_arrow_clicked()
{
    const int codes = int(listInfo.size() / 3);
    // The last page shows the last six codes. With 20 codes idxList stops at 14; with six or fewer
    // it never moves.
    if (idxList < codes - ROWS) {
        ++idxList;
        populateList();
    }
}

// The totals and the error log to the stick; the message says whether the file
// was written whole.
void ErrorState::on_saveToCSV_clicked()
{
    if (!usbMount) {
        DisplayError(tr("Restart Machine With Usb Device Mounted."), "", true, true, false);
        return;
    }
    // The file is written from errorSystem's reloaded list, not from this screen's snapshot.
    errorSystem->loadListError();
    if (errorSystem->listErrorToCSV())
        DisplayError(tr("File Saved on Usb Device."), "", true, true, false);
    else
        DisplayError(tr("File not saved on Usb Device."), "", true, true, false);
}

void ErrorState::on_saveToCSV_2_clicked()
{
    errorSystem->resetConsecutiveError();
    // Retaken so the Act. column shows the cleared counts at once.
    takeSnapshot();
    populateList();
}
