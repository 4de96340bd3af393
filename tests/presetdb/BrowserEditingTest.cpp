// Edits from the preset information view rewrite the preset's file and row under the same key;
// copies into a bank skip what the bank holds; names from outside never leave their folder nor
// replace another preset.

#include "BrowserControllerFixture.h"

#include "tests/common/LogCapture.h"

#include <fstream>

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::Test;
namespace fs = boost::filesystem;

namespace
{
class EditingTest : public BrowserControllerTest
{
protected:
    EditingTest()
    {
        alpha = WriteOwnPreset(false, "Mine", "Alpha");
        beta = WriteOwnPreset(false, "Mine", "Beta");
        MakeController().Initialize(true, false, false);
        controller->filterPresetList(true, true);
        alphaKey = Sql("SELECT key_id FROM Preset_Id WHERE name = 'Alpha'");
    }
    PresetInfoRecord Record(const std::string& name, const std::string& bank, const std::string& comment) const
    {
        PresetInfoRecord record;
        record.name = name;
        record.bank = bank;
        record.comment = comment;
        record.keyIds = {alphaKey};
        return record;
    }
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
        if (previous != expected)
        {
            EXPECT_FALSE(fs::exists(previous));
        }
        PresetData reread;
        ASSERT_TRUE(ReadPresetFile(expected, reread, 0));
        EXPECT_EQ(reread.mId.mName, c.expectedName);
        EXPECT_EQ(reread.mId.mBank, c.expectedBank);
        EXPECT_EQ(reread.mId.mComment, std::string("note: ") + c.what);
        EXPECT_EQ(Sql("SELECT pi.name || '|' || p.name || '|' || pi.comment || '|' || pi.file_path FROM Preset_Id pi "
                      "INNER JOIN Packs p ON p.key_id = pi.pack WHERE pi.key_id = " + alphaKey),
                  std::string(c.expectedName) + "|" + c.expectedBank + "|note: " + c.what + "|" +
                      fs::canonical(expected).string());
        EXPECT_EQ(Sql("SELECT COUNT(*) FROM Preset_Id"), "2");
        previous = expected;
    }
}

TEST_F(EditingTest, RefusedEditsChangeNothing)
{
    struct Case
    {
        const char* what;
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
        {"name of another preset", nullptr, "Beta", "", "Refused to replace the preset file "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Corvane::Test::LogCapture log({"Preset"}, "browser-editing");
        EXPECT_FALSE(controller->EditPresetInfo(Record(c.name, c.bank, "changed"), c.key ? c.key : alphaKey, false));
        EXPECT_TRUE(log.Contains(c.log)) << log.All();
        EXPECT_TRUE(fs::exists(alpha));
        EXPECT_TRUE(fs::exists(beta));
        EXPECT_EQ(Sql("SELECT name || '|' || comment FROM Preset_Id WHERE key_id = " + alphaKey), "Alpha|comment of Alpha");
    }
    EXPECT_FALSE(fs::exists(fs::path(Root()) / PresetBrowserController::kOwnInstrumentFolder / "User" / "Escaped"));
}

TEST_F(EditingTest, EditedCurrentPresetStaysCurrent)
{
    ASSERT_TRUE(controller->SelectPresetInList(alpha));
    ASSERT_TRUE(controller->EditPresetInfo(Record("Alpha Two", "", ""), alphaKey, false));
    EXPECT_EQ(controller->GetModel().mCurrentPreset.mName, "Alpha Two");
    EXPECT_EQ(controller->GetModel().mCurrentPath, UserFile("Mine", "Alpha Two"));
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
    EXPECT_EQ(controller->GetFilters().mPresetList.size(), 4u);

    controller->CopyPresetsToBank("Copies", paths);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Preset_Id"), "4");
    // Into the user bank of the originals: they are already there.
    controller->CopyPresetsToBank("Mine", paths);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Preset_Id"), "4");

    controller->CopyPresetsToBank("..", paths);
    controller->CopyPresetsToBank("a/b", paths);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Preset_Id"), "4");
    EXPECT_FALSE(fs::exists(fs::path(Root()) / PresetBrowserController::kOwnInstrumentFolder / "Alpha"));
}

TEST_F(EditingTest, LoadIntoAPartNeedsANameAndABank)
{
    PresetDataId id;
    id.mName = "Alpha";
    EXPECT_EQ(controller->LoadPresetIntoPart(id, 1), 0);
    id.mName.clear();
    id.mBank = "Mine";
    EXPECT_EQ(controller->LoadPresetIntoPart(id, 1), 0);
}
