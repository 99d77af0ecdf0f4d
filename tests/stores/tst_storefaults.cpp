// Every store and export meets a failing disk: the open, the first write, a
// short write, the fsync, the rename and the folder's fsync fail in turn, and the
// disk fills up. Each time the operation reports the failure, the store loads
// with its old content and no file under the root differs from before (no
// temporary file is left); where the store tells the operator, the message shows.

#include "errormanager.h"
#include "fakesync.h"
#include "faultyfiles.h"
#include "glasselement.h"
#include "glasselementslist.h"
#include "recipeelementlist.h"
#include "storedfiles.h"
#include "storeio.h"
#include "testroot.h"
#include "usersettings.h"
#include "utils.h"
#include "vars.h"
#include "workingtimer.h"
#include "worksettings.h"

#include <QApplication>
#include <QDirIterator>
#include <QLabel>
#include <QtTest>
#include <functional>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const char *const GLASS = "AB.123456";
const char *const WORK_LOG = "/mnt/usb-memory/recipe-work/recipe";

// One store: `save` makes version k of its content and returns what the
// operation reports; `load` reads it back with a fresh reader of the program.
struct Store {
    const char *name;
    std::function<bool(int)> save;
    std::function<QString()> load;
    const char *message; // what the operator is told on failure, if anything
    // Saves add to the end of the file in place, with no temporary file nor
    // rename (once the file is there).
    bool appends = false;
    // A file the save appends to beside its store (an error counted takes
    // its detail record), which a fault of the store's rename leaves appended.
    const char *appendsBeside = nullptr;
};

QString today()
{
    return localTimeText(time(nullptr), "%Y-%m-%d");
}

WorkSettings milling(const QString &file)
{
    WorkSettings r;
    r.path = "milling";
    r.filename = file;
    return r;
}

QList<Store> stores(const TestRoot &root)
{
    auto raw = [&root](const QString &machinePath) {
        return [&root, machinePath]() { return QString::fromUtf8(root.read(machinePath).toHex()); };
    };
    return {
        {"any file",
         [](int k) { return writeFileReplacing("/home/root/plain", QByteArray("content ") + char('0' + k)); },
         raw("/home/root/plain"), nullptr},
        {"user_settings",
         [](int k) {
             UserSettings u;
             u.load();
             u.setWifiKey(QString("key %1").arg(k));
             return u.save();
         },
         []() {
             UserSettings u;
             u.load();
             return u.getWifiKey();
         },
         nullptr},
        {"rete_setting",
         [](int k) {
             UserSettings u;
             u.setMainsHz(k == 1 ? "50" : "60"); // the two mains frequencies there are
             return u.set_rete_setting(u.getMainsHz(), u.getMainsVoltage());
         },
         []() {
             UserSettings u;
             u.read_rete_setting();
             return u.getMainsHz();
         },
         nullptr},
        {"wifi.conf",
         [](int k) {
             UserSettings u;
             return u.createWifiConfig(QString("net %1").arg(k), "secret key", 2);
         },
         raw("/home/root/wifi.conf"), nullptr},
        {"reminder",
         [](int k) {
             return write_warning_reminder({uint8_t(k), 3, 124, 8, 0}, WRNG_FILTRO);
         },
         raw("/home/root/reminder"), nullptr},
        {"info", [](int k) { return saveSerialNumber("SN" + std::to_string(k)); },
         []() { return QString::fromStdString(loadSerialNumber()); }, nullptr},
        {"error",
         [](int) {
             ErrorManager e;
             e.buildErrorTable();
             e.setErrorCode(5);
             return e.saveData();
         },
         []() {
             ErrorManager e;
             e.buildErrorTable();
             QStringList counts;
             for (unsigned n : e.getErrorOccunrnce())
                 counts << QString::number(n);
             return counts.join(',');
         },
         nullptr, false, "/home/root/error_details"},
        {"error_details",
         [](int k) {
             ErrorManager e;
             e.buildErrorTable();
             return e.saveSigleError(1700000000ULL + k, 3);
         },
         []() {
             ErrorManager e;
             e.buildErrorTable();
             e.loadListError();
             return QString::number(e.detailCount());
         },
         nullptr, true},
        {"working",
         [](int) {
             WorkingTimer w;
             w.load();
             w.increaseGlassClean();
             return w.save();
         },
         []() {
             WorkingTimer w;
             w.load();
             return QString::number(w.getTotalGlassClean());
         },
         nullptr},
        {"glass file",
         [](int k) {
             GlassElement g;
             g.setGlassCode(QString(GLASS));
             g.setDeadLineDate(quint32(1700000000 + k));
             return g.Save(QString("op"));
         },
         []() {
             GlassElement g;
             g.setGlassCode(QString(GLASS));
             return g.Load() ? QString::number(g.getDeadLineDate()) : QString("none");
         },
         "Recipe Saving Error."},
        {"glass.list",
         [](int k) {
             glassList->insertNewElement(QString("CD.%1").arg(100000 + k), "op");
             return glassList->Save();
         },
         []() {
             GlassElementsList l;
             l.Load();
             return QStringList(l.getGlassCodeList()).join(',');
         },
         "Recipe Saving Error."},
        {"recipe file",
         [](int k) {
             WorkSettings r = milling("10000");
             r.Load("");
             r.setPortionDimension(uint8_t(2 + 2 * k));
             return r.Update(QString("Pesto"), QString("op"));
         },
         []() {
             WorkSettings r = milling("10000");
             return r.Load("") ? QString::number(r.getPortionDimension()) : QString("none");
         },
         "Recipe Saving Error."},
        {"new recipe and recipes.list",
         [](int k) {
             WorkSettings r = milling(QString("Salsa %1").arg(k));
             return r.Save(QString("op"));
         },
         [&root]() {
             RecipeElementList l("milling");
             l.Load();
             return QStringList(l.getRecipesNameList()).join(',') + " | " +
                    QDir(root.path("/home/root/recipes/milling")).entryList(QDir::Files).join(',');
         },
         "Recipe Saving Error."},
        {"ingredient file",
         [](int k) {
             WorkSettings r = milling("10000");
             r.Load("");
             return r.addIngredient(QString("salt %1").arg(k), QString("%1 g").arg(k), "op");
         },
         []() {
             WorkSettings r = milling("10000");
             r.Load("");
             return QStringList(r.ingredientList).join(',') + " | " + QStringList(r.qtyList).join(',');
         },
         "Recipe Dettails Saving Error."},
        {"recipes.list",
         [](int k) {
             recipesMillingList->insertNewElement(QString("Name %1").arg(k), "op");
             return recipesMillingList->Save();
         },
         []() {
             RecipeElementList l("milling");
             l.Load();
             return QStringList(l.getRecipesNameList()).join(',');
         },
         "Recipe Saving Error."},
        {"preset file",
         [](int k) {
             WorkSettings p;
             p.filename = "milling_soft";
             p.setPortionDimension(uint8_t(2 + 2 * k));
             return p.Save(QString());
         },
         []() {
             WorkSettings p;
             p.filename = "milling_soft";
             return p.Load("") ? QString::number(p.getPortionDimension()) : QString("none");
         },
         nullptr},
        {"system state export",
         [](int k) {
             setSerialNumber("SN" + std::to_string(k));
             return machineLife->listInfoToCSV();
         },
         [&root]() { return QString::fromUtf8(root.read("/mnt/usb-memory/system_state_" + today() + ".csv")); },
         nullptr},
        {"error export",
         [](int k) {
             setSerialNumber("SN" + std::to_string(k));
             return errorSystem->listErrorToCSV();
         },
         [&root]() { return QString::fromUtf8(root.read("/mnt/usb-memory/error_details_" + today() + ".csv")); },
         nullptr},
        {"work log", [](int k) { return writeToTxtFile(WORK_LOG, ".csv", "job " + std::to_string(k), false); },
         [&root]() { return QString::fromUtf8(root.read(QString(WORK_LOG) + today() + ".csv")); }, nullptr},
    };
}

// The file of each store that holds one file of its own, by the store's name.
std::map<QString, QString> storePaths()
{
    return {
        {"any file", "/home/root/plain"},
        {"user_settings", "/home/root/user_settings"},
        {"rete_setting", "/home/root/rete_setting"},
        {"wifi.conf", "/home/root/wifi.conf"},
        {"reminder", "/home/root/reminder"},
        {"info", "/home/root/info"},
        {"error", "/home/root/error"},
        {"error_details", "/home/root/error_details"},
        {"working", "/home/root/working"},
        {"glass file", QString("/home/root/glasses/") + GLASS + ".cont"},
        {"glass.list", "/home/root/glasses/glass.list"},
        {"recipe file", "/home/root/recipes/milling/10000.seq"},
        {"ingredient file", "/mnt/mmc-memory/recipes/milling/10000.seq"},
        {"recipes.list", "/home/root/recipes/milling/recipes.list"},
        {"preset file", "/home/root/recipes/milling_soft_default.seq"},
    };
}

// The temporary file a store's save writes before its rename.
QString workPathOf(const QString &path)
{
    return path == "/home/root/reminder" ? QString("/home/root/reminder_rd") : path + ".tmp";
}

// The entries kept aside beside a file ("<name>.damaged-*"), by name.
QFileInfoList keptBeside(const QString &path)
{
    const QFileInfo file(path);
    return file.absoluteDir().entryInfoList({file.fileName() + ".damaged-*"},
                                           QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                                           QDir::Name);
}

// Type and permission bits of whatever stands at a path (the link itself for a link); 0 for nothing.
mode_t modeAt(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : mode_t(0);
}

// The first bytes of a file.
QByteArray head(const QString &path, int size)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(size) : QByteArray();
}

// Every file under the root with its content.
QMap<QString, QByteArray> filesUnder(const QString &dir)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        files.insert(path.mid(dir.size()), f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?"));
    }
    return files;
}

// The texts of the visible error messages; the messages are closed.
QStringList takeMessages()
{
    QStringList texts;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->inherits("ErrorMessage"))
            continue;
        if (w->isVisible())
            for (QLabel *l : w->findChildren<QLabel *>())
                texts << l->text();
        delete w;
    }
    return texts;
}

// One row for each store with a machine path and each variant: the store's
// index, its path and the variant.
void addStoreCaseRows(const QStringList &variants)
{
    QTest::addColumn<int>("store");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("variant");
    const std::map<QString, QString> paths = storePaths();
    TestRoot names;
    const QList<Store> all = stores(names);
    for (int i = 0; i < all.size(); ++i) {
        const auto path = paths.find(all[i].name);
        if (path == paths.end())
            continue;
        for (const QString &v : variants)
            QTest::addRow("%s, %s", all[i].name, qPrintable(v)) << i << path->second << v;
    }
}

// A store as a start of the program leaves it: what it holds, as a text, a
// change k with its save, and a save of what it read, unchanged.
struct StoreAtStart {
    std::function<QString()> holds;
    std::function<bool(int)> save;
    std::function<bool()> saveAsRead;
};

StoreAtStart startStore(const QString &kind)
{
    if (kind == "recipes.list") {
        auto index = std::make_shared<RecipeElementList>("milling");
        index->Load();
        return {[index] {
                    QStringList names = index->getRecipesNameList();
                    names.sort();
                    return names.join(',') + " | beta " + index->getId(QString("beta"));
                },
                [index](int k) {
                    index->insertNewElement(QString("gamma %1").arg(k), "op");
                    return index->Save();
                },
                [index] { return index->Save(); }};
    }
    if (kind == "error") {
        auto errors = std::make_shared<ErrorManager>();
        errors->buildErrorTable();
        return {[errors] {
                    QStringList counts;
                    for (unsigned n : errors->getErrorOccunrnce())
                        counts << QString::number(n);
                    return counts.join(',') + (errors->isFatalError() ? " fatal" : "");
                },
                [errors](int) {
                    errors->setErrorBit(false);
                    errors->setErrorCode(5);
                    return errors->saveData();
                },
                [errors] { return errors->saveData(); }};
    }
    auto settings = std::make_shared<UserSettings>();
    settings->load();
    return {[settings] {
                return QString("%1 %2 %3 %4")
                    .arg(settings->isFileFound() ? "found" : "first start", settings->getLanguage(),
                         settings->getWifiEssid(), settings->getWifiKey());
            },
            [settings](int k) {
                settings->setWifiKey(QString("key %1").arg(k));
                return settings->save();
            },
            [settings] { return settings->save(); }};
}

// Writes a store of its ordinary size through the program itself and returns
// its bytes: a milling index of 53 recipes, "alpha" and "beta" among them; the
// error counters with codes 1 and 3 counted; preferences of all four groups.
QByteArray writeIntactStore(const TestRoot &root, const QString &kind, const QString &path)
{
    if (kind == "recipes.list") {
        RecipeElementList index("milling");
        index.Load();
        index.insertNewElement("alpha", "ana");
        index.insertNewElement("beta", "bea");
        for (int i = 1; i <= 50; ++i)
            index.insertNewElement(QString("recipe %1").arg(i), "op");
        index.Save();
    } else if (kind == "error") {
        ErrorManager errors;
        errors.buildErrorTable();
        errors.setErrorCode(1);
        errors.setErrorCode(3);
    } else {
        UserSettings settings;
        settings.load();
        settings.setLanguage("spagnolo_es");
        settings.setWifiEssid("Net");
        settings.setWifiAutentication(2);
        settings.setWifiKey("secret key");
        settings.save();
    }
    return root.read(path);
}

// The store in one of its forms, made from the intact one.
QByteArray storeForm(const QString &form, const QByteArray &intact)
{
    if (form == "an entry dropped" || form == "counter behind") {
        RecipeElementList::Half half;
        if (!RecipeElementList::halfFromBytes(intact, false, &half))
            return QByteArray();
        if (form == "an entry dropped")
            half.recipeNameList["beta"] ^= 0x2000; // one bit of beta's id flipped: 10002 -> 1810
        else
            half.lastCode = 10001;
        return RecipeElementList::halfToBytes(half);
    }
    if (form == "cut inside its last map")
        return intact.left(intact.size() - 3);
    if (form == "cut inside its counter")
        return intact.left(2);
    if (form == "cut inside a code")
        return intact.left(1 + 6 * 10 + 3);
    if (form == "all 0xFF")
        return QByteArray(intact.size(), '\xFF');
    if (form == "cut inside its last group")
        return intact.left(intact.size() - 2);
    if (form == "cut inside its first group")
        return intact.left(10);
    return intact;
}

// Whether two recipe indexes hold the same (the hash of authors has an order
// of its own, so equal indexes may differ in the order of their bytes).
bool sameIndex(const QByteArray &a, const QByteArray &b)
{
    RecipeElementList::Half x, y;
    return a.size() == b.size() && RecipeElementList::halfFromBytes(a, false, &x) &&
           RecipeElementList::halfFromBytes(b, false, &y) && x.lastCode == y.lastCode &&
           x.updateList == y.updateList && x.updateListReverse == y.updateListReverse &&
           x.userUpdateList == y.userUpdateList && x.recipeNameList == y.recipeNameList &&
           x.recipeNameListReverse == y.recipeNameListReverse && x.deleteList == y.deleteList &&
           x.deleteListReverse == y.deleteListReverse;
}

} // namespace

class TestStoreFaults : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void faultKeepsTheOldStore_data();
    void faultKeepsTheOldStore();
    void failedIndexTakesBackTheNewRecipe();
    void failedIndexTakesBackTheNewGlass();
    void notAFileInPlaceGoesAside_data();
    void notAFileInPlaceGoesAside();
    void takenTemporaryPathIsCleared_data();
    void takenTemporaryPathIsCleared();
    void unreadableStoreIsKeptBeforeItsSave_data();
    void unreadableStoreIsKeptBeforeItsSave();
    void storeInUseStaysWhereNoCopyCanBeKept_data();
    void storeInUseStaysWhereNoCopyCanBeKept();

private:
    TestRoot *root = nullptr;
    FakeSync *sync = nullptr;
    // The process-wide stores, put back after each test.
    WorkingTimer *programLife = nullptr;
    ErrorManager *programErrors = nullptr;
};

void TestStoreFaults::init()
{
    root = new TestRoot;
    for (const char *dir : {"/home/root/recipes/milling", "/home/root/glasses", "/mnt/usb-memory/recipe-work",
                            "/mnt/mmc-memory/recipes/milling"})
        root->mkdir(dir);
    sync = new FakeSync;
    usbMount = true;
    mmcMount = true;
    costructorEnable = false;
    glassList = new GlassElementsList;
    recipesMillingList = new RecipeElementList("milling");
    programLife = machineLife;
    programErrors = errorSystem;
    machineLife = new WorkingTimer;
    machineLife->load();
    errorSystem = new ErrorManager;
    errorSystem->buildErrorTable();
    // The recipe the record rows change.
    WorkSettings pesto = milling("Pesto");
    QVERIFY(pesto.Save(QString("op")));
    QCOMPARE(pesto.filename, QString("10000"));
}

void TestStoreFaults::cleanup()
{
    takeMessages();
    delete errorSystem;
    errorSystem = programErrors;
    delete machineLife;
    machineLife = programLife;
    delete recipesMillingList;
    recipesMillingList = nullptr;
    delete glassList;
    glassList = nullptr;
    delete sync;
    delete root;
    usbMount = false;
    mmcMount = false;
}

void TestStoreFaults::faultKeepsTheOldStore_data()
{
    QTest::addColumn<int>("store");
    QTest::addColumn<int>("fault");
    TestRoot names;
    const QList<Store> all = stores(names);
    for (int s = 0; s < all.size(); ++s)
        for (FaultyFiles::Fault f : FaultyFiles::all())
            if (!all[s].appends || (f != FaultyFiles::Rename && f != FaultyFiles::FolderSync))
                QTest::addRow("%s, %s", all[s].name, FaultyFiles::name(f)) << s << int(f);
}

void TestStoreFaults::faultKeepsTheOldStore()
{
    QFETCH(int, store);
    QFETCH(int, fault);
    const Store s = stores(*root)[store];

    QVERIFY(s.save(1));
    const QString old = s.load();
    QMap<QString, QByteArray> before = filesUnder(root->root());
    takeMessages();

    bool reported = true;
    {
        FaultyFiles faults{FaultyFiles::Fault(fault)};
        reported = s.save(2);
        QVERIFY2(faults.failures() > 0, "the fault never came");
    }
    QVERIFY2(!reported, "a failed save reported success");
    QCOMPARE(s.load(), old);
    QMap<QString, QByteArray> after = filesUnder(root->root());
    if (s.appendsBeside) {
        QVERIFY(after.value(s.appendsBeside).startsWith(before.value(s.appendsBeside)));
        after.remove(s.appendsBeside);
        before.remove(s.appendsBeside);
    }
    QCOMPARE(after, before);
    if (s.message)
        QVERIFY(takeMessages().contains(s.message));

    // With the disk well again the store takes a new content.
    QVERIFY(s.save(3));
    QVERIFY(s.load() != old);
}

// The record file of a new recipe is written, then its index cannot be: the
// recipe is taken back whole, file and index entry.
void TestStoreFaults::failedIndexTakesBackTheNewRecipe()
{
    const QStringList files = QDir(root->path("/home/root/recipes/milling")).entryList(QDir::Files);
    WorkSettings r = milling("Ragu");
    {
        FaultyFiles faults(FaultyFiles::Rename, 1); // the record's rename goes through
        QVERIFY(!r.Save(QString("op")));
        QCOMPARE(faults.failures(), 1);
    }
    QVERIFY(!recipesMillingList->contains(QString("Ragu")));
    QCOMPARE(QDir(root->path("/home/root/recipes/milling")).entryList(QDir::Files), files);
    RecipeElementList l("milling");
    QVERIFY(l.Load());
    QVERIFY(!l.contains(QString("Ragu")));
}

void TestStoreFaults::failedIndexTakesBackTheNewGlass()
{
    GlassElement g;
    QVERIFY(g.setGlassCode(QString(GLASS)));
    {
        FaultyFiles faults(FaultyFiles::Rename, 1);
        QVERIFY(!g.Save(QString("op")));
        QCOMPARE(faults.failures(), 1);
    }
    QVERIFY(takeMessages().contains("Recipe Saving Error."));
    QVERIFY(!root->exists(QString("/home/root/glasses/") + GLASS + ".cont"));
    GlassElementsList l;
    l.Load();
    QVERIFY(l.getGlassCodeList().isEmpty());
}

void TestStoreFaults::notAFileInPlaceGoesAside_data()
{
    addStoreCaseRows({"folder", "FIFO"});
}

// A folder or FIFO where a store belongs goes aside whole at the next save, and
// the store is written as a regular file: nothing is lost run after run.
void TestStoreFaults::notAFileInPlaceGoesAside()
{
    QFETCH(int, store);
    QFETCH(QString, path);
    QFETCH(QString, variant);
    const bool fifo = variant == "FIFO";
    const Store s = stores(*root)[store];
    QVERIFY(s.save(1));
    QVERIFY(QFile::remove(root->path(path)));
    if (fifo)
        QCOMPARE(mkfifo(QFile::encodeName(root->path(path)).constData(), 0644), 0);
    else
        QVERIFY(root->mkdir(path + "/inside"));
    takeMessages();

    QVERIFY2(s.save(2), "the save was refused");
    QVERIFY(QFileInfo(root->path(path)).isFile());
    if (s.message)
        QVERIFY(!takeMessages().contains(s.message));
    const QFileInfo file(root->path(path));
    const QFileInfoList kept = file.absoluteDir().entryInfoList(
        {file.fileName() + ".damaged-*"}, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    QCOMPARE(kept.size(), 1);
    if (fifo)
        QVERIFY(!kept.first().isDir() && !kept.first().isFile());
    else
        QVERIFY(QFileInfo(kept.first().filePath() + "/inside").isDir());
    // The next run reads what was saved, and saves again over it.
    const QString second = s.load();
    QVERIFY(!second.isEmpty());
    QVERIFY(s.save(3));
    QVERIFY(QFileInfo(root->path(path)).isFile());
    QCOMPARE(file.absoluteDir()
                 .entryList({file.fileName() + ".damaged-*"}, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                 .size(),
             1);
}

void TestStoreFaults::takenTemporaryPathIsCleared_data()
{
    // The variant: what stands at the temporary path.
    addStoreCaseRows({"nothing", "file left by a cut", "link to a file outside", "link to a folder outside",
                      "dangling link", "folder", "FIFO"});
}

// Whatever stands at a store's temporary path goes before the save, which
// makes its temporary file anew: nothing outside the root is written, renamed
// or changed in mode, the store is a regular file with the new content, and a
// folder there is kept aside whole.
void TestStoreFaults::takenTemporaryPathIsCleared()
{
    QFETCH(int, store);
    QFETCH(QString, path);
    QFETCH(QString, variant);
    const QString taken = variant;
    const Store s = stores(*root)[store];
    QVERIFY(s.save(1));
    const QString first = s.load();
    takeMessages();

    QTemporaryDir outside;
    const QString outsideFile = outside.filePath("precious");
    {
        QFile f(outsideFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not the panel's");
    }
    QVERIFY(QFile::setPermissions(outsideFile, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    const mode_t outsideMode = modeAt(outsideFile);
    const mode_t outsideFolderMode = modeAt(outside.path());
    const QString work = root->path(workPathOf(path));
    const QByteArray workName = QFile::encodeName(work);
    if (taken == "file left by a cut")
        QVERIFY(root->write(workPathOf(path), "half a sa"));
    else if (taken == "link to a file outside")
        QCOMPARE(::symlink(QFile::encodeName(outsideFile).constData(), workName.constData()), 0);
    else if (taken == "link to a folder outside")
        QCOMPARE(::symlink(QFile::encodeName(outside.path()).constData(), workName.constData()), 0);
    else if (taken == "dangling link")
        QCOMPARE(::symlink(QFile::encodeName(outside.filePath("none")).constData(), workName.constData()), 0);
    else if (taken == "folder")
        QVERIFY(root->mkdir(workPathOf(path) + "/inside"));
    else if (taken == "FIFO")
        QCOMPARE(mkfifo(workName.constData(), 0644), 0);

    QVERIFY2(s.save(2), "the save was refused");
    if (s.message)
        QVERIFY(!takeMessages().contains(s.message));
    QVERIFY(s.load() != first);
    QVERIFY(S_ISREG(modeAt(root->path(path))));
    // An append makes no temporary file: what stands there is not its concern.
    if (!s.appends)
        QCOMPARE(modeAt(work), mode_t(0));
    // Outside the root all is as it was, byte for byte and mode for mode.
    QFile f(outsideFile);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("not the panel's"));
    QCOMPARE(modeAt(outsideFile), outsideMode);
    QCOMPARE(modeAt(outside.path()), outsideFolderMode);
    QCOMPARE(QDir(outside.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{"precious"});
    // Nothing of the store is kept; a folder at the temporary path is, whole.
    QCOMPARE(keptBeside(root->path(path)).size(), 0);
    const QFileInfoList keptWork = keptBeside(work);
    QCOMPARE(keptWork.size(), taken == "folder" && !s.appends ? 1 : 0);
    if (taken == "folder" && !s.appends)
        QVERIFY(QFileInfo(keptWork.first().filePath() + "/inside").isDir());
}

void TestStoreFaults::unreadableStoreIsKeptBeforeItsSave_data()
{
    addStoreCaseRows({"intact", "unreadable", "oversized", "unreadable, no link"});
}

// A store that is there but cannot be read (the flash answers EIO), or is far
// larger than any it holds, is never read whole nor written over unread: a
// copy is kept aside before anything replaces it, and the store's path never
// stands empty. Where no copy can be made (no hard links, as on the card's
// file system, and the read error fails the copy too) the file itself is moved
// aside, and the next save writes the store anew. An index far larger than any
// is not replaced at all: it stays as it is and takes no save until it can be
// read (the ids it may hold are not known). An intact store is read and saved
// with nothing kept aside.
void TestStoreFaults::unreadableStoreIsKeptBeforeItsSave()
{
    QFETCH(int, store);
    QFETCH(QString, path);
    QFETCH(QString, variant);
    const QString fault = variant;
    const Store s = stores(*root)[store];
    const bool index = path.endsWith("/glass.list") || path.endsWith("/recipes.list");
    // the indexes the program loads at start
    auto startIndexes = [] {
        glassList->Load();
        recipesMillingList->Load();
    };
    QVERIFY(s.save(1));
    const QString first = s.load();
    const QString file = root->path(path);
    const QByteArray bytes = root->read(path);
    QVERIFY(!bytes.isEmpty());
    // 300 MB, its first bytes the store as saved (a sparse file: no disk taken).
    const qint64 oversized = 300LL * 1024 * 1024;
    if (fault == "oversized")
        QVERIFY(QFile::resize(file, oversized));
    struct stat before;
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &before), 0);
    takeMessages();

    {
        std::unique_ptr<FaultyFiles> failing;
        if (fault == "unreadable")
            failing.reset(new FaultyFiles(FaultyFiles::ReadOpen, 0, -1, path));
        else if (fault == "unreadable, no link")
            failing.reset(new FaultyFiles(FaultyFiles::NoLinkReadOpen, 0, -1, path));
        s.load();
        if (index)
            startIndexes();
        if (fault == "intact") {
            QCOMPARE(root->read(path), bytes);
            QCOMPARE(keptBeside(file).size(), 0);
        }
        // Whatever the save says, the store as it was is still there or kept.
        const bool saved = s.save(2);
        if (index && fault == "oversized")
            QVERIFY(!saved);
    }
    const QFileInfoList kept = keptBeside(file);
    if (index && fault == "oversized") {
        // the operator is told the save failed
        QVERIFY(takeMessages().contains(QString(s.message)));
        QCOMPARE(kept.size(), 0);
        QCOMPARE(QFileInfo(file).size(), oversized);
        QCOMPARE(head(file, bytes.size()), bytes);
        // readable again (its size as saved): it takes saves again
        QVERIFY(QFile::resize(file, bytes.size()));
        startIndexes();
    } else if (fault == "intact") {
        QCOMPARE(kept.size(), 0);
    } else {
        // The first copy is the store as it was (a disk that still cannot read
        // the file just saved has that kept as well).
        QVERIFY(!kept.isEmpty());
        struct stat copy;
        QCOMPARE(::stat(QFile::encodeName(kept.first().filePath()).constData(), &copy), 0);
        QCOMPARE(copy.st_ino, before.st_ino); // the very file, under a second name or moved
        QCOMPARE(qint64(copy.st_size), fault == "oversized" ? oversized : qint64(bytes.size()));
        QCOMPARE(head(kept.first().filePath(), bytes.size()), bytes);
    }
    // With the disk well again the store takes a new content and reads it back;
    // the copy kept stays.
    takeMessages();
    QVERIFY(s.save(3));
    QVERIFY(s.load() != first);
    QVERIFY(QFileInfo(file).size() < 64 * 1024);
    QCOMPARE(keptBeside(file).size(), kept.size());
}

void TestStoreFaults::storeInUseStaysWhereNoCopyCanBeKept_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("outcome"); // intact, stays (read and in use) or moved (not read)
    const struct {
        const char *kind;
        const char *path;
        const char *form;
        const char *outcome;
    } rows[] = {
        {"recipes.list", "/home/root/recipes/milling/recipes.list", "intact", "intact"},
        {"recipes.list", "/home/root/recipes/milling/recipes.list", "an entry dropped", "stays"},
        {"recipes.list", "/home/root/recipes/milling/recipes.list", "counter behind", "stays"},
        {"recipes.list", "/home/root/recipes/milling/recipes.list", "cut inside its last map", "stays"},
        {"recipes.list", "/home/root/recipes/milling/recipes.list", "cut inside its counter", "moved"},
        {"error", "/home/root/error", "intact", "intact"},
        {"error", "/home/root/error", "cut inside a code", "stays"},
        {"error", "/home/root/error", "all 0xFF", "moved"},
        {"user_settings", "/home/root/user_settings", "intact", "intact"},
        {"user_settings", "/home/root/user_settings", "cut inside its last group", "stays"},
        {"user_settings", "/home/root/user_settings", "cut inside its first group", "moved"},
    };
    for (const auto &r : rows)
        QTest::addRow("%s, %s", r.kind, r.form) << r.kind << r.path << r.form << r.outcome;
}

// A disk that takes neither a second name nor a copy (a full disk; the
// card's file system with a read error): a store the program read and goes
// on using stays at its path byte for byte, and every save that would write
// over it is refused and told as any failed save of the store is, so a start
// meanwhile reads what the first one read; once a copy can be kept, the next
// save keeps it and writes. A store not read at all is moved aside, and its
// save writes the store anew. An intact store is read and saved byte for
// byte, with nothing kept.
void TestStoreFaults::storeInUseStaysWhereNoCopyCanBeKept()
{
    QFETCH(QString, kind);
    QFETCH(QString, path);
    QFETCH(QString, form);
    QFETCH(QString, outcome);
    const char *message = kind == "recipes.list" ? "Recipe Saving Error." : nullptr;
    const QByteArray intact = writeIntactStore(*root, kind, path);
    const QByteArray stored = storeForm(form, intact);
    QVERIFY(!stored.isEmpty());
    QVERIFY(root->write(path, stored));
    const QList<QByteArray> none;
    takeMessages();

    StoreAtStart store;
    QString first;
    {
        FaultyFiles noCopy(FaultyFiles::NoKeep);
        store = startStore(kind);
        first = store.holds();
        if (outcome == "moved") {
            QVERIFY(!root->exists(path));
            QCOMPARE(keptCopies(*root, path), QList<QByteArray>{stored});
            QVERIFY(store.save(1));
            QVERIFY(root->exists(path));
        } else {
            QCOMPARE(root->read(path), stored);
            QCOMPARE(keptCopies(*root, path), none);
        }
        if (outcome == "intact") {
            QVERIFY(!first.contains("first start"));
            QVERIFY(first.contains("alpha") || !first.contains("recipe"));
            QVERIFY(store.saveAsRead());
            if (kind == "recipes.list")
                QVERIFY(sameIndex(root->read(path), stored));
            else
                QCOMPARE(root->read(path), stored);
            QCOMPARE(noCopy.failures(), 0);
        }
        if (outcome == "stays") {
            // What was read is in use: alpha's name, the counts of the whole
            // codes, the preferences of the whole groups.
            if (kind == "recipes.list")
                QVERIFY(first.contains("alpha"));
            else if (kind == "error")
                QVERIFY(first.startsWith("0,1,0,1,"));
            else
                QVERIFY(first.startsWith("found spagnolo_es Net"));
            for (int k = 1; k <= 2; ++k) {
                QVERIFY2(!store.save(k), "a save wrote over a store owed its copy");
                QCOMPARE(root->read(path), stored);
                QCOMPARE(keptCopies(*root, path), none);
                if (message)
                    QVERIFY(takeMessages().contains(message));
            }
            QVERIFY(noCopy.failures() > 0);
            // A start meanwhile reads what the first one read.
            QCOMPARE(startStore(kind).holds(), first);
            QCOMPARE(root->read(path), stored);
        }
        QVERIFY(!root->exists(path + ".tmp"));
    }
    if (message && outcome != "stays")
        QVERIFY(!takeMessages().contains(message));

    // Room for a copy again: the next save keeps the store as it was, then
    // writes; a start reads the new content and keeps nothing more.
    QVERIFY(store.save(3));
    if (message)
        QVERIFY(!takeMessages().contains(message));
    const QList<QByteArray> kept = outcome == "intact" ? none : QList<QByteArray>{stored};
    QCOMPARE(keptCopies(*root, path), kept);
    QVERIFY(root->read(path) != stored);
    const QString later = startStore(kind).holds();
    QVERIFY(later != first);
    QCOMPARE(keptCopies(*root, path), kept);
}

QTEST_MAIN(TestStoreFaults)
#include "tst_storefaults.moc"
