// The remote frame codec, the frame reader of a connection and the general
// commands of the interpreter, checked against the client's own encoder.

#include "protocoltcp.h"
#include "remoteclient.h"
#include "tcpframereader.h"
#include "testroot.h"
#include "vars.h"

#include <QtTest>

namespace {
using Bytes = std::vector<unsigned char>;

// Turns spaced hex text into bytes, so "F1 47" gives {0xF1, 0x47}.
Bytes bytes(const char *hexText)
{
    const QByteArray b = QByteArray::fromHex(QByteArray(hexText).replace(' ', ""));
    return Bytes(b.begin(), b.end());
}

QByteArray hexOf(const Bytes &b)
{
    // Upper-case hex separated by spaces, in the same form as the table rows, so the two compare
    // directly.
    return QByteArray(reinterpret_cast<const char *>(b.data()), int(b.size())).toHex(' ').toUpper();
}

QByteArray asArray(const Bytes &b)
{
    return QByteArray(reinterpret_cast<const char *>(b.data()), int(b.size()));
}

// Every frame the reader completes, as hex texts.
QStringList framesOf(TCPFrameReader &reader)
{
    QStringList out;
    Bytes f;
    // next() returns false once no complete frame is left, so the loop drains every finished frame
    // in order.
    while (reader.next(&f))
        out << QString::fromLatin1(hexOf(f));
    return out;
}
} // namespace

class TestProtocolTcp : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();

    void buildFrame_data();
    void buildFrame();
    void clientEncoderAgrees_data();
    void clientEncoderAgrees();
    void readFrame_data();
    void readFrame();

    void frameReader_data();
    void frameReader();
    void frameReaderOverflow();

    void generalCommands_data();
    void generalCommands();
    void checksumIsNotEnforced();
    void serialNumberChangeTakesEffectAtOnce();
};

void TestProtocolTcp::cleanup()
{
    // The serial number sets the key that frames are built and read with, so each case's serial is
    // cleared before the next case runs.
    setSerialNumber("");
}

void TestProtocolTcp::buildFrame_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("frame");
    // Each row gives a serial, a plain message and the whole expected frame: F1 first, FF last,
    // and between them the scrambled message and then one checksum byte, so a one-byte message
    // gives a two-byte body.
    QTest::newRow("ping") << "FWYGXEZZBLP"
                          << "01"
                          << "F1 47 01 FF";
    QTest::newRow("reply 01 7F") << "FWYGXEZZBLP"
                                 << "01 7F"
                                 << "F1 47 28 7E FF";
    QTest::newRow("stamp") << "FWYGXEZZBLP"
                           << "81 7F 65 00 00 00"
                           << "F1 C7 28 3C 47 58 45 9B FF";
    QTest::newRow("unknown command") << "FWYGXEZZBLP"
                                     << "FF 70"
                                     << "F1 B9 27 8F FF";
    QTest::newRow("empty message") << "FWYGXEZZBLP"
                                   << ""
                                   << "F1 00 FF";
    // A body byte equal to F1 or FF gets an F4 before it, which is why this row and the next are
    // one byte longer than their message plus checksum.
    QTest::newRow("scrambled byte is F1") << "p1"
                                          << "81"
                                          << "F1 F4 F1 81 FF";
    QTest::newRow("checksum is FF") << "AB"
                                    << "0F F0"
                                    << "F1 4E B2 F4 FF FF";
    // A two-character key over a three-byte message, showing that the key is reused from its
    // start.
    QTest::newRow("key repeats") << "AB"
                                 << "00 00 00"
                                 << "F1 41 42 41 00 FF";
    QTest::newRow("empty serial: default key") << ""
                                               << "01"
                                               << "F1 47 01 FF";
}

void TestProtocolTcp::buildFrame()
{
    QFETCH(QString, serial);
    QFETCH(QString, message);
    QFETCH(QString, frame);
    setSerialNumber(serial.toStdString());
    const Bytes built = ProtocolTCP::BuildCommand(bytes(message.toLatin1()));
    QCOMPARE(hexOf(built), frame.toLatin1());
}

// Messages of every length and value go through the client's decoder unchanged.
void TestProtocolTcp::clientEncoderAgrees_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QByteArray>("message");
    // All 256 byte values, which include the F1, F4 and FF marker values.
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    QTest::newRow("every byte value") << "FWYGXEZZBLP" << all;
    QTest::newRow("markers") << "M1" << QByteArray::fromHex("f1f4fff1f4ff");
    // toStdString gives UTF-8, so this one-character serial is a two-byte key.
    QTest::newRow("one byte") << QString::fromUtf8("é") << QByteArray::fromHex("8b");
}

void TestProtocolTcp::clientEncoderAgrees()
{
    QFETCH(QString, serial);
    QFETCH(QByteArray, message);
    const std::string key = serial.toStdString();
    setSerialNumber(key);
    const Bytes frame = ProtocolTCP::BuildCommand(Bytes(message.begin(), message.end()));
    QByteArray decoded;
    // Checks three ways: the client decodes the machine's frame, the client's encoder builds the
    // very same bytes, and the machine reads the client's frame back.
    QVERIFY(RemoteClient::decode(asArray(frame), key, &decoded));
    QCOMPARE(decoded, message);
    QCOMPARE(asArray(frame), RemoteClient::encode(message, key));
    // and back: the machine reads what the client writes, checksum as sent
    const QByteArray clientFrame = RemoteClient::encode(message, key);
    const Bytes read = ProtocolTCP::ByteUnstuffing(Bytes(clientFrame.begin(), clientFrame.end()));
    // ByteUnstuffing keeps the checksum as the last byte, so the expected result is the message
    // followed by CalcCheckSum of it.
    QCOMPARE(asArray(read), message + char(ProtocolTCP::CalcCheckSum(Bytes(message.begin(), message.end()))));
}

void TestProtocolTcp::readFrame_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("received");
    QTest::addColumn<QString>("plain");
    // Each row gives received bytes and what ByteUnstuffing returns: the descrambled body with its
    // checksum still last, so the ping frame "F1 47 01 FF" yields message 01 and checksum 01.
    QTest::newRow("escaped FF is data") << "zeros"
                                        << "F1 F4 FF 7F FF"
                                        << "FF 7F";
    QTest::newRow("ping") << "FWYGXEZZBLP"
                          << "F1 47 01 FF"
                          << "01 01";
    QTest::newRow("bytes before the start") << "FWYGXEZZBLP"
                                            << "00 13 F1 47 01 FF"
                                            << "01 01";
    // The rows show that bytes before the first F1 are skipped, while a leading F4 or FF gives an
    // empty result.
    QTest::newRow("leading F4 drops all") << "FWYGXEZZBLP"
                                          << "F4 F1 47 01 FF"
                                          << "";
    QTest::newRow("leading FF ends at once") << "FWYGXEZZBLP"
                                             << "FF F1 47 01 FF"
                                             << "";
    QTest::newRow("inner F1 dropped") << "FWYGXEZZBLP"
                                      << "F1 47 F1 01 FF"
                                      << "01 01";
    QTest::newRow("one-byte body is its checksum") << "FWYGXEZZBLP"
                                                   << "F1 47 FF"
                                                   << "47";
    QTest::newRow("no body") << "FWYGXEZZBLP"
                             << "F1 FF"
                             << "";
    QTest::newRow("escaped end byte is the body") << "FWYGXEZZBLP"
                                                  << "F1 F4 FF"
                                                  << "FF";
    QTest::newRow("only an escape") << "FWYGXEZZBLP"
                                    << "F1 F4"
                                    << "";
    // Without a closing FF the body runs to the last byte received; after a closing FF, any later
    // frame is not read.
    QTest::newRow("no end: read to the last byte") << "FWYGXEZZBLP"
                                                   << "F1 47 01"
                                                   << "01 01";
    QTest::newRow("second frame ignored") << "FWYGXEZZBLP"
                                          << "F1 47 01 FF F1 C7 81 FF"
                                          << "01 01";
    QTest::newRow("empty serial: default key") << ""
                                               << "F1 47 28 7E FF"
                                               << "01 7F 7E";
    QTest::newRow("nothing") << "FWYGXEZZBLP"
                             << ""
                             << "";
}

void TestProtocolTcp::readFrame()
{
    QFETCH(QString, serial);
    QFETCH(QString, received);
    QFETCH(QString, plain);
    // "zeros": a key of zero bytes leaves the bytes as they were gathered
    setSerialNumber(serial == QLatin1String("zeros") ? std::string("\0\0", 2) : serial.toStdString());
    QCOMPARE(hexOf(ProtocolTCP::ByteUnstuffing(bytes(received.toLatin1()))), plain.toLatin1());
}

void TestProtocolTcp::frameReader_data()
{
    // Each chunk is passed to one append call; the frames expected are exactly as received, still
    // scrambled and escaped, in arrival order.
    QTest::addColumn<QStringList>("chunks");
    QTest::addColumn<QStringList>("frames");
    QTest::newRow("one frame") << QStringList{"F1 47 01 FF"} << QStringList{"F1 47 01 FF"};
    QTest::newRow("split over two reads") << QStringList{"F1 47", "01 FF"} << QStringList{"F1 47 01 FF"};
    // An F4 at the end of one read still escapes the FF at the start of the next, so the frame
    // does not end at that FF.
    QTest::newRow("split after an escape") << QStringList{"F1 F4", "FF 7F FF"} << QStringList{"F1 F4 FF 7F FF"};
    QTest::newRow("two in one read, in order")
        << QStringList{"F1 47 01 FF F1 C7 81 FF"} << QStringList{"F1 47 01 FF", "F1 C7 81 FF"};
    QTest::newRow("bytes outside frames dropped")
        << QStringList{"00 FF F4 F1 47 01 FF 13 F4", "F1 C7 81 FF 7F"} << QStringList{"F1 47 01 FF", "F1 C7 81 FF"};
    // Unlike ByteUnstuffing, the reader keeps an inner unescaped F1 in the frame.
    QTest::newRow("inner start byte kept") << QStringList{"F1 47 F1 01 FF"} << QStringList{"F1 47 F1 01 FF"};
    // A frame whose FF has not arrived yields nothing.
    QTest::newRow("end not yet in") << QStringList{"F1 47 01"} << QStringList{};
    QTest::newRow("byte by byte") << QStringList{"F1", "F4", "F1", "FF"} << QStringList{"F1 F4 F1 FF"};
}

void TestProtocolTcp::frameReader()
{
    QFETCH(QStringList, chunks);
    QFETCH(QStringList, frames);
    TCPFrameReader reader;
    for (const QString &c : chunks) {
        const Bytes b = bytes(c.toLatin1());
        QVERIFY(reader.append(b.data(), b.size()));
    }
    QCOMPARE(framesOf(reader), frames);
}

void TestProtocolTcp::frameReaderOverflow()
{
    TCPFrameReader reader;
    // With MAX_FRAME as N, this chunk is N-1 bytes beginning with F1, so with the closing FF the
    // frame is exactly N bytes and is accepted.
    Bytes longest(TCPFrameReader::MAX_FRAME - 1, 0x41);
    longest[0] = 0xF1;
    QVERIFY(reader.append(longest.data(), longest.size()));
    const unsigned char end = 0xFF;
    QVERIFY(reader.append(&end, 1));
    QCOMPARE(framesOf(reader).size(), 1);

    QVERIFY(reader.append(longest.data(), longest.size()));
    const unsigned char more[2] = {0x41, 0x41};
    // The second unfinished frame reaches N+1 bytes, so append fails and the reader reports
    // overflow with no frame.
    QVERIFY(!reader.append(more, 2));
    QVERIFY(reader.overflowed());
    QVERIFY(!reader.hasFrame());
    // clear() resets the overflow state, after which an ordinary frame is read again.
    reader.clear();
    const Bytes ping = bytes("F1 47 01 FF");
    QVERIFY(reader.append(ping.data(), ping.size()));
    QCOMPARE(framesOf(reader), QStringList{"F1 47 01 FF"});
}

void TestProtocolTcp::generalCommands_data()
{
    // A reply of "empty" stands for the bare frame F1 00 FF and "none" for no reply at all; any
    // other value is the expected reply message in hex.
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QString>("reply");
    QTest::newRow("ping") << RemoteClient::encode(QByteArray::fromHex("01"), "FWYGXEZZBLP") << "01 7F";
    QTest::newRow("empty command") << RemoteClient::encode(QByteArray::fromHex("88 01 02 03"), "FWYGXEZZBLP")
                                   << "empty";
    // Commands 00, 83 and 12 are all answered with FF 70.
    QTest::newRow("command 00") << RemoteClient::encode(QByteArray::fromHex("00"), "FWYGXEZZBLP") << "FF 70";
    QTest::newRow("command 83") << RemoteClient::encode(QByteArray::fromHex("83 00 00"), "FWYGXEZZBLP") << "FF 70";
    QTest::newRow("command 12") << RemoteClient::encode(QByteArray::fromHex("12"), "FWYGXEZZBLP") << "FF 70";
    // A request without F1 or without a body gets no reply.
    QTest::newRow("no start byte") << QByteArray::fromHex("47 01 FF") << "none";
    QTest::newRow("no body") << QByteArray::fromHex("F1 FF") << "none";
}

void TestProtocolTcp::generalCommands()
{
    QFETCH(QByteArray, request);
    QFETCH(QString, reply);
    setSerialNumber("FWYGXEZZBLP");
    const Bytes frame = ProtocolTCP::InterpretCommand(Bytes(request.begin(), request.end()), true);
    if (reply == QLatin1String("none")) {
        QVERIFY(frame.empty());
        return;
    }
    if (reply == QLatin1String("empty")) {
        // The same frame buildFrame gives for an empty message.
        QCOMPARE(hexOf(frame), QByteArray("F1 00 FF"));
        return;
    }
    QByteArray message;
    QVERIFY(RemoteClient::decode(asArray(frame), "FWYGXEZZBLP", &message));
    QCOMPARE(message.toHex(' ').toUpper(), reply.toLatin1());
}

// The client's checksums were never enforced: a wrong one is read all the same.
void TestProtocolTcp::checksumIsNotEnforced()
{
    setSerialNumber("FWYGXEZZBLP");
    // The ping's checksum is 01, as the readFrame ping row shows, so 99 is a wrong checksum.
    const Bytes frame = ProtocolTCP::InterpretCommand(bytes("F1 47 99 FF"), true);
    QByteArray message;
    QVERIFY(RemoteClient::decode(asArray(frame), "FWYGXEZZBLP", &message));
    QCOMPARE(message, QByteArray::fromHex("017F"));
}

void TestProtocolTcp::serialNumberChangeTakesEffectAtOnce()
{
    setSerialNumber("FWYGXEZZBLP");
    // Equals the "reply 01 7F" frame of buildFrame.
    QCOMPARE(hexOf(ProtocolTCP::InterpretCommand(bytes("F1 47 01 FF"), true)), QByteArray("F1 47 28 7E FF"));
    setSerialNumber("M2");
    QByteArray message;
    // The request bytes were scrambled for the old serial, so under M2 they are not read as a
    // ping; the reply is already under M2's key.
    QVERIFY(RemoteClient::decode(asArray(ProtocolTCP::InterpretCommand(bytes("F1 47 01 FF"), true)), "M2", &message));
    QVERIFY(message != QByteArray::fromHex("017F"));
    // This frame is read as a ping under M2, as its 01 7F reply shows.
    QVERIFY(RemoteClient::decode(asArray(ProtocolTCP::InterpretCommand(bytes("F1 4C 01 FF"), true)), "M2", &message));
    QCOMPARE(message, QByteArray::fromHex("017F"));
}

QTEST_GUILESS_MAIN(TestProtocolTcp)
#include "tst_protocoltcp.moc"
