/*
 * Runs the program's start-up as separate steps that main calls one after another. Most steps set
 * global flags or read small machine files, with each machine path resolved through targetPath.
 * Removable media go from device lookup through mountOn, which sorts each mount attempt into one
 * of four outcomes, and end in usbMount and mmcMount. readAccessMarkers acts only when usbMount is
 * set, so it finds markers only after mountUsbStick has mounted the stick. The remaining steps
 * clear machine-state flags, read version and voltage text, and apply the user settings.
 */
#include "startup.h"

#include "accesscodes.h"
#include "mount.h"
#include "targetroot.h"
#include "usersettings.h"
#include "utils.h"
#include "vars.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTime>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const char *const B1 = "********************************************************************************************";
const char *const B2 = "*****                                                                                  *****";

bool exists(const char *machinePath)
{
    // access follows links, so a link whose target is gone counts as absent.
    return access(targetPath(machinePath).c_str(), F_OK) == 0;
}

// Makes a machine folder (and its parents) with mode 0775; an existing one is
// fine. Only a folder itself takes the mode, never what a link there reaches.
void makeFolder(const QString &machinePath)
{
    const QString path = targetPath(machinePath);
    QDir().mkpath(path);
    struct stat st;
    // lstat does not follow a link, so a link at the path fails S_ISDIR and chmod, which would
    // follow it, never runs. If mkpath failed, lstat fails too and nothing changes.
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode))
        chmod(QFile::encodeName(path).constData(), 0775);
}

// The first line of a machine file with every "\n" and "\r" removed; false when
// it cannot be read.
bool firstLine(const QString &machinePath, QByteArray *line)
{
    QFile f;
    if (!openStoreFile(f, machinePath))
        return false;
    *line = f.readLine();
    // A line ending in "\r\n" comes back bare. An empty file gives an empty line and still returns
    // true.
    line->replace('\n', QByteArray()).replace('\r', QByteArray());
    return true;
}

// Mounted and AlreadyMounted both leave a medium usable at the point. Callers treat Busy and
// Failed as no medium.
enum class MountOutcome { Mounted, AlreadyMounted, Busy, Failed };

// Mounts the device on the mount point. A point that is busy because a medium
// is mounted there already (a program restarted without a reboot finds the
// stick or the card it mounted before: nothing unmounted it) holds a medium all
// the same; only a point busy without a medium there is not usable.
MountOutcome mountOn(const std::string &device, const char *mountPoint, std::string *error)
{
    // The mount point must exist as a folder before the mount can succeed.
    makeFolder(QString::fromLatin1(mountPoint));
    // MS_NOATIME keeps reads from writing access times to the medium.
    if (mountMedium(device.c_str(), mountPoint, "vfat", MS_NOATIME) == 0) {
        printf("Mount successful");
        fflush(stdout);
        return MountOutcome::Mounted;
    }
    if (errno == EBUSY) {
        printf("Mountpoint busy");
        fflush(stdout);
        return mediumMountedAt(mountPoint) ? MountOutcome::AlreadyMounted : MountOutcome::Busy;
    }
    *error = strerror(errno);
    printf("Mount error: %s", error->c_str());
    fflush(stdout);
    return MountOutcome::Failed;
}

// One marker file per row: its path on the stick, the text its first line must start with, the
// function that turns its mode on, and the debug text logged then.
struct Marker {
    const char *file;
    const char *code;
    void (*unlock)();
    const char *debugLine;
};

void unlockAdvancedUser()
{
    advancedUserEnabled = true;
}
void unlockService()
{
    serviceEnable = true;
}
void unlockBuilder()
{
    // The builder mode also turns on service.
    costructorEnable = true;
    serviceEnable = true;
}
void unlockScreenshot()
{
    screenshotEnable = true;
    // The screenshot folder goes onto the stick.
    makeFolder(QStringLiteral("/mnt/usb-memory/new_screenshot/"));
}

// Each mode has two rows, with and without ".txt". The unlock functions only ever set flags true,
// so row order does not matter, and a mode found twice is only logged twice.
const Marker markers[] = {
    {"/mnt/usb-memory/advancedUser", ACCESS_CODE_ADVANCED_USER, unlockAdvancedUser, "MAIN -> ADVANCED USER abilitato"},
    {"/mnt/usb-memory/advancedUser.txt", ACCESS_CODE_ADVANCED_USER, unlockAdvancedUser,
     "MAIN -> ADVANCED USER abilitato"},
    {"/mnt/usb-memory/service", ACCESS_CODE_SERVICE, unlockService, "MAIN -> SERVICE abilitato"},
    {"/mnt/usb-memory/service.txt", ACCESS_CODE_SERVICE, unlockService, "MAIN -> SERVICE abilitato"},
    {"/mnt/usb-memory/builder", ACCESS_CODE_BUILDER, unlockBuilder, "MAIN -> COSTRUTTORE abilitato"},
    {"/mnt/usb-memory/builder.txt", ACCESS_CODE_BUILDER, unlockBuilder, "MAIN -> COSTRUTTORE abilitato"},
    {"/mnt/usb-memory/screenshot", ACCESS_CODE_SCREENSHOT, unlockScreenshot, "MAIN -> SCREENSHOT abilitato"},
    {"/mnt/usb-memory/screenshot.txt", ACCESS_CODE_SCREENSHOT, unlockScreenshot, "MAIN -> SCREENSHOT abilitato"},
};
} // namespace

void printStartBanner()
{
    qDebug().noquote() << B1;
    qDebug().noquote() << B2;
    qDebug().noquote() << "*****                         AVVIO APPLICAZIONE!!!!!!                                 *****";
    qDebug().noquote() << B2;
    qDebug().noquote() << B1;
    // The time of day at start, under the banner.
    qDebug().noquote() << QTime::currentTime().toString();
    qDebug().noquote() << B1;
    qDebug().noquote() << B1;
}

void loadIdentity()
{
    // A placeholder until readSoftwareVersion sets the real text.
    setSwVersion("**.**.**");
    setSerialNumber(loadSerialNumber());
}

std::string findUsbDevice()
{
    // Partitions are tried before whole disks, and sda before sdb. If both /dev/sda and /dev/sda1
    // exist, /dev/sda1 is returned. An empty string means no stick, and mountUsbStick skips it.
    for (const char *device : {"/dev/sda1", "/dev/sda", "/dev/sdb1", "/dev/sdb"})
        if (exists(device))
            return device;
    return std::string();
}

std::string findCardDevice()
{
    // Only the card's first partition is looked for.
    return exists("/dev/mmcblk0p1") ? std::string("/dev/mmcblk0p1") : std::string();
}

void mountUsbStick(const std::string &device)
{
    // No device: no mount is tried and usbMount keeps its value.
    if (device.empty())
        return;
    std::string error;
    // Busy and Failed leave usbMount unchanged and only log.
    switch (mountOn(device, "/mnt/usb-memory", &error)) {
    case MountOutcome::Mounted:
        usbMount = true;
        qDebug() << "MAIN -> USB Montata!!!!";
        break;
    case MountOutcome::AlreadyMounted:
        usbMount = true;
        qDebug() << "MAIN -> USB gia' montata";
        break;
    case MountOutcome::Busy:
        qDebug() << "MAIN -> USB montaggio occupato";
        break;
    case MountOutcome::Failed:
        qDebug().noquote() << "MAIN -> USB montaggio errato!!!!! ERRORE : " + QString::fromStdString(error);
        break;
    }
}

void mountMemoryCard(const std::string &device)
{
    if (device.empty())
        return;
    std::string error;
    const MountOutcome outcome = mountOn(device, "/mnt/mmc-memory", &error);
    // A card that is busy or failed to mount gets no folders, and mmcMount is left as it was.
    if (outcome != MountOutcome::Mounted && outcome != MountOutcome::AlreadyMounted)
        return;
    // Made after the mount so they land on the card, not in the mount-point folder beneath it.
    // mkpath would also create missing parents.
    for (const char *folder : {"/mnt/mmc-memory/tutorials", "/mnt/mmc-memory/recipes", "/mnt/mmc-memory/recipes/milling",
                               "/mnt/mmc-memory/recipes/whipping", "/mnt/mmc-memory/recipes/cutting"})
        makeFolder(QString::fromLatin1(folder));
    // Set last, once the folders are in place.
    mmcMount = true;
}

void mountRemovableMedia()
{
    const std::string usb = findUsbDevice();
    qDebug().noquote() << "MAIN -> USB mountig point : " + QString::fromStdString(usb);
    // Both devices are looked up before either is mounted.
    const std::string card = findCardDevice();
    mountUsbStick(usb);
    mountMemoryCard(card);
}

void runOneShotScript()
{
    if (!isRegularStoreFile(QStringLiteral("/home/root/oneShot.sh")))
        return;
    const QString script = targetPath(QStringLiteral("/home/root/oneShot.sh"));
    // The file itself is made executable, never one a link there reaches.
    struct stat st;
    if (::lstat(QFile::encodeName(script).constData(), &st) == 0 && S_ISREG(st.st_mode))
        chmod(QFile::encodeName(script).constData(), 0777);
    QProcess process;
    // The script starts with no arguments, and its output is never read.
    process.start(script, QStringList(), QIODevice::ReadWrite);
    process.waitForFinished(30000);
    // Still running after 30 s: killed, then given one more second to end.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(1000);
    }
    // Removed in every case (finished, failed or killed), so a later start does not run it again.
    QFile::remove(script);
}

void createWorkFolders()
{
    makeFolder(QStringLiteral("/home/root/recipes/cleaning/"));
    makeFolder(QStringLiteral("/home/root/glasses/"));
}

void readAccessMarkers()
{
    // Without a mounted stick the access flags keep their values.
    if (!usbMount)
        return;
    qDebug() << "MAIN - USB Montata!!!";
    // These three are cleared first, so only markers read now turn them on. screenshotEnable is
    // not cleared here.
    serviceEnable = false;
    costructorEnable = false;
    advancedUserEnabled = false;
    for (const Marker &m : markers) {
        QByteArray line;
        if (!firstLine(QString::fromLatin1(m.file), &line))
            continue;
        // The code must open the first line. Anything after it is allowed.
        if (!line.startsWith(QByteArray(m.code)))
            continue;
        m.unlock();
        qDebug() << m.debugLine;
    }
}

void read110Voltage()
{
    QByteArray line;
    if (firstLine(QStringLiteral("/home/root/Voltage110.txt"), &line))
        set110Voltage(line.toStdString());
    else
        set110Voltage("xxxV");
}

void applyStartBrightness()
{
    // Runs before applyUserSettings loads the file, so this is the level settings holds at that
    // point.
    setBrightness(settings->getBrightness());
}

void clearStartupState()
{
    oringPresence = false;
    glassPresence = false;
    machineCloseOk = false;
    machineOpen = false;
    machineOpen45 = false;
    glassBigPresence = false;
    displayError = false;
    comunicationErrorDisplayed = false;
    forceFwUpdate = false;
    forceFwUpdateSend = false;
    fwUpdateStarted = false;
    firstResponseHandshakeRecieved = false;
    serialComunicationError = 0;
    // The file's presence forces the update, set after the flags are cleared so it is not undone.
    if (exists("/home/root/vorn_fw"))
        forceFwUpdate = true;
}

void prepareSharedState()
{
    machineReady = false;
    hardwareMachineError = false;
    resetStateVar();
}

void applyUserSettings()
{
    actual = dodavadida_soft;
    settings->load();
    // Set after load, so 60 s replaces any stored delay. 60 lies inside the accepted range 25 to
    // 600.
    settings->setScreenSaverTime(60);
    // Holds the deadline, not an event time. Started at second t, the saver's first deadline is t
    // + 60.
    lastUserEventOccurred = static_cast<uint64_t>(time(nullptr)) + settings->getScreenSaverTime();
}

void loadSmallConfiguration()
{
    loadRpmSpeedTable();
    loadCusotmColor();
    loadExtraSettings();
}

bool readMainsSetting()
{
    // True only when the file's first line starts with "50" or "60". Otherwise 50 Hz is used for
    // this run.
    return settings->read_rete_setting();
}

void readSoftwareVersion()
{
    QByteArray line;
    // Shown when the version file is missing or unreadable.
    if (firstLine(QStringLiteral("/home/root/fileVersione.txt"), &line))
        setSwVersion(line.toStdString());
    else
        setSwVersion("--.--.--");
}
