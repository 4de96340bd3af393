// A host state: the record archive a project stores, and the MIDI configuration text it carries,
// read as setState reads them.

#include "FuzzTargets.h"

#include "jucecorvanelib/src/Midi/MidiConfigManager.h"
#include "jucecorvanelib/src/Preset/PresetArchive.h"

#include <sstream>

namespace Corvane::Fuzz
{

namespace
{
void ApplyMidiConfiguration(const std::string& inText)
{
    JuceCorvaneLib::MidiConfigManager manager;
    try
    {
        manager.SetCurrentMidiConfigFromXmlString(inText);
    }
    catch (const std::exception&)
    {
    }
}
} // namespace

int HostState(const uint8_t* inData, size_t inSize)
{
    const std::string text(reinterpret_cast<const char*>(inData), inSize);
    // The same bytes as a MIDI configuration text, so that its reader is reached directly.
    ApplyMidiConfiguration(text);
    std::istringstream in(text);
    try
    {
        const JuceCorvaneLib::PresetData record = JuceCorvaneLib::ReadPresetArchive(in);
        const auto midi = record.mDataValues.find("__STATE__RESERVED__MIDICONFIG");
        if (midi != record.mDataValues.end())
            ApplyMidiConfiguration(midi->second);
    }
    catch (const std::exception&)
    {
    }
    return 0;
}

} // namespace Corvane::Fuzz
