// The life counters screen, reached from the system information's "...": the
// rows each access level sees, the resets service and builder may make, and the
// export to the stick.

#include "moreinfo.h"

#include "modalwatch.h"
#include "screenprobe.h"
#include "systeminfo.h"
#include "testroot.h"
#include "vars.h"
#include "workingtimer.h"

#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace
{

// Reads the seven row names on the current page, top to bottom.
QStringList names(QWidget *screen)
{
    QStringList shown;
    for (int s = 1; s <= 7; ++s)
        shown << screen->findChild<QLabel *>(QString("label_%1").arg(s))->text();
    return shown;
}

QString value(QWidget *screen, int row)
{
    return screen->findChild<QLabel *>(QString("label_%1_1").arg(row))->text();
}

void down(QWidget *screen, int times)
{
    for (int i = 0; i < times; ++i)
        screen->findChild<QPushButton *>("down_arrow")->click();
}

QString exportPath()
{
    return "/mnt/usb-memory/system_state_" + QDate::currentDate().toString("yyyy-MM-dd") + ".csv";
}

// The 17 counter rows in screen order; the operator sees 13 of them, without SERVICE_ONLY.
const QStringList ALL_ROWS{"WORKING TIME BLADE MOTOR : ",  "BLADE MOTOR TEMPERATURE: ", "MAX BLADE MOTOR TEMPERATURE: ",
                           "MAX BLADE MOTOR ABSORPTION: ", "WORKING TIME TREE MOTOR: ", "WORKING TIME PUMP: ",
                           "WORKING TIME FILTER: ",        "MILLING PORTION: ",         "MILLING SMALL GLASS: ",
                           "MILLING BIG GLASS: ",          "WHIPPING SMALL GLASS: ",    "WHIPPING BIG GLASS: ",
                           "CUTTING SMALL GLASS: ",        "CUTTING BIG GLASS: ",       "CLEANING PERFORMED: ",
                           "REVISION PORTION: ",           "REVISION COUNTER: "};
const QStringList SERVICE_ONLY{
    "MILLING SMALL GLASS: ", "MILLING BIG GLASS: ", "REVISION PORTION: ", "REVISION COUNTER: "};

} // namespace

class TestMoreInfo : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void openedFromSystemInformation();
    void rowsByMode_data();
    void rowsByMode();
    void rowPressesOutsideServiceDoNothing();
    void serviceResetsItsRows_data();
    void serviceResetsItsRows();
    void builderResetsAnyRowAndRevisionTogether();
    void exportToTheStick();
    void exportOutcomes_data();
    void exportOutcomes();

private:
    std::unique_ptr<TestRoot> root;
};

void TestMoreInfo::init()
{
    // Each test gets a fresh root, so counters and stick folder never carry over.
    root.reset(new TestRoot);
    root->mkdir("/mnt/usb-memory");
    usbMount = true;
    serviceEnable = costructorEnable = false;
    // The counters as a machine in use stores them.
    WorkingTimer stored;
    stored.load();
    stored.addTimeAcMotor(60000);
    stored.addTimeStepperMotor(7260);
    stored.addTimePump(3600, 15);
    stored.addPortionMilling(42);
    stored.addMaxAbsorption(3.5);
    stored.increaseGlassWorked(1, 1);
    stored.save();
    machineLife->load();
}

void TestMoreInfo::cleanup()
{
    deleteAllWindows();
    serviceEnable = costructorEnable = false;
    root.reset();
}

void TestMoreInfo::openedFromSystemInformation()
{
    SystemInfo info(nullptr);
    info.show();
    info.findChild<QPushButton *>("pushButton_6")->click();
    const QList<QWidget *> opened = visibleWindowsOf("MoreInfo");
    QCOMPARE(opened.size(), 1);
    QVERIFY(info.isVisible());
    QCOMPARE(names(opened.first()).first(), QString("WORKING TIME BLADE MOTOR : "));
    // 60000 s of blade motor time is 1000 minutes, shown as 16:40.
    QCOMPARE(value(opened.first(), 1), QString("16:40"));
}

void TestMoreInfo::rowsByMode_data()
{
    QTest::addColumn<bool>("service");
    QTest::addColumn<int>("lastPage");
    QTest::newRow("operator: 13 rows") << false << 6;
    // The last page starts at the row count minus the 7 rows shown: 13 − 7 = 6 and 17 − 7 = 10.
    QTest::newRow("service: 17 rows") << true << 10;
}

void TestMoreInfo::rowsByMode()
{
    QFETCH(bool, service);
    QFETCH(int, lastPage);
    serviceEnable = service;
    QStringList expected = ALL_ROWS;
    if (!service)
        for (const QString &n : SERVICE_ONLY)
            expected.removeAll(n);
    MoreInfo screen(nullptr);
    screen.show();
    QCOMPARE(names(&screen), expected.mid(0, 7));
    screen.findChild<QPushButton *>("up_arrow")->click();
    QCOMPARE(names(&screen), expected.mid(0, 7));
    down(&screen, lastPage);
    QCOMPARE(names(&screen), expected.mid(lastPage, 7));
    down(&screen, 1);
    QCOMPARE(names(&screen), expected.mid(lastPage, 7));
    QCOMPARE(expected.size(), lastPage + 7);
}

void TestMoreInfo::rowPressesOutsideServiceDoNothing()
{
    MoreInfo screen(nullptr);
    screen.show();
    // If any question appeared it would be answered no; the test expects none.
    ModalWatch question("DialogMessage", [](QWidget *q) { clickChild(q, "pushButton_3"); });
    for (int s = 1; s <= 7; ++s)
        clickChild(&screen, QString("label_%1").arg(s).toLatin1());
    QVERIFY(!question.seen());
    QCOMPARE(value(&screen, 1), QString("16:40"));
}

void TestMoreInfo::serviceResetsItsRows_data()
{
    QTest::addColumn<int>("downs");
    QTest::addColumn<int>("screenRow");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<bool>("yes");
    // In service mode, row 5 of the first page is WORKING TIME TREE MOTOR, which one down moves to
    // row 4; maximum absorption on row 4 is reset by no question.
    QTest::newRow("tree motor, yes") << 0 << 5 << true << true;
    QTest::newRow("tree motor, no") << 0 << 5 << true << false;
    QTest::newRow("maximum absorption") << 0 << 4 << false << false;
    QTest::newRow("tree motor one page down") << 1 << 4 << true << true;
}

void TestMoreInfo::serviceResetsItsRows()
{
    QFETCH(int, downs);
    QFETCH(int, screenRow);
    QFETCH(bool, asks);
    QFETCH(bool, yes);
    serviceEnable = true;
    MoreInfo screen(nullptr);
    screen.show();
    down(&screen, downs);
    const QStringList page = names(&screen);
    const QString before = value(&screen, screenRow);
    QString question;
    ModalWatch watch("DialogMessage", [&](QWidget *q) {
        for (QLabel *l : q->findChildren<QLabel *>())
            if (l->text().startsWith("Si vuole"))
                question = l->text();
        // pushButton_4 answers yes and pushButton_3 answers no.
        clickChild(q, yes ? "pushButton_4" : "pushButton_3");
    });
    clickChild(&screen, QString("label_%1").arg(screenRow).toLatin1());
    QCOMPARE(watch.seen(), asks);
    QCOMPARE(names(&screen), page);
    WorkingTimer stored;
    stored.load();
    if (asks)
        QCOMPARE(question, QString("Si vuole resettare il contatore:\nWORKING TIME TREE MOTOR: "));
    if (asks && yes) {
        QCOMPARE(value(&screen, screenRow), QString("0:00"));
        QCOMPARE(stored.getStepperMotor(), uint64_t(0));
    } else {
        QCOMPARE(value(&screen, screenRow), before);
        // 7260 s is the stepper time stored in init; the stored file shows that no reset happened.
        QCOMPARE(stored.getStepperMotor(), uint64_t(7260));
        QCOMPARE(stored.getMaxAbsorption(), 3.5);
    }
}

void TestMoreInfo::builderResetsAnyRowAndRevisionTogether()
{
    serviceEnable = costructorEnable = true;
    machineLife->addPortionMilling(5); // counts the revision down
    machineLife->addTimeStepperMotor(36000);
    MoreInfo screen(nullptr);
    screen.show();
    int asked = 0;
    ModalWatch watch("DialogMessage", [&](QWidget *q) {
        ++asked;
        clickChild(q, "pushButton_4");
    });
    // repeat keeps the watch answering yes to every question, so asked counts all three.
    watch.repeat(true);
    clickChild(&screen, "label_2"); // blade motor temperature: asks, changes no counter
    QCOMPARE(asked, 1);
    clickChild(&screen, "label_4"); // maximum absorption
    QCOMPARE(asked, 2);
    QCOMPARE(value(&screen, 4), QString("0.0 A"));
    // Ten downs reach the last page, where the revision rows are rows 6 and 7.
    down(&screen, 10);
    QCOMPARE(names(&screen).mid(5), (QStringList{"REVISION PORTION: ", "REVISION COUNTER: "}));
    QVERIFY(value(&screen, 6) != "20000");
    clickChild(&screen, "label_7"); // REVISION COUNTER
    QCOMPARE(asked, 3);
    // Resetting REVISION COUNTER also puts the revision portion back to 20000.
    QCOMPARE(value(&screen, 6), QString("20000"));
    // The revision counter is stored as 450000 s and shown as 125 hours (450000 / 3600).
    QCOMPARE(value(&screen, 7), QString("125"));
    WorkingTimer stored;
    stored.load();
    QCOMPARE(stored.getRevisionPortion(), uint64_t(20000));
    QCOMPARE(stored.getRevisionDate(), uint64_t(450000));
}

void TestMoreInfo::exportToTheStick()
{
    setSerialNumber("SN-9");
    // Longer than the new export, so the exact comparison proves the file is replaced.
    QVERIFY(root->write(exportPath(), QByteArray(4000, 'x'))); // an earlier export of today
    MoreInfo screen(nullptr);
    QCOMPARE(clickAndReadMessage(&screen, "info_save"), QString("File Saved on Usb Device."));
    const std::vector<std::string> list = machineLife->getListInfo();
    QByteArray expected = "SN: SN-9\nSYSTEM STATE\nName;Info\n";
    // Name/value pairs become one line each; an odd last entry would be skipped.
    for (size_t i = 0; i + 1 < list.size(); i += 2)
        expected += QByteArray::fromStdString(list[i] + ";" + list[i + 1] + "\n");
    // 26 entries make 13 pairs, the operator's row count, since init leaves service mode off.
    QCOMPARE(list.size(), size_t(26));
    QVERIFY(expected.contains("\nWORKING TIME BLADE MOTOR : ;16:40\n"));
    QCOMPARE(root->read(exportPath()), expected);
}

void TestMoreInfo::exportOutcomes_data()
{
    QTest::addColumn<bool>("mounted");
    QTest::addColumn<QString>("message");
    QTest::newRow("no stick") << false << "Restart Machine With Usb Device Mounted.";
    QTest::newRow("stick pulled") << true << "File not saved on Usb Device.";
}

void TestMoreInfo::exportOutcomes()
{
    QFETCH(bool, mounted);
    QFETCH(QString, message);
    usbMount = mounted;
    QDir(root->path("/mnt/usb-memory")).removeRecursively();
    // A plain file takes the folder's place in both cases, so only the mounted flag decides which
    // message is shown.
    QVERIFY(root->write("/mnt/usb-memory", "")); // no folder to write in
    MoreInfo screen(nullptr);
    QCOMPARE(clickAndReadMessage(&screen, "info_save"), message);
}

QTEST_MAIN(TestMoreInfo)
#include "tst_moreinfo.moc"
