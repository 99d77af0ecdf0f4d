#ifndef REMOTESTART_H
#define REMOTESTART_H

// A remote start on its way from the TCP server's thread to the home window.
//
// The command interpreter prepares a record of its own (and, for a glass start,
// the glass) and offers it here together with the type and name of the start;
// then it sets startFromTcp. The home window takes the offer on its tick, makes
// the record the active one and owns it from then on. The interpreter never
// touches `actual` or `actualSelectedGlass`.

#include <cstdint>
#include <memory>
#include <string>

class GlassElement;
class WorkSettings;

class RemoteStart
{
public:
    struct Offer {
        std::unique_ptr<WorkSettings> record;
        // The glass to work on; none for a recipe sent whole.
        std::unique_ptr<GlassElement> glass;
        // The type the start was offered with (tcpRecipeType then).
        uint8_t type = 0;
    };

    // Replaces a pending offer and sets tcpRecipeType and tcpRecipeName with
    // it. startFromTcp is the caller's to set afterwards.
    static void offer(std::unique_ptr<WorkSettings> record, std::unique_ptr<GlassElement> glass, uint8_t type,
                      const std::string &name);
    // A refused start: the pending offer is dropped, startFromTcp cleared and
    // tcpRecipeName emptied.
    static void refuse();
    // Hands the pending offer over (record and glass empty when there is none).
    static Offer take();
    // Whether an offer is waiting.
    static bool pending();
};

#endif // REMOTESTART_H
