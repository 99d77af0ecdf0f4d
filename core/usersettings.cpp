#include "usersettings.h"

#include "storeio.h"
#include "targetroot.h"
#include "utils.h"
#include "vars.h"
#include "wlanrestart.h"

#include <QBuffer>
#include <QDataStream>
#include <QDebug>
#include <QFile>

namespace {
const char *const settingsPath = "/home/root/user_settings";
const char *const mainsPath = "/home/root/rete_setting";

// The fields of the file, read into a copy first so that a damaged file changes nothing.
struct Groups {
    QString language;
    qint32 screenSaverTime = 0;
    quint8 brightness = 0, milling = 0, cutting = 0, whipping = 0;
    QString essid;
    quint8 auth = 0;
    QString key;
    quint8 reserved = 0;
    qint32 startPage = 0, p1 = 0, p2 = 0, p3 = 0;
    quint8 m1 = 0, m2 = 0, m3 = 0;
    int count = 0; // complete groups read
};

// Reads the groups the file holds whole. A file that ends inside a group keeps
// the groups before it; false for a damaged file: one that ends inside the
// first group, holds a malformed string or goes on after the last group.
bool readGroups(QDataStream &in, Groups *g)
{
    const auto groupRead = [&in, g](int group) {
        if (in.status() != QDataStream::Ok)
            return false;
        g->count = group;
        return true;
    };
    in >> g->language >> g->screenSaverTime >> g->brightness >> g->milling >> g->cutting >> g->whipping;
    if (groupRead(1) && !in.atEnd()) {
        in >> g->essid >> g->auth >> g->key;
        if (groupRead(2) && !in.atEnd()) {
            in >> g->reserved;
            if (groupRead(3) && !in.atEnd()) {
                in >> g->startPage >> g->p1 >> g->p2 >> g->p3 >> g->m1 >> g->m2 >> g->m3;
                if (groupRead(4) && !in.atEnd())
                    return false;
            }
        }
    }
    return g->count > 0 && in.status() != QDataStream::ReadCorruptData;
}

// A stored value as its setter would take it, else the field's built-in value.
template <class T> T checked(T value, bool allowed, T builtIn)
{
    return allowed ? value : builtIn;
}

// The frequency of the mains file's first line: "50" or "60" at its start,
// with anything after it that does not go on with the number (a blank, "Hz",
// a carriage return), as "50" or "60" and the line feed the line had.
bool mainsLine(const QByteArray &line, QString *value)
{
    if (line.size() < 2 || !(line.startsWith("50") || line.startsWith("60")))
        return false;
    if (line.size() > 2) {
        const char next = line.at(2);
        if ((next >= '0' && next <= '9') || next == '.' || next == ',')
            return false;
    }
    *value = QString::fromLatin1(line.left(2)) + (line.endsWith('\n') ? QStringLiteral("\n") : QString());
    return true;
}

// A language is the stem of a translation file name in the languages folder.
bool languageName(const QString &text)
{
    if (text.isEmpty() || text.size() > 64 || text.contains(QLatin1Char('/')))
        return false;
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control || c.isSurrogate() || c.isNonCharacter())
            return false;
    return true;
}
} // namespace

UserSettings::UserSettings() = default;

void UserSettings::load()
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    const QString machinePath = QString::fromLatin1(settingsPath);
    setAsideNonRegularStore(machinePath);
    QFile f;
    if (!openStoreFile(f, machinePath)) {
        qDebug() << "Could not open " << settingsPath;
        // There, but it cannot be read or is larger than any it holds: kept
        // aside before a save writes over it.
        if (isRegularStoreFile(machinePath))
            keepDamagedStore(machinePath);
        fileFound = costructorEnable;
        return;
    }
    QDataStream in(&f);
    in.setVersion(QDataStream::Qt_5_6);
    in.setByteOrder(QDataStream::BigEndian);
    Groups g;
    const bool readable = readGroups(in, &g);
    // Ended inside a group: a cut file, not an older, shorter form.
    const bool readInPart = readable && in.status() != QDataStream::Ok;
    const qint64 size = f.size();
    f.close();
    if (!readable) {
        qDebug() << "user_settings danneggiato: impostazioni invariate" << settingsPath;
        if (size > 0)
            keepDamagedStore(machinePath);
        fileFound = costructorEnable;
        return;
    }
    if (g.count < 4)
        qDebug() << "user_settings di" << g.count << "gruppi completi: gli altri restano invariati";
    // A cut file is read only in part: what it held beyond its whole groups
    // (a network name without its key) is kept aside, byte for byte, before a
    // save writes the file anew.
    if (readInPart)
        keepDamagedStore(machinePath, KeptStore::InUse);
    // Each value as its setter takes it; any other takes the built-in value.
    const UserSettings builtIn;
    language = checked(g.language, languageName(g.language), builtIn.language);
    screenSaverTime = checked(int(g.screenSaverTime),
                              g.screenSaverTime == 0 || (g.screenSaverTime >= 25 && g.screenSaverTime <= 600),
                              builtIn.screenSaverTime);
    brightness = checked(g.brightness, g.brightness >= 5 && g.brightness <= 100, builtIn.brightness);
    // Their setters take any value (the getter reads a choice above 2 as 0,
    // the configuration writer refuses a network it cannot write).
    millingDefaultChoise = g.milling;
    cuttingDefaultChoise = g.cutting;
    whippingDefaultChoise = g.whipping;
    if (g.count >= 2) {
        wifiESSID = g.essid;
        wifiAutenticationType = g.auth;
        wifiKey = g.key;
    }
    if (g.count >= 4) {
        startPage = checked(int(g.startPage), g.startPage >= 0 && g.startPage <= 3, builtIn.startPage);
        int *offsets[3] = {&p1_aff_speed, &p2_aff_speed, &p3_aff_speed};
        const qint32 storedOffsets[3] = {g.p1, g.p2, g.p3};
        bool *modified[3] = {&p1_modify, &p2_modify, &p3_modify};
        const quint8 storedModified[3] = {g.m1, g.m2, g.m3};
        for (int i = 0; i < 3; ++i) {
            *offsets[i] = checked(int(storedOffsets[i]), storedOffsets[i] >= -1 && storedOffsets[i] <= 1, 0);
            *modified[i] = storedModified[i] == 1;
        }
    }
    exit_file_name_lang_global = language;
    qDebug() << "Load file name: " << language;
    fileFound = true;
}

bool UserSettings::save()
{
    std::lock_guard<std::mutex> writer(writeMutex);
    QByteArray data;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        if (costructorEnable) {
            fileFound = true;
            return true;
        }
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        QDataStream out(&buffer);
        out.setVersion(QDataStream::Qt_5_6);
        out.setByteOrder(QDataStream::BigEndian);
        out << language << qint32(screenSaverTime) << quint8(brightness) << quint8(millingDefaultChoise)
            << quint8(cuttingDefaultChoise) << quint8(whippingDefaultChoise);
        out << wifiESSID << quint8(wifiAutenticationType) << wifiKey;
        out << false;
        out << qint32(startPage) << qint32(p1_aff_speed) << qint32(p2_aff_speed) << qint32(p3_aff_speed) << p1_modify
            << p2_modify << p3_modify;
    }
    if (!writeFileReplacing(QString::fromLatin1(settingsPath), data))
        return false;
    std::lock_guard<std::recursive_mutex> lock(mutex);
    fileFound = true;
    return true;
}

QString UserSettings::getLanguage()
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    if (language.isEmpty())
        language = QStringLiteral("inglese_en");
    return language;
}

void UserSettings::setLanguage(QString name)
{
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        language = name;
    }
    save();
}

bool UserSettings::checkLanguage(QString name)
{
    return name.compare(getLanguage(), Qt::CaseInsensitive) == 0;
}

int UserSettings::getScreenSaverTime()
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    return screenSaverTime;
}

bool UserSettings::setScreenSaverTime(unsigned t)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    if (t < 25) {
        screenSaverTime = 0;
        return false;
    }
    if (t > 600)
        return false;
    screenSaverTime = static_cast<int>(t);
    return true;
}

bool UserSettings::isScreenSaverEnabled()
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    return screenSaverTime > 25;
}

uint8_t UserSettings::getBrightness()
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    return brightness;
}

bool UserSettings::setMyBrightness(uint8_t b)
{
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        if (b < 5 || b > 100)
            return false;
        brightness = b;
    }
    setBrightness(b); // a file of the backlight: written outside the lock
    return true;
}

uint8_t UserSettings::getDefaultChoise(uint8_t function)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    uint8_t v;
    switch (function) {
    case 1: v = millingDefaultChoise; break;
    case 2: v = cuttingDefaultChoise; break;
    case 3: v = whippingDefaultChoise; break;
    default: return 0;
    }
    return v < 3 ? v : 0;
}

bool UserSettings::setDefaultChoise(uint8_t function, uint8_t value)
{
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        switch (function) {
        case 1: millingDefaultChoise = value; break;
        case 2: cuttingDefaultChoise = value; break;
        case 3: whippingDefaultChoise = value; break;
        default: break;
        }
    }
    save();
    return true;
}

bool UserSettings::isFileFound()
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    return fileFound;
}

bool UserSettings::isWifiSet()
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    return !wifiESSID.isEmpty();
}

bool UserSettings::checkWifiEssid(QString essid)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    return essid == wifiESSID;
}

QString UserSettings::getWifiEssid()
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    return wifiESSID;
}

uint8_t UserSettings::getWifiAutentication()
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    return wifiAutenticationType;
}

QString UserSettings::getWifiKey()
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    return wifiKey;
}

bool UserSettings::setWifiEssid(QString essid)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    wifiESSID = essid;
    return true;
}

bool UserSettings::setWifiAutentication(uint8_t type)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    wifiAutenticationType = type;
    return true;
}

bool UserSettings::setWifiKey(QString key)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    wifiKey = key;
    return true;
}

bool UserSettings::read_rete_setting()
{
    const QString path = QString::fromLatin1(mainsPath);
    QString value;
    bool known = false;
    {
        // The file work runs outside the settings' lock, which a touch needs;
        // the writer's lock keeps the link thread's store out meanwhile.
        std::lock_guard<std::mutex> writer(writeMutex);
        setAsideNonRegularStore(path);
        QFile f;
        if (openStoreFile(f, path)) {
            const QByteArray line = f.readLine(64);
            const bool read = f.error() == QFileDevice::NoError;
            const qint64 size = f.size();
            f.close();
            known = read && mainsLine(line, &value);
            if (!known && size > 0) {
                // Not written over unread: kept aside, the run uses 50 Hz as
                // for a missing file until the operator chooses.
                qDebug() << "rete_setting senza frequenza valida (" << line.left(8) << "): 50 Hz";
                keepDamagedStore(path);
            }
        } else if (isRegularStoreFile(path)) {
            // There, but it cannot be read or is larger than any it holds.
            qDebug() << "rete_setting non leggibile: 50 Hz";
            keepDamagedStore(path);
        }
    }
    std::lock_guard<std::recursive_mutex> lock(mutex);
    hz = known ? value : QStringLiteral("50");
    voltage = QStringLiteral("0");
    mainsKnown = known;
    return known;
}

QString UserSettings::getMainsHz()
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    return hz;
}

QString UserSettings::getMainsVoltage()
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    return voltage;
}

void UserSettings::setMainsHz(const QString &text)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    hz = text;
    mainsKnown = true;
}

void UserSettings::setMainsVoltage(const QString &text)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    voltage = text;
}

bool UserSettings::set_rete_setting(QString, QString)
{
    bool ok = false;
    {
        std::lock_guard<std::mutex> writer(writeMutex);
        QByteArray data;
        {
            std::lock_guard<std::recursive_mutex> lock(mutex);
            if (!mainsKnown) {
                qDebug() << "rete_setting non scritto: nessuna frequenza letta o scelta";
                return false;
            }
            // hz may still carry the line feed it was read with.
            QString hzLine = hz;
            while (hzLine.endsWith(QLatin1Char('\n')) || hzLine.endsWith(QLatin1Char('\r')))
                hzLine.chop(1);
            data = hzLine.toLatin1() + '\n' + voltage.toLatin1() + '\n';
        }
        ok = writeFileReplacing(QString::fromLatin1(mainsPath), data);
    }
    // The link thread writes it at a version reply: the sync is only asked
    // for, with no lock held, so the polls never wait for the disk.
    requestSyncCommand();
    return ok;
}

// The factory state in memory is set whether or not there was a file to remove:
// in builder mode the file is never written, and a reset still resets.
void UserSettings::deleteFile()
{
    {
        std::lock_guard<std::mutex> writer(writeMutex);
        QFile::remove(targetPath(QString::fromLatin1(settingsPath)));
        std::lock_guard<std::recursive_mutex> lock(mutex);
        language = QStringLiteral("inglese_en");
        brightness = 50;
        millingDefaultChoise = whippingDefaultChoise = cuttingDefaultChoise = 1;
        wifiESSID.clear();
        wifiKey.clear();
        wifiAutenticationType = 0;
        startPage = p1_aff_speed = p2_aff_speed = p3_aff_speed = 0;
        p1_modify = p2_modify = p3_modify = false;
    }
    restorePreviousConfiguration();
    exit_file_name_lang_global = QStringLiteral("inglese_en");
}

namespace {
const char *const wifiConfigPath = "/home/root/wifi.conf";

// Text that goes between the double quotes of a configuration line as it is.
bool quotable(const QString &text)
{
    for (const QChar c : text)
        if (c == QLatin1Char('"') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    return true;
}
} // namespace

bool UserSettings::createWifiConfig(QString essid, QString key, unsigned char type)
{
    if (essid.isEmpty()) {
        QFile::remove(targetPath(QString::fromLatin1(wifiConfigPath)));
        return false;
    }
    if (type > 2)
        return false;
    if (!quotable(essid) || (type != 0 && !quotable(key)) || (type == 2 && (key.size() < 8 || key.size() > 63))) {
        qDebug() << "wifi.conf non scritto: nome o chiave non validi";
        return false;
    }
    QByteArray block = "network={\n\tssid=\"" + essid.toUtf8() + "\"\n\t";
    if (type == 0)
        block += "key_mgmt=NONE\n}";
    else if (type == 1)
        block += "key_mgmt=NONE\n\twep_key0=\"" + key.toUtf8() + "\"\n\twep_tx_keyidx=0\n}";
    else
        block += "psk=\"" + key.toUtf8() + "\"\n}";
    const bool written = writeFileReplacing(QString::fromLatin1(wifiConfigPath), block);
    fileSystemSync();
    return written;
}

bool UserSettings::restorePreviousConfiguration()
{
    const QString essid = getWifiEssid();
    if (!createWifiConfig(essid, getWifiKey(), getWifiAutentication()))
        return true;
    WlanRestart::runBlocking(essid);
    return true;
}
