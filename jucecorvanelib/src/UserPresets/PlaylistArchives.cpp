// Whole playlists moving between files: export to an archive, import of archives (also of the
// older player's playlists), the helpers both imports share, and pasting copied elements.

#include "jucecorvanelib/src/UserPresets/PlaylistController.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/stlutils/StringUtils.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/PresetBankArchive.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/Preset/PresetFileUtils.h"
#include "jucecorvanelib/src/PresetBrowser/PlaylistLegacyImporter.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/UserPresets/JsonFile.h"
#include "jucecorvanelib/src/UserPresets/PlaylistArchiveFiles.h"
#include "jucecorvanelib/src/UserPresets/PlaylistFile.h"
#include "jucecorvanelib/src/UserPresets/UserPresetPaths.h"

#include <boost/filesystem.hpp>

#include <chrono>
#include <future>

namespace fs = boost::filesystem;

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kPlaylistArchivesCategory = "playlists";
// Used in two ways: as the exclusive upper bound of the instrument ids that MakePlaylistNameUnique
// walks through, and as the key that ProcessPresetsFromImport passes on in place of 60.
constexpr int32_t kPlaylistArchivesAllInstruments = 105;

// The worker's own database connection, closed however the worker ends.
class ThreadConnection
{
public:
    // Must be constructed on the worker thread itself, ahead of its first database access. The
    // object keeps only a reference, so the database has to outlive it.
    explicit ThreadConnection(Database& database) : mDatabase(database) { mDatabase.OpenThreadConnection(); }
    ~ThreadConnection() { mDatabase.CloseThreadConnection(); }
    ThreadConnection(const ThreadConnection&) = delete;
    ThreadConnection& operator=(const ThreadConnection&) = delete;

private:
    Database& mDatabase;
};

// Why an archive's playlist cannot be imported under its names: the first of the playlist's, its
// songs' and their presets' names that the name rule refuses (an import brings names of any
// length). Empty when every name is taken.
std::string ImportedNamesRefusal(const std::string& playlist, const std::vector<JsonData::Song>& songs = {})
{
    // Goes from the outside in and stops at the first refusal: the playlist, then a song, then
    // that song's presets before the next song. ImportLegacy passes no songs and so has only the
    // playlist's name checked.
    std::string refusal = DescribeNameRefusal(playlist, "playlist", kNoNameLengthLimit);
    for (auto song = songs.begin(); refusal.empty() && song != songs.end(); ++song)
    {
        refusal = DescribeNameRefusal(song->name, "song", kNoNameLengthLimit);
        for (auto preset = song->presets.begin(); refusal.empty() && preset != song->presets.end(); ++preset)
            refusal = DescribeNameRefusal(preset->name, "preset", kNoNameLengthLimit);
    }
    return refusal.empty() ? refusal : "the archive is refused: the name " + refusal;
}

// The extracted playlist NAME in FOLDER made into the playlist UNIQUE stored at DESTINATION
// (a stored path): its JSON checked (this instrument's, every entry a copy inside the archive's
// own playlist folder OWN) and, under a new name, renamed with its copies' folders under new
// uuids and its entries pointing there. False with the reason.
bool PreparePlaylistForImport(const fs::path& folder, const std::string& name, const std::string& unique, const std::string& own,
                              const std::string& destination, const std::string& instrument, std::string& refusal)
{
    const fs::path json = folder / (name + kJsonExtension);
    JsonData::Playlist playlist;
    try
    {
        const nlohmann::json document = ReadJsonDocument(json.string());
        // The document is const, and operator[] on a const document must not be given a missing
        // key, so the key is looked for first. The instrument is compared before the full
        // conversion, which lets a playlist of another instrument be refused for that reason even
        // if its remaining fields would not convert.
        if (!document.is_object() || !document.contains(JsonKeys::kInstrument))
        {
            refusal = "the playlist file names no instrument";
            return false;
        }
        // Compared as JSON values, so an instrument that is a number or null is merely unequal and
        // does not throw; dump can print it whatever its kind.
        if (document[JsonKeys::kInstrument] != nlohmann::json(instrument))
        {
            refusal = "the playlist is one of another instrument (" + document[JsonKeys::kInstrument].dump() + ", not \"" +
                      instrument + "\")";
            return false;
        }
        playlist = document.get<JsonData::Playlist>();
    }
    catch (const std::exception& failure)
    {
        CLOG_ERROR(kPlaylistArchivesCategory, "[PreparePlaylistForImport] ", name, ": ", failure.what());
        refusal = "the playlist file cannot be read: " + UserMessageOf(failure);
        return false;
    }
    refusal = ImportedNamesRefusal(name, playlist.songs);
    if (!refusal.empty())
        return false;
    // Every entry must name a copy inside the imported folder: removing it later deletes that file.
    for (const JsonData::Song& song : playlist.songs)
        for (const JsonData::SongPreset& entry : song.presets)
            if (entry.path.compare(0, own.size(), own) != 0)
            {
                refusal = "the entry \"" + entry.name + "\" names a preset outside the playlist (" + entry.path + ")";
                return false;
            }
    // Without a new name the stored paths are already those of the destination, so the file, the
    // uuids and the folders stay as they came.
    if (unique == name)
        return true;

    boost::system::error_code error;
    // Each copy's folder is renamed on disk and its entry follows. With "Set" becoming "Set (1)",
    // the folder Intro/u1 turns into Intro/u2 and the entry's path
    // "/Inst/Playlists/Set/Intro/u1/Pad" into "/Inst/Playlists/Set (1)/Intro/u2/Pad". Two entries
    // of one song that share a uuid are refused at the second, because the first rename has
    // already taken the folder away. Folders renamed before a failure are not put back; the caller
    // clears the whole work folder.
    for (JsonData::Song& song : playlist.songs)
        for (JsonData::SongPreset& entry : song.presets)
        {
            const std::string uuid = MakeRandomHexId(PlaylistFile::kUuidPattern);
            // The names come from the archive and are joined into paths, so each must be a single
            // component. One that is not gets an error code of its own and leaves through the same
            // refusal as a failed rename.
            if (IsSinglePathComponent(song.name) && IsSinglePathComponent(entry.uuid) && IsSinglePathComponent(entry.name))
                fs::rename(folder / song.name / entry.uuid, folder / song.name / uuid, error);
            else
                error = boost::system::errc::make_error_code(boost::system::errc::invalid_argument);
            if (error)
            {
                refusal = "the copy " + entry.uuid + " of the song \"" + song.name + "\" is not in the archive (" +
                          error.message() + ")";
                return false;
            }
            entry.uuid = uuid;
            entry.path = destination + "/" + song.name + "/" + uuid + "/" + entry.name;
        }
    playlist.name = unique;
    // The playlist file has to bear the playlist's name, so it is written under the new one first
    // and the old one is removed only after that succeeded.
    if (!WriteTextFile((folder / (unique + kJsonExtension)).string(), DumpJson(nlohmann::json(playlist))))
    {
        refusal = "the playlist file cannot be written";
        return false;
    }
    fs::remove(json, error);
    return true;
}
} // namespace

bool PlaylistController::Export(const std::string& playlist, const std::string& archivePath, const std::string& topFolder,
                                std::string* outError)
{
    std::string error;
    // Shared by the failure exits. It reads error by reference, so the reason must be set before
    // it is called.
    const auto failed = [&] {
        CLOG_ERROR(kPlaylistArchivesCategory, "[PlaylistFile::Export] Couldn't zip : ", archivePath, " : ", error);
        if (outError != nullptr)
            *outError = "The playlist " + playlist + " could not be exported: " + error;
        return false;
    };
    // The name becomes the first component of each entry in the archive. Import looks for a single
    // folder at the top, so a name with separators in it would not be found again.
    if (!IsSinglePathComponent(topFolder))
    {
        error = topFolder + " is no folder name";
        return failed();
    }
    try
    {
        const std::unique_ptr<PlaylistFile> file = OpenFile(playlist);
        // The playlist's folder is the one its JSON file lies in, so the copies of the presets go
        // into the archive along with it.
        if (!WritePlaylistArchive(fs::path(file->GetPath()).parent_path().string(), topFolder, archivePath, error))
            return failed();
    }
    catch (const std::exception& refused)
    {
        CLOG_ERROR(kPlaylistArchivesCategory, "[PlaylistController::Export] ", playlist, ": ", refused.what());
        error = UserMessageOf(refused);
        return failed();
    }
    return true;
}

bool PlaylistController::Import(const std::string& archivePath, ImportOutcome* outOutcome)
{
    // Declared before the future on purpose of lifetime: the worker writes to it by reference, and
    // the destructor of a future from std::async waits for the worker, so outcome is still there
    // even if the message pump throws.
    ImportOutcome outcome;
    std::future<bool> result =
        std::async(std::launch::async, [this, archivePath, &outcome] { return ImportInNewThread(archivePath, outcome); });
    // The calling thread stays here until the worker is done, waiting a millisecond at a time and
    // running the pump in between so that its messages are still handled. Without a pump it simply
    // waits.
    while (result.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
        if (mMessagePump)
            mMessagePump();
    // An exception that leaves the worker is thrown again here, on the calling thread; the
    // playlists are then not reloaded and outOutcome is not filled.
    const bool imported = result.get();
    if (imported)
        ReloadPlaylists();
    if (outOutcome != nullptr)
        *outOutcome = std::move(outcome);
    return imported;
}

// Runs on the worker thread in stages: unpack into a work folder, find out which kind of playlist
// it is, prepare it there, move it into place, then register the presets and the playlist in the
// database. Up to the move a failure needs only the work folder cleared; after it the playlist is
// visible and has to be taken back through fail.
bool PlaylistController::ImportInNewThread(const std::string& archivePath, ImportOutcome& outcome)
{
    Database& database = mPresetBrowserModel->GetDatabase();
    const ThreadConnection connection(database);
    const std::string data = mPresetBrowserModel->GetDatabaseFolder();
    const fs::path playlists = fs::path(data) / mInstrumentName / kPlaylistsFolder;
    // A work folder of its own: two imports at once must not clear each other's.
    const fs::path work = MakeImportWorkFolderPath(data);
    const std::string stem = fs::path(archivePath).stem().string();
    // Not tied to a scope: each return between the unpacking and the move has to call it, and a
    // new one must do the same.
    const auto clearWork = [&] { PlaylistLegacyImporter::ClearPath(work.string()); };
    fs::create_directories(playlists);

    std::string first;
    try
    {
        std::string error;
        bool writeFailed = false;
        const bool extracted = ExtractPlaylistArchive(archivePath, work.string(), first, error, &writeFailed);
        // A full or read-only disk is told apart from a bad archive, so that the user is not told
        // that a good archive was refused. Other failures are thrown, to share the handler with
        // the exceptions of the zip reader.
        if (!extracted && writeFailed)
        {
            CLOG_ERROR(kPlaylistArchivesCategory, "[PlaylistController::Import] Couldn't unzip : ", archivePath, " to ", work.string(), " : ",
                       error);
            outcome.refusal = "the playlist cannot be written: " + error;
            clearWork();
            return false;
        }
        if (!extracted)
            throw std::runtime_error(error);
    }
    catch (const std::exception& failure)
    {
        CLOG_ERROR(kPlaylistArchivesCategory, "[PlaylistController::Import] Couldn't unzip : ", archivePath, " to ", work.string(), " : ",
                   failure.what());
        outcome.refusal = "the archive is refused: " + UserMessageOf(failure);
        clearWork();
        return false;
    }

    boost::system::error_code error;
    fs::path unzipped;
    std::string name;
    // Three layouts are tried. For Set.kplst, a folder "Set" is a playlist of the present format,
    // and a folder "Set.kplst" is one of the older player. If neither is there, the archive file
    // was renamed, and the first folder inside gives the name: Other.kplst holding "Set" is
    // imported as "Set".
    if (IsSinglePathComponent(stem) && fs::is_directory(work / stem, error))
    {
        unzipped = work / stem;
        name = stem;
    }
    else if (IsSinglePathComponent(stem) && fs::is_directory(work / (stem + kPlaylistArchiveExtension), error))
    {
        const bool imported = ImportLegacy(stem, (work / (stem + kPlaylistArchiveExtension)).string(), outcome);
        clearWork();
        return imported;
    }
    else
    {
        unzipped = work / first;
        if (!fs::is_directory(unzipped, error))
        {
            CLOG_ERROR(kPlaylistArchivesCategory, "[PlaylistController::Import] Couldn't unzip to : ", unzipped);
            outcome.refusal = "the archive holds no playlist folder";
            clearWork();
            return false;
        }
        CLOG_WARNING(kPlaylistArchivesCategory, "[PlaylistController::Import] Playlist filename has been changed from ", first, " to ", stem);
        name = first;
        // A renamed archive can also be an older one, which its folder's extension still shows:
        // "Set.kplst" goes to ImportLegacy as "Set".
        if (fs::path(first).extension() == kPlaylistArchiveExtension)
        {
            const bool imported = ImportLegacy(fs::path(first).stem().string(), unzipped.string(), outcome);
            clearWork();
            return imported;
        }
    }
    const fs::path json = unzipped / (name + kJsonExtension);
    if (!fs::is_regular_file(json, error))
    {
        CLOG_ERROR(kPlaylistArchivesCategory, "[PlaylistController::Import] The playlist doesn't contain any JSON file : ", json);
        outcome.refusal = "the archive holds no playlist file " + name + kJsonExtension;
        clearWork();
        return false;
    }

    // The playlist is made whole in the work folder (its name, its copies' folders, its JSON) and
    // only then moved among the playlists, in one rename: an import killed at any point leaves
    // either the complete playlist or none of it.
    std::string unique = name;
    // From here on name is what the archive calls the playlist and unique what it will be called
    // on disk. They differ only when the name was taken, and PreparePlaylistForImport needs both.
    MakePlaylistNameUnique(unique);
    const fs::path destination = playlists / unique;
    std::string refusal;
    if (!PreparePlaylistForImport(unzipped, name, unique, MakeStoredPresetPath(data, (playlists / name).string()) + "/",
                                  MakeStoredPresetPath(data, destination.string()), mInstrumentName, refusal))
    {
        CLOG_ERROR(kPlaylistArchivesCategory, "[PlaylistController::Import] ", refusal, " : ", json);
        outcome.refusal = refusal;
        clearWork();
        return false;
    }
    // A rename cannot cross file systems; the work folder and the playlists both lie below the
    // data folder.
    fs::rename(unzipped, destination, error);
    if (error || !fs::exists(destination))
    {
        CLOG_ERROR(kPlaylistArchivesCategory, "[PlaylistController::Import] Failed to rename  : ", unzipped.string(), " to ",
                   destination.string(), error ? " : " + error.message() : std::string());
        outcome.refusal = "the playlist cannot be moved into " + destination.string() + (error ? ": " + error.message() : std::string());
        clearWork();
        return false;
    }
    clearWork();
    // Takes back a playlist that is already in place: its folder, and its rows if it has any yet.
    // It does not set the reason, which is why outcome.refusal is filled in ahead of each step
    // below and cleared only at the very end.
    const auto fail = [&] {
        PlaylistLegacyImporter::ClearPath(destination.string());
        const std::string key = mPresetBrowserModel->GetPlaylistKey(unique, InstrumentIdText());
        if (!key.empty())
            mPresetBrowserModel->DeletePlaylistRows(key);
        return false;
    };
    // The copies have their rows first, so that the playlist's rows can point at them.
    outcome.refusal = "the preset database cannot take the playlist's presets";
    if (!ProcessPresetsFromImport())
        return fail();
    // The playlist's rows in one transaction: a start after a kill finds all of them or none.
    ScopedTransaction rows(database);
    const std::unique_ptr<PlaylistFile> file = OpenFile(unique);
    outcome.refusal = "the playlist file cannot be read";
    if (file->IsUnreadable())
        return fail();
    // Only a renamed playlist is saved again, and without its rows, since UpdateDatabase writes
    // those next inside the transaction.
    if (unique != name && !file->Save(false))
    {
        outcome.refusal = "the playlist cannot be written: " + file->GetWriteFailure();
        return fail();
    }
    outcome.refusal = "the preset database cannot take the playlist";
    // The commit is tried only after the rows went in, and the import counts as done only when
    // both succeeded.
    if (!file->UpdateDatabase() || !rows.Commit())
        return fail();
    outcome.refusal.clear();
    outcome.name = unique;
    return true;
}

// Imports an older player's playlist from its unpacked folder: parse the XML, choose a free name,
// copy the presets into the playlists folder, register them, then write the playlist. Failures
// here clear legacyFolder; after a success the caller removes it with the rest of the work folder.
bool PlaylistController::ImportLegacy(const std::string& name, const std::string& legacyFolder, ImportOutcome& outcome)
{
    const std::string songsRoot = legacyFolder + "/Playlist";
    const std::string concert = songsRoot + "/" + kLegacyPlaylistFile;
    std::vector<LegacySong> songs;
    // The result is kept apart from the empty list because the two give different reasons: a file
    // that cannot be read, or one that lists no song.
    const bool parsed = PlaylistLegacyImporter::ParseFromFile(concert, songs);
    if (!parsed || songs.empty())
    {
        if (parsed)
            CLOG_ERROR("init", "[ImportLegacyOvix::ParseFromFile] Failed to parse playlist file, outInfo is empty", concert);
        CLOG_ERROR(kPlaylistArchivesCategory, "[PlaylistController::ImportLegacy] Couldn't parse : ", concert);
        outcome.refusal =
            std::string("the older player's playlist file ") + kLegacyPlaylistFile + (parsed ? " lists no song" : " cannot be read");
        PlaylistLegacyImporter::ClearPath(legacyFolder);
        return false;
    }
    // Songs and presets of names the rule refuses are left out, as those outside their folder.
    outcome.refusal = ImportedNamesRefusal(name);
    if (!outcome.refusal.empty())
    {
        CLOG_ERROR(kPlaylistArchivesCategory, "[PlaylistController::ImportLegacy] ", outcome.refusal, " : ", concert);
        PlaylistLegacyImporter::ClearPath(legacyFolder);
        return false;
    }
    std::string unique = name;
    MakePlaylistNameUnique(unique);
    const std::string data = mPresetBrowserModel->GetDatabaseFolder();
    // Planned first and copied afterwards, so a playlist with nothing to copy is refused before
    // CopyPlaylists runs. It needs the final name, so the name must be made unique before this
    // call.
    const std::vector<PresetToMove> moves = PlaylistLegacyImporter::UpdatePathPresetToMove(songsRoot, unique, songs, data);
    if (moves.empty())
    {
        CLOG_ERROR(kPlaylistArchivesCategory, "[PlaylistController::ImportLegacy] Couldn't UpdatePathPresetToMove : ", concert);
        outcome.refusal = "the older player's playlist names no preset the archive holds";
        PlaylistLegacyImporter::ClearPath(legacyFolder);
        return false;
    }
    if (!PlaylistLegacyImporter::CopyPlaylists(moves))
    {
        CLOG_ERROR(kPlaylistArchivesCategory, "[PlaylistController::ImportLegacy] Couldn't CopyPlaylists : ", concert);
        outcome.refusal = "the playlist's presets cannot be copied into the playlists folder";
        PlaylistLegacyImporter::ClearPath(legacyFolder);
        return false;
    }
    // The copies are registered first, so that the playlist's rows can point at them.
    if (!ProcessPresetsFromImport())
    {
        outcome.refusal = "the preset database cannot take the playlist's presets";
        PlaylistLegacyImporter::ClearPath(legacyFolder);
        return false;
    }
    SavePlaylists({{unique, songs}});
    outcome.name = unique;
    return true;
}

// Makes the name free for all the instruments walked through, not just the current one, by
// appending a running number. If one instrument has "Set" and "Set (1)", the result is "Set (2)".
// The number is added to the name as it stands at that moment: if the first instrument has "Set"
// and a later one "Set (1)", the name goes from "Set" to "Set (1)" and then to "Set (1) (2)".
void PlaylistController::MakePlaylistNameUnique(std::string& name) const
{
    const std::string root = mPresetBrowserModel->GetDatabaseFolder();
    const auto exists = [&](InstrumentId id, const std::string& candidate) {
        boost::system::error_code error;
        return fs::exists(GetPlaylistFolder(root, JuceCorvaneLib::GetInstrumentName(id, true), candidate), error);
    };
    int counter = 0;
    // A new candidate is tested only against the instrument that clashed, and may be taken in one
    // visited earlier. The pass is therefore repeated until it changes nothing.
    for (bool changed = true; changed;)
    {
        changed = false;
        for (InstrumentId id = 0; id < static_cast<InstrumentId>(kPlaylistArchivesAllInstruments); ++id)
        {
            if (!exists(id, name))
                continue;
            std::string candidate;
            do
                candidate = name + " (" + std::to_string(++counter) + ")";
            while (exists(id, candidate));
            name = candidate;
            changed = true;
        }
    }
}

void PlaylistController::SavePlaylists(const std::map<std::string, std::vector<LegacySong>>& playlists)
{
    for (const auto& [name, songs] : playlists)
    {
        // A refused playlist is skipped and the remaining ones are still written.
        if (const std::string refusal = DescribeNameRefusal(name, "playlist", kNoNameLengthLimit); !refusal.empty())
        {
            CLOG_ERROR(kPlaylistArchivesCategory, "[PlaylistController::SavePlaylists] not written: ", refusal);
            continue;
        }
        const std::unique_ptr<PlaylistFile> file = OpenFile(name);
        for (const LegacySong& song : songs)
        {
            if (const std::string refusal = DescribeNameRefusal(song.name, "song", kNoNameLengthLimit); !refusal.empty())
            {
                CLOG_WARNING(kPlaylistArchivesCategory, "[PlaylistController::SavePlaylists] song left out: ", refusal);
                continue;
            }
            // Presets are added one at a time under their song's name, so a song without presets
            // adds nothing to the playlist.
            for (const LegacyPreset& preset : song.presets)
                file->AddPresetFiles(song.name, {{preset.uuid, preset.path}});
        }
        // The copies' rows exist already (the callers register them first).
        if (!file->Save(true))
            CLOG_ERROR(kPlaylistArchivesCategory, "[PlaylistController::SavePlaylists] ", name, " not written: ", file->GetWriteFailure());
    }
}

// Registers the freshly copied preset files by scanning the whole folder of the current
// instrument. The paths and stamps already in the database are fetched first, because the scan
// takes them as its input. Both imports call this before they write the playlist's rows.
bool PlaylistController::ProcessPresetsFromImport()
{
    // An empty key counts as 0, and atoi also gives 0 for text that does not start with a number.
    int32_t key = mInstrumentKey.empty() ? 0 : std::atoi(mInstrumentKey.c_str());
    if (key == 60)
        key = kPlaylistArchivesAllInstruments;
    PresetBrowserModel::PathsAndStamps known;
    mPresetBrowserModel->FillPathsAndStamps(known, key);
    try
    {
        mPresetBrowserModel->processPresetsFiles((fs::path(mPresetBrowserModel->GetDatabaseFolder()) / mInstrumentName).string(),
                                                 known, "", false);
    }
    catch (const fs::filesystem_error& failure)
    {
        CLOG_ERROR(kPlaylistArchivesCategory, "[PlaylistController::Import] Failed to processPresetsFiles : ", failure.what());
        return false;
    }
    return true;
}

// Gives each copied preset a file of its own in the target playlist, registers it, inserts the
// elements and saves. An empty playlist name means the current one. outError is filled only when a
// copy or the save fails; the other refusals return false without a text.
bool PlaylistController::PasteCopiedElements(int32_t index, const std::string& playlist, std::string* outError)
{
    if (mCopiedElements.empty())
        return false;
    std::vector<PlaylistSong> songs;
    std::vector<PlaylistElement> elements;
    std::string target = playlist;
    if (target.empty())
    {
        if (mCurrentPlaylist.empty())
            return false;
        // The current playlist is taken from the elements in memory, while another one is loaded
        // and built from its songs. The insertion below works on this local list, so mElements is
        // not changed here.
        target = mCurrentPlaylist;
        elements = mElements;
    }
    else
    {
        GetSongs(target, songs);
        BuildElements(songs, elements);
    }
    if (!IsSinglePathComponent(target))
        return false;
    // Worked on as a copy, so that the copied elements keep their original paths and can be pasted
    // again.
    std::vector<PlaylistElement> copies = mCopiedElements;
    const std::string folder = GetPlaylistFolder(mPresetBrowserModel->GetDatabaseFolder(), mInstrumentName, target);
    for (PlaylistElement& element : copies)
    {
        PlaylistPresetInfo& preset = element.preset;
        // A placeholder has no preset file to copy; it is inserted as it is.
        if (preset.placeholder)
            continue;
        if (!IsSinglePathComponent(preset.songName) || !IsSinglePathComponent(preset.name))
            return false;
        // A new uuid for each paste keeps the files apart: the same preset pasted twice into the
        // song Intro lies in Intro/u1/Pad and Intro/u2/Pad, and removing one entry does not take
        // the other's file.
        const std::string uuid = MakeRandomHexId(PlaylistFile::kUuidPattern);
        const fs::path destination = fs::path(folder) / preset.songName / uuid / preset.name;
        try
        {
            fs::create_directories(destination.parent_path());
            // With this option the copy fails if the destination exists, instead of overwriting
            // it.
            fs::copy_file(preset.filePath, destination, fs::copy_options::none);
        }
        catch (const fs::filesystem_error& failure)
        {
            CLOG_ERROR(kPlaylistArchivesCategory, "[PlaylistController::PasteCopiedElements] Failed to copy file : ", preset.filePath, " to ",
                       destination.string(), " : ", failure.what());
            if (outError != nullptr)
                *outError = "The preset " + preset.name + " could not be copied into the playlist " + target + ": " +
                            failure.code().message();
            boost::system::error_code ignored;
            fs::remove(destination.parent_path(), ignored);
            return false;
        }
        preset.uuid = uuid;
        preset.filePath = destination.string();
        PresetDataId id;
        ReadPresetId(preset.filePath, id, 0);
        // Marks the record as a playlist's preset before it is added. The row is made ahead of the
        // save below, which writes the playlist's own rows.
        id.mPlaylistPreset = 1;
        mPresetBrowserController->AddPresetToDatabase(id, preset.filePath, 0, true);
    }
    // The copies go behind the element at index, or to the end for -2. With 4 elements, index 1
    // gives position 2, index 3 gives 4, which is the end, and index 4 gives 5 and is refused.
    // Both -1 and 0 give position 1, so nothing is put in front of an existing first element. An
    // empty playlist takes only -2.
    const size_t position = index == -2 ? elements.size() : static_cast<size_t>(std::max(index, 0)) + 1;
    if (position > elements.size())
        return false;
    elements.insert(elements.begin() + static_cast<std::ptrdiff_t>(position), copies.begin(), copies.end());
    const std::unique_ptr<PlaylistFile> file = OpenFile(target);
    file->ApplyElements(elements);
    if (file->Save(true))
        return true;
    if (outError != nullptr)
        *outError = "The playlist " + target + " could not be saved: " + file->GetWriteFailure();
    return false;
}

} // namespace Corvane::JuceCorvaneLib
