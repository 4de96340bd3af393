#pragma once
// The reserved entries of the plug-in state that carry the preset browser's view: the liked page,
// the current playlist with the uuid of its current preset, and the stage view. They are entries of
// the state record's data map, never parameters. A state comes from outside (host projects, copies
// of them): its entries are checked whole before anything is applied, and names from it reach the
// playlist model only after the check.
//
// Message thread only (the browser and its playlist model are message-thread objects); the checks
// are pure functions, any thread.

#include "jucecorvanelib/src/Preset/PresetData.h"

#include <map>
#include <optional>
#include <string>

namespace Corvane::JuceCorvaneLib
{
class PresetBrowserController;
}

namespace Corvane::VodizivUdo
{

namespace StateKeys
{
inline constexpr const char* kModified = "__STATE__RESERVED__MODIFIED";
inline constexpr const char* kLiked = "__STATE__RESERVED__LIKED";
inline constexpr const char* kPlaylist = "__STATE__RESERVED__PL";
inline constexpr const char* kPlaylistUuid = "__STATE__RESERVED__PL__UUID";
inline constexpr const char* kStageView = "__STATE__RESERVED__STAGE_VIEW";
inline constexpr const char* kMidiConfig = "__STATE__RESERVED__MIDICONFIG";
} // namespace StateKeys

// A playlist name as the playlists store it: one folder name (not empty, no separator, no control
// character, valid UTF-8, at most 255 bytes) that the name rules accept (no leading or trailing
// blank or dot, not a name the system reserves).
bool IsValidStatePlaylistName(const std::string& inName);
// The uuid of a playlist preset: four groups of four lower-case hexadecimal digits joined by "-".
bool IsValidStatePlaylistUuid(const std::string& inUuid);

// Why the record's reserved browser and modified entries are not what a state of this plug-in
// holds; nothing when they are (or are absent). Flags are "0" or "1"; the uuid comes only with a
// playlist.
std::optional<std::string> FindMalformedStateEntry(const JuceCorvaneLib::PresetData& inRecord);

// Adds the entries the browser's view calls for: the liked entry while the liked page shows a
// liked current preset, the playlist and its uuid while the playlist model has a current preset,
// the stage view while it is open.
void WriteBrowserStateEntries(const JuceCorvaneLib::PresetBrowserController& inBrowser, bool inCurrentPresetLiked,
                              JuceCorvaneLib::PresetData& ioRecord);

// Restores the browser's view from the entries and removes them from the record: the liked page,
// the playlist when the playlist model knows it (then its uuid, else the first preset), the stage
// view; then the browser's restored-view mark. Malformed entries are dropped unread.
void ApplyBrowserStateEntries(JuceCorvaneLib::PresetBrowserController& ioBrowser,
                              JuceCorvaneLib::PresetData& ioRecord);

// The browser entries of an instance without a browser, as the last records restored left them:
// the next state saved carries them as they came.
using KeptBrowserEntries = std::map<std::string, std::string>;

// Takes the browser entries out of the record into ioKept, as a browser would take them: an entry
// the record holds replaces the kept one (a playlist with its uuid, or without one), the others
// stay. Malformed entries are dropped unread.
void KeepBrowserStateEntries(JuceCorvaneLib::PresetData& ioRecord, KeptBrowserEntries& ioKept);

// Adds the kept entries to the record.
void WriteKeptBrowserStateEntries(const KeptBrowserEntries& inKept, JuceCorvaneLib::PresetData& ioRecord);

} // namespace Corvane::VodizivUdo
