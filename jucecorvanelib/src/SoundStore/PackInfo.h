#pragma once
// The records of the sound-pack store: the full catalogue record of one pack, the short record the
// tiles read, and the states a pack and the pack page go through. Plain values; any thread.

#include <boost/date_time/gregorian/gregorian_types.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

// Display state of a pack, as the tiles and the pack page show it.
enum PackState : int32_t
{
    PackStateNone = 0,
    Owned = 2,        // in the catalogue, not installed
    Installed = 3,
    Processing = 5,   // a download or an installation is under way
    Syncing = 6,      // shown by a tile for an installed pack whose files are missing
};

// Phase of the pack on the pack page.
enum CurrentPackPhase : int32_t
{
    PhaseNone = 0,
    Checking = 1,
    Downloading = 2,
    Downloaded = 3,
    ReadyToInstall = 7,
    PhaseInstalled = 8,
    PreviewDownloaded = 9,
};

struct PackInstrument
{
    int32_t id = 0;
    std::string name;
};

struct DemoSong
{
    std::string title;
    std::string file;
    std::string description;
    std::string url;
};

struct PackInfo
{
    int32_t productId = 0;
    std::string name;   // also the name of the pack's preset bank
    int32_t presetCount = 0;
    std::string iconsFolder;
    std::string baseline;
    int32_t state = PackStateNone;   // display state of the pack page's pack; not stored
    std::vector<PackInstrument> instruments;
    std::string soundDesigner;
    std::string description;
    std::vector<std::string> previewPresets;
    std::vector<std::string> presets;
    std::map<std::string, std::set<std::string>> subGenres;   // genre -> its sub-genres
    boost::gregorian::date issueDate{boost::gregorian::not_a_date_time};
    std::vector<DemoSong> demoSongs;
    int64_t contentHash = 0;
    bool hashComputed = false;
};

struct PackShortInfo
{
    int32_t productId = 0;
    std::string name;
    bool isNew = false;
    int32_t presetCount = 0;
    int32_t installedPresetCount = 0;
    std::string iconsFolder;
    std::string baseline;
    int32_t state = PackStateNone;
};

// "1,X;2,Y": each instrument's id, "," and name, joined by ";".
std::string JoinInstrumentEntries(const std::vector<PackInstrument>& instruments);
// The inverse: parts without "," give an instrument with an empty name; sorted by name.
std::vector<PackInstrument> ParseInstrumentEntries(const std::string& text);
// The ISO extended form ("2024-03-01"), or "not-a-date-time", "-infinity", "+infinity".
std::string FormatIssueDate(const boost::gregorian::date& date);
// The inverse, checked before anything is converted: "YYYY-MM-DD" (month and day of one or two
// digits, a year from 1400 to 9999, a day the month has) or one of the three special texts.
// Nothing for any other text, which the date library would misread or overflow on.
std::optional<boost::gregorian::date> ParseIssueDate(const std::string& text);

} // namespace Corvane::JuceCorvaneLib
