#pragma once
// What a part (slot 1 or 2) reads from its instrument's files when it receives an instrument:
// the VST3 MIDI controller parameter ids of its row (found among the new instrument's
// parameters, or through slot 0's controller table and the MIDI configuration the instrument
// ships), and where its settings file lies.
// Threads: the thread that changes the slot's instrument (message thread, or the preset
// loader's worker for the standby copy).

#include "vodizivudo/src/VST3/ReservedParams.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::VodizivUdo
{

class ParameterDescriptors;

// A temporary reader of an instrument's MIDI configuration file, made by the MIDI assignment
// library.
class IMidiConfigReader
{
public:
    virtual ~IMidiConfigReader() = default;
    // Reads the configurations of the file; inFactory marks a configuration shipped with the
    // installation. False when the file cannot be read.
    virtual bool LoadMIDIConfigs(const std::string& inPath, bool inFactory) = 0;
    // The file's current configuration becomes the one the lookups below read.
    virtual void SelectCurrentConfiguration() = 0;
    // The parameter index that the controller number is assigned to (-1: none), nothing when
    // the number has no assignment.
    virtual std::optional<int32_t> GetAssignedParamIndex(int32_t inController) const = 0;
};

// The reader of instrument configuration files; a reader of the MIDI assignment library unless
// replaced. Empty: the configurations are not available.
std::function<std::unique_ptr<IMidiConfigReader>()>& GetMidiConfigReaderFactory();
// The MIDI assignment library's reader.
std::function<std::unique_ptr<IMidiConfigReader>()> MakeSlotMidiConfigReaderFactory();

// The MIDI configuration files of an instrument, in the order they are tried: its user copy,
// its own resources, then its resources inside the multi-instrument container's data.
std::vector<std::string> GetSlotMidiConfigPaths(const std::string& inDataRoot, const std::string& inName,
                                                const std::string& inContainerName);

// A reader of the first of the files that opens (the first file is the user's, the others are
// factory files); null when none opens, when the reader is not available, or when it cannot
// read the file.
std::unique_ptr<IMidiConfigReader> LoadSlotMidiConfig(const std::vector<std::string>& inPaths);

using MidiControllerRow = std::array<MidiControllerIds, kVst3MidiControllerCount>;

// Fills a part's row. A name the new instrument has gives its own parameter. Otherwise a global
// entry follows the controller that drives the parameter of that name in slot 0's instrument:
// the first such controller number (ascending) whose assignment in the configuration names a
// host-visible parameter of the new instrument. Channel entries the instrument lacks stay not
// found.
void FillSlotMidiControllerIds(uint32_t inSlot, const ParameterDescriptors& inInstrument,
                               const ParameterDescriptors* inSlot0Instrument, const IMidiConfigReader* inConfig,
                               MidiControllerRow& outRow);

// The folder whose parent holds the part's "tmp/plugin.pref.xml": the instrument's data folder
// (inDataRoot/Corvane/<name>) when it exists, else the parameter file's folder, whose sibling
// "tmp" folder is created when missing.
std::string GetSlotSettingsFolder(const std::string& inDataRoot, const std::string& inName,
                                  const std::string& inParamFilePath);

} // namespace Corvane::VodizivUdo
