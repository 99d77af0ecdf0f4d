#ifndef MODALWATCH_H
#define MODALWATCH_H

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QTimer;
class QWidget;

// Acts on a dialog that the code under test runs with exec(): it watches, from
// the event loop that exec() runs, for the first visible top-level widget of a
// given class and hands it to the action once. Made before the call that opens
// the dialog; seen() tells whether it came.
class ModalWatch : public QObject
{
    Q_OBJECT
public:
    ModalWatch(const char *className, std::function<void(QWidget *)> action);
    ~ModalWatch() override;
    bool seen() const { return hits > 0; }
    int count() const { return hits; }
    // Keep acting on every new dialog of the class, not only the first.
    void repeat(bool on) { repeating = on; }

private:
    void poll();

    QString className;
    std::function<void(QWidget *)> action;
    QTimer *timer;
    // Guarded: a later dialog may be built where a deleted one was.
    QPointer<QWidget> last;
    int hits = 0;
    bool repeating = false;
};

// Clicks a push button or a clickable label of a widget by object name.
void clickChild(QWidget *parent, const char *name);
// Clicks a child as clickChild does and closes the message (ErrorMessage) that
// the click runs; returns the message's text, empty when none came.
QString clickAndReadMessage(QWidget *parent, const char *name);

#endif // MODALWATCH_H
