// Files from elsewhere: SysEx dumps of the hardware, MIDI files for the render command and the
// free piano roll, concert files of the older player, tag and playlist files.

#include "FuzzSupport.h"
#include "FuzzTargets.h"

#include <boost/filesystem/path.hpp>

#include <cstdlib>

#include "jucecorvanelib/src/PresetBrowser/PlaylistLegacyImporter.h"
#include "jucecorvanelib/src/UserPresets/JsonFile.h"
#include "jucecorvanelib/src/widgets/FreePianoRoll/model/FreePianoRollMidiImport.h"
#include "jucecorvanelib/src/widgets/FreePianoRoll/model/FreePianoRollModel.h"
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

int PianoRollMidi(const uint8_t* inData, size_t inSize)
{
    // The whole pitch range, then a small roll whose octave fit and track end drop notes; the
    // notes then go through the roll's model and its stored blob.
    for (const JuceCorvaneLib::FreePianoRollGeometry& roll :
         {JuceCorvaneLib::FreePianoRollGeometry{128, 0, 1024}, JuceCorvaneLib::FreePianoRollGeometry{24, 48, 8}})
    {
        const JuceCorvaneLib::FreePianoRollImport imported = JuceCorvaneLib::ImportMidiBytes(inData, inSize, "fuzz.mid", roll);
        imported.Report();
        JuceCorvaneLib::FreePianoRollModel model(roll.mRows, roll.mMinMidiNote, roll.mTrackMaxLength);
        std::vector<uint8_t> blob;
        model.mOnCommit = [&](const JuceCorvaneLib::FreePianoRollNoteList& inNotes) {
            blob = JuceCorvaneLib::WriteNoteBlob(inNotes);
        };
        model.ReplaceNotes(imported.mNotes);
        model.mTrackLength = roll.mTrackMaxLength / 2;
        model.Legato();
        model.Duplicate();
        JuceCorvaneLib::ReadNoteBlob(blob.data(), blob.size());
    }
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

namespace
{
// A record read from the file is written, read and written again to the same text.
template <class Record>
int JsonRecordFile(const uint8_t* inData, size_t inSize, const char* inFileName)
{
    const std::string path = WriteInputFile(inData, inSize, inFileName);
    std::string text;
    try
    {
        const Record record = JuceCorvaneLib::ReadJsonDocument(path).get<Record>();
        text = JuceCorvaneLib::DumpJson(nlohmann::json(record));
    }
    catch (const std::exception&)
    {
        return 0;
    }
    const Record again = nlohmann::json::parse(text).get<Record>();
    if (JuceCorvaneLib::DumpJson(nlohmann::json(again)) != text)
        std::abort();
    return 0;
}
} // namespace

int TagFile(const uint8_t* inData, size_t inSize)
{
    return JsonRecordFile<JuceCorvaneLib::JsonData::Tag>(inData, inSize, "Red.json");
}

int PlaylistFile(const uint8_t* inData, size_t inSize)
{
    return JsonRecordFile<JuceCorvaneLib::JsonData::Playlist>(inData, inSize, "Live.json");
}

} // namespace Corvane::Fuzz
