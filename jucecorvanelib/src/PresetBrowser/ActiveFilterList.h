#pragma once

// The filters in force, in the order the "Active Filters" strip shows them: every selected item
// of the packs, types, subtypes, characteristics, designers, variations and artists panels. Each
// entry can remove its own filter. Owned by the preset-browser controller, which attaches the
// strip when it is given the browser view. Message thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class IActiveFiltersPanel;
class PresetBrowserController;
class PresetFilters;

struct ActiveFilterEntry
{
    int32_t category = 0;        // a SearchFilters::FiltersCategories value
    std::string displayName;
    std::function<void()> remove;
};

class ActiveFilterList
{
public:
    // The owner whose filters the list shows; the store controller when it is the preset
    // manager's browser controller, else null; the strip to fill (null: none).
    void Attach(PresetBrowserController* owner, PresetBrowserController* store, IActiveFiltersPanel* panel);
    // The strip goes away; the owner stays.
    void DetachPanel() { mPanel = nullptr; }

    // Gathers the entries from the filters' selections and fills the strip; nothing without an
    // owner.
    void Rebuild(PresetFilters& filters);
    // No entries; the strip is filled empty.
    void Clear();
    // Runs the entry's removal (which rebuilds the list) when asked, then erases the entry at
    // that position if it is still the same filter. Out of range: nothing.
    void RemoveFilter(int32_t position, bool runAction);

    const std::vector<ActiveFilterEntry>& GetEntries() const { return mEntries; }
    PresetBrowserController* GetOwner() const { return mOwner; }
    PresetBrowserController* GetStoreController() const { return mStore; }
    IActiveFiltersPanel* GetPanel() const { return mPanel; }

private:
    void FillPanel();

    std::vector<ActiveFilterEntry> mEntries;
    PresetBrowserController* mOwner = nullptr;
    PresetBrowserController* mStore = nullptr;
    IActiveFiltersPanel* mPanel = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
