// The firmware image check (Intel HEX): what it accepts is what the bootloader
// may be sent.
#include "firmwareupdate.h"
#include "fuzzcommon.h"
#include "utils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzSetUp();
    // The input becomes the image file at the path the loader reads.
    fuzzPutFile("/home/root/vorn_fw", fuzzBytes(data, size));

    const FirmwareUpdate::Image image = FirmwareUpdate::loadImage("/home/root/vorn_fw");
    // A refused image must carry no records.
    if (!image.error.isEmpty()) {
        fuzzCheck(image.records.empty(), "records kept from a refused image");
        return 0;
    }
    fuzzCheck(!image.records.empty(), "accepted image without records");
    for (size_t i = 0; i < image.records.size(); ++i) {
        const std::string &text = image.records[i];
        // Each record is text in hex pairs, with at least 10 characters (5 bytes).
        fuzzCheck(text.size() >= 10 && text.size() % 2 == 0, "record of a wrong length");
        std::vector<unsigned char> bytes;
        OctectStringToByte(text, &bytes);
        // Intel HEX counts five bytes besides the data: the count, two address bytes, the type and
        // the checksum. So a count of 0x10 gives 21 bytes.
        fuzzCheck(size_t(bytes[0]) + 5 == bytes.size(), "record with a wrong count");
        unsigned char sum = 0;
        // All bytes of a record, checksum included, must sum to zero mod 256.
        for (unsigned char b : bytes)
            sum = static_cast<unsigned char>(sum + b);
        fuzzCheck(sum == 0, "record with a wrong checksum");
        if (i == 0)
            fuzzCheck(bytes[1] == 0xD0 && bytes[2] == 0x00, "first record not at D000");
        // Type 0x01 ends the file: it must appear on the last record and nowhere else.
        fuzzCheck((bytes[3] == 0x01) == (i + 1 == image.records.size()), "end record not last");
    }
    return 0;
}
