/*
 * Tests the preset loaders, which fill the milling, cutting and whipping presets from built-in
 * values or from CSV tables under /home/root, and the limit maps that the check functions read. A
 * table holds up to three records of 45 values, each followed by one more field that is skipped,
 * and then key/value pairs. A record counts only if all 45 of its values are present and within
 * range; otherwise its preset keeps built-in values. The loaders add to the not-allowed and limit
 * maps without emptying them, so init clears all six and gives each test a fresh TestRoot, which
 * cleanup deletes.
 */
#include "defaultsettings.h"
#include "recipeelementlist.h"
#include "testroot.h"
#include "vars.h"
#include "worksettings.h"

#include <QtTest>

namespace {
// A table text holding the given field values on one line (no line end).
QByteArray fieldsText(const QVector<int> &values)
{
    QStringList parts;
    for (int v : values)
        parts << QString::number(v);
    return parts.join(',').toLatin1();
}

// 45 values of a preset record whose every value is distinct from the built-in ones.
QVector<int> record(int base)
{
    // Record layout: portion size, milling cut and immersion speed, milling pressure type and
    // intensity, then eight emulsion steps of pause, cut speed, immersion speed, pressure type and
    // intensity. Step k gets pause 20+k for the first three steps and 127 after them, cut speed
    // base+k and immersion k. For base 3 the record starts 10,3,4,15,10, then 20,3,0,15,10, then
    // 21,4,1,15,10.
    QVector<int> r{10, base, base + 1, 15, 10};
    for (int k = 0; k < 8; ++k)
        r << (k < 3 ? 20 + k : 127) << base + k << k << 15 << 10;
    return r;
}

// Three records as table lines: 45 values and a trailing comma each.
QByteArray threeRecords()
{
    QByteArray t;
    // The comma before each line end adds a 46th field that reads as zero. Three records therefore
    // fill fields 0 to 137, and anything appended after them starts at field 138.
    for (int base : {2, 3, 4})
        t += fieldsText(record(base)) + ",\n";
    return t;
}

// The loaders append to these six globals instead of replacing them, so each test must start with
// them empty or earlier loads would leak in.
void clearTables()
{
    for (auto *t : {&dodavadida_not_allow_setting, &cutting_not_allow_setting, &whipping_not_allow_setting})
        t->clear();
    for (auto *t : {&dodavadida_danegrous_settings, &cutting_danegrous_settings, &whipping_danegrous_settings})
        t->clear();
}

// Checks a milling-style built-in preset. Milling steps 0 to 3 carry the given speeds and steps 4
// to 6 carry 1. Even emulsion steps carry stepCut with immersion 5, and odd steps have pause 127.
void expectMilling(const WorkSettings *r, int cut, int immersion, int stepCut)
{
    QCOMPARE(r->getPortionDimension(), uint8_t(8));
    QCOMPARE(r->getMillingPressionType(), uint8_t(15));
    QCOMPARE(r->getMillingPressionIntensity(), uint8_t(10));
    QCOMPARE(r->getEmulsionWorkingMode(), uint8_t(0));
    for (uint8_t i = 0; i < 7; ++i) {
        QCOMPARE(r->getMillingSteps(i).CutSpeed, uint8_t(i < 4 ? cut : 1));
        QCOMPARE(r->getMillingSteps(i).ImmersionSpeed, uint8_t(i < 4 ? immersion : 1));
    }
    for (uint8_t i = 0; i < 8; ++i) {
        const EmulsionStep s = r->getEmulsionSteps(i);
        if (i % 2) {
            QCOMPARE(s.Pause, uint8_t(127));
        } else {
            QCOMPARE(s.Pause, uint8_t(0));
            QCOMPARE(s.CutSpeed, uint8_t(stepCut));
            QCOMPARE(s.ImmersionSpeed, uint8_t(5));
            QCOMPARE(s.PressionType, uint8_t(15));
            QCOMPARE(s.PressionIntensity, uint8_t(10));
        }
    }
}

// Checks a whipping-style built-in preset. It differs from milling in working mode 127 and milling
// pressure type 0. Its emulsion step 1 repeats the milling speeds with pause 0 and pressure type
// 15.
void expectLiquid(const WorkSettings *r, int cut, int immersion, int stepCut)
{
    QCOMPARE(r->getEmulsionWorkingMode(), uint8_t(127));
    QCOMPARE(r->getMillingPressionType(), uint8_t(0));
    QCOMPARE(r->getMillingSteps(0).CutSpeed, uint8_t(cut));
    QCOMPARE(r->getMillingSteps(3).ImmersionSpeed, uint8_t(immersion));
    QCOMPARE(r->getMillingSteps(4).CutSpeed, uint8_t(1));
    for (uint8_t i : {0, 2, 4, 6}) {
        const EmulsionStep s = r->getEmulsionSteps(i);
        QCOMPARE(s.Pause, uint8_t(0));
        QCOMPARE(s.CutSpeed, uint8_t(stepCut));
        QCOMPARE(s.ImmersionSpeed, uint8_t(5));
    }
    const EmulsionStep one = r->getEmulsionSteps(1);
    QCOMPARE(one.Pause, uint8_t(0));
    QCOMPARE(one.CutSpeed, uint8_t(cut));
    QCOMPARE(one.ImmersionSpeed, uint8_t(immersion));
    QCOMPARE(one.PressionType, uint8_t(15));
    for (uint8_t i : {3, 5, 7})
        QCOMPARE(r->getEmulsionSteps(i).Pause, uint8_t(127));
}

// True when the preset holds record(base) and not built-in values. Milling step 0 gets the
// record's cut speed, step 4 its immersion speed, and step 5 stays at 1. The working mode reads 0
// even for whipping, whose built-in mode is 127.
bool fromRecord(const WorkSettings *r, int base)
{
    return r->getPortionDimension() == 10 && r->getMillingSteps(0).CutSpeed == base
           && r->getMillingSteps(4).ImmersionSpeed == base + 1 && r->getMillingSteps(5).CutSpeed == 1
           && r->getEmulsionSteps(2).Pause == 22 && r->getEmulsionSteps(3).Pause == 127
           && r->getEmulsionSteps(7).CutSpeed == base + 7 && r->getEmulsionWorkingMode() == 0;
}
} // namespace

class TestDefaultSettings : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void builtInValuesWithoutTables();
    void specialRecords();
    void tablesGiveThePresets();
    void tableSizes_data();
    void tableSizes();
    void fieldValues_data();
    void fieldValues();
    void fieldListSplitsLinesAndCommas();
    void limitTableAndChecks();
    void loaderTwiceDuplicatesHarmlessly();
    void onePresetMillingReset();
    void rebuildKeepsRecordFields();
    void tableValuesOutsideTheLimits_data();
    void tableValuesOutsideTheLimits();
    void restoreMarkerRewritesPresetsOnce();
    void startUpLoadsStoredPresetsOverTables();

private:
    TestRoot *root = nullptr;
};

// Each test starts with a new TestRoot and empty maps, so files written by one test never reach
// the next.
void TestDefaultSettings::init()
{
    root = new TestRoot;
    clearTables();
}

void TestDefaultSettings::cleanup()
{
    delete root;
    root = nullptr;
}

// With no CSV files every preset gets its built-in values and all six maps stay empty. The checks
// then answer false and 255 for key 3.
void TestDefaultSettings::builtInValuesWithoutTables()
{
    initMillingDefaultSettings();
    initCuttingDefaultSettings();
    initWhippingDefaultSettings();
    expectMilling(dodavadida_soft, 3, 2, 3);
    expectMilling(dodavadida_medium, 4, 3, 4);
    expectMilling(dodavadida_hard, 6, 5, 5);
    expectLiquid(whipping_soft, 3, 2, 3);
    expectLiquid(whipping_medium, 4, 3, 4);
    expectLiquid(whipping_hard, 6, 5, 5);
    expectLiquid(cutting_hard, 6, 5, 5);
    // The cutting and whipping hard presets are byte for byte the same when built in.
    QCOMPARE(cutting_hard->toFileBytes(), whipping_hard->toFileBytes());
    QCOMPARE(cutting_hard->filename, QString("cutting_hard"));
    QCOMPARE(dodavadida_soft->filename, QString("milling_soft"));
    QCOMPARE(whipping_medium->filename, QString("whipping_medium"));
    QVERIFY(dodavadida_soft->path.isEmpty());
    QVERIFY(dodavadida_not_allow_setting.empty() && cutting_not_allow_setting.empty()
            && whipping_not_allow_setting.empty());
    QVERIFY(dodavadida_danegrous_settings.empty() && cutting_danegrous_settings.empty()
            && whipping_danegrous_settings.empty());
    QCOMPARE(checkNotAllowedSetting(3, 5, 1), false);
    QCOMPARE(checkDangerousSetting(3, 1), uint8_t(255));
}

// The new-recipe, cleaning and dummy records come from their own initialisers; here they are
// checked with no tables present.
void TestDefaultSettings::specialRecords()
{
    initAddNewDefaultSettings();
    QCOMPARE(add_new->filename, QString(""));
    QCOMPARE(add_new->getMillingSteps(3).CutSpeed, uint8_t(6));
    QCOMPARE(add_new->getMillingPressionType(), uint8_t(15));
    QCOMPARE(add_new->getEnabledEmulsionSteps(), uint8_t(0));
    QCOMPARE(add_new->getEmulsionSteps(0).CutSpeed, uint8_t(5));
    QCOMPARE(add_new->getEmulsionSteps(0).PressionType, uint8_t(15));

    initCleaningDefaultSettings();
    QCOMPARE(cleaning->filename, QString("cleaning"));
    QCOMPARE(cleaning->getEmulsionWorkingMode(), uint8_t(127));
    QCOMPARE(cleaning->getEnabledEmulsionSteps(), uint8_t(3));
    QCOMPARE(cleaning->getEmulsionSteps(2).Pause, uint8_t(10));

    initDummySettings();
    QCOMPARE(dummy->filename, QString("dummy"));
    QCOMPARE(dummy->getMillingSteps(0).CutSpeed, uint8_t(5));
    QCOMPARE(dummy->getEmulsionSteps(0).PressionType, uint8_t(112));
    QCOMPARE(dummy->getEmulsionSteps(0).ImmersionSpeed, uint8_t(8));
    QCOMPARE(dummy->getEnabledEmulsionSteps(), uint8_t(1));
}

void TestDefaultSettings::tablesGiveThePresets()
{
    // Three records fill fields 0 to 137, so the appended line starts at field 138 and gives key 3
    // the values 5 and 6.
    QByteArray text = threeRecords() + "3,5,3,6\n";
    root->write("/home/root/milling.csv", text);
    root->write("/home/root/cutting.csv", text);
    initMillingDefaultSettings();
    initCuttingDefaultSettings();
    QVERIFY(fromRecord(dodavadida_soft, 2));
    QVERIFY(fromRecord(dodavadida_medium, 3));
    QVERIFY(fromRecord(dodavadida_hard, 4));
    // A cutting preset taken from the table keeps mode 0.
    QVERIFY(fromRecord(cutting_hard, 4));
    QCOMPARE(dodavadida_not_allow_setting[3], std::vector<uint8_t>({5, 6}));
    // The arguments are key, value and preset type. Types 1 and 2 read the milling and cutting
    // maps, which both hold the pairs here. Type 3 reads the empty whipping map, and types 0 and 4
    // match nothing.
    QCOMPARE(checkNotAllowedSetting(3, 6, 1), true);
    QCOMPARE(checkNotAllowedSetting(3, 4, 1), false);
    QCOMPARE(checkNotAllowedSetting(4, 5, 1), false);
    QCOMPARE(checkNotAllowedSetting(3, 5, 2), true);
    QCOMPARE(checkNotAllowedSetting(3, 5, 3), false);
    QCOMPARE(checkNotAllowedSetting(3, 5, 0), false);
    QCOMPARE(checkNotAllowedSetting(3, 5, 4), false);
}

void TestDefaultSettings::tableSizes_data()
{
    QTest::addColumn<int>("fields");
    QTest::addColumn<int>("fromTable");
    QTest::addColumn<QVector<int>>("pairs"); // key, value, ...
    // Preset g comes from the table once the field count reaches 45*(g+1)+g, that is 45, 91 or
    // 137. Pairs start at field 46 times the number of records read, or at 0 when there are none,
    // and an unpaired last field is dropped.
    QTest::newRow("0") << 0 << 0 << QVector<int>{};
    QTest::newRow("4") << 4 << 0 << QVector<int>{0, 1, 2, 3};
    QTest::newRow("45") << 45 << 1 << QVector<int>{};
    QTest::newRow("50") << 50 << 1 << QVector<int>{46, 47, 48, 49};
    QTest::newRow("137") << 137 << 3 << QVector<int>{};
    QTest::newRow("140") << 140 << 3 << QVector<int>{138, 139};
    QTest::newRow("141") << 141 << 3 << QVector<int>{138, 139};
}

void TestDefaultSettings::tableSizes()
{
    QFETCH(int, fields);
    QFETCH(int, fromTable);
    QFETCH(QVector<int>, pairs);
    // Field i holds a record value when it lies in a record, else its own position.
    QVector<int> values;
    const QVector<int> rec[3] = {record(2), record(3), record(4)};
    for (int i = 0; i < fields; ++i) {
        const int r = i / 46, off = i % 46;
        // Example with 50 fields: fields 0 to 44 hold record(2) and field 45 holds 45. Fields 46
        // to 49 hold their own positions, because a second record would need 91 fields. The pairs
        // are therefore 46 to 47 and 48 to 49.
        values << ((fields >= 45 * (r + 1) + r && r < 3 && off < 45) ? rec[r][off] : i);
    }
    root->write("/home/root/whipping.csv", fieldsText(values));
    initWhippingDefaultSettings();
    WorkSettings *const presets[3] = {whipping_soft, whipping_medium, whipping_hard};
    for (int g = 0; g < 3; ++g) {
        if (g < fromTable)
            QVERIFY2(fromRecord(presets[g], 2 + g), qPrintable(QString("preset %1").arg(g)));
        else
            QCOMPARE(presets[g]->getEmulsionWorkingMode(), uint8_t(127));
    }
    std::map<uint8_t, std::vector<uint8_t>> expected;
    for (int i = 0; i + 1 < pairs.size(); i += 2)
        expected[uint8_t(pairs[i])].push_back(uint8_t(pairs[i + 1]));
    QCOMPARE(whipping_not_allow_setting, expected);
}

void TestDefaultSettings::fieldValues_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<int>("value");
    // Each field becomes one byte. The expected values wrap 300 to 44 and -1 to 255. They read 0
    // for letters, trailing letters, an empty field and an overlong number. A leading blank is
    // accepted, and a line end or NUL ends the field.
    QTest::newRow("letters") << QByteArray("abc") << 0;
    QTest::newRow("256") << QByteArray("256") << 0;
    QTest::newRow("300") << QByteArray("300") << 44;
    QTest::newRow("-1") << QByteArray("-1") << 255;
    QTest::newRow("blank first") << QByteArray(" 12") << 12;
    QTest::newRow("crlf") << QByteArray("12\r\n") << 12;
    QTest::newRow("nul") << QByteArray("12\0" "99", 5) << 12;
    QTest::newRow("empty") << QByteArray("") << 0;
    QTest::newRow("huge") << QByteArray("999999999999999999999999") << 0;
    QTest::newRow("12x") << QByteArray("12x") << 0;
}

void TestDefaultSettings::fieldValues()
{
    QFETCH(QByteArray, field);
    QFETCH(int, value);
    // The leading 7 proves that the field under test stays the second of exactly two fields.
    const std::vector<uint8_t> f = parseTableFields("7," + field);
    QCOMPARE(f.size(), size_t(2));
    QCOMPARE(int(f[0]), 7);
    QCOMPARE(int(f[1]), value);
}

void TestDefaultSettings::fieldListSplitsLinesAndCommas()
{
    // A comma or a line break ends a field. A final line break adds no field, while a final comma
    // adds a zero field. Each empty line, or a field holding only a carriage return, reads as 0.
    QCOMPARE(parseTableFields(""), std::vector<uint8_t>{});
    QCOMPARE(parseTableFields("1,2,3"), std::vector<uint8_t>({1, 2, 3}));
    QCOMPARE(parseTableFields("1,2,\n"), std::vector<uint8_t>({1, 2, 0}));
    QCOMPARE(parseTableFields("1,2,"), std::vector<uint8_t>({1, 2, 0}));
    QCOMPARE(parseTableFields("1\n2\n"), std::vector<uint8_t>({1, 2}));
    QCOMPARE(parseTableFields("\n\n"), std::vector<uint8_t>({0, 0}));
    QCOMPARE(parseTableFields("1,\r\n2"), std::vector<uint8_t>({1, 0, 2}));
}

void TestDefaultSettings::limitTableAndChecks()
{
    // The milling limit file gives key 2 twice, and the later value 7 wins. The cutting file's
    // unpaired 5 is dropped, leaving one key. checkDangerousSetting takes key and type, with 1 for
    // milling and 2 for cutting, and answers 255 for an unknown key or type.
    root->write("/home/root/millingLimit.csv", "2,9,2,7");
    root->write("/home/root/cuttingLimit.csv", "2,9,5\n");
    initMillingDefaultSettings();
    initCuttingDefaultSettings();
    QCOMPARE(checkDangerousSetting(2, 1), uint8_t(7));
    QCOMPARE(checkDangerousSetting(2, 2), uint8_t(9));
    QCOMPARE(checkDangerousSetting(3, 2), uint8_t(255));
    QCOMPARE(checkDangerousSetting(2, 5), uint8_t(255));
    QCOMPARE(checkDangerousSetting(2, 0), uint8_t(255));
    QCOMPARE(cutting_danegrous_settings.size(), size_t(1));

    // A key that left the limit table keeps its earlier value.
    root->write("/home/root/millingLimit.csv", "4,1");
    initMillingDefaultSettings();
    QCOMPARE(checkDangerousSetting(2, 1), uint8_t(7));
    QCOMPARE(checkDangerousSetting(4, 1), uint8_t(1));
}

void TestDefaultSettings::loaderTwiceDuplicatesHarmlessly()
{
    // Loading the same table twice appends its pairs again. The check answers and the preset
    // values are the same as after one load.
    root->write("/home/root/milling.csv", "3,5,3,6");
    initMillingDefaultSettings();
    initMillingDefaultSettings();
    QCOMPARE(dodavadida_not_allow_setting[3], std::vector<uint8_t>({5, 6, 5, 6}));
    QCOMPARE(checkNotAllowedSetting(3, 6, 1), true);
    QCOMPARE(checkNotAllowedSetting(3, 7, 1), false);
    expectMilling(dodavadida_soft, 3, 2, 3);
}

void TestDefaultSettings::onePresetMillingReset()
{
    // The argument picks one preset: 1 soft, 2 medium, 3 hard. Only that preset's record is read
    // and no pairs are added, and 0 or 4 changes nothing.
    initMillingDefaultSettings();
    // Two records with their skipped fields fill 92 fields, and resize pads the table with zeros
    // up to 100.
    QVector<int> values = record(2) << 0;
    values << record(3) << 0;
    values.resize(100);
    root->write("/home/root/milling.csv", fieldsText(values));
    const QByteArray soft = dodavadida_soft->toFileBytes();
    const QByteArray hard = dodavadida_hard->toFileBytes();
    initMillingDefaultSettings(2);
    QVERIFY(fromRecord(dodavadida_medium, 3));
    QCOMPARE(dodavadida_soft->toFileBytes(), soft);
    QCOMPARE(dodavadida_hard->toFileBytes(), hard);
    QVERIFY(dodavadida_not_allow_setting.empty());

    // 136 fields: the hard preset is not complete, so it gets its built-in values.
    values.resize(136);
    root->write("/home/root/milling.csv", fieldsText(values));
    // Disturbs the hard preset so that the reset back to built-in values can be seen.
    dodavadida_hard->setMillingSteps(1, 1);
    initMillingDefaultSettings(3);
    expectMilling(dodavadida_hard, 6, 5, 5);

    const QByteArray medium = dodavadida_medium->toFileBytes();
    initMillingDefaultSettings(0);
    initMillingDefaultSettings(4);
    QCOMPARE(dodavadida_medium->toFileBytes(), medium);
    QCOMPARE(dodavadida_soft->toFileBytes(), soft);
}

void TestDefaultSettings::rebuildKeepsRecordFields()
{
    // These fields come from no table, and a full reload of the presets must leave them as set.
    dodavadida_soft->setExtraEmulsionStep(4);
    dodavadida_soft->minStockQty = 9;
    dodavadida_soft->referenceGlass = 3;
    dodavadida_soft->displayName = "P1";
    initMillingDefaultSettings();
    QCOMPARE(dodavadida_soft->getExtraEmulsionStep(), uint8_t(4));
    QCOMPARE(dodavadida_soft->minStockQty, uint8_t(9));
    QCOMPARE(dodavadida_soft->referenceGlass, uint8_t(3));
    QCOMPARE(dodavadida_soft->displayName, QString("P1"));
}

void TestDefaultSettings::tableValuesOutsideTheLimits_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("value");
    // Each row puts one out-of-range value into an otherwise valid record, from portion size at
    // field 0 to step 7's pressure intensity at field 44.
    QTest::newRow("portion size 40") << 0 << 40;
    QTest::newRow("portion size 0") << 0 << 0;
    QTest::newRow("cut speed 200") << 1 << 200;
    QTest::newRow("immersion speed 9") << 2 << 9;
    QTest::newRow("pressure type 16") << 3 << 16;
    QTest::newRow("pressure intensity 11") << 4 << 11;
    QTest::newRow("pause 255") << 5 << 255;
    QTest::newRow("step 7 pressure intensity 127") << 44 << 127;
}

void TestDefaultSettings::tableValuesOutsideTheLimits()
{
    QFETCH(int, position);
    QFETCH(int, value);
    QVector<int> values = record(2);
    values[position] = value;
    // The 0 fills field 45 after the record, so the single pair is key 3 with value 6.
    root->write("/home/root/milling.csv", fieldsText(values + QVector<int>{0, 3, 6}));
    initMillingDefaultSettings();
    // Built-in values, and the pairs still begin after the record's place.
    expectMilling(dodavadida_soft, 3, 2, 3);
    QCOMPARE(dodavadida_not_allow_setting[3], std::vector<uint8_t>({6}));
    // The one-preset reset reads it the same way.
    dodavadida_soft->setMillingSteps(7, 7);
    initMillingDefaultSettings(1);
    expectMilling(dodavadida_soft, 3, 2, 3);
}

void TestDefaultSettings::restoreMarkerRewritesPresetsOnce()
{
    initRecipeIndexes();
    // Stored presets that differ from the tables.
    const char *names[] = {"milling_soft", "milling_medium", "milling_hard", "cutting_soft", "cutting_medium",
                           "cutting_hard", "whipping_soft", "whipping_medium", "whipping_hard"};
    for (const char *n : names)
        root->write(QString("/home/root/recipes/%1_default.seq").arg(n), QByteArray(61, '\x02'));
    root->write("/home/root/milling.csv", threeRecords());
    root->write("/home/root/restoredefaultrecipe", "");

    // With the marker present the stored presets are rewritten from the tables or from built-in
    // values, and the marker is removed. A second call then leaves the files alone.
    restoreDefaultRecipesIfMarked();
    QVERIFY(!root->exists("/home/root/restoredefaultrecipe"));
    // Builds record(3) through the setters, which take the fields in the record's order. This
    // gives the bytes the table's medium preset should have.
    WorkSettings table;
    table.filename = "x";
    QVector<int> r = record(3);
    table.setPortionDimension(uint8_t(r[0]));
    table.setMillingSteps(uint8_t(r[1]), uint8_t(r[2]));
    table.setMillingPressionType(uint8_t(r[3]));
    table.setMillingPressionIntensity(uint8_t(r[4]));
    for (uint8_t k = 0; k < 8; ++k)
        table.setEmulsionSteps(uint8_t(r[5 + 5 * k]), uint8_t(r[6 + 5 * k]), uint8_t(r[7 + 5 * k]),
                               uint8_t(r[8 + 5 * k]), uint8_t(r[9 + 5 * k]), k);
    QCOMPARE(root->read("/home/root/recipes/milling_medium_default.seq"), table.toFileBytes());
    WorkSettings builtIn;
    builtIn.filename = "cutting_hard";
    // There is no cutting table, so the rebuilt cutting_hard holds its built-in values.
    QVERIFY(rebuildPreset(&builtIn));
    QCOMPARE(root->read("/home/root/recipes/cutting_hard_default.seq"), builtIn.toFileBytes());
    for (const char *n : names)
        QCOMPARE(root->read(QString("/home/root/recipes/%1_default.seq").arg(n)).size(), 61);

    // Without the marker nothing is rewritten.
    root->write("/home/root/recipes/milling_soft_default.seq", QByteArray(61, '\x03'));
    restoreDefaultRecipesIfMarked();
    QCOMPARE(root->read("/home/root/recipes/milling_soft_default.seq"), QByteArray(61, '\x03'));
}

void TestDefaultSettings::startUpLoadsStoredPresetsOverTables()
{
    // initRecipeIndexes creates the three recipe folders, and the cutting folder is
    // group-writable.
    initRecipeIndexes();
    QVERIFY(root->exists("/home/root/recipes/milling"));
    QVERIFY(root->exists("/home/root/recipes/whipping"));
    QVERIFY(root->exists("/home/root/recipes/cutting"));
    QCOMPARE(QFileInfo(root->path("/home/root/recipes/cutting")).permissions() & QFileDevice::WriteGroup,
             QFileDevice::WriteGroup);
    // A stored whipping_medium replaces its built-in values at start-up, including working mode 0.
    // whipping_soft has no stored file and keeps its built-ins.
    WorkSettings stored;
    stored.filename = "whipping_medium";
    stored.setMillingSteps(7, 7);
    QVERIFY(stored.Save(""));
    initWorkSettingsRecords();
    QCOMPARE(whipping_medium->getMillingSteps(0).CutSpeed, uint8_t(7));
    QCOMPARE(whipping_medium->getEmulsionWorkingMode(), uint8_t(0));
    expectLiquid(whipping_soft, 3, 2, 3);
    // Start-up also builds the dummy and cleaning records.
    QCOMPARE(dummy->filename, QString("dummy"));
    QCOMPARE(cleaning->filename, QString("cleaning"));
}

QTEST_MAIN(TestDefaultSettings)
#include "tst_defaultsettings.moc"
