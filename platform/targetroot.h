#ifndef TARGETROOT_H
#define TARGETROOT_H

#include <QString>
#include <string>

// Every absolute path of the machine ("/home/root/...", "/mnt/usb-memory/...",
// "/dev/ttymxc1") is written as the board knows it and opened through these
// functions, which place it under the target root. On the board the root is "/";
// a desktop run names it in TARGET_ROOT, a test sets it with setTargetRoot().

// The current root, without a trailing slash ("" for "/").
QString targetRoot();

// Sets the root for this process; an empty text or "/" means the real root.
void setTargetRoot(const QString &root);

// Reads TARGET_ROOT from the environment (unset means "/").
void initTargetRootFromEnvironment();

// The machine path `path` (absolute) placed under the root.
QString targetPath(const QString &path);
std::string targetPath(const std::string &path);
std::string targetPath(const char *path);

#endif // TARGETROOT_H
