#ifndef MANUALHANDLING_H
#define MANUALHANDLING_H

#include <QWidget>
#include <cstdint>

namespace Ui {
class ManualHandling;
}

// Full-screen overlay to jog the shaft up and down while the machine is not
// ready and no glass is in place. Every click of a direction button (auto-repeated
// every 400 ms while held) queues one move frame.
class ManualHandling : public QWidget
{
    Q_OBJECT

public:
    explicit ManualHandling(QWidget *parent = nullptr);
    ~ManualHandling() override;

    void changeFont();

protected:
    void changeEvent(QEvent *e) override;

private slots:
    void on_pushButton_4_clicked();
    void on_pushButton_5_clicked();

private:
    void queueMove(int8_t dir);

    Ui::ManualHandling *ui;
    int8_t direction;
};

#endif // MANUALHANDLING_H
