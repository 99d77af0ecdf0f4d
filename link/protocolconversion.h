#ifndef PROTOCOLCONVERSION_H
#define PROTOCOLCONVERSION_H

// Codec of the serial protocol between the panel and the controller board.
//
// Frame, both directions: F3, command id, payload..., checksum, FC.
// The checksum is the XOR of the id and the payload bytes. Every byte between
// the markers stays below 0x80, so it can never be taken for a marker.

#include <cstdint>
#include <queue>
#include <vector>

class WorkSettings;

// Command ids of the protocol.
enum : unsigned char {
    CMD_SET_MILLING = 0x01,
    CMD_SET_EMULSION = 0x02,
    CMD_START_WORK = 0x03,
    CMD_STOP_WORK = 0x04,
    CMD_CUT_RELEASE = 0x0A,
    CMD_CUT_CLEAN = 0x0B,
    CMD_STOP_RELEASE = 0x0C,
    CMD_MOVE_UP = 0x0D,
    CMD_MOVE_DOWN = 0x0E,
    CMD_SET_GLASS_DIMENSION = 0x0F,
    CMD_TOO_MUCH_MATERIAL = 0x10,
    CMD_CUSTOM_CLEAN = 0x11,
    CMD_REWORK = 0x12,
    CMD_TREE_CLEAN = 0x13,
    CMD_SET_EMULSION_REPETITION = 0x14,
    CMD_FAST_CLEAN = 0x15,
    CMD_SET_MAIN_LINE = 0x16,
    CMD_FIRMWARE_UPDATE = 0x30,
    CMD_GET_STATUS = 0x70,
    CMD_GET_TEMPERATURE = 0x71,
    CMD_GET_ABSORPTION = 0x72,
    CMD_GET_ERROR = 0x73,
    CMD_GET_BLADE_MOUNT_STATE = 0x74,
    CMD_GET_RESIDUAL_STEP = 0x75,
    CMD_GET_FW_VERSION = 0x76,
    CMD_GET_SENSOR_STATE = 0x77,
    CMD_GET_TREE_POSITION = 0x78,
    CMD_ACK = 0x7F,
};

#define FRAME_START 0xF3
#define FRAME_END 0xFC

class ProtocolConversion
{
public:
    // Result of the last parse: 0 packet found (and checksum right),
    // 2 checksum wrong, 4 no complete frame. Each thread sees its own parses.
    static thread_local uint8_t error_occured;

    static std::vector<unsigned char> BuildCommand(unsigned char id, std::vector<unsigned char> payload);
    static std::vector<unsigned char> BuildCommand(unsigned char id);
    // The frames that start a job from the record: milling, emulsion, repetitions,
    // rework (only while reworkSet), start.
    static std::queue<std::vector<unsigned char>> BuildSequenceMsg(WorkSettings ws);

    // Size of the whole reply frame the controller gives to a frame with this
    // id when it takes it: the data reply of a request, the acknowledgement of
    // a command.
    static int ReplyLength(unsigned char id);

    static unsigned char CalcCheckSum(std::vector<unsigned char> bytes);
    // The bytes strictly between the markers of the first complete frame.
    static std::vector<unsigned char> GetPacket(std::vector<unsigned char> received);
    static bool VerifyCheckSum(std::vector<unsigned char> packet);
    // True only for the acknowledgement F3 7F 7F FC.
    static bool CommandResponse(std::vector<unsigned char> received);
    // Command byte and data bytes of a valid reply, empty otherwise.
    static std::vector<unsigned char> RequestResponse(std::vector<unsigned char> received);
    // Decodes a status reply into the machine-state globals.
    static void HandshakeResponse(std::vector<unsigned char> received);
};

#endif // PROTOCOLCONVERSION_H
