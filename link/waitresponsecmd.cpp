/*
 * Shows an animated wait overlay whose timer calls checkState every 500 ms; with automatic
 * closing, each check asks checkWaitStateVar and closes the widget once it reports nothing is
 * waiting. showEvent and hideEvent start and stop the timer and the animation together, and hold
 * or release the screen saver through holdScreenSaverOff. setProgressMinMax shows the bar, which
 * each later check sets from actualWaitProgress.
 */
#include "waitresponsecmd.h"

#include "translator.h"
#include "ui_waitresponsecmd.h"
#include "usersettings.h"
#include "utils.h"
#include "vars.h"

#include <QDebug>
#include <QMovie>
#include <QTimer>
#include <ctime>

// The overlay holds the screen saver off while it is on screen.
void WaitResponseCmd::holdScreenSaverOff(bool hold)
{
    // The flag makes repeated holds or releases do nothing, so a hide followed by the destructor
    // releases the screen saver only once.
    if (hold == holdingScreenSaver)
        return;
    holdingScreenSaver = hold;
    if (hold) {
        holdScreenSaver();
        return;
    }
    // Releasing sets lastUserEventOccurred to now plus the screen-saver time; with no settings it
    // is left as it was.
    if (settings)
        lastUserEventOccurred = uint64_t(time(nullptr)) + uint64_t(settings->getScreenSaverTime());
    releaseScreenSaver();
}

WaitResponseCmd::WaitResponseCmd(QWidget *parent, bool autoClose)
    : QWidget(parent), ui(new Ui::WaitResponseCmd), _automatic_Close(autoClose)
{
    ui->setupUi(this);
    updateTimer = 500;
    maxWaitingCicle = 20;
    activeProgressBar = false;

    timer = new QTimer(this);
    timer->setTimerType(Qt::PreciseTimer); // closes within one period of the last answer
    connect(timer, &QTimer::timeout, this, &WaitResponseCmd::checkState);
    timer->start(updateTimer);

    // The label owns the movie, so it goes with the widget; its frames are scaled to the label's
    // size.
    QMovie *movie = new QMovie(QStringLiteral(":/icon/reload_3D_120.gif"), QByteArray(), ui->label);
    movie->setScaledSize(ui->label->size());
    ui->label->setMovie(movie);
    movie->setSpeed(150);
    // The animation runs only while the overlay is on screen (see showEvent).

    ui->progressBar->hide();
    changeColor(ui->label_2);
    changeFont();
}

WaitResponseCmd::~WaitResponseCmd()
{
    timer->stop();
    // Releases the hold if the overlay is destroyed while it is still shown.
    holdScreenSaverOff(false);
    delete ui;
}

void WaitResponseCmd::setDisplayText(QString text)
{
    ui->label_2->setText(text);
}

void WaitResponseCmd::setProgressMinMax(int min, int max)
{
    ui->progressBar->setRange(min, max);
    ui->progressBar->setValue(min);
    activeProgressBar = true;
    actualWaitProgress = 0;
    ui->progressBar->show();
}

void WaitResponseCmd::checkState()
{
    if (activeProgressBar)
        ui->progressBar->setValue(actualWaitProgress);
    if (_automatic_Close) {
        // The timer is stopped during the check and restarted only if the overlay stays open.
        timer->stop();
        if (checkWaitStateVar()) {
            close();
            return;
        }
        timer->start(updateTimer);
    }
}

void WaitResponseCmd::changeFont()
{
    QFont f = transLanguage->fontToApp;
    f.setPointSize(14);
    f.setBold(true);
    ui->label_2->setFont(f);
}

void WaitResponseCmd::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange) {
        qDebug() << "  <<< WaitResponseCmd CHANGE EVENT >>> ";
        ui->retranslateUi(this);
        ui->label->clear(); // the form leaves it empty: the animation goes too
        changeFont();
    }
    QWidget::changeEvent(e);
}

void WaitResponseCmd::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    timer->start(updateTimer);
    if (QMovie *movie = ui->label->movie())
        movie->start();
    holdScreenSaverOff(true);
}

void WaitResponseCmd::hideEvent(QHideEvent *e)
{
    QWidget::hideEvent(e);
    timer->stop();
    if (QMovie *movie = ui->label->movie())
        movie->stop();
    holdScreenSaverOff(false);
}
