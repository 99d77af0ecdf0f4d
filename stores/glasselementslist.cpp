/*
 * Keeps two journals of glass codes, one of saves and one of deletions. Each is a multimap keyed
 * by second, paired with a reverse map keyed by code, and dropSaveEntry and dropDeleteEntry change
 * both sides together, so changes made here leave a code at most once in each journal. Every
 * public call takes the shared recursive store lock, so a locked method can call another, as
 * insertNewElement calls updateElement. Save streams the five maps to the index file, and Load
 * replaces memory with them only when the whole stream parses.
 */
#include "glasselementslist.h"

#include "saveerror.h"
#include "storeio.h"
#include "utils.h"

#include <QDataStream>
#include <QDebug>
#include <QObject>
#include <cerrno>
#include <cstring>
#include <iterator>

namespace
{
const char *const indexFile = "/home/root/glasses/glass.list";

// Walks back from the newest second and stops at the first older one; within
// one second the latest change comes first.
std::vector<QString> since(const QMultiMap<quint32, QString> &journal, quint32 date)
{
    std::vector<QString> codes;
    auto end = journal.constEnd();
    while (end != journal.constBegin()) {
        // Example: for journal {5: a, 7: b, 7: c, 9: d} and date 7, the walk takes d, then both
        // codes of second 7, then stops at 5; a date of 0 takes every entry.
        const quint32 second = std::prev(end).key();
        if (second < date)
            break;
        // lowerBound finds the first entry of this second, so the inner loop takes the whole
        // second at once.
        const auto first = journal.lowerBound(second);
        for (auto it = first; it != end; ++it)
            codes.push_back(it.value());
        end = first;
    }
    return codes;
}
} // namespace

GlassElementsList::GlassElementsList() = default;

std::recursive_mutex &GlassElementsList::storeMutex()
{
    // A function-local static is built once and thread-safely; being recursive, it lets a locked
    // method call other locked methods.
    static std::recursive_mutex mutex;
    return mutex;
}

void GlassElementsList::dropSaveEntry(const QString &glassCode)
{
    auto it = updateListReverse.find(glassCode);
    if (it == updateListReverse.end())
        return;
    // Removing by key and value erases only this code's entry, not those of other codes saved in
    // the same second.
    updateList.remove(it.value(), glassCode);
    updateListReverse.erase(it);
}

void GlassElementsList::dropDeleteEntry(const QString &glassCode)
{
    auto it = deleteListReverse.find(glassCode);
    if (it == deleteListReverse.end())
        return;
    deleteList.remove(it.value(), glassCode);
    deleteListReverse.erase(it);
}

bool GlassElementsList::insertNewElement(QString glassCode, QString user)
{
    std::lock_guard<std::recursive_mutex> lock(storeMutex());
    updateElement(glassCode, user);
    // A glass saved again after its deletion is no longer deleted.
    dropDeleteEntry(glassCode);
    return true;
}

bool GlassElementsList::updateElement(QString glassCode, QString user)
{
    std::lock_guard<std::recursive_mutex> lock(storeMutex());
    const quint32 t = quint32(storeNow());
    // Dropping the old entry first keeps a single save entry per code, so since() lists a glass
    // saved many times only once.
    dropSaveEntry(glassCode);
    updateList.insert(t, glassCode);
    updateListReverse[glassCode] = t;
    userUpdateList[glassCode] = user;
    return true;
}

bool GlassElementsList::removeElement(QString glassCode, QString user)
{
    std::lock_guard<std::recursive_mutex> lock(storeMutex());
    const quint32 t = quint32(storeNow());
    // The user text changes only for a code that had a save entry; a code never saved gets a
    // deletion entry and no user text.
    if (updateListReverse.contains(glassCode)) {
        dropSaveEntry(glassCode);
        userUpdateList[glassCode] = user;
    }
    // A repeated deletion moves the code to the new second instead of adding a second entry.
    dropDeleteEntry(glassCode);
    deleteList.insert(t, glassCode);
    deleteListReverse[glassCode] = t;
    return true;
}

bool GlassElementsList::contains(QString glassCode)
{
    std::lock_guard<std::recursive_mutex> lock(storeMutex());
    // A deleted glass is not contained, because removeElement drops its save entry.
    return updateListReverse.contains(glassCode);
}

quint32 GlassElementsList::getGlassUpdate(QString glassCode)
{
    std::lock_guard<std::recursive_mutex> lock(storeMutex());
    // A live glass answers with its save second, a deleted one with its deletion second, and an
    // unknown code with 0.
    if (updateListReverse.contains(glassCode))
        return updateListReverse.value(glassCode);
    return deleteListReverse.value(glassCode, 0);
}

std::vector<QString> GlassElementsList::getAllUpdateGlass(quint32 date)
{
    std::lock_guard<std::recursive_mutex> lock(storeMutex());
    return since(updateList, date);
}

std::vector<QString> GlassElementsList::getAllDeleteGlass(quint32 date)
{
    std::lock_guard<std::recursive_mutex> lock(storeMutex());
    return since(deleteList, date);
}

quint32 GlassElementsList::getLastUpdate()
{
    std::lock_guard<std::recursive_mutex> lock(storeMutex());
    const quint32 saved = updateList.isEmpty() ? 0 : updateList.lastKey();
    const quint32 deleted = deleteList.isEmpty() ? 0 : deleteList.lastKey();
    return qMax(saved, deleted);
}

QList<QString> GlassElementsList::getGlassCodeList()
{
    std::lock_guard<std::recursive_mutex> lock(storeMutex());
    return updateListReverse.keys();
}

bool GlassElementsList::Save()
{
    std::lock_guard<std::recursive_mutex> lock(storeMutex());
    if (closed) {
        // Its file was never read: the journals go back to what they were
        // (nothing was read into them) and the file stays as it is.
        qDebug() << "GlassElementsList -> file" << indexFile << "non letto, non riscritto";
        *this = GlassElementsList();
        // The reset also cleared the flag, so it is set again to keep saves refused until Load
        // reads the file.
        closed = true;
        showSaveError(QObject::tr("Recipe Saving Error."));
        return false;
    }
    QByteArray data;
    {
        QDataStream out(&data, QIODevice::WriteOnly);
        prepareStoreStream(out);
        // This order must match the order of the reads in Load.
        out << updateList << updateListReverse << userUpdateList << deleteList << deleteListReverse;
    }
    if (!writeFileReplacing(QString(indexFile), data)) {
        // The file keeps the index as it was: so does the memory.
        QByteArray stored;
        // If the file cannot be read back either, memory starts empty; otherwise Load reads it
        // again on the same terms as at start.
        if (!readWholeFile(QString(indexFile), &stored))
            *this = GlassElementsList();
        else
            Load();
        showSaveError(QObject::tr("Recipe Saving Error."));
        return false;
    }
    return true;
}

void GlassElementsList::Load()
{
    std::lock_guard<std::recursive_mutex> lock(storeMutex());
    QByteArray data;
    // Clearing the flag first means a file that reads again reopens the index to saves.
    closed = false;
    setAsideNonRegularStore(QString(indexFile));
    if (!readStoreFile(QString(indexFile), &data)) {
        // errno is taken at once because the calls that follow may overwrite it.
        const int e = errno;
        if (!isRegularStoreFile(QString(indexFile)))
            return;
        if (e == EFBIG) {
            // Larger than any index: left as it is, and never written over.
            qDebug() << "GlassElementsList -> file" << indexFile << "oltre il limite, indice chiuso ai salvataggi";
            closed = true;
            return;
        }
        // There, but it cannot be read: kept aside, so that the next save
        // does not write over it unread.
        qDebug().noquote() << "GlassElementsList -> file" << indexFile << "non leggibile:" << strerror(e);
        keepDamagedStore(QString(indexFile));
        return;
    }
    QDataStream in(data);
    prepareStoreStream(in);
    // Reading into locals means a stream that fails to parse leaves the members as they were.
    QMultiMap<quint32, QString> saves, deletes;
    QMap<QString, quint32> savesByCode, deletesByCode;
    QHash<QString, QString> users;
    in >> saves >> savesByCode >> users >> deletes >> deletesByCode;
    // Bytes left over after the last map count as damage, just as a failed read does.
    if (in.status() != QDataStream::Ok || !in.atEnd()) {
        qDebug() << "GlassElementsList -> file" << indexFile << "danneggiato (" << data.size()
                 << "byte), indice invariato";
        // Kept aside, so that the next save does not write over it unread.
        keepDamagedStore(QString(indexFile));
        return;
    }
    updateList = saves;
    updateListReverse = savesByCode;
    userUpdateList = users;
    deleteList = deletes;
    deleteListReverse = deletesByCode;
}
