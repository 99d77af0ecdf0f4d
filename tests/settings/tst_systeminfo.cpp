// System information beside controller-sim: the versions and mains type the
// controller reports, the software version file, and the serial number the
// builder enters on the screen's keyboard.

#include "systeminfo.h"

#include "faultyfiles.h"
#include "linkrig.h"
#include "modalwatch.h"
#include "protocolconversion.h"
#include "screenprobe.h"
#include "startup.h"
#include "testroot.h"
#include "usersettings.h"
#include "utils.h"
#include "vars.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QtTest>
#include <memory>

namespace
{

QString line(QWidget &screen, const char *name)
{
    return screen.findChild<QLabel *>(name)->text();
}

// Types into the keyboard that the press opens and leaves it with OK or cancel;
// returns the text the keyboard opened with ("" when none opened).
QString enterOnKeyboard(QWidget &screen, const QString &typed, bool ok)
{
    QString opened;
    ModalWatch watch("DisplayKeyboard", [&](QWidget *keyboard) {
        QTextEdit *text = keyboard->findChild<QTextEdit *>("textEdit");
        opened = text->toPlainText();
        text->setPlainText(typed);
        clickChild(keyboard, ok ? "pushButton_5" : "pushButton_4");
    });
    clickChild(&screen, "label_serial_number");
    return watch.seen() ? opened : QString();
}

} // namespace

class TestSystemInfo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void showsWhatTheMachineReports();
    void versionFileKeptOnAFailingDisk();
    void builderEntersTheSerialNumber();
    void keyboardNeverOpensOutsideBuilderMode();
    void unusableEntriesKeepTheNumber_data();
    void unusableEntriesKeepTheNumber();
    void failedWriteIsReported();

private:
    std::unique_ptr<TestRoot> root;
};

void TestSystemInfo::initTestCase()
{
    quietLinkTrace();
}

void TestSystemInfo::init()
{
    root.reset(new TestRoot);
    QVERIFY(root->write("/home/root/info", "SN-0001"));
    loadIdentity();
    costructorEnable = false;
}

void TestSystemInfo::cleanup()
{
    deleteAllWindows();
    costructorEnable = false;
    root.reset();
}

void TestSystemInfo::showsWhatTheMachineReports()
{
    QVERIFY(root->write("/home/root/fileVersione.txt", "2.7.1-beta\n"));
    readSoftwareVersion();
    LinkRig rig(*root);
    QVERIFY(rig.start());
    setFwVersion("----");
    setFwFrequency("");
    LinkRig::push(ProtocolConversion::BuildCommand(CMD_GET_FW_VERSION), false);
    QTRY_COMPARE_WITH_TIMEOUT(getFwVersion(), std::string("4.02.03"), 20000);

    SystemInfo screen(nullptr);
    screen.show();
    QCOMPARE(line(screen, "label_sw"), QString("SoftwareVersion: 2.7.1-beta"));
    QCOMPARE(line(screen, "label_fw"), QString("Firmware Version: 4.02.03"));
    QCOMPARE(line(screen, "label_freq"), QString("Frequency: 230V 50Hz"));
    QCOMPARE(line(screen, "label_serial_number"), QString("Serial Number: SN-0001"));

    // A new report while the screen is open shows on the next opening.
    QVERIFY(rig.sim().ok("set hz 60"));
    LinkRig::push(ProtocolConversion::BuildCommand(CMD_GET_FW_VERSION), false);
    QTRY_COMPARE_WITH_TIMEOUT(getFwFrequency(), std::string("230V 60Hz"), 20000);
    QCOMPARE(line(screen, "label_freq"), QString("Frequency: 230V 50Hz"));
    SystemInfo again(nullptr);
    QCOMPARE(line(again, "label_freq"), QString("Frequency: 230V 60Hz"));
}

// The link thread writes the version file (and the mains setting) with each
// report; on a failing disk both keep what they held and no temporary file is left.
void TestSystemInfo::versionFileKeptOnAFailingDisk()
{
    // A mains setting read from its file: the link stores it with each report.
    QVERIFY(root->write("/home/root/rete_setting", "50\n0\n"));
    QVERIFY(settings->read_rete_setting());
    LinkRig rig(*root);
    QVERIFY(rig.start());
    setFwFrequency("");
    LinkRig::push(ProtocolConversion::BuildCommand(CMD_GET_FW_VERSION), false);
    QTRY_COMPARE_WITH_TIMEOUT(getFwFrequency(), std::string("230V 50Hz"), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(root->read("/home/root/version").contains("230V 50Hz"), 20000);
    const auto before = root->files("/home/root");
    int hz = 50;
    for (FaultyFiles::Fault f : FaultyFiles::all()) {
        hz = hz == 50 ? 60 : 50;
        const std::string reported = "230V " + std::to_string(hz) + "Hz";
        QVERIFY(rig.sim().ok(QString("set hz %1").arg(hz)));
        FaultyFiles faults(f);
        LinkRig::push(ProtocolConversion::BuildCommand(CMD_GET_FW_VERSION), false);
        // A request answered after the report: the link thread is done with
        // the report's files before the failing calls are taken away.
        LinkRig::push(ProtocolConversion::BuildCommand(CMD_GET_BLADE_MOUNT_STATE));
        QTRY_VERIFY_WITH_TIMEOUT(getBladeMountState != 0, 20000);
        QCOMPARE(getFwFrequency(), reported);
        QVERIFY2(faults.failures() >= 2, FaultyFiles::name(f));
        QVERIFY2(root->files("/home/root") == before, FaultyFiles::name(f));
    }
}

void TestSystemInfo::builderEntersTheSerialNumber()
{
    costructorEnable = true;
    SystemInfo screen(nullptr);
    screen.show();
    for (int i = 0; i < 3; ++i)
        QCOMPARE(enterOnKeyboard(screen, "never", true), QString());
    QCOMPARE(enterOnKeyboard(screen, "SN-0042", true), QString("SN-0001"));
    QCOMPARE(root->read("/home/root/info"), QByteArray("SN-0042"));
    QCOMPARE(getSerialNumber(), std::string("SN-0042"));
    QCOMPARE(line(screen, "label_serial_number"), QString("Serial Number: SN-0042"));
    // The next entry takes four presses again.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(enterOnKeyboard(screen, "never", true), QString());
    QCOMPARE(enterOnKeyboard(screen, "SN-0043", true), QString("SN-0042"));
    QCOMPARE(root->read("/home/root/info"), QByteArray("SN-0043"));
}

void TestSystemInfo::keyboardNeverOpensOutsideBuilderMode()
{
    serviceEnable = true;
    SystemInfo screen(nullptr);
    for (int i = 0; i < 9; ++i)
        QCOMPARE(enterOnKeyboard(screen, "never", true), QString());
    serviceEnable = false;
    QCOMPARE(root->read("/home/root/info"), QByteArray("SN-0001"));
}

void TestSystemInfo::unusableEntriesKeepTheNumber_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");
    QTest::newRow("cancel") << "SN-9" << false;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("line break") << "SN-1\nSN-2" << true;
    QTest::newRow("tab") << "SN\t3" << true;
}

// The old number stays in use, in the file and on screen, and no message comes.
void TestSystemInfo::unusableEntriesKeepTheNumber()
{
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    costructorEnable = true;
    SystemInfo screen(nullptr);
    for (int i = 0; i < 3; ++i)
        enterOnKeyboard(screen, "never", true);
    ModalWatch message("ErrorMessage", [](QWidget *m) { m->close(); });
    QCOMPARE(enterOnKeyboard(screen, typed, ok), QString("SN-0001"));
    QVERIFY(!message.seen());
    QCOMPARE(getSerialNumber(), std::string("SN-0001"));
    QCOMPARE(root->read("/home/root/info"), QByteArray("SN-0001"));
    QCOMPARE(line(screen, "label_serial_number"), QString("Serial Number: SN-0001"));
}

void TestSystemInfo::failedWriteIsReported()
{
    costructorEnable = true;
    // The new file cannot be written beside the old.
    FaultyFiles refusing(FaultyFiles::Open, 0, -1, "/home/root/info.tmp");
    SystemInfo screen(nullptr);
    for (int i = 0; i < 3; ++i)
        enterOnKeyboard(screen, "never", true);
    QString told;
    ModalWatch message("ErrorMessage", [&told](QWidget *m) {
        told = m->findChild<QLabel *>("label")->text();
        m->close();
    });
    QCOMPARE(enterOnKeyboard(screen, "SN-0042", true), QString("SN-0001"));
    QCOMPARE(told, QString("Serial number not saved."));
    QCOMPARE(getSerialNumber(), std::string("SN-0001"));
    QCOMPARE(root->read("/home/root/info"), QByteArray("SN-0001"));
    QCOMPARE(line(screen, "label_serial_number"), QString("Serial Number: SN-0001"));
}

QTEST_MAIN(TestSystemInfo)
#include "tst_systeminfo.moc"
