// A bank of exported presets installed as a factory bank of its instruments, their sample
// references checked and repaired on the way.

#include "jucecorvanelib/src/tools/SoundDesign/SoundDesignerModeController.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/MultiSlotPreset.h"
#include "jucecorvanelib/src/Preset/PresetBankArchive.h"
#include "jucecorvanelib/src/Preset/PresetConversions.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/tools/SoundDesign/PackSampleChecks.h"

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

// Folders set on the controller win over the defaults; the factory import takes its folders from
// here.
SampleCheckFolders SoundDesignerModeController::GetSampleFolders() const
{
    return mSampleFolders ? *mSampleFolders : SampleCheckFolders::Defaults();
}

std::string SoundDesignerModeController::CheckPresetSamples(PresetData& preset, bool& changed)
{
    // The namespace must be spelled out: inside this method the plain name finds the class's own
    // member, not the free function with three parameters.
    return SoundDesignManager::CheckPresetSamples(preset, changed, SampleCheckFolders::Defaults());
}

// Handles the presets one at a time: repair the samples, stamp the factory identity, write the
// file, record it. Presets written before an early return stay installed.
void SoundDesignerModeController::ImportAsFactoryBank()
{
    SetMessage("Importing as factory bank " + mSelectedBankName, eMessage_Info);
    // The bank name goes into each preset's id, from which the target path is built, so it has to
    // be a single path component before anything is read.
    if (!IsSinglePathComponent(mSelectedBankName))
    {
        SetMessage("Invalid bank name " + mSelectedBankName, eMessage_Error);
        return;
    }
    std::vector<PresetData> presets;
    if (!ReadSelectedFile(presets))
        return;
    if (presets.empty())
    {
        SetMessage("Successfully imported as Factory", eMessage_Success);
        return;
    }
    const SampleCheckFolders folders = GetSampleFolders();
    const std::string root = GetPresetsRoot();
    const double n = double(presets.size());
    bool missing = false;
    std::optional<std::string> refused;
    for (PresetData& preset : presets)
    {
        if (preset.mId.mInstrument == 60)
            for (uint32_t slot = 1; slot <= 2; ++slot)
            {
                // The conversion works in place, so it gets a copy; preset keeps both slots and
                // receives a repaired slot back only when something changed.
                PresetData single = preset;
                if (!ConvertOrviskSlotToPluginSingle(single, slot, false))
                {
                    SetMessage("Invalid Slot " + std::to_string(slot) + "  for preset " + preset.mId.mName, eMessage_Error);
                    return;
                }
                bool changed = false;
                // The check stands left of the || on purpose: it also repairs the preset, and with
                // missing tested first it would be skipped after the first preset with a missing
                // sample.
                missing = !SoundDesignManager::CheckPresetSamples(single, changed, folders).empty() || missing;
                if (changed)
                    ReplaceOrviskSlotWithPluginSingle(preset, single, slot);
            }
        else
        {
            bool changed = false;
            missing = !SoundDesignManager::CheckPresetSamples(preset, changed, folders).empty() || missing;
        }
        // The id is changed before the path is built, because the path follows from the factory
        // flag, bank and name.
        PresetDataId& id = preset.mId;
        id.mIsFactory = true;
        id.mBank = mSelectedBankName;
        // The name comes from the imported file: it must stay one file of the bank's folder.
        if (IsSinglePathComponent(id.mName))
        {
            const std::string path =
                GetPresetPath(id, root + "/" + GetInstrumentName(ToInstrumentId(id.mInstrument), true), true);
            // Written through a temporary file, so an existing preset of that name is replaced only
            // by a complete one.
            if (WritePresetFile(path, preset))
                RecordWrittenPreset(id, path);
        }
        else
            refused = id.mName;
        // Asked after the current preset is finished, so a cancel never leaves one half done; it
        // is reported as cancelled even if that preset was the last.
        if (IsCancelRequested())
        {
            mProgress = 1.0;
            SetMessage("Import cancelled", eMessage_Warning);
            return;
        }
        AddProgress(1.0 / n);
    }
    // An invalid name outranks missing samples in the final message. It does not stop the loop, so
    // the other presets are still processed, and with several refused names the last one is shown.
    if (refused)
        SetMessage("Invalid preset name " + *refused, eMessage_Error);
    else if (missing)
        SetMessage("Samples not found in imported presets, please check the logs", eMessage_Warning);
    else
        SetMessage("Successfully imported as Factory", eMessage_Success);
}

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
