/*
 * Checks the byte codec helpers. Integer and length-prefixed string writers produce big-endian
 * bytes, the matching readers take them back while moving a shared position cursor, and the hex
 * converters turn text into bytes and back. The data-driven slots compare a produced vector with
 * one built from a hex literal by the local hex helper. roundTrip chains every writer into one
 * record and reads it back in the same order with a single cursor, which works only if each reader
 * advances by exactly what its writer emitted.
 */
#include "utils.h"

#include <QtTest>

using Bytes = std::vector<unsigned char>;
// Lets std::vector<unsigned char> sit in QTest data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(Bytes)

namespace {
// Builds expected byte vectors from hex literals through QByteArray::fromHex, so "0102" gives
// {0x01, 0x02}.
Bytes hex(const char *text)
{
    const QByteArray b = QByteArray::fromHex(text);
    return Bytes(b.begin(), b.end());
}
} // namespace

class TestByteCodec : public QObject
{
    Q_OBJECT
private slots:
    void writers_data();
    void writers();
    void numberReaders();
    void stringReader_data();
    void stringReader();
    void roundTrip();
    void hexToBytes_data();
    void hexToBytes();
    void countedHexForms();
    void bytesToHex();
    void char2intTable();
};

void TestByteCodec::writers_data()
{
    QTest::addColumn<Bytes>("actual");
    QTest::addColumn<Bytes>("expected");
    // Integers come out most significant byte first: 0x01020304 yields 01 02 03 04.
    QTest::newRow("uint32") << toByteArray(0x01020304u) << hex("01020304");
    // Signed values are written as their two's-complement bits, so -2 becomes ff ff ff fe.
    QTest::newRow("int -2") << toByteArray(-2) << hex("fffffffe");
    QTest::newRow("int min") << toByteArray(int(0x80000000)) << hex("80000000");
    QTest::newRow("uint16") << toByteArray(static_cast<unsigned short>(0xABCD)) << hex("abcd");
    // A string is a one-byte length followed by its raw bytes: "abc" gives 03 then 61 62 63, and
    // an empty string is the lone length byte 00.
    QTest::newRow("text abc") << toByteArray(std::string("abc")) << hex("03616263");
    QTest::newRow("empty text") << toByteArray(std::string()) << hex("00");
    std::string s300(300, 'x');
    // Marking indexes 254 and 255 shows where the cut falls: the 'y' is the last byte kept and the
    // 'z' is dropped.
    s300[254] = 'y';
    s300[255] = 'z';
    Bytes cut{0xFF};
    // The expected record is length byte 0xFF followed by the first 255 characters.
    cut.insert(cut.end(), s300.begin(), s300.begin() + 255);
    QTest::newRow("300 chars cut to 255") << toByteArray(s300) << cut;
    std::string s255(255, 'q');
    Bytes full{0xFF};
    full.insert(full.end(), s255.begin(), s255.end());
    // At exactly 255 characters nothing is cut, which pins the boundary between keeping and
    // truncating.
    QTest::newRow("255 chars kept") << toByteArray(s255) << full;
}

void TestByteCodec::writers()
{
    QFETCH(Bytes, actual);
    QFETCH(Bytes, expected);
    QCOMPARE(actual, expected);
}

void TestByteCodec::numberReaders()
{
    unsigned int pos = 0;
    // Readers take the cursor by pointer and move it past what they consumed, here 2 bytes for a
    // 16-bit value.
    QCOMPARE(uint16FromByteArray(hex("0005"), &pos), static_cast<unsigned short>(5));
    QCOMPARE(pos, 2u);
    pos = 1;
    // From position 1 only one byte remains, short of two, so the reader returns 0 and leaves the
    // cursor where it was.
    QCOMPARE(uint16FromByteArray(hex("0005"), &pos), static_cast<unsigned short>(0));
    QCOMPARE(pos, 1u);
    pos = 0;
    QCOMPARE(uint16FromByteArray(Bytes(), &pos), static_cast<unsigned short>(0));
    QCOMPARE(pos, 0u);

    pos = 1;
    QCOMPARE(uint32FromByteArray(hex("aa01020304"), &pos), 0x01020304u);
    QCOMPARE(pos, 5u);
    pos = 2;
    QCOMPARE(uint32FromByteArray(hex("aa01020304"), &pos), 0u); // three bytes left
    QCOMPARE(pos, 2u);
    pos = 0;
    QCOMPARE(int32FromByteArray(hex("fffffffe"), &pos), -2);
    QCOMPARE(pos, 4u);
    pos = 0xFFFFFFFFu; // a position near the top does not wrap around
    // Adding 4 to this position would overflow an unsigned int. The bounds check must not wrap to
    // a small index, so both readers give 0 and pos stays put.
    QCOMPARE(int32FromByteArray(hex("fffffffe"), &pos), 0);
    QCOMPARE(uint16FromByteArray(hex("fffffffe"), &pos), static_cast<unsigned short>(0));
    QCOMPARE(pos, 0xFFFFFFFFu);
}

void TestByteCodec::stringReader_data()
{
    QTest::addColumn<Bytes>("data");
    QTest::addColumn<uint>("start");
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("end");
    QTest::newRow("whole") << hex("03616263") << 0u << "abc" << 4u;
    // A length byte of 5 with only 2 bytes behind it yields an empty string. Unlike the number
    // readers, the cursor still moves past the length byte.
    QTest::newRow("short: length byte consumed") << hex("056162") << 0u << "" << 1u;
    QTest::newRow("past end") << hex("03616263") << 4u << "" << 4u;
    QTest::newRow("empty string") << hex("00ff") << 0u << "" << 1u;
    // Starting at 1, a length of 1 and the single byte 'a' end exactly at the data size of 3,
    // which must count as enough.
    QTest::newRow("exactly to the end") << hex("ff0161") << 1u << "a" << 3u;
}

void TestByteCodec::stringReader()
{
    QFETCH(Bytes, data);
    QFETCH(uint, start);
    QFETCH(QString, text);
    QFETCH(uint, end);
    unsigned int pos = start;
    QCOMPARE(QString::fromStdString(stringFromByteArray(data, &pos)), text);
    QCOMPARE(pos, end);
}

void TestByteCodec::roundTrip()
{
    Bytes record;
    auto add = [&record](const Bytes &b) { record.insert(record.end(), b.begin(), b.end()); };
    add(toByteArray(static_cast<unsigned short>(65535)));
    // The UTF-8 bytes are stored as they are, and the length byte counts bytes, not characters.
    add(toByteArray(std::string("Glass \xc3\xa8")));
    add(toByteArray(-123456));
    add(toByteArray(4000000000u));
    unsigned int pos = 0;
    QCOMPARE(uint16FromByteArray(record, &pos), static_cast<unsigned short>(65535));
    QCOMPARE(stringFromByteArray(record, &pos), std::string("Glass \xc3\xa8"));
    QCOMPARE(int32FromByteArray(record, &pos), -123456);
    QCOMPARE(uint32FromByteArray(record, &pos), 4000000000u);
    // The cursor ending at the record size shows no reader skipped or reread a byte.
    QCOMPARE(pos, static_cast<unsigned int>(record.size()));
}

void TestByteCodec::hexToBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Bytes>("bytes");
    QTest::newRow("mixed case") << "0aFf" << hex("0aff");
    // Characters that are not hex digits count as 0, so "zz" becomes one 0x00 byte rather than an
    // error.
    QTest::newRow("invalid digits count 0") << "zz" << hex("00");
    // Text is consumed two characters per byte, and a dangling final character is dropped, so "a"
    // alone gives nothing.
    QTest::newRow("odd last char ignored") << "abc" << hex("ab");
    QTest::newRow("one char") << "a" << Bytes();
    QTest::newRow("empty") << "" << Bytes();
    QTest::newRow("frame") << "F37070FC" << hex("f37070fc");
}

void TestByteCodec::hexToBytes()
{
    QFETCH(QString, text);
    QFETCH(Bytes, bytes);
    // The output is prefilled with 0x42 to show that conversion appends rather than replaces.
    Bytes out{0x42}; // appended after what is there
    OctectStringToByte(text.toStdString(), &out);
    Bytes expected{0x42};
    expected.insert(expected.end(), bytes.begin(), bytes.end());
    QCOMPARE(out, expected);
}

void TestByteCodec::countedHexForms()
{
    char c[3] = {1, 1, 1};
    // The counted form writes n bytes from 2n characters into a raw buffer. c[2] staying 1 proves
    // nothing is written past n.
    OctectStringToByte("0aFf", c, 2);
    QCOMPARE(static_cast<unsigned char>(c[0]), 0x0A);
    QCOMPARE(static_cast<unsigned char>(c[1]), 0xFF);
    QCOMPARE(c[2], char(1));

    unsigned char u[2] = {7, 7};
    OctectStringToByte("1234", u, 0); // n < 1: nothing
    QCOMPARE(u[0], static_cast<unsigned char>(7));
    // u[1] receives the second pair, "34".
    OctectStringToByte("1234", u, 2);
    QCOMPARE(u[1], static_cast<unsigned char>(0x34));

    std::string s = "x";
    // The string target also appends: "x" followed by 'a' and 'b'.
    OctectStringToByte("6162", &s, 2);
    QCOMPARE(s, std::string("xab"));

    Bytes v;
    const char *line = ":10010000214601360121470136007EFE09D2190140";
    OctectStringToByte(line + 1, &v, 4); // the head of an Intel HEX line after its colon
    QCOMPARE(v, hex("10010000"));

    // A counted form stops at the end of a shorter text instead of reading past it.
    Bytes shortText;
    OctectStringToByte("abc", &shortText, 8);
    // Of the 8 bytes asked for, only "ab" forms a full pair, so a single 0xab results.
    QCOMPARE(shortText, hex("ab"));
}

void TestByteCodec::bytesToHex()
{
    // Bytes are rendered as lowercase hex, two characters each, with leading zeros kept.
    QCOMPARE(ByteToOctectString(hex("f37070fc"), 4), std::string("f37070fc"));
    QCOMPARE(ByteToOctectString(hex("f37070fc"), 0), std::string());
    QCOMPARE(ByteToOctectString(hex("000a"), 2), std::string("000a"));
    // The count limits how many bytes are rendered: 2 gives only the first two bytes.
    QCOMPARE(ByteToOctectString(hex("f37070fc"), 2), std::string("f370"));
    QCOMPARE(ByteToOctectString(hex("f3"), 4), std::string("f3")); // never past the data
}

void TestByteCodec::char2intTable()
{
    const char *digits = "0123456789ABCDEFabcdef";
    // Upper-case and lower-case letters map to the same values, 10 to 15.
    const int values[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 10, 11, 12, 13, 14, 15};
    for (int i = 0; digits[i]; ++i)
        QCOMPARE(char2int(digits[i]), values[i]);
    // Anything outside 0-9, A-F and a-f maps to 0. This includes the ASCII neighbours of those
    // ranges, such as '/', ':', '@', 'G', '`' and 'g'.
    for (char c : {'g', 'G', ' ', ':', '\0', '/', '@', '`'})
        QCOMPARE(char2int(c), 0);
}

QTEST_GUILESS_MAIN(TestByteCodec)
#include "tst_bytecodec.moc"
