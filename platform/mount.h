#ifndef MOUNT_H
#define MOUNT_H

// Mounts a removable medium. On the board (target root "/") this is mount(2).
// Under a desktop target root the device is a directory standing for the medium
// (for example <root>/dev/sda1/), and mounting makes it appear at the mount point
// (a symbolic link in place of the empty mount directory), with the board's
// outcomes:
//   - 0: mounted (also when the mount point already shows this same device);
//   - -1, errno EBUSY: the mount point is taken (it shows another device, or is a
//     directory that is not empty);
//   - -1, other errno: the device is missing or is not a medium (not a directory),
//     or the mount point cannot be used.
// Paths are machine paths; they are placed under the target root here.
int mountMedium(const char *device, const char *mountPoint, const char *fsType, unsigned long flags);

#endif // MOUNT_H
