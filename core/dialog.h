#ifndef DIALOG_H
#define DIALOG_H

#include <QDialog>
#include <QTimer>
#include <cstdint>

namespace Ui {
class Dialog;
}

// Black full-screen splash with the logo "/home/root/logo.png"; closes itself
// after 3 s unless autoclose_stop() was called, then only ext_close() closes it.
class Dialog : public QDialog
{
    Q_OBJECT
public:
    explicit Dialog(QWidget *parent = nullptr);
    ~Dialog() override;

    void changeFont();

public slots:
    void autoclose();
    void autoclose_stop();
    void ext_close();

protected:
    void changeEvent(QEvent *e) override;

private:
    Ui::Dialog *ui;
    QTimer workingTimer;
    uint8_t idx_step = 0;
};

#endif // DIALOG_H
