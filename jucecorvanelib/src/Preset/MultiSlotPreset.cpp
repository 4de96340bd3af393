/*
 * Reads and edits multi presets in memory, where slot 0 is the preset's own id and slots from 1 up
 * are its children. SlotId resolves a slot for the instrument and version getters, and SlotPrefix
 * gives the key prefix of a slot's parameters. The functions that delete entries collect keys
 * first and hand them to EraseParamKeys. GetMacroSlot decides whose macro names the naming
 * functions touch.
 */
#include "jucecorvanelib/src/Preset/MultiSlotPreset.h"

#include "basictools/stlutils/StringUtils.h"
#include "jucecorvanelib/src/Preset/PresetLog.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Slot 0 is tested first because slot - 1 is unsigned and would wrap. With two children, slots 1
// and 2 give elements 0 and 1, and slot 3 logs and returns null. The pointer refers into the
// preset, so it must not outlive a change to mChildren.
const PresetDataId* SlotId(const PresetData& preset, uint32_t slot)
{
    if (slot == 0)
        return &preset.mId;
    if (slot - 1 < preset.mChildren.size())
        return &preset.mChildren[slot - 1];
    PresetLog("preset", 1, "Cannot get instrument on slot ", slot, " - only ", preset.mChildren.size(),
              " slots availables");
    return nullptr;
}

std::string SlotPrefix(uint32_t slot, int32_t instrument)
{
    return GetPartLabel(slot, ToInstrumentId(instrument)).prefix;
}

constexpr const char* kDefaultMacroNames[4] = {"Brightness", "Timbre", "Time", "Movement"};
} // namespace

bool ReadParamReference(const std::string& text, int32_t& reference)
{
    if (text.size() < 4)
        return false;
    uint32_t value = 0;
    // The highest byte is text[3], so the loop runs backwards: bytes 01 02 00 00 give 0x0201, that
    // is 513. The uint8_t cast keeps a negative char from setting the upper bits.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<uint8_t>(text[static_cast<std::size_t>(i)]);
    reference = static_cast<int32_t>(value);
    return true;
}

// Inverse of ReadParamReference. The text is binary and can hold zero bytes, so it must be handled
// by length, not as a C string.
std::string MakeParamReference(int32_t reference)
{
    const auto value = static_cast<uint32_t>(reference);
    std::string text(4, '\0');
    for (std::size_t i = 0; i < 4; ++i)
        text[i] = static_cast<char>((value >> (8 * i)) & 0xFFu);
    return text;
}

// A slot that does not exist reads as 0, no instrument. Unlike ToInstrumentId, the cast turns a
// negative number into a very large id, not 105.
InstrumentId GetSlotInstrument(const PresetData& preset, uint32_t slot)
{
    const PresetDataId* id = SlotId(preset, slot);
    return id == nullptr ? 0 : static_cast<InstrumentId>(id->mInstrument);
}

std::vector<InstrumentId> GetSlotInstruments(const PresetData& preset)
{
    std::vector<InstrumentId> instruments = {static_cast<InstrumentId>(preset.mId.mInstrument)};
    for (const auto& child : preset.mChildren)
        instruments.push_back(static_cast<InstrumentId>(child.mInstrument));
    return instruments;
}

std::string GetSlotVersion(const PresetData& preset, uint32_t slot)
{
    const PresetDataId* id = SlotId(preset, slot);
    return id == nullptr ? std::string() : id->mInstrumentVersion;
}

std::array<int32_t, 3> GetSlotVersionNumbers(const PresetData& preset, int32_t slot)
{
    std::array<int32_t, 3> numbers = {0, 0, 0};
    std::string version = slot < 0 ? std::string() : GetSlotVersion(preset, static_cast<uint32_t>(slot));
    if (version.empty())
        return numbers;
    auto dots = [&version] { return std::count(version.begin(), version.end(), '.'); };
    while (dots() > 2)
        version.erase(version.rfind('.'));
    ParseVersionNumbers(version, numbers);
    return numbers;
}

// All checks come before the first write. They also rule out passing one object as both arguments,
// since multi must be instrument 60 and single must not.
bool ReplaceOrviskSlotWithPluginSingle(PresetData& multi, const PresetData& single, uint32_t slot)
{
    const char* function = "ReplaceOrviskSlotWithPluginSingle";
    if (slot == 0)
    {
        PresetLog("preset", 1, "Cannot load a preset on slot 0 ", multi.mId.ToString());
        return false;
    }
    if (slot >= 3)
    {
        PRESET_LOG_ERROR("preset", function, "Cannot convert on slot bigger than 2 (orvisk slots nb)", multi.mId.ToString());
        return false;
    }
    if (multi.mId.mInstrument != 60)
    {
        PRESET_LOG_ERROR("preset", function, "Cannot replace a slot in a preset that is not an orvisk preset.",
                         multi.mId.ToString());
        return false;
    }
    if (single.mId.mInstrument == 60)
    {
        PRESET_LOG_ERROR("preset", function, "Must replace an orvisk slot with a single instrument preset data source.",
                         multi.mId.ToString());
        return false;
    }
    if (multi.mId.mMode != eMode_Multi)
    {
        PRESET_LOG_ERROR("preset", function, "Orvisk presets must have eMode_Multi.", multi.mId.ToString());
        return false;
    }

    if (multi.mChildren.size() < 2)
        multi.mChildren.resize(2);
    if (multi.mChildrenSubLists.size() < 2)
        multi.mChildrenSubLists.resize(2);
    multi.mChildren[slot - 1] = single.mId;
    multi.mChildrenSubLists[slot - 1] = single.mChildren;
    // The id repeats each part's instrument, variation and version beside the child list.
    // GetMacroSlot looks at these fields before the children, so both must change together.
    if (slot == 1)
    {
        multi.mId.mInstrumentPart1 = single.mId.mInstrument;
        multi.mId.mPart1VariationIndex = single.mId.mVariationIndex;
        multi.mId.mInstVersionPart1 = single.mId.mInstrumentVersion;
    }
    else
    {
        multi.mId.mInstrumentPart2 = single.mId.mInstrument;
        multi.mId.mPart2VariationIndex = single.mId.mVariationIndex;
        multi.mId.mInstVersionPart2 = single.mId.mInstrumentVersion;
    }
    PRESET_LOG_ERROR("preset", function, "VERSION_STRING not defined !");
    multi.mId.mInstrumentVersion = std::to_string(GetInstrumentMajorVersion(kMultiInstrumentId));

    // Keys are gathered first because erasing inside the range loops would invalidate their
    // iterators. The old entries must go before the copy, or parameters that the new single lacks
    // would survive from the previous one.
    const std::string prefix = SlotPrefix(slot, 60);
    std::vector<std::string> valueKeys;
    std::vector<std::string> dataKeys;
    for (const auto& entry : multi.mValues)
        if (entry.first.compare(0, prefix.size(), prefix) == 0)
            valueKeys.push_back(entry.first);
    for (const auto& entry : multi.mDataValues)
        if (entry.first.compare(0, prefix.size(), prefix) == 0)
            dataKeys.push_back(entry.first);
    EraseParamKeys(multi, valueKeys, dataKeys);
    for (const auto& [name, value] : single.mValues)
        multi.mValues[prefix + name] = value;
    for (const auto& [name, value] : single.mDataValues)
        multi.mDataValues[prefix + name] = value;
    return true;
}

bool EraseParamKeys(PresetData& preset, const std::vector<std::string>& valueKeys,
                    const std::vector<std::string>& dataKeys)
{
    bool erased = false;
    // The erase stands left of the ||, so it still runs once erased is true. Absent keys are
    // simply passed over.
    for (const auto& key : valueKeys)
        erased = preset.mValues.erase(key) != 0 || erased;
    for (const auto& key : dataKeys)
        erased = preset.mDataValues.erase(key) != 0 || erased;
    return erased;
}

// Slot 0 and below mean keys without a prefix. macroIndex counts from 0 and matters only with
// singleMacro, while the keys count from 1: index 2 addresses __Macro3. With keepAssigned the
// macro's value and name stay and only unassigned targets are cleared. Keys are built whether or
// not they exist; the result tells whether something was erased.
bool RemoveMacrosParameters(PresetData& preset, int32_t slot, bool keepAssigned, uint32_t macroIndex,
                            bool singleMacro)
{
    const std::string p = slot <= 0 ? std::string() : SlotPrefix(static_cast<uint32_t>(slot), preset.mId.mInstrument);
    if (singleMacro && macroIndex > 3)
    {
        PRESET_LOG_ERROR("preset", "RemoveMacrosParameters", "Cannot remove macro at index ", macroIndex);
        return false;
    }
    std::vector<std::string> valueKeys;
    std::vector<std::string> dataKeys;
    const uint32_t first = singleMacro ? macroIndex : 0;
    const uint32_t last = singleMacro ? macroIndex : 3;
    for (uint32_t index = first; index <= last; ++index)
    {
        const std::string n = std::to_string(index + 1);
        if (!keepAssigned)
        {
            valueKeys.push_back(p + "__Macro" + n);
            dataKeys.push_back(p + "__Macro" + n + "_Name");
        }
        for (int j = 1; j <= 36; ++j)
        {
            const std::string base = p + "Macro" + n;
            const std::string js = std::to_string(j);
            if (keepAssigned)
            {
                // A target counts as assigned only if its entry exists, has at least four bytes
                // and holds something other than -1. Otherwise its leftover amounts, ranges and
                // envelope points are removed.
                const auto mapped = preset.mDataValues.find(base + "_Mapped" + js);
                int32_t reference = -1;
                if (mapped != preset.mDataValues.end() && ReadParamReference(mapped->second, reference) &&
                    reference != -1)
                    continue;
            }
            dataKeys.push_back(base + "_Mapped" + js);
            for (const char* field : {"_Amount", "_MinValue", "_MaxValue", "_BaseValue", "_TotalValue"})
                valueKeys.push_back(base + field + js);
            valueKeys.push_back(base + "_Env" + js + "_LastActivePointIndex");
            for (int k = 1; k <= 32; ++k)
            {
                valueKeys.push_back(base + "_Env" + js + "_PointX" + std::to_string(k));
                valueKeys.push_back(base + "_Env" + js + "_PointY" + std::to_string(k));
            }
        }
    }
    // These lists are not tied to one macro, so they go only when all four macros are cleared
    // completely.
    if (!keepAssigned && !singleMacro)
        for (int i = 0; i < 20; ++i)
        {
            dataKeys.push_back(p + "__HW_Mapped__" + std::to_string(i));
            dataKeys.push_back(p + "__Mapped__" + std::to_string(i));
        }
    return EraseParamKeys(preset, valueKeys, dataKeys);
}

// Instruments 60 and 1 in multi mode with both parts set give 0. Instrument 50 with both parts set
// gives 1, because it does not take part in that test.
int32_t GetMacroSlot(const PresetData& preset)
{
    const auto& id = preset.mId;
    if (!IsMultiContainer(id.mInstrument))
        return 0;
    if (id.mMode == eMode_Multi && (id.mInstrument == 60 || id.mInstrument == 1) && id.mInstrumentPart1 != 0 &&
        id.mInstrumentPart2 != 0)
        return 0;
    if (id.mInstrumentPart1 != 0)
        return 1;
    if (id.mInstrumentPart2 != 0)
        return 2;
    // Reached only when both part fields are 0; the child list then decides.
    if (preset.mChildren.size() >= 2)
    {
        if (preset.mChildren[0].mInstrument != 0)
            return 1;
        if (preset.mChildren[1].mInstrument != 0)
            return 2;
    }
    return 0;
}

bool SetDefaultMacroNames(PresetData& preset, uint32_t macroIndex, bool singleMacro)
{
    const std::string p = SlotPrefix(static_cast<uint32_t>(GetMacroSlot(preset)), preset.mId.mInstrument);
    for (uint32_t index = 0; index < 4; ++index)
        if (!singleMacro || index == macroIndex)
            preset.mDataValues[p + "__Macro" + std::to_string(index + 1) + "_Name"] = kDefaultMacroNames[index];
    return true;
}

// Only names already present are rewritten: CUTOFF becomes Cutoff and LOW PASS becomes Low pass,
// while fx becomes FX. An empty name stays empty.
bool NormalizeMacroNames(PresetData& preset)
{
    const std::string p = SlotPrefix(static_cast<uint32_t>(GetMacroSlot(preset)), preset.mId.mInstrument);
    for (int n = 1; n <= 4; ++n)
    {
        const auto found = preset.mDataValues.find(p + "__Macro" + std::to_string(n) + "_Name");
        if (found == preset.mDataValues.end())
            continue;
        std::string name = ToLowerAscii(found->second);
        if (name == "fx")
            name = "FX";
        else if (!name.empty())
            name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        found->second = name;
    }
    return true;
}

bool RemoveReservedStateEntries(PresetData& preset)
{
    std::vector<std::string> keys;
    // 19 is the marker's length, so shorter keys skip the search. The marker may stand anywhere,
    // which also catches keys with a slot prefix.
    for (const auto& entry : preset.mDataValues)
        if (entry.first.size() >= 19 && entry.first.find("__STATE__RESERVED__") != std::string::npos)
            keys.push_back(entry.first);
    return EraseParamKeys(preset, {}, keys);
}

bool ApplyDefaultFxSelectors(PresetData& preset)
{
    if (preset.mId.mInstrument != 60 || preset.mChildren.empty())
        return false;
    // The first child alone decides both selectors. Types are stored in steps of one twelfth, so
    // type 3 becomes 0.25.
    const auto [fx1, fx2] = GetDefaultFxSelectors(ToInstrumentId(preset.mChildren[0].mInstrument));
    const float twelfth = 1.0f / 12.0f;
    preset.mValues["FX1_SELECTOR"] = static_cast<float>(fx1) * twelfth;
    preset.mValues["FX2_SELECTOR"] = static_cast<float>(fx2) * twelfth;
    return true;
}

} // namespace Corvane::JuceCorvaneLib
