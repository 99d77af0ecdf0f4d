#ifndef FIRMWAREUPDATE_H
#define FIRMWAREUPDATE_H

// New controller firmware through the board's bootloader: the image (Intel HEX)
// is checked whole, the board is asked into its bootloader with the ordinary
// frame F3 30 30 FC, and the records from the first one at address D000 are sent
// one at a time, each acknowledged before the next.

#include <QString>
#include <string>
#include <vector>

class SerialCom;

class FirmwareUpdate
{
public:
    // The image as it will be sent: the record texts (hex digits without the
    // colon and line end) from the first record at address D000 to the end record.
    struct Image {
        std::vector<std::string> records;
        QString error; // empty when the image is good
    };

    // Checks every line: hex digits, byte count, checksum; a record at D000 and
    // an end record after it, nothing after the end record.
    static Image loadImage(const QString &path);
    // "/home/root/vorn_fw" when forceFwUpdateSend, else stickImagePath().
    static QString imagePath();
    // The image on the USB stick: the first plain file "fw-*update.hex" of
    // "/mnt/usb-memory/" by name (case aside); empty when there is none. Whoever
    // counts the records and the link thread that sends them pick the same one.
    static QString stickImagePath();

    // Runs the whole update on the port; the caller has taken the 0x30 frame
    // from the queue. Writes startUpdateFirmware, endUpdateFirmware and
    // actualWaitProgress.
    static void run(SerialCom &port, const std::vector<unsigned char> &frame);

    // Waits of the update: the pause before the line is flushed, the pause after
    // it, and how long a bootloader answer may take (deciseconds). Tests shorten them.
    static void setWaits(int pauseMs, int settleMs, int replyDeciseconds);
    static void resetWaits();

private:
    static Image check(const QString &path);
};

#endif // FIRMWAREUPDATE_H
