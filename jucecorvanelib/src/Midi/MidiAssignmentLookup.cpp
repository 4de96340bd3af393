/*
 * Swaps whole lookup tables under running readers and deletes the old ones when no slot names
 * them. Publish exchanges the pointer, queues the replaced table and goes through the queue; a
 * table still announced waits there for a later Publish or the destructor. Read and ReadRpn copy
 * their answer out between Acquire and Release.
 */
#include "jucecorvanelib/src/Midi/MidiAssignmentLookup.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

MidiAssignmentLookup::MidiAssignmentLookup()
{
    for (auto& hazard : mHazards)
        hazard.store(nullptr);
    mCurrent.store(new MidiLookupTable());
}

// The hazard slots are not checked here, so readers must have stopped before.
MidiAssignmentLookup::~MidiAssignmentLookup()
{
    delete mCurrent.load();
    for (MidiLookupTable* table : mRetired)
        delete table;
}

void MidiAssignmentLookup::Publish(std::unique_ptr<MidiLookupTable> inTable)
{
    if (!inTable)
        return;
    mRetired.push_back(mCurrent.exchange(inTable.release()));
    FreeRetired();
}

void MidiAssignmentLookup::FreeRetired()
{
    // Sequentially consistent with the readers' announce-then-check: a reader that still holds
    // a retired table has announced it before the exchange above was seen.
    auto held = [this](const MidiLookupTable* inTable) {
        return std::any_of(mHazards.begin(), mHazards.end(),
                           [inTable](const std::atomic<MidiLookupTable*>& inHazard) { return inHazard.load() == inTable; });
    };
    auto kept = std::remove_if(mRetired.begin(), mRetired.end(), [&](MidiLookupTable* inTable) {
        if (held(inTable))
            return false;
        delete inTable;
        return true;
    });
    mRetired.erase(kept, mRetired.end());
}

const MidiLookupTable& MidiAssignmentLookup::Acquire(size_t inReader) const
{
    std::atomic<MidiLookupTable*>& hazard = mHazards[inReader];
    MidiLookupTable* table = mCurrent.load();
    for (;;)
    {
        // Announced first, then checked: a Publish between the load and this store may already
        // have freed the table, and only an unchanged mCurrent shows that the announcement came in
        // time.
        hazard.store(table);
        MidiLookupTable* again = mCurrent.load();
        if (again == table)
            return *table;
        table = again;
    }
}

MidiLookupEntry MidiAssignmentLookup::Read(size_t inReader, int32_t inIndex) const
{
    // A reader or index out of range gets the not-found defaults, marked as coming from the
    // current configuration.
    if (inReader >= kReaders || inIndex < 0 || inIndex >= MidiAssignmentConfig::kNbAssignableControllers)
        return {MidiCCAssignmentInfo{}, true};
    const MidiLookupEntry entry = Acquire(inReader).entries[size_t(inIndex)];
    Release(inReader);
    return entry;
}

int32_t MidiAssignmentLookup::ReadRpn(size_t inReader, bool inIsNrpn, int32_t inKey) const
{
    if (inReader >= kReaders)
        return -1;
    const auto& keys = Acquire(inReader).rpns[inIsNrpn ? 1 : 0];
    const auto found = std::lower_bound(keys.begin(), keys.end(), inKey,
                                        [](const std::pair<int32_t, int32_t>& inEntry, int32_t inWanted) {
                                            return inEntry.first < inWanted;
                                        });
    // Taken out before Release, after which the table may be deleted.
    const int32_t paramId = found != keys.end() && found->first == inKey ? found->second : -1;
    Release(inReader);
    return paramId;
}

} // namespace Corvane::JuceCorvaneLib
