/*
 * Language chooser dialog. reloadList reads the .qm files of the languages directory, and
 * populateList redraws four rows starting at idxList. Each row is named through FindIdioma and the
 * translator's language table, and the row that settings reports as stored is marked green. A tap
 * stores that row's file at once and redraws the list; two buttons move idxList by one row. The
 * save button loads the choice through the shared translator and falls back to the language in use
 * at open when loading fails.
 */
#include "languagelist.h"
#include "ui_languagelist.h"

#include "targetroot.h"
#include "translator.h"
#include "usersettings.h"
#include "utils.h"
#include "vars.h"

#include <QDebug>

namespace
{

const QString kWhite = QStringLiteral("background-color: rgb(255, 255, 255);");
const QString kGreen = QStringLiteral("background-color: rgb(88, 186, 72);");
const int kRows = 4;

} // namespace

LanguageList::LanguageList(QWidget *parent, bool firstStart) : QDialog(parent), ui(new Ui::LanguageList)
{
    ui->setupUi(this);
    // At first start only the save button's icon differs.
    if (firstStart)
        ui->pushButton_4->setIcon(QIcon(QStringLiteral(":/icon/save_3D_120.png")));

    directory = QDir(targetPath(QStringLiteral("/home/root/languages/")));
    reloadList();

    for (QWidget *w : std::initializer_list<QWidget *>{ui->step_1, ui->step_2, ui->step_3, ui->step_4, ui->page_title,
                                                       ui->pushButton_2, ui->pushButton_3, ui->pushButton_4})
        changeColor(w);

    // Leaving without a choice keeps the language in use; at first start nothing
    // is in use yet, so the stored one (English unless told otherwise) stays.
    languageAtOpen = exit_file_name_lang_global.isEmpty() ? settings->getLanguage() : exit_file_name_lang_global;
    // This runs after reloadList, so it overrides any row that populateList marked. Leaving
    // without a tap stores the language in use at open.
    exit_file_name = languageAtOpen;
}

LanguageList::~LanguageList()
{
    // Settings are saved however the dialog closes.
    settings->save();
    delete ui;
}

void LanguageList::reloadList()
{
    // Only files are listed, not directories; idxList pages through this list.
    language = directory.entryList(QStringList{QStringLiteral("*.qm")}, QDir::Files);
    populateList();
}

void LanguageList::populateList()
{
    qDebug().noquote() << "****** RIPOPOLO LISTA ******";
    ClickableLabel *rows[kRows] = {ui->step_1, ui->step_2, ui->step_3, ui->step_4};
    QString *fileNames[kRows] = {&step_1_filename, &step_2_filename, &step_3_filename, &step_4_filename};

    for (ClickableLabel *row : rows) {
        // Every row is disconnected first, because each redraw connects the shown rows again;
        // without this, one tap would run the handler once per redraw. Rows left unused stay
        // blank, hidden and unconnected.
        disconnect(row, &ClickableLabel::clicked, nullptr, nullptr);
        row->setText(QString());
        changeColorTo(row, kGreen, kWhite);
        row->hide();
    }
    ui->page_title->setFont(transLanguage->fontToApp);

    int r = 0;
    // For example, with 6 files and idxList 2 the rows show files 2 to 5; with 3 files the fourth
    // row stays hidden.
    for (int i = idxList; i < language.size() && r < kRows; ++i, ++r) {
        QString file = language.at(i);
        file.remove(QStringLiteral(".qm"));
        // The shown name starts as the full file name with .qm, which is the form the language
        // table stores. When the file is not listed, the row keeps that name and the Ubuntu
        // family.
        QString shown = language.at(i);
        QString family = QStringLiteral("Ubuntu");

        ClickableLabel *row = rows[r];
        *fileNames[r] = file;
        row->show();
        FindIdioma(&shown, &family);
        row->setFont(QFont(family));
        // Names come from a file on the device: never read as markup.
        row->setTextFormat(Qt::PlainText);
        row->setText(shown);
        // Marking the stored language also makes it the choice the save button will use.
        if (settings->checkLanguage(file)) {
            changeColorTo(row, kWhite, kGreen);
            exit_file_name = file;
        }
        qDebug().noquote() << QStringLiteral("POSIZIONE %1").arg(r + 1);
        qDebug().noquote() << "Text :" << shown << " e Font :" << family << "  CARICATI!!!";
        connect(row, &ClickableLabel::clicked, this, &LanguageList::settingvalueshow_clicked);
    }
}

bool LanguageList::FindIdioma(QString *file_qm, QString *font)
{
    const QString stars(38, QLatin1Char('*'));
    qDebug().noquote() << stars;
    qDebug().noquote() << " RICERCO IDIOMA DAL FILE QM  ";
    qDebug().noquote() << stars;
    qDebug().noquote() << "Leggo il file qm per cercare l'idioma";
    qDebug().noquote() << "file qm da trovare : " << *file_qm;
    bool found = false;
    for (const InfoLang &entry : transLanguage->Lingue) {
        qDebug().noquote() << "qm file : " << entry.qm_file;
        qDebug().noquote() << "idioma  : " << entry.idioma;
        if (entry.qm_file == *file_qm) {
            qDebug().noquote() << "Trovato!!!";
            *font = transLanguage->FindFont(*file_qm);
            *file_qm = entry.idioma;
            found = true;
            break;
        }
    }
    qDebug().noquote() << " >>>> RIERCA FINITA!!!! ";
    return found;
}

void LanguageList::settingvalueshow_clicked()
{
    QString name;
    // The row is identified by the prefix of its object name; an unmatched or missing sender gives
    // an empty name.
    const QString sender_name = sender() ? sender()->objectName() : QString();
    if (sender_name.startsWith(QStringLiteral("step_1"), Qt::CaseInsensitive))
        name = step_1_filename;
    else if (sender_name.startsWith(QStringLiteral("step_2"), Qt::CaseInsensitive))
        name = step_2_filename;
    else if (sender_name.startsWith(QStringLiteral("step_3"), Qt::CaseInsensitive))
        name = step_3_filename;
    else if (sender_name.startsWith(QStringLiteral("step_4"), Qt::CaseInsensitive))
        name = step_4_filename;

    exit_file_name = name;
    qDebug().noquote() << "CLICK LINGUA --> File name lang cliccato!! : " << exit_file_name;
    // The choice is stored at once, and the redraw moves the green mark to the tapped row.
    settings->setLanguage(exit_file_name);
    populateList();
}

void LanguageList::loadLanguage(const QString &name)
{
    transLanguage->LoadLanguage(name);
}

void LanguageList::on_pushButton_4_clicked()
{
    settings->setLanguage(exit_file_name);
    qDebug().noquote() << "vado a caricare la lingua, prima di chiudere la finestra di scelta lingua";
    loadLanguage(exit_file_name);
    // res is false when the translation did not load; the choice then reverts to the language at
    // open, unless it already is that language.
    if (!transLanguage->res && exit_file_name != languageAtOpen) {
        // The screens still show the language in use: store and publish that one.
        qDebug().noquote() << "lingua non caricata, resta : " << languageAtOpen;
        exit_file_name = languageAtOpen;
        settings->setLanguage(exit_file_name);
    }
    qDebug().noquote() << "chiudo la window lista lingue con lingua scelta : " << exit_file_name;
    qDebug().noquote() << "retraduzione della window languagelist";
    exit_file_name_lang_global = exit_file_name;
    ui->retranslateUi(this);
    ui->page_title->setFont(transLanguage->fontToApp);
    exit_file_name.clear();
    close();
}

void LanguageList::on_pushButton_2_clicked()
{
    // Scrolling stops once the last file sits in the fourth row: with 6 files idxList goes up to
    // 2, and with four files or fewer it never moves.
    if (idxList < language.size() - kRows) {
        ++idxList;
        populateList();
    }
}

void LanguageList::on_pushButton_3_clicked()
{
    if (idxList > 0) {
        --idxList;
        populateList();
    }
}
