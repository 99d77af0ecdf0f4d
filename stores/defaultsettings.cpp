/*
 * Builds the nine preset records (three grades for each of milling, cutting and whipping) from
 * each function's default table, falling back to built-in values, and fills the per-function
 * not-allowed and dangerous maps from the table's trailing pairs and its limit file. tablesOf
 * binds each function to its two files, the addresses of its three global preset pointers, their
 * file names and its two maps. A table is read into a list of bytes by parseTableFields;
 * loadFunction walks that list record by record, and whatever follows the records is read as
 * pairs. At start-up, initWorkSettingsRecords builds every default before the nine presets are
 * loaded from their own files.
 */
#include "defaultsettings.h"

#include "targetroot.h"
#include "utils.h"
#include "vars.h"
#include "worksettings.h"

#include <QDebug>
#include <QFile>
#include <map>

namespace {
enum Function { Milling = 0, Cutting = 1, Whipping = 2 };

const int RECORD_FIELDS = 45;
// A record and the field after it (the line end of a table line).
const int RECORD_STRIDE = 46;

// The presets are held as addresses of the global pointers, so the table, built once on its first
// use, still reaches whatever record a global points to later.
struct FunctionTables {
    const char *defaultFile;
    const char *limitFile;
    WorkSettings **presets[3];
    const char *names[3];
    std::map<uint8_t, std::vector<uint8_t>> *notAllowed;
    std::map<uint8_t, uint8_t> *dangerous;
};

const FunctionTables &tablesOf(Function f)
{
    static const FunctionTables tables[3] = {
        {"/home/root/milling.csv", "/home/root/millingLimit.csv",
         {&dodavadida_soft, &dodavadida_medium, &dodavadida_hard},
         {"milling_soft", "milling_medium", "milling_hard"}, &dodavadida_not_allow_setting,
         &dodavadida_danegrous_settings},
        {"/home/root/cutting.csv", "/home/root/cuttingLimit.csv", {&cutting_soft, &cutting_medium, &cutting_hard},
         {"cutting_soft", "cutting_medium", "cutting_hard"}, &cutting_not_allow_setting,
         &cutting_danegrous_settings},
        {"/home/root/whipping.csv", "/home/root/whippingLimit.csv",
         {&whipping_soft, &whipping_medium, &whipping_hard},
         {"whipping_soft", "whipping_medium", "whipping_hard"}, &whipping_not_allow_setting,
         &whipping_danegrous_settings},
    };
    return tables[f];
}

// Built-in values of the three grades: the milling pair (also emulsion step 1
// of cutting and whipping) and the cut speed of emulsion step 0.
const struct { uint8_t cut, immersion, stepCut; } builtIn[3] = {{3, 2, 3}, {4, 3, 4}, {6, 5, 5}};

// Takes the record starting at field `b`.
void applyTableRecord(WorkSettings *r, const std::vector<uint8_t> &fields, size_t b)
{
    // v(i) is field b + i; rebuild has already checked that fields b to b + 44 exist. Emulsion
    // step k takes the five fields from 5 + 5k, for example step 2 takes fields 15 to 19.
    auto v = [&](size_t i) { return fields[b + i]; };
    r->setPortionDimension(v(0));
    r->setMillingSteps(v(1), v(2));
    r->setMillingPressionType(v(3));
    r->setMillingPressionIntensity(v(4));
    for (uint8_t k = 0; k < WorkSettings::EMULSION_STEPS; ++k) {
        const size_t s = 5 + 5 * k;
        r->setEmulsionSteps(v(s), v(s + 1), v(s + 2), v(s + 3), v(s + 4), k);
    }
}

void applyBuiltIn(WorkSettings *r, Function f, int grade)
{
    // The grade (0 soft, 1 medium, 2 hard) picks the row: a medium milling preset gets the milling
    // pair 4 and 3, and 4 as the cut speed of step 0.
    const auto &g = builtIn[grade];
    r->setPortionDimension(8);
    r->setMillingSteps(g.cut, g.immersion);
    if (f == Milling) {
        r->setMillingPressionType(15);
        r->setMillingPressionIntensity(10);
        r->setEmulsionSteps(0, g.stepCut, 5, 15, 10, 0);
        for (uint8_t to : {2, 4, 6})
            r->copyEmulsionStep(0, to);
    } else {
        r->setEmulsionWorkingMode(127);
        r->setEmulsionSteps(0, g.stepCut, 5, 15, 10, 0);
        r->setEmulsionSteps(0, g.cut, g.immersion, 15, 10, 1);
        r->setEmulsionSteps(0, g.stepCut, 5, 15, 10, 2);
        for (uint8_t to : {4, 6})
            r->copyEmulsionStep(0, to);
    }
}

// Rebuilds one preset record: from the fields at `start` when the list holds
// the whole record there, else from the built-in values. A table record with a
// value outside the limits (WorkSettings::withinLimits) gives the built-in
// values too. True when the list holds the record (its fields are then not
// read as pairs).
bool rebuild(WorkSettings *r, Function f, int grade, const std::vector<uint8_t> &fields, size_t start)
{
    r->resetSettings();
    r->filename = tablesOf(f).names[grade];
    r->path.clear();
    r->resetSettings();
    // Example: with 100 fields, the third record starts at 92 and needs fields up to 136, so the
    // hard preset gets built-in values and nothing is consumed from 92.
    if (start + RECORD_FIELDS > fields.size()) {
        applyBuiltIn(r, f, grade);
        return false;
    }
    applyTableRecord(r, fields, start);
    if (!r->withinLimits()) {
        qDebug() << "Tabella default: valori fuori dai limiti per" << r->filename << ", valori di fabbrica";
        r->resetSettings();
        applyBuiltIn(r, f, grade);
    }
    // True even when the values were out of limits: the record's fields are used up all the same,
    // so the records and pairs after it stay in line.
    return true;
}

void logFields(const std::vector<uint8_t> &fields)
{
    for (size_t i = 0; i < fields.size(); ++i)
        qDebug() << "Tabella default milling campo" << i << ":" << fields[i];
}

void loadFunction(Function f)
{
    const FunctionTables &t = tablesOf(f);
    std::vector<uint8_t> fields = readTableFields(t.defaultFile);
    if (f == Milling)
        logFields(fields);

    // Each record taken moves on by 46, which skips its line-end field. Once one record falls
    // short, every later grade starts at the same place and falls short as well.
    size_t next = 0;
    for (int grade = 0; grade < 3; ++grade)
        if (rebuild(*t.presets[grade], f, grade, fields, next))
            next += RECORD_STRIDE;

    // The fields left over are read as pairs, and an odd last field is ignored. The map is not
    // cleared first, so each further call appends the table's pairs to the lists once again.
    for (size_t p = next; p + 1 < fields.size(); p += 2)
        (*t.notAllowed)[fields[p]].push_back(fields[p + 1]);

    const std::vector<uint8_t> limits = readTableFields(t.limitFile);
    // A key that appears again overwrites the limit stored for it before.
    for (size_t p = 0; p + 1 < limits.size(); p += 2)
        (*t.dangerous)[limits[p]] = limits[p + 1];
}

uint8_t narrowed(const QByteArray &field)
{
    QByteArray text = field;
    const int nul = text.indexOf('\0');
    if (nul >= 0)
        text.truncate(nul);
    bool ok = false;
    // Example: "300" reads as 300 and is stored as 44; "-1" is stored as 255; "abc" and an empty
    // field both give 0.
    const qlonglong v = text.trimmed().toLongLong(&ok, 10);
    return ok ? uint8_t(v & 0xFF) : 0;
}

// The order in which initWorkSettingsRecords loads the preset files: the soft grade of each
// function, then the medium grades, then the hard ones.
WorkSettings *const *presetsInFileOrder[9] = {
    &dodavadida_soft, &whipping_soft, &cutting_soft, &dodavadida_medium, &whipping_medium,
    &cutting_medium, &dodavadida_hard, &whipping_hard, &cutting_hard};
} // namespace

std::vector<uint8_t> parseTableFields(const QByteArray &text)
{
    // Example: "1,2\n3" gives 1, 2, 3; "1,2,\n" gives 1, 2, 0 from the lone line feed; "1,2,"
    // gives 1, 2, 0 from the empty text after the comma; empty text gives no field.
    std::vector<uint8_t> fields;
    int start = 0;
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const char c = text.at(i);
        if (c == ',') {
            fields.push_back(narrowed(text.mid(start, i - start)));
            start = i + 1;
        } else if (c == '\n') {
            // The piece keeps its line feed, which narrowed trims away, so an empty line still
            // counts as one 0 field.
            fields.push_back(narrowed(text.mid(start, i + 1 - start)));
            start = i + 1;
        }
    }
    // The text after the last comma of the last line (or the whole line when
    // it has none), when that line does not end with a line feed.
    if (start < n || (n > 0 && text.at(n - 1) == ','))
        fields.push_back(narrowed(text.mid(start)));
    return fields;
}

std::vector<uint8_t> readTableFields(const QString &file)
{
    QByteArray bytes;
    if (!readStoreFile(file, &bytes)) {
        qDebug() << "Tabella" << file << "non aperta";
        return {};
    }
    return parseTableFields(bytes);
}

void initMillingDefaultSettings()
{
    loadFunction(Milling);
}

void initCuttingDefaultSettings()
{
    loadFunction(Cutting);
}

void initWhippingDefaultSettings()
{
    loadFunction(Whipping);
}

void initMillingDefaultSettings(int preset)
{
    // The table is read before the preset number is checked, so an out-of-range preset still
    // causes a read and possibly a debug line.
    const std::vector<uint8_t> fields = readTableFields(tablesOf(Milling).defaultFile);
    if (preset < 1 || preset > 3)
        return;
    if (preset == 1)
        logFields(fields);
    // The offset is fixed at (preset - 1) x 46, for example field 92 for preset 3, whether or not
    // the records before it are whole in the table.
    rebuild(*tablesOf(Milling).presets[preset - 1], Milling, preset - 1, fields, size_t(preset - 1) * RECORD_STRIDE);
}

bool rebuildPreset(WorkSettings *record)
{
    for (Function f : {Milling, Cutting, Whipping}) {
        for (int grade = 0; grade < 3; ++grade) {
            if (record->filename != QLatin1String(tablesOf(f).names[grade]))
                continue;
            const std::vector<uint8_t> fields = readTableFields(tablesOf(f).defaultFile);
            // The same fixed offset as the single milling rebuild, so a grade is taken from its
            // own place in the table even when an earlier record is short.
            rebuild(record, f, grade, fields, size_t(grade) * RECORD_STRIDE);
            qDebug() << "WorkSettings: file mancante, preset ricostruito:" << record->filename;
            return true;
        }
    }
    return false;
}

void initAddNewDefaultSettings()
{
    add_new->resetSettings();
    add_new->filename = "";
    add_new->resetSettings();
    add_new->setPortionDimension(8);
    add_new->setMillingSteps(6, 5);
    add_new->setMillingPressionType(15);
    add_new->setMillingPressionIntensity(10);
    add_new->setEmulsionSteps(127, 5, 0, 15, 0, 0);
}

void initCleaningDefaultSettings()
{
    cleaning->resetSettings();
    cleaning->filename = "cleaning";
    cleaning->resetSettings();
    cleaning->setPortionDimension(8);
    cleaning->setMillingSteps(6, 5);
    cleaning->setEmulsionWorkingMode(127);
    for (uint8_t k = 0; k < 3; ++k)
        cleaning->setEmulsionSteps(10, 6, 5, 15, 10, k);
}

void initDummySettings()
{
    dummy->resetSettings();
    dummy->filename = "dummy";
    dummy->resetSettings();
    dummy->setPortionDimension(8);
    dummy->setMillingSteps(5, 5);
    dummy->setEmulsionSteps(2, 5, 8, 112, 10, 0);
}

bool checkNotAllowedSetting(uint8_t key, uint8_t value, uint8_t type)
{
    if (type < 1 || type > 3)
        return false;
    // Types 1, 2 and 3 choose the milling, cutting and whipping maps.
    const auto &table = *tablesOf(type == 1 ? Milling : type == 2 ? Cutting : Whipping).notAllowed;
    const auto it = table.find(key);
    if (it == table.end())
        return false;
    for (uint8_t v : it->second)
        if (v == value)
            return true;
    return false;
}

uint8_t checkDangerousSetting(uint8_t key, uint8_t type)
{
    if (type < 1 || type > 3)
        return 255;
    const auto &table = *tablesOf(type == 1 ? Milling : type == 2 ? Cutting : Whipping).dangerous;
    const auto it = table.find(key);
    // A key that has no limit gives 255.
    return it == table.end() ? 255 : it->second;
}

void restoreDefaultRecipesIfMarked()
{
    const QString marker = targetPath(QString("/home/root/restoredefaultrecipe"));
    if (isRegularStoreFile(QString("/home/root/restoredefaultrecipe"))) {
        qDebug() << "MAIN -> ripristino ricette di fabbrica";
        restoreFactoryPresets();
    }
    // The marker goes whatever was found, so a restore runs once for each marker placed.
    QFile::remove(marker);
}

void restoreFactoryPresets()
{
    WorkSettings *const order[9] = {dodavadida_soft, dodavadida_medium, dodavadida_hard,
                                    cutting_soft,    cutting_medium,    cutting_hard,
                                    whipping_soft,   whipping_medium,   whipping_hard};
    // Every preset file is deleted first, then all the records are rebuilt from the tables, and
    // only after that is each one saved.
    for (WorkSettings *p : order)
        p->Delete("");
    initMillingDefaultSettings();
    initCuttingDefaultSettings();
    initWhippingDefaultSettings();
    initAddNewDefaultSettings();
    for (WorkSettings *p : order)
        p->Save("");
}

void initWorkSettingsRecords()
{
    initDummySettings();
    initMillingDefaultSettings();
    initCuttingDefaultSettings();
    initWhippingDefaultSettings();
    initAddNewDefaultSettings();
    initCleaningDefaultSettings();
    for (WorkSettings *const *p : presetsInFileOrder)
        (*p)->Load("");
}
