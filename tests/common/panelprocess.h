#ifndef PANELPROCESS_H
#define PANELPROCESS_H

// Runs build/operator-panel under a test's target root on an X display, and
// touches its screen as a person would: a press and release at a point of the
// 480 x 272 screen (xdotool). Where the buttons are is read from the screens'
// forms, so the test names a widget, not a position.

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <functional>

class TestRoot;

class PanelProcess
{
public:
    // An empty display runs the program on the offscreen platform (no touches then).
    PanelProcess(const TestRoot &root, const QString &display);
    ~PanelProcess();

    bool start();
    void stop();
    bool isRunning() const;
    // What the program wrote to its standard output and error so far.
    QByteArray output() const;

    // A touch at a point of the screen; false when xdotool failed.
    bool touch(QPoint p) const;
    // A touch at the middle of a widget of a form ("quickstart", "start_work").
    bool touch(const QString &form, const QString &widget) const;
    // A held touch: the finger goes down at the middle of a widget of a form and
    // stays until release().
    bool press(const QString &form, const QString &widget) const;
    bool release() const;

    // The geometry of a widget as its form gives it, in the coordinates of the
    // form's window (offsets of enclosing widgets added); empty when not found.
    static QRect formGeometry(const QString &form, const QString &widget);
    static QString binary();

private:
    bool xdotool(const QStringList &args) const;

    QProcess process;
    QString rootPath;
    QString display;
    QString logFile;
};

// The whole screen of the display the test's own application is connected to.
QImage grabScreen();
// The screen once it has stayed the same for a moment (animations aside), or
// the last one after about 3 s.
QImage settledScreen();
// Checks `condition` every 100 ms, serving events meanwhile, until it holds
// (true) or timeoutMs has passed (false).
bool waitFor(const std::function<bool()> &condition, int timeoutMs);
// The screen, saved as testOutputDir()/name.png for people to look at.
void saveScreen(const QString &name);
// Share (0..1) of the pixels of `a` that differ from `b` (same size) by more than
// a small tolerance on any colour channel; 1 when the sizes differ.
double differingShare(const QImage &a, const QImage &b);
// Share (0..1) of the pixels of an image close to a colour.
double colourShare(const QImage &image, QColor colour);

#endif // PANELPROCESS_H
