/*
 * Deletes and renames preset banks, keeping preset files, database rows and bank pictures in step.
 * Both operations refuse reserved or unknown names before touching anything, then handle the files
 * first and the rows after, so that the rows go on matching what the folders hold. Deletion
 * carries on past failures and gathers the reasons into one text for the caller, whereas a rename
 * lets a failed folder move escape as an exception.
 */
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/Resources.h"
#include "jucecorvanelib/src/Preset/PresetNameRules.h"
#include "jucecorvanelib/src/PresetBrowser/IImageFileCache.h"
#include "jucecorvanelib/src/PresetBrowser/PathSafety.h"
#include "jucecorvanelib/src/PresetBrowser/PresetListClauses.h"

#include <boost/filesystem.hpp>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace Corvane::JuceCorvaneLib
{

namespace fs = boost::filesystem;

namespace
{
constexpr const char* kFactoryBank = "Factory";
constexpr const char* kPlayerFactoryBank = "Orvisk Factory";

// The bank this product ships, under the product's own name: never deleted.
std::string OwnFactoryBank()
{
    return GetInstrumentName(kOwnInstrumentId, true) + " Factory";
}

// The folder of the bank images, empty when there is no shared folder (an installation
// without the maker's shared data has no images to move or remove).
std::string PacksImagesFolder()
{
    try
    {
        return Resources::GetSharedPacksImagesFolder();
    }
    catch (const std::runtime_error&)
    {
        return {};
    }
}

// One row of PresetsOfBank; the members follow the order of the columns in its SELECT.
struct BankPreset
{
    std::string key;
    std::string path;
    InstrumentId instrument = 0;
    std::string name;
};

int ReadBankPreset(void* out, int count, char** values, char**)
{
    // A row without key or path is skipped. A null instrument reads as 0 and a null name as an
    // empty text, so the preset still takes part.
    if (count == 4 && values[0] != nullptr && values[1] != nullptr)
        static_cast<std::vector<BankPreset>*>(out)->push_back(
            {values[0], values[1], static_cast<InstrumentId>(values[2] ? std::strtoul(values[2], nullptr, 10) : 0), values[3] ? values[3] : ""});
    return 0;
}

int CollectNames(void* out, int count, char** values, char**)
{
    if (count >= 1 && values[0] != nullptr)
        static_cast<std::vector<std::string>*>(out)->emplace_back(values[0]);
    return 0;
}

bool Contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Removes a file or an empty folder inside root; failures are logged and skipped. What stays and
// why; empty when nothing does (removed, or not there). A path that cannot even be looked at (a
// folder above it the user may not search) stays, with the system's reason.
std::string RemovePathIfExists(const fs::path& root, const fs::path& path, bool* outRemoved = nullptr)
{
    // Reset first, so the flag is true only after a real removal. A path that was not there gives
    // an empty text too, but leaves the flag false.
    if (outRemoved != nullptr)
        *outRemoved = false;
    boost::system::error_code error;
    // Not found has to be tested before the error code, since the library sets that code for a
    // missing path as well.
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_not_found)
        return {};
    if (error)
    {
        CLOG_ERROR("preset", "Failed to remove:`", path.string(), "` with error:`", error.message(), "`");
        return "cannot remove " + path.string() + ": " + error.message();
    }
    if (!IsInsideFolder(root, path))
    {
        CLOG_ERROR("preset", "Failed to remove:`", path.string(), "` with error:`outside of ", root.string(), "`");
        return path.string() + " lies outside the preset folder " + root.string() + " and stays";
    }
    // This call removes a file or an empty folder only. A folder that still holds something gives
    // an error, so it stays and is reported.
    fs::remove(path, error);
    if (!error)
    {
        if (outRemoved != nullptr)
            *outRemoved = true;
        return {};
    }
    CLOG_ERROR("preset", "Failed to remove:`", path.string(), "` with error:`", error.message(), "`");
    return "cannot remove " + path.string() + ": " + error.message();
}

std::string JoinNames(const std::vector<std::string>& names)
{
    std::string joined;
    for (const std::string& name : names)
        joined += (joined.empty() ? "" : ", ") + name;
    return joined;
}

// An empty problem adds nothing, so callers can pass the result of RemovePathIfExists straight in.
// "a" followed by "b" becomes "a; b".
void AddProblem(std::string& ioProblems, const std::string& problem)
{
    if (!problem.empty())
        ioProblems += (ioProblems.empty() ? "" : "; ") + problem;
}

// Leaves the caller's number as it was when there is no row or the value is null, so the caller
// has to set a start value.
int ReadCount(void* out, int count, char** values, char**)
{
    if (count >= 1 && values[0] != nullptr)
        *static_cast<int64_t*>(out) = std::strtoll(values[0], nullptr, 10);
    return 0;
}

// Filters by the bank's name alone, so the presets of user and factory packs of that name are
// returned together, whatever their instrument.
std::vector<BankPreset> PresetsOfBank(Database& database, const std::string& bank)
{
    std::vector<BankPreset> presets;
    database.execute("SELECT pi.key_id, pi.file_path, pi.instrument_key, pi.name FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack "
                     "WHERE p.name = ?",
                     {bank}, &ReadBankPreset, &presets);
    return presets;
}
} // namespace

// The file goes first: when it cannot be removed, the function returns the reason and the preset's
// links stay, so the list still shows it. An empty path skips the file step, and outRemoved is
// then not written.
std::string PresetBrowserModel::DeletePreset(const std::string& presetKey, const std::string& filePath, bool ownTransaction,
                                             bool* outRemoved)
{
    if (!filePath.empty())
        if (std::string problem = RemovePathIfExists(mDatabaseFolder, filePath, outRemoved); !problem.empty())
            return problem;
    DeletePresetLinks(presetKey, ownTransaction);
    return {};
}

// False means refused, with nothing changed and outLeft not written. True means the deletion was
// carried out as far as it could be; outLeft then names what stayed, or is empty.
bool PresetBrowserModel::DeletePack(const std::string& bank, std::string* outLeft)
{
    std::string left;
    if (bank == kFactoryBank || bank == OwnFactoryBank() || !IsSinglePathComponent(bank))
        return false;
    std::vector<std::string> banks;
    // The name is about to become part of file and folder names, so only one the database lists
    // goes further.
    mDatabase->execute("SELECT DISTINCT name FROM Packs", &CollectNames, &banks);
    if (!Contains(banks, bank))
        return false;

    const fs::path root(mDatabaseFolder);
    // Set once a preset of the own instrument is found. If it stays empty, the bank folders
    // further down are not touched.
    std::string instrumentFolder;
    // The presets whose file stays keep their rows: the list goes on showing what the folder holds.
    std::vector<std::string> kept;
    try
    {
        for (const BankPreset& preset : PresetsOfBank(*mDatabase, bank))
        {
            // Presets of other instruments keep their files and rows, and through those rows the
            // bank itself stays in the database.
            if (preset.instrument != kOwnInstrumentId)
                continue;
            instrumentFolder = GetInstrumentName(kOwnInstrumentId, true);
            const std::string problem = DeletePreset(preset.key, preset.path, true);
            if (!problem.empty())
                kept.push_back(ShownName(preset.name));
            AddProblem(left, problem);
        }
        AddProblem(left, RemovePathIfExists(root, root / (bank + ".json")));
        const std::string imagesFolder = PacksImagesFolder();
        if (!imagesFolder.empty())
        {
            const fs::path images(imagesFolder);
            // Called while the path still names the old picture, before the file is removed.
            ForgetCachedImageFile((images / (bank + ".png")).string());
            AddProblem(left, RemovePathIfExists(images, images / (bank + ".png")));
        }
        const fs::path shared = root.parent_path() / "Shared" / bank;
        boost::system::error_code error;
        // Unlike the other removals this one takes a folder with all its contents, so the path
        // must be proved to lie inside "Shared" first.
        if (fs::exists(shared, error) && IsInsideFolder(root.parent_path() / "Shared", shared))
        {
            fs::remove_all(shared, error);
            if (error)
            {
                CLOG_ERROR("preset", "Failed to remove:`", shared.string(), "` with error:`", error.message(), "`");
                AddProblem(left, "cannot remove " + shared.string() + ": " + error.message());
            }
        }
    }
    catch (const std::exception& exception)
    {
        CLOG_ERROR("preset", "Failed to delete pack:`", bank, "` with error:`", exception.what(), "`");
        AddProblem(left, UserMessageOf(exception));
    }
    // A try block of its own, so that a failure among the files does not keep the folders and the
    // bank's row from being handled.
    try
    {
        if (!instrumentFolder.empty())
        {
            // Only emptied folders go. One that still holds files, such as those the database does
            // not know, stays and is added to the text.
            AddProblem(left, RemovePathIfExists(root, root / instrumentFolder / "Factory" / bank));
            AddProblem(left, RemovePathIfExists(root, root / instrumentFolder / "User" / bank));
        }
        // The bank's row may go only when no preset refers to it, otherwise those presets would
        // point to a pack that is gone.
        mDatabase->execute("DELETE FROM Packs WHERE name = ? AND key_id NOT IN (SELECT pack FROM Preset_Id)", {bank});
    }
    catch (const std::exception& exception)
    {
        CLOG_ERROR("preset", "Failed to delete pack:`", bank, "` with error:`", exception.what(), "`");
        AddProblem(left, UserMessageOf(exception));
    }
    RemoveUnusedEntries(true);
    // The rows that still name the bank: those of files that stay, presets of other instruments,
    // or rows a failure kept.
    int64_t rows = 0;
    try
    {
        mDatabase->execute("SELECT COUNT(*) FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack WHERE p.name = ?", {bank},
                           &ReadCount, &rows);
    }
    catch (const std::exception& exception)
    {
        CLOG_ERROR("preset", "The rows of the bank ", bank, " are not counted: ", exception.what());
        AddProblem(left, "the database cannot be read: " + UserMessageOf(exception));
    }
    auto presets = [](size_t count) { return std::to_string(count) + (count == 1 ? " preset" : " presets"); };
    if (!kept.empty())
        AddProblem(left, presets(kept.size()) + " of the bank " + (kept.size() == 1 ? "stays" : "stay") + " listed, as " +
                             (kept.size() == 1 ? "its file stays" : "their files stay") + " (" + JoinNames(kept) + ")");
    // Counts the rows beyond those already explained by a file that stayed. With 5 rows and 2 kept
    // presets the text says "3 presets more of the bank stay listed".
    if (const size_t others = rows > 0 ? static_cast<size_t>(rows) : 0; others > kept.size())
        AddProblem(left, presets(others - kept.size()) + (kept.empty() ? "" : " more") + " of the bank " +
                             (others - kept.size() == 1 ? "stays" : "stay") + " listed");
    if (outLeft != nullptr)
        *outLeft = left;
    return true;
}

// Returns false, before any change, for a refused name, an unknown user bank, a new name already
// taken or a clash of files. After that the folders move first, then the preset paths, the bank's
// row and the picture.
bool PresetBrowserModel::RenamePack(const std::string& oldName, const std::string& newName)
{
    if (oldName == kFactoryBank || oldName == kPlayerFactoryBank || !IsSinglePathComponent(oldName) || !IsSinglePathComponent(newName) ||
        newName == kFactoryBank)
        return false;
    std::vector<std::string> userBanks, banks;
    mDatabase->execute("SELECT name FROM Packs WHERE factory = 0", &CollectNames, &userBanks);
    // The new name may be no bank's at all: a factory pack of that name would share it.
    mDatabase->execute("SELECT name FROM Packs", &CollectNames, &banks);
    if (!Contains(userBanks, oldName) || Contains(banks, newName))
        return false;

    const fs::path root(mDatabaseFolder);
    // Without a database folder only the bank's row and its picture are renamed.
    if (!mDatabaseFolder.empty())
    {
        // Read once and used by both loops: the first only looks for clashes, so a refusal comes
        // before any file has moved.
        const auto presets = PresetsOfBank(*mDatabase, oldName);
        // A folder of the new name found in place takes the presets one by one: none of them may
        // meet another file of its name there.
        for (const BankPreset& preset : presets)
        {
            const std::string folder = GetInstrumentName(preset.instrument, true);
            // An instrument whose name cannot serve as a folder has no path here to check or move.
            if (!IsSinglePathComponent(folder))
                continue;
            const fs::path fileName = fs::path(preset.path).filename();
            const fs::path oldFile = root / folder / "User" / oldName / fileName;
            const fs::path newFile = root / folder / "User" / newName / fileName;
            boost::system::error_code error;
            // Two paths that name one and the same file are no clash, hence the test for
            // equivalence.
            if (fs::exists(oldFile, error) && fs::exists(newFile, error) && !fs::equivalent(oldFile, newFile, error))
                return false;
        }
        for (const BankPreset& preset : presets)
        {
            const std::string folder = GetInstrumentName(preset.instrument, true);
            if (!IsSinglePathComponent(folder))
                continue;
            // When the new folder is missing, the first preset of an instrument moves the whole
            // old folder. For the presets after it neither move applies, as their files are
            // already in the new place, and only their rows are updated. When the new folder was
            // there before, each preset's file moves singly.
            const fs::path oldFolder = root / folder / "User" / oldName;
            const fs::path newFolder = root / folder / "User" / newName;
            boost::system::error_code error;
            // A failure of either move reaches the caller.
            if (fs::exists(oldFolder, error) && !fs::exists(newFolder, error))
                fs::rename(oldFolder, newFolder);
            else if (fs::exists(oldFolder / fs::path(preset.path).filename(), error) && fs::is_directory(newFolder, error))
                fs::rename(oldFolder / fs::path(preset.path).filename(), newFolder / fs::path(preset.path).filename());
            const std::string fileName = fs::path(preset.path).filename().string();
            const std::string oldPath = GetCanonicalPath((oldFolder / fileName).string(), false);
            const std::string newPath = GetCanonicalPath((newFolder / fileName).string(), true);
            // Runs for each preset, even when its file travelled with the whole folder, because
            // every row stores a full path.
            mDatabase->execute("UPDATE Preset_Id SET file_path = ? WHERE file_path = ?", {newPath, oldPath});
        }
    }
    // Comes after the moves: when one of them throws, the bank keeps its old name in the database.
    mDatabase->execute("UPDATE Packs SET name=? WHERE name=?", {newName, oldName});

    // The picture follows the bank, whether it holds presets or not.
    const std::string imagesFolder = PacksImagesFolder();
    if (!imagesFolder.empty())
    {
        const fs::path images(imagesFolder);
        boost::system::error_code error;
        if (fs::exists(images / (oldName + ".png"), error))
        {
            ForgetCachedImageFile((images / (oldName + ".png")).string());
            fs::rename(images / (oldName + ".png"), images / (newName + ".png"), error);
            // A picture that cannot be renamed is only logged, since the bank already has its new
            // name by now.
            if (error)
                CLOG_ERROR("preset", "the picture of bank ", oldName, " was not renamed: ", error.message());
        }
    }

    // A folder of the old name that is still there holds files the database does not know:
    // they follow the bank when its new folder is free, and are never deleted.
    const fs::path leftover = root / GetInstrumentName(kOwnInstrumentId, true) / "User" / oldName;
    const fs::path target = root / GetInstrumentName(kOwnInstrumentId, true) / "User" / newName;
    boost::system::error_code error;
    if (!mDatabaseFolder.empty() && fs::is_directory(leftover, error))
    {
        // With the new folder in place, an old folder is removed only if empty; one with files
        // stays as it is. The rename and the removal throw on failure, after the database has been
        // changed.
        if (!fs::exists(target, error))
            fs::rename(leftover, target);
        else if (fs::is_empty(leftover, error))
            fs::remove(leftover);
    }
    return true;
}

} // namespace Corvane::JuceCorvaneLib
