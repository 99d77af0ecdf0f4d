/*
 * Keeps the cycle seconds of the cleaning programmes in a 37-entry table and turns a programme's
 * cleaning type, immersion, glass size and air flow into that table's index and into a 7-bit code;
 * load lays the file's fields over a copy of the built-in table, position by position.
 */
#include "cleaningtimetable.h"

#include "targetroot.h"
#include "utils.h"

#include <cerrno>
#include <cstring>

#include <QByteArray>
#include <QDebug>
#include <QFile>

namespace
{
const float MAX_SECONDS = 3600.0f;
} // namespace

const CleaningTimeTable::Times &CleaningTimeTable::builtIn()
{
    static const Times times = {
        24.3f,                                        // 0, not used
        26.2f, 28.2f, 30.2f,  32.2f,  34.2f,  36.2f,  // blades, big glass
        59.1f, 99.9f, 139.7f, 246.1f, 327.1f, 485.2f, // shaft, big glass
        58.1f, 99.9f, 139.7f, 247.1f, 328.1f, 487.2f, // blades and shaft, big glass
        26.2f, 28.2f, 30.2f,  32.2f,  34.2f,  36.2f,  // blades, small glass
        41.4f, 68.9f, 95.5f,  166.7f, 220.8f, 326.5f, // shaft, small glass
        40.4f, 68.9f, 95.5f,  167.7f, 222.8f, 328.5f, // blades and shaft, small glass
    };
    return times;
}

int CleaningTimeTable::index(int cleaningType, int immersion, bool bigGlass)
{
    // Example: cleaning type 1, immersion 2 and a big glass give 2 + 6 + 1 = 9 (139.7 s); the same
    // programme with a small glass gives 2 + 6 + 19 = 27.
    return immersion + 6 * cleaningType + (bigGlass ? 1 : 19);
}

uint8_t CleaningTimeTable::code(int cleaningType, int immersion, bool bigGlass, uint8_t pressionType)
{
    // With air flow, index 9 becomes code 45; the largest code, 72, still fits the seven bits the
    // mask keeps.
    const int c = index(cleaningType, immersion, bigGlass) + (pressionType == 127 ? 36 : 0);
    return uint8_t(c & 0x7F);
}

int CleaningTimeTable::indexOfCode(int code)
{
    if (code < 1 || code > 72)
        return -1;
    // Code 45 gives 9 again, the index its programme without air uses.
    return code > 36 ? code - 36 : code;
}

CleaningTimeTable::Times CleaningTimeTable::load()
{
    Times times = builtIn();
    QFile file;
    if (!openStoreFile(file, QStringLiteral("/home/root/customcleaning.csv"))) {
        qDebug() << "customcleaning.csv:" << strerror(errno);
        return times;
    }
    int position = 0;
    // The position runs on across lines, so the fields of one line carry on the numbering of the
    // line before; reading stops once the 37th field is taken.
    while (!file.atEnd() && position < SIZE) {
        const QByteArray line = file.readLine();
        for (const QByteArray &piece : line.split(',')) {
            if (position >= SIZE)
                break;
            const int nul = piece.indexOf('\0');
            // The last piece of a line still holds its line feed, which the trimming drops along
            // with the blanks.
            const QByteArray field = (nul >= 0 ? piece.left(nul) : piece).trimmed();
            bool ok = false;
            const float v = field.toFloat(&ok); // C locale: '.' is the decimal point
            if (ok && v > 0.0f && v <= MAX_SECONDS)
                times[size_t(position)] = v;
            ++position;
        }
    }
    return times;
}
