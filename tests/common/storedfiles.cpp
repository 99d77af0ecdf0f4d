/*
 * Helpers that read what the program left in a test root and build data for the store tests.
 * storedFiles() and keptCopies() read files back. journalledHalf(), halfFieldEnds() and
 * writeIdAs() build a recipe index half, find where each field ends when it is serialised, and
 * damage one map on purpose. errorDetailRecords() and errorExportRows() write fixed 16-byte error
 * records and the text rows an export of them is expected to give. Both serialisers pin the Qt 5.6
 * stream format, so the byte layout is fixed.
 */
#include "storedfiles.h"

#include "testroot.h"

#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>

std::map<QString, QByteArray> storedFiles(const TestRoot &root, const QString &machineDir)
{
    std::map<QString, QByteArray> files;
    const QString base = root.path(machineDir);
    QDirIterator it(base, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            files[path.mid(base.size())] = f.readAll();
    }
    return files;
}

QList<QByteArray> keptCopies(const TestRoot &root, const QString &machinePath)
{
    const QFileInfo store(root.path(machinePath));
    QList<QByteArray> copies;
    const QDir folder = store.absoluteDir();
    // Damaged copies sit beside the store as "<name>.damaged-*" and are returned in name order.
    for (const QString &name : folder.entryList({store.fileName() + ".damaged-*"}, QDir::Files, QDir::Name)) {
        QFile f(folder.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            copies << f.readAll();
    }
    return copies;
}

RecipeElementList::Half journalledHalf(int live, int deleted, int textLength, quint32 first)
{
    RecipeElementList::Half h;
    const int total = live + deleted;
    int deletedSoFar = 0;
    // Codes run from FIRST_USER_CODE upward, and every code, deleted or live, gets an author,
    // truncated or padded to textLength.
    for (int i = 0; i < total; ++i) {
        const quint32 id = RecipeElementList::FIRST_USER_CODE + quint32(i);
        const QString author = QString("op %1 ").arg(i).leftJustified(textLength, QLatin1Char('a'), true);
        h.userUpdateList[id] = author;
        // deleted ones spread evenly, the last one among them
        if (qint64(i + 1) * deleted / total > deletedSoFar) {
            ++deletedSoFar;
            // Deletion times start at first+total, so every deletion is later than every update.
            h.deleteList.insert(first + quint32(total + i), id);
            h.deleteListReverse[id] = first + quint32(total + i);
            continue;
        }
        const QString name = QString("recipe %1 ").arg(i).leftJustified(textLength, QLatin1Char('n'), true);
        h.updateList.insert(first + quint32(i), id);
        h.updateListReverse[id] = first + quint32(i);
        h.recipeNameList[name] = id;
        h.recipeNameListReverse[id] = name;
    }
    // The last code handed out, deleted or not.
    h.lastCode = RecipeElementList::FIRST_USER_CODE + quint32(total) - 1;
    return h;
}

// Serialises the fields in the store's order and records the byte count after each one, so a test
// can cut or corrupt the stream exactly at a field boundary.
QList<int> halfFieldEnds(const RecipeElementList::Half &half)
{
    QByteArray b;
    QDataStream out(&b, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_6);
    QList<int> ends;
    out << qint32(half.lastCode);
    ends << b.size();
    out << half.updateList;
    ends << b.size();
    out << half.updateListReverse;
    ends << b.size();
    out << half.userUpdateList;
    ends << b.size();
    out << half.recipeNameList;
    ends << b.size();
    out << half.recipeNameListReverse;
    ends << b.size();
    out << half.deleteList;
    ends << b.size();
    out << half.deleteListReverse;
    ends << b.size();
    return ends;
}

// Rewrites the id in only the one named map, leaving the others as they were, so the half
// disagrees with itself in exactly that place; an unknown map name changes nothing.
void writeIdAs(RecipeElementList::Half &h, const QString &map, quint32 id, quint32 as)
{
    if (map == "id -> name") {
        h.recipeNameListReverse[as] = h.recipeNameListReverse.take(id);
    } else if (map == "name -> id") {
        h.recipeNameList[h.recipeNameListReverse.value(id)] = as;
    } else if (map == "update journal") {
        const quint32 t = h.updateListReverse.value(id);
        h.updateList.remove(t, id);
        h.updateList.insert(t, as);
    } else if (map == "update journal's reverse") {
        h.updateListReverse[as] = h.updateListReverse.take(id);
    } else if (map == "deletion journal") {
        const quint32 t = h.deleteListReverse.value(id);
        h.deleteList.remove(t, id);
        h.deleteList.insert(t, as);
    } else if (map == "deletion journal's reverse") {
        h.deleteListReverse[as] = h.deleteListReverse.take(id);
    }
}

QByteArray errorDetailRecords(int count, qint64 firstTime)
{
    QByteArray data;
    data.reserve(count * 16);
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_6);
    out.setByteOrder(QDataStream::BigEndian);
    for (int i = 0; i < count; ++i) {
        // Every fiftieth record (i = 49, 99, ...) gets code 100, and the rest cycle through 1..13:
        // i = 14 gives 2.
        const qint8 code = qint8(i % 50 == 49 ? 100 : 1 + i % 13);
        // Each record is 16 bytes, an 8-byte big-endian time and eight single bytes; the shifts
        // spread the index so records differ in several fields.
        out << qint64(firstTime + i) << code << qint8(i % 7) << qint8(i >> 3) << qint8(i >> 8) << qint8(i >> 11)
            << qint8(i >> 16) << qint8(i) << qint8(i % 3);
    }
    return data;
}

QByteArray errorExportRows(const QByteArray &details, const std::vector<QString> &names)
{
    QByteArray rows;
    QDataStream in(details);
    in.setVersion(QDataStream::Qt_5_6);
    in.setByteOrder(QDataStream::BigEndian);
    // Reads back the layout errorDetailRecords() writes; bytes past the last whole 16-byte record
    // are ignored.
    for (int r = 0; r < details.size() / 16; ++r) {
        qint64 time = 0;
        quint8 v[8] = {};
        in >> time;
        for (quint8 &b : v)
            in >> b;
        // Times are formatted in local time.
        rows += QDateTime::fromSecsSinceEpoch(time).toString("yyyy-MM-dd HH:mm:ss").toUtf8() + ';';
        // Byte 0 indexes the names; one outside the list leaves the name field empty, and the row
        // still has its eight fields.
        if (v[0] < names.size()) {
            // A name with a line break, a ';' or a quote stands in quotes, its
            // quotes doubled.
            QByteArray name = names[v[0]].toUtf8();
            if (name.contains('\n') || name.contains('\r') || name.contains(';') || name.contains('"'))
                name = '"' + name.replace("\"", "\"\"") + '"';
            rows += name;
        }
        for (int k = 1; k < 8; ++k)
            rows += ';' + QByteArray::number(v[k]);
        rows += '\n';
    }
    return rows;
}
