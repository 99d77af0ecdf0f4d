/*
 * Alternates the logo and one animation using two timers. timer waits on the logo and then fires
 * startVideo, which stops it and starts the movie. On the movie's last frame, frameChanged_Handler
 * stops the movie, shows the logo and restarts timer, so the cycle repeats until exitVideo. timer1
 * only hides the exit icon after a touch, and each touch restarts it. The screen saver is held
 * from construction until destruction.
 */
#include "tutorial.h"
#include "ui_tutorial.h"

#include "targetroot.h"
#include "translator.h"
#include "usersettings.h"
#include "utils.h"
#include "vars.h"

#include <QDebug>
#include <QEvent>
#include <QMovie>
#include <QTimer>
#include <ctime>

namespace
{
const int LOGO_FIRST_MS = 5000;
const int LOGO_BETWEEN_MS = 2000;
const int EXIT_ICON_MS = 3000;
} // namespace

Tutorial::Tutorial(QWidget *parent, QString file) : QWidget(parent), ui(new Ui::Tutorial)
{
    ui->setupUi(this);
    qDebug() << "tutorial : vado a caricare il file : " << file << "nella directory" << exit_file_name_lang_global;
    video = new QMovie(targetPath(folder() + file), QByteArray(), this);
    // Without a regular logo file the pixmap stays null, so the logo pauses show an empty label.
    if (isRegularStoreFile(QStringLiteral("/home/root/logo.png")))
        splashscreen.load(targetPath(QStringLiteral("/home/root/logo.png")));

    // The exit icon ends up visible and stays so until a first touch starts timer1 to hide it.
    ui->label_2->hide();
    ui->label->setPixmap(splashscreen);
    ui->label_2->show();

    connect(ui->label, &ClickableLabel::clicked, this, &Tutorial::preExitVideo);
    connect(ui->label_2, &ClickableLabel::clicked, this, &Tutorial::exitVideo);
    connect(video, &QMovie::frameChanged, this, &Tutorial::frameChanged_Handler);

    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &Tutorial::startVideo);
    timer->start(LOGO_FIRST_MS);
    timer1 = new QTimer(this);
    connect(timer1, &QTimer::timeout, this, &Tutorial::hideExitLabel);

    holdScreenSaver();
    changeFont();
}

// Before any language has been chosen and stored (in builder mode it never is)
// the language in use is the one of the user settings.
QString Tutorial::folder()
{
    const QString language =
        exit_file_name_lang_global.isEmpty() ? settings->getLanguage() : exit_file_name_lang_global;
    return QStringLiteral("/mnt/mmc-memory/tutorials/") + language + "/";
}

// The screen saver may start a full delay after the player has gone.
Tutorial::~Tutorial()
{
    video->stop();
    timer->stop();
    timer1->stop();
    lastUserEventOccurred = uint64_t(time(nullptr)) + uint64_t(settings->getScreenSaverTime());
    releaseScreenSaver();
    delete ui;
}

void Tutorial::changeFont()
{
    ui->label->setFont(transLanguage->fontToApp);
}

void Tutorial::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange) {
        qDebug() << "  <<< Tutorial CHANGE EVENT >>> ";
        setWindowTitle(tr("Form"));
        changeFont();
        qDebug() << " !! retranslate eseguita della Tutorial !!! ";
    }
    QWidget::changeEvent(e);
}

void Tutorial::startVideo()
{
    timer->stop();
    // The movie is scaled again at every pass, to the label's size at that moment.
    video->setScaledSize(ui->label->size());
    ui->label->setMovie(video);
    video->start();
    // setSpeed takes a percentage, so 100 plays the file at its own frame rate.
    video->setSpeed(100);
}

// The last frame of a pass: the logo again, then the next pass.
void Tutorial::frameChanged_Handler(int frameNumber)
{
    // frameCount() - 1 is the last frame: with 40 frames the pass ends on frame 39.
    if (frameNumber != video->frameCount() - 1)
        return;
    video->stop();
    ui->label->setPixmap(splashscreen);
    timer->start(LOGO_BETWEEN_MS);
}

void Tutorial::preExitVideo()
{
    ui->label_2->show();
    timer1->start(EXIT_ICON_MS);
}

void Tutorial::hideExitLabel()
{
    ui->label_2->hide();
}

void Tutorial::exitVideo()
{
    // Both timers are stopped first, so neither startVideo nor hideExitLabel runs on the closing
    // player.
    timer1->stop();
    timer->stop();
    close();
}
