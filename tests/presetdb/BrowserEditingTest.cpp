// Edits from the preset information view rewrite the preset's file and row under the same key;
// copies into a bank skip what the bank holds; names from outside never leave their folder nor
// replace another preset; several presets take what an edit wrote and keep what it left alone.

#include "BrowserControllerFixture.h"

#include "jucecorvanelib/src/PresetBrowser/PresetInfoSource.h"
#include "tests/common/LogCapture.h"

#include <fstream>
#include <tuple>

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::Test;
namespace fs = boost::filesystem;

namespace
{
// Gives each test two indexed user presets of one bank, Alpha and Beta, and Alpha's row key as
// text, the form in which the edit calls take it.
class EditingTest : public BrowserControllerTest
{
protected:
    EditingTest()
    {
        alpha = WriteOwnPreset(false, "Mine", "Alpha");
        beta = WriteOwnPreset(false, "Mine", "Beta");
        // The second argument is false, so the scan runs synchronously and the rows are there for
        // the key query below.
        MakeController().Initialize(true, false, false);
        controller->filterPresetList(true, true);
        alphaKey = Sql("SELECT key_id FROM Preset_Id WHERE name = 'Alpha'");
    }
    // Describes an edit of Alpha alone. An empty name or bank keeps the one the preset has, while
    // the comment is written as given, so an empty one clears it.
    PresetInfoRecord Record(const std::string& name, const std::string& bank, const std::string& comment) const
    {
        PresetInfoRecord record;
        record.name = name;
        record.bank = bank;
        record.comment = comment;
        record.keyIds = {alphaKey};
        return record;
    }
    // Only joins the path and never asks the disk, so it can also name a file that does not exist
    // yet or must not exist any more.
    std::string UserFile(const std::string& bank, const std::string& name) const
    {
        return (fs::path(Root()) / PresetBrowserController::kOwnInstrumentFolder / "User" / bank / name).string();
    }

    std::string alpha, beta, alphaKey;
};
} // namespace

TEST_F(EditingTest, EditRewritesTheFileAndTheRowUnderTheSameKey)
{
    struct Case
    {
        const char* what;
        const char* name;
        const char* bank;
        const char* expectedName;
        const char* expectedBank;
    };
    // The cases run in order on the same preset, each from where the last one left it: the third
    // gives no name and still expects "Alpha Two", the name written by the second.
    const Case cases[] = {
        {"in place", "", "", "Alpha", "Mine"},
        {"renamed", "Alpha Two", "", "Alpha Two", "Mine"},
        {"moved to another bank", "", "Other", "Alpha Two", "Other"},
        {"renamed and moved back", "Alpha", "Mine", "Alpha", "Mine"},
    };
    std::string previous = alpha;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(controller->EditPresetInfo(Record(c.name, c.bank, std::string("note: ") + c.what), alphaKey, false));
        const std::string expected = UserFile(c.expectedBank, c.expectedName);
        EXPECT_TRUE(fs::exists(expected));
        // An edit in place writes to the path it came from, so only a rename or a move must leave
        // no file behind at the old path.
        if (previous != expected)
        {
            EXPECT_FALSE(fs::exists(previous));
        }
        PresetData reread;
        // Reads the file itself, so that a change that reached only the row does not pass.
        ASSERT_TRUE(ReadPresetFile(expected, reread, 0));
        EXPECT_EQ(reread.mId.mName, c.expectedName);
        EXPECT_EQ(reread.mId.mBank, c.expectedBank);
        EXPECT_EQ(reread.mId.mComment, std::string("note: ") + c.what);
        // Looks the row up by the key taken before the first edit: an edit that deleted the row
        // and inserted another under a new key would find nothing here. The bank's name comes from
        // Packs, as the preset's row holds only the pack's key.
        EXPECT_EQ(Sql("SELECT pi.name || '|' || p.name || '|' || pi.comment || '|' || pi.file_path FROM Preset_Id pi "
                      "INNER JOIN Packs p ON p.key_id = pi.pack WHERE pi.key_id = " + alphaKey),
                  std::string(c.expectedName) + "|" + c.expectedBank + "|note: " + c.what + "|" +
                      fs::canonical(expected).string());
        // Still Alpha and Beta: the edit added no second row for the new name and dropped no other
        // preset.
        EXPECT_EQ(Sql("SELECT COUNT(*) FROM Preset_Id"), "2");
        previous = expected;
    }
}

TEST_F(EditingTest, RefusedEditsChangeNothing)
{
    struct Case
    {
        const char* what;
        // A null key stands for Alpha's real key, which is known only at run time. Those cases are
        // thus refused for their name or bank, the first two for their key.
        const char* key;
        const char* name;
        const char* bank;
        const char* log;
    };
    const Case cases[] = {
        {"key that is no number", "abc", "", "", "Failed to convert 'abc' to an int. "},
        {"key without row", "999", "", "", "Error Can't read preset File "},
        {"name with a separator", nullptr, "../Escaped", "", "Refused preset name or bank '../Escaped'"},
        {"bank climbing out", nullptr, "", "..", "Refused preset name or bank '..'"},
        {"name of a temporary file", nullptr, "Keep.~99999.1.tmp", "", "Refused preset name or bank 'Keep.~99999.1.tmp'"},
        {"name with a line break", nullptr, "a\nb", "", "Refused preset name or bank 'a\nb'"},
        {"hidden bank", nullptr, "", ".hidden", "Refused preset name or bank '.hidden'"},
        {"name of another preset", nullptr, "Beta", "", "Refused to replace the preset file "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Corvane::Test::LogCapture log({"Preset"}, "browser-editing");
        EXPECT_FALSE(controller->EditPresetInfo(Record(c.name, c.bank, "changed"), c.key ? c.key : alphaKey, false));
        EXPECT_TRUE(log.Contains(c.log)) << log.All();
        // Checked after each case, as a refusal must come before the first change to a file or
        // row. Beta matters most in the last case, where the new name would put Alpha's file in
        // its place.
        EXPECT_TRUE(fs::exists(alpha));
        EXPECT_TRUE(fs::exists(beta));
        EXPECT_EQ(Sql("SELECT name || '|' || comment FROM Preset_Id WHERE key_id = " + alphaKey), "Alpha|comment of Alpha");
    }
    // Where "../Escaped" would have landed: taken from the bank's folder User/Mine, it climbs to
    // User/Escaped.
    EXPECT_FALSE(fs::exists(fs::path(Root()) / PresetBrowserController::kOwnInstrumentFolder / "User" / "Escaped"));
}

TEST_F(EditingTest, EditedCurrentPresetStaysCurrent)
{
    ASSERT_TRUE(controller->SelectPresetInList(alpha));
    // The edit goes by the row key and not by the selection, so the controller has to notice that
    // the preset it moves is the current one and carry the new name and path into its model.
    ASSERT_TRUE(controller->EditPresetInfo(Record("Alpha Two", "", ""), alphaKey, false));
    EXPECT_EQ(controller->GetModel().mCurrentPreset.mName, "Alpha Two");
    EXPECT_EQ(controller->GetModel().mCurrentPath, UserFile("Mine", "Alpha Two"));
}

// Of several presets a field marked left alone keeps each one's value and any other is written to
// every one (an empty one clears it); a new type takes the subtype from those whose type it
// changes only; the liked marks stay each one's.
TEST_F(EditingTest, SeveralPresetsTakeTheWrittenFieldsAndKeepThoseLeftAlone)
{
    const std::string betaKey = Sql("SELECT key_id FROM Preset_Id WHERE name = 'Beta'");
    // Their own values first, one preset at a time.
    for (const auto& [key, comment, artist, type, subtype, liked] :
         {std::tuple{alphaKey, "dark", "Nova", "Pad", "Warm", "1"}, std::tuple{betaKey, "soft", "Lumen", "Lead", "Hard", "0"}})
    {
        PresetInfoRecord own;
        own.keyIds = {key};
        own.comment = comment;
        own.artist = artist;
        own.type = type;
        own.subtype = subtype;
        own.favourite = liked;
        ASSERT_TRUE(controller->EditPresetInfo(own, key, false));
    }
    // comment|artist|type|subtype|liked of Alpha, then Beta.
    const auto values = [&] {
        // Artist and subtype may be missing, hence the left joins. COALESCE turns their NULL into
        // an empty text, since one NULL operand would make the whole concatenated line NULL.
        // Ordering by name puts Alpha's line first.
        return Sql("SELECT pi.comment || '|' || COALESCE(a.name, '') || '|' || t.name || '|' || COALESCE(st.name, '') || '|' || "
                   "pi.favorite FROM Preset_Id pi LEFT JOIN Artists a ON a.key_id = pi.artist JOIN Types_V2 t ON t.key_id = "
                   "pi.type_v2 LEFT JOIN Subtypes_V2 st ON st.key_id = pi.subtype_v2 ORDER BY pi.name");
    };
    ASSERT_EQ(values(), "dark|Nova|Pad|Warm|1\nsoft|Lumen|Lead|Hard|0");

    // The mixed mask has one bit for each field, at the position of the field's index. A set bit
    // means that the record's value for that field is not written.
    constexpr uint64_t keepComment = uint64_t(1) << kInfoComment;
    constexpr uint64_t keepArtist = uint64_t(1) << kInfoArtist;
    struct Case
    {
        const char* what;
        const char* comment;
        const char* type;
        uint64_t leftAlone;
        const char* expected;
    };
    // Each case starts from the values the one before it left. In the third, Alpha goes from Pad
    // to Lead and loses "Warm", while Beta is Lead already and keeps "Hard". In the fourth, the
    // empty artist has no bit set and clears both artists, while the empty type changes nothing.
    const Case cases[] = {
        {"a comment typed, the artists left alone", "wide", "", keepArtist, "wide|Nova|Pad|Warm|1\nwide|Lumen|Lead|Hard|0"},
        {"the shared comment emptied", "", "", keepArtist, "|Nova|Pad|Warm|1\n|Lumen|Lead|Hard|0"},
        {"a type without a subtype", "", "Lead", keepArtist | keepComment, "|Nova|Lead||1\n|Lumen|Lead|Hard|0"},
        {"the artists emptied", "", "", keepComment, "||Lead||1\n||Lead|Hard|0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        PresetInfoRecord both;
        both.keyIds = {alphaKey, betaKey};
        both.comment = c.comment;
        both.type = c.type;
        both.mixed = c.leftAlone;
        // One call for each preset, with the same record naming both keys; the second argument
        // tells which of them the call writes.
        for (const std::string& key : both.keyIds)
            ASSERT_TRUE(controller->EditPresetInfo(both, key, false));
        EXPECT_EQ(values(), c.expected);
    }
    // The files say so too.
    PresetData reread;
    ASSERT_TRUE(ReadPresetFile(Sql("SELECT file_path FROM Preset_Id WHERE name = 'Beta'"), reread, 0));
    // "Hard" dates from Beta's own edit at the start and has outlived the four shared ones, while
    // the artist was cleared by the last of them.
    EXPECT_EQ(reread.mId.mSubtype, "Hard");
    EXPECT_EQ(reread.mId.mArtist, "");
    EXPECT_FALSE(reread.mId.mIsFavorite);
}

TEST_F(EditingTest, CopiesIntoABankSkipWhatItHolds)
{
    const std::vector<std::string> paths{alpha, beta};
    controller->CopyPresetsToBank("Copies", paths);
    // "Copies" is no user bank yet: the copies are factory presets of that bank.
    const fs::path bank = fs::path(Root()) / PresetBrowserController::kOwnInstrumentFolder / "Factory" / "Copies";
    EXPECT_TRUE(fs::exists(bank / "Alpha"));
    EXPECT_TRUE(fs::exists(bank / "Beta"));
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack WHERE p.name = 'Copies'"), "2");
    // The list shows the two originals and the two copies without a call to filterPresetList:
    // copying has already queried it again.
    EXPECT_EQ(controller->GetFilters().mPresetList.size(), 4u);

    // The same copy once more: the bank now holds both names, so no row is added.
    controller->CopyPresetsToBank("Copies", paths);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Preset_Id"), "4");
    // Into the user bank of the originals: they are already there.
    controller->CopyPresetsToBank("Mine", paths);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Preset_Id"), "4");

    // Neither name can be a single folder: ".." climbs out of the parent and "a/b" has a
    // separator.
    controller->CopyPresetsToBank("..", paths);
    controller->CopyPresetsToBank("a/b", paths);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Preset_Id"), "4");
    // Where the copy into ".." would have ended: Factory/../Alpha is Alpha directly in the
    // instrument's folder.
    EXPECT_FALSE(fs::exists(fs::path(Root()) / PresetBrowserController::kOwnInstrumentFolder / "Alpha"));
}

TEST_F(EditingTest, LoadIntoAPartNeedsANameAndABank)
{
    PresetDataId id;
    id.mName = "Alpha";
    // The id has a name but no bank here, and a bank but no name in the second call. Either gap
    // alone makes the call answer 0.
    EXPECT_EQ(controller->LoadPresetIntoPart(id, 1), 0);
    id.mName.clear();
    id.mBank = "Mine";
    EXPECT_EQ(controller->LoadPresetIntoPart(id, 1), 0);
}
