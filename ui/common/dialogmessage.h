#ifndef DIALOGMESSAGE_H
#define DIALOGMESSAGE_H

#include <QDialog>
#include <QString>

class QMovie;
class QTimer;
namespace Ui {
class DialogMessage;
}

// Question or notice with one or two answer buttons. The answer is left in
// SubWindowReturnStatus: pushButton_4 writes 1, pushButton_3 writes 0; an
// automatic close writes nothing. While it is on screen it holds the screen
// saver off: a question never waits behind the saver.
class DialogMessage : public QDialog
{
    Q_OBJECT
public:
    DialogMessage(QWidget *parent, bool hideCancel);
    ~DialogMessage() override;

    void setDisplayMessage(QString msg);
    void setDisplayMessage(QString msg, QString resourceName);
    void setDisplayMessage(QString msg, QString imgRes, QString CanButton, QString OkButton);
    void setAutoClose(unsigned int autoclose_ms);
    void changeFont();

private slots:
    void on_pushButton_4_clicked();
    void on_pushButton_3_clicked();
    void autoClose();

public slots:
    void changeEvent(QEvent *event) override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    Ui::DialogMessage *ui;
    QString displayMessage;
    QTimer *workingTimer;
    QMovie *animation = nullptr;
    bool animationSet = false;
    QString cancelText;
    QString okText;
    bool holdingScreenSaver = false;

    void holdSaver(bool hold);
};

#endif // DIALOGMESSAGE_H
