/*
 * Holds one recipe's work settings (portion size and count, milling steps, emulsion steps with
 * pause and pressure, extra cycles, ingredients) and moves them between memory, the record and
 * ingredient files, the recipe index, controller command bytes and a remote byte form. Edits go
 * through setters that ignore indices outside the tables. Save, Update, SaveExtention and Delete
 * take the index lock, write or remove the files, then save the index, and put the old file back
 * when that index save fails. Load reads the record through fromFileBytes, which checks the size
 * and the limits on a copy before taking it, and then reads the ingredient file. While a job runs,
 * resetWorkingData starts its clock, and the register methods add temperature and absorption
 * samples that toString reports together with the settings.
 */
#include "worksettings.h"

#include "defaultsettings.h"
#include "recipeelementlist.h"
#include "saveerror.h"
#include "storeio.h"
#include "targetroot.h"
#include "utils.h"
#include "vars.h"
#include "workingtimer.h"

#include <QDataStream>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QObject>
#include <ctime>
#include <mutex>
#include <unistd.h>

namespace
{
// Root of the ingredient files. ingredientFilePath places type directories and fixed record names
// under it, the way recordFilePath uses save_base_path for record files.
const char *const CARD_RECIPES = "/mnt/mmc-memory/recipes/";

// The recipe index of a type directory, or none for any other directory.
RecipeElementList *indexOf(const QString &path)
{
    return recipeIndexOf(path);
}

// Only these three names map to record directories, the same three that setRecipeType and
// getRecipeType use. Any other value, including one with '/' or '..', gives no file path.
bool isTypeDirectory(const QString &path)
{
    return path == QLatin1String("milling") || path == QLatin1String("whipping") || path == QLatin1String("cutting");
}

// Recipe ids used as file names must be one to ten ASCII digits, so no separator or dot can reach
// the path. "0042" passes; "" and "12a" do not.
bool isDecimalId(const QString &name)
{
    if (name.isEmpty() || name.size() > 10)
        return false;
    for (QChar c : name)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// A fixed record name ("milling_soft", "cleaning", ...): letters, digits, '_'.
bool isPlainName(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (QChar c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_'))
            return false;
    return true;
}

// Speed of an immersion speed index; 0 outside the table.
double immersionSpeed(uint8_t index)
{
    return index < 9 ? immersionSpeedTable[index] : 0.0;
}

// travel / speed, 0 for a speed of 0.
double travelTime(double travel, double speed)
{
    return speed > 0.0 ? travel / speed : 0.0;
}

// Six decimals with a comma as the separator, for the report's cells: 1.5 gives "1,500000".
std::string decimalComma(double v)
{
    return QString::number(v, 'f', 6).replace(QLatin1Char('.'), QLatin1Char(',')).toStdString();
}

// The two lists of the ingredient file form; false for a form that cannot be
// read. Either list may be left out.
bool readIngredientLists(const QByteArray &bytes, QList<QString> *names, QList<QString> *quantities);
} // namespace

// Counters start at zero and the glass size at 80. resetSettings and resetWorkingData then give
// the step tables and the job data their starting values.
WorkSettings::WorkSettings()
    : defaultRecipe(false), startWork(0), endWork(0), startMilling(0), userStop(false), numOfStepMilling(0),
      numOfStepEmulsion(0), toMuchMaterial(false), glassDimension(80), minStockQty(0), referenceGlass(0),
      extraEmulsionStep(0), reworkAddStep(0)
{
    resetSettings();
    resetWorkingData();
}

void WorkSettings::resetSettings()
{
    // Default portion size 8, so millingStepsInUse returns 4 unless MILLING_STEPS is smaller.
    _portionDimension = 8;
    _portionNumber = 0;
    _millingPressionIntensity = 0;
    _millingPressionType = 0;
    for (auto &s : _millingSteps)
        s = {1, 1};
    _emulsionWorkingMode = 0;
    for (auto &s : _emulsionSteps)
        s = {STEP_OFF, 1, 0, 0, 0};
}

void WorkSettings::resetWorkingData()
{
    // The job's start time in seconds; toString reports endWork - startWork as the working time.
    startWork = uint32_t(time(nullptr));
    endWork = 0;
    startMilling = 0;
    userStop = false;
    numOfStepMilling = 0;
    toMuchMaterial = false;
    absorption.reset();
    temperature.reset();
}

// ---- milling steps ----

int WorkSettings::millingStepsInUse() const
{
    // One milling step for each two units of portion size, capped at the table: size 8 gives 4,
    // size 5 gives 2, size 1 gives 0.
    return qMin(_portionDimension / 2, MILLING_STEPS);
}

void WorkSettings::setMillingSteps(uint8_t cut, uint8_t immersion, uint8_t i)
{
    // An index past the table is ignored, as in every indexed setter below.
    if (i < MILLING_STEPS)
        _millingSteps[i] = {cut, immersion};
}

void WorkSettings::setMillingSteps(uint8_t cut, uint8_t immersion)
{
    // Steps in use take the given speeds; the remaining steps go back to {1, 1}, the reset value.
    const int used = millingStepsInUse();
    for (int i = 0; i < MILLING_STEPS; ++i)
        _millingSteps[i] = i < used ? _millingStep{cut, immersion} : _millingStep{1, 1};
}

_millingStep WorkSettings::getMillingSteps(uint8_t i) const
{
    // {0, 0} for an index outside the table.
    return i < MILLING_STEPS ? _millingSteps[i] : _millingStep{0, 0};
}

void WorkSettings::enableMillingSteps(uint8_t i)
{
    // Copies step i onto the step after it; step 0 and the last step copy nothing.
    if (i > 0 && i + 1 < MILLING_STEPS)
        _millingSteps[i + 1] = _millingSteps[i];
}

bool WorkSettings::checkAdvanceMillingSteps() const
{
    const int used = millingStepsInUse();
    // Fewer than two steps in use leave nothing to compare. Otherwise the result is true when any
    // step in use differs from step 0 in either speed, meaning the steps cannot be shown as one
    // shared speed pair.
    if (used < 2)
        return false;
    for (int i = 1; i < used; ++i)
        if (_millingSteps[i].CutSpeed != _millingSteps[0].CutSpeed ||
            _millingSteps[i].ImmersionSpeed != _millingSteps[0].ImmersionSpeed)
            return true;
    return false;
}

// ---- emulsion steps ----

void WorkSettings::setEmulsionSteps(uint8_t pause, uint8_t cut, uint8_t immersion, uint8_t pressureType,
                                    uint8_t pressureIntensity, uint8_t i)
{
    if (i < EMULSION_STEPS)
        _emulsionSteps[i] = {pause, cut, immersion, pressureType, pressureIntensity};
}

void WorkSettings::setEmulsionSteps(uint8_t pause, uint8_t cut, uint8_t immersion, uint8_t pressureType,
                                    uint8_t pressureIntensity)
{
    // Sets every field including the pause, so this also turns all steps on or off at once.
    for (auto &s : _emulsionSteps)
        s = {pause, cut, immersion, pressureType, pressureIntensity};
}

void WorkSettings::setEmulsionSteps(uint8_t cut, uint8_t immersion, uint8_t i)
{
    if (i < EMULSION_STEPS) {
        _emulsionSteps[i].CutSpeed = cut;
        _emulsionSteps[i].ImmersionSpeed = immersion;
    }
}

void WorkSettings::setEmulsionSteps(uint8_t cut, uint8_t immersion)
{
    for (uint8_t i = 0; i < EMULSION_STEPS; ++i)
        setEmulsionSteps(cut, immersion, i);
}

void WorkSettings::setEmulsionStepsUp(uint8_t cut, uint8_t immersion)
{
    // Only the odd steps 1, 3, 5, ... take the speeds; the even steps keep theirs.
    for (uint8_t i = 1; i < EMULSION_STEPS; i += 2)
        setEmulsionSteps(cut, immersion, i);
}

void WorkSettings::setEmulsionStepsPression(uint8_t pressureType, uint8_t pressureIntensity, uint8_t i)
{
    if (i < EMULSION_STEPS) {
        _emulsionSteps[i].PressionType = pressureType;
        _emulsionSteps[i].PressionIntensity = pressureIntensity;
    }
}

void WorkSettings::copyEmulsionStep(uint8_t from, uint8_t to)
{
    if (from < EMULSION_STEPS && to < EMULSION_STEPS)
        _emulsionSteps[to] = _emulsionSteps[from];
}

void WorkSettings::disableEmulsionSteps(uint8_t i)
{
    if (i < EMULSION_STEPS)
        _emulsionSteps[i].Pause = STEP_OFF;
}

void WorkSettings::enableEmulsionSteps(uint8_t i)
{
    // Step 0 cannot be enabled here, and an index past the table changes nothing.
    if (i == 0 || i >= EMULSION_STEPS)
        return;
    // An off step takes a whole copy of the previous step, pause included, so it comes on with
    // that step's settings. A step that is already on keeps its own settings.
    if (_emulsionSteps[i].Pause == STEP_OFF)
        _emulsionSteps[i] = _emulsionSteps[i - 1];
    // The step two ahead, the next one of the same parity, then takes a copy of step i.
    if (i + 2 < EMULSION_STEPS)
        _emulsionSteps[i + 2] = _emulsionSteps[i];
}

void WorkSettings::enableEmulsionStepsSimple(uint8_t i, bool copySpeeds)
{
    if (i == 0 || i >= EMULSION_STEPS)
        return;
    // Only the previous step's pause is copied, which turns step i on when that step is on. Speeds
    // and pressure come from step i - 2, the step of the same parity, and only when copySpeeds is
    // set.
    _emulsionSteps[i].Pause = _emulsionSteps[i - 1].Pause;
    if (copySpeeds && i >= 2) {
        const _emulsionStep &src = _emulsionSteps[i - 2];
        _emulsionSteps[i].CutSpeed = src.CutSpeed;
        _emulsionSteps[i].ImmersionSpeed = src.ImmersionSpeed;
        _emulsionSteps[i].PressionType = src.PressionType;
        _emulsionSteps[i].PressionIntensity = src.PressionIntensity;
    }
}

_emulsionStep WorkSettings::getEmulsionSteps(uint8_t i) const
{
    // An out-of-range index reads as an off step with zeros.
    return i < EMULSION_STEPS ? _emulsionSteps[i] : _emulsionStep{STEP_OFF, 0, 0, 0, 0};
}

uint8_t WorkSettings::getEnabledEmulsionSteps() const
{
    uint8_t n = 0;
    // Counts the run of enabled steps from step 0. The first off step ends the count, so steps
    // that are on after a gap are not counted: pauses {5, 5, STEP_OFF, 5, ...} give 2.
    while (n < EMULSION_STEPS && _emulsionSteps[n].Pause != STEP_OFF)
        ++n;
    return n;
}

namespace
{
bool sameSpeeds(uint8_t cutA, uint8_t immA, uint8_t cutB, uint8_t immB)
{
    return cutA == cutB && immA == immB;
}
} // namespace

bool WorkSettings::checkAdvanceEmulsionSteps() const
{
    // True when the enabled steps do not share one speed pair. Step 1 is compared with step 0,
    // later steps with step 1, and the check stops at the first off step. With step 1 off only one
    // step is in play, so the result is false.
    const _emulsionStep *s = _emulsionSteps;
    if (s[1].Pause == STEP_OFF)
        return false;
    if (!sameSpeeds(s[1].CutSpeed, s[1].ImmersionSpeed, s[0].CutSpeed, s[0].ImmersionSpeed))
        return true;
    for (int i = 2; i < EMULSION_STEPS; ++i) {
        if (s[i].Pause == STEP_OFF)
            return false;
        if (!sameSpeeds(s[i].CutSpeed, s[i].ImmersionSpeed, s[1].CutSpeed, s[1].ImmersionSpeed))
            return true;
    }
    return false;
}

bool WorkSettings::checkAdvanceEmulsionStepsDown() const
{
    // Works like checkAdvanceEmulsionSteps but for the odd steps only. Step 1 is compared with
    // milling step 0 instead of emulsion step 0, and steps 3, 5, ... are compared with step 1.
    const _emulsionStep *s = _emulsionSteps;
    if (s[1].Pause == STEP_OFF)
        return false;
    if (!sameSpeeds(s[1].CutSpeed, s[1].ImmersionSpeed, _millingSteps[0].CutSpeed, _millingSteps[0].ImmersionSpeed))
        return true;
    for (int i = 3; i < EMULSION_STEPS; i += 2) {
        if (s[i].Pause == STEP_OFF)
            return false;
        if (!sameSpeeds(s[i].CutSpeed, s[i].ImmersionSpeed, s[1].CutSpeed, s[1].ImmersionSpeed))
            return true;
    }
    return false;
}

// ---- emulsion cycles ----

bool WorkSettings::setExtraEmulsionStep(uint8_t n)
{
    // A value past cycleLimit is clamped to it and reported as false, so the caller learns the
    // value was cut while the field still holds the most that fits.
    const bool fits = n <= cycleLimit();
    extraEmulsionStep = fits ? n : cycleLimit();
    return fits;
}

bool WorkSettings::setReworkAddStep(uint8_t n)
{
    // Same clamping as setExtraEmulsionStep, applied to the rework cycles that foldRework later
    // spends.
    const bool fits = n <= cycleLimit();
    reworkAddStep = fits ? n : cycleLimit();
    return fits;
}

uint8_t WorkSettings::getTotalEmulsionCicle() const
{
    // Extra cycles plus one cycle for each two enabled steps, plus one more in working mode 0.
    // Example: 2 extra, 5 enabled steps, mode 0 give 2 + 2 + 1 = 5; integer division drops the odd
    // step.
    return uint8_t(extraEmulsionStep + getEnabledEmulsionSteps() / 2 + (_emulsionWorkingMode == 0 ? 1 : 0));
}

// ---- identity and type ----

void WorkSettings::setRecipeType(uint8_t code)
{
    // An unknown code leaves path as it is; the codes are the ones getRecipeType returns.
    switch (code) {
    case 1:
        path = "milling";
        break;
    case 2:
        path = "cutting";
        break;
    case 3:
        path = "whipping";
        break;
    default:
        break;
    }
}

uint8_t WorkSettings::getRecipeType() const
{
    if (path == QLatin1String("milling"))
        return 1;
    if (path == QLatin1String("cutting"))
        return 2;
    if (path == QLatin1String("whipping"))
        return 3;
    // 0 for an empty path (a fixed record) or for any other directory.
    return 0;
}

uint32_t WorkSettings::getRecipeCode() const
{
    bool ok = false;
    // Only a numeric filename gives a code; a fixed record name, or a number that does not fit in
    // uint32, gives 0.
    const uint32_t v = filename.toUInt(&ok, 10);
    return ok ? v : 0;
}

QString WorkSettings::getRecipeName() const
{
    // A name carried with the settings, as set by fromByteAsGuest, wins over the index.
    if (!displayName.isEmpty())
        return displayName;
    RecipeElementList *index = indexOf(path);
    return index ? index->getRecipeName(filename) : QString();
}

uint32_t WorkSettings::getUpdate() const
{
    RecipeElementList *index = indexOf(path);
    return index ? index->getRecipeUpdate(filename) : 0;
}

bool WorkSettings::enoughtPortion() const
{
    // Counts come from actual when one is attached, otherwise from this record.
    const WorkSettings *a = actual ? actual.get() : this;
    // Half a milling step per portion unit, less a quarter of the portion size: 10 portions of
    // size 8 give 40 - 2 = 38, so the result is true while fewer than 38 steps are done.
    const int limit = (a->_portionNumber * a->_portionDimension) / 2 - a->_portionDimension / 4;
    return int(a->numOfStepMilling) < limit;
}

// ---- ingredients ----

namespace
{
// Saves the ingredient file after a change of the lists; a failed save puts the
// lists back as they were, so the record stays as its file holds it.
bool keepIngredientChange(WorkSettings *w, const QList<QString> &names, const QList<QString> &quantities,
                          const QString &user)
{
    if (w->SaveExtention(user))
        return true;
    w->ingredientList = names;
    w->qtyList = quantities;
    return false;
}
} // namespace

bool WorkSettings::addIngredient(QString ingredient, QString quantity, QString user)
{
    // At MAX_INGREDIENTS the list is full, and nothing is changed or saved.
    if (ingredientList.size() >= MAX_INGREDIENTS)
        return false;
    // Copies taken before the change, which keepIngredientChange puts back if the save fails.
    const QList<QString> names = ingredientList, quantities = qtyList;
    ingredientList.append(ingredient);
    qtyList.append(quantity);
    return keepIngredientChange(this, names, quantities, user);
}

bool WorkSettings::updateIngredient(QString ingredient, QString quantity, uint8_t i, QString user)
{
    if (i >= ingredientList.size())
        return false;
    const QList<QString> names = ingredientList, quantities = qtyList;
    ingredientList[i] = ingredient;
    // The quantity list may be shorter than the name list, so it is first padded with empty
    // entries up to i.
    while (qtyList.size() <= i)
        qtyList.append(QString());
    qtyList[i] = quantity;
    return keepIngredientChange(this, names, quantities, user);
}

bool WorkSettings::deleteIngredient(uint8_t i, QString user)
{
    if (i >= ingredientList.size())
        return false;
    const QList<QString> names = ingredientList, quantities = qtyList;
    ingredientList.removeAt(i);
    // The quantity list may be shorter, so its entry is removed only where one exists.
    if (i < qtyList.size())
        qtyList.removeAt(i);
    return keepIngredientChange(this, names, quantities, user);
}

bool WorkSettings::deleteAllIngredient(QString user)
{
    const QList<QString> names = ingredientList, quantities = qtyList;
    ingredientList.clear();
    qtyList.clear();
    // An emptied list is saved like any other, as two empty lists.
    return keepIngredientChange(this, names, quantities, user);
}

std::string WorkSettings::getIngredient(uint8_t i) const
{
    // An empty string for an index with no entry.
    return i < ingredientList.size() ? ingredientList.at(i).toStdString() : std::string();
}

std::string WorkSettings::getQty(uint8_t i) const
{
    return i < qtyList.size() ? qtyList.at(i).toStdString() : std::string();
}

// ---- files ----

QString WorkSettings::recordFilePath() const
{
    // A fixed record (empty path) lives at the base as name_default.seq, and cleanPath tidies the
    // joined separators.
    if (path.isEmpty())
        return isPlainName(filename) ? QDir::cleanPath(save_base_path + "/" + filename + "_default.seq") : QString();
    // A recipe file needs a type directory and a decimal id. Anything else gives an empty path,
    // which each caller in this file treats as failure.
    if (!isTypeDirectory(path) || !isDecimalId(filename))
        return QString();
    // Example: path "milling", filename "12", not a default recipe gives save_base_path +
    // "milling/12.seq"; a default recipe ends in ".default.seq" instead.
    return save_base_path + path + "/" + filename + (defaultRecipe ? ".default.seq" : ".seq");
}

QString WorkSettings::ingredientFilePath() const
{
    // Uses the same naming as recordFilePath but under CARD_RECIPES, so a recipe's two files share
    // their relative name.
    if (path.isEmpty())
        return isPlainName(filename) ? QDir::cleanPath(QString(CARD_RECIPES) + "/" + filename + "_default.seq")
                                     : QString();
    if (!isTypeDirectory(path) || !isDecimalId(filename))
        return QString();
    return CARD_RECIPES + path + "/" + filename + (defaultRecipe ? ".default.seq" : ".seq");
}

QByteArray WorkSettings::toFileBytes() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The stream version is fixed so the bytes do not depend on the Qt version in use;
    // fromFileBytes reads with the same version.
    out.setVersion(QDataStream::Qt_5_6);
    // Each field is one signed byte. Values above 127 wrap on writing, and fromFileBytes restores
    // them by casting back to uint8_t: 200 is stored as -56 and read back as 200.
    auto put = [&out](uint8_t v) { out << qint8(v); };
    put(_portionDimension);
    put(_millingPressionType);
    put(_millingPressionIntensity);
    put(_emulsionWorkingMode);
    // This field order is the file form, and fromFileBytes must read it in the same order. The
    // emulsion fields go cut, immersion, intensity, type, pause.
    for (const auto &s : _millingSteps) {
        put(s.CutSpeed);
        put(s.ImmersionSpeed);
    }
    for (const auto &s : _emulsionSteps) {
        put(s.CutSpeed);
        put(s.ImmersionSpeed);
        put(s.PressionIntensity);
        put(s.PressionType);
        put(s.Pause);
    }
    // The last two bytes are the ones the short file form leaves out.
    put(extraEmulsionStep);
    put(minStockQty);
    put(referenceGlass);
    return bytes;
}

bool WorkSettings::fromFileBytes(const QByteArray &bytes)
{
    // Two sizes are accepted: the full form, and the short form without the last two bytes. Any
    // other size, including an empty read, is refused with the record unchanged.
    if (bytes.size() != FILE_SIZE && bytes.size() != FILE_SIZE_SHORT) {
        qDebug() << "WorkSettings: file ricetta di" << bytes.size() << "byte, ignorato";
        return false;
    }
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_5_6);
    auto get = [&in]() {
        qint8 v = 0;
        in >> v;
        return uint8_t(v);
    };
    // Fields are read into a copy, so a short read or an out-of-limits value leaves this record
    // untouched.
    WorkSettings r(*this);
    r._portionDimension = get();
    r._millingPressionType = get();
    r._millingPressionIntensity = get();
    r._emulsionWorkingMode = get();
    for (auto &s : r._millingSteps) {
        s.CutSpeed = get();
        s.ImmersionSpeed = get();
    }
    for (auto &s : r._emulsionSteps) {
        s.CutSpeed = get();
        s.ImmersionSpeed = get();
        s.PressionIntensity = get();
        s.PressionType = get();
        s.Pause = get();
    }
    r.extraEmulsionStep = get();
    // A short file keeps the stock quantity and reference glass this record already holds.
    if (bytes.size() == FILE_SIZE) {
        r.minStockQty = get();
        r.referenceGlass = get();
    }
    // A stream error from any of the reads refuses the whole record.
    if (in.status() != QDataStream::Ok)
        return false;
    if (!r.withinLimits()) {
        qDebug() << "WorkSettings: file ricetta con valori fuori dai limiti, ignorato";
        return false;
    }
    *this = r;
    return true;
}

namespace
{
const uint8_t CUT_SPEED_MAX = 19;      // the last entry of the speed table
const uint8_t IMMERSION_SPEED_MAX = 8; // the last entry of the immersion table
// Inflate and vacuum go up to 10. The emulsion step editor keeps the pressure
// in a counter that it raises by 10 up to 29 and writes back above 10 as air
// flow of counter - 10, so air flow goes up to 19.
const uint8_t INTENSITY_MAX = 10;
const uint8_t AIR_FLOW_INTENSITY_MAX = 19;
const uint8_t PORTION_SIZE_MIN = 2;
// The portion size may run one past twice the milling table, since millingStepsInUse halves it and
// caps it at the table.
const uint8_t PORTION_SIZE_MAX = 2 * WorkSettings::MILLING_STEPS + 1;
// The highest number of extra emulsion cycles accepted from a file.
const uint8_t EXTRA_CYCLES_MAX = 7;

bool pressureWithinLimits(uint8_t type, uint8_t intensity)
{
    // Type 127 gets the air-flow limit. Otherwise only types 0, 15 and 112 are accepted, with the
    // plain intensity limit.
    if (type == 127)
        return intensity <= AIR_FLOW_INTENSITY_MAX;
    return (type == 0 || type == 15 || type == 112) && intensity <= INTENSITY_MAX;
}

bool speedsWithinLimits(uint8_t cut, uint8_t immersion)
{
    return cut <= CUT_SPEED_MAX && immersion <= IMMERSION_SPEED_MAX;
}
} // namespace

bool WorkSettings::withinLimits() const
{
    // Checks a record read from a file before it replaces the one held here. Every step of both
    // tables is checked, whether it is on or off.
    if (_portionDimension < PORTION_SIZE_MIN || _portionDimension > PORTION_SIZE_MAX)
        return false;
    // The working mode must be either 0 or STEP_OFF.
    if (_emulsionWorkingMode != 0 && _emulsionWorkingMode != STEP_OFF)
        return false;
    if (!pressureWithinLimits(_millingPressionType, _millingPressionIntensity) || extraEmulsionStep > EXTRA_CYCLES_MAX)
        return false;
    for (const _millingStep &s : _millingSteps)
        if (!speedsWithinLimits(s.CutSpeed, s.ImmersionSpeed))
            return false;
    for (const _emulsionStep &s : _emulsionSteps)
        if (s.Pause > STEP_OFF || !speedsWithinLimits(s.CutSpeed, s.ImmersionSpeed)
            || !pressureWithinLimits(s.PressionType, s.PressionIntensity))
            return false;
    return true;
}

bool WorkSettings::writeRecordFile(const QString &file)
{
    // Rework cycles are folded into the saved settings first, because the file form has no field
    // for them.
    foldRework();
    return writeFileReplacing(file, toFileBytes());
}

void WorkSettings::foldRework()
{
    // Nothing to fold when no rework cycle was asked for.
    if (reworkAddStep == 0)
        return;
    // When extra cycles are in use, the rework cycles are added to them, and setExtraEmulsionStep
    // clamps the sum to cycleLimit.
    if (extraEmulsionStep != 0) {
        setExtraEmulsionStep(uint8_t(qMin(extraEmulsionStep + reworkAddStep, 255)));
        return;
    }
    const int enabled = getEnabledEmulsionSteps();
    if (enabled >= EMULSION_STEPS)
        return;
    // Otherwise each rework cycle turns on the next pair of steps, odd then even, starting after
    // the last full pair: 2 or 3 enabled steps both start at step 3. i stops at 5, so the last
    // pair is steps 5 and 6. With copySpeeds false the steps take only the pause of the step
    // before and keep their own speeds.
    for (int i = 2 * (enabled / 2) + 1; i <= 5 && reworkAddStep > 0; i += 2) {
        enableEmulsionStepsSimple(uint8_t(i), false);
        enableEmulsionStepsSimple(uint8_t(i + 1), false);
        // Each pair turned on spends one rework cycle; any cycles left over stay in reworkAddStep.
        --reworkAddStep;
    }
}

bool WorkSettings::Save(QString user)
{
    // A record with no path is a fixed record and has no index; a path with no index is refused
    // below.
    RecipeElementList *index = indexOf(path);
    // A factory recipe's name belongs to its factory file: no user record is
    // written under it, and the record stays as it is.
    if (index && index->isDefault(filename)) {
        qDebug() << "WorkSettings: nome di una ricetta di fabbrica, non salvato:" << filename;
        showSaveError(QObject::tr("Recipe Saving Error."));
        return false;
    }
    // The record is saved as a user recipe, so recordFilePath gives the ".seq" name.
    defaultRecipe = false;
    if (!path.isEmpty() && !index) {
        qDebug() << "WorkSettings: tipo ricetta sconosciuto" << path << "- nessun file scritto";
        return false;
    }
    // When there is an index, its lock is held until Save returns, so the id, the record file and
    // the index save form one step for other holders of that lock.
    std::unique_lock<std::recursive_mutex> hold;
    bool created = false;
    if (index) {
        hold = std::unique_lock<std::recursive_mutex>(index->lock());
        // Taken before generateId, so that a failed index save can tell a new recipe from a
        // changed one.
        created = !index->contains(filename);
        const QString id = index->generateId(filename, false, user);
        // An empty id from the index refuses the save; otherwise the record takes the id the index
        // gives it.
        if (id.isEmpty()) {
            showSaveError(QObject::tr("Recipe Saving Error."));
            return false;
        }
        filename = id;
    }
    const QString file = recordFilePath();
    QByteArray old;
    // The old file bytes are kept so that putFileBack can restore them if the index cannot be
    // saved.
    const bool hadFile = !file.isEmpty() && readWholeFile(file, &old);
    if (file.isEmpty() || !writeRecordFile(file)) {
        qDebug() << "WorkSettings: salvataggio fallito" << (file.isEmpty() ? filename : file);
        if (index)
            index->dropUnsaved();
        showSaveError(QObject::tr("Recipe Saving Error."));
        return false;
    }
    if (index && !index->Save()) {
        // The index stays as its file holds it: the record goes back to what
        // it was, or goes with a new recipe.
        putFileBack(file, hadFile && !created, old);
        return false;
    }
    return true;
}

bool WorkSettings::Save(const char *user)
{
    // A null user is taken as empty, and the bytes are read as Latin-1.
    return Save(QString::fromLatin1(user ? user : ""));
}

bool WorkSettings::Save(std::string user)
{
    return Save(QString::fromLatin1(user.c_str()));
}

bool WorkSettings::Update(QString name, QString user)
{
    // Unlike Save, Update keeps the current filename and, when there is an index, asks it to
    // accept the new name for that code before doing anything else.
    defaultRecipe = false;
    RecipeElementList *index = indexOf(path);
    if (!path.isEmpty() && !index)
        return false;
    std::unique_lock<std::recursive_mutex> hold;
    if (index) {
        hold = std::unique_lock<std::recursive_mutex>(index->lock());
        // The index must take the change before the file is touched.
        if (!index->acceptsUpdate(name, getRecipeCode())) {
            qDebug() << "WorkSettings: aggiornamento rifiutato dall'indice" << filename << name;
            return false;
        }
    }
    const QString file = recordFilePath();
    QByteArray old;
    const bool hadFile = !file.isEmpty() && readWholeFile(file, &old);
    if (file.isEmpty() || !writeRecordFile(file)) {
        qDebug() << "WorkSettings: aggiornamento fallito" << (file.isEmpty() ? filename : file);
        showSaveError(QObject::tr("Recipe Saving Error."));
        return false;
    }
    if (index) {
        // The index takes the name and user only after the file is written. A failed index save
        // puts the old bytes back through putFileBack.
        index->updateElement(name, user, getRecipeCode());
        if (!index->Save()) {
            putFileBack(file, hadFile, old);
            return false;
        }
    }
    return true;
}

bool WorkSettings::Update(const char *name, const char *user)
{
    // Null arguments are taken as empty, and the bytes are read as Latin-1.
    return Update(QString::fromLatin1(name ? name : ""), QString::fromLatin1(user ? user : ""));
}

bool WorkSettings::Update(std::string name, std::string user)
{
    return Update(QString::fromLatin1(name.c_str()), QString::fromLatin1(user.c_str()));
}

bool WorkSettings::SaveExtention(QString user)
{
    defaultRecipe = false;
    RecipeElementList *index = indexOf(path);
    std::unique_lock<std::recursive_mutex> hold;
    if (index)
        hold = std::unique_lock<std::recursive_mutex>(index->lock());
    const QString file = ingredientFilePath();
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_6);
    // The lists are written as one stream of two string lists, the form that readIngredientLists
    // reads back.
    out << ingredientList << qtyList;
    QByteArray old;
    // Only a regular file counts as present. A file that is there but cannot be read, or whose
    // bytes are not two lists, is handled below as damaged.
    const bool present = !file.isEmpty() && isRegularStoreFile(file);
    const bool hadFile = present && readWholeFile(file, &old);
    if (present && (!hadFile || !readIngredientLists(old, nullptr, nullptr))) {
        // The list the change was made on is not what the file holds: the file
        // goes aside whole (a copy kept, then the file removed; where no copy
        // can be made, the file itself moved aside), so the next change starts
        // a new list, and the change is refused.
        qDebug() << "WorkSettings: file ingredienti illeggibile, modifica rifiutata:" << file;
        if (!keepDamagedStore(file).isEmpty())
            QFile::remove(targetPath(file));
        showSaveError(QObject::tr("Recipe Dettails Saving Error."));
        return false;
    }
    if (file.isEmpty() || !writeFileReplacing(file, bytes)) {
        qDebug() << "WorkSettings: salvataggio ingredienti fallito" << (file.isEmpty() ? filename : file);
        showSaveError(QObject::tr("Recipe Dettails Saving Error."));
        return false;
    }
    if (index) {
        // The index entry is updated under the recipe's current name and the given user.
        index->updateElement(getRecipeName(), user, getRecipeCode());
        if (!index->Save()) {
            putFileBack(file, hadFile, old);
            return false;
        }
    }
    return true;
}

bool WorkSettings::Load(QString)
{
    // The argument is not used; the record is found through path and filename.
    const QString file = recordFilePath();
    if (file.isEmpty()) {
        qDebug() << "WorkSettings: nome ricetta non valido" << filename;
        return false;
    }
    setAsideNonRegularStore(file);
    QFile f;
    if (!openStoreFile(f, file)) {
        // For a fixed record whose file cannot be opened, rebuildPreset is run on this record; a
        // user recipe simply fails to load.
        if (path.isEmpty())
            rebuildPreset(this);
        return false;
    }
    // One byte past FILE_SIZE is read, so a file longer than the full form shows up as a wrong
    // size in fromFileBytes.
    const QByteArray bytes = f.read(FILE_SIZE + 1);
    f.close();
    if (!fromFileBytes(bytes)) {
        // A factory record is kept aside and built again, as when its file is
        // missing; a user recipe stays as it was and fails to load.
        if (!path.isEmpty()) {
            qDebug() << "WorkSettings: file ricetta danneggiato, record invariato:" << file;
            return false;
        }
        // An empty read has nothing to keep aside.
        if (!bytes.isEmpty())
            keepDamagedStore(file);
        rebuildPreset(this);
        return false;
    }

    // The lists are cleared first, so a missing or damaged ingredient file loads as no ingredients
    // while the record still counts as loaded.
    ingredientList.clear();
    qtyList.clear();
    QByteArray ingredients;
    if (readStoreFile(ingredientFilePath(), &ingredients) && !ingredientsFromBytes(ingredients))
        qDebug() << "WorkSettings: file ingredienti danneggiato, ignorato:" << ingredientFilePath();
    return true;
}

namespace
{
// A list of strings in its stream form. The count is tested against the bytes
// left (each string takes at least four), so a damaged count cannot make the
// reader reserve room for billions of entries.
bool readStringList(QDataStream &in, QList<QString> *out)
{
    quint32 n = 0;
    in >> n;
    if (in.status() != QDataStream::Ok || n > quint64(in.device()->bytesAvailable()) / 4)
        return false;
    for (quint32 i = 0; i < n; ++i) {
        QString s;
        in >> s;
        if (in.status() != QDataStream::Ok)
            return false;
        out->append(s);
    }
    return true;
}

bool readIngredientLists(const QByteArray &bytes, QList<QString> *namesOut, QList<QString> *quantitiesOut)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_5_6);
    QList<QString> names, quantities;
    // Both lists must read, and the stream must end right after them; trailing bytes make the form
    // unreadable.
    if (!readStringList(in, &names) || !readStringList(in, &quantities) || !in.atEnd())
        return false;
    // Null outputs let a caller only test the form, as SaveExtention does.
    if (namesOut)
        *namesOut = names;
    if (quantitiesOut)
        *quantitiesOut = quantities;
    return true;
}
} // namespace

bool WorkSettings::ingredientsFromBytes(const QByteArray &bytes)
{
    QList<QString> names, quantities;
    if (!readIngredientLists(bytes, &names, &quantities))
        return false;
    // Longer lists are cut to MAX_INGREDIENTS and logged, not refused.
    if (names.size() > MAX_INGREDIENTS || quantities.size() > MAX_INGREDIENTS)
        qDebug() << "WorkSettings: troppi ingredienti, tenuti i primi" << MAX_INGREDIENTS;
    names = names.mid(0, MAX_INGREDIENTS);
    quantities = quantities.mid(0, MAX_INGREDIENTS);
    // The shorter list is padded with empty strings so that each name has a quantity: 3 names and
    // 1 quantity give quantities {q, "", ""}.
    while (quantities.size() < names.size())
        quantities.append(QString());
    while (names.size() < quantities.size())
        names.append(QString());
    ingredientList = names;
    qtyList = quantities;
    return true;
}

bool WorkSettings::Delete(QString user)
{
    const QString file = recordFilePath();
    // A record with no file has nothing to delete.
    if (file.isEmpty() || !QFile::exists(targetPath(file)))
        return false;
    // The index first: a recipe it does not take out, or cannot save taken
    // out, keeps its files.
    RecipeElementList *index = indexOf(path);
    if (index) {
        std::lock_guard<std::recursive_mutex> hold(index->lock());
        // A default recipe is removed through the index's default list and saved with SaveDefault;
        // a user recipe goes through removeElement and Save.
        const bool removed = defaultRecipe ? index->removeElementDefault(getRecipeCode(), user)
                                           : index->removeElement(getRecipeCode(), user);
        if (!removed) {
            qDebug() << "WorkSettings: cancellazione rifiutata dall'indice" << filename;
            return false;
        }
        if (!(defaultRecipe ? index->SaveDefault() : index->Save()))
            return false;
    }
    // The ingredient file is removed first, and its result is not checked, so a missing ingredient
    // file does not stop the delete. The return value is that of removing the record file.
    QFile::remove(targetPath(ingredientFilePath()));
    return QFile::remove(targetPath(file));
}

bool WorkSettings::Delete(const char *user)
{
    return Delete(QString::fromLatin1(user ? user : ""));
}

bool WorkSettings::Delete(std::string user)
{
    return Delete(QString::fromLatin1(user.c_str()));
}

// ---- controller payloads ----

std::vector<unsigned char> WorkSettings::getMillingCmdByte() const
{
    std::vector<unsigned char> out;
    // The portion count, then the cut and immersion speed of each milling step in use: with four
    // steps in use that makes 1 + 2·4 = 9 bytes.
    out.push_back(_portionNumber);
    for (int k = 0; k < millingStepsInUse(); ++k) {
        out.push_back(_millingSteps[k].CutSpeed);
        out.push_back(_millingSteps[k].ImmersionSpeed);
    }
    return out;
}

std::vector<unsigned char> WorkSettings::getEmulsionCmdByte() const
{
    std::vector<unsigned char> out;
    out.push_back(_emulsionWorkingMode);
    // Every step but the last is sent as five bytes: pause, cut, immersion, pressure type,
    // intensity. The last step is always sent as an off step with zeros.
    for (int i = 0; i < EMULSION_STEPS - 1; ++i) {
        const _emulsionStep &s = _emulsionSteps[i];
        out.push_back(s.Pause);
        out.push_back(s.CutSpeed);
        out.push_back(s.ImmersionSpeed);
        // In working mode 0, an off first step carries the milling pressure instead of its own.
        if (i == 0 && _emulsionWorkingMode == 0 && s.Pause == STEP_OFF) {
            out.push_back(_millingPressionType);
            out.push_back(_millingPressionIntensity);
        } else {
            out.push_back(s.PressionType);
            out.push_back(s.PressionIntensity);
        }
    }
    for (unsigned char b : {STEP_OFF, uint8_t(0), uint8_t(0), uint8_t(0), uint8_t(0)})
        out.push_back(b);
    return out;
}

std::vector<unsigned char> WorkSettings::getEmulsionRepetionCmdByte() const
{
    // The working mode comes from actual when one is attached; the cycle counts come from this
    // record.
    const WorkSettings *a = actual ? actual.get() : this;
    const int cycles = extraEmulsionStep + getEnabledEmulsionSteps() / 2;
    // Mode 0 repeats every cycle, and any other mode one fewer, floored at 0. Example: 1 extra
    // cycle and 4 enabled steps give 3 cycles, so 3 repetitions in mode 0 and 2 otherwise.
    int repetitions = a->_emulsionWorkingMode == 0 ? cycles : cycles - 1;
    if (repetitions < 0)
        repetitions = 0;
    // Masked to seven bits, so the byte stays below 0x80.
    return {static_cast<unsigned char>(repetitions & 0x7F)};
}

// ---- remote byte form ----

namespace
{
void append(std::vector<unsigned char> *out, const std::vector<unsigned char> &part)
{
    out->insert(out->end(), part.begin(), part.end());
}

// Size of the guest form after its name.
const unsigned int GUEST_FIXED = 65;
// Offset, after the name, of the first byte that reaches the controller
// (portion size); from there to the end of the form every byte is one.
const unsigned int GUEST_FIRST_CONTROLLER_BYTE = 6;
} // namespace

std::vector<unsigned char> WorkSettings::toByte() const
{
    // Layout: code, type, name, stock quantity, reference glass and update, then the settings
    // fields in the order toFileBytes writes them, and the ingredient count last.
    std::vector<unsigned char> out = toByteArray((unsigned int)getRecipeCode());
    out.push_back(getRecipeType());
    append(&out, toByteArray(getRecipeName().toStdString()));
    append(&out, toByteArray(int(minStockQty)));
    out.push_back(referenceGlass);
    append(&out, toByteArray((unsigned int)getUpdate()));
    out.push_back(_portionDimension);
    out.push_back(_millingPressionType);
    out.push_back(_millingPressionIntensity);
    out.push_back(_emulsionWorkingMode);
    for (const auto &s : _millingSteps) {
        out.push_back(s.CutSpeed);
        out.push_back(s.ImmersionSpeed);
    }
    for (const auto &s : _emulsionSteps) {
        out.push_back(s.CutSpeed);
        out.push_back(s.ImmersionSpeed);
        out.push_back(s.PressionIntensity);
        out.push_back(s.PressionType);
        out.push_back(s.Pause);
    }
    out.push_back(extraEmulsionStep);
    out.push_back(getIngredientNumber());
    return out;
}

bool WorkSettings::fromByteAsGuest(std::vector<unsigned char> bytes, uint32_t *pos)
{
    unsigned int p = *pos;
    if (p >= bytes.size()) {
        qDebug() << "WorkSettings: ricetta remota vuota";
        return false;
    }
    // The name is a length byte followed by its bytes. The whole fixed part must fit after the
    // name before any field is read, so the reads below need no further checks.
    const unsigned int nameLength = bytes[p];
    const unsigned int rest = p + 1 + nameLength;
    // Refused unless the name and the GUEST_FIXED bytes after it all lie within the buffer; pos is
    // left as it was.
    if (size_t(rest) + GUEST_FIXED > bytes.size()) {
        qDebug() << "WorkSettings: ricetta remota incompleta," << bytes.size() - p << "byte";
        return false;
    }
    // Every byte from the portion size to the end must be below 0x80. The bytes before it (type,
    // stock quantity, glass) are not checked.
    for (unsigned int i = rest + GUEST_FIRST_CONTROLLER_BYTE; i < rest + GUEST_FIXED; ++i) {
        if (bytes[i] >= 0x80) {
            qDebug() << "WorkSettings: ricetta remota con un valore oltre 127, rifiutata";
            return false;
        }
    }
    // stringFromByteArray moves p past the name. The name is kept as displayName, which
    // getRecipeName prefers over the index.
    displayName = QString::fromStdString(stringFromByteArray(bytes, &p));
    setRecipeType(bytes[p++]);
    // The stock quantity arrives as four bytes, and only its low byte is kept.
    minStockQty = uint8_t(uint32FromByteArray(bytes, &p) & 0xFF);
    referenceGlass = bytes[p++];
    _portionDimension = bytes[p++];
    _millingPressionType = bytes[p++];
    _millingPressionIntensity = bytes[p++];
    _emulsionWorkingMode = bytes[p++];
    for (auto &s : _millingSteps) {
        s.CutSpeed = bytes[p++];
        s.ImmersionSpeed = bytes[p++];
    }
    for (auto &s : _emulsionSteps) {
        s.CutSpeed = bytes[p++];
        s.ImmersionSpeed = bytes[p++];
        s.PressionIntensity = bytes[p++];
        s.PressionType = bytes[p++];
        s.Pause = bytes[p++];
    }
    extraEmulsionStep = bytes[p++];
    *pos = p;
    return true;
}

// ---- job statistics ----

void WorkSettings::registerNewTemperature(uint8_t raw)
{
    // Raw values with the top bit set are skipped, so only 0 to 127 reach the conversion.
    if (raw & 0x80)
        return;
    const double v = convertTemperature(raw);
    // Each sample goes to machineLife's running maxima and then into this job's samples for
    // toString.
    machineLife->addMaxTemperature(v);
    qDebug() << "WorkSettings: temperatura" << v;
    temperature.add(v);
}

void WorkSettings::registerNewAbsobtion(uint8_t raw)
{
    // Skipping the top bit keeps the index into the conversion table within 0 to 127.
    if (raw & 0x80)
        return;
    const double v = absorptionConversionTable[raw];
    machineLife->addMaxAbsorption(v);
    qDebug() << "WorkSettings: assorbimento" << v;
    absorption.add(v);
}

// ---- time estimates ----

int WorkSettings::calculateMillingTime(int portions) const
{
    // Each milling step in use adds the time to travel 2 at its immersion speed. A speed of 0, or
    // an index past the table, adds nothing.
    double s = 0.0;
    for (int k = 0; k < millingStepsInUse(); ++k)
        s += travelTime(2.0, immersionSpeed(_millingSteps[k].ImmersionSpeed));
    // A given portion count wins; otherwise the record's own count is used, and 0 portions give 0
    // rather than the fixed 5.
    if (portions > 0)
        return int(5.0 + portions * s);
    if (_portionNumber == 0)
        return 0;
    return int(5.0 + _portionNumber * s);
}

int WorkSettings::calculateTotalWorkingTime(int portions) const
{
    const WorkSettings *a = actual ? actual.get() : this;
    // c counts emulsion passes, two for each cycle from getTotalEmulsionCicle.
    uint8_t c = uint8_t(2 * getTotalEmulsionCicle());
    const double fastest = immersionSpeedTable[8];
    // In any mode other than 0, steps 1 to 6 are timed over the glass size plus 29.
    if (a->_emulsionWorkingMode != 0) {
        double t = 0.0;
        const double travel = glassDimension + 29;
        qDebug() << "WorkSettings: dimensione bicchiere" << glassDimension;
        for (int j = 1; j <= 6; ++j) {
            // Once c passes have been timed, the remaining steps add nothing.
            if (c == 0)
                continue;
            const _emulsionStep &s = _emulsionSteps[j];
            if (s.Pause == STEP_OFF)
                return (j % 2) ? int(t) : int(t + travelTime(travel, fastest));
            // Pause / 10 is integer division: a pause of 25 adds 2.
            t += travelTime(travel, immersionSpeed(s.ImmersionSpeed)) + s.Pause / 10;
            --c;
            qDebug() << "WorkSettings: tempo parziale" << t;
        }
        return int(t);
    }
    // In mode 0, each of the c - 1 passes uses step 0's speed and pause, and the milling time is
    // added at the end.
    int n = int(c) - 1;
    double t = 0.0;
    const double travel =
        portions > 0 ? double(portions * _portionDimension + 29) : double(_portionDimension * a->_portionNumber + 29);
    const _emulsionStep &s0 = _emulsionSteps[0];
    while (n > 0) {
        // With step 0 off, one pass at the fastest speed replaces all the remaining passes.
        if (s0.Pause == STEP_OFF)
            return int(t + travelTime(travel, fastest)) + calculateMillingTime(portions);
        t += travelTime(travel, immersionSpeed(s0.ImmersionSpeed)) + s0.Pause / 10;
        --n;
    }
    return int(t) + calculateMillingTime(portions);
}

// ---- work report ----

std::string WorkSettings::toString() const
{
    // Builds a semicolon-separated report: a header row, one row per emulsion step beside the
    // milling step of the same index, then the sample summaries.
    std::string r;
    auto cell = [&r](long long v) { r += std::to_string(v) + ";"; };
    r += "\nNome Ricetta;Tempo Lavorazione;Stop Utente;Numero Porzioni;Dimensione Porzione;Tipo Pressione;"
         "Intensità Pressione;|;Fresatura;Affondamento;|;Pausa;Fresatura;Affondamento;Tipo Pressione;"
         "Intensità Pressione;\n";
    r += filename.toStdString() + ";";
    // Unsigned subtraction of the two clock values, giving the job's seconds.
    r += std::to_string(uint32_t(endWork - startWork)) + ";";
    cell(userStop ? 1 : 0);
    cell(_portionNumber);
    cell(_portionDimension);
    cell(_millingPressionType);
    cell(_millingPressionIntensity);
    for (int row = 0; row < EMULSION_STEPS; ++row) {
        if (row == 1) {
            // The second row shows milling steps done per portion unit: 30 steps at size 8 give
            // 3,750000, and size 0 gives 0.
            const double worked = _portionDimension ? double(numOfStepMilling) / _portionDimension : 0.0;
            r += "\n;;;" + decimalComma(worked) + ";;;;";
        } else if (row >= 2) {
            r += "\n;;;;;;;";
        }
        r += "|;";
        // The row one past the milling table leaves the milling cells empty. Rows past the portion
        // size show '-': size 8 shows rows 0 to 3, as millingStepsInUse does.
        if (row == MILLING_STEPS)
            r += ";;";
        else if (2 * row >= _portionDimension)
            r += "-;-;";
        else {
            cell(_millingSteps[row].CutSpeed);
            cell(_millingSteps[row].ImmersionSpeed);
        }
        r += "|;";
        const _emulsionStep &s = _emulsionSteps[row];
        // An off step prints dashes in all five of its cells.
        if (s.Pause == STEP_OFF) {
            r += "-;-;-;-;-;";
        } else {
            cell(s.Pause);
            cell(s.CutSpeed);
            cell(s.ImmersionSpeed);
            cell(s.PressionType);
            cell(s.PressionIntensity);
        }
    }
    // Min, mid and max of each job's samples, with their count, written with decimal commas.
    const JobSamples::Values t = temperature.values();
    const JobSamples::Values a = absorption.values();
    r += "\n;;Min;Medio;Max;Numero Campioni;\n";
    r += ";Temperature:;" + decimalComma(t.min) + ";" + decimalComma(t.mid) + ";" + decimalComma(t.max) + ";" +
         std::to_string(t.count) + ";\n";
    r += ";Assorbimento:;" + decimalComma(a.min) + ";" + decimalComma(a.mid) + ";" + decimalComma(a.max) + ";" +
         std::to_string(a.count) + ";\n\n";
    return r;
}
