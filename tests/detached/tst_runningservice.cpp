// The service work-cycle screen driven tick by tick with the machine state set
// by the test (no link thread runs here): the glass drawing, the milling and
// emulsion phases, the end with its summary, the look by record and the limits
// of the drawing.

#include "glasselement.h"
#include "modalwatch.h"
#include "recipeelementlist.h"
#include "runningservice.h"
#include "screenprobe.h"
#include "testroot.h"
#include "utils.h"
#include "vars.h"
#include "worksettings.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace
{

// The glass segments are the unnamed labels among the screen's direct children. Every other label
// has an object name. The tests treat child order as segment order, so at(0) to at(3) are the
// first ones drawn.
QList<QLabel *> segments(QWidget *screen)
{
    QList<QLabel *> found;
    for (QLabel *l : screen->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        if (l->objectName().isEmpty())
            found << l;
    return found;
}

QList<QLabel *> visibleSegments(QWidget *screen)
{
    QList<QLabel *> shown;
    for (QLabel *l : segments(screen))
        if (!l->isHidden())
            shown << l;
    return shown;
}

// Counts enabled segments among all of them, hidden ones included.
int enabledSegments(QWidget *screen)
{
    int n = 0;
    for (QLabel *l : segments(screen))
        n += l->isEnabled() ? 1 : 0;
    return n;
}

// QPixmap has no equality operator, so both pictures are compared as QImage. The resource is
// loaded again for each comparison.
bool samePicture(const QPixmap &shown, const char *resource)
{
    return shown.toImage() == QPixmap(resource).toImage();
}

QString text(QWidget *screen, const char *name)
{
    return screen->findChild<QLabel *>(name)->text();
}

} // namespace

// No timer or link thread drives the screen. Each tick sets the globals actualStep and millingOn,
// and working when needed, then calls workingStateCheck once.
class TestRunningService : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void glassDrawing_data();
    void glassDrawing();
    void oddSizesNeverDivideByZero_data();
    void oddSizesNeverDivideByZero();
    void millingJobTickByTick();
    void tooMuchProductHidesNothing();
    void userStopHidesWhatWasMilled_data();
    void userStopHidesWhatWasMilled();
    void lookAndRecipeLineByRecord_data();
    void lookAndRecipeLineByRecord();
    void holdsTheScreenSaverAndHidesPlayPause();
    void workLogOnTheStick_data();
    void workLogOnTheStick();

private:
    RunningService *open();
    // Stops the first QTimer child found. From then on, the screen's state advances only through
    // tick.
    void tick(RunningService *screen, int step, bool milling);
    // Ends the cycle, leaves the summary by `button` and returns its result
    // text ("" when none opened).
    QString endCycle(RunningService *screen, const char *button = "home_title");

    std::unique_ptr<TestRoot> root;
};

void TestRunningService::initTestCase()
{
    // One root and one set of indexes for the whole run. Index entries added by one test function
    // stay for the next, which is why lookAndRecipeLineByRecord checks contains before inserting.
    root = std::make_unique<TestRoot>();
    root->mkdir("/home/root/recipes");
    initRecipeIndexes();
    if (!actualSelectedGlass)
        actualSelectedGlass = new GlassElement();
}

void TestRunningService::init()
{
    // Resets the shared machine flags, then rebuilds the medium preset. Milling steps (3, 4) show
    // as label_5 "3" and label_6 "4". The emulsion speeds 2 and 6 are what those labels must show
    // once milling ends.
    working = false;
    millingOn = false;
    actualStep = 0;
    usbMount = false;
    ErrorWindowFlag = false;
    reworkSet = false;
    actual = dodavadida_medium;
    actual->resetSettings();
    actual->filename = "milling_medium";
    actual->path.clear();
    actual->displayName.clear();
    actual->defaultRecipe = false;
    actual->setPortion(2);
    actual->setPortionDimension(4);
    actual->setMillingSteps(3, 4);
    actual->setMillingPressionType(15);
    actual->setMillingPressionIntensity(10);
    actual->setEmulsionSteps(0, 2, 6, 15, 10, 0);
}

void TestRunningService::cleanup()
{
    // The screen closes with working false, and clearQueue drops queued frames so queuedIds starts
    // empty in the next test.
    working = false;
    closeAllWindows();
    deleteAllWindows();
    clearQueue();
}

RunningService *TestRunningService::open()
{
    auto *screen = new RunningService(nullptr);
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->show();
    // the test is the screen's clock
    screen->findChild<QTimer *>()->stop();
    return screen;
}

void TestRunningService::tick(RunningService *screen, int step, bool milling)
{
    // Sets the step and the blade-in-product flag, then runs one poll.
    actualStep = uint8_t(step);
    millingOn = milling;
    screen->workingStateCheck();
}

QString TestRunningService::endCycle(RunningService *screen, const char *button)
{
    QString result;
    // The watch is installed before the closing poll, so the summary is answered when it opens.
    // The lambda wrapper lets QVERIFY return from the lambda only, so result is still returned
    // when the check fails. The screen is expected to be deleted once the summary is left.
    ModalWatch watch("RunningSummary", [&result, button](QWidget *d) {
        result = d->findChild<QLabel *>("label_14")->text();
        clickChild(d, button);
    });
    QPointer<RunningService> guard = screen;
    working = false;
    screen->workingStateCheck();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    [&] { QVERIFY(guard.isNull()); }();
    return result;
}

void TestRunningService::glassDrawing_data()
{
    QTest::addColumn<int>("portions");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("glass");
    QTest::addColumn<int>("visible");
    QTest::addColumn<int>("firstY");
    QTest::addColumn<int>("enabled");
    // For example, 2 portions of 4 in the default glass of 80 give 40 shown segments, starting at
    // y 106, with 4 enabled. The 500 glass shows the drawing stopping at 114 shown segments.
    QTest::newRow("10 portions of 8") << 10 << 8 << 80 << 70 << 101 << 70;
    QTest::newRow("2 portions of 4") << 2 << 4 << 80 << 40 << 106 << 4;
    QTest::newRow("5 portions of 2") << 5 << 2 << 80 << 98 << 97 << 13;
    QTest::newRow("big glass") << 4 << 8 << 120 << 105 << 103 << 28;
    QTest::newRow("glass past what 160 segments draw") << 4 << 8 << 500 << 114 << 104 << 28;
}

void TestRunningService::glassDrawing()
{
    QFETCH(int, portions);
    QFETCH(int, size);
    QFETCH(int, glass);
    QFETCH(int, visible);
    QFETCH(int, firstY);
    QFETCH(int, enabled);
    actual->setPortion(uint8_t(portions));
    actual->setPortionDimension(uint8_t(size));
    RunningService *screen = open();
    // 80 is the screen's own default glass here, so setGlassDimension is called only for other
    // sizes.
    if (glass != 80)
        screen->setGlassDimension(glass);
    // Every shown segment must sit at x 57 and below y 257, and the shown rows must rise strictly
    // in y. The glass picture switches to the big one above 80.
    QCOMPARE(segments(screen).size(), int(RunningService::SEGMENTS));
    const QList<QLabel *> shown = visibleSegments(screen);
    QCOMPARE(shown.size(), visible);
    QCOMPARE(shown.first()->y(), firstY);
    QCOMPARE(enabledSegments(screen), enabled);
    QCOMPARE(text(screen, "label_4"), QString("0/%1").arg(portions));
    // every segment lies in the glass, one row each, top to bottom
    for (int i = 1; i < shown.size(); ++i)
        QVERIFY(shown[i]->y() > shown[i - 1]->y());
    QVERIFY(shown.last()->y() < 97 + 160);
    QVERIFY(shown.first()->x() == 57);
    QCOMPARE(samePicture(screen->findChild<QLabel *>("label_3")->pixmap(Qt::ReturnByValue),
                         glass > 80 ? ":/image/bicchiere_big.png" : ":/image/glass_small.png"),
             true);
    if (size == 8 && glass == 80) {
        // 7 rows a portion and two empty rows between portions
        QCOMPARE(shown[7]->y() - shown[6]->y(), 3);
        QCOMPARE(shown[6]->y() - shown[0]->y(), 6);
    }
}

void TestRunningService::oddSizesNeverDivideByZero_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("glass");
    QTest::newRow("portion size 0") << 0 << 80;
    QTest::newRow("portion size 1") << 1 << 80;
    QTest::newRow("portion size 3") << 3 << 80;
    QTest::newRow("glass 0") << 8 << 0;
    QTest::newRow("glass 1, size 8") << 8 << 1;
    QTest::newRow("negative glass") << 4 << -40;
}

void TestRunningService::oddSizesNeverDivideByZero()
{
    QFETCH(int, size);
    QFETCH(int, glass);
    actual->setPortionDimension(uint8_t(size));
    RunningService *screen = open();
    screen->setGlassDimension(glass);
    QVERIFY(visibleSegments(screen).size() <= RunningService::SEGMENTS);
    working = true;
    tick(screen, 0, false);
    for (int s = 1; s <= 6; ++s)
        tick(screen, s, s > 2);
    tick(screen, 127, false);
    tick(screen, 112, false);
    tick(screen, 127, false);
    QVERIFY(text(screen, "label_4").contains('/'));
    QVERIFY(!endCycle(screen).isEmpty());
}

void TestRunningService::millingJobTickByTick()
{
    // the last temperature and absorption the link read
    actualTemperature = 60;
    actualAbsorption = 40;
    const QString temperature = QString::fromStdString(doubleToString(convertTemperature(60)));
    const QString absorption = QString::fromStdString(doubleToString(absorptionConversionTable[40]));
    // The converted values must differ from "0", so the check after the second working tick proves
    // the labels were replaced.
    QVERIFY(temperature != "0" && absorption != "0");
    RunningService *screen = open();
    QCOMPARE(text(screen, "label_5"), QString("3"));
    QCOMPARE(text(screen, "label_6"), QString("4"));
    const int drawn = visibleSegments(screen).size();
    // 2 portions of size 4 draw 40 segments.
    QCOMPARE(drawn, 40);

    // no change before the controller works; the first working tick only starts
    tick(screen, 0, false);
    working = true;
    // The first tick with working set only starts the cycle, so label_11 still reads "0" until the
    // next tick.
    tick(screen, 0, false);
    QCOMPARE(text(screen, "label_11"), QString("0"));
    tick(screen, 0, false);
    QCOMPARE(text(screen, "label_11"), temperature);
    QCOMPARE(text(screen, "label_10"), absorption);

    // three steps above the product move the glass down and hide no portion
    for (int s = 1; s <= 3; ++s)
        tick(screen, s, false);
    // Three steps with the blade out of the product lower the drawing by 6 px and hide three
    // segments.
    QCOMPARE(visibleSegments(screen).first()->y(), 106 + 6);
    QCOMPARE(visibleSegments(screen).size(), drawn - 3);

    // The expected counter for steps 4 to 7 is 1/2, 1/2, 2/2, 2/2, two steps per portion. Each
    // step hides segment s minus 4, from the top down.
    const QStringList counters{"1/2", "1/2", "2/2", "2/2"};
    for (int s = 4; s <= 7; ++s) {
        tick(screen, s, true);
        QCOMPARE(text(screen, "label_4"), counters[s - 4]);
        QCOMPARE(segments(screen).at(s - 4)->isHidden(), true);
    }
    QCOMPARE(visibleSegments(screen).size(), drawn - 3 - 4);
    QVERIFY(samePicture(screen->findChild<QLabel *>("label_13")->pixmap(Qt::ReturnByValue), ":/icon/down_3D_120.png"));

    // end of milling: arrow up, the first emulsion step's speeds; the blade
    // leaves the product a poll later and the arrow stays
    tick(screen, 127, true);
    QVERIFY(samePicture(screen->findChild<QLabel *>("label_13")->pixmap(Qt::ReturnByValue), ":/icon/up_3D_120.png"));
    tick(screen, 127, false);
    QVERIFY(samePicture(screen->findChild<QLabel *>("label_13")->pixmap(Qt::ReturnByValue), ":/icon/up_3D_120.png"));
    QCOMPARE(text(screen, "label_4"), QString("2/2"));
    // Seven steps seen, minus the two steps of milling stepping counted elsewhere, leave 5
    // recorded as milled. The test only pins the value 5.
    QCOMPARE(int(actual->numOfStepMilling), 5);
    QCOMPARE(text(screen, "label_5"), QString("2"));
    QCOMPARE(text(screen, "label_6"), QString("6"));

    // a down and an up stroke; an emulsion step that is off shows 5 and 7
    tick(screen, 112, false);
    QVERIFY(samePicture(screen->findChild<QLabel *>("label_13")->pixmap(Qt::ReturnByValue), ":/icon/down_3D_120.png"));
    QCOMPARE(text(screen, "label_5"), QString("5"));
    QCOMPARE(text(screen, "label_6"), QString("7"));
    tick(screen, 127, false);
    tick(screen, 127, false);
    QVERIFY(samePicture(screen->findChild<QLabel *>("label_13")->pixmap(Qt::ReturnByValue), ":/icon/up_3D_120.png"));

    // REPEAT on the summary is not followed up here
    QCOMPARE(endCycle(screen, "repeat_title"), QString("OK"));
    // After REPEAT, the rework flag and the added rework steps are still untouched.
    QVERIFY(!reworkSet);
    QCOMPARE(int(actual->getReworkAddStep()), 0);
}

void TestRunningService::tooMuchProductHidesNothing()
{
    RunningService *screen = open();
    working = true;
    tick(screen, 0, false);
    const int drawn = visibleSegments(screen).size();
    tick(screen, 127, false);
    QVERIFY(actual->toMuchMaterial);
    QCOMPARE(int(actual->numOfStepMilling), 0);
    QCOMPARE(visibleSegments(screen).size(), drawn);
    QCOMPARE(endCycle(screen), QString("To Much Product."));
}

void TestRunningService::userStopHidesWhatWasMilled_data()
{
    QTest::addColumn<bool>("millingAtEnd");
    QTest::addColumn<int>("hidden");
    QTest::newRow("blade still in the product") << true << 3;
    QTest::newRow("blade out of the product") << false << 2;
}

void TestRunningService::userStopHidesWhatWasMilled()
{
    QFETCH(bool, millingAtEnd);
    QFETCH(int, hidden);
    RunningService *screen = open();
    working = true;
    tick(screen, 0, false);
    for (int s = 1; s <= 3; ++s)
        tick(screen, s, false);
    tick(screen, 4, true);
    tick(screen, 5, true);
    const int before = visibleSegments(screen).size();
    clickChild(screen, "pushButton_2");
    QVERIFY(actual->userStop);
    tick(screen, 127, millingAtEnd);
    int hiddenPortionSegments = 0;
    for (int i = 0; i < 4; ++i)
        hiddenPortionSegments += segments(screen).at(i)->isHidden() ? 1 : 0;
    QCOMPARE(hiddenPortionSegments, hidden);
    QCOMPARE(visibleSegments(screen).size(), before - (hidden - 2));
    QCOMPARE(int(actual->numOfStepMilling), 3);
    QCOMPARE(queuedIds(), QList<int>{0x04});
    // the controller took the stop
    stopRunningFlag = 1;
    QCOMPARE(endCycle(screen), QString("Job Aborted From User."));
}

void TestRunningService::lookAndRecipeLineByRecord_data()
{
    QTest::addColumn<QString>("filename");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("factory");
    QTest::addColumn<QString>("segment");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("recipeLine");
    QTest::newRow("milling preset") << "milling_medium"
                                    << "" << false << ":/image/porzione_1px.png"
                                    << ":/icon/lama.gif"
                                    << "MILLING"
                                    << "";
    QTest::newRow("whipping preset") << "whipping_hard"
                                     << "" << false << ":/image/porzione_1px_whip.png"
                                     << ":/icon/whipping.png"
                                     << "WHIPPING"
                                     << "";
    QTest::newRow("cutting preset") << "cutting_soft"
                                    << "" << false << ":/image/porzione_1px_cut.png"
                                    << ":/icon/montare_120.png"
                                    << "CUTTING"
                                    << "";
    QTest::newRow("cutting user recipe") << "10000"
                                         << "cutting" << false << ":/image/porzione_1px_cut.png"
                                         << ":/icon/montare_120.png"
                                         << "CUTTING"
                                         << "USER RECIPE: Julienne";
    QTest::newRow("milling factory recipe") << "1"
                                            << "milling" << true << ":/image/porzione_1px.png"
                                            << ":/icon/lama.gif"
                                            << "MILLING"
                                            << "DEFAULT RECIPE: Pesto";
}

void TestRunningService::lookAndRecipeLineByRecord()
{
    QFETCH(QString, filename);
    QFETCH(QString, path);
    QFETCH(bool, factory);
    QFETCH(QString, segment);
    QFETCH(QString, icon);
    QFETCH(QString, function);
    QFETCH(QString, recipeLine);
    // the recipe's name comes from its index, not from its id
    if (!recipesCuttingList->contains(QString("Julienne")))
        QVERIFY(recipesCuttingList->insertNewElement("Julienne", ""));
    if (!recipesMillingList->contains(QString("Pesto")))
        QVERIFY(recipesMillingList->insertNewElementDefault("Pesto", ""));
    actual->filename = filename;
    actual->path = path;
    actual->defaultRecipe = factory;
    RunningService *screen = open();
    QVERIFY(samePicture(segments(screen).first()->pixmap(Qt::ReturnByValue), segment.toLatin1().constData()));
    QVERIFY(
        samePicture(screen->findChild<QLabel *>("label_14")->pixmap(Qt::ReturnByValue), icon.toLatin1().constData()));
    QCOMPARE(text(screen, "label_16"), function);
    QCOMPARE(text(screen, "label_15"), recipeLine);
}

void TestRunningService::holdsTheScreenSaverAndHidesPlayPause()
{
    enableScreenSaver = true;
    QPointer<RunningService> screen = open();
    QVERIFY(!enableScreenSaver);
    QVERIFY(!screen->findChild<QWidget *>("pushButton_3")->isVisible());
    // play/pause does nothing: STOP still sends its frame
    clickChild(screen, "pushButton_3");
    clickChild(screen, "pushButton_2");
    QCOMPARE(queuedIds(), QList<int>{0x04});
    delete screen.data();
    QVERIFY(enableScreenSaver);
}

void TestRunningService::workLogOnTheStick_data()
{
    QTest::addColumn<bool>("mounted");
    QTest::addColumn<bool>("blocked");
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("reported");
    QTest::newRow("stick without the log folder") << true << false << true << false;
    QTest::newRow("log folder taken by a file") << true << true << false << true;
    QTest::newRow("no stick") << false << false << false << false;
}

void TestRunningService::workLogOnTheStick()
{
    QFETCH(bool, mounted);
    QFETCH(bool, blocked);
    QFETCH(bool, written);
    QFETCH(bool, reported);
    QDir(root->path("/mnt/usb-memory")).removeRecursively();
    root->mkdir("/mnt/usb-memory");
    if (blocked)
        QVERIFY(root->write("/mnt/usb-memory/recipe-work", "not a folder"));
    usbMount = mounted;
    QString message;
    ModalWatch error("ErrorMessage", [&message](QWidget *d) {
        message = d->findChild<QLabel *>("label")->text();
        clickChild(d, "pushButton_4");
    });
    RunningService *screen = open();
    working = true;
    tick(screen, 0, false);
    tick(screen, 127, false);
    QVERIFY(!endCycle(screen).isEmpty());
    // The log is named by today's date and must hold a line that starts with the record's
    // filename.
    const QString log = "/mnt/usb-memory/recipe-work/recipe" + QDate::currentDate().toString("yyyy-MM-dd") + ".csv";
    QCOMPARE(root->read(log).contains("\nmilling_medium;"), written);
    QCOMPARE(error.seen(), reported);
    if (reported)
        QCOMPARE(message, QString("Work log not saved on Usb Device."));
}

QTEST_MAIN(TestRunningService)
#include "tst_runningservice.moc"
