#ifndef TESTROOT_H
#define TESTROOT_H

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <map>

// A fresh target root for one test: every machine path resolves beneath it.
// It holds the empty folder "/home/root", as every board does.
class TestRoot
{
public:
    TestRoot();
    ~TestRoot();
    QString root() const { return dir.path(); }
    // The machine path placed under this root.
    QString path(const QString &machinePath) const;
    // Writes a new file at a machine path (one there is replaced, not written
    // into), creating its directories.
    bool write(const QString &machinePath, const QByteArray &data) const;
    QByteArray read(const QString &machinePath) const;
    bool exists(const QString &machinePath) const;
    // Makes the machine directory (and its parents).
    bool mkdir(const QString &machinePath) const;
    // Every file below a machine directory with its bytes, by path below it.
    std::map<QString, QByteArray> files(const QString &machineDir) const;

private:
    QTemporaryDir dir;
};

// Folder where tests keep screenshots and other files for people to look at.
QString testOutputDir();

#endif
