#pragma once
// The instance's current MIDI assignments: which parameter each (controller number, channel)
// drives, with its target range and how its values arrive (takeover mode, relative steps, only
// changed values). Stands in for the MIDI configuration manager until that
// subsystem exists; its text form is what the plug-in state carries.
// Threads: message thread only.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::VodizivUdo
{

struct MidiAssignment
{
    uint32_t mParamId = 0xFFFFFFFFu;
    float mMin = 0.0f;   // normalized target range
    float mMax = 1.0f;
    uint8_t mOption = 0;   // its meaning belongs to the MIDI assignment editor
    int32_t mTakeover = 0;   // MidiTakeoverMode
    bool mRelative = false;
    bool mOnlyIfChanged = false;

    bool operator==(const MidiAssignment& inOther) const
    {
        return mParamId == inOther.mParamId && mMin == inOther.mMin && mMax == inOther.mMax &&
               mOption == inOther.mOption && mTakeover == inOther.mTakeover && mRelative == inOther.mRelative &&
               mOnlyIfChanged == inOther.mOnlyIfChanged;
    }
};

class MidiAssignmentTable
{
public:
    // Controller numbers 120 and above are channel-mode messages and cannot be assigned.
    static constexpr int32_t kFirstReservedController = 120;

    // Whether (controller, channel) may hold an assignment at all.
    static bool IsAssignable(int32_t inController, int32_t inChannel);
    // A new assignment is absolute over the whole range; an existing entry keeps its takeover mode.
    bool Assign(uint32_t inParamId, int32_t inController, int32_t inChannel);
    void RemoveParam(uint32_t inParamId);
    std::optional<MidiAssignment> Find(int32_t inController, int32_t inChannel) const;
    std::vector<std::pair<int32_t, int32_t>> FindControllersOf(uint32_t inParamId) const;
    bool SetRange(int32_t inController, int32_t inChannel, float inMin, float inMax);
    // False when (controller, channel) has no assignment.
    bool SetOption(int32_t inController, int32_t inChannel, uint8_t inOption);
    // Removes the assignment of (controller, channel) when it drives inParamId.
    bool RemoveAssignment(uint32_t inParamId, int32_t inController, int32_t inChannel);
    // Set by every edit made through the MIDI-learn services; the configuration then differs from
    // the one it was loaded from.
    void MarkModified() { mModified = true; }
    bool IsModified() const { return mModified; }
    // How the controller's values arrive; false for an unassigned controller or a takeover mode
    // outside MidiTakeoverMode.
    bool SetValueHandling(int32_t inController, int32_t inChannel, int32_t inTakeover, bool inRelative,
                          bool inOnlyIfChanged);
    void Clear() { mAssignments.clear(); }
    bool IsEmpty() const { return mAssignments.empty(); }

    // One line per assignment: controller, channel, parameter id, minimum, maximum, then the option
    // when it is set or value handling follows, then takeover mode, relative and only-if-changed
    // flags when one of them differs from its default; texts without them stay as they were.
    std::string ToText() const;
    // Strict: any malformed line refuses the whole text and leaves the table unchanged. Lines of
    // five, six and nine fields are read.
    bool FromText(const std::string& inText);

    bool operator==(const MidiAssignmentTable& inOther) const { return mAssignments == inOther.mAssignments; }

private:
    std::map<std::pair<int32_t, int32_t>, MidiAssignment> mAssignments;   // (controller, channel)
    bool mModified = false;
};

} // namespace Corvane::VodizivUdo
