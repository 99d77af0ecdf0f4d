// The shaft cleaning screen. Its queue handling, messages and manual mode are
// walked with the machine state set by the test (no link thread, so frames stay
// queued where they can be looked at); its steps are then walked against
// controller-sim over the real link thread, on the simulator's play and with
// contacts set through the control channel.

#include "linkrig.h"
#include "protocolconversion.h"
#include "screenprobe.h"
#include "testroot.h"
#include "treecleaning.h"
#include "vars.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace
{

// Answers every error message that comes up (modal or not) with OK and keeps
// its text; `onMessage` may change the machine before the answer.
class MessageAnswerer : public QObject
{
public:
    explicit MessageAnswerer(std::function<void(int)> onMessage = nullptr) : hook(std::move(onMessage))
    {
        connect(&timer, &QTimer::timeout, this, [this] {
            for (QWidget *w : visibleWindowsOf("ErrorMessage")) {
                texts << w->findChild<QLabel *>("label")->text();
                if (hook)
                    hook(texts.size());
                w->findChild<QPushButton *>("pushButton_4")->click();
            }
        });
        timer.start(20);
    }
    QStringList texts;

private:
    QTimer timer;
    std::function<void(int)> hook;
};

const QString LID = "Close the machine before start working.";
const QString GLASS = "Remove glass before start working.";
const QString CLEAN_TREE = "Clean Tree.";
const QString HOLD_SCREEN = "Push screen continuously.";
const QString HOLD_BOTH = "Push screen and security button continuously.";
const QString MANUAL = "Push direction and security button continuously.";

} // namespace

class TestTreeCleaning : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void cleanupTestCase();
    void ownFramesOnlyAndMessages();
    void upHiddenUnlessBladeMountAllows_data();
    void upHiddenUnlessBladeMountAllows();
    void serviceBox_data();
    void serviceBox();
    void simulatorPlaysTheShaftCleaning();
    void automaticStepsOverTheLink();
    void manualModeOverTheLink();

private:
    TreeCleaning *open();
    QString instruction() const { return screen->findChild<QLabel *>("label_9")->text(); }
    QWidget *child(const char *name) const { return screen->findChild<QWidget *>(name); }
    void touch(int times = 1);
    // Back at "Clean Tree." the screen takes the touch that moves on only once
    // its pause is over: touches until the next instruction shows.
    bool touchOnToHoldScreen();
    void press(const char *name, int times = 1);
    // Holds a move button as the operator does: a further press whenever the
    // last move has left the queue, until the simulator has `count` of them.
    bool holdMove(const char *name, int id, int count);
    LinkRig &link();
    // Over the link: the screen open, touched, and STOP shown on contact B.
    // Contact A waits for the test: the rise would take eight long steps.
    void startOverTheLink();

    TestRoot root;
    std::unique_ptr<LinkRig> rig;
    std::unique_ptr<MessageAnswerer> unexpected;
    QPointer<TreeCleaning> screen;
};

void TestTreeCleaning::init()
{
    clearQueue();
    resetStateVar();
    machineOpen = true;
    glassPresence = false;
    serviceEnable = false;
    bladeMountState = BLADE_MOUNT_STATE_UNKNOWN;
}

void TestTreeCleaning::cleanup()
{
    const QStringList messages = unexpected ? unexpected->texts : QStringList();
    unexpected.reset();
    delete screen.data();
    closeAllWindows();
    deleteAllWindows();
    clearQueue();
    if (rig) {
        if (rig->sim().value("shaftPlay") != "off") {
            LinkRig::push(ProtocolConversion::BuildCommand(CMD_STOP_RELEASE));
            for (int k = 0; k < 10; ++k)
                LinkRig::push(ProtocolConversion::BuildCommand(CMD_MOVE_UP), false);
        }
        QTRY_COMPARE_WITH_TIMEOUT(rig->sim().value("shaftPlay"), QString("off"), 10000);
    }
    QCOMPARE(messages, QStringList());
}

void TestTreeCleaning::cleanupTestCase()
{
    rig.reset();
}

LinkRig &TestTreeCleaning::link()
{
    if (!rig) {
        quietLinkTrace();
        rig = std::make_unique<LinkRig>(root);
        if (!rig->start())
            qFatal("controller-sim did not start");
    }
    return *rig;
}

void TestTreeCleaning::startOverTheLink()
{
    SimProcess &sim = link().sim();
    QVERIFY(sim.ok("set stepMs 60000"));
    QVERIFY(sim.ok("set glassPresence 0"));
    // The last test's end ("release off") reported a glass a moment: the screen
    // opens only on a status read after the glass left, or its glass message
    // would wait for an OK nobody gives.
    QVERIFY(link().settle());
    QVERIFY(!glassPresence && machineOpen);
    sim.clearLog();
    // A message coming up all the same is answered and told, so the test fails
    // on its next wait instead of hanging in the message's own event loop.
    unexpected = std::make_unique<MessageAnswerer>(
        [this](int n) { qWarning("unexpected message: %s", qPrintable(unexpected->texts.at(n - 1))); });
    open();
    touch();
    QVERIFY(sim.waitForReceived("f31313fc"));
    QTRY_VERIFY_WITH_TIMEOUT(child("pushButton_2")->isVisible(), 10000);
}

TreeCleaning *TestTreeCleaning::open()
{
    screen = new TreeCleaning(nullptr);
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->show();
    return screen;
}

void TestTreeCleaning::touch(int times)
{
    for (int k = 0; k < times; ++k)
        screen->findChild<QPushButton *>("pushButton_3")->click();
}

bool TestTreeCleaning::touchOnToHoldScreen()
{
    return waitUntil(
        [this] {
            if (instruction() == CLEAN_TREE)
                touch();
            return instruction() == HOLD_SCREEN;
        },
        10000);
}

bool TestTreeCleaning::holdMove(const char *name, int id, int count)
{
    return waitUntil(
        [&] {
            if (!queuedIds().contains(id) && screen)
                press(name);
            return rig->sim().received(id).size() >= count;
        },
        20000);
}

void TestTreeCleaning::press(const char *name, int times)
{
    for (int k = 0; k < times; ++k)
        screen->findChild<QPushButton *>(name)->click();
}

void TestTreeCleaning::ownFramesOnlyAndMessages()
{
    cutRelease_flag_a = false;
    cutRelease_flag_b = false;
    bladeMountState = 0x7F;
    glassPresence = true;
    open();
    QVERIFY(child("pushButton_6")->isVisible());
    for (const char *hidden : {"pushButton_2", "pushButton_4", "pushButton_5", "live_info_group"})
        QVERIFY2(!child(hidden)->isVisible(), hidden);

    // A glass in place: a touch sends nothing and the message comes back until
    // the glass is taken away.
    touch();
    QVERIFY(queuedIds().isEmpty());
    {
        MessageAnswerer answers([](int n) {
            if (n == 3)
                glassPresence = false;
        });
        QTRY_COMPARE_WITH_TIMEOUT(answers.texts.size(), 3, 10000);
        QTest::qWait(500);
        QCOMPARE(answers.texts, (QStringList{GLASS, GLASS, GLASS}));
    }

    // Another producer's frame waits in the queue all along.
    LinkRig::push({0xF3, 0x16, 0x05, 0x13, 0xFC}, false);
    touch();
    QCOMPARE(queuedIds(), (QList<int>{0x16, 0x13}));
    QVERIFY(!child("pushButton_3")->isEnabled());
    cutRelease_flag_b = true;
    QTRY_VERIFY_WITH_TIMEOUT(child("pushButton_2")->isVisible(), 10000);
    cutRelease_flag_a = true;
    QTRY_COMPARE_WITH_TIMEOUT(instruction(), CLEAN_TREE, 20000);
    QVERIFY(!child("pushButton_2")->isVisible());
    QVERIFY(!child("pushButton_3")->isEnabled());
    QCOMPARE(queuedIds(), QList<int>{0x16});
    // A touch during the pause is not taken: the screen stays at its first step.
    touch();
    QTRY_VERIFY_WITH_TIMEOUT(child("pushButton_3")->isEnabled(), 20000);
    QCOMPARE(instruction(), CLEAN_TREE);
    touch();
    QTRY_COMPARE_WITH_TIMEOUT(instruction(), HOLD_SCREEN, 20000);
    touch(3);
    QVERIFY(child("pushButton_2")->isVisible());
    QCOMPARE(queuedIds(), (QList<int>{0x16, 0x13, 0x13, 0x13}));

    // Manual mode; the first move of a direction drops the moves still waiting.
    press("pushButton_2");
    QCOMPARE(instruction(), MANUAL);
    QCOMPARE(int(stopReleaseCmdSend), 0);
    touch();
    QCOMPARE(queuedIds(), (QList<int>{0x16, 0x13, 0x13, 0x13, 0x0C}));
    cutRelease_flag_b = false;
    stopReleaseCmdSend = 1;
    QTRY_VERIFY_WITH_TIMEOUT(child("pushButton_4")->isVisible() && child("pushButton_5")->isVisible(), 20000);
    QVERIFY(!child("pushButton_2")->isVisible());
    press("pushButton_4", 2);
    QCOMPARE(queuedIds(), (QList<int>{0x16, 0x0C, 0x0D, 0x0D}));
    press("pushButton_5");
    QCOMPARE(queuedIds(), (QList<int>{0x16, 0x0C, 0x0E}));
    press("pushButton_5");
    QCOMPARE(queuedIds(), (QList<int>{0x16, 0x0C, 0x0E, 0x0E}));

    // The lid opened: a move only clears and tells; the checks tell again
    // until the lid is closed.
    {
        machineOpen = false;
        MessageAnswerer answers([](int n) {
            if (n == 3)
                machineOpen = true;
        });
        press("pushButton_5");
        QCOMPARE(queuedIds(), (QList<int>{0x16, 0x0C}));
        QTRY_COMPARE_WITH_TIMEOUT(answers.texts.size(), 3, 10000);
        QTest::qWait(500);
        QCOMPARE(answers.texts, (QStringList{LID, LID, LID}));
    }

    // Down with both contacts held: back to the automatic steps at "Clean Tree.".
    cutRelease_flag_b = true;
    press("pushButton_5");
    QTRY_COMPARE_WITH_TIMEOUT(instruction(), CLEAN_TREE, 20000);
    QVERIFY(!child("pushButton_4")->isVisible() && !child("pushButton_5")->isVisible());
    QCOMPARE(queuedIds(), (QList<int>{0x16, 0x0C}));
    QVERIFY(touchOnToHoldScreen());
    touch(2);
    cutRelease_flag_b = false;
    QTRY_COMPARE_WITH_TIMEOUT(instruction(), HOLD_BOTH, 20000);
    QCOMPARE(queuedIds(), (QList<int>{0x16, 0x0C}));
    QVERIFY(!child("pushButton_2")->isVisible());
    touch(2);
    glassPresence = true;
    touch();
    QCOMPARE(queuedIds(), (QList<int>{0x16, 0x0C, 0x13, 0x13, 0x13}));
    cutRelease_flag_a = false;
    QTRY_VERIFY_WITH_TIMEOUT(screen.isNull(), 20000);
    QCOMPARE(queuedIds(), (QList<int>{0x16, 0x0C}));
    QVERIFY(enableScreenSaver);
}

void TestTreeCleaning::upHiddenUnlessBladeMountAllows_data()
{
    QTest::addColumn<int>("mount");
    QTest::addColumn<bool>("up");
    QTest::newRow("not answered") << int(BLADE_MOUNT_STATE_UNKNOWN) << true;
    QTest::newRow("0x7F") << 0x7F << true;
    QTest::newRow("5") << 5 << false;
}

void TestTreeCleaning::upHiddenUnlessBladeMountAllows()
{
    QFETCH(int, mount);
    QFETCH(bool, up);
    bladeMountState = uint16_t(mount);
    cutRelease_flag_a = false;
    cutRelease_flag_b = true;
    open();
    touch();
    QTRY_VERIFY_WITH_TIMEOUT(child("pushButton_2")->isVisible(), 10000);
    press("pushButton_2");
    stopReleaseCmdSend = 1;
    QTRY_VERIFY_WITH_TIMEOUT(child("pushButton_5")->isVisible(), 20000);
    QCOMPARE(child("pushButton_4")->isVisible(), up);
    QCOMPARE(queuedIds(), (QList<int>{0x13, 0x0C}));
}

void TestTreeCleaning::serviceBox_data()
{
    QTest::addColumn<bool>("service");
    QTest::newRow("operator") << false;
    QTest::newRow("service") << true;
}

void TestTreeCleaning::serviceBox()
{
    QFETCH(bool, service);
    serviceEnable = service;
    requestTreePosition = true;
    open();
    QCOMPARE(child("live_info_group")->isVisible(), service);
    QCOMPARE(bool(requestTreePosition), service);
    QCOMPARE(int(actualFunc), 6);
    actualTreePosition = 87;
    QLabel *readout = screen->findChild<QLabel *>("service_live_info");
    if (service)
        QTRY_VERIFY_WITH_TIMEOUT(readout->text().contains("<p>87 mm</p>"), 20000);
    screen->findChild<QPushButton *>("pushButton_6")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(screen.isNull());
    QVERIFY(!requestTreePosition);
}

// The play itself, frame by frame, as README tells it.
void TestTreeCleaning::simulatorPlaysTheShaftCleaning()
{
    SimProcess &sim = link().sim();
    QVERIFY(sim.ok("set stepMs 50"));
    auto refusedBusy = [&sim] {
        for (const SimProcess::LogLine &l : sim.log())
            if (l.text == "shaft cleaning refused, busy")
                return true;
        return false;
    };
    auto contacts = [&sim] {
        return sim.value("working") + sim.value("cutRelease_flag_a") + sim.value("cutRelease_flag_b");
    };
    auto push = [](uint8_t id, int times = 1) {
        for (int k = 0; k < times; ++k)
            LinkRig::push(ProtocolConversion::BuildCommand(id), false);
    };
    push(CMD_TREE_CLEAN);
    QTRY_COMPARE_WITH_TIMEOUT(contacts(), QString("111"), 20000);
    // No blade release while the shaft is cleaned.
    LinkRig::push(ProtocolConversion::BuildCommand(CMD_CUT_RELEASE));
    QTRY_COMPARE_WITH_TIMEOUT(int(cutReleaseCmdSend), -1, 20000);
    cutReleaseCmdSend = 1;
    push(CMD_TREE_CLEAN, 9);
    QVERIFY(sim.waitForReceivedId(CMD_TREE_CLEAN, 10));
    QCOMPARE(contacts(), QString("111"));
    push(CMD_TREE_CLEAN);
    QTRY_COMPARE_WITH_TIMEOUT(contacts(), QString("110"), 20000);
    push(CMD_TREE_CLEAN, 10);
    QTRY_COMPARE_WITH_TIMEOUT(contacts(), QString("000"), 20000);
    QCOMPARE(sim.value("shaftPlay"), QString("off"));

    // Stopped: ten moves down hold both again, ten moves up end it.
    push(CMD_TREE_CLEAN);
    QTRY_COMPARE_WITH_TIMEOUT(contacts(), QString("111"), 20000);
    push(CMD_STOP_RELEASE);
    QTRY_COMPARE_WITH_TIMEOUT(sim.value("shaftPlay"), QString("manual"), 20000);
    QVERIFY(sim.ok("set cutRelease_flag_a 0"));
    push(CMD_MOVE_DOWN, 10);
    QTRY_COMPARE_WITH_TIMEOUT(contacts(), QString("111"), 20000);
    push(CMD_STOP_RELEASE);
    push(CMD_MOVE_UP, 10);
    QTRY_COMPARE_WITH_TIMEOUT(contacts(), QString("000"), 20000);
    QCOMPARE(sim.value("shaftPlay"), QString("off"));

    // Not from a quick clean.
    push(CMD_CUT_CLEAN);
    QTRY_COMPARE_WITH_TIMEOUT(sim.value("working"), QString("1"), 20000);
    push(CMD_TREE_CLEAN);
    QVERIFY(waitUntil([&] { return refusedBusy(); }, 5000));
    // The refusal empties the queue: the stop goes after it.
    QTRY_COMPARE_WITH_TIMEOUT(LinkRig::queued(), size_t(0), 20000);
    QCOMPARE(sim.value("shaftPlay"), QString("off"));
    push(CMD_STOP_RELEASE);
    QTRY_COMPARE_WITH_TIMEOUT(sim.value("working"), QString("0"), 20000);

    // Nor in the middle of a blade release.
    QVERIFY(sim.ok("release lowering"));
    sim.clearLog();
    push(CMD_TREE_CLEAN);
    QVERIFY(waitUntil([&] { return refusedBusy(); }, 5000));
    QTRY_COMPARE_WITH_TIMEOUT(LinkRig::queued(), size_t(0), 20000);
    QVERIFY(sim.ok("release off"));
    QVERIFY(sim.ok("set glassPresence 0"));
    QVERIFY(sim.ok("set stepMs 500"));
}

void TestTreeCleaning::automaticStepsOverTheLink()
{
    SimProcess &sim = link().sim();
    startOverTheLink();
    QVERIFY(!child("pushButton_6")->isVisible());
    QVERIFY(sim.ok("set cutRelease_flag_a 1"));
    QTRY_COMPARE_WITH_TIMEOUT(instruction(), CLEAN_TREE, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(child("pushButton_3")->isEnabled(), 20000);
    touch();
    QTRY_COMPARE_WITH_TIMEOUT(instruction(), HOLD_SCREEN, 20000);
    // Holding the screen: 0x13 again and again until the controller lets B go.
    touch(10);
    QVERIFY(child("pushButton_2")->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(instruction(), HOLD_BOTH, 10000);
    QVERIFY(!child("pushButton_2")->isVisible());
    touch(10);
    QTRY_VERIFY_WITH_TIMEOUT(screen.isNull(), 10000);
    QCOMPARE(sim.received(CMD_TREE_CLEAN).size(), 21);
    QVERIFY(sim.received(CMD_STOP_RELEASE).isEmpty());
    QStringList events;
    for (const SimProcess::LogLine &l : sim.log())
        if (l.kind == "EV")
            events << l.text;
    QCOMPARE(events, (QStringList{"shaft cleaning start", "shaft cleaning contact B released", "shaft cleaning end"}));
    QVERIFY(enableScreenSaver);
    QVERIFY(sim.ok("set stepMs 500"));
}

void TestTreeCleaning::manualModeOverTheLink()
{
    SimProcess &sim = link().sim();
    startOverTheLink();
    press("pushButton_2");
    QVERIFY(sim.waitForReceived("f30c0cfc"));
    QCOMPARE(instruction(), MANUAL);
    QTRY_VERIFY_WITH_TIMEOUT(child("pushButton_4")->isVisible() && child("pushButton_5")->isVisible(), 20000);
    QVERIFY(!child("pushButton_2")->isVisible());

    // Down until the controller holds both contacts: automatic again.
    QVERIFY(holdMove("pushButton_5", CMD_MOVE_DOWN, 10));
    QTRY_COMPARE_WITH_TIMEOUT(instruction(), CLEAN_TREE, 20000);
    QVERIFY(!child("pushButton_4")->isVisible() && !child("pushButton_5")->isVisible());
    QVERIFY(touchOnToHoldScreen());
    touch();
    QVERIFY(child("pushButton_2")->isVisible());
    press("pushButton_2");
    QTRY_VERIFY_WITH_TIMEOUT(child("pushButton_4")->isVisible(), 20000);

    // Up until both are released: the screen closes.
    QVERIFY(holdMove("pushButton_4", CMD_MOVE_UP, 10));
    QTRY_VERIFY_WITH_TIMEOUT(screen.isNull(), 10000);
    QCOMPARE(sim.value("shaftPlay"), QString("off"));
    QCOMPARE(sim.received(CMD_STOP_RELEASE).size(), 2);
    QVERIFY(sim.ok("set stepMs 500"));
}

QTEST_MAIN(TestTreeCleaning)
#include "tst_treecleaning.moc"
