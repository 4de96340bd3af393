/*
 * Turns a preset from one layout into another by rewriting together the identity in mId, the child
 * identities with their sub-lists, and the name prefixes that tell which part a value belongs to.
 * Slots count from 1 while the child vectors count from 0, so slot 0 is refused before slot - 1
 * serves as an index. Putting a single into a slot and taking it out again mirror each other, down
 * to the shift of hardware-mapped references in slot 2. The checks stand ahead of the first write,
 * so a refused conversion has touched nothing.
 */
#include "jucecorvanelib/src/Preset/PresetConversions.h"

#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/MultiSlotPreset.h"
#include "jucecorvanelib/src/Preset/PresetLog.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

namespace
{
const std::string kHardwareMapped = "__HW_Mapped__";
// Distance between a parameter reference in a single and the same reference in slot 2. It is added
// on the way in and subtracted on the way out, so both conversions must share this number.
constexpr int32_t kHardwareMappingShift = 20;

// compare clamps its range to the text's length, so a text shorter than the prefix is simply
// unequal. An empty prefix matches every text.
bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

template <class Map>
Map Prefixed(const Map& map, const std::string& prefix)
{
    Map out;
    for (const auto& [name, value] : map)
        out.emplace(prefix + name, value);
    return out;
}

// Picks out the entries of one part and renames them, dropping the rest. With prefix "P1_" and
// newPrefix "P2_", "P1_Gain" becomes "P2_Gain", while an input entry already called "P2_Gain" is
// lost. An empty newPrefix gives bare names.
template <class Map>
Map KeepPart(const Map& map, const std::string& prefix, const std::string& newPrefix)
{
    Map out;
    for (const auto& [name, value] : map)
        if (StartsWith(name, prefix))
            out.emplace(newPrefix + name.substr(prefix.size()), value);
    return out;
}
} // namespace

bool ConvertPresetToOrviskSlot(PresetData& preset, uint32_t slot, int32_t mode)
{
    if (slot == 0)
    {
        PresetLog("preset", 1, "Cannot load a preset on slot 0 ", preset.mId.ToString());
        return false;
    }
    if (slot > 2)
    {
        PRESET_LOG_ERROR("preset", "ConvertPresetToOrviskSlot", "Cannot convert on slot bigger than 2 (orvisk slots nb)",
                         preset.mId.ToString());
        return false;
    }
    // The single's identity and children are set aside first, because mId is about to become the
    // container's and the child vectors are rebuilt with two blank places.
    const PresetDataId kept = preset.mId;
    std::vector<PresetDataId> keptChildren = std::move(preset.mChildren);
    preset.mChildren.assign(2, PresetDataId());
    preset.mChildrenSubLists.assign(2, {});
    preset.mChildren[slot - 1] = kept;
    preset.mChildrenSubLists[slot - 1] = std::move(keptChildren);
    // The container keeps the single's name, bank and other texts; just the part fields of this
    // slot, the instrument, the mode and the version change.
    auto& id = preset.mId;
    if (slot == 1)
    {
        id.mInstrumentPart1 = kept.mInstrument;
        id.mPart1VariationIndex = kept.mVariationIndex;
        id.mInstVersionPart1 = kept.mInstrumentVersion;
    }
    else
    {
        id.mInstrumentPart2 = kept.mInstrument;
        id.mPart2VariationIndex = kept.mVariationIndex;
        id.mInstVersionPart2 = kept.mInstrumentVersion;
    }
    id.mInstrument = 60;
    id.mMode = mode;
    PRESET_LOG_ERROR("preset", "ConvertPresetToOrviskSlot", "VERSION_STRING not defined !");
    id.mInstrumentVersion = std::to_string(GetInstrumentMajorVersion(kMultiInstrumentId));

    const std::string prefix = GetPartLabel(slot, kMultiInstrumentId).prefix;
    preset.mValues = Prefixed(preset.mValues, prefix);
    std::map<std::string, std::string> data;
    for (const auto& [name, value] : preset.mDataValues)
    {
        // In slot 2 a hardware-mapped reference moves up by the shift, so 5 is stored as 25. An
        // entry whose text cannot be read as a reference is left out.
        if (slot == 2 && StartsWith(name, kHardwareMapped))
        {
            int32_t reference = 0;
            if (ReadParamReference(value, reference))
                data.emplace(prefix + name, MakeParamReference(reference + kHardwareMappingShift));
            continue;
        }
        data.emplace(prefix + name, value);
    }
    preset.mDataValues = std::move(data);
    return true;
}

bool RemoveSlot(PresetData& preset, uint32_t slot)
{
    const char* function = "RemoveSlot";
    if (slot == 0)
    {
        PRESET_LOG_ERROR("preset", function, "This preset is a Single - cannot remove slot - ", preset.mId.ToString());
        return false;
    }
    if (!IsMultiContainer(preset.mId.mInstrument))
    {
        PRESET_LOG_ERROR("preset", function, "Can remove slot ONLY on orvisk - ", preset.mId.ToString());
        return false;
    }
    // Slot is at least 1 here, so passing this check makes slot - 1 a valid index into mChildren.
    // The sub-lists may be shorter and are tested separately below.
    if (slot > preset.mChildren.size())
    {
        PRESET_LOG_ERROR("preset", function, "Trying to remove slot ", slot, " when preset only has ",
                         preset.mChildren.size(), " children - ", preset.mId.ToString());
        return false;
    }
    auto& id = preset.mId;
    // 0 and -1 are the values SyncMetadataFromMembers treats as absent, so an emptied part leaves
    // no keys behind in the metadata.
    if (slot == 1)
    {
        id.mInstrumentPart1 = 0;
        id.mPart1VariationIndex = -1;
        id.mInstVersionPart1.clear();
    }
    else if (slot == 2)
    {
        id.mInstrumentPart2 = 0;
        id.mPart2VariationIndex = -1;
        id.mInstVersionPart2.clear();
    }
    // The child is blanked rather than erased, so the other part keeps its slot number.
    preset.mChildren[slot - 1] = PresetDataId();
    if (slot - 1 < preset.mChildrenSubLists.size())
        preset.mChildrenSubLists[slot - 1].clear();
    const std::string prefix = GetPartLabel(slot, kMultiInstrumentId).prefix;
    // erase returns the iterator after the removed entry, so the loop steps forward itself only
    // past entries it keeps.
    for (auto it = preset.mValues.begin(); it != preset.mValues.end();)
        it = StartsWith(it->first, prefix) ? preset.mValues.erase(it) : std::next(it);
    for (auto it = preset.mDataValues.begin(); it != preset.mDataValues.end();)
        it = StartsWith(it->first, prefix) ? preset.mDataValues.erase(it) : std::next(it);
    return true;
}

bool ConvertOrviskSlotToPluginSingle(PresetData& preset, uint32_t slot, bool keepNames)
{
    const char* function = "ConvertOrviskSlotToPluginSingle";
    auto& id = preset.mId;
    if (slot == 0)
    {
        PresetLog("preset", 1, "Cannot convert slot 0 (Not supported) - ", id.ToString());
        return false;
    }
    if (!IsMultiContainer(id.mInstrument))
    {
        PRESET_LOG_ERROR("preset", function, "Can convert ONLY orvisk - ", id.ToString());
        return false;
    }
    if (slot != 1 && id.mMode == eMode_Single)
    {
        PRESET_LOG_ERROR("preset", function, "Cannot convert slot ", slot, " as the current slot is a Single - ",
                         id.ToString());
        return false;
    }
    if (slot > preset.mChildren.size())
    {
        PRESET_LOG_ERROR("preset", function, "Trying to extract slot ", slot, " to single when preset only has ",
                         preset.mChildren.size(), " children - ", id.ToString());
        return false;
    }
    std::string keptName;
    std::string keptBank;
    // With both parts filled, the container's name and bank are not carried over even when
    // keepNames is set; the extracted preset then goes by its child's own name and bank.
    const bool filledMulti = id.mMode == eMode_Multi && (id.mInstrument == 60 || id.mInstrument == 1) &&
                             id.mInstrumentPart1 != 0 && id.mInstrumentPart2 != 0;
    if (keepNames && !filledMulti)
    {
        keptName = id.mName;
        keptBank = id.mBank;
    }
    std::vector<PresetDataId> children =
        slot - 1 < preset.mChildrenSubLists.size() ? preset.mChildrenSubLists[slot - 1] : std::vector<PresetDataId>();
    // id refers to preset.mId, so this replaces the whole container identity. It must come before
    // mChildren is overwritten, since the child is read from there.
    id = preset.mChildren[slot - 1];
    preset.mChildren = std::move(children);
    preset.mChildrenSubLists.resize(preset.mChildren.size());
    if (!keptName.empty())
        id.mName = keptName;
    if (!keptBank.empty())
        id.mBank = keptBank;

    const std::string prefix = GetPartLabel(slot, kMultiInstrumentId).prefix;
    preset.mValues = KeepPart(preset.mValues, prefix, "");
    preset.mDataValues = KeepPart(preset.mDataValues, prefix, "");
    // The names have already lost their part prefix, so the hardware marker can be tested at their
    // start. A reference of 25 goes back to 5, and -1 is left as it is.
    if (slot == 2)
        for (auto& [name, value] : preset.mDataValues)
        {
            int32_t reference = 0;
            if (StartsWith(name, kHardwareMapped) && ReadParamReference(value, reference) && reference != -1)
                value = MakeParamReference(reference - kHardwareMappingShift);
        }
    return true;
}

// Here from and to count from 0, hence the + 1 when asking for labels. Only the source part's
// values survive, under the destination's prefix; mId and the children are not touched.
void ConvertPresetChildXToChildY(PresetData& preset, int32_t from, int32_t to)
{
    if (from == to)
    {
        PresetLog("preset", 1, "Do not convert when src and dest are identical");
        return;
    }
    const InstrumentId instrument = ToInstrumentId(preset.mId.mInstrument);
    if (GetPartLabel(0, instrument).prefix.empty())
    {
        PRESET_LOG_ERROR("preset", "ConvertPresetChildXToChildY", "Cannot convert slot when no instrument specified - ",
                         preset.mId.ToString());
        return;
    }
    const std::string src = GetPartLabel(static_cast<uint32_t>(from + 1), instrument).prefix;
    const std::string dst = GetPartLabel(static_cast<uint32_t>(to + 1), instrument).prefix;
    preset.mValues = KeepPart(preset.mValues, src, dst);
    preset.mDataValues = KeepPart(preset.mDataValues, src, dst);
}

// The PresetData constructor also sizes its child vector with this count.
std::size_t GetMultiPartCount(int32_t instrument)
{
    switch (instrument)
    {
    case 1: case 7: case 50: case 60:
        return 2;
    case 13:
        return 12;
    case 26:
        return 10;
    default:
        return 0;
    }
}

void RefreshPartInstruments(PresetData& preset)
{
    if (!IsMultiContainer(preset.mId.mInstrument))
        return;
    auto& id = preset.mId;
    // A child's variation of -1 is recorded as 0, so after a refresh -1 in a part field means that
    // the slot has no child.
    const auto refresh = [&preset](uint32_t slot, int32_t& instrument, int32_t& variation, std::string& version) {
        if (slot - 1 < preset.mChildren.size())
        {
            const auto& child = preset.mChildren[slot - 1];
            instrument = child.mInstrument;
            variation = std::max(child.mVariationIndex, 0);
            version = GetSlotVersion(preset, slot);
        }
        else
        {
            PresetLog("preset", 1, "Cannot get instrument on slot ", slot, " - only ", preset.mChildren.size(),
                      " slots availables");
            instrument = 0;
            variation = -1;
            version.clear();
        }
    };
    refresh(1, id.mInstrumentPart1, id.mPart1VariationIndex, id.mInstVersionPart1);
    refresh(2, id.mInstrumentPart2, id.mPart2VariationIndex, id.mInstVersionPart2);
}

} // namespace Corvane::JuceCorvaneLib
