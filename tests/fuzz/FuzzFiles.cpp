// Files from elsewhere: SysEx dumps of the hardware, MIDI files for the render command, concert
// files of the older player.

#include "FuzzSupport.h"
#include "FuzzTargets.h"

#include "jucecorvanelib/src/PresetBrowser/PlaylistLegacyImporter.h"
#include "lumo/src/controller/LumoSysexConvertor.h"
#include "tools/render/MidiFile.h"

namespace Corvane::Fuzz
{

int SysexDump(const uint8_t* inData, size_t inSize)
{
    const std::string path = WriteInputFile(inData, inSize, "dump.syx");
    Lumo::LumoSysexConvertor convertor;
    try
    {
        if (convertor.Load(path))
            for (int32_t i = 0; i < convertor.GetPatchCount(); ++i)
            {
                convertor.GetPatchName(uint32_t(i));
                convertor.Convert(uint32_t(i));
                convertor.GetDefaultStringParams(uint32_t(i));
            }
    }
    catch (const std::exception&)
    {
    }
    return 0;
}

int MidiFile(const uint8_t* inData, size_t inSize)
{
    Render::MidiSequence sequence;
    std::string error;
    Render::ParseMidiFile(std::vector<uint8_t>(inData, inData + inSize), sequence, &error);
    return 0;
}

int LegacyPlaylist(const uint8_t* inData, size_t inSize)
{
    const std::string path = WriteInputFile(inData, inSize, "concert.xml");
    std::vector<JuceCorvaneLib::LegacySong> songs;
    try
    {
        JuceCorvaneLib::PlaylistLegacyImporter::ParseFromFile(path, songs);
    }
    catch (const std::exception&)
    {
    }
    return 0;
}

} // namespace Corvane::Fuzz
