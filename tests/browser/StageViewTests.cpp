// The stage view built from a document over an indexed library, on the private X server with the
// X server's pointer and keyboard: the song column and the shown song's preset column, a click on
// a preset loading it, the arrow keys stepping through the playlist (into the next song, which
// then shows), a click on a song showing it and loading its first preset, program changes counting
// presets from the chosen song (whose song then shows), the texts the labels get; a picture of the
// view. The elements refuse to build without their parts.
#include "tests/browser/BrowserTestSupport.h"

#include "jucecorvanelib/src/UserPresets/PlaylistController.h"
#include "jucecorvanelib/src/UserPresets/ui/PlaylistLiveComponent.h"
#include "jucecorvanelib/src/UserPresets/ui/PlaylistLivePanel.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;
using namespace std::chrono_literals;

namespace Corvane::Test
{
namespace
{

// The list the page needs on the left; the songs, the presets of the shown song and the playlist
// button on the right, with the song and preset name under them.
const char* const kStagePage = R"(<rootnode>
  <predefined-styles>
    <predefined-style title="List" bg-color="FF1E222A" text-color="FFE6E9EF" title-color="FFF2F4F8" header-color="FF8F98A8"
      bar-color="FF3A4150" font="Inter-Regular.ttf" fontsize-title="14" fontsize="13" scrollbar-width="6" row-height="24"
      bg-hover-color="FF2A2F3A" bg-active-color="FF2E6AB0" text-hover-color="FFFFFFFF" text-active-color="FFFFFFFF"
      text-color-grey="FFAEB6C4"/>
    <predefined-style title="Stage" item-height="44" item-text-x-pos="12" item-text-color-active="FFFFFFFF"
      item-text-color-inactive="FFC3C9D4" item-bg-color-active="FF2E6AB0" item-hover-color="FF2A2F3A"/>
  </predefined-styles>
  <components x="0" y="0" w="400" h="300">
    <presetbrowser title="Browser" x="0" y="0" w="400" h="300" bg-color="FF15171C">
      <zoomablecomponent title="PRL Scroll" x="0" y="0" w="60" h="300" attached_comp="PRL Body" zooming="0" scroll-x-on-drag="0" use-keyboard="0" show-scrollbar="vertical">
        <presetbrowserresultlist title="PRL Body" x="0" y="0" w="60" h="300" predefined-style="List" display-only-preset-name="1"/>
      </zoomablecomponent>
      <smartfilledcomponent title="List Packs Filter" x="66" y="296" w="100" h="2" item-h="20"/>
      <smartfilledcomponent title="List Types Filter" x="66" y="298" w="100" h="2" item-h="20"/>
      <button title="Stage Choose Playlist Menu Button" x="70" y="6" w="150" h="28" monostable="true" text="Playlists" bg-color="FF262B35"
        text-color="FFC3C9D4" text-fontsize="13" rounded-corners-size="3"/>
      <zoomablecomponent title="Playlist Live Viewport" x="70" y="40" w="150" h="220" attached_comp="Stage Songs" zooming="0" scroll-x-on-drag="0" use-keyboard="0" show-scrollbar="vertical">
        <liveplaylistpanel title="Stage Songs" x="0" y="0" w="150" h="220" predefined-style="Stage" bg-color="FF1B1E24" text-color="FFC3C9D4"/>
      </zoomablecomponent>
      <zoomablecomponent title="Playlist Content Viewport" x="226" y="40" w="170" h="220" attached_comp="Live Playlist Component" zooming="0" scroll-x-on-drag="0" use-keyboard="0" show-scrollbar="vertical">
        <liveplaylistcomponent title="Live Playlist Component" x="0" y="0" w="170" h="220" predefined-style="Stage" bg-color="FF23262E" text-color="FFC3C9D4"/>
      </zoomablecomponent>
      <label title="Stage Song And Preset" x="70" y="268" w="326" h="24" text-color="FFE6E9EF" text-fontsize="15" text-justify="l"/>
    </presetbrowser>
  </components>
  <actions>
    <connect src="Stage Songs" signal="song-preset-name-changed" dest="Stage Song And Preset" slot="SetText"/>
  </actions>
</rootnode>)";

class StageView : public BrowserPageOnScreen
{
protected:
    void BuildView()
    {
        ASSERT_NE(BuildPage(SmallLibrary(), kStagePage), nullptr);
        mPanel = dynamic_cast<PlaylistLivePanel*>(Find("Stage Songs"));
        mColumn = dynamic_cast<PlaylistLiveComponent*>(Find("Live Playlist Component"));
        mModel = dynamic_cast<PlaylistController*>(mController->GetPlaylistController());
        ASSERT_TRUE(mPanel != nullptr && mColumn != nullptr && mModel != nullptr);
        // "Live": Song 1 with Amber Pad and Cold Lead, then Encore with Deep Bass.
        std::string name = "Live";
        std::string error;
        ASSERT_TRUE(mModel->CreatePlaylist(name, error, false, {Path("Amber Pad"), Path("Cold Lead")})) << error;
        std::string song = "Encore";
        ASSERT_TRUE(mModel->CreateSong("Live", song, error, false)) << error;
        mModel->AddPresetToPlaylistSong(Path("Deep Bass"), "Live", "Encore");
        mModel->SetPlaylist("Live");
        ASSERT_NO_FATAL_FAILURE(Show());
        ASSERT_TRUE(UiSession::RunUntil([&] { return mPanel->GetSongEntries().size() == 2; }, 20s));
    }
    std::string Path(const std::string& inName) const
    {
        return Sql("SELECT file_path FROM Preset_Id WHERE name = '" + inName + "'");
    }
    void ClickAt(juce::Point<int> inScreen)
    {
        MoveTo(inScreen);
        ASSERT_TRUE(XdoTool({"click", "1"}));
    }
    std::vector<std::string> Column() const
    {
        std::vector<std::string> names;
        for (const auto& entry : mColumn->GetEntries())
            names.push_back(entry->GetText() + (entry->GetToggleState() ? "*" : ""));
        return names;
    }
    std::string Caption() const { return Find("Stage Song And Preset")->GetDrawable().GetText(); }
    // Waits until the model loaded the element and the column and the caption show it.
    bool Loaded(int32_t inElement, const std::vector<std::string>& inColumn, const std::string& inCaption)
    {
        return UiSession::RunUntil(
            [&] { return mModel->GetLoadedIndex() == inElement && Column() == inColumn && Caption() == inCaption; }, 20s);
    }

    PlaylistLivePanel* mPanel = nullptr;
    PlaylistLiveComponent* mColumn = nullptr;
    PlaylistController* mModel = nullptr;
};

TEST_F(StageView, ClicksAndArrowKeysStepThroughThePlaylistSongBySong)
{
    ASSERT_NO_FATAL_FAILURE(BuildView());
    // The songs one under the other, 44 px each; the first song's presets beside them.
    EXPECT_EQ(mPanel->GetSongEntries()[1]->getBounds(), juce::Rectangle<int>(0, 44, 150, 44));
    EXPECT_EQ(mPanel->getHeight(), 88);
    EXPECT_EQ(Column(), (std::vector<std::string>{"Amber Pad", "Cold Lead"}));
    EXPECT_TRUE(mPanel->GetSongEntries()[0]->GetToggleState());

    // A click on a preset loads it (element 2: the header, Amber Pad, Cold Lead).
    ASSERT_NO_FATAL_FAILURE(ClickAt(mColumn->GetEntries()[1]->getScreenBounds().getCentre()));
    ASSERT_TRUE(Loaded(2, {"Amber Pad", "Cold Lead*"}, "Song 1 : Cold Lead")) << Caption();
    ASSERT_EQ(mManager.mLoadedPaths.size(), 1u);
    EXPECT_NE(mManager.mLoadedPaths[0].find("Cold Lead"), std::string::npos);
    EXPECT_TRUE(MatchesPicture(RenderComponent(*mView), "browser", "stage_view"));

    // Down passes the Encore's header to its preset, and the Encore shows; Up goes back.
    mPanel->grabKeyboardFocus();
    ASSERT_TRUE(UiSession::RunUntil([&] { return mPanel->hasKeyboardFocus(false); }, 20s));
    ASSERT_TRUE(XdoTool({"key", "Down"}));
    ASSERT_TRUE(Loaded(4, {"Deep Bass*"}, "Encore : Deep Bass")) << Caption();
    EXPECT_EQ(mPanel->GetShownSong(), 1);
    ASSERT_TRUE(XdoTool({"key", "Down"}));   // the last preset: nothing moves
    ASSERT_TRUE(XdoTool({"key", "Up"}));
    ASSERT_TRUE(Loaded(2, {"Amber Pad", "Cold Lead*"}, "Song 1 : Cold Lead")) << Caption();
    ASSERT_TRUE(XdoTool({"key", "shift+Up"}));   // not the view's key
    ASSERT_TRUE(XdoTool({"key", "Up"}));
    ASSERT_TRUE(Loaded(1, {"Amber Pad*", "Cold Lead"}, "Song 1 : Amber Pad")) << Caption();
    EXPECT_EQ(mManager.mLoadedPaths.size(), 4u);

    // A click on a song shows it and loads its first preset.
    ASSERT_NO_FATAL_FAILURE(ClickAt(mPanel->GetSongEntries()[1]->getScreenBounds().getCentre()));
    ASSERT_TRUE(Loaded(4, {"Deep Bass*"}, "Encore : Deep Bass")) << Caption();
    EXPECT_TRUE(mPanel->GetSongEntries()[1]->GetToggleState());
    EXPECT_FALSE(mPanel->GetSongEntries()[0]->GetToggleState());
    // A click on the shown song leaves it lit.
    ASSERT_NO_FATAL_FAILURE(ClickAt(mPanel->GetSongEntries()[1]->getScreenBounds().getCentre()));
    UiSession::RunFor(300ms);
    EXPECT_TRUE(mPanel->GetSongEntries()[1]->GetToggleState());
    EXPECT_FALSE(mPanel->GetSongEntries()[0]->GetToggleState());
}

TEST_F(StageView, ProgramChangesCountPresetsFromTheChosenSongAndTheirSongShows)
{
    ASSERT_NO_FATAL_FAILURE(BuildView());
    // A bank select's song (-1: none chosen yet), then the program change's number, as the
    // instrument's controller hands them on.
    struct Step
    {
        int32_t mSong;
        int32_t mNumber;
        int32_t mElement;
        std::vector<std::string> mColumn;
        const char* mCaption;
        int32_t mShownSong;
    };
    const Step steps[] = {
        {-1, 1, 2, {"Amber Pad", "Cold Lead*"}, "Song 1 : Cold Lead", 0},
        {-1, 2, 4, {"Deep Bass*"}, "Encore : Deep Bass", 1},   // past the Encore's header
        {0, 0, 1, {"Amber Pad*", "Cold Lead"}, "Song 1 : Amber Pad", 0},
        {1, 0, 4, {"Deep Bass*"}, "Encore : Deep Bass", 1},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.mCaption);
        if (step.mSong >= 0)
        {
            ASSERT_TRUE(mController->SetPlaylistSongCursor(step.mSong));
        }
        ASSERT_TRUE(mModel->SelectEntryInSong(step.mNumber));
        EXPECT_TRUE(Loaded(step.mElement, step.mColumn, step.mCaption)) << Caption();
        EXPECT_TRUE(UiSession::RunUntil([&] { return mPanel->GetShownSong() == step.mShownSong; }, 20s));
    }
    // A number past the playlist's last preset loads nothing.
    EXPECT_FALSE(mModel->SelectEntryInSong(1));
    EXPECT_EQ(mModel->GetLoadedIndex(), 4);
    EXPECT_EQ(mManager.mLoadedPaths.size(), 4u);
}

TEST_F(StageView, WithoutItsPartsTheViewIsRefused)
{
    UseBuiltContent();
    for (const char* element : {"liveplaylistpanel", "liveplaylistcomponent"})
    {
        SCOPED_TRACE(element);
        EXPECT_FALSE(Build(std::string(R"(<rootnode><components x="0" y="0" w="400" h="300"><)") + element +
                           R"( title="View" x="0" y="0" w="100" h="200"/></components></rootnode>)"));
        EXPECT_NE(Error().find("The preset Browser Controller hasn't been created yet"), std::string::npos) << Error();
    }
    // With a controller: a preset column of another kind, and a column outside its viewport.
    const struct
    {
        std::string from, to, error;
    } broken[] = {
        {R"(<liveplaylistcomponent title="Live Playlist Component")", R"(<label title="Live Playlist Component")",
         "[liveplaylistpanel] Mandatory component Live Playlist Component has wrong type."},
        {R"(title="Playlist Content Viewport")", R"(title="Other Viewport")",
         "Cannot find zoomable parent of PlaylistLiveComponent(Live Playlist Component) named Playlist Content Viewport"},
    };
    Index(SmallLibrary());
    mPresetManager = &mManager;
    for (const auto& c : broken)
    {
        SCOPED_TRACE(c.error);
        std::string document = kStagePage;
        document.replace(document.find(c.from), c.from.size(), c.to);
        EXPECT_FALSE(Build(document));
        EXPECT_NE(Error().find(c.error), std::string::npos) << Error();
    }
}

} // namespace
} // namespace Corvane::Test
