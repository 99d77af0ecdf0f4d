/*
 * Lets a test function take screenshots by running itself again as a child process on a private
 * Xvfb display. There it shows widgets and grabs the screen into the test output folder.
 */
#include "xvfbscreens.h"

#include "testroot.h"
#include "virtualdisplay.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

bool onXDisplay()
{
    return QGuiApplication::platformName() == "xcb";
}

bool rerunUnderXvfb(const char *testClass, const char *testFunction, QByteArray *output, bool *skipped)
{
    *skipped = QStandardPaths::findExecutable("Xvfb").isEmpty();
    if (*skipped)
        return false;
    // A server of its own, which picks a free display itself.
    VirtualDisplay x;
    if (!x.start()) {
        *output = "the X server (Xvfb) did not start";
        return false;
    }
    QProcess self;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", x.name());
    env.insert("QT_QPA_PLATFORM", "xcb");
    self.setProcessEnvironment(env);
    self.setProcessChannelMode(QProcess::MergedChannels);
    self.start(QCoreApplication::applicationFilePath(), {testFunction});
    // The child gets four minutes; one still running then is killed and fails.
    const bool finished = self.waitForFinished(240000);
    if (!finished) {
        self.kill();
        self.waitForFinished(3000);
    }
    *output = self.readAll();
    const QByteArray passed = QByteArray("PASS   : ") + testClass + "::" + testFunction + "()";
    // Passing needs a normal finish, exit code 0 and the child's PASS line for exactly this
    // function in its merged output.
    return finished && self.exitCode() == 0 && output->contains(passed);
}

QImage shootScreen(QWidget *w, const QString &name)
{
    w->move(0, 0);
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        return QImage();
    QTest::qWait(300);
    // Window 0 grabs the whole root screen, not just the widget.
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    shot.save(testOutputDir() + "/" + name);
    return shot;
}
