// The information panel's slots that the document connects to other events, over an indexed
// library: the fields asked for anew after the preset's file changed, editing stopped and allowed
// again (told each time it stops), the change written before the next preset loads and before the
// document is asked to save. The loaded preset shown while no row is selected, the artist field
// (the sound designer's), a designer no preset has after an edit, the playlist's title of the shown
// preset and the sound designer's keys.
#include "tests/browser/BrowserTestSupport.h"

#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetInfoViewer.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetsResultList.h"
#include "jucecorvanelib/src/UserPresets/PlaylistController.h"
#include "jucecorvanelib/src/widgets/TextBox.h"
#include "tests/builder/SlotCalls.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/UiSession.h"

#include <gtest/gtest.h>

#include <boost/signals2.hpp>

#include <functional>

using namespace Corvane::JuceCorvaneLib;

namespace Corvane::Test
{
namespace
{

// The editing page with an artist field and a playlist title in the information.
std::string ArtistDocument()
{
    std::string document = EditingDocument();
    const std::string end = "</preset-viewer>";
    document.replace(document.find(end), end.size(),
                     R"(<textbox title="Preset Artist Editor" x="0" y="0" w="90" h="20" editable="true"/>)"
                     R"(<label title="Preset Playlist Title" x="0" y="0" w="90" h="20"/>)" + end);
    return document;
}

class InfoViewerSlots : public BrowserPageTest
{
protected:
    void SetUp() override
    {
        ASSERT_NE(BuildPage({{"Mine", "Arc", "Pad", "Mara", "", true}, {"Mine", "Bow", "Pad", "Ivo", "", true},
                             {"Core", "Dawn", "Pad", "Ivo"}},
                            ArtistDocument()),
                  nullptr);
        mInfo = dynamic_cast<PresetInfoViewer*>(Find("Preset Info"));
        ASSERT_NE(mInfo, nullptr);
        mConnection = boost::any_cast<DeclarativeUI::Signal<void()>*>(mInfo->FindSignal("DisableEdit")->value)->connect([this] {
            ++mDisabled;
        });
    }
    std::string FilePath(const std::string& inPreset) const
    {
        return Sql("SELECT file_path FROM Preset_Id WHERE name = '" + inPreset + "'");
    }
    std::string Artist(const std::string& inPreset) const
    {
        return Sql("SELECT a.name FROM Preset_Id p JOIN Artists a ON a.key_id = p.artist WHERE p.name = '" + inPreset + "'");
    }
    std::string ArtistInFile(const std::string& inPreset) const
    {
        PresetData preset;
        EXPECT_TRUE(ReadPresetFile(FilePath(inPreset), preset, 0));
        return preset.mId.mArtist;
    }
    // Types the text into the field and ends the edit with Return.
    void TypeAndReturn(const std::string& inField, const std::string& inText)
    {
        auto& box = dynamic_cast<TextBox&>(*Find(inField));
        box.GetEditor().setText(inText, false);
        PressKey(box.GetEditor(), juce::KeyPress(juce::KeyPress::returnKey));
    }
    // Waits until the database says so (an edit is written once the rows of the last one came).
    bool Until(const std::function<bool()>& inCondition) { return UiSession::RunUntil(inCondition); }
    bool Key(char inCharacter) { return PressKey(*mInfo, juce::KeyPress(inCharacter, {}, juce::juce_wchar(inCharacter))); }
    PresetInfoViewer* mInfo = nullptr;
    int mDisabled = 0;
    boost::signals2::scoped_connection mConnection;
};

// "UpdateInfo" and "component-event" read the selected preset again.
TEST_F(InfoViewerSlots, TheFieldsAreAskedForAnewAfterTheFileChanged)
{
    mPage->GetPresetList()->SetSelection({0}, false);
    ASSERT_EQ(mInfo->GetFieldText("Preset Sound Designer Editor"), "Mara");
    for (const char* designer : {"Nils", "Oda"})
    {
        SCOPED_TRACE(designer);
        PresetData preset;
        ASSERT_TRUE(ReadPresetFile(FilePath("Arc"), preset, 0));
        preset.mId.mSoundDesigner = designer;
        ASSERT_TRUE(WritePresetFile(FilePath("Arc"), preset));
        if (std::string(designer) == "Nils")
            ASSERT_TRUE(CallSlot<void()>(*mInfo, "UpdateInfo"));
        else
            ASSERT_TRUE((CallSlot<void(const std::string&, int)>(*mInfo, "component-event", std::string("any"), 3)));
        EXPECT_EQ(mInfo->GetFieldText("Preset Sound Designer Editor"), designer);
    }
}

// "ToggleEdit" 0 stops the editing (told), 1 allows it again; a factory preset stops it too.
TEST_F(InfoViewerSlots, EditingStopsAndComesBackAndEachStopIsTold)
{
    mPage->GetPresetList()->SetSelection({0}, false);
    ASSERT_TRUE(mInfo->IsEditable());
    const int before = mDisabled;
    ASSERT_TRUE(CallSlot<void(int)>(*mInfo, "ToggleEdit", 0));
    EXPECT_FALSE(mInfo->IsEditable());
    EXPECT_FALSE(dynamic_cast<TextBox*>(Find("Preset Comments Editor"))->IsEditable());
    EXPECT_EQ(mDisabled, before + 1);
    ASSERT_TRUE(CallSlot<void(int)>(*mInfo, "ToggleEdit", 1));
    EXPECT_TRUE(mInfo->IsEditable());
    EXPECT_TRUE(dynamic_cast<TextBox*>(Find("Preset Comments Editor"))->IsEditable());
    EXPECT_EQ(mDisabled, before + 1);

    mPage->GetPresetList()->SetSelection({2}, false);   // Dawn, of the factory
    EXPECT_FALSE(mInfo->IsEditable());
    EXPECT_EQ(mDisabled, before + 2);
}

// "SaveAndLoadNextPreset" writes the typed comment into the shown preset, then loads the next.
TEST_F(InfoViewerSlots, TheChangeIsWrittenThenTheNextPresetLoads)
{
    mPage->GetPresetList()->SetSelection({0}, false);
    ASSERT_TRUE(mController->LoadPresetAtIndex(0));
    ASSERT_EQ(mManager.mLoadedPaths.size(), 1u);
    dynamic_cast<TextBox*>(Find("Preset Comments Editor"))->GetEditor().setText("Before the next", false);
    ASSERT_TRUE(CallSlot<void()>(*mInfo, "SaveAndLoadNextPreset"));
    EXPECT_EQ(Sql("SELECT comment FROM Preset_Id WHERE name = 'Arc'"), "Before the next");
    PresetData preset;
    ASSERT_TRUE(ReadPresetFile(FilePath("Arc"), preset, 0));
    EXPECT_EQ(preset.mId.mComment, "Before the next");
    ASSERT_EQ(mManager.mLoadedPaths.size(), 2u);
    EXPECT_EQ(mManager.mLoadedPaths.back(), FilePath(RowNames().at(1)));
}

// "SavePreset" writes the fields' change and then asks the document to save ("Save"); a value of
// 0 does nothing, fields with nothing to write still ask for the save, a refused write stops
// before "Save", and with the fields not editing "Save" is told at once.
TEST_F(InfoViewerSlots, SavePresetWritesTheChangeThenAsksForTheSave)
{
    int saves = 0;
    const boost::signals2::scoped_connection connection(
        boost::any_cast<DeclarativeUI::Signal<void()>*>(mInfo->FindSignal("Save")->value)->connect([&] { ++saves; }));
    ASSERT_NE(mInfo->FindSignal("SaveAs"), nullptr);
    mPage->GetPresetList()->SetSelection({0}, false);
    auto& comment = dynamic_cast<TextBox&>(*Find("Preset Comments Editor"));
    comment.GetEditor().setText("Saved first", false);
    ASSERT_TRUE(CallSlot<void(int)>(*mInfo, "SavePreset", 0));
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(Sql("SELECT comment FROM Preset_Id WHERE name = 'Arc'"), "");
    ASSERT_TRUE(CallSlot<void(int)>(*mInfo, "SavePreset", 1));
    EXPECT_EQ(Sql("SELECT comment FROM Preset_Id WHERE name = 'Arc'"), "Saved first");
    EXPECT_EQ(saves, 1);
    ASSERT_TRUE(Until([&] { return !mInfo->IsWriting(); }));
    ASSERT_TRUE(CallSlot<void(int)>(*mInfo, "SavePreset", 1));
    EXPECT_EQ(saves, 2);
    // Bow's name, which Arc's folder holds already: refused.
    dynamic_cast<TextBox&>(*Find("Preset Name Editor")).GetEditor().setText("Bow", false);
    ASSERT_TRUE(CallSlot<void(int)>(*mInfo, "SavePreset", 1));
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Preset_Id WHERE name = 'Arc'"), "1");
    ASSERT_TRUE(CallSlot<void(int)>(*mInfo, "ToggleEdit", 0));
    ASSERT_TRUE(CallSlot<void(int)>(*mInfo, "SavePreset", 1));
    EXPECT_EQ(saves, 3);
}

} // namespace
} // namespace Corvane::Test

namespace Corvane::Test
{
namespace
{

// With no row selected the loaded preset is shown (found in the database by its file) and edited;
// a load meanwhile shows the new one; so does one other row selected, and several take over.
TEST_F(InfoViewerSlots, WithNoRowSelectedTheLoadedPresetIsShownAndEdited)
{
    mPage->GetPresetList()->SetSelection({}, false);
    EXPECT_EQ(mInfo->GetFieldText("Preset Name Editor"), "");
    EXPECT_FALSE(mInfo->IsEditable());
    for (const char* loaded : {"Dawn", "Bow"})
    {
        SCOPED_TRACE(loaded);
        PresetData preset;
        ASSERT_TRUE(ReadPresetFile(FilePath(loaded), preset, 0));
        mManager.SetCurrentPreset(preset, FilePath(loaded), 0);
        mManager.NotifyCurrentPresetChanged();
        ASSERT_TRUE(UiSession::RunUntil([&] { return mInfo->GetFieldText("Preset Name Editor") == loaded; }));
        EXPECT_EQ(mInfo->GetFieldText("Preset Sound Designer Editor"), "Ivo");
        // The factory preset is shown, not edited.
        EXPECT_EQ(mInfo->IsEditable(), std::string(loaded) == "Bow");
        if (std::string(loaded) == "Bow")
        {
            mManager.SetModified(false);
            TypeAndReturn("Preset Comments Editor", "Loaded, not listed");
            EXPECT_TRUE(Until([&] { return Sql("SELECT comment FROM Preset_Id WHERE name = 'Bow'") == "Loaded, not listed" && !mInfo->IsWriting(); }));
            EXPECT_FALSE(mManager.IsModified());   // its file holds the change
        }
    }
    // One other row selected: still the loaded preset; two rows: theirs.
    mPage->GetPresetList()->SetSelection({0}, false);
    EXPECT_EQ(mInfo->GetFieldText("Preset Name Editor"), "Bow");
    mPage->GetPresetList()->SetSelection({0, 1}, false);
    EXPECT_EQ(mInfo->GetFieldText("Preset Name Editor"), std::string(PresetInfoViewer::kMultipleSelection) + " (2)");
}

// The loaded preset's file rewritten at once with a field of the same length: the information
// reads it again all the same.
TEST_F(InfoViewerSlots, TheLoadedPresetIsReadAgainWhenItsFileChanged)
{
    mPage->GetPresetList()->SetSelection({}, false);
    PresetData preset;
    ASSERT_TRUE(ReadPresetFile(FilePath("Arc"), preset, 0));
    mManager.SetCurrentPreset(preset, FilePath("Arc"), 0);
    mManager.NotifyCurrentPresetChanged();
    ASSERT_TRUE(UiSession::RunUntil([&] { return mInfo->GetFieldText("Preset Name Editor") == "Arc"; }));
    EXPECT_EQ(mInfo->GetFieldText("Preset Sound Designer Editor"), "Mara");
    for (const char* designer : {"Nils", "Olaf", "Olaf"})
    {
        SCOPED_TRACE(designer);
        preset.mId.mSoundDesigner = designer;
        ASSERT_TRUE(WritePresetFile(FilePath("Arc"), preset));
        ASSERT_TRUE(CallSlot<void()>(*mInfo, "UpdateInfo"));
        EXPECT_EQ(mInfo->GetFieldText("Preset Sound Designer Editor"), designer);
    }
}

// The artist shows for every preset and is written only in the sound designer's mode; of several
// presets an untouched field keeps each one's artist, an emptied one takes them all away.
TEST_F(InfoViewerSlots, TheArtistIsShownAndOnlyTheSoundDesignerWritesIt)
{
    auto& artist = dynamic_cast<TextBox&>(*Find("Preset Artist Editor"));
    mPage->GetPresetList()->SetSelection({0}, false);
    EXPECT_TRUE(mInfo->IsEditable());
    EXPECT_FALSE(artist.IsEditable());

    mManager.mSoundDesign = true;
    ASSERT_TRUE(CallSlot<void()>(*mInfo, "UpdateInfo"));
    ASSERT_TRUE(artist.IsEditable());
    TypeAndReturn("Preset Artist Editor", "Nova");
    EXPECT_TRUE(Until([&] { return Artist("Arc") == "Nova"; }));
    EXPECT_EQ(ArtistInFile("Arc"), "Nova");
    mPage->GetPresetList()->SetSelection({1}, false);
    TypeAndReturn("Preset Artist Editor", "Lumen");
    EXPECT_TRUE(Until([&] { return ArtistInFile("Bow") == "Lumen"; }));

    // Arc and Bow: the artists differ.
    mPage->GetPresetList()->SetSelection({0, 1}, false);
    ASSERT_TRUE(UiSession::RunUntil([&] { return mInfo->GetFieldText("Preset Artist Editor") == PresetInfoViewer::kMultipleSelection; }));
    TypeAndReturn("Preset Comments Editor", "Both");
    EXPECT_TRUE(Until([&] { return Sql("SELECT comment FROM Preset_Id WHERE name IN ('Arc', 'Bow')") == "Both\nBoth"; }));
    EXPECT_EQ(ArtistInFile("Arc"), "Nova");
    EXPECT_EQ(ArtistInFile("Bow"), "Lumen");
    TypeAndReturn("Preset Artist Editor", "");
    EXPECT_TRUE(Until([&] { return ArtistInFile("Arc").empty() && ArtistInFile("Bow").empty(); }));
    EXPECT_EQ(Artist("Arc"), "");
}

// A designer no preset has any more after an edit leaves the database; one another preset has stays.
TEST_F(InfoViewerSlots, ADesignerNoPresetHasAfterAnEditGoes)
{
    const auto designers = [&] { return Sql("SELECT name FROM Sound_Designers WHERE name IN ('Mara', 'Ivo', 'Nils') ORDER BY name"); };
    ASSERT_EQ(designers(), "Ivo\nMara");
    mPage->GetPresetList()->SetSelection({0}, false);   // Arc, Mara's only preset
    TypeAndReturn("Preset Sound Designer Editor", "Nils");
    EXPECT_TRUE(Until([&] { return designers() == "Ivo\nNils" && !mInfo->IsWriting(); })) << designers();
    mPage->GetPresetList()->SetSelection({1}, false);   // Bow: Ivo has Dawn too
    TypeAndReturn("Preset Sound Designer Editor", "Nils");
    EXPECT_TRUE(Until([&] { return Sql("SELECT COUNT(*) FROM Preset_Id p JOIN Sound_Designers sd ON sd.key_id = p.sound_designer WHERE sd.name = 'Nils'") == "2" && !mInfo->IsWriting(); }));
    EXPECT_EQ(designers(), "Ivo\nNils");
}

// The playlist's loaded entry, when it is the shown preset, names its song above the fields; its
// copy loaded is edited as the loaded preset, which then counts as changed.
TEST_F(InfoViewerSlots, ThePlaylistsLoadedEntryNamesItsSongWhenItIsTheShownPreset)
{
    auto* playlists = dynamic_cast<PlaylistController*>(mController->GetPlaylistController());
    ASSERT_NE(playlists, nullptr);
    std::string name = "Live";
    std::string error;
    ASSERT_TRUE(playlists->CreatePlaylist(name, error, false, {FilePath("Bow")})) << error;
    playlists->SetPlaylist("Live");
    const auto& entries = playlists->GetEntries();
    const auto bow = std::find_if(entries.begin(), entries.end(), [](const PlaylistEntry& inEntry) {
        return !inEntry.isSongHeader && inEntry.preset.mName == "Bow";
    });
    ASSERT_NE(bow, entries.end());
    playlists->LoadEntry(int32_t(bow - entries.begin()), true);
    ASSERT_TRUE(UiSession::RunUntil([&] { return playlists->GetLoadedIndex() == int32_t(bow - entries.begin()); }));
    const std::string song = playlists->GetCurrentSongName();
    ASSERT_FALSE(song.empty());

    mPage->GetPresetList()->SetSelection({1}, false);   // Bow
    EXPECT_EQ(Find("Preset Playlist Title")->GetText(), song + ": Bow");
    mPage->GetPresetList()->SetSelection({0}, false);   // Arc: not the playlist's
    EXPECT_EQ(Find("Preset Playlist Title")->GetText(), "");

    // The playlist's copy loaded with no row selected: shown and edited, but its name is the one
    // the playlist knows it by.
    const std::string copyPath = playlists->GetEntries().at(size_t(playlists->GetLoadedIndex())).path;
    ASSERT_EQ(Sql("SELECT hide_in_browser FROM Preset_Id WHERE file_path = '" + copyPath + "'"), "1");
    PresetData copy;
    ASSERT_TRUE(ReadPresetFile(copyPath, copy, 0));
    mManager.SetCurrentPreset(copy, copyPath, 0);
    mPage->GetPresetList()->SetSelection({}, false);
    EXPECT_EQ(Find("Preset Playlist Title")->GetText(), song + ": Bow");
    EXPECT_TRUE(mInfo->IsEditable());
    EXPECT_FALSE(dynamic_cast<TextBox&>(*Find("Preset Name Editor")).IsEditable());
    EXPECT_TRUE(dynamic_cast<TextBox&>(*Find("Preset Comments Editor")).IsEditable());
    // An edit of it is one of the loaded preset's, to be saved.
    mManager.SetModified(false);
    TypeAndReturn("Preset Comments Editor", "Encore");
    EXPECT_TRUE(Until([&] {
        return Sql("SELECT comment FROM Preset_Id WHERE file_path = '" + copyPath + "'") == "Encore" && !mInfo->IsWriting();
    }));
    EXPECT_TRUE(mManager.IsModified());
}

// In the sound designer's mode "z" writes the fields and leaves the edit mode (a save then writes
// nothing first), "q" enters it again, "d" loads the next preset; outside the mode the keys are
// not the panel's.
TEST_F(InfoViewerSlots, TheSoundDesignersKeysWriteLeaveAndReenterTheEditModeAndLoadTheNext)
{
    mPage->GetPresetList()->SetSelection({0}, false);
    EXPECT_FALSE(Key('z'));
    mManager.mSoundDesign = true;
    auto& comment = dynamic_cast<TextBox&>(*Find("Preset Comments Editor"));
    comment.GetEditor().setText("Walked", false);
    EXPECT_TRUE(Key('z'));
    EXPECT_TRUE(Until([&] { return Sql("SELECT comment FROM Preset_Id WHERE name = 'Arc'") == "Walked"; }));
    ASSERT_TRUE(Until([&] { return !mInfo->IsWriting(); }));
    EXPECT_FALSE(mInfo->IsInEditMode());
    EXPECT_TRUE(mInfo->IsEditable());

    int saves = 0;
    const boost::signals2::scoped_connection connection(
        boost::any_cast<DeclarativeUI::Signal<void()>*>(mInfo->FindSignal("Save")->value)->connect([&] { ++saves; }));
    comment.GetEditor().setText("Not yet", false);
    ASSERT_TRUE(CallSlot<void(int)>(*mInfo, "SavePreset", 1));
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(Sql("SELECT comment FROM Preset_Id WHERE name = 'Arc'"), "Walked");
    EXPECT_TRUE(Key('q'));
    EXPECT_TRUE(mInfo->IsInEditMode());
    ASSERT_TRUE(CallSlot<void(int)>(*mInfo, "SavePreset", 1));
    EXPECT_EQ(saves, 2);
    EXPECT_TRUE(Until([&] { return Sql("SELECT comment FROM Preset_Id WHERE name = 'Arc'") == "Not yet"; }));

    ASSERT_TRUE(mController->LoadPresetAtIndex(0));
    const size_t loads = mManager.mLoadedPaths.size();
    EXPECT_TRUE(Key('d'));
    ASSERT_EQ(mManager.mLoadedPaths.size(), loads + 1);
    EXPECT_EQ(mManager.mLoadedPaths.back(), FilePath(RowNames().at(1)));
    EXPECT_FALSE(Key('x'));
}

} // namespace
} // namespace Corvane::Test
