/*
 * Cleaning menu in which each of the three options reacts to both its icon and its title. Blade
 * release refuses with a message while the lid is closed and otherwise opens the release window.
 * The air purge is switched on, held for the span of a message, then switched off. Automatic
 * cleaning shows a message, opens the set-up window and hides this menu until that window is
 * destroyed, then closes it. A language change retranslates the form and reapplies the fonts.
 */
#include "cleaning.h"
#include "ui_cleaning.h"

#include "commandqueue.h"
#include "customcleaning.h"
#include "errormanager.h"
#include "protocolconversion.h"
#include "releaseblade.h"
#include "running.h"
#include "translator.h"
#include "utils.h"
#include "vars.h"

#include <QDebug>
#include <QEvent>

namespace
{
// The air-duct purge: on (0x7F) or off (0x00); nothing waits for its answer.
void queuePurge(bool on)
{
    queueCommand(CMD_FAST_CLEAN, {uint8_t(on ? 0x7F : 0x00)});
}
} // namespace

Cleaning::Cleaning(QWidget *parent) : QWidget(parent), ui(new Ui::Cleaning)
{
    ui->setupUi(this);
    connect(ui->c1_button, &ClickableLabel::clicked, this, &Cleaning::release_clicked);
    connect(ui->c1_title, &ClickableLabel::clicked, this, &Cleaning::release_clicked);
    connect(ui->c2_button, &ClickableLabel::clicked, this, &Cleaning::cleanfast_clicked);
    connect(ui->c2_title, &ClickableLabel::clicked, this, &Cleaning::cleanfast_clicked);
    connect(ui->c3_button, &ClickableLabel::clicked, this, &Cleaning::customclean_clicked);
    connect(ui->c3_title, &ClickableLabel::clicked, this, &Cleaning::customclean_clicked);
    for (QWidget *w : std::initializer_list<QWidget *>{ui->p_area, ui->c1_button, ui->c2_button, ui->c3_button,
                                                       ui->page_title, ui->return_home})
        changeColor(w);
    changeFont();
}

Cleaning::~Cleaning()
{
    delete ui;
}

void Cleaning::release_clicked()
{
    // The blade is changed by hand with the lid open.
    if (lidClosed()) {
        // Returns after the message without opening the release window.
        DisplayError(ReleaseBlade::openLidText(), ":/image/machine open.gif", false, true, false);
        return;
    }
    errorSystem->displayErrorSignal();
    auto *release = new ReleaseBlade(nullptr);
    // Parentless, so it opens as its own window and frees itself when closed.
    release->setAttribute(Qt::WA_DeleteOnClose);
    release->show();
}

void Cleaning::cleanfast_clicked()
{
    // Remote recipes are blocked while the purge is on; the purge-off is queued only after
    // DisplayError returns, so the purge lasts as long as that call keeps control.
    canStartRemoteRecipe = false;
    queuePurge(true);
    DisplayError(tr("SPURGA IL CONDOTTO DI AREAZIONE.\nPOI ESCI DALLA SCHERMATA."), "", true, true, false);
    queuePurge(false);
    canStartRemoteRecipe = true;
}

void Cleaning::customclean_clicked()
{
    errorSystem->displayErrorSignal();
    DisplayError(tr("Place the glass behind the machine."), ":/image/glass_filter.gif", true, true, true);
    CustomCleaning *setUp = new CustomCleaning(nullptr);
    setUp->setAttribute(Qt::WA_DeleteOnClose);
    setUp->show();
    hide();
    // Once the set-up window is deleted, the hidden menu closes too instead of coming back.
    connect(setUp, &QObject::destroyed, this, &Cleaning::closeWin);
}

void Cleaning::on_return_home_clicked()
{
    close();
}

void Cleaning::closeWin()
{
    close();
}

void Cleaning::changeFont()
{
    running::setFontSize(20, {ui->page_title});
    running::setFontSize(16, {ui->return_home});
    running::setFontSize(12, {ui->c1_title, ui->c2_title, ui->c3_title});
}

void Cleaning::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        qDebug() << "  <<< Cleaning CHANGE EVENT >>> ";
        qDebug() << " !! Vado a lanciare il reTranslate della Cleaning !!! ";
        // retranslateUi resets the texts from the form, so the fonts are applied again after it.
        ui->retranslateUi(this);
        qDebug() << "vado ad applicare il font  : " << transLanguage->fontToApp.family() << "  ai singoli elementi";
        changeFont();
        qDebug() << " !! retranslate eseguita della Cleaning !!! ";
    }
    QWidget::changeEvent(event);
}
