/*
 * Reads and sets the clock through the RTC ioctls when /dev/rtc under the target root is a
 * character device, and otherwise through a regular file holding a signed offset in seconds from
 * the system clock. rtcOpen picks which file to open; rtcRead and rtcSet test the descriptor again
 * on each call and take the matching path.
 */
#include "rtc.h"

#include "targetroot.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool isDevice(int fd)
{
    struct stat st;
    return fstat(fd, &st) == 0 && S_ISCHR(st.st_mode);
}

long long readOffset(int fd)
{
    char buf[32] = {};
    // Reads from position 0 whatever the file offset; an empty or unreadable file gives 0, so a
    // new file reads as the system clock.
    const ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
    if (n <= 0)
        return 0;
    return strtoll(buf, nullptr, 10);
}
} // namespace

int rtcOpen()
{
    const std::string path = targetPath("/dev/rtc");
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode))
        return open(path.c_str(), O_RDONLY);
    // Stand-in: a plain file holding the offset, created on first use.
    return open(path.c_str(), O_RDWR | O_CREAT, 0644);
}

int rtcRead(int fd, struct rtc_time *tm)
{
    if (isDevice(fd))
        return ioctl(fd, RTC_RD_TIME, tm);
    struct stat st;
    if (fstat(fd, &st) != 0)
        return -1;
    if (!S_ISREG(st.st_mode)) {
        errno = ENOTTY;
        return -1;
    }
    // Example: an offset of 3600 gives the system time one hour ahead, broken down in local time.
    const time_t now = time(nullptr) + static_cast<time_t>(readOffset(fd));
    struct tm t;
    localtime_r(&now, &t);
    memset(tm, 0, sizeof *tm);
    tm->tm_sec = t.tm_sec;
    tm->tm_min = t.tm_min;
    tm->tm_hour = t.tm_hour;
    tm->tm_mday = t.tm_mday;
    tm->tm_mon = t.tm_mon;
    tm->tm_year = t.tm_year;
    tm->tm_wday = t.tm_wday;
    tm->tm_yday = t.tm_yday;
    return 0;
}

int rtcSet(int fd, const struct rtc_time *tm)
{
    if (isDevice(fd))
        return ioctl(fd, RTC_SET_TIME, tm);
    struct tm t;
    memset(&t, 0, sizeof t);
    t.tm_sec = tm->tm_sec;
    t.tm_min = tm->tm_min;
    t.tm_hour = tm->tm_hour;
    t.tm_mday = tm->tm_mday;
    t.tm_mon = tm->tm_mon;
    t.tm_year = tm->tm_year;
    // With -1, mktime works out daylight saving itself, matching the localtime_r used when
    // reading.
    t.tm_isdst = -1;
    const time_t wanted = mktime(&t);
    if (wanted == static_cast<time_t>(-1)) {
        errno = EINVAL;
        return -1;
    }
    // Stores the wanted time minus now; truncating first keeps a shorter number from leaving old
    // digits behind.
    const std::string text = std::to_string(static_cast<long long>(wanted - time(nullptr)));
    if (ftruncate(fd, 0) != 0)
        return -1;
    if (pwrite(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size()))
        return -1;
    return fsync(fd);
}

void rtcClose(int fd)
{
    if (fd >= 0)
        close(fd);
}
