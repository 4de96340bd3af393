// In playlist mode the browser steps through the current playlist instead of the result list:
// over song headers, without wrapping, loading through the playlist controller.

#include "BrowserViewDoubles.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::Test;

namespace
{
// A playlist whose loads are recorded and move its loaded entry.
class LoadingPlaylists : public FakePlaylists
{
public:
    using FakePlaylists::FakePlaylists;
    int32_t GetLoadedIndex() const override { return loadedIndex; }
    void LoadEntry(int32_t index, bool) override
    {
        loads.push_back(index);
        loadedIndex = index;
    }
    void PreviousSong() override { loads.push_back(-10); }
    void NextSong() override { loads.push_back(10); }
    void SetPlaylist(const std::string& name) override { playlist = name; }

    std::vector<int32_t> loads;
    int32_t loadedIndex = -1;
    std::string playlist;
};

class PlaylistStepping : public ViewedBrowserTest
{
protected:
    PlaylistStepping()
    {
        auto owned = std::make_unique<LoadingPlaylists>(std::vector<std::string>{"#Intro", "Alpha", "Beta", "#Outro", "Gamma"});
        playlists = owned.get();
        browser->SetPlaylistController(std::move(owned));
    }
    LoadingPlaylists* playlists = nullptr;
};
} // namespace

TEST_F(PlaylistStepping, StepsPassSongHeadersAndStopAtTheEnds)
{
    // Cursor: 1, 2, then over the header 3 to 4, then nothing past the end.
    const char* expected[] = {"Alpha", "Beta", "Gamma", "Gamma"};
    for (const char* name : expected)
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(browser->StepPreset(1, 0.0f).mName, name);
        browser->LoadSteppedPreset();
    }
    EXPECT_EQ(playlists->loads, (std::vector<int32_t>{1, 2, 4, 4}));
    EXPECT_EQ(browser->StepPreset(-1, 0.0f).mName, "Beta");
    EXPECT_EQ(browser->StepPreset(-1, 0.0f).mName, "Alpha");
    EXPECT_EQ(browser->StepPreset(-1, 0.0f).mName, "Alpha");   // entry 0 is a header
    EXPECT_EQ(browser->GetPendingPresetId().mName, "Alpha");
    // The result list is left alone.
    EXPECT_EQ(browser->GetFilters().mPendingIndex, -1);
    EXPECT_TRUE(hardwareManager.loadedPaths.empty());
}

TEST_F(PlaylistStepping, ButtonsAndArrowsLoadTheNeighbouringPreset)
{
    browser->SelectNextPreset(false);
    browser->SelectNextPreset(false);
    EXPECT_EQ(playlists->loads, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(playlists->GetCursorIndex(), 2);
    EXPECT_EQ(playlists->heard.back(), "moved 2");

    EXPECT_TRUE(browser->HandlePlaylistArrowKey(0xF701));   // down, over the header
    EXPECT_TRUE(browser->HandlePlaylistArrowKey(0xF701));   // nothing after the last
    EXPECT_TRUE(browser->HandlePlaylistArrowKey(0xF700));
    EXPECT_FALSE(browser->HandlePlaylistArrowKey('a'));
    EXPECT_EQ(playlists->loads, (std::vector<int32_t>{1, 2, 4, 2}));
    browser->SelectPreviousPreset(false);
    browser->SelectPreviousPreset(false);   // nothing before the first preset
    EXPECT_EQ(playlists->loads, (std::vector<int32_t>{1, 2, 4, 2, 1}));

    playlists->mode = false;
    EXPECT_FALSE(browser->HandlePlaylistArrowKey(0xF700));
    browser->SelectNextPreset(false);   // back on the result list
    EXPECT_EQ(hardwareManager.loadedPaths.size(), 1u);
    // No further playlist entry is loaded; the result list's preset clears the loaded entry.
    EXPECT_EQ(playlists->loads, (std::vector<int32_t>{1, 2, 4, 2, 1, -1, -1}));
}

TEST_F(PlaylistStepping, PlaylistAndSongChoicesStayInRange)
{
    playlists->names = {"Live", "Studio"};
    EXPECT_TRUE(browser->SelectPlaylistByIndex(1));
    EXPECT_EQ(playlists->playlist, "Studio");
    EXPECT_EQ(playlists->GetSongCursor(), -1);
    EXPECT_FALSE(browser->SelectPlaylistByIndex(2));
    EXPECT_FALSE(browser->SelectPlaylistByIndex(-1));
    EXPECT_TRUE(browser->SetPlaylistSongCursor(1));
    EXPECT_EQ(playlists->GetSongCursor(), 1);
    EXPECT_FALSE(browser->SetPlaylistSongCursor(2));
    EXPECT_EQ(playlists->GetSongCursor(), 1);
}
