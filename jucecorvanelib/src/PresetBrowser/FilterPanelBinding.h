#pragma once

// Binds the filter panels of a browser view to the filter controllers of a PresetFilters, and
// keeps the controllers' item lists and matching names in step with the filter state. The
// preset-browser controller owns one next to its PresetFilters and forwards its
// setBrowserComponent, RefreshFilterPanels, UpdateSmartFilledControllers and
// UpdateSmartFilledMatchingNames here.
//
// Message thread only; statements run on the calling thread's connection and carry every value
// from outside (selections, search text) as bound values.

#include "jucecorvanelib/src/PresetBrowser/IFilterPanel.h"
#include "jucecorvanelib/src/PresetBrowser/SqlText.h"

#include <functional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class IPresetFilterHost;
class PresetFilters;
class SmartFilledController;

// Finds a filter panel of the browser view by its name (recursive search among the view's
// descendants); null when the view has none of that name or it is not a filter panel.
using FilterPanelLookup = std::function<IFilterPanel*(const std::string& name)>;

// One statement of a filter controller's item list or matching names.
struct FilterItemsStatement
{
    SmartFilledController* controller = nullptr;
    SqlText statement;
    bool prune = false;         // the item list's run drops selections it no longer holds
    const char* label = "";     // logged before a matching-names run
};

class FilterPanelBinding
{
public:
    FilterPanelBinding(PresetFilters& filters, IPresetFilterHost& host);

    // Registers the view's panels with their filter controllers. Throws std::runtime_error
    // without a view (an empty lookup), CException when the view has neither packs panel or
    // neither types panel; nothing is registered then. Rebuilding the browse tree and the
    // active filters afterwards is the caller's.
    void BindPanels(const FilterPanelLookup& findPanel);
    // Applies every controller's stored show-all flag to its panels again.
    void RefreshFilterPanels();
    // Reruns every controller's item query under the global conditions (not the panels' own
    // selections); with refilter the preset query runs afterwards. The caller skips this until
    // the database is populated.
    void UpdateSmartFilledControllers(bool refilter);
    // Recomputes, for every bound controller whose panel is showing, which of its items still
    // match the other panels' selections and the search text. False when no panel needed it
    // (nothing was queried).
    bool UpdateSmartFilledMatchingNames();
    // The statements the two above run, in their order, with the filter state as it is (the
    // matching names with the WHERE clause of the preset query they follow).
    std::vector<FilterItemsStatement> ItemsStatements();
    std::vector<FilterItemsStatement> MatchingNamesStatements(const SqlText& listCondition);

    // A panel was registered with the controller (the characteristics: its own bound flag).
    bool IsBound(const SmartFilledController& controller) const;

private:
    PresetFilters& mFilters;
    IPresetFilterHost& mHost;
};

} // namespace Corvane::JuceCorvaneLib
