// The save dialog's refusals against a real library: the name the user typed is saved only as one
// file inside its bank's folder, the manager's refusals and the overwrite questions say why in the
// dialog's words, and a refused save leaves the earlier file and its database row as they were.
#include "tests/browser/BrowserTestSupport.h"

#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetSaveChecks.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <fstream>
#include <sstream>
#include <string>

using namespace Corvane::JuceCorvaneLib;
namespace fs = boost::filesystem;

namespace
{

struct RecordedMessages : ISaveMessages
{
    void ShowSaveError(const std::string& inTitle, const std::string& inMessage) override
    {
        mShown = inTitle + "|" + inMessage;
    }
    void AskOverwrite(const std::string& inMessage) override { mShown = "?|" + inMessage; }
    std::string mShown;
};

std::string Contents(const fs::path& inPath)
{
    std::ifstream in(inPath.string(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class SaveChecks : public ::testing::Test, public Corvane::Test::BrowserLibrary
{
protected:
    void SetUp() override
    {
        Index({{"Basics", "Bass 1", "Bass", "Ann"}});
        mManager.SetPresetRootFolder(mFolder.Path().string());
        // The user preset "Lead" of bank "Mine", saved earlier.
        PresetData earlier;
        earlier.mId = Typed("Lead");
        earlier.mId.mComment = "earlier";
        earlier.mValues["Volume"] = 0.25f;
        ASSERT_TRUE(mManager.SavePresetFileAndUpdatePresetList(earlier, 0, true, false));
        ASSERT_TRUE(fs::exists(UserFile("Lead")));
    }
    // What the dialog builds from the fields: the name typed, the rest filled in.
    static PresetDataId Typed(const std::string& inName)
    {
        PresetDataId id;
        id.mName = inName;
        id.mBank = "Mine";
        id.mSoundDesigner = "Me";
        id.mType = "Lead";
        id.mInstrument = int32_t(PresetBrowserController::kOwnInstrumentId);
        return id;
    }
    fs::path UserFile(const std::string& inName) const
    {
        return mFolder.Path() / PresetBrowserController::kOwnInstrumentFolder / "User" / "Mine" / inName;
    }
};

TEST_F(SaveChecks, TypedNamesAreSavedInsideTheirBankOrRefusedWithTheReason)
{
    // A file beside the bank's presets that the library does not list (another letter case of a
    // name on a file system that ignores case).
    std::ofstream(UserFile("Stray").string()) << "x";
    const std::string rowsBefore = Sql("SELECT name, file_path FROM Preset_Id ORDER BY name;");
    const std::string leadBefore = Contents(UserFile("Lead"));
    struct Case
    {
        const char* name;
        const char* shown; // empty: saved
    };
    const Case cases[] = {
        {"Pad 2", ""},
        {"Ann's (Pad) & [x]", ""},
        {"../../Escaped", "Action canceled|This preset name cannot start or end with a dot."},
        {"a/b", "Action canceled|This preset name cannot hold a slash or a backslash."},
        {"..", "Action canceled|This preset name cannot start or end with a dot."},
        {"x\\y", "Action canceled|This preset name cannot hold a slash or a backslash."},
        {"Keep.~99999.1.tmp", "Action canceled|This preset name cannot end like the program's temporary files (\".~<number>.<number>.tmp\")."},
        {"", "Missing information|Preset's name is mandatory"},
        {"Stray", "Overwriting (Case-Sensitive)|You are trying to update to an existing preset.\nOperation not permitted."},
        {"Lead", "?|The preset you chose already exists. Are you sure you want to overwrite it ? This operation cannot be "
                 "reverted."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RecordedMessages messages;
        PresetSaveChecks checks(mManager, messages);
        checks.mPresetId = Typed(c.name);
        const auto id = checks.PrepareSaveAs();
        EXPECT_EQ(messages.mShown, c.shown);
        ASSERT_EQ(id.has_value(), std::string(c.shown).empty());
        if (!id)
            continue;
        PresetData saved;
        saved.mId = *id;
        const auto path = mManager.SavePresetFileAndUpdatePresetList(saved, 0, true, false);
        ASSERT_TRUE(path);
        EXPECT_EQ(fs::path(*path), UserFile(c.name));
        std::string quoted = c.name;
        for (size_t at = quoted.find('\''); at != std::string::npos; at = quoted.find('\'', at + 2))
            quoted.insert(at, 1, '\'');
        EXPECT_EQ(Sql("SELECT count(*) FROM Preset_Id WHERE name = '" + quoted + "';"), "1");
    }
    // Only the accepted name came in; the earlier preset and everything outside the bank stayed.
    EXPECT_EQ(Sql("SELECT name, file_path FROM Preset_Id WHERE name NOT IN ('Pad 2', 'Ann''s (Pad) & [x]') ORDER BY name;"),
              rowsBefore);
    EXPECT_EQ(Contents(UserFile("Lead")), leadBefore);
    EXPECT_FALSE(fs::exists(mFolder.Path() / "Escaped"));
    EXPECT_FALSE(fs::exists(mFolder.Path() / PresetBrowserController::kOwnInstrumentFolder / "Escaped"));
    EXPECT_FALSE(fs::exists(UserFile("a")));
}

TEST_F(SaveChecks, InSoundDesignModeAFactoryNameIsAskedAboutAsAFactoryPreset)
{
    mManager.mSoundDesign = true;
    const std::string factoryQuestion =
        "?|You are trying to save a modified USER preset under a FACTORY preset with the SAME PRESET and BANK name. This "
        "will erase the FACTORY preset. Are you sure you want to overwrite it ? This operation cannot be reverted.";
    struct Case
    {
        const char* name;
        bool editedFactory; // the preset the dialog was opened for
        std::string shown;  // empty: saved
    };
    const Case cases[] = {
        {"Bass 1", false, factoryQuestion},
        {"Bass 1", true,
         "?|The preset you chose already exists (FACTORY). Are you sure you want to overwrite it ? This operation cannot "
         "be reverted."},
        {"Bass 2", false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + (c.editedFactory ? " from a factory preset" : ""));
        RecordedMessages messages;
        PresetSaveChecks checks(mManager, messages);
        checks.mPresetId = Typed(c.name);
        checks.mPresetId.mBank = "Basics";
        checks.mPresetId.mIsFactory = c.editedFactory;
        const auto id = checks.PrepareSaveAs();
        EXPECT_EQ(messages.mShown, c.shown);
        ASSERT_EQ(id.has_value(), c.shown.empty());
        if (id)
            EXPECT_TRUE(id->mIsFactory);
    }
}

} // namespace
