#ifndef RECIPEELEMENTLIST_H
#define RECIPEELEMENTLIST_H

#include <QHash>
#include <QList>
#include <QMap>
#include <QMultiMap>
#include <QString>
#include <mutex>
#include <string>
#include <vector>

// The recipe index of one working type ("milling", "whipping", "cutting"):
// hands out recipe ids (user recipes from 10000 up, factory recipes 1..9999),
// maps names to ids and back and journals every change and deletion by second.
// Each half is stored in its own file in /home/root/recipes/<type>/.
//
// Every operation holds the index lock; a caller that must keep a change and its
// save together (the work-settings file layer, the remote server) holds lock()
// across both - the lock is recursive.
class RecipeElementList
{
public:
    static constexpr quint32 FIRST_USER_CODE = 10000;
    static constexpr quint32 LAST_FACTORY_CODE = 9999;

    explicit RecipeElementList(QString workingType);

    bool insertNewElement(QString name, QString user);
    bool insertNewElementDefault(QString name, QString user);
    bool updateElement(QString name, QString user, quint32 recipeCode);
    bool updateElementDefault(QString name, QString user, quint32 recipeCode);
    // Whether updateElement(name, ..., recipeCode) would be taken: a user
    // recipe the index holds, and a name that no other recipe has.
    bool acceptsUpdate(QString name, quint32 recipeCode) const;
    bool removeElement(quint32 recipeCode, QString user);
    bool removeElementDefault(quint32 recipeCode, QString user);

    // Decimal text of the id the name holds afterwards; empty when a new id
    // could not be handed out (factory ids exhausted).
    QString generateId(QString name, bool isDefault, QString userName);
    QString generateId(const char *name, bool isDefault, const char *userName);
    QString generateId(std::string name, bool isDefault, std::string userName);

    QString getId(QString name) const;
    bool isDefault(QString name) const;
    bool contains(quint32 recipeCode) const;
    bool contains(QString recipeName) const;
    QString getRecipeName(quint32 recipeCode) const;
    QString getRecipeName(QString recipeCode) const;
    QList<QString> getRecipesNameList() const;
    std::vector<quint32> getAllUpdateRecipe(quint32 date) const;
    std::vector<quint32> getAllDeleteRecipe(quint32 date) const;
    quint32 getLastUpdate() const;
    quint32 getRecipeUpdate(quint32 recipeCode) const;
    quint32 getRecipeUpdate(QString recipeCode) const;
    // The user text journalled with the id's last change or deletion.
    QString getRecipeUser(quint32 recipeCode) const;

    bool mergeList();
    // Write the user (factory) half; when the file cannot be written the half
    // is read back from it, so the index holds what its file holds.
    bool Save();
    bool SaveDefault();
    // Forgets the changes of the user half its file does not hold.
    void dropUnsaved();
    // Reads both halves; a half whose file is missing keeps its state. A half
    // whose file cannot be read (unreadable, damaged, or shorter than its
    // counter) keeps its state too, a copy of its file is kept aside
    // (keepDamagedStore) and the result is false. A file cut short (written in
    // place and cut off) gives its half what stands whole before the cut: its
    // counter and every map read to its end; its copy is kept aside too (the
    // result is false). A file larger than any index (storeReadBound) is not
    // read and stays untouched: its half hands out no id and refuses every
    // change and save until a load finds it readable, so none of the ids it
    // may hold is handed out again (the result is false). A file from which
    // entries had to be dropped (ids the half never hands out) is kept aside
    // too before any save writes over it (the result is false). Either way each counter is raised to the highest
    // id its half holds and to the highest id of the record files in the type
    // directory, so no new recipe lands on a file. A file whose counter stood
    // below the ids it lists is read whole, kept aside as well (the result is
    // false) and replaced by the index written again with the raised counter,
    // in one rename: its path never stands empty.
    bool Load();

    QString getWorkingType() const { return workingType; }
    // Machine paths of the two index files.
    QString userFilePath() const;
    QString defaultFilePath() const;

    // Holds the index across several operations (recursive).
    std::recursive_mutex &lock() const { return mutex; }

    // One half of an index as stored in its file.
    struct Half {
        quint32 lastCode = 0;
        QMultiMap<quint32, quint32> updateList;
        QMap<quint32, quint32> updateListReverse;
        QHash<quint32, QString> userUpdateList;
        QMap<QString, quint32> recipeNameList;
        QMap<quint32, QString> recipeNameListReverse;
        QMultiMap<quint32, quint32> deleteList;
        QMap<quint32, quint32> deleteListReverse;
    };
    // Stream forms of one half. The reader returns false (leaving `half` as it
    // was) for a form it cannot read: shorter than its counter, a value no
    // form holds, bytes after its last map. Of a form cut short it reads the
    // counter and every map that stands whole before the cut. It drops the
    // entries the half never handed out (ids of the other half, 0, and what
    // lookups of unknown keys leave: a name with id 0, an id with an empty
    // name that no name points to; a recipe named "" stays), puts back from
    // its mirror each entry a map lost (name -> id and id -> name, each
    // journal and its reverse), and where entries were lost leaves no recipe
    // half in the maps: whole, or in none of them. Its counter is raised to
    // the highest id the half lists. counterBehind (when given) tells whether
    // the stored counter was below those ids: the file is damaged, though all
    // its entries were read. entriesDropped (when given) tells whether
    // entries other than those lookups leave were lost (dropped, or cut off):
    // the file is damaged, and the half is not all it held.
    static QByteArray halfToBytes(const Half &half);
    static bool halfFromBytes(const QByteArray &bytes, bool factory, Half *half, bool *counterBehind = nullptr,
                              bool *entriesDropped = nullptr);

private:
    static bool isUserCode(quint32 code) { return code > LAST_FACTORY_CODE; }
    Half &halfOf(quint32 code) { return isUserCode(code) ? user : factory; }
    const Half &halfOf(quint32 code) const { return isUserCode(code) ? user : factory; }
    bool insertInto(Half &half, bool factoryHalf, const QString &name, const QString &userText);
    bool updateIn(Half &half, const QString &name, const QString &userText, quint32 code);
    bool removeFrom(Half &half, quint32 code, const QString &userText);
    bool saveHalf(Half &half, bool factoryHalf, const QString &file);
    void readBack(Half &half, bool factoryHalf, const QString &file);
    // Drops the entries of ids the half never handed out. A name with id 0
    // (what a lookup of an unknown name leaves) is counted in `leftovers`;
    // the result counts every other entry dropped, and the bit of each map
    // that lost one (in stored order from 0) is set in `lost`.
    static int dropForeignEntries(Half &half, bool factoryHalf, int *leftovers, unsigned *lost);
    // Whether the half's file was found larger than any index: the half
    // takes no change and writes nothing.
    bool isClosed(const Half &half) const { return &half == &user ? userClosed : factoryClosed; }
    static quint32 highestListedId(const Half &half);
    // Whether a record file or an ingredient file of the id (user or factory
    // form) is in the type's folder or on the card.
    bool idHasFiles(quint32 code) const;
    quint32 highestRecordId(bool factoryHalf) const;
    void raiseCounter(Half &half, bool factoryHalf);
    static void listSince(const QMultiMap<quint32, quint32> &journal, quint32 date, std::vector<quint32> *out);

    Half user;
    Half factory;
    bool userClosed = false;
    bool factoryClosed = false;
    QMap<QString, quint32> recipeNameListTotal;
    QString workingType;
    mutable std::recursive_mutex mutex;
};

// Builds the three recipe indexes, creates their directories under
// "/home/root/recipes/" (0775) and loads them: milling, cutting, whipping.
void initRecipeIndexes();
// The recipe index of a type directory ("milling", "whipping", "cutting"), or
// none for any other text.
RecipeElementList *recipeIndexOf(const QString &workingType);

#endif
