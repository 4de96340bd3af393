// A pack with planted faults validated on a real presets folder and database, and its findings
// corrected and fixed.

#include "SoundDesignFixture.h"

#include "jucecorvanelib/src/Preset/PresetFiles.h"

#include <filesystem>
#include <fstream>

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::SoundDesignManager;
using namespace Corvane::JuceCorvaneLib::Test;
namespace fs = std::filesystem;

namespace
{
// Gives one entry for each kind, however many findings it has; tests that care about the number
// ask Count() as well.
std::vector<int32_t> Kinds(const PresetCheckResultContainer& container)
{
    std::vector<int32_t> kinds;
    for (const auto& [kind, list] : container.mFindings)
        kinds.push_back(kind);
    return kinds;
}

// A preset file whose one value is not a number.
std::string NanPresetText(const PresetData& valid)
{
    std::string text;
    {
        PresetData copy = valid;
        // The process id keeps test processes that run at the same time from writing the same
        // file.
        const std::string tmp = fs::temp_directory_path() / ("sd-nan-" + std::to_string(::getpid()));
        WritePresetFile(tmp, copy);
        text = ReadFile(tmp);
        fs::remove(tmp);
    }
    // Only the first "0.5" is replaced, by a text of the same length, so the rest stays as the
    // writer made it. This relies on CleanPreset holding such a value: without one, replace throws
    // std::out_of_range and the test fails.
    const auto at = text.find("0.5");
    EXPECT_NE(at, std::string::npos);
    return text.replace(at, 3, "nan");
}
} // namespace

// The baseline for the other tests: as a clean preset gives neither errors nor warnings, the kinds
// they expect can come only from the faults they plant.
TEST_F(SoundDesignTest, ACleanPackIsValid)
{
    WritePreset(CleanPreset("Glass Pad"));
    WritePreset(CleanPreset("Arctic Pad"));
    auto& c = Start();
    Run(&SoundDesignerModeController::ValidatePack);
    EXPECT_TRUE(c.mErrors.Empty()) << ::testing::PrintToString(Kinds(c.mErrors));
    EXPECT_TRUE(c.mWarnings.Empty()) << ::testing::PrintToString(Kinds(c.mWarnings));
    EXPECT_EQ(c.GetMessage(), std::make_pair(std::string("Deep Space is valid !"), int32_t(eMessage_Success)));
    EXPECT_DOUBLE_EQ(c.mProgress.load(), 1.0);
}

TEST_F(SoundDesignTest, PlantedFaultsAreFoundAndFixedWithoutLosingAFile)
{
    WritePreset(CleanPreset("Glass Pad"));
    PresetData underscore = CleanPreset("Dark_Pad");
    const std::string underscorePath = WritePreset(underscore);
    PresetData unknown = CleanPreset("Odd Pad");
    unknown.mId.mCharacteristics = {{"Styles", {"Warm", "Sparkly"}}};
    const std::string unknownPath = WritePreset(unknown);
    auto& c = Start();
    // Planted after the indexing: the database knows the preset, its file no longer reads.
    const std::string nanPath = WriteText("Deep Space", "Glass Pad", NanPresetText(CleanPreset("Glass Pad")));

    Run(&SoundDesignerModeController::ValidatePack);
    // One kind for each planted fault: 4 for the underscore in "Dark_Pad", 10 for the unknown
    // "Sparkly", 43 for the file with "nan".
    EXPECT_EQ(Kinds(c.mErrors), (std::vector<int32_t>{4, 10, 43}));
    EXPECT_EQ(c.GetMessage(), std::make_pair(std::string("Deep Space is not valid"), int32_t(eMessage_Warning)));
    EXPECT_EQ(c.mErrors.Messages(43), std::list<std::string>{nanPath});
    EXPECT_EQ(c.mErrors.mFindings.at(4).front().filePath, underscorePath);

    // The name: the corrected preset is saved under its new name, the old file and row go.
    PresetCheckResult name = c.mErrors.mFindings.at(4).front();
    EXPECT_TRUE(c.CorrectPreset(name));
    EXPECT_EQ(name.preset.mId.mName, "Dark Pad");
    // The correction changes only this copy: path now names the target, while the file on disk
    // keeps its old name until FixPreset runs. The 8 is the length of "Dark Pad".
    EXPECT_EQ(name.path.substr(name.path.size() - 8), "Dark Pad");
    EXPECT_TRUE(c.FixPreset(name, true));
    EXPECT_EQ(c.GetMessage(), std::make_pair(std::string("Fixed Dark Pad"), int32_t(eMessage_Success)));
    EXPECT_FALSE(fs::exists(underscorePath));
    const std::string fixedPath = fs::path(underscorePath).parent_path() / "Dark Pad";
    EXPECT_TRUE(fs::exists(fixedPath));
    EXPECT_TRUE(Browser().GetModel().GetPresetKeyByPath(underscorePath).empty());
    EXPECT_FALSE(Browser().GetModel().GetPresetKeyByPath(fixedPath).empty());
    // The key goes along with its last finding; no empty list stays behind.
    EXPECT_EQ(c.mErrors.mFindings.count(4), 0u);

    // The unknown characteristic leaves, the file is rewritten in place.
    PresetCheckResult characteristic = c.mErrors.mFindings.at(10).front();
    EXPECT_TRUE(c.CorrectPreset(characteristic));
    EXPECT_TRUE(c.FixPreset(characteristic, false));
    PresetData reread;
    ASSERT_TRUE(ReadPresetFile(unknownPath, reread, 0));
    // Only the unknown value is dropped: "Warm" and its "Styles" category stay.
    EXPECT_EQ(reread.mId.mCharacteristics, (std::map<std::string, std::vector<std::string>>{{"Styles", {"Warm"}}}));

    // The unreadable file cannot be corrected; its fix saves nothing and keeps the file.
    PresetCheckResult unreadable = c.mErrors.mFindings.at(43).front();
    EXPECT_FALSE(c.CorrectPreset(unreadable));
    // Even with true, which removed the old file in the rename above, a preset that could not be
    // read must not cost the user its file.
    EXPECT_FALSE(c.FixPreset(unreadable, true));
    EXPECT_EQ(c.GetMessage().second, eMessage_Error);
    EXPECT_EQ(ReadFile(nanPath), NanPresetText(CleanPreset("Glass Pad")));
    // Its finding stays listed: the fault is still in the file.
    EXPECT_EQ(c.mErrors.Count(43), 1u);

    // Validates afresh from the files, which shows that both fixes reached the disk and brought in
    // no new kind of error.
    Run(&SoundDesignerModeController::ValidatePack);
    EXPECT_EQ(Kinds(c.mErrors), (std::vector<int32_t>{43}));
}

TEST_F(SoundDesignTest, CancellingKeepsWhatWasFound)
{
    // The underscore would give an error of kind 4 if the preset were examined, so an empty list
    // shows that the cancel came first.
    PresetData bad = CleanPreset("Bad_One");
    WritePreset(bad);
    auto& c = Start();
    // A cancel before the first preset: nothing examined.
    Run(&SoundDesignerModeController::ValidatePack, true);
    EXPECT_EQ(c.GetMessage(), std::make_pair(std::string("Validation cancelled"), int32_t(eMessage_Warning)));
    EXPECT_TRUE(c.mErrors.Empty());
}

TEST(PresetCorrections, EachKindRepairsItsFault)
{
    struct Case
    {
        int32_t kind;
        std::string name, bank, comment;
        std::string wantName, wantBank, wantComment;
        bool result;
    };
    // A kind repairs its own fault and leaves others alone: "my_pad (soft )" loses the underscore
    // under 4 but keeps the blank before the bracket, and the reverse under 3. A false result does
    // not mean an unchanged text: "pad (soft)" becomes "Pad (soft)" and still returns false. With
    // an empty bank, "P_1" is left as it is.
    const std::vector<Case> cases = {
        {4, "my_pad (soft )", "Deep Space", "", "my pad (soft )", "Deep Space", "", true},
        {3, "my_pad (soft )", "Deep Space", "", "my_pad (soft)", "Deep Space", "", true},
        {5, "pad for the night", "Deep Space", "", "Pad for the Night", "Deep Space", "", true},
        {5, "2 pads", "Deep Space", "", "2 Pads", "Deep Space", "", true},
        {5, "pad (soft)", "Deep Space", "", "Pad (soft)", "Deep Space", "", false},
        {1, "P", "B", "A warm pad  ", "P", "B", "A warm pad.", true},
        {0, "P", "B", "(warm) pad.", "P", "B", "(warm) pad.", false},
        {0, "P", "B", "warm pad.", "P", "B", "Warm pad.", true},
        {6, "P", "_Deep_Space ", "", "P", "Deep Space", "", true},
        {18, "P", "deep space of night", "", "P", "Deep Space of Night", "", true},
        {4, "P_1", "", "", "P_1", "", "", false},
    };
    // No preset manager is needed, since CorrectPreset works on the result handed to it and
    // touches no file.
    SoundDesignerModeController c(nullptr, 37);
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.kind);
        SCOPED_TRACE(k.name);
        PresetCheckResult result;
        result.errorType = k.kind;
        result.preset.mId.mName = k.name;
        result.preset.mId.mBank = k.bank;
        result.preset.mId.mComment = k.comment;
        result.path = "/root/Lumo V/Factory/" + k.bank + "/" + k.name;
        EXPECT_EQ(c.CorrectPreset(result), k.result);
        EXPECT_EQ(result.preset.mId.mName, k.wantName);
        EXPECT_EQ(result.preset.mId.mBank, k.wantBank);
        EXPECT_EQ(result.preset.mId.mComment, k.wantComment);
        if (!k.bank.empty())
        {
            // The last two parts of the path follow the corrected bank and name: under kind 6,
            // ".../_Deep_Space /P" becomes ".../Deep Space/P". Where just the comment changes, the
            // path stays the same.
            EXPECT_EQ(result.path, "/root/Lumo V/Factory/" + k.wantBank + "/" + k.wantName);
        }
    }
}

// The bank name is also the folder name, so correcting "Old_Bank" moves the preset into another
// folder and leaves the old one empty.
TEST_F(SoundDesignTest, FixingTheLastPresetOfABankFolderTakesTheEmptyFolderAway)
{
    PresetData p = CleanPreset("Glass Pad");
    p.mId.mBank = "Old_Bank";
    const std::string oldPath = WritePreset(p);
    auto& c = Start("Old_Bank");
    Run(&SoundDesignerModeController::ValidatePack);
    ASSERT_EQ(c.mErrors.mFindings.count(6), 1u);
    PresetCheckResult bank = c.mErrors.mFindings.at(6).front();
    EXPECT_TRUE(c.CorrectPreset(bank));
    EXPECT_TRUE(c.FixPreset(bank, true));
    EXPECT_FALSE(fs::exists(fs::path(oldPath).parent_path()));
    const std::string newPath = Root() + "/Lumo V/Factory/Old Bank/Glass Pad";
    EXPECT_TRUE(fs::exists(newPath));
    // The other findings of that preset now point at the saved one.
    for (const auto& [kind, list] : c.mErrors.mFindings)
        for (const auto& finding : list)
            if (finding.hasPreset)
            {
                EXPECT_EQ(finding.preset.mId.mBank, "Old Bank") << kind;
            }
}

// A preset file of a newer class version than released players read is reported with the
// instrument, the Factory or User folder, the bank and the preset, and the pack is not valid.
TEST_F(SoundDesignTest, AFileNewerThanReleasedPlayersReadIsReported)
{
    WritePreset(CleanPreset("Glass Pad"));
    const std::string newerPath = WritePreset(CleanPreset("Arctic Pad"));
    std::string text = ReadFile(newerPath);
    // The archive's head, then the preset's class version.
    const std::string head = "22 serialization::archive 10 0 ";
    // Pins the text in front of the version digit. If the writer's format or class version
    // changes, the test stops here instead of altering some other character.
    ASSERT_EQ(text.compare(0, head.size(), head), 0) << text.substr(0, 40);
    ASSERT_EQ(text[head.size()], '7');
    // One digit is raised from 7 to 8 and the content is otherwise untouched, so the version is
    // the only thing to report.
    text[head.size()] = '8';
    std::ofstream(newerPath, std::ios::binary | std::ios::trunc) << text;
    auto& c = Start();

    Run(&SoundDesignerModeController::ValidatePack);
    ASSERT_EQ(c.mErrors.Count(37), 1u) << ::testing::PrintToString(Kinds(c.mErrors));
    const std::string message = c.mErrors.Messages(37).front();
    // The last part is spelled as the message spells it, since the search is literal.
    for (const std::string& part : {GetInstrumentName(kOwnInstrumentId, true), std::string("Factory"), std::string("Deep Space"),
                                   std::string("Arctic Pad"), std::string("This file will not be readbale")})
        EXPECT_NE(message.find(part), std::string::npos) << part << " not in: " << message;
    EXPECT_EQ(c.mErrors.mFindings.at(37).front().filePath, newerPath);
    EXPECT_EQ(c.GetMessage().second, int32_t(eMessage_Warning));
}
