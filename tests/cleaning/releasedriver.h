#ifndef RELEASEDRIVER_H
#define RELEASEDRIVER_H

// Drives the blade release screen without a controller: the test plays the link
// thread (the hold signals, the glass, the outcome flags) and the screen's tick,
// whose timer is stopped, and touches the screen as the operator does.

#include "releaseblade.h"
#include "vars.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

struct ReleaseDriver {
    explicit ReleaseDriver(ReleaseBlade *screen) : s(screen)
    {
        s->findChild<QTimer *>()->stop();
        cutRelease_flag_a = cutRelease_flag_b = glassPresence = false;
        machineOpen = false; // the lid is open for the blade change
    }

    QPushButton *button(const char *name) const { return s->findChild<QPushButton *>(name); }
    QLabel *label(const char *name) const { return s->findChild<QLabel *>(name); }
    QString text() const { return label("label_9")->text(); }
    // The picture shown, compared with a resource.
    bool shows(const char *resource) const
    {
        return label("label_2")->pixmap(Qt::ReturnByValue).toImage() == QPixmap(resource).toImage();
    }

    void bits(bool a, bool b, bool glass)
    {
        cutRelease_flag_a = a;
        cutRelease_flag_b = b;
        glassPresence = glass;
    }
    // The link thread's part: every queued frame is sent and answered (the mount
    // question with mountValue, -1 standing for an answer too short), and
    // recorded in `sent`.
    void answerQueue()
    {
        pthread_mutex_lock(&serialFifoMutex);
        while (!serialFifo.empty()) {
            const uint8_t id = serialFifo.front()[1];
            serialFifo.pop_front();
            sent << id;
            if (id == 0x74 && mountValue >= 0)
                bladeMountState = uint16_t(mountValue);
            setStateVar(id, id != 0x74 || mountValue >= 0);
        }
        pthread_mutex_unlock(&serialFifoMutex);
    }
    void tick(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            if (linkAnswers)
                answerQueue();
            s->workingStateCheck();
        }
    }
    void touch() { QTest::mouseClick(button("pushButton_3"), Qt::LeftButton); }

    // Step 0 to 1: the first touch, acknowledged, and the 3 s the controller gets.
    void firstTouch()
    {
        bits(false, false, false);
        touch();
        tick(30);
    }
    // To step 2 with the blade removal armed: the shaft down on the hub.
    void toHub()
    {
        firstTouch();
        bits(true, false, true);
        tick();
        bits(true, true, true);
        touch();
    }
    // To step 10: "Remove blade." after its pause.
    void toBladeOff()
    {
        toHub();
        pauseToStepTen();
    }
    // At step 2 with both signals: the removal and its pause, to step 10.
    void pauseToStepTen()
    {
        tick();
        QElapsedTimer t;
        t.start();
        while (s->step() != 10 && t.elapsed() < 5000) {
            QTest::qWait(50);
            tick();
        }
    }
    // To step 3 waiting for the mount answer: taps through 10-13, then the
    // shaft going up with B alone.
    void toMountQuestion()
    {
        toBladeOff();
        bits(true, true, false);
        for (int i = 0; i < 4; ++i)
            touch(); // 10, 11, 12, 13 -> 2
        touch();     // at 2 with no glass: step 3
        bits(false, true, false);
        tick();
    }

    ReleaseBlade *s;
    bool linkAnswers = true;
    int mountValue = 0x7F;
    QList<int> sent;
};

#endif // RELEASEDRIVER_H
