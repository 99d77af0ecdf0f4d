// What the set-up screens and step editors can write is what the stores and
// the job start take: each editor driven to its extremes, then the record
// saved and read back (as a preset and as a user recipe) and queued as a job.

#include "customcleaningadvancedsettings.h"
#include "defaultsettings.h"
#include "emulsionadvancedsettings.h"
#include "glasselement.h"
#include "jobstart.h"
#include "modalwatch.h"
#include "quickstart.h"
#include "quickstartliquid.h"
#include "recipeelementlist.h"
#include "screenprobe.h"
#include "speedadvancedsettings.h"
#include "storedfiles.h"
#include "testroot.h"
#include "vars.h"
#include "waitresponsecmd.h"
#include "worksettings.h"

#include <QPointer>
#include <QtTest>
#include <memory>

namespace
{
using Step = QList<int>; // pause, cut, immersion, pressure type, intensity

Step stepOf(const WorkSettings *w, int i)
{
    const EmulsionStep s = w->getEmulsionSteps(uint8_t(i));
    return {s.Pause, s.CutSpeed, s.ImmersionSpeed, s.PressionType, s.PressionIntensity};
}

void setStep(WorkSettings *w, int i, const Step &v)
{
    w->setEmulsionSteps(uint8_t(v[0]), uint8_t(v[1]), uint8_t(v[2]), uint8_t(v[3]), uint8_t(v[4]), uint8_t(i));
}

QStringList times(const QString &button, int n)
{
    QStringList list;
    for (int i = 0; i < n; ++i)
        list << button;
    return list;
}
} // namespace

class TestEditorExtremes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void extremesAreSavedLoadedAndStarted_data();
    void extremesAreSavedLoadedAndStarted();

private:
    std::unique_ptr<TestRoot> root;
};

void TestEditorExtremes::initTestCase()
{
    root = std::make_unique<TestRoot>();
    root->mkdir("/home/root/recipes");
    root->mkdir("/home/root/glasses");
    initRecipeIndexes();
    if (!actualSelectedGlass)
        actualSelectedGlass = new GlassElement();
}

void TestEditorExtremes::init()
{
    // The whole speed table in use: the cut speed reaches its last index.
    for (int i = 0; i < 20; ++i)
        rpmSpeedTable[i] = 100 * i;
    cutspeed_max = 19;
    cascadeClose = false;
    SubWindowReturnStatus = false;
    reworkSet = false;
    usbMount = false;
    actualSelectedGlass->reset();
    initMillingDefaultSettings();
    initCuttingDefaultSettings();
    initWhippingDefaultSettings();
    initCleaningDefaultSettings();
    clearQueue();
}

void TestEditorExtremes::cleanup()
{
    closeAllWindows();
    deleteAllWindows();
    clearQueue();
    resetStateVar();
}

void TestEditorExtremes::extremesAreSavedLoadedAndStarted_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<int>("index");       // the step edited, -1 for none
    QTest::addColumn<Step>("before");     // that step before, empty: as the preset has it
    QTest::addColumn<QStringList>("presses");
    QTest::addColumn<Step>("after");      // the step after, empty: not looked at
    QTest::addColumn<QList<int>>("other"); // portion size, extra cycles, milling type, milling intensity (-1: any)

    const QList<int> any{-1, -1, -1, -1};
    const QString plus = "pushButton_13", minus = "pushButton_14";

    // The emulsion step editor raises its pressure counter by 10 while it is
    // 19 or less: from inflate or air flow 9 it reaches air flow 19.
    QTest::newRow("emulsion: inflate 9 to air flow 19 on the first stroke")
        << "emulsion" << 0 << Step{0, 3, 4, 15, 9} << times(plus, 3) << Step{0, 3, 4, 127, 19}
        << QList<int>{-1, -1, 127, 19};
    QTest::newRow("emulsion: air flow 9 to air flow 19 on a later stroke")
        << "emulsion" << 2 << Step{30, 2, 6, 127, 9} << times(plus, 2) << Step{30, 2, 6, 127, 19} << any;
    QTest::newRow("emulsion: air flow 19 down to vacuum 1")
        << "emulsion" << 1 << Step{20, 3, 5, 127, 19} << times(minus, 3) << Step{20, 3, 5, 112, 1} << any;
    QTest::newRow("emulsion: vacuum 10 up to air flow 10")
        << "emulsion" << 3 << Step{50, 4, 2, 112, 10} << times(plus, 3) << Step{50, 4, 2, 127, 10} << any;
    QTest::newRow("emulsion: pause, cut and immersion at their highest")
        << "emulsion" << 0 << Step{9, 3, 4, 127, 10}
        << times("pushButton_10", 15) + times("pushButton_7", 25) + times("pushButton_12", 10)
        << Step{109, 19, 8, 127, 10} << any;
    QTest::newRow("emulsion: pause, cut and immersion at their lowest")
        << "emulsion" << 1 << Step{25, 3, 5, 15, 10}
        << times("pushButton_9", 5) + times("pushButton_8", 5) + QStringList{"pushButton_11"} << Step{5, 0, 4, 15, 10}
        << any;
    QTest::newRow("emulsion: a stroke switched off")
        << "emulsion" << 1 << Step{20, 3, 2, 15, 10} << times("pushButton_11", 3) << Step{127, 1, 0, 0, 0} << any;

    // The cleaning step editor: air flow up to its counter's 20, and down from
    // a step that holds air flow 19.
    QTest::newRow("cleaning: air flow 10 at the top of the counter")
        << "cleaning" << 1 << Step{10, 6, 5, 0, 0} << times(plus, 25) << Step{10, 6, 5, 127, 10} << any;
    QTest::newRow("cleaning: down from air flow 19")
        << "cleaning" << 1 << Step{10, 6, 5, 127, 19} << QStringList{minus} << Step{10, 6, 5, 127, 18} << any;
    QTest::newRow("cleaning: pause, cut and immersion at their highest")
        << "cleaning" << 2 << Step{9, 6, 5, 127, 10}
        << times("pushButton_10", 15) + times("pushButton_7", 25) + times("pushButton_12", 10)
        << Step{109, 19, 8, 127, 10} << any;

    // The set-up screens: portion size, cycles and air.
    QTest::newRow("milling settings: the largest portion")
        << "milling settings" << -1 << Step{} << times("weight_plus", 10) << Step{} << QList<int>{14, -1, -1, -1};
    QTest::newRow("milling settings: the smallest portion")
        << "milling settings" << -1 << Step{} << times("weight_minus", 10) << Step{} << QList<int>{2, -1, -1, -1};
    QTest::newRow("milling quick start: every cycle, air flow")
        << "quick start" << -1 << Step{} << QStringList{"air_flow"} + times("repetition_plus", 15) << Step{}
        << QList<int>{-1, 6, 127, 10};
    QTest::newRow("whipping quick start: every cycle")
        << "liquid" << -1 << Step{} << times("repetition_plus", 15) << Step{} << QList<int>{-1, 7, -1, -1};
}

void TestEditorExtremes::extremesAreSavedLoadedAndStarted()
{
    QFETCH(QString, editor);
    QFETCH(int, index);
    QFETCH(Step, before);
    QFETCH(QStringList, presses);
    QFETCH(Step, after);
    QFETCH(QList<int>, other);

    WorkSettings *record = editor == "cleaning" ? cleaning
                           : editor == "liquid" ? whipping_medium
                           : editor == "milling settings" ? dodavadida_medium
                                                        : dodavadida_soft;
    actual = record;
    record->setExtraEmulsionStep(0);
    if (editor == "emulsion") {
        // A chain of strokes that are on, so that every row can be edited.
        record->resetSettings();
        record->setMillingPressionType(15);
        record->setMillingPressionIntensity(10);
        setStep(record, 0, {0, 3, 4, 127, 10});
        setStep(record, 1, {20, 3, 5, 15, 10});
        setStep(record, 2, {30, 2, 6, 0, 0});
        setStep(record, 3, {50, 4, 2, 112, 10});
    }
    if (!before.isEmpty())
        setStep(record, index, before);

    QPointer<QWidget> screen;
    if (editor == "emulsion") {
        screen = new emulsionadvancedsettings(nullptr);
    } else if (editor == "cleaning") {
        screen = new CustomCleaningAdvancedSettings(nullptr);
    } else if (editor == "milling settings") {
        screen = new speedadvancedsettings(nullptr);
    } else if (editor == "quick start") {
        screen = new quickstart(nullptr, 80);
    } else {
        auto *liquid = new QuickStartLiquid(nullptr);
        liquid->setFunction(3, false, false);
        screen = liquid;
    }
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->show();
    if (index >= 0) {
        const QString row = editor == "emulsion" ? QString("step_%1_cut_speed") : QString("step_%1_wait");
        clickChild(screen, row.arg(index + 1).toLatin1().constData());
    }
    for (const QString &button : presses)
        clickChild(screen, button.toLatin1().constData());

    if (!after.isEmpty())
        QCOMPARE(stepOf(actual, index), after);
    const int got[4] = {actual->getPortionDimension(), actual->getExtraEmulsionStep(),
                        actual->getMillingPressionType(), actual->getMillingPressionIntensity()};
    for (int i = 0; i < 4; ++i)
        if (other.at(i) >= 0)
            QCOMPARE(got[i], other.at(i));
    const WorkSettings edited(*actual);
    screen->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    actual = record;

    // Within the limits, so every reader takes it.
    QVERIFY(edited.withinLimits());

    // Memorized as the preset: the next start reads it back as it was.
    WorkSettings preset(edited);
    QVERIFY(preset.Save(""));
    WorkSettings presetBack;
    presetBack.filename = edited.filename;
    QVERIFY(presetBack.Load(""));
    QCOMPARE(presetBack.toFileBytes(), edited.toFileBytes());
    QCOMPARE(keptCopies(*root, preset.recordFilePath()), QList<QByteArray>());

    // Saved as a user recipe and loaded again.
    WorkSettings recipe(edited);
    recipe.path = "milling";
    static int saved = 0;
    recipe.filename = QString("Extreme %1").arg(++saved);
    QVERIFY(recipe.Save("op"));
    WorkSettings recipeBack;
    recipeBack.path = "milling";
    recipeBack.filename = recipe.filename;
    QVERIFY(recipeBack.Load(""));
    QCOMPARE(recipeBack.toFileBytes(), edited.toFileBytes());

    // Started: the job is queued, no "Error 1".
    const bool wasRework = reworkSet;
    reworkSet = false;
    QPointer<WaitResponseCmd> wait = queueJob(presetBack, JobScreen::Milling);
    reworkSet = wasRework;
    QVERIFY(wait);
    QCOMPARE(windowsShowing("Error 1"), 0);
    QVERIFY(!queuedIds().isEmpty());
}

QTEST_MAIN(TestEditorExtremes)
#include "tst_editorextremes.moc"
