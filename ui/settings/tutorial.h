#ifndef TUTORIAL_H
#define TUTORIAL_H

#include <QPixmap>
#include <QString>
#include <QWidget>

class QMovie;
class QTimer;

namespace Ui
{
class Tutorial;
}

// Plays one tutorial animation full screen, in a loop: the machine's logo for
// 5 s, then the animation stretched to 480 x 272, the logo for 2 s after each
// pass. A touch brings up the exit icon for 3 s; touching the icon closes the
// player. The screen saver is held off while it is open.
class Tutorial : public QWidget
{
    Q_OBJECT

public:
    // `file`: a file name in the current language's tutorial folder on the card.
    Tutorial(QWidget *parent, QString file);
    ~Tutorial() override;

    // The tutorial folder of the language in use (a machine path ending in "/").
    static QString folder();

    void changeFont();

public slots:
    void exitVideo();
    void preExitVideo();
    void hideExitLabel();
    void startVideo();
    void frameChanged_Handler(int frameNumber);
    void changeEvent(QEvent *e) override;

private:
    Ui::Tutorial *ui;
    QMovie *video;
    QPixmap splashscreen;
    QTimer *timer;
    QTimer *timer1;
};

#endif // TUTORIAL_H
