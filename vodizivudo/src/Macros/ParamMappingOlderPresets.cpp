// Repairs of mappings that presets of older versions stored: targets of two-part presets saved by
// the preset player before it numbered 1,000,000 ids a slot (5.2.0) or before some instruments'
// macros became plain parameters (5.8.5), and macro amounts left at a default beside their range.

#include "vodizivudo/src/Macros/ParamMappingMgr.h"

#include "basictools/stlutils/StringUtils.h"
#include "vodizivudo/src/Macros/MappingIds.h"

#include <algorithm>
#include <array>

namespace Corvane::VodizivUdo
{
namespace
{
constexpr std::array<int32_t, 3> kVersion520 = {5, 2, 0};
constexpr std::array<int32_t, 3> kVersion585 = {5, 8, 5};
constexpr uint32_t kOldSlotFactor = 60000;
// The instruments whose macros were internal parameters before 5.8.5.
constexpr std::array<int32_t, 8> kInternalMacroInstruments = {71, 77, 78, 82, 84, 86, 96, 101};
constexpr int32_t kPart22Instrument = 22;
constexpr const char* kFirstMacro = "__Macro1";

bool SavedBefore(const std::string& inVersion, const std::array<int32_t, 3>& inReference)
{
    if (inVersion.empty())
        return true;
    std::array<int32_t, 3> numbers{};
    ParseVersionNumbers(inVersion, numbers);
    return numbers < inReference;
}

bool HasInternalMacros(int32_t inInstrument)
{
    return std::find(kInternalMacroInstruments.begin(), kInternalMacroInstruments.end(), inInstrument) !=
           kInternalMacroInstruments.end();
}
} // namespace

ParamMappingMgr::OlderNumbering ParamMappingMgr::FindOlderNumbering() const
{
    OlderNumbering older;
    const std::optional<IMappingHost::PresetVersion> preset = mHost.GetEditedPresetVersion();
    // A two-part preset this plug-in made from a one-part one was numbered by this plug-in.
    if (!preset || !preset->mMulti || preset->mConverted)
        return older;
    older.mPart1 = preset->mPart1;
    older.mPart2 = preset->mPart2;
    older.mBefore520 = SavedBefore(preset->mLastSavedBy, kVersion520);
    older.mPart22Macros = older.mBefore520 && (preset->mPart1 == kPart22Instrument || preset->mPart2 == kPart22Instrument);
    older.mBefore585Macros = SavedBefore(preset->mLastSavedBy, kVersion585) &&
                             (HasInternalMacros(preset->mPart1) || HasInternalMacros(preset->mPart2));
    return older;
}

int32_t ParamMappingMgr::RenumberOlderTarget(const OlderNumbering& inOlder, int32_t inTarget, int32_t inDestSlot) const
{
    if (inTarget == kNoMapping)
        return inTarget;
    uint32_t target = uint32_t(inTarget);
    if (inOlder.mBefore520 && inDestSlot == 0)
    {
        // Ids of the 60,000-a-slot numbering: the same index in the same slot of this one.
        const uint32_t plain = target & ~kInternalParamBit;
        if (plain < kSlotCount * kOldSlotFactor)
            target += (plain / kOldSlotFactor) * (kParamIdSlotFactor - kOldSlotFactor);
    }
    const uint32_t slot = SlotOfId(int32_t(target));
    const uint32_t index = (target & ~kInternalParamBit) - slot * kParamIdSlotFactor;
    const int32_t part = slot == 1 ? inOlder.mPart1 : slot == 2 ? inOlder.mPart2 : 0;
    // The part's first macro by name in its instrument (none without one).
    auto firstMacro = [this, part]() -> std::optional<uint32_t> {
        const ParameterDescriptors* descriptors = mHost.GetInstrumentDescriptors(part);
        return descriptors != nullptr ? descriptors->FindParamIndexByName(kFirstMacro) : std::nullopt;
    };
    const bool internal = (target & kInternalParamBit) != 0;
    if (inOlder.mPart22Macros && !internal && part == kPart22Instrument && index >= 1180 && index <= 1183)
        if (const auto macro = firstMacro())
            target = slot * kParamIdSlotFactor + *macro + (index - 1180);
    if (inOlder.mBefore585Macros && internal && HasInternalMacros(part) && index >= 142 && index <= 145)
        if (const auto macro = firstMacro())
            target = slot * kParamIdSlotFactor + *macro + (index - 142);
    return int32_t(target);
}

void ParamMappingMgr::RepairMacroAmounts()
{
    for (uint32_t r = 0; r < kSlotCount; ++r)
    {
        const SlotRecord& record = mSlots[r];
        for (size_t m = 0; m < record.mMacroParams.size(); ++m)
        {
            const MappingFamily* family = FindMacroFamily(record, m);
            for (size_t j = 0; family != nullptr && j < family->mSlotParams.size(); ++j)
            {
                const int32_t target = family->mTargets[j];
                if (target == kNoMapping)
                    continue;
                const int32_t minimum = family->mMinimums[j];
                const int32_t maximum = family->mMaximums[j];
                if (family->mBaseDisplays[j] != kNoMapping && minimum != kNoMapping)
                    SetBaseValue(target, ReadFloat(minimum));
                const int32_t amount = family->mAmounts[j];
                if (amount == kNoMapping || minimum == kNoMapping || maximum == kNoMapping)
                    continue;
                const float stored = ReadFloat(amount);
                if (stored == 0.5f || stored == 1.0f)
                    Write(kOriginShown, amount, ((ReadFloat(maximum) + 1.0f) - ReadFloat(minimum)) * 0.5f);
            }
        }
    }
}

} // namespace Corvane::VodizivUdo
