// Texts of preset parameters for browsers and screens that show a preset without loading it:
// the display name, and the text of a stored value as the version that saved it understood it.

#include "jucecorvanelib/src/PresetManager/PresetManager.h"

#include "jucecorvanelib/src/PresetManager/PresetParamWrapper.h"
#include "vodizivudo/src/Params/InstrumentParamDescArray.h"
#include "vodizivudo/src/Params/ItemList.h"
#include "vodizivudo/src/Params/ParameterDescriptors.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace Corvane::JuceCorvaneLib
{

namespace
{

// Null means no controller, no table for the instrument or no parameter of that name. The callers
// treat the three alike and fall back to the raw name.
const VodizivUdo::ParamDescriptor* FindByName(const IPresetManagerController* controller, InstrumentId instrument,
                                              const std::string& name)
{
    if (controller == nullptr)
        return nullptr;
    const auto* descriptors = VodizivUdo::InstrumentParamDescArray::GetInstance()->GetDescriptorsOrNull(instrument);
    if (descriptors == nullptr)
        return nullptr;
    const auto index = descriptors->FindParamIndexByName(name);
    return index ? &descriptors->GetDescriptor(*index) : nullptr;
}

// Cuts the range 0 to 1 into n equal steps: with 4 items, 0.5 gives index 2, and 1.0 gives 4,
// which the clamp brings back to 3. The list must not be empty, or the clamp's upper bound would
// be -1; callers check that first.
std::string ItemAt(const std::vector<std::string>& items, float value)
{
    const int32_t n = int32_t(items.size());
    const int32_t index = std::clamp(int32_t(float(n) * value), 0, n - 1);
    return items[size_t(index)];
}

} // namespace

std::pair<std::string, std::string> PresetManager::GetParamDisplayTexts(InstrumentId instrument,
                                                                        const std::string& name, float value)
{
    // An empty version skips the versioned lists, so an item value is read against the current
    // list.
    return GetParamDisplayText(instrument, name, value, std::string());
}

std::pair<std::string, std::string> PresetManager::GetParamDisplayText(InstrumentId instrument, const std::string& name,
                                                                       float value, const std::string& version)
{
    const VodizivUdo::ParamDescriptor* descriptor = FindByName(mController, instrument, name);
    if (descriptor == nullptr)
    {
        char text[64];
        // The longest finite float prints as 39 digits, a point and 6 decimals, which fits the 64
        // bytes even with a sign.
        std::snprintf(text, sizeof(text), "%.6f", double(value));
        return {name, text};
    }
    if (descriptor->mHasItems)
    {
        const auto& versions = descriptor->mVersionedItems;
        const PresetVersion asked = PresetVersion::Parse(version);
        // The versioned lists serve only versions up to the last entry's. With entries 1.0.0 and
        // 2.0.0, "1.5" is read through the 1.0.0 list, while "2.1" falls through to the current
        // list below.
        if (!version.empty() && !versions.empty() && asked <= PresetVersion{versions.back().mMajor, versions.back().mMinor,
                                                        versions.back().mBugfix})
        {
            // Starting at the front means a version older than the first entry still gets the
            // first list. The loop keeps the last entry that is not newer, so the entries must be
            // in ascending order.
            const VodizivUdo::ParamVersionEntry* entry = &versions.front();
            for (const auto& candidate : versions)
                if (PresetVersion{candidate.mMajor, candidate.mMinor, candidate.mBugfix} <= asked)
                    entry = &candidate;
            if (entry->mItemList != nullptr && !entry->mItemList->mTexts.empty())
                return {descriptor->mDisplayName, ItemAt(entry->mItemList->mTexts, value)};
        }
        // Without item texts the value text is empty, but the display name is still returned.
        if (descriptor->mItemList == nullptr || descriptor->mItemList->mTexts.empty())
            return {descriptor->mDisplayName, std::string()};
        return {descriptor->mDisplayName, ItemAt(descriptor->mItemList->mTexts, value)};
    }
    std::ostringstream text;
    text << descriptor->mMapping.ToPlain(value);
    return {descriptor->mDisplayName, text.str()};
}

std::string PresetManager::GetParamDisplayNameByName(InstrumentId instrument, const std::string& name)
{
    const VodizivUdo::ParamDescriptor* descriptor = FindByName(mController, instrument, name);
    return descriptor != nullptr ? descriptor->mDisplayName : name;
}

// Looks up by display name and returns the descriptor's mName, the reverse of
// GetParamDisplayNameByName. It searches the instrument on slot 0 only, and an empty string means
// no match.
std::string PresetManager::GetDisplayName(const std::string& displayName)
{
    if (mController == nullptr)
        return std::string();
    const InstrumentId instrument = mController->GetSlotInstrument(0, UsesLoadTimeSet() ? 1 : 0);
    const auto* descriptors = VodizivUdo::InstrumentParamDescArray::GetInstance()->GetDescriptorsOrNull(instrument);
    if (descriptors == nullptr)
        return std::string();
    // The first match wins, so a display name found in both lists resolves to the VST parameter.
    for (const auto* list : {&descriptors->GetVstDescriptors(), &descriptors->GetInternalDescriptors()})
        for (const auto& descriptor : *list)
            if (descriptor.mDisplayName == displayName)
                return descriptor.mName;
    return std::string();
}

} // namespace Corvane::JuceCorvaneLib
