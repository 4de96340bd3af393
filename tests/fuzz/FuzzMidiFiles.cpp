// The MIDI configuration files as the plug-in reads them from its folders (the factory, user and
// controller files, with their includes) and the controller description files.

#include "FuzzSupport.h"
#include "FuzzTargets.h"

#include "jucecorvanelib/src/Midi/IMidiAssignmentManager.h"
#include "vodizivudo/src/Midi/ControllerDescriptionNames.h"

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
    std::ofstream(folder + "/extra.xml") << "<rootnode><midiconfig name=\"Extra\" factory=\"0\">"
                                            "<assignment controller=\"7\" paramid=\"3\" channel=\"0\"/></midiconfig>"
                                            "<controller name=\"Pads\"/></rootnode>";
    const std::string path = folder + "/" + inName;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(inData), std::streamsize(inSize));
    return path;
}

class Manager : public JuceCorvaneLib::BasicMidiAssignmentManager
{
};
} // namespace

int MidiConfiguration(const uint8_t* inData, size_t inSize)
{
    if (inSize == 0)
        return 0;
    const std::string path = WriteConfigurationFolder(inData + 1, inSize - 1, "controllers.prefmidi.xml");
    const JuceCorvaneLib::MidiParamNameResolver resolver = [](const std::string& inName) {
        return inName == "Cutoff" ? 40 : -1;
    };
    // The first byte: which of the plug-in's readings takes the file.
    Manager manager;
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
        manager.ImportMIDIConfigFromFile(path, name);
        manager.GetCurrentMidiConfigAsXmlString();
    }
    catch (const std::exception&)
    {
    }
    return 0;
}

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
    return 0;
}

} // namespace Corvane::Fuzz
