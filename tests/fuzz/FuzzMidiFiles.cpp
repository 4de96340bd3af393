// The MIDI configuration files as the plug-in reads them from its folders (the factory, user and
// controller files, with their includes) and the controller description files.

#include "FuzzSupport.h"
#include "FuzzTargets.h"

#include "jucecorvanelib/src/Midi/IMidiAssignmentManager.h"
#include "vodizivudo/src/Midi/ControllerDescriptionNames.h"
#if LUMO_FUZZ_MIDI_OUTPUT
#include "vodizivudo/src/Midi/ActionSenders.h"
#include "vodizivudo/src/Midi/ControllerDescriptionReader.h"
#endif

#include <filesystem>
#include <fstream>

namespace Corvane::Fuzz
{

namespace
{
// The input as a file of the configuration folder, beside one it may include.
std::string WriteConfigurationFolder(const uint8_t* inData, size_t inSize, const std::string& inName)
{
    const std::string folder = ScratchFolder() + "/controllers";
    std::filesystem::create_directories(folder);
    // Written anew for each input, and closed at the end of the statement, so the file is complete
    // before a reader follows an include to it.
    std::ofstream(folder + "/extra.xml") << "<rootnode><midiconfig name=\"Extra\" factory=\"0\">"
                                            "<assignment controller=\"7\" paramid=\"3\" channel=\"0\"/></midiconfig>"
                                            "<controller name=\"Pads\"/></rootnode>";
    const std::string path = folder + "/" + inName;
    // Truncating matters because the path is reused: a short input must not keep the tail of a
    // longer one before it.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(inData), std::streamsize(inSize));
    return path;
}

// Overrides nothing, so the calls below run the base class's own behaviour.
class Manager : public JuceCorvaneLib::BasicMidiAssignmentManager
{
};

#if LUMO_FUZZ_MIDI_OUTPUT
// A port that takes every message.
class SinkPort : public VodizivUdo::IMidiOutputPort
{
public:
    // Locking, unlocking and sending report success and drop the bytes, so no MIDI device is
    // needed.
    bool LockPort() override { return true; }
    bool UnlockPort() override { return true; }
    bool SendMessageNow(const uint8_t*, size_t) override { return true; }
};

// The MIDI output's reading of the descriptions (every parameter name known, some discrete), then
// each action read sent with a few values.
void ReadAndSendDescriptions(const std::string& inPath)
{
    VodizivUdo::ControllerFileReading reading;
    reading.mMainPath = inPath;
    // The id is the name's length modulo 7: "Cutoff" has six letters and gives 6, a seven-letter
    // name gives 0. Names of equal length therefore share an id.
    reading.mResolver = [](const std::string& inName) { return uint32_t(inName.size() % 7); };
    // Ids 0 and 4 give a count of 0, while 5 gives 1, 6 gives 2 and 3 gives 3, so the actions meet
    // differing counts.
    reading.mDiscreteCount = [](uint32_t inId) { return int32_t(inId % 4); };
    xml_tools::DocumentPtr document = std::make_unique<xml_tools::Document>();
    std::string buffer;
    // The root is a raw pointer; the document and buffer passed with it live to the end of the
    // function, past its last use.
    const xml_tools::Node* root = xml_tools::LoadRootNode(inPath, document, buffer, false);
    std::vector<VodizivUdo::ControllerDescription> descriptions;
    VodizivUdo::StandalonePortConfig standalone;
    std::string defaultName;
    // Caught here and not left to the caller, so that whatever descriptions already holds when the
    // reading throws is still sent below.
    try
    {
        VodizivUdo::ReadControllerDescriptions(root, reading, descriptions, standalone, defaultName);
    }
    catch (const std::exception&)
    {
    }
    SinkPort port;
    for (const VodizivUdo::ControllerDescription& description : descriptions)
    {
        const VodizivUdo::SenderContext context{description.patchIdSetValues, description.patchIdGlobal};
        // The pointers refer into the description, which must stay unchanged while they are used.
        // Parameter actions come first, initial actions after them.
        std::vector<const VodizivUdo::ControllerAction*> actions;
        for (const auto& entry : description.paramActions)
            actions.push_back(&entry.second);
        for (const VodizivUdo::ControllerAction& action : description.initActions)
            actions.push_back(&action);
        // An action whose kind and version have no sender is skipped.
        for (const VodizivUdo::ControllerAction* action : actions)
            if (const VodizivUdo::ActionSender sender = VodizivUdo::FindActionSender(action->kind, action->version))
                for (const float value : {0.0f, 0.5f, 1.0f})
                    try
                    {
                        sender(port, *action, VodizivUdo::ParamValue(value), context);
                    }
                    catch (const std::exception&)
                    {
                    }
    }
}
#endif
} // namespace

// Splits the input into a selector byte and the file's content, loads the file in one of four
// ways, then imports it and exports the current configuration as XML. A first byte of 6 gives 6 %
// 4 = 2, the fallback reading with its last argument false.
int MidiConfiguration(const uint8_t* inData, size_t inSize)
{
    // An empty input has no selector byte, and inSize - 1 would wrap round to a huge length.
    if (inSize == 0)
        return 0;
    const std::string path = WriteConfigurationFolder(inData + 1, inSize - 1, "controllers.prefmidi.xml");
    const JuceCorvaneLib::MidiParamNameResolver resolver = [](const std::string& inName) {
        return inName == "Cutoff" ? 40 : -1;
    };
    // The first byte: which of the plug-in's readings takes the file.
    Manager manager;
    // One try covers all the steps: if the load throws, the import and the export are skipped.
    try
    {
        switch (inData[0] % 4)
        {
        case 0:
            manager.LoadMIDIConfigs(path, true);
            break;
        case 1:
            manager.LoadMIDIConfigs(path, false);
            break;
        case 2:
            manager.LoadFallbackMIDIConfigs(path, resolver, false);
            break;
        default:
            manager.LoadFallbackMIDIConfigs(path, resolver, true);
            break;
        }
        std::string name;
        // Uses the same manager, so the import meets the state the chosen load left.
        manager.ImportMIDIConfigFromFile(path, name);
        manager.GetCurrentMidiConfigAsXmlString();
    }
    catch (const std::exception&)
    {
    }
    return 0;
}

// Reads the input first for its controller names and then, where MIDI output is built in, for its
// actions.
int ControllerDescription(const uint8_t* inData, size_t inSize)
{
    const std::string path = WriteConfigurationFolder(inData, inSize, "description.xml");
    try
    {
        VodizivUdo::ParseControllerNames(path, true);
    }
    catch (const std::exception&)
    {
    }
#if LUMO_FUZZ_MIDI_OUTPUT
    // A separate try, so a refusal by the names' reader does not keep this reading from running.
    // It also catches what loading the root node throws, which the function's inner handlers do
    // not cover.
    try
    {
        ReadAndSendDescriptions(path);
    }
    catch (const std::exception&)
    {
    }
#endif
    return 0;
}

} // namespace Corvane::Fuzz
