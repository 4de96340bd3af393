#pragma once

// Which listeners hear each parameter of the controller's three slots (the slot of an id is
// the id without bit 31, divided by 1,000,000). Registrations may also be staged per slot and
// merged later. Every registration is mirrored in the listener's own map so that a dying
// listener can unregister itself.
// No lock: registration, removal and notification run on the thread that changes the
// parameters (the message thread, or the preset loader thread for the load-time set).

#include "vodizivudo/src/Params/IParamListener.h"
#include "vodizivudo/src/Params/ParamValue.h"

#include <tsl/robin_map.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class ParamListenerRegistry : public VodizivUdo::IParamListenerHost
{
public:
    static constexpr uint32_t kSlotCount = 3;
    static constexpr uint32_t kIdsPerSlot = 1000000;
    static constexpr uint32_t kNoParamId = 0xFFFFFFFFu;

    enum class Map
    {
        Active,
        Pending
    };

    ParamListenerRegistry() = default;
    ParamListenerRegistry(const ParamListenerRegistry&) = delete;
    ParamListenerRegistry& operator=(const ParamListenerRegistry&) = delete;
    ~ParamListenerRegistry() override;

    static uint32_t SlotOfId(uint32_t id) { return (id & 0x7FFFFFFFu) / kIdsPerSlot; }

    // A listener registered twice for an id is kept once. Ids of slots above 2, the all-ones
    // id and a null listener are ignored; the result says whether the listener joined.
    bool AddListener(uint32_t id, VodizivUdo::IParamListener* listener);
    bool AddPendingListener(uint32_t id, VodizivUdo::IParamListener* listener);

    // Tries the active map of the id's slot, then its pending map; logs a warning when neither
    // holds the listener. Nothing after ClearAll.
    void RemoveListener(uint32_t id, VodizivUdo::IParamListener* listener) override;

    // Calls the active listeners of the id on a snapshot, so that they may change
    // registrations from inside the call.
    void Notify(uint32_t id, const VodizivUdo::ParamValue& value, int32_t source);

    void MergePending(uint32_t slot);
    void ClearSlot(uint32_t slot, Map map);
    // Empties every map for good; later removals by dying listeners do nothing.
    void ClearAll();

    bool IsNotifying() const { return mNotifying; }
    std::size_t GetListenerCount(uint32_t id, Map map) const;

private:
    // A map with more buckets than this is fitted to its size once it is seven-eighths empty.
    static constexpr std::size_t kShrinkBuckets = 256;
    // Listeners of one id that Notify copies on its stack before it calls them.
    static constexpr std::size_t kInlineSnapshot = 8;

    // In the order they registered. A listener is there once: its own map refuses a second
    // registration for the id. Nearly every id has one to three listeners, for which a hash set's
    // buckets and nodes cost five times the memory and most of the registration's time (an
    // editor's build registers thousands).
    using ListenerSet = std::vector<VodizivUdo::IParamListener*>;
    using ListenerMap = tsl::robin_map<uint32_t, ListenerSet, VodizivUdo::ParamIdHash>;

    ListenerMap* MapOf(uint32_t slot, Map map);
    bool Add(uint32_t id, VodizivUdo::IParamListener* listener, Map map);
    bool RemoveFrom(ListenerMap& map, uint32_t id, VodizivUdo::IParamListener* listener);
    void Forget(ListenerMap& map);

    std::array<ListenerMap, kSlotCount> mActive;
    std::array<ListenerMap, kSlotCount> mPending;
    bool mNotifying = false;
    bool mCleared = false;
};

} // namespace Corvane::JuceCorvaneLib
