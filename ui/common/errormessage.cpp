/*
 * Full-screen message dialog. The constructor lays out an optional picture beside the text, holds
 * the screen saver off and pushes the saver deadline ahead. The destructor stops any animation,
 * resets shared error state, restarts the deadline and releases the hold. setDisplayMessage keeps
 * its text so that a language change can put it back after retranslation.
 */
#include "errormessage.h"

#include "translator.h"
#include "ui_errormessage.h"
#include "usersettings.h"
#include "utils.h"
#include "vars.h"

#include <QDebug>
#include <QMovie>
#include <QPixmap>
#include <ctime>

ErrorMessage::ErrorMessage(QWidget *parent, QString resourceName, bool enableButton, bool smallVersion)
    : QDialog(parent), ui(new Ui::ErrorMessage)
{
    ui->setupUi(this);

    if (resourceName.isEmpty()) {
        ui->label_2->hide();
    } else {
        // The small version puts the picture on the right and gives the text a wider area on the
        // left.
        if (smallVersion)
            ui->label_2->setGeometry(370, 35, 100, 125);
        if (resourceName.endsWith(QLatin1String(".gif"))) {
            // A movie is only created for a .gif; animationSet tells the destructor whether there
            // is one to stop.
            animation = new QMovie(resourceName);
            animation->setScaledSize(ui->label_2->size());
            ui->label_2->setMovie(animation);
            animation->start();
            animationSet = true;
        } else {
            ui->label_2->setScaledContents(true);
            ui->label_2->setPixmap(QPixmap(resourceName));
        }
        if (smallVersion)
            ui->label->setGeometry(20, 10, 350, 250);
        else
            ui->label->setGeometry(170, ui->label->y(), 275, ui->label->height());
    }

    if (!enableButton)
        ui->pushButton_4->hide();

    holdScreenSaver();
    // The deadline becomes now plus the saver time. For example, with a 300 s saver time, the
    // saver cannot start until 300 s after the message opens.
    lastUserEventOccurred = static_cast<uint64_t>(time(nullptr)) + settings->getScreenSaverTime();

    changeColor(ui->pushButton_4);
    changeColor(ui->label_2);
    changeColor(ui->label);
    changeFont();
}

ErrorMessage::~ErrorMessage()
{
    if (animationSet) {
        animation->stop();
        animation->deleteLater();
    }
    displayError = false;
    // The deadline restarts from the moment the message goes, so the saver waits a full period
    // after it closes.
    lastUserEventOccurred = static_cast<uint64_t>(time(nullptr)) + settings->getScreenSaverTime();
    releaseScreenSaver();
    serialComunicationError = 2;
    delete ui;
}

void ErrorMessage::setDisplayMessage(QString text)
{
    displayMessage = text;
    ui->label->setText(text);
}

void ErrorMessage::on_pushButton_4_clicked()
{
    close();
}

void ErrorMessage::changeFont()
{
    // Sizes are set on a copy, so the shared fontToApp keeps its own size.
    QFont font = transLanguage->fontToApp;
    font.setPointSize(16);
    ui->label->setFont(font);
    font.setPointSize(17);
    ui->label_2->setFont(font);
    font.setPointSize(25);
    ui->pushButton_4->setFont(font);
}

void ErrorMessage::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        qDebug() << "  <<< ErrorMessage CHANGE EVENT >>> ";
        ui->retranslateUi(this);
        // The message is the caller's text, already translated: keep it.
        ui->label->setText(displayMessage);
        changeFont();
        qDebug() << " !! retranslate eseguita della ErrorMessage !!! ";
    }
    QDialog::changeEvent(event);
}
