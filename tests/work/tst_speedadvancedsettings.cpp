/*
 * Tests the milling advanced-settings screen by driving it through its buttons and reading back
 * labels, the active preset, the global user settings and the files on disk. Each test calls
 * open(), which sets the global actual to a preset before the screen is built, then presses
 * buttons by object name with press() and reads texts with text(). init() clears the recipes
 * folder, restores the milling factory presets and zeroes the start page, the three offsets, the
 * three modified flags, the unit and the rework flag, so no test sees another's saves. stored()
 * rereads the user settings file, so a test can tell what was written from what is only in memory.
 */
#include "defaultsettings.h"
#include "faultyfiles.h"
#include "glasselement.h"
#include "screenprobe.h"
#include "speedadvancedsettings.h"
#include "testroot.h"
#include "usersettings.h"
#include "vars.h"
#include "worksettings.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <memory>

// The milling advanced settings: portion weight, immersion offset, MEMORIZE and
// RESET with their files.
class TestSpeedAdvancedSettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void weightLabelsAndLimits();
    void largerPortionsLowerTheCount_data();
    void largerPortionsLowerTheCount();
    void largerPortionsBringTheNextMillingStepIn();
    void offsetStaysWithinOneStepAndTheTable_data();
    void offsetStaysWithinOneStepAndTheTable();
    void unitChoosesTheLabels_data();
    void unitChoosesTheLabels();
    void memorizeStoresPresetAndStartPage();
    void failedMemorizeChangesNothing();
    void resetGoesBackToTheFactoryPreset();
    void remoteRecipeHasNoPresetOffset();
    void reworkAfterTheCycleHidesTheButtons();
    void languageChangeKeepsComputedTexts();

private:
    // Sets actual before constructing the screen, because the screen reads the preset at once:
    // texts are checked straight after open() returns.
    speedadvancedsettings *open(WorkSettings *preset);
    // Clicks the named button the given number of times.
    void press(QWidget *screen, const char *button, int times = 1);
    // Reads a label's or a button's text by object name.
    QString text(QWidget *screen, const char *name);
    // Loads a fresh UserSettings from its file, apart from the global settings.
    std::unique_ptr<UserSettings> stored();

    TestRoot root;
};

void TestSpeedAdvancedSettings::initTestCase()
{
    actualSelectedGlass = new GlassElement();
}

void TestSpeedAdvancedSettings::init()
{
    // A preset file left by an earlier MEMORIZE would otherwise survive into the next test.
    QDir(root.path("/home/root/recipes")).removeRecursively();
    QDir().mkpath(root.path("/home/root/recipes"));
    initMillingDefaultSettings();
    // Offsets and modified flags all cleared, so titles read MEMORIZE and displayed speeds equal
    // the record's base speed.
    settings->startPage = 0;
    settings->p1_aff_speed = settings->p2_aff_speed = settings->p3_aff_speed = 0;
    settings->p1_modify = settings->p2_modify = settings->p3_modify = false;
    portionMeasureUnit = 0;
    reworkSet = false;
}

void TestSpeedAdvancedSettings::cleanup()
{
    // Screens were opened with WA_DeleteOnClose, so closing them here also deletes them.
    closeAllWindows();
}

speedadvancedsettings *TestSpeedAdvancedSettings::open(WorkSettings *preset)
{
    actual = preset;
    speedadvancedsettings *s = new speedadvancedsettings(nullptr);
    // Lets cleanup's closing free the screen; the tests never delete it themselves.
    s->setAttribute(Qt::WA_DeleteOnClose);
    s->show();
    return s;
}

void TestSpeedAdvancedSettings::press(QWidget *screen, const char *button, int times)
{
    QPushButton *b = screen->findChild<QPushButton *>(button);
    // QVERIFY2 leaves only this helper, not the calling test, so a missing button fails here and
    // the test goes on.
    QVERIFY2(b, button);
    for (int i = 0; i < times; ++i)
        QTest::mouseClick(b, Qt::LeftButton);
}

QString TestSpeedAdvancedSettings::text(QWidget *screen, const char *name)
{
    if (QLabel *l = screen->findChild<QLabel *>(name))
        return l->text();
    if (QPushButton *b = screen->findChild<QPushButton *>(name))
        return b->text();
    // A missing widget gives a text naming it, so the QCOMPARE that follows fails readably instead
    // of crashing.
    return QString("<no %1>").arg(name);
}

// The user settings as their file holds them.
std::unique_ptr<UserSettings> TestSpeedAdvancedSettings::stored()
{
    std::unique_ptr<UserSettings> s(new UserSettings);
    s->load();
    return s;
}

void TestSpeedAdvancedSettings::weightLabelsAndLimits()
{
    speedadvancedsettings *s = open(dodavadida_soft);
    // The soft preset starts at dimension 8, shown as 80 g; one press adds 2, giving 10 and 100g.
    // Five more would reach 20 but stop at 14 (140g), and seven presses down from 14 stop at the
    // floor of 2, shown as 20g and 0.70oz.
    QCOMPARE(text(s, "label_32"), QString("80 g"));
    QCOMPARE(text(s, "label_33"), QString("2.81oz"));
    press(s, "weight_plus");
    QCOMPARE(text(s, "label_32"), QString("100g"));
    QCOMPARE(text(s, "label_33"), QString("3.52oz"));
    press(s, "weight_plus", 5);
    QCOMPARE(int(actual->getPortionDimension()), 14);
    QCOMPARE(text(s, "label_32"), QString("140g"));
    press(s, "weight_minus", 7);
    QCOMPARE(int(actual->getPortionDimension()), 2);
    QCOMPARE(text(s, "label_32"), QString("20g"));
    QCOMPARE(text(s, "label_33"), QString("0.70oz"));
}

void TestSpeedAdvancedSettings::largerPortionsLowerTheCount_data()
{
    QTest::addColumn<int>("presses");
    QTest::addColumn<int>("portions");
    // Each row starts from 10 portions at dimension 8; after the given presses up the count drops,
    // for example 1 press gives size 10 and 8 portions. Three presses down must then leave that
    // count unchanged.
    QTest::newRow("size 10") << 1 << 8;
    QTest::newRow("size 12") << 2 << 6;
    QTest::newRow("size 14") << 3 << 5;
}

void TestSpeedAdvancedSettings::largerPortionsLowerTheCount()
{
    QFETCH(int, presses);
    QFETCH(int, portions);
    dodavadida_soft->setPortion(10);
    speedadvancedsettings *s = open(dodavadida_soft);
    press(s, "weight_plus", presses);
    QCOMPARE(int(actual->getPortion()), portions);
    press(s, "weight_minus", 3);
    QCOMPARE(int(actual->getPortion()), portions);
}

void TestSpeedAdvancedSettings::largerPortionsBringTheNextMillingStepIn()
{
    WorkSettings *p = dodavadida_soft;
    p->setPortionDimension(2);
    // Step i gets cut speed 10+i and immersion speed 1+i, so a copied step can be told from its
    // own values.
    for (uint8_t i = 0; i < 7; ++i)
        p->setMillingSteps(uint8_t(10 + i), uint8_t(1 + i), i);
    speedadvancedsettings *s = open(p);
    press(s, "weight_plus"); // 2 -> 4: step 1 stays as it was
    QCOMPARE(int(p->getMillingSteps(1).CutSpeed), 11);
    // Step 2 now has cut speed 11 and immersion 2, the values step 1 was given.
    press(s, "weight_plus"); // 4 -> 6: step 2 copies step 1
    QCOMPARE(int(p->getMillingSteps(2).CutSpeed), 11);
    QCOMPARE(int(p->getMillingSteps(2).ImmersionSpeed), 2);
}

void TestSpeedAdvancedSettings::offsetStaysWithinOneStepAndTheTable_data()
{
    QTest::addColumn<int>("base");
    QTest::addColumn<QString>("presses"); // + and -
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<int>("offset");
    // Each row gives the base speed, the presses in order, the value shown after each press, and
    // the final P2 offset. The offset stays between -1 and +1, and the shown value between 1 and
    // 8.
    QTest::newRow("up once, then held") << 3 << "++" << QStringList{"4", "4"} << 1;
    QTest::newRow("down from +1 to -1, then held") << 3 << "+---" << QStringList{"4", "3", "2", "2"} << -1;
    QTest::newRow("base 1 cannot go down") << 1 << "-" << QStringList{"1"} << 0;
    QTest::newRow("base 2 goes down once") << 2 << "--" << QStringList{"1", "1"} << -1;
    QTest::newRow("base 8 cannot go up") << 8 << "+" << QStringList{"8"} << 0;
    QTest::newRow("base 7 reaches the top") << 7 << "++" << QStringList{"8", "8"} << 1;
}

void TestSpeedAdvancedSettings::offsetStaysWithinOneStepAndTheTable()
{
    QFETCH(int, base);
    QFETCH(QString, presses);
    QFETCH(QStringList, shown);
    QFETCH(int, offset);
    dodavadida_medium->setMillingSteps(4, uint8_t(base));
    // Snapshot of the record, to prove the offset never reaches the preset's bytes.
    const QByteArray before = dodavadida_medium->toFileBytes();
    speedadvancedsettings *s = open(dodavadida_medium);
    QCOMPARE(text(s, "aff_speed_none"), QString::number(base));
    for (int i = 0; i < presses.size(); ++i) {
        press(s, presses[i] == '+' ? "aff_speed_plus" : "aff_speed_minus");
        QCOMPARE(text(s, "aff_speed_none"), shown[i]);
    }
    // The medium preset is P2, so its offset is the one stored in p2_aff_speed.
    QCOMPARE(settings->p2_aff_speed, offset);
    QCOMPARE(dodavadida_medium->toFileBytes(), before); // the record keeps its speeds
}

void TestSpeedAdvancedSettings::unitChoosesTheLabels_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("grams");
    QTest::addColumn<bool>("ounces");
    QTest::newRow("grams") << 1 << true << false;
    QTest::newRow("ounces") << 2 << false << true;
    // Unit 0 shows both grams and ounces together with the glass_top_2 label.
    QTest::newRow("both") << 0 << true << true;
}

void TestSpeedAdvancedSettings::unitChoosesTheLabels()
{
    QFETCH(int, unit);
    QFETCH(bool, grams);
    QFETCH(bool, ounces);
    portionMeasureUnit = unit;
    speedadvancedsettings *s = open(dodavadida_soft);
    QLabel *g = s->findChild<QLabel *>("label_32");
    QLabel *o = s->findChild<QLabel *>("label_33");
    QCOMPARE(g->isVisible(), grams);
    QCOMPARE(o->isVisible(), ounces);
    QCOMPARE(s->findChild<QLabel *>("glass_top_2")->isVisible(), grams && ounces);
    if (grams && ounces) {
        // With both units the two labels are stacked; with one, that label sits alone at y 116.
        QCOMPARE(g->geometry(), QRect(40, 140, 100, 40));
        QCOMPARE(o->geometry(), QRect(40, 90, 100, 40));
    } else {
        QCOMPARE((grams ? g : o)->geometry(), QRect(40, 116, 100, 40));
    }
}

void TestSpeedAdvancedSettings::memorizeStoresPresetAndStartPage()
{
    // A start page of 1 points elsewhere; MEMORIZE on P2 moves it to 2.
    settings->startPage = 1;
    speedadvancedsettings *s = open(dodavadida_medium);
    QCOMPARE(text(s, "title"), QString("SET P2"));
    QCOMPARE(text(s, "save"), QString("MEMORIZE"));
    press(s, "weight_plus");
    press(s, "aff_speed_plus");
    press(s, "save");
    QCOMPARE(windowsShowing("SALVATAGGIO ESEGUITO CON SUCCESSO."), 1);
    QCOMPARE(text(s, "save"), QString("RESET"));
    QVERIFY(settings->p2_modify);
    QCOMPARE(settings->startPage, 2);

    const std::unique_ptr<UserSettings> file = stored();
    QVERIFY(file->p2_modify);
    QCOMPARE(file->startPage, 2);
    QCOMPARE(file->p2_aff_speed, 1);
    // The preset file holds the edited weight and the base speed, not the offset.
    WorkSettings reread;
    reread.filename = "milling_medium";
    QVERIFY(reread.Load(""));
    // The factory dimension of 8 plus one press gives 10.
    QCOMPARE(int(reread.getPortionDimension()), 10);
    QCOMPARE(int(reread.getMillingSteps(0).ImmersionSpeed), int(actual->getMillingSteps(0).ImmersionSpeed));
}

void TestSpeedAdvancedSettings::failedMemorizeChangesNothing()
{
    settings->startPage = 1;
    settings->save();
    // The file's bytes before the save, to show that a failed save leaves them untouched.
    const QByteArray before = root.read("/home/root/user_settings");
    // The writer's temporary file cannot be made: the save fails.
    FaultyFiles refusing(FaultyFiles::Open, 0, -1, "/home/root/recipes/milling_medium_default.seq.tmp");
    speedadvancedsettings *s = open(dodavadida_medium);
    press(s, "save");
    QCOMPARE(windowsShowing("Recipe Saving Error."), 1);
    QCOMPARE(windowsShowing("SALVATAGGIO ESEGUITO CON SUCCESSO."), 0);
    QCOMPARE(text(s, "save"), QString("MEMORIZE"));
    QVERIFY(!settings->p2_modify);
    QCOMPARE(settings->startPage, 1);
    QCOMPARE(root.read("/home/root/user_settings"), before);
}

void TestSpeedAdvancedSettings::resetGoesBackToTheFactoryPreset()
{
    // The operator's version of P2: other weight, other speed, an offset, memorised.
    const uint8_t factoryImmersion = dodavadida_medium->getMillingSteps(0).ImmersionSpeed;
    dodavadida_medium->setPortionDimension(12);
    dodavadida_medium->setMillingSteps(4, uint8_t(factoryImmersion + 2));
    QVERIFY(dodavadida_medium->Save(""));
    // Saving the edited preset writes its own file, whose presence makes the screen start in
    // RESET.
    QVERIFY(root.exists("/home/root/recipes/milling_medium_default.seq"));
    settings->p2_modify = true;
    settings->p2_aff_speed = -1;
    settings->startPage = 1;
    settings->save();

    speedadvancedsettings *s = open(dodavadida_medium);
    QCOMPARE(text(s, "save"), QString("RESET"));
    // The factory speed plus 2 in the record, minus 1 from the offset.
    QCOMPARE(text(s, "aff_speed_none"), QString::number(factoryImmersion + 1));
    press(s, "save");
    // RESET removes the saved file, reloads the factory preset into the same object (dimension 8
    // again) and clears the offset and the modified flag.
    QVERIFY(!root.exists("/home/root/recipes/milling_medium_default.seq"));
    QCOMPARE(actual.get(), dodavadida_medium);
    QCOMPARE(int(actual->getPortionDimension()), 8);
    QCOMPARE(text(s, "label_32"), QString("80 g"));
    QCOMPARE(text(s, "save"), QString("MEMORIZE"));
    QCOMPARE(text(s, "aff_speed_none"), QString::number(factoryImmersion));
    QCOMPARE(settings->p2_aff_speed, 0);
    const std::unique_ptr<UserSettings> file = stored();
    QVERIFY(!file->p2_modify);
    QCOMPARE(file->p2_aff_speed, 0);
    QCOMPARE(file->startPage, 1); // pointed elsewhere: kept

    // MEMORIZE then RESET of the start page clears it.
    press(s, "save");
    // MEMORIZE points the start page at P2; the RESET that follows clears it to 0, since it now
    // points here.
    QCOMPARE(settings->startPage, 2);
    press(s, "save");
    QCOMPARE(stored()->startPage, 0);
}

void TestSpeedAdvancedSettings::remoteRecipeHasNoPresetOffset()
{
    // A numbered recipe in the milling path rather than one of the three presets: the title has no
    // P number, and offset presses leave both the shown speed and all three offsets unchanged.
    add_new->filename = "12";
    add_new->path = "milling";
    add_new->setMillingSteps(4, 3);
    speedadvancedsettings *s = open(add_new);
    QCOMPARE(text(s, "title"), QString("SET"));
    press(s, "aff_speed_plus");
    press(s, "aff_speed_minus", 2);
    QCOMPARE(text(s, "aff_speed_none"), QString("3"));
    QCOMPARE(settings->p1_aff_speed + settings->p2_aff_speed + settings->p3_aff_speed, 0);
}

void TestSpeedAdvancedSettings::reworkAfterTheCycleHidesTheButtons()
{
    speedadvancedsettings *s = open(dodavadida_soft);
    // Steps changed after opening, so the snapshot below holds the edited record.
    actual->setMillingSteps(4, 7, 1);
    const QByteArray before = actual->toFileBytes();
    reworkSet = true;
    // With rework set, the speed and weight buttons hide and the record is not rewritten.
    s->updateDisplay();
    for (const char *b : {"aff_speed_minus", "aff_speed_none", "aff_speed_plus", "weight_minus", "weight_plus"})
        QVERIFY2(!s->findChild<QWidget *>(b)->isVisible(), b);
    QCOMPARE(actual->toFileBytes(), before);
    reworkSet = false;
    s->updateDisplay();
    // Once rework clears, the refresh copies step 0 into step 1; the uint16_t conversion compares
    // the whole step.
    QCOMPARE(uint16_t(actual->getMillingSteps(1)), uint16_t(actual->getMillingSteps(0)));
}

void TestSpeedAdvancedSettings::languageChangeKeepsComputedTexts()
{
    settings->p3_modify = true;
    settings->p3_aff_speed = 1;
    speedadvancedsettings *s = open(dodavadida_hard);
    press(s, "weight_plus");
    const QString speed = text(s, "aff_speed_none");
    // The event goes straight to the screen. The title, RESET, both weight texts and the offset
    // speed must still show their computed values after it.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(s, &change);
    QCOMPARE(text(s, "title"), QString("SET P3"));
    QCOMPARE(text(s, "save"), QString("RESET"));
    QCOMPARE(text(s, "label_32"), QString("100g"));
    QCOMPARE(text(s, "label_33"), QString("3.52oz"));
    QCOMPARE(text(s, "aff_speed_none"), speed);
}

QTEST_MAIN(TestSpeedAdvancedSettings)
#include "tst_speedadvancedsettings.moc"
