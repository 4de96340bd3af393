#pragma once
// The bodies of the fuzz targets: one function per parser of outside input, taking the bytes as a
// file or a host would hand them over. The libFuzzer build links each into its own program
// (FuzzMain.cpp); test_fuzz_replay runs every seed and regression input through all of them.
// A body answers 0; whatever it finds wrong is a crash or a sanitizer report.

#include <cstddef>
#include <cstdint>

namespace Corvane::Fuzz
{

using Body = int (*)(const uint8_t* inData, size_t inSize);

int PresetFile(const uint8_t* inData, size_t inSize);     // a preset file, read and upgraded
int BankArchive(const uint8_t* inData, size_t inSize);    // a bank archive imported
int ZipArchive(const uint8_t* inData, size_t inSize);     // a zip archive read
int HostState(const uint8_t* inData, size_t inSize);      // a host state's record and its MIDI configuration
int SysexDump(const uint8_t* inData, size_t inSize);      // a SysEx dump file converted
int Expression(const uint8_t* inData, size_t inSize);     // a formula of the description files
int Preferences(const uint8_t* inData, size_t inSize);    // the settings file
int ActionsXml(const uint8_t* inData, size_t inSize);     // a parameter-actions document
int MidiFile(const uint8_t* inData, size_t inSize);       // a MIDI file of the render command
int PianoRollMidi(const uint8_t* inData, size_t inSize);  // a MIDI file imported into the free piano roll
int LegacyPlaylist(const uint8_t* inData, size_t inSize); // an older player's concert file
int EngineAutomation(const uint8_t* inData, size_t inSize); // parameter changes and notes into the engine
int TagFile(const uint8_t* inData, size_t inSize);        // a tag file read and written back
int PlaylistFile(const uint8_t* inData, size_t inSize);   // a playlist file read and written back
int PlaylistArchive(const uint8_t* inData, size_t inSize); // a playlist archive extracted: nothing outside its folder
int BrowserCatalogue(const uint8_t* inData, size_t inSize); // the featured list and the descriptions merged (FuzzBrowserFiles.cpp)
int PresetDatabase(const uint8_t* inData, size_t inSize);  // the preset database file opened, checked and listed (FuzzPresetDatabase.cpp)

// The engine library EngineAutomation renders from its first input on: the build's own unless
// the program names another before that.
void UseEngineLibrary(const char* inPath);

// Documents of the resources and the user's folders (FuzzDocuments.cpp, FuzzMidiFiles.cpp).
int UiWalk(const uint8_t* inData, size_t inSize);                // a declarative UI document walked and searched
int XmlDocument(const uint8_t* inData, size_t inSize);           // an XML file read, printed and read again
int ContentDescription(const uint8_t* inData, size_t inSize);    // a parameter description file
int LogConfiguration(const uint8_t* inData, size_t inSize);      // the log configuration and rotation files
int PerfConfiguration(const uint8_t* inData, size_t inSize);     // the performance lines of a log configuration
int MidiConfiguration(const uint8_t* inData, size_t inSize);     // a MIDI configuration file with includes
int ControllerDescription(const uint8_t* inData, size_t inSize); // a controller description file with includes
int RuleData(const uint8_t* inData, size_t inSize);              // a data file of the parameter rules

// What a peer sends to the remote console's socket (FuzzIpcFrames.cpp, FuzzConsoleLines.cpp).
int IpcFrames(const uint8_t* inData, size_t inSize);             // frames read by a socket session
int ConsoleLines(const uint8_t* inData, size_t inSize);          // command lines tokenised and looked up

// The store's catalogue document (FuzzStoreFiles.cpp).
int StoreCatalogue(const uint8_t* inData, size_t inSize);        // pack records read, synchronised and read back

// The macro mapping file of the resources (FuzzMacroMapping.cpp).
int MacroMapping(const uint8_t* inData, size_t inSize);          // read, its slot built and its mappings applied

struct Target
{
    const char* mName;   // also the folder of its seeds and regression inputs
    Body mBody;
};

inline constexpr Target kTargets[] = {
    {"preset_file", &PresetFile},   {"bank_archive", &BankArchive}, {"zip_archive", &ZipArchive},
    {"host_state", &HostState},     {"sysex_dump", &SysexDump},     {"expression", &Expression},
    {"preferences", &Preferences},  {"actions_xml", &ActionsXml},   {"midi_file", &MidiFile},
    {"piano_roll_midi", &PianoRollMidi},
    {"legacy_playlist", &LegacyPlaylist}, {"engine_automation", &EngineAutomation},
    {"tag_file", &TagFile},         {"playlist_file", &PlaylistFile}, {"playlist_archive", &PlaylistArchive},
    {"browser_catalogue", &BrowserCatalogue},
    {"preset_database", &PresetDatabase},
    // documents
    {"ui_walk", &UiWalk},
    {"xml_doc", &XmlDocument},
    {"content_loader", &ContentDescription},
    {"log_conf", &LogConfiguration},
    {"perf_conf", &PerfConfiguration},
    {"midi_config", &MidiConfiguration},
    {"controller_description", &ControllerDescription},
    {"rule_data", &RuleData},
    {"ipc_frames", &IpcFrames},
    {"console_lines", &ConsoleLines},
    {"store_catalogue", &StoreCatalogue},
    {"macro_mapping", &MacroMapping},
};

} // namespace Corvane::Fuzz
