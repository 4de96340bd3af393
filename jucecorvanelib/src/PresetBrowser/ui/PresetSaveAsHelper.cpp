/*
 * Builds the identity a preset will be saved under from mPresetId and lets the save go on only if
 * no check objects. PrepareSaveAs calls the virtual SaveAs, so what a derived dialog adds to the
 * identity is in place before the checks see it.
 */
#include "jucecorvanelib/src/PresetBrowser/ui/PresetSaveAsHelper.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"

#include <chrono>

namespace Corvane::JuceCorvaneLib
{

PresetDataId PresetSaveAsHelper::SaveAs()
{
    PresetDataId id = mPresetId;
    // The save date: whole seconds since 1970, the part of a second dropped.
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    id.mStoredNumber = uint64_t(micros / 1000000);
    if (mPresetManager.IsSoundDesignMode())
    {
        CLOG("preset", CLog::kNotice, "Sound Design Mode : save into Factory");
        id.mIsFactory = true;
        return id;
    }
    id.mIsFactory = false;
    if (mPresetId.mIsFactory)
    {
        // Only a factory preset sets its origin here; a user preset keeps the origin fields copied
        // from mPresetId.
        id.mIsOriginalFactory = true;
        id.mOriginalPackName = mPresetId.mBank;
        id.mOriginalPresetName = mPresetId.mName;
    }
    return id;
}

std::optional<PresetDataId> PresetSaveAsHelper::PrepareSaveAs()
{
    const PresetDataId id = SaveAs();
    // The || stops at the first check that answers true, so a later check cannot open a second
    // message over the first.
    if (CheckName(id) || CheckCaseOnlyOverwrite(id) || CheckFactoryOverwrite(id) || CheckOverwrite(id))
        return std::nullopt;
    return id;
}

} // namespace Corvane::JuceCorvaneLib
