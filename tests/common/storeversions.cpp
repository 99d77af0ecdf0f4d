/*
 * Writes numbered versions of three stores through the program's own classes and reads them back
 * with its own readers, so a test can tell which version each file holds. save(K) and loaded()
 * share one encoding per kind: glass codes, milling step speeds plus the index user text, or the
 * cleaning count. save keeps state across calls in the shared milling recipe list and a static
 * counter object, so versions are saved in rising order within one process.
 */
#include "storeversions.h"

#include "glasselementslist.h"
#include "recipeelementlist.h"
#include "targetroot.h"
#include "vars.h"
#include "workingtimer.h"
#include "worksettings.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace
{
// The first save must get id 10000 for the new recipe; save checks this and loaded relies on it.
const char *const RECIPE_NAME = "Pesto";
const char *const RECIPE_ID = "10000";

bool exists(const QString &machinePath)
{
    return QFileInfo::exists(targetPath(machinePath));
}

QString glassIndexFile()
{
    return "/home/root/glasses/glass.list";
}

WorkSettings recipeRecord()
{
    WorkSettings r;
    r.path = "milling";
    r.filename = RECIPE_ID;
    return r;
}

// Version K in the speeds of the first three milling steps, each within the
// record's limits: cut speeds 0..19, immersion speeds 0..8 (180 values a step).
void putVersion(WorkSettings *r, int version)
{
    // Each step holds one base-180 digit of K, split as cut = digit % 20 and immersion = digit /
    // 20. For example, K = 437 gives step 0 the digit 77 (cut 17, immersion 3), step 1 the digit 2
    // (cut 2) and step 2 zero.
    for (uint8_t step = 0; step < 3; ++step, version /= 180)
        r->setMillingSteps(uint8_t(version % 20), uint8_t(version / 20 % 9), step);
}

int versionOf(const WorkSettings &r)
{
    int version = 0;
    // Rebuilds the digits from step 2 down: 437 comes back as (0 * 180 + 2) * 180 + 77.
    for (int step = 2; step >= 0; --step) {
        const MillingStep s = r.getMillingSteps(uint8_t(step));
        version = version * 180 + s.CutSpeed + 20 * s.ImmersionSpeed;
    }
    return version;
}
} // namespace

StoreVersions::StoreVersions(const QString &k) : kind(k) {}

QStringList StoreVersions::kinds()
{
    return {"glass-index", "recipe", "life-counters"};
}

bool StoreVersions::valid() const
{
    return kinds().contains(kind);
}

bool StoreVersions::save(int version)
{
    if (kind == "glass-index") {
        QDir().mkpath(targetPath(QString("/home/root/glasses")));
        GlassElementsList index;
        index.insertNewElement(QString("V.%1").arg(version), "op");
        for (int i = 0; i < version % 5; ++i)
            index.insertNewElement(QString("F%1.%2").arg(i).arg(version), "op");
        return index.Save();
    }
    if (kind == "recipe") {
        QDir().mkpath(targetPath(QString("/home/root/recipes/milling")));
        // Created and loaded once, then reused, so later saves find the recipe the first one made.
        if (!recipesMillingList) {
            recipesMillingList = new RecipeElementList("milling");
            recipesMillingList->Load();
        }
        const QString user = QString("v%1").arg(version);
        if (!recipesMillingList->contains(QString(RECIPE_NAME))) {
            WorkSettings r;
            r.path = "milling";
            r.filename = RECIPE_NAME;
            putVersion(&r, version);
            return r.Save(user) && r.filename == RECIPE_ID;
        }
        WorkSettings r = recipeRecord();
        r.Load("");
        putVersion(&r, version);
        return r.Update(QString(RECIPE_NAME), user);
    }
    if (kind == "life-counters") {
        static WorkingTimer *counters = nullptr;
        if (!counters) {
            counters = new WorkingTimer;
            counters->load();
        }
        // The count persists in the static object: version K succeeds only when exactly K - 1
        // cleanings are counted.
        if (counters->getTotalGlassClean() + 1 != uint64_t(version))
            return false;
        counters->increaseGlassClean();
        return true;
    }
    return false;
}

QList<int> StoreVersions::loaded() const
{
    if (kind == "glass-index") {
        if (!exists(glassIndexFile()))
            return {0};
        GlassElementsList index;
        index.Load();
        const QStringList codes = index.getGlassCodeList();
        const QRegularExpression mark("^V\\.(\\d+)$");
        int version = -1;
        for (const QString &c : codes) {
            const auto m = mark.match(c);
            if (m.hasMatch())
                version = m.captured(1).toInt();
        }
        // The last V mark wins. Version 7 must come with exactly F0.7 and F1.7, three codes in
        // all, and no mark leaves the version at -1.
        if (version < 1 || codes.size() != 1 + version % 5)
            return {-1};
        for (int i = 0; i < version % 5; ++i)
            if (!codes.contains(QString("F%1.%2").arg(i).arg(version)))
                return {-1};
        return {version};
    }
    if (kind == "recipe") {
        int record = 0;
        WorkSettings r = recipeRecord();
        if (exists(r.recordFilePath()))
            record = r.Load("") ? versionOf(r) : -1;
        int entry = 0;
        RecipeElementList index("milling");
        if (exists(index.userFilePath())) {
            entry = -1;
            // A failed load, another name at id 10000 or a user text without the v prefix leaves
            // the entry at -1.
            if (index.Load() && index.getRecipeName(QString(RECIPE_ID)) == RECIPE_NAME) {
                const QString user = index.getRecipeUser(10000u);
                if (user.startsWith('v'))
                    entry = user.mid(1).toInt();
            }
        }
        return {record, entry};
    }
    if (kind == "life-counters") {
        if (!exists("/home/root/working"))
            return {0};
        WorkingTimer counters;
        counters.load();
        const int version = int(counters.getTotalGlassClean());
        // A counters file with no cleanings holds no saved version, since the first save makes the
        // count 1.
        return {version > 0 ? version : -1};
    }
    return {};
}
