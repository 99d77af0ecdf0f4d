#ifndef SUCCESSDIALOG_H
#define SUCCESSDIALOG_H

#include <QDialog>

class QTimer;
namespace Ui {
class SuccessDialog;
}

// Short confirmation with a star and "SUCCESS"; closes itself after 5 s and
// cannot be dismissed earlier.
class SuccessDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SuccessDialog(QWidget *parent = nullptr);
    ~SuccessDialog() override;

    void changeFont();

public slots:
    void exit();
    void changeEvent(QEvent *event) override;

private:
    Ui::SuccessDialog *ui;
    QTimer *timer;
};

#endif // SUCCESSDIALOG_H
