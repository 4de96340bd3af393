/*
 * Finds what a slot needs from its new instrument's files: the ids of its VST3 MIDI controller
 * parameters and the folder of its settings. GetSlotMidiConfigPaths lists the candidate files,
 * LoadSlotMidiConfig turns the first that opens into a reader, and FillSlotMidiControllerIds uses
 * that reader for the names the instrument lacks. Without a reader the row is still filled from
 * the instrument's own parameter names.
 */
#include "vodizivudo/src/VST3/SlotInstrumentFiles.h"

#include "basictools/Log.h"
#include "basictools/PathUtils.h"
#include "basictools/UserFolders.h"
#include "jucecorvanelib/src/Midi/IMidiAssignmentManager.h"
#include "vodizivudo/src/Params/ParameterDescriptors.h"

#include <filesystem>
#include <fstream>

namespace Corvane::VodizivUdo
{

namespace
{
// MIDI controller numbers of an instrument's controller table: the 128 controllers, then the
// pitch bend and aftertouch rows.
constexpr int32_t kControllerNumbers = 130;
constexpr const char* kMidiConfigFile = "plugin.prefmidi.xml";

// The id and the flag are set together, so a global entry that is not found keeps kNoParamId.
void SetFound(MidiControllerIds& ioIds, uint32_t inId)
{
    ioIds.mId = inId;
    ioIds.mFound = true;
}

// The parameter of the new instrument that slot 0's controller of that name leads to.
std::optional<uint32_t> FindThroughController(std::string_view inName, const ParameterDescriptors& inInstrument,
                                              const ParameterDescriptors& inSlot0Instrument,
                                              const IMidiConfigReader& inConfig)
{
    // Two tables are joined by controller number: if the name is parameter 40 of slot 0's
    // instrument, controller 1 drives 40 there, and the configuration assigns controller 1 to 12,
    // the result is 12.
    const auto slot0Index = inSlot0Instrument.FindParamIndexByName(inName);
    if (!slot0Index)
        return std::nullopt;
    for (int32_t controller = 0; controller < kControllerNumbers; ++controller)
    {
        if (inSlot0Instrument.GetMidiControllerParam(controller, -1) != slot0Index)
            continue;
        const auto assigned = inConfig.GetAssignedParamIndex(controller);
        // The first controller that drives the parameter decides alone: when its assignment is
        // missing, -1 or beyond the host-visible parameters, the search ends without trying a
        // higher number.
        if (!assigned || *assigned < 0 || size_t(*assigned) >= inInstrument.GetVstParamCount())
            return std::nullopt;
        return uint32_t(*assigned);
    }
    return std::nullopt;
}
} // namespace

namespace
{
// A configuration manager of its own for one instrument's file.
class SlotMidiConfigReader : public IMidiConfigReader, private JuceCorvaneLib::BasicMidiAssignmentManager
{
public:
    // The manager is a private base, so callers reach it only through the interface, and this
    // override has to pass the call on.
    bool LoadMIDIConfigs(const std::string& inPath, bool inFactory) override
    {
        return BasicMidiAssignmentManager::LoadMIDIConfigs(inPath, inFactory);
    }
    // The file's default configuration when it names one, else its first.
    void SelectCurrentConfiguration() override
    {
        // A configuration is chosen by its name together with its factory flag, so both are taken
        // from the first one. A file without configurations leaves the selection as it was.
        if (GetCurrentMidiConfigName().empty() && !GetConfigs().empty())
            SetCurrentMidiConfigName({GetConfigs().front().GetName(), GetConfigs().front().factory});
    }
    // The number is the controller of the first channel.
    std::optional<int32_t> GetAssignedParamIndex(int32_t inController) const override
    {
        // The lookup needs a manager that is not const. The cast is valid because the factory
        // creates its readers as non-const objects. An entry with parameter -1 is returned as it
        // is, and FindThroughController rejects it.
        const JuceCorvaneLib::MidiCCAssignment* entry =
            const_cast<SlotMidiConfigReader&>(*this).GetCurrentMidiConfig(false).FindCC(inController, 0);
        if (entry == nullptr)
            return std::nullopt;
        return entry->paramId;
    }
};
} // namespace

std::function<std::unique_ptr<IMidiConfigReader>()> MakeSlotMidiConfigReaderFactory()
{
    return [] { return std::make_unique<SlotMidiConfigReader>(); };
}

std::function<std::unique_ptr<IMidiConfigReader>()>& GetMidiConfigReaderFactory()
{
    // Made on the first call and shared from then on. The caller gets a reference and may assign
    // another factory or an empty one; that assignment takes no lock, so it must not coincide with
    // a load on another thread.
    static std::function<std::unique_ptr<IMidiConfigReader>()> factory = MakeSlotMidiConfigReaderFactory();
    return factory;
}

std::vector<std::string> GetSlotMidiConfigPaths(const std::string& inDataRoot, const std::string& inName,
                                                const std::string& inContainerName)
{
    const std::string corvane = inDataRoot + "/Corvane/";
    // The user's copy must stay first, since LoadSlotMidiConfig tells user from factory files by
    // position alone.
    return {corvane + inName + "/tmp/" + kMidiConfigFile, corvane + inName + "/resources/" + kMidiConfigFile,
            corvane + inContainerName + "/resources/" + inName + "/resources/" + kMidiConfigFile};
}

std::unique_ptr<IMidiConfigReader> LoadSlotMidiConfig(const std::vector<std::string>& inPaths)
{
    for (size_t i = 0; i < inPaths.size(); ++i)
    {
        // The stream only tests that the file opens; it is a temporary and is closed again before
        // the reader opens the file.
        if (!std::ifstream(inPaths[i]).is_open())
            continue;
        const auto& factory = GetMidiConfigReaderFactory();
        // Tested only after a file was found, so an instrument that ships no configuration causes
        // no log entry.
        if (!factory)
        {
            CLOG("midi", 3, "[ChangeSlotInstrument] MIDI configurations not available: ", inPaths[i], " not read");
            return nullptr;
        }
        std::unique_ptr<IMidiConfigReader> reader = factory();
        // A file that opens but cannot be read ends the search; the later paths are not tried in
        // its place. Index 0 is loaded as the user's file, the others as factory files.
        if (reader == nullptr || !reader->LoadMIDIConfigs(inPaths[i], i != 0))
            return nullptr;
        // Must follow the load, because it chooses among the configurations just read.
        reader->SelectCurrentConfiguration();
        return reader;
    }
    return nullptr;
}

void FillSlotMidiControllerIds(uint32_t inSlot, const ParameterDescriptors& inInstrument,
                               const ParameterDescriptors* inSlot0Instrument, const IMidiConfigReader* inConfig,
                               MidiControllerRow& outRow)
{
    // Descriptor indices count within one instrument; the slot's base makes them ids of the
    // controller. Index 5 in slot 2 becomes 2 * kParamIdSlotFactor + 5.
    const uint32_t base = inSlot * kParamIdSlotFactor;
    for (uint32_t i = 0; i < kVst3MidiControllerCount; ++i)
    {
        const std::string name(GetVst3MidiControllerName(i));
        MidiControllerIds& ids = outRow[i];
        // The row may still hold the previous instrument's ids, so each entry is reset before the
        // searches. The channel ids would otherwise be 0, which reads as a real id.
        ids = MidiControllerIds{};
        ids.mChannelIds.fill(kNoParamId);
        if (const auto index = inInstrument.FindParamIndexByName(name))
            SetFound(ids, base + *index);
        else if (inSlot0Instrument != nullptr && inConfig != nullptr)
            if (const auto assigned = FindThroughController(name, inInstrument, *inSlot0Instrument, *inConfig))
                SetFound(ids, base + *assigned);
        // Channels are looked up by name only, whether or not the global entry was found. Names
        // count from 1 and the array from 0: "Channel1_VST3_PitchBend" fills entry 0.
        for (uint32_t channel = 0; channel < kMidiChannelCount; ++channel)
            if (const auto index =
                    inInstrument.FindParamIndexByName("Channel" + std::to_string(channel + 1) + "_" + name))
            {
                ids.mChannelIds[channel] = base + *index;
                ids.mChannelFound[channel] = true;
            }
    }
}

std::string GetSlotSettingsFolder(const std::string& inDataRoot, const std::string& inName,
                                  const std::string& inParamFilePath)
{
    // The overloads that take an error code are used, so a missing or unreadable folder counts as
    // not there and does not throw.
    std::error_code error;
    const std::string dataFolder = inDataRoot + "/Corvane/" + inName;
    if (std::filesystem::is_directory(dataFolder, error))
        return dataFolder + "/resources";
    const std::string folder = GetParentFolder(inParamFilePath);
    const std::string tmp = GetSettingsFolder(folder);
    // The test comes first because create_directories also returns false for a folder that already
    // exists. A failure is only logged, and the parameter file's folder is returned all the same.
    if (!std::filesystem::is_directory(tmp, error) && !std::filesystem::create_directories(tmp, error))
        CLOG("parameters", 4, "[ChangeSlotInstrument] cannot create the settings folder ", tmp, ": ",
             error.message());
    return folder;
}

} // namespace Corvane::VodizivUdo
