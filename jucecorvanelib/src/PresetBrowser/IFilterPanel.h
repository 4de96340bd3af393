#pragma once

// What a filter controller asks of the filter panels registered with it (the filter panel
// widgets implement it). Message thread only.

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class SmartFilledController;

class IFilterPanel
{
public:
    virtual ~IFilterPanel() = default;

    // The controller always passes (names, false, true).
    virtual void FillItems(const std::vector<std::string>& names, bool keepScroll, bool notify) = 0;
    // Picture file of an item; empty when it has none.
    virtual std::string GetItemImage(const std::string& name, bool hover) = 0;
    virtual void HighlightItem(int32_t position, float value) = 0;
    virtual void ScrollToItem(int32_t position) = 0;
    // False while the panel (or a parent) is disabled and it is not set to stay active then.
    virtual bool AcceptsUpdates() const = 0;
    virtual void ShowPanel(bool show) = 0;         // the smart component's show/hide
    virtual void SetPanelVisible(bool visible) = 0;
    virtual void SetShowOnlySelected(bool onlySelected) = 0;
    virtual void RefreshItem(int32_t position) = 0;
    virtual void RefreshAllItems() = 0;
    virtual void Relayout() = 0;                   // lays itself out again and takes its new size
    virtual std::string GetPanelName() const = 0;
    virtual void RemoveFromParent() = 0;           // detaches without deleting
    virtual void EmitColourSignal() = 0;           // colour of its current selection state
    // The panel's picture folder as the image manager resolves it; empty when unset or unknown.
    virtual std::string GetResolvedImageFolder() const = 0;
    // Before binding: expanded, every item row cleared, resized to its content.
    virtual void ResetPanel() = 0;
    // The filter controller whose items the panel shows (not owned).
    virtual void SetModel(SmartFilledController* controller) = 0;
};

// Where an item's button lies in its top-level component, and the text it shows.
struct FilterItemButton
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::string text;
};

} // namespace Corvane::JuceCorvaneLib
