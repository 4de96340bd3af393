// The start-up population: brings the preset database in line with the preset files, then merges
// the featured list, the descriptions, the default tags and the type names. Runs on the
// population task's thread with that thread's own connection.

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include "basictools/BackgroundWork.h"
#include "basictools/Log.h"
#include "basictools/Resources.h"
#include "basictools/SortedFolderEntries.h"
#include "basictools/XMLReader.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/PresetFileUtils.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/ShippedPresets.h"
#include "jucecorvanelib/src/PresetBrowser/PlaylistLegacyImporter.h"
#include "jucecorvanelib/src/PresetBrowser/PresetListClauses.h"
#include "jucecorvanelib/src/PresetBrowser/SqlText.h"
#include "jucecorvanelib/src/UserPresets/TagFile.h"

#include <boost/filesystem.hpp>

#include <chrono>
#include <cmath>
#include <deque>
#include <set>

namespace fs = boost::filesystem;

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr int32_t kPresetBrowserPopulationAllInstruments = 105;
constexpr int kRewritesPerCommit = 31;
const char* const kSkippedFolders[] = {"Lumo V", "FactoryEdit", "tmp", "Shared"};

// Former folder names of instruments of the family that were renamed, with their current ids.
struct RenamedInstrument
{
    const char* formerName;
    InstrumentId currentId;
};
// formerName must match the folder name as it stands in the stored paths, because
// MarkRenamedInstruments puts it into a LIKE pattern. currentId also picks the pack names through
// FactoryPackNames, so a new entry may need a case there too.
const RenamedInstrument kRenamedInstruments[] = {{"Vexa Mono", 22}, {"Norl Poly", 48}, {"Tessel Keys", 66}};

// MarkRenamedInstruments accepts a row as factory content when its pack has one of these names.
// Ids without a case of their own fall to the kind test, and then to the general pair, which is
// also the answer when GetInstrumentInfo returns null.
std::vector<std::string> FactoryPackNames(InstrumentId id)
{
    switch (id)
    {
    case 22: return {"Factory", "Factory 2", "Factory 3"};
    case 77:
    case 78: return {"Factory", "Factory Mono", "Factory Poly"};
    case 48: return {"Factory", "Factory 3", "Factory 4"};
    case 66: return {"Factory", "Factory Classic", "Factory Vector"};
    case 60: return {"Factory", "Factory Multis"};
    default: break;
    }
    const InstrumentInfo* info = GetInstrumentInfo(id);
    if (info != nullptr && info->kind == 9)
        return {"Factory", "Mono", "Stereo", "MonoToStereo"};
    return {"Factory", "Vintage Factory"};
}

// Key lookup: the text of the last one-column row.
int KeepLastSingleColumn(void* out, int count, char** values, char**)
{
    // A null value becomes an empty string, and without any row the output keeps what it held.
    // Callers therefore start with an empty string and read "still empty" as "not found".
    if (count == 1)
        *static_cast<std::string*>(out) = values[0] != nullptr ? values[0] : "";
    return 0;
}

void CommitOrRollback(ScopedTransaction& transaction)
{
    transaction.Commit();   // the guard rolls back what a failed commit left open
}

// Logs the time between its construction and the end of its scope, so an early return or an
// exception is timed as well. The label is kept as a pointer and must outlive the object, which a
// string literal does.
class TimingRecord
{
public:
    explicit TimingRecord(const char* label) : mLabel(label), mStart(std::chrono::steady_clock::now()) {}
    ~TimingRecord()
    {
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - mStart).count();
        CLOG("timing", 2, mLabel, " : ", elapsed, " ms");
    }

private:
    const char* mLabel;
    std::chrono::steady_clock::time_point mStart;
};
} // namespace

// Collects the rows that CompleteUntypedPresets rewrites. The columns must come as key, path and
// hidden flag, in that order. A row with a null in one of them is passed over, and so never
// reaches the rewrite.
int ReadUntypedPresetRow(void* out, int count, char** values, char**)
{
    if (count < 3 || values[0] == nullptr || values[1] == nullptr || values[2] == nullptr)
        return 0;
    UntypedPreset preset;
    preset.key = values[0];
    preset.filePath = values[1];
    preset.hidden = std::string(values[2]) == "1";
    static_cast<std::vector<UntypedPreset>*>(out)->push_back(std::move(preset));
    return 0;
}

namespace
{
// One run of the population. ScanFiles first makes the preset rows agree with the files, then
// MergeCatalogue adds what refers to those rows. mPaths and mLegacyPlaylists carry results from
// one step to a later one, so the order of the calls matters. The object holds references to the
// controller, model and flags, and must not outlive them.
class Population
{
public:
    Population(PresetBrowserController& controller, PresetBrowserModel& model, std::atomic<bool>& stop,
               std::atomic<bool>& changed, bool databaseExisted, InstrumentId instrument)
        : mController(controller), mModel(model), mDatabase(model.GetDatabase()), mStop(stop), mChanged(changed),
          mDatabaseExisted(databaseExisted), mInstrument(instrument)
    {
    }

    // Phases 3 to 12; false when the presets root is unknown.
    bool ScanFiles()
    {
        // Between phases (and at each file) the population gives way to the module's end.
        RemoveInterruptedWork();
        // Comes before the scans because the import copies preset files that the scans have to
        // register. The playlists it finds wait in mLegacyPlaylists until SaveLegacyPlaylists.
        ImportLegacyProjects();
        NextStep();
        RemoveMissingPlaylists();
        NextStep();
        mModel.PlaceShippedPresetRows();
        mController.RemoveMissingPresets();
        // Without a root there are no folders to walk. The false result makes populateDatabase
        // leave out MergeCatalogue as well.
        if (mModel.GetDatabaseFolder().empty())
            return false;
        NextStep();
        AddAllVariationRows();
        // mPaths is filled once, after the missing presets are gone, and is then handed to each
        // folder scan. Filling it earlier would bring in paths whose rows RemoveMissingPresets
        // takes away.
        mModel.FillPathsAndStamps(mPaths, kPresetBrowserPopulationAllInstruments);
        NextStep();
        ScanOwnFolder();
        NextStep();
        // The legacy playlists are written before RebuildPlaylistRows reads the playlist files, so
        // that the rebuild meets them too.
        SaveLegacyPlaylists();
        RebuildPlaylistRows();
        ApplyFavoriteSideCars();
        ScanOtherFolders();
        NextStep();
        MarkRenamedInstruments();
        // Runs after both scans, so rows they left without a type or subtype are completed in the
        // same run.
        CompleteUntypedPresets();
        return true;
    }

    void MergeCatalogue()
    {
        NextStep();
        // ReadFeaturedPresets looks up preset keys by path, so the scans must have made the rows
        // before this.
        ReadCatalogueFile("presets.featured.xml", [this] { ReadFeaturedPresets(); });
        NextStep();
        mController.UpdatePresetVariations();
        NextStep();
        ReadCatalogueFile("descriptions.xml", [this] { ReadDescriptions(); });
        NextStep();
        RefreshDefaultTags();
        mDatabase.execute("UPDATE Types_V2 SET name = 'Lead' WHERE name = 'Synth Lead'");
        mController.OnDatabaseUpdated();
        mPaths.clear();
    }

    // Thrown between steps once the population's mark was taken over: none of its writes lands
    // any more, and the population that took its place does the rest.
    struct MarkTakenOver
    {
    };

private:
    fs::path Root() const { return fs::path(mModel.GetDatabaseFolder()); }

    // Between steps the population gives way to the module's end, and stops once its mark is
    // another's.
    void NextStep()
    {
        // The yield comes first, so a takeover that happens while this thread waits is noticed
        // before the next step begins.
        YieldToModuleEnd();
        // MarkTakenOver does not derive from std::exception. A handler for std::exception, such as
        // the one in ReadCatalogueFile, lets it through, and it ends the whole run in
        // populateDatabase.
        if (mDatabase.IsThreadCommitRefused())
            throw MarkTakenOver();
    }

    // A damaged catalogue file is logged and left out; the rest of the merge (variations, tags,
    // the browser's update) goes on.
    template <class Read>
    void ReadCatalogueFile(const char* inName, Read inRead)
    {
        try
        {
            inRead();
        }
        catch (const std::exception& failure)
        {
            CLOG_ERROR("database", "[PresetBrowserController::populateDatabase] ", inName, " left out: ", failure.what());
        }
    }

    // What writes and imports killed before their end left (temporary files of a preset, a tag
    // or a playlist, an import's work folder) is no one's any more; before the scans, so that the
    // rows a former scan made of such a file go with it.
    void RemoveInterruptedWork() { mModel.RemoveAbandonedWork(); }

    void ImportLegacyProjects()
    {
        // A failed import is logged and the population goes on; whatever mLegacyPlaylists holds by
        // then is still offered to SaveLegacyPlaylists.
        if (!PlaylistLegacyImporter::ImportLegacyOvix(mLegacyPlaylists, Resources::GetInstance()->GetResourcesFolder(),
                                                      mModel.GetDatabaseFolder()))
            CLOG_ERROR("init", "[PresetBrowserController::populateDatabase] Couldn't parse legacy playlists");
    }

    // After the scan, which registered the copied preset files: their playlists are written.
    void SaveLegacyPlaylists()
    {
        if (mLegacyPlaylists.empty() || mController.GetPlaylistController() == nullptr)
            return;
        try
        {
            mController.GetPlaylistController()->SavePlaylists(mLegacyPlaylists);
        }
        catch (const std::exception& failure)
        {
            CLOG_ERROR("playlists", "[PresetBrowserController::populateDatabase] Legacy playlists : ", failure.what());
        }
        // Cleared after a failed save too, so the list is tried once in a run.
        mLegacyPlaylists.clear();
    }

    // A factory preset's like lives in its side file (the preset file stays as shipped): the scan
    // reads it only with a preset file that changed, so the rows of the side files' presets are
    // made what the side files say, which a crash between a side file and its row leaves behind.
    void ApplyFavoriteSideCars()
    {
        const fs::path sideCars = Root() / "FactoryEdit";
        // A side file may belong to a preset in the user's root or in the shipped folder, so its
        // relative path is tried under both.
        std::vector<fs::path> roots{Root()};
        if (const std::string shipped = GetShippedPresetsFolderPath(); !shipped.empty())
            roots.emplace_back(shipped);
        boost::system::error_code error;
        // If the FactoryEdit folder does not exist, the constructor sets the error and the loop
        // body never runs. An error while moving on ends the walk quietly, and the side files not
        // yet reached are left for another run.
        for (fs::recursive_directory_iterator it(sideCars, error), end; !error && it != end; it.increment(error))
        {
            const fs::path& sideCar = it->path();
            boost::system::error_code skipped;
            if (sideCar.extension() != ".info" || !fs::is_regular_file(sideCar, skipped))
                continue;
            // Drops the last extension alone: FactoryEdit/A/b.x.info gives A/b.x, which is then
            // looked for under each root.
            const fs::path relative = sideCar.lexically_relative(sideCars).replace_extension();
            for (const fs::path& root : roots)
            {
                // canonical also fails when the file does not exist, which rules out the root that
                // lacks this preset. The second test maps the preset back to its side file and
                // accepts it only if that is the very file being read.
                const fs::path preset = fs::canonical(root / relative, skipped);
                if (skipped || GetFavoriteSideCarPath(preset.string()) != sideCar.string())
                    continue;
                PresetDataId id;
                ReadFavoriteSideCar(preset.string(), id);
                const int64_t liked = id.mIsFavorite ? 1 : 0;
                // IS NOT also compares NULL, so a row without a favorite value is set as well,
                // while a row that already agrees is not written.
                mDatabase.execute("UPDATE Preset_Id SET favorite = ? WHERE file_path = ? AND favorite IS NOT ?",
                                  {liked, preset.string(), liked});
            }
        }
    }

    // The playlist files are the reference, their rows an index: a crash between a file and its
    // rows, or a database made anew, is mended here, once the scan has registered their copies.
    void RebuildPlaylistRows()
    {
        if (IPlaylistController* playlists = mController.GetPlaylistController())
            playlists->RebuildRowsFromFiles();
    }

    // Playlist rows whose playlist folder is gone, with their songs and presets.
    void RemoveMissingPlaylists()
    {
        struct Row
        {
            int64_t key;
            std::string name;
            InstrumentId instrument;
        };
        // The rows are gathered first and deleted afterwards, so no delete runs while the SELECT
        // is still stepping through the same table.
        std::vector<Row> rows;
        mDatabase.execute("SELECT key_id, name, instrument_key FROM Playlists_V2",
                          +[](void* out, int count, char** values, char**) {
                              if (count == 3 && values[0] && values[1] && values[2])
                                  static_cast<std::vector<Row>*>(out)->push_back(
                                      {std::atoll(values[0]), values[1], InstrumentId(std::strtoul(values[2], nullptr, 10))});
                              return 0;
                          },
                          &rows);
        for (const Row& row : rows)
        {
            boost::system::error_code error;
            const fs::path path = Root() / GetInstrumentName(row.instrument, true) / "Playlists" / row.name;
            if (fs::exists(path, error))
                continue;
            mModel.DeletePlaylistRows(std::to_string(row.key));
        }
    }

    void AddAllVariationRows()
    {
        // One transaction holds the rows of all instruments, which saves a commit for each row.
        ScopedTransaction transaction(mDatabase);
        const auto& variations = GetInstrumentVariationTable();
        for (InstrumentId id = 0; id < kInstrumentCount; ++id)
        {
            const auto entry = variations.find(id);
            // An instrument without an entry in the variation table still gets one row, with index
            // 0. The others get one for each listed variation, numbered from 0.
            if (entry == variations.end())
                mModel.GetOrAddVariation(0, id, true);
            else
                for (size_t index = 0; index < entry->second.second.size(); ++index)
                    mModel.GetOrAddVariation(static_cast<int>(index), id, true);
        }
        CommitOrRollback(transaction);
    }

    // The instrument's folder under the root, then the one the bundle ships (its factory bank),
    // which an installed product keeps apart from the user's writable root.
    void ScanOwnFolder()
    {
        std::vector<fs::path> folders{Root() / PresetBrowserController::kOwnInstrumentFolder};
        const std::string shipped = GetShippedPresetsFolderPath();
        boost::system::error_code error;
        // The shipped folder is added unless it is the root itself, which would scan the same
        // folder twice. If the comparison fails, equivalent returns false and the folder is added.
        if (!shipped.empty() && !fs::equivalent(shipped, Root(), error))
            folders.push_back(fs::path(shipped) / PresetBrowserController::kOwnInstrumentFolder);
        bool scanned = false;
        for (const fs::path& folder : folders)
        {
            if (!fs::is_directory(folder, error))
                continue;
            scanned = true;
            // The update counter and the changed flag move only for a folder whose scan reports a
            // change. The variation pass below runs whenever a folder was there to scan.
            if (mModel.processPresetsFiles(folder.string(), mPaths, "", false))
            {
                mController.IncrementUpdateCounter();
                mChanged.exchange(true);
            }
        }
        // With neither folder present there is nothing new to announce, so the variation pass and
        // the browser's update are left out.
        if (!scanned)
            return;
        mController.UpdatePresetVariations();
        mController.OnDatabaseUpdated();
    }

    void ScanOtherFolders()
    {
        bool anyChanged = false;
        boost::system::error_code missing;
        // A preset folder that is missing (the browser then lists the shipped presets) has no others.
        if (!fs::is_directory(Root(), missing))
            return;
        // By name: the rows of each folder follow those of the one before.
        for (const fs::directory_entry& entry : SortedFolderEntries<fs::directory_iterator>(Root()))
        {
            NextStep();
            // A stop leaves the loop but not the method, so folders already scanned are still
            // announced below.
            if (mStop.load())
                break;
            const std::string name = entry.path().filename().string();
            bool skipped = false;
            for (const char* skip : kSkippedFolders)
                skipped = skipped || name == skip;
            if (skipped)
                continue;
            const fs::path folder = Root() / name;
            boost::system::error_code error;
            if (!fs::is_directory(folder, error))
                continue;
            if (!mModel.processPresetsFiles(folder.string(), mPaths, "", false))
                continue;
            // With a database made anew, each changed folder is announced at once, so the browser
            // can fill up step by step. With an existing one, the counter moves a single time
            // after the loop: three changed folders give three increments in the first case and
            // one in the second.
            if (!mDatabaseExisted)
            {
                mChanged.exchange(true);
                mController.IncrementUpdateCounter();
            }
            anyChanged = true;
        }
        if (anyChanged)
        {
            mChanged.exchange(true);
            if (mDatabaseExisted)
                mController.IncrementUpdateCounter();
        }
    }

    // Builds one UPDATE whose condition has a bracketed group for each former name, joined by OR.
    // A row is marked when its instrument id, its pack name and its old folder path all match the
    // same group.
    void MarkRenamedInstruments()
    {
        std::string condition;
        SqlParams params;
        std::vector<RenamedInstrument> renamed(std::begin(kRenamedInstruments), std::end(kRenamedInstruments));
        // The std::string makes this compare the text and not the pointers, so the groups come out
        // in the same order each time.
        std::sort(renamed.begin(), renamed.end(), [](const auto& a, const auto& b) { return std::string(a.formerName) < b.formerName; });
        for (const RenamedInstrument& entry : renamed)
        {
            if (!condition.empty())
                condition += " OR ";
            // The parameters must be added in the order of the question marks: id, pack names,
            // path pattern. For Norl Poly these are 48, then Factory, Factory 3 and Factory 4,
            // then %preset/Norl Poly/Factory/%.
            condition += "(instrument_key=?";
            params.emplace_back(int64_t(entry.currentId));
            condition += " AND pack IN(SELECT key_id FROM Packs p WHERE p.name IN (";
            const std::vector<std::string> packs = FactoryPackNames(entry.currentId);
            for (size_t i = 0; i < packs.size(); ++i)
            {
                condition += i == 0 ? "?" : ",?";
                params.emplace_back(packs[i]);
            }
            condition += ")) AND file_path LIKE ?) ";
            params.emplace_back(std::string("%preset/") + entry.formerName + "/Factory/%");
        }
        // An empty condition would leave WHERE without an expression, so kRenamedInstruments has
        // to keep at least one entry.
        mDatabase.execute("UPDATE Preset_Id SET instrument_renamed = 1 WHERE " + condition, params);
    }

    // Works in two passes. The first reads the preset files and gathers the names they use, with
    // no transaction open during the file reading. The second registers those names and then
    // rewrites the rows from the ids already in memory.
    void CompleteUntypedPresets()
    {
        std::vector<UntypedPreset> presets;
        mDatabase.execute("SELECT pi.key_id, pi.file_path, pi.hide_in_browser FROM Preset_Id pi  WHERE (pi.type_v2 = 0 OR pi.subtype_v2 = 0)",
                          &ReadUntypedPresetRow, &presets);
        if (presets.empty())
            return;
        std::set<InstrumentId> instruments;
        std::set<std::pair<std::string, bool>> packs;
        std::set<std::string> types, olderTypes, designers, artists;
        std::set<std::pair<std::string, std::string>> subtypes;
        std::map<std::string, std::set<std::string>> characteristics;
        // Runs parallel to presets, so the second pass can tell by index which ids were really
        // filled.
        std::vector<bool> read(presets.size(), false);
        for (size_t i = 0; i < presets.size(); ++i)
        {
            PresetDataId& id = presets[i].id;
            if (!ReadPresetId(FindShippedPresetFile(presets[i].filePath), id, eReadId_CheckFileSystem | eReadId_MigrateCategories))
                continue;
            read[i] = true;
            instruments.insert(ToInstrumentId(id.mInstrument));
            packs.insert({id.mBank, id.mIsFactory});
            types.insert(id.mType);
            olderTypes.insert(id.mTypeText);
            for (const auto& [type, names] : id.mCharacteristics)
                characteristics[type].insert(names.begin(), names.end());
            designers.insert(id.mSoundDesigner);
            artists.insert(id.mArtist);
            subtypes.insert({id.mSubtype, id.mType});
        }
        {
            // The names are committed before the first preset row is rewritten. The block also
            // ends this guard before the next transaction opens.
            ScopedTransaction transaction(mDatabase);
            mModel.AddInstruments(instruments);
            mModel.AddTypes(types);
            mModel.AddOlderTypes(olderTypes);
            mModel.AddSubtypes(subtypes);
            mModel.AddSoundDesigners(designers);
            mModel.AddArtists(artists);
            mModel.AddPacks(packs);
            mModel.AddCharacteristics(characteristics);
            CommitOrRollback(transaction);
        }
        ScopedTransaction transaction(mDatabase);
        int counter = 0;
        for (size_t i = 0; i < presets.size(); ++i)
        {
            // A file that could not be read has nothing to rewrite its row with.
            if (!read[i])
                continue;
            const uint64_t stamp = static_cast<uint64_t>(fs::last_write_time(FindShippedPresetFile(presets[i].filePath)));
            // The hidden flag comes from the row and not from the file, so it is put back into the
            // id before the rewrite.
            presets[i].id.mPlaylistPreset = presets[i].hidden ? 1 : 0;
            mModel.AddOrUpdatePreset(presets[i].id, presets[i].filePath, stamp);
            // Commits in batches, so that a long rewrite does not hold one transaction to its end.
            // With 70 readable presets, commits follow the 31st and the 62nd, and the last 8 go
            // with the final commit. Unreadable ones do not count.
            if (++counter == kRewritesPerCommit)
            {
                counter = 0;
                mDatabase.CommitAndBegin();
            }
        }
        CommitOrRollback(transaction);
    }

    void ReadFeaturedPresets()
    {
        const std::string file = FindShippedPresetFile((Root() / GetInstrumentName(mInstrument, true) / "presets.featured.xml").string());
        XMLReader reader(file);
        if (!reader.loaded || reader.root == nullptr)
            return;
        // Reached only once the file has loaded, so a missing or unreadable list leaves the former
        // rows in place.
        mDatabase.execute("DELETE FROM Featured WHERE instrument_key = ?", {int64_t(mInstrument)});
        std::deque<std::pair<std::string, bool>> entries;
        for (auto* item = reader.root->first_node(); item != nullptr; item = item->next_sibling())
        {
            if (std::string_view(item->name(), item->name_size()) != "item")
                continue;
            const std::string path = FindShippedPresetFile(mModel.GetDatabaseFolder() + xml_tools::GetAttribute(item, "path"));
            // An item without the attribute counts as one that must exist, and is logged below if
            // it has no row.
            bool ignoreMissing = false;
            if (auto* attribute = item->first_attribute("ignore-not-existing", 0, true))
                ignoreMissing = xml_tools::ParseBool(std::string_view(attribute->value(), attribute->value_size()), "item",
                                                     "ignore-not-existing");
            // Adding at the front turns the file's order round. Items A, B, C are stored as C, B,
            // A, so C gets index 1 and A gets 3.
            entries.emplace_front(path, ignoreMissing);
        }
        ScopedTransaction transaction(mDatabase);
        int64_t index = 1;
        for (const auto& [path, ignoreMissing] : entries)
        {
            std::string key;
            mDatabase.execute("SELECT key_id FROM Preset_Id WHERE file_path = ?", {GetPresetRowPath(path)}, &KeepLastSingleColumn, &key);
            if (!key.empty())
                mDatabase.execute("INSERT INTO Featured (instrument_key, preset_key, featured_idx) VALUES (?, ?, ?);",
                                  {int64_t(mInstrument), int64_t(std::atoll(key.c_str())), index});
            else if (!ignoreMissing)
                CLOG_ERROR("database", "Preset ", path, " from presets.featured.xml not found in db.");
            // Counts items without a row as well. If B of three is not found, the rows carry 1 and
            // 3, and the order of the rest holds.
            ++index;
        }
        CommitOrRollback(transaction);
    }

    void ReadDescriptions()
    {
        // canonical throws if the resources folder does not exist; ReadCatalogueFile catches that
        // and the merge goes on.
        const fs::path file = fs::canonical(Resources::GetInstance()->GetResourcesFolder()) / "descriptions.xml";
        if (!fs::exists(file))
            return;
        XMLReader reader(file.string());
        if (!reader.loaded || reader.root == nullptr)
            return;
        ScopedTransaction transaction(mDatabase);
        std::string tuples;
        SqlParams values;
        // Pairs already queued in this run. Their rows are not inserted until after the loop, so
        // the SELECT cannot find them, and a repeated item would otherwise be queued twice.
        std::set<std::pair<std::string, std::string>> added;
        for (auto* item = reader.root->first_node(); item != nullptr; item = item->next_sibling())
        {
            if (std::string_view(item->name(), item->name_size()) != "item")
                continue;
            const std::string table = xml_tools::GetAttribute(item, "table_display_name");
            const std::string name = xml_tools::GetAttribute(item, "name");
            const std::string description = xml_tools::GetAttribute(item, "description");
            std::string key;
            mDatabase.execute("SELECT key_id FROM Descriptions WHERE table_display_name=? AND name=?", {table, name},
                              &KeepLastSingleColumn, &key);
            if (!key.empty())
            {
                mDatabase.execute("UPDATE Descriptions SET description =? WHERE table_display_name = ? AND name = ?",
                                  {description, table, name});
                continue;
            }
            // A new pair is taken from its first item.
            if (!added.insert({table, name}).second)
                continue;
            if (!tuples.empty())
                tuples += ", ";
            tuples += "(?, ?, ?) ";
            // Each tuple takes exactly three values, in the order of the columns named in the
            // INSERT. Two new items give six values.
            values.insert(values.end(), {table, name, description});
        }
        // If each item already had its row, there are no tuples, and an INSERT without VALUES
        // would be an SQL error.
        if (!tuples.empty())
            mDatabase.execute("INSERT OR IGNORE INTO Descriptions (table_display_name, name, description) VALUES " + tuples,
                              values);
        CommitOrRollback(transaction);
    }

    // The seven tag files and their rows: rows of other names go, each tag's file is read (or
    // its default taken), its rows rebuilt from it and the file written.
    void RefreshDefaultTags()
    {
        const auto& tags = GetDefaultTags();
        SqlParams names;
        for (const JsonData::Tag& tag : tags)
            names.emplace_back(tag.name);
        mDatabase.execute("DELETE FROM Tags_V2 WHERE name NOT IN (" + PlaceholderList(names.size()) + ")", names);
        for (const JsonData::Tag& tag : tags)
        {
            // Each tag has its own handler, so one that fails is logged and the remaining tags are
            // still refreshed.
            try
            {
                TagFile file(tag.name, mController);
                file.Save(true);
            }
            catch (const std::exception& failure)
            {
                CLOG_ERROR("init", "[PresetBrowserController::populateDatabase] Tag ", tag.name, " : ", failure.what());
            }
        }
    }

    PresetBrowserController& mController;
    PresetBrowserModel& mModel;
    Database& mDatabase;
    std::atomic<bool>& mStop;
    std::atomic<bool>& mChanged;
    bool mDatabaseExisted;
    InstrumentId mInstrument;
    // Filled before the first folder scan, shared by all of them, and emptied at the end of
    // MergeCatalogue.
    PresetBrowserModel::PathsAndStamps mPaths;
    LegacyPlaylists mLegacyPlaylists;
};
} // namespace

void PresetBrowserController::populateDatabase()
{
    TimingRecord timing("populateDatabase");
    // A stop asked for before the start skips the work but not the release of the mark below,
    // which has to happen either way.
    if (!mStopRequest.load())
    {
        // Lives in this block, so it is gone before the population mark is released.
        Population population(*this, mModel, mStopRequest, mDatabaseChanged, mDatabaseExisted, mInstrumentId);
        try
        {
            // Without a presets root there is nothing to scan; the population still ends.
            if (population.ScanFiles())
                population.MergeCatalogue();
        }
        catch (const Population::MarkTakenOver&)
        {
            CLOG_WARNING("database", "The preset scan stopped: another instance took its update over");
        }
        catch (const std::exception& exception)
        {
            CLOG_ERROR("database", "Exception caught in PresetBrowserController::populateDatabase: ", exception.what());
        }
        catch (...)
        {
            CLOG_ERROR("database", "Unknown Exception caught in PresetBrowserController::populateDatabase");
        }
    }
    // Taken over meanwhile, it waits for the population that took its place, as a start would.
    if (ReleasePopulationMark())
        mPopulating = false;
}

void PresetBrowserController::RemoveMissingPresets()
{
    mModel.RemoveMissingPresets();
    // Counts up on each call, whether or not a row was removed.
    IncrementUpdateCounter();
}

// Gives preset rows their instrument variation, worked out from a parameter value in the preset
// file. It looks at rows whose variation key is '1', so a row that gets another key is not read
// again, while one that keeps '1' is read on each call.
void PresetBrowserController::UpdatePresetVariations()
{
    Database& database = mModel.GetDatabase();
    for (const auto& [instrument, entry] : GetInstrumentVariationTable())
    {
        std::vector<std::string> paths;
        // The paths are collected before the loop, since the loop updates the very column this
        // query filters on.
        database.execute("SELECT file_path FROM Preset_Id WHERE instrument_key = ? AND instrument_variation_key_id = '1'",
                         {int64_t(instrument)}, &Database::CollectFirstColumn, &paths);
        for (const std::string& path : paths)
        {
            YieldToModuleEnd();
            PresetData preset;
            // A file that cannot be read leaves its row as it is, to be tried again on the next
            // call.
            if (!ReadPresetFile(FindShippedPresetFile(path), preset, eReadPreset_CheckFileSystem | eReadPreset_Upgrade))
                continue;
            // Taken from the file, so it may differ from the instrument the row was selected by.
            // The variation table is therefore searched again with this id.
            const InstrumentId own = ToInstrumentId(preset.mId.mInstrument);
            int index = 0;
            const auto& table = GetInstrumentVariationTable();
            const auto found = table.find(own);
            if (found != table.end())
            {
                const auto value = preset.mValues.find(found->second.first);
                const int count = static_cast<int>(found->second.second.size());
                // Scales the value to an index and cuts off the fraction. With 3 variations, 0.5
                // gives 1.5 and so 1; 1.0 gives 3, which the clamp brings back to 2. Without the
                // value or any listed variation, the index stays 0.
                if (value != preset.mValues.end() && count >= 1)
                    index = std::clamp(static_cast<int>(static_cast<float>(count) * value->second), 0, count - 1);
            }
            const int key = mModel.GetOrAddVariation(index, own, false);
            database.execute("UPDATE Preset_Id SET instrument_variation_key_id =? WHERE file_path = ?",
                             {std::to_string(key), path});
            // This instrument also stores its variation in the mode column, where index 0 gives
            // "0" and any other gives "1".
            if (own == 7)
                database.execute("UPDATE Preset_Id SET mode = ? WHERE file_path = ?",
                                 {std::string(index != 0 ? "1" : "0"), path});
        }
    }
}

} // namespace Corvane::JuceCorvaneLib
