#ifndef APPLICATION_H
#define APPLICATION_H

#include <QApplication>

// The program's application object. It sees every event first: a touch re-arms
// the screen-saver deadline, and in screenshot mode releasing the S key copies
// the frame buffer to the USB stick.
class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int &argc, char **argv);
    ~Application() override;

    bool notify(QObject *receiver, QEvent *event) override;
};

#endif // APPLICATION_H
