#pragma once

// What the preset-browser controller asks of the preset browser view, its page tabs, its
// "Active Filters" strip and the preset toolbar. The views implement these; the controller keeps
// non-owning pointers to them while they exist. Message thread only.

#include "jucecorvanelib/src/PresetBrowser/BrowseNode.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class ActiveFilterList;
class IBrowseComponent;
class IFilterPanel;

// The strip that shows the filters in force.
class IActiveFiltersPanel
{
public:
    virtual ~IActiveFiltersPanel() = default;

    // The list always passes (names, false, true).
    virtual void FillItems(const std::vector<std::string>& names, bool keepScroll, bool notify) = 0;
    // The list whose entries the strip removes when clicked (not owned; null detaches).
    virtual void SetActiveFilterList(ActiveFilterList* list) = 0;
};

class IBrowserPageTabs
{
public:
    virtual ~IBrowserPageTabs() = default;

    // Null when the tab bar has no button.
    virtual IBrowseComponent* GetTabButton() = 0;
    virtual void SetRequestedTabName(const std::string& name) = 0;
    virtual bool HasSelector() const = 0;
    // Asks the selector, later on the message thread, to show the requested tab.
    virtual void PostShowRequestedTab() = 0;
    virtual void SetHighlightedIndex(int32_t index) = 0;
};

// The browser view's list of preset rows.
class IBrowserResultList
{
public:
    virtual ~IBrowserResultList() = default;

    // Replaces the selection (an empty list clears it).
    virtual void SelectRows(const std::vector<int32_t>& rows, bool notify) = 0;
    // Shows the row reached by stepping, with the encoder's fraction not yet stepped.
    virtual void ShowPendingRow(int32_t row, float remainder) = 0;
    virtual void RefreshHeader(size_t selectedCount, size_t rowCount) = 0;
    virtual void ScrollToFirstRow() = 0;
    virtual bool HasMultipleSelection() const = 0;
    virtual void RefreshMultipleSelection() = 0;
    // A row's favourite mark changed (its row of the preset list already says so).
    virtual void RepaintFavoriteMark(int32_t row) {}
};

// The header above the result list: its sort columns, its favourites and featured toggles, and
// the listeners it tells when a toggle changes.
class IResultListHeader
{
public:
    enum class Toggle : int32_t
    {
        Favorites = 0,
        Featured = 1,
    };

    virtual ~IResultListHeader() = default;

    virtual int32_t GetColumnCount() const = 0;
    virtual std::vector<std::string> GetColumnChoices(int32_t column) const = 0;
    virtual void SetColumnSelectedIndex(int32_t column, int32_t index) = 0;
    virtual void SetColumnText(int32_t column, const std::string& text) = 0;
    virtual bool HasToggle(Toggle toggle) const = 0;
    virtual void SetToggleState(Toggle toggle, bool on) = 0;
    // Every listener hears the toggle's new state.
    virtual void NotifyToggleListeners(Toggle toggle, bool on) = 0;
};

class IPresetBrowserView
{
public:
    virtual ~IPresetBrowserView() = default;

    // Recursive name search among the view's descendants; null when there is none of that name
    // or it is not of the asked kind.
    virtual IFilterPanel* FindFilterPanel(const std::string& name) = 0;
    virtual IActiveFiltersPanel* FindActiveFiltersPanel(const std::string& name) = 0;
    // The component that stands for a browse category (Instruments, Types, Characteristics,
    // SoundBanks, Artists, LikedSounds); null when the view has none.
    virtual IBrowseComponent* GetCategoryComponent(BrowseNodeKind kind) = 0;
    // Null when the view has no page tabs.
    virtual IBrowserPageTabs* GetPageTabs() = 0;
    // The view's argument-less change notification.
    virtual void EmitNotification() = 0;

    // ---- navigation and selection (the neutral bodies stand for a view without these parts) ----
    virtual IBrowserResultList* GetResultList() { return nullptr; }
    virtual IResultListHeader* GetResultListHeader() { return nullptr; }
    // The view's named signals ("OpenGuiPageLibrary", "ChangeMidiController", ...), without an
    // argument, with a text or with an integer.
    virtual void EmitSignal(const std::string& name) {}
    virtual void EmitSignal(const std::string& name, const std::string& value) {}
    virtual void EmitSignal(const std::string& name, int32_t value) {}
    // The library-page button exists, its page is showing and the button is on.
    virtual bool IsLibraryPageShowing() const { return false; }
    // The explore component is on and showing.
    virtual bool IsExploreShowing() const { return false; }
    // Remembers whether the library page was showing, then emits "OpenGuiPageExplore".
    virtual void SwitchToExplore() {}
    virtual void RefreshBrowseState() {}
    virtual void RefreshCurrentPresetDisplay() {}
    virtual void ResetFilterPanels() {}
    virtual void SetSearchBarText(const std::string& text) {}
    virtual void ResetResultHeader() {}
    virtual void EmitFiltersReset() {}
    // The controller's query has new results: the view rebuilds its rows from them (selecting the
    // current preset is the controller's, afterwards).
    virtual void UpdateResultList(bool selectCurrent) {}
    // Selects the row of the loaded preset (none when the list does not hold it).
    virtual void SelectCurrentPreset() {}
    // The result list takes the keyboard focus (after a tag row was chosen).
    virtual void FocusResultList() {}
    // Tells that installation files are missing (with a way to reinstall them).
    virtual void DisplayMissingFilePopup() {}
};

class IPresetToolbar
{
public:
    virtual ~IPresetToolbar() = default;

    // The toggle that shows the browser; null when the toolbar has none.
    virtual IBrowseComponent* GetBrowserButton() = 0;
    virtual void SetLikeState(bool liked) = 0;
    // The toolbar's save operation: (flag, value). False when a save in place failed (the toolbar
    // has told the user); true when it saved or opened its save dialog.
    virtual bool RequestSave(bool flag, int32_t value) = 0;
    virtual void RefreshAfterPresetLoaded() = 0;
    virtual void RefreshPresetDisplay() = 0;
    // The controller's current row, chosen elsewhere (a column browser), is shown and loaded
    // after the toolbar's delay; nothing without a current row.
    virtual void TakeSelectedPreset() = 0;
    // Whether its first (0) or second (1) menu component exists and is showing.
    virtual bool IsMenuShowing(int32_t menu) const = 0;
    // The outcome of one load of the asynchronous loader, on the message thread: 0 applied, 1 the
    // file does not exist, 2 not read, refused or not applied.
    virtual void ShowLoadResult(int32_t /*code*/) {}
};

} // namespace Corvane::JuceCorvaneLib
