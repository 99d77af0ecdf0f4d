#ifndef DETACHEDSCREENS_H
#define DETACHEDSCREENS_H

// Small helpers shared by the cleaning and settings screens that stand on their
// own (quick clean, shaft cleaning and its chooser, step editor, older settings
// pages, energy page).

#include <QString>
#include <QWidget>
#include <functional>
#include <initializer_list>

class QLabel;
class QMovie;
struct _emulsionStep;

// Shows a screen as a top-level window that deletes itself when it is closed.
template <class T> T *showDeletingOnClose(T *screen)
{
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->show();
    return screen;
}

// The application font of the current language on each widget; a point size
// above 0 replaces the font's own.
void applyAppFont(std::initializer_list<QWidget *> widgets, int pointSize = 0);

// A language change: the screen's texts set again, then its fonts, between the
// debug lines every screen writes for it.
void retranslateScreen(const char *screen, const std::function<void()> &retranslate,
                       const std::function<void()> &changeFont);

// The service readout box: shown in service mode, where the link is also asked
// for the shaft position; hidden otherwise, with that request withdrawn.
// Returns whether the position was asked for.
bool setUpServiceBox(QWidget *box);
// Withdraws the shaft position request of a screen that made it.
void withdrawTreePosition(bool requested);

// A movie of `file` in `label`, scaled to the label and standing at its first
// frame until it is started; owned by the caller.
QMovie *stillMovie(const QString &file, QLabel *label);

// The pressure counter of the step editors for a step's pressure: intensity + 10
// for air flow, the intensity for inflate, minus it for vacuum, 0 for none;
// `current` for any other type.
int pressionCounterOf(const _emulsionStep &step, int current);

#endif // DETACHEDSCREENS_H
