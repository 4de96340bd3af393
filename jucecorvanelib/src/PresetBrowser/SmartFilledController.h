#pragma once

// One filter category of the preset browser (packs, types, subtypes, characteristics, sound
// designers, artists, instrument variations): its item names, selection, available names and
// item descriptions, the SQL that lists its items and the condition that restricts the preset
// list to its selection, and the panels that show it.
//
// Message thread only; takes no lock. Statements run on the calling thread's connection. The
// selection reaches SQL only as bound values: conditions carry their values in SqlText.

#include "jucecorvanelib/src/PresetBrowser/IFilterPanel.h"
#include "jucecorvanelib/src/PresetBrowser/KeptRows.h"
#include "jucecorvanelib/src/PresetBrowser/SqlText.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class IPresetFilterHost;

struct SmartFilledInfo
{
    SmartFilledInfo() = default;
    SmartFilledInfo(std::string table, std::string column, std::string tableDisplayName, std::string alias);

    std::string table;              // catalogue table of the items (key_id, name, display_name)
    std::string column;             // Preset_Id column holding the item's key
    std::string tableDisplayName;   // Descriptions.table_display_name and usage event name
    std::string alias;              // alias of `table` in the caller's queries
    std::string extraColumn;        // optional fixed restriction on the aliased table
    std::string extraValue;         // SQL value the extra column is compared with (built-in text)
    int32_t extraOperator = 0;      // 0 " = ", 1 " != ", other: no operator
    bool sorted = true;
    bool alwaysMultiple = false;
};

class SmartFilledController
{
public:
    static constexpr const char* kAllEntry = "All";

    SmartFilledController() = default;
    virtual ~SmartFilledController();
    SmartFilledController(const SmartFilledController&) = delete;
    SmartFilledController& operator=(const SmartFilledController&) = delete;

    virtual void SetDescriptionInfo(const SmartFilledInfo& info, IPresetFilterHost* controller);
    virtual void RemoveView(IFilterPanel* panel);
    virtual void ClearViews();
    virtual SqlText BuildItemsQuery(const SqlText& joins, const SqlText& condition, const std::string& alias,
                                    const SqlText& extraColumns, const SqlText& prefix);
    virtual void RunItemsQuery(const SqlText& sql, bool prune);
    virtual void SortItems(std::vector<std::string>& names);
    virtual std::string GetItemImage(const std::string& name);
    virtual void OnItemClicked(bool closeOnClick);
    virtual void ShowItemDescription(const FilterItemButton* button, bool firstInRow, bool lastInRow, float value);
    virtual void ClearSelection(bool apply);
    virtual void RefreshViews();
    virtual void ApplyFilters();
    virtual void SetFocusedIndex(int32_t position, float value);
    virtual void SelectFocusedItem();
    virtual std::vector<int32_t> GetVisibleItemIndices();
    virtual std::vector<std::string> GetVisibleItems();
    virtual std::vector<int32_t> GetAvailableItemIndices();
    virtual int32_t GetNextVisibleIndex(int32_t current, int32_t step, bool unitStep);
    virtual std::string GetItemAt(int32_t position);
    virtual void OnSelectionReset();
    virtual int32_t IndexOfItem(const std::string& name);
    // Condition on the selection into output (emptied first); joins the caller's join text may
    // receive. Empty output: no restriction.
    virtual void BuildSelectionCondition(const std::string& connector, SqlText& output, SqlText& joins);

    void AddView(IFilterPanel* panel);
    void SetAvailableItems(std::vector<std::string>::const_iterator first, std::vector<std::string>::const_iterator last);
    void SetAvailableItems(const std::set<std::string>& names);
    void SetShowAllItems(bool showAll);
    void SetAllEntry(bool hasAll, bool hideAll);
    void SelectItem(const std::string& name, bool additive, bool apply, bool updateBrowserState);
    // The user's press on the item (or on its filter in the strip of the filters in force): the
    // selection toggled as SelectItem does, the strip at once, the rows as the host reads them.
    void PressItem(const std::string& name, bool additive);
    void SetSelection(const std::vector<std::string>& names, bool apply);
    void BuildKeyIdCondition(const std::string& connector, SqlText& output, const std::vector<std::string>& names);
    bool IsItemShown(const std::string& name, bool emptyNamesCount) const;
    int32_t FindNextShownIndex(int32_t current, int32_t step, const std::vector<std::string>& names, bool emptyNamesCount,
                               bool unitStep) const;

    IPresetFilterHost* mController = nullptr;
    // Set while PressItem runs: the query goes to the host's RefillAfterPress.
    bool mPressing = false;
    std::vector<IFilterPanel*> mViews;
    IFilterPanel* mHomeView = nullptr;
    SmartFilledInfo mInfo;
    bool mEnabled = true;
    bool mShowAllItems = true;
    bool mFilterVisible = true;
    bool mShowUnavailable = false;
    bool mShowEmptyNames = true;
    bool mWrapAround = false;
    bool mHasAllEntry = false;
    bool mHideAllEntry = false;
    int32_t mFocusedIndex = -1;
    bool mUseDisplayName = false;
    std::vector<std::string> mItems;
    std::set<std::string> mSelection;
    std::set<std::string> mAvailable;
    std::map<std::string, std::string> mDescriptions;
    // The item lists' statements of the last runs, read again only when the database changed.
    KeptRows mKeptRows;

protected:
    bool ShowsAllEntry() const { return mHasAllEntry && !mHideAllEntry; }
    const char* NameColumn() const { return mUseDisplayName ? "display_name" : "name"; }
    // Empties mItems, starting it with "All" when that entry is shown.
    void ResetItems();
    // Appends the first column of every row of the query to mItems.
    void ReadItems(const SqlText& sql);
    void FillPanels(const std::vector<std::string>& names, bool withHome);
};

// Case-insensitive lexicographic order of the item lists: bytes upper-cased in the default
// locale, compared as signed chars.
bool ItemNameLess(const std::string& left, const std::string& right);

} // namespace Corvane::JuceCorvaneLib
