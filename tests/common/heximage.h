#ifndef HEXIMAGE_H
#define HEXIMAGE_H

// Controller firmware images (Intel HEX) for tests.

#include <QByteArray>
#include <QStringList>

// One record, ":" and upper-case digits with its checksum, no line end.
QByteArray hexRecord(int address, int type, const QByteArray &data);
// `leadRecords` records for the bootloader's area (an address record, then data
// at C000), then `dataRecords` data records from D000 and the end record, each
// line ended by CR LF. The records sent to the controller are the last
// dataRecords + 1.
QByteArray hexImage(int dataRecords, int leadRecords = 2);
// The record texts (no colon, no line end) an image sends, from D000 to the end.
QStringList sentRecords(const QByteArray &image);

#endif // HEXIMAGE_H
