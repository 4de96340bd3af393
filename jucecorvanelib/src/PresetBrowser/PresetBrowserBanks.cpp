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

// Where a preset file of a renamed bank now lies; empty when it was not in that bank's folder.
std::string MovedWithBank(const std::string& path, const std::string& oldName, const std::string& newName)
{
    const boost::filesystem::path current(path);
    if (path.empty() || current.parent_path().filename() != oldName)
        return {};
    return (current.parent_path().parent_path() / newName / current.filename()).string();
}
} // namespace

// Message thread.
bool PresetBrowserController::DeletePack(const std::string& bank, std::string* outLeft)
{
    if (!mModel.DeletePack(bank, outLeft))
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
    const std::string moved = MovedWithBank(mModel.mCurrentPath, oldName, newName);
    if (mModel.mCurrentPreset.mBank == oldName && !moved.empty() && !mModel.GetPresetKeyByPath(moved).empty())
    {
        mModel.mCurrentPreset.mBank = newName;
        mModel.mCurrentPath = moved;
    }
    // So does the preset manager's loaded preset: a save of it goes into the renamed bank.
    if (mPresetManager != nullptr)
    {
        const std::string loaded = MovedWithBank(mPresetManager->GetCurrentPresetPath(), oldName, newName);
        if (!loaded.empty() && !mModel.GetPresetKeyByPath(loaded).empty())
            mPresetManager->CurrentPresetMoved(loaded, oldName, newName);
    }
    UpdateSmartFilledControllers(true);
    RebuildActiveFilters();
    RunPresetQueryAgain();
    return true;
}

} // namespace Corvane::JuceCorvaneLib
