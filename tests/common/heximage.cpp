/*
 * Builds Intel HEX text for tests. hexRecord lays out one record as length, 16-bit address, type,
 * data and checksum, written in upper-case hex after a colon. hexImage joins lead records, data
 * records and an end record, each ended by CR LF. sentRecords reads such text back from the first
 * record at address D000 onward.
 */
#include "heximage.h"

QByteArray hexRecord(int address, int type, const QByteArray &data)
{
    QByteArray bytes;
    // Only the low 8 bits of the data size survive the char cast.
    bytes.append(char(data.size()));
    bytes.append(char(address >> 8));
    bytes.append(char(address & 0xFF));
    bytes.append(char(type));
    bytes.append(data);
    // The checksum is the two's complement of the byte sum mod 256, so all bytes plus checksum sum
    // to zero. For example, a sum of 0x10 gives 0xF0, and a sum of 0 gives 0x100, which the cast
    // turns into 0.
    unsigned char sum = 0;
    for (char c : bytes)
        sum = static_cast<unsigned char>(sum + static_cast<unsigned char>(c));
    bytes.append(char(static_cast<unsigned char>(0x100 - sum)));
    return ":" + bytes.toHex().toUpper();
}

QByteArray hexImage(int dataRecords, int leadRecords)
{
    QByteArray text;
    // The first lead record is type 04 with data 0000. Later ones are type 0 at C000 + 4·i.
    for (int i = 0; i < leadRecords; ++i)
        text += (i == 0 ? hexRecord(0, 0x04, QByteArray::fromHex("0000"))
                        : hexRecord(0xC000 + 4 * i, 0, QByteArray::fromHex("01020304"))) +
                "\r\n";
    for (int i = 0; i < dataRecords; ++i)
        text +=
            hexRecord(0xD000 + 16 * i, 0, QByteArray::fromHex("000102030405060708090A0B0C0D0E0F").left(16 - i % 3)) +
            "\r\n";
    return text + hexRecord(0, 0x01, QByteArray()) + "\r\n";
}

QStringList sentRecords(const QByteArray &image)
{
    QStringList records;
    bool sending = false;
    for (QByteArray line : image.split('\n')) {
        // Splitting on LF and trimming also drops each line's CR.
        line = line.trimmed();
        // Skips fragments too short to hold an address, such as the empty piece after the final
        // line end.
        if (line.size() < 7)
            continue;
        // Characters 3..6 are the address field after the colon and the two length digits. Once
        // D000 is seen, every later line is kept, including the end record.
        sending = sending || line.mid(3, 4) == "D000";
        if (sending)
            records << QString::fromLatin1(line.mid(1));
    }
    return records;
}
