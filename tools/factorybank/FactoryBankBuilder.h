#pragma once
// Builds the factory bank's preset files from its description: a JSON file that names each
// preset, its metadata, and the parameter values that differ from the init patch, written as
// the user reads them (item texts, or numbers in the parameter's unit). Values are converted to
// stored (normalised) values through the parameter descriptors of "Lumo V.xml".

#include "jucecorvanelib/src/Preset/PresetData.h"

#include <string>
#include <vector>

namespace Corvane::VodizivUdo
{
class ParameterDescriptors;
}

namespace Corvane::Lumo
{

// Preset records of the description; every preset holds every parameter saved in presets, at
// its default value unless the description sets it. Throws std::runtime_error naming the preset
// and the parameter when a name is unknown or a value cannot be reached.
std::vector<JuceCorvaneLib::PresetData> ReadFactoryBank(const std::string& inDescriptionPath,
                                                        const VodizivUdo::ParameterDescriptors& inDescriptors);

// Stored value of `inValue` (JSON text) for one parameter; exposed for the tests.
float ToStoredValue(const VodizivUdo::ParameterDescriptors& inDescriptors, const std::string& inName,
                    const std::string& inJsonValue);

// Loads the parameter descriptors of the parameter XML once per process (instrument 37).
const VodizivUdo::ParameterDescriptors& LoadLumoDescriptors(const std::string& inParamXmlPath);

// Writes the bank's files into inFolder (created when missing), one per preset, named after it.
// Returns the paths written.
std::vector<std::string> WriteFactoryBank(const std::vector<JuceCorvaneLib::PresetData>& inPresets,
                                          const std::string& inFolder);

} // namespace Corvane::Lumo
