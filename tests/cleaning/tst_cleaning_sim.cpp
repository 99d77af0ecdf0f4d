// The cleaning programmes against controller-sim over the real link thread: the
// air-duct purge, the glass message and the set-up screen, START's checks and
// frame, the run screen with its countdown, arrows and STOP, the summary, the
// life counters in their file, controller errors, a lost link, and programmes the
// controller refused, never answered or never started.

#include "cleaning.h"
#include "customcleaning.h"
#include "customcleaningrunning.h"
#include "defaultsettings.h"
#include "errormanager.h"
#include "glasselement.h"
#include "linkrig.h"
#include "mainwindow.h"
#include "modalwatch.h"
#include "protocolconversion.h"
#include "screenprobe.h"
#include "testroot.h"
#include "usersettings.h"
#include "utils.h"
#include "vars.h"
#include "workingtimer.h"

#include <QApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QMovie>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace
{

// The purge's two frames as the controller sim logs them; both are logged under id 0x15, ON when
// the message opens and OFF after its OK.
const QString AIR_ON = "f3157f6afc";
const QString AIR_OFF = "f3150015fc";
// Exactly one of these is expected under id 0x11 after START, chosen by whether glassBigPresence
// is set when the set-up screen starts the programme.
const QString PROGRAMME_1_BIG = "f3112637fc";   // code 38
const QString PROGRAMME_1_SMALL = "f3113829fc"; // code 56
// The frame logged under id 0x0C when the run screen's STOP is pressed.
const QString STOP = "f30c0cfc";

// Takes the first visible window whose class name is T's; an empty list gives a null pointer from
// value(0), and qobject_cast of null stays null, so callers can test the result directly.
template <class T> T *visibleWindow()
{
    return qobject_cast<T *>(visibleWindowsOf(T::staticMetaObject.className()).value(0));
}

// What the life counters file holds (64-bit big-endian fields).
struct StoredCounters {
    // All three stay zero for a field the file does not hold in full.
    quint64 acMotor = 0, stepperMotor = 0, cleanings = 0;
};

// Reads the file again on every call, so two calls around a job show what the panel saved in
// between. The fields sit at offsets 0, 8 and 112, and QDataStream reads big-endian by default.
StoredCounters storedCounters(const TestRoot &root)
{
    const QByteArray file = root.read("/home/root/working");
    auto at = [&file](int offset) {
        // A slice shorter than 8 bytes makes the stream read fail, leaving v at 0.
        QDataStream in(file.mid(offset, 8));
        quint64 v = 0;
        in >> v;
        return v;
    };
    return {at(0), at(8), at(112)};
}

// Which arrow a label shows: "down", "up" or "".
QString arrowOf(const QLabel *label)
{
    // Both images are built on the first call only and reused after that.
    static const QImage down = QPixmap(":/icon/down_3D_120.png").toImage();
    static const QImage up = QPixmap(":/icon/up_3D_120.png").toImage();
    const QPixmap p = label->pixmap(Qt::ReturnByValue);
    // No picture at all gives the empty string, so an arrow hidden by clearing the pixmap reads as
    // neither "up" nor "down".
    if (p.isNull())
        return QString();
    const QImage shown = p.toImage();
    // Any other picture reads as "other", which matches none of the tests' expected values.
    return shown == down ? "down" : shown == up ? "up" : "other";
}

// What the run screen showed after each of its ticks: the countdown, the
// arrow, whether the abort text was up.
struct Tick {
    // Seconds parsed from label_14: "12 s" is chopped to "12" and gives 12. Text without the " s"
    // ending gives -1.
    int remaining;
    QString arrow;
    bool aborted;
    // Whether the run screen's STOP button was shown at that tick.
    bool stopVisible;
};

// Records one Tick on each timeout of the run screen's timer, so a test can check the countdown
// and arrows after the screen is gone.
class RunTrace : public QObject
{
public:
    // findChild returns the first QTimer child; the trace takes it to be the screen's tick timer.
    explicit RunTrace(QWidget *run) : screen(run)
    {
        // Connected after the screen's own tick, so it sees what the tick left.
        connect(run->findChild<QTimer *>(), &QTimer::timeout, this, [this] {
            // The QPointer is null once the screen is destroyed, so a late timeout cannot read
            // labels of a deleted widget.
            if (!screen)
                return;
            const QString t = screen->findChild<QLabel *>("label_14")->text();
            ticks.append({t.endsWith(" s") ? t.chopped(2).toInt() : -1,
                          arrowOf(screen->findChild<QLabel *>("label_15")),
                          !screen->findChild<QLabel *>("label_9")->isHidden(),
                          !screen->findChild<QPushButton *>("stop_work")->isHidden()});
        });
    }
    // Tests wait for this to turn null as the sign that the run screen was deleted.
    QPointer<QWidget> screen;
    QList<Tick> ticks;
};

} // namespace

// One controller sim and link rig serve every test. init puts the sim and the sensor bits back to
// a ready machine before each test. cleanup closes the windows and waits until the controller has
// no programme left, so each test starts idle.
class TestCleaningSim : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void airCircuitPurgesWhileItsMessageIsUp();
    void autoCleanAsksForTheGlassThenShowsTheSetUp_data();
    void autoCleanAsksForTheGlassThenShowsTheSetUp();
    void startRefusedBySensors_data();
    void startRefusedBySensors();
    void startSendsTheProgrammeOfTheGlass_data();
    void startSendsTheProgrammeOfTheGlass();
    void programmeRunsToTheSummary_data();
    void programmeRunsToTheSummary();
    void stopAcceptedBringsTheShaftBack();
    void stopRefusedLeavesStopUsable();
    void programmeNotTakenShowsError1_data();
    void programmeNotTakenShowsError1();
    void programmeThatNeverStartsShowsError1();
    void controllerErrorHidesStopAndTheSummary();
    void lostLinkClosesTheRunScreen();

private:
    // All sim commands and queries go through the single rig built in initTestCase.
    SimProcess &sim() { return rig->sim(); }
    void setBits(const QString &assignments);
    // The cleaning menu, AUTO CLEAN and the glass message's OK: the set-up screen.
    CustomCleaning *openSetUp(Cleaning **menu = nullptr);
    // Programme 1 lasts `seconds` on the panel (both glasses).
    void programmeOneLasts(int seconds);
    QWidget *waitForRunScreen();
    // Waits until the controller has ended its programme.
    bool controllerIdle(int timeoutMs = 20000);

    // rig is built on root, so cleanupTestCase resets rig before root.
    std::unique_ptr<TestRoot> root;
    std::unique_ptr<LinkRig> rig;
};

// Runs once, before any test. A failed rig start fails initTestCase, and QtTest then runs none of
// the test functions.
void TestCleaningSim::initTestCase()
{
    quietLinkTrace();
    // The test root must exist before the stores are seeded and before the rig that uses it is
    // built.
    root = std::make_unique<TestRoot>();
    seedScreenStores(*root);
    machineLife->load();
    machineLife->save();
    rig = std::make_unique<LinkRig>(*root, QStringList(), 2); // 200 ms reply wait
    QVERIFY(rig->start());
}

// Windows are deleted while the link is still up, then the rig, then the root it was built on.
void TestCleaningSim::cleanupTestCase()
{
    deleteAllWindows();
    rig.reset();
    root.reset();
}

// Before each test: no faults, a fast sim clock (0.05), programmes that start working at once and
// every sensor bit of a ready machine. QTRY then waits until the link thread has copied those bits
// into the panel's globals.
void TestCleaningSim::init()
{
    QVERIFY(sim().ok("faults off"));
    QVERIFY(sim().ok("set timeScale 0.05"));
    QVERIFY(sim().ok("set cleanStartMs 0"));
    setBits("machineCloseOk=1 oringPresence=1 machineReady=1 glassPresence=1 machineOpen=1 glassBigPresence=1");
    QTRY_VERIFY(machineOpen && glassPresence && oringPresence && machineCloseOk && glassBigPresence && !working);
    // Without this file the set-up screen shows the built-in times, such as the "28" checked in
    // the glass test.
    QFile::remove(root->path("/home/root/customcleaning.csv"));
    // Error, service and remote flags are reset because several tests set them or check them.
    ErrorWindowFlag = false;
    displayError = false;
    comunicationErrorDisplayed = false;
    serviceEnable = false;
    canStartRemoteRecipe = true;
    // Clearing the log makes received() count only this test's frames, so checks like one 0x11
    // frame hold.
    sim().clearLog();
}

// Windows go first so no screen sends more frames. A "cleaning" value other than "0" means a
// programme is still running at the controller (it reads "38" during a big-glass run), so a stop
// release is queued before waiting for idle.
void TestCleaningSim::cleanup()
{
    closeAllWindows();
    deleteAllWindows();
    QVERIFY(sim().ok("faults off"));
    QVERIFY(sim().ok("set cleanStartMs 0"));
    if (sim().value("cleaning") != "0")
        LinkRig::push(ProtocolConversion::BuildCommand(CMD_STOP_RELEASE));
    QVERIFY(controllerIdle());
    // The next init needs a link with no error counted.
    QTRY_VERIFY(serialComunicationError == 0);
}

// One "set" command may carry several space-separated assignments. A QVERIFY failure here only
// returns from this helper; the calling test goes on.
void TestCleaningSim::setBits(const QString &assignments)
{
    QVERIFY(sim().ok("set " + assignments));
}

// Both waits must pass. The second, with its own 5 s, runs only if the sim reports "cleaning" back
// at "0", because && stops at the first false.
bool TestCleaningSim::controllerIdle(int timeoutMs)
{
    return waitUntil([this] { return sim().value("cleaning") == "0"; }, timeoutMs) &&
           waitUntil([] { return !working; }, 5000);
}

// Field k of the CSV starts after k commas. Inserting at 20 before inserting at 2 keeps both
// positions right. With seconds = 20 the other order would push the later write into field 18,
// since the two digits of the first write would already sit before it.
void TestCleaningSim::programmeOneLasts(int seconds)
{
    // Index 2 (big glass) and 20 (small glass); blanks keep the built-in times.
    QByteArray fields(37, ',');
    fields.insert(20, QByteArray::number(seconds));
    fields.insert(2, QByteArray::number(seconds));
    QVERIFY(root->write("/home/root/customcleaning.csv", fields));
}

// The glass message's watch lives only for this call and answers OK. The returned pointer is null
// if no set-up screen came up. The menu deletes itself on close, so a caller that keeps it should
// guard it.
CustomCleaning *TestCleaningSim::openSetUp(Cleaning **menuOut)
{
    auto *menu = new Cleaning(nullptr);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->show();
    if (menuOut)
        *menuOut = menu;
    ModalWatch glass("ErrorMessage", [](QWidget *m) { clickChild(m, "pushButton_4"); });
    QTest::mouseClick(menu->findChild<QLabel *>("c3_button"), Qt::LeftButton);
    return visibleWindow<CustomCleaning>();
}

// run is set inside the predicate, so it keeps the last lookup: the screen when found, or null
// after 10 s.
QWidget *TestCleaningSim::waitForRunScreen()
{
    QWidget *run = nullptr;
    waitUntil([&run] { return (run = visibleWindow<CustomCleaningRunning>()) != nullptr; }, 10000);
    return run;
}

// The menu's purge must reach the controller before the message is answered and be switched off
// after it. Remote starts must be refused while the message is up and allowed again afterwards.
void TestCleaningSim::airCircuitPurgesWhileItsMessageIsUp()
{
    Cleaning menu(nullptr);
    menu.show();
    canStartRemoteRecipe = false; // 1 afterwards whatever it was before
    bool remoteRefused = false;
    bool onBeforeOff = false;
    QString text;
    ModalWatch message("ErrorMessage", [&](QWidget *m) {
        text = m->findChild<QLabel *>("label")->text();
        remoteRefused = !canStartRemoteRecipe;
        // The purge is on at the controller while the message is up.
        onBeforeOff = sim().waitForReceived(AIR_ON) && sim().value("purge") == "1" && sim().received(0x15).size() == 1;
        clickChild(m, "pushButton_4");
    });
    QTest::mouseClick(menu.findChild<QLabel *>("c2_button"), Qt::LeftButton);
    QVERIFY(message.seen());
    QCOMPARE(text, QString("SPURGA IL CONDOTTO DI AREAZIONE.\nPOI ESCI DALLA SCHERMATA."));
    QVERIFY(remoteRefused);
    QVERIFY(onBeforeOff);
    QVERIFY(canStartRemoteRecipe);
    QVERIFY(sim().waitForReceived(AIR_OFF));
    QTRY_COMPARE(sim().value("purge"), QString("0"));
    // Exactly two purge frames, in this order.
    QCOMPARE(sim().received(0x15), (QStringList{AIR_ON, AIR_OFF}));
    QVERIFY(menu.isVisible());
}

void TestCleaningSim::autoCleanAsksForTheGlassThenShowsTheSetUp_data()
{
    QTest::addColumn<bool>("bigGlass");
    QTest::newRow("big glass") << true;
    QTest::newRow("small glass") << false;
}

// Runs for each glass. The glass message must come before the set-up screen, which must show the
// built-in time once it is answered. Remote starts stay refused until HOME.
void TestCleaningSim::autoCleanAsksForTheGlassThenShowsTheSetUp()
{
    QFETCH(bool, bigGlass);
    setBits(QString("glassBigPresence=%1").arg(int(bigGlass)));
    QTRY_COMPARE(bool(glassBigPresence), bigGlass);
    QPointer<Cleaning> menu = new Cleaning(nullptr);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->show();
    QString text, movie;
    QRect picture;
    bool setUpBeforeOk = true;
    ModalWatch glass("ErrorMessage", [&](QWidget *m) {
        text = m->findChild<QLabel *>("label")->text();
        QLabel *pic = m->findChild<QLabel *>("label_2");
        movie = pic->movie() ? pic->movie()->fileName() : QString();
        picture = pic->geometry();
        // Taken inside the handler: the set-up screen must not be up before OK.
        setUpBeforeOk = visibleWindow<CustomCleaning>() != nullptr;
        clickChild(m, "pushButton_4");
    });
    // Touching the tile's title opens the set-up screen just as openSetUp's touch on c3_button
    // does.
    QTest::mouseClick(menu->findChild<QLabel *>("c3_title"), Qt::LeftButton);
    QVERIFY(glass.seen());
    QCOMPARE(text, QString("Place the glass behind the machine."));
    QCOMPARE(movie, QString(":/image/glass_filter.gif"));
    QCOMPARE(picture, QRect(370, 35, 100, 125)); // the small layout
    QVERIFY(!setUpBeforeOk);
    CustomCleaning *setUp = visibleWindow<CustomCleaning>();
    QVERIFY(setUp);
    QCOMPARE(setUp->findChild<QLabel *>("label_14")->text(), QString("28"));
    QVERIFY(menu && menu->isHidden());
    QVERIFY(!canStartRemoteRecipe);
    // HOME on the set-up screen closes the menu as well.
    QTest::mouseClick(setUp->findChild<QPushButton *>("return_home"), Qt::LeftButton);
    // HOME on the set-up screen closes the menu, whose WA_DeleteOnClose turns the QPointer null.
    QTRY_VERIFY(menu.isNull());
    QVERIFY(canStartRemoteRecipe);
}

// Each row clears some bits and expects the message of the check that comes first. The gasket
// outranks the lid, the lid outranks the glass, the glass outranks a badly closed lid, and the
// last row leaves only that last check failing.
void TestCleaningSim::startRefusedBySensors_data()
{
    QTest::addColumn<QString>("bits");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("animation");
    QTest::newRow("gasket wins over the lid") << "oringPresence=0 machineOpen=0"
                                              << "Insert gasket seal before start working."
                                              << ":/image/oring presence.gif";
    QTest::newRow("lid") << "machineOpen=0 glassPresence=0"
                         << "Close the machine before start working."
                         << ":/image/machine open.gif";
    QTest::newRow("glass") << "glassPresence=0 machineCloseOk=0"
                           << "Insert glass before start working."
                           << ":/image/glass presence.gif";
    QTest::newRow("lid closed badly") << "machineCloseOk=0"
                                      << "Retry close the machine before start working."
                                      << ":/image/new state.gif";
}

void TestCleaningSim::startRefusedBySensors()
{
    QFETCH(QString, bits);
    QFETCH(QString, message);
    QFETCH(QString, animation);
    CustomCleaning *setUp = openSetUp();
    QVERIFY(setUp);
    setBits(bits);
    // Waits until the link thread has brought at least one cleared bit into the globals.
    QTRY_VERIFY(!oringPresence || !machineOpen || !glassPresence || !machineCloseOk);
    QVERIFY(waitUntil([] { return serialComunicationError == 0; }, 3000));
    // Two status polls after the bits changed, so every one of them is in.
    const int polls = sim().received(0x70).size();
    QVERIFY(sim().waitForReceivedId(0x70, polls + 2));
    QTest::mouseClick(setUp->findChild<QPushButton *>("start_work"), Qt::LeftButton);
    // Exactly one window shows the expected text, and it is the only ErrorMessage up.
    QCOMPARE(windowsShowing(message), 1);
    QWidget *shown = visibleWindowsOf("ErrorMessage").value(0);
    QVERIFY(shown);
    QCOMPARE(visibleWindowsOf("ErrorMessage").size(), 1);
    QLabel *pic = shown->findChild<QLabel *>("label_2");
    QVERIFY(pic->movie());
    QCOMPARE(pic->movie()->fileName(), animation);
    // A refused START queues nothing for the link.
    QVERIFY(queuedIds().isEmpty());
    // Two more polls after the touch give a programme frame time to arrive; none may have.
    QVERIFY(sim().waitForReceivedId(0x70, sim().received(0x70).size() + 2));
    QVERIFY(sim().received(0x11).isEmpty());
    QVERIFY(!visibleWindow<CustomCleaningRunning>());
}

void TestCleaningSim::startSendsTheProgrammeOfTheGlass_data()
{
    QTest::addColumn<bool>("bigGlass");
    QTest::addColumn<QString>("frame");
    QTest::newRow("big glass, code 38") << true << PROGRAMME_1_BIG;
    QTest::newRow("small glass, code 56") << false << PROGRAMME_1_SMALL;
}

// The programme frame follows the glass the controller reports. actualPression is already 127 when
// the click returns, before the frame has reached the sim.
void TestCleaningSim::startSendsTheProgrammeOfTheGlass()
{
    QFETCH(bool, bigGlass);
    QFETCH(QString, frame);
    setBits(QString("glassBigPresence=%1").arg(int(bigGlass)));
    QTRY_COMPARE(bool(glassBigPresence), bigGlass);
    CustomCleaning *setUp = openSetUp();
    QTest::mouseClick(setUp->findChild<QPushButton *>("start_work"), Qt::LeftButton);
    QCOMPARE(int(actualPression), 127);
    QVERIFY(sim().waitForReceived(frame));
    QVERIFY(waitForRunScreen());
    // Only one programme frame, even though the run screen polls until the job ends.
    QCOMPARE(sim().received(0x11), QStringList{frame});
    QVERIFY(setUp->isVisible()); // under the run screen
}

void TestCleaningSim::programmeRunsToTheSummary_data()
{
    QTest::addColumn<bool>("service");
    QTest::newRow("operator") << false;
    QTest::newRow("service mode") << true;
}

// Runs once as operator and once in service mode. A 6 s programme must reach the summary with a
// falling countdown and the right arrows, and must add one cleaning and the motors' times to the
// counter file.
void TestCleaningSim::programmeRunsToTheSummary()
{
    QFETCH(bool, service);
    serviceEnable = service;
    // 6 s on the panel; 8.5 s at the controller, which starts working 1 s after
    // taking the programme (a clear `working` until then is not the end).
    programmeOneLasts(6);
    // The sim's 0.3 scale and the 1 s start delay give the 8.5 s described above.
    QVERIFY(sim().ok("set timeScale 0.3"));
    QVERIFY(sim().ok("set cleanStartMs 1000"));
    QVERIFY(sim().ok("set temperature 70"));
    const StoredCounters before = storedCounters(*root);

    Cleaning *menu = nullptr;
    CustomCleaning *setUp = openSetUp(&menu);
    // "6" comes from the CSV written by programmeOneLasts.
    QCOMPARE(setUp->findChild<QLabel *>("label_14")->text(), QString("6"));
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(setUp->findChild<QPushButton *>("start_work"), Qt::LeftButton);
    QWidget *run = waitForRunScreen();
    QVERIFY(run);
    QCOMPARE(run->size(), QSize(480, 272));
    QCOMPARE(storedCounters(*root).cleanings, before.cleanings); // not before the controller works
    // The shaft position is requested, and the live panel shown, only in service mode.
    QCOMPARE(bool(requestTreePosition), service);
    QCOMPARE(run->findChild<QGroupBox *>("live_info_group")->isVisible(), service);
    RunTrace trace(run);
    if (service) {
        // The live panel follows the controller: the blade motor's absorption
        // and temperature, and the shaft going down.
        QLabel *live = run->findChild<QLabel *>("service_live_info");
        // The expected text is the value printed with six decimals and cut to four characters; 1.5
        // would give "1.500000", then "1.50 A".
        const QString amps = QString::asprintf("%f", absorptionConversionTable[20]).left(4) + " A";
        // Uses the same 70 the sim was given as its temperature.
        const QString celsius = QString::asprintf("%f", convertTemperature(70)).left(4) + QString::fromUtf8(" °C");
        QVERIFY2(waitUntil(
                     [&] {
                         const QRegularExpressionMatch mm = QRegularExpression("(\\d+) mm").match(live->text());
                         return live->text().contains(amps) && live->text().contains(celsius) && mm.hasMatch() &&
                                mm.captured(1).toInt() > 180; // 120 mm at rest
                     },
                     10000),
                 qPrintable(live->text()));
    }

    QString total;
    ModalWatch end("CleaningSummary", [&](QWidget *s) {
        total = s->findChild<QLabel *>("label_10")->text();
        QCOMPARE(s->findChild<QLabel *>("label_15")->text(), QString("END"));
        QCOMPARE(s->findChild<QLabel *>("label_14")->text(), QString("OK"));
        QCOMPARE(s->findChild<QLabel *>("label_13")->text(), QString("TOTAL TIME:"));
    });
    // The handler checks the summary's labels while it is open.
    QTRY_VERIFY_WITH_TIMEOUT(end.seen(), 30000);
    const qint64 elapsed = clock.elapsed();
    // The run screen has been destroyed, and the shaft request is cleared with it.
    QTRY_VERIFY(!trace.screen);
    QVERIFY(!bool(requestTreePosition));

    // The countdown: the whole 6 s until the controller works, then down to 0;
    // the down arrow in the first half, the up arrow in the second.
    int previous = 6;
    bool sawUp = false;
    for (const Tick &t : trace.ticks) {
        QVERIFY(t.remaining >= 0 && t.remaining <= previous);
        previous = t.remaining;
        if (t.arrow == "up")
            sawUp = true;
        if (sawUp)
            QCOMPARE(t.arrow, QString("up"));
        if (t.remaining > 3)
            QCOMPARE(t.arrow, QString("down"));
        else if (t.remaining > 0)
            QCOMPARE(t.arrow, QString("up"));
        QVERIFY(!t.aborted);
        QVERIFY(t.stopVisible);
    }
    QVERIFY(sawUp);
    QCOMPARE(trace.ticks.last().remaining, 0);
    // The summary's total is at least 1 s and never above the wall time elapsed plus one second.
    QVERIFY(total.toInt() >= 1 && total.toInt() <= elapsed / 1000 + 1);

    // One cleaning more, and the motors' times grew by the programme.
    const StoredCounters after = storedCounters(*root);
    QCOMPARE(after.cleanings, before.cleanings + 1);
    // The AC motor's time grows by no more than the summary's total plus one second.
    QVERIFY(after.acMotor > before.acMotor && after.acMotor - before.acMotor <= quint64(total.toInt()) + 1);
    QVERIFY(after.stepperMotor > before.stepperMotor);

    // Summary HOME: back on the set-up screen; its HOME: the menu goes too.
    QPointer<Cleaning> menuAlive = menu;
    QWidget *summary = visibleWindowsOf("CleaningSummary").value(0);
    QVERIFY(summary);
    QTest::mouseClick(summary->findChild<QLabel *>("home_title"), Qt::LeftButton);
    QTRY_VERIFY(visibleWindowsOf("CleaningSummary").isEmpty());
    QCOMPARE(visibleWindow<CustomCleaning>(), setUp);
    QTest::mouseClick(setUp->findChild<QPushButton *>("return_home"), Qt::LeftButton);
    QTRY_VERIFY(menuAlive.isNull());
    // The summary and both HOMEs send no further programme frame.
    QCOMPARE(sim().received(0x11).size(), 1);
}

// A 20 s programme at real speed, stopped while the shaft is still going down. The screen must
// show the abort text and turn to the up arrow, and the countdown back must stay within the time
// already spent.
void TestCleaningSim::stopAcceptedBringsTheShaftBack()
{
    programmeOneLasts(20);
    QVERIFY(sim().ok("set timeScale 1"));
    CustomCleaning *setUp = openSetUp();
    QTest::mouseClick(setUp->findChild<QPushButton *>("start_work"), Qt::LeftButton);
    QWidget *run = waitForRunScreen();
    QVERIFY(run);
    RunTrace trace(run);
    // Waiting until 18 s or less means at least 2 s have run, which is still in the first half.
    QVERIFY(waitUntil([&] { return !trace.ticks.isEmpty() && trace.ticks.last().remaining <= 18; }, 10000));
    QVERIFY(trace.ticks.last().arrow == "down");
    QTest::mouseClick(run->findChild<QPushButton *>("stop_work"), Qt::LeftButton);
    QVERIFY(sim().waitForReceived(STOP));
    QLabel *abort = run->findChild<QLabel *>("label_9");
    QTRY_VERIFY(abort->isVisible());
    QCOMPARE(abort->text(), QString("Job Aborted From User"));
    QCOMPARE(abort->geometry(), QRect(20, 10, 441, 41));
    const int atStop = trace.ticks.last().remaining;
    QTRY_COMPARE(arrowOf(run->findChild<QLabel *>("label_15")), QString("up"));
    ModalWatch end("CleaningSummary", [](QWidget *) {});
    QTRY_VERIFY_WITH_TIMEOUT(end.seen(), 20000);
    // From the tick that took the stop's answer on: the way back, counted down
    // from the time elapsed, with the up arrow.
    int afterStop = 0;
    for (const Tick &t : trace.ticks) {
        if (!t.aborted)
            continue;
        if (afterStop++ == 0)
            continue; // that tick still shows the time it computed before
        // Example: a stop at 18 leaves 2 s spent, so the way back may show at most 3.
        QVERIFY2(t.remaining <= 20 - atStop + 1, qPrintable(QString::number(t.remaining)));
        QCOMPARE(t.arrow, QString("up"));
    }
    // Besides the skipped tick, at least one aborted tick was checked.
    QVERIFY(afterStop > 1);
    QCOMPARE(sim().received(0x0C), QStringList{STOP});
}

// The sim refuses the first three STOP frames. Each refusal must give STOP back without the abort
// text, and the programme must keep running until the fourth is accepted.
void TestCleaningSim::stopRefusedLeavesStopUsable()
{
    programmeOneLasts(20);
    QVERIFY(sim().ok("set timeScale 1"));
    QVERIFY(sim().ok("refuse 0x0C 3"));
    CustomCleaning *setUp = openSetUp();
    QTest::mouseClick(setUp->findChild<QPushButton *>("start_work"), Qt::LeftButton);
    QWidget *run = waitForRunScreen();
    QVERIFY(run);
    RunTrace trace(run);
    QTRY_VERIFY(working);
    // Three refused stops, more than the presses STOP allows: each refusal, once
    // the screen's tick has seen it, gives STOP back.
    for (int i = 1; i <= 3; ++i) {
        QTest::mouseClick(run->findChild<QPushButton *>("stop_work"), Qt::LeftButton);
        QVERIFY(sim().waitForReceivedId(0x0C, i));
        // The refusal resets stopReleaseCmdSend to -1; the trace is then checked on the next tick.
        QTRY_VERIFY(stopReleaseCmdSend == -1);
        const int ticks = trace.ticks.size();
        QTRY_VERIFY(trace.ticks.size() > ticks);
        QVERIFY(!trace.ticks.last().aborted);
    }
    // The big-glass programme's code, since init leaves glassBigPresence set.
    QCOMPARE(sim().value("cleaning"), QString("38"));
    // The fourth is taken.
    QTest::mouseClick(run->findChild<QPushButton *>("stop_work"), Qt::LeftButton);
    QVERIFY(sim().waitForReceivedId(0x0C, 4));
    QTRY_VERIFY(!run->findChild<QLabel *>("label_9")->isHidden());
    ModalWatch end("CleaningSummary", [](QWidget *) {});
    QTRY_VERIFY_WITH_TIMEOUT(end.seen(), 20000);
}

// A refused programme is sent once. One dropped three times is sent three times before the panel
// shows Error 1.
void TestCleaningSim::programmeNotTakenShowsError1_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("sent");
    QTest::newRow("refused") << "refuse 0x11 1" << 1;
    QTest::newRow("unanswered") << "drop 3 id=0x11" << 3;
}

// The programme frame is not taken, so no run screen opens, no cleaning is counted and the
// controller stays idle. The second START expects the sim to take the frame now.
void TestCleaningSim::programmeNotTakenShowsError1()
{
    QFETCH(QString, fault);
    QFETCH(int, sent);
    const StoredCounters before = storedCounters(*root);
    QVERIFY(sim().ok(fault));
    CustomCleaning *setUp = openSetUp();
    QTest::mouseClick(setUp->findChild<QPushButton *>("start_work"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(windowsShowing("Error 1") == 1, 10000);
    QCOMPARE(sim().received(0x11).size(), sent);
    QVERIFY(!visibleWindow<CustomCleaningRunning>());
    QVERIFY(setUp->isVisible());
    QCOMPARE(storedCounters(*root).cleanings, before.cleanings);
    QCOMPARE(sim().value("cleaning"), QString("0"));
    // The controller takes it now: the set-up screen starts it as before.
    QTest::mouseClick(setUp->findChild<QPushButton *>("start_work"), Qt::LeftButton);
    QVERIFY(waitForRunScreen());
}

// The controller takes the programme but would start working only after 60 s. The run screen must
// close on its own after more than 4 s with Error 1, no summary and no counter change.
void TestCleaningSim::programmeThatNeverStartsShowsError1()
{
    const StoredCounters before = storedCounters(*root);
    QVERIFY(sim().ok("set cleanStartMs 60000"));
    CustomCleaning *setUp = openSetUp();
    QTest::mouseClick(setUp->findChild<QPushButton *>("start_work"), Qt::LeftButton);
    QPointer<QWidget> run = waitForRunScreen();
    QVERIFY(run);
    QElapsedTimer clock;
    clock.start();
    QTRY_VERIFY_WITH_TIMEOUT(run.isNull(), 60000);
    QVERIFY(clock.elapsed() > 4000);
    QCOMPARE(windowsShowing("Error 1"), 1);
    QVERIFY(visibleWindowsOf("CleaningSummary").isEmpty());
    const StoredCounters after = storedCounters(*root);
    QCOMPARE(after.cleanings, before.cleanings);
    QCOMPARE(after.acMotor, before.acMotor);
}

// Error 5 raised during a run must hide STOP while its message is up, close the run screen without
// a summary and append one 16-byte record to the error details file.
void TestCleaningSim::controllerErrorHidesStopAndTheSummary()
{
    // The home window shows controller errors; it opens the menu from its tile.
    QTimer::singleShot(0, [] {
        if (QWidget *m = QApplication::activeModalWidget())
            m->close();
    });
    // Cleared so the wait below sees the home window's version request answered.
    setFwVersion("");
    QPointer<MainWindow> home = new MainWindow(nullptr);
    home->show();
    // Its first look at the machine (it asks for the version then) comes before
    // the cleaning starts: a cycle running at that look is taken for one found
    // at start-up, and its question would hold the test.
    QTRY_VERIFY_WITH_TIMEOUT(!getFwVersion().empty(), 20000);
    // An AnomalyWorking dialog would mean the running cycle was taken for one found at start-up;
    // the watch closes it and the test later checks it never appeared.
    ModalWatch anomaly("AnomalyWorking", [](QWidget *d) { d->close(); });
    QTest::mouseClick(home->findChild<QLabel *>("clean_title"), Qt::LeftButton);
    Cleaning *menu = visibleWindow<Cleaning>();
    QVERIFY(menu);
    ModalWatch glass("ErrorMessage", [](QWidget *m) { clickChild(m, "pushButton_4"); });
    QTest::mouseClick(menu->findChild<QLabel *>("c3_button"), Qt::LeftButton);
    CustomCleaning *setUp = visibleWindow<CustomCleaning>();
    QVERIFY(setUp);

    programmeOneLasts(6);
    QVERIFY(sim().ok("set timeScale 0.3"));
    QTest::mouseClick(setUp->findChild<QPushButton *>("start_work"), Qt::LeftButton);
    QWidget *run = waitForRunScreen();
    QVERIFY(run);
    QTRY_VERIFY(working);
    QVERIFY(!anomaly.seen());
    const QFileInfo details(root->path("/home/root/error_details"));
    // An absent file counts as size 0.
    const qint64 sizeBefore = details.exists() ? details.size() : 0;
    bool stopHidden = false;
    ModalWatch error("ErrorMessage", [&](QWidget *m) {
        // Other messages are left alone; only the ERROR 5 message is checked and answered.
        if (!m->findChild<QLabel *>("label")->text().contains("ERROR 5"))
            return;
        QPointer<QWidget> r = run;
        stopHidden = QTest::qWaitFor([&] { return r && r->findChild<QPushButton *>("stop_work")->isHidden(); }, 5000);
        clickChild(m, "pushButton_4");
    });
    QVERIFY(sim().ok("error 5"));
    QTRY_VERIFY_WITH_TIMEOUT(error.seen(), 10000);
    QVERIFY(stopHidden);
    QPointer<QWidget> runAlive = run;
    QTRY_VERIFY_WITH_TIMEOUT(runAlive.isNull(), 20000);
    QVERIFY(visibleWindowsOf("CleaningSummary").isEmpty());
    QVERIFY(setUp->isVisible());

    // The error's record names the cleaning (function 4).
    const QByteArray file = root->read("/home/root/error_details");
    QCOMPARE(file.size(), int(sizeBefore) + 16);
    // Taken from the last 16-byte record: its first byte is the error number.
    QCOMPARE(int(file.at(file.size() - 8)), 5);
    QCOMPARE(int(file.at(file.size() - 7)), 4);
    delete home.data();
}

// A link that falls silent during a run must close the run screen with the communication message,
// show no summary and leave the motor counters stopped and saved.
void TestCleaningSim::lostLinkClosesTheRunScreen()
{
    programmeOneLasts(20);
    QVERIFY(sim().ok("set timeScale 1"));
    const StoredCounters before = storedCounters(*root);
    CustomCleaning *setUp = openSetUp();
    QTest::mouseClick(setUp->findChild<QPushButton *>("start_work"), Qt::LeftButton);
    QPointer<QWidget> run = waitForRunScreen();
    QVERIFY(run);
    // Waits until the cleaning is counted in the file, so the motors are already running when the
    // sim goes silent.
    QTRY_VERIFY_WITH_TIMEOUT(storedCounters(*root).cleanings == before.cleanings + 1, 5000);
    QVERIFY(sim().ok("silence on"));
    QTRY_VERIFY_WITH_TIMEOUT(run.isNull(), 20000);
    const QString lost = "Comunicarion error.\nPerform machine restart.";
    QCOMPARE(windowsShowing(lost), 1);
    QVERIFY(visibleWindowsOf("CleaningSummary").isEmpty());
    // The motors' counters were stopped and saved.
    QVERIFY(storedCounters(*root).acMotor > before.acMotor);
    QVERIFY(sim().ok("silence off"));
    closeAllWindows();
    // Once the sim answers again, the error count must return to 0, as cleanup requires.
    QTRY_VERIFY_WITH_TIMEOUT(serialComunicationError == 0, 5000);
}

// QTEST_MAIN builds the QApplication and runs the private slots in order. The .moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestCleaningSim)
#include "tst_cleaning_sim.moc"
