/*
 * Hands one pending remote start from the TCP server's thread to the home window through a single
 * slot guarded by one mutex. offer fills the slot and refuse empties it, each also setting the
 * shared tcpRecipeType, tcpRecipeName or startFromTcp under the same lock. take empties the slot
 * into an Offer, and pending checks whether one is waiting.
 */
#include "remotestart.h"

#include "glasselement.h"
#include "vars.h"
#include "worksettings.h"

#include <mutex>

namespace {
std::mutex slotMutex;
std::unique_ptr<WorkSettings> pendingRecord;
std::unique_ptr<GlassElement> pendingGlass;
uint8_t pendingType = 0;
} // namespace

void RemoteStart::offer(std::unique_ptr<WorkSettings> record, std::unique_ptr<GlassElement> glass, uint8_t type,
                        const std::string &name)
{
    // The replaced record and glass are moved out here so they are destroyed when the function
    // returns, after the lock is released.
    std::unique_ptr<WorkSettings> oldRecord;
    std::unique_ptr<GlassElement> oldGlass;
    {
        std::lock_guard<std::mutex> lock(slotMutex);
        oldRecord = std::move(pendingRecord);
        oldGlass = std::move(pendingGlass);
        pendingRecord = std::move(record);
        pendingGlass = std::move(glass);
        pendingType = type;
        tcpRecipeType = type;
        setTcpRecipeName(name);
    }
}

void RemoteStart::refuse()
{
    std::unique_ptr<WorkSettings> oldRecord;
    std::unique_ptr<GlassElement> oldGlass;
    {
        std::lock_guard<std::mutex> lock(slotMutex);
        oldRecord = std::move(pendingRecord);
        oldGlass = std::move(pendingGlass);
        startFromTcp = false;
        setTcpRecipeName(std::string());
    }
}

// The slot is emptied, but pendingType keeps its value, so a later take with no new offer returns
// empty pointers with the old type.
RemoteStart::Offer RemoteStart::take()
{
    std::lock_guard<std::mutex> lock(slotMutex);
    Offer o;
    o.record = std::move(pendingRecord);
    o.glass = std::move(pendingGlass);
    o.type = pendingType;
    return o;
}

bool RemoteStart::pending()
{
    std::lock_guard<std::mutex> lock(slotMutex);
    // Only the record decides, since a recipe sent whole is offered without a glass.
    return pendingRecord != nullptr;
}
