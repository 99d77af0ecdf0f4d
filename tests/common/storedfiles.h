#ifndef STOREDFILES_H
#define STOREDFILES_H

#include <QByteArray>
#include <QList>
#include <QString>
#include <map>

class TestRoot;

// Every file below a machine folder of a test's root with its bytes, by its path
// inside that folder ("/recipes/milling_soft_default.seq").
std::map<QString, QByteArray> storedFiles(const TestRoot &root, const QString &machineDir = "/home/root");

// The bytes of every copy kept aside of the store at a machine path
// ("<name>.damaged-<stamp>" beside it), in name order.
QList<QByteArray> keptCopies(const TestRoot &root, const QString &machinePath);

#endif // STOREDFILES_H
