/*
 * Finds preset files in the source tree, reads their named values and turns them into the index
 * and value pairs that EngineHost::LoadPreset takes. ReadPresetValues fills a map that a caller
 * may change by name before EngineValues matches it with the engine's published names.
 */
#include "tests/engine_core/EnginePresets.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <utility>

#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "processorsdk/ProcessorTypes.h"
#include "tests/engine_core/EngineHost.h"

namespace Corvane::Test {

std::string FactoryBankFolder()
{
    return std::string(LUMO_SOURCE_DIR) + "/data/preset/Lumo V/Factory/Lumo V Factory";
}

std::string InitPresetPath() { return std::string(LUMO_SOURCE_DIR) + "/data/preset/Lumo V/Default/Init"; }

std::vector<std::string> FactoryPresetNames()
{
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list and no exception.
    for (const auto& entry : std::filesystem::directory_iterator(FactoryBankFolder(), ec))
        if (entry.is_regular_file())
            names.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorting keeps the cases in the same order on each machine.
    std::sort(names.begin(), names.end());
    return names;
}

bool ReadPresetValues(const std::string& path, NamedValues& values, std::string* error)
{
    JuceCorvaneLib::PresetData preset;
    if (!JuceCorvaneLib::ReadPresetFile(path, preset, 0))
    {
        if (error != nullptr)
            *error = "cannot read preset " + path;
        return false;
    }
    // Replaces the caller's map and does not merge into it; a failed read leaves it untouched.
    values = std::move(preset.mValues);
    return true;
}

std::vector<std::pair<uint32_t, float>> EngineValues(EngineHost& host, const NamedValues& values, size_t* unknown)
{
    // Reads the whole name table on each call.
    return EngineValues(host.ParameterNames(), values, unknown);
}

std::vector<std::pair<uint32_t, float>> EngineValues(const EngineNames& names, const NamedValues& values, size_t* unknown)
{
    std::vector<std::pair<uint32_t, float>> out;
    // Starts at all values and drops by one per match: 40 values with 38 published leave 2
    // unknown. This needs the engine's names to be unique.
    size_t missing = values.size();
    for (const auto& [name, index] : names)
    {
        const auto it = values.find(name);
        if (it == values.end())
            continue;
        out.emplace_back(index, it->second);
        --missing;
    }
    if (unknown != nullptr)
        *unknown = missing;
    return out;
}

std::string EngineParameterName(EngineHost& host, uint32_t index)
{
    Processor::ParameterInfo info{};
    // An index without info gives an empty name.
    if (!host.Processor()->GetParameterInfo(index, &info))
        return {};
    return std::string(info.mName, strnlen(info.mName, sizeof(info.mName)));
}

} // namespace Corvane::Test
