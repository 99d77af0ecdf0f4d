/*
 * Exercises WorkSettings through a QtTest suite: its milling and emulsion step tables and their
 * bounds, the byte payloads built for the controller, the remote and guest byte forms, the sample
 * statistics, the time estimates, the text report, and the store of presets, user recipes and
 * ingredient lists. Each test runs in a fresh TestRoot made by init(), which also resets the
 * recipe indexes, clears the global actual and sets mmcMount, so no test sees files or ids left by
 * another. Tests that read the repetition byte or the total time, or that save a rework, point
 * actual at the record first and clear it after. Golden byte strings are compared whole, so any
 * change to a layout fails a comparison.
 */
#include "defaultsettings.h"
#include "faultyfiles.h"
#include "recipeelementlist.h"
#include "storedfiles.h"
#include "testroot.h"
#include "vars.h"
#include "worksettings.h"

#include <QtTest>
#include <memory>
#include <sys/stat.h>

namespace {
// Wraps the raw bytes of a command payload in a QByteArray so QCOMPARE can compare and print them
// against hex literals; the size is cast to int, the length type this QByteArray constructor
// takes.
QByteArray bytes(const std::vector<unsigned char> &v)
{
    return QByteArray(reinterpret_cast<const char *>(v.data()), int(v.size()));
}

// The milling preset P1 with its built-in values, as a record file.
const QByteArray millingSoftFile = QByteArray::fromHex(
    "080f0a00"                                 // portion size, pressure type, intensity, mode
    "0302030203020302010101010101"             // 7 milling steps
    "03050a0f00" "010000007f" "03050a0f00" "010000007f"
    "03050a0f00" "010000007f" "03050a0f00" "010000007f"
    "000000");                                 // extra cycles, stock, reference glass

// Brings a record to the values stored in millingSoftFile. It is the reference for every golden
// job and form below and for what a rebuilt or loaded P1 preset must hold.
void fillMillingSoft(WorkSettings *r)
{
    // Reset first, so the step tables start from the constructor's values while filename, extra
    // cycles and ingredients stay as they were (constructorAndResets checks which fields a reset
    // keeps).
    r->resetSettings();
    r->setPortionDimension(8);
    // Without an index this sets only the milling steps in use: size 8 uses four, giving the four
    // 03 02 pairs and three 01 01 pairs of the file.
    r->setMillingSteps(3, 2);
    r->setMillingPressionType(15);
    r->setMillingPressionIntensity(10);
    // Arguments are pause, cut speed, immersion speed, pressure type, intensity and step index; a
    // pause other than 127 switches the step on, so pause 0 turns step 0 on.
    r->setEmulsionSteps(0, 3, 5, 15, 10, 0);
    // Steps 2, 4 and 6 take step 0's values and 1, 3, 5 and 7 stay off, which gives the
    // alternating on and off steps that goldenJobs expects in the emulsion payload.
    for (uint8_t k : {2, 4, 6})
        r->copyEmulsionStep(0, k);
}

// Two records count as equal exactly when their record-file bytes match, whatever else about them
// differs.
bool sameSettings(const WorkSettings &a, const WorkSettings &b)
{
    return a.toFileBytes() == b.toFileBytes();
}
} // namespace

// QtTest calls init() before each private slot and cleanupTestCase() once at the end; a slot
// ending in _data feeds its rows to the slot of the same name without the suffix.
class TestWorkSettings : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanupTestCase();
    void constructorAndResets();
    void millingStepsStayInTable_data();
    void millingStepsStayInTable();
    void emulsionStepOperations();
    void indexesOutsideTheTablesAreIgnored();
    void emulsionCycles();
    void identityAndType();
    void millingPayload_data();
    void millingPayload();
    void emulsionPayload();
    void goldenJobs();
    void remoteFormGolden();
    void guestForm();
    void guestFormRefusesShortOrHighBytes_data();
    void guestFormRefusesShortOrHighBytes();
    void statistics();
    void reworkFoldStopsAndEditsSavedRecord();
    void workReportGolden();
    void timeEstimates();
    void timeEstimatesNeverDivideByZero();
    void presetFileGoldenAndRoundTrip();
    void userRecipeSaveUpdateDelete();
    void saveFailureKeepsExistingIds();
    void deleteAnswersWhatTheIndexDid_data();
    void deleteAnswersWhatTheIndexDid();
    void factoryNamesAreNeverSavedOver();
    void unsafeNamesNeverReachAPath_data();
    void unsafeNamesNeverReachAPath();
    void damagedRecordFiles_data();
    void damagedRecordFiles();
    void shortFileKeepsStockAndGlass();
    void presetFileForms_data();
    void presetFileForms();
    void recordLimits_data();
    void recordLimits();
    void missingPresetFileRebuildsOnlyThatPreset();
    void ingredients();
    void ingredientChangesKeepAnUnreadableFileAside_data();
    void ingredientChangesKeepAnUnreadableFileAside();

private:
    // Sandbox tree for the current test. Absolute paths such as /home/root/recipes given to mkdir,
    // read, write and exists are taken inside it, and root->path() and root->root() give the real
    // locations.
    TestRoot *root = nullptr;
};

// Frees the root of the last test; init() has already freed each earlier one.
void TestWorkSettings::cleanupTestCase()
{
    delete root;
    root = nullptr;
}

void TestWorkSettings::init()
{
    // Deleting the previous root before making a new one gives each test an empty tree; on the
    // first call root is nullptr, and delete on nullptr does nothing.
    delete root;
    root = new TestRoot;
    // The indexes start empty in every test, so the first user recipe saved gets id 10000, which
    // many tests expect.
    initRecipeIndexes();
    // No record is the active job until a test sets actual itself.
    actual = nullptr;
    // The ingredient files go to the card, mounted here where a test makes its folders.
    mmcMount = true;
}

void TestWorkSettings::constructorAndResets()
{
    WorkSettings r;
    QVERIFY(r.filename.isEmpty() && r.displayName.isEmpty() && r.path.isEmpty());
    QCOMPARE(r.defaultRecipe, false);
    // The glass dimension starts at 80 and the portion size at 8, with no portion set.
    QCOMPARE(r.glassDimension, 80);
    QCOMPARE(r.getPortionDimension(), uint8_t(8));
    QCOMPARE(r.getPortion(), uint8_t(0));
    QCOMPARE(r.getEmulsionWorkingMode(), uint8_t(0));
    // Seven milling steps and eight emulsion steps: both loops cover the whole tables. Each
    // emulsion step starts off, with pause 127, cut speed 1 and immersion speed 0.
    for (uint8_t i = 0; i < 7; ++i) {
        QCOMPARE(r.getMillingSteps(i).CutSpeed, uint8_t(1));
        QCOMPARE(r.getMillingSteps(i).ImmersionSpeed, uint8_t(1));
    }
    for (uint8_t i = 0; i < 8; ++i) {
        const EmulsionStep s = r.getEmulsionSteps(i);
        QCOMPARE(s.Pause, uint8_t(127));
        QCOMPARE(s.CutSpeed, uint8_t(1));
        QCOMPARE(s.ImmersionSpeed, uint8_t(0));
    }
    // startWork is stamped from time() at construction; two seconds of slack covers a clock tick
    // between that and this check.
    QVERIFY(qAbs(qint64(r.startWork) - qint64(time(nullptr))) <= 2);
    // The 16-bit view of a milling step: cut speed low, immersion speed high.
    r.setMillingSteps(6, 5, 2);
    // Cut 6 and immersion 5 at index 2 read back as 0x0506: immersion in the high byte, cut in the
    // low one.
    QCOMPARE(uint16_t(r.getMillingSteps(2)), uint16_t(0x0506));

    // A reset keeps names, cycles and ingredients.
    r.filename = "x";
    r.setExtraEmulsionStep(3);
    r.ingredientList << "salt";
    r.setPortion(4);
    // The reset puts the portion back from 4 to 0 but keeps filename "x", the three extra cycles
    // and the one ingredient.
    r.resetSettings();
    QCOMPARE(r.filename, QString("x"));
    QCOMPARE(r.getExtraEmulsionStep(), uint8_t(3));
    QCOMPARE(r.getIngredientNumber(), uint8_t(1));
    QCOMPARE(r.getPortion(), uint8_t(0));
}

// Maps portion size to milling steps in use. The rows give half the size rounded down, capped at
// the seven steps of the table: 9 gives 4, 14 gives 7, 15, 40 and 127 also 7, while 0 and 1 give
// none.
void TestWorkSettings::millingStepsStayInTable_data()
{
    QTest::addColumn<int>("dimension");
    QTest::addColumn<int>("used");
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("1") << 1 << 0;
    QTest::newRow("9") << 9 << 4;
    QTest::newRow("14") << 14 << 7;
    QTest::newRow("15") << 15 << 7;
    QTest::newRow("40 (beyond the table)") << 40 << 7;
    QTest::newRow("127") << 127 << 7;
}

void TestWorkSettings::millingStepsStayInTable()
{
    QFETCH(int, dimension);
    QFETCH(int, used);
    WorkSettings r;
    r.setPortionDimension(uint8_t(dimension));
    r.setPortion(2);
    // Only the steps in use take 5/4; the others must keep the constructor's 1/1, and none past
    // the seventh step may be written.
    r.setMillingSteps(5, 4);
    for (uint8_t i = 0; i < 7; ++i) {
        const MillingStep s = r.getMillingSteps(i);
        const bool inUse = i < used;
        QCOMPARE(s.CutSpeed, uint8_t(inUse ? 5 : 1));
        QCOMPARE(s.ImmersionSpeed, uint8_t(inUse ? 4 : 1));
    }
    // One portion byte plus a cut and immersion pair per step in use; size 9 gives 1 + 2 * 4 = 9
    // bytes.
    QCOMPARE(int(r.getMillingCmdByte().size()), 1 + 2 * used);
    // With every used step set alike the record is not advanced milling; giving the last used step
    // 6/4 instead makes the check true.
    QCOMPARE(r.checkAdvanceMillingSteps(), false);
    if (used >= 2) {
        r.setMillingSteps(6, 4, uint8_t(used - 1));
        QCOMPARE(r.checkAdvanceMillingSteps(), true);
    }
    // Neither the estimate nor the report reads past the table.
    QVERIFY(r.calculateMillingTime(1) >= 5);
    QVERIFY(!r.toString().empty());
}

void TestWorkSettings::emulsionStepOperations()
{
    WorkSettings r;
    // Steps 0 and 2 on, 1 off: one step in use.
    r.setEmulsionSteps(0, 3, 5, 15, 10, 0);
    // Step 2 is set after step 0, leaving step 1 off between them; the count is 1, not 2, so step
    // 2 is not counted while step 1 before it is off.
    r.setEmulsionSteps(0, 3, 5, 15, 10, 2);
    QCOMPARE(r.getEnabledEmulsionSteps(), uint8_t(1));

    // enableEmulsionSteps(2) with step 2 off copies step 1 into steps 2 and 4.
    WorkSettings e;
    e.setEmulsionSteps(10, 3, 5, 15, 10, 1);
    // Step 2 is still off here, the case in which enableEmulsionSteps fills it, and step 4 too,
    // from step 1.
    e.enableEmulsionSteps(2);
    for (uint8_t i : {2, 4}) {
        const EmulsionStep s = e.getEmulsionSteps(i);
        QCOMPARE(s.Pause, uint8_t(10));
        QCOMPARE(s.CutSpeed, uint8_t(3));
        QCOMPARE(s.ImmersionSpeed, uint8_t(5));
        QCOMPARE(s.PressionType, uint8_t(15));
        QCOMPARE(s.PressionIntensity, uint8_t(10));
    }

    // enableEmulsionStepsSimple(1, true) has no step -1: only the pause is copied.
    WorkSettings s;
    s.setEmulsionSteps(4, 7, 6, 15, 10, 0);
    s.setEmulsionSteps(127, 2, 3, 0, 0, 1);
    s.enableEmulsionStepsSimple(1, true);
    EmulsionStep one = s.getEmulsionSteps(1);
    QCOMPARE(one.Pause, uint8_t(4));
    QCOMPARE(one.CutSpeed, uint8_t(2));
    QCOMPARE(one.ImmersionSpeed, uint8_t(3));
    // Switched off and on again a step keeps its speeds.
    s.disableEmulsionSteps(1);
    s.enableEmulsionStepsSimple(1, false);
    one = s.getEmulsionSteps(1);
    QCOMPARE(one.Pause, uint8_t(4));
    QCOMPARE(one.CutSpeed, uint8_t(2));
    // With copySpeeds step 2 takes the speeds of step 0.
    s.enableEmulsionStepsSimple(2, true);
    // Step 2 gets cut speed 7 from step 0 and the same pause, 4; step 1, switched on without
    // copySpeeds, kept its own 2/3 instead.
    QCOMPARE(s.getEmulsionSteps(2).CutSpeed, uint8_t(7));
    QCOMPARE(s.getEmulsionSteps(2).Pause, uint8_t(4));

    // Advanced emulsion checks.
    WorkSettings a;
    QCOMPARE(a.checkAdvanceEmulsionSteps(), false);
    // A fresh record and one set only through the five-argument call are not advanced; the
    // three-argument call with pause 4 and speeds 5/6 makes the check true.
    a.setEmulsionSteps(0, 3, 5, 15, 10);
    QCOMPARE(a.checkAdvanceEmulsionSteps(), false);
    a.setEmulsionSteps(4, 5, 6);
    QCOMPARE(a.checkAdvanceEmulsionSteps(), true);
    // checkAdvanceEmulsionStepsDown is false after milling step 0 is set to 3/5, and
    // setEmulsionStepsUp(2, 2) makes it true.
    a.setMillingSteps(3, 5, 0);
    QCOMPARE(a.checkAdvanceEmulsionStepsDown(), false);
    a.setEmulsionStepsUp(2, 2);
    QCOMPARE(a.checkAdvanceEmulsionStepsDown(), true);
}

void TestWorkSettings::indexesOutsideTheTablesAreIgnored()
{
    WorkSettings r;
    // Each call below names a step past either table (milling 7, emulsion 8 and 9, 200), or, for
    // enableMillingSteps(6), writes one past the last milling step; the file bytes must stay
    // equal.
    const QByteArray before = r.toFileBytes();
    r.setMillingSteps(9, 9, 7);
    r.setEmulsionSteps(1, 2, 3, 4, 5, 8);
    r.setEmulsionSteps(2, 3, 8);
    r.setEmulsionStepsPression(15, 10, 200);
    r.copyEmulsionStep(0, 8);
    r.copyEmulsionStep(9, 0);
    r.disableEmulsionSteps(8);
    r.enableEmulsionSteps(8);
    r.enableEmulsionStepsSimple(8, true);
    r.enableMillingSteps(6);
    QCOMPARE(r.toFileBytes(), before);
    // Reading past the end gives a fixed value rather than touching memory: 127 for an emulsion
    // pause and 0 for a milling cut speed.
    QCOMPARE(r.getEmulsionSteps(8).Pause, uint8_t(127));
    QCOMPARE(r.getMillingSteps(7).CutSpeed, uint8_t(0));

    // enableEmulsionSteps(6): step 6 is switched on, there is no step 8.
    r.setEmulsionSteps(3, 4, 5, 0, 0, 5);
    r.enableEmulsionSteps(6);
    // Step 5 holds pause 3, and enableEmulsionSteps(6) copies it into step 6.
    QCOMPARE(r.getEmulsionSteps(6).Pause, uint8_t(3));
    r.setMillingSteps(2, 3, 5);
    r.enableMillingSteps(5);
    // enableMillingSteps(5) copies step 5's 2/3 into step 6, so enableMillingSteps(6) above had no
    // step 7 to write into.
    QCOMPARE(r.getMillingSteps(6).CutSpeed, uint8_t(2));
}

void TestWorkSettings::emulsionCycles()
{
    WorkSettings r;
    QCOMPARE(r.getTotalEmulsionCicle(), uint8_t(1));
    // In mode 0, the default, a value over 6 is refused but still stored as 6, both for extra
    // cycles (7) and for rework cycles (9).
    QCOMPARE(r.setExtraEmulsionStep(7), false);
    QCOMPARE(r.getExtraEmulsionStep(), uint8_t(6));
    QCOMPARE(r.setReworkAddStep(9), false);
    QCOMPARE(r.getReworkAddStep(), uint8_t(6));
    r.setEmulsionWorkingMode(127);
    // In mode 127 seven extra cycles are accepted as asked, and a rework count of 0 is accepted
    // too.
    QCOMPARE(r.setExtraEmulsionStep(7), true);
    QCOMPARE(r.getExtraEmulsionStep(), uint8_t(7));
    QCOMPARE(r.setReworkAddStep(0), true);
    r.setEmulsionSteps(0, 3, 5, 15, 10);
    // The expected total is the 7 extra cycles plus 4 for the steps set by the five-argument call;
    // a fresh record gives 1.
    QCOMPARE(r.getTotalEmulsionCicle(), uint8_t(7 + 4));
}

void TestWorkSettings::identityAndType()
{
    WorkSettings r;
    QCOMPARE(r.getRecipeType(), uint8_t(0));
    QCOMPARE(r.getUpdate(), 0u);
    QCOMPARE(r.getRecipeName(), QString());
    // Type codes map to a path directory: 3 and 4 both give "whipping", and the type read back
    // from that path is 3 for either.
    r.setRecipeType(3);
    QCOMPARE(r.path, QString("whipping"));
    r.setRecipeType(4);
    QCOMPARE(r.path, QString("whipping"));
    QCOMPARE(r.getRecipeType(), uint8_t(3));
    r.setRecipeType(2);
    QCOMPARE(r.getRecipeType(), uint8_t(2));
    r.setRecipeType(1);
    QCOMPARE(r.getRecipeType(), uint8_t(1));
    r.filename = "milling_soft";
    // getRecipeCode parses filename as a number: a preset name gives 0, a numeric name its value.
    QCOMPARE(r.getRecipeCode(), 0u);
    r.filename = "10003";
    QCOMPARE(r.getRecipeCode(), 10003u);

    // The name comes from the index of the type unless a display name is set.
    recipesMillingList->generateId(QString("Pesto"), false, QString("op"));
    QCOMPARE(r.getRecipeName(), QString());
    r.filename = "10000";
    QCOMPARE(r.getRecipeName(), QString("Pesto"));
    QVERIFY(r.getUpdate() > 0);
    r.displayName = "Shown";
    // A display name wins over the index name.
    QCOMPARE(r.getRecipeName(), QString("Shown"));
}

// Expected milling payloads for portion 3 and speeds 6/5: the portion byte, then one 06 05 pair
// per step in use. Size 1 uses none and size 5 two; the size-8 row carries one byte too many,
// chopped in the test.
void TestWorkSettings::millingPayload_data()
{
    QTest::addColumn<int>("dimension");
    QTest::addColumn<QByteArray>("payload");
    QTest::newRow("8") << 8 << QByteArray::fromHex("03060506050605060506");
    QTest::newRow("1") << 1 << QByteArray::fromHex("03");
    QTest::newRow("5") << 5 << QByteArray::fromHex("030605" "0605");
}

void TestWorkSettings::millingPayload()
{
    QFETCH(int, dimension);
    QFETCH(QByteArray, payload);
    WorkSettings r;
    r.setPortionDimension(uint8_t(dimension));
    r.setPortion(3);
    r.setMillingSteps(6, 5);
    if (dimension == 8)
        payload.chop(1); // 3 + four steps
    QCOMPARE(bytes(r.getMillingCmdByte()), payload);
}

void TestWorkSettings::emulsionPayload()
{
    // Fresh record: step 0 off carries the milling pressure (0, 0).
    WorkSettings fresh;
    const QByteArray off = QByteArray::fromHex("7f01000000");
    // 41 bytes: a mode byte, seven steps of five bytes (pause, cut speed, immersion speed,
    // pressure type, intensity), then a closing block of 7f and four zeros. A fresh record sends
    // mode 0 and seven off steps.
    QCOMPARE(bytes(fresh.getEmulsionCmdByte()), QByteArray::fromHex("00") + off.repeated(7) + QByteArray::fromHex("7f00000000"));

    // Mode 0 with step 0 off: milling pressure in its last two bytes.
    WorkSettings m;
    m.setMillingPressionType(15);
    m.setMillingPressionIntensity(10);
    QCOMPARE(bytes(m.getEmulsionCmdByte()).mid(1, 5), QByteArray::fromHex("7f01000f0a"));
    // Any other mode sends step 0 unchanged.
    m.setEmulsionWorkingMode(127);
    const QByteArray p = bytes(m.getEmulsionCmdByte());
    QCOMPARE(p.size(), 41);
    // In mode 127 the mode byte is 7f and step 0 follows as stored, pressure 0/0, instead of
    // taking the milling pressure.
    QCOMPARE(p.left(6), QByteArray::fromHex("7f7f01000000"));

    // All 8 steps on: step 7 never reaches the controller.
    WorkSettings all;
    all.setEmulsionSteps(1, 2, 3, 15, 10);
    all.setEmulsionSteps(9, 9, 9, 0, 0, 7);
    const QByteArray a = bytes(all.getEmulsionCmdByte());
    QCOMPARE(a.size(), 41);
    // Step 6 starts at 1 + 6 * 5 = 31 and carries 01 02 03 0f 0a; the 9/9/9 set on step 7 is sent
    // nowhere, the closing block takes its place.
    QCOMPARE(a.mid(31, 5), QByteArray::fromHex("0102030f0a"));
    QCOMPARE(a.right(5), QByteArray::fromHex("7f00000000"));

    // Repetitions: mode other than 0 with no cycle gives 0, never 127.
    WorkSettings none;
    none.setEmulsionWorkingMode(127);
    // actual points at the record for this call, as in every test that reads the repetition byte,
    // and is cleared after.
    actual = &none;
    QCOMPARE(bytes(none.getEmulsionRepetionCmdByte()), QByteArray::fromHex("00"));
    actual = nullptr;
}

void TestWorkSettings::goldenJobs()
{
    const QByteArray off = QByteArray::fromHex("7f01000000");
    const QByteArray closing = QByteArray::fromHex("7f00000000");
    // Step forms as the controller gets them: on035 is pause 0, cut 3, immersion 5, pressure
    // 15/10; off is pause 127 with cut 1; closing is the fixed last block.
    const QByteArray on035 = QByteArray::fromHex("0003050f0a");

    // A milling job: preset P1 with two portions.
    WorkSettings milling;
    fillMillingSoft(&milling);
    milling.setPortion(2);
    actual = &milling;
    // Portion 2, then four 03 02 pairs: size 8 uses four milling steps.
    QCOMPARE(bytes(milling.getMillingCmdByte()), QByteArray::fromHex("020302030203020302"));
    // Steps 0, 2, 4 and 6 on, 1, 3 and 5 off, with the closing block where step 7 would be.
    QCOMPARE(bytes(milling.getEmulsionCmdByte()),
             QByteArray::fromHex("00") + on035 + off + on035 + off + on035 + off + on035 + closing);
    QCOMPARE(bytes(milling.getEmulsionRepetionCmdByte()), QByteArray::fromHex("00"));

    // An emulsion-only job: the whipping soft preset, two extra cycles.
    initWhippingDefaultSettings();
    // Copy construction keeps whipping_soft itself unchanged when the copy gets two extra cycles.
    WorkSettings whip(*whipping_soft);
    whip.setExtraEmulsionStep(2);
    actual = &whip;
    // Mode byte 7f; the whipping soft preset has steps 0, 1 and 2 on, step 1 with immersion speed
    // 2. The expected repetition byte is then 3 / 2 = 1 cycle plus 2 extra, less the first run,
    // which is 02.
    QCOMPARE(bytes(whip.getEmulsionCmdByte()),
             QByteArray::fromHex("7f") + on035 + QByteArray::fromHex("0003020f0a") + on035 + off + on035 + off
                 + on035 + closing);
    // steps 0-2 on: 3 / 2 = 1 cycle, plus 2 extra, minus the first run
    QCOMPARE(bytes(whip.getEmulsionRepetionCmdByte()), QByteArray::fromHex("02"));

    // A rework of the milling job: two rework cycles become two more step pairs.
    WorkSettings rework;
    fillMillingSoft(&rework);
    rework.filename = "rework_case";
    rework.setPortion(2);
    // The two rework cycles are folded in by Save: steps 1 and 3 then come out on as on01 (pause
    // 0, cut 1), while step 5 stays off.
    rework.setReworkAddStep(2);
    root->mkdir("/home/root/recipes");
    actual = &rework;
    QVERIFY(rework.Save(""));
    const QByteArray on01 = QByteArray::fromHex("0001000000");
    QCOMPARE(bytes(rework.getEmulsionCmdByte()),
             QByteArray::fromHex("00") + on035 + on01 + on035 + on01 + on035 + off + on035 + closing);
    QCOMPARE(bytes(rework.getEmulsionRepetionCmdByte()), QByteArray::fromHex("02"));
    actual = nullptr;
}

namespace {
// Big-endian four bytes, most significant first, as the remote form stores id and stamp; 10000
// gives 00 00 27 10, the bytes the milling form starts with.
QByteArray be32(quint32 v)
{
    QByteArray b;
    for (int shift = 24; shift >= 0; shift -= 8)
        b.append(char((v >> shift) & 0xFF));
    return b;
}

// Portion size to extra cycles of the whipping soft preset with two extra cycles.
const QByteArray whipSoftBody = QByteArray::fromHex(
    "0800007f"
    "0302030203020302010101010101"
    "03050a0f00" "03020a0f00" "03050a0f00" "010000007f"
    "03050a0f00" "010000007f" "03050a0f00" "010000007f"
    "02");
} // namespace

void TestWorkSettings::remoteFormGolden()
{
    root->mkdir("/home/root/recipes");
    // A milling job stored as user recipe 10000, named by the index.
    WorkSettings milling;
    fillMillingSoft(&milling);
    milling.path = "milling";
    milling.filename = "Pesto";
    milling.minStockQty = 200;
    milling.referenceGlass = 7;
    // A typed record saved under a user name is registered in the milling index and renamed to id
    // 10000; the ingredients are appended to the in-memory lists only afterwards.
    QVERIFY(milling.Save("op"));
    milling.ingredientList << "basil" << "oil";
    milling.qtyList << "30 g" << "1 dl";
    // The stamp is read back from the index, since it is whatever Save recorded.
    const quint32 stamp = recipesMillingList->getRecipeUpdate(10000u);
    QVERIFY(stamp > 0);
    // Field order: four-byte id, type 01, name length 5 and the name, stock 200 as 000000c8,
    // reference glass 7, the stamp, the first 58 file bytes, then 00 and 02.
    QCOMPARE(bytes(milling.toByte()),
             QByteArray::fromHex("00002710" "01" "05") + "Pesto" + QByteArray::fromHex("000000c8" "07") + be32(stamp)
                 + millingSoftFile.left(58) + QByteArray::fromHex("00" "02"));

    // An emulsion-only job with a display name and no type: id 0, type 0, no stamp.
    initWhippingDefaultSettings();
    WorkSettings whip(*whipping_soft);
    whip.setExtraEmulsionStep(2);
    whip.displayName = "abc";
    const QByteArray whipForm = bytes(whip.toByte());
    // 4 id + 1 type + 1 length + 3 name + 4 stock + 1 glass + 4 stamp + 59 body + 1 = 78 bytes.
    QCOMPARE(whipForm.size(), 78);
    QCOMPARE(whipForm, QByteArray::fromHex("00000000" "00" "03") + "abc" + QByteArray::fromHex("00000000" "00" "00000000")
                           + whipSoftBody + QByteArray::fromHex("00"));

    // A rework: the folded step pairs travel in the form too.
    WorkSettings rework;
    fillMillingSoft(&rework);
    rework.filename = "rework_form";
    rework.displayName = "R";
    rework.setReworkAddStep(2);
    QVERIFY(rework.Save(""));
    // In file order a step is cut, immersion, intensity, pressure type, pause, so the folded steps
    // 1 and 3 read 01 00 00 00 00 (cut 1, pause 0), while steps 5 and 7 keep pause 7f.
    QCOMPARE(bytes(rework.toByte()),
             QByteArray::fromHex("00000000" "00" "01") + "R" + QByteArray::fromHex("00000000" "00" "00000000")
                 + QByteArray::fromHex("080f0a00" "0302030203020302010101010101"
                                       "03050a0f00" "0100000000" "03050a0f00" "0100000000"
                                       "03050a0f00" "010000007f" "03050a0f00" "010000007f"
                                       "00" "00"));
}

void TestWorkSettings::guestForm()
{
    // Read from pos 1, past a leading byte: name length, name, type 3, four bytes ending in the
    // stock 5, reference glass 2, the 59-byte body, then a trailing 99 that is not read.
    const QByteArray guest = QByteArray::fromHex("ee" "03") + "abc" + QByteArray::fromHex("03" "00000105" "02")
                             + whipSoftBody + QByteArray::fromHex("99");
    std::vector<unsigned char> v(guest.begin(), guest.end());
    WorkSettings r;
    r.filename = "keep";
    r.setPortion(4);
    uint32_t pos = 1;
    // pos moves past what was read, 1 + 3 name bytes + 66 others, and stops before the trailing
    // byte.
    QVERIFY(r.fromByteAsGuest(v, &pos));
    QCOMPARE(pos, uint32_t(1 + 66 + 3));
    QCOMPARE(r.displayName, QString("abc"));
    QCOMPARE(r.path, QString("whipping"));
    QCOMPARE(r.minStockQty, uint8_t(5));
    QCOMPARE(r.referenceGlass, uint8_t(2));
    // The guest form sets name, type, stock, glass and settings, but filename and portion stay as
    // they were.
    QCOMPARE(r.filename, QString("keep"));
    QCOMPARE(r.getPortion(), uint8_t(4));
    initWhippingDefaultSettings();
    WorkSettings whip(*whipping_soft);
    whip.setExtraEmulsionStep(2);
    // The first 59 file bytes, up to the extra cycles, match the whipping soft preset with two
    // extra cycles, which is what whipSoftBody holds.
    QCOMPARE(r.toFileBytes().left(59), whip.toFileBytes().left(59));

    // Type code 7 leaves the type directory and still reads the rest.
    QByteArray odd = guest;
    // Byte 5 is the type code, after the skipped byte, the length and "abc"; code 7 has no type
    // directory, so path stays "cutting" while the rest still loads.
    odd[5] = 7;
    v.assign(odd.begin(), odd.end());
    WorkSettings o;
    o.path = "cutting";
    pos = 1;
    QVERIFY(o.fromByteAsGuest(v, &pos));
    QCOMPARE(o.path, QString("cutting"));
    QCOMPARE(o.getExtraEmulsionStep(), uint8_t(2));
}

// Forms read from pos 0 that must be refused: cut short at several points, a name length past the
// end, or one byte over its range. Offsets count from the length byte: 10 is the first body byte
// (portion size), the last byte is the extra cycles, and 40 falls inside the emulsion steps.
void TestWorkSettings::guestFormRefusesShortOrHighBytes_data()
{
    const QByteArray guest = QByteArray::fromHex("03") + "abc" + QByteArray::fromHex("03" "00000105" "02") + whipSoftBody;
    QTest::addColumn<QByteArray>("form");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("name only") << guest.left(4);
    QTest::newRow("one byte short") << guest.left(guest.size() - 1);
    QTest::newRow("name length past the end") << QByteArray::fromHex("ff") + guest.mid(1);
    QByteArray high = guest;
    high[10] = char(0x80); // portion size
    QTest::newRow("portion size 0x80") << high;
    high = guest;
    high[high.size() - 1] = char(0xff); // extra cycles
    QTest::newRow("extra cycles 0xff") << high;
    high = guest;
    high[40] = char(0x90); // an emulsion byte
    QTest::newRow("emulsion byte 0x90") << high;
}

void TestWorkSettings::guestFormRefusesShortOrHighBytes()
{
    QFETCH(QByteArray, form);
    std::vector<unsigned char> v(form.begin(), form.end());
    WorkSettings r;
    r.displayName = "before";
    const QByteArray before = r.toFileBytes();
    uint32_t pos = 0;
    // A refused form must change nothing: pos stays 0, and the display name and every file byte
    // stay as before.
    QVERIFY(!r.fromByteAsGuest(v, &pos));
    QCOMPARE(pos, uint32_t(0));
    QCOMPARE(r.displayName, QString("before"));
    QCOMPARE(r.toFileBytes(), before);
}

void TestWorkSettings::statistics()
{
    WorkSettings r;
    // Raw 200 is refused and leaves no sample; accepted raw values are converted through
    // temperatureConversionTable.
    r.registerNewTemperature(200);
    QCOMPARE(r.temperature.values().count, 0u);
    r.registerNewTemperature(64);
    JobSamples::Values t = r.temperature.values();
    QCOMPARE(t.count, 1u);
    QCOMPARE(t.min, temperatureConversionTable[64]);
    QCOMPARE(t.max, temperatureConversionTable[64]);
    QCOMPARE(t.mid, temperatureConversionTable[64]);
    r.registerNewTemperature(10);
    r.registerNewTemperature(99);
    t = r.temperature.values();
    QCOMPARE(t.count, 3u);
    // Among the three samples raw 10 gives the highest temperature and raw 99 the lowest; actual
    // is the last sample taken.
    QCOMPARE(t.max, temperatureConversionTable[10]);
    QCOMPARE(t.min, temperatureConversionTable[99]);
    QCOMPARE(t.actual, temperatureConversionTable[99]);
    const double mean = (temperatureConversionTable[64] + temperatureConversionTable[10] + temperatureConversionTable[99]) / 3;
    QVERIFY(qAbs(t.mid - mean) < 1e-9);

    // 0x81 has its high bit set and is refused; the three samples then give min 0.01 and max
    // 27.44, and the mean is checked against 0.43, 0.01 and 27.44.
    r.registerNewAbsobtion(0x81);
    QCOMPARE(r.absorption.values().count, 0u);
    for (uint8_t raw : {2, 0, 127})
        r.registerNewAbsobtion(raw);
    const JobSamples::Values a = r.absorption.values();
    QCOMPARE(a.min, 0.01);
    QCOMPARE(a.max, 27.44);
    QVERIFY(qAbs(a.mid - (0.43 + 0.01 + 27.44) / 3) < 1e-9);
    QCOMPARE(a.count, 3u);

    // A copy takes the samples with it.
    const WorkSettings copy(r);
    QCOMPARE(copy.absorption.values().count, 3u);
    QCOMPARE(copy.temperature.values().max, temperatureConversionTable[10]);

    // resetWorkingData empties both sample sets; an empty set reports a count of 0 and 0 as max.
    r.resetWorkingData();
    QCOMPARE(r.temperature.values().count, 0u);
    QCOMPARE(r.absorption.values().max, 0.0);
}

void TestWorkSettings::reworkFoldStopsAndEditsSavedRecord()
{
    root->mkdir("/home/root/recipes");
    WorkSettings other;
    actual = &other;
    // other is the active record, snapshotted so the test shows that saving r folds r's rework
    // into r only.
    const QByteArray otherBefore = other.toFileBytes();

    // One rework cycle switches on one pair only (steps 1 and 2), not up to step 6.
    WorkSettings r;
    r.filename = "fold";
    r.setEmulsionSteps(0, 3, 5, 15, 10, 0);
    r.setReworkAddStep(1);
    QVERIFY(r.Save(""));
    // After Save steps 0, 1 and 2 count as on and the rework count is back to 0.
    QCOMPARE(r.getEnabledEmulsionSteps(), uint8_t(3));
    QCOMPARE(r.getReworkAddStep(), uint8_t(0));
    QCOMPARE(other.toFileBytes(), otherBefore);

    // With extra cycles the rework adds to them, capped at 6 in mode 0.
    WorkSettings x;
    x.filename = "fold2";
    x.setExtraEmulsionStep(3);
    x.setReworkAddStep(2);
    QVERIFY(x.Save(""));
    // With no path the file is "<filename>_default.seq", and byte 58 of it is the extra cycles: 3
    // extra with 2 rework cycles stores 5, and the second save, after asking for 5 extra, stores
    // 6, the mode-0 cap seen in emulsionCycles.
    QCOMPARE(root->read("/home/root/recipes/fold2_default.seq").at(58), char(5));
    x.setExtraEmulsionStep(5);
    QVERIFY(x.Save(""));
    QCOMPARE(root->read("/home/root/recipes/fold2_default.seq").at(58), char(6));
    actual = nullptr;
}

void TestWorkSettings::workReportGolden()
{
    WorkSettings r;
    r.filename = "milling_soft";
    r.setPortionDimension(4);
    r.setPortion(3);
    r.setMillingPressionType(15);
    r.setMillingPressionIntensity(10);
    r.setMillingSteps(6, 5);
    r.setEmulsionSteps(2, 3, 4, 15, 10, 0);
    r.startWork = 1000;
    r.endWork = 1125;
    r.userStop = true;
    r.numOfStepMilling = 10;
    r.temperature.set({40.5, 20.0, 40.5, 30.0, 3});
    r.absorption.set({27.44, 0.01, 27.44, -1.5, 2});
    // Semicolon-separated with Italian headings and comma decimals. Row one holds the name, work
    // time 1125 - 1000 = 125, the user stop as 1, portions, portion size, milling pressure and the
    // first milling and emulsion steps; 2,500000 is 10 milling steps over size 4. '-' marks steps
    // not in use; the eighth row has no milling step. The Values given to set() are printed as
    // stored, even the mean -1.5 outside min and max.
    const std::string expected =
        "\n"
        "Nome Ricetta;Tempo Lavorazione;Stop Utente;Numero Porzioni;Dimensione Porzione;Tipo Pressione;"
        "Intensità Pressione;|;Fresatura;Affondamento;|;Pausa;Fresatura;Affondamento;Tipo Pressione;"
        "Intensità Pressione;\n"
        "milling_soft;125;1;3;4;15;10;|;6;5;|;2;3;4;15;10;\n"
        ";;;2,500000;;;;|;6;5;|;-;-;-;-;-;\n"
        ";;;;;;;|;-;-;|;-;-;-;-;-;\n"
        ";;;;;;;|;-;-;|;-;-;-;-;-;\n"
        ";;;;;;;|;-;-;|;-;-;-;-;-;\n"
        ";;;;;;;|;-;-;|;-;-;-;-;-;\n"
        ";;;;;;;|;-;-;|;-;-;-;-;-;\n"
        ";;;;;;;|;;;|;-;-;-;-;-;\n"
        ";;Min;Medio;Max;Numero Campioni;\n"
        ";Temperature:;20,000000;30,000000;40,500000;3;\n"
        ";Assorbimento:;0,010000;-1,500000;27,440000;2;\n\n";
    QCOMPARE(QString::fromStdString(r.toString()), QString::fromStdString(expected));

    // A fresh record; a portion size of 0 gives 0 portions worked.
    WorkSettings fresh;
    fresh.setPortionDimension(0);
    fresh.numOfStepMilling = 5;
    const QString text = QString::fromStdString(fresh.toString());
    // Portion size 0 gives 0 portions worked instead of a division by zero, and an empty sample
    // set prints zeros with a count of 0.
    QVERIFY(text.contains(";;;0,000000;;;;"));
    QVERIFY(text.contains(";Temperature:;0,000000;0,000000;0,000000;0;\n"));
}

void TestWorkSettings::timeEstimates()
{
    WorkSettings r;
    // No portion set, no milling time.
    QCOMPARE(r.calculateMillingTime(0), 0);
    r.setPortion(2);
    r.setMillingSteps(3, 4); // immersion speed 4: 1.0
    QCOMPARE(r.calculateMillingTime(0), 21);
    // Portion 2 with immersion speed 4 estimates 21, and the argument changes it: 3 gives 29.
    QCOMPARE(r.calculateMillingTime(3), 29);

    // Mode 0, step 0 on (immersion speed 4, pause 20), one extra cycle: c = 4, three passes.
    actual = &r;
    // Pause 20 adds 20 / 10 = 2 to each pass, the + 2 inside 3 * 47, and the trailing 21 is the
    // milling time found above.
    r.setEmulsionSteps(20, 3, 4, 15, 10, 0);
    r.setExtraEmulsionStep(1);
    // travel 2 * 8 + 29 = 45; three passes of 45 / 1.0 + 2
    QCOMPARE(r.calculateTotalWorkingTime(0), 3 * 47 + 21);

    // Emulsion-only: steps 1 and 2 on (speed 8), step 3 off.
    WorkSettings w;
    w.setEmulsionWorkingMode(127);
    w.setEmulsionSteps(0, 3, 8, 15, 10, 0);
    w.setEmulsionSteps(10, 3, 8, 15, 10, 1);
    w.setEmulsionSteps(10, 3, 8, 15, 10, 2);
    actual = &w;
    // One leg at immersion speed 8 is 109 / 5.65 of travel plus 1 for pause 10 / 10; steps 1 and 2
    // on give two legs, truncated to int only at the end.
    const double leg = 109 / 5.65 + 1;
    QCOMPARE(w.calculateTotalWorkingTime(0), int(2 * leg));
    actual = nullptr;
}

void TestWorkSettings::timeEstimatesNeverDivideByZero()
{
    WorkSettings r;
    r.setPortion(2);
    r.setMillingSteps(3, 0); // immersion speed 0
    r.setEmulsionSteps(20, 3, 0, 15, 10, 0);
    r.setExtraEmulsionStep(2);
    actual = &r;
    // Immersion speed 0 gives 5 rather than a division by zero.
    QCOMPARE(r.calculateMillingTime(0), 5);
    // five passes of pause 20 / 10 and no travel time, plus the milling time
    QCOMPARE(r.calculateTotalWorkingTime(0), 5 * 2 + 5);
    r.setMillingSteps(3, 200); // beyond the speed table
    // A speed past the table gives the same 5 as speed 0.
    QCOMPARE(r.calculateMillingTime(0), 5);
    WorkSettings w;
    w.setEmulsionWorkingMode(127);
    w.setEmulsionSteps(10, 3, 0, 15, 10);
    actual = &w;
    // Mode 127 with immersion speed 0 also gives a finite estimate, 6.
    QCOMPARE(w.calculateTotalWorkingTime(0), 6);
    actual = nullptr;
}

void TestWorkSettings::presetFileGoldenAndRoundTrip()
{
    root->mkdir("/home/root/recipes");
    WorkSettings p;
    fillMillingSoft(&p);
    p.filename = "milling_soft";
    // No path makes the record a preset: Save writes "<filename>_default.seq" under
    // /home/root/recipes, byte for byte millingSoftFile, and writes no index or recipes.list.
    QVERIFY(p.Save(""));
    QCOMPARE(root->read("/home/root/recipes/milling_soft_default.seq"), millingSoftFile);
    QVERIFY(recipesMillingList->getRecipesNameList().isEmpty());
    QVERIFY(!root->exists("/home/root/recipes/milling/recipes.list"));

    WorkSettings back;
    back.filename = "milling_soft";
    QVERIFY(back.Load(""));
    // Loading it back gives the same file bytes.
    QVERIFY(sameSettings(back, p));

    QVERIFY(p.Delete(""));
    QVERIFY(!root->exists("/home/root/recipes/milling_soft_default.seq"));
    // The file is gone, so a second Delete finds nothing and returns false.
    QVERIFY(!p.Delete(""));
}

void TestWorkSettings::userRecipeSaveUpdateDelete()
{
    root->mkdir("/mnt/mmc-memory/recipes/whipping");
    WorkSettings r;
    r.path = "whipping";
    r.filename = "Chantilly";
    r.setEmulsionWorkingMode(127);
    r.setPortionDimension(6);
    r.setMillingSteps(2, 3);
    r.setEmulsionSteps(12, 4, 6, 127, 10, 0);
    r.setEmulsionSteps(12, 4, 7, 127, 10, 1);
    r.setExtraEmulsionStep(3);
    r.minStockQty = 200;
    r.referenceGlass = 7;
    // The save registers the name in the whipping index, renames filename to the new id, and
    // writes "<id>.seq" under the type directory plus the index file.
    QVERIFY(r.Save("operator"));
    QCOMPARE(r.filename, QString("10000"));
    // Size 6 uses three milling steps (02 03), then emulsion steps 0 and 1 in file order (cut,
    // immersion, intensity, pressure type, pause 0c), six off steps, and extra cycles 3, stock 200
    // (c8) and glass 7.
    const QByteArray golden = QByteArray::fromHex(
        "0600007f"
        "0203020302030101010101010101"
        "04060a7f0c" "04070a7f0c" "010000007f" "010000007f"
        "010000007f" "010000007f" "010000007f" "010000007f"
        "03c807");
    QCOMPARE(root->read("/home/root/recipes/whipping/10000.seq"), golden);
    QVERIFY(root->exists("/home/root/recipes/whipping/recipes.list"));
    QCOMPARE(recipesWhippingList->getRecipeName(10000u), QString("Chantilly"));

    // A second new recipe gets the next id; the same name again keeps its id.
    WorkSettings second;
    second.path = "whipping";
    second.filename = "Meringue";
    QVERIFY(second.Save("operator"));
    // Ids count up within one index: Meringue gets 10001.
    QCOMPARE(second.filename, QString("10001"));
    WorkSettings again;
    again.path = "whipping";
    again.filename = "Chantilly";
    QVERIFY(again.Save("other"));
    QCOMPARE(again.filename, QString("10000"));
    // The same name again reuses 10000 and records the new user.
    QCOMPARE(recipesWhippingList->getRecipeUser(10000), QString("other"));

    // Rewrite the recipe under its id and reload it equal (minStockQty 200
    // survives the signed byte).
    QVERIFY(r.Update(QString("Chantilly"), QString("operator")));
    WorkSettings back;
    back.path = "whipping";
    back.filename = "10000";
    QVERIFY(back.Load(""));
    QVERIFY(sameSettings(back, r));
    QCOMPARE(back.minStockQty, uint8_t(200));

    // Update under a new name.
    back.setPortion(9);
    back.setMillingSteps(5, 5);
    QVERIFY(back.Update(std::string("Chantilly 2"), std::string("remote")));
    QCOMPARE(recipesWhippingList->getRecipeName(10000u), QString("Chantilly 2"));
    // Renaming through Update drops the old name from the index.
    QVERIFY(!recipesWhippingList->contains(QString("Chantilly")));

    // Ingredients go to the card directory of the function.
    QVERIFY(back.addIngredient("cream", "200 g", "operator"));
    // The ingredient file has the record's "<id>.seq" name but sits under /mnt/mmc-memory, the
    // card mount set in init().
    QVERIFY(root->exists("/mnt/mmc-memory/recipes/whipping/10000.seq"));

    // Delete: both files gone, the deletion journalled.
    QVERIFY(back.Delete("remote"));
    QVERIFY(!root->exists("/home/root/recipes/whipping/10000.seq"));
    QVERIFY(!root->exists("/mnt/mmc-memory/recipes/whipping/10000.seq"));
    QVERIFY(!recipesWhippingList->contains(10000u));
    QCOMPARE(recipesWhippingList->getAllDeleteRecipe(0), std::vector<quint32>{10000});
    // The second Delete has nothing left and returns false.
    QVERIFY(!back.Delete("remote"));

    // A factory recipe of a type is read from "<id>.default.seq".
    root->write("/home/root/recipes/cutting/3.default.seq", millingSoftFile);
    WorkSettings factory;
    factory.path = "cutting";
    factory.filename = "3";
    // defaultRecipe selects the factory file form "<id>.default.seq" over "<id>.seq".
    factory.defaultRecipe = true;
    QVERIFY(factory.Load(""));
    WorkSettings soft;
    fillMillingSoft(&soft);
    QVERIFY(sameSettings(factory, soft));
}

void TestWorkSettings::deleteAnswersWhatTheIndexDid_data()
{
    // How the record came to be; whether the index holds its id.
    QTest::addColumn<QString>("record");
    QTest::addColumn<bool>("held");
    QTest::newRow("a recipe saved") << "Pesto" << true;
    // A typed record saved under an empty name still gets an id, so this row is held like the
    // saved one.
    QTest::newRow("a recipe saved as \"\", after a restart") << "" << true;
    // its files there, its id never handed out by this index (or lost with it)
    QTest::newRow("a record the index does not hold") << "10005" << false;
    QTest::newRow("a factory record the index does not hold") << "3" << false;
}

// A recipe is deleted when its index takes the deletion, and only then: a
// deletion the index refuses leaves the files, the index and its file as they
// were, and answers the failure.
void TestWorkSettings::deleteAnswersWhatTheIndexDid()
{
    QFETCH(QString, record);
    QFETCH(bool, held);
    const QString list = "/home/root/recipes/milling/recipes.list";
    root->mkdir("/mnt/mmc-memory/recipes/milling");
    WorkSettings r;
    r.path = "milling";
    r.filename = record;
    if (held) {
        QVERIFY(r.Save("op"));
        QVERIFY(r.addIngredient("basil", "50 g", "op"));
        // the program starts again: the index is read from its file
        QVERIFY(recipesMillingList->Load());
    } else {
        // Not-held records get their files written straight to the record's paths; "3" is taken as
        // a factory record, so its path is the "<id>.default.seq" form.
        r.defaultRecipe = record == "3";
        QVERIFY(root->write(r.recordFilePath(), millingSoftFile));
        QVERIFY(root->write(r.ingredientFilePath(), "ingredients"));
    }
    const quint32 id = r.getRecipeCode();
    QVERIFY(id != 0);
    QCOMPARE(recipesMillingList->contains(id), held);
    // Snapshot of every file in the sandbox, so a refused delete is shown to change nothing
    // anywhere.
    const std::map<QString, QByteArray> before = storedFiles(*root, "/");

    // Delete answers exactly what the index did with the deletion.
    QCOMPARE(r.Delete("remote"), held);
    if (held) {
        QVERIFY(!root->exists(r.recordFilePath()));
        QVERIFY(!root->exists(r.ingredientFilePath()));
        // A fresh RecipeElementList read from disk shows the deletion reached the index file, not
        // only memory.
        RecipeElementList back("milling");
        QVERIFY(back.Load());
        QVERIFY(!back.contains(id));
        QVERIFY(!back.contains(record));
        QCOMPARE(back.getAllDeleteRecipe(0), std::vector<quint32>{id});
        QCOMPARE(back.getRecipeUser(id), QString("remote"));
    } else {
        QVERIFY(storedFiles(*root, "/") == before);
        QVERIFY(recipesMillingList->getAllDeleteRecipe(0).empty());
        QVERIFY(!root->exists(list));
    }
    // deleted or refused, a second deletion is refused
    QVERIFY(!r.Delete("remote"));
}

void TestWorkSettings::saveFailureKeepsExistingIds()
{
    WorkSettings r;
    r.path = "milling";
    r.filename = "Pesto";
    QVERIFY(r.Save("op"));
    QCOMPARE(r.filename, QString("10000"));

    // The disk refuses new files: saving the known name again fails but keeps
    // the recipe's id; a new name's id is dropped again.
    FaultyFiles refused(FaultyFiles::Open);
    WorkSettings again;
    again.path = "milling";
    again.filename = "Pesto";
    QVERIFY(!again.Save("op"));
    QVERIFY(recipesMillingList->contains(10000u));
    QCOMPARE(recipesMillingList->getRecipeName(10000u), QString("Pesto"));

    WorkSettings fresh;
    fresh.path = "milling";
    fresh.filename = "Salsa";
    QVERIFY(!fresh.Save("op"));
    // The id 10001 handed to the new name is not left behind in the index after the failed write.
    QVERIFY(!recipesMillingList->contains(QString("Salsa")));
    QVERIFY(!recipesMillingList->contains(10001u));

    // An unknown type is refused and writes nothing.
    WorkSettings odd;
    odd.path = "cleaning";
    odd.filename = "x";
    // "cleaning" is no known type, so Save, Load and Delete all fail.
    QVERIFY(!odd.Save("op"));
    QVERIFY(!odd.Load(""));
    QVERIFY(!odd.Delete("op"));
}

// A factory recipe lives in "<id>.default.seq"; a typed record under its name
// would go to "<id>.seq", which nothing reads. The save is refused and the
// record, its files and the index stay as they were.
void TestWorkSettings::factoryNamesAreNeverSavedOver()
{
    // Carpaccio is registered as a factory entry with id 1, whose file is 1.default.seq.
    QVERIFY(recipesCuttingList->insertNewElementDefault("Carpaccio", "factory"));
    QVERIFY(root->write("/home/root/recipes/cutting/1.default.seq", millingSoftFile));
    const QList<QString> names = recipesCuttingList->getRecipesNameList();

    // With the factory mark set or not, the save is refused and leaves filename and defaultRecipe
    // as they were.
    for (bool factoryMark : {true, false}) {
        WorkSettings r;
        r.path = "cutting";
        r.filename = "Carpaccio";
        r.defaultRecipe = factoryMark;
        r.setPortionDimension(4);
        QVERIFY(!r.Save("op"));
        QCOMPARE(r.filename, QString("Carpaccio"));
        QCOMPARE(r.defaultRecipe, factoryMark);
    }
    QVERIFY(!root->exists("/home/root/recipes/cutting/1.seq"));
    QCOMPARE(root->read("/home/root/recipes/cutting/1.default.seq"), millingSoftFile);
    QCOMPARE(recipesCuttingList->getRecipesNameList(), names);
    // Neither refused save writes an index file.
    QVERIFY(!root->exists("/home/root/recipes/cutting/recipes.list"));

    // The same record under a name of its own becomes a user recipe.
    WorkSettings own;
    own.path = "cutting";
    own.filename = "Carpaccio 2";
    own.defaultRecipe = true;
    QVERIFY(own.Save("op"));
    QCOMPARE(own.filename, QString("10000"));
    // A new name makes it a user recipe: id 10000, factory mark cleared, file "<id>.seq", and the
    // factory file left untouched.
    QVERIFY(!own.defaultRecipe);
    QVERIFY(root->exists("/home/root/recipes/cutting/10000.seq"));
    QCOMPARE(root->read("/home/root/recipes/cutting/1.default.seq"), millingSoftFile);
}

// Names that must not become a file path: with no path the filename goes into the file name
// itself, so slashes, .. and the empty name must be refused; with a type path, names that are not
// ids.
void TestWorkSettings::unsafeNamesNeverReachAPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("preset with ..") << "" << "../../etc/passwd";
    QTest::newRow("preset with /") << "" << "a/b";
    QTest::newRow("empty preset") << "" << "";
    QTest::newRow("typed name not an id") << "milling" << "../x";
    QTest::newRow("typed empty") << "cutting" << "";
}

void TestWorkSettings::unsafeNamesNeverReachAPath()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    root->mkdir("/home/root/recipes");
    WorkSettings r;
    r.path = path;
    r.filename = name;
    // recordFilePath is either empty or a .seq path, and every call below must fail without a file
    // appearing in the recipes folder or at the passwd_default.seq path checked last.
    QVERIFY(r.recordFilePath().isEmpty() || r.recordFilePath().endsWith(".seq"));
    QVERIFY(!r.Load(""));
    QVERIFY(!r.Delete(""));
    QVERIFY(!r.Update("n", "u"));
    // A typed Save takes the name into the index and writes under a new id, as
    // userRecipeSaveUpdateDelete shows, so only preset saves are expected to fail.
    if (path.isEmpty())
        QVERIFY(!r.Save(""));
    QCOMPARE(QDir(root->path("/home/root/recipes")).entryList(QDir::Files), QStringList());
    QVERIFY(!QFile::exists(root->root() + "/etc/passwd_default.seq"));
}

void TestWorkSettings::damagedRecordFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("truncated") << millingSoftFile.left(30);
    // A full record is 61 bytes and a 59-byte file also loads (shortFileKeepsStockAndGlass); 58
    // and 60 bytes must both fail.
    QTest::newRow("58 bytes") << millingSoftFile.left(58);
    QTest::newRow("60 bytes") << millingSoftFile.left(60);
    QTest::newRow("oversized") << millingSoftFile + "x";
    QTest::newRow("garbage") << QByteArray(4096, '\xAA');
}

void TestWorkSettings::damagedRecordFiles()
{
    QFETCH(QByteArray, content);
    root->write("/home/root/recipes/medium_test_default.seq", content);
    WorkSettings r;
    r.filename = "medium_test";
    r.setPortion(4);
    r.setMillingSteps(6, 6);
    r.ingredientList << "kept";
    r.qtyList << "1";
    const QByteArray before = r.toFileBytes();
    // A failed Load changes neither the settings nor the ingredient lists.
    QVERIFY(!r.Load(""));
    QCOMPARE(r.toFileBytes(), before);
    QCOMPARE(r.getIngredientNumber(), uint8_t(1));
}

void TestWorkSettings::shortFileKeepsStockAndGlass()
{
    // 59 bytes end at the extra-cycles byte; Load accepts them and leaves stock and glass, bytes
    // 59 and 60, as they were.
    root->write("/home/root/recipes/short_default.seq", millingSoftFile.left(59));
    WorkSettings r;
    r.filename = "short";
    r.minStockQty = 9;
    r.referenceGlass = 4;
    QVERIFY(r.Load(""));
    QCOMPARE(r.minStockQty, uint8_t(9));
    QCOMPARE(r.referenceGlass, uint8_t(4));
    // The milling pressure type 15 shows the 59 bytes were read.
    QCOMPARE(r.getMillingPressionType(), uint8_t(15));
    // No ingredient file: both lists empty.
    QCOMPARE(r.getIngredientNumber(), uint8_t(0));
}

void TestWorkSettings::presetFileForms_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("loaded"); // else built again from the built-in values
    QTest::addColumn<bool>("keptAside");
    // A fixed-seed linear congruential generator fills 61 bytes, using the top byte of each state,
    // so the row holds the same bytes on every run.
    QByteArray random(61, 0);
    quint32 seed = 26;
    for (char &b : random)
        b = char((seed = seed * 1103515245u + 12345u) >> 24);
    QTest::newRow("whole") << millingSoftFile << true << false;
    QTest::newRow("older 59 bytes") << millingSoftFile.left(59) << true << false;
    QTest::newRow("empty") << QByteArray() << false << false;
    QTest::newRow("cut") << millingSoftFile.left(30) << false << true;
    QTest::newRow("random of the right size") << random << false << true;
    QTest::newRow("all 0xFF") << QByteArray(61, '\xFF') << false << true;
    QTest::newRow("all 0x7F") << QByteArray(61, '\x7F') << false << true;
    QTest::newRow("ten times the size") << millingSoftFile.repeated(10) << false << true;
}

void TestWorkSettings::presetFileForms()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, loaded);
    QFETCH(bool, keptAside);
    const QString file = "/home/root/recipes/milling_soft_default.seq";
    root->write(file, content);
    // dodavadida_soft is a global preset; it gets the P1 file name and no path, then milling steps
    // 7/7, so a load or rebuild is visible.
    dodavadida_soft->filename = "milling_soft";
    dodavadida_soft->path.clear();
    dodavadida_soft->setMillingSteps(7, 7);
    QCOMPARE(dodavadida_soft->Load(""), loaded);
    // Either way the record is P1 as the factory made it: the file holds its built-in values.
    WorkSettings builtIn;
    fillMillingSoft(&builtIn);
    // Loaded or not, the first 58 bytes equal the built-in P1 values: accepted forms hold them,
    // and refused ones are rebuilt from them.
    QCOMPARE(dodavadida_soft->toFileBytes().left(58).toHex(), builtIn.toFileBytes().left(58).toHex());
    dodavadida_soft->setPortion(2);
    // Portion 2 and four 03 02 pairs confirm the 7/7 set before Load was replaced.
    QCOMPARE(bytes(dodavadida_soft->getMillingCmdByte()), QByteArray::fromHex("02" "03020302" "03020302"));
    const QList<QByteArray> kept = keptAside ? QList<QByteArray>{content} : QList<QByteArray>{};
    // A refused non-empty file is set aside once, byte for byte; an empty file is rebuilt without
    // a kept copy.
    QCOMPARE(keptCopies(*root, file), kept);
    // MEMORIZE writes the preset's file; the kept copy stays.
    QVERIFY(dodavadida_soft->Save(""));
    // Saving writes a full FILE_SIZE file whatever was there before, and the kept copy is
    // untouched.
    QCOMPARE(root->read(file).size(), WorkSettings::FILE_SIZE);
    QCOMPARE(keptCopies(*root, file), kept);
}

void TestWorkSettings::recordLimits_data()
{
    // Offsets into the 61-byte file: 0 portion size, 1 pressure type, 2 intensity, 3 mode, 4-17
    // seven milling pairs, 18-57 eight emulsion steps of cut, immersion, intensity, pressure type
    // and pause, 58 extra cycles, 59 stock and 60 reference glass. Offset 17 belongs to a milling
    // step size 8 does not use, and it is still checked.
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("typeOffset"); // -1: the pressure type as the preset has it (inflate)
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("allowed");
    const struct {
        const char *name;
        int offset, value;
        bool allowed;
    } rows[] = {
        {"portion size 0", 0, 0, false},        {"portion size 1", 0, 1, false},
        {"portion size 2", 0, 2, true},         {"portion size 15", 0, 15, true},
        {"portion size 16", 0, 16, false},      {"pressure type 16", 1, 16, false},
        {"pressure type 112", 1, 112, true},    {"pressure type 127", 1, 127, true},
        {"intensity 11", 2, 11, false},         {"working mode 1", 3, 1, false},
        {"working mode 127", 3, 127, true},     {"cut speed 19", 4, 19, true},
        {"cut speed 20", 4, 20, false},         {"immersion speed 9", 5, 9, false},
        {"unused milling step, immersion 9", 17, 9, false},
        {"emulsion cut speed 20", 18, 20, false}, {"emulsion intensity 11", 20, 11, false},
        {"emulsion pressure 14", 21, 14, false}, {"emulsion pressure 112", 21, 112, true},
        {"pause 127: step off", 22, 127, true}, {"pause 0x80", 22, 0x80, false},
        {"last step pause 0xFF", 57, 0xFF, false}, {"extra cycles 7", 58, 7, true},
        {"extra cycles 8", 58, 8, false},       {"extra cycles 0x80", 58, 0x80, false},
        {"stock 0xFA", 59, 0xFA, true},         {"reference glass 0xFF", 60, 0xFF, true},
    };
    for (const auto &r : rows)
        QTest::newRow(r.name) << r.offset << r.value << -1 << 0 << r.allowed;
    // Intensity by pressure type: air flow up to 19 (the emulsion step editor
    // writes counter - 10 for counters up to 29), the others up to 10.
    const struct {
        const char *name;
        int offset, value, typeOffset, type;
        bool allowed;
    } pressures[] = {
        {"milling air flow 10", 2, 10, 1, 127, true},   {"milling air flow 11", 2, 11, 1, 127, true},
        {"milling air flow 19", 2, 19, 1, 127, true},   {"milling air flow 20", 2, 20, 1, 127, false},
        {"milling vacuum 10", 2, 10, 1, 112, true},     {"milling vacuum 11", 2, 11, 1, 112, false},
        {"milling none 11", 2, 11, 1, 0, false},        {"emulsion air flow 0", 20, 0, 21, 127, true},
        {"emulsion air flow 19", 20, 19, 21, 127, true}, {"emulsion air flow 20", 20, 20, 21, 127, false},
        {"emulsion air flow 0x7F", 20, 0x7F, 21, 127, false}, {"emulsion inflate 11", 20, 11, 21, 15, false},
        {"emulsion vacuum 11", 20, 11, 21, 112, false}, {"last step air flow 19", 55, 19, 56, 127, true},
    };
    // These rows also set the pressure type, since the intensity limit depends on it: type 127
    // allows up to 19, while 112, 15 and 0 allow up to 10.
    for (const auto &r : pressures)
        QTest::newRow(r.name) << r.offset << r.value << r.typeOffset << r.type << r.allowed;
}

void TestWorkSettings::recordLimits()
{
    QFETCH(int, offset);
    QFETCH(int, value);
    QFETCH(int, typeOffset);
    QFETCH(int, type);
    QFETCH(bool, allowed);
    QByteArray file = millingSoftFile;
    file[offset] = char(value);
    if (typeOffset >= 0)
        file[typeOffset] = char(type);
    WorkSettings r;
    fillMillingSoft(&r);
    // The record differs from the file (6/6 milling steps), so a refused file is seen to leave it
    // unchanged.
    r.setMillingSteps(6, 6);
    const QByteArray before = r.toFileBytes();
    QCOMPARE(r.fromFileBytes(file), allowed);
    // The limits hold either way: accepted bytes are within them, and a refused file leaves the
    // record as it was.
    QCOMPARE(r.withinLimits(), true);
    QCOMPARE(r.toFileBytes(), allowed ? file : before);

    // A user recipe outside the limits fails to load and stays as it was; its
    // file stays where it is.
    root->write("/home/root/recipes/milling/10001.seq", file);
    // The same bytes as user recipe 10001 must pass or fail Load alike and stay at their path
    // unchanged.
    WorkSettings recipe;
    recipe.path = "milling";
    recipe.filename = "10001";
    recipe.setMillingSteps(6, 6);
    const QByteArray recipeBefore = recipe.toFileBytes();
    QCOMPARE(recipe.Load(""), allowed);
    QCOMPARE(recipe.toFileBytes(), allowed ? file : recipeBefore);
    QCOMPARE(root->read("/home/root/recipes/milling/10001.seq"), file);
}

void TestWorkSettings::missingPresetFileRebuildsOnlyThatPreset()
{
    root->mkdir("/home/root/recipes");
    initCuttingDefaultSettings();
    cutting_soft->setPortion(5);
    cutting_soft->setMillingSteps(7, 7);
    const QByteArray softBefore = cutting_soft->toFileBytes();
    cutting_hard->setMillingSteps(2, 2);
    cutting_hard->setExtraEmulsionStep(4);

    // No cutting_hard file exists: Load fails, only cutting_hard returns to its built-in values
    // (cut speed 6, mode 127), and cutting_soft keeps its changes.
    QVERIFY(!cutting_hard->Load(""));
    QCOMPARE(cutting_soft->toFileBytes(), softBefore);
    QCOMPARE(cutting_hard->getMillingSteps(0).CutSpeed, uint8_t(6));
    QCOMPARE(cutting_hard->getEmulsionWorkingMode(), uint8_t(127));
    // The extra cycles set before, 4, stay through the rebuild.
    QCOMPARE(cutting_hard->getExtraEmulsionStep(), uint8_t(4));

    // The same for a milling preset.
    dodavadida_medium->filename = "milling_medium";
    dodavadida_medium->setMillingSteps(1, 1);
    // Under the milling_medium name, dodavadida_medium is rebuilt likewise, to cut speed 4.
    QVERIFY(!dodavadida_medium->Load(""));
    QCOMPARE(dodavadida_medium->getMillingSteps(0).CutSpeed, uint8_t(4));
}

void TestWorkSettings::ingredients()
{
    root->mkdir("/mnt/mmc-memory/recipes/milling");
    WorkSettings r;
    r.path = "milling";
    r.filename = "Pesto";
    QVERIFY(r.Save("op"));
    // 25 ingredients fill the list; the next add is refused and the card file stays as written.
    for (int i = 0; i < 25; ++i)
        QVERIFY(r.addIngredient(QString("i%1").arg(i), QString::number(i), "op"));
    const QByteArray file = root->read("/mnt/mmc-memory/recipes/milling/10000.seq");
    QVERIFY(!r.addIngredient("one more", "1", "op"));
    QCOMPARE(root->read("/mnt/mmc-memory/recipes/milling/10000.seq"), file);
    // Indexes past the end give an empty string or a refusal instead of a read.
    QCOMPARE(r.getIngredient(24), std::string("i24"));
    QCOMPARE(r.getQty(25), std::string());
    QVERIFY(!r.updateIngredient("x", "y", 25, "op"));
    QVERIFY(r.updateIngredient("basil", "30 g", 0, "op"));
    QVERIFY(r.deleteIngredient(1, "op"));
    QVERIFY(!r.deleteIngredient(30, "op"));
    QCOMPARE(r.getIngredientNumber(), uint8_t(24));

    WorkSettings back;
    back.path = "milling";
    back.filename = "10000";
    QVERIFY(back.Load(""));
    QCOMPARE(back.getIngredient(0), std::string("basil"));
    QCOMPARE(back.getQty(0), std::string("30 g"));
    QCOMPARE(back.getIngredientNumber(), uint8_t(24));

    // Lists of unequal length are padded on load.
    QByteArray uneven;
    QDataStream out(&uneven, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_6);
    // An ingredient file is two QDataStream lists, names then quantities, in the Qt 5.6 stream
    // format; here the quantity list is shorter.
    out << QList<QString>{"a", "b", "c"} << QList<QString>{"1"};
    root->write("/mnt/mmc-memory/recipes/milling/10000.seq", uneven);
    // Load pads the shorter list with empty strings up to the longer one's 3.
    QVERIFY(back.Load(""));
    QCOMPARE(back.getIngredientNumber(), uint8_t(3));
    QCOMPARE(back.getQty(2), std::string());
    QCOMPARE(int(back.qtyList.size()), 3);

    // A damaged ingredient file leaves both lists empty; the record still loads.
    for (const char *damaged : {"0000ffff", "7fffffff", "ffffffff00000000", "00000001ffff"}) {
        root->write("/mnt/mmc-memory/recipes/milling/10000.seq", QByteArray::fromHex(damaged));
        QVERIFY(back.Load(""));
        QCOMPARE(back.getIngredientNumber(), uint8_t(0));
    }

    // A change is not written over it: the file goes aside, then the next
    // change starts a new list.
    QVERIFY(!back.deleteAllIngredient("op"));
    // Only the form on disk at that moment, the last one written, is kept aside.
    QCOMPARE(keptCopies(*root, "/mnt/mmc-memory/recipes/milling/10000.seq"),
             QList<QByteArray>{QByteArray::fromHex("00000001ffff")});
    // With the file set aside, this call finds none and succeeds with a new empty list.
    QVERIFY(back.deleteAllIngredient("op"));
    QVERIFY(back.Load(""));
    QCOMPARE(back.getIngredientNumber(), uint8_t(0));
}

// An ingredient file that cannot be read (whether it was read when the record
// was loaded or was damaged since) is never written over: a change is refused,
// the lists stay as they were, and the file goes aside byte for byte (a link,
// a copy on the card's file system, which has no links, or the file itself
// moved where a read error fails the copy too). The next change starts a new list.
void TestWorkSettings::ingredientChangesKeepAnUnreadableFileAside_data()
{
    QByteArray good;
    QDataStream out(&good, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_6);
    out << QList<QString>{"basil", "oil"} << QList<QString>{"50 g", "2 dl"};
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("fault"); // -1: none
    // Each form is crossed with all four changes; only "readable" lets a change through.
    const QList<QPair<const char *, QByteArray>> forms = {
        {"last bytes cut", good.left(good.size() - 2)},
        {"a count beyond the file", QByteArray::fromHex("0fffffff") + good.mid(4)},
        {"garbage", QByteArray("garbage")},
        {"empty", QByteArray()},
        {"bytes after the lists", good + QByteArray(3, '\0')},
        {"readable", good},
    };
    const QStringList changes = {"add", "update", "delete one", "delete all"};
    for (const auto &f : forms)
        for (const QString &change : changes)
            QTest::addRow("%s, %s", f.first, qPrintable(change)) << f.second << change << -1;
    // Two fault rows per change: with links failing, the kept file must be a copy; with a read
    // error and no link, it must be the file moved.
    for (const QString &change : changes) {
        QTest::addRow("garbage, no hard link, %s", qPrintable(change))
            << QByteArray("garbage") << change << int(FaultyFiles::Link);
        QTest::addRow("read error, no hard link, %s", qPrintable(change))
            << good << change << int(FaultyFiles::NoLinkReadOpen);
    }
}

void TestWorkSettings::ingredientChangesKeepAnUnreadableFileAside()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, change);
    QFETCH(int, fault);
    const QString file = "/mnt/mmc-memory/recipes/milling/10000.seq";
    root->mkdir("/mnt/mmc-memory/recipes/milling");
    WorkSettings r;
    r.path = "milling";
    r.filename = "Pesto";
    QVERIFY(r.Save("op"));
    QVERIFY(r.addIngredient("basil", "50 g", "op"));
    QVERIFY(r.addIngredient("oil", "2 dl", "op"));
    // Computed before content is written: only the good form equals what Save and the two adds
    // left on disk, and a fault makes the file count as unreadable.
    const bool readable = root->read(file) == content && fault < 0;
    root->write(file, content);
    struct stat before;
    // The inode from before the change tells a link or a move (same inode) from a copy.
    QCOMPARE(::stat(QFile::encodeName(root->path(file)).constData(), &before), 0);
    const quint32 stamp = recipesMillingList->getRecipeUpdate(10000u);
    std::unique_ptr<FaultyFiles> card;
    // A fault, when the row names one, is set up just before the change and dropped before the
    // final reload.
    if (fault >= 0)
        card.reset(new FaultyFiles(FaultyFiles::Fault(fault), 0, -1, file));
    bool done = false;
    if (change == "add")
        done = r.addIngredient("salt", "1 g", "op");
    else if (change == "update")
        done = r.updateIngredient("pine nuts", "30 g", 0, "op");
    else if (change == "delete one")
        done = r.deleteIngredient(0, "op");
    else
        done = r.deleteAllIngredient("op");
    QCOMPARE(done, readable);
    if (readable) {
        QVERIFY(root->read(file) != content);
        QCOMPARE(keptCopies(*root, file), QList<QByteArray>());
        return;
    }
    QCOMPARE(r.ingredientList, (QList<QString>{"basil", "oil"}));
    QCOMPARE(r.qtyList, (QList<QString>{"50 g", "2 dl"}));
    // A refused change leaves the index's update stamp alone.
    QCOMPARE(recipesMillingList->getRecipeUpdate(10000u), stamp);
    QCOMPARE(keptCopies(*root, file), QList<QByteArray>{content});
    // The original path is empty afterwards, so the next change meets no damaged file.
    QVERIFY(!root->exists(file));
    const QFileInfoList kept =
        QDir(root->path("/mnt/mmc-memory/recipes/milling")).entryInfoList({"10000.seq.damaged-*"}, QDir::Files);
    QCOMPARE(kept.size(), 1);
    struct stat copy;
    QCOMPARE(::stat(QFile::encodeName(kept.first().filePath()).constData(), &copy), 0);
    // A link or the file moved is the very file; a copy is another.
    QCOMPARE(copy.st_ino == before.st_ino, fault != int(FaultyFiles::Link));

    // The next change, on the same card, starts a new list.
    WorkSettings again;
    again.path = "milling";
    again.filename = "10000";
    QVERIFY(again.Load(""));
    QCOMPARE(again.getIngredientNumber(), uint8_t(0));
    // The reload finds no ingredient file and starts empty, and an add succeeds with the fault
    // still set up.
    QVERIFY(again.addIngredient("salt", "1 g", "op"));
    // Dropping the fault before the last reload lets it read the file as written.
    card.reset();
    QVERIFY(again.Load(""));
    QCOMPARE(again.ingredientList, QList<QString>{"salt"});
    QCOMPARE(again.qtyList, QList<QString>{"1 g"});
    QCOMPARE(keptCopies(*root, file), QList<QByteArray>{content});
}

// Generates main() to run the suite; the moc include that follows supplies the meta-object code
// for the Q_OBJECT class declared in this .cpp.
QTEST_MAIN(TestWorkSettings)
#include "tst_worksettings.moc"
