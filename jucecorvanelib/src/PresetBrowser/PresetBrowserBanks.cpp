#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include <boost/filesystem.hpp>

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
    // The preset in use moved with its bank: it stays the current one, found again at its new path.
    if (mModel.mCurrentPreset.mBank == oldName && !mModel.mCurrentPath.empty())
    {
        const boost::filesystem::path current(mModel.mCurrentPath);
        const boost::filesystem::path moved = current.parent_path().parent_path() / newName / current.filename();
        if (current.parent_path().filename() == oldName && !mModel.GetPresetKeyByPath(moved.string()).empty())
        {
            mModel.mCurrentPreset.mBank = newName;
            mModel.mCurrentPath = moved.string();
        }
    }
    UpdateSmartFilledControllers(true);
    RebuildActiveFilters();
    RunPresetQueryAgain();
    return true;
}

} // namespace Corvane::JuceCorvaneLib
