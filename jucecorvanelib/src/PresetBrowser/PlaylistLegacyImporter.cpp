/*
 * Brings playlists from an older project format into the preset folders, then archives and deletes
 * the old projects. ImportLegacyOvix drives it: each project archive is unpacked, its XML parsed
 * into songs, a free playlist name chosen, the copies planned and carried out, and the songs added
 * to the result under that name. A project that fails a step is logged and skipped without
 * stopping the others. The file project_info.xml marks an import still to be done; once the work
 * gets as far as the backup, the marker is due for removal whether or not the backup succeeds.
 */
#include "jucecorvanelib/src/PresetBrowser/PlaylistLegacyImporter.h"

#include "basictools/Log.h"
#include "basictools/Resources.h"
#include "basictools/SortedFolderEntries.h"
#include "basictools/stlutils/StringUtils.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/PresetNameRules.h"
#include "jucecorvanelib/src/PresetBrowser/PathSafety.h"

#include <Poco/Exception.h>
#include <Poco/Path.h>
#include <Poco/Zip/Compress.h>
#include <Poco/Zip/Decompress.h>
#include <boost/filesystem.hpp>

#include <fstream>

namespace Corvane::JuceCorvaneLib::PlaylistLegacyImporter
{

namespace fs = boost::filesystem;

namespace
{
constexpr const char* kPlaylistLegacyImporterCategory = "playlists";
constexpr const char* kExtension = ".vovod";
constexpr const char* kOwnFolder = "Lumo V";

// A relative "/"-separated path that cannot leave its folder.
bool IsSafeRelativePath(const std::string& path)
{
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos || path.find('\0') != std::string::npos)
        return false;
    size_t start = 0;
    // The bound includes path.size() so that a trailing slash is caught: "a/" yields "a", then an
    // empty part at position 2, which fails; "a/b" passes.
    while (start <= path.size())
    {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}
} // namespace

// A folder that is already absent counts as success; otherwise true means the folder was looked
// for again after the removal and not found.
bool ClearPath(const std::string& folder)
{
    boost::system::error_code error;
    if (!fs::exists(folder, error))
    {
        CLOG_NOTICE(kPlaylistLegacyImporterCategory, "The directory doesn't exist : ", folder);
        return true;
    }
    try
    {
        fs::remove_all(folder);
    }
    catch (const fs::filesystem_error& failure)
    {
        CLOG_ERROR(kPlaylistLegacyImporterCategory, failure.what());
        return false;
    }
    catch (...)
    {
        CLOG_ERROR(kPlaylistLegacyImporterCategory, "(Unknown Error)");
        return false;
    }
    if (fs::exists(folder, error))
    {
        CLOG_ERROR(kPlaylistLegacyImporterCategory, "Failed to delete old playlist directory : ", folder);
        return false;
    }
    return true;
}

// Names come back without their extension. An error part way through the listing keeps the names
// found so far, and the importer treats an empty list as a failure.
std::vector<std::string> GetAvailableProjectsOvix(const std::string& projectsFolder)
{
    std::vector<std::string> names;
    boost::system::error_code error;
    if (!fs::exists(projectsFolder, error))
    {
        CLOG_ERROR(kPlaylistLegacyImporterCategory, "Project folder does not exist.");
        return names;
    }
    try
    {
        for (const fs::directory_entry& entry : SortedFolderEntries<fs::directory_iterator>(projectsFolder))
            if (entry.path().extension() == kExtension)
            {
                const std::string file = entry.path().filename().string();
                // The 6 is the length of ".vovod": "Live Set.vovod" has 14 characters and gives
                // "Live Set".
                names.push_back(file.substr(0, file.size() - 6));
            }
    }
    catch (const fs::filesystem_error& failure)
    {
        CLOG_ERROR(kPlaylistLegacyImporterCategory, "Failed to find/create project directory: ", failure.what());
    }
    return names;
}

// Unpacks one project and gives the project folder inside it the archive's own name, because the
// importer then looks for name.vovod below the extraction folder, whatever it was called when it
// was packed.
bool UnzipAndRenameProject(const std::string& name, const std::string& archive, const std::string& extractionFolder)
{
    try
    {
        std::ifstream input(archive, std::ios::binary);
        // The decompressor refuses entries whose names would leave the extraction folder.
        Poco::Zip::Decompress decompress(input, Poco::Path(extractionFolder + "/"), false, false);
        decompress.decompressAllFiles();
    }
    catch (const Poco::Exception& failure)
    {
        CLOG_ERROR(kPlaylistLegacyImporterCategory, "Failed to unzip ", archive, " : ", failure.displayText());
        return false;
    }
    boost::system::error_code error;
    for (const fs::directory_entry& entry : SortedFolderEntries<fs::directory_iterator>(extractionFolder, error))
    {
        // Both extensions are accepted and either one ends up as .vovod: "Old.qvoconcert" unpacked
        // from "Live.vovod" becomes "Live.vovod".
        const fs::path extension = entry.path().extension();
        if (extension != kExtension && extension != ".qvoconcert")
            continue;
        const fs::path target = fs::path(extractionFolder) / (name + kExtension);
        CLOG_NOTICE(kPlaylistLegacyImporterCategory, "Renaming ", entry.path().string(), " to ", target.string());
        boost::system::error_code renameError;
        fs::rename(entry.path(), target, renameError);
        if (renameError)
        {
            CLOG_ERROR(kPlaylistLegacyImporterCategory, "Cannot rename imported project folder from ", entry.path().string(), " to ", target.string());
            return false;
        }
    }
    return true;
}

// Appends to outInfo without clearing it. When a later element throws, the songs already read stay
// there, so the list counts only when this returns true.
bool ParseFromFile(const std::string& concertFile, std::vector<LegacySong>& outInfo)
{
    CLOG_INFO(kPlaylistLegacyImporterCategory, "Opening playlist XML file : ", concertFile);
    boost::system::error_code error;
    if (!fs::exists(concertFile, error))
    {
        CLOG_INFO(kPlaylistLegacyImporterCategory, "File not found : ", concertFile);
        return false;
    }
    try
    {
        xml_tools::DocumentPtr document = std::make_unique<xml_tools::Document>();
        std::string buffer;
        const xml_tools::Node* root = xml_tools::LoadRootNode(concertFile, document, buffer, false);
        if (root == nullptr)
        {
            CLOG_ERROR(kPlaylistLegacyImporterCategory, "Error on opening playlist XML file : ", concertFile);
            return false;
        }
        int32_t songIndex = 0;
        for (const xml_tools::Node* song = root->first_node("playlist"); song != nullptr; song = song->next_sibling("playlist"))
        {
            LegacySong record;
            record.idx = songIndex++;
            record.name = xml_tools::GetAttribute(song, "name");
            if (const auto* notes = song->first_attribute("notes"))
                record.notes = notes->value();
            int32_t presetIndex = 0;
            for (const xml_tools::Node* preset = song->first_node("preset"); preset != nullptr; preset = preset->next_sibling("preset"))
            {
                LegacyPreset item;
                item.idx = presetIndex++;
                item.path = xml_tools::GetAttribute(preset, "path");
                // The id becomes a folder of its own in the destination path, which keeps two
                // presets of the same name in one song apart.
                item.uuid = MakeRandomHexId("%%%%-%%%%-%%%%-%%%%");
                // Without a name attribute the last part of the path serves: "Bank/Pad" gives
                // "Pad", and a path with no slash is used whole.
                if (const auto* name = preset->first_attribute("name"))
                    item.name = name->value();
                else
                    item.name = item.path.substr(item.path.find_last_of('/') == std::string::npos ? 0 : item.path.find_last_of('/') + 1);
                record.presets.push_back(std::move(item));
            }
            outInfo.push_back(std::move(record));
        }
    }
    catch (const std::exception& failure)
    {
        CLOG_ERROR(kPlaylistLegacyImporterCategory, "[XML] Error on parse playlist file ", concertFile, " : ", failure.what());
        return false;
    }
    catch (...)
    {
        CLOG_ERROR(kPlaylistLegacyImporterCategory, "[XML] Error on parse playlist file ", concertFile);
        return false;
    }
    return true;
}

// Plans the copies without writing to the disk: each accepted preset adds a move and has its path
// changed to the destination. A refused or unreadable preset only logs a warning, so one bad entry
// does not lose the rest.
std::vector<PresetToMove> UpdatePathPresetToMove(const std::string& songsRoot, const std::string& playlistName,
                                                 std::vector<LegacySong>& songs, const std::string& presetsRoot)
{
    std::vector<PresetToMove> moves;
    for (LegacySong& song : songs)
        for (LegacyPreset& preset : song.presets)
        {
            if (!IsSinglePathComponent(playlistName) || !IsSafeRelativePath(preset.path))
            {
                CLOG_WARNING(kPlaylistLegacyImporterCategory, "Preset ", ShownName(preset.path), " of song ", ShownName(song.name),
                             " names a path outside its folder: not imported");
                continue;
            }
            // Song and preset names become a folder and a file name below, so they are checked
            // before a path is built from them; an empty refusal means no objection.
            std::string refusal = DescribeNameRefusal(song.name, "song", kNoNameLengthLimit);
            if (refusal.empty())
                refusal = DescribeNameRefusal(preset.name, "preset", kNoNameLengthLimit);
            if (!refusal.empty())
            {
                CLOG_WARNING(kPlaylistLegacyImporterCategory, "Preset ", ShownName(preset.path), " not imported: ", refusal);
                continue;
            }
            const std::string source = songsRoot + "/" + song.name + "/" + preset.path;
            PresetData data;
            if (!ReadPresetFile(source, data, 3))
            {
                CLOG_WARNING(kPlaylistLegacyImporterCategory, "Preset ", source, " could not be read");
                continue;
            }
            // Playlist "Live", song "Intro" and preset "Pad" give presetsRoot, then "/Lumo
            // V/Playlists/Live/Intro/", the preset's uuid and "/Pad".
            const std::string folder = presetsRoot + "/" + kOwnFolder + "/Playlists/" + playlistName + "/" + song.name + "/" + preset.uuid;
            const std::string file = folder + "/" + preset.name;
            moves.push_back({source, folder, file});
            // Changed last, because source was built from the old relative path.
            preset.path = file;
        }
    return moves;
}

// Stops at the first failure and leaves the files already copied in place. An empty list returns
// true, so the importer rules that out beforehand.
bool CopyPlaylists(const std::vector<PresetToMove>& moves)
{
    for (const PresetToMove& move : moves)
    {
        boost::system::error_code error;
        if (!fs::exists(move.destinationFolder, error))
        {
            fs::create_directories(move.destinationFolder, error);
            if (error)
            {
                CLOG_ERROR(kPlaylistLegacyImporterCategory, "Couldn't create directory : ", move.destinationFolder, " (", error.value(), ")");
                return false;
            }
        }
        fs::copy_file(move.source, move.destinationFile, fs::copy_option::overwrite_if_exists, error);
        if (error)
        {
            CLOG_ERROR(kPlaylistLegacyImporterCategory, "Couldn't copy file : ", move.source, " (", error.value(), ")");
            return false;
        }
    }
    // A second pass over the disk: success is reported only when each destination file can be
    // found.
    for (const PresetToMove& move : moves)
    {
        boost::system::error_code error;
        if (!fs::exists(move.destinationFile, error))
        {
            CLOG_ERROR(kPlaylistLegacyImporterCategory, "File doesn't exist : ", move.destinationFile);
            return false;
        }
    }
    return true;
}

// The archive must lie outside the folder, or it would be packed into itself; the importer puts it
// next to the projects folder. An earlier archive file of the same name is replaced.
bool BackupFolder(const std::string& folder, const std::string& archive)
{
    try
    {
        std::ofstream output(archive, std::ios::binary | std::ios::trunc);
        Poco::Zip::Compress compress(output, true);
        compress.addRecursive(Poco::Path(folder + "/"), Poco::Zip::ZipCommon::CL_MAXIMUM, false, Poco::Path("projects/"));
        // Closing the compressor writes the zip's directory, so it comes before closing the
        // stream. Closing the stream flushes it, and only then can fail() tell of a late write
        // error such as a full disk.
        compress.close();
        output.close();
        if (output.fail())
        {
            CLOG_ERROR(kPlaylistLegacyImporterCategory, "Couldn't archive : ", archive);
            return false;
        }
    }
    catch (const Poco::Exception& failure)
    {
        CLOG_ERROR(kPlaylistLegacyImporterCategory, "Couldn't archive : ", folder, " : ", failure.displayText());
        return false;
    }
    // Only a complete archive file counts (a folder of that name is none).
    boost::system::error_code error;
    if (!fs::is_regular_file(archive, error))
    {
        CLOG_ERROR(kPlaylistLegacyImporterCategory, "Couldn't archive : ", folder);
        return false;
    }
    return true;
}

bool ImportLegacyOvix(LegacyPlaylists& playlists)
{
    return ImportLegacyOvix(playlists, Resources::GetInstance()->GetResourcesFolder(), GetPresetsFolderPath());
}

bool ImportLegacyOvix(LegacyPlaylists& playlists, const std::string& resourcesFolder, const std::string& presetsRoot)
{
    const fs::path projects = fs::path(resourcesFolder) / "projects";
    boost::system::error_code error;
    // No marker means there is nothing to import, which is a success and not an error.
    if (!fs::exists(projects / "project_info.xml", error))
        return true;
    const std::vector<std::string> names = GetAvailableProjectsOvix(projects.string());
    if (names.empty())
    {
        CLOG_ERROR(kPlaylistLegacyImporterCategory, "No project detected ");
        return false;
    }
    for (const std::string& name : names)
    {
        // The name is joined into paths that are cleared and written below, so it must be a single
        // path component.
        if (name == "Demo Playlist" || !IsSinglePathComponent(name))
            continue;
        const fs::path archive = projects / (name + kExtension);
        if (!fs::exists(archive, error))
        {
            CLOG_ERROR(kPlaylistLegacyImporterCategory, "Can't load project ", archive.string());
            continue;
        }
        const std::string extraction = projects.string() + "/" + name;
        const std::string songsRoot = extraction + "/" + name + kExtension + "/Playlist";
        // Remains of an interrupted run would mix with the newly unpacked files, so the folder is
        // cleared first.
        ClearPath(extraction);
        if (!UnzipAndRenameProject(name, archive.string(), extraction))
            continue;
        const std::string concert = songsRoot + "/plugin.concert.xml";
        if (!fs::exists(concert, error))
        {
            CLOG_ERROR(kPlaylistLegacyImporterCategory, "Can't find ", concert);
            continue;
        }
        std::vector<LegacySong> songs;
        if (!ParseFromFile(concert, songs))
            continue;
        if (songs.empty())
        {
            CLOG_ERROR(kPlaylistLegacyImporterCategory, "Failed to parse playlist file, outInfo is empty");
            continue;
        }
        std::string playlistName = name;
        int counter = 0;
        // A new name may be taken under an instrument already checked, so passes repeat until one
        // finds no clash. If one instrument has both "Live" and "Live (1)", the counter goes on to
        // 2 and gives "Live (2)"; it is not reset between passes, so a number is not tried twice.
        for (bool changed = true; changed;)
        {
            changed = false;
            for (InstrumentId id = 0; id < kInstrumentCount; ++id)
            {
                const std::string prefix = presetsRoot + "/" + GetInstrumentName(id, true) + "/Playlists/";
                if (!fs::exists(prefix + playlistName, error))
                    continue;
                std::string candidate;
                do
                    candidate = playlistName + " (" + std::to_string(++counter) + ")";
                while (fs::exists(prefix + candidate, error));
                playlistName = candidate;
                changed = true;
            }
        }
        const std::vector<PresetToMove> moves = UpdatePathPresetToMove(songsRoot, playlistName, songs, presetsRoot);
        if (moves.empty())
        {
            CLOG_ERROR(kPlaylistLegacyImporterCategory, "No preset to move from playlists ", name);
            continue;
        }
        if (!CopyPlaylists(moves))
            continue;
        // The presets are in place now, so the unpacked copy goes before the backup zips the
        // projects folder; the project's archive stays for that backup.
        ClearPath(extraction);
        playlists[playlistName] = std::move(songs);
    }
    if (!BackupFolder(projects.string(), (fs::path(resourcesFolder) / "ProjectsBackup.zip").string()))
    {
        // The projects stay where they are (they are the only copy), but the start marker goes:
        // the next start must not import and copy everything again.
        fs::remove(projects / "project_info.xml", error);
        return false;
    }
    // Reached only with a complete backup. Deleting the folder takes the marker with it, so the
    // next start returns at once.
    return ClearPath(projects.string());
}

} // namespace Corvane::JuceCorvaneLib::PlaylistLegacyImporter
