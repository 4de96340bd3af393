/*
 * Carries the preset browser's view in and out of a state record as reserved text entries. With a
 * browser, one function writes the entries from its view and another applies them to it; without
 * one, a map holds them between a restore and the next save. Both restoring paths check the
 * entries first, then move them out of the record, so later readers of the record do not meet
 * them.
 */
#include "vodizivudo/src/VST3/StateBrowserEntries.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/Preset/PresetBankArchive.h"
#include "jucecorvanelib/src/Preset/PresetNameRules.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include <utf8.h>

#include <algorithm>

namespace Corvane::VodizivUdo
{

using JuceCorvaneLib::PresetData;

namespace
{
// The modified flag is absent from this list: a malformed one makes the browser entries go, but
// stays in the record itself.
constexpr const char* kBrowserKeys[] = {StateKeys::kLiked, StateKeys::kPlaylist, StateKeys::kPlaylistUuid,
                                        StateKeys::kStageView};

// Folder names longer than this cannot be created on the systems the plug-in runs on.
constexpr size_t kMaxPlaylistNameBytes = 255;

bool IsFlag(const std::string& inValue)
{
    return inValue == "0" || inValue == "1";
}

// The pointer leads into the record's own map and is valid only until that entry is erased.
const std::string* FindEntry(const PresetData& inRecord, const char* inKey)
{
    const auto found = inRecord.mDataValues.find(inKey);
    return found == inRecord.mDataValues.end() ? nullptr : &found->second;
}

// Takes the entry out of the record; empty when it was absent.
std::optional<std::string> TakeEntry(PresetData& ioRecord, const char* inKey)
{
    const auto found = ioRecord.mDataValues.find(inKey);
    if (found == ioRecord.mDataValues.end())
        return std::nullopt;
    // The text is moved out first, because erasing destroys the map's string.
    std::string value = std::move(found->second);
    ioRecord.mDataValues.erase(found);
    return value;
}
// A record that did not pass the check (a preset file, a default preset) gives no browser entries:
// they are dropped unread.
bool DroppedAsMalformed(PresetData& ioRecord)
{
    // One bad entry is enough to drop the whole group: a valid liked flag goes too when the
    // playlist name is malformed.
    const auto malformed = FindMalformedStateEntry(ioRecord);
    if (!malformed)
        return false;
    CLOG("state", 3, "[setStateFromPresetData] browser entries dropped: ", *malformed);
    for (const char* key : kBrowserKeys)
        ioRecord.mDataValues.erase(key);
    return true;
}
} // namespace

bool IsValidStatePlaylistName(const std::string& inName)
{
    // The limit counts bytes, not characters: a name of 128 two-byte letters has 256 bytes and is
    // refused.
    if (inName.size() > kMaxPlaylistNameBytes || !JuceCorvaneLib::IsSinglePathComponent(inName) ||
        JuceCorvaneLib::CheckNameValidity(inName) != 0 || !utf8::is_valid(inName.begin(), inName.end()))
        return false;
    // Where char is signed, bytes from 0x80 up are negative; without the cast they would compare
    // below 0x20 and every non-ASCII name would fail.
    return std::none_of(inName.begin(), inName.end(),
                        [](char inChar) { return static_cast<unsigned char>(inChar) < 0x20 || inChar == 0x7F; });
}

bool IsValidStatePlaylistUuid(const std::string& inUuid)
{
    // Four groups of four digits and three dashes: 16 + 3.
    static constexpr size_t kLength = 19;
    if (inUuid.size() != kLength)
        return false;
    for (size_t i = 0; i < kLength; ++i)
    {
        const char c = inUuid[i];
        // Dashes belong at positions 4, 9 and 14, as in 0a1b-2c3d-4e5f-6789. Upper-case digits are
        // refused.
        const bool ok = (i % 5 == 4) ? c == '-' : ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
        if (!ok)
            return false;
    }
    return true;
}

std::optional<std::string> FindMalformedStateEntry(const PresetData& inRecord)
{
    for (const char* key : {StateKeys::kModified, StateKeys::kLiked, StateKeys::kStageView})
        if (const std::string* value = FindEntry(inRecord, key); value != nullptr && !IsFlag(*value))
            return std::string(key) + " is not a flag";
    const std::string* playlist = FindEntry(inRecord, StateKeys::kPlaylist);
    if (playlist != nullptr && !IsValidStatePlaylistName(*playlist))
        return std::string(StateKeys::kPlaylist) + " is not a playlist name";
    if (const std::string* uuid = FindEntry(inRecord, StateKeys::kPlaylistUuid))
    {
        if (playlist == nullptr)
            return std::string(StateKeys::kPlaylistUuid) + " comes without a playlist";
        if (!IsValidStatePlaylistUuid(*uuid))
            return std::string(StateKeys::kPlaylistUuid) + " is not a playlist preset uuid";
    }
    return std::nullopt;
}

void WriteBrowserStateEntries(const JuceCorvaneLib::PresetBrowserController& inBrowser, bool inCurrentPresetLiked,
                              PresetData& ioRecord)
{
    // Absence stands for off: no "0" is written, and an entry already in the record is not
    // removed.
    if (inBrowser.GetLibraryFilter() == JuceCorvaneLib::Library::Liked && inCurrentPresetLiked)
        ioRecord.mDataValues[StateKeys::kLiked] = "1";
    if (const JuceCorvaneLib::IPlaylistController* playlists = inBrowser.GetPlaylistController())
    {
        // The uuid decides for both entries, so an open playlist without a current preset leaves
        // no trace, and a written uuid has its playlist beside it as the check demands.
        const std::string uuid = playlists->GetCurrentPresetUuid();
        if (!uuid.empty())
        {
            ioRecord.mDataValues[StateKeys::kPlaylist] = playlists->GetCurrentPlaylistName();
            ioRecord.mDataValues[StateKeys::kPlaylistUuid] = uuid;
        }
    }
    if (inBrowser.IsStageViewOpen())
        ioRecord.mDataValues[StateKeys::kStageView] = "1";
}

void ApplyBrowserStateEntries(JuceCorvaneLib::PresetBrowserController& ioBrowser, PresetData& ioRecord)
{
    if (DroppedAsMalformed(ioRecord))
        return;
    // Becomes true when an entry is present, even a flag of "0"; a playlist counts only when it
    // exists.
    bool restored = false;
    if (const auto liked = TakeEntry(ioRecord, StateKeys::kLiked))
    {
        restored = true;
        if (*liked == "1")
            ioBrowser.SetLibraryFilter(JuceCorvaneLib::Library::Liked, true);
    }
    // Both are taken before the playlist is looked up, so they leave the record even when it
    // cannot be shown.
    const auto playlist = TakeEntry(ioRecord, StateKeys::kPlaylist);
    const auto uuid = TakeEntry(ioRecord, StateKeys::kPlaylistUuid);
    if (playlist)
    {
        JuceCorvaneLib::IPlaylistController* playlists = ioBrowser.GetPlaylistController();
        if (playlists == nullptr)
            CLOG("state", 3, "[setStateFromPresetData] playlists not available: playlist entry dropped");
        else if (playlists->PlaylistExists(*playlist))
        {
            restored = true;
            playlists->SetPlaylist(*playlist);
            // The first preset is the fallback for a uuid that cannot be selected. Without a uuid
            // entry, only the playlist is set.
            if (uuid && !playlists->SelectElementByUuid(*uuid))
                playlists->MarkFirstPresetCurrent();
        }
    }
    if (const auto stageView = TakeEntry(ioRecord, StateKeys::kStageView))
    {
        restored = true;
        ioBrowser.SetStageViewOpen(*stageView == "1");
    }
    // Reached for each well-formed record, with false when nothing was restored; a malformed
    // record returns earlier and leaves the mark as it was.
    ioBrowser.SetViewRestored(restored);
}

void KeepBrowserStateEntries(PresetData& ioRecord, KeptBrowserEntries& ioKept)
{
    // A malformed record leaves the kept entries as they were.
    if (DroppedAsMalformed(ioRecord))
        return;
    // The uuid names a preset of its playlist only.
    if (ioRecord.mDataValues.count(StateKeys::kPlaylist) != 0)
        ioKept.erase(StateKeys::kPlaylistUuid);
    // If A with its uuid is kept and the record names only playlist B, the result is B without a
    // uuid; a liked flag kept earlier stays.
    for (const char* key : kBrowserKeys)
        if (auto entry = TakeEntry(ioRecord, key))
            ioKept[key] = std::move(*entry);
}

void WriteKeptBrowserStateEntries(const KeptBrowserEntries& inKept, PresetData& ioRecord)
{
    for (const auto& [key, value] : inKept)
        ioRecord.mDataValues[key] = value;
}

} // namespace Corvane::VodizivUdo
