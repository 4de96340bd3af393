// SysEx patch dumps become preset records of this product: one per patch, numbered when the
// dump holds several, in the bank named after the given bank with "_Sysex".

#include "jucecorvanelib/src/PresetManager/PresetManager.h"

#include "jucecorvanelib/src/Preset/PresetNameRules.h"
#include "jucecorvanelib/src/PresetManager/ISysexConvertor.h"

#include <boost/filesystem/path.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace Corvane::JuceCorvaneLib
{

namespace
{

std::string CleanPatchName(const std::string& name)
{
    static const std::string kForbidden = "\\/:*?\"<>|";
    std::string cleaned;
    for (char c : name)
        if (kForbidden.find(c) == std::string::npos)
            cleaned += c;
    auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    const auto first = std::find_if_not(cleaned.begin(), cleaned.end(), isSpace);
    const auto last = std::find_if_not(cleaned.rbegin(), cleaned.rend(), isSpace).base();
    return first < last ? std::string(first, last) : std::string();
}


} // namespace

bool PresetManager::CanImportSysex(const std::string& path)
{
    return mController != nullptr && mController->GetSysexConvertor(path) != nullptr;
}

ISysexConvertor* PresetManager::GetSysexConvertor()
{
    return mController != nullptr ? mController->GetSysexConvertor({}) : nullptr;
}

void PresetManager::ConvertSysexToPresets(const std::string& path, const std::string& bank)
{
    std::vector<PresetData> records;
    ImportSysexFile(path, records, bank);
}

IPresetManager::AddedPresets PresetManager::ImportSysexFile(const std::string& path, std::vector<PresetData>& records,
                                                            const std::string& bank)
{
    ISysexConvertor* convertor = mController != nullptr ? mController->GetSysexConvertor(path) : nullptr;
    if (convertor == nullptr)
        return {};
    convertor->Load(path);
    const int32_t count = convertor->GetPatchCount();
    if (count <= 0)
        return {};
    for (int32_t i = 0; i < count; ++i)
    {
        const auto index = uint32_t(i);
        std::string prefix = (i < 9 ? "0" : "") + std::to_string(i + 1) + " ";
        std::string name = CleanPatchName(convertor->GetPatchName(index));
        const std::string fileName = std::filesystem::path(path).stem().string();
        if (name.empty())
            name = fileName;
        if (count == 1)
            prefix.clear();
        // The preset's name becomes its file's name, under the rule of every name: a patch named
        // as no preset may be (".." names a folder, "CON" a device, "Pad." ends with a dot) takes
        // the file's name; without one the rule takes, it is nameless and the import refuses it.
        std::string presetName = prefix + name;
        if (CheckFileNameValidity(presetName, kNoNameLengthLimit) != 0)
            presetName = CheckFileNameValidity(prefix + fileName, kNoNameLengthLimit) == 0 ? prefix + fileName : std::string();
        PresetData& record = records.emplace_back();
        record.mId.mName = presetName;
        record.mId.mBank = bank + "_Sysex";
        record.mId.mType = "Keys";
        record.mId.mSoundDesigner = "SysEx";
        record.mId.mMode = eMode_Single;
        record.mId.mInstrument = int32_t(kOwnInstrumentId);
        for (const auto& [key, value] : convertor->Convert(index))
            record.mValues[key] = value;
        for (const auto& [key, text] : convertor->GetDefaultStringParams(index))
            record.mDataValues[key] = text;
    }
    return AddPresetsToDataBase(records, false);
}

} // namespace Corvane::JuceCorvaneLib
