#include "DiskFaults.h"
#include "PresetDbTestUtils.h"

#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/PresetBrowser/PathSafety.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace Corvane::JuceCorvaneLib;
using Corvane::JuceCorvaneLib::Test::RunSqlite3;
using Corvane::JuceCorvaneLib::Test::TrimLines;
using Corvane::JuceCorvaneLib::Test::TempFolder;
using Corvane::JuceCorvaneLib::Test::DiskFault;
using Corvane::JuceCorvaneLib::Test::DiskFaultKind;
using Corvane::JuceCorvaneLib::Test::DiskFaultName;
using Corvane::JuceCorvaneLib::Test::DiskFaultReason;
namespace fs = boost::filesystem;

namespace
{
// The database file sits at the top of the preset tree, as installed.
class BankOperations : public ::testing::Test
{
protected:
    BankOperations()
    {
        own = GetInstrumentName(kOwnInstrumentId, true);
        model = std::make_unique<PresetBrowserModel>(databasePath, std::vector<std::string>{GetInstrumentInfo(kOwnInstrumentId)->name});
    }

    fs::path UserBank(const std::string& bank) { return folder.Path() / own / "User" / bank; }

    void AddPreset(const std::string& bank, const std::string& name)
    {
        PresetData preset;
        preset.mId.mName = name;
        preset.mId.mBank = bank;
        preset.mId.mInstrument = static_cast<int32_t>(kOwnInstrumentId);
        preset.mId.mType = "Bass";
        const fs::path path = UserBank(bank) / name;
        fs::create_directories(path.parent_path());
        ASSERT_TRUE(WritePresetFile(path.string(), preset));
    }

    void Scan()
    {
        PresetBrowserModel::PathsAndStamps paths;
        model->FillPathsAndStamps(paths, 105);
        model->processPresetsFiles((folder.Path() / own).string(), paths, "", false);
    }

    std::string Sql(const std::string& query) { return TrimLines(RunSqlite3(databasePath, query)); }
    std::string Names(const std::string& bank)
    {
        return Sql("SELECT group_concat(name, ',') FROM (SELECT pi.name FROM Preset_Id pi JOIN Packs p ON p.key_id = pi.pack "
                   "WHERE p.name = '" + bank + "' ORDER BY pi.name)");
    }

    TempFolder folder;
    std::string databasePath = folder.File("presets.db");
    std::string own;
    std::unique_ptr<PresetBrowserModel> model;
};
} // namespace

TEST(PathSafety, SingleComponentsAndContainment)
{
    for (const char* good : {"Bank", "it's", "a b", "..a", "a.."})
        EXPECT_TRUE(IsSinglePathComponent(good)) << good;
    for (const char* bad : {"", ".", "..", "a/b", "/abs", "a\\b"})
        EXPECT_FALSE(IsSinglePathComponent(bad)) << bad;
    EXPECT_TRUE(IsInsideFolder("/tmp/root", "/tmp/root/a/b"));
    EXPECT_FALSE(IsInsideFolder("/tmp/root", "/tmp/root"));
    EXPECT_FALSE(IsInsideFolder("/tmp/root", "/tmp/root/../rootx/a"));
    EXPECT_FALSE(IsInsideFolder("/tmp/root", "/tmp/rootx"));
}

TEST_F(BankOperations, RefusedNamesChangeNothing)
{
    AddPreset("Mine", "One");
    Scan();
    model->GetOrAddPack("Factory", false);
    model->GetOrAddPack(own + " Factory", true);   // the bank the product ships
    const std::string shipped = own + " Factory";   // outlives the list below, which holds pointers
    for (const std::string bank : {"Factory", shipped.c_str(), "Nope", "../Mine", "Mine/..", ".."})
    {
        SCOPED_TRACE(bank);
        EXPECT_FALSE(model->DeletePack(bank));
        EXPECT_FALSE(model->RenamePack(bank, "Other"));
    }
    // A factory pack's name is taken too (the user's bank would share its row's name).
    for (const char* target : {"../../escape", "", "a/b", "Factory", shipped.c_str()})
        EXPECT_FALSE(model->RenamePack("Mine", target)) << target;
    EXPECT_TRUE(fs::exists(UserBank("Mine") / "One"));
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Preset_Id"), "1");
}

TEST_F(BankOperations, DeleteRemovesPresetsFilesFolderAndRow)
{
    AddPreset("Rock's", "One");
    AddPreset("Rock's", "Two");
    AddPreset("Keep", "Three");
    Scan();
    ASSERT_EQ(Sql("SELECT COUNT(*) FROM Preset_Id"), "3");
    EXPECT_TRUE(model->DeletePack("Rock's"));
    EXPECT_FALSE(fs::exists(UserBank("Rock's")));
    EXPECT_EQ(Sql("SELECT group_concat(name) FROM Preset_Id"), "Three");
    EXPECT_EQ(Sql("SELECT group_concat(name) FROM Packs"), "Keep");
}

TEST_F(BankOperations, RenameMovesFolderAndPaths)
{
    AddPreset("Old", "One");
    Scan();
    EXPECT_FALSE(model->RenamePack("Old", "Old"));
    EXPECT_TRUE(model->RenamePack("Old", "New 'Name'"));
    EXPECT_FALSE(fs::exists(UserBank("Old")));
    EXPECT_TRUE(fs::exists(UserBank("New 'Name'") / "One"));
    EXPECT_EQ(Sql("SELECT p.name || '|' || pi.file_path FROM Preset_Id pi JOIN Packs p ON p.key_id = pi.pack"),
              "New 'Name'|" + (UserBank("New 'Name'") / "One").string());
}

// Files that the database does not know follow the bank instead of being deleted with its old
// folder.
TEST_F(BankOperations, RenameNeverDeletesUnindexedFiles)
{
    model->GetOrAddPack("Ghost", false);
    fs::create_directories(UserBank("Ghost"));
    std::ofstream((UserBank("Ghost") / "unindexed").string()) << "keep me";
    EXPECT_TRUE(model->RenamePack("Ghost", "Spirit"));
    EXPECT_TRUE(fs::exists(UserBank("Spirit") / "unindexed"));
    EXPECT_EQ(Sql("SELECT name FROM Packs"), "Spirit");

    // With the new folder taken, the old one stays as it is.
    model->GetOrAddPack("Shade", false);
    fs::create_directories(UserBank("Shade"));
    std::ofstream((UserBank("Shade") / "unindexed").string()) << "keep me";
    fs::create_directories(UserBank("Wraith"));
    EXPECT_TRUE(model->RenamePack("Shade", "Wraith"));
    EXPECT_TRUE(fs::exists(UserBank("Shade") / "unindexed"));
}

// A folder of the new name already on disk (unknown to the database): the bank's presets move
// into it one by one, where their rows then say they are; a file of the same name there refuses
// the rename before anything changes.
TEST_F(BankOperations, RenameIntoAFolderFoundInPlaceMovesThePresetFiles)
{
    AddPreset("Mine", "One");
    Scan();
    fs::create_directories(UserBank("Taken"));
    std::ofstream((UserBank("Taken") / "unindexed").string()) << "keep me";
    EXPECT_TRUE(model->RenamePack("Mine", "Taken"));
    EXPECT_TRUE(fs::exists(UserBank("Taken") / "One"));
    EXPECT_TRUE(fs::exists(UserBank("Taken") / "unindexed"));
    EXPECT_FALSE(fs::exists(UserBank("Mine")));
    EXPECT_EQ(Sql("SELECT file_path FROM Preset_Id"), (UserBank("Taken") / "One").string());

    fs::create_directories(UserBank("Spot"));
    std::ofstream((UserBank("Spot") / "One").string()) << "another preset";
    EXPECT_FALSE(model->RenamePack("Taken", "Spot"));
    EXPECT_TRUE(fs::exists(UserBank("Taken") / "One"));
    EXPECT_EQ(Sql("SELECT p.name || '|' || pi.file_path FROM Preset_Id pi JOIN Packs p ON p.key_id = pi.pack"),
              "Taken|" + (UserBank("Taken") / "One").string());
}

// A bank on a disk that refuses to let its files go (mounted read-only, a folder the user may not
// write): the presets whose files stay keep their rows and links, and the answer names each file
// with the system's reason and the presets that stay listed; once the disk lets go, the deletion
// completes. A full disk lets them go.
class BankDeletionFaults : public BankOperations, public ::testing::WithParamInterface<DiskFaultKind>
{
};

TEST_P(BankDeletionFaults, APresetWhoseFileStaysStaysListedAndTheAnswerSaysWhich)
{
    AddPreset("Doomed", "D1");
    AddPreset("Doomed", "D2");
    AddPreset("Keep", "K");
    Scan();
    const std::string d1 = (UserBank("Doomed") / "D1").string();
    const std::string d1Key = Sql("SELECT key_id FROM Preset_Id WHERE name = 'D1'");
    Sql("INSERT INTO Tags_V2 (key_id, name, display_name) VALUES (7, 'Red', 'Red');"
        "INSERT INTO Preset_Tags_V2 (preset_key, tag_key, date_added) VALUES (" + d1Key + ", 7, '1')");
    const bool filesStay = GetParam() != DiskFaultKind::Full;
    {
        const DiskFault fault(UserBank("Doomed"), GetParam(), folder.Path());
        if (!fault.IsInPlace())
            GTEST_SKIP() << fault.Problem();
        const std::string reason = DiskFaultReason(GetParam());
        // One preset alone, as the browser deletes it.
        bool removed = false;
        EXPECT_EQ(model->DeletePreset(d1Key, d1, true, &removed), filesStay ? "cannot remove " + d1 + ": " + reason : "");
        EXPECT_NE(removed, filesStay);
        std::string left;
        EXPECT_TRUE(model->DeletePack("Doomed", &left));
        const std::string stay = filesStay ? "; 2 presets of the bank stay listed, as their files stay (\"D1\", \"D2\")" : "";
        EXPECT_EQ(left.find(" listed"), filesStay ? left.size() - stay.size() + stay.find(" listed") : std::string::npos) << left;
        if (filesStay)
            for (const char* name : {"D1", "D2"})
                EXPECT_NE(left.find("cannot remove " + (UserBank("Doomed") / name).string() + ": " + reason + "; "), std::string::npos)
                    << left;
        EXPECT_EQ(fs::exists(d1), filesStay);
        EXPECT_EQ(Names("Doomed"), filesStay ? "D1,D2" : "");
        EXPECT_EQ(Sql("SELECT COUNT(*) FROM Preset_Tags_V2"), filesStay ? "1" : "0");
        EXPECT_EQ(Names("Keep"), "K");
    }
    if (!filesStay)
        return;

    std::string left;
    EXPECT_TRUE(model->DeletePack("Doomed", &left));
    EXPECT_EQ(left, "");
    EXPECT_FALSE(fs::exists(UserBank("Doomed")));
    EXPECT_EQ(Names("Doomed"), "");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Preset_Tags_V2"), "0");
    EXPECT_EQ(Sql("SELECT group_concat(name) FROM Packs"), "Keep");
}

INSTANTIATE_TEST_SUITE_P(Disks, BankDeletionFaults,
                         ::testing::Values(DiskFaultKind::ReadOnly, DiskFaultKind::NoPermission, DiskFaultKind::Full),
                         [](const ::testing::TestParamInfo<DiskFaultKind>& info) { return std::string(DiskFaultName(info.param)); });
