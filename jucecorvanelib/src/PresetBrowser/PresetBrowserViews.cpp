// The controller's side of the browser view, the preset toolbar and the hardware manager:
// binding the view's panels, keyboard shortcuts that act through the view and the toolbar, and
// the view notification. Message thread.

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/IBrowseComponent.h"
#include "jucecorvanelib/src/PresetBrowser/IOutputHWManager.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"

#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

void PresetBrowserController::setBrowserComponent(IPresetBrowserView* view)
{
    if (view == nullptr)
        throw std::runtime_error("Failed to load preset browser");
    mBrowserView = view;
    if (IActiveFiltersPanel* strip = view->FindActiveFiltersPanel("Active Filters"))
    {
        // No store controller in this product.
        mActiveFilters.Attach(this, nullptr, strip);
        strip->SetActiveFilterList(&mActiveFilters);
    }
    mPanelBinding.BindPanels([view](const std::string& name) { return view->FindFilterPanel(name); });
    BuildBrowseTree();
    RebuildActiveFilters();
}

void PresetBrowserController::setToolbarComponent(IPresetToolbar* toolbar)
{
    if (toolbar == nullptr)
        throw std::runtime_error("Failed to load toolbar browser");
    mToolbar = toolbar;
}

void PresetBrowserController::resetBrowserComponent()
{
    mBrowserView = nullptr;
    // The strip goes with the view; the list must not fill it afterwards.
    mActiveFilters.DetachPanel();
}

IOutputHWManager* PresetBrowserController::GetOutputHWManager() const
{
    return mPresetManager != nullptr ? mPresetManager->GetOutputHWManager() : nullptr;
}

void PresetBrowserController::UpdateSmartFilledMatchingNames()
{
    if (!mPanelBinding.UpdateSmartFilledMatchingNames())
        return;
    if (IOutputHWManager* hardware = GetOutputHWManager())
        hardware->NotifyFilterListsChanged();
}

void PresetBrowserController::NotifyBrowserView()
{
    if (mBrowserView != nullptr)
        mBrowserView->EmitNotification();
}

void PresetBrowserController::ClickComponent(IBrowseComponent* component)
{
    if (component == nullptr || component->IsOn())
        return;
    component->PressAndRelease();
}

void PresetBrowserController::ShowLikedPresets()
{
    if (mInstrumentId == kMultiInstrumentId)
        return;
    if (mToolbar != nullptr)
        ClickComponent(mToolbar->GetBrowserButton());
    SetLibraryFilter(Library::Liked, false);
    if (IBrowserPageTabs* tabs = mBrowserView != nullptr ? mBrowserView->GetPageTabs() : nullptr)
    {
        ClickComponent(tabs->GetTabButton());
        tabs->SetRequestedTabName("Liked");
        if (tabs->HasSelector())
            tabs->PostShowRequestedTab();
        tabs->SetHighlightedIndex(-1);
    }
    RunPresetQueryAgain();
}

void PresetBrowserController::SaveFromShortcut(bool shift)
{
    if (mToolbar != nullptr)
        mToolbar->RequestSave(shift, 0);
}

} // namespace Corvane::JuceCorvaneLib
