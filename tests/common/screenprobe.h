#ifndef SCREENPROBE_H
#define SCREENPROBE_H

// Looking at and answering the program's windows from a test, as a person would
// see and press them.

#include <QList>
#include <QString>
#include <cstdint>

class QWidget;

// Visible top-level windows with a label whose text contains `text`.
int windowsShowing(const QString &text);
// Visible top-level windows of a class (by its meta-object class name).
QList<QWidget *> visibleWindowsOf(const char *className);
// Closes every visible top-level window (and what their closing opens) and
// deletes those that delete themselves.
void closeAllWindows();
// Deletes every top-level window, shown or hidden (screens that keep hidden overlays).
void deleteAllWindows();
// Arms an answer for the next question dialog: once one is on screen, presses its
// confirm button (true) or its back button (false). Returns at once.
void answerNextQuestion(bool confirm);
// Command ids of the frames waiting in the command queue, in order.
QList<int> queuedIds();
// The payload of the first queued frame with this id (empty when none).
QList<int> queuedPayload(int id);
void clearQueue();

#endif // SCREENPROBE_H
