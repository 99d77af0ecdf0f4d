// The blade release against controller-sim over the real link thread: the lid
// gate from the home window, the procedure step by step with its frames, the
// mount answers as the link delivers them, stop mode with the held arrows, a job
// started afterwards, controller errors and the service panel; touches held
// through greyed-out steps and through the screen's end, as mouse events and as
// Qt's own touch input. The program's own application object receives the
// touches.

#include "application.h"
#include "cleaning.h"
#include "defaultsettings.h"
#include "glasselement.h"
#include "linklost.h"
#include "linkrig.h"
#include "mainwindow.h"
#include "modalwatch.h"
#include "protocolconversion.h"
#include "releaseblade.h"
#include "screenprobe.h"
#include "testroot.h"
#include "usersettings.h"
#include "vars.h"
#include "waitresponsecmd.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMovie>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace
{

const QString CUT = "f30a0afc";
const QString MOUNT = "f37474fc";
const QString STOP = "f30c0cfc";
const char *const HOLD_BOTH = "Push screen and security button continuously.";

template <class T> T *visibleWindow()
{
    return qobject_cast<T *>(visibleWindowsOf(T::staticMetaObject.className()).value(0));
}

// The finger held on a screen that has closed is lifted over what lies beneath.
void liftFinger()
{
    QWidget beneath;
    beneath.resize(480, 272);
    beneath.show();
    QTest::mouseRelease(&beneath, Qt::LeftButton);
}

// A touch screen as Qt's own touch input reports it.
QTouchDevice *touchScreen()
{
    static QTouchDevice *device = QTest::createTouchDevice(QTouchDevice::TouchScreen);
    return device;
}

// The touch events Qt hands to the windows, in order.
class TouchLog : public QObject
{
public:
    TouchLog() { qApp->installEventFilter(this); }
    ~TouchLog() override { qApp->removeEventFilter(this); }
    QStringList seen;

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (receiver->isWindowType()) {
            const QEvent::Type t = event->type();
            if (t == QEvent::TouchBegin)
                seen << "begin";
            else if (t == QEvent::TouchUpdate)
                seen << "update";
            else if (t == QEvent::TouchEnd)
                seen << "end";
            else if (t == QEvent::TouchCancel)
                seen << "cancel";
        }
        return false;
    }
};

bool shows(ReleaseBlade *s, const QString &resource)
{
    return s->findChild<QLabel *>("label_2")->pixmap(Qt::ReturnByValue).toImage() == QPixmap(resource).toImage();
}

QString instruction(ReleaseBlade *s)
{
    return s->findChild<QLabel *>("label_9")->text();
}

} // namespace

class TestReleaseBladeSim : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void lidGateFromTheHomeWindow_data();
    void lidGateFromTheHomeWindow();
    void procedureStepByStep();
    void mountAnswersOverTheLink_data();
    void mountAnswersOverTheLink();
    void downThenBothSignalsRemovesTheBladeAgain();
    void upThenBothReleasedCloses();
    void jobAfterTheReleaseIsNotLeftWaiting();
    void errorAndServicePanelDuringTheProcedure();
    void touchHeldFromTheFirstTouchDrivesTheLowering();
    void heldArrowStops_data();
    void heldArrowStops();
    void touchHeldThroughTheEndActsOnNothingBeneath_data();
    void touchHeldThroughTheEndActsOnNothingBeneath();

private:
    SimProcess &sim() { return rig->sim(); }
    // Hold signal A, B and the glass, as digits "ABG", all in one status reply.
    void bits(const char *abg);
    ReleaseBlade *open();
    void tap(ReleaseBlade *s);
    // Holds the screen (or an arrow) until `frames` more frames of `id` came.
    QList<qint64> hold(QPushButton *b, int id, int frames);
    // Two status polls more: what the controller had to say is in.
    void twoPolls();
    // Through the first steps to the mount question, with the glass and hold
    // signals set by hand.
    void toMountQuestion(ReleaseBlade *s);
    // From step 0 with the model on: the first touch, then B alone brings STOP
    // up; STOP, and once the controller took it, the arrow `name` (null if not).
    QPushButton *stopModeArrow(ReleaseBlade *s, const char *name);
    int sent(const QString &hex) const { return rig->sim().received().count(hex); }
    // Frames received other than the polls (0x70 to 0x72), counted in one
    // reading of the log: polls keep coming between two readings.
    int notPolls() const;

    std::unique_ptr<TestRoot> root;
    std::unique_ptr<LinkRig> rig;
};

void TestReleaseBladeSim::initTestCase()
{
    quietLinkTrace();
    root = std::make_unique<TestRoot>();
    seedScreenStores(*root);
    rig = std::make_unique<LinkRig>(*root, QStringList(), 2); // 200 ms reply wait
    QVERIFY(rig->start());
}

void TestReleaseBladeSim::cleanupTestCase()
{
    deleteAllWindows();
    rig.reset();
    root.reset();
}

void TestReleaseBladeSim::init()
{
    QVERIFY(sim().ok("faults off"));
    QVERIFY(sim().ok("release off"));
    QVERIFY(sim().ok("set bladeMount 0x7F"));
    // The blade is changed with the lid open.
    QVERIFY(sim().ok("set machineOpen=0 glassPresence=0 machineReady=1"));
    // Not a status read between the two commands above.
    QVERIFY(rig->settle());
    QTRY_VERIFY(!machineOpen && !glassPresence && !cutRelease_flag_a && !cutRelease_flag_b);
    displayError = false;
    comunicationErrorDisplayed = false;
    serviceEnable = false;
    sim().clearLog();
}

void TestReleaseBladeSim::cleanup()
{
    closeAllWindows();
    deleteAllWindows();
    QVERIFY(sim().ok("silence off"));
    QVERIFY(sim().ok("faults off"));
    QVERIFY(sim().ok("release off"));
    QVERIFY(sim().ok("set releaseFrames 5"));
    QTRY_VERIFY_WITH_TIMEOUT(!working && !linkIsLost(), 20000);
}

int TestReleaseBladeSim::notPolls() const
{
    int n = 0;
    for (const QString &frame : rig->sim().received()) {
        const int id = frame.mid(2, 2).toInt(nullptr, 16);
        n += id < 0x70 || id > 0x72;
    }
    return n;
}

void TestReleaseBladeSim::bits(const char *abg)
{
    const bool a = abg[0] == '1', b = abg[1] == '1', g = abg[2] == '1';
    QVERIFY(sim().ok(QString("set cutRelease_flag_a=%1 cutRelease_flag_b=%2 glassPresence=%3").arg(a).arg(b).arg(g)));
    QTRY_VERIFY(cutRelease_flag_a == a && cutRelease_flag_b == b && glassPresence == g);
}

ReleaseBlade *TestReleaseBladeSim::open()
{
    auto *s = new ReleaseBlade(nullptr);
    s->setAttribute(Qt::WA_DeleteOnClose);
    s->show();
    return s;
}

void TestReleaseBladeSim::tap(ReleaseBlade *s)
{
    QPushButton *screen = s->findChild<QPushButton *>("pushButton_3");
    QTRY_VERIFY(screen->isEnabled());
    QTest::mouseClick(screen, Qt::LeftButton);
}

QList<qint64> TestReleaseBladeSim::hold(QPushButton *b, int id, int frames)
{
    const int before = sim().received(id).size();
    QTest::mousePress(b, Qt::LeftButton);
    const bool came = sim().waitForReceivedId(id, before + frames, 10000);
    QTest::mouseRelease(b, Qt::LeftButton);
    QList<qint64> times;
    if (!came)
        return times;
    for (const SimProcess::LogLine &l : sim().log())
        if (l.kind == "RX" && l.text.mid(2, 2).toInt(nullptr, 16) == id)
            times << l.ms;
    return times.mid(before);
}

void TestReleaseBladeSim::twoPolls()
{
    QVERIFY(sim().waitForReceivedId(0x70, sim().received(0x70).size() + 2));
}

void TestReleaseBladeSim::lidGateFromTheHomeWindow_data()
{
    QTest::addColumn<bool>("lidOpen");
    QTest::newRow("lid open: the procedure") << true;
    QTest::newRow("lid closed: refused") << false;
}

void TestReleaseBladeSim::lidGateFromTheHomeWindow()
{
    QFETCH(bool, lidOpen);
    if (!lidOpen) {
        QVERIFY(sim().ok("set machineOpen 1"));
        QTRY_VERIFY(machineOpen);
    }
    QTimer::singleShot(0, [] {
        if (QWidget *m = QApplication::activeModalWidget())
            m->close();
    });
    QPointer<MainWindow> home = new MainWindow(nullptr);
    home->show();
    QTest::mouseClick(home->findChild<QLabel *>("clean_button"), Qt::LeftButton);
    Cleaning *menu = visibleWindow<Cleaning>();
    QVERIFY(menu);
    QTest::mouseClick(menu->findChild<QLabel *>("c1_title"), Qt::LeftButton);
    ReleaseBlade *s = visibleWindow<ReleaseBlade>();
    if (!lidOpen) {
        QVERIFY(!s);
        QCOMPARE(windowsShowing("Open the machine before start working."), 1);
        QWidget *message = visibleWindowsOf("ErrorMessage").value(0);
        QCOMPARE(message->findChild<QLabel *>("label_2")->movie()->fileName(), QString(":/image/machine open.gif"));
    } else {
        QVERIFY(s);
        QVERIFY(shows(s, ":/image/sm_bl_1.png"));
        QCOMPARE(s->findChild<QLabel *>("label_8")->text(), QString("TOUCH SCREEN TO RELEASE BLADE"));
        QVERIFY(!canStartRemoteRecipe);
        QPointer<ReleaseBlade> alive = s;
        QTest::mouseClick(s->findChild<QPushButton *>("pushButton_6"), Qt::LeftButton);
        QTRY_VERIFY(alive.isNull());
        QVERIFY(menu->isVisible());
        QVERIFY(canStartRemoteRecipe);
    }
    twoPolls();
    for (int id : {0x0A, 0x0C, 0x0D, 0x0E, 0x74})
        QVERIFY(sim().received(id).isEmpty());
    delete home.data();
}

void TestReleaseBladeSim::procedureStepByStep()
{
    ReleaseBlade *s = open();
    QPushButton *screen = s->findChild<QPushButton *>("pushButton_3");
    // What the screen showed after each of its ticks.
    QStringList texts;
    connect(s->findChild<QTimer *>(), &QTimer::timeout, s, [&] { texts << instruction(s); });

    // Step 0, no glass: the first touch asks once; the hold signals that come at
    // once change nothing for 30 ticks.
    tap(s);
    QVERIFY(sim().waitForReceived(CUT));
    const int ticksAtTouch = texts.size();
    bits("101");
    QTRY_VERIFY_WITH_TIMEOUT(instruction(s) == HOLD_BOTH, 10000);
    QVERIFY2(texts.size() - ticksAtTouch >= 30, qPrintable(QString::number(texts.size() - ticksAtTouch)));
    for (int i = ticksAtTouch; i < ticksAtTouch + 29; ++i)
        QCOMPARE(texts[i], QString());
    QCOMPARE(s->step(), 1);
    QVERIFY(shows(s, ":/image/sm_bl_2.png"));
    QCOMPARE(sent(CUT), 1);

    // Held at step 1 with the glass: about one 0x0A every 200 ms (measured over
    // five periods: a frame the link sends late counts for a fifth).
    struct Held {
        int step;
        const char *abg;
    };
    auto checkPace = [](const QList<qint64> &times) {
        QVERIFY(times.size() >= 6);
        const double mean = double(times.last() - times.first()) / (times.size() - 1);
        QVERIFY2(mean > 150 && mean < 600, qPrintable(QString::number(mean)));
    };
    checkPace(hold(screen, 0x0A, 6));
    QCOMPARE(s->step(), 1);

    // Both signals and a touch: step 2, the blade comes off ("Remove blade.").
    bits("111");
    tap(s);
    QTRY_COMPARE(instruction(s), QString("Remove blade."));
    QVERIFY(shows(s, ":/image/sm_bl_3.png"));
    QTRY_COMPARE_WITH_TIMEOUT(s->step(), 10, 5000);

    // Single taps without the glass: the new blade goes on.
    bits("110");
    const int cuts = sent(CUT);
    for (int next : {11, 12, 13, 2}) {
        tap(s);
        QCOMPARE(s->step(), next);
        if (next == 12)
            QTRY_COMPARE(instruction(s), QString("Insert blade."));
    }
    QCOMPARE(sent(CUT), cuts);
    tap(s); // at 2 without the glass: asks, step 3
    QCOMPARE(s->step(), 3);
    QVERIFY(sim().waitForReceived(CUT, cuts + 1));

    // Held at step 3 with the glass; then B alone: the mount question, once.
    bits("101");
    checkPace(hold(screen, 0x0A, 6));
    QCOMPARE(s->step(), 3);
    bits("010");
    QTRY_COMPARE(s->step(), 4);
    QCOMPARE(sim().received(0x74), QStringList{MOUNT});
    QVERIFY(shows(s, ":/image/sm_bl_6.png"));
    QCOMPARE(instruction(s), QString("Push screen continuously."));

    // Held at step 4 without the glass: STOP comes up.
    checkPace(hold(screen, 0x0A, 6));
    QVERIFY(s->findChild<QPushButton *>("pushButton_2")->isVisible());
    bits("111");
    QTRY_COMPARE(s->step(), 5);
    QVERIFY(shows(s, ":/image/sm_bl_7.png"));
    QCOMPARE(instruction(s), QString(HOLD_BOTH));

    // Held at step 5 with the glass, then both released: the screen closes and
    // nothing follows on the wire.
    checkPace(hold(screen, 0x0A, 6));
    QPointer<ReleaseBlade> alive = s;
    bits("000");
    QTRY_VERIFY(alive.isNull());
    const int total = notPolls();
    twoPolls();
    twoPolls();
    QCOMPARE(notPolls(), total);
    QCOMPARE(sim().received(0x74).size(), 1);
    QVERIFY(sim().received(0x0C).isEmpty());
}

void TestReleaseBladeSim::toMountQuestion(ReleaseBlade *s)
{
    tap(s);
    bits("101");
    QTRY_VERIFY_WITH_TIMEOUT(instruction(s) == HOLD_BOTH, 10000);
    bits("111");
    tap(s);
    QTRY_COMPARE_WITH_TIMEOUT(s->step(), 10, 5000);
    bits("110");
    for (int i = 0; i < 5; ++i) // 10, 11, 12, 13, then at 2: step 3
        tap(s);
    QCOMPARE(s->step(), 3);
    QTRY_VERIFY(cutReleaseCmdSend == 1);
    bits("010");
}

QPushButton *TestReleaseBladeSim::stopModeArrow(ReleaseBlade *s, const char *name)
{
    tap(s); // the shaft comes down
    if (!waitUntil([s] { return instruction(s) == HOLD_BOTH; }, 10000))
        return nullptr;
    bits("010");
    QPushButton *stop = s->findChild<QPushButton *>("pushButton_2");
    if (!waitUntil([stop] { return stop->isVisible(); }, 5000))
        return nullptr;
    QTest::mouseClick(stop, Qt::LeftButton);
    QPushButton *arrow = s->findChild<QPushButton *>(name);
    return waitUntil([arrow] { return arrow->isVisible(); }, 5000) ? arrow : nullptr;
}

void TestReleaseBladeSim::mountAnswersOverTheLink_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("up");
    QTest::newRow("mounted incorrectly") << "set bladeMount 0x0F"
                                         << "Blade Mounted Incorrectly." << false;
    QTest::newRow("answer without its byte") << "refuse 0x74"
                                             << "" << true;
}

void TestReleaseBladeSim::mountAnswersOverTheLink()
{
    QFETCH(QString, fault);
    QFETCH(QString, text);
    QFETCH(bool, up);
    QVERIFY(sim().ok(fault));
    ReleaseBlade *s = open();
    toMountQuestion(s);
    const QString before = instruction(s);
    QTRY_COMPARE(s->step(), 4);
    QCOMPARE(sim().received(0x74), QStringList{MOUNT});
    QCOMPARE(instruction(s), text.isEmpty() ? before : text);
    if (!text.isEmpty())
        QVERIFY(shows(s, ":/image/sm_bl_4.png"));
    // Stop mode of the screen's own: the arrows, and no 0x0C.
    QTRY_VERIFY(s->findChild<QPushButton *>("pushButton_5")->isVisible());
    QCOMPARE(s->findChild<QPushButton *>("pushButton_4")->isVisible(), up);
    QVERIFY(sim().received(0x0C).isEmpty());
}

void TestReleaseBladeSim::downThenBothSignalsRemovesTheBladeAgain()
{
    QVERIFY(sim().ok("set releaseFrames 3"));
    QVERIFY(sim().ok("release auto"));
    ReleaseBlade *s = open();
    // B alone at step 1: STOP, taken by the controller: the arrows.
    QPushButton *down = stopModeArrow(s, "pushButton_5");
    QVERIFY(down);
    QCOMPARE(sim().received(0x0C), QStringList{STOP});
    QCOMPARE(instruction(s), QString("Push direction and security button continuously."));
    QVERIFY(s->findChild<QPushButton *>("pushButton_4")->isVisible());
    QCOMPARE(sim().value("release"), QString("stopped"));
    // Held down: a move every 400 ms until the blade is on the hub, both signals.
    QTest::mousePress(down, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(instruction(s) == "Remove blade.", 10000);
    QTest::mouseRelease(down, Qt::LeftButton);
    QVERIFY(shows(s, ":/image/sm_bl_3.png"));
    QVERIFY(!down->isVisible());
    QList<qint64> moves;
    for (const SimProcess::LogLine &l : sim().log())
        if (l.kind == "RX" && l.text == "f30e0efc")
            moves << l.ms;
    QVERIFY(moves.size() >= 3);
    const double mean = double(moves.last() - moves.first()) / (moves.size() - 1);
    QVERIFY2(mean > 300 && mean < 900, qPrintable(QString::number(mean)));
    // Released: no more moves.
    const int sentMoves = sim().received(0x0E).size();
    twoPolls();
    QCOMPARE(sim().received(0x0E).size(), sentMoves);
    QTRY_COMPARE_WITH_TIMEOUT(s->step(), 10, 5000);
}

void TestReleaseBladeSim::upThenBothReleasedCloses()
{
    QVERIFY(sim().ok("set releaseFrames 3"));
    QVERIFY(sim().ok("release auto"));
    QPointer<ReleaseBlade> s = open();
    QPushButton *up = stopModeArrow(s, "pushButton_4");
    QVERIFY(up);
    QTest::mousePress(up, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(s.isNull(), 10000); // up at the top, both released
    liftFinger();
    QVERIFY(sim().received(0x0D).size() >= 3);
    QCOMPARE(sim().value("release"), QString("idle"));
    const int all = notPolls();
    twoPolls();
    QCOMPARE(notPolls(), all);
}

void TestReleaseBladeSim::jobAfterTheReleaseIsNotLeftWaiting()
{
    // A procedure that took frames out of the queue, by its stop mode too.
    QVERIFY(sim().ok("set releaseFrames 2"));
    QVERIFY(sim().ok("release auto"));
    QPointer<ReleaseBlade> s = open();
    QPushButton *up = stopModeArrow(s, "pushButton_4");
    QVERIFY(up);
    QTest::mousePress(up, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(s.isNull(), 10000);
    liftFinger();
    QVERIFY(checkWaitStateVar());

    // A job start afterwards: its wait overlay closes once the controller took it.
    QVERIFY(sim().ok("release off"));
    QTRY_VERIFY(machineOpen && glassPresence);
    LinkRig::pushJobStart();
    QPointer<WaitResponseCmd> wait = new WaitResponseCmd(nullptr, true);
    wait->setAttribute(Qt::WA_DeleteOnClose);
    wait->show();
    QTRY_VERIFY_WITH_TIMEOUT(wait.isNull(), 10000);
    QCOMPARE(int(startRunningFlag), 1);
}

void TestReleaseBladeSim::errorAndServicePanelDuringTheProcedure()
{
    serviceEnable = true;
    QVERIFY(sim().ok("set position 150"));
    ReleaseBlade *s = open();
    QVERIFY(s->findChild<QGroupBox *>("live_info_group")->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(s->findChild<QLabel *>("service_live_info")->text().contains("150 mm"), 10000);
    QVERIFY(sim().ok("set position 160"));
    QTRY_VERIFY_WITH_TIMEOUT(s->findChild<QLabel *>("service_live_info")->text().contains("160 mm"), 10000);

    // A controller error meanwhile: its record names the blade release (function 5).
    const int sizeBefore = root->read("/home/root/error_details").size();
    QVERIFY(sim().ok("error 5"));
    QTRY_VERIFY_WITH_TIMEOUT(root->read("/home/root/error_details").size() == sizeBefore + 16, 10000);
    const QByteArray file = root->read("/home/root/error_details");
    QCOMPARE(int(file.at(file.size() - 8)), 5);
    QCOMPARE(int(file.at(file.size() - 7)), 5);

    QPointer<ReleaseBlade> alive = s;
    QTest::mouseClick(s->findChild<QPushButton *>("pushButton_6"), Qt::LeftButton);
    QTRY_VERIFY(alive.isNull());
    QVERIFY(!requestTreePosition);
}

void TestReleaseBladeSim::touchHeldFromTheFirstTouchDrivesTheLowering()
{
    QVERIFY(sim().ok("set releaseFrames 3"));
    QVERIFY(sim().ok("release auto"));
    ReleaseBlade *s = open();
    QPushButton *screen = s->findChild<QPushButton *>("pushButton_3");
    // Pressed once and held: the screen greys out for the controller's 3 s, then
    // the same finger lowers the shaft onto the hub and the blade comes off.
    QTest::mousePress(screen, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(sim().value("release") == "lowering", 10000);
    const bool hub = waitUntil([s] { return instruction(s) == "Remove blade."; }, 20000);
    QTest::mouseRelease(screen, Qt::LeftButton);
    QVERIFY2(hub, qPrintable("still " + sim().value("release") + ": " + instruction(s)));
    QVERIFY(sent(CUT) >= 1 + 3);
}

void TestReleaseBladeSim::heldArrowStops_data()
{
    QTest::addColumn<bool>("linkLost");
    QTest::newRow("the link is lost") << true;
    QTest::newRow("the lid message opens") << false;
}

void TestReleaseBladeSim::heldArrowStops()
{
    QFETCH(bool, linkLost);
    QVERIFY(sim().ok("set releaseFrames 1000")); // the moves never end the procedure here
    QVERIFY(sim().ok("release auto"));
    ReleaseBlade *s = open();
    QPushButton *down = stopModeArrow(s, "pushButton_5");
    QVERIFY(down);
    // The lid message: the arrow was up when it opened, and the lid is opened
    // again before its OK.
    bool downAtMessage = true;
    std::unique_ptr<ModalWatch> lidMessage;
    if (!linkLost)
        lidMessage = std::make_unique<ModalWatch>("ErrorMessage", [&](QWidget *m) {
            downAtMessage = down->isDown();
            if (sim().ok("set machineOpen 0") && waitUntil([] { return !machineOpen; }, 10000))
                twoPolls();
            QTest::mouseClick(m->findChild<QPushButton *>("pushButton_4"), Qt::LeftButton);
        });
    QTest::mousePress(down, Qt::LeftButton);
    QVERIFY(sim().waitForReceivedId(0x0E, 2, 10000));
    if (linkLost) {
        QVERIFY(sim().ok("silence on"));
        QTRY_VERIFY_WITH_TIMEOUT(linkIsLost(), 60000);
        QTRY_VERIFY(!down->isDown());
        QCOMPARE(windowsShowing("Perform machine restart."), 1);
        QVERIFY(queuedIds().count(0x0E) == 0);
        QVERIFY(sim().ok("silence off"));
        QTRY_VERIFY_WITH_TIMEOUT(!linkIsLost(), 60000);
    } else {
        QVERIFY(sim().ok("set machineOpen 1")); // the lid closed under the held arrow
        QTRY_VERIFY_WITH_TIMEOUT(lidMessage->seen(), 10000);
        QCOMPARE(lidMessage->count(), 1);
        QVERIFY2(!downAtMessage, "the message opened inside the arrow's repeat");
    }
    // The finger is still on the arrow, the link and the lid are fine again: no
    // move goes out until the arrow is pressed again.
    twoPolls();
    const int moves = sim().received(0x0E).size();
    twoPolls();
    twoPolls();
    QCOMPARE(sim().received(0x0E).size(), moves);
    QVERIFY(!down->isDown());
    QTest::mouseRelease(down, Qt::LeftButton);
    if (linkLost) {
        QWidget *linkMessage = visibleWindowsOf("ErrorMessage").value(0);
        QVERIFY(linkMessage);
        QTest::mouseClick(linkMessage->findChild<QPushButton *>("pushButton_4"), Qt::LeftButton);
        QTRY_VERIFY(visibleWindowsOf("ErrorMessage").isEmpty());
    }
    // Pressed again: it moves again.
    QTest::mousePress(down, Qt::LeftButton);
    QVERIFY(sim().waitForReceivedId(0x0E, moves + 1, 10000));
    QTest::mouseRelease(down, Qt::LeftButton);
}

void TestReleaseBladeSim::touchHeldThroughTheEndActsOnNothingBeneath_data()
{
    // How the finger comes: as mouse events (X11, tslib), or as Qt's own touch
    // input (evdevtouch, libinput), which synthesizes the mouse events the
    // widgets take and hands a touch's end only to the window it began on.
    QTest::addColumn<bool>("touch");
    // The purge's message, opened by the press on AIR CIRCUIT, is still up when
    // that finger is lifted: Qt cancels the touch on the blocked menu.
    QTest::addColumn<bool>("liftedOverTheMessage");
    QTest::newRow("mouse") << false << false;
    QTest::newRow("touch") << true << false;
    QTest::newRow("touch, lifted over the purge message") << true << true;
}

void TestReleaseBladeSim::touchHeldThroughTheEndActsOnNothingBeneath()
{
    QFETCH(bool, touch);
    QFETCH(bool, liftedOverTheMessage);
    // The hub lasts the default 2 s: long enough for the panel to see it.
    QVERIFY(sim().ok("set releaseFrames 2"));
    QVERIFY(sim().ok("release auto"));
    QTRY_VERIFY(!glassPresence && !machineOpen);
    auto *menu = new Cleaning(nullptr);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->show();
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QTest::mouseClick(menu->findChild<QLabel *>("c1_title"), Qt::LeftButton);
    QPointer<ReleaseBlade> s = visibleWindow<ReleaseBlade>();
    QVERIFY(s);
    QVERIFY(QTest::qWaitForWindowExposed(s));
    QPushButton *screen = s->findChild<QPushButton *>("pushButton_3");

    // Down onto the hub, the blade off and a new one on, back at step 2: up.
    tap(s);
    QTRY_VERIFY_WITH_TIMEOUT(instruction(s) == HOLD_BOTH && screen->isEnabled(), 10000);
    QTest::mousePress(screen, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(instruction(s), QString("Remove blade."), 30000);
    QTest::mouseRelease(screen, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(s->step(), 10, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(sim().value("release") == "off" && !glassPresence, 20000);
    for (int i = 0; i < 5; ++i) // 10, 11, 12, 13, then at 2: step 3
        tap(s);
    QCOMPARE(s->step(), 3);

    // Held from here as the screen asks: up from the hub, the mount question,
    // the locking, and the screen closes by itself under the finger.
    const QPoint finger = screen->mapToGlobal(screen->rect().center());
    if (touch) {
        QWindow *own = s->windowHandle();
        QTest::touchEvent(own, touchScreen()).press(0, own->mapFromGlobal(finger), own);
        QVERIFY(screen->isDown());
    } else {
        QTest::mousePress(screen, Qt::LeftButton);
    }
    QTRY_VERIFY_WITH_TIMEOUT(s.isNull(), 30000);
    QCOMPARE(sim().received(0x74).size(), 1);
    QCOMPARE(sim().value("release"), QString("idle"));

    ModalWatch purge("ErrorMessage", [&](QWidget *m) {
        if (!liftedOverTheMessage) {
            m->close();
            return;
        }
        // The finger that opened the message leaves the menu, then the OK is
        // touched.
        QWindow *beneath = menu->windowHandle();
        const QPoint at = beneath->mapFromGlobal(finger);
        QTest::touchEvent(beneath, touchScreen()).release(0, at, beneath);
        QWindow *w = m->windowHandle();
        const QPoint ok = m->findChild<QPushButton *>("pushButton_4")->geometry().center();
        QTest::touchEvent(w, touchScreen()).press(0, ok, w);
        QTest::touchEvent(w, touchScreen()).release(0, ok, w);
    });
    purge.repeat(true);
    TouchLog touches;
    QWindow *beneath = menu->windowHandle();
    const QPoint at = beneath->mapFromGlobal(finger);
    QCOMPARE(menu->childAt(at)->objectName(), QString("c2_title"));
    if (touch) {
        // The finger moves a little on AIR CIRCUIT and is lifted: Qt hands
        // neither on, the window the touch began on being gone, and keeps its
        // left button down.
        QTest::touchEvent(beneath, touchScreen()).move(0, at + QPoint(3, 2), beneath);
        QTest::touchEvent(beneath, touchScreen()).release(0, at + QPoint(3, 2), beneath);
        QCOMPARE(touches.seen, QStringList());
        QCOMPARE(QGuiApplication::mouseButtons(), Qt::LeftButton);
    } else {
        // The window system hands the finger to the menu beneath, on AIR
        // CIRCUIT: as a press, then as its release.
        QTest::mousePress(beneath, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(beneath, Qt::LeftButton, Qt::NoModifier, at);
    }
    twoPolls();
    twoPolls();
    QVERIFY2(sim().received(0x15).isEmpty(), qPrintable(sim().received(0x15).join(' ')));
    QCOMPARE(purge.count(), 0);
    QVERIFY(menu->isVisible());

    // Lifted: the next touch on AIR CIRCUIT is one.
    if (touch) {
        QTest::touchEvent(beneath, touchScreen()).press(0, at, beneath);
        if (!liftedOverTheMessage)
            QTest::touchEvent(beneath, touchScreen()).release(0, at, beneath);
    } else {
        QTest::mousePress(beneath, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(beneath, Qt::LeftButton, Qt::NoModifier, at);
    }
    QVERIFY(sim().waitForReceived("f3150015fc"));
    QCOMPARE(sim().received(0x15), (QStringList{"f3157f6afc", "f3150015fc"}));
    QCOMPARE(purge.count(), 1);
    QTRY_VERIFY(visibleWindowsOf("ErrorMessage").isEmpty());
    QCOMPARE(QGuiApplication::mouseButtons(), Qt::NoButton);
    if (liftedOverTheMessage)
        QCOMPARE(touches.seen, (QStringList{"begin", "cancel", "begin", "end"}));
    else if (touch)
        QCOMPARE(touches.seen, (QStringList{"begin", "end"}));
}

int main(int argc, char **argv)
{
    Application app(argc, argv);
    TestReleaseBladeSim test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_releaseblade_sim.moc"
