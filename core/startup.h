#ifndef STARTUP_H
#define STARTUP_H

// The steps of the program's start-up that main runs in order, each usable on
// its own (the tests run them under a temporary target root).

#include <string>

// Step 2: the start banner on the debug stream.
void printStartBanner();

// Step 4: placeholder version text and the machine's serial number.
void loadIdentity();

// Step 5: the first USB stick device that exists ("/dev/sda1", "/dev/sda",
// "/dev/sdb1", "/dev/sdb"), or "" when none; the memory card device
// "/dev/mmcblk0p1" or "".
std::string findUsbDevice();
std::string findCardDevice();

// Step 6: mounts the stick on "/mnt/usb-memory"; sets usbMount on success, and
// when the mount point is busy because a medium is mounted there already.
void mountUsbStick(const std::string &device);
// Step 7: mounts the card on "/mnt/mmc-memory" and makes its folders; sets
// mmcMount, also for a card already mounted there.
void mountMemoryCard(const std::string &device);
// Steps 5 to 7 together.
void mountRemovableMedia();

// Step 8: runs "/home/root/oneShot.sh" once (waiting up to 30 s) and deletes it.
void runOneShotScript();

// Step 10 (folders): "/home/root/recipes/cleaning/" and "/home/root/glasses/".
void createWorkFolders();

// Step 11: the access modes from the marker files on a mounted stick.
void readAccessMarkers();

// Step 12: the text shown for 110 V mains.
void read110Voltage();

// Step 13: the backlight at the built-in level (the user settings are read later).
void applyStartBrightness();

// Step 14: the start-up machine state and the forced firmware image trigger.
void clearStartupState();

// Step 15: the machine-state flags and the command outcome flags. The two locks
// (serialFifoMutex, rollingObjectMutex) are initialised statically, before any
// thread exists.
void prepareSharedState();

// Step 18, settings part: the active record, the user settings, the screen
// saver's delay for this run (always 60 s) and its first deadline.
void applyUserSettings();

// Step 21: speed table, accent colour and extra settings.
void loadSmallConfiguration();

// Step 23: the mains setting; true when its file was read.
bool readMainsSetting();

// Step 25: the software version text.
void readSoftwareVersion();

#endif // STARTUP_H
