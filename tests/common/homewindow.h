#ifndef HOMEWINDOW_H
#define HOMEWINDOW_H

class MainWindow;

// The home window built as start-up builds it, its splash closed at once and
// shown. With ownTicks the test runs the supervising ticks itself
// (MainWindow::checkErrorOccured); otherwise its 300 ms timer runs them.
MainWindow *makeHomeWindow(bool ownTicks);

#endif // HOMEWINDOW_H
