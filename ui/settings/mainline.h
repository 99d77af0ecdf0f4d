#ifndef MAINLINE_H
#define MAINLINE_H

#include <QPointer>
#include <QWidget>

class Dialog;

namespace Ui {
class mainline;
}

// "MAIN LINE SETTINGS": choice of the mains frequency (50 or 60 Hz). Leaving by
// the back arrow sends the choice to the controller (0x16), stores it and then
// reads the controller's version back (0x76).
class mainline : public QWidget
{
    Q_OBJECT

public:
    explicit mainline(QWidget *parent = nullptr);
    ~mainline() override;

    void changeFont();
    void changesettings();

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_pushButton_5_clicked();
    void on_pushButton_6_clicked();
    void on_pushButton_7_clicked();
    void on_pushButton_8_clicked();
    void on_pushButton_9_clicked();

private:
    void sendVersionRequest();
    void finishLeaving();

    Ui::mainline *ui;
    QPointer<Dialog> splash;
    bool leaving = false;
};

#endif // MAINLINE_H
