/*
 * Tests the import of old playlist projects from start to end and in parts. The fixture builds a
 * project archive from a staging folder, the importer turns it into playlists and copied preset
 * files, and the test compares both with the XML it wrote. The parser and the unpacking step are
 * also called directly, with malformed documents and with an entry name that climbs out of its
 * folder. Each test works inside its own temporary folder.
 */
#include "PresetDbTestUtils.h"

#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/PresetBrowser/PlaylistLegacyImporter.h"
#include "ziptool/src/ZipFile.h"

#include <Poco/Path.h>
#include <Poco/Zip/Compress.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace Corvane::JuceCorvaneLib;
using Corvane::JuceCorvaneLib::Test::TempFolder;
namespace fs = boost::filesystem;

namespace
{
class LegacyImport : public ::testing::Test
{
protected:
    // A project archive as the older product wrote it: <bundle>/Playlist/plugin.concert.xml and
    // one folder per song holding its preset files.
    void MakeProject(const std::string& name, const std::string& concert, const std::vector<std::pair<std::string, std::string>>& presets)
    {
        // Staged outside the resources folder, so the importer meets the project only as an
        // archive.
        const fs::path staging = folder.Path() / "staging" / name;
        const fs::path songs = staging / "Old Bundle.qvoconcert" / "Playlist";
        fs::create_directories(songs);
        std::ofstream((songs / "plugin.concert.xml").string()) << concert;
        for (const auto& [relative, presetName] : presets)
        {
            PresetData preset;
            preset.mId.mName = presetName;
            preset.mId.mBank = "Old";
            preset.mValues["Volume"] = 0.25f;
            // A relative path such as "Song A/Part/Bass" brings folders of its own, which must
            // exist before the preset is written.
            fs::create_directories((songs / relative).parent_path());
            // A failed ASSERT leaves only this helper, not the test that called it, so the test
            // would go on without an archive.
            ASSERT_TRUE(WritePresetFile((songs / relative).string(), preset));
        }
        fs::create_directories(resources / "projects");
        std::ofstream((resources / "projects" / "project_info.xml").string()) << "<rootnode/>";
        std::ofstream archive((resources / "projects" / (name + ".vovod")).string(), std::ios::binary);
        Poco::Zip::Compress compress(archive, true);
        // The trailing slash makes Poco take the path as a folder. The last argument leaves the
        // staging folder's own name out, so entries start at "Old Bundle.qvoconcert".
        compress.addRecursive(Poco::Path(staging.string() + "/"), Poco::Zip::ZipCommon::CL_NORMAL, true);
        // Writes the archive's directory at its end, so it has to happen while the stream is still
        // open.
        compress.close();
    }

    // Must stay the first member: the two paths below are computed from it when the fixture is
    // built.
    TempFolder folder;
    fs::path resources = folder.Path() / "resources";
    fs::path presets = folder.Path() / "presets";
};

// Holds one preset of each kind: a plain one, one whose name must come from its path ("Part/Bass"
// gives "Bass"), one whose path climbs out and one whose name does. The unknown element between
// the songs must not become a song.
const char* kConcert = R"(<?xml version="1.0"?>
<rootnode>
  <playlist name="Song A" notes="first">
    <preset path="Part/Warm Pad" name="Warm Pad"/>
    <preset path="Part/Bass"/>
    <preset path="../../../outside" name="Escape"/>
    <preset path="Part/Bass" name="../../Escape"/>
  </playlist>
  <other/>
  <playlist name="Song B"/>
</rootnode>
)";
} // namespace

TEST_F(LegacyImport, CopiesPresetsOfEachSongOnceAndBacksUp)
{
    fs::create_directories(presets / "Lumo V" / "Playlists" / "Live");   // the name is taken
    MakeProject("Live", kConcert, {{"Song A/Part/Warm Pad", "Warm Pad"}, {"Song A/Part/Bass", "Bass"}});
    std::ofstream((folder.Path() / "outside").string()) << "not a preset";

    LegacyPlaylists playlists;
    ASSERT_TRUE(PlaylistLegacyImporter::ImportLegacyOvix(playlists, resources.string(), presets.string()));
    // Has to hold before the lookup by name below, which throws when the playlist is missing.
    ASSERT_EQ(playlists.size(), 1u);
    const auto& songs = playlists.at("Live (1)");
    ASSERT_EQ(songs.size(), 2u);
    EXPECT_EQ(songs[0].notes, "first");
    EXPECT_EQ(songs[1].name, "Song B");
    // The two refused presets stay in the list; only their files are not copied.
    ASSERT_EQ(songs[0].presets.size(), 4u);
    for (int i = 0; i < 2; ++i)
    {
        const LegacyPreset& preset = songs[0].presets[static_cast<size_t>(i)];
        SCOPED_TRACE(preset.name);
        // The id is not in the XML, so the expected path is built from the one the import
        // reported. It gives each copied preset a folder of its own below the song.
        EXPECT_EQ(preset.path, (presets / "Lumo V" / "Playlists" / "Live (1)" / "Song A" / preset.uuid / preset.name).string());
        EXPECT_TRUE(fs::exists(preset.path));
    }
    EXPECT_EQ(songs[0].presets[1].name, "Bass");
    // Paths and names that would leave their folders are not imported.
    EXPECT_EQ(songs[0].presets[2].path, "../../../outside");
    // A refused preset keeps the path from the XML, while a copied one has it replaced by the new
    // location.
    EXPECT_EQ(songs[0].presets[3].path, "Part/Bass");
    EXPECT_FALSE(fs::exists(presets / "Lumo V" / "Playlists" / "Escape"));

    EXPECT_FALSE(fs::exists(resources / "projects"));
    EXPECT_TRUE(fs::exists(resources / "ProjectsBackup.zip"));
    LegacyPlaylists again;
    // With the projects folder gone there is nothing to import, which counts as success and adds
    // no playlist.
    EXPECT_TRUE(PlaylistLegacyImporter::ImportLegacyOvix(again, resources.string(), presets.string()));
    EXPECT_TRUE(again.empty());
}

TEST_F(LegacyImport, MarkerWithoutProjectsAndUnreadableConcerts)
{
    fs::create_directories(resources / "projects");
    std::ofstream((resources / "projects" / "project_info.xml").string()) << "";
    LegacyPlaylists playlists;
    // Here the folder and its info file exist but no archive does, and that is a failure, unlike
    // the missing folder in the test above.
    EXPECT_FALSE(PlaylistLegacyImporter::ImportLegacyOvix(playlists, resources.string(), presets.string()));

    const std::pair<const char*, const char*> concerts[] = {
        {"no root", "<other/>"}, {"missing name", "<rootnode><playlist/></rootnode>"}, {"broken", "<rootnode><playlist"}};
    for (const auto& [label, text] : concerts)
    {
        SCOPED_TRACE(label);
        const fs::path file = folder.Path() / "concert.xml";
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // it is parsed; each case overwrites the last.
        std::ofstream(file.string()) << text;
        std::vector<LegacySong> songs;
        EXPECT_FALSE(PlaylistLegacyImporter::ParseFromFile(file.string(), songs));
    }
}

// An archive entry whose name climbs out of the extraction folder is not written there.
TEST_F(LegacyImport, ArchiveEntriesStayInTheExtractionFolder)
{
    const fs::path archive = folder.Path() / "evil.vovod";
    {
        // The inner block closes the output stream, so the archive is complete before it is
        // unpacked.
        ZipFile zip;
        std::istringstream payload("x");
        std::istringstream harmless("y");
        ASSERT_TRUE(zip.AddFile("kept", harmless));
        ASSERT_TRUE(zip.AddFile("../../escaped", payload));
        std::ofstream out(archive.string(), std::ios::binary);
        zip.Write(out);
    }
    // Two levels below "a", so "../../escaped" would end up at "a/escaped", still inside the
    // temporary folder.
    const fs::path extraction = folder.Path() / "a" / "b" / "extract";
    fs::create_directories(extraction);
    PlaylistLegacyImporter::UnzipAndRenameProject("evil", archive.string(), extraction.string());
    EXPECT_FALSE(fs::exists(folder.Path() / "a" / "escaped"));
    EXPECT_FALSE(fs::exists(folder.Path() / "escaped"));
    // Shows that the archive was really unpacked; otherwise the two checks above would also pass
    // if nothing had been written.
    EXPECT_TRUE(fs::exists(extraction / "kept"));
}
