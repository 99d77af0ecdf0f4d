/*
 * Reads and drives the program's widgets from inside the test process through QApplication's list
 * of top-level windows, and reads the shared serial command queue under that queue's mutex.
 * Closing and deleting both flush deferred deletions at once, so windows that call deleteLater()
 * are gone when the call returns. answerNextQuestion() does not wait: it leaves a timer that needs
 * the event loop to run before it can press anything.
 */
#include "screenprobe.h"

#include <QPointer>

#include "vars.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>

int windowsShowing(const QString &text)
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        // The break makes each window count once, however many of its labels match.
        for (QLabel *l : w->findChildren<QLabel *>())
            if (l->text().contains(text)) {
                ++n;
                break;
            }
    }
    return n;
}

QList<QWidget *> visibleWindowsOf(const char *className)
{
    QList<QWidget *> found;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits(className))
            found << w;
    return found;
}

void deleteAllWindows()
{
    // Deleting one window can delete others it owns, and QPointer turns those into null instead of
    // dangling pointers.
    QList<QPointer<QWidget>> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        windows << w;
    for (QPointer<QWidget> &w : windows)
        if (w)
            delete w.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void closeAllWindows()
{
    // Closing one screen can open another (a wait overlay's end opens the
    // work-cycle screen): go round until nothing is left on screen.
    for (int round = 0; round < 5; ++round) {
        // The number of rounds is capped at five in case closing keeps opening new windows.
        bool any = false;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible()) {
                any = true;
                w->close();
            }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!any)
            break;
    }
}

void answerNextQuestion(bool confirm)
{
    QTimer *poll = new QTimer;
    poll->setInterval(20);
    // The timer checks every 20 ms, stops and deletes itself on the first dialog that has the
    // chosen button, then clicks it.
    QObject::connect(poll, &QTimer::timeout, [poll, confirm] {
        for (QWidget *w : visibleWindowsOf("DialogMessage")) {
            auto *b = w->findChild<QAbstractButton *>(confirm ? "pushButton_4" : "pushButton_3");
            if (b) {
                poll->stop();
                poll->deleteLater();
                b->click();
                return;
            }
        }
    });
    poll->start();
}

QList<int> queuedIds()
{
    QList<int> ids;
    pthread_mutex_lock(&serialFifoMutex);
    for (const auto &f : serialFifo)
        ids << (f.size() > 1 ? f[1] : -1);
    pthread_mutex_unlock(&serialFifoMutex);
    return ids;
}

QList<int> queuedPayload(int id)
{
    QList<int> payload;
    pthread_mutex_lock(&serialFifoMutex);
    for (const auto &f : serialFifo)
        if (f.size() > 3 && f[1] == id) {
            // The payload leaves out the first two and the last two bytes: a frame of 6 bytes
            // gives bytes 2 and 3.
            for (size_t i = 2; i + 2 < f.size(); ++i)
                payload << f[i];
            break;
        }
    pthread_mutex_unlock(&serialFifoMutex);
    return payload;
}

void clearQueue()
{
    pthread_mutex_lock(&serialFifoMutex);
    serialFifo.clear();
    pthread_mutex_unlock(&serialFifoMutex);
}
