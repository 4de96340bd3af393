/*
 * These doubles record what the code under test sends and answer its queries from public fields
 * that a test fills in beforehand. Pushed parameters and notes pile up in vectors, while calls
 * without a payload only raise a counter. Lookups go through maps, and a key that is not there
 * gives an empty answer instead of an error. Nothing here is synchronised and the vectors grow on
 * a push, so an instance belongs to one thread at a time.
 */
#pragma once
// Doubles of the services the process-data manager reaches through the controller: the MIDI
// output manager's audio side, the MIDI assignments and the parameter mappings.

#include "vodizivudo/src/CorvaneProcessor/IAudioMidiAssignments.h"
#include "vodizivudo/src/CorvaneProcessor/IAudioMidiOutput.h"
#include "vodizivudo/src/CorvaneProcessor/IAudioParamMappings.h"

#include <map>
#include <utility>
#include <vector>

namespace HostingTest
{

class TestMidiOutput : public Corvane::VodizivUdo::IAudioMidiOutput
{
public:
    struct Note
    {
        uint8_t mNote, mVelocity;
        bool mOn;
        uint32_t mSlot;
    };

    bool IsActive() const override { return mActive; }
    int32_t GetMode() const override { return mMode; }
    bool PushParameter(const Corvane::VodizivUdo::MidiOutputParamEntry& inEntry) override
    {
        mParams.push_back(inEntry);
        return true;
    }
    bool PushNote(uint8_t inNote, uint8_t inVelocity, bool inOn, uint32_t inSlot, uint8_t) override
    {
        mNotes.push_back(Note{inNote, inVelocity, inOn, inSlot});
        return true;
    }
    void SendAllNotesOff() override { ++mAllNotesOff; }
    // Nothing in this class empties the vectors, so after the first push this stays true until the
    // test clears them.
    bool HasQueuedData() const override { return !mParams.empty() || !mNotes.empty(); }
    void WakeSender() override { ++mWakes; }

    bool mActive = true;
    int32_t mMode = kModePlayNotes;
    std::vector<Corvane::VodizivUdo::MidiOutputParamEntry> mParams;
    std::vector<Note> mNotes;
    int mAllNotesOff = 0;
    int mWakes = 0;
};

// A table of assignments; the takeover lets a value through only from the current value on.
class TestAssignments : public Corvane::VodizivUdo::IAudioMidiAssignments
{
public:
    Corvane::VodizivUdo::AudioMidiAssignment Find(int32_t inController, int32_t inChannel) const override
    {
        const auto found = mTable.find({inController, inChannel});
        return found != mTable.end() ? found->second : Corvane::VodizivUdo::AudioMidiAssignment{};
    }
    // The incoming value is written out even when the result is false, so the result decides
    // whether it counts. With a current value of 0.5, an incoming 0.4 is refused and 0.5 passes;
    // mode 3 passes both.
    bool Takeover(int32_t, int32_t, int32_t inMode, float inIncoming, float inCurrent, float& outValue) override
    {
        ++mTakeovers;
        outValue = inIncoming;
        return inMode == 3 || inIncoming >= inCurrent;
    }

    std::map<std::pair<int32_t, int32_t>, Corvane::VodizivUdo::AudioMidiAssignment> mTable;
    int mTakeovers = 0;
};

// Each source drives its listed targets at the source value times the target's factor.
class TestMappings : public Corvane::VodizivUdo::IAudioParamMappings
{
public:
    // Reading clears the flag: the first call returns true, later ones false until a test sets
    // mChanged again.
    bool TakeMappingsChanged() override { return std::exchange(mChanged, false); }
    bool HasMappings() const override { return !mTargets.empty(); }
    // Appends to the caller's list without clearing it. A source at 0.5 with a factor of 2 adds
    // its target at 1.0.
    void ExpandMapping(uint32_t inSourceId, float inValue, std::vector<Corvane::VodizivUdo::MappedValue>& ioTargets) override
    {
        const auto found = mTargets.find(inSourceId);
        if (found != mTargets.end())
            for (const auto& [target, factor] : found->second)
                ioTargets.push_back({target, inValue * factor});
    }
    std::optional<uint32_t> GetMappedParamIdAt(uint32_t inSourceId, uint32_t inIndex) const override
    {
        const auto found = mTargets.find(inSourceId);
        if (found == mTargets.end() || inIndex >= found->second.size())
            return std::nullopt;
        return found->second[inIndex].first;
    }
    float GetMappingContribution(uint32_t) const override { return mContribution; }

    std::map<uint32_t, std::vector<std::pair<uint32_t, float>>> mTargets;
    float mContribution = 0.0f;
    bool mChanged = true;
};

} // namespace HostingTest
