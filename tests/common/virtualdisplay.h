#ifndef VIRTUALDISPLAY_H
#define VIRTUALDISPLAY_H

// An X server of the test's own (Xvfb) on a free display number, the size of the
// machine's screen, for running the program as a person sees it.

#include <QProcess>
#include <QSize>
#include <QString>

class VirtualDisplay
{
public:
    explicit VirtualDisplay(QSize size = QSize(480, 272));
    ~VirtualDisplay();

    // Starts the server on a display it picks itself (the first free one);
    // false when Xvfb is missing or no display could be had.
    bool start();
    void stop();
    // Starts the server and points this process at it (DISPLAY, the xcb
    // platform); made before the application object. False when it could not start.
    bool useForThisProcess();
    // ":91"
    QString name() const { return display; }

private:
    QProcess server;
    QSize size;
    QString display;
};

#endif // VIRTUALDISPLAY_H
