#ifndef ERRORMESSAGE_H
#define ERRORMESSAGE_H

#include <QDialog>
#include <QString>

class QMovie;
namespace Ui {
class ErrorMessage;
}

// Full-screen error or information message acknowledged with OK, with an
// optional picture: a ".gif" name plays as an animation, any other name is shown
// still. Holds the screen saver off while it exists.
class ErrorMessage : public QDialog
{
    Q_OBJECT
public:
    ErrorMessage(QWidget *parent, QString resourceName, bool enableButton, bool smallVersion);
    ~ErrorMessage() override;

    void setDisplayMessage(QString text);
    void changeFont();

public slots:
    void changeEvent(QEvent *event) override;

private slots:
    void on_pushButton_4_clicked();

private:
    Ui::ErrorMessage *ui;
    QString displayMessage;
    QMovie *animation = nullptr;
    bool animationSet = false;
};

#endif // ERRORMESSAGE_H
