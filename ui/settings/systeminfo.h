#ifndef SYSTEMINFO_H
#define SYSTEMINFO_H

#include <QWidget>
#include <cstdint>

namespace Ui
{
class SystemInfo;
}

// Software and firmware versions, the mains type the controller reported and the
// serial number, as they stood when the screen opened; "..." opens the life
// counters. In builder mode the fourth press on the serial number line opens
// the keyboard to enter a new one.
class SystemInfo : public QWidget
{
    Q_OBJECT

public:
    explicit SystemInfo(QWidget *parent = nullptr);
    ~SystemInfo() override;

    void changeFont();

public slots:
    void on_pushButton_5_clicked();
    void on_label_serial_number_clicked();
    void on_pushButton_6_clicked();
    void changeEvent(QEvent *e) override;

private:
    // The captions with their values.
    void showValues();

    Ui::SystemInfo *ui;
    uint8_t consecutiveClick = 0;
};

#endif // SYSTEMINFO_H
