#ifndef STOREDFILES_H
#define STOREDFILES_H

#include "recipeelementlist.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <map>
#include <vector>

class TestRoot;

// Every file below a machine folder of a test's root with its bytes, by its path
// inside that folder ("/recipes/milling_soft_default.seq").
std::map<QString, QByteArray> storedFiles(const TestRoot &root, const QString &machineDir = "/home/root");

// The bytes of every copy kept aside of the store at a machine path
// ("<name>.damaged-<stamp>" beside it), in name order.
QList<QByteArray> keptCopies(const TestRoot &root, const QString &machinePath);

// A user half of a recipe index as years of use leave it: `live` recipes and
// `deleted` ones, ids from 10000 in creation order with the deleted ones spread
// among them (the highest id is a deleted one), names and authors padded to
// `textLength` characters, created from the second `first` on, one a second,
// then deleted one a second. Its counter is its highest id.
RecipeElementList::Half journalledHalf(int live, int deleted, int textLength, quint32 first);

// Where each field of a half's stored form ends, in bytes from its start: the
// counter (4), then each of the seven maps in stored order (the last is the
// form's size).
QList<int> halfFieldEnds(const RecipeElementList::Half &half);

// One id of a half written as another in one of its maps, as a flipped bit
// leaves it: "id -> name", "name -> id", "update journal", "update journal's
// reverse", "deletion journal" or "deletion journal's reverse".
void writeIdAs(RecipeElementList::Half &half, const QString &map, quint32 id, quint32 as);

// `count` error detail records in their stored form (QDataStream Qt_5_6,
// big-endian: a qint64 time, then eight qint8), as the program appends them:
// record i at the second `firstTime` + i, its code 1 + i % 13 but every 50th
// code 100 (one the table does not name), its context bytes from i.
QByteArray errorDetailRecords(int count, qint64 firstTime);

// The detail rows the export lists for the whole records of a details file,
// worked out apart from the program: the local time, the code's text in
// `names` (none for a code beyond it; in quotes when it holds a line break, a
// ";" or a quote, each quote doubled) and the seven context values.
QByteArray errorExportRows(const QByteArray &details, const std::vector<QString> &names);

#endif // STOREDFILES_H
