// Two copies of a bundle with its shipped factory bank (a user and a system install, the build's
// and an installed one, a bundle that moved) run in turn over one user folder: a factory preset
// is one row, known by its place in the bank, whose file is the running copy's; the user's
// presets, likes, tags and playlists that name it keep working; and a database of the earlier
// form, with a row for each copy's file, becomes one of that kind.

#include "BrowserControllerFixture.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/UserPresets/PlaylistController.h"
#include "jucecorvanelib/src/UserPresets/TagsController.h"

#include <boost/filesystem.hpp>

#include <algorithm>

namespace fs = boost::filesystem;

namespace Corvane::JuceCorvaneLib::Test
{

namespace
{
const char* const kBank = "Lumo V Factory";

class ShippedBankCopies : public ::testing::Test
{
protected:
    ShippedBankCopies()
    {
        for (const char* copy : {"user", "system"})
        {
            const fs::path bundle = folder.Path() / copy / "Lumo V.vst3";
            fs::create_directories(bundle / "Contents" / "Resources");
            for (const char* name : {"Bell", "Organ"})
                WriteFactoryPreset(bundle, name);
        }
    }
    ~ShippedBankCopies() override
    {
        controller.reset();
        Resources::GetInstance()->SetResourcesFolder("");
        boost::system::error_code error;
        fs::remove_all(fs::path(Resources::GetInstance()->GetProgramDataFolder()) / "Corvane", error);
    }

    fs::path Bundle(const std::string& copy) const { return folder.Path() / copy / "Lumo V.vst3"; }
    std::string Shipped(const std::string& copy, const std::string& name) const
    {
        return (Bundle(copy) / "Contents" / "preset" / "Lumo V" / "Factory" / kBank / name).string();
    }
    void WriteFactoryPreset(const fs::path& bundle, const std::string& name)
    {
        const fs::path path = bundle / "Contents" / "preset" / "Lumo V" / "Factory" / kBank / name;
        fs::create_directories(path.parent_path());
        ASSERT_TRUE(WritePresetFile(path.string(), MakeOwnPreset(true, kBank, name, "Keys")));
        fs::last_write_time(path, 1000);
    }

    // The instance of that copy of the bundle, its start-up population done.
    void Run(const std::string& copy)
    {
        controller.reset();
        Resources::GetInstance()->SetResourcesFolder((Bundle(copy) / "Contents" / "Resources").string());
        root = GetPresetsFolderPath();
        controller = std::make_unique<CountingController>(root + "/db.db3", &manager,
                                                          std::vector<std::string>{GetInstrumentName(kOwnInstrumentId, true)});
        controller->Initialize(true, false, false);
    }
    std::string Sql(const std::string& query) const { return TrimLines(RunSqlite3(root + "/db.db3", query)); }
    PresetDataId Listed(const std::string& name)
    {
        for (const PresetDataId& id : controller->GetPresets(2, PresetBrowserController::kOwnInstrumentId))
            if (id.mName == name)
                return id;
        ADD_FAILURE() << name << " is not listed";
        return {};
    }
    std::vector<std::string> FilesNamed(const std::string& name)
    {
        std::vector<PresetFileMatch> matches;
        controller->GetFilters().FindPresetFiles(matches, name, "", 0);
        std::vector<std::string> files;
        for (const PresetFileMatch& match : matches)
            files.push_back(match.filePath);
        return files;
    }
    PlaylistController& Playlists() { return static_cast<PlaylistController&>(*controller->GetPlaylistController()); }
    // What the running copy shows of Bell: its one file, its like, its tag, the playlist's copy
    // of it, and the user's preset beside it.
    void ExpectBellOfTheRunningCopy(const std::string& copy)
    {
        SCOPED_TRACE(copy);
        EXPECT_EQ(FilesNamed("Bell"), std::vector<std::string>{Shipped(copy, "Bell")});
        EXPECT_TRUE(Listed("Bell").mIsFavorite);
        EXPECT_FALSE(Listed("Organ").mIsFavorite);
        EXPECT_EQ(controller->GetModel().GetPresetTagNames(Shipped(copy, "Bell")), std::vector<std::string>{"Orange"});
        // A plug-in state names its preset by name and bank: it leads to the running copy's file.
        EXPECT_EQ(controller->GetPresetFilePath(Listed("Bell"), true), Shipped(copy, "Bell"));
        EXPECT_EQ(controller->GetPresetFilePath(Listed("Pad"), true), user);
        Playlists().SetPlaylist("Gig");
        ASSERT_EQ(Playlists().GetElements().size(), 2u);
        EXPECT_EQ(Playlists().GetElements()[1].preset.name, "Bell");
        EXPECT_EQ(Sql("SELECT COUNT(*) FROM Preset_Id WHERE hide_in_browser = 0"), "3");
    }

    // The user's copy runs: a preset of the user's, and a tag, a like and a playlist of Bell.
    void StartWithTheUsersThings()
    {
        Run("user");
        user = (fs::path(root) / "Lumo V" / "User" / "Mine" / "Pad").string();
        fs::create_directories(fs::path(user).parent_path());
        ASSERT_TRUE(WritePresetFile(user, MakeOwnPreset(false, "Mine", "Pad")));
        Run("user");
        const std::string bell = Shipped("user", "Bell");
        controller->GetTagsController().AddPresetsToTag({bell}, "Orange");
        ASSERT_TRUE(controller->SetFavorite(controller->GetModel().GetPresetKeyByPath(bell), true, false, -1, true));
        std::string name = "Gig";
        std::string error;
        ASSERT_TRUE(Playlists().CreatePlaylist(name, error, false, {bell})) << error;
    }

    TempFolder folder;
    RecordingPresetManager manager;
    std::unique_ptr<CountingController> controller;
    std::string root;
    std::string user;
};
} // namespace

TEST_F(ShippedBankCopies, AFactoryPresetIsOneRowWhoseFileIsTheRunningCopys)
{
    ASSERT_NO_FATAL_FAILURE(StartWithTheUsersThings());
    ExpectBellOfTheRunningCopy("user");
    EXPECT_EQ(Sql("SELECT file_path FROM Preset_Id WHERE name = 'Bell' AND hide_in_browser = 0"),
              root + "/Lumo V/Factory/Lumo V Factory/Bell");

    Run("system");
    ExpectBellOfTheRunningCopy("system");
    Run("user");
    ExpectBellOfTheRunningCopy("user");

    // The user's copy moves away: the list and what names Bell follow the one that runs.
    fs::rename(folder.Path() / "user", folder.Path() / "moved");
    Run("moved");
    ExpectBellOfTheRunningCopy("moved");
}

// The earlier database held a row for each copy's file, each with links of its own; tag and
// playlist files name Bell by its place, as they always did. The next start makes one row of
// each preset's, which keeps its links and its like.
TEST_F(ShippedBankCopies, ADatabaseWithARowForEachCopysFileMergesThemIntoOne)
{
    ASSERT_NO_FATAL_FAILURE(StartWithTheUsersThings());
    controller.reset();
    const std::string place = root + "/Lumo V/Factory/";
    const auto copyOf = [&](const char* copy) { return (Bundle(copy) / "Contents" / "preset" / "Lumo V" / "Factory").string() + "/"; };
    // The rows of the user's copy, and of the system's under keys of their own with the like
    // and a tag of their own (as a start of that copy wrote them).
    RunSqlite3(root + "/db.db3",
               "UPDATE Preset_Id SET file_path = replace(file_path, '" + place + "', '" + copyOf("user") + "') WHERE file_path LIKE '" +
                   place + "%';"
                   "CREATE TEMP TABLE copies AS SELECT * FROM Preset_Id WHERE file_path LIKE '" + copyOf("user") + "%';"
                   "UPDATE copies SET key_id = key_id + 1000, favorite = (name = 'Bell'), file_path = replace(file_path, '" + copyOf("user") + "', '" +
                   copyOf("system") + "');"
                   "INSERT INTO Preset_Id SELECT * FROM copies;"
                   "UPDATE Preset_Id SET favorite = 0 WHERE file_path LIKE '" + copyOf("user") + "%';"
                   "INSERT INTO Preset_Tags_V2 SELECT preset_key + 1000, tag_key, date_added FROM Preset_Tags_V2;",
               true);
    ASSERT_EQ(Sql("SELECT COUNT(*) FROM Preset_Id WHERE name = 'Bell' AND hide_in_browser = 0"), "2");

    Run("system");
    ExpectBellOfTheRunningCopy("system");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Preset_Id WHERE file_path LIKE '%.vst3/%'"), "0");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Preset_Tags_V2"), "1");
}

} // namespace Corvane::JuceCorvaneLib::Test
