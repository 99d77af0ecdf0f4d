#ifndef GLASSELEMENTSLIST_H
#define GLASSELEMENTSLIST_H

// The glass index: the change journal of all stored glasses, kept in
// /home/root/glasses/glass.list. For every glass code it knows the second of
// its last save or of its deletion and the user text of its last change.
//
// The journals are multi-valued by second, so two changes within one second
// are both kept; the file form is the same as of a single-valued map.
// The index and the glass records are changed from the GUI thread and from
// the remote server's thread: every operation takes the glass store's lock.

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <mutex>
#include <vector>

class GlassElementsList
{
public:
    GlassElementsList();

    bool insertNewElement(QString glassCode, QString user);
    bool updateElement(QString glassCode, QString user);
    bool removeElement(QString glassCode, QString user);
    bool contains(QString glassCode);
    quint32 getGlassUpdate(QString glassCode);
    // Codes saved (deleted) at or after the given second, newest first.
    std::vector<QString> getAllUpdateGlass(quint32 date);
    std::vector<QString> getAllDeleteGlass(quint32 date);
    quint32 getLastUpdate();
    QList<QString> getGlassCodeList();
    // When the file cannot be written the index is read back from it, so it
    // holds what its file holds. Refused (false, the save error shown) while
    // the file is one that Load found larger than any index: it stays as it is.
    bool Save();
    // Reads the index file. A file that cannot be read or is damaged (cut
    // included) leaves the journals as they were and is kept aside
    // (keepDamagedStore) before any save writes over it; one larger than any
    // index (storeReadBound) is left untouched and closes the index to saves
    // until a load can read it.
    void Load();

    // The one lock of the glass store: the index, the glass files and every
    // glass record.
    static std::recursive_mutex &storeMutex();

private:
    void dropSaveEntry(const QString &glassCode);
    void dropDeleteEntry(const QString &glassCode);

    QMultiMap<quint32, QString> updateList;
    QMap<QString, quint32> updateListReverse;
    QHash<QString, QString> userUpdateList;
    QMultiMap<quint32, QString> deleteList;
    QMap<QString, quint32> deleteListReverse;
    // The file was found larger than any index: it is not written over.
    bool closed = false;
};

#endif // GLASSELEMENTSLIST_H
