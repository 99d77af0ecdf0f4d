#ifndef XVFBSCREENS_H
#define XVFBSCREENS_H

#include <QImage>
#include <QString>

class QWidget;

// Screenshots as the operator sees them: a test function that takes them runs
// itself again on a 480 x 272 X display of its own (Xvfb).

// True when this process already runs on an X display (take the screens then).
bool onXDisplay();

// Runs this test executable's `testFunction` again on an X server of its own
// (VirtualDisplay); true when it passed. `output` gets what it printed;
// `skipped` is set when Xvfb is missing.
bool rerunUnderXvfb(const char *testClass, const char *testFunction, QByteArray *output, bool *skipped);

// Shows the widget at the top left of the X screen and grabs the whole screen
// into testOutputDir()/name.
QImage shootScreen(QWidget *w, const QString &name);

#endif
