/*
 * Lists the .gif files of the tutorial folder that match the search prefix into tutorial, and
 * shows a window of ROWS names starting at idxList. populateList rebuilds the rows and reconnects
 * their clicks, while showNames only rewrites their texts. pervTutorialClick holds the absolute
 * list index of the selected entry, and every rebuild resets it, so paging or searching drops the
 * selection. Scrolling is removed before each rebuild, selection change or retranslation, and is
 * put back only on the selected row.
 */
#include "tutoriallist.h"
#include "ui_tutoriallist.h"

#include "displaykeyboard.h"
#include "targetroot.h"
#include "translator.h"
#include "tutorial.h"
#include "utils.h"
#include "vars.h"

#include <QDebug>
#include <QEvent>

TutorialList::TutorialList(QWidget *parent) : QWidget(parent), ui(new Ui::TutorialList)
{
    qDebug() << "TUTORIALS -> creazione widget";
    ui->setupUi(this);

    // The form's overlay is never used: out of sight.
    ui->label_26->raise();
    ui->groupBox->raise();
    ui->label_26->setGeometry(0, 0, 480, 272);
    // Moving the box up by 272 px, the full screen height, puts it wholly above the visible area.
    ui->groupBox->move(ui->groupBox->x(), ui->groupBox->y() - 272);
    ui->label_26->hide();
    ui->groupBox->hide();
    connect(ui->label_26, &ClickableLabel::clicked, this, &TutorialList::settingvaluehide_clicked);
    resize(480, 272);

    // The folder is fixed here: a later language change retranslates the screen but keeps listing
    // this folder.
    directory.setPath(targetPath(Tutorial::folder()));
    qDebug() << "TUTORIALS -> percorso di ricerca files : " << directory.path();
    reloadList();

    for (QWidget *w :
         {static_cast<QWidget *>(ui->step_1), static_cast<QWidget *>(ui->step_2), static_cast<QWidget *>(ui->step_3),
          static_cast<QWidget *>(ui->step_4), static_cast<QWidget *>(ui->page_title),
          static_cast<QWidget *>(ui->pushButton_2), static_cast<QWidget *>(ui->pushButton_3),
          static_cast<QWidget *>(ui->pushButton_4), static_cast<QWidget *>(ui->pushButton_8),
          static_cast<QWidget *>(ui->label_26), static_cast<QWidget *>(ui->pushButton_5)})
        changeColor(w);
    changeFont();
}

TutorialList::~TutorialList()
{
    stopScrolling();
    // reloadList fills the keyboard prompts only when they are empty, so clearing them lets the
    // next list refill them.
    promptListKeyboard.clear();
    delete ui;
}

QString TutorialList::displayName(const QString &file)
{
    // Every ".gif" is removed, and case must match: "Intro.GIF" keeps its extension.
    return QString(file).remove(QStringLiteral(".gif"));
}

void TutorialList::stopScrolling()
{
    for (QLabel *row : {ui->step_1, ui->step_2, ui->step_3, ui->step_4})
        removeRollingObject(row);
}

void TutorialList::reloadList()
{
    qDebug() << "TUTORIALS -> ricaricamento elementi in directory per metterli in lista";
    const QString pattern = tutorialSearchStr + QStringLiteral("*.gif");
    qDebug() << "TUTORIALS -> ricerca di elementi : " << pattern;
    tutorial = directory.entryList(QStringList() << pattern, QDir::Files, QDir::Name | QDir::IgnoreCase);
    // The prompts are filled once, so later searches leave them as the first listing made them.
    if (promptListKeyboard.empty())
        for (const QString &file : tutorial)
            promptListKeyboard.push_back(displayName(file).toStdString());
    populateList();
}

void TutorialList::populateList()
{
    ClickableLabel *rows[ROWS] = {ui->step_1, ui->step_2, ui->step_3, ui->step_4};
    for (ClickableLabel *row : rows) {
        // Every clicked connection is dropped first, so a row that is shown again does not call
        // settingvalueshow_clicked twice.
        disconnect(row, &ClickableLabel::clicked, nullptr, nullptr);
        row->clear();
        row->hide();
        removeRollingObject(row);
    }
    pervTutorialClick = -1;
    // Rows past the end stay hidden: with three names, step_4 is left empty and hidden.
    for (int k = 0; k < ROWS && idxList + k < tutorial.size(); ++k) {
        rows[k]->show();
        rows[k]->setText(displayName(tutorial.at(idxList + k)));
        connect(rows[k], &ClickableLabel::clicked, this, &TutorialList::settingvalueshow_clicked);
    }
}

void TutorialList::showNames()
{
    ClickableLabel *rows[ROWS] = {ui->step_1, ui->step_2, ui->step_3, ui->step_4};
    for (int k = 0; k < ROWS; ++k)
        if (idxList + k < tutorial.size())
            rows[k]->setText(displayName(tutorial.at(idxList + k)));
}

// The application font as it is (13 pt).
void TutorialList::changeFont()
{
    const QFont &f = transLanguage->fontToApp;
    for (QLabel *l :
         {static_cast<QLabel *>(ui->page_title), static_cast<QLabel *>(ui->step_1), static_cast<QLabel *>(ui->step_2),
          static_cast<QLabel *>(ui->step_3), static_cast<QLabel *>(ui->step_4)})
        l->setFont(f);
}

void TutorialList::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange) {
        qDebug() << "  <<< TutorialList CHANGE EVENT >>> ";
        qDebug() << " !! Vado a lanciare il reTranslate della TutorialList !!! ";
        stopScrolling();
        ui->retranslateUi(this);
        qDebug() << "vado ad applicare il font  : " << transLanguage->fontToApp.family() << "  ai singoli elementi";
        changeFont();
        showNames(); // the rows keep their names and the selection
        // The selection is an absolute index: with idxList 2 and entry 4 selected, step_3 scrolls
        // again.
        if (pervTutorialClick >= idxList && pervTutorialClick < idxList + ROWS) {
            ClickableLabel *rows[ROWS] = {ui->step_1, ui->step_2, ui->step_3, ui->step_4};
            addRollingObject(rows[pervTutorialClick - idxList], 25);
        }
        qDebug() << " !! retranslate eseguita della TutorialList !!! ";
    }
    QWidget::changeEvent(e);
}

void TutorialList::settingvalueshow_clicked()
{
    // The row comes from the sender's object name: "step_3" gives row 2 and index idxList + 2. A
    // sender with no such name is ignored.
    const QString name = sender() ? sender()->objectName() : QString();
    int row = -1;
    for (int k = 0; k < ROWS; ++k)
        if (name.startsWith(QStringLiteral("step_%1").arg(k + 1), Qt::CaseInsensitive))
            row = k;
    if (row < 0 || idxList + row >= tutorial.size())
        return;
    const int index = idxList + row;
    if (pervTutorialClick != -1 && pervTutorialClick == index) {
        // Played under the name it was listed with.
        const QString file = tutorial.at(index);
        qDebug() << "tutorial list : carico il tutorial con il file : " << file;
        // The player is a top-level window that deletes itself on close; the list and its
        // selection stay as they are beneath it.
        Tutorial *player = new Tutorial(nullptr, file);
        player->setAttribute(Qt::WA_DeleteOnClose);
        player->show();
        return;
    }
    pervTutorialClick = index;
    stopScrolling();
    showNames();
    addRollingObject(qobject_cast<QLabel *>(sender()), 25);
}

void TutorialList::settingvaluehide_clicked()
{
    ui->label_26->hide();
    ui->groupBox->hide();
}

void TutorialList::on_pushButton_5_clicked() {}

void TutorialList::on_pushButton_6_clicked() {}

void TutorialList::on_pushButton_7_clicked() {}

// back
void TutorialList::on_pushButton_4_clicked()
{
    close();
}

// up
void TutorialList::on_pushButton_3_clicked()
{
    if (idxList >= 1) {
        --idxList;
        populateList();
    }
}

// down
void TutorialList::on_pushButton_2_clicked()
{
    // With 6 names idxList stops at 2, showing names 3 to 6. With fewer than ROWS names the limit
    // is negative and the list never moves.
    if (idxList < tutorial.size() - ROWS) {
        ++idxList;
        populateList();
    }
}

// search: the names that begin with the typed text, from the top of the list
void TutorialList::on_pushButton_8_clicked()
{
    const std::string typed = openDisplayKey(tutorialSearchStr);
    qDebug() << "TUTORIALS -> ricerca : " << QString::fromStdString(typed);
    tutorialSearchStr = QString::fromStdString(typed);
    // The list goes back to the top, since the new list may be shorter than the old window
    // position.
    idxList = 0;
    reloadList();
}
