#pragma once
// Parameters with fixed names that the framework addresses by a reserved index in one of three
// name tables (slot parameters, reserved host parameters, reserved internal parameters), and the
// per-slot id rows that the controller fills when a slot's parameters are registered.
// Threads: the name tables are constant; a ReservedIdSet is written on the message thread (or by
// the preset loader for the standby set) and read without locking.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Corvane::VodizivUdo
{

enum class ReservedTable
{
    kSlot,      // table A: 69 slot parameters
    kHost,      // table B: 34 reserved host-visible parameters
    kInternal,  // table C: 25 reserved internal parameters
};

constexpr uint32_t kControllerSlotCount = 3;
constexpr uint32_t kReservedSlotParamCount = 69;
constexpr uint32_t kReservedHostParamCount = 34;
constexpr uint32_t kReservedInternalParamCount = 25;
constexpr uint32_t kNoParamId = 0xFFFFFFFFu;
constexpr uint32_t kMidiChannelCount = 16;
constexpr uint32_t kVst3MidiControllerCount = 14;

// Reserved indices used by the controller itself.
namespace ReservedSlot
{
constexpr uint32_t kKeyboardNote1 = 0, kNoteColor1 = 1, kSlotActive1 = 2, kControllerTabSelect1 = 3,
                   kPresetLoading = 4, kGuiSize = 6, kMono = 9, kMonoInput = 10, kMonoOutput = 11, kMapAssignModeOn = 12,
                   kCurrentMapAssignTarget = 15, kMacroAssignedChanged = 16, kParamTransferAssignModeOn = 43,
                   kMpeEnabled = 44, kMpeGlobalChannel = 45, kMpeNoteChannelsNb = 46, kMpeSlideCC = 47,
                   kUrlAudioStreamerPlay = 56, kMidiControllerLock = 67;
}
namespace ReservedHost
{
constexpr uint32_t kMpePitchBend = 0, kMpeAftertouch = 1, kMpeBrightness = 2, kProgramChange = 3, kBrowsePreset = 5,
                   kBrowseFilter = 7;
}
namespace ReservedInternal
{
constexpr uint32_t kMapped = 0, kHwMapped = 1, kMidiAssign = 2, kCurrentParamIdSelected = 3,
                   kParamIdMidiAssignmentChanged = 4, kMidiChannel = 5, kMidiController = 7,
                   kMidiControllerName = 8, kMidiTakeOverMode = 13, kGuiVisible = 14, kEnableAccessibility = 20;
}

constexpr uint32_t GetReservedCount(ReservedTable inTable) noexcept
{
    switch (inTable)
    {
    case ReservedTable::kSlot: return kReservedSlotParamCount;
    case ReservedTable::kHost: return kReservedHostParamCount;
    case ReservedTable::kInternal: return kReservedInternalParamCount;
    }
    return 0;
}
// Empty for an index beyond the table (and for the one unnamed entry of table C).
std::string_view GetReservedName(ReservedTable inTable, uint32_t inIndex) noexcept;
std::string_view GetVst3MidiControllerName(uint32_t inIndex) noexcept;

struct MidiControllerIds
{
    uint32_t mId = kNoParamId;
    bool mFound = false;
    std::array<uint32_t, kMidiChannelCount> mChannelIds{};
    std::array<bool, kMidiChannelCount> mChannelFound{};
};

// Ids of the reserved parameters of the three slots; kNoParamId marks an absent parameter.
class ReservedIdSet
{
public:
    explicit ReservedIdSet(int inMode = 0);

    // Asked for every value a preset sets: kept inline.
    std::optional<uint32_t> Get(ReservedTable inTable, uint32_t inIndex, uint32_t inSlot) const noexcept
    {
        const uint32_t* entry = Entry(inTable, inIndex, inSlot);
        if (entry == nullptr || *entry == kNoParamId)
            return std::nullopt;
        return *entry;
    }
    void Set(ReservedTable inTable, uint32_t inIndex, uint32_t inSlot, uint32_t inId) noexcept;
    void ClearSlot(uint32_t inSlot) noexcept;
    // Exchanges one slot's rows with another set (a committed standby load).
    void SwapSlot(ReservedIdSet& ioOther, uint32_t inSlot) noexcept;

    // The VST3 MIDI controller parameters of a slot (of slot 0 unless said), in name-table order.
    MidiControllerIds& MidiController(uint32_t inIndex, uint32_t inSlot = 0)
    {
        return mMidiControllers.at(inSlot).at(inIndex);
    }
    const MidiControllerIds& MidiController(uint32_t inIndex, uint32_t inSlot = 0) const
    {
        return mMidiControllers.at(inSlot).at(inIndex);
    }
    int GetMode() const noexcept { return mMode; }

private:
    uint32_t* Entry(ReservedTable inTable, uint32_t inIndex, uint32_t inSlot) noexcept;
    const uint32_t* Entry(ReservedTable inTable, uint32_t inIndex, uint32_t inSlot) const noexcept
    {
        const uint32_t count = GetReservedCount(inTable);
        if (inIndex >= count || inSlot >= kControllerSlotCount)
            return nullptr;
        const size_t at = size_t(inSlot) * count + inIndex;
        switch (inTable)
        {
        case ReservedTable::kSlot: return &mSlotIds[at];
        case ReservedTable::kHost: return &mHostIds[at];
        case ReservedTable::kInternal: return &mInternalIds[at];
        }
        return nullptr;
    }

    std::array<uint32_t, kControllerSlotCount * kReservedSlotParamCount> mSlotIds{};
    std::array<uint32_t, kControllerSlotCount * kReservedHostParamCount> mHostIds{};
    std::array<uint32_t, kControllerSlotCount * kReservedInternalParamCount> mInternalIds{};
    std::array<std::array<MidiControllerIds, kVst3MidiControllerCount>, kControllerSlotCount> mMidiControllers{};
    int mMode;
};

} // namespace Corvane::VodizivUdo
