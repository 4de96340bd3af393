#pragma once
// What the audio thread reads of the MIDI configurations: for each of the 2080 controllers the
// answer the configuration manager gives with the fallback configuration in force. The message
// thread builds a whole new table after each change and swaps it in atomically; a reader never
// sees a table being changed.
//
// A reader announces the table it reads in its own hazard slot (one slot per reader, 0 for the
// controller's parameter path, 1 for the audio thread), so the message thread frees a replaced
// table only once no reader holds it. Reading takes no lock and allocates nothing.
//
// Threads: Publish on the message thread; Read from the reader of that slot (each slot by one
// thread at a time).

#include "jucecorvanelib/src/Midi/MidiAssignmentConfig.h"

#include <array>
#include <atomic>
#include <memory>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct MidiLookupEntry
{
    MidiCCAssignmentInfo info;
    // Answered by the current configuration: a takeover of None then stands for the global mode.
    bool fromCurrent = true;
};

struct MidiLookupTable
{
    std::array<MidiLookupEntry, MidiAssignmentConfig::kNbAssignableControllers> entries{};
    // The parameter each assigned RPN (index 0) and NRPN (index 1) drives, by key
    // (MidiAssignmentConfig::RPNKey), sorted by key: the fallback configuration's, else the
    // current one's.
    std::array<std::vector<std::pair<int32_t, int32_t>>, 2> rpns;
};

class MidiAssignmentLookup
{
public:
    static constexpr size_t kReaders = 2;

    MidiAssignmentLookup();
    ~MidiAssignmentLookup();
    MidiAssignmentLookup(const MidiAssignmentLookup&) = delete;
    MidiAssignmentLookup& operator=(const MidiAssignmentLookup&) = delete;

    // Message thread: the table replaces the one in force.
    void Publish(std::unique_ptr<MidiLookupTable> inTable);
    // Real-time safe. inIndex 0..2079, inReader below kReaders.
    MidiLookupEntry Read(size_t inReader, int32_t inIndex) const;
    // Real-time safe: the parameter an RPN or NRPN key drives, -1 when none.
    int32_t ReadRpn(size_t inReader, bool inIsNrpn, int32_t inKey) const;

private:
    void FreeRetired();
    // The table in force, announced in the reader's hazard slot until Release.
    const MidiLookupTable& Acquire(size_t inReader) const;
    void Release(size_t inReader) const { mHazards[inReader].store(nullptr); }

    std::atomic<MidiLookupTable*> mCurrent{nullptr};
    mutable std::array<std::atomic<MidiLookupTable*>, kReaders> mHazards{};
    std::vector<MidiLookupTable*> mRetired;   // message thread
};

} // namespace Corvane::JuceCorvaneLib
