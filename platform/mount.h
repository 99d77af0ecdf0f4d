#ifndef MOUNT_H
#define MOUNT_H

#include <QByteArray>

// Mounts a removable medium. On the board (target root "/") this is mount(2).
// Under a desktop target root the device is a directory standing for the medium
// (for example <root>/dev/sda1/), and mounting makes it appear at the mount point
// (a symbolic link in place of the empty mount directory), with the board's
// outcomes:
//   - 0: mounted;
//   - -1, errno EBUSY: the mount point is taken: it already shows a medium (this
//     same device, as after a restart of the program that nothing unmounted, or
//     another one), or is a directory that is not empty (what a medium mounted
//     there shows);
//   - -1, other errno: the device is missing or is not a medium (not a directory),
//     or the mount point cannot be used.
// Paths are machine paths; they are placed under the target root here.
int mountMedium(const char *device, const char *mountPoint, const char *fsType, unsigned long flags);

// Whether a medium is mounted at the mount point (a machine path). On the board
// the mount table (/proc/mounts) lists the point; under a desktop target root
// the point shows a medium as mountMedium leaves it (a link to an existing
// directory), or is a directory that is not empty: exactly the cases where
// mountMedium answers EBUSY.
bool mediumMountedAt(const char *mountPoint);

// Whether a mount table in the form of /proc/mounts (device, mount point, type,
// options, two numbers per line; blanks in a path written as octal escapes
// such as "\040") lists the mount point.
bool mountTableLists(const QByteArray &table, const QByteArray &mountPoint);

#endif // MOUNT_H
