#ifndef STOREVERSIONS_H
#define STOREVERSIONS_H

// A store whose content is numbered, for the power-cut test: save(K) writes
// version K of it through the program's own save, loaded() reads back with the
// program's own readers which version each of its files holds.
//   glass-index    /home/root/glasses/glass.list: a glass "V.K" and K % 5 others
//   recipe         a milling recipe (K in its first step speeds) and its index
//                  entry (K in the user text), two files
//   life-counters  /home/root/working: K cleanings counted

#include <QList>
#include <QString>
#include <QStringList>

class StoreVersions
{
public:
    explicit StoreVersions(const QString &kind);
    static QStringList kinds();
    bool valid() const;

    bool save(int version);
    // One version per file of the store: 0 for a file not there yet, -1 for a
    // file the reader refuses or that holds no consistent version.
    QList<int> loaded() const;

private:
    QString kind;
};

#endif
