#ifndef PROTOCOLTCP_H
#define PROTOCOLTCP_H

// The remote client's protocol on the TCP command server.
//
// A frame is 0xF1, the escaped body, 0xFF. The body is the message (command
// byte and its data) XORed with the machine's serial-number text repeated,
// followed by the XOR of the plain message bytes; an escape byte 0xF4 goes
// before every body byte 0xF1, 0xF4 or 0xFF.
//
// InterpretCommand decodes one request frame, carries it out on the glass and
// recipe stores (or hands a remote start to the home window) and returns the
// reply frame. It runs on the TCP server's thread only.

#include <cstdint>
#include <string>
#include <vector>

class ProtocolTCP
{
public:
    // Command codes.
    enum Command : unsigned char {
        TCP_PING = 0x01,
        TCP_START_GLASS = 0x02,
        TCP_CREATE_GLASS = 0x03,
        TCP_DELETE_GLASS = 0x04,
        TCP_UPDATE_GLASS = 0x05,
        TCP_CREATE_RECIPE = 0x08,
        TCP_DELETE_RECIPE = 0x09,
        TCP_UPDATE_RECIPE = 0x0A,
        TCP_ADD_INGREDIENT = 0x0D,
        TCP_DELETE_INGREDIENT = 0x0E,
        TCP_UPDATE_INGREDIENT = 0x0F,
        TCP_DELETE_ALL_INGREDIENT = 0x10,
        TCP_START_GUEST_RECIPE = 0x11,
        TCP_GET_LAST_UPDATE = 0x81,
        TCP_GET_GLASS = 0x82,
        TCP_GET_UPDATED_GLASSES = 0x84,
        TCP_GET_DELETED_GLASSES = 0x85,
        TCP_GET_RECIPE = 0x87,
        TCP_EMPTY = 0x88,
        TCP_GET_UPDATED_RECIPES = 0x89,
        TCP_GET_DELETED_RECIPES = 0x8A,
        TCP_GET_INGREDIENT = 0x8B,
        TCP_UNKNOWN = 0xFF,
    };
    // Status byte of a reply, and the reasons that follow a refusal.
    enum Status : unsigned char {
        TCP_OK = 0x7F,
        TCP_ERROR = 0x70,
        TCP_ERR_NO_RECIPE = 0x01,
        TCP_ERR_EXISTS = 0x21,
        TCP_ERR_STORE = 0xFE,
        TCP_ERR_STALE = 0xFF,
    };

    static constexpr unsigned char START_BYTE = 0xF1;
    static constexpr unsigned char ESCAPE_BYTE = 0xF4;
    static constexpr unsigned char END_BYTE = 0xFF;

    // The reply frame for the first frame in `received`; empty when it holds no
    // frame body (nothing is then sent back). The flag is not used.
    static std::vector<unsigned char> InterpretCommand(std::vector<unsigned char> received, bool tcpPort);

    // The complete frame of a message (command byte first).
    static std::vector<unsigned char> BuildCommand(std::vector<unsigned char> message);
    // The plain message of the first frame in `received`, followed by its
    // checksum byte as sent; empty when the frame held no body byte.
    static std::vector<unsigned char> ByteUnstuffing(std::vector<unsigned char> received);
    // The bytes with 0xF4 inserted before each 0xF1, 0xF4 and 0xFF.
    static std::vector<unsigned char> ByteStuffing(std::vector<unsigned char> body);
    // The bytes XORed with the serial-number text repeated (the same call
    // scrambles and unscrambles).
    static std::vector<unsigned char> EncryptDecryptMsg(std::vector<unsigned char> message);
    // The XOR of the bytes, 0 for none.
    static unsigned char CalcCheckSum(std::vector<unsigned char> message);

    // The scrambling key: the serial number, or the loader's default text when
    // the serial number is empty.
    static std::string scrambleKey();
};

#endif // PROTOCOLTCP_H
