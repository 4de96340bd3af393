/*
 * Checks that the seven tag files under Shared/Tags and their rows in the database say the same
 * thing. Each test starts with Populate, which writes two presets and makes the controller that
 * Tags() and every TagFile need. Changes then come in either through the TagsController or as raw
 * text put over a file, and the results are read back from the bytes on disk, through SQL and
 * through a fresh TagFile. Where a second start matters, the controller is dropped and another
 * made over the same folder.
 */
#include "BrowserControllerFixture.h"

#include "basictools/CException.h"
#include "basictools/FileReplace.h"
#include "jucecorvanelib/src/UserPresets/TagFile.h"
#include "jucecorvanelib/src/UserPresets/TagsController.h"
#include "tests/common/KilledWriter.h"

#include <boost/filesystem.hpp>

#include <ctime>
#include <fstream>
#include <iterator>

namespace fs = boost::filesystem;

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
// The default file of the tag Red, byte for byte.
const std::string kRedDefault =
    R"({"color":"E41D1D","display_name":"Red","idx":0,"name":"Red","presets":[],"show_in_menu":true,"version":1})";

// Binary mode keeps line endings as they are, so comparisons are byte for byte. A file that cannot
// be opened reads as an empty string, the same as an empty file.
std::string ReadText(const fs::path& path)
{
    std::ifstream input(path.string(), std::ios::binary);
    return {std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
}

void WriteText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    // Opening truncates the old content, and the unnamed stream is closed at the end of the
    // statement, so the whole text is in the file before a TagFile opens it.
    std::ofstream(path.string(), std::ios::binary) << text;
}
} // namespace

class TagFiles : public BrowserControllerTest
{
protected:
    // The file is named after the tag's name, not its display name, so a renamed Red still lives
    // in Red.json.
    fs::path TagPath(const std::string& name) const { return folder.Path() / "Shared" / "Tags" / (name + ".json"); }
    // Presets on disk and in the database, the seven tag files written.
    void Populate()
    {
        // The presets have to be on disk before populateDatabase runs, because TagRows finds them
        // through their Preset_Id rows. Both strings hold full paths, which later tests rename and
        // remove directly.
        alpha = WriteOwnPreset(false, "Mine", "Alpha");
        beta = WriteOwnPreset(false, "Mine", "Beta");
        MakeController().populateDatabase();
    }
    // Asked of the current controller at each call, so it works only after Populate and a
    // reference from it must not be kept across controller.reset().
    TagsController& Tags() { return controller->GetTagsController(); }
    std::string TagRows(const std::string& tag)
    {
        // The inner query sorts the names before they are joined, so the result is "Alpha,Beta"
        // whatever the order of tagging. A tag without presets gives "". The tag goes between the
        // quotes as it is, so it must not contain a quote itself.
        return Sql("SELECT group_concat(p.name, ',') FROM (SELECT p.name FROM Preset_Tags_V2 pt JOIN Preset_Id p ON "
                   "p.key_id = pt.preset_key JOIN Tags_V2 t ON t.key_id = pt.tag_key WHERE t.name = '" + tag +
                   "' ORDER BY p.name) p");
    }

    std::string alpha;
    std::string beta;
};

TEST_F(TagFiles, FirstStartWritesTheSevenDefaultFilesAndRows)
{
    Populate();
    EXPECT_EQ(ReadText(TagPath("Red")), kRedDefault);
    // Pins the length of the expected literal itself, so that a slip in the constant is told apart
    // from a change in the written file.
    EXPECT_EQ(kRedDefault.size(), 105u);
    // Only the first three tags start with show_in_menu at 1; the tests that count listed tags
    // depend on this.
    EXPECT_EQ(Sql("SELECT group_concat(name || ':' || idx || ':' || show_in_menu || ':' || color, ',') FROM "
                  "(SELECT * FROM Tags_V2 ORDER BY idx)"),
              "Red:0:1:E41D1D,Orange:1:1:CE6300,Yellow:2:1:FFB628,Green:3:0:2C8F06,Blue:4:0:0087CC,Purple:5:0:A751FF,"
              "Gray:6:0:888888");
    for (const JsonData::Tag& tag : GetDefaultTags())
        EXPECT_TRUE(fs::is_regular_file(TagPath(tag.name))) << tag.name;
}

TEST_F(TagFiles, EditedFilesAreKeptRepairedOrResetAndUnreadableOnesLeftAlone)
{
    struct Case
    {
        const char* what;
        std::string text;
        std::string afterSave;   // empty: the file must stay as it was
        std::string displayName;
    };
    // Three outcomes are covered. A readable file keeps its display name and menu flag while
    // colour and index are put back, so idx 0.9 becomes 0. A wrong name or an empty display name
    // brings back the whole default. Text that does not parse or has a missing, mistyped or
    // out-of-range value stays untouched, and the tag shows as Red. The quotes in "Favs 'n' more"
    // also check that the name reaches the database intact.
    const Case cases[] = {
        {"renamed and recoloured", R"({"color":"000000","display_name":"Favs 'n' more","idx":0.9,"name":"Red","presets":[],"show_in_menu":false,"version":1})",
         R"({"color":"E41D1D","display_name":"Favs 'n' more","idx":0,"name":"Red","presets":[],"show_in_menu":false,"version":1})",
         "Favs 'n' more"},
        {"name of another tag", R"({"color":"E41D1D","display_name":"Mine","idx":0,"name":"Blue","presets":[],"show_in_menu":true,"version":1})",
         kRedDefault, "Red"},
        {"empty display name", R"({"color":"E41D1D","display_name":"","idx":0,"name":"Red","presets":[],"show_in_menu":true,"version":1})",
         kRedDefault, "Red"},
        {"empty file", "", "", "Red"},
        {"not JSON", "{\"color\":", "", "Red"},
        {"two values", kRedDefault + kRedDefault, "", "Red"},
        {"array at the root", "[" + kRedDefault + "]", "", "Red"},
        {"a key missing", R"({"color":"E41D1D","display_name":"Mine","idx":0,"name":"Red","presets":[],"version":1})", "", "Red"},
        {"flag given as a number", R"({"color":"E41D1D","display_name":"Mine","idx":0,"name":"Red","presets":[],"show_in_menu":1,"version":1})", "", "Red"},
        {"date given as a boolean", R"({"color":"E41D1D","display_name":"Mine","idx":0,"name":"Red","presets":[{"date_added":true,"name":"a","path":"/a"}],"show_in_menu":true,"version":1})", "", "Red"},
        {"index out of range", R"({"color":"E41D1D","display_name":"Mine","idx":1e30,"name":"Red","presets":[],"show_in_menu":true,"version":1})", "", "Red"},
    };
    Populate();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        WriteText(TagPath("Red"), c.text);
        TagFile file("Red", *controller);
        EXPECT_EQ(file.GetData().display_name, c.displayName);
        // Queried before Save, so opening the file is by itself enough to bring the row's display
        // name up to date.
        EXPECT_EQ(Sql("SELECT display_name FROM Tags_V2 WHERE name = 'Red'"), c.displayName);
        file.Save(true);
        // An empty afterSave stands for the case's own text: even an explicit Save must not
        // replace a file that could not be read.
        EXPECT_EQ(ReadText(TagPath("Red")), c.afterSave.empty() ? c.text : c.afterSave);
    }
}

TEST_F(TagFiles, ASecondStartLeavesTheUnchangedFilesAlone)
{
    Populate();
    // Dated far back: a file written again would carry today's date.
    const std::time_t longAgo = 946684800;
    for (const JsonData::Tag& tag : GetDefaultTags())
        fs::last_write_time(TagPath(tag.name), longAgo);
    // The first controller goes before the next one is made, so nothing it holds in memory can
    // stand in for reading the files again.
    controller.reset();
    MakeController().populateDatabase();
    for (const JsonData::Tag& tag : GetDefaultTags())
        EXPECT_EQ(fs::last_write_time(TagPath(tag.name)), longAgo) << tag.name;
    EXPECT_EQ(ReadText(TagPath("Red")), kRedDefault);
}

TEST_F(TagFiles, AWriterKilledDuringATagWriteLeavesTheOldOrTheNewFile)
{
    Populate();
    JsonData::Tag many = GetDefaultTags().front();
    // With 5000 entries the new text is far longer than the default, so a file cut off part way
    // would equal neither of the two strings.
    for (int n = 0; n < 5000; ++n)
        many.presets.push_back({"Preset " + std::to_string(n), "/Lumo V/User/Mine/Preset " + std::to_string(n), 1});
    const std::string large = DumpJson(nlohmann::json(many));
    const std::string path = TagPath("Red").string();
    // The count 1 + round % 3 runs 1, 2, 3, 1 and so on, so twelve rounds use each count four
    // times.
    for (int round = 0; round < 12; ++round)
    {
        // Killed after a different number of finished writes each round: in the next one.
        ASSERT_TRUE(Corvane::Test::KillWriterAfter(1 + round % 3, [&](unsigned inWrite) {
            // Even and odd writes alternate between the two texts, so a killed write is replacing
            // a file whose content differs from its own.
            return WriteTextFile(path, inWrite % 2 == 0 ? large : kRedDefault);
        }));
        const std::string content = ReadText(TagPath("Red"));
        EXPECT_TRUE(content == kRedDefault || content == large) << "round " << round << ": " << content.size() << " bytes";
    }
    // The file reads back as a tag at the next start.
    controller.reset();
    MakeController().populateDatabase();
    EXPECT_FALSE(TagFile("Red", *controller).IsUnreadable());
}

TEST_F(TagFiles, OnlyTheSevenNamesOpen)
{
    Populate();
    // The list has a wrong case, an unknown name and names with path parts. On a file system that
    // ignores case "red" would reach Red.json, so the refusal must come from the name and not from
    // a missing file.
    for (const char* name : {"red", "Work", "../Red", "", "Red/.."})
    {
        SCOPED_TRACE(name);
        EXPECT_THROW(TagFile(name, *controller), Corvane::CException);
    }
    // A refused name must not leave a new tag row behind either.
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Tags_V2"), "7");
    EXPECT_FALSE(fs::exists(folder.Path() / "Red.json"));
}

TEST_F(TagFiles, TaggingFollowsTheFileAndTheDatabase)
{
    Populate();
    Tags().LoadTagsFromDatabase();
    ASSERT_EQ(Tags().GetTags().size(), 3u);   // Red, Orange, Yellow are shown

    // The first presets of the hidden Green show it; a second addition keeps the first date.
    Tags().AddPresetsToTag({alpha, beta}, "Green");
    EXPECT_EQ(TagRows("Green"), "Alpha,Beta");
    EXPECT_EQ(Sql("SELECT show_in_menu FROM Tags_V2 WHERE name = 'Green'"), "1");
    // Three shown tags plus Green make four. The test does not reload the list, so adding the
    // presets has to refresh it.
    EXPECT_EQ(Tags().GetTags().size(), 4u);
    // Read before the second addition, to be compared with the file afterwards. The query names no
    // tag, which works because Alpha has only its Green row at this point.
    const std::string date = Sql("SELECT date_added FROM Preset_Tags_V2 pt JOIN Preset_Id p ON p.key_id = pt.preset_key "
                                 "WHERE p.name = 'Alpha'");
    Tags().AddPresetsToTag({alpha}, "Green");
    {
        TagFile green("Green", *controller);
        ASSERT_EQ(green.GetData().presets.size(), 2u);
        // The file stores paths relative to the presets folder with a leading slash, so the
        // folder's own path is cut off the front of alpha.
        EXPECT_EQ(green.GetData().presets[0].path, "/Lumo V/User/Mine/Alpha");
        EXPECT_EQ(green.GetData().presets[0].name, "Alpha");
        EXPECT_EQ(std::to_string(green.GetData().presets[0].date_added), date);
    }

    // Removing the last preset keeps the tag shown.
    Tags().RemovePresetsFromTag({alpha, beta}, "Green");
    EXPECT_EQ(TagRows("Green"), "");
    EXPECT_EQ(Sql("SELECT show_in_menu FROM Tags_V2 WHERE name = 'Green'"), "1");

    // A tagged preset whose file went is dropped from the file and the database at the next update.
    Tags().AddPresetsToTag({alpha, beta}, "Red");
    // Removed straight from disk, so nothing tells the controller; UpdateDatabase has to notice
    // the missing file by itself.
    fs::remove(beta);
    {
        TagFile red("Red", *controller);
        EXPECT_TRUE(red.UpdateDatabase());
        ASSERT_EQ(red.GetData().presets.size(), 1u);
        EXPECT_EQ(red.GetData().presets[0].name, "Alpha");
    }
    EXPECT_EQ(TagRows("Red"), "Alpha");
    // Not only the tag's row goes: the preset's own row is removed too.
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Preset_Id WHERE name = 'Beta'"), "0");

    // A preset outside the presets folder is not tagged.
    const std::string outside = (folder.Path().parent_path() / "elsewhere").string();
    // The path is a sibling of the presets folder, so it has no relative form that could be
    // written into the file.
    Tags().AddPresetsToTag({outside}, "Red");
    EXPECT_EQ(TagRows("Red"), "Alpha");
}

// The file is the tag's reference, its rows an index rebuilt from it at every start: the rows
// change only once the file holds the change, so that a reader of the rows finds the file saying
// the same, and a file that cannot be written leaves both as they were.
TEST_F(TagFiles, TheRowsFollowOnlyAFileThatWasWritten)
{
    Populate();
    Tags().AddPresetsToTag({alpha}, "Orange");
    const std::string written = ReadText(TagPath("Orange"));
    ASSERT_EQ(TagRows("Orange"), "Alpha");

    // The temporary file of this thread's next write cannot be made: a folder stands in its place.
    const fs::path temporary = Corvane::TemporaryPathOf(TagPath("Orange").string());
    // The name is taken after the first write to Orange and blocked before the second, since it
    // belongs to this thread's next write.
    fs::create_directories(temporary);
    Tags().AddPresetsToTag({beta}, "Orange");
    EXPECT_EQ(ReadText(TagPath("Orange")), written);
    EXPECT_EQ(TagRows("Orange"), "Alpha") << "the rows name a preset that the file does not";
    fs::remove(temporary);

    // A file that cannot be read is kept as it is, and so are the rows.
    WriteText(TagPath("Orange"), "{\"color\":");
    Tags().AddPresetsToTag({beta}, "Orange");
    EXPECT_EQ(ReadText(TagPath("Orange")), "{\"color\":");
    EXPECT_EQ(TagRows("Orange"), "Alpha") << "the rows name a preset that the file does not";

    // Once the file is whole again the rows follow it.
    WriteText(TagPath("Orange"), written);
    // Beta was refused twice and the restored text lists only Alpha, so this addition has to put
    // Beta in both the file and the rows.
    Tags().AddPresetsToTag({beta}, "Orange");
    EXPECT_EQ(TagRows("Orange"), "Alpha,Beta");
    EXPECT_NE(ReadText(TagPath("Orange")).find("/Lumo V/User/Mine/Beta"), std::string::npos);
}

TEST_F(TagFiles, AMovedPresetKeepsOneEntryWithItsDate)
{
    Populate();
    Tags().AddPresetsToTag({alpha}, "Yellow");
    // Taken before the move as the value the entry must keep; at(0) throws if the tagging left no
    // entry, which fails the test instead of reading past the end.
    const uint64_t date = TagFile("Yellow", *controller).GetData().presets.at(0).date_added;
    const std::string moved = (folder.Path() / "Lumo V" / "User" / "Other" / "Alpha").string();
    fs::create_directories(fs::path(moved).parent_path());
    fs::rename(alpha, moved);
    // The file moves first, then the preset's path in the database, then the tag entry, so by the
    // time the tag is updated the new path names an existing file and a known preset.
    controller->GetModel().UpdatePresetPath(alpha, moved);
    Tags().UpdatePresetPathInTag(alpha, moved, "Yellow");
    const TagFile yellow("Yellow", *controller);
    ASSERT_EQ(yellow.GetData().presets.size(), 1u);
    EXPECT_EQ(yellow.GetData().presets[0].path, "/Lumo V/User/Other/Alpha");
    EXPECT_EQ(yellow.GetData().presets[0].date_added, date);
    EXPECT_EQ(TagRows("Yellow"), "Alpha");
}

TEST_F(TagFiles, CurrentTagAndHighlightFollowTheList)
{
    // Records what the controller asks of its view. The index starts at -1, a value neither
    // highlight below expects, so a call that never came would be noticed.
    struct View : ITagsView
    {
        void RebuildTagItems(bool recreate) override { rebuilds.push_back(recreate); }
        void UpdateItemsSelection() override { ++selections; }
        void SetHighlight(int32_t i, bool on) override { index = i, highlighted = on; }
        std::vector<bool> rebuilds;
        int selections = 0;
        int32_t index = -1;
        bool highlighted = false;
    } view;
    Populate();
    TagsController& tags = Tags();
    tags.SetView(&view);
    tags.LoadTagsFromDatabase();
    tags.SetCurrentTag("Red", true);
    EXPECT_EQ(tags.GetCurrentTagDisplayName(), "Red");
    {
        TagFile red("Red", *controller);
        red.GetData().display_name = "Keep";
        red.Save(false);
    }
    // Opened and dropped at once: the constructor alone carries the saved display name into the
    // database, where Reload can find it.
    TagFile("Red", *controller);
    tags.Reload();
    EXPECT_EQ(tags.GetCurrentTagDisplayName(), "Keep");
    tags.SetCurrentTag(TagsController::kLikedTag, false);
    EXPECT_EQ(tags.GetCurrentTagDisplayName(), "Liked");
    EXPECT_EQ(view.rebuilds, (std::vector<bool>{false, true, false}));

    tags.HighlightTag("Orange");
    // Positions count the shown tags only: Red is 0, Orange 1, Yellow 2.
    EXPECT_EQ(view.index, 1);
    EXPECT_TRUE(view.highlighted);
    tags.HighlightTag("Gray");   // hidden: not listed
    // A tag that is not listed reports index 0 with the highlight off, so a view must look at the
    // flag before using the index.
    EXPECT_EQ(view.index, 0);
    EXPECT_FALSE(view.highlighted);
    tags.SetEditMode(true);
    tags.Reload();
    // In edit mode a reload lists the hidden tags as well, so all seven appear.
    EXPECT_EQ(tags.GetTags().size(), 7u);
    // The view is a local of this test while the controller belongs to the fixture and outlives
    // it, so it must be detached before the view is destroyed.
    tags.SetView(nullptr);
}

} // namespace Corvane::JuceCorvaneLib::Test
