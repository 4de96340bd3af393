#pragma once

// The preset tree of the playlist tests: two user presets, the database populated, and readers of
// what a playlist left on disk and in the database.

#include "BrowserControllerFixture.h"

#include "jucecorvanelib/src/UserPresets/PlaylistController.h"
#include "jucecorvanelib/src/UserPresets/PlaylistFile.h"

#include <boost/filesystem.hpp>

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib::Test
{

std::string ReadFileText(const boost::filesystem::path& path);
void WriteFileText(const boost::filesystem::path& path, const std::string& text);
// An SQL text literal of the sqlite3 command (the test's own statements).
std::string Quoted(const std::string& text);

class PlaylistTest : public BrowserControllerTest
{
protected:
    void SetUp() override;
    boost::filesystem::path PlaylistFolder(const std::string& name) const
    {
        return folder.Path() / "Lumo V" / "Playlists" / name;
    }
    boost::filesystem::path PlaylistJson(const std::string& name) const { return PlaylistFolder(name) / (name + ".json"); }
    std::unique_ptr<PlaylistFile> Open(const std::string& name)
    {
        return std::make_unique<PlaylistFile>(name, "Lumo V", *controller, controller->GetModel(), true, false);
    }
    PlaylistController& Model() { return static_cast<PlaylistController&>(*controller->GetPlaylistController()); }
    // Live: "Song 1" with Alpha and Beta, then "Encore" with Alpha.
    void MakeLive();
    // "song/uuid/file@idx" of every Playlist_Presets row of the playlist, in song and entry order.
    std::string PresetRows(const std::string& playlist);

    std::string alpha;
    std::string beta;
};

} // namespace Corvane::JuceCorvaneLib::Test
