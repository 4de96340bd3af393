// The edited preset: placing loaded presets, converting between single and multi, loading
// parts, saving, temporary files, and bank import and export through the manager.

#include "jucecorvanelib/src/Preset/IPresetManager.h"

#include "jucecorvanelib/src/Preset/PresetBankArchive.h"
#include "jucecorvanelib/src/Preset/PresetConversions.h"
#include "jucecorvanelib/src/Preset/PresetFileUtils.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/PresetLog.h"
#include "jucecorvanelib/src/Preset/PresetNameRules.h"
#include "jucecorvanelib/src/Preset/PresetStrings.h"
#include "jucecorvanelib/src/Preset/ShippedPresets.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace fs = std::filesystem;

namespace Corvane::JuceCorvaneLib
{

// Slot 0 or a single preset replaces the whole edited preset; in the other cases only one slot of
// it is overwritten and the rest stays. The preset comes by value so that the replacing branch can
// move it into place.
void IPresetManager::SetCurrentPreset(PresetData preset, const std::string& path, uint32_t slot)
{
    mCurrentPresetSlot = slot;
    mCurrentPresetPath = path;
    // Done before the preset is moved from, because the path is built out of its id. The versioned
    // instrument name is the folder, so instrument 8 is looked up under "Tessavar V2".
    if (path.empty())
    {
        const std::string root = GetPresetFolder() + "/" + GetInstrumentName(ToInstrumentId(preset.mId.mInstrument), true);
        mCurrentPresetPath = FindShippedPresetFile(GetPresetPath(preset.mId, root, preset.mId.mIsFactory));
        PresetLog("preset", 1, "SetCurrentPreset -> Got an empty path, set path to ", QuotePath(mCurrentPresetPath));
    }
    if (slot == 0 || preset.mId.mMode == eMode_Single)
    {
        // Kept, not freed: the plug-in state reads the next state into these nodes.
        mReplacedValues = std::move(mCurrentPreset.mValues);
        // Has to follow the move above: the assignment would otherwise destroy the old values.
        mCurrentPreset = std::move(preset);
        mModified = false;
        // One sublist per child, so that both lists can be indexed with part - 1.
        if (slot == 0)
            mCurrentPreset.mChildrenSubLists.resize(mCurrentPreset.mChildren.size());
    }
    else
    {
        // Merging one slot needs a child entry to overwrite, so an edited preset without children
        // is brought into the slot layout first.
        if (mCurrentPreset.mChildren.empty())
            ConvertPresetToOrviskSlot(mCurrentPreset, slot, preset.mId.mMode);
        mCurrentPreset.mChildrenSubLists.resize(mCurrentPreset.mChildren.size());
        // Clears the slot before the new child and values go in; run any later, it would act on
        // the data just loaded.
        RemoveSlot(mCurrentPreset, slot);
        // Slots count from 1 and children from 0, so slot 2 is child 1. Slot 0 took the branch
        // above, so the subtraction can't wrap.
        const std::size_t index = slot - 1;
        if (index < preset.mChildren.size() && index < mCurrentPreset.mChildren.size())
            mCurrentPreset.mChildren[index] = preset.mChildren[index];
        if (index < preset.mChildrenSubLists.size() && index < mCurrentPreset.mChildrenSubLists.size())
            mCurrentPreset.mChildrenSubLists[index] = preset.mChildrenSubLists[index];
        if (index < mCurrentPreset.mChildren.size())
        {
            const auto& child = mCurrentPreset.mChildren[index];
            // Slots above 2 also bind to the part 2 fields here, but the check below keeps them
            // from being written: the id has fields for two parts.
            int32_t& instrument = slot == 1 ? mCurrentPreset.mId.mInstrumentPart1 : mCurrentPreset.mId.mInstrumentPart2;
            int32_t& variation = slot == 1 ? mCurrentPreset.mId.mPart1VariationIndex : mCurrentPreset.mId.mPart2VariationIndex;
            if (slot <= 2)
            {
                instrument = child.mInstrument;
                variation = child.mVariationIndex;
            }
            if (child.mInstrument == 0)
                mCurrentPreset.mId.mMode = eMode_Multi;
        }
        // Keys of the loaded preset overwrite, and keys it lacks stay, which is how the values of
        // the other slots survive.
        for (const auto& [name, value] : preset.mValues)
            mCurrentPreset.mValues[name] = value;
        for (const auto& [name, value] : preset.mDataValues)
            mCurrentPreset.mDataValues[name] = value;
    }
    // The wrapper is optional here; without it the versions stay as the preset brought them.
    if (mPresetParamWrapper)
        UpdateInstrumentVersions(*mPresetParamWrapper, mCurrentPreset);
    PostPresetMessage(eMessage_CurrentPresetChanged);
}

// Changes only the id: mode and flags. Children and values stay as they are, and the result is
// true in every case.
bool IPresetManager::ConvertSingleOnSlot1ToMulti()
{
    auto& id = mCurrentPreset.mId;
    PresetLog("preset", 2, "Convert Single On Slot 1 To Multi ", id.ToString());
    SendUsageEventSimple("Multi", "Convert To Multi", true);
    id.mMode = eMode_Multi;
    id.SetFirstMultiFlag(true);
    // The second flag needs a preset player (1 or 60) with both parts filled. With part 1 set to
    // instrument 4 and part 2 to 0 it stays as it was.
    if ((id.mInstrument == 60 || id.mInstrument == 1) && id.mInstrumentPart1 != 0 && id.mInstrumentPart2 != 0 &&
        !id.GetSecondMultiFlag())
        id.SetSecondMultiFlag(true);
    mModified = true;
    PostPresetMessage(eMessage_CurrentPresetChanged);
    return true;
}

bool IPresetManager::TurnMultiToSingle(uint32_t slotToRemove)
{
    PresetLog("preset", 2, "Turn Multi to Single By removing slot ", slotToRemove);
    mCurrentPreset.mId.mMode = eMode_Single;
    // With two children the preset takes the name of the one that remains: removing slot 2 keeps
    // child 0's name, any other value child 1's. With another number of children the name stays.
    if (mCurrentPreset.mChildren.size() == 2)
        mCurrentPreset.mId.mName = mCurrentPreset.mChildren[slotToRemove == 2 ? 0 : 1].mName;
    PostPresetMessage(eMessage_CurrentPresetChanged);
    return true;
}

// Works on one of two targets: the selected child of a multi container with its sublist, or the
// whole preset with its child list. The target's id is copied into every part, then the target
// itself becomes a multi.
void IPresetManager::ConvertCurrentEditedPresetFromSingleToMulti(bool copyToAllParts)
{
    // mCurrentPart counts from 1, so part 2 of two children is child 1. When the part is 0 or
    // beyond the list, the whole preset is the target, which also keeps the index below in range.
    const bool inPart = IsMultiContainer(mCurrentPreset.mId.mInstrument) && mCurrentPart >= 1 &&
                        static_cast<std::size_t>(mCurrentPart) <= mCurrentPreset.mChildren.size();
    // Must come before the reference to the sublist is taken: it makes the index valid, and a
    // later resize could move the element.
    if (inPart)
        mCurrentPreset.mChildrenSubLists.resize(mCurrentPreset.mChildren.size());
    PresetDataId& target = inPart ? mCurrentPreset.mChildren[static_cast<std::size_t>(mCurrentPart - 1)] : mCurrentPreset.mId;
    std::vector<PresetDataId>& list =
        inPart ? mCurrentPreset.mChildrenSubLists[static_cast<std::size_t>(mCurrentPart - 1)] : mCurrentPreset.mChildren;
    PRESET_LOG_ERROR("preset", "ConvertCurrentEditedPresetFromSingleToMulti", "Convert Single To Multi ", target.ToString());
    // Leaves before a transaction is opened, so there is nothing to close on this path.
    if (target.mMode == eMode_Multi)
        return;

    IPresetUndoTransactions* undo = GetUndoSystem();
    // A transaction that is already open belongs to the caller, and this change joins it. Only a
    // transaction opened here is closed at the end.
    const bool openedTransaction = undo != nullptr && !undo->IsTransactionOpen();
    if (openedTransaction)
    {
        // Stands before the first change to the id or the lists; CommitUndoStep closes the step
        // once all of them are made.
        BeginPresetUndoStep(0);
        undo->BeginTransaction("Convert to Multi", false);
    }
    const std::size_t parts = GetMultiPartCount(target.mInstrument);
    // Taken before the mode changes, so the parts keep the target's earlier mode. With two parts
    // the list holds two equal ids, and only the target becomes a multi.
    const PresetDataId copy = target;
    list.assign(parts, copy);
    // For the whole preset, the child list has just changed length and the sublists must follow
    // it.
    mCurrentPreset.mChildrenSubLists.resize(mCurrentPreset.mChildren.size());
    // The lists may have moved: find the target again.
    PresetDataId& converted = inPart ? mCurrentPreset.mChildren[static_cast<std::size_t>(mCurrentPart - 1)] : mCurrentPreset.mId;
    converted.mMode = eMode_Multi;

    if (copyToAllParts)
    {
        CheckPresetParamWrapper();
        mPresetParamWrapper->SetTransferMode4();
        // Part 0 is the source, so four parts give copies to 1, 2 and 3. With no part or one part
        // the loop doesn't run.
        for (std::size_t part = 1; part + 1 <= parts; ++part)
        {
            // The loading state is raised and dropped around each copy; the second argument is
            // true when the edit is in a slot rather than the whole preset.
            SetPresetLoading(true, mCurrentPart != 0);
            CheckPresetParamWrapper();
            mPresetParamWrapper->SetTransferMode4();
            CopyPartParameters(*mPresetParamWrapper, 0, static_cast<int32_t>(part), static_cast<uint32_t>(mCurrentPart), 0);
            SetPresetLoading(false, mCurrentPart != 0);
        }
    }
    SetReservedParam5(mCurrentPart);
    PostPresetMessage(eMessage_CurrentPresetChanged);
    if (openedTransaction)
    {
        CommitUndoStep();
        undo->EndTransaction(false);
    }
}

// Picks its target like the opposite conversion but changes only the mode; the part list and the
// values stay in place.
void IPresetManager::ConvertCurrentEditedPresetFromMultiToSingle()
{
    const bool inPart = IsMultiContainer(mCurrentPreset.mId.mInstrument) && mCurrentPart >= 1 &&
                        static_cast<std::size_t>(mCurrentPart) <= mCurrentPreset.mChildren.size();
    PresetDataId& target = inPart ? mCurrentPreset.mChildren[static_cast<std::size_t>(mCurrentPart - 1)] : mCurrentPreset.mId;
    PRESET_LOG_ERROR("preset", "ConvertCurrentEditedPresetFromMultiToSingle", "Convert Multi To Single ", target.ToString());
    target.mMode = eMode_Single;
    SetReservedParam5(mCurrentPart);
    PostPresetMessage(eMessage_CurrentPresetChanged);
}

// Reads the single, moves its source part to toPart, applies only that part's parameters and then
// notes the single's id in the part list. If the read fails, parameters and list stay untouched,
// and the loading state and an own transaction are still closed.
void IPresetManager::LoadSingleIntoPart(const PresetDataId& single, int32_t fromPart, int32_t toPart)
{
    // A negative part counts as 0; cast directly, -1 would become slot 4294967295.
    const auto slot = static_cast<uint32_t>(std::max(mCurrentPart, 0));
    IPresetUndoTransactions* undo = GetUndoSystem();
    const bool openedTransaction = undo != nullptr && !undo->IsTransactionOpen();
    // Parts count from 0 in the code and from 1 in the history, so toPart 0 reads "Single 1 Load :
    // " and the name.
    if (openedTransaction)
        undo->BeginTransaction("Single " + std::to_string(toPart + 1) + " Load : " + single.mName, false);
    SetPresetLoading(true, slot != 0);
    CheckPresetParamWrapper();
    mPresetParamWrapper->SetTransferMode4();
    if (auto read = ReadPresetFromId(single))
    {
        PresetData& preset = *read;
        // A fromPart of -1 means the first part. Both conversions have to run before the apply
        // loop, whose ids belong to toPart within the slot.
        ConvertPresetChildXToChildY(preset, fromPart == -1 ? 0 : fromPart, toPart);
        ConvertPresetToOrviskSlot(preset, slot, 2);
        // Restricting the ids to one part is what leaves the other parts' sound alone.
        const auto ids = GetPartParamIds(*mPresetParamWrapper, toPart, slot, 0);
        PrepareSlotLoad(*mPresetParamWrapper, ids, preset, slot, 0);
        for (uint32_t id : ids)
            mPresetParamWrapper->ApplyPresetParam(preset, id, 0);
        const bool inPart = IsMultiContainer(mCurrentPreset.mId.mInstrument) && mCurrentPart >= 1 &&
                            static_cast<std::size_t>(mCurrentPart) <= mCurrentPreset.mChildrenSubLists.size();
        auto& list = inPart ? mCurrentPreset.mChildrenSubLists[static_cast<std::size_t>(mCurrentPart - 1)] : mCurrentPreset.mChildren;
        // A part outside the list skips only this note; its parameters have been applied by then.
        if (toPart >= 0 && static_cast<std::size_t>(toPart) < list.size())
            list[static_cast<std::size_t>(toPart)] = single;
    }
    SetPresetLoading(false, slot != 0);
    if (openedTransaction)
        undo->EndTransaction(false);
}

// Starts from an empty record, so the result holds values of this part and nothing else. The id
// stays at its default; CopyPartParameters fills it in.
void BuildPartPresetFromParams(PresetData& out, IPresetParamWrapper& wrapper, int32_t part, uint32_t slot)
{
    out = PresetData();
    for (uint32_t id : GetPartParamIds(wrapper, part, slot, 0))
        wrapper.StorePresetParam(out, id, 0);
}

// Copies through a temporary preset: the source part is stored into it, its entries are converted
// to the target part and slot, and the result is applied. The source is therefore read completely
// before the first parameter changes.
bool CopyPartParameters(IPresetParamWrapper& wrapper, int32_t from, int32_t to, uint32_t slot, int32_t variant)
{
    IPresetManager* manager = wrapper.GetPresetManager();
    PresetData preset;
    BuildPartPresetFromParams(preset, wrapper, from, slot);
    if (manager != nullptr)
    {
        const PresetData& edited = manager->GetCurrentPreset();
        const int32_t part = manager->GetCurrentPart();
        const bool inPart = IsMultiContainer(edited.mId.mInstrument) && part >= 1 &&
                            static_cast<std::size_t>(part) <= edited.mChildren.size();
        // The conversions below get the id of the preset being edited, or of its selected child,
        // in place of the default one. Without a manager the default remains.
        preset.mId = inPart ? edited.mChildren[static_cast<std::size_t>(part - 1)] : edited.mId;
    }
    ConvertPresetChildXToChildY(preset, from, to);
    ConvertPresetToOrviskSlot(preset, slot, 2);
    const auto ids = GetPartParamIds(wrapper, to, slot, variant);
    PrepareSlotLoad(wrapper, ids, preset, slot, variant);
    for (uint32_t id : ids)
        wrapper.ApplyPresetParam(preset, id, variant);
    return true;
}

// Stops at the first problem, so the user sees one message at a time. Empty fields are tested
// before the naming rules, which cover just the bank and the name.
SaveCheckResult CheckPresetBeforeSave(IPresetManager& manager, const PresetDataId& id)
{
    if (id.mName.empty())
        return {false, "Missing information", "Preset's name is mandatory"};
    if (id.mSoundDesigner.empty())
        return {false, "Missing information", "Author's name is mandatory"};
    if (id.mBank.empty())
        return {false, "Missing information", "Bank's name is mandatory"};
    if (id.mType.empty())
        return {false, "Missing information", "Type's name is mandatory"};
    return CheckPresetNamesBeforeSave(manager, id.mBank, id.mName);
}

SaveCheckResult CheckPresetNamesBeforeSave(IPresetManager& manager, const std::string& bank, const std::string& name)
{
    // The comparison ignores case: "Factory" and "FACTORY" are refused too, except in sound design
    // mode.
    if (!manager.IsSoundDesignMode() && ToLowerAscii(bank) == "factory")
        return {false, "Reserved bank name", bank + " is a reserved bank name"};
    // Code 0 means a valid name; any other value selects the message. When both names are bad, the
    // bank is the one reported.
    if (const int code = CheckFileNameValidity(bank, kMaxBankNameLength))
        return {false, "Action canceled", GetNameValidityMessage(code, "bank", kMaxBankNameLength)};
    if (const int code = CheckFileNameValidity(name, kMaxPresetNameLength))
        return {false, "Action canceled", GetNameValidityMessage(code, "preset", kMaxPresetNameLength)};
    return {true, "", ""};
}

// Starts from the edited preset to carry over its id and children, then replaces the parameter
// values with the instrument's present ones. Without a manager it starts from an empty record.
PresetData BuildPresetDataFromParams(IPresetParamWrapper& wrapper, uint32_t slot, int32_t variant)
{
    PresetData copy = wrapper.GetPresetManager() != nullptr ? wrapper.GetPresetManager()->GetCurrentPreset() : PresetData();
    // Without this, a value whose parameter is not stored again below would survive from the
    // earlier state.
    wrapper.ClearPresetParams(copy, slot, variant);
    for (uint32_t id : wrapper.GetParamIds(slot, variant))
        wrapper.StorePresetParam(copy, id, variant);
    return copy;
}

// The path is built from the id alone, so the id is checked before anything is written. outReason
// may be null.
bool SaveToFile(const PresetData& preset, const std::string& root, std::string* outReason)
{
    const auto& id = preset.mId;
    if (id.mName.empty() || id.mBank.empty())
    {
        PRESET_LOG_ERROR("preset", "SaveToFile", "can not save a preset that has no pack nor preset name : ", id.ToString());
        if (outReason != nullptr)
            *outReason = "the preset has no bank or no name";
        return false;
    }
    // Whoever named it, the preset stays inside its bank's folder under the root.
    if (!IsSinglePathComponent(id.mName) || !IsSinglePathComponent(id.mBank))
    {
        PRESET_LOG_ERROR("preset", "SaveToFile", "bank and preset names must be plain file names : ", id.ToString());
        if (outReason != nullptr)
            *outReason = "bank and preset names must be plain file names";
        return false;
    }
    return WritePresetFile(GetPresetPath(id, root, id.mIsFactory), preset, outReason);
}

// Works on a copy, so the caller's preset keeps its id and slot layout. Returns the path once the
// file is written; a file that was written but couldn't be listed still returns its path, and the
// problem is left in mLastSaveOutcome.
std::optional<std::string> IPresetManager::SavePresetFileAndUpdatePresetList(const PresetData& preset, uint32_t slot,
                                                                             bool skipVersionStamp, bool select)
{
    PresetData q = preset;
    // Follows the mode, whatever the caller set, and takes part in choosing the path below.
    q.mId.mIsFactory = IsSoundDesignMode();
    ConvertOrviskSlotToPluginSingle(q, slot, false);
    DeriveVariationIndex(q);
    RefreshPartInstruments(q);
    if (!skipVersionStamp)
    {
        CheckPresetParamWrapper();
        UpdateInstrumentVersions(*mPresetParamWrapper, q);
    }

    std::optional<std::string> saved;
    // Stands when a branch refuses without giving its own reason, such as a playlist preset with
    // an empty path.
    std::string reason = "the preset file could not be written";
    // A playlist preset is written back to the file of the current playlist entry, not to a path
    // derived from its bank and name.
    if (q.mId.mPlaylistPreset != 0)
    {
        const std::string path = mPresetBrowserController ? mPresetBrowserController->GetCurrentPlaylistEntryPath() : "";
        if (q.mId.mName.empty() || q.mId.mBank.empty())
            PRESET_LOG_ERROR("preset", "SaveToFileFromFullPath", "can not save a preset that has no pack nor preset name : ",
                             q.mId.ToString());
        else if (path.empty())
            PRESET_LOG_ERROR("preset", "SaveToFileFromFullPath", "can not save a preset with an empty path");
        else if (WritePresetFile(path, q, &reason))
            saved = path;
    }
    else
    {
        const std::string root = mPresetRootFolder + "/" + GetInstrumentName(ToInstrumentId(q.mId.mInstrument), true);
        if (SaveToFile(q, root, &reason))
            saved = GetPresetPath(q.mId, root, q.mId.mIsFactory);
    }
    // Reset ahead of the failure return, so that the problem of an earlier save isn't read as this
    // one's.
    mLastSaveOutcome = SaveOutcome{};
    if (!saved)
    {
        PRESET_LOG_ERROR("preset", "SavePresetFileAndUpdatePresetList", "could not save to file ", q.mId.ToString());
        mLastSaveOutcome.problem = reason;
        return std::nullopt;
    }
    mLastSaveOutcome.fileWritten = true;
    mLastSaveOutcome.listed = true;
    if (mPresetBrowserController)
    {
        // An empty text means the preset was recorded. Otherwise the file exists but counts as
        // unlisted.
        mLastSaveOutcome.problem = mPresetBrowserController->RecordSavedPreset(q.mId, *saved);
        mLastSaveOutcome.listed = mLastSaveOutcome.problem.empty();
        // During a bank import the refresh is left out for each preset; AddPresetsToDataBase
        // updates the browser once at its end.
        if (!mImporting)
        {
            mPresetBrowserController->RefreshAfterWrite(select);
        }
    }
    // The mark covers one successful save, which is why the import sets it again for every preset.
    mImporting = false;
    return saved;
}

// Takes the values from the running instrument, and the id and children from info. Returns false
// also when the file was written but not listed; with select set, the edited preset has become the
// saved one by then.
bool IPresetManager::SaveCurrentPreset(const PresetData& info, uint32_t slot, bool select)
{
    CheckPresetParamWrapper();
    mPresetParamWrapper->SetTransferMode3();
    PresetData q = BuildPresetDataFromParams(*mPresetParamWrapper, slot, 0);
    // Overrides the id that BuildPresetDataFromParams copied from the edited preset.
    q.mId = info.mId;
    if (mPresetBrowserController)
        mPresetBrowserController->CompletePresetId(q.mId);
    if (!IsSoundDesignMode())
        q.mId.mArtist.clear();
    q.mChildren = info.mChildren;
    q.mChildrenSubLists = info.mChildrenSubLists;
    const auto path = SavePresetFileAndUpdatePresetList(q, slot, false, select);
    if (path && select)
    {
        // Saved under another name, the sound becomes that preset: a step of the history, which
        // its undo names again the preset from before, with its modified mark.
        const auto& current = mCurrentPreset.mId;
        // Must be worked out before SetCurrentPreset, because current refers to the id that call
        // overwrites. Saving with just another type is no rename, since only name, bank and
        // instrument count.
        const bool renamed =
            !(q.mId.mName == current.mName && q.mId.mBank == current.mBank && q.mId.mInstrument == current.mInstrument);
        const std::string label =
            (slot != 0 ? "Preset Save (Part " + std::to_string(slot) + ") : " : std::string("Preset Save : ")) + q.mId.mName;
        if (renamed)
            BeginPresetUndoStep(0);
        SetCurrentPreset(q, *path, slot);
        OnCurrentPresetSaved(slot);
        if (renamed)
            EndPresetUndoStep(label);
    }
    return path.has_value() && mLastSaveOutcome.listed;
}

// The loader runs first, and the edited preset is replaced only if it succeeds. SetCurrentPreset
// gets a copy, so the browser is still handed the full preset.
bool IPresetManager::LoadPresetData(PresetData& preset, const PresetLoadRequest& request)
{
    CheckPresetParamWrapper();
    if (!mPresetLoader ||
        !mPresetLoader->LoadPreset(preset, request.slot, mPresetParamWrapper.get(), IsControllerRestoring(), request.flag))
        return false;
    SetCurrentPreset(preset, request.path, request.slot);
    if (mPresetBrowserController)
        mPresetBrowserController->OnPresetLoaded(preset);
    return true;
}

// Reads the live parameters, so changes that were not saved are included.
PresetData IPresetManager::GetCurrentPresetDataForSlot(uint32_t slot)
{
    CheckPresetParamWrapper();
    mPresetParamWrapper->SetTransferMode3();
    return BuildPresetDataFromParams(*mPresetParamWrapper, slot, 0);
}

bool IPresetManager::WriteCurrentPresetToTemp(std::string& outPath)
{
    CheckPresetParamWrapper();
    const PresetData preset = BuildPresetDataFromParams(*mPresetParamWrapper, 0, 0);
    // The path is set before writing, so it is filled in even when the write fails.
    outPath = GetPresetFolder() + "/tmp/" + preset.mId.mName;
    return WritePresetFile(outPath, preset);
}

bool IPresetManager::WritePartToTemp(std::string& outPath, uint32_t part)
{
    CheckPresetParamWrapper();
    PresetData preset = BuildPresetDataFromParams(*mPresetParamWrapper, 0, 0);
    ConvertOrviskSlotToPluginSingle(preset, part, false);
    outPath = GetPresetFolder() + "/tmp/" + preset.mId.mName;
    return WritePresetFile(outPath, preset);
}

bool IPresetManager::WritePartOfFileToTemp(std::string& outPath, uint32_t part, const std::string& sourcePath, bool keepNames)
{
    PresetData preset;
    // An unreadable source returns before outPath is touched.
    if (!ReadPresetFile(sourcePath, preset, 3))
        return false;
    ConvertOrviskSlotToPluginSingle(preset, part, keepNames);
    return WritePresetToTemp(outPath, preset);
}

bool IPresetManager::WritePresetToTemp(std::string& outPath, const PresetData& preset)
{
    // The bank folder keeps presets of the same name from different banks apart.
    outPath = GetPresetFolder() + "/tmp/" + preset.mId.mBank + "/" + preset.mId.mName;
    return WritePresetFile(outPath, preset);
}

bool IPresetManager::Import(const std::string& archivePath, std::vector<PresetData>& presets,
                            std::vector<PresetDataId>& failedIds, std::string* outRefusal)
{
    // Qualified, because inside the class the plain name finds the member function and not the
    // free one.
    const bool result = JuceCorvaneLib::Import(
        archivePath, presets, failedIds,
        [this](PresetData& preset, std::vector<FileToImport>& files) { WriteAdditionalFiles(preset, files, false); },
        mBankArchiveFolders, outRefusal);
    // Tells AddPresetsToDataBase whether the bank image in the temporary place came with this
    // import.
    mPendingBankImage = result;
    return result;
}

// Stores the whole batch under one bank, named after the first preset. The free bank name is
// settled first, then the image is renamed to match, and last each preset is saved.
IPresetManager::AddedPresets IPresetManager::AddPresetsToDataBase(std::vector<PresetData>& presets, bool skipVersionStamp)
{
    AddedPresets added;
    if (presets.empty())
        return added;
    std::string bank = presets.front().mId.mBank;
    if (mPresetBrowserController)
    {
        const bool clash = std::any_of(presets.begin(), presets.end(), [this](const PresetData& preset) {
            return mPresetBrowserController->IsPresetInDatabase(preset.mId, false);
        });
        if (clash)
        {
            const std::string base = StripIndexSuffix(bank);
            // The present name is tested first and kept if no bank uses it. Otherwise a base of
            // "Pads" tries "Pads_1", "Pads_2" and so on until one is free.
            for (int n = 1; mPresetBrowserController->IsBankNameUsed(bank); ++n)
            {
                const std::string suffix = "_" + std::to_string(n);
                // Shortens the base, not the suffix: "_1" leaves room for the maximum length less
                // 2. The inner min keeps the unsigned subtraction from wrapping.
                bank = CutNameToLength(base, kMaxBankNameLength - std::min(kMaxBankNameLength, suffix.size())) + suffix;
            }
        }
    }

    // Only an image that the last import brought belongs to this bank; any other is stale.
    try
    {
        const fs::path folder = mBankArchiveFolders.bankImageFolder();
        const fs::path temporary = folder / mBankImageName;
        std::error_code error;
        if (fs::exists(temporary, error))
        {
            // The bank name becomes a file name here, so it must be a single path component; if it
            // isn't, the image is deleted.
            if (mPendingBankImage && IsSinglePathComponent(bank))
            {
                fs::rename(temporary, folder / (bank + ".png"), error);
                if (error)
                    PRESET_LOG_ERROR("preset", "AddPresetsToDataBase", "could not rename bank png file to ", bank, ".png ",
                                     error.message());
            }
            else
            {
                fs::remove(temporary, error);
            }
        }
    }
    catch (const std::exception& e)
    {
        PRESET_LOG_ERROR("preset", "AddPresetsToDataBase", "could not rename bank png file to ", bank, ".png ", e.what());
    }
    // Cleared whatever happened to the image, so one import's mark can't apply to the next batch.
    mPendingBankImage = false;

    for (auto& preset : presets)
    {
        auto& id = preset.mId;
        id.mBank = bank;
        if (mPresetBrowserController && mPresetBrowserController->IsPresetInDatabase(id, true))
        {
            const std::string base = StripIndexSuffix(id.mName);
            // Counts up from 1 like the bank name: "Warm" becomes "Warm_1", or "Warm_2" if that is
            // taken.
            for (int n = 1; mPresetBrowserController->IsPresetNameUsed(id.mName); ++n)
                id.mName = base + "_" + std::to_string(n);
        }
        id.mIsFactory = false;
        mImporting = true;
        const bool written = SavePresetFileAndUpdatePresetList(preset, 0, skipVersionStamp, false).has_value();
        if (!written)
            PRESET_LOG_ERROR("preset", "AddPresetsToDataBase", "Import : could not save to file ", id.ToString());
        // Unlisted presets are part of the written ones. Three presets with one failed write and
        // one unlisted file give written 2, failed 1, unlisted 1.
        ++(written ? added.written : added.failed);
        added.unlisted += written && !mLastSaveOutcome.listed ? 1 : 0;
        if (added.problem.empty() && !mLastSaveOutcome.listed)
            added.problem = mLastSaveOutcome.problem;
    }
    // Needed although a save clears the flag, because a failed save returns before doing so.
    mImporting = false;
    if (mPresetBrowserController)
        mPresetBrowserController->UpdateSmartFilledControllers(true);
    return added;
}

// The list comes by value because one entry may be replaced: the edited preset is exported as it
// sounds now, not as it was last saved. Without a wrapper the records go out as given.
std::pair<bool, std::string> IPresetManager::Export(const std::string& targetPath, std::vector<PresetData> presets) const
{
    if (mPresetParamWrapper)
    {
        mPresetParamWrapper->SetTransferMode3();
        const auto& current = mCurrentPreset.mId;
        // Matches on bank and name, and only the first match is replaced.
        const auto found = std::find_if(presets.begin(), presets.end(), [&current](const PresetData& preset) {
            return preset.mId.mBank == current.mBank && preset.mId.mName == current.mName;
        });
        if (found != presets.end())
            *found = BuildPresetDataFromParams(*mPresetParamWrapper, 0, 0);
    }
    // The callback calls CollectAdditionalFiles through a non-const pointer, while this method is
    // const.
    auto* self = const_cast<IPresetManager*>(this);
    return JuceCorvaneLib::Export(
        targetPath, presets,
        [self](PresetData& preset, std::vector<FileToExport>& files) { self->CollectAdditionalFiles(preset, files, false); },
        mBankArchiveFolders);
}

} // namespace Corvane::JuceCorvaneLib
