/*
 * Checks that releaseResourcePages leaves compiled-in resources readable. Each data row names a
 * resource folder. Its files are hashed before and after the release, and the digest and the file
 * count must both match. A row may also name a picture that must still decode once the release is
 * done.
 */
#include "resourcepages.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QtTest>

// Handing back the pages of compiled-in resources loses nothing: every file
// under the folder reads the same bytes again and pictures decode.
class TestResourcePages : public QObject
{
    Q_OBJECT
private slots:
    void resourcesReadTheSameAfterTheRelease_data();
    void resourcesReadTheSameAfterTheRelease();
};

namespace {
// Sorts the recursive file list before hashing so the digest does not depend on iteration order.
// Each path is hashed along with its bytes, so a renamed file also changes the result. Returns an
// empty array as soon as any file fails to open, and then leaves *files unchanged.
QByteArray digestOfFolder(const QString &folder, int *files)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    QStringList names;
    while (it.hasNext())
        names << it.next();
    names.sort();
    for (const QString &name : names) {
        QFile f(name);
        if (!f.open(QIODevice::ReadOnly))
            return QByteArray();
        hash.addData(name.toUtf8());
        hash.addData(f.readAll());
    }
    *files = names.size();
    return hash.result();
}
} // namespace

void TestResourcePages::resourcesReadTheSameAfterTheRelease_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("picture"); // decoded after the release, when not empty
    QTest::newRow("icons") << ":/icon" << ":/icon/wifi.png";
    QTest::newRow("images") << ":/image" << "";
    QTest::newRow("fonts") << ":/font" << "";
    QTest::newRow("no such folder") << ":/nothing" << "";
}

void TestResourcePages::resourcesReadTheSameAfterTheRelease()
{
    QFETCH(QString, folder);
    QFETCH(QString, picture);
    int files = 0;
    const QByteArray before = digestOfFolder(folder, &files);
    releaseResourcePages(folder);
    int filesAfter = 0;
    QCOMPARE(digestOfFolder(folder, &filesAfter), before);
    QCOMPARE(filesAfter, files);
    // The missing folder yields no files on both sides, so it is the only row spared the non-empty
    // check.
    if (!folder.endsWith("nothing"))
        QVERIFY(files > 0);
    if (!picture.isEmpty())
        QVERIFY(!QImage(picture).isNull());
}

QTEST_GUILESS_MAIN(TestResourcePages)
#include "tst_resourcepages.moc"
