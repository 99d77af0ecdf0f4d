#ifndef USERSETTINGS_H
#define USERSETTINGS_H

#include <QString>
#include <cstdint>
#include <mutex>

// The operator's persistent preferences: the file user_settings in /home/root
// (QDataStream, four groups; older files that stop after a group still load, a
// file cut inside a group loads its whole groups and is kept aside; where no
// copy can be kept it stays as it is and takes no save until one can) and
// the mains setting file rete_setting (two Latin-1 lines). One instance, the
// global `settings`. Each operation runs under the object's own lock, because the
// link thread stores the mains setting while the screens use the rest.
class UserSettings
{
public:
    UserSettings();

    void load();
    // Writes user_settings; false when the file could not be written.
    bool save();

    QString getLanguage();
    void setLanguage(QString name);
    bool checkLanguage(QString name);

    int getScreenSaverTime();
    bool setScreenSaverTime(unsigned t);
    bool isScreenSaverEnabled();

    uint8_t getBrightness();
    bool setMyBrightness(uint8_t b);

    uint8_t getDefaultChoise(uint8_t function);
    bool setDefaultChoise(uint8_t function, uint8_t value);

    bool isFileFound();

    bool isWifiSet();
    bool checkWifiEssid(QString essid);
    QString getWifiEssid();
    uint8_t getWifiAutentication();
    QString getWifiKey();
    bool setWifiEssid(QString essid);
    bool setWifiAutentication(uint8_t type);
    bool setWifiKey(QString key);

    // Reads rete_setting: true when its first line starts with 50 or 60
    // (anything after the number, such as " Hz" or "\r", is passed over); hz is
    // then that number with the line feed the line had. A missing file gives
    // "50"; so does any other file, which is kept aside (keepDamagedStore of
    // utils.h). voltage is always "0".
    bool read_rete_setting();
    // The mains texts, shared with the link thread (it stores them through
    // set_rete_setting when the controller reports its version): copies to
    // read, setters to write, each under the lock.
    QString getMainsHz();
    QString getMainsVoltage();
    // The operator's choice: from then on set_rete_setting stores it.
    void setMainsHz(const QString &text);
    void setMainsVoltage(const QString &text);
    // Stores the current hz and voltage (the arguments are not read); creates the
    // file when it is missing. Only a frequency read from the file or chosen by
    // the operator (setMainsHz) is stored: with none, nothing is written.
    // True when the file was written.
    bool set_rete_setting(QString hzText, QString voltageText);

    void deleteFile();

    // Wireless configuration "/home/root/wifi.conf": one network block for an
    // open (type 0), WEP (1) or WPA2 passphrase (2) network, replacing the file
    // whole. An empty name deletes the file. False when no block was written: empty
    // name, unknown type (the file is left alone), a name or key the block cannot
    // hold (double quote, backslash, control characters), a WPA2 key outside 8..63
    // characters, or a file that could not be written.
    bool createWifiConfig(QString essid, QString key, unsigned char type);
    // Rewrites the configuration from the stored network and, when that wrote a
    // block, restarts wlan0 and publishes `usbWifiDongleMounted` and `wifiConnect`.
    // Blocks for as long as the wireless tools take (up to 30 s each). Always true.
    bool restorePreviousConfiguration();

    bool reserved = false;
    int startPage = 0;
    int p1_aff_speed = 0;
    int p2_aff_speed = 0;
    int p3_aff_speed = 0;
    bool p1_modify = false;
    bool p2_modify = false;
    bool p3_modify = false;
    QString language = QStringLiteral("inglese_en");
    int screenSaverTime = 30;
    uint8_t brightness = 50;
    uint8_t millingDefaultChoise = 1;
    uint8_t whippingDefaultChoise = 1;
    uint8_t cuttingDefaultChoise = 1;
    QString wifiESSID;
    uint8_t wifiAutenticationType = 0;
    QString wifiKey;
    bool fileFound = false;

private:
    QString hz;
    QString voltage;
    // hz came from the file or from the operator: set_rete_setting may store it.
    bool mainsKnown = false;
    // A standard lock, which ThreadSanitizer sees (Qt's locks are hidden from it).
    // Never held across a file write: a touch reads the screen-saver delay.
    std::recursive_mutex mutex;
    // One writer of the files at a time, each writing what it copied under the
    // lock after taking this one, so the last copy is the one that stays.
    std::mutex writeMutex;
};

#endif // USERSETTINGS_H
