/*
 * Builds and reads the controller's frames: start marker, id, payload of 7-bit bytes, XOR checksum
 * of id and payload, end marker. GetPacket takes the bytes between the markers and sets the
 * thread-local error_occured, which CommandResponse, RequestResponse and HandshakeResponse test
 * right after their own GetPacket call; VerifyCheckSum may set it as well. HandshakeResponse
 * spreads a status reply's bits into shared globals, and BuildSequenceMsg turns a WorkSettings
 * into a job's frames, all or none.
 */
#include "protocolconversion.h"

#include <QDebug>

#include "vars.h"
#include "worksettings.h"

// Each thread keeps its own decoding result: 0 fine, 4 no whole frame, 2 checksum wrong.
thread_local uint8_t ProtocolConversion::error_occured = 0;

std::vector<unsigned char> ProtocolConversion::BuildCommand(unsigned char id, std::vector<unsigned char> payload)
{
    // Between the markers every byte must stay below 0x80, or the controller
    // would take it for a marker: such a frame is refused, never sent.
    if (id >= 0x80) {
        qDebug() << "BuildCommand: comando non valido" << id;
        return std::vector<unsigned char>();
    }
    for (unsigned char b : payload) {
        if (b >= 0x80) {
            qDebug() << "BuildCommand: payload non a 7 bit per il comando" << id;
            return std::vector<unsigned char>();
        }
    }
    std::vector<unsigned char> frame;
    frame.reserve(payload.size() + 4);
    frame.push_back(FRAME_START);
    frame.push_back(id);
    frame.insert(frame.end(), payload.begin(), payload.end());
    // The checksum covers id and payload, not the markers, e.g. id 0x10 with payload {0x01} gives
    // 0x11.
    payload.insert(payload.begin(), id);
    frame.push_back(CalcCheckSum(payload));
    frame.push_back(FRAME_END);
    return frame;
}

std::vector<unsigned char> ProtocolConversion::BuildCommand(unsigned char id)
{
    return BuildCommand(id, std::vector<unsigned char>());
}

int ProtocolConversion::ReplyLength(unsigned char id)
{
    // Reply length is the data bytes plus four for start, id, checksum and end, e.g. 3 + 4 = 7 for
    // a status reply; any other id gets 4, the acknowledgement's length.
    int dataBytes = 0; // the acknowledgement F3 7F 7F FC
    switch (id) {
    case CMD_GET_STATUS:
    case CMD_GET_FW_VERSION: dataBytes = 3; break;
    case CMD_GET_TEMPERATURE:
    case CMD_GET_ABSORPTION:
    case CMD_GET_ERROR:
    case CMD_GET_BLADE_MOUNT_STATE: dataBytes = 1; break;
    case CMD_GET_RESIDUAL_STEP:
    case CMD_GET_SENSOR_STATE:
    case CMD_GET_TREE_POSITION: dataBytes = 2; break;
    default: break;
    }
    return dataBytes + 4;
}

unsigned char ProtocolConversion::CalcCheckSum(std::vector<unsigned char> bytes)
{
    unsigned char cs = 0;
    // XOR of bytes below 0x80 stays below 0x80, so a valid frame's checksum can never look like a
    // marker.
    for (unsigned char b : bytes)
        cs ^= b;
    return cs;
}

std::vector<unsigned char> ProtocolConversion::GetPacket(std::vector<unsigned char> received)
{
    error_occured = 0;
    std::vector<unsigned char> packet;
    bool started = false;
    for (unsigned char b : received) {
        if (b == FRAME_START) {
            // A new start marker drops whatever was collected before it.
            packet.clear();
            started = true;
        } else if (b == FRAME_END) {
            // An end marker before any start is skipped and reading goes on.
            if (started)
                return packet;
        } else if (started) {
            packet.push_back(b);
        }
    }
    // Reaching the end without a start followed by an end gives error 4 and an empty packet.
    error_occured = 4;
    return std::vector<unsigned char>();
}

bool ProtocolConversion::VerifyCheckSum(std::vector<unsigned char> packet)
{
    // An empty packet fails without touching error_occured.
    if (packet.empty())
        return false;
    const unsigned char cs = packet.back();
    packet.pop_back();
    if (CalcCheckSum(packet) != cs) {
        error_occured = 2;
        return false;
    }
    return true;
}

bool ProtocolConversion::CommandResponse(std::vector<unsigned char> received)
{
    const std::vector<unsigned char> packet = GetPacket(received);
    if (error_occured != 0 || packet.empty())
        return false;
    if (!VerifyCheckSum(packet))
        return false;
    // The acknowledgement and nothing else: its id and its checksum, both 7F.
    return packet.size() == 2 && packet.front() == CMD_ACK;
}

std::vector<unsigned char> ProtocolConversion::RequestResponse(std::vector<unsigned char> received)
{
    std::vector<unsigned char> packet = GetPacket(received);
    if (error_occured != 0 || packet.empty())
        return std::vector<unsigned char>();
    if (!VerifyCheckSum(packet))
        return std::vector<unsigned char>();
    // Only the checksum is dropped, so the result begins with the reply's id.
    packet.pop_back();
    return packet;
}

void ProtocolConversion::HandshakeResponse(std::vector<unsigned char> received)
{
    const std::vector<unsigned char> packet = GetPacket(received);
    if (error_occured != 0 || packet.empty() || !VerifyCheckSum(packet))
        return;
    // Three bytes are id, one status byte and checksum; its bit 1 sets fwNotFound only until the
    // first handshake reply has been seen.
    if (packet.size() == 3) {
        // Short reply: the controller answers from its bootloader.
        if (!firstResponseHandshakeRecieved)
            fwNotFound = (packet[1] >> 1) & 1;
    } else if (packet.size() >= 4) {
        const unsigned char s1 = packet[1];
        const unsigned char s2 = packet[2];
        machineCloseOk = s1 & 0x01;
        oringPresence = (s1 >> 1) & 1;
        hardContent = (s1 >> 2) & 1;
        machineReady = (s1 >> 3) & 1;
        millingOn = (s1 >> 4) & 1;
        fullGlass = (s1 >> 5) & 1;
        hardwareMachineError = (s1 >> 6) & 1;
        working = s2 & 0x01;
        cutRelease_flag_a = (s2 >> 1) & 1;
        cutRelease_flag_b = (s2 >> 2) & 1;
        glassPresence = (s2 >> 3) & 1;
        machineOpen45 = (s2 >> 4) & 1;
        machineOpen = (s2 >> 5) & 1;
        glassBigPresence = (s2 >> 6) & 1;
        actualStep = packet[3] & 0x7F;
    }
    // Set after any reply that passed the checksum, whatever its size.
    firstResponseHandshakeRecieved = true;
}

std::queue<std::vector<unsigned char>> ProtocolConversion::BuildSequenceMsg(WorkSettings ws)
{
    std::queue<std::vector<unsigned char>> frames;
    // Frames go in this order: milling, emulsion, repetition, rework only when reworkSet, then
    // start.
    frames.push(BuildCommand(CMD_SET_MILLING, ws.getMillingCmdByte()));
    frames.push(BuildCommand(CMD_SET_EMULSION, ws.getEmulsionCmdByte()));
    frames.push(BuildCommand(CMD_SET_EMULSION_REPETITION, ws.getEmulsionRepetionCmdByte()));
    if (reworkSet)
        frames.push(BuildCommand(CMD_REWORK));
    frames.push(BuildCommand(CMD_START_WORK));
    // A job with a refused frame is not sent at all.
    std::queue<std::vector<unsigned char>> check = frames;
    // A copy is walked so the frames stay queued; one empty frame, refused by BuildCommand, makes
    // the whole job an empty queue.
    while (!check.empty()) {
        if (check.front().empty())
            return std::queue<std::vector<unsigned char>>();
        check.pop();
    }
    return frames;
}
