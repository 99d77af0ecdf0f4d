/*
 * Covers the display with the logo and, on a one-minute timer, goes through two steps. The first
 * tick swaps the logo for the cleaning reminder, and the second dims the backlight and stops the
 * timer. Each show starts again from the logo, and showEvent ties the window to any modal window
 * beneath it. A press on either label hides it. hideEvent stops the timer, restores the configured
 * brightness and moves lastUserEventOccurred forward by the screen-saver delay. The destructor
 * moves that deadline forward in the same way.
 */
#include "screensaver.h"
#include "ui_screensaver.h"

#include "targetroot.h"
#include "translator.h"
#include "usersettings.h"
#include "utils.h"
#include "vars.h"

#include <QApplication>
#include <QDebug>
#include <QEvent>
#include <QPixmap>
#include <QTimer>
#include <QWindow>
#include <ctime>

namespace {
// Time between steps, in milliseconds.
const int STEP_MS = 60000;
// Brightness passed to setBrightness on the second tick.
const int DIMMED_LEVEL = 5;
}

ScreenSaver::ScreenSaver(QWidget *parent) : QWidget(parent), ui(new Ui::ScreenSaver), idx_step(0)
{
    ui->setupUi(this);
    const QString logoFile = QStringLiteral("/home/root/logo.png");
    // The logo is used only when the store holds it as a regular file; otherwise label_3 keeps the
    // form's content.
    const QPixmap logo = isRegularStoreFile(logoFile) ? QPixmap(targetPath(logoFile)) : QPixmap();
    if (!logo.isNull())
        ui->label_3->setPixmap(logo);
    connect(ui->label_2, &ClickableLabel::clicked, this, &ScreenSaver::closeForm);
    connect(ui->label_3, &ClickableLabel::clicked, this, &ScreenSaver::closeForm);
    workingTimer = new QTimer(this);
    connect(workingTimer, &QTimer::timeout, this, &ScreenSaver::reduceBringhtness);
    changeColor(ui->label_2);
    changeColor(ui->label_3);
    changeFont();
}

ScreenSaver::~ScreenSaver()
{
    // Deadline in seconds from now, so the saver does not come back at once.
    lastUserEventOccurred = uint64_t(time(nullptr)) + settings->getScreenSaverTime();
    delete ui;
}

void ScreenSaver::changeFont()
{
    QFont f = transLanguage->fontToApp;
    f.setBold(true);
    f.setPointSize(28);
    ui->label_2->setFont(f);
    ui->label_3->setFont(f);
}

void ScreenSaver::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A modal window open beneath (a question, a message) blocks every other
    // window: the saver goes over it as its own, so the touch that wakes the
    // panel is taken whatever waits beneath.
    if (QWindow *own = windowHandle()) {
        QWidget *modal = QApplication::activeModalWidget();
        // The saver itself is excluded so it is never made its own transient parent.
        QWindow *beneath = modal && modal != this ? modal->window()->windowHandle() : nullptr;
        own->setTransientParent(beneath);
    }
    ui->label_3->show();
    ui->label_2->hide();
    // Each show starts from the logo step.
    idx_step = 0;
    workingTimer->start(STEP_MS);
}

void ScreenSaver::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // The link to the modal window is dropped on hide, so each show picks its parent again.
    if (QWindow *own = windowHandle())
        own->setTransientParent(nullptr);
    workingTimer->stop();
    // Brightness is restored whether or not the dimming step was reached.
    setBrightness(settings->getBrightness());
    lastUserEventOccurred = uint64_t(time(nullptr)) + settings->getScreenSaverTime();
}

void ScreenSaver::reduceBringhtness()
{
    // A tick that arrives after the window is hidden does nothing.
    if (!isVisible())
        return;
    if (idx_step == 0) {
        ui->label_2->setText(tr("RICORDA DI PULIRE LA MACCHINA A FINE GIORNATA"));
        ui->label_2->show();
        ui->label_3->hide();
        idx_step = 1;
    } else {
        // The panel stays dimmed until the saver is hidden.
        setBrightness(DIMMED_LEVEL);
        workingTimer->stop();
    }
}

void ScreenSaver::closeForm()
{
    hide();
}

void ScreenSaver::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        qDebug() << "  <<< ScreenSaver CHANGE EVENT >>> ";
        qDebug() << " !! Vado a lanciare il reTranslate della ScreenSaver !!! ";
        setWindowTitle(tr("Form"));
        qDebug() << "vado ad applicare il font  : " << transLanguage->fontToApp.family() << "  ai singoli elementi";
        changeFont();
        qDebug() << " !! retranslate eseguita della ScreenSaver !!! ";
    }
    QWidget::changeEvent(event);
}
