// The bulk edits of the Utilities page: every preset of the selection is read, changed and saved
// in place of its old file (worker thread, saves under the message-thread lock).

#include "jucecorvanelib/src/tools/SoundDesign/PresetNameEdits.h"
#include "jucecorvanelib/src/tools/SoundDesign/SoundDesignerModeController.h"

#include "basictools/stlutils/StringUtils.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/MultiSlotPreset.h"
#include "jucecorvanelib/src/Preset/PresetBankArchive.h"
#include "jucecorvanelib/src/Preset/PresetConversions.h"
#include "jucecorvanelib/src/Preset/PresetFileUtils.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/PresetBrowser/FilterBuiltInTables.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace fs = std::filesystem;

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

// Hands back the path as well, because SaveReplacing needs it to find the old file. It is set even
// when reading fails, and an empty path counts as a failure without any read.
bool SoundDesignerModeController::LoadListedPreset(const PresetDataId& id, PresetData& preset, std::string& path)
{
    path = GetBrowser().GetPresetPath(id, true);
    return !path.empty() && ReadPresetFile(path, preset, eReadPreset_Upgrade);
}

// Returns the path of the saved file, or nothing if the name was refused or the save failed; the
// old file is then untouched. An empty oldPath means there is nothing to replace.
std::optional<std::string> SoundDesignerModeController::SaveReplacing(const PresetData& preset, const std::string& oldPath)
{
    // A name or pack that is not one path component would put the file outside its folder.
    std::optional<std::string> saved;
    if (!IsSinglePathComponent(preset.mId.mName) || !IsSinglePathComponent(preset.mId.mBank))
        return saved;
    // The new file is written first: a failed save keeps the old one.
    RunWithMessageLock([&] { saved = mPresetManager->SavePresetFileAndUpdatePresetList(preset, 0, true, true); });
    std::error_code error;
    // An edit that keeps the name and pack can save over the same file, and deleting the "old" one
    // would then delete the new preset. Canonical paths are compared so that two spellings of one
    // location count as equal. The error code keeps these checks from throwing.
    if (saved && !oldPath.empty() && fs::exists(oldPath, error) &&
        fs::weakly_canonical(oldPath, error) != fs::weakly_canonical(*saved, error))
    {
        PresetBrowserController& browser = GetBrowser();
        RunWithMessageLock([&] { browser.DeletePreset(browser.GetModel().GetPresetKeyByPath(oldPath), oldPath); });
        // When the last preset has left a pack, its empty folder goes too. A folder that still
        // holds any file stays.
        const fs::path folder = fs::path(oldPath).parent_path();
        if (fs::is_directory(folder, error) && fs::is_empty(folder, error))
            fs::remove(folder, error);
    }
    return saved;
}

// The shared loop for edits that may change a preset's name. An edit that returns false leaves the
// file as it is and is not an error. A preset that fails to load or save sets a message, and the
// loop goes on with the next. Cancelling is checked between presets, so none is left half done,
// and those already saved stay changed.
void SoundDesignerModeController::EditEveryPreset(const std::function<bool(PresetData&)>& edit)
{
    // The list is copied before the loop, since the saves and deletions below change the browser's
    // presets.
    const std::vector<PresetDataId> presets = GetPresets();
    // Each preset adds an equal share, 0.25 for four presets. The test avoids a division by zero
    // for an empty selection.
    const double step = presets.empty() ? 0.0 : 1.0 / double(presets.size());
    for (const PresetDataId& id : presets)
    {
        if (IsCancelRequested())
            return;
        PresetData preset;
        std::string path;
        if (!LoadListedPreset(id, preset, path))
            SetMessage("Error when loading preset", eMessage_Error);
        else if (edit(preset) && !SaveReplacing(preset, path))
            SetMessage("Error when saving preset " + preset.mId.mName, eMessage_Error);
        AddProgress(step);
    }
}

// The name is changed in memory only; SaveReplacing then writes the new file and removes the old
// one if the path differs. A cancelled run gets no success message.
void SoundDesignerModeController::AddOrRemoveAffix(const std::string& affix, bool isPrefix, bool isAdd)
{
    SetMessage("Setting Affix", eMessage_Warning);
    EditEveryPreset([&](PresetData& preset) {
        preset.mId.mName = ChangeAffix(preset.mId.mName, affix, isPrefix, isAdd);
        return true;
    });
    if (!IsCancelRequested())
        SetMessage("Affix Changed", eMessage_Success);
}

void SoundDesignerModeController::FormatPresetNames()
{
    SetMessage("Setting AAA -> Aaa", eMessage_Warning);
    EditEveryPreset([](PresetData& preset) {
        preset.mId.mName = FormatPresetName(preset.mId.mName);
        return true;
    });
    if (!IsCancelRequested())
        SetMessage("Conversion Done", eMessage_Success);
}

void SoundDesignerModeController::SetInstrumentId(const std::string& instrumentName)
{
    InstrumentId instrument = 0;
    // The first entry whose name matches exactly wins. An id can lack an entry, hence the null
    // check here and again when the name is read back.
    for (InstrumentId i = 0; i < kInstrumentCount; ++i)
        if (const InstrumentInfo* info = GetInstrumentInfo(i); info != nullptr && info->name == instrumentName)
        {
            instrument = i;
            break;
        }
    const std::string name = GetInstrumentInfo(instrument) != nullptr ? GetInstrumentInfo(instrument)->name : "";
    for (const PresetDataId& id : GetPresets())
    {
        PresetData preset;
        std::string path;
        if (!LoadListedPreset(id, preset, path))
        {
            SetMessage("Error when loading preset", eMessage_Error);
            continue;
        }
        preset.mId.mInstrument = int32_t(instrument);
        SaveReplacing(preset, path);
        SetMessage("Instrument ID changed to " + name + " - Please reload the bank", eMessage_Success);
    }
}

// The variations are filled in only if this instrument is in the variation table and also among
// the left-out ids. Otherwise they stay empty, which ConvertToVariation reports as an error.
SoundDesignerModeController::VariationSource SoundDesignerModeController::GetOwnVariationSource()
{
    VariationSource source;
    source.isEffect = IsEffectInstrument(kOwnInstrumentId);
    const auto& table = GetInstrumentVariationTable();
    if (const auto entry = table.find(kOwnInstrumentId);
        entry != table.end() && GetVariationLeftOutIds().count(kOwnInstrumentId) != 0)
        source.hiddenVariations = entry->second;
    return source;
}

void SoundDesignerModeController::ConvertToVariation(const std::string& variation)
{
    ConvertToVariation(variation, GetOwnVariationSource());
}

// Makes a copy of each selected preset as the given variation and leaves the source files in
// place. All checks on the variation and the source come before the first file is touched. A
// preset that cannot be loaded ends the run, unlike in EditEveryPreset, and the copies made so far
// remain.
void SoundDesignerModeController::ConvertToVariation(const std::string& variation, const VariationSource& source)
{
    if (variation.empty())
    {
        SetMessage("Variation is empty.", eMessage_Error);
        return;
    }
    if (!source.isEffect)
    {
        SetMessage("This instrument is not an FX.", eMessage_Error);
        return;
    }
    if (!source.hiddenVariations)
    {
        SetMessage("This instrument doesn't have variations or they are visible in the browser.", eMessage_Error);
        return;
    }
    const auto& [parameter, names] = *source.hiddenVariations;
    const auto found = std::find(names.begin(), names.end(), variation);
    if (found == names.end())
    {
        SetMessage("Variation " + variation + " is not a valid variation.", eMessage_Error);
        return;
    }
    const int32_t k = int32_t(found - names.begin());
    // Spreads the positions evenly over 0 to 1: the third of five names has k = 2 and gets 2 / 4 =
    // 0.5. A single name gets 0, which avoids dividing by zero.
    const float value = names.size() == 1 ? 0.0f : float(k) / float(names.size() - 1);
    const std::vector<PresetDataId> presets = GetPresets();
    int32_t created = 0, replaced = 0;
    // Captures the counters by reference, so each message shows the state at that moment. With 10
    // presets, 3 created and 2 replaced, 5 are left.
    const auto tally = [&] {
        return "(Presets :" + std::to_string(created) + " created, " + std::to_string(replaced) + " replaced, " +
               std::to_string(int32_t(presets.size()) - created - replaced) + " left)";
    };
    const std::string target = GetPresetsRoot() + "/" + GetInstrumentName(kOwnInstrumentId, true);
    SetMessage("Converting to variation " + variation, eMessage_Warning);
    for (const PresetDataId& id : presets)
    {
        if (IsCancelRequested())
        {
            SetMessage("Convertion cancelled " + tally(), eMessage_Warning);
            return;
        }
        PresetData preset;
        std::string path;
        if (!LoadListedPreset(id, preset, path))
        {
            SetMessage("Error when loading preset " + path + ". " + tally(), eMessage_Error);
            return;
        }
        // The index, the pack name and the parameter value all describe the same variation and
        // must change together. The path below is built from the changed id, so these lines have
        // to come first.
        preset.mId.mVariationIndex = k;
        preset.mId.mBank = variation;
        preset.mValues[parameter] = value;
        const std::string existing = GetPresetPath(preset.mId, target, preset.mId.mIsFactory);
        std::error_code error;
        // A preset already at the target is deleted through the browser under the message lock
        // before the copy is saved, and is counted as replaced.
        if (fs::exists(existing, error))
        {
            PresetBrowserController& browser = GetBrowser();
            RunWithMessageLock([&] { browser.DeletePreset(browser.GetModel().GetPresetKeyByPath(existing), existing); });
            ++replaced;
        }
        else
            ++created;
        // The empty old path makes SaveReplacing keep the source preset.
        SaveReplacing(preset, "");
        AddProgress(1.0 / double(presets.size()));
    }
    SetMessage("Convert to Variation" + variation + ": OK " + tally(), eMessage_Success);
}

// The form of the value picks the store: a number goes to mValues, other text to mDataValues. Text
// can only overwrite an entry that exists; isNew matters for numbers alone. A refused preset is
// skipped with its file unchanged, and the loop continues.
void SoundDesignerModeController::SetParameterForAllPresets(const std::string& name, const std::string& value,
                                                            bool isNew)
{
    SetMessage("Setting all the presets for the parameter " + name, eMessage_Warning);
    const std::vector<PresetDataId> presets = GetPresets();
    const bool numeric = IsNumeric(value);
    for (const PresetDataId& id : presets)
    {
        PresetData preset;
        std::string path;
        if (!LoadListedPreset(id, preset, path))
        {
            SetMessage("Error when loading preset", eMessage_Error);
            continue;
        }
        const std::string refused = "Can't set the value : " + value + " to parameter: " + name;
        if (!numeric)
        {
            const auto data = preset.mDataValues.find(name);
            if (data == preset.mDataValues.end())
            {
                SetMessage(refused, eMessage_Error);
                continue;
            }
            data->second = value;
        }
        else
        {
            const float number = std::stof(value);
            // Written as a negated test so that NaN, which fails every comparison, is refused too.
            // 0 and 1 themselves are accepted.
            if (!(number >= 0.0f) || number > 1.0f)
            {
                SetMessage("The value must be between 0 and 1", eMessage_Error);
                continue;
            }
            // Without isNew, a parameter the preset lacks is refused, so a mistyped name does not
            // add a stray entry.
            if (preset.mValues.count(name) == 0 && !isNew)
            {
                SetMessage(refused, eMessage_Error);
                continue;
            }
            preset.mValues[name] = number;
        }
        SaveReplacing(preset, path);
    }
    SetMessage(name + "  changed to " + value + " for " + std::to_string(presets.size()) + " presets", eMessage_Success);
}


// Writes each preset straight back to the path it was read from, without SaveReplacing. The edit
// must therefore leave alone whatever the path depends on, such as the name and pack. The first
// failure ends the run, and the files already written keep their changes.
void SoundDesignerModeController::EditMacroNames(const std::string& start, const std::string& end,
                                                 const std::function<void(PresetData&)>& edit)
{
    const std::vector<PresetDataId> presets = GetPresets();
    SetMessage(start, eMessage_Warning);
    const double step = presets.empty() ? 0.0 : 1.0 / double(presets.size());
    for (const PresetDataId& id : presets)
    {
        PresetData preset;
        std::string path;
        if (!LoadListedPreset(id, preset, path))
        {
            SetMessage("Error when loading preset " + preset.mId.mName, eMessage_Error);
            return;
        }
        edit(preset);
        if (!WritePresetFile(path, preset))
        {
            SetMessage("Error when saving preset " + preset.mId.mName, eMessage_Error);
            return;
        }
        AddProgress(step);
    }
    SetMessage(end, eMessage_Success);
}

// Removes macros and, for a full preset or a single macro, has the plug-in build them again and
// saves the state it returns. With "single", only the macro at index is meant, otherwise all of
// them. A load failure ends the run, while a preset the plug-in refuses is still saved.
void SoundDesignerModeController::ResetMacros(uint32_t index, bool single)
{
    const std::vector<PresetDataId> presets = GetPresets();
    SetMessage("Reseting Macros", eMessage_Warning);
    const double step = presets.empty() ? 0.0 : 1.0 / double(presets.size());
    // Full means a multi preset of instrument 60 or 1 with both parts set. It is a function
    // because it is asked twice: of the preset, and later of the state that the plug-in hands
    // back.
    const auto isFull = [](const PresetData& preset) {
        const PresetDataId& id = preset.mId;
        return id.mMode == eMode_Multi && (id.mInstrument == 60 || id.mInstrument == 1) && id.mInstrumentPart1 != 0 &&
               id.mInstrumentPart2 != 0;
    };
    for (const PresetDataId& id : presets)
    {
        PresetData preset;
        std::string path;
        if (!LoadListedPreset(id, preset, path))
        {
            SetMessage("Error when loading preset " + preset.mId.mName, eMessage_Error);
            return;
        }
        // Remembered so that the conversion can be undone before saving, on the refused path as
        // well as the normal one. Without that, the preset would be stored in the slot form.
        const bool converted = single && preset.mId.mInstrument != 60;
        if (converted)
            ConvertPresetToOrviskSlot(preset, 1, 0);
        RemoveMacrosParameters(preset, 0, false, index, single);
        // Asked after the conversion, so it judges the converted preset. Slot 0 has been cleared
        // in every case; slots 1 and 2 keep their macros only when a full preset has a single
        // macro reset.
        const bool full = isFull(preset);
        if (!(full && single))
        {
            RemoveMacrosParameters(preset, 1, false, index, single);
            RemoveMacrosParameters(preset, 2, false, index, single);
        }
        // A preset that is not full, with all macros reset, skips the plug-in and is saved with
        // its macros simply removed.
        if (full || single)
        {
            // The running plug-in rebuilds the default macros of what it was given.
            if (!mPresetManager->ApplyPresetData(preset))
            {
                SetMessage("Error when loading preset " + preset.mId.mName, eMessage_Error);
                // Saved without its macros, but as the single preset it was.
                if (converted)
                    ConvertOrviskSlotToPluginSingle(preset, 1, false);
            }
            else
            {
                // A full preset has macros generated for its two parts. The other branch is
                // reached only with "single", and reloads slots 0, 1 and 2.
                if (full)
                    for (uint32_t slot : {1u, 2u})
                        mPresetManager->GenerateSlotMacros(slot, index, single);
                else
                    for (uint32_t slot : {0u, 1u, 2u})
                        mPresetManager->ReloadSlotMacros(slot, index, single);
                PresetData state = mPresetManager->GetCurrentPresetData();
                // The state comes from the plug-in and may hold macros for slots 1 and 2 again, so
                // a full reset removes them once more.
                if (isFull(state) && !single)
                {
                    RemoveMacrosParameters(state, 1, false, index, false);
                    RemoveMacrosParameters(state, 2, false, index, false);
                }
                if (converted)
                    ConvertOrviskSlotToPluginSingle(state, 1, false);
                // The plug-in's whole state replaces the preset, not just its macros. This has to
                // follow the conversion back, so that the single form is what gets saved.
                preset = std::move(state);
            }
        }
        SaveReplacing(preset, path);
        AddProgress(step);
    }
    SetMessage("Reset Macros Done", eMessage_Success);
}

void SoundDesignerModeController::RenameMacros(uint32_t index, bool single)
{
    // The index counts from 0 but the message from 1, so index 2 shows as "Renaming Macros 3".
    EditMacroNames("Renaming Macros " + (single ? std::to_string(index + 1) : std::string("All")), "Rename Macros Done",
                   [&](PresetData& preset) { SetDefaultMacroNames(preset, index, single); });
}

void SoundDesignerModeController::ReformatMacroNames()
{
    EditMacroNames("Reformat Macros Name", "Reformat Macros Done", [](PresetData& preset) { NormalizeMacroNames(preset); });
}

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
