#ifndef APPLICATION_H
#define APPLICATION_H

#include <QApplication>
#include <QPointer>

// The program's application object. It sees every event first: a touch re-arms
// the screen-saver deadline, and in screenshot mode releasing the S key copies
// the frame buffer to the USB stick. A touch ends with the screen it began on:
// when that screen closes by itself under the finger, the windows beneath take
// nothing of it (neither its release nor a press the window system makes of
// it) until the finger has been lifted: a mouse release, no left button down,
// or, on touch input, the touch's end or cancel or a new touch.
class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int &argc, char **argv);
    ~Application() override;

    bool notify(QObject *receiver, QEvent *event) override;

private:
    // True when the event belongs to a touch whose screen has gone; `begins`
    // is set for the press that begins a touch.
    bool touchOfAGoneScreen(QObject *receiver, QEvent *event, bool &begins);

    // The widget the touch now held began on.
    QPointer<QWidget> touchOrigin;
    bool touchHeld = false;
};

#endif // APPLICATION_H
