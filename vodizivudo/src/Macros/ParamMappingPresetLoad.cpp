// Bringing a loaded preset's mappings into force: which slots a preset fills and in which order
// (the parts before the instrument that holds them), and for each slot what the preset asks to be
// rebuilt from the mapping configuration (the direct and hardware controls' default destinations,
// the instrument's default macros).

#include "vodizivudo/src/Macros/ParamMappingMgr.h"

#include "vodizivudo/src/Macros/MappingIds.h"

#include <cstring>

namespace Corvane::VodizivUdo
{
namespace
{
// The player's instruments that hold two parts.
bool HoldsParts(int32_t inInstrument)
{
    return inInstrument == 1 || inInstrument == 60;
}

// A data value that stores a target: its first four bytes are no -1.
bool StoresTarget(const std::map<std::string, std::string>& inData, const std::string& inName)
{
    const auto it = inData.find(inName);
    if (it == inData.end() || it->second.size() < sizeof(int32_t))
        return false;
    int32_t target = kNoMapping;
    std::memcpy(&target, it->second.data(), sizeof(target));
    return target != kNoMapping;
}
} // namespace

ParamMappingMgr::SlotLoadOptions ParamMappingMgr::DetectPresetMappings(const JuceCorvaneLib::PresetData& inPreset,
                                                                       uint32_t inPart, uint32_t inSlot,
                                                                       bool& ioAnyMacros) const
{
    const JuceCorvaneLib::PresetDataId& id = inPreset.mId;
    // A part's values carry the player's prefix of that part.
    const std::string prefix = inSlot == 0 ? std::string() : "_Slot" + std::to_string(inSlot) + "_";
    auto above0 = [&](const std::string& inName) {
        const auto it = inPreset.mValues.find(prefix + inName);
        return it != inPreset.mValues.end() && it->second > 0.0f;
    };
    // The player's macros are "__Macro<n>"; this instrument's are named by its descriptors.
    bool foundMacros = false;
    for (int32_t m = 1; m <= 4 && !foundMacros; ++m)
    {
        foundMacros = above0("__Macro" + std::to_string(m));
        for (int32_t j = 1; j <= 32 && !foundMacros; ++j)
            foundMacros = StoresTarget(inPreset.mDataValues, prefix + MacroFamilyName(size_t(m)) + std::to_string(j));
    }
    if (inSlot < kSlotCount)
        for (int32_t macro : mSlots[inSlot].mMacroParams)
            if (const ParamDescriptor* descriptor = mHost.GetDescriptor(uint32_t(macro)); descriptor != nullptr)
                foundMacros = foundMacros || above0(descriptor->mName);
    ioAnyMacros = ioAnyMacros || foundMacros;
    SlotLoadOptions options;
    options.mMacros = !foundMacros;
    const bool lock = inSlot < kSlotCount && DirectMappingsLocked(inSlot);
    bool storedHardware = false;
    for (int32_t k = 0; k < 20 && (inSlot == 1 || inSlot == 2) && !storedHardware; ++k)
        storedHardware = StoresTarget(inPreset.mDataValues, prefix + kHardwareFamily + std::to_string(k));
    options.mMappings = !storedHardware && !lock;
    // The second mode byte marks a record read from a host's state.
    const bool fromState = id.mRuntimeByte != 0;
    const bool plain = !id.mIsFactory && id.mPlaylistPreset == 0 && id.mQvoVersionFirst.empty();
    if (!fromState && (!lock || plain))
        options.mMappings = true;
    if (!id.mIsFactory && !fromState)
        options.mAlternateHardware = true;
    if (id.mMode != JuceCorvaneLib::eMode_Multi)
    {
        if (!(foundMacros || !storedHardware || (id.mPlaylistPreset == 0 && !fromState && id.mIsFactory) ||
              !id.mQvoVersionFirst.empty()))
            options.mMacros = false;
        return options;
    }
    if (inPart == 0 || (inSlot == 0 && (id.GetFirstMultiFlag() || id.GetSecondMultiFlag())) || inSlot == inPart)
        return options;
    options.mMappings = false;
    options.mMacros = false;
    return options;
}

void ParamMappingMgr::ReloadSlots(uint32_t inPart, const std::function<void()>& inAfterSlot)
{
    const JuceCorvaneLib::PresetData* preset = mHost.GetEditedPreset();
    if (!mControllerReady || !mInitialised || mHost.IsApplyingState() || preset == nullptr)
        return;
    const AudioPublishScope publish(*this);
    mReloading = true;
    const JuceCorvaneLib::PresetDataId& id = preset->mId;
    const uint32_t part = inPart < kSlotCount ? inPart : 0;
    const bool partEmpty = part != 0 && preset->mChildren.size() >= part && preset->mChildren[part - 1].mInstrument == 0;
    const bool activeMulti = id.mMode == JuceCorvaneLib::eMode_Multi && id.mInstrumentPart1 != 0 && id.mInstrumentPart2 != 0;
    // The parts first: the instrument's macros read what the parts' controls reach.
    std::vector<uint32_t> slots;
    if (!HoldsParts(id.mInstrument))
        slots = {mEditedSlot = 0};
    else if (part == 0 && !activeMulti)
        slots = {mEditedSlot = id.mInstrumentPart1 != 0 ? 1u : 2u};
    else if (part == 2 && partEmpty)
        slots = {mEditedSlot = 1};
    else if (part == 1 && partEmpty)
        slots = {mEditedSlot = 2};
    else
    {
        slots = {1, 2, 0};
        if (activeMulti)
            mEditedSlot = 0;
    }
    bool anyMacros = false;
    for (uint32_t slot : slots)
    {
        mCurrentSlot = slot;
        const SlotLoadOptions options = mKeepStored ? SlotLoadOptions{} : DetectPresetMappings(*preset, part, slot, anyMacros);
        // Without default macros there is nothing to build: a rebuild would only set the macros
        // to 0, the end of the travel of macros that rest at their centre.
        LoadCurrentSlot(slot, options.mMappings, options.mMacros && !mKeepMacros && !mDefaultMacros.empty(), 4,
                        std::nullopt, options.mAlternateHardware);
        if (inAfterSlot)
            inAfterSlot();
    }
    // A part replaced: the instrument's macros take what its controls reach again.
    const bool generated = part != 0 && !partEmpty;
    if (generated)
        GenerateMacros(part, 0, false);
    bool editedChanged = false;
    if (mSlotTabParam != kNoMapping && mHost.RestoresEditedSlot())
    {
        const uint32_t restored = SlotOfTab(ReadFloat(mSlotTabParam));
        editedChanged = restored != mEditedSlot;
        mEditedSlot = restored;
    }
    mCurrentSlot = mEditedSlot;
    if (slots.size() > 1 && (generated || editedChanged))
        LoadCurrentSlot(mCurrentSlot, false, false, 4);
    else if (!partEmpty)
        mEditedSlot = mCurrentSlot = slots.back();
    // The tab and the hardware show the slot edited (a choice on the hardware writes it itself).
    if (mSlotTabParam != kNoMapping && !mSelectingSlotFromHardware)
        Write(kOriginShown, mSlotTabParam, float(mEditedSlot) * 0.33333334f);
    mValuesChanged = anyMacros;
    mReloading = false;
    TellPanel();
}

void ParamMappingMgr::ReloadForController()
{
    mKeepMacros = true;
    ReloadSlots(0);
    mKeepMacros = false;
}

void ParamMappingMgr::ReloadStoredSlots()
{
    mKeepStored = true;
    ReloadSlots(0);
    mKeepStored = false;
}

} // namespace Corvane::VodizivUdo
