#pragma once
// Presets played on the engine alone: a preset file's values reach the engine by parameter
// name, as the plug-in sends them, inside the "PresetLoading" bracket. Shared by the reference
// renders and the benchmark.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::Test {

class EngineHost;

using NamedValues = std::map<std::string, float>;

// Folder of the factory bank in the source tree, and the init preset.
std::string FactoryBankFolder();
std::string InitPresetPath();
// File names of the factory bank, sorted.
std::vector<std::string> FactoryPresetNames();

// The stored values of a preset file; false with a reason when it cannot be read.
bool ReadPresetValues(const std::string& path, NamedValues& values, std::string* error);

// Engine indices of the named values, in the engine's index order; names the engine does not
// publish (the plug-in's own parameters) are left out and counted in unknown.
std::vector<std::pair<uint32_t, float>> EngineValues(EngineHost& host, const NamedValues& values,
                                                     size_t* unknown = nullptr);
// The same from the engine's names as EngineHost::ParameterNames lists them, for a caller that
// reads them once for many renders.
using EngineNames = std::vector<std::pair<std::string, uint32_t>>;
std::vector<std::pair<uint32_t, float>> EngineValues(const EngineNames& names, const NamedValues& values,
                                                     size_t* unknown = nullptr);

// The engine's published name of index.
std::string EngineParameterName(EngineHost& host, uint32_t index);

} // namespace Corvane::Test
