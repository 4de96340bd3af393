// The stage view of the product's browser in the headless host under a private X server, driven by
// the X server's pointer and keyboard: two playlists made in the browser (the first with two songs,
// the second made by "+ Song"), the editor's Stage button shows the view over the browser, a click
// on a song loads its first preset, the arrow keys and the view's buttons step through the
// playlist, the host's bank selects choose the song and the playlist that its program changes
// count in, and the view's playlist menu takes another playlist. Picture of the view.

#include "ProductBrowserHost.h"

#include "vodizivudo/src/VST3/sdk/IEditController.h"

using namespace ProductTest;

namespace
{

constexpr int kStageEntryHeight = 56;   // "Stage Entries" at 100 %

TEST_F(ProductBrowser, TheStageViewStepsThroughAPlaylistByClicksKeysButtonsBankSelectsAndItsMenu)
{
    ASSERT_NO_FATAL_FAILURE(OpenBrowser());
    const auto pixel = [](juce::Point<int> inAt) { return CaptureScreen({inAt.x, inAt.y, 1, 1}).getPixelAt(0, 0); };
    const std::string first = RowName(0), second = RowName(1), third = RowName(2);
    const auto playlist = [&](int inIndex) { return PlaylistItem(inIndex); };

    // Playlist 1: Song 1 with the first row; "+ Song" adds Song 2, which takes the second row (rows
    // dropped on a playlist go into its last song). Playlist 2 with the third row.
    ASSERT_TRUE(NewPlaylist(1));
    ASSERT_TRUE(DragTo(RowCentre(0), playlist(0)));
    ASSERT_TRUE(WaitFor([&] { return PlaylistPresets("Playlist 1") == "Song 1:" + first; }, 20s)) << PlaylistPresets("Playlist 1");
    ASSERT_TRUE(ShowsRows(kShownRows));
    ASSERT_TRUE(MovePointer(playlist(0) + juce::Point<int>(0, 60)));
    ASSERT_TRUE(ClickAt(playlist(0)));
    ASSERT_TRUE(ClickAt(PanelBounds("Playlist Panel New Song Button").getCentre()));
    ASSERT_TRUE(AcceptName());
    ASSERT_TRUE(WaitFor([&] { return Sql("SELECT name FROM Playlist_Songs ORDER BY idx") == "Song 1\nSong 2"; }, 20s))
        << Sql("SELECT name FROM Playlist_Songs ORDER BY idx");
    ASSERT_TRUE(BackToTheList());
    ASSERT_TRUE(DragTo(RowCentre(1), playlist(0)));
    ASSERT_TRUE(WaitFor([&] { return PlaylistPresets("Playlist 1") == "Song 1:" + first + "\nSong 2:" + second; }, 20s))
        << PlaylistPresets("Playlist 1");
    ASSERT_TRUE(ShowsRows(kShownRows));
    ASSERT_TRUE(NewPlaylist(2));
    ASSERT_TRUE(DragTo(RowCentre(2), playlist(1)));
    ASSERT_TRUE(WaitFor([&] { return PlaylistPresets("Playlist 2") == "Song 1:" + third; }, 20s)) << PlaylistPresets("Playlist 2");

    // Playlist 1 in the editor, then Stage: the view covers the browser.
    ASSERT_TRUE(MovePointer(playlist(0) + juce::Point<int>(0, 60)));
    ASSERT_TRUE(ClickAt(playlist(0)));
    const juce::Rectangle<int> stage = PanelBounds("Stage View");
    ASSERT_TRUE(ClickAt(PanelBounds("Playlist Panel Stage Button").getCentre()));
    ASSERT_TRUE(WaitFor([&] { return pixel(stage.getTopLeft() + juce::Point<int>(400, 30)) == juce::Colour(0xFF15171Cu); }, 20s));

    // The preset bar's name shows what plays: its picture for each of the three presets.
    const juce::Rectangle<int> name = PanelBounds("Toolbar_Preset_Preset");
    // The name's picture once it differs from the one before (the bar may show the new name a
    // while after the host heard of the load) and has settled.
    const auto changedFrom = [&](const juce::Image& inBefore) {
        EXPECT_TRUE(WaitFor([&] { return Corvane::Test::ComparePictures(CaptureScreen(name), inBefore, 0).mDifferingPixels > 0; },
                            20s))
            << "the preset bar kept its name";
        return SettledPicture(name);
    };
    const auto shows = [&](const juce::Image& inName) {
        return WaitFor([&] { return Corvane::Test::ComparePictures(CaptureScreen(name), inName, 0).mDifferingPixels == 0; }, 20s);
    };
    const juce::Rectangle<int> songs = PanelBounds("Playlist Live Viewport");
    const juce::Rectangle<int> presets = PanelBounds("Playlist Content Viewport");
    const auto song = [&](int inIndex) {
        return juce::Point<int>{songs.getX() + 120, songs.getY() + inIndex * kStageEntryHeight + kStageEntryHeight / 2};
    };
    const juce::Point<int> firstPreset{presets.getX() + 200, presets.getY() + kStageEntryHeight / 2};
    // A song entry lit (the toggled background) or not.
    const auto lit = [&](juce::Point<int> inAt) {
        return WaitFor([&] { return pixel(inAt + juce::Point<int>(-100, -20)) == juce::Colour(0xFF2E6AB0u); }, 20s);
    };

    // A click on Song 1 loads its first preset; the view takes the keys.
    mPlugin->GetHostContext()->TakeEdits();
    const juce::Image initName = SettledPicture(name);
    ASSERT_TRUE(ClickAt(song(0)));
    ASSERT_TRUE(WaitForPresetLoad()) << "a click on the song loaded nothing";
    ASSERT_TRUE(MovePointer(stage.getTopLeft() + juce::Point<int>(600, 620)));
    const juce::Image firstName = changedFrom(initName);
    EXPECT_TRUE(lit(song(0)));
    EXPECT_TRUE(lit(firstPreset));
    EXPECT_TRUE(ShowsPicture("product_stage_view"));

    // Down passes Song 2's header to its preset, and Song 2 shows; Up goes back.
    ASSERT_TRUE(XdoTool({"key", "Down"}));
    ASSERT_TRUE(WaitForPresetLoad()) << "Down loaded nothing";
    EXPECT_TRUE(lit(song(1)));
    const juce::Image secondName = changedFrom(firstName);
    ASSERT_TRUE(XdoTool({"key", "Up"}));
    EXPECT_TRUE(shows(firstName)) << "Up did not load the first preset again";
    EXPECT_TRUE(lit(song(0)));

    // The buttons: the next preset, then the previous song, which loads its first preset.
    ASSERT_TRUE(ClickAt(PanelBounds("Stage Next Preset Button").getCentre()));
    EXPECT_TRUE(shows(secondName)) << "Next preset did not load Song 2's preset";
    ASSERT_TRUE(ClickAt(PanelBounds("Stage Previous Song Button").getCentre()));
    EXPECT_TRUE(shows(firstName)) << "Previous song did not load Song 1's preset";

    // The host's bank selects, on the first channel, as it delivers controllers to the plug-in:
    // controller 32 picks the song, controller 0 the playlist; a program change then counts the
    // presets from the chosen song.
    Steinberg::Vst::IEditController& controller = *mPlugin->GetController();
    Steinberg::FUnknownPtr<Steinberg::Vst::IMidiMapping> mapping(&controller);
    ASSERT_TRUE(mapping);
    const auto helper = [&](Steinberg::Vst::CtrlNumber inNumber) {
        Steinberg::Vst::ParamID id = Steinberg::Vst::kNoParamId;
        mapping->getMidiControllerAssignment(0, 0, inNumber, id);
        return id;
    };
    const Steinberg::Vst::ParamID songSelect = helper(32), playlistSelect = helper(0);
    const Steinberg::Vst::ParamID programChange = FindParamByTitle(controller, "VST_ProgramChange_");
    ASSERT_NE(songSelect, Steinberg::Vst::kNoParamId);
    ASSERT_NE(playlistSelect, Steinberg::Vst::kNoParamId);
    ASSERT_NE(programChange, Steinberg::Vst::kNoParamId);
    const auto send = [&](Steinberg::Vst::ParamID inId, int inNumber) {
        std::vector<float> left(kThreadsBlock), right(kThreadsBlock);
        float* outputs[] = {left.data(), right.data()};
        return mPlugin->Process({}, {{inId, 0, inNumber / 127.0}}, outputs, kThreadsBlock);
    };
    ASSERT_TRUE(send(songSelect, 1) && send(programChange, 0));
    EXPECT_TRUE(shows(secondName)) << "bank select 32 with program change 0 did not load Song 2's preset";
    EXPECT_TRUE(lit(song(1)));
    mPlugin->GetHostContext()->TakeEdits();
    ASSERT_TRUE(send(playlistSelect, 1) && send(programChange, 0));
    ASSERT_TRUE(WaitForPresetLoad()) << "bank select 0 with program change 0 loaded nothing";
    const juce::Image thirdName = changedFrom(secondName);
    EXPECT_GT(Corvane::Test::ComparePictures(thirdName, firstName, 0).mDifferingPixels, 0);
    EXPECT_GT(Corvane::Test::ComparePictures(thirdName, secondName, 0).mDifferingPixels, 0);
    // Playlist 2's one song shows alone.
    EXPECT_TRUE(lit(song(0)));
    EXPECT_TRUE(WaitFor([&] { return pixel(song(1)) != juce::Colour(0xFF2E6AB0u) && pixel(song(1)) == pixel(song(2)); }, 20s));

    // The playlist menu opens under its button (a plug-in answers it later); Playlist 1, the first
    // entry, plays its first preset.
    const juce::Rectangle<int> choose = PanelBounds("Stage Choose Playlist Menu Button");
    const juce::Rectangle<int> entries{choose.getX(), choose.getBottom(), 100, 40};
    const juce::Image closed = CaptureScreen(entries);
    ASSERT_TRUE(ClickAt(choose.getCentre()));
    ASSERT_TRUE(WaitFor([&] { return Corvane::Test::ComparePictures(CaptureScreen(entries), closed, 12).mShare > 0.3; }, 20s))
        << "no menu under the button";
    // The middle of Playlist 1's row, the first under the button (the press waits for it to light).
    ASSERT_TRUE(PressMenuItem({choose.getX() + 60, choose.getBottom() + 11}));
    EXPECT_TRUE(shows(firstName)) << "Playlist 1 from the menu did not load its first preset";
    EXPECT_TRUE(lit(song(0)));

    // Back gives the editor of the playlist back.
    ASSERT_TRUE(ClickAt(PanelBounds("Stage Back Button").getCentre()));
    EXPECT_TRUE(WaitFor([&] { return pixel(stage.getTopLeft() + juce::Point<int>(400, 30)) != juce::Colour(0xFF15171Cu); }, 20s));
}

} // namespace
