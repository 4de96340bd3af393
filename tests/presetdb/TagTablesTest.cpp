/*
 * Checks the playlist, song, tag and subtype calls of PresetBrowserModel on a real SQLite file,
 * and FindPresetIndex on plain lists. The fixture opens the model on a new database; tests write
 * through it and read back through its getters or through SQL run separately on the same file.
 * That SQL also sets up state directly, such as an old time stamp. The text getters for keys and
 * names answer with an empty string when nothing matches.
 */
#include "PresetDbTestUtils.h"

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"
#include "jucecorvanelib/src/PresetBrowser/PresetFilters.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;
using Corvane::JuceCorvaneLib::Test::RunSqlite3;
using Corvane::JuceCorvaneLib::Test::TempFolder;
using Corvane::JuceCorvaneLib::Test::TrimLines;

namespace
{
// The model and the Sql helper work on one database file, so what either writes the other can read
// at once.
class TagTables : public ::testing::Test
{
protected:
    std::string Sql(const std::string& query) { return TrimLines(RunSqlite3(path, query)); }
    // OR IGNORE keeps a row that is already there, so a test can ask for an instrument without
    // checking first.
    void AddInstrument(int id) { Sql("INSERT OR IGNORE INTO Instruments (key_id, name) VALUES (" + std::to_string(id) + ", 'i')"); }
    // A preset row at the path, linked to the named tags (inserted when missing).
    void AddTaggedPreset(const std::string& path, const std::vector<std::string>& tags)
    {
        // The path is bound and not pasted in, since one test uses a path with a quote in it.
        // execute answers 0 on success.
        ASSERT_EQ(model.GetDatabase().execute("INSERT INTO Preset_Id (name, instrument_key, sound_designer, pack, file_path, time_last_save) VALUES ('p', 37, 0, 0, ?, '0')", {path}), 0);
        for (const std::string& tag : tags)
        {
            // The display name gets a suffix of its own because a display name already taken makes
            // InsertTag add no row.
            if (model.GetTagKey(tag).empty())
                model.InsertTag(tag, tag + " shown", 0, true, "FFFFFF");
            // The statement picks the one pair of preset and tag by path and name. If either were
            // missing it would insert nothing and still succeed, so both rows must be in place
            // before it runs.
            ASSERT_EQ(model.GetDatabase().execute("INSERT INTO Preset_Tags_V2 (preset_key, tag_key, date_added) SELECT "
                                                  "pi.key_id, t.key_id, '0' FROM Preset_Id pi, Tags_V2 t WHERE pi.file_path = ? AND t.name = ?",
                                                  {path, tag}),
                      0);
        }
    }

    TempFolder folder;
    // Declared after the folder and before the model, because each is built from the one before.
    std::string path = folder.File("presets.db");
    PresetBrowserModel model{path, {}};
};

// Names a text-built statement would break on are stored and found as they are.
const char* const kAwkward[] = {"Rock'n Roll", "50%_off", "x'); DROP TABLE Playlists_V2; --", "\"q\""};
} // namespace

TEST_F(TagTables, PlaylistsAndSongsKeepAwkwardNames)
{
    AddInstrument(37);
    AddInstrument(12);
    int idx = 0;
    for (const char* name : kAwkward)
    {
        SCOPED_TRACE(name);
        // The running index gives the four playlists the positions 0 to 3, the order in which
        // their names are expected back below.
        model.InsertPlaylist(name, "37", idx++);
        const std::string key = model.GetPlaylistKey(name, "37");
        ASSERT_FALSE(key.empty());
        model.InsertSong(key, name, 0);
        EXPECT_FALSE(model.GetSongKeyInPlaylist(key, name).empty());
        EXPECT_TRUE(model.GetSongKey(name, "37", name));
        EXPECT_FALSE(model.GetSongKey(name, "12", name));   // same name, other instrument
    }
    EXPECT_EQ(model.GetPlaylistNames("37"), std::vector<std::string>(std::begin(kAwkward), std::end(kAwkward)));
    // Four rows also show that the name holding DROP TABLE was stored as text, since the table is
    // still there.
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Playlists_V2"), "4");
    EXPECT_EQ(model.GetSongKeyInPlaylist(model.GetPlaylistKey(kAwkward[0], "37"), ""), "");
    // Keys that are no integers match nothing rather than changing the statement.
    EXPECT_EQ(model.GetPlaylistKey(kAwkward[0], "37 OR 1=1"), "");
    EXPECT_EQ(model.GetPlaylistLastChange("1 OR 1=1"), "");
}

TEST_F(TagTables, PlaylistWritesFollowTheirKeysAndNames)
{
    AddInstrument(37);
    AddInstrument(12);
    model.InsertPlaylist("Live", "37", 3);
    // The first stamp is kept so that the repeated insert can be shown to leave both the index 3
    // and the stamp alone.
    const std::string first = model.GetPlaylistLastChange(model.GetPlaylistKey("Live", "37"));
    model.InsertPlaylist("Live", "37", 9);   // kept as it was
    EXPECT_EQ(Sql("SELECT idx, last_change FROM Playlists_V2"), "3|" + first);
    // The stamp is text holding seconds; five seconds of difference allow for a slow run.
    EXPECT_LE(std::abs(std::stoll(first) - NowSeconds()), 5);

    model.InsertPlaylist("Live", "12", 0);
    // The update may run in the same second as the inserts, when a new stamp would equal the old
    // one. Setting every stamp to 7 first makes the change visible.
    Sql("UPDATE Playlists_V2 SET last_change = '7'");
    model.UpdatePlaylistLastChange("Live");   // every instrument's playlist of that name
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Playlists_V2 WHERE last_change = '7'"), "0");

    // Both keys are fetched before the rename, after which Live no longer names the playlist of
    // instrument 37. The key itself stays the same, so the later calls can go on using it.
    const std::string live = model.GetPlaylistKey("Live", "37");
    const std::string other = model.GetPlaylistKey("Live", "12");
    model.UpdatePlaylistName(live, "Stage");
    model.SetPlaylistIndex(live, 5);
    EXPECT_EQ(model.GetPlaylistNames("37"), std::vector<std::string>{"Stage"});
    EXPECT_EQ(Sql("SELECT idx FROM Playlists_V2 WHERE key_id = " + live), "5");

    model.InsertSong(live, "Intro", 0);
    model.InsertSong(live, "Outro", 1);
    model.InsertSong(other, "Intro", 0);
    // A song is named by its playlist's key together with its present name, as both playlists hold
    // an Intro.
    model.UpdateSongName(live, "Intro", "Opening");
    model.SetSongIndex(live, "Outro", 4);
    // Sql separates columns with a bar and rows with a line break.
    EXPECT_EQ(Sql("SELECT name, idx FROM Playlist_Songs WHERE playlist_key = " + live + " ORDER BY idx"), "Opening|0\nOutro|4");
    model.DeleteSongByName(live, "Outro");
    EXPECT_EQ(model.GetSongKeyInPlaylist(live, "Outro"), "");

    // One row for each playlist, so the deletion below can be seen to take only its own.
    Sql("INSERT INTO Playlist_Presets (preset_key, playlist_key, song_key, uuid) VALUES (1, " + live + ", 1, 'a'), (2, " + other +
        ", 3, 'b')");
    // Opening is still in the playlist here, so the call has a song, a preset entry and the
    // playlist itself to remove. What remains in all three tables belongs to the other key.
    model.DeletePlaylistRows(live);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Playlists_V2"), "1");
    EXPECT_EQ(Sql("SELECT playlist_key FROM Playlist_Songs"), other);
    EXPECT_EQ(Sql("SELECT playlist_key FROM Playlist_Presets"), other);
}

TEST_F(TagTables, TagsInMenuOrderAndLookups)
{
    // Red goes in first but with the higher index, so the expected menu order can only come from
    // idx and not from the order of insertion.
    model.InsertTag("Red", "Red", 1, true, "E41D1D");
    model.InsertTag("It's", "It's shown", 0, false, "0087CC");
    model.InsertTag("Blue", "Red", 2, true, "0000FF");   // display name taken: no row
    EXPECT_EQ(Sql("SELECT name, display_name, idx, show_in_menu, color FROM Tags_V2 ORDER BY idx"),
              "It's|It's shown|0|0|0087CC\nRed|Red|1|1|E41D1D");

    auto names = [](const std::vector<MenuTag>& tags) {
        std::string text;
        for (const MenuTag& tag : tags)
            text += tag.name + "/" + tag.displayName + "/" + tag.colour + ";";
        return text;
    };
    // With true only tags marked for the menu come back; with false the hidden It's is listed too,
    // first because its index is 0.
    EXPECT_EQ(names(model.GetMenuTags(true)), "Red/Red/E41D1D;");
    EXPECT_EQ(names(model.GetMenuTags(false)), "It's/It's shown/0087CC;Red/Red/E41D1D;");

    EXPECT_EQ(model.GetTagKey(""), "");
    EXPECT_EQ(model.GetTagNameFromDisplayName(""), "");
    EXPECT_EQ(model.GetTagNameFromDisplayName("It's shown"), "It's");
    const std::string key = model.GetTagKey("It's");
    ASSERT_FALSE(key.empty());
    model.SetTagShowInMenu(key, true);
    EXPECT_EQ(Sql("SELECT show_in_menu FROM Tags_V2 WHERE key_id = " + key), "1");
    model.SetTagShowInMenu(key, false);
    EXPECT_EQ(Sql("SELECT show_in_menu FROM Tags_V2 WHERE key_id = " + key), "0");
    // The update changes the name as well, yet the row keeps its key, so links that hold the key
    // stay valid.
    model.UpdateTag(key, "Green", "Green's", 7, true, "00FF00");
    EXPECT_EQ(Sql("SELECT name, display_name, idx, show_in_menu, color FROM Tags_V2 WHERE key_id = " + key),
              "Green|Green's|7|1|00FF00");
    model.UpdateTagDisplayName(key, "Red");   // taken: unchanged
    model.UpdateTagDisplayName(key, "Lime");
    // Only the display name became Lime; the name set by UpdateTag is still Green.
    EXPECT_EQ(model.GetTagNameFromDisplayName("Lime"), "Green");
}

TEST_F(TagTables, TagNamesOfPresets)
{
    // Red is on two presets, so the combined query has four links but only three different names
    // to return.
    AddTaggedPreset("/p/a", {"Red", "Blue"});
    AddTaggedPreset("/p/it's", {"Red", "O'Neil"});
    AddTaggedPreset("/p/c", {"Green"});
    std::vector<std::string> tags = model.GetPresetTagNames("/p/it's");
    // The names are sorted because the check is about which tags come back and not about their
    // order.
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(tags, (std::vector<std::string>{"O'Neil", "Red"}));
    EXPECT_EQ(model.GetTagNamesOfPresets({"/p/a", "/p/it's"}), (std::set<std::string>{"Blue", "O'Neil", "Red"}));
    // An empty list of presets must give no tags rather than all of them.
    EXPECT_TRUE(model.GetTagNamesOfPresets({}).empty());
    EXPECT_TRUE(model.GetPresetTagNames("' OR '1'='1").empty());

    // Tag links hold the preset's key and not its path, so Green follows the row to its new path.
    model.UpdatePresetPath("/p/c", "/p/d");
    EXPECT_EQ(model.GetPresetTagNames("/p/d"), std::vector<std::string>{"Green"});
    model.UpdatePresetNameAndPath("/p/d", "New'Name", "/p/e");
    EXPECT_EQ(Sql("SELECT name, file_path FROM Preset_Id WHERE file_path = '/p/e'"), "New'Name|/p/e");
    model.UpdatePresetPath("/p/e", "/p/a");   // path taken: unchanged
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Preset_Id WHERE file_path = '/p/e'"), "1");
}

// A subtype's name means nothing alone: its key is looked up together with its type. Lead was
// never added, so the same subtype name under it gives an empty key, as does an empty name.
TEST_F(TagTables, SubtypeKeyNeedsItsType)
{
    const int bass = model.GetOrAddType("Bass");
    const int sub = model.GetOrAddSubtype("Sub Bass", "Bass");
    EXPECT_EQ(model.GetSubtypeKey("Sub Bass", "Bass"), std::to_string(sub));
    EXPECT_EQ(model.GetSubtypeKey("Sub Bass", "Lead"), "");
    EXPECT_EQ(model.GetSubtypeKey("", "Bass"), "");
    EXPECT_NE(bass, 0);
}

// The remembered index is used only if it lies within the list and its row matches both name and
// bank; otherwise the first match from the front wins, and -1 means none. Rows 1 and 3 both hold
// Bass in bank A: remembered 3 stays 3, while 2 points at Pad and gives 1. The index 4 is one past
// the end and also gives 1.
TEST(FindPresetIndex, RememberedIndexThenFirstMatch)
{
    auto row = [](const char* name, const char* bank) {
        PresetRow entry;
        entry.id.mName = name;
        entry.id.mBank = bank;
        return entry;
    };
    const std::vector<PresetRow> list = {row("Pad", "A"), row("Bass", "A"), row("Pad", "B"), row("Bass", "A")};
    PresetDataId bass;
    bass.mName = "Bass";
    bass.mBank = "A";
    const struct
    {
        int remembered;
        int expected;
    } cases[] = {{3, 3}, {1, 1}, {0, 1}, {2, 1}, {-1, 1}, {4, 1}, {99, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.remembered);
        EXPECT_EQ(FindPresetIndex(list, bass, c.remembered), c.expected);
    }
    // Row 1 still has the right name, but no row has bank C, so neither the remembered index nor
    // the search may accept it.
    bass.mBank = "C";
    EXPECT_EQ(FindPresetIndex(list, bass, 1), -1);
    EXPECT_EQ(FindPresetIndex({}, bass, 0), -1);
}
