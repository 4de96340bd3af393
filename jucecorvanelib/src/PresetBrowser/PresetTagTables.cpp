/*
 * Reads and writes the browser's playlist, song, tag, preset path and subtype rows, one SQL
 * statement at a time. Callers' values are bound as parameters; row keys are handed around as text
 * and go through KeyValue before they are bound. Reads pass a local variable to a row callback as
 * an untyped pointer, so callback and variable type have to match. A key lookup that finds no row
 * gives an empty string, and callers normally fetch a key by name first and then pass it to the
 * method that changes the row.
 */
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"

#include "jucecorvanelib/src/PresetBrowser/PresetListClauses.h"
#include "jucecorvanelib/src/PresetBrowser/PresetRowReaders.h"
#include "jucecorvanelib/src/PresetBrowser/SqlText.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Each row overwrites the one before, so the last row wins when several match. A NULL column
// becomes an empty string, which a caller can't tell from no row at all.
int KeepOneColumn(void* out, int count, char** values, char**)
{
    if (count == 1 && out != nullptr)
        *static_cast<std::string*>(out) = values[0] != nullptr ? values[0] : "";
    return 0;
}

// Takes every column of every row into one flat list. NULLs are skipped, so the list can be
// shorter than the result: the rows ("a"), (NULL), ("b") give two entries.
int AppendColumns(void* out, int count, char** values, char**)
{
    auto* list = static_cast<std::vector<std::string>*>(out);
    for (int i = 0; i < count && list != nullptr; ++i)
        if (values[i] != nullptr)
            list->emplace_back(values[i]);
    return 0;
}


// Stores a bool as the integer 1 or 0, the form that the show_in_menu = 1 test in GetMenuTags
// compares with.
int64_t Flag(bool on)
{
    return on ? 1 : 0;
}

// The value starts empty and stays so when no row comes back, because the callback then isn't
// called.
std::string SelectOne(Database& database, const std::string& sql, const SqlParams& params)
{
    std::string value;
    database.execute(sql, params, &KeepOneColumn, &value);
    return value;
}
} // namespace

// Tells whether the playlist holds the song; the key it reads is tested for being empty and then
// dropped. The join is needed because the caller has the playlist's name, which identifies it
// together with the instrument, and not its key.
bool PresetBrowserModel::GetSongKey(const std::string& playlistName, const std::string& instrumentKey, const std::string& songName)
{
    return !SelectOne(*mDatabase,
                      "SELECT ps.key_id FROM Playlist_Songs ps INNER JOIN Playlists_V2 p ON p.key_id = ps.playlist_key "
                      "WHERE p.name = ?  AND p.instrument_key = ?  AND ps.name = ?",
                      {playlistName, KeyValue(instrumentKey), songName})
                .empty();
}

// Gives the song's key itself, within a playlist already known by key. An empty name is answered
// without a query.
std::string PresetBrowserModel::GetSongKeyInPlaylist(const std::string& playlistKey, const std::string& songName)
{
    if (songName.empty())
        return std::string();
    return SelectOne(*mDatabase, "SELECT key_id FROM Playlist_Songs WHERE playlist_key = ? AND name = ?",
                     {KeyValue(playlistKey), songName});
}

// A row that breaks a uniqueness rule of the table is skipped without an error, and the row
// already there keeps its idx; SetSongIndex is the way to move it.
void PresetBrowserModel::InsertSong(const std::string& playlistKey, const std::string& songName, int idx)
{
    mDatabase->execute("INSERT OR IGNORE INTO Playlist_Songs (playlist_key, name, idx) VALUES (?, ?, ?)",
                       {KeyValue(playlistKey), songName, int64_t(idx)});
}

void PresetBrowserModel::UpdateSongName(const std::string& playlistKey, const std::string& oldName, const std::string& newName)
{
    // Values bind in the order of the question marks, so the new name comes before the old one.
    mDatabase->execute("UPDATE Playlist_Songs SET name = ? WHERE name = ?   AND playlist_key = ?",
                       {newName, oldName, KeyValue(playlistKey)});
}

// Moves this song alone; the others keep their idx. Bringing the third of songs 0, 1, 2 to the
// front therefore takes three calls, one for each song whose position changes.
void PresetBrowserModel::SetSongIndex(const std::string& playlistKey, const std::string& songName, int idx)
{
    mDatabase->execute("UPDATE Playlist_Songs SET idx = ? WHERE playlist_key = ? AND name = ?",
                       {int64_t(idx), KeyValue(playlistKey), songName});
}

// The songs left keep their idx: deleting 1 from 0, 1, 2 leaves 0 and 2.
void PresetBrowserModel::DeleteSongByName(const std::string& playlistKey, const std::string& songName)
{
    mDatabase->execute("DELETE FROM Playlist_Songs WHERE name = ?   AND playlist_key = ?", {songName, KeyValue(playlistKey)});
}

// Finds the key that the song methods and the rename, reorder and delete methods below expect.
// Name and instrument are both needed, since different instruments can have playlists of the same
// name.
std::string PresetBrowserModel::GetPlaylistKey(const std::string& playlistName, const std::string& instrumentKey)
{
    return SelectOne(*mDatabase, "SELECT key_id FROM Playlists_V2 WHERE name = ? AND instrument_key = ?",
                     {playlistName, KeyValue(instrumentKey)});
}

std::vector<std::string> PresetBrowserModel::GetPlaylistNames(const std::string& instrumentKey)
{
    std::vector<std::string> names;
    mDatabase->execute("SELECT name FROM Playlists_V2 WHERE instrument_key = ? ORDER BY idx", {KeyValue(instrumentKey)},
                       &AppendColumns, &names);
    return names;
}

// Stamps the new row with the current time. When the insert is ignored as a duplicate, the
// existing playlist keeps its old idx and last_change.
void PresetBrowserModel::InsertPlaylist(const std::string& playlistName, const std::string& instrumentKey, int idx)
{
    mDatabase->execute("INSERT OR IGNORE INTO Playlists_V2 (name, instrument_key, idx, last_change) VALUES (?, ?, ?, ?)",
                       {playlistName, KeyValue(instrumentKey), int64_t(idx), NowSeconds()});
}

// Songs and presets refer to the playlist by key, so a rename needs no change in their tables. It
// leaves last_change as it was.
void PresetBrowserModel::UpdatePlaylistName(const std::string& playlistKey, const std::string& newName)
{
    mDatabase->execute("UPDATE Playlists_V2 SET name = ? WHERE key_id = ?", {newName, KeyValue(playlistKey)});
}

void PresetBrowserModel::SetPlaylistIndex(const std::string& playlistKey, int idx)
{
    mDatabase->execute("UPDATE Playlists_V2 SET idx = ? WHERE key_id = ?", {int64_t(idx), KeyValue(playlistKey)});
}

void PresetBrowserModel::UpdatePlaylistLastChange(const std::string& playlistName)
{
    // Chosen by name alone: the playlists of that name of every instrument change together.
    mDatabase->execute("UPDATE Playlists_V2 SET last_change = ? WHERE name = ?", {std::to_string(NowSeconds()), playlistName});
}

// The seconds come back as text; an unknown key gives an empty string.
std::string PresetBrowserModel::GetPlaylistLastChange(const std::string& playlistKey)
{
    return SelectOne(*mDatabase, "SELECT last_change FROM Playlists_V2 WHERE key_id = ?", {KeyValue(playlistKey)});
}

// Songs and preset links carry the playlist's key, so they are deleted by it along with the
// playlist row. The key has to be fetched beforehand: once the first statement has run,
// GetPlaylistKey no longer finds this playlist.
void PresetBrowserModel::DeletePlaylistRows(const std::string& playlistKey)
{
    const SqlParams key{KeyValue(playlistKey)};
    mDatabase->execute("DELETE FROM Playlists_V2 WHERE key_id = ?", key);
    mDatabase->execute("DELETE FROM Playlist_Songs WHERE playlist_key = ?", key);
    mDatabase->execute("DELETE FROM Playlist_Presets WHERE playlist_key = ?", key);
}

std::vector<MenuTag> PresetBrowserModel::GetMenuTags(bool onlyShownInMenu)
{
    std::vector<MenuTag> tags;
    // A starting capacity, not a limit: the list grows when there are more tags.
    tags.reserve(7);
    // The pieces end in a space so that WHERE or ORDER BY can follow directly.
    std::string sql = "SELECT name, display_name, color FROM Tags_V2 ";
    if (onlyShownInMenu)
        sql += "WHERE show_in_menu = 1 ";
    mDatabase->execute(sql + "ORDER BY idx", &ReadMenuTagRow, &tags);
    return tags;
}

// The path is converted by GetPresetRowPath before the comparison, whereas UpdatePresetPath below
// compares the path exactly as given.
std::vector<std::string> PresetBrowserModel::GetPresetTagNames(const std::string& presetPath)
{
    std::vector<std::string> names;
    mDatabase->execute("SELECT t.name FROM Tags_V2 t INNER JOIN Preset_Tags_V2 pt ON pt.tag_key = t.key_id "
                       "INNER JOIN Preset_Id pi ON pi.key_id = pt.preset_key WHERE pi.file_path = ?",
                       {GetPresetRowPath(presetPath)}, &AppendColumns, &names);
    return names;
}

// Gives the union of the presets' tags, not what they have in common: presets tagged {a, b} and
// {b, c} give a, b and c, in sorted order.
std::set<std::string> PresetBrowserModel::GetTagNamesOfPresets(const std::vector<std::string>& presetPaths)
{
    // No path still makes a valid list: one empty text, which no preset has.
    SqlParams paths;
    // One parameter for each path, so that the placeholder count taken from this list matches the
    // values bound.
    for (const std::string& path : presetPaths)
        paths.emplace_back(GetPresetRowPath(path));
    if (paths.empty())
        paths.emplace_back(std::string());
    std::set<std::string> names;
    mDatabase->execute("SELECT DISTINCT t.name FROM Tags_V2 t INNER JOIN Preset_Tags_V2 pt ON pt.tag_key = t.key_id "
                       "INNER JOIN Preset_Id pi ON pi.key_id = pt.preset_key WHERE pi.file_path IN (" +
                           PlaceholderList(paths.size()) + ")",
                       paths, &ReadTagNameRow, &names);
    return names;
}

std::string PresetBrowserModel::GetTagKey(const std::string& name)
{
    if (name.empty())
        return std::string();
    return SelectOne(*mDatabase, "SELECT key_id FROM Tags_V2 WHERE name = ?", {name});
}

// Goes from the text shown to the user back to the stored name, which GetTagKey can turn into a
// key. If several tags share the display text, the last row read wins.
std::string PresetBrowserModel::GetTagNameFromDisplayName(const std::string& displayName)
{
    if (displayName.empty())
        return std::string();
    return SelectOne(*mDatabase, "SELECT name FROM Tags_V2 WHERE display_name = ?", {displayName});
}

// Unlike the playlist and song inserts, this one doesn't ignore conflicts: a row that breaks a
// uniqueness rule is a statement error.
void PresetBrowserModel::InsertTag(const std::string& name, const std::string& displayName, int idx, bool showInMenu,
                                   const std::string& colour)
{
    mDatabase->execute("INSERT INTO Tags_V2 (name, display_name, idx, show_in_menu, color) VALUES (?, ?, ?, ?, ?)",
                       {name, displayName, int64_t(idx), Flag(showInMenu), colour});
}

// Overwrites all five columns, so the caller must pass the current value of whatever should stay.
// The two methods below change a single column each.
void PresetBrowserModel::UpdateTag(const std::string& tagKey, const std::string& name, const std::string& displayName, int idx,
                                   bool showInMenu, const std::string& colour)
{
    mDatabase->execute("UPDATE Tags_V2 SET name = ?, display_name = ?, idx = ?, show_in_menu = ?, color = ? WHERE key_id = ?",
                       {name, displayName, int64_t(idx), Flag(showInMenu), colour, KeyValue(tagKey)});
}

void PresetBrowserModel::UpdateTagDisplayName(const std::string& tagKey, const std::string& displayName)
{
    mDatabase->execute("UPDATE Tags_V2 SET display_name = ? WHERE key_id = ?", {displayName, KeyValue(tagKey)});
}

void PresetBrowserModel::SetTagShowInMenu(const std::string& tagKey, bool show)
{
    mDatabase->execute("UPDATE Tags_V2 SET show_in_menu = ? WHERE key_id = ?", {Flag(show), KeyValue(tagKey)});
}

// The row keeps its key_id, so the tags linked to the preset by that key stay with it after a
// move.
void PresetBrowserModel::UpdatePresetPath(const std::string& oldPath, const std::string& newPath)
{
    mDatabase->execute("UPDATE Preset_Id SET file_path = ? WHERE file_path = ?", {newPath, oldPath});
}

// One statement sets both columns, so no reader finds the new path beside the old name.
void PresetBrowserModel::UpdatePresetNameAndPath(const std::string& oldPath, const std::string& newName, const std::string& newPath)
{
    mDatabase->execute("UPDATE Preset_Id SET name = ?, file_path = ? WHERE file_path = ?", {newName, newPath, oldPath});
}

// A subtype is looked up within its type, so the same subtype name under two types leads to two
// different keys. An unknown type ends the search with an empty string.
std::string PresetBrowserModel::GetSubtypeKey(const std::string& subtypeName, const std::string& typeName)
{
    const std::string typeKey = GetTypeKey(typeName);
    if (subtypeName.empty() || typeKey.empty())
        return std::string();
    return SelectOne(*mDatabase, "SELECT key_id FROM Subtypes_V2 WHERE name = ? AND type_key = ?",
                     {subtypeName, KeyValue(typeKey)});
}

} // namespace Corvane::JuceCorvaneLib
