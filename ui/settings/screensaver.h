#ifndef SCREENSAVER_H
#define SCREENSAVER_H

#include <QWidget>
#include <cstdint>

class QTimer;

namespace Ui {
class ScreenSaver;
}

// Black screen with the logo that covers the display after the screen-saver
// delay; after a minute it shows the cleaning reminder, after another it dims
// the backlight. A touch hides it and restores the brightness, also while a
// modal window waits beneath it.
class ScreenSaver : public QWidget
{
    Q_OBJECT

public:
    explicit ScreenSaver(QWidget *parent = nullptr);
    ~ScreenSaver() override;

    void changeFont();

public slots:
    void closeForm();
    void reduceBringhtness();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    Ui::ScreenSaver *ui;
    QTimer *workingTimer;
    uint8_t idx_step;
};

#endif // SCREENSAVER_H
