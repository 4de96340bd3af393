// Installing a downloaded pack: its folders are merged into the presets, shared and samples
// folders, its presets registered in the database, and the store told what changed.

#include "basictools/CTiming.h"
#include "basictools/Log.h"
#include "basictools/SortedFolderEntries.h"
#include "jucecorvanelib/src/Preset/AudioSample.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/PathSafety.h"
#include "jucecorvanelib/src/SoundStore/SoundStoreController.h"
#include "jucecorvanelib/src/UserPresets/JsonFile.h"

#include <boost/filesystem.hpp>

namespace fs = boost::filesystem;

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The folder scan's instrument key that stands for every instrument.
constexpr int32_t kAllInstruments = 105;
// These names must match the top folders that the download service accepts in an archive; a
// downloaded pack is laid out by them.
constexpr const char* kPresetsFolderName = "Presets";
constexpr const char* kSamplesFolderName = "Samples";
constexpr const char* kSharedFolderName = "Shared";

// Instrument folders renamed in later releases: (old, new). None for this product.
const std::vector<std::pair<std::string, std::string>>& DeprecatedInstrumentFolders()
{
    static const std::vector<std::pair<std::string, std::string>> table;
    return table;
}

// Asks about the entry itself, so a link counts even when its target is missing. A path that
// cannot be examined reads as absent.
bool Exists(const std::string& path)
{
    boost::system::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}
} // namespace

// The gate through which pack names become paths in the temporary directory. The name must be a
// single path component, since it is joined to the directory as it stands. Callers get nothing for
// a refused name and also when there is no temporary directory.
std::optional<std::string> SoundStoreController::PackDownloadFolder(const std::string& packName) const
{
    if (!IsSinglePathComponent(packName) || mTemporaryDirectory.Path().empty())
    {
        CLOG("soundstore", 4, "Refused the pack name \"", packName, "\": it is no plain folder name");
        return std::nullopt;
    }
    return JoinPath(mTemporaryDirectory.Path(), packName);
}

bool SoundStoreController::HasPackDownload(const std::string& packName)
{
    const auto folder = PackDownloadFolder(packName);
    // The record inside the presets folder marks a download as present: for a pack "Alpha" it is
    // Alpha/Presets/Alpha.json. CopyPackFolders removes it with the presets folder after a
    // successful copy, so the answer then turns to false.
    return folder && Exists(JoinPath(JoinPath(*folder, kPresetsFolderName), packName + ".json"));
}

// Without a download the answer is false for both kinds. A record that is unreadable, or whose
// "is_preview" is missing or no boolean, counts as a full pack, so it matches preview == false.
bool SoundStoreController::IsPackDownloadOfKind(const std::string& packName, bool preview)
{
    const auto folder = PackDownloadFolder(packName);
    if (!folder)
        return false;
    const std::string record = JoinPath(JoinPath(*folder, kPresetsFolderName), packName + ".json");
    if (!Exists(record))
        return false;
    bool isPreview = false;
    try
    {
        const nlohmann::json json = ReadJsonDocument(record);
        // The type is checked first because get<bool>() throws on a value that is no boolean.
        if (json.is_object() && json.contains("is_preview") && json["is_preview"].is_boolean())
            isPreview = json["is_preview"].get<bool>();
    }
    catch (const std::exception&)
    {
        CLOG("preset", 4, "[INVALID JSON] The json file is not valid ", record);
    }
    return isPreview == preview;
}

// A pack counts as installed when its record lies in the presets folder and the database holds
// presets of it. The question is not free of side effects: a record without presets is deleted.
// Asking between CopyPackFolders and AddPackPresetsToDB, while the count may still be 0, could
// therefore remove a record just copied.
bool SoundStoreController::IsPackInstalled(const std::string& packName)
{
    if (!IsSinglePathComponent(packName))
        return false;
    // This is the download's own record, which CopyPackFolders brings here along with the presets.
    const std::string marker = JoinPath(GetPresetsFolder(), packName + ".json");
    try
    {
        if (!Exists(marker))
            return false;
        if (GetPresetPackShortInfo(packName).installedPresetCount != 0)
            return true;
        // A marker without any preset of the pack in the database is stale.
        fs::remove(marker);
    }
    catch (const fs::filesystem_error&)
    {
    }
    return false;
}

// Merges the download into the installed folders and deletes the merged parts only when every copy
// succeeded. The pack name must already have passed PackDownloadFolder, whose result is
// dereferenced unchecked. File system errors outside the copy helpers leave as exceptions, which
// InstallPack turns into a failed copy.
bool SoundStoreController::CopyPackFolders(const std::string& packName)
{
    const std::string folder = *PackDownloadFolder(packName);
    const std::string presets = JoinPath(folder, kPresetsFolderName);
    const std::string samples = JoinPath(folder, kSamplesFolderName);
    const std::string shared = JoinPath(folder, kSharedFolderName);
    const std::string presetsTarget = GetPresetsFolder();
    const std::string samplesTarget = mSamplesFolder.empty() ? GetSamplesFolder("") : mSamplesFolder;
    // The shared folder is a sibling of the presets folder: with presets in /data/Presets it is
    // /data/Presets/../Shared.
    const std::string sharedTarget = JoinPath(JoinPath(presetsTarget, ".."), kSharedFolderName);
    // The presets folder is required; samples and shared files are optional and are skipped when
    // absent.
    if (!fs::is_directory(fs::symlink_status(presets)))
    {
        CLOG("soundstore", 4, "Error when installing preset pack: folder \"", fs::path(presets), "\" not found.");
        return false;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(presets))
    {
        if (!fs::is_directory(fs::symlink_status(entry.path())))
            continue;
        for (const auto& [oldName, newName] : DeprecatedInstrumentFolders())
            if (entry.path().filename().string() == oldName)
            {
                CLOG("soundstore", 3, "Deprecated instrument ", oldName, ", move presets into ", newName);
                // The old folder is dropped only after its presets have reached the new one, so a
                // failed copy loses nothing.
                if (CopyFolderContents(entry.path().string(), JoinPath(presets, newName)))
                    fs::remove_all(entry.path());
            }
    }
    const bool hasShared = Exists(shared);
    const bool hasSamples = Exists(samples);
    bool ok = CopyFolderContents(presets, presetsTarget);
    if (hasShared)
    {
        // CopyFolderContents does not create its destination, so the folder has to be there first.
        EnsureTemporaryDirectory(sharedTarget);
        // The copy stands to the left of && so that it runs even when an earlier one failed; ok
        // still remembers the failure.
        ok = CopyFolderContents(shared, sharedTarget) && ok;
    }
    if (hasSamples)
    {
        EnsureTemporaryDirectory(samplesTarget);
        ok = CopyFolderContents(samples, samplesTarget) && ok;
    }
    // The download stays complete after a failure, so HasPackDownload still finds it and the
    // installation can be tried again.
    if (!ok)
        return false;
    RemoveFolder(presets);
    if (hasShared)
        RemoveFolder(shared);
    if (hasSamples)
        RemoveFolder(samples);
    return true;
}

// Installs a pack if its files are there, or starts their download if not. The checks run from
// cheap exits to real work: a refused name fails, an installed pack or a pending download returns
// quietly, and a missing download is requested. In that last case nothing is installed by this
// call; another one is needed once the files have arrived. Exceptions are caught and reported as a
// failed installation.
void SoundStoreController::InstallPack(int32_t productId, const std::string& packName)
{
    CLOG("timing", 2, "[SoundStore] Install pack ", packName, " starting...");
    CTiming timing("[SoundStore] InstallPack");
    auto fail = [&] {
        CLOG("soundstore", 4, "Error when installing downloaded preset pack.");
        ReportStoreEvent("Error Installing", nlohmann::json(packName));
        CLOG("timing", 2, "[SoundStore] Install pack ", packName, "NOK");
    };
    try
    {
        if (!PackDownloadFolder(packName))
        {
            fail();
            return;
        }
        if (IsPackInstalled(packName))
            return;
        if (IsPackDownloadRequested(productId))
            return;
        if (!HasPackDownload(packName))
        {
            DownloadPack(productId, packName, 1);
            return;
        }
        // The state changes only after the early returns, so those leave the display as it was.
        SetPackState(productId, Processing);
        bool copied = false;
        // This inner try makes a thrown file system error and a false result end in the same
        // failure path below.
        try
        {
            copied = CopyPackFolders(packName);
        }
        catch (const std::exception& error)
        {
            CLOG("soundstore", 4, "Error when installing downloaded preset pack:", error.what());
        }
        if (!copied)
        {
            fail();
            return;
        }
        // Product 0 is the default of an empty pack record, so it must not match a page that shows
        // no pack.
        if (productId == mCurrentPack.productId && productId != 0)
        {
            ChangePhase(PhaseInstalled);
            mInstallRequested = false;
        }
        mModel.RemoveMissingPresets();
        // The copy has to come first: it has emptied the download's presets folder, so this scan
        // reads the installed presets and not the temporary ones.
        AddPackPresetsToDB(productId, false);
        // The request flag was already clear at the check above; the call here also sets the
        // progress back to 0 and refreshes the tiles.
        SetPackDownloadRequested(productId, false);
        UpdatePackLists(false);
        ReportStoreEvent("Install Pack", nlohmann::json(packName));
        CLOG("timing", 2, "[SoundStore] Install pack ", packName, "OK");
    }
    catch (const std::exception& error)
    {
        CLOG("soundstore", 4, "Error when installing downloaded preset pack:", error.what());
        ReportStoreEvent("Error Installing", nlohmann::json(packName));
        CLOG("timing", 2, "[SoundStore] Install pack ", packName, "NOK");
    }
    catch (...)
    {
        CLOG("soundstore", 4, "Unknown error when installing downloaded preset pack");
        ReportStoreEvent("Error Installing", nlohmann::json(packName));
        CLOG("timing", 2, "[SoundStore] Install pack ", packName, "NOK");
    }
}

// Registers preset files under the pack's bank name. It scans the download's presets folder if
// that still exists and the installed presets folder otherwise, so it serves both a pack that is
// only downloaded and one just installed. With hidden set, the preset list is not filtered again
// at the end.
void SoundStoreController::AddPackPresetsToDB(int32_t productId, bool hidden)
{
    CTiming timing("[SoundStore] AddPackPresetsToDB " + std::to_string(productId));
    std::string bank;
    GetDatabase().execute("SELECT name FROM Purchasable_Packs WHERE product_id=? AND instrument_id = ?",
                          {int64_t(productId), int64_t(mInstrumentId)}, &Database::KeepSingleColumn, &bank);
    const std::string name = GetPackName(productId).value_or("");
    try
    {
        std::string folder = GetPresetsFolder();
        if (const auto download = PackDownloadFolder(name))
        {
            // weakly_canonical accepts a path that does not exist, so the existence test can
            // follow it.
            const fs::path presets = fs::weakly_canonical(JoinPath(*download, kPresetsFolderName));
            if (fs::exists(presets))
                folder = presets.string();
        }
        CTiming files("[SoundStore] Processing Files " + std::to_string(productId));
        PresetBrowserModel::PathsAndStamps paths;
        // The known paths and stamps are collected once, and the same collection is passed on for
        // each folder.
        mModel.FillPathsAndStamps(paths, kAllInstruments);
        for (const fs::directory_entry& entry : SortedFolderEntries<fs::directory_iterator>(folder))
            if (fs::is_directory(fs::symlink_status(entry.path())))
                mModel.processPresetsFiles(entry.path().string(), paths, bank, hidden);
    }
    catch (const std::exception& error)
    {
        CLOG("soundstore", 4, "Error when adding presets from downloaded pack:", error.what());
    }
    // Standing after the catch, this refreshes the lists even when the scan broke off, so presets
    // registered before the error can show up.
    UpdatePackLists(false);
    if (!hidden)
        filterPresetList(true, true);
}

// Stores the state and passes it on to the pack page and the tiles. The page hears only of a real
// change to the pack it shows, whereas the tiles are told on each call.
void SoundStoreController::SetPackState(int32_t productId, int32_t state)
{
    // operator[] starts an unseen product at 0, which is PackStateNone, so a first call with that
    // value counts as no change. The old value is saved before the reference is overwritten.
    int32_t& stored = mPackStates[productId];
    const int32_t old = stored;
    stored = state;
    if (productId == mCurrentPack.productId && productId != 0 && old != state)
    {
        mCurrentPack.state = state;
        if (mPackPage != nullptr)
        {
            mPackPage->UpdateActionButton(state);
            mPackPage->UpdateSoundCount(mCurrentPackPhase);
        }
    }
    // While the catalogue is updating, no name is looked up and the tiles are left alone; the
    // state is still kept in mPackStates.
    const auto infoName = mUpdating ? std::optional<std::string>() : GetPackName(productId);
    if (infoName)
    {
        mShortInfos[*infoName].state = state;
        for (IPackTiles* tiles : TilesOf(mAllPacks))
            tiles->SetPackTileState(*infoName, state);
    }
}

void SoundStoreController::SetPackDownloadProgress(int32_t productId, float fraction)
{
    // Tiles are addressed by pack name and the page by product id, so a pack without a name at the
    // moment still shows its progress on the page.
    if (const auto name = GetPackName(productId))
        for (PurchasablePacksController* list : {&mLibraryPacks, &mAllPacks})
            for (IPackTiles* tiles : TilesOf(*list))
                tiles->SetPackProgress(*name, fraction);
    if (productId == mCurrentPack.productId && productId != 0 && mPackPage != nullptr)
        mPackPage->ShowDownloadProgress(fraction);
}

void SoundStoreController::SetPackDownloadRequested(int32_t productId, bool requested)
{
    // The flag is set before the tiles refresh, so a tile that asks IsPackDownloadRequested during
    // the refresh gets the new value. Progress goes to 0 both when a request starts and when it
    // ends.
    mDownloadRequested[productId] = requested;
    SetPackDownloadProgress(productId, 0.0f);
    if (const auto name = GetPackName(productId))
        for (PurchasablePacksController* list : {&mLibraryPacks, &mAllPacks})
            for (IPackTiles* tiles : TilesOf(*list))
                tiles->RefreshPackDownloadState(*name);
}

bool SoundStoreController::IsPackDownloadRequested(int32_t productId) const
{
    // find is used because operator[] would insert an entry and is not available in a const
    // method; a product without an entry counts as not requested.
    const auto found = mDownloadRequested.find(productId);
    return found != mDownloadRequested.end() && found->second;
}

std::string SoundStoreController::GetCurrentPackDownloadFolder()
{
    // Gives an empty string when PackDownloadFolder refuses the name.
    return PackDownloadFolder(GetPackName(mCurrentPack.productId).value_or("")).value_or("");
}

} // namespace Corvane::JuceCorvaneLib
