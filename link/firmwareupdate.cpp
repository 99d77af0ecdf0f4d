/*
 * Checks an Intel HEX image and sends it to the controller's bootloader over a SerialCom port. run
 * takes the path from imagePath and checks the image whole through loadImage before touching the
 * line. It then pauses, flushes the port, pauses again, sends the caller's frame and waits for an
 * answer holding BOOT_MARK followed by BOOT_READY. Each record then goes in its own packet and
 * needs BOOT_ACK as the answer's second byte before the next. The waits are shared atomics set by
 * setWaits, and progress and outcome go to the globals startUpdateFirmware, endUpdateFirmware (-1
 * failed, 1 done) and actualWaitProgress.
 */
#include "firmwareupdate.h"

#include "serialcom.h"
#include "targetroot.h"
#include "utils.h"
#include "vars.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <atomic>
#include <chrono>
#include <thread>

namespace {
// Read by run at each wait; the defaults equal those resetWaits restores, and replyWaitDs is in
// deciseconds, so 100 is ten seconds.
std::atomic<int> pauseBeforeFlushMs{2000};
std::atomic<int> pauseAfterFlushMs{10000};
std::atomic<int> replyWaitDs{100};

// BOOT_END ends every answer the port reads, and BOOT_MARK followed by BOOT_READY is the only
// answer that lets the records be sent.
const unsigned char BOOT_MARK = 0x0F;
const unsigned char BOOT_READY = 0xBB;
const unsigned char BOOT_ACK = 0xAA;
const unsigned char BOOT_END = 0x04;

bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

void sleepMs(int ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::string hexText(const std::vector<unsigned char> &bytes)
{
    // Hex text of raw bytes, used only for the debug log.
    return ByteToOctectString(bytes, int(bytes.size()));
}
} // namespace

void FirmwareUpdate::setWaits(int pauseMs, int settleMs, int replyDeciseconds)
{
    pauseBeforeFlushMs = pauseMs;
    pauseAfterFlushMs = settleMs;
    replyWaitDs = replyDeciseconds;
}

void FirmwareUpdate::resetWaits()
{
    setWaits(2000, 10000, 100);
}

QString FirmwareUpdate::imagePath()
{
    if (forceFwUpdateSend)
        return QStringLiteral("/home/root/vorn_fw");
    return stickImagePath();
}

QString FirmwareUpdate::stickImagePath()
{
    QDir stick(targetPath(QStringLiteral("/mnt/usb-memory/")));
    const QStringList names = stick.entryList(QStringList() << QStringLiteral("fw-*update.hex"), QDir::Files,
                                              QDir::Name | QDir::IgnoreCase);
    if (names.isEmpty())
        return QString();
    return QStringLiteral("/mnt/usb-memory/") + names.first();
}

FirmwareUpdate::Image FirmwareUpdate::loadImage(const QString &path)
{
    // On any error the records are dropped, so a caller never gets part of a bad image.
    Image checked = check(path);
    if (!checked.error.isEmpty())
        checked.records.clear();
    return checked;
}

FirmwareUpdate::Image FirmwareUpdate::check(const QString &path)
{
    Image image;
    if (path.isEmpty()) {
        image.error = QStringLiteral("no firmware image");
        return image;
    }
    QFile file;
    if (!openStoreFile(file, path)) {
        image.error = QStringLiteral("cannot open ") + path + QStringLiteral(": ") + QString::fromLocal8Bit(strerror(errno));
        return image;
    }
    const QByteArray all = file.readAll();
    bool started = false;
    bool ended = false;
    int lineNo = 0;
    for (QByteArray line : all.split('\n')) {
        ++lineNo;
        line.replace('\r', QByteArray());
        if (line.trimmed().isEmpty())
            continue;
        const QString where = QStringLiteral("line %1: ").arg(lineNo);
        if (ended) {
            image.error = where + QStringLiteral("record after the end record");
            return image;
        }
        // A record is a colon and an even number of hex digits, at least ten: count, two address
        // bytes, type and checksum make five bytes, e.g. ":00000001FF".
        if (line.at(0) != ':' || line.size() < 11 || (line.size() - 1) % 2 != 0) {
            image.error = where + QStringLiteral("not a record");
            return image;
        }
        const std::string text = line.mid(1).toStdString();
        for (char c : text) {
            if (!isHex(c)) {
                image.error = where + QStringLiteral("not hexadecimal");
                return image;
            }
        }
        std::vector<unsigned char> bytes;
        OctectStringToByte(text, &bytes);
        // bytes[0] is the data length; adding the five fixed bytes must give the decoded size,
        // e.g. count 0x10 needs 21 bytes.
        if (size_t(bytes[0]) + 5 != bytes.size()) {
            image.error = where + QStringLiteral("byte count does not match");
            return image;
        }
        // All bytes including the checksum must add up to 0 modulo 256.
        unsigned char sum = 0;
        for (unsigned char b : bytes)
            sum = static_cast<unsigned char>(sum + b);
        if (sum != 0) {
            image.error = where + QStringLiteral("checksum wrong");
            return image;
        }
        // Records before the first one at D000 belong to the bootloader's area.
        if (!started && text.compare(2, 4, "D000") != 0 && text.compare(2, 4, "d000") != 0)
            continue;
        // The address is tested only until the first D000 record; every later record is kept
        // whatever its address.
        started = true;
        image.records.push_back(text);
        // Type 01 marks the end record; any further non-blank line then fails the whole image.
        if (bytes[3] == 0x01)
            ended = true;
    }
    // An image with no D000 record, or with one but no end record after it, is refused.
    if (!started)
        image.error = QStringLiteral("no record at address D000");
    else if (!ended)
        image.error = QStringLiteral("no end record");
    return image;
}

void FirmwareUpdate::run(SerialCom &port, const std::vector<unsigned char> &frame)
{
    // The image is checked before the board leaves its firmware, so a missing or
    // damaged image never strands it in the bootloader.
    const QString path = imagePath();
    const Image image = loadImage(path);
    if (!image.error.isEmpty()) {
        qDebug() << "Aggiornamento firmware annullato:" << image.error;
        startUpdateFirmware = -1;
        endUpdateFirmware = -1;
        return;
    }
    qDebug() << "Aggiornamento firmware da" << path << "-" << int(image.records.size()) << "record";

    // The board's frame is sent only after this pause, flush and settle, in this order.
    sleepMs(pauseBeforeFlushMs);
    port.flush();
    sleepMs(pauseAfterFlushMs);

    port.send_data(frame);
    qDebug().noquote() << ">> " << QString::fromStdString(hexText(frame));
    port.setWaitTime(replyWaitDs);

    std::vector<unsigned char> buffer;
    bool ok = false;
    // Up to 200 bytes are read until BOOT_END; 0 means nothing came. Only the first BOOT_MARK in
    // the answer counts, and it must be directly followed by BOOT_READY.
    if (port.receive(200, &buffer, BOOT_END) == 0) {
        qDebug() << "BOOTLOADER: RESPONSE NOT RECIEVED";
    } else {
        qDebug().noquote() << "<< " << QString::fromStdString(hexText(buffer));
        for (size_t i = 0; i < buffer.size(); ++i) {
            if (buffer[i] == BOOT_MARK) {
                ok = i + 1 < buffer.size() && buffer[i + 1] == BOOT_READY;
                break;
            }
        }
    }
    if (!ok) {
        startUpdateFirmware = -1;
        endUpdateFirmware = -1;
        // The port's wait is set back with -1 on every exit after it was changed above.
        port.setWaitTime(-1);
        return;
    }
    startUpdateFirmware = 1;

    bool failed = false;
    actualWaitProgress = 0;
    for (const std::string &record : image.records) {
        // Counts records in the order sent, 1 for the first, so it tells how far the update got.
        actualWaitProgress = actualWaitProgress + 1;
        std::vector<unsigned char> packet{BOOT_MARK, BOOT_MARK};
        // The packet is the two BOOT_MARK bytes, then what OctectStringToByte leaves from the
        // record text, then BOOT_END BOOT_END 0x00.
        OctectStringToByte(record, &packet);
        packet.insert(packet.end(), {BOOT_END, BOOT_END, 0x00});
        qDebug().noquote() << ">> " << QString::fromStdString(record);
        // Input is dropped before each send so leftover bytes are not read as this record's
        // answer.
        port.discardInput();
        port.send_data(packet);
        if (port.receive(200, &buffer, BOOT_END) == 0) {
            qDebug() << "RESPONSE NOT RECIEVED";
            failed = true;
            break;
        }
        qDebug().noquote() << "<< " << QString::fromStdString(hexText(buffer));
        // Any answer without BOOT_ACK as its second byte, or no answer, ends the loop; later
        // records are never sent and the update is marked failed.
        if (buffer.size() >= 2 && buffer[1] == BOOT_ACK) {
            qDebug() << "ACK_RECIVED";
        } else {
            qDebug() << "NACK_RECIVED";
            failed = true;
            break;
        }
    }
    endUpdateFirmware = failed ? -1 : 1;
    port.setWaitTime(-1);
}
