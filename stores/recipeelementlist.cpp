#include "recipeelementlist.h"

#include "saveerror.h"
#include "storeio.h"
#include "targetroot.h"
#include "utils.h"
#include "vars.h"

#include <QDataStream>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <ctime>
#include <unistd.h>

namespace
{
quint32 now()
{
    return quint32(storeNow());
}

QString codeText(quint32 code)
{
    return QString::number(code);
}

// A text id read back in base 10; anything else reads as 0.
quint32 codeFromText(const QString &text)
{
    bool ok = false;
    const quint32 v = text.toUInt(&ok, 10);
    return ok ? v : 0;
}
} // namespace

RecipeElementList::RecipeElementList(QString type) : workingType(type)
{
    user.lastCode = LAST_FACTORY_CODE;
    factory.lastCode = 0;
}

QString RecipeElementList::userFilePath() const
{
    return "/home/root/recipes/" + workingType + "/recipes.list";
}

QString RecipeElementList::defaultFilePath() const
{
    return "/home/root/recipes/" + workingType + "/recipes_default.list";
}

bool RecipeElementList::idHasFiles(quint32 code) const
{
    const QString id = codeText(code);
    for (const QString &folder : {QString("/home/root/recipes/"), QString("/mnt/mmc-memory/recipes/")})
        for (const char *ending : {".seq", ".default.seq"}) {
            const QFileInfo file(targetPath(folder + workingType + "/" + id + ending));
            if (file.exists() || file.isSymLink())
                return true;
        }
    return false;
}

bool RecipeElementList::insertInto(Half &half, bool factoryHalf, const QString &name, const QString &userText)
{
    if (isClosed(half)) {
        qDebug() << "RecipeElementList" << workingType << ": indice non letto, ricetta" << name << "rifiutata";
        return false;
    }
    const quint32 limit = factoryHalf ? LAST_FACTORY_CODE : 0xFFFFFFFFu;
    // An id whose record or ingredient file is there already (a leftover of a
    // lost index, or on a card that was written elsewhere) is passed over: a
    // new recipe never takes over another's files.
    while (half.lastCode < limit && idHasFiles(half.lastCode + 1))
        ++half.lastCode;
    if (half.lastCode >= limit) {
        qDebug() << "RecipeElementList" << workingType << ": nessun codice libero, ricetta" << name << "rifiutata";
        return false;
    }
    const quint32 t = now();
    const quint32 code = ++half.lastCode;
    half.updateList.insert(t, code);
    half.updateListReverse[code] = t;
    half.userUpdateList[code] = userText;
    half.recipeNameList[name] = code;
    recipeNameListTotal[name] = code;
    half.recipeNameListReverse[code] = name;
    return true;
}

bool RecipeElementList::insertNewElement(QString name, QString userText)
{
    std::lock_guard<std::recursive_mutex> g(mutex);
    return insertInto(user, false, name, userText);
}

bool RecipeElementList::insertNewElementDefault(QString name, QString userText)
{
    std::lock_guard<std::recursive_mutex> g(mutex);
    return insertInto(factory, true, name, userText);
}

bool RecipeElementList::updateIn(Half &half, const QString &name, const QString &userText, quint32 code)
{
    if (isClosed(half) || !half.recipeNameListReverse.contains(code))
        return false;
    // A name stays with one recipe: another recipe's name is not taken over.
    auto holder = recipeNameListTotal.constFind(name);
    if (holder != recipeNameListTotal.constEnd() && holder.value() != code) {
        qDebug() << "RecipeElementList" << workingType << ": nome" << name << "gia' della ricetta" << holder.value();
        return false;
    }
    const quint32 t = now();
    if (half.updateListReverse.contains(code))
        half.updateList.remove(half.updateListReverse.value(code), code);
    half.updateList.insert(t, code);
    half.updateListReverse[code] = t;
    half.userUpdateList[code] = userText;
    const QString previous = half.recipeNameListReverse.value(code);
    half.recipeNameList.remove(previous);
    half.recipeNameList[name] = code;
    recipeNameListTotal.remove(previous);
    recipeNameListTotal[name] = code;
    half.recipeNameListReverse[code] = name;
    return true;
}

bool RecipeElementList::updateElement(QString name, QString userText, quint32 recipeCode)
{
    std::lock_guard<std::recursive_mutex> g(mutex);
    return isUserCode(recipeCode) && updateIn(user, name, userText, recipeCode);
}

bool RecipeElementList::acceptsUpdate(QString name, quint32 recipeCode) const
{
    std::lock_guard<std::recursive_mutex> g(mutex);
    if (userClosed || !isUserCode(recipeCode) || !user.recipeNameListReverse.contains(recipeCode))
        return false;
    auto holder = recipeNameListTotal.constFind(name);
    return holder == recipeNameListTotal.constEnd() || holder.value() == recipeCode;
}

bool RecipeElementList::updateElementDefault(QString name, QString userText, quint32 recipeCode)
{
    std::lock_guard<std::recursive_mutex> g(mutex);
    return !isUserCode(recipeCode) && updateIn(factory, name, userText, recipeCode);
}

bool RecipeElementList::removeFrom(Half &half, quint32 code, const QString &userText)
{
    if (isClosed(half) || !half.recipeNameListReverse.contains(code))
        return false;
    const quint32 t = now();
    if (half.updateListReverse.contains(code))
        half.updateList.remove(half.updateListReverse.value(code), code);
    half.updateListReverse.remove(code);
    half.userUpdateList[code] = userText;
    const QString name = half.recipeNameListReverse.value(code);
    half.recipeNameList.remove(name);
    recipeNameListTotal.remove(name);
    half.recipeNameListReverse.remove(code);
    if (half.deleteListReverse.contains(code)) {
        half.deleteList.remove(half.deleteListReverse.value(code), code);
        half.deleteListReverse.remove(code);
    }
    half.deleteList.insert(t, code);
    half.deleteListReverse[code] = t;
    return true;
}

bool RecipeElementList::removeElement(quint32 recipeCode, QString userText)
{
    std::lock_guard<std::recursive_mutex> g(mutex);
    return isUserCode(recipeCode) && removeFrom(user, recipeCode, userText);
}

bool RecipeElementList::removeElementDefault(quint32 recipeCode, QString userText)
{
    std::lock_guard<std::recursive_mutex> g(mutex);
    return !isUserCode(recipeCode) && removeFrom(factory, recipeCode, userText);
}

QString RecipeElementList::generateId(QString name, bool isDefaultHalf, QString userName)
{
    std::lock_guard<std::recursive_mutex> g(mutex);
    auto it = recipeNameListTotal.constFind(name);
    if (it != recipeNameListTotal.constEnd()) {
        const quint32 code = it.value();
        if (isDefaultHalf)
            updateElementDefault(name, userName, code);
        else
            updateElement(name, userName, code);
        return codeText(recipeNameListTotal.value(name, code));
    }
    Half &half = isDefaultHalf ? factory : user;
    if (!insertInto(half, isDefaultHalf, name, userName))
        return QString();
    return codeText(half.lastCode);
}

QString RecipeElementList::generateId(const char *name, bool isDefaultHalf, const char *userName)
{
    return generateId(QString::fromLatin1(name ? name : ""), isDefaultHalf,
                      QString::fromLatin1(userName ? userName : ""));
}

QString RecipeElementList::generateId(std::string name, bool isDefaultHalf, std::string userName)
{
    return generateId(QString::fromStdString(name), isDefaultHalf, QString::fromStdString(userName));
}

QString RecipeElementList::getId(QString name) const
{
    std::lock_guard<std::recursive_mutex> g(mutex);
    return codeText(recipeNameListTotal.value(name, 0));
}

bool RecipeElementList::isDefault(QString name) const
{
    std::lock_guard<std::recursive_mutex> g(mutex);
    auto it = recipeNameListTotal.constFind(name);
    return it != recipeNameListTotal.constEnd() && it.value() <= LAST_FACTORY_CODE;
}

bool RecipeElementList::contains(quint32 recipeCode) const
{
    std::lock_guard<std::recursive_mutex> g(mutex);
    return halfOf(recipeCode).recipeNameListReverse.contains(recipeCode);
}

bool RecipeElementList::contains(QString recipeName) const
{
    std::lock_guard<std::recursive_mutex> g(mutex);
    return recipeNameListTotal.contains(recipeName);
}

QString RecipeElementList::getRecipeName(quint32 recipeCode) const
{
    std::lock_guard<std::recursive_mutex> g(mutex);
    return halfOf(recipeCode).recipeNameListReverse.value(recipeCode);
}

QString RecipeElementList::getRecipeName(QString recipeCode) const
{
    return getRecipeName(codeFromText(recipeCode));
}

QList<QString> RecipeElementList::getRecipesNameList() const
{
    std::lock_guard<std::recursive_mutex> g(mutex);
    return recipeNameListTotal.keys();
}

void RecipeElementList::listSince(const QMultiMap<quint32, quint32> &journal, quint32 date, std::vector<quint32> *out)
{
    auto it = journal.constEnd();
    while (it != journal.constBegin()) {
        --it;
        if (it.key() < date)
            break;
        out->push_back(it.value());
    }
}

std::vector<quint32> RecipeElementList::getAllUpdateRecipe(quint32 date) const
{
    std::lock_guard<std::recursive_mutex> g(mutex);
    std::vector<quint32> out;
    listSince(user.updateList, date, &out);
    listSince(factory.updateList, date, &out);
    return out;
}

std::vector<quint32> RecipeElementList::getAllDeleteRecipe(quint32 date) const
{
    std::lock_guard<std::recursive_mutex> g(mutex);
    std::vector<quint32> out;
    listSince(user.deleteList, date, &out);
    listSince(factory.deleteList, date, &out);
    return out;
}

quint32 RecipeElementList::getLastUpdate() const
{
    std::lock_guard<std::recursive_mutex> g(mutex);
    quint32 last = 0;
    for (const QMultiMap<quint32, quint32> *j :
         {&user.updateList, &factory.updateList, &user.deleteList, &factory.deleteList}) {
        if (!j->isEmpty())
            last = qMax(last, j->lastKey());
    }
    return last;
}

quint32 RecipeElementList::getRecipeUpdate(quint32 recipeCode) const
{
    std::lock_guard<std::recursive_mutex> g(mutex);
    const Half &half = halfOf(recipeCode);
    if (half.updateListReverse.contains(recipeCode))
        return half.updateListReverse.value(recipeCode);
    return half.deleteListReverse.value(recipeCode, 0);
}

quint32 RecipeElementList::getRecipeUpdate(QString recipeCode) const
{
    return getRecipeUpdate(codeFromText(recipeCode));
}

QString RecipeElementList::getRecipeUser(quint32 recipeCode) const
{
    std::lock_guard<std::recursive_mutex> g(mutex);
    return halfOf(recipeCode).userUpdateList.value(recipeCode);
}

bool RecipeElementList::mergeList()
{
    std::lock_guard<std::recursive_mutex> g(mutex);
    recipeNameListTotal = user.recipeNameList;
    for (auto it = factory.recipeNameList.constBegin(); it != factory.recipeNameList.constEnd(); ++it)
        recipeNameListTotal[it.key()] = it.value();
    return true;
}

QByteArray RecipeElementList::halfToBytes(const Half &half)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_6);
    out << qint32(half.lastCode) << half.updateList << half.updateListReverse << half.userUpdateList
        << half.recipeNameList << half.recipeNameListReverse << half.deleteList << half.deleteListReverse;
    return bytes;
}

namespace
{
// The maps of a half in their stored order.
enum HalfMap {
    UpdateList,
    UpdateListReverse,
    UserUpdateList,
    NameList,
    NameListReverse,
    DeleteList,
    DeleteListReverse,
    MapCount
};

// Walks the stream form of one half without building it: every count and every
// string length must be one a form of an index's size can hold (storeReadBound),
// so a damaged length never makes the reader allocate room for data that is not
// there. The walk notes how many maps stand whole and where the last of them
// ends. A form that ends inside an element is cut (a file written in place
// and cut off by a power cut): what stands whole before the cut is readable.
// A value no form holds (an odd string length, a count beyond any index) or
// bytes after the last map make it damaged.
class FormScan
{
public:
    enum Result { Whole, Cut, Damaged };

    explicit FormScan(const QByteArray &b)
        : bytes(b), bound(storeReadBound(QStringLiteral("/home/root/recipes/recipes.list")))
    {
    }

    Result half()
    {
        static const struct {
            bool stringKey, stringValue;
        } kinds[MapCount] = {{false, false}, {false, false}, {false, true}, {true, false},
                             {false, true},  {false, false}, {false, false}};
        Step s = word();
        if (s != Ok)
            return s == Short ? Cut : Damaged;
        counterRead = true;
        wholeEnd = pos;
        for (const auto &kind : kinds) {
            s = pairs(kind.stringKey, kind.stringValue);
            if (s != Ok)
                return s == Short ? Cut : Damaged;
            ++wholeMaps;
            wholeEnd = pos;
        }
        return pos == bytes.size() ? Whole : Damaged;
    }

    bool counterRead = false;
    int wholeMaps = 0;
    int wholeEnd = 0;

private:
    enum Step { Ok, Short, Bad };

    Step word(quint32 *v = nullptr)
    {
        if (bytes.size() - pos < 4)
            return Short;
        const auto *p = reinterpret_cast<const uchar *>(bytes.constData()) + pos;
        if (v)
            *v = (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
        pos += 4;
        return Ok;
    }
    Step string()
    {
        quint32 length = 0;
        const Step s = word(&length);
        if (s != Ok)
            return s;
        if (length == 0xFFFFFFFFu)
            return Ok; // null string
        if ((length & 1) || qint64(length) > bound)
            return Bad;
        if (length > quint32(bytes.size() - pos))
            return Short;
        pos += int(length);
        return Ok;
    }
    // A map or hash: a count, then (key, value) pairs; a string key or value
    // where told, a 32-bit number otherwise. Each pair takes 8 bytes at least.
    Step pairs(bool stringKey, bool stringValue)
    {
        quint32 n = 0;
        Step s = word(&n);
        if (s != Ok)
            return s;
        if (qint64(n) > bound / 8)
            return Bad;
        for (quint32 i = 0; i < n; ++i) {
            s = stringKey ? string() : word();
            if (s == Ok)
                s = stringValue ? string() : word();
            if (s != Ok)
                return s;
        }
        return Ok;
    }

    const QByteArray &bytes;
    const qint64 bound;
    int pos = 0;
};

// Puts back into a journal (second -> id) the ids its reverse (id -> second)
// holds and it lacks, and into the reverse those of the journal, each only
// where that map lost entries. Returns how many entries came back.
int restoreJournal(QMultiMap<quint32, quint32> &journal, QMap<quint32, quint32> &reverse, bool journalLost,
                   bool reverseLost)
{
    int restored = 0;
    QMap<quint32, quint32> journalled; // id -> its latest second in the journal
    for (auto it = journal.constBegin(); it != journal.constEnd(); ++it)
        journalled[it.value()] = qMax(journalled.value(it.value()), it.key());
    if (journalLost)
        for (auto it = reverse.constBegin(); it != reverse.constEnd(); ++it)
            if (!journalled.contains(it.key())) {
                journal.insert(it.value(), it.key());
                ++restored;
            }
    if (reverseLost)
        for (auto it = journalled.constBegin(); it != journalled.constEnd(); ++it)
            if (!reverse.contains(it.key())) {
                reverse.insert(it.key(), it.value());
                ++restored;
            }
    return restored;
}

// Puts back the entries of the maps that lost some (bit m of `lost` for map m)
// from their mirrors: a journal from its reverse and back, the name -> id map
// from the id -> name map and back. An id with an empty name comes back as a
// recipe only where the update journal holds it (a lookup of an unknown id
// leaves an empty name and no journal entry). Returns how many came back.
int restoreMirrors(RecipeElementList::Half &h, unsigned lost)
{
    auto isLost = [lost](int m) { return (lost >> m) & 1u; };
    int restored = restoreJournal(h.updateList, h.updateListReverse, isLost(UpdateList), isLost(UpdateListReverse));
    restored += restoreJournal(h.deleteList, h.deleteListReverse, isLost(DeleteList), isLost(DeleteListReverse));
    if (isLost(NameList)) {
        QSet<quint32> named;
        for (quint32 code : h.recipeNameList)
            named.insert(code);
        for (auto it = h.recipeNameListReverse.constBegin(); it != h.recipeNameListReverse.constEnd(); ++it) {
            if (named.contains(it.key()) || h.recipeNameList.contains(it.value()))
                continue;
            if (it.value().isEmpty() && !h.updateListReverse.contains(it.key()))
                continue;
            h.recipeNameList.insert(it.value(), it.key());
            ++restored;
        }
    }
    if (isLost(NameListReverse))
        for (auto it = h.recipeNameList.constBegin(); it != h.recipeNameList.constEnd(); ++it)
            if (!h.recipeNameListReverse.contains(it.value())) {
                h.recipeNameListReverse.insert(it.value(), it.key());
                ++restored;
            }
    return restored;
}

// A lookup of an unknown id leaves the id with an empty name that no name
// points to: it names no recipe and goes. A recipe named "" has its id in both
// name maps and stays. Returns how many went.
int dropLookupLeftovers(RecipeElementList::Half &h)
{
    const auto emptyNamed = h.recipeNameList.constFind(QString());
    int dropped = 0;
    for (auto it = h.recipeNameListReverse.begin(); it != h.recipeNameListReverse.end();)
        if (it.value().isEmpty() && (emptyNamed == h.recipeNameList.constEnd() || emptyNamed.value() != it.key())) {
            it = h.recipeNameListReverse.erase(it);
            ++dropped;
        } else {
            ++it;
        }
    return dropped;
}

// After a load that lost entries: a recipe stands whole in the half (its id
// and name in both name maps, its second in the update journal's reverse) or
// in none of the maps of a recipe; a deleted id keeps its user text. Returns
// how many entries went.
int dropPartialRecipes(RecipeElementList::Half &h)
{
    QSet<quint32> live;
    for (auto it = h.recipeNameListReverse.constBegin(); it != h.recipeNameListReverse.constEnd(); ++it)
        live.insert(it.key());
    for (quint32 code : h.recipeNameList)
        live.insert(code);
    for (auto it = h.updateListReverse.constBegin(); it != h.updateListReverse.constEnd(); ++it)
        live.insert(it.key());
    for (quint32 code : h.updateList)
        live.insert(code);
    int dropped = 0;
    for (quint32 code : live) {
        const auto name = h.recipeNameListReverse.constFind(code);
        const bool whole = name != h.recipeNameListReverse.constEnd() &&
                           h.recipeNameList.value(name.value(), 0) == code && h.updateListReverse.contains(code);
        if (whole)
            continue;
        dropped += h.recipeNameListReverse.remove(code);
        for (auto it = h.recipeNameList.begin(); it != h.recipeNameList.end();)
            if (it.value() == code) {
                it = h.recipeNameList.erase(it);
                ++dropped;
            } else {
                ++it;
            }
        dropped += h.updateListReverse.remove(code);
        for (auto it = h.updateList.begin(); it != h.updateList.end();)
            if (it.value() == code) {
                it = h.updateList.erase(it);
                ++dropped;
            } else {
                ++it;
            }
        if (!h.deleteListReverse.contains(code) && !std::count(h.deleteList.cbegin(), h.deleteList.cend(), code))
            dropped += h.userUpdateList.remove(code);
    }
    return dropped;
}
} // namespace

bool RecipeElementList::halfFromBytes(const QByteArray &bytes, bool factoryHalf, Half *half, bool *counterBehind,
                                      bool *entriesDropped)
{
    if (counterBehind)
        *counterBehind = false;
    if (entriesDropped)
        *entriesDropped = false;
    FormScan scan(bytes);
    const FormScan::Result form = scan.half();
    if (form == FormScan::Damaged || !scan.counterRead)
        return false;
    // The counter and every map that stands whole; a map the form ends inside
    // and those after it are lost.
    QDataStream in(bytes.left(scan.wholeEnd));
    in.setVersion(QDataStream::Qt_5_6);
    Half read;
    qint32 last = 0;
    in >> last;
    int toRead = scan.wholeMaps;
    auto next = [&](auto &map) {
        if (toRead-- > 0)
            in >> map;
    };
    next(read.updateList);
    next(read.updateListReverse);
    next(read.userUpdateList);
    next(read.recipeNameList);
    next(read.recipeNameListReverse);
    next(read.deleteList);
    next(read.deleteListReverse);
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return false;
    unsigned lost = 0;
    for (int m = scan.wholeMaps; m < MapCount; ++m)
        lost |= 1u << m;
    if (form == FormScan::Cut)
        qDebug() << "RecipeElementList: indice tagliato, letti il contatore e" << scan.wholeMaps << "elenchi interi";
    read.lastCode = quint32(last);
    // A user counter never stands below the last factory id.
    if (!factoryHalf && read.lastCode < LAST_FACTORY_CODE)
        read.lastCode = LAST_FACTORY_CODE;
    int leftovers = 0;
    const int dropped = dropForeignEntries(read, factoryHalf, &leftovers, &lost);
    if (dropped > 0)
        qDebug() << "RecipeElementList: scartate" << dropped << "voci di id mai assegnati";
    const int restored = restoreMirrors(read, lost);
    if (restored > 0)
        qDebug() << "RecipeElementList: riprese" << restored << "voci dai loro elenchi speculari";
    leftovers += dropLookupLeftovers(read);
    if (leftovers > 0)
        qDebug() << "RecipeElementList: scartate" << leftovers << "voci vuote lasciate da ricerche";
    // Every id the half lists was handed out by its counter: a counter below
    // them is damaged (a lost write, a flipped bit), not the entries. The
    // counter goes up to them and every entry stays.
    const quint32 highest = highestListedId(read);
    if (highest > quint32(last) && highest > read.lastCode) {
        qDebug() << "RecipeElementList: contatore" << quint32(last) << "sotto gli id elencati, fino a" << highest;
        if (counterBehind)
            *counterBehind = true;
    }
    read.lastCode = qMax(read.lastCode, highest);
    if (lost != 0) {
        const int parted = dropPartialRecipes(read);
        if (parted > 0)
            qDebug() << "RecipeElementList: tolte" << parted << "voci di ricette rimaste a meta'";
        if (entriesDropped)
            *entriesDropped = true;
    }
    *half = read;
    return true;
}

quint32 RecipeElementList::highestListedId(const Half &half)
{
    quint32 highest = 0;
    for (const QMultiMap<quint32, quint32> *journal : {&half.updateList, &half.deleteList})
        for (quint32 code : *journal)
            highest = qMax(highest, code);
    for (const QMap<quint32, quint32> *reverse : {&half.updateListReverse, &half.deleteListReverse})
        if (!reverse->isEmpty())
            highest = qMax(highest, reverse->lastKey());
    for (auto it = half.userUpdateList.constBegin(); it != half.userUpdateList.constEnd(); ++it)
        highest = qMax(highest, it.key());
    for (quint32 code : half.recipeNameList)
        highest = qMax(highest, code);
    if (!half.recipeNameListReverse.isEmpty())
        highest = qMax(highest, half.recipeNameListReverse.lastKey());
    return highest;
}

int RecipeElementList::dropForeignEntries(Half &half, bool factoryHalf, int *leftovers, unsigned *lost)
{
    // A lookup of an unknown name leaves the name with id 0: it names no
    // recipe and goes.
    *leftovers = 0;
    for (auto it = half.recipeNameList.begin(); it != half.recipeNameList.end();)
        if (it.value() == 0) {
            it = half.recipeNameList.erase(it);
            ++*leftovers;
        } else {
            ++it;
        }
    // Any other entry of an id the half never hands out (one of the other
    // half, 0) is damage: it goes, its map is marked as having lost entries,
    // and the rest of the half is kept.
    auto foreign = [factoryHalf](quint32 code) {
        return factoryHalf ? (code < 1 || code > LAST_FACTORY_CODE) : code <= LAST_FACTORY_CODE;
    };
    int dropped = 0;
    auto drop = [&](auto &map, int which, auto codeOf) {
        for (auto it = map.begin(); it != map.end();)
            if (foreign(codeOf(it))) {
                it = map.erase(it);
                ++dropped;
                *lost |= 1u << which;
            } else {
                ++it;
            }
    };
    auto byKey = [](const auto &it) { return quint32(it.key()); };
    auto byValue = [](const auto &it) { return quint32(it.value()); };
    drop(half.updateList, UpdateList, byValue);
    drop(half.updateListReverse, UpdateListReverse, byKey);
    drop(half.userUpdateList, UserUpdateList, byKey);
    drop(half.recipeNameList, NameList, byValue);
    drop(half.recipeNameListReverse, NameListReverse, byKey);
    drop(half.deleteList, DeleteList, byValue);
    drop(half.deleteListReverse, DeleteListReverse, byKey);
    return dropped;
}

quint32 RecipeElementList::highestRecordId(bool factoryHalf) const
{
    // "<id>.seq" and "<id>.default.seq" in the type directory.
    static const QRegularExpression form(QStringLiteral("^(\\d{1,10})(?:\\.default)?\\.seq$"));
    const QDir dir(targetPath(QString("/home/root/recipes/") + workingType));
    quint32 highest = 0;
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch m = form.match(name);
        bool ok = false;
        const qulonglong id = m.hasMatch() ? m.captured(1).toULongLong(&ok) : 0;
        if (!ok || id > 0xFFFFFFFFull || isUserCode(quint32(id)) == factoryHalf)
            continue;
        highest = qMax(highest, quint32(id));
    }
    return highest;
}

void RecipeElementList::raiseCounter(Half &half, bool factoryHalf)
{
    const quint32 highest = qMax(highestRecordId(factoryHalf), highestListedId(half));
    if (highest > half.lastCode) {
        qDebug() << "RecipeElementList" << workingType << ": contatore" << (factoryHalf ? "fabbrica" : "utente")
                 << "portato da" << half.lastCode << "a" << highest;
        half.lastCode = highest;
    }
}

bool RecipeElementList::saveHalf(Half &half, bool factoryHalf, const QString &file)
{
    if (isClosed(half)) {
        // Its file was not read: written over, the ids it holds could be
        // handed out again.
        qDebug() << "RecipeElementList: indice non letto, non riscritto:" << file;
        showSaveError(QObject::tr("Recipe Saving Error."));
        return false;
    }
    if (writeFileReplacing(file, halfToBytes(half)))
        return true;
    qDebug() << "RecipeElementList: scrittura fallita" << file;
    // The file keeps the index as it was: so does the memory, and no change
    // the file does not hold is handed out.
    readBack(half, factoryHalf, file);
    showSaveError(QObject::tr("Recipe Saving Error."));
    return false;
}

void RecipeElementList::readBack(Half &half, bool factoryHalf, const QString &file)
{
    if (isClosed(half))
        return;
    QByteArray stored;
    if (!readWholeFile(file, &stored)) {
        half = Half();
        half.lastCode = factoryHalf ? 0 : LAST_FACTORY_CODE;
    } else if (!halfFromBytes(stored, factoryHalf, &half)) {
        qDebug() << "RecipeElementList: file danneggiato, indice non ripreso:" << file;
    }
    raiseCounter(half, factoryHalf);
    mergeList();
}

void RecipeElementList::dropUnsaved()
{
    std::lock_guard<std::recursive_mutex> g(mutex);
    readBack(user, false, userFilePath());
}

bool RecipeElementList::Save()
{
    std::lock_guard<std::recursive_mutex> g(mutex);
    return saveHalf(user, false, userFilePath());
}

bool RecipeElementList::SaveDefault()
{
    std::lock_guard<std::recursive_mutex> g(mutex);
    return saveHalf(factory, true, defaultFilePath());
}

bool RecipeElementList::Load()
{
    std::lock_guard<std::recursive_mutex> g(mutex);
    bool ok = true;
    const struct {
        QString file;
        Half *half;
        bool factoryHalf;
        bool *closed;
    } halves[] = {{userFilePath(), &user, false, &userClosed}, {defaultFilePath(), &factory, true, &factoryClosed}};
    for (const auto &h : halves) {
        QByteArray stored;
        bool counterBehind = false;
        bool entriesDropped = false;
        *h.closed = false;
        const bool read = readStoreFile(h.file, &stored);
        const int readError = errno;
        if (!read && readError == EFBIG && isRegularStoreFile(h.file)) {
            // Larger than any index this program writes: it is left as it is,
            // and the half takes nothing until a load can read it, so no id it
            // may hold is handed out again.
            qDebug() << "RecipeElementList: file oltre il limite, indice chiuso alle modifiche:" << h.file;
            *h.closed = true;
            ok = false;
        } else if (!read && isRegularStoreFile(h.file)) {
            // There, but it cannot be read: kept aside, so that the next save
            // does not write over it unread.
            qDebug() << "RecipeElementList: file non leggibile, indice invariato:" << h.file;
            keepDamagedStore(h.file);
            ok = false;
        } else if (read && !halfFromBytes(stored, h.factoryHalf, h.half, &counterBehind, &entriesDropped)) {
            // Kept aside, so that the next save does not write over it unread.
            qDebug() << "RecipeElementList: file danneggiato, indice invariato:" << h.file;
            keepDamagedStore(h.file);
            ok = false;
        } else if (entriesDropped && !counterBehind) {
            // The index lacks entries its file holds (dropped, or cut off):
            // the file as it was is kept before a save writes over it.
            keepDamagedStore(h.file, KeptStore::InUse);
            ok = false;
        }
        // Whatever the file held, no id of a record in the folder is handed out again.
        raiseCounter(*h.half, h.factoryHalf);
        if (counterBehind) {
            // The file as it was goes aside, and the index is written again
            // whole with the counter that holds.
            ok = false;
            if (!keepDamagedStore(h.file, KeptStore::InUse).isEmpty() &&
                !writeFileReplacing(h.file, halfToBytes(*h.half)))
                qDebug() << "RecipeElementList: indice non riscritto:" << h.file;
        }
    }
    mergeList();
    return ok;
}

void initRecipeIndexes()
{
    for (const char *type : {"milling", "whipping", "cutting"}) {
        const QString dir = targetPath(QString("/home/root/recipes/") + type + "/");
        if (QFileInfo(dir).isDir())
            continue;
        if (!QDir().mkpath(dir)) {
            qDebug() << "MAIN -> cartella ricette non creata:" << dir;
            continue;
        }
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                       QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                       QFileDevice::ReadOther | QFileDevice::ExeOther);
    }
    recipesMillingList = new RecipeElementList("milling");
    recipesWhippingList = new RecipeElementList("whipping");
    recipesCuttingList = new RecipeElementList("cutting");
    recipesMillingList->Load();
    recipesCuttingList->Load();
    recipesWhippingList->Load();
}

RecipeElementList *recipeIndexOf(const QString &workingType)
{
    if (workingType == QLatin1String("milling"))
        return recipesMillingList;
    if (workingType == QLatin1String("whipping"))
        return recipesWhippingList;
    if (workingType == QLatin1String("cutting"))
        return recipesCuttingList;
    return nullptr;
}
