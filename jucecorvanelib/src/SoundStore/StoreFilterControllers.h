#pragma once
// The store's filter controllers over the catalogue tables: the pack lists (every pack of the
// instrument, newest first, narrowed by the search and the genre filters), the genres and the
// sub-genres of the packs that pass the other filters. A selection change goes to the store
// controller, which decides what follows. Message thread only; selected names reach SQL only as
// bound values.

#include "jucecorvanelib/src/PresetBrowser/PacksController.h"
#include "jucecorvanelib/src/PresetBrowser/SmartFilledController.h"

namespace Corvane::JuceCorvaneLib
{

class SoundStoreController;

class PurchasablePacksController : public PacksController
{
public:
    void SetDescriptionInfo(const SmartFilledInfo& info, IPresetFilterHost* controller) override;
    // Every pack of the table (joined with the genre tables so that a genre condition in `condition`
    // can name sg.genre_id and ppg.subgenre_id), ordered by orderPrefix and then by issue date.
    SqlText BuildItemsQuery(const SqlText& joins, const SqlText& condition, const std::string& alias,
                            const SqlText& extraColumns, const SqlText& prefix) override;
    // Fills the pack-name to product-id map and the icons folder, then the items.
    void RunItemsQuery(const SqlText& sql, bool prune) override;
    // The presets of the selected packs (through their product ids); "1=0" while the store is open
    // with nothing selected, so that the store's preset list stays empty.
    void BuildSelectionCondition(const std::string& connector, SqlText& output, SqlText& joins) override;
    void ApplyFilters() override;

    SoundStoreController* mStoreController = nullptr;
    std::string mOrderPrefix;
};

class FilterStoreController : public SmartFilledController
{
public:
    void SetDescriptionInfo(const SmartFilledInfo& info, IPresetFilterHost* controller) override;
    void ApplyFilters() override;

    SoundStoreController* mStoreController = nullptr;
};

class FilterGenresController : public FilterStoreController
{
public:
    SqlText BuildItemsQuery(const SqlText& joins, const SqlText& condition, const std::string& alias,
                            const SqlText& extraColumns, const SqlText& prefix) override;
    void SortItems(std::vector<std::string>&) override {}
    void ClearSelection(bool apply) override;
    void RefreshViews() override;
    // Packs of a selected genre none of whose sub-genres is selected, or of a selected sub-genre.
    void BuildSelectionCondition(const std::string& connector, SqlText& output, SqlText& joins) override;
    // An emptied genre selection empties the sub-genre selection too (without notification).
    void ApplyFilters() override;
};

class FilterSubgenresController : public FilterStoreController
{
public:
    SqlText BuildItemsQuery(const SqlText& joins, const SqlText& condition, const std::string& alias,
                            const SqlText& extraColumns, const SqlText& prefix) override;
    // The panels show the sub-genres of the chosen genres (and of the genres of chosen sub-genres).
    void RefreshViews() override;
};

} // namespace Corvane::JuceCorvaneLib
