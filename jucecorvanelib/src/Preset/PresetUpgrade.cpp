/*
 * Rewrites the contents of a loaded preset, in place, to suit newer instrument versions.
 * UpdatePresetData drives it: the preset's own slot 0 comes first, then the child lists are
 * trimmed, then each remaining child gets its slot pass. A slot pass picks the instrument and
 * version of that part and runs the conversions whose instrument and version limits match. Some
 * steps look at the preset's own id rather than the part's, so they are reached once per slot on
 * the same data. Macro mappings are parameter references stored as text, and the conversions
 * renumber them or mark them with the top bit.
 */
#include "jucecorvanelib/src/Preset/PresetUpgrade.h"

#include "basictools/stlutils/StringUtils.h"
#include "jucecorvanelib/src/Preset/MultiSlotPreset.h"
#include "jucecorvanelib/src/Preset/PresetCategories.h"
#include "jucecorvanelib/src/Preset/PresetLog.h"

#include <array>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Triple = std::array<int32_t, 3>;
constexpr float kOneThirtyFirst = 0.032258064f;
constexpr uint32_t kInternalBit = 0x80000000u;
constexpr uint32_t kUnassigned = 0xFFFFFFFFu;

// Version triple within the first `length` characters: the leading number of each of the
// first three dot-separated fields; missing or non-numeric fields count 0.
Triple LeadingTriple(const std::string& text, std::size_t length)
{
    Triple triple = {0, 0, 0};
    const std::string view = text.substr(0, std::min(length, text.size()));
    std::size_t field = 0;
    std::size_t start = 0;
    // An empty text and one ending in a dot still get a pass with an empty field, which counts 0.
    // "0.90.1.B" gives {0, 90, 1} and "2.x.5" gives {2, 0, 5}.
    while (field < 3 && start <= view.size())
    {
        const std::size_t end = std::min(view.find('.', start), view.size());
        int64_t value = 0;
        // Clamping after each digit keeps the product far inside 64 bits, however many digits the
        // field has.
        for (std::size_t i = start; i < end && view[i] >= '0' && view[i] <= '9'; ++i)
            value = std::min<int64_t>(value * 10 + (view[i] - '0'), INT32_MAX);
        triple[field++] = static_cast<int32_t>(value);
        if (end == view.size())
            break;
        start = end + 1;
    }
    return triple;
}

// Comparisons through the common version parser (which logs unusual version texts).
Triple Parsed(const std::string& text)
{
    Triple triple = {0, 0, 0};
    ParseVersionNumbers(text, triple);
    return triple;
}

bool ParsedLowerOrEqual(const std::string& version, const char* threshold)
{
    return Parsed(version) <= Parsed(threshold);
}

float& Value(PresetData& preset, const std::string& name)
{
    // A missing name is inserted with 0, unlike Find, which leaves the map as it is and returns
    // null.
    return preset.mValues[name];
}

float* Find(PresetData& preset, const std::string& name)
{
    const auto found = preset.mValues.find(name);
    return found == preset.mValues.end() ? nullptr : &found->second;
}

std::string MappingKey(const PresetPartContext& context, const std::string& macroName, int i)
{
    return context.second + macroName + "_Mapped" + std::to_string(i);
}

void RequantiseAlgorithm(PresetData& preset, const std::string& prefix)
{
    // at() throws when the preset has no such value, so the entry has to exist before this step.
    float& value = preset.mValues.at(prefix + "Algorithm");
    const float v = value;
    const float by32 = 32.0f * v;
    // A value on the grid of 1/32 steps moves to the same step number on the 1/31 grid: 0.5 is
    // step 16 and becomes about 0.516.
    if (std::trunc(by32) == by32)
        value = std::trunc(by32) * kOneThirtyFirst;
    // Tests the original v, not the value just written, and wins when both tests hold. For v = 1
    // the first test writes 32/31, and this one brings it back to about 1.
    const float by31 = 31.0f * v;
    if (std::trunc(by31) == by31)
        value = std::trunc(by31) * kOneThirtyFirst;
}

void UpgradePolySynth(PresetData& preset)
{
    const std::string& version = preset.mId.mInstrumentVersion;
    // Both limits are tested separately, so a preset at 0.90.1 or older gets both conversions and
    // one at 0.90.3 only the second.
    if (IsVersionLowerOrEqual(version, version.size(), "0.90.1.B"))
        for (const char* name : {"FX1_Compressor_InputGain", "FX2_Compressor_InputGain", "FX3_Compressor_InputGain"})
        {
            float& v = Value(preset, name);
            // Stretches the middle half of the range over the whole: 0.25 becomes 0, 0.5 stays and
            // 0.75 becomes 1, with anything outside clamped. An absent gain is created at 0.
            v = std::min(std::max(2.0f * v - 0.5f, 0.0f), 1.0f);
        }
    if (IsVersionLowerOrEqual(version, version.size(), "0.90.5.B"))
    {
        float& v = Value(preset, "Vibrato_Depth");
        // Two exponential branches meet at v = 0.5, where t is 0.5. The old curve is evaluated
        // first, then the logarithm below finds the position that gives t on the new one. The ends
        // 0 and 1 stay in place, while 0.5 becomes about 0.894.
        const float t = v <= 0.5f ? 0.51556885f * std::exp(7.0f * v - 3.5f) - 0.015568852f
                                  : 1.0155689f - 0.51556885f * std::exp(3.5f - 7.0f * v);
        v = std::log(1.0f + 664.14166f * t) * 0.15384616f;
    }
}

void MoveOldMacroEntries(PresetData& preset)
{
    for (const char* macro : {"Macro1", "Macro2", "Macro3", "Macro4"})
    {
        const std::string x = macro;
        const auto value = preset.mValues.find(x);
        if (value != preset.mValues.end())
        {
            // The value is copied out before the erase, which invalidates the iterator. An entry
            // already stored under the new name is overwritten.
            const float moved = value->second;
            preset.mValues.erase(value);
            preset.mValues["__" + x] = moved;
        }
        const auto name = preset.mDataValues.find(x + "_Name");
        if (name != preset.mDataValues.end())
        {
            std::string moved = std::move(name->second);
            preset.mDataValues.erase(name);
            preset.mDataValues["__" + x + "_Name"] = std::move(moved);
        }
    }
}

void ConvertMappingRange(PresetData& preset)
{
    struct Row
    {
        int32_t instrument;
        const char* version;
        uint32_t lo, hi;
    };
    // Each row gives an instrument, the last version it applies to and an inclusive range of
    // references. An instrument occurs in one row at most, so the search can end at the first
    // match.
    static const Row rows[] = {{38, "2.1.1", 369, 386}, {4, "3.5.1", 1004, 1009}, {11, "2.5.1", 108, 132}, {27, "1.5.1", 254, 256}};
    for (const auto& row : rows)
    {
        if (preset.mId.mInstrument != row.instrument || !ParsedLowerOrEqual(preset.mId.mInstrumentVersion, row.version))
            continue;
        for (auto& [name, text] : preset.mDataValues)
        {
            int32_t reference = 0;
            if (name.size() < 10 || name.compare(0, 10, "__Mapped__") != 0 || !ReadParamReference(text, reference))
                continue;
            const auto r = static_cast<uint32_t>(reference);
            // The reference becomes its offset in the range with the top bit set: for instrument
            // 38, 370 turns into 0x80000001. Such results lie above every range, so running this
            // again for another slot leaves them alone.
            if (r >= row.lo && r <= row.hi)
                text = MakeParamReference(static_cast<int32_t>((r - row.lo) | kInternalBit));
        }
        return;
    }
}

void RewriteMacroMappings(const PresetPartContext& context, int32_t partInstrument, const std::string& partVersion)
{
    // Version limits are inclusive, and the chain below applies the first matching instrument
    // only.
    auto matches = [&](int32_t instrument, const char* version) {
        return partInstrument == instrument && ParsedLowerOrEqual(partVersion, version);
    };
    if (matches(25, "1.8.0"))
        RetargetMacroMappings(context, "Macro1", {11390}, 0);
    else if (matches(36, "1.4.0"))
        RetargetMacroMappings(context, "Macro4", {11030, 11031, 11032, 11033}, 20);
    else if (matches(15, "2.8.0"))
        RetargetMacroMappings(context, "Macro3", {10514}, 0);
    else if (matches(68, "0.90.0.B"))
    {
        // The thresholds refer to partly shifted numbers, so their order and their increments
        // belong together; ShiftMacroMappings applies them one after another.
        for (const char* macro : {"Macro1", "Macro2", "Macro3", "Macro4"})
            ShiftMacroMappings(context, macro, {92, 136, 269, 402}, {2, 1, 1, 1});
    }
    else if (matches(75, "0.90.1.2234"))
    {
        for (const char* macro : {"Macro1", "Macro2", "Macro3", "Macro4"})
            ShiftMacroMappings(context, macro, {91}, {5});
    }
    else if (matches(52, "1.1.1"))
    {
        RetargetMacroMappings(context, "Macro1", {10566, 10567, 10579}, 0);
        std::vector<uint32_t> old;
        // Twelve groups of three neighbours, 9 apart: 10444, 10445, 10446, 10453 and so on up to
        // 10545. Distances from the first are kept, so with base 22 reference 10453 becomes 31.
        for (uint32_t g = 0; g < 12; ++g)
            for (uint32_t d = 0; d < 3; ++d)
                old.push_back(10444 + 9 * g + d);
        RetargetMacroMappings(context, "Macro4", old, 22);
    }
    else if (matches(35, "1.4.0"))
    {
        std::vector<uint32_t> old;
        for (uint32_t j = 0; j < 24; ++j)
            old.push_back(10448 + 18 * j);
        // The 24 references are 18 apart and stay so: 10448 becomes 6 and 10466 becomes 24.
        RetargetMacroMappings(context, "Macro3", old, 6);
    }
}

void DoubleDelayDryWet(PresetData& preset, const std::string& partVersion)
{
    const Triple version = Parsed(partVersion);
    // Both ends of the version range are included.
    if (!(Parsed("5.4.1") <= version && version <= Parsed("5.4.3.B")))
        return;
    for (const auto& [selectorName, dryWetName] : {std::pair<const char*, const char*>{"FX1_SELECTOR", "FX1_Dry_Wet"},
                                                   {"FX2_SELECTOR", "FX2_Dry_Wet"}})
    {
        float* selector = Find(preset, selectorName);
        float* dryWet = selector != nullptr ? Find(preset, dryWetName) : nullptr;
        // A NaN would pass through the clamp below, and converting it to int is undefined.
        if (selector == nullptr || dryWet == nullptr || !std::isfinite(*selector))
            continue;
        // Splits 0 to 1 into 13 equal steps, with 1.0 falling into the last. A selector of 0.7
        // gives 9.1 and so type 9, for which a mix of 0.3 becomes 0.6 and 0.6 stops at 1.
        const int type = static_cast<int>(std::min(std::max(std::trunc(*selector * 13.0f), 0.0f), 12.0f));
        if (type == 9)
            *dryWet = std::min(2.0f * *dryWet, 1.0f);
    }
}
} // namespace

bool IsVersionLower(const std::string& version, std::size_t length, const std::string& threshold,
                    std::size_t thresholdLength)
{
    return LeadingTriple(version, length) < LeadingTriple(threshold, thresholdLength);
}

bool IsVersionLowerOrEqual(const std::string& version, std::size_t length, const std::string& threshold)
{
    if (LeadingTriple(version, length) == LeadingTriple(threshold, 8))
        return true;
    return IsVersionLower(version, length, threshold, 8);
}

void RetargetMacroMappings(const PresetPartContext& context, const std::string& macroName,
                           const std::vector<uint32_t>& oldReferences, int32_t newBase)
{
    PresetData& preset = *context.first;
    if (oldReferences.empty())
        return;
    // Mapping keys are numbered from 1 to 36; absent, unreadable and unassigned (-1) entries are
    // passed over.
    for (int i = 1; i <= 36; ++i)
    {
        const auto found = preset.mDataValues.find(MappingKey(context, macroName, i));
        int32_t reference = 0;
        if (found == preset.mDataValues.end() || !ReadParamReference(found->second, reference) || reference == -1)
            continue;
        const auto r = static_cast<uint32_t>(reference);
        for (uint32_t old : oldReferences)
        {
            // Old references are listed without the top bit but match only stored ones that carry
            // it.
            if (r != (old | kInternalBit))
                continue;
            // The new number depends on the distance from the first listed reference, not on the
            // position in the list. With {10566, 10567, 10579} and base 0 the results are 0, 1 and
            // 13, so the first entry must be the one meant to land on the base.
            const auto moved = static_cast<uint32_t>(newBase + static_cast<int32_t>(old - oldReferences[0]));
            found->second = MakeParamReference(static_cast<int32_t>(moved | kInternalBit));
            break;
        }
    }
}

void ShiftMacroMappings(const PresetPartContext& context, const std::string& macroName,
                        const std::vector<uint32_t>& thresholds, const std::vector<uint32_t>& increments)
{
    PresetData& preset = *context.first;
    // Each threshold needs its increment at the same index, so lists of unequal length change
    // nothing.
    if (thresholds.size() != increments.size() || thresholds.empty())
        return;
    for (int i = 1; i <= 36; ++i)
    {
        const auto found = preset.mDataValues.find(MappingKey(context, macroName, i));
        int32_t reference = 0;
        if (found == preset.mDataValues.end() || !ReadParamReference(found->second, reference))
            continue;
        const auto r = static_cast<uint32_t>(reference);
        if (r == kUnassigned)
            continue;
        uint32_t m = r;
        // Each comparison sees the result of the earlier increments. With thresholds 92 and 136
        // and increments 2 and 1, 133 ends at 135, while 134 becomes 136, meets the second
        // threshold and ends at 137.
        for (std::size_t j = 0; j < thresholds.size(); ++j)
            if (m >= thresholds[j])
                m += increments[j];
        // A shift that happens to land on the unassigned marker is dropped, since storing it would
        // turn the mapping into an empty one.
        if (m != r && m != kUnassigned)
            found->second = MakeParamReference(static_cast<int32_t>(m));
    }
}

void UpdatePresetSlot(PresetData& preset, uint32_t slot)
{
    // Slot 0 is the preset itself and slot n is child n - 1; at() throws for a slot beyond the
    // children.
    const PresetDataId& part = slot == 0 ? preset.mId : preset.mChildren.at(slot - 1);
    const int32_t partInstrument = part.mInstrument;
    // Number and version are copied before the steps below receive the preset for modification, so
    // their tests use what the slot came in with.
    const std::string partVersion = part.mInstrumentVersion;
    const std::string prefix = GetPartLabel(slot, kMultiInstrumentId).prefix;
    // A child with instrument 0 has nothing to convert; slot 0 goes on even then.
    if (slot >= 1 && partInstrument == 0)
        return;
    const auto& id = preset.mId;

    if (partInstrument == 25)
        RequantiseAlgorithm(preset, prefix);
    if (partInstrument == 51)
        UpgradePolySynth(preset);
    // Tests the preset's own id, so it holds for later slots as well. By then the old keys are
    // gone and the call finds nothing to move.
    if ((id.mInstrument == 60 || id.mInstrument == 1) &&
        IsVersionLower(id.mInstrumentVersion, id.mInstrumentVersion.size(), "4.90.0", 6))
        MoveOldMacroEntries(preset);
    if (slot == 0 && id.mInstrument == 60 && id.mMode == eMode_Multi &&
        (id.mInstrumentPart1 == 0 || id.mInstrumentPart2 == 0))
    {
        PresetLog("common", 2, "Remove macros on slot 0 on orvisk single preset");
        std::vector<std::string> keys;
        // Builds the 144 keys from Macro1_Mapped1 to Macro4_Mapped36.
        for (int m = 1; m <= 4; ++m)
            for (int k = 1; k <= 36; ++k)
                keys.push_back("Macro" + std::to_string(m) + "_Mapped" + std::to_string(k));
        EraseParamKeys(preset, {}, keys);
    }
    // A negative number is kept from being cast to an instrument id.
    if (partInstrument >= 0)
        ApplyFactoryPresetFixes(preset, static_cast<InstrumentId>(partInstrument));
    if (!id.mIsFactory)
        ConvertMappingRange(preset);
    RewriteMacroMappings({&preset, prefix}, partInstrument, partVersion);
    // The preset decides whether the step applies, but the version tested is that of the part.
    if (id.mInstrument == 60 && id.mMode == eMode_Multi)
        DoubleDelayDryWet(preset, partVersion);
}

bool UpdatePresetData(PresetData& preset)
{
    MigratePresetCategories(preset.mId);
    UpdatePresetSlot(preset, 0);
    for (auto& child : preset.mChildren)
        MigratePresetCategories(child);

    if (preset.mId.mInstrument == 58 && preset.mId.mMode == eMode_Single)
    {
        // With the children gone, the slot loop at the end has nothing to do, so slot 0 is the
        // only one upgraded.
        preset.mChildrenSubLists.clear();
        preset.mChildren.clear();
    }
    else if (preset.mId.mInstrument == 60 && preset.mId.mMode == eMode_Multi && preset.mChildren.size() >= 2 &&
             preset.mChildrenSubLists.size() >= 2)
    {
        // Only the sublist is emptied. The child stays in place, which keeps slot numbers matched
        // to children, and it still gets its own slot pass.
        if (preset.mChildren[0].mInstrument == 58)
            preset.mChildrenSubLists[0].clear();
        if (preset.mChildren[1].mInstrument == 58)
            preset.mChildrenSubLists[1].clear();
    }

    for (uint32_t slot = 1; slot <= preset.mChildren.size(); ++slot)
        UpdatePresetSlot(preset, slot);
    return true;
}

} // namespace Corvane::JuceCorvaneLib
