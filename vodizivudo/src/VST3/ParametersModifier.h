#pragma once
// What the controller offers for changing parameters in bulk: the two banks of reserved
// parameter ids and parameter-id sets (bank 0 plays, bank 1 is built by the preset loader), the
// exchange of one slot's tables between the banks, and the default preset of a bank.
//
// Threads: InitDefaultPreset and SwapSlotBanks on the message thread or the preset loader's
// worker; IsParamInSlotIdSets and the bank reads from any thread (the audio thread included),
// without lock or allocation.

#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/PresetManager/VersionnedPresetConverter.h"
#include "vodizivudo/src/VST3/ReservedParams.h"

#include <array>
#include <cstdint>
#include <string>

namespace Corvane::VodizivUdo
{

// A small set of parameter ids.
class ParamIdSet
{
public:
    static constexpr uint32_t kEntries = 17;

    bool Contains(uint32_t inId) const noexcept;
    // False when every entry is used.
    bool Add(uint32_t inId) noexcept;
    void Clear() noexcept { mEntries = {}; }

private:
    struct Entry
    {
        uint32_t mId = 0;
        uint32_t mUsed = 0;
    };
    std::array<Entry, kEntries> mEntries{};
};

// The reserved-id tables of the three slots and their parameter-id sets.
class ParamIdBank : public ReservedIdSet
{
public:
    static constexpr uint32_t kSetsPerSlot = 14;

    explicit ParamIdBank(int inBankIndex) : ReservedIdSet(inBankIndex) {}
    ParamIdSet& GetSet(uint32_t inSlot, uint32_t inSet) { return mSets.at(inSlot).at(inSet); }
    const ParamIdSet& GetSet(uint32_t inSlot, uint32_t inSet) const { return mSets.at(inSlot).at(inSet); }
    int GetBankIndex() const noexcept { return GetMode(); }
    // Exchanges one slot's tables and sets with the other bank; bank indexes stay.
    void SwapSlot(ParamIdBank& ioOther, uint32_t inSlot) noexcept;

private:
    std::array<std::array<ParamIdSet, kSetsPerSlot>, kControllerSlotCount> mSets{};
};

class ParametersModifier
{
public:
    virtual ~ParametersModifier() = default;

    // Reads the default preset of a bank ("" for the product's own) into the default record.
    // False (record unchanged) when no default preset can be found or read.
    bool InitDefaultPreset(const std::string& inBank);
    const JuceCorvaneLib::PresetData& GetDefaultPreset() const { return mDefaultPreset; }
    // The process-wide default converter of older presets' values; not owned by the caller.
    JuceCorvaneLib::VersionnedPresetConverter* GetPresetConverter() const;

    // With the flag, exchanges the slot's reserved-id tables and id sets between the banks.
    virtual void SwapSlotBanks(uint32_t inSlot, bool inFlag);
    // The parameter (of a slot's id range) is a used entry of one of its slot's id sets in the
    // bank that GetLoadingBankIndex names.
    bool IsParamInSlotIdSets(uint32_t inParamId) const noexcept;
    virtual uint32_t GetLoadingBankIndex() const { return 0; }

    ParamIdBank& GetParamIdBank(uint32_t inBank) { return mParamIdBanks.at(inBank); }
    const ParamIdBank& GetParamIdBank(uint32_t inBank) const { return mParamIdBanks.at(inBank); }

protected:
    std::array<ParamIdBank, 2> mParamIdBanks{ParamIdBank(0), ParamIdBank(1)};
    JuceCorvaneLib::PresetData mDefaultPreset;
};

} // namespace Corvane::VodizivUdo
