/*
 * Offers two cleaning tasks, the blade release and the shaft cleaning, and opens either as its own
 * window only when the lid is closed and no glass is present. While the chooser exists,
 * canStartRemoteRecipe is held false. The constructor saves the previous value and the destructor
 * puts it back.
 */
#include "selectreleaseortree.h"
#include "ui_selectreleaseortree.h"

#include "detachedscreens.h"
#include "releaseblade.h"
#include "treecleaning.h"
#include "utils.h"
#include "vars.h"

#include <QEvent>

SelectReleaseOrTree::SelectReleaseOrTree(QWidget *parent) : QDialog(parent), ui(new Ui::SelectReleaseOrTree)
{
    ui->setupUi(this);
    // Each task can be opened from its picture or its caption.
    connect(ui->label_2, &ClickableLabel::clicked, this, &SelectReleaseOrTree::release_clicked);
    connect(ui->label_10, &ClickableLabel::clicked, this, &SelectReleaseOrTree::release_clicked);
    connect(ui->label_3, &ClickableLabel::clicked, this, &SelectReleaseOrTree::cleantree_clicked);
    connect(ui->label_12, &ClickableLabel::clicked, this, &SelectReleaseOrTree::cleantree_clicked);
    // Only the captions roll; the destructor removes them from rolling before the form is deleted.
    addRollingObject(ui->label_10, 10);
    addRollingObject(ui->label_12, 10);
    // Given back on leaving, so that another holder's refusal stays in force.
    remoteStartsBefore = canStartRemoteRecipe;
    canStartRemoteRecipe = false;
    changeFont();
}

SelectReleaseOrTree::~SelectReleaseOrTree()
{
    canStartRemoteRecipe = remoteStartsBefore;
    removeRollingObject(ui->label_10);
    removeRollingObject(ui->label_12);
    delete ui;
}

void SelectReleaseOrTree::changeFont()
{
    applyAppFont({ui->label, ui->label_10, ui->label_12});
}

void SelectReleaseOrTree::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange)
        retranslateScreen(
            "SelectReleaseOrTree", [this] { ui->retranslateUi(this); }, [this] { changeFont(); });
    QDialog::changeEvent(e);
}

bool SelectReleaseOrTree::machineReadyToOpen()
{
    if (!lidClosed()) {
        // The lid is checked first, so with the lid open and a glass present only the lid message
        // appears.
        DisplayError(tr("Close the machine before start working."), ":/image/machine open.gif", false, true, false);
        return false;
    }
    if (glassPresence) {
        DisplayError(tr("Remove glass before start working."), ":/image/glass presence.gif", false, true, false);
        return false;
    }
    return true;
}

void SelectReleaseOrTree::release_clicked()
{
    // The task window has no parent and deletes itself on close; the chooser is not closed and
    // stays behind it.
    if (machineReadyToOpen())
        showDeletingOnClose(new ReleaseBlade(nullptr));
}

void SelectReleaseOrTree::cleantree_clicked()
{
    if (machineReadyToOpen())
        showDeletingOnClose(new TreeCleaning(nullptr));
}

void SelectReleaseOrTree::on_pushButton_4_clicked()
{
    close();
}
