/*
 * Keeps the listeners of each parameter id in per-slot maps and mirrors every registration in the
 * listener's own map. Staged listeners hear nothing until MergePending moves them to the active
 * map, the only one Notify reads. Each way of removing a registration must clear both sides,
 * except for a dead listener, whose own map is left untouched.
 */
#include "jucecorvanelib/src/PresetManager/ParamListenerRegistry.h"

#include "jucecorvanelib/src/Preset/PresetLog.h"

#include <algorithm>
#include <array>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

using VodizivUdo::IParamListener;

// Listeners that outlive the registry must not keep records pointing to it.
ParamListenerRegistry::~ParamListenerRegistry()
{
    ClearAll();
}

ParamListenerRegistry::ListenerMap* ParamListenerRegistry::MapOf(uint32_t slot, Map map)
{
    if (slot >= kSlotCount)
        return nullptr;
    return map == Map::Active ? &mActive[slot] : &mPending[slot];
}

bool ParamListenerRegistry::Add(uint32_t id, IParamListener* listener, Map map)
{
    // Id 2,000,001 gives slot 2, with or without bit 31; id 3,000,000 gives slot 3 and so no map.
    ListenerMap* target = MapOf(SlotOfId(id), map);
    if (id == kNoParamId || listener == nullptr || target == nullptr)
        return false;
    // The listener's record goes in first, and its refusal covers both maps: a listener active for
    // an id cannot also be pending for it. MergePending relies on this when it appends without
    // looking for duplicates.
    if (!listener->mRegistrations.insert({id, this}).second)
        return false;
    (*target)[id].push_back(listener);
    return true;
}

bool ParamListenerRegistry::AddListener(uint32_t id, IParamListener* listener)
{
    return Add(id, listener, Map::Active);
}

bool ParamListenerRegistry::AddPendingListener(uint32_t id, IParamListener* listener)
{
    return Add(id, listener, Map::Pending);
}

bool ParamListenerRegistry::RemoveFrom(ListenerMap& map, uint32_t id, IParamListener* listener)
{
    auto set = map.find(id);
    if (set == map.end())
        return false;
    auto& listeners = set.value();
    // A listener is in an id's list once. An editor's widgets go in the reverse order of their
    // registration, each the last of the lists it is in (the reserved ids have one listener per
    // widget): the search starts from the end.
    const auto found = std::find(listeners.rbegin(), listeners.rend(), listener);
    if (found == listeners.rend())
        return false;
    // The base of a reverse iterator lies one element further on, hence the extra step: with B
    // found in {A, B, C}, found.base() is at C and std::next(found).base() is at B.
    listeners.erase(std::next(found).base());
    // A dying listener is walking its own map: leave it alone.
    if (!listener->mDead)
        listener->mRegistrations.erase(id);
    if (listeners.empty())
    {
        // The reference listeners is dead after this. As an example of the refit below, a table of
        // 4,096 buckets shrinks once fewer than 512 ids remain.
        map.erase(set);
        // The table never shrinks by itself: an editor's widgets fill it with thousands of ids
        // (over a megabyte of buckets) that stay reserved once the editor has gone.
        if (map.bucket_count() > kShrinkBuckets && map.size() < map.bucket_count() / 8)
            map.rehash(0);
    }
    return true;
}

void ParamListenerRegistry::RemoveListener(uint32_t id, IParamListener* listener)
{
    if (mCleared)
        return;
    const uint32_t slot = SlotOfId(id);
    if (slot < kSlotCount && (RemoveFrom(mActive[slot], id, listener) || RemoveFrom(mPending[slot], id, listener)))
        return;
    PresetLog("internal", 3, "Param ", id, ":could not find listener to remove ", "[",
              PresetSourceName(__FILE__), ":", __LINE__, " RemoveListener]");
}

void ParamListenerRegistry::Notify(uint32_t id, const VodizivUdo::ParamValue& value, int32_t source)
{
    mNotifying = true;
    const uint32_t slot = SlotOfId(id);
    if (slot < kSlotCount)
    {
        const auto set = mActive[slot].find(id);
        if (set != mActive[slot].end())
        {
            // Nearly every id has one to three listeners: their snapshot stays off the heap.
            const ListenerSet& listeners = set->second;
            // Eight listeners fit in the array; a ninth sends them all to the vector. The copy is
            // needed because a callback that changes registrations may move or erase the list
            // being read.
            const size_t count = listeners.size();
            std::array<IParamListener*, kInlineSnapshot> inlined;
            std::vector<IParamListener*> spilled;
            IParamListener* const* snapshot = inlined.data();
            if (count <= inlined.size())
                std::copy(listeners.begin(), listeners.end(), inlined.begin());
            else
            {
                spilled.assign(listeners.begin(), listeners.end());
                snapshot = spilled.data();
            }
            for (size_t i = 0; i < count; ++i)
                snapshot[i]->OnParamChanged(id, value, source);
        }
    }
    mNotifying = false;
}

// The listeners' own records need no change, since they hold the id and the registry but not which
// map. Merged listeners are called after those already active, in the order they were staged.
void ParamListenerRegistry::MergePending(uint32_t slot)
{
    if (slot >= kSlotCount)
        return;
    for (const auto& [id, listeners] : mPending[slot])
    {
        ListenerSet& active = mActive[slot][id];
        active.insert(active.end(), listeners.begin(), listeners.end());
    }
    mPending[slot].clear();
}

void ParamListenerRegistry::ClearSlot(uint32_t slot, Map map)
{
    ListenerMap* target = MapOf(slot, map);
    if (target == nullptr)
        return;
    for (const auto& [id, listeners] : *target)
        for (IParamListener* listener : listeners)
            if (!listener->mDead)
                listener->mRegistrations.erase(id);
    target->clear();
}

// The first meeting with a listener drops all its records for this registry, even those for other
// ids and slots, while records of other registries stay. That suits ClearAll, which empties every
// map; ClearSlot must erase by id instead, or registrations in the remaining maps would lose their
// mirror.
void ParamListenerRegistry::Forget(ListenerMap& map)
{
    for (const auto& entry : map)
        for (IParamListener* listener : entry.second)
        {
            if (listener->mDead)
                continue;
            auto& records = listener->mRegistrations;
            for (auto record = records.begin(); record != records.end();)
                record = record->second == this ? records.erase(record) : std::next(record);
        }
    map.clear();
}

void ParamListenerRegistry::ClearAll()
{
    for (uint32_t slot = 0; slot < kSlotCount; ++slot)
    {
        Forget(mActive[slot]);
        Forget(mPending[slot]);
    }
    mCleared = true;
}

std::size_t ParamListenerRegistry::GetListenerCount(uint32_t id, Map map) const
{
    const uint32_t slot = SlotOfId(id);
    if (slot >= kSlotCount)
        return 0;
    const ListenerMap& source = map == Map::Active ? mActive[slot] : mPending[slot];
    const auto set = source.find(id);
    return set == source.end() ? 0 : set->second.size();
}

} // namespace Corvane::JuceCorvaneLib
