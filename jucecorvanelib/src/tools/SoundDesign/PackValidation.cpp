// The pack validation (worker) and the fix of one finding (message thread).

#include "jucecorvanelib/src/tools/SoundDesign/SoundDesignerModeController.h"
#include "jucecorvanelib/src/tools/SoundDesign/SoundDesignFiles.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/PresetBankArchive.h"
#include "jucecorvanelib/src/Preset/PresetCategories.h"
#include "jucecorvanelib/src/Preset/PresetFileUtils.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/PresetValidation.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

namespace
{
using ListSizes = std::map<int32_t, std::size_t>;

// The counts mark where each kind's list ended before a preset was checked. StampFilePath takes
// the entries beyond them as new, so the checks in between may only append findings, not reorder
// or remove them.
ListSizes Sizes(const PresetCheckResultContainer& container)
{
    ListSizes sizes;
    for (const auto& [kind, list] : container.mFindings)
        sizes[kind] = list.size();
    return sizes;
}

// The findings added since the sizes were taken learn the file their preset was read from.
void StampFilePath(PresetCheckResultContainer& container, const ListSizes& before, const std::string& path)
{
    for (auto& [kind, list] : container.mFindings)
    {
        // A kind that had no list when the sizes were taken is missing from the map and counts as
        // zero, so its whole list is stamped. With 2 findings before and 5 now, the entries at
        // index 2, 3 and 4 get the path and the first two keep theirs.
        const auto found = before.find(kind);
        std::size_t index = 0;
        for (auto& finding : list)
            if (index++ >= (found == before.end() ? 0 : found->second))
                finding.filePath = path;
    }
}

} // namespace

void SoundDesignerModeController::ValidatePack()
{
    SetMessage("Validating Pack " + mPackName, eMessage_Warning);
    mErrors.mFindings.clear();
    mWarnings.mFindings.clear();
    const std::vector<PresetDataId> presets = GetPresets();
    if (presets.empty())
        return;
    const double n = double(presets.size());
    uint8_t modified = 0;
    for (const PresetDataId& id : presets)
    {
        // Cancelling takes effect between presets only, and the findings gathered so far stay in
        // the containers.
        if (IsCancelRequested())
        {
            mProgress = 1.0;
            SetMessage("Validation cancelled", eMessage_Warning);
            return;
        }
        // Held for one preset and released at the end of each turn, so other users of the mutex
        // can get in between presets. A std::mutex is not recursive: nothing called below,
        // SetMessage and AddProgress included, may lock mMutex again.
        std::lock_guard<std::mutex> guard(mMutex);
        const std::string path = GetBrowser().GetPresetPath(id, true);
        const ListSizes errorsBefore = Sizes(mErrors);
        const ListSizes warningsBefore = Sizes(mWarnings);
        PresetData preset;
        if (!ReadPresetFile(path, preset, eReadPreset_Upgrade))
        {
            // The path is set by hand here because the continue skips the stamping at the end of
            // the loop.
            AddValidationMessage(mErrors, 43, path).filePath = path;
            SetMessage("Can't read " + path, eMessage_Error);
            AddProgress(0.75 / n);
            continue;
        }
        if (IsPresetArchiveFile(mErrors, path) > 7)
            AddValidationEntry(mErrors, 37,
                               GetValidationPath(preset.mId) +
                                   ". This file will not be readbale into released NORL6 Qvo3 version. You should "
                                   "convert the bank by calling Export To NORL6 Format from the menu and then "
                                   "revalidate your pack",
                               preset);
        const bool effect = IsEffectKey(preset.mId.mInstrument);
        ValidatePresetMetadata(mErrors, mWarnings, preset, GetAllowedTypeMap(effect), GetAllowedCharacteristicMap(effect),
                               {mPackName}, modified, true);
        CheckPresetName(preset, mErrors, fs::path(path).filename().string(), true);
        if (mSpellChecker)
            SpellCheckComment(mWarnings, preset, *mSpellChecker);
        ApplyPresetPlayerRules(mErrors, mWarnings, preset, modified);
        CheckProductSpecificRules(mErrors, mWarnings, preset);
        StampFilePath(mErrors, errorsBefore, path);
        StampFilePath(mWarnings, warningsBefore, path);
        // The presets together account for 0.75 of the progress, so with 4 presets each adds
        // 0.1875; the rest is filled in when the loop is done.
        AddProgress(0.75 / n);
    }
    mProgress = 1.0;
    // Warnings alone are enough to make the pack not valid. An unreadable file counts too, as it
    // left an entry in mErrors.
    if (!mErrors.mFindings.empty() || !mWarnings.mFindings.empty())
        SetMessage(mPackName + " is not valid", eMessage_Warning);
    else
        SetMessage(mPackName + " is valid !", eMessage_Success);
}

bool SoundDesignerModeController::FixPreset(PresetCheckResult& result, bool report)
{
    // The finding may be one of the containers' own, which the fix removes: work on a copy.
    const PresetCheckResult fixed = result;
    PresetBrowserController& browser = GetBrowser();
    // Refers into the copy, so the name is still there for the messages once the finding itself is
    // gone.
    const PresetDataId& id = fixed.preset.mId;
    // The stamped path of the file the preset was read from comes first; fullPath serves findings
    // that were never stamped.
    const std::string oldPath = fixed.filePath.empty() ? fixed.fullPath : fixed.filePath;

    // The corrected preset is written first: a failed save keeps the file it came from.
    const std::optional<std::string> saved = SaveReplacing(fixed.preset, oldPath);

    // A preset that could not be saved keeps its file and so its findings.
    if (saved)
    {
        // From here on result may refer to a removed entry, so only the copy is used. Both
        // containers are searched because the caller does not say which one held the finding.
        ResolveValidationEntry(mWarnings, fixed);
        ResolveValidationEntry(mErrors, fixed);
    }
    // The browser is refreshed after a failed save as well.
    browser.GetModel().RemoveUnusedEntries(true);
    browser.UpdateSmartFilledControllers(false);
    browser.filterPresetList(true, true);
    // Without report the caller has to show the outcome and end the task itself, going by the
    // returned value.
    if (report)
    {
        if (saved)
            SetMessage("Fixed " + id.mName, eMessage_Success);
        else
            SetMessage("Error when trying to fix " + id.mName, eMessage_Error);
        ShowProgress();
        NotifyTaskFinished();
    }
    return saved.has_value();
}

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
