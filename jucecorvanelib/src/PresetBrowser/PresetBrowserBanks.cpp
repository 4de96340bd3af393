#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
// A bank filter in force follows its bank: renamed with it (an empty new name: taken away).
void RenameSelectedBank(PresetFilters& filters, const std::string& oldName, const std::string& newName)
{
    for (SmartFilledController* banks : {static_cast<SmartFilledController*>(&filters.mPacks),
                                         static_cast<SmartFilledController*>(&filters.mSoundBanks)})
        if (banks->mSelection.erase(oldName) != 0 && !newName.empty())
            banks->mSelection.insert(newName);
}
} // namespace

// Message thread.
bool PresetBrowserController::DeletePack(const std::string& bank)
{
    if (!mModel.DeletePack(bank))
        return false;
    RenameSelectedBank(GetFilters(), bank, "");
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
    RenameSelectedBank(GetFilters(), oldName, newName);
    UpdateSmartFilledControllers(true);
    RebuildActiveFilters();
    RunPresetQueryAgain();
    return true;
}

} // namespace Corvane::JuceCorvaneLib
