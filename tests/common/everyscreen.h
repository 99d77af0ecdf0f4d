#ifndef EVERYSCREEN_H
#define EVERYSCREEN_H

// Every screen class of the program, built as its opener builds it (top level, no
// parent), for tests that look at all of them: the class name (its translation
// context) and a function that builds it. The stores and the active work settings
// must be set up first (prepareEveryScreen).

#include <QList>
#include <QString>
#include <functional>

class QWidget;

struct ScreenMaker {
    QString className;
    std::function<QWidget *()> make;
    // Brings up, on the shown screen, a text it shows only later (none: nothing to do).
    std::function<void(QWidget *)> reveal = nullptr;
};

// Builds the stores and presets the screens read (under the current target root).
void prepareEveryScreen();
QList<ScreenMaker> everyScreen();

#endif // EVERYSCREEN_H
