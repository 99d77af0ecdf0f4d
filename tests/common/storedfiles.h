#ifndef STOREDFILES_H
#define STOREDFILES_H

#include <QByteArray>
#include <QString>
#include <map>

class TestRoot;

// Every file below a machine folder of a test's root with its bytes, by its path
// inside that folder ("/recipes/milling_soft_default.seq").
std::map<QString, QByteArray> storedFiles(const TestRoot &root, const QString &machineDir = "/home/root");

#endif // STOREDFILES_H
