// Edits of presets from the browser: the information view's edits of a preset's file and row,
// copies of presets into a bank and loading a preset into a part. Message thread.

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/PresetNameRules.h"
#include "jucecorvanelib/src/PresetBrowser/PathSafety.h"
#include "jucecorvanelib/src/PresetBrowser/PresetInfoSource.h"
#include "jucecorvanelib/src/PresetBrowser/PresetListClauses.h"

#include <boost/filesystem.hpp>

#include <chrono>
#include <optional>
#include <stdexcept>

namespace fs = boost::filesystem;

namespace Corvane::JuceCorvaneLib
{

namespace
{
uint64_t SecondsNow()
{
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

bool SameFile(const fs::path& a, const fs::path& b)
{
    boost::system::error_code error;
    return fs::equivalent(a, b, error) && !error;
}
} // namespace

bool PresetBrowserController::EditPresetInfo(const PresetInfoRecord& record, const std::string& key,
                                             bool applyCharacteristics)
{
    int32_t keyId = 0;
    try
    {
        keyId = std::stoi(key);
    }
    catch (const std::exception& error)
    {
        CLOG_ERROR("Preset", "Failed to convert '", key, "' to an int. ", error.what());
        return false;
    }
    // The row as the database holds it: its identity, characteristics and file.
    const PresetDataId stored = ReadPresetIdByKey(keyId);
    fs::path oldPath = GetPresetPathByKey(std::to_string(keyId));
    if (!oldPath.empty())
        oldPath = fs::absolute(oldPath);
    PresetData preset;
    if (oldPath.empty() || !ReadPresetFile(oldPath.string(), preset, 0))
    {
        CLOG_ERROR("Preset", "Error Can't read preset File ", oldPath.string());
        return false;
    }
    PresetDataId& id = preset.mId;
    if (mPresetManager != nullptr && mPresetManager->IsSoundDesignMode())
        id.mIsFactory = true;
    const bool playlistPreset = id.mPlaylistPreset != 0;
    boost::system::error_code error;
    const bool isCurrent = !playlistPreset && !mModel.mCurrentPath.empty() && fs::exists(mModel.mCurrentPath, error) &&
                           fs::absolute(mModel.mCurrentPath) == oldPath;

    // Names become file and folder names: only names the name rule takes, and never over another
    // preset's file.
    const bool renamed = !record.name.empty() && record.name != id.mName;
    const bool bankChanged = !record.bank.empty() && record.bank != id.mBank;
    if ((renamed && CheckFileNameValidity(record.name, kMaxPresetNameLength) != 0) ||
        (bankChanged && CheckFileNameValidity(record.bank, kMaxBankNameLength) != 0))
    {
        CLOG_ERROR("Preset", "Refused preset name or bank '", renamed ? record.name : record.bank, "'");
        return false;
    }
    const std::string instrumentFolder = GetInstrumentName(ToInstrumentId(id.mInstrument), true);
    const std::string name = renamed ? record.name : id.mName;
    fs::path target = oldPath.parent_path() / name;
    if (bankChanged && !playlistPreset)
        target = fs::path(mModel.GetDatabaseFolder()) / instrumentFolder / (id.mIsFactory ? "Factory" : "User") / record.bank / name;
    for (const fs::path& other : {oldPath.parent_path() / name, target})
        if (other != oldPath && fs::exists(other, error) && !SameFile(other, oldPath))
        {
            CLOG_ERROR("Preset", "Refused to replace the preset file ", other.string());
            return false;
        }

    if (renamed)
    {
        const fs::path renamedPath = oldPath.parent_path() / record.name;
        if (renamedPath != oldPath)
            fs::rename(oldPath, renamedPath);   // a file-system error leaves to the caller
        oldPath = renamedPath;
        id.mName = record.name;
    }
    if (!record.designer.empty())
        id.mSoundDesigner = record.designer;
    else if (id.mSoundDesigner.empty())
        id.mSoundDesigner = stored.mSoundDesigner;
    // A field marked in the record's mixed bits was left as the placeholder showed it: each
    // preset keeps its own value. Any other is written, an empty one clears it.
    const auto leftAlone = [&](PresetInfoField field) { return ((record.mixed >> field) & 1) != 0; };
    if (record.clearArtist)
        id.mArtist.clear();
    else if (!record.artist.empty() || !leftAlone(kInfoArtist))
        id.mArtist = record.artist;
    // A new type brings its subtype, none included. Of several presets an empty subtype keeps
    // each one's only where its type stays: a subtype belongs to its type.
    if (!record.subtype.empty() || (!record.type.empty() && (!record.IsMultipleSelection() || record.type != id.mType)))
        id.mSubtype = record.subtype;
    if (!record.type.empty())
        id.mType = record.type;
    if (applyCharacteristics)
        id.mCharacteristics = stored.mCharacteristics;
    id.mStoredNumber = SecondsNow();
    if (!record.comment.empty() || !leftAlone(kInfoComment))
        id.mComment = record.comment;
    if (bankChanged)
        id.mBank = record.bank;
    // The favourite mark is the record's for one preset; several presets keep their own.
    id.mIsFavorite = record.IsMultipleSelection() ? stored.mIsFavorite : record.favourite == "1";

    if (target.parent_path() != oldPath.parent_path())
    {
        fs::create_directories(target.parent_path(), error);
        if (error)
            CLOG_ERROR("preset", error.message());
    }
    if (!WritePresetFile(target.string(), preset))
        return false;
    const bool moved = target != oldPath;
    if (moved && fs::exists(target, error) && !SameFile(target, oldPath))
    {
        fs::remove(oldPath, error);
        if (error)
            CLOG_ERROR("preset", error.message());
    }
    if (isCurrent)
        SetCurrentRow(id, target.string(), -1);

    const auto stamp = static_cast<uint64_t>(fs::last_write_time(target));   // errors leave to the caller
    // The row keeps its key (and with it its tags and playlist entries): its path follows the
    // file first, then every column is rewritten from the identity.
    const std::string canonical = GetCanonicalPath(target.string(), true);
    std::optional<ScopedTransaction> transaction;
    if (!mTransactionOpen)
        transaction.emplace(mModel.GetDatabase());
    mModel.GetDatabase().execute("UPDATE Preset_Id SET name = ?, file_path = ? WHERE key_id = ?",
                                 {id.mName, canonical, int64_t(keyId)});
    mModel.AddOrUpdatePreset(id, canonical, stamp);
    if (applyCharacteristics)
        mModel.LinkPresetToCharacteristics(id.mCharacteristics, std::to_string(keyId), mModel.LoadCharacteristicKeys());
    if (transaction)
        transaction->Commit();
    return true;
}

void PresetBrowserController::CopyPresetsToBank(const std::string& bank, const std::vector<std::string>& paths)
{
    if (const std::string refusal = DescribeNameRefusal(bank, "bank", kMaxBankNameLength); !refusal.empty())
    {
        CLOG_ERROR("preset", "Refused bank name ", refusal);
        return;
    }
    const bool factory = !mFilters.BankExists(bank);
    for (const std::string& path : paths)
    {
        PresetData copy;
        ReadPresetFile(path, copy, 0);
        copy.mId.mBank = bank;
        copy.mId.mIsFactory = factory;
        if (CheckFileNameValidity(copy.mId.mName, kNoNameLengthLimit) != 0 || PresetExists(copy.mId, true))
            continue;
        const fs::path target = BuildPresetPath(copy.mId);
        boost::system::error_code error;
        fs::create_directories(target.parent_path(), error);
        if (error)
            CLOG_ERROR("preset", error.message());
        if (WritePresetFile(target.string(), copy))
            AddPresetToDatabase(copy.mId, target.string(), SecondsNow(), true);
    }
    UpdateSmartFilledControllers(true);
    filterPresetList(true, true);
}

int32_t PresetBrowserController::LoadPresetIntoPart(const PresetDataId& id, int32_t part)
{
    PresetDataId single = id;
    single.mInstrument = int32_t(kOwnInstrumentId);
    if (single.mName.empty() || single.mBank.empty() || mPresetManager == nullptr)
        return 0;
    mPresetManager->LoadSingleIntoPart(single, -1, part);
    return 1;
}

} // namespace Corvane::JuceCorvaneLib
