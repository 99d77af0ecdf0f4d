#ifndef FUZZCOMMON_H
#define FUZZCOMMON_H

#include <QByteArray>
#include <cstddef>
#include <cstdint>

// Quiet debug stream and a private target root under the temporary directory,
// set up once per fuzzing process.
void fuzzSetUp();

// Stops the run (a crash libFuzzer reports) when `ok` is false.
void fuzzCheck(bool ok, const char *what);

// Writes `bytes` as the whole file at a machine path, making its folder.
void fuzzPutFile(const char *machinePath, const QByteArray &bytes);

inline QByteArray fuzzBytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), int(size));
}

#endif
