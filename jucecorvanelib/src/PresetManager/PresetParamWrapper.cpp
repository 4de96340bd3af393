/*
 * Moves parameter values between a PresetData and the controller, and upgrades values saved by
 * older instrument versions. A parameter id is split into a slot and an id within it; the slot's
 * instrument gives the descriptor table, and the slot's prefix plus the descriptor's name gives
 * the key in the preset. The mode decides how Write reaches the controller, and the category mask
 * decides which parameters take part, so both must be set before a load. Loading converts the
 * stored values in the preset first and writes them afterwards.
 */
#include "jucecorvanelib/src/PresetManager/PresetParamWrapper.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/PresetLog.h"
#include "jucecorvanelib/src/PresetManager/PresetManagerLog.h"
#include "jucecorvanelib/src/PresetManager/VersionnedPresetConverter.h"
#include "vodizivudo/src/Params/InstrumentParamDescArray.h"
#include "vodizivudo/src/Params/ItemList.h"
#include "vodizivudo/src/Params/ParameterDescriptors.h"
#include "vodizivudo/src/Params/StoredNormalized.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace Corvane::JuceCorvaneLib
{

using VodizivUdo::kInternalParamBit;
using VodizivUdo::kParamIdSlotFactor;
using VodizivUdo::ParamDescriptor;
using VodizivUdo::ParameterDescriptors;
using VodizivUdo::ParamValue;

namespace
{

constexpr uint64_t kSavedInState = VodizivUdo::kFlagSavedInState;
constexpr uint64_t kSavedInPreset = VodizivUdo::kFlagSavedInPreset;
constexpr uint64_t kMidiAssignable = VodizivUdo::kFlagMidiAssignable;
// ApplyValue treats the other set numbers as live, and only there may it skip a write whose value
// is already in place.
constexpr int32_t kLoadTimeSet = 1;

// The internal bit is removed before the division, so internal and VST parameters of one slot give
// the same slot: 2 * kParamIdSlotFactor + 5 is slot 2 with or without the bit.
uint32_t SlotOfId(uint32_t id)
{
    return (id & ~kInternalParamBit) / kParamIdSlotFactor;
}

const std::vector<std::string>* ItemNames(const VodizivUdo::ItemList* list)
{
    return list != nullptr ? &list->mTexts : nullptr;
}

PresetVersion VersionOf(const VodizivUdo::ParamVersionEntry& entry)
{
    return {entry.mMajor, entry.mMinor, entry.mBugfix};
}

// The size is passed explicitly, so zero bytes inside the data are kept. A float or a null data
// pointer gives an empty string.
std::string DataText(const ParamValue& value)
{
    if (value.IsFloat() || value.GetData() == nullptr)
        return std::string();
    return std::string(reinterpret_cast<const char*>(value.GetData()), size_t(value.GetSize()));
}

ParamValue DataValue(const std::string& bytes)
{
    ParamValue value;
    value.SetData(bytes.data(), bytes.size());
    return value;
}

} // namespace

// Reads up to three numbers separated by dots; atoi stops at each dot. "1.2" sets major and minor
// and leaves bugfix as constructed, a fourth number is ignored, and a field that does not start
// with a number reads as 0.
PresetVersion PresetVersion::Parse(const std::string& text)
{
    PresetVersion version;
    int32_t* fields[] = {&version.major, &version.minor, &version.bugfix};
    size_t at = 0;
    for (int32_t* field : fields)
    {
        if (at >= text.size())
            break;
        *field = std::atoi(text.c_str() + at);
        const size_t dot = text.find('.', at);
        if (dot == std::string::npos)
            break;
        at = dot + 1;
    }
    return version;
}

// Compares field by field as numbers, so 1.9.9 comes before 1.10.0, which a text comparison would
// get wrong.
bool PresetVersion::operator<=(const PresetVersion& other) const
{
    return std::tie(major, minor, bugfix) <= std::tie(other.major, other.minor, other.bugfix);
}

// The prefix is taken from the multi instrument's part labels whatever instrument the slot holds,
// so a slot's keys do not depend on its instrument.
std::string PresetKeyPrefix(uint32_t slot)
{
    return GetPartLabel(slot, kMultiInstrumentId).prefix;
}

PresetParamWrapper::PresetParamWrapper(IPresetManager* manager, IPresetManagerController* controller, uint64_t mask,
                                       int32_t mode)
    : IPresetParamWrapper(manager), mController(controller), mMask(mask & kCategoryBits), mMode(mode)
{
}

// Swaps only the category bits of the mask; its other bits stay as they were, and bits outside
// kCategoryBits in the argument are dropped.
void PresetParamWrapper::SetContext(int32_t mode, uint64_t mask)
{
    mMode = mode;
    mMask = (mMask & ~kCategoryBits) | (mask & kCategoryBits);
}

// Leaves mMode alone. With a mask of 0, GetParamIds lists parameters unfiltered, ClearPresetParams
// erases nothing and LoadPresetOnSlot converts without writing.
void PresetParamWrapper::ResetTransferMode()
{
    mMask &= ~kCategoryBits;
}

void PresetParamWrapper::SetTransferMode1()
{
    SetContext(1, kSavedInState);
}

void PresetParamWrapper::SetTransferMode2()
{
    SetContext(4, kSavedInPreset);
}

// Sets the same mode and category as SetTransferMode2.
void PresetParamWrapper::SetTransferMode3()
{
    SetContext(4, kSavedInPreset);
}

// Mode 2 sends writes through SetParamValue, past the type and size checks in Write.
void PresetParamWrapper::SetTransferMode4()
{
    SetContext(2, kSavedInPreset);
}

void PresetParamWrapper::SetTransferMode5()
{
    SetContext(2, kMidiAssignable);
}

// A descriptor needs each bit of the mask: mask 0b110 against flags 0b010 leaves 0b100, so it is
// not selected. Parameters that reset on load are selected whatever the mask, so that a load does
// reset them.
bool PresetParamWrapper::IsSelected(const ParamDescriptor& descriptor) const
{
    return descriptor.HasFlag(VodizivUdo::kFlagResetOnLoad) || (GetMask() & ~descriptor.mFlags) == 0;
}

const ParameterDescriptors* PresetParamWrapper::SlotDescriptors(uint32_t slot, int32_t set) const
{
    if (mController == nullptr)
        return nullptr;
    return VodizivUdo::InstrumentParamDescArray::GetInstance()->GetDescriptorsOrNull(
        mController->GetSlotInstrument(slot, set));
}

// Ends in one of three ways: the slot's own descriptor, the controller's fallback descriptor when
// the slot is out of range or has no table, or a null descriptor with an empty key when there is
// no controller. Callers must test the descriptor before using it.
PresetParamWrapper::Lookup PresetParamWrapper::Find(uint32_t paramId, int32_t set) const
{
    Lookup found;
    found.slot = SlotOfId(paramId);
    const ParameterDescriptors* descriptors = nullptr;
    if (mController != nullptr && found.slot < mController->GetSlotCount())
        descriptors = SlotDescriptors(found.slot, set);
    else
        PresetLog("internal", 4, "out of range param id ", paramId, ". Deduced slot id :", found.slot);
    // Only the slot's base is subtracted, so the internal bit stays in the id and still tells
    // GetDescriptor which kind of parameter is meant.
    if (descriptors != nullptr)
        found.descriptor = &descriptors->GetDescriptor(paramId - found.slot * kParamIdSlotFactor);
    else if (mController != nullptr)
        found.descriptor = &mController->GetFallbackDescriptor();
    if (found.descriptor != nullptr)
        found.key = PresetKeyPrefix(found.slot) + found.descriptor->mName;
    return found;
}

// Unlike Find, this looks only at set 0, accepts slots 0 to 3 without asking for the slot count,
// and does not log an id beyond them.
const ParamDescriptor& PresetParamWrapper::FindForText(uint32_t paramId) const
{
    const uint32_t slot = SlotOfId(paramId);
    if (slot <= 3)
        if (const ParameterDescriptors* descriptors = SlotDescriptors(slot, 0))
            return descriptors->GetDescriptor(paramId - slot * kParamIdSlotFactor);
    // Static because a reference is returned; it must outlive the call.
    static const ParamDescriptor sNoController;
    return mController != nullptr ? mController->GetFallbackDescriptor() : sNoController;
}

// Erases the slot's parameters that lack at least one bit of the mask, so what remains belongs to
// the selected category. A mask of 0 would match all of them and returns early.
void PresetParamWrapper::ClearPresetParams(PresetData& preset, uint32_t slot, int32_t set)
{
    const ParameterDescriptors* descriptors = SlotDescriptors(slot, set);
    if (GetMask() == 0 || descriptors == nullptr)
        return;
    const std::string prefix = PresetKeyPrefix(slot);
    for (const auto* list : {&descriptors->GetInternalDescriptors(), &descriptors->GetVstDescriptors()})
        for (const ParamDescriptor& descriptor : *list)
        {
            if ((GetMask() & ~descriptor.mFlags) == 0)
                continue;
            // The default value's type tells which of the two maps holds the parameter.
            if (descriptor.mDefaultValue.IsFloat())
                preset.mValues.erase(prefix + descriptor.mName);
            else
                preset.mDataValues.erase(prefix + descriptor.mName);
        }
}

// Rewrites one stored value in place, from the meaning it had in the version that saved it to that
// of the last versioned entry. A key the preset lacks is not created. The part must be the one
// that owns the slot, since its instrument version selects the old entry.
void PresetParamWrapper::ConvertStoredValue(PresetData& preset, const ParamDescriptor& descriptor,
                                            const std::string& key, const PresetDataId& part)
{
    const auto stored = preset.mValues.find(key);
    if (stored == preset.mValues.end() || descriptor.mVersionedItems.empty())
        return;
    float& value = stored->second;
    if (descriptor.HasFlag(VodizivUdo::kFlagResetOnLoad))
        value = descriptor.mResetValNorm;
    const PresetVersion saved = PresetVersion::Parse(part.mInstrumentVersion);
    const VodizivUdo::ParamVersionEntry* match = nullptr;
    // Keeps the last entry not newer than the saved version, which relies on ascending order. With
    // entries 1.0.0, 1.2.0 and 2.0.0, a preset from 1.5.0 matches 1.2.0, and one from 0.9.0
    // matches none.
    for (const auto& entry : descriptor.mVersionedItems)
        if (VersionOf(entry) <= saved)
            match = &entry;
    const VodizivUdo::ParamVersionEntry& last = descriptor.mVersionedItems.back();

    // Items are carried over by name, because positions shift when a list changes. In an old list
    // A, B, C, D the value 0.5 is index 2, C; if C is now at position 3 of 5 items, the new value
    // is 3 / 4 = 0.75.
    if (descriptor.mHasItems)
    {
        std::string item;
        const auto* names = match != nullptr ? ItemNames(match->mItemList) : nullptr;
        if (names != nullptr && !names->empty())
        {
            const int32_t n = int32_t(names->size());
            // A value of 1.0 would give index n, one past the end, hence the minimum; negative
            // results become 0 below.
            int32_t index = std::min(int32_t(value * float(n)), n - 1);
            if (index < 1)
                index = 0;
            item = (*names)[size_t(index)];
            const auto* lastNames = ItemNames(last.mItemList);
            const auto* current = ItemNames(descriptor.mItemList);
            const int32_t m = current != nullptr ? int32_t(current->size()) : 0;
            int32_t position = -1;
            // The search runs to the end, so the last of several equal names wins.
            if (lastNames != nullptr)
                for (size_t i = 0; i < lastNames->size(); ++i)
                    if ((*lastNames)[i] == item)
                        position = int32_t(i);
            if (position >= 0)
            {
                // Position / (m - 1) spreads the items over 0 to 1 inclusive; a single item would
                // divide by zero and takes 0 instead.
                value = m == 1 ? 0.0f : float(position) / float(m - 1);
                return;
            }
        }
        // Reached when no entry matches, when the old list is empty or when the item's name is
        // gone. In the first two cases the logged item is empty.
        PresetLog("preset", 4, "This preset [", preset.mId.mName, "] Had value [", item, "] for parameter [",
                  descriptor.mName, "] which does not exist anymore.");
        value = descriptor.mDefaultValue.GetFloat();
        return;
    }
    // A preset older than the first entry has no known old mapping, so its value stays as stored.
    if (match == nullptr)
    {
        PresetLog("preset", 4, "Preset [", preset.mId.mName, "] was saved with version '", saved.major, ".",
                  saved.minor, ".", saved.bugfix, "', which is not found in versionned descriptor for param ",
                  descriptor.mName);
        return;
    }
    // The real value is kept rather than the normalised one. With linear ranges, 0.8 on 0 to 100
    // is 80; if the last range is 0 to 50, it is clamped to 50 and stored as 1.0.
    float plain = match->mMapping.ToPlain(value);
    // A mapping may run downwards, with min above max, and std::clamp needs its bounds in order.
    const float low = std::min(last.mMapping.min, last.mMapping.max);
    const float high = std::max(last.mMapping.min, last.mMapping.max);
    plain = std::clamp(plain, low, high);
    value = last.mMapping.ToNormalized(plain);
}

void PresetParamWrapper::ConvertPresetParam(PresetData& preset, uint32_t paramId, int32_t set)
{
    const Lookup found = Find(paramId, set);
    if (found.descriptor == nullptr || found.descriptor->mVersionedItems.empty())
        return;
    // Children are numbered from slot 1, so slot 2 reads mChildren[1]. Slot 0, or a slot without a
    // child entry, uses the version of the preset itself.
    const PresetDataId& part =
        found.slot == 0 || preset.mChildren.size() < found.slot ? preset.mId : preset.mChildren[found.slot - 1];
    ConvertStoredValue(preset, *found.descriptor, found.key, part);
}

bool PresetParamWrapper::ConvertPresetForSlot(PresetData& preset, uint32_t slot, int32_t set)
{
    if (mController == nullptr)
        return false;
    // Stands in when the controller supplies no converter; declared here so it lives through the
    // call.
    VersionnedPresetConverter fallback;
    VersionnedPresetConverter* converter = mController->GetPresetConverter();
    return RunVersionnedPresetConverter(converter != nullptr ? *converter : fallback, preset, slot,
                                        *VodizivUdo::InstrumentParamDescArray::GetInstance(),
                                        mController->GetSlotInstrument(slot, set)) != 0;
}

// Drops unfit values without a log line: a float for a data parameter or the reverse, and data
// longer than the default unless the parameter has a variable size. Shorter data passes, so
// callers pad it beforehand.
void PresetParamWrapper::Write(uint32_t paramId, const ParamDescriptor& descriptor, const ParamValue& value,
                               int32_t set)
{
    if (mController == nullptr)
        return;
    if (mMode == 2)
    {
        mController->SetParamValue(2, paramId, value);
        return;
    }
    const ParamValue& reference = descriptor.mDefaultValue;
    if (reference.IsFloat() != value.IsFloat())
        return;
    if (!value.IsFloat() && !descriptor.HasFlag(VodizivUdo::kFlagVariableSize) &&
        value.GetSize() > reference.GetSize())
        return;
    mController->WriteParamValue(paramId, value, mMode, set);
}

// Needs a non-null found.descriptor. The value comes from the preset if the key is there and the
// parameter is not one that resets on load; otherwise the reset or default value is written, so a
// key missing from the preset does not leave the previous preset's value behind.
void PresetParamWrapper::ApplyValue(const PresetData& preset, uint32_t paramId, const Lookup& found, int32_t set)
{
    const ParamDescriptor& descriptor = *found.descriptor;
    const bool live = set != kLoadTimeSet;
    const bool reset = descriptor.HasFlag(VodizivUdo::kFlagResetOnLoad);
    if (descriptor.mDefaultValue.IsFloat())
    {
        ParamValue value(reset ? descriptor.mResetValNorm : descriptor.mDefaultValue.GetFloat());
        const auto stored = preset.mValues.find(found.key);
        // Upgrades and old files can hold values outside the normalised range.
        if (!reset && stored != preset.mValues.end())
            value.SetFloat(VodizivUdo::StoredNormalized(stored->second, value.GetFloat()));
        // Saves a write when the live value is already equal. The load-time set is written
        // regardless, as are parameters that reset on load.
        if (!reset && live && descriptor.HasFlag(VodizivUdo::kFlagOptimizeLoad) && mController != nullptr)
        {
            const auto current = mController->ReadParamValue(paramId, set);
            if (current && *current == value)
                return;
        }
        Write(paramId, descriptor, value, set);
        return;
    }
    const uint64_t size = descriptor.mDefaultValue.GetSize();
    const auto stored = preset.mDataValues.find(found.key);
    if (reset || stored == preset.mDataValues.end())
    {
        Write(paramId, descriptor, descriptor.mDefaultValue, set);
        return;
    }
    const std::string& bytes = stored->second;
    // Empty stored data means zero bytes at the default's size, not the default's content; only a
    // missing key gives the default.
    if (bytes.empty())
    {
        Write(paramId, descriptor, DataValue(std::string(size_t(size), '\0')), set);
        return;
    }
    if (bytes.size() == size || descriptor.HasFlag(VodizivUdo::kFlagVariableSize))
    {
        Write(paramId, descriptor, DataValue(bytes), set);
        return;
    }
    LogDataSizeMismatch(bytes.size() > size, found.key, preset.mId.mName, preset.mId.mBank, std::to_string(size),
                        std::to_string(bytes.size()));
    // Fixed-size data is cut or zero-padded to fit: with a size of 8, 10 bytes lose their last 2
    // and 5 bytes gain 3 zeros. Without the cut, Write would drop the longer one in modes other
    // than 2.
    std::string fitted = bytes;
    fitted.resize(size_t(size), '\0');
    Write(paramId, descriptor, DataValue(fitted), set);
}

void PresetParamWrapper::ApplyPresetParam(const PresetData& preset, uint32_t paramId, int32_t set)
{
    const Lookup found = Find(paramId, set);
    if (found.descriptor != nullptr)
        ApplyValue(preset, paramId, found, set);
}

// Reads the controller's current value and either stores it or erases its key. Erasing also
// removes an entry left from an earlier save, which merely skipping the store would keep.
void PresetParamWrapper::StorePresetParam(PresetData& preset, uint32_t paramId, int32_t set)
{
    const Lookup found = Find(paramId, set);
    if (found.descriptor == nullptr || mController == nullptr)
        return;
    const ParamDescriptor& descriptor = *found.descriptor;
    ParamValue value;
    if (paramId != 0xFFFFFFFFu)
        if (auto current = mController->ReadParamValue(paramId, set))
            value = std::move(*current);
    const bool reset = descriptor.HasFlag(VodizivUdo::kFlagResetOnLoad);
    const bool optimize = descriptor.HasFlag(VodizivUdo::kFlagOptimizeSave);
    const bool macroOnly = descriptor.HasFlag(VodizivUdo::kFlagSavedInPresetIfUserChangeMacro);
    const bool macroAllows = !macroOnly || mController->HasUserChangedMacro();
    if (descriptor.mDefaultValue.IsFloat())
    {
        const float current = value.IsFloat() ? value.GetFloat() : 0.0f;
        // Leaving out a value equal to the default loses nothing, because ApplyValue falls back to
        // the default when the key is missing.
        if (optimize && current == descriptor.mDefaultValue.GetFloat())
            preset.mValues.erase(found.key);
        else if (!reset && macroAllows)
            preset.mValues[found.key] = current;
        else
            preset.mValues.erase(found.key);
        return;
    }
    const bool defaultData = value == descriptor.mDefaultValue;
    // Data follows the float rules: it is kept only if the parameter does not reset on load, its
    // macro condition holds, and it is not an optimised parameter at its default.
    if (optimize && !value.IsFloat() && value.GetSize() == descriptor.mDefaultValue.GetSize() && (reset || defaultData))
        preset.mDataValues.erase(found.key);
    else if (reset || !macroAllows)
        preset.mDataValues.erase(found.key);
    else
        preset.mDataValues[found.key] = DataText(value);
}

std::string PresetParamWrapper::GetParamDisplayName(uint32_t paramId)
{
    return FindForText(paramId).mDisplayName;
}

std::string PresetParamWrapper::GetParamName(uint32_t paramId)
{
    return FindForText(paramId).mName;
}

int32_t PresetParamWrapper::GetParamPartIndex(uint32_t paramId)
{
    return FindForText(paramId).mSingleId;
}

// Slot 0 stands for slots 0, 1 and 2 together; another slot gives only its own ids. Within a slot
// the internal ids come before the VST ids, and a mask of 0 turns the filter off.
std::vector<uint32_t> PresetParamWrapper::GetParamIds(uint32_t slot, int32_t set)
{
    std::vector<uint32_t> slots;
    if (slot != 0)
        slots.push_back(slot);
    else
        slots = {0, 1, 2};
    std::vector<const ParameterDescriptors*> tables;
    size_t total = 0;
    for (uint32_t s : slots)
    {
        const ParameterDescriptors* descriptors = SlotDescriptors(s, set);
        // Null tables are stored too, so that tables[i] keeps matching slots[i] in the loop below.
        tables.push_back(descriptors);
        if (descriptors != nullptr)
            total += descriptors->GetInternalParamCount() + descriptors->GetVstParamCount();
    }
    std::vector<uint32_t> ids;
    ids.reserve(total);
    for (size_t i = 0; i < slots.size(); ++i)
    {
        if (tables[i] == nullptr)
            continue;
        const uint32_t base = slots[i] * kParamIdSlotFactor;
        const auto& internal = tables[i]->GetInternalDescriptors();
        for (size_t k = 0; k < internal.size(); ++k)
            if (GetMask() == 0 || IsSelected(internal[k]))
                ids.push_back((base + uint32_t(k)) | kInternalParamBit);
        const auto& vst = tables[i]->GetVstDescriptors();
        for (size_t k = 0; k < vst.size(); ++k)
            if (GetMask() == 0 || IsSelected(vst[k]))
                ids.push_back(base + uint32_t(k));
    }
    return ids;
}

// Changes the preset as well as the controller: stored values are upgraded in place, then written
// slot by slot. A multi container loads on slot 0 whatever slot was asked for, and slot 0 covers
// those of slots 0 to 2 that hold an instrument. Without a controller it does nothing and still
// returns true.
bool PresetParamWrapper::LoadPresetOnSlot(PresetData& preset, uint32_t slot, int32_t set)
{
    if (mController == nullptr)
        return true;
    uint32_t target = IsMultiContainer(preset.mId.mInstrument) ? 0 : slot;
    std::vector<uint32_t> slots;
    bool convert = true;
    if (target > 0)
    {
        slots.push_back(target);
        if (preset.mChildren.size() >= target)
        {
            const PresetDataId& child = preset.mChildren[target - 1];
            // A child with no name or no bank has no saved preset behind it to upgrade, so
            // conversion is skipped; its parameters are still written below.
            convert = !child.mName.empty() && !child.mBank.empty();
        }
    }
    else
    {
        for (uint32_t s = 0; s < 3; ++s)
            if (mController->GetSlotInstrument(s, set) != 0)
                slots.push_back(s);
    }
    auto& tables = *VodizivUdo::InstrumentParamDescArray::GetInstance();
    if (convert)
    {
        for (uint32_t s : slots)
        {
            const InstrumentId instrument = mController->GetSlotInstrument(s, set);
            const ParameterDescriptors* descriptors = tables.GetDescriptorsOrNull(instrument);
            if (descriptors == nullptr || (s > 0 && instrument == 0))
                continue;
            const PresetDataId& part = s == 0 || preset.mChildren.size() < s ? preset.mId : preset.mChildren[s - 1];
            for (const ParamDescriptor* descriptor : descriptors->GetVersionedList())
                ConvertStoredValue(preset, *descriptor, PresetKeyPrefix(s) + descriptor->mName, part);
        }
        // The order matters: single values are converted first, then the slot as a whole, and the
        // versions are updated last, because ConvertStoredValue picks its old entry from the
        // version the preset was saved with.
        ConvertPresetForSlot(preset, target, set);
        if (mPresetManager != nullptr)
            mPresetManager->UpdateInstrumentVersions(*this, preset);
    }
    if (GetMask() == 0)
        return true;
    for (uint32_t s : slots)
    {
        const InstrumentId instrument = mController->GetSlotInstrument(s, set);
        // Slot 0's parameters are ensured before the first value is written to them.
        if (s == 0)
            mController->EnsureSlotParameters(0, instrument, set);
        const ParameterDescriptors& descriptors = tables.GetDescriptors(instrument);
        const std::string prefix = PresetKeyPrefix(s);
        const uint32_t base = s * kParamIdSlotFactor;
        // Builds the Lookup directly from the list position, with the same key form as Find, which
        // avoids a table search for each parameter.
        auto applyList = [&](const auto& list, uint32_t bit) {
            for (size_t k = 0; k < list.size(); ++k)
                if (IsSelected(list[k]))
                    ApplyValue(preset, (base + uint32_t(k)) | bit, Lookup{&list[k], s, prefix + list[k].mName}, set);
        };
        applyList(descriptors.GetInternalDescriptors(), kInternalParamBit);
        applyList(descriptors.GetVstDescriptors(), 0);
    }
    return true;
}

// The product's own instrument has a fixed version; others report their table's generated version,
// or an empty string if they have no table.
std::string PresetParamWrapper::GetInstrumentVersion(InstrumentId instrument)
{
    if (instrument == kOwnInstrumentId)
        return kOwnInstrumentVersion;
    const ParameterDescriptors* descriptors =
        VodizivUdo::InstrumentParamDescArray::GetInstance()->GetDescriptorsOrNull(instrument);
    return descriptors != nullptr ? descriptors->GetGeneratedVersion() : std::string();
}

} // namespace Corvane::JuceCorvaneLib
