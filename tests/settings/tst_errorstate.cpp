// The error history with errors counted for real: controller-sim raises them on
// the link, the link thread counts them in the error table, and the screen shows
// and exports what was counted.

#include "errorstate.h"

#include "errormanager.h"
#include "linkrig.h"
#include "modalwatch.h"
#include "protocolconversion.h"
#include "screenprobe.h"
#include "storedfiles.h"
#include "testroot.h"
#include "vars.h"

#include <QDataStream>
#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace
{

// One screen row of the error table as its three labels read it: the error's description, its
// consecutive ("Act.") count and its total ("Tot.") count.
struct Row {
    QString description, actual, total;
};

// Reads the six rows currently on the page, top to bottom, so index 0 is the first code shown on
// that page.
QList<Row> rows(ErrorState &screen)
{
    QList<Row> shown;
    for (int r = 1; r <= 6; ++r) {
        auto text = [&](const QString &name) { return screen.findChild<QLabel *>(name)->text(); };
        // The label suffixes are not in column order: "_2" holds the consecutive count and "_1"
        // the total, so the Row fields are filled in that crossed order.
        shown << Row{text(QString("label_%1").arg(r)), text(QString("label_%1_2").arg(r)),
                     text(QString("label_%1_1").arg(r))};
    }
    return shown;
}

// The export file name carries today's date, so a run that crosses midnight would look for a
// different file than the screen wrote.
QString exportPath()
{
    return "/mnt/usb-memory/error_details_" + QDate::currentDate().toString("yyyy-MM-dd") + ".csv";
}

} // namespace

class TestErrorState : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void rowsShowWhatWasCounted();
    void deleteBlockingError_data();
    void deleteBlockingError();
    void exportToTheStick();
    void longHistoryIsKeptAndExported();
    void exportOutcomes_data();
    void exportOutcomes();

private:
    // Raises an error on the controller and waits until the table counted it.
    void raise(int code);

    std::unique_ptr<TestRoot> root;
    std::unique_ptr<LinkRig> rig;
};

// The order matters: the error table and its translated descriptions exist before the link rig
// starts counting errors into them.
void TestErrorState::initTestCase()
{
    quietLinkTrace();
    root.reset(new TestRoot);
    errorSystem->buildErrorTable();
    ErrorDescriptionTranslate();
    rig.reset(new LinkRig(*root));
    QVERIFY(rig->start());
}

void TestErrorState::cleanupTestCase()
{
    rig.reset();
    root.reset();
}

// Every test starts as an operator with a stick mounted and an empty stick folder.
void TestErrorState::init()
{
    serviceEnable = costructorEnable = advancedUserEnabled = false;
    usbMount = true;
    QDir(root->path("/mnt/usb-memory")).removeRecursively();
    // exportOutcomes replaces the folder with a plain file, which removeRecursively does not
    // delete, so the file is removed before the folder is made again.
    QFile::remove(root->path("/mnt/usb-memory"));
    root->mkdir("/mnt/usb-memory");
}

void TestErrorState::cleanup()
{
    deleteAllWindows();
    serviceEnable = costructorEnable = advancedUserEnabled = false;
}

void TestErrorState::raise(int code)
{
    // The count is read before the raise so the wait checks for exactly one more occurrence of
    // this code, whatever earlier tests counted.
    const unsigned before = errorSystem->getErrorOccunrnce().at(size_t(code));
    QVERIFY(rig->sim().ok(QString("error %1").arg(code)));
    QTRY_COMPARE_WITH_TIMEOUT(errorSystem->getErrorOccunrnce().at(size_t(code)), before + 1, 10000);
    // The controller clears its error once told; a status reply without the
    // error bit makes the next raise a new error.
    QTRY_COMPARE_WITH_TIMEOUT(rig->sim().value("hardwareMachineError"), QString("0"), 10000);
    // With the log cleared, the two status requests awaited here are ones sent after the
    // controller dropped its error, so the link has seen a clean status before the next raise.
    rig->sim().clearLog();
    QVERIFY(rig->sim().waitForReceivedId(CMD_GET_STATUS, 2, 10000));
}

void TestErrorState::rowsShowWhatWasCounted()
{
    raise(1);
    raise(1);
    raise(3);
    raise(12);
    const std::vector<unsigned int> totals = errorSystem->getErrorOccunrnce();
    const std::vector<unsigned short> consecutive = errorSystem->getActualError();
    // Code 1 was raised twice in a row, so its consecutive count is at least 2.
    QVERIFY(consecutive[1] >= 2);

    ErrorState screen(nullptr);
    screen.show();
    // saveToCSV_2 is the delete button, which an operator does not see.
    QVERIFY(!screen.findChild<QPushButton *>("saveToCSV_2")->isVisible());
    auto expectPage = [&](int firstCode) {
        const QList<Row> shown = rows(screen);
        for (int r = 0; r < 6; ++r) {
            const int code = firstCode + r;
            QCOMPARE(shown[r].description, QString("Description E%1").arg(code));
            QCOMPARE(shown[r].actual, QString::number(consecutive[size_t(code)]));
            QCOMPARE(shown[r].total, QString::number(totals[size_t(code)]));
        }
    };
    // Codes 1 to 13 are listed six per page, and each arrow press moves by one code: up on the
    // first page stays on codes 1–6, and seven downs reach codes 8–13, the last page, where one
    // more down changes nothing.
    expectPage(1);
    screen.findChild<QPushButton *>("up_arrow")->click();
    expectPage(1);
    for (int i = 0; i < 7; ++i)
        screen.findChild<QPushButton *>("down_arrow")->click();
    expectPage(8);
    screen.findChild<QPushButton *>("down_arrow")->click();
    expectPage(8);

    // Counted while open: shown only by a new screen.
    raise(12);
    // The open screen keeps the figures it read when built, so the new count of code 12 appears
    // only on a new screen, where it is row 4 of the last page (8 + 4).
    expectPage(8);
    ErrorState again(nullptr);
    for (int i = 0; i < 7; ++i)
        again.findChild<QPushButton *>("down_arrow")->click();
    QCOMPARE(rows(again)[4].total, QString::number(totals[12] + 1));
}

void TestErrorState::deleteBlockingError_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("operator") << "";
    QTest::newRow("advanced user") << "advanced";
    QTest::newRow("service") << "service";
    QTest::newRow("builder") << "builder";
}

// Shown with advanced-user access (which service and builder include); on the
// last page it clears every "Act." (and "Tot." in builder mode), rewrites the
// counters file and keeps the page.
void TestErrorState::deleteBlockingError()
{
    QFETCH(QString, mode);
    raise(10);
    // Builder mode implies service, and service implies advanced user; the empty mode leaves all
    // three flags false.
    advancedUserEnabled = !mode.isEmpty();
    serviceEnable = mode == "service" || mode == "builder";
    costructorEnable = mode == "builder";
    ErrorState screen(nullptr);
    screen.show();
    QPushButton *remove = screen.findChild<QPushButton *>("saveToCSV_2");
    QCOMPARE(remove->isVisible(), !mode.isEmpty());
    if (mode.isEmpty())
        return;
    for (int i = 0; i < 7; ++i)
        screen.findChild<QPushButton *>("down_arrow")->click();
    const QList<Row> before = rows(screen);
    // The last page starts at code 8, so row 2 is code 10, just raised.
    QVERIFY(before[2].actual != "0"); // code 10
    // The counters file is removed first, so its presence after the click proves the delete button
    // wrote it again.
    QVERIFY(QFile::remove(root->path("/home/root/error")));
    remove->click();
    QVERIFY(root->exists("/home/root/error"));
    const QList<Row> after = rows(screen);
    for (int r = 0; r < 6; ++r) {
        QCOMPARE(after[r].description, QString("Description E%1").arg(8 + r));
        QCOMPARE(after[r].actual, QString("0"));
        // Totals are cleared only in builder mode; in the other modes each total stays as it was.
        QCOMPARE(after[r].total, mode == "builder" ? QString("0") : before[r].total);
    }
    for (unsigned short c : errorSystem->getActualError())
        QCOMPARE(c, (unsigned short)0);
}

// The file on the stick: the totals per code, then every stored record with its
// time and context, the line break of the texts kept inside their quotes.
void TestErrorState::exportToTheStick()
{
    // These globals are stored with the record of the next error: in the record for code 5, 4
    // lands under "Funzione", 3 under "Porzioni Richieste" and 15 under "Pressione".
    actualFunc = 4;
    actualPortion = 3;
    actualPression = 15;
    raise(5);
    actualFunc = actualPortion = actualPression = 0;
    setSerialNumber("SN-77");
    // The file of the same name is longer than the new export, so the exact comparison at the end
    // proves it is replaced, not appended to.
    QVERIFY(root->write(exportPath(), QByteArray(5000, 'x'))); // an earlier export of today
    ErrorState screen(nullptr);
    QCOMPARE(clickAndReadMessage(&screen, "saveToCSV"), QString("File Saved on Usb Device."));

    const std::vector<unsigned int> totals = errorSystem->getErrorOccunrnce();
    const std::vector<unsigned short> consecutive = errorSystem->getActualError();
    // The totals section holds one row per code 1 to 13, with the total before the consecutive
    // count, the reverse of the screen's label order.
    QByteArray expected = "SN: SN-77\nTOTAL ERROR\nError Name;Error Tot.;Error Att.\n";
    for (int code = 1; code <= 13; ++code)
        expected += QString("\"ERROR %1\nDescription E%1\";%2;%3\n")
                        .arg(code)
                        .arg(totals[size_t(code)])
                        .arg(consecutive[size_t(code)])
                        .toUtf8();
    expected += "\nError Dettails\n";
    expected += QString::fromUtf8("Date;Error Name;Funzione;Direzione/Posizione;Velocità Taglio;Velocità Discesa;"
                                  "Porzioni Richieste;Porzioni Lavorate;Pressione\n")
                    .toUtf8();
    // Each stored record is 16 bytes: a qint64 time in seconds followed by eight qint8 values, the
    // first of them the error code.
    QByteArray details = root->read("/home/root/error_details");
    QVERIFY(details.size() >= 16);
    QDataStream in(details);
    // The version must match the one the history was written with, or the records are read
    // wrongly.
    in.setVersion(QDataStream::Qt_5_6);
    int records = 0;
    while (!in.atEnd()) {
        qint64 time;
        qint8 v[8];
        in >> time;
        for (qint8 &b : v)
            in >> b;
        expected += QDateTime::fromSecsSinceEpoch(time).toString("yyyy-MM-dd HH:mm:ss").toUtf8() + ";" +
                    QString("\"ERROR %1\nDescription E%1\"").arg(int(v[0])).toUtf8();
        for (int k = 1; k < 8; ++k)
            expected += ";" + QByteArray::number(int(v[k]));
        expected += "\n";
        ++records;
    }
    // This checks the context values of the code 5 record independently of the expected-text
    // builder above.
    QVERIFY(expected.contains(";\"ERROR 5\nDescription E5\";4;0;0;0;3;0;15\n"));
    QCOMPARE(root->read(exportPath()), expected);
}

// A history of 5 MiB (a day and a half of one standing fault) takes the next
// error at its end and is exported whole; nothing of it is kept aside.
void TestErrorState::longHistoryIsKeptAndExported()
{
    // The small history from earlier tests is saved so it can be put back at the end.
    const QByteArray before = root->read("/home/root/error_details");
    // 327680 records of 16 bytes each make 5,242,880 bytes, that is 5 MiB, starting 400000 seconds
    // back.
    const QByteArray stored = errorDetailRecords(327680, QDateTime::currentSecsSinceEpoch() - 400000);
    QVERIFY(root->write("/home/root/error_details", stored));
    raise(5);
    const QByteArray details = root->read("/home/root/error_details");
    // The raise adds exactly one 16-byte record at the end and leaves every earlier byte
    // unchanged.
    QCOMPARE(details.size(), stored.size() + 16);
    QVERIFY(details.left(stored.size()) == stored);
    QVERIFY(keptCopies(*root, "/home/root/error_details").isEmpty());

    ErrorState screen(nullptr);
    QCOMPARE(clickAndReadMessage(&screen, "saveToCSV"), QString("File Saved on Usb Device."));
    const QByteArray text = root->read(exportPath());
    QVERIFY2(text.endsWith("Pressione\n" + errorExportRows(details, errorSystem->getListError())),
             qPrintable(QString::fromUtf8(text.right(300))));
    QVERIFY(keptCopies(*root, "/home/root/error_details").isEmpty());
    // The earlier history plus only the newest record is put back, so later tests do not read a 5
    // MiB file.
    QVERIFY(root->write("/home/root/error_details", before + details.right(16)));
}

void TestErrorState::exportOutcomes_data()
{
    QTest::addColumn<bool>("mounted");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<QString>("message");
    // Unmounted, the export refuses with the restart message; mounted with the folder replaced by
    // a file, the write fails with the not-saved message.
    QTest::newRow("no stick") << false << true << "Restart Machine With Usb Device Mounted.";
    QTest::newRow("stick pulled") << true << false << "File not saved on Usb Device.";
}

void TestErrorState::exportOutcomes()
{
    QFETCH(bool, mounted);
    QFETCH(bool, writable);
    QFETCH(QString, message);
    usbMount = mounted;
    if (!writable) { // the mount point is gone: no folder to write in
        QDir(root->path("/mnt/usb-memory")).removeRecursively();
        QVERIFY(root->write("/mnt/usb-memory", ""));
    }
    ErrorState screen(nullptr);
    for (int i = 0; i < 3; ++i)
        screen.findChild<QPushButton *>("down_arrow")->click();
    const QList<Row> before = rows(screen);
    QCOMPARE(clickAndReadMessage(&screen, "saveToCSV"), message);
    // Neither outcome leaves an export file, and the page stays scrolled three codes down.
    QVERIFY(!root->exists(exportPath()));
    QCOMPARE(rows(screen).first().description, before.first().description);
}

QTEST_MAIN(TestErrorState)
#include "tst_errorstate.moc"
