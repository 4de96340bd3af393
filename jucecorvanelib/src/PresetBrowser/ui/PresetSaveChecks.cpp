/*
 * Decides whether a save must stop, by asking the preset manager about names and files and the
 * browser's controller about listed presets, and hands the texts to mMessages. A check that
 * returns true has already told the user why.
 */
#include "jucecorvanelib/src/PresetBrowser/ui/PresetSaveChecks.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

namespace Corvane::JuceCorvaneLib
{

bool PresetSaveChecks::PresetExists(const PresetDataId& inId)
{
    if (!mPresetManager.HasPresetBrowserController())
        return false;
    // Without a controller, or with one of another class, the preset counts as not existing.
    auto* controller = dynamic_cast<PresetBrowserController*>(&mPresetManager.GetPresetBrowserController());
    return controller != nullptr && controller->PresetExists(inId, true);
}

bool PresetSaveChecks::CheckName(const PresetDataId& inId)
{
    const SaveCheckResult result = CheckPresetBeforeSave(mPresetManager, inId);
    if (result.ok)
        return false;
    mMessages.ShowSaveError(result.title, result.message);
    return true;
}

bool PresetSaveChecks::CheckCaseOnlyOverwrite(const PresetDataId& inId)
{
    // A file that is there while the browser knows no preset of exactly this name points to
    // another letter case: with "Bass" stored, saving "bass" finds the file where the file system
    // ignores case.
    if (!mPresetManager.PresetFileExists(inId) || PresetExists(inId))
        return false;
    mMessages.ShowSaveError("Overwriting (Case-Sensitive)", "You are trying to update to an existing preset.\nOperation not permitted.");
    return true;
}

bool PresetSaveChecks::CheckFactoryOverwrite(const PresetDataId& inId)
{
    // Has to be asked before CheckOverwrite, which would also answer true for such a preset and
    // show the milder question.
    if (!mPresetManager.IsSoundDesignMode() || mPresetId.mIsFactory || !PresetExists(inId))
        return false;
    mMessages.AskOverwrite("You are trying to save a modified USER preset under a FACTORY preset with the SAME PRESET and BANK "
                           "name. This will erase the FACTORY preset. Are you sure you want to overwrite it ? This operation "
                           "cannot be reverted.");
    return true;
}

bool PresetSaveChecks::CheckOverwrite(const PresetDataId& inId)
{
    if (!PresetExists(inId))
        return false;
    std::string suffix;
    if (mPresetManager.IsSoundDesignMode())
        suffix = std::string(" (") + (inId.mIsFactory ? "FACTORY" : "USER") + ")";
    mMessages.AskOverwrite("The preset you chose already exists" + suffix +
                           ". Are you sure you want to overwrite it ? This operation cannot be reverted.");
    return true;
}

} // namespace Corvane::JuceCorvaneLib
