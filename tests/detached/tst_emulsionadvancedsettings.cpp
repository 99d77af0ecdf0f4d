// The emulsion step editor on the active work settings: the panel buttons and
// what they write, the rows by working mode and chain of steps, reload, the
// milling settings behind the forward button and MEMORIZE reached from there.

#include "clickablelabel.h"
#include "defaultsettings.h"
#include "emulsionadvancedsettings.h"
#include "modalwatch.h"
#include "recipeelementlist.h"
#include "screenprobe.h"
#include "speedadvancedsettings.h"
#include "testroot.h"
#include "vars.h"
#include "worksettings.h"

#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace
{

// Returns a step in the same order setStep takes (pause, cut, immersion, pressure type,
// intensity), so a whole step can be compared in one QCOMPARE.
QList<int> stepOf(const WorkSettings *w, int i)
{
    const EmulsionStep s = w->getEmulsionSteps(uint8_t(i));
    return {s.Pause, s.CutSpeed, s.ImmersionSpeed, s.PressionType, s.PressionIntensity};
}

void setStep(WorkSettings *w, int i, const QList<int> &v)
{
    // The step index is the last argument; every value is narrowed to uint8_t, so anything above
    // 255 would wrap.
    w->setEmulsionSteps(uint8_t(v[0]), uint8_t(v[1]), uint8_t(v[2]), uint8_t(v[3]), uint8_t(v[4]), uint8_t(i));
}

QString text(QWidget *screen, const QString &name)
{
    auto *l = screen->findChild<QLabel *>(name);
    // A missing label gives a readable placeholder, so the comparison fails with a message instead
    // of dereferencing null.
    return l ? l->text() : QString("<no %1>").arg(name);
}

} // namespace

class TestEmulsionAdvancedSettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void panelButtonsWriteTheStep_data();
    void panelButtonsWriteTheStep();
    void panelShowsTheStep();
    void buttonsDoNothingWithoutAStep();
    void rowsAndTitlesByWorkingMode_data();
    void rowsAndTitlesByWorkingMode();
    void extraCyclesKeepDownRowsClosed();
    void onlyAChainOfStepsCanBeEdited();
    void functionAndHeader_data();
    void functionAndHeader();
    void reloadAnswered_data();
    void reloadAnswered();
    void forwardOpensMillingSettings_data();
    void forwardOpensMillingSettings();
    void leftOverCloseRequestIsCleared();
    void memorizeFromTheEditorKeepsTheRecipeId();
    void languageChangeKeepsTheComputedTexts();

private:
    // Shown so that isVisible checks work, and deleted on close so that QPointer checks can see it
    // go away.
    emulsionadvancedsettings *open();
    // Rows are numbered from 1 and step indexes from 0: tapping row n selects step n-1 and, where
    // the row can be edited, opens the groupBox panel.
    void tapRow(emulsionadvancedsettings *screen, int row);

    // One root for the whole test case; init resets only the record, not the files.
    std::unique_ptr<TestRoot> root;
};

void TestEmulsionAdvancedSettings::initTestCase()
{
    root = std::make_unique<TestRoot>();
    root->mkdir("/home/root/recipes");
    initRecipeIndexes();
}

void TestEmulsionAdvancedSettings::init()
{
    // Caps the cut speed index: the cut + row stops at 8.
    cutspeed_max = 8;
    cascadeClose = false;
    SubWindowReturnStatus = false;
    initMillingDefaultSettings();
    WorkSettings *w = dodavadida_soft;
    w->resetSettings();
    w->filename = "milling_soft";
    w->path.clear();
    w->displayName.clear();
    w->defaultRecipe = false;
    // No extra cycles, so every row of the chain can be opened; extraCyclesKeepDownRowsClosed sets
    // them on purpose.
    w->setExtraEmulsionStep(0);
    // Milling pressure type 15 with intensity 10; the panel test rows that leave an empty milling
    // column expect exactly this pair afterwards.
    w->setMillingPressionType(15);
    w->setMillingPressionIntensity(10);
    // Four steps that are all on (immersion not 0), with pressure types 127, 15, 0 and 112, so
    // each pressure case has a step to start from.
    setStep(w, 0, {0, 3, 4, 127, 10});
    setStep(w, 1, {20, 3, 5, 15, 10});
    setStep(w, 2, {30, 2, 6, 0, 0});
    setStep(w, 3, {50, 4, 2, 112, 10});
    actual = w;
}

void TestEmulsionAdvancedSettings::cleanup()
{
    closeAllWindows();
    deleteAllWindows();
}

emulsionadvancedsettings *TestEmulsionAdvancedSettings::open()
{
    auto *screen = new emulsionadvancedsettings(nullptr);
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->show();
    return screen;
}

void TestEmulsionAdvancedSettings::tapRow(emulsionadvancedsettings *screen, int row)
{
    clickChild(screen, QString("step_%1_cut_speed").arg(row).toLatin1().constData());
}

// Each row sets one step, presses one panel button a number of times and gives the whole step
// afterwards.
void TestEmulsionAdvancedSettings::panelButtonsWriteTheStep_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QList<int>>("before");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("presses");
    QTest::addColumn<QList<int>>("after");
    // milling pressure afterwards (type, intensity); empty when it stays 15, 10
    QTest::addColumn<QList<int>>("milling");

    const QList<int> same;
    QTest::newRow("cut + stops at the highest index")
        << 0 << QList<int>{0, 6, 4, 127, 10} << "pushButton_7" << 4 << QList<int>{0, 8, 4, 127, 10} << same;
    QTest::newRow("cut - stops at 0") << 1 << QList<int>{20, 2, 5, 15, 10} << "pushButton_8" << 3
                                      << QList<int>{20, 0, 5, 15, 10} << same;
    // Pause moves by 10 and stops once past 99: 80, 90, 100, then no further change.
    QTest::newRow("pause + stops past 99")
        << 0 << QList<int>{80, 3, 4, 127, 10} << "pushButton_10" << 4 << QList<int>{100, 3, 4, 127, 10} << same;
    // Going down: 25, 15, 5, then it stops below 10.
    QTest::newRow("pause - stops below 10")
        << 1 << QList<int>{25, 3, 5, 15, 10} << "pushButton_9" << 4 << QList<int>{5, 3, 5, 15, 10} << same;
    QTest::newRow("immersion + stops at 8")
        << 0 << QList<int>{0, 3, 6, 127, 10} << "pushButton_12" << 4 << QList<int>{0, 3, 8, 127, 10} << same;
    // Step index 2 is an up stroke in mode 0 ("3 UP"), so its immersion stops at 1 and never
    // reaches 0.
    QTest::newRow("immersion - keeps an up stroke at 1")
        << 2 << QList<int>{30, 2, 3, 0, 0} << "pushButton_11" << 4 << QList<int>{30, 2, 1, 0, 0} << same;
    // A down stroke at immersion 2 goes to 1, then to off, which is written as pause 127, cut 1,
    // immersion 0, no pressure.
    QTest::newRow("immersion - switches a down stroke off")
        << 1 << QList<int>{20, 3, 2, 15, 10} << "pushButton_11" << 2 << QList<int>{127, 1, 0, 0, 0} << same;
    // Switched back on, the step starts at pause 0 and immersion 1, with the pressure of the step
    // before it (127, 10).
    QTest::newRow("immersion + switches on with the stroke before")
        << 1 << QList<int>{127, 1, 0, 0, 0} << "pushButton_12" << 1 << QList<int>{0, 1, 1, 127, 10} << same;
    // Step 1 has no step before it, so it takes the milling pressure (15, 10).
    QTest::newRow("immersion + switches step 1 on with the milling air")
        << 0 << QList<int>{127, 4, 0, 0, 0} << "pushButton_12" << 1 << QList<int>{0, 4, 1, 15, 10} << same;
    // On step 1 the pressure also becomes the milling pressure, so the milling column follows the
    // step.
    QTest::newRow("pressure + from none to inflate")
        << 0 << QList<int>{0, 3, 4, 0, 0} << "pushButton_13" << 1 << QList<int>{0, 3, 4, 15, 10} << QList<int>{15, 10};
    // none, inflate, air flow; a third press leaves air flow as it is.
    QTest::newRow("pressure + then air flow, then nothing") << 0 << QList<int>{0, 3, 4, 0, 0} << "pushButton_13" << 3
                                                            << QList<int>{0, 3, 4, 127, 10} << QList<int>{127, 10};
    QTest::newRow("pressure - to none, then nothing")
        << 0 << QList<int>{0, 3, 4, 127, 10} << "pushButton_14" << 3 << QList<int>{0, 3, 4, 0, 0} << QList<int>{0, 0};
    // From vacuum (112) a press of + goes to none, not up to inflate.
    QTest::newRow("pressure + from vacuum goes to none")
        << 3 << QList<int>{50, 4, 2, 112, 10} << "pushButton_13" << 1 << QList<int>{50, 4, 2, 0, 0} << same;
    QTest::newRow("pressure on a later step leaves the milling air")
        << 1 << QList<int>{20, 3, 5, 15, 10} << "pushButton_13" << 1 << QList<int>{20, 3, 5, 127, 10} << same;
    // For an off step (pause 127, immersion 0) only immersion + can change anything; these three
    // rows show other buttons do nothing.
    QTest::newRow("an off step takes no cut +")
        << 0 << QList<int>{127, 1, 0, 0, 0} << "pushButton_7" << 2 << QList<int>{127, 1, 0, 0, 0} << same;
    QTest::newRow("an off step takes no pause +")
        << 0 << QList<int>{127, 1, 0, 0, 0} << "pushButton_10" << 2 << QList<int>{127, 1, 0, 0, 0} << same;
    QTest::newRow("an off step takes no pressure +")
        << 0 << QList<int>{127, 1, 0, 0, 0} << "pushButton_13" << 2 << QList<int>{127, 1, 0, 0, 0} << same;
}

void TestEmulsionAdvancedSettings::panelButtonsWriteTheStep()
{
    QFETCH(int, index);
    QFETCH(QList<int>, before);
    QFETCH(QString, button);
    QFETCH(int, presses);
    QFETCH(QList<int>, after);
    QFETCH(QList<int>, milling);
    setStep(actual, index, before);
    // The steps after and before the edited one (wrapping over 8 steps) are kept, to check that
    // only the selected step changes.
    const QList<int> others[2] = {stepOf(actual, (index + 1) % 8), stepOf(actual, (index + 7) % 8)};

    emulsionadvancedsettings *screen = open();
    tapRow(screen, index + 1);
    QVERIFY(screen->findChild<QGroupBox *>("groupBox")->isVisible());
    for (int i = 0; i < presses; ++i)
        clickChild(screen, button.toLatin1().constData());

    QCOMPARE(stepOf(actual, index), after);
    QCOMPARE(stepOf(actual, (index + 1) % 8), others[0]);
    QCOMPARE(stepOf(actual, (index + 7) % 8), others[1]);
    // An empty milling column means the pair set in init, 15 and 10.
    const QList<int> expectedMilling = milling.isEmpty() ? QList<int>{15, 10} : milling;
    QCOMPARE((QList<int>{actual->getMillingPressionType(), actual->getMillingPressionIntensity()}), expectedMilling);
}

void TestEmulsionAdvancedSettings::panelShowsTheStep()
{
    // Step 2 gets cut index 25, past cutspeed_max, and vacuum 10.
    setStep(actual, 1, {25, 25, 0, 112, 10});
    emulsionadvancedsettings *screen = open();
    // a cut speed past the speed table has no rpm
    QCOMPARE(text(screen, "step_2_cut_speed"), QString("--"));
    QCOMPARE(text(screen, "step_2_pression"), QString("-10"));
    // Pause is shown divided by 10 with no fraction: 25 shows as 2 and, further on, 100 as 10.
    QCOMPARE(text(screen, "step_2_wait"), QString("2"));
    // Air flow on step 1 shows as "~"; vacuum shows as a minus sign before its intensity.
    QCOMPARE(text(screen, "step_1_pression"), QString("~"));
    QCOMPARE(text(screen, "step_1_cut_speed"), QString::number(rpmSpeedTable[3]));
    tapRow(screen, 2);
    QCOMPARE(text(screen, "label_27"), QString("--"));
    // In the panel immersion 0 shows as "-".
    QCOMPARE(text(screen, "label_29"), QString("-"));
    QCOMPARE(text(screen, "label_28"), QString("2"));
    QCOMPARE(text(screen, "label_35"), QString("2 DOWN"));
    QVERIFY(screen->findChild<QLabel *>("go_down")->isVisible());
    QVERIFY(!screen->findChild<QLabel *>("go_up")->isVisible());
    clickChild(screen, "pushButton_8");
    // Cut - moves by 1 from 25 to 24, still past the table, so it still shows "--".
    QCOMPARE(stepOf(actual, 1)[1], 24);
    QCOMPARE(text(screen, "label_27"), QString("--"));

    // back to the table, which shows the edit
    clickChild(screen, "pushButton_5");
    QVERIFY(!screen->findChild<QGroupBox *>("groupBox")->isVisible());
    // Changed behind the screen: tapping the row again reads the record afresh, and the panel
    // shows 100 as 10 and immersion 3.
    setStep(actual, 1, {100, 8, 3, 15, 10});
    tapRow(screen, 2);
    QCOMPARE(text(screen, "label_27"), QString::number(rpmSpeedTable[8]));
    QCOMPARE(text(screen, "label_28"), QString("10"));
    QCOMPARE(text(screen, "label_29"), QString("3"));
}

void TestEmulsionAdvancedSettings::buttonsDoNothingWithoutAStep()
{
    const QByteArray before = actual->toFileBytes();
    emulsionadvancedsettings *screen = open();
    // With no row tapped no step is selected, so none of the eight panel buttons may change a
    // byte.
    for (const char *b : {"pushButton_7", "pushButton_8", "pushButton_9", "pushButton_10", "pushButton_11",
                          "pushButton_12", "pushButton_13", "pushButton_14"})
        clickChild(screen, b);
    QCOMPARE(actual->toFileBytes(), before);
}

void TestEmulsionAdvancedSettings::rowsAndTitlesByWorkingMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("title");
    QTest::newRow("mode 0, step 1") << 0 << 1 << "1 UP";
    QTest::newRow("mode 0, step 2") << 0 << 2 << "2 DOWN";
    QTest::newRow("mode 0, step 3") << 0 << 3 << "3 UP";
    // In mode 127 the row for step 1 is hidden and rows are counted in up/down pairs, so row 2 is
    // the first DOWN.
    QTest::newRow("mode 127, step 2") << 127 << 2 << "1 DOWN";
    QTest::newRow("mode 127, step 3") << 127 << 3 << "1 UP";
    QTest::newRow("mode 127, step 4") << 127 << 4 << "2 DOWN";
}

void TestEmulsionAdvancedSettings::rowsAndTitlesByWorkingMode()
{
    QFETCH(int, mode);
    QFETCH(int, row);
    QFETCH(QString, title);
    actual->setEmulsionWorkingMode(uint8_t(mode));
    emulsionadvancedsettings *screen = open();
    // The step_1 row is visible only in mode 0, and step_8 is never visible.
    QCOMPARE(screen->findChild<QLabel *>("step_1")->isVisible(), mode == 0);
    QVERIFY(!screen->findChild<QLabel *>("step_8")->isVisible());
    // rows moved by the mode: step 2 at 63 in the design
    QCOMPARE(screen->findChild<QLabel *>("step_2")->y(), mode == 0 ? 63 + 8 : 63 - 10);
    tapRow(screen, row);
    QCOMPARE(text(screen, "label_35"), title);
}

void TestEmulsionAdvancedSettings::extraCyclesKeepDownRowsClosed()
{
    actual->setExtraEmulsionStep(2);
    emulsionadvancedsettings *screen = open();
    auto *panel = screen->findChild<QGroupBox *>("groupBox");
    // With two extra cycles, tapping row 2 must not open the panel, while row 3 does.
    tapRow(screen, 2);
    QVERIFY(!panel->isVisible());
    tapRow(screen, 3);
    QVERIFY(panel->isVisible());
}

void TestEmulsionAdvancedSettings::onlyAChainOfStepsCanBeEdited()
{
    // Step 1 is switched off, which breaks the chain for the rows after it.
    setStep(actual, 0, {127, 1, 0, 0, 0});
    emulsionadvancedsettings *screen = open();
    auto *panel = screen->findChild<QGroupBox *>("groupBox");
    for (int row = 2; row <= 4; ++row) {
        QVERIFY(screen->findChild<QLabel *>(QString("step_%1").arg(row))->styleSheet().contains("_disable.png"));
        // Rows past an off step are drawn with the disabled image, show "-" as their pause and
        // cannot be opened.
        QCOMPARE(text(screen, QString("step_%1_wait").arg(row)), QString("-"));
        tapRow(screen, row);
        QVERIFY(!panel->isVisible());
    }
    // steps that are on still show their values
    QCOMPARE(text(screen, "step_2_immersion_speed"), QString("5"));
    // Pressure type 15 shows as "*"; the cut of the off step 1 shows as "-".
    QCOMPARE(text(screen, "step_2_pression"), QString("*"));
    QCOMPARE(text(screen, "step_1_cut_speed"), QString("-"));

    // switched on from the panel, the next row becomes editable after the table refresh
    tapRow(screen, 1);
    QVERIFY(panel->isVisible());
    clickChild(screen, "pushButton_12");
    // The table refreshes only when the panel is closed with pushButton_5; only then does row 2
    // become editable.
    clickChild(screen, "pushButton_5");
    QVERIFY(!screen->findChild<QLabel *>("step_1")->styleSheet().contains("_disable.png"));
    tapRow(screen, 2);
    QVERIFY(panel->isVisible());
    QCOMPARE(text(screen, "label_35"), QString("2 DOWN"));
}

void TestEmulsionAdvancedSettings::functionAndHeader_data()
{
    QTest::addColumn<QString>("filename");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("factory");
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("header");
    QTest::newRow("milling preset") << "milling_soft"
                                    << "" << false << "MILLING"
                                    << "";
    QTest::newRow("whipping preset") << "whipping_soft"
                                     << "" << false << "WHIPPING"
                                     << "";
    QTest::newRow("cutting recipe") << "10000"
                                    << "cutting" << false << "CUTTING"
                                    << "USER RECIPE: Carpaccio";
    QTest::newRow("factory milling recipe") << "12"
                                            << "milling" << true << "MILLING"
                                            << "DEFAULT RECIPE: Carpaccio";
}

void TestEmulsionAdvancedSettings::functionAndHeader()
{
    QFETCH(QString, filename);
    QFETCH(QString, path);
    QFETCH(bool, factory);
    QFETCH(QString, function);
    QFETCH(QString, header);
    actual->filename = filename;
    actual->path = path;
    actual->defaultRecipe = factory;
    actual->displayName = path.isEmpty() ? QString() : QString("Carpaccio");
    emulsionadvancedsettings *screen = open();
    QCOMPARE(text(screen, "label_11"), function);
    QCOMPARE(text(screen, "label_12").trimmed(), header);
    const bool milling = function == "MILLING";
    // The forward button is shown only for milling, and the button below it moves up from y 102 to
    // 10 when it is hidden.
    QCOMPARE(screen->findChild<QPushButton *>("pushButton_4")->isVisible(), milling);
    QCOMPARE(screen->findChild<QPushButton *>("pushButton_3")->y(), milling ? 102 : 10);
    actual->displayName.clear();
}

void TestEmulsionAdvancedSettings::reloadAnswered_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes reads the file") << true;
    QTest::newRow("no keeps the edits") << false;
}

void TestEmulsionAdvancedSettings::reloadAnswered()
{
    QFETCH(bool, yes);
    // Writes the record first, so a reload has stored bytes to go back to.
    QVERIFY(actual->Save(""));
    const QByteArray stored = actual->toFileBytes();
    emulsionadvancedsettings *screen = open();
    tapRow(screen, 1);
    clickChild(screen, "pushButton_12");
    // Immersion + and pressure + on step 1 change the record in memory.
    clickChild(screen, "pushButton_13");
    const QByteArray edited = actual->toFileBytes();
    QVERIFY(edited != stored);

    QString question;
    ModalWatch watch("DialogMessage", [&](QWidget *d) {
        question = d->findChild<QLabel *>("label")->text();
        clickChild(d, yes ? "pushButton_4" : "pushButton_3");
    });
    clickChild(screen, "pushButton_2");
    QVERIFY(watch.seen());
    QCOMPARE(question, QString("Reload default configuration?"));
    // Yes restores the stored bytes and closes the panel; no keeps the edits and leaves the panel
    // open. Neither answer sets SubWindowReturnStatus.
    QCOMPARE(actual->toFileBytes(), yes ? stored : edited);
    QCOMPARE(SubWindowReturnStatus, false);
    QCOMPARE(screen->findChild<QGroupBox *>("groupBox")->isVisible(), !yes);
}

void TestEmulsionAdvancedSettings::forwardOpensMillingSettings_data()
{
    QTest::addColumn<bool>("back");
    QTest::newRow("its back button closes both") << true;
    QTest::newRow("closed otherwise, the editor stays") << false;
}

void TestEmulsionAdvancedSettings::forwardOpensMillingSettings()
{
    QFETCH(bool, back);
    QPointer<emulsionadvancedsettings> screen = open();
    // Forward opens exactly one milling settings window on top of the editor.
    clickChild(screen, "pushButton_4");
    const QList<QWidget *> opened = visibleWindowsOf("speedadvancedsettings");
    QCOMPARE(opened.size(), 1);
    if (back)
        clickChild(opened.first(), "back");
    else
        opened.first()->close();
    QTRY_VERIFY(visibleWindowsOf("speedadvancedsettings").isEmpty());
    // Deletion is deferred, so QTRY waits: the back button also closes the editor, while closing
    // the window in any other way leaves the editor open.
    QTRY_COMPARE(screen.isNull(), back);
    // Whichever way the milling settings close, the close request flag ends cleared.
    QVERIFY(!cascadeClose);
}

void TestEmulsionAdvancedSettings::leftOverCloseRequestIsCleared()
{
    // A close request left over from an earlier screen must be cleared when the editor opens, or
    // the next deferred delete would take the editor with it.
    cascadeClose = true;
    QPointer<emulsionadvancedsettings> screen = open();
    QVERIFY(!cascadeClose);
    tapRow(screen, 1);
    clickChild(screen, "pushButton_5");
    // Running the deferred deletes after closing the panel must leave the editor alive and
    // visible.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!screen.isNull());
    QVERIFY(screen->isVisible());
}

void TestEmulsionAdvancedSettings::memorizeFromTheEditorKeepsTheRecipeId()
{
    // A stored recipe opened as the list opens it: id in the file name.
    WorkSettings stored;
    stored.path = "milling";
    stored.filename = "Pesto";
    // Saving under a name gives the recipe its id as filename, the way the recipe list opens it.
    QVERIFY(stored.Save(""));
    const QString id = stored.filename;
    add_new->resetSettings();
    add_new->path = "milling";
    add_new->filename = id;
    add_new->displayName = "Pesto";
    add_new->defaultRecipe = false;
    QVERIFY(add_new->Load(""));
    actual = add_new;

    emulsionadvancedsettings *screen = open();
    tapRow(screen, 1);
    clickChild(screen, "pushButton_12");
    clickChild(screen, "pushButton_5");
    clickChild(screen, "pushButton_4");
    QWidget *milling = visibleWindowsOf("speedadvancedsettings").value(0);
    QVERIFY(milling);
    // MEMORIZE is pressed in the milling settings opened through the forward button, after a step
    // was edited in the editor.
    clickChild(milling, "save");

    QCOMPARE(actual->filename, id);
    QCOMPARE(recipesMillingList->getRecipesNameList(), QList<QString>{"Pesto"});
    // The index keeps only the name Pesto; the id itself must not be added as a recipe name.
    QVERIFY(!recipesMillingList->contains(id));
    WorkSettings back;
    back.path = "milling";
    back.filename = id;
    QVERIFY(back.Load(""));
    // The file read back under the id matches the edited record in memory.
    QCOMPARE(back.toFileBytes(), actual->toFileBytes());
    actual->displayName.clear();
}

void TestEmulsionAdvancedSettings::languageChangeKeepsTheComputedTexts()
{
    actual->filename = "whipping_medium";
    emulsionadvancedsettings *screen = open();
    tapRow(screen, 2);
    QEvent change(QEvent::LanguageChange);
    // After a language change the texts worked out from the record must be set again, not left as
    // the design text.
    QCoreApplication::sendEvent(screen, &change);
    QCOMPARE(text(screen, "label_11"), QString("WHIPPING"));
    QCOMPARE(text(screen, "label_35"), QString("2 DOWN"));
    QCOMPARE(text(screen, "label_29"), QString("5"));
    // label_29 is step 2's immersion, 5; step 1 still shows "~" for air flow.
    QCOMPARE(text(screen, "step_1_pression"), QString("~"));
}

QTEST_MAIN(TestEmulsionAdvancedSettings)
#include "tst_emulsionadvancedsettings.moc"
