// The blade release screen without a controller: the test plays the link thread
// and the tick (releasedriver.h). The steps and their pictures, the mount answers,
// stop mode and its arrows, the queue kept for other screens, the lid and a lost
// link, and what the screen holds while it is open.

#include "cleaning.h"
#include "commandqueue.h"
#include "modalwatch.h"
#include "protocolconversion.h"
#include "releasedriver.h"
#include "screenprobe.h"
#include "testroot.h"

#include <QGroupBox>
#include <QtTest>
#include <memory>

class TestReleaseBlade : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void stepZeroUntilTheFirstTouch();
    void blockedTouchesAndThePauseAtStepTwo();
    void pictureAndTextOfEachStep();
    void mountAnswers_data();
    void mountAnswers();
    void stopModeAndItsArrows();
    void changeOfDirectionDropsOnlyTheOtherMoves();
    void emptyingTheQueueKeepsOtherScreensFrames();
    void lidClosedGivesOneMessageAtATime();
    void lostLinkGivesTheWayOut();
    void whatTheScreenHoldsWhileOpen();
    void languageChangeKeepsTheInstruction();

private:
    ReleaseBlade *open();
    TestRoot root;
    std::unique_ptr<ReleaseDriver> d;
};

void TestReleaseBlade::init()
{
    clearQueue();
    resetStateVar();
    serialComunicationError = 0;
    displayError = false;
    comunicationErrorDisplayed = false;
    serviceEnable = false;
    canStartRemoteRecipe = true;
}

void TestReleaseBlade::cleanup()
{
    d.reset();
    closeAllWindows();
    deleteAllWindows();
    clearQueue();
    resetStateVar();
}

ReleaseBlade *TestReleaseBlade::open()
{
    auto *s = new ReleaseBlade(nullptr);
    s->setAttribute(Qt::WA_DeleteOnClose);
    s->show();
    d = std::make_unique<ReleaseDriver>(s);
    return s;
}

void TestReleaseBlade::stepZeroUntilTheFirstTouch()
{
    ReleaseBlade *s = open();
    QVERIFY(d->shows(":/image/sm_bl_1.png"));
    QCOMPARE(d->label("label_8")->text(), QString("TOUCH SCREEN TO RELEASE BLADE"));
    QCOMPARE(d->text(), QString());
    for (const char *hidden : {"pushButton_2", "pushButton_4", "pushButton_5"})
        QVERIFY(d->button(hidden)->isHidden());
    QVERIFY(!d->button("pushButton_6")->isHidden());
    // At step 0 the tick acts on nothing, even on both hold signals.
    d->bits(true, true, true);
    d->tick(40);
    QCOMPARE(s->step(), 0);
    QVERIFY(d->sent.isEmpty());
    // A touch with the glass in place does nothing but hide the back arrow.
    d->touch();
    QVERIFY(d->button("pushButton_6")->isHidden());
    QCOMPARE(s->step(), 0);
    // The first touch (no glass) asks once, greys the screen out, and for 30
    // ticks nothing changes, whatever the signals say.
    d->bits(false, false, false);
    d->touch();
    QCOMPARE(s->step(), 1);
    QVERIFY(!d->button("pushButton_3")->isEnabled());
    d->bits(true, false, true);
    d->tick(30);
    QCOMPARE(d->sent, QList<int>{0x0A});
    QVERIFY(d->shows(":/image/sm_bl_1.png"));
    QCOMPARE(d->text(), QString());
    d->tick();
    QVERIFY(d->shows(":/image/sm_bl_2.png"));
    QCOMPARE(d->text(), QString("Push screen and security button continuously."));
    QVERIFY(d->button("pushButton_3")->isEnabled());
}

void TestReleaseBlade::blockedTouchesAndThePauseAtStepTwo()
{
    ReleaseBlade *s = open();
    d->firstTouch();
    d->bits(true, false, true);
    d->tick();
    // A alone at step 1: each touch asks again and arms the removal.
    d->touch();
    d->tick();
    QCOMPARE(d->sent, (QList<int>{0x0A, 0x0A}));
    QCOMPARE(s->step(), 1);
    // Both signals: step 2, the blade comes off, a pause with no touch taken.
    d->bits(true, true, true);
    d->touch();
    QCOMPARE(s->step(), 2);
    d->tick();
    QVERIFY(d->shows(":/image/sm_bl_3.png"));
    QCOMPARE(d->text(), QString("Remove blade."));
    QVERIFY(!d->button("pushButton_3")->isEnabled());
    QElapsedTimer t;
    t.start();
    while (s->step() != 10 && t.elapsed() < 20000) {
        QTest::qWait(20);
        d->tick();
    }
    QCOMPARE(s->step(), 10);
    QVERIFY(t.elapsed() >= 1400);
    QVERIFY(d->button("pushButton_3")->isEnabled());
    QCOMPARE(d->sent.size(), 2); // nothing sent meanwhile
}

void TestReleaseBlade::pictureAndTextOfEachStep()
{
    ReleaseBlade *s = open();
    d->toBladeOff();
    struct Row {
        int step;
        const char *picture;
        const char *text;
        bool repeats;
    };
    // Taps with no glass: 10 -> 11 -> 12 -> 13 -> 2; the button does not
    // repeat from 10 to 12.
    d->bits(true, true, false);
    for (const Row &r : {Row{11, ":/image/sm_bl_3.png", "Remove blade.", false},
                         Row{12, ":/image/sm_bl_4.png", "Insert blade.", false},
                         Row{13, ":/image/sm_bl_5.png", "Push screen and security button continuously.", true}}) {
        d->touch();
        d->tick();
        QCOMPARE(s->step(), r.step);
        QVERIFY2(d->shows(r.picture), r.picture);
        QCOMPARE(d->text(), QString(r.text));
        QCOMPARE(d->button("pushButton_3")->autoRepeat(), r.repeats);
    }
    d->touch();
    QCOMPARE(s->step(), 2);
    // A alone at 2: up from the hub (step 3).
    d->bits(true, false, true);
    d->tick();
    QCOMPARE(s->step(), 3);
    QVERIFY(d->shows(":/image/sm_bl_5.png"));
    // B alone at 3: the mount question, then the mounted blade.
    d->bits(false, true, false);
    d->tick(2);
    QCOMPARE(s->step(), 4);
    QVERIFY(d->shows(":/image/sm_bl_6.png"));
    QCOMPARE(d->text(), QString("Push screen continuously."));
    QCOMPARE(d->sent.count(0x74), 1);
    // A touch at 4 brings STOP up; both signals: step 5.
    d->touch();
    QVERIFY(!d->button("pushButton_2")->isHidden());
    d->bits(true, true, true);
    d->tick();
    QCOMPARE(s->step(), 5);
    QVERIFY(d->shows(":/image/sm_bl_7.png"));
    QCOMPARE(d->text(), QString("Push screen and security button continuously."));
    QVERIFY(d->button("pushButton_2")->isHidden());
    // Both released: the screen closes and sends nothing more.
    QPointer<ReleaseBlade> alive = s;
    const int sent = d->sent.size();
    d->bits(false, false, false);
    d->tick();
    QTRY_VERIFY(alive.isNull());
    QVERIFY(queuedIds().isEmpty());
    QCOMPARE(d->sent.size(), sent);
}

void TestReleaseBlade::mountAnswers_data()
{
    QTest::addColumn<int>("answer");      // -1: too short
    QTest::addColumn<QString>("picture"); // empty: as before the answer
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("stopMode");
    QTest::addColumn<bool>("up");
    QTest::newRow("mounted") << 0x7F << ":/image/sm_bl_6.png"
                             << "Push screen continuously." << false << false;
    QTest::newRow("mounted incorrectly") << 0x0F << ":/image/sm_bl_4.png"
                                         << "Blade Mounted Incorrectly." << true << false;
    QTest::newRow("not mounted") << 0x00 << ":/image/sm_bl_4.png"
                                 << "Blade not Mounted." << true << false;
    QTest::newRow("short answer") << -1 << ""
                                  << "" << true << true;
}

void TestReleaseBlade::mountAnswers()
{
    QFETCH(int, answer);
    QFETCH(QString, picture);
    QFETCH(QString, text);
    QFETCH(bool, stopMode);
    QFETCH(bool, up);
    ReleaseBlade *s = open();
    d->mountValue = answer;
    d->toMountQuestion();
    // Waiting for the answer: greyed out, no touch taken.
    QVERIFY(!d->button("pushButton_3")->isEnabled());
    const QImage before = d->label("label_2")->pixmap(Qt::ReturnByValue).toImage();
    const QString textBefore = d->text();
    d->tick();
    QCOMPARE(s->step(), 4);
    if (picture.isEmpty()) {
        QCOMPARE(d->label("label_2")->pixmap(Qt::ReturnByValue).toImage(), before);
        QCOMPARE(d->text(), textBefore);
    } else {
        QVERIFY(d->shows(picture.toLatin1()));
        QCOMPARE(d->text(), text);
    }
    QVERIFY(d->button("pushButton_3")->isEnabled());
    d->tick();
    QCOMPARE(!d->button("pushButton_5")->isHidden(), stopMode);
    QCOMPARE(!d->button("pushButton_4")->isHidden(), up);
    QVERIFY(d->button("pushButton_2")->isHidden());
    QCOMPARE(d->sent.count(0x0C), 0); // the screen's own stop mode: nothing sent
}

void TestReleaseBlade::stopModeAndItsArrows()
{
    ReleaseBlade *s = open();
    d->firstTouch();
    d->bits(false, true, false);
    d->tick();
    QVERIFY(!d->button("pushButton_2")->isHidden()); // B alone at step 1: STOP
    d->linkAnswers = false;
    QTest::mouseClick(d->button("pushButton_2"), Qt::LeftButton);
    QCOMPARE(queuedIds(), QList<int>{0x0C});
    QCOMPARE(d->text(), QString("Push direction and security button continuously."));
    QVERIFY(d->shows(":/image/sm_bl_1.png"));
    // No arrows until the controller took the stop; a refusal leaves STOP to press again.
    d->tick();
    QVERIFY(d->button("pushButton_5")->isHidden());
    clearQueue();
    stopReleaseCmdSend = -1;
    d->tick();
    QVERIFY(d->button("pushButton_5")->isHidden());
    QTest::mouseClick(d->button("pushButton_2"), Qt::LeftButton);
    QCOMPARE(queuedIds(), QList<int>{0x0C});
    d->linkAnswers = true;
    d->tick();
    // No mount answer in this procedure yet: both arrows.
    QVERIFY(!d->button("pushButton_4")->isHidden());
    QVERIFY(!d->button("pushButton_5")->isHidden());
    QVERIFY(d->button("pushButton_2")->isHidden());
    // Touches do nothing in stop mode.
    d->touch();
    d->tick();
    QCOMPARE(d->sent.count(0x0A), 1);

    // Down, then both signals: back to step 2, "Remove blade.".
    QTest::mouseClick(d->button("pushButton_5"), Qt::LeftButton);
    d->bits(true, true, false);
    d->tick();
    QCOMPARE(s->step(), 2);
    QCOMPARE(d->text(), QString("Remove blade."));
    QVERIFY(d->button("pushButton_4")->isHidden() && d->button("pushButton_5")->isHidden());
    QCOMPARE(d->sent.count(0x0E), 1);

    // STOP again, up, then both released: the screen closes.
    d->bits(false, true, false);
    QTest::mouseClick(d->button("pushButton_2"), Qt::LeftButton);
    d->tick();
    QTest::mouseClick(d->button("pushButton_4"), Qt::LeftButton);
    d->bits(true, false, false);
    d->tick();
    QPointer<ReleaseBlade> alive = s;
    d->bits(false, false, false);
    d->tick();
    QTRY_VERIFY(alive.isNull());
}

void TestReleaseBlade::changeOfDirectionDropsOnlyTheOtherMoves()
{
    open();
    d->firstTouch();
    d->bits(false, true, false);
    d->tick();
    QTest::mouseClick(d->button("pushButton_2"), Qt::LeftButton);
    d->tick(); // the stop is taken: arrows
    d->linkAnswers = false;
    QTest::mouseClick(d->button("pushButton_4"), Qt::LeftButton);
    QTest::mouseClick(d->button("pushButton_4"), Qt::LeftButton);
    // Another screen's frame with its flag meanwhile.
    queueCommand(0x04, {}, true);
    QTest::mouseClick(d->button("pushButton_5"), Qt::LeftButton);
    QCOMPARE(queuedIds(), (QList<int>{0x04, 0x0E}));
    QCOMPARE(int(stopRunningFlag), 0);
    QTest::mouseClick(d->button("pushButton_5"), Qt::LeftButton);
    QCOMPARE(queuedIds(), (QList<int>{0x04, 0x0E, 0x0E}));
}

void TestReleaseBlade::emptyingTheQueueKeepsOtherScreensFrames()
{
    // The shared removal: only the given commands go, and nothing waits for them.
    queueCommand(0x76);
    queueCommand(0x0A, {}, true);
    queueCommand(0x03, {}, true);
    queueCommand(0x74, {}, true);
    queueCommand(0x0D);
    pthread_mutex_lock(&serialFifoMutex);
    removeQueuedFrames({0x0A, 0x0C, 0x0D, 0x0E, 0x74});
    pthread_mutex_unlock(&serialFifoMutex);
    QCOMPARE(queuedIds(), (QList<int>{0x76, 0x03}));
    QCOMPARE(int(cutReleaseCmdSend), -1);
    QCOMPARE(int(getBladeMountState), -1);
    QCOMPARE(int(startRunningFlag), 0);
    clearQueue();
    resetStateVar();

    // On the screen: step 4 to 5 empties the queue of its own frames only.
    ReleaseBlade *s = open();
    d->toMountQuestion();
    d->tick();
    QCOMPARE(s->step(), 4);
    d->touch();
    d->tick(); // taken
    d->linkAnswers = false;
    queueCommand(0x76);
    queueCommand(0x01, {1}, true);
    queueCommand(0x74, {}, true); // one of the screen's own, still waiting
    d->bits(true, true, true);
    d->tick();
    QCOMPARE(s->step(), 5);
    QCOMPARE(queuedIds(), (QList<int>{0x76, 0x01}));
    QCOMPARE(int(getBladeMountState), -1);
    QCOMPARE(int(setMillingFlag), 0);
    clearQueue();
    setStateVar(0x01, true);
    QVERIFY(checkWaitStateVar()); // no flag of this screen left waiting
}

void TestReleaseBlade::lidClosedGivesOneMessageAtATime()
{
    ReleaseBlade *s = open();
    d->firstTouch();
    d->bits(true, false, true);
    d->tick();
    QCOMPARE(s->step(), 1);
    s->findChild<QTimer *>()->start(100); // the real tick, which goes on during the message
    machineOpen = true;
    int messages = 0;
    int shownAtOnce = 0;
    bool touchLocked = false;
    ModalWatch lid("ErrorMessage", [&](QWidget *m) {
        ++messages;
        if (m->findChild<QLabel *>("label")->text() != "Open the machine before start working.")
            return;
        touchLocked = !d->button("pushButton_3")->isEnabled();
        // Ticks while the message is up open no other one.
        for (int i = 0; i < 3; ++i)
            s->workingStateCheck();
        QTest::qWait(500);
        shownAtOnce = visibleWindowsOf("ErrorMessage").size();
        machineOpen = false;
        clickChild(m, "pushButton_4");
    });
    lid.repeat(true);
    QTRY_VERIFY(lid.seen());
    QTRY_VERIFY(visibleWindowsOf("ErrorMessage").isEmpty());
    QCOMPARE(messages, 1);
    QCOMPARE(shownAtOnce, 1);
    QVERIFY(touchLocked);
    QCOMPARE(s->step(), 1);
    QVERIFY(d->button("pushButton_3")->isEnabled());
}

void TestReleaseBlade::lostLinkGivesTheWayOut()
{
    ReleaseBlade *s = open();
    d->firstTouch();
    d->bits(false, true, false);
    d->tick();
    QVERIFY(!d->button("pushButton_2")->isHidden());
    QVERIFY(d->button("pushButton_6")->isHidden());
    serialComunicationError = 6;
    d->bits(true, false, true); // stale: nothing acts on them
    d->tick(5);
    QCOMPARE(windowsShowing("Comunicarion error.\nPerform machine restart."), 1);
    QVERIFY(d->button("pushButton_2")->isHidden());
    QVERIFY(!d->button("pushButton_6")->isHidden());
    QCOMPARE(d->text(), QString());
    d->touch();
    QCOMPARE(d->sent.count(0x0A), 1);
    QVERIFY(!d->button("pushButton_6")->isHidden());
    // Closing the message does not bring another while the link stays lost.
    for (QWidget *w : visibleWindowsOf("ErrorMessage"))
        w->close();
    serialComunicationError = 6;
    d->tick(3);
    QCOMPARE(windowsShowing("Comunicarion error.\nPerform machine restart."), 0);
    // The way out.
    QPointer<ReleaseBlade> alive = s;
    QTest::mouseClick(d->button("pushButton_6"), Qt::LeftButton);
    QTRY_VERIFY(alive.isNull());
}

void TestReleaseBlade::whatTheScreenHoldsWhileOpen()
{
    serviceEnable = true;
    actualAbsorption = 20;
    actualTemperature = 70;
    actualTreePosition = 0;
    ReleaseBlade *s = open();
    QVERIFY(!canStartRemoteRecipe);
    QVERIFY(requestTreePosition);
    QCOMPARE(int(actualFunc), 5);
    QVERIFY(s->findChild<QGroupBox *>("live_info_group")->isVisible());
    actualTreePosition = 142;
    d->tick();
    QVERIFY(d->label("service_live_info")->text().contains("142 mm"));
    delete s;
    QVERIFY(canStartRemoteRecipe);
    QVERIFY(!requestTreePosition);
    serviceEnable = false;
    ReleaseBlade plain(nullptr);
    QVERIFY(plain.findChild<QGroupBox *>("live_info_group")->isHidden());
    QVERIFY(!requestTreePosition);
}

void TestReleaseBlade::languageChangeKeepsTheInstruction()
{
    open();
    d->firstTouch();
    d->bits(true, false, true);
    d->tick();
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(d->s, &change);
    QCOMPARE(d->text(), QString("Push screen and security button continuously."));
    QVERIFY(d->shows(":/image/sm_bl_2.png"));
}

QTEST_MAIN(TestReleaseBlade)
#include "tst_releaseblade.moc"
