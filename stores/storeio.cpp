#include "storeio.h"

#include "targetroot.h"
#include "utils.h"

#include <QDataStream>
#include <QDebug>
#include <QFile>
#include <QProcess>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace
{
std::mutex clockMutex;
std::function<time_t()> clockFunction;
} // namespace

bool readWholeFile(const QString &machinePath, QByteArray *data)
{
    setAsideNonRegularStore(machinePath);
    if (readStoreFile(machinePath, data))
        return true;
    // There, but it cannot be read or is larger than any it holds: a copy is
    // kept before anything writes over it.
    const int e = errno;
    if (isRegularStoreFile(machinePath)) {
        qDebug().noquote() << "Store" << machinePath << "non leggibile:" << strerror(e);
        keepDamagedStore(machinePath);
    }
    return false;
}

void putFileBack(const QString &machinePath, bool existed, const QByteArray &old)
{
    if (existed)
        writeFileReplacing(machinePath, old);
    else
        QFile::remove(targetPath(machinePath));
}

void runSyncCommand()
{
    QProcess::execute(QStringLiteral("sync"), QStringList());
}

void prepareStoreStream(QDataStream &stream)
{
    stream.setVersion(QDataStream::Qt_5_6);
    stream.setByteOrder(QDataStream::BigEndian);
}

time_t storeNow()
{
    std::lock_guard<std::mutex> lock(clockMutex);
    return clockFunction ? clockFunction() : ::time(nullptr);
}

void setStoreClock(std::function<time_t()> clock)
{
    std::lock_guard<std::mutex> lock(clockMutex);
    clockFunction = std::move(clock);
}

void resetStoreClock()
{
    setStoreClock(nullptr);
}

QString localTimeText(time_t t, const char *format)
{
    struct tm parts;
    localtime_r(&t, &parts);
    char text[64];
    const size_t n = strftime(text, sizeof text, format, &parts);
    return QString::fromLatin1(text, int(n));
}
