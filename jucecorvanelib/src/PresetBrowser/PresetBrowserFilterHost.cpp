// The controller's side of the filters: it forwards the preset query to them and answers what
// they ask of the preset manager and the browser view. Message thread.

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"

namespace Corvane::JuceCorvaneLib
{

void PresetBrowserController::filterPresetList(bool runQuery, bool reselect)
{
    mFilters.FilterPresetList(runQuery, reselect);
    // The browser view reselects the current preset after each query; without one the current
    // row index is brought in line with the new rows here.
    if (!HasBrowserView() && reselect)
        RefreshResultList(reselect, false);
    // Every selection change that takes effect comes through here.
    RebuildActiveFilters();
}

void PresetBrowserController::RefreshResultList(bool reselect, bool)
{
    if (mBrowserView != nullptr)
        mBrowserView->UpdateResultList(reselect);
    if (reselect && !mModel.mCurrentPath.empty())
        SelectPresetInList(mModel.mCurrentPath);
}

void PresetBrowserController::UpdateSmartFilledControllers(bool refilter)
{
    // Nothing to refresh before the browser is first shown or driven by a hardware controller.
    if (mBrowserPrepared)
        mPanelBinding.UpdateSmartFilledControllers(refilter);
}

void PresetBrowserController::RecordUsageEvent(const std::string& category, const std::string& event,
                                               const nlohmann::json& content, bool)
{
    if (mPresetManager != nullptr)
        mPresetManager->SendUsageEvent(category, event, content);
}

bool PresetBrowserController::IsSoundDesignMode()
{
    return mPresetManager != nullptr && mPresetManager->IsSoundDesignMode();
}

} // namespace Corvane::JuceCorvaneLib
