/*
 * Flattens the selections of seven filter panels into one list of removable entries and shows
 * their names in a strip. Rebuild refills mEntries and FillPanel sends the names in the same
 * order, so a position in the strip is an index into mEntries, which RemoveFilter relies on.
 * Attach has to come before Rebuild, which returns early without an owner.
 */
#include "jucecorvanelib/src/PresetBrowser/ActiveFilterList.h"

#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"
#include "jucecorvanelib/src/PresetBrowser/PresetFilters.h"

namespace Corvane::JuceCorvaneLib
{

// Stores the pointers without owning them and fills nothing; the strip gets its names at the next
// Rebuild or Clear.
void ActiveFilterList::Attach(PresetBrowserController* owner, PresetBrowserController* store, IActiveFiltersPanel* panel)
{
    mOwner = owner;
    mStore = store;
    mPanel = panel;
}

void ActiveFilterList::Rebuild(PresetFilters& filters)
{
    if (mOwner == nullptr)
        return;
    struct Category
    {
        SmartFilledController* controller;
        SearchFilters::FiltersCategories category;
    };
    // The order here is the order of the strip: pack A with types B and C gives positions 0, 1 and
    // 2.
    const Category categories[] = {
        {&filters.mPacks, SearchFilters::Packs},
        {&filters.mTypes, SearchFilters::Types},
        {&filters.mSubtypes, SearchFilters::Subtypes},
        {&filters.mCharacteristics, SearchFilters::Characteristics},
        {&filters.mDesigners, SearchFilters::SoundDesigners},
        {&filters.mVariations, SearchFilters::Variations},
        {&filters.mArtists, SearchFilters::Artists},
    };
    mEntries.clear();
    for (const Category& entry : categories)
    {
        SmartFilledController* controller = entry.controller;
        // Each action holds its own copy of the name, as pressing the item changes the selection
        // being read here. It also points into filters, which must outlive the entries.
        for (const std::string& name : controller->mSelection)
        {
            // A toggle of a selected item deselects it and runs the preset query again.
            mEntries.push_back({static_cast<int32_t>(entry.category), name,
                                [controller, name] { controller->PressItem(name, true); }});
        }
    }
    FillPanel();
}

void ActiveFilterList::RemoveFilter(int32_t position, bool runAction)
{
    if (position < 0 || static_cast<size_t>(position) >= mEntries.size())
        return;
    // The action rebuilds the list, so it runs from a copy of the entry.
    const ActiveFilterEntry entry = mEntries[static_cast<size_t>(position)];
    if (runAction && entry.remove)
        entry.remove();
    // With A, B, C and position 1, a removal that rebuilt the list to A, C leaves C there, which
    // stays. If B is still there, because no action ran or the list was not rebuilt, it is erased
    // here.
    if (static_cast<size_t>(position) < mEntries.size())
    {
        const ActiveFilterEntry& now = mEntries[static_cast<size_t>(position)];
        if (now.displayName == entry.displayName && now.category == entry.category)
        {
            mEntries.erase(mEntries.begin() + position);
            FillPanel();
        }
    }
}

void ActiveFilterList::Clear()
{
    // Drops the entries without running their actions, so the panels' selections stay as they are.
    mEntries.clear();
    FillPanel();
}

void ActiveFilterList::FillPanel()
{
    if (mPanel == nullptr)
        return;
    std::vector<std::string> names;
    names.reserve(mEntries.size());
    for (const ActiveFilterEntry& entry : mEntries)
        names.push_back(entry.displayName);
    mPanel->FillItems(names, false, true);
}

} // namespace Corvane::JuceCorvaneLib
