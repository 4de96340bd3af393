#pragma once
// The preset browser page, element "presetbrowser": it puts together the result list ("PRL Body",
// required), its header ("PRL Header"), the search bar ("searchbar"), the filter panels ("List
// Types Filter", "List Packs Filter", ...) and the "Active Filters" strip, and is the browser view
// the browser controller talks to. It owns no preset data: clicks, sorting, likes and the search go
// to the controller, whose query results come back as rows. A click on a row (or an arrow key)
// loads its preset. Signals "NewPresetToDisplay" (string, int), "ResultListSelectionChanged",
// "OpenGuiPageLibrary", "OpenGuiPageExplore", "OpenGuiPageInstrument", "FiltersReset"; slots
// "ClearAllFilters", "UpdateResultListToCurrentPreset", "ScrollToCurrentPresetOnResultList",
// "SelectFirstPreset", "SetSelectedPreset" (name, index), "FocusResultList", "FocusSearchBar", "SelectMidiController" (a
// hardware controller's name, handed to the preset manager). The header's liked-first and featured
// buttons and its third column's kind are kept in the user's preferences and come back at the
// next opening. The view's "MessagePopup", when there is one, tells of missing installation files
// (its Reinstall opens the product's resources page). A press on a "filter_button" child runs the
// query again.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetsResultList.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetsResultListHeader.h"
#include "jucecorvanelib/src/dialogs/PopupsHelper.h"

#include <array>
#include <map>

namespace Corvane::JuceCorvaneLib
{

class IPresetManager;
class PresetBrowserController;
class PresetFilters;
class SmartFilledController;
class SmartSearchBarPresetBrowser;

class PresetBrowser : public DeclarativeUI::SmartComponent,
                      public DeclarativeUI::ISmartComponentListener,
                      public PresetsResultListHeader::IListener,
                      public PresetsResultList::IListener,
                      public IPresetBrowserView,
                      public PopupsHelper
{
public:
    // The preset manager's browser controller; std::runtime_error "The preset Browser Controller
    // hasn't been created yet" without one.
    static PresetBrowserController& RequiredController(IPresetManager& ioManager);

    PresetBrowser(const std::string& inName, IPresetManager& ioManager);
    ~PresetBrowser() override;

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void ShowingChanged(bool inShowing) override;
    bool GetShouldSaveBounds() const override { return false; }
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;

    // ---- rows and selection ----
    std::vector<SBrowserRow> BuildResultRows() const;
    void UpdateResultList(bool inSelectCurrent) override;
    void SelectCurrentPreset() override;
    void SelectRow(int inIndex, bool inScroll);
    void UpdateAfterSelectionChange();

    // ---- the list's and the header's notifications ----
    void OnRowClicked(int inRow, int inClickType) override;
    void OnDeleteRequested(const std::vector<int>&) override {}
    void OnSelectionChanged(const std::vector<int>&) override { UpdateAfterSelectionChange(); }
    void OnRowHovered(int) override {}
    void OnRowsLikedChanged(const std::unordered_map<int, SBrowserRow>& inRows) override;
    void OnColumnOptionSelected(uint32_t inColumn, uint32_t inOption, bool inFromUser) override;
    void OnSortChanged(uint32_t inColumn, uint32_t inOption, bool inAscending) override;
    void OnFavoritesToggled(bool inOn, bool inFromUser) override;
    void OnFeaturedToggled(bool inOn, bool inFromUser) override;

    // ---- the controller's view ----
    IFilterPanel* FindFilterPanel(const std::string& inName) override;
    IActiveFiltersPanel* FindActiveFiltersPanel(const std::string& inName) override;
    IBrowseComponent* GetCategoryComponent(BrowseNodeKind) override { return nullptr; }
    IBrowserPageTabs* GetPageTabs() override { return nullptr; }
    void EmitNotification() override { mNotification(); }
    IBrowserResultList* GetResultList() override { return mResultList; }
    IResultListHeader* GetResultListHeader() override { return mHeader; }
    void EmitSignal(const std::string& inName) override;
    void EmitSignal(const std::string& inName, int32_t inValue) override;
    void EmitSignal(const std::string& inName, const std::string& inValue) override;
    void SetSearchBarText(const std::string& inText) override;
    // The controller's filters were cleared, its search with them: the field empties too.
    void ResetFilterPanels() override;
    void ResetResultHeader() override;
    void EmitFiltersReset() override { mFiltersReset(); }
    void FocusResultList() override;
    // Nothing without a message popup.
    void DisplayMissingFilePopup() override;

    PresetsResultList* GetPresetList() const { return mResultList; }
    PresetsResultListHeader* GetHeader() const { return mHeader; }
    SmartSearchBarPresetBrowser* GetSearchBar() const { return mSearchBar; }
    // The page's "Liked Sounds Button" (the tag list's entry before its first tag), null when none.
    DeclarativeUI::SmartComponent* GetLikedButton() const { return mLikedButton; }
    PresetBrowserController& GetController() const { return mController; }

    // The filter panels' items and the rows from the database as it is now.
    void Refresh();

    // ---- banks and pages ----
    // Shows the bank's presets alone (a filter by the bank; the filter panels closed when asked):
    // "SetBankName" and "SetBankImage" tell the bank banner, "ShowHideBanksPanel" shows it. An
    // empty bank takes the bank filter away and hides the banner.
    void SelectPack(const std::string& inBank, bool inShowBanks);
    // "ShowHideBanksPanel" with the value, "ShowHideSearchAndFiltersPanel" with the other.
    void ShowBanksPanel(bool inShow);
    // The banner hidden, "CloseFilterPanels" and "ShowHideResultButton" 0.
    void HideFilterPanels();
    // A page tab chosen: the home page (tab 0 with a "Home Page Button") shows the search bar
    // alone, the banks page (tab 2 with it, 1 without, when there is a "Browser Sound Banks
    // Button") hides the list, the search bar and the filter buttons; other tabs show them all.
    void HandleTabSwitch(int inTab);

    // ---- browse modes and filter panels ----
    // The home panel shows and its button is on.
    bool IsHomePageShown() const;
    // "OpenGuiPageExplore"; from the home page the next "FocusSearchBar" leaves the focus alone.
    void ShowExplorePage();
    // The filter panels closed and, unless the banks or all-sounds page is on, the explore page.
    void ReturnToExplore(bool inNotifyPanel);
    // Mode 0 the field itself, else its editor; the filter panels closed first.
    void FocusSearchBar(int inMode);
    // Escape in the grid or animated filter panel: the focus to the filter button that is on, the
    // panels closed.
    bool onSmartComponentEscapeKey(DeclarativeUI::SmartComponent* inComponent) override;

private:
    struct FilterCategory
    {
        const char* slot;
        SmartFilledController& (*controller)(PresetFilters&);
        const char* button;   // null: nothing takes the focus when the panel closes
    };
    static std::array<FilterCategory, 6> FilterCategories();
    void SaveSortMode();
    // The list read again in the order the header now asks for, at the top of it when asked.
    void RefillInOrder(bool inScrollToTop);
    // After the liked-first or featured button: from the user the list is read again in the new
    // order (at its top when on) and the state kept under the preference key; restored, the rows
    // are filtered at once.
    void ApplyOrderToggle(bool inOn, bool inFromUser, const char* inPreference);
    void RegisterPageSlots();
    void RegisterModeSlots();
    // Closing clears the category's open flag and focuses its button; opening closes the others
    // and brings the opened panel its matching names.
    void SetFilterPanelVisible(const FilterCategory& inCategory, bool inVisible);
    void CloseFilterPanelFlags();
    // The page opens its filter panels by buttons (else they show all the time).
    bool HasFilterPanelButtons() const;

    IPresetManager& mManager;
    PresetBrowserController& mController;
    PresetsResultList* mResultList = nullptr;
    PresetsResultListHeader* mHeader = nullptr;
    SmartSearchBarPresetBrowser* mSearchBar = nullptr;
    DeclarativeUI::SmartComponent* mClearSearchButton = nullptr;
    DeclarativeUI::SmartComponent* mFilterButton = nullptr;
    DeclarativeUI::SmartComponent* mLikedButton = nullptr;
    bool mBound = false;
    // The database keys of the presets of the list's rows, in row order.
    std::vector<int32_t> mShownKeys;
    // The page tabs show and hide the artists button too (the sound-design mode when the page was
    // built).
    bool mTabsShowArtists = false;
    bool mUpdatingSelection = false;
    bool mOpenedFromHomePage = false;
    DeclarativeUI::Signal<void(const std::string&, int)> mNewPresetToDisplay;
    DeclarativeUI::Signal<void()> mSelectionChanged;
    DeclarativeUI::Signal<void()> mNotification;
    DeclarativeUI::Signal<void()> mFiltersReset;
    std::map<std::string, std::unique_ptr<DeclarativeUI::Signal<void()>>> mPageSignals;
    std::map<std::string, std::unique_ptr<DeclarativeUI::Signal<void(int)>>> mFlagSignals;
    DeclarativeUI::Signal<void(const std::string&)> mBankName;
    DeclarativeUI::Signal<void(const std::string&)> mBankImage;
    DeclarativeUI::Signal<void(const std::string&)> mMidiControllerName;
};

} // namespace Corvane::JuceCorvaneLib
