#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

namespace Corvane::JuceCorvaneLib
{

// Message thread.
bool PresetBrowserController::DeletePack(const std::string& bank)
{
    if (!mModel.DeletePack(bank))
        return false;
    UpdateSmartFilledControllers(true);
    RebuildActiveFilters();
    RunPresetQueryAgain();
    return true;
}

// Message thread.
bool PresetBrowserController::RenamePack(const std::string& oldName, const std::string& newName)
{
    if (!mModel.RenamePack(oldName, newName))
        return false;
    UpdateSmartFilledControllers(true);
    RebuildActiveFilters();
    RunPresetQueryAgain();
    return true;
}

} // namespace Corvane::JuceCorvaneLib
