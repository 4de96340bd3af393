/*
 * Turns projects of the older format, zipped .vovod files in the resources folder, into playlists
 * when the controller starts. The fixture builds such an archive and points the global resources
 * folder at it; the tests then start a controller and scan again with populateDatabase. The second
 * scan matters most: it must not import a project twice, whether or not the backup could be
 * written.
 */
#include "PlaylistTestSupport.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/UserPresets/PlaylistController.h"

#include <Poco/Path.h>
#include <Poco/Zip/Compress.h>

#include <fstream>

namespace fs = boost::filesystem;

namespace Corvane::JuceCorvaneLib::Test
{

class LegacyProjects : public PlaylistTest
{
protected:
    void SetUp() override
    {
        // The base goes first. The resources folder is a setting of the whole process, so TearDown
        // has to take it back or later tests would see this one's.
        PlaylistTest::SetUp();
        Corvane::Resources::GetInstance()->SetResourcesFolder(resources.string());
    }
    void TearDown() override { Corvane::Resources::GetInstance()->SetResourcesFolder(""); }
    // "<name>.vovod" in the resources' projects folder: Playlist/plugin.concert.xml and one
    // preset of each of the two songs.
    void MakeProject(const std::string& name)
    {
        // The staging folder is the root of the archive and is itself left out of it, so the
        // entries start with "<name>.vovod/Playlist/".
        const fs::path staging = folder.Path() / "staging" / name;
        const fs::path songs = staging / (name + ".vovod") / "Playlist";
        fs::create_directories(songs);
        std::ofstream((songs / "plugin.concert.xml").string())
            << R"(<rootnode><playlist name="Verse"><preset path="Pad"/></playlist>)"
               R"(<playlist name="Chorus"><preset path="Lead" name="Big Lead"/></playlist></rootnode>)";
        for (const char* song : {"Verse/Pad", "Chorus/Lead"})
        {
            PresetData preset;
            // The name inside the preset file is the last part of the path, "Lead" for
            // "Chorus/Lead", while the concert file calls that entry "Big Lead".
            preset.mId.mName = fs::path(song).filename().string();
            preset.mId.mBank = "Old";
            ASSERT_TRUE(WritePresetFile((songs / song).string(), preset));
        }
        fs::create_directories(resources / "projects");
        std::ofstream((resources / "projects" / "project_info.xml").string()) << "<rootnode/>";
        std::ofstream archive((resources / "projects" / (name + ".vovod")).string(), std::ios::binary);
        Poco::Zip::Compress compress(archive, true);
        compress.addRecursive(Poco::Path(staging.string() + "/"), Poco::Zip::ZipCommon::CL_NORMAL, true);
        // Closing writes the archive's central directory, without which it can't be read. The
        // stream is declared before the compressor and so outlives it.
        compress.close();
    }
    // Songs are marked with "#", so one list shows both the kind and the order of the rows.
    std::vector<std::string> Rows(const std::string& playlist)
    {
        Model().SetPlaylist(playlist);
        std::vector<std::string> rows;
        for (const PlaylistElement& element : Model().GetElements())
            rows.push_back(element.isSong ? "#" + element.songName : element.preset.name);
        return rows;
    }

    // Built from the base class's folder, which is ready by the time this member is initialised.
    fs::path resources = folder.Path() / "resources";
};

TEST_F(LegacyProjects, ProjectsBecomePlaylistsOnce)
{
    MakeProject("Gig");
    MakeController().Initialize(true, false, false);
    EXPECT_EQ(controller->GetPlaylistController()->GetPlaylistNames(), (std::vector<std::string>{"Gig"}));
    EXPECT_EQ(Rows("Gig"), (std::vector<std::string>{"#Verse", "Pad", "#Chorus", "Lead"}));
    EXPECT_TRUE(fs::is_regular_file(PlaylistJson("Gig")));
    EXPECT_TRUE(fs::is_regular_file(resources / "ProjectsBackup.zip"));
    // With the folder gone, the second scan finds nothing to import and the count stays at 1.
    EXPECT_FALSE(fs::exists(resources / "projects"));
    controller->populateDatabase();
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Playlists_V2"), "1");
}

TEST_F(LegacyProjects, ABackupThatCannotBeWrittenStopsTheNextImport)
{
    MakeProject("Gig");
    // A folder that is not empty stands where the backup file should go, so neither writing nor
    // renaming a file can put one there.
    fs::create_directories(resources / "ProjectsBackup.zip" / "taken");   // no file can go there
    MakeController().Initialize(true, false, false);
    EXPECT_EQ(controller->GetPlaylistController()->GetPlaylistNames(), (std::vector<std::string>{"Gig"}));
    EXPECT_TRUE(fs::is_regular_file(resources / "projects" / "Gig.vovod"));
    // The project itself is kept, as there is no backup of it. Only project_info.xml goes, and the
    // next scan then leaves the project alone instead of making "Gig (1)".
    EXPECT_FALSE(fs::exists(resources / "projects" / "project_info.xml"));
    controller->populateDatabase();
    EXPECT_EQ(Sql("SELECT group_concat(name) FROM Playlists_V2"), "Gig");
    EXPECT_FALSE(fs::exists(PlaylistFolder("Gig (1)")));
}

} // namespace Corvane::JuceCorvaneLib::Test
