// Tag and playlist writes on a disk that refuses them (full, mounted read-only, a folder without
// the write right): each answer says so with the system's reason, and nothing is reported or
// listed as done that was not written.
#include "DiskFaults.h"
#include "PlaylistTestSupport.h"

#include "jucecorvanelib/src/UserPresets/TagsController.h"

namespace fs = boost::filesystem;

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

class WriteFaults : public PlaylistTest, public ::testing::WithParamInterface<DiskFaultKind>
{
protected:
    fs::path TagsFolder() const { return folder.Path() / "Shared" / "Tags"; }
    // Whether the answer blames the write and gives the system's reason.
    static ::testing::AssertionResult Blames(const std::string& answer, const std::string& opening)
    {
        if (answer.rfind(opening, 0) != 0)
            return ::testing::AssertionFailure() << "the answer does not open with \"" << opening << "\": " << answer;
        if (answer.find(DiskFaultReason(GetParam())) == std::string::npos)
            return ::testing::AssertionFailure() << "the answer does not say \"" << DiskFaultReason(GetParam()) << "\": " << answer;
        return ::testing::AssertionSuccess();
    }
    TagsController& Tags() { return controller->GetTagsController(); }
    std::string TagRows(const std::string& tag)
    {
        return Sql("SELECT group_concat(p.name, ',') FROM Preset_Tags_V2 pt JOIN Preset_Id p ON p.key_id = pt.preset_key JOIN "
                   "Tags_V2 t ON t.key_id = pt.tag_key WHERE t.name = " + Quoted(tag));
    }
};

// Tagging, untagging, a moved preset, a hidden tag that a first preset would show: each refused
// write answers false with the tag and the reason, and the rows stay what the file says.
TEST_P(WriteFaults, ATagWriteSaysWhyAndChangesNoRow)
{
    ASSERT_TRUE(Tags().AddPresetsToTag({alpha}, "Red"));
    const std::string red = ReadFileText(TagsFolder() / "Red.json");
    const DiskFault fault(TagsFolder(), GetParam(), folder.Path());
    if (!fault.IsInPlace())
        GTEST_SKIP() << fault.Problem();

    std::string answer;
    EXPECT_FALSE(Tags().AddPresetsToTag({alpha}, "Green", &answer));
    EXPECT_TRUE(Blames(answer, "The tag Green could not be saved: cannot write " + (TagsFolder() / "Green.json").string()));
    EXPECT_EQ(TagRows("Green"), "");
    EXPECT_EQ(Sql("SELECT show_in_menu FROM Tags_V2 WHERE name = 'Green'"), "0") << "the row shows a tag its file hides";

    answer.clear();
    EXPECT_FALSE(Tags().RemovePresetsFromTag({alpha}, "Red", &answer));
    EXPECT_TRUE(Blames(answer, "The tag Red could not be saved: cannot write "));
    answer.clear();
    EXPECT_FALSE(Tags().UpdatePresetPathInTag(alpha, beta, "Red", &answer));
    EXPECT_TRUE(Blames(answer, "The tag Red could not be saved: cannot write "));
    EXPECT_EQ(TagRows("Red"), "Alpha");
    EXPECT_EQ(ReadFileText(TagsFolder() / "Red.json"), red);
}

// Creating a playlist or a song, adding presets, renaming, reordering, removing and exporting:
// each refused write answers false with the reason, and the playlist stays as its file says.
TEST_P(WriteFaults, APlaylistWriteSaysWhyAndReportsNothingUnwritten)
{
    MakeLive();
    const std::string rows = PresetRows("Live");
    const std::string json = ReadFileText(PlaylistJson("Live"));
    const fs::path exports = folder.Path() / "Exports";
    fs::create_directories(exports);
    const DiskFault fault(folder.Path() / "Lumo V", GetParam(), folder.Path());
    if (!fault.IsInPlace())
        GTEST_SKIP() << fault.Problem();
    const DiskFault exportFault(exports, GetParam(), folder.Path());
    ASSERT_TRUE(exportFault.IsInPlace()) << exportFault.Problem();

    std::string name = "Set";
    std::string answer;
    EXPECT_FALSE(Model().CreatePlaylist(name, answer, false, {alpha}));
    EXPECT_TRUE(Blames(answer, "The playlist Set could not be saved: ")) << "or its copy of Alpha";
    EXPECT_FALSE(Model().PlaylistExists("Set"));
    EXPECT_EQ(Model().GetPlaylistNames(), (std::vector<std::string>{"Live"}));

    std::string song = "Finale";
    answer.clear();
    EXPECT_FALSE(Model().CreateSong("Live", song, answer, false));
    EXPECT_TRUE(Blames(answer, "The playlist Live could not be saved: "));
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Playlist_Songs WHERE name = 'Finale'"), "0");

    answer.clear();
    EXPECT_FALSE(Model().AddPresets({alpha}, "Live", &answer));
    EXPECT_TRUE(Blames(answer, "The preset Alpha could not be copied into the playlist Live: cannot write "));

    answer.clear();
    EXPECT_FALSE(Model().RenamePlaylist("Live", "Show", answer));
    EXPECT_TRUE(Blames(answer, "The playlist Live could not be saved: "));
    EXPECT_EQ(Model().GetPlaylistNames(), (std::vector<std::string>{"Live"}));

    answer.clear();
    EXPECT_FALSE(Model().RenameSong("Live", "Encore", "Coda", answer));
    EXPECT_TRUE(Blames(answer, "The playlist Live could not be saved: "));

    Model().SetPlaylist("Live");
    std::vector<PlaylistSong> songs = Model().GetCurrentSongs();
    ASSERT_EQ(songs.size(), 2u);
    answer.clear();
    EXPECT_FALSE(Model().MoveSongs("Live", songs, {{songs[1].idx, songs[1].key}}, -1, &answer));
    EXPECT_TRUE(Blames(answer, "The playlist Live could not be saved: "));
    EXPECT_EQ(Sql("SELECT group_concat(name, ',') FROM (SELECT name FROM Playlist_Songs ORDER BY idx)"), "Song 1,Encore");

    answer.clear();
    EXPECT_FALSE(Model().RemovePresets({1}, &answer));
    EXPECT_TRUE(Blames(answer, "The playlist Live could not be saved: "));

    const std::string archive = (exports / "Live.kplst").string();
    answer.clear();
    EXPECT_FALSE(Model().Export("Live", archive, "Live", &answer));
    EXPECT_TRUE(Blames(answer, "The playlist Live could not be exported: cannot write " + archive));
    EXPECT_FALSE(fs::exists(archive));

    // Every copy the playlist lists is still where its entry says.
    EXPECT_EQ(PresetRows("Live"), rows);
    EXPECT_EQ(ReadFileText(PlaylistJson("Live")), json);
    for (const PlaylistElement& element : Model().GetElements())
        if (!element.isSong)
            EXPECT_TRUE(fs::exists(element.preset.filePath)) << element.preset.filePath;

    // A full disk removes files; the others keep the playlist whole, its rows too.
    answer.clear();
    if (GetParam() == DiskFaultKind::Full)
        EXPECT_TRUE(Model().DeletePlaylist("Live", &answer)) << answer;
    else
    {
        EXPECT_FALSE(Model().DeletePlaylist("Live", &answer));
        EXPECT_TRUE(Blames(answer, "The playlist Live could not be deleted: "));
        EXPECT_EQ(Model().GetPlaylistNames(), (std::vector<std::string>{"Live"}));
        EXPECT_EQ(PresetRows("Live"), rows);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, WriteFaults,
                         ::testing::Values(DiskFaultKind::Full, DiskFaultKind::ReadOnly, DiskFaultKind::NoPermission),
                         [](const ::testing::TestParamInfo<DiskFaultKind>& info) { return DiskFaultName(info.param); });

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
