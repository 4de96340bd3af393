#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"

#include "basictools/Log.h"
#include "basictools/Resources.h"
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

struct BankPreset
{
    std::string key;
    std::string path;
    InstrumentId instrument = 0;
    std::string name;
};

int ReadBankPreset(void* out, int count, char** values, char**)
{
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
// why; empty when nothing does.
std::string RemovePathIfExists(const fs::path& root, const fs::path& path)
{
    boost::system::error_code error;
    if (!fs::exists(path, error))
        return {};
    if (!IsInsideFolder(root, path))
    {
        CLOG_ERROR("preset", "Failed to remove:`", path.string(), "` with error:`outside of ", root.string(), "`");
        return path.string() + " lies outside the preset folder " + root.string() + " and stays";
    }
    fs::remove(path, error);
    if (!error)
        return {};
    CLOG_ERROR("preset", "Failed to remove:`", path.string(), "` with error:`", error.message(), "`");
    return "cannot remove " + path.string() + ": " + error.message();
}

void AddProblem(std::string& ioProblems, const std::string& problem)
{
    if (!problem.empty())
        ioProblems += (ioProblems.empty() ? "" : "; ") + problem;
}

int ReadCount(void* out, int count, char** values, char**)
{
    if (count >= 1 && values[0] != nullptr)
        *static_cast<int64_t*>(out) = std::strtoll(values[0], nullptr, 10);
    return 0;
}

std::vector<BankPreset> PresetsOfBank(Database& database, const std::string& bank)
{
    std::vector<BankPreset> presets;
    database.execute("SELECT pi.key_id, pi.file_path, pi.instrument_key, pi.name FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack "
                     "WHERE p.name = ?",
                     {bank}, &ReadBankPreset, &presets);
    return presets;
}
} // namespace

void PresetBrowserModel::DeletePreset(const std::string& presetKey, const std::string& filePath)
{
    if (!filePath.empty())
        RemovePathIfExists(mDatabaseFolder, filePath);
    DeletePresetLinks(presetKey, true);
}

bool PresetBrowserModel::DeletePack(const std::string& bank, std::string* outLeft)
{
    std::string left;
    if (bank == kFactoryBank || bank == OwnFactoryBank() || !IsSinglePathComponent(bank))
        return false;
    std::vector<std::string> banks;
    mDatabase->execute("SELECT DISTINCT name FROM Packs", &CollectNames, &banks);
    if (!Contains(banks, bank))
        return false;

    const fs::path root(mDatabaseFolder);
    std::string instrumentFolder;
    try
    {
        for (const BankPreset& preset : PresetsOfBank(*mDatabase, bank))
        {
            if (preset.instrument != kOwnInstrumentId)
                continue;
            instrumentFolder = GetInstrumentName(kOwnInstrumentId, true);
            if (!preset.path.empty())
                AddProblem(left, RemovePathIfExists(mDatabaseFolder, preset.path));
            DeletePresetLinks(preset.key, true);
        }
        AddProblem(left, RemovePathIfExists(root, root / (bank + ".json")));
        const std::string imagesFolder = PacksImagesFolder();
        if (!imagesFolder.empty())
        {
            const fs::path images(imagesFolder);
            ForgetCachedImageFile((images / (bank + ".png")).string());
            AddProblem(left, RemovePathIfExists(images, images / (bank + ".png")));
        }
        const fs::path shared = root.parent_path() / "Shared" / bank;
        boost::system::error_code error;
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
        AddProblem(left, exception.what());
    }
    try
    {
        if (!instrumentFolder.empty())
        {
            AddProblem(left, RemovePathIfExists(root, root / instrumentFolder / "Factory" / bank));
            AddProblem(left, RemovePathIfExists(root, root / instrumentFolder / "User" / bank));
        }
        mDatabase->execute("DELETE FROM Packs WHERE name = ? AND key_id NOT IN (SELECT pack FROM Preset_Id)", {bank});
    }
    catch (const std::exception& exception)
    {
        CLOG_ERROR("preset", "Failed to delete pack:`", bank, "` with error:`", exception.what(), "`");
        AddProblem(left, exception.what());
    }
    RemoveUnusedEntries(true);
    // The rows that still name the bank: presets of other instruments, or rows a failure kept.
    int64_t rows = 0;
    try
    {
        mDatabase->execute("SELECT COUNT(*) FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack WHERE p.name = ?", {bank},
                           &ReadCount, &rows);
    }
    catch (const std::exception& exception)
    {
        AddProblem(left, std::string("the database cannot be read: ") + exception.what());
    }
    if (rows > 0)
        AddProblem(left, std::to_string(rows) + (rows == 1 ? " preset of the bank stays listed" : " presets of the bank stay listed"));
    if (outLeft != nullptr)
        *outLeft = left;
    return true;
}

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
    if (!mDatabaseFolder.empty())
    {
        const auto presets = PresetsOfBank(*mDatabase, oldName);
        // A folder of the new name found in place takes the presets one by one: none of them may
        // meet another file of its name there.
        for (const BankPreset& preset : presets)
        {
            const std::string folder = GetInstrumentName(preset.instrument, true);
            if (!IsSinglePathComponent(folder))
                continue;
            const fs::path fileName = fs::path(preset.path).filename();
            const fs::path oldFile = root / folder / "User" / oldName / fileName;
            const fs::path newFile = root / folder / "User" / newName / fileName;
            boost::system::error_code error;
            if (fs::exists(oldFile, error) && fs::exists(newFile, error) && !fs::equivalent(oldFile, newFile, error))
                return false;
        }
        for (const BankPreset& preset : presets)
        {
            const std::string folder = GetInstrumentName(preset.instrument, true);
            if (!IsSinglePathComponent(folder))
                continue;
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
            mDatabase->execute("UPDATE Preset_Id SET file_path = ? WHERE file_path = ?", {newPath, oldPath});
        }
    }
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
        if (!fs::exists(target, error))
            fs::rename(leftover, target);
        else if (fs::is_empty(leftover, error))
            fs::remove(leftover);
    }
    return true;
}

} // namespace Corvane::JuceCorvaneLib
