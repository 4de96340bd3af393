#include "PlaylistTestSupport.h"

#include <fstream>
#include <iterator>

namespace fs = boost::filesystem;

namespace Corvane::JuceCorvaneLib::Test
{

std::string ReadFileText(const fs::path& path)
{
    std::ifstream input(path.string(), std::ios::binary);
    return {std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
}

void WriteFileText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path.string(), std::ios::binary) << text;
}

void PlaylistTest::SetUp()
{
    alpha = WriteOwnPreset(false, "Mine", "Alpha");
    beta = WriteOwnPreset(true, "Factory", "Beta");
    MakeController().populateDatabase();
}

void PlaylistTest::MakeLive()
{
    std::string name = "Live";
    std::string error;
    ASSERT_TRUE(Model().CreatePlaylist(name, error, false, {alpha, beta}));
    std::string song = "Encore";
    ASSERT_TRUE(Model().CreateSong("Live", song, error, false));
    Model().AddPresetToPlaylistSong(alpha, "Live", "Encore");
}

std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return quoted + "'";
}

std::string PlaylistTest::PresetRows(const std::string& playlist)
{
    return Sql("SELECT group_concat(ps.name || '/' || pp.uuid || '/' || pi.name || '@' || pp.idx, ',') FROM (SELECT * FROM "
               "Playlist_Presets pp ORDER BY pp.song_key, pp.idx) pp JOIN Playlists_V2 p ON p.key_id = pp.playlist_key "
               "JOIN Playlist_Songs ps ON ps.key_id = pp.song_key JOIN Preset_Id pi ON pi.key_id = pp.preset_key WHERE "
               "p.name = " + Quoted(playlist));
}

} // namespace Corvane::JuceCorvaneLib::Test
