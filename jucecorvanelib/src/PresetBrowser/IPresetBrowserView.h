#pragma once

// What the preset-browser controller asks of the preset browser view, its page tabs, its
// "Active Filters" strip and the preset toolbar. The views implement these; the controller keeps
// non-owning pointers to them while they exist. Message thread only.

#include "jucecorvanelib/src/PresetBrowser/BrowseNode.h"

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
};

class IPresetToolbar
{
public:
    virtual ~IPresetToolbar() = default;

    // The toggle that shows the browser; null when the toolbar has none.
    virtual IBrowseComponent* GetBrowserButton() = 0;
    virtual void SetLikeState(bool liked) = 0;
    // The toolbar's save operation: (flag, value).
    virtual void RequestSave(bool flag, int32_t value) = 0;
    virtual void RefreshAfterPresetLoaded() = 0;
    virtual void RefreshPresetDisplay() = 0;
    // Whether its first (0) or second (1) menu component exists and is showing.
    virtual bool IsMenuShowing(int32_t menu) const = 0;
};

} // namespace Corvane::JuceCorvaneLib
