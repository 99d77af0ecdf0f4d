/*
 * Shows a message or question with an optional picture or animation and OK and Cancel buttons. The
 * answer goes to the global SubWindowReturnStatus, true for OK and false for Cancel. The text
 * starts from the global displayMessage, and the setDisplayMessage overloads build on each other:
 * text, then picture, then button texts. While visible, the dialog holds the screen saver and
 * releases it on hide or destruction; setAutoClose can close it after a delay.
 */
#include "dialogmessage.h"

#include "translator.h"
#include "ui_dialogmessage.h"
#include "usersettings.h"
#include "utils.h"
#include "vars.h"

#include <QDebug>
#include <QIcon>
#include <QMovie>
#include <QPixmap>
#include <QTimer>
#include <ctime>

DialogMessage::DialogMessage(QWidget *parent, bool hideCancel) : QDialog(parent), ui(new Ui::DialogMessage)
{
    ui->setupUi(this);
    ui->label->setText(displayMessage);
    if (hideCancel)
        ui->pushButton_3->hide();
    // The timer is created idle; only setAutoClose connects and starts it.
    workingTimer = new QTimer(this);
    changeColor(ui->label);
    changeColor(ui->pushButton_3);
    changeColor(ui->pushButton_4);
    changeFont();
}

DialogMessage::~DialogMessage()
{
    // Releases a hold still taken if the dialog is destroyed without being hidden; holdSaver
    // ignores a second release.
    holdSaver(false);
    if (animationSet) {
        animation->stop();
        animation->deleteLater();
    }
    workingTimer->stop();
    workingTimer->deleteLater();
    delete ui;
}

void DialogMessage::setDisplayMessage(QString msg)
{
    displayMessage = msg;
    ui->label->setText(msg);
}

void DialogMessage::setDisplayMessage(QString msg, QString resourceName)
{
    setDisplayMessage(msg);
    // The previous animation is stopped and freed before any new picture, so repeated calls leave
    // at most one movie.
    if (animationSet) {
        animation->stop();
        animation->deleteLater();
        animation = nullptr;
    }
    animationSet = false;
    // An empty name hides the picture area, and the text keeps its geometry from the form.
    if (resourceName.isEmpty()) {
        ui->label_2->hide();
        return;
    }
    if (resourceName.endsWith(QLatin1String(".gif"), Qt::CaseInsensitive)) {
        animation = new QMovie(resourceName);
        // The movie is scaled to the label's size, and the text moves to x 170 and narrows to 275
        // px to clear the picture.
        animation->setScaledSize(ui->label_2->size());
        ui->label_2->setMovie(animation);
        animation->start();
        ui->label->setGeometry(170, ui->label->y(), 275, ui->label->height());
        animationSet = true;
        return;
    }
    ui->label_2->setPixmap(QPixmap(resourceName));
    ui->label->setGeometry(170, ui->label->y(), 275, ui->label->height());
    // For a still picture the OK button is also made square, as wide as it is tall, at x 170.
    const int side = ui->pushButton_4->height();
    ui->pushButton_4->setGeometry(170, ui->pushButton_4->y(), side, side);
}

void DialogMessage::setDisplayMessage(QString msg, QString imgRes, QString CanButton, QString OkButton)
{
    setDisplayMessage(msg, imgRes);
    cancelText = CanButton;
    okText = OkButton;
    // The icon is cleared so the caller's Cancel text shows instead.
    ui->pushButton_3->setIcon(QIcon());
    ui->pushButton_3->setText(CanButton);
    ui->pushButton_4->setText(OkButton);
    changeFont();
}

void DialogMessage::showEvent(QShowEvent *event)
{
    holdSaver(true);
    QDialog::showEvent(event);
}

void DialogMessage::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    holdSaver(false);
}

// One hold while the question is on screen; the delay starts over when it goes,
// as after a touch.
void DialogMessage::holdSaver(bool hold)
{
    // Asking for the state already held does nothing, so the show, hide and destructor calls
    // cannot hold or release twice.
    if (hold == holdingScreenSaver)
        return;
    holdingScreenSaver = hold;
    // Both taking and releasing set lastUserEventOccurred to now plus the screen-saver time; for
    // example, a 60 s setting puts it 60 s ahead.
    lastUserEventOccurred = static_cast<uint64_t>(time(nullptr)) + settings->getScreenSaverTime();
    if (hold)
        holdScreenSaver();
    else
        releaseScreenSaver();
}

void DialogMessage::setAutoClose(unsigned int autoclose_ms)
{
    // A delay of 0 means no auto-close.
    if (autoclose_ms == 0)
        return;
    // UniqueConnection keeps repeated calls to a single connection, and each call restarts the
    // timer with the new delay.
    connect(workingTimer, &QTimer::timeout, this, &DialogMessage::autoClose, Qt::UniqueConnection);
    workingTimer->start(static_cast<int>(autoclose_ms));
}

void DialogMessage::on_pushButton_4_clicked()
{
    SubWindowReturnStatus = true;
    close();
}

void DialogMessage::on_pushButton_3_clicked()
{
    SubWindowReturnStatus = false;
    close();
}

void DialogMessage::autoClose()
{
    workingTimer->stop();
    close();
}

void DialogMessage::changeFont()
{
    QFont font = transLanguage->fontToApp;
    font.setPointSize(18);
    ui->label->setFont(font);
    ui->label_2->setFont(font);
    font.setPointSize(25);
    ui->pushButton_4->setFont(font);
    ui->pushButton_3->setFont(font);
}

void DialogMessage::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        qDebug() << "  <<< DialogMessage CHANGE EVENT >>> ";
        qDebug() << " !! Vado a lanciare il reTranslate della DialogMessage !!! ";
        // The picture is taken before retranslateUi and set back after it.
        const QPixmap picture = ui->label_2->pixmap(Qt::ReturnByValue);
        ui->retranslateUi(this);
        // The texts given by the caller are already translated: put them back.
        ui->label->setText(displayMessage);
        if (!picture.isNull())
            ui->label_2->setPixmap(picture);
        // The button texts are put back only when the caller set some; otherwise the form's
        // translated defaults stay.
        if (!okText.isEmpty() || !cancelText.isEmpty()) {
            ui->pushButton_3->setText(cancelText);
            ui->pushButton_4->setText(okText);
        }
        qDebug() << "vado ad applicare il font  : " << transLanguage->fontToApp.family() << "  ai singoli elementi";
        changeFont();
        qDebug() << " !! retranslate eseguita della DialogMessage !!! ";
    }
    QDialog::changeEvent(event);
}
