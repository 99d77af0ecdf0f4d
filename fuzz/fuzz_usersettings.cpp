// The user settings reader (user_settings) and the mains setting (rete_setting):
// what is read writes back and reads the same.
#include "fuzzcommon.h"
#include "usersettings.h"

namespace
{
// True only when every getter and public field named here matches; a setting left out of this list
// is not covered by the round trip check.
bool sameSettings(UserSettings &a, UserSettings &b)
{
    return a.getLanguage() == b.getLanguage() && a.getScreenSaverTime() == b.getScreenSaverTime() &&
           a.getBrightness() == b.getBrightness() && a.millingDefaultChoise == b.millingDefaultChoise &&
           a.cuttingDefaultChoise == b.cuttingDefaultChoise && a.whippingDefaultChoise == b.whippingDefaultChoise &&
           a.getWifiEssid() == b.getWifiEssid() && a.getWifiAutentication() == b.getWifiAutentication() &&
           a.getWifiKey() == b.getWifiKey() && a.startPage == b.startPage && a.p1_aff_speed == b.p1_aff_speed &&
           a.p2_aff_speed == b.p2_aff_speed && a.p3_aff_speed == b.p3_aff_speed && a.p1_modify == b.p1_modify &&
           a.p2_modify == b.p2_modify && a.p3_modify == b.p3_modify;
}

// Drops trailing CR and LF bytes, e.g. "50\r\n" becomes "50", so mains values compare without
// their line ends.
QString chopped(QString s)
{
    while (s.endsWith('\n') || s.endsWith('\r'))
        s.chop(1);
    return s;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzSetUp();
    const QByteArray bytes = fuzzBytes(data, size);
    fuzzPutFile("/home/root/user_settings", bytes);
    UserSettings read;
    read.load();
    // The round trip runs only when load found the file: save must succeed and a second load must
    // find and yield the same settings.
    if (read.isFileFound()) {
        fuzzCheck(read.save(), "settings not written back");
        UserSettings again;
        again.load();
        fuzzCheck(again.isFileFound() && sameSettings(read, again), "settings changed on a round trip");
    }
    // These queries run whether or not the file was found, only to catch crashes on what was read.
    read.getDefaultChoise(1);
    read.isWifiSet();
    read.isScreenSaverEnabled();

    fuzzPutFile("/home/root/rete_setting", bytes);
    UserSettings mains;
    if (mains.read_rete_setting()) {
        // The value read is kept before writing back, to compare with what the next read returns.
        const QString hz = mains.getMainsHz();
        fuzzCheck(mains.set_rete_setting(mains.getMainsHz(), mains.getMainsVoltage()), "mains setting not written back");
        UserSettings again;
        fuzzCheck(again.read_rete_setting() && chopped(again.getMainsHz()) == chopped(hz), "mains setting changed");
    }
    return 0;
}
