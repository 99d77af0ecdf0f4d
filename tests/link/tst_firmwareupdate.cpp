/*
 * Tests firmware updating: loading and checking an Intel HEX image, choosing which image file to
 * use, and sending the image record by record through the bootloader to a simulated controller
 * driven by LinkRig. The cases share global flags that the link sets while it works:
 * forceFwUpdateSend, actualWaitProgress, startUpdateFirmware and endUpdateFirmware. Each test
 * resets the flags it reads before it pushes a command. The waits set in initTestCase hold for
 * every test until cleanupTestCase restores them.
 */
#include "firmwareupdate.h"
#include "heximage.h"
#include "linkrig.h"
#include "protocolconversion.h"
#include "testroot.h"
#include "vars.h"

#include <QtTest>
#include <functional>

namespace
{
// Two records for the bootloader's area, then `count` records from D000 and the end.
QByteArray image(int count, const QByteArray &eol = "\r\n")
{
    // The loader keeps records from the first D000 record onward, so image(count) yields count + 1
    // records: the data records and the end record. For example, image(3) gives 4.
    QByteArray text = hexRecord(0, 0x04, QByteArray::fromHex("0000")) + eol;
    // This record comes before D000, so it is checked but not kept.
    text += hexRecord(0xC000, 0, QByteArray::fromHex("01020304")) + eol;
    for (int i = 0; i < count; ++i)
        text += hexRecord(0xD000 + 16 * i, 0, QByteArray::fromHex("000102030405060708090A0B0C0D0E0F")) + eol;
    text += hexRecord(0, 0x01, QByteArray()) + eol;
    return text;
}
// The image with line `index` (0-based) changed by `edit`.
QByteArray editLine(QByteArray text, int index, const std::function<QByteArray(QByteArray)> &edit)
{
    // On CR LF images each split line keeps its trailing '\r'. Joining on '\n' puts the text back
    // byte for byte.
    QList<QByteArray> lines = text.split('\n');
    lines[index] = edit(lines[index]);
    return lines.join('\n');
}

QByteArray flipLastDigit(QByteArray line)
{
    // The last hex digit is the low digit of the record's checksum. With a trailing '\r' that
    // digit sits one position earlier.
    const int i = line.endsWith('\r') ? line.size() - 2 : line.size() - 1;
    // Any digit changes: '0' becomes '1', and every other digit becomes '0'.
    line[i] = line[i] == '0' ? '1' : '0';
    return line;
}
} // namespace

class TestFirmwareUpdate : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void imageCheck_data();
    void imageCheck();
    void imageSource();
    void updateThroughTheBootloader();
    void failures_data();
    void failures();
};

void TestFirmwareUpdate::initTestCase()
{
    quietLinkTrace();
    // These waits are set once for every test below; cleanupTestCase puts them back with
    // resetWaits.
    FirmwareUpdate::setWaits(20, 20, 5);
}

void TestFirmwareUpdate::cleanupTestCase()
{
    FirmwareUpdate::resetWaits();
}

void TestFirmwareUpdate::imageCheck_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("records");

    QTest::newRow("CR LF") << image(3) << 4;
    QTest::newRow("LF only") << image(3, "\n") << 4;
    QByteArray blanks = image(2);
    // chop removes the final CR LF. The replace then puts an empty line and a spaces-only line
    // before the second data record, and image(2) still gives 3 records.
    blanks.chop(2);
    blanks.replace("\r\n:10D010", "\r\n\r\n  \r\n:10D010");
    QTest::newRow("blank lines and no line end at the end") << blanks << 3;
    // A one-byte D000 record added before the end record counts like any other, giving 1 + 1 + 1 =
    // 3.
    QTest::newRow("D000 again later is sent as any record")
        << image(1).replace(hexRecord(0, 1, QByteArray()),
                            hexRecord(0xD000, 0, QByteArray::fromHex("AA")) + "\r\n" + hexRecord(0, 1, QByteArray()))
        << 3;
    QTest::newRow("no D000 record") << QByteArray(hexRecord(0xC000, 0, "\x01") + "\r\n" +
                                                  hexRecord(0, 1, QByteArray()) + "\r\n")
                                    << 0;
    QTest::newRow("no end record") << image(2).replace(hexRecord(0, 1, QByteArray()) + "\r\n", "") << 0;
    QTest::newRow("record after the end") << QByteArray(image(2) + hexRecord(0xD100, 0, "\x01") + "\r\n") << 0;
    QTest::newRow("bad checksum") << editLine(image(2), 3, flipLastDigit) << 0;
    QTest::newRow("bad checksum before D000") << editLine(image(2), 1, flipLastDigit) << 0;
    QTest::newRow("not hexadecimal") << image(2).replace("0A0B", "0G0B") << 0;
    QTest::newRow("byte count wrong") << image(2).replace(":10D0", ":11D0") << 0;
    // Removing one character from the D000 line leaves an odd number of hex digits.
    QTest::newRow("odd digits") << editLine(image(2), 2, [](QByteArray l) { return l.remove(5, 1); }) << 0;
    QTest::newRow("no colon") << image(2).replace(":10D000", "10D000") << 0;
    QTest::newRow("short line") << image(2).replace(hexRecord(0, 0x04, QByteArray::fromHex("0000")), ":00") << 0;
    QTest::newRow("empty") << QByteArray() << 0;
}

void TestFirmwareUpdate::imageCheck()
{
    QFETCH(QByteArray, text);
    QFETCH(int, records);
    TestRoot root;
    QVERIFY(root.write("/home/root/vorn_fw", text));
    const FirmwareUpdate::Image img = FirmwareUpdate::loadImage("/home/root/vorn_fw");
    QCOMPARE(int(img.records.size()), records);
    // The error text is empty exactly when records were loaded.
    QCOMPARE(img.error.isEmpty(), records > 0);
    if (records > 0) {
        // From the first D000 record, with the record's own checksum.
        QCOMPARE(QString::fromStdString(img.records.front()),
                 QString(hexRecord(0xD000, 0, QByteArray::fromHex("000102030405060708090A0B0C0D0E0F")).mid(1)));
        // Records are stored without the leading colon, so the end record reads 00000001FF.
        QCOMPARE(QString::fromStdString(img.records.back()), QString("00000001FF"));
    }
    QVERIFY(!FirmwareUpdate::loadImage("/home/root/missing").error.isEmpty());
}

void TestFirmwareUpdate::imageSource()
{
    TestRoot root;
    forceFwUpdateSend = false;
    // With no image on the stick and no forcing, the path is empty.
    QCOMPARE(FirmwareUpdate::imagePath(), QString());
    // readme.txt is not taken as an image.
    QVERIFY(root.write("/mnt/usb-memory/readme.txt", "x"));
    QVERIFY(root.write("/mnt/usb-memory/fw-2-update.hex", image(1)));
    QCOMPARE(FirmwareUpdate::imagePath(), QString("/mnt/usb-memory/fw-2-update.hex"));
    // Several images: the first by name, capitals and small letters alike.
    QVERIFY(root.write("/mnt/usb-memory/fw-b-update.hex", image(1)));
    QVERIFY(root.write("/mnt/usb-memory/fw-A-update.hex", image(1)));
    QVERIFY(root.mkdir("/mnt/usb-memory/fw-0-update.hex")); // a folder is no image
    // The directory fw-0-update.hex is skipped. fw-2 sorts before fw-A and fw-b, so it stays the
    // choice.
    QCOMPARE(FirmwareUpdate::imagePath(), QString("/mnt/usb-memory/fw-2-update.hex"));
    QVERIFY(QFile::remove(root.path("/mnt/usb-memory/fw-2-update.hex")));
    // Once fw-2 is removed, fw-A sorts before fw-b even though the letter cases differ.
    QCOMPARE(FirmwareUpdate::stickImagePath(), QString("/mnt/usb-memory/fw-A-update.hex"));
    forceFwUpdateSend = true;
    // Forcing picks the machine's own file even though stick images are present.
    QCOMPARE(FirmwareUpdate::imagePath(), QString("/home/root/vorn_fw"));
    forceFwUpdateSend = false;
}

void TestFirmwareUpdate::updateThroughTheBootloader()
{
    TestRoot root;
    QVERIFY(root.write("/mnt/usb-memory/fw-vorn-update.hex", image(5)));
    LinkRig rig(root);
    QVERIFY(rig.start());
    forceFwUpdateSend = false;
    actualWaitProgress = 0;
    LinkRig::push(ProtocolConversion::BuildCommand(CMD_FIRMWARE_UPDATE));
    // Queued behind the update: sent afterwards.
    LinkRig::push(ProtocolConversion::BuildCommand(CMD_STOP_WORK));
    QVERIFY(!checkWaitStateVar());
    QVERIFY(waitUntil(checkWaitStateVar, 20000));
    QCOMPARE(int(startUpdateFirmware), 1);
    QCOMPARE(int(endUpdateFirmware), 1);
    QCOMPARE(int(stopRunningFlag), 1);
    // One progress step per record sent: image(5) gives 6.
    QCOMPARE(int(actualWaitProgress), 6);
    QStringList sent;
    for (const SimProcess::LogLine &l : rig.sim().log())
        if (l.kind == "BL")
            sent << l.text.toUpper();
    QCOMPARE(sent.size(), 6);
    QCOMPARE(sent.first(),
             QString(hexRecord(0xD000, 0, QByteArray::fromHex("000102030405060708090A0B0C0D0E0F")).mid(1)));
    QCOMPARE(sent.last(), QString("00000001FF"));
    // The simulator has left its bootloader after the end record.
    QCOMPARE(rig.sim().value("bootloader"), QString("0"));
    // The forced image from the machine's own folder.
    QVERIFY(root.write("/home/root/vorn_fw", image(2, "\n")));
    forceFwUpdateSend = true;
    rig.sim().clearLog();
    LinkRig::push(ProtocolConversion::BuildCommand(CMD_FIRMWARE_UPDATE));
    QVERIFY(waitUntil(checkWaitStateVar, 20000));
    forceFwUpdateSend = false;
    QCOMPARE(int(endUpdateFirmware), 1);
    // image(2, "\n") gives 3 records, so LF-only files are also sent.
    QCOMPARE(int(actualWaitProgress), 3);
}

void TestFirmwareUpdate::failures_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("imageOnStick");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("progress");
    QTest::addColumn<bool>("entersBootloader");

    // A value of -1 marks failure. A start of 1 with an end of -1 means sending began and then
    // stopped, and progress counts the records sent before that.
    QTest::newRow("refused record") << "fwnack 3" << true << 1 << -1 << 3 << true;
    QTest::newRow("silent bootloader") << "greeting silent" << true << -1 << -1 << 0 << true;
    QTest::newRow("greeting without its marker") << "greeting bad" << true << -1 << -1 << 0 << true;
    QTest::newRow("no answer to a record") << "fwsilent 2" << true << 1 << -1 << 2 << true;
    QTest::newRow("no image") << "ping" << false << -1 << -1 << 0 << false;
}

void TestFirmwareUpdate::failures()
{
    QFETCH(QString, fault);
    QFETCH(bool, imageOnStick);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(int, progress);
    QFETCH(bool, entersBootloader);
    TestRoot root;
    if (imageOnStick)
        QVERIFY(root.write("/mnt/usb-memory/fw-update.hex", image(4)));
    else
        QVERIFY(root.write("/mnt/usb-memory/fw-update.hex", editLine(image(4), 4, flipLastDigit)));
    LinkRig rig(root);
    QVERIFY(rig.start());
    // The greeting fault is taken by the 0x30 frame; the record fault by the first record.
    QVERIFY(rig.sim().ok(fault));
    forceFwUpdateSend = false;
    actualWaitProgress = 0;
    LinkRig::push(ProtocolConversion::BuildCommand(CMD_FIRMWARE_UPDATE));
    QVERIFY(waitUntil(checkWaitStateVar, 20000));
    QCOMPARE(int(startUpdateFirmware), start);
    QCOMPARE(int(endUpdateFirmware), end);
    QCOMPARE(int(actualWaitProgress), progress);
    QCOMPARE(rig.sim().received(CMD_FIRMWARE_UPDATE).size(), entersBootloader ? 1 : 0);
    // After every failure the queue is left empty.
    QCOMPARE(LinkRig::queued(), size_t(0));
}

QTEST_GUILESS_MAIN(TestFirmwareUpdate)
#include "tst_firmwareupdate.moc"
