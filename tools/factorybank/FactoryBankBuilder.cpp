/*
 * Turns a JSON bank description into preset records and writes each one to a file.
 * LoadLumoDescriptors comes first, since the reading step resolves names and values through the
 * descriptors it returns. ReadFactoryBank gives each preset a full copy of the default values,
 * replaces those the description sets by way of StoredValue, then lets FollowFilterSettings align
 * the dependent filter values. WriteFactoryBank takes the finished records and needs no
 * descriptors. Failures travel as exceptions, and ReadFactoryBank puts the preset's name in front
 * of those from the category and value checks.
 */
#include "tools/factorybank/FactoryBankBuilder.h"

#include "jucecorvanelib/src/Preset/PresetCategories.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "vodizivudo/src/Params/ContentLoader.h"
#include "vodizivudo/src/Params/InstrumentParamDescArray.h"
#include "vodizivudo/src/Params/ItemList.h"
#include "vodizivudo/src/Params/ParamDescriptor.h"
#include "vodizivudo/src/Params/ParameterDescriptors.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

namespace Corvane::Lumo
{

namespace
{
using VodizivUdo::ParamDescriptor;
using VodizivUdo::ParameterDescriptors;

// The same number selects the loader's instrument, the descriptor lookup and the instrument
// written into each preset id, so the three must stay equal.
constexpr int32_t kLumoInstrument = 37;

const ParamDescriptor& Find(const ParameterDescriptors& inDescriptors, const std::string& inName)
{
    const auto index = inDescriptors.FindParamIndexByName(inName);
    // Tests whether there is an index, not its value, so a parameter at index 0 is found as well.
    if (!index)
        throw std::runtime_error("unknown parameter \"" + inName + "\"");
    return inDescriptors.GetDescriptor(*index);
}

// Spreads the item positions evenly over 0..1: with five items, the one at position 3 is stored as
// 3 / 4 = 0.75. The text must match exactly, case included, and the first match wins. A list of
// one item gives 0, which avoids dividing by zero. ItemText is the inverse.
float ItemValue(const ParamDescriptor& inDescriptor, const std::string& inText)
{
    const auto& texts = inDescriptor.mItemList->mTexts;
    for (size_t i = 0; i < texts.size(); ++i)
        if (texts[i] == inText)
            return texts.size() > 1 ? float(i) / float(texts.size() - 1) : 0.0f;
    throw std::runtime_error("\"" + inDescriptor.mName + "\" has no item \"" + inText + "\"");
}

// The display curve of a continuous parameter is monotonic: bisect it for the wanted number.
float ContinuousValue(const ParamDescriptor& inDescriptor, double inTarget)
{
    double low = 0.0;
    double high = 1.0;
    const double atLow = inDescriptor.GetDisplayValue(0.0f);
    const double atHigh = inDescriptor.GetDisplayValue(1.0f);
    // A falling curve turns the comparison in the loop round, so both directions share one
    // bisection.
    const bool rising = atHigh >= atLow;
    // The small slack lets a target written as one of the end values pass despite rounding in the
    // display curve.
    if (inTarget < std::min(atLow, atHigh) - 1e-6 || inTarget > std::max(atLow, atHigh) + 1e-6)
        throw std::runtime_error("\"" + inDescriptor.mName + "\": " + std::to_string(inTarget) + " outside " +
                                 std::to_string(atLow) + " .. " + std::to_string(atHigh));
    // Each pass halves the interval. On a rising linear display of 0 .. 100 with target 25, the
    // middle 0.5 shows 50, so high becomes 0.5; then 0.25 shows 25, which is not below the target,
    // so high becomes 0.25 and low closes in on it from beneath.
    for (int i = 0; i < 60; ++i)
    {
        const double middle = 0.5 * (low + high);
        const double shown = inDescriptor.GetDisplayValue(float(middle));
        if ((shown < inTarget) == rising)
            low = middle;
        else
            high = middle;
    }
    const float result = float(0.5 * (low + high));
    const double reached = inDescriptor.GetDisplayValue(result);
    // Bisection always ends somewhere, even where the display jumps over the target, so the result
    // is shown once more and compared. The tolerance is a thousandth of the display range, but at
    // least 0.001: a range of 100 allows 0.1, a range of 0.5 still allows 0.001.
    const double tolerance = 1e-3 * std::max(1.0, std::fabs(atHigh - atLow));
    if (std::fabs(reached - inTarget) > tolerance)
        throw std::runtime_error("\"" + inDescriptor.mName + "\": cannot reach " + std::to_string(inTarget));
    return result;
}

// Writes whole numbers without decimals so that they can match item texts: JSON 12 or 12.0 both
// become "12".
std::string NumberText(double inValue)
{
    if (inValue == std::floor(inValue))
        return std::to_string(static_cast<long long>(inValue));
    return std::to_string(inValue);
}

// The JSON type decides the conversion: an object bypasses the display units, a text names an
// item, and a number is either an item's text or a displayed value to search for.
float StoredValue(const ParamDescriptor& inDescriptor, const nlohmann::json& inValue)
{
    if (inValue.is_object())
    {
        const double normalized = inValue.at("normalized").get<double>();
        // Written as a negated range test so that a NaN, which fails both comparisons, is refused
        // too.
        if (!(normalized >= 0.0 && normalized <= 1.0))
            throw std::runtime_error("\"" + inDescriptor.mName + "\": normalized value outside 0..1");
        return float(normalized);
    }
    // An empty item list counts as none, so such a parameter is treated as continuous.
    const bool hasItems = inDescriptor.mItemList != nullptr && !inDescriptor.mItemList->mTexts.empty();
    if (inValue.is_string())
    {
        if (!hasItems)
            throw std::runtime_error("\"" + inDescriptor.mName + "\" takes a number, not a text");
        return ItemValue(inDescriptor, inValue.get<std::string>());
    }
    // With items, true and false stand for the items "On" and "Off" and fail if the list lacks
    // them; without items they become the ends of the range.
    if (inValue.is_boolean())
        return hasItems ? ItemValue(inDescriptor, inValue.get<bool>() ? "On" : "Off") : (inValue.get<bool>() ? 1.0f : 0.0f);
    if (!inValue.is_number())
        throw std::runtime_error("\"" + inDescriptor.mName + "\": value must be a text, a number or {\"normalized\": x}");
    if (hasItems)
        return ItemValue(inDescriptor, NumberText(inValue.get<double>()));
    return ContinuousValue(inDescriptor, inValue.get<double>());
}

// The browser offers only the instrument types, subtypes and characteristics of the catalogue.
void CheckCategories(const JuceCorvaneLib::PresetDataId& inId)
{
    auto contains = [](const std::vector<std::string>& inList, const std::string& inText) {
        return std::find(inList.begin(), inList.end(), inText) != inList.end();
    };
    const auto& types = JuceCorvaneLib::GetAllowedTypeMap(false);
    const auto type = types.find(inId.mType);
    if (type == types.end())
        throw std::runtime_error("unknown type \"" + inId.mType + "\"");
    // An omitted subtype is checked as well, using the default that ReadFactoryBank fills in.
    if (!contains(type->second, inId.mSubtype))
        throw std::runtime_error("type \"" + inId.mType + "\" has no subtype \"" + inId.mSubtype + "\"");
    const auto& kinds = JuceCorvaneLib::GetAllowedCharacteristicMap(false);
    for (const auto& [kind, names] : inId.mCharacteristics)
    {
        const auto allowed = kinds.find(kind);
        if (allowed == kinds.end())
            throw std::runtime_error("unknown characteristic kind \"" + kind + "\"");
        for (const auto& name : names)
            if (!contains(allowed->second, name))
                throw std::runtime_error("\"" + kind + "\" has no \"" + name + "\"");
    }
}

// Recovers the item from a stored value: with five items, 0.75 * 4 gives position 3. Rounding is
// needed because fractions such as 1/3 are not exact in a float. The descriptor must have a
// non-empty item list and the value must lie in 0..1. The reference points into that list.
const std::string& ItemText(const ParamDescriptor& inDescriptor, float inStored)
{
    const auto& texts = inDescriptor.mItemList->mTexts;
    return texts[size_t(std::lround(inStored * float(texts.size() - 1)))];
}

// A filter slot forwards its own settings (family and slope, cutoff, resonance, comb frequency)
// to the filter inside it, whose settings are parameters of their own that the engine hears when
// their values change. A file holds the inner ones as the slot sets them: at their defaults, a
// second load of the file (the slot's own settings unchanged, so not forwarded again) would set the
// inner filter back to a low-pass at 20 Hz.
void FollowFilterSettings(const ParameterDescriptors& inDescriptors, std::map<std::string, float>& ioValues)
{
    for (int slot = 1; slot <= 4; ++slot)
    {
        const std::string fx = "FX" + std::to_string(slot) + "_";
        // Slots holding another module keep their inner filter values untouched.
        if (ItemText(Find(inDescriptors, fx + "ModuleType"), ioValues.at(fx + "ModuleType")) != "Filter")
            continue;
        const std::string own = fx + "MultiModeFilter_", inner = own + "MultiModeFilter_";
        // Both sides map their values alike: the normalised value carries over.
        for (const char* setting : {"Freq", "Q", "CombFreq"})
            ioValues[inner + setting] = ioValues.at(own + setting);
        const std::string family = ItemText(Find(inDescriptors, own + "Mode"), ioValues.at(own + "Mode"));
        const std::string slope = ItemText(Find(inDescriptors, own + "Slope"), ioValues.at(own + "Slope"));
        // The inner mode list joins family and slope in one text, so a slope of "24" is looked up
        // as the family followed by " 24 dB". Comb families carry no slope there and are looked up
        // by family alone.
        const bool comb = family.rfind("Comb", 0) == 0;
        ioValues[inner + "Mode"] = ItemValue(Find(inDescriptors, inner + "Mode"), comb ? family : family + " " + slope + " dB");
    }
}

std::vector<std::string> Texts(const nlohmann::json& inList)
{
    std::vector<std::string> texts;
    for (const auto& text : inList)
        texts.push_back(text.get<std::string>());
    return texts;
}

} // namespace

// The value is parsed as JSON, so an item text needs its own quotes: "On" with quotes is a text, a
// bare On is a parse error.
float ToStoredValue(const ParameterDescriptors& inDescriptors, const std::string& inName, const std::string& inJsonValue)
{
    return StoredValue(Find(inDescriptors, inName), nlohmann::json::parse(inJsonValue));
}

const ParameterDescriptors& LoadLumoDescriptors(const std::string& inParamXmlPath)
{
    // Built on the first call and kept until the process ends. The loader itself is not returned;
    // the descriptors are fetched below from the shared array under the same instrument number.
    static VodizivUdo::ContentLoader loader(kLumoInstrument, true, {});
    if (loader.LoadOnce(inParamXmlPath, "FactoryBank") != 1)
        throw std::runtime_error("cannot read the parameter descriptors of " + inParamXmlPath);
    auto* descriptors = VodizivUdo::InstrumentParamDescArray::GetInstance()->GetDescriptorsOrNull(kLumoInstrument);
    if (descriptors == nullptr)
        throw std::runtime_error("no parameter descriptors after reading " + inParamXmlPath);
    return *descriptors;
}

std::vector<JuceCorvaneLib::PresetData> ReadFactoryBank(const std::string& inDescriptionPath,
                                                        const ParameterDescriptors& inDescriptors)
{
    std::ifstream in(inDescriptionPath);
    if (!in)
        throw std::runtime_error("cannot open " + inDescriptionPath);
    const nlohmann::json bank = nlohmann::json::parse(in);

    // Serves two purposes: it is the starting value set of every preset, and its keys are the
    // names a description may set.
    std::map<std::string, float> defaults;
    for (const ParamDescriptor& descriptor : inDescriptors.GetVstDescriptors())
        if (descriptor.HasFlag(VodizivUdo::kFlagSavedInPreset) && descriptor.mDefaultValue.IsFloat())
            defaults[descriptor.mName] = VodizivUdo::ParamValue::GetFloat(&descriptor.mDefaultValue);

    std::vector<JuceCorvaneLib::PresetData> presets;
    for (const auto& entry : bank.at("presets"))
    {
        JuceCorvaneLib::PresetData preset;
        JuceCorvaneLib::PresetDataId& id = preset.mId;
        id.mName = entry.at("name").get<std::string>();
        id.mBank = bank.at("bank").get<std::string>();
        id.mInstrument = kLumoInstrument;
        id.mIsFactory = true;
        id.mSoundDesigner = bank.at("soundDesigner").get<std::string>();
        id.mType = entry.at("type").get<std::string>();
        id.mTypeText = id.mType;
        id.mSubtype = entry.value("subtype", std::string());
        id.mComment = entry.at("description").get<std::string>();
        for (const auto& [kind, names] : entry.at("characteristics").items())
            id.mCharacteristics[kind] = Texts(names);
        // Rethrown with the preset's name, because CheckCategories only knows the offending text.
        try
        {
            CheckCategories(id);
        }
        catch (const std::exception& e)
        {
            throw std::runtime_error("preset \"" + id.mName + "\": " + e.what());
        }
        id.SyncMetadataFromMembers();

        // Copies the whole set, so one preset's changes never reach the next.
        preset.mValues = defaults;
        for (const auto& [name, value] : entry.at("values").items())
        {
            try
            {
                const ParamDescriptor& descriptor = Find(inDescriptors, name);
                // A name can have a descriptor and still be refused here, when it lacks the saved
                // flag or a float default.
                if (defaults.count(name) == 0)
                    throw std::runtime_error("\"" + name + "\" is not saved in presets");
                preset.mValues[name] = StoredValue(descriptor, value);
            }
            catch (const std::exception& e)
            {
                throw std::runtime_error("preset \"" + id.mName + "\": " + e.what());
            }
        }
        // Has to follow the loop above, since it copies the slot's final settings. For a slot
        // holding a filter it also replaces inner values the description set itself.
        FollowFilterSettings(inDescriptors, preset.mValues);
        // The name id refers into preset, so nothing may read it after this move.
        presets.push_back(std::move(preset));
    }
    return presets;
}

// Stops at the first failure by throwing; files written before it stay in the folder.
std::vector<std::string> WriteFactoryBank(const std::vector<JuceCorvaneLib::PresetData>& inPresets,
                                          const std::string& inFolder)
{
    std::filesystem::create_directories(inFolder);
    std::vector<std::string> written;
    for (const auto& preset : inPresets)
    {
        const std::string& name = preset.mId.mName;
        // The name is appended to the folder as it stands: "A/B" would point into a subfolder, and
        // "." or ".." at a directory.
        if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
            throw std::runtime_error("preset name \"" + name + "\" cannot be a file name");
        const std::string path = inFolder + "/" + name;
        if (!JuceCorvaneLib::WritePresetFile(path, preset))
            throw std::runtime_error("cannot write " + path);
        written.push_back(path);
    }
    return written;
}

} // namespace Corvane::Lumo
