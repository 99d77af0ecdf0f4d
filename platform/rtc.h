#ifndef RTC_H
#define RTC_H

#include <linux/rtc.h>

// The board's battery-backed clock "/dev/rtc". When that path (under the target
// root) is a character device, it is read and set with the RTC ioctls. Otherwise
// a desktop stand-in is used: the file holds the clock's offset in seconds to the
// system clock, so setting the date works and survives a restart.
//
// rtcOpen returns a descriptor or -1 (errno set); rtcRead and rtcSet return 0 or
// -1 (errno set), like the ioctls they stand for.
int rtcOpen();
int rtcRead(int fd, struct rtc_time *tm);
int rtcSet(int fd, const struct rtc_time *tm);
void rtcClose(int fd);

#endif // RTC_H
