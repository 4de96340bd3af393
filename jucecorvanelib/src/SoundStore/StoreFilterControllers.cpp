/*
 * Builds the SQL that fills the store's pack, genre and sub-genre lists and turns their selections
 * into conditions for other queries. SetDescriptionInfo has to run first: it keeps the host as a
 * SoundStoreController pointer, null for another kind of host, and the later methods branch on it.
 * With the pointer set, a selection change is handed to the store controller; without it the base
 * class applies the filter. The genre and sub-genre filters work as a pair, in which the genre
 * side clears, redraws and writes conditions for both.
 */
#include "jucecorvanelib/src/SoundStore/StoreFilterControllers.h"

#include "jucecorvanelib/src/PresetBrowser/IPresetFilterHost.h"
#include "jucecorvanelib/src/SoundStore/SoundStoreController.h"

#include <algorithm>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

namespace
{
struct PackMapRead
{
    std::map<std::string, int32_t>* packs;
    std::string* iconsFolder;
};

// Called per row with name, product id and icons folder. Null values are skipped, a repeated name
// keeps its first id because emplace does not overwrite, and the last non-null folder wins.
int ReadPackMapRow(void* out, int columns, char** values, char**)
{
    if (columns < 1)
        return 0;
    auto& read = *static_cast<PackMapRead*>(out);
    if (columns >= 2 && values[0] != nullptr && values[1] != nullptr)
        read.packs->emplace(values[0], static_cast<int32_t>(std::atoi(values[1])));
    if (columns >= 3 && values[2] != nullptr)
        *read.iconsFolder = values[2];
    return 0;
}

// "(column=k1 OR column=k2)" of the integer keys.
void AppendKeyCondition(SqlText& output, const std::string& column, const std::vector<std::string>& keys,
                        const std::string& connector)
{
    for (const std::string& key : keys)
    {
        const SqlValue number = KeyValue(key);
        if (!std::holds_alternative<int64_t>(number))
            continue;
        output += output.empty() ? "(" : connector;
        output += column + "=" + std::to_string(std::get<int64_t>(number));
    }
    if (!output.empty())
        output += ")";
}
} // namespace

// ---- pack lists ----

void PurchasablePacksController::SetDescriptionInfo(const SmartFilledInfo& info, IPresetFilterHost* controller)
{
    SmartFilledController::SetDescriptionInfo(info, controller);
    mStoreController = dynamic_cast<SoundStoreController*>(controller);
    // Set after the base call, so that nothing the base takes from info can undo it. The query
    // already orders the packs by date.
    mInfo.sorted = false;
}

SqlText PurchasablePacksController::BuildItemsQuery(const SqlText&, const SqlText& condition, const std::string& alias,
                                                    const SqlText& extraColumns, const SqlText& prefix)
{
    const std::string& a = alias;
    // Left joins keep packs that have no sub-genre row. A pack with several sub-genres yields
    // several joined rows, which the DISTINCT below folds into one name.
    const std::string joins = " LEFT JOIN Purchasable_Packs_SubGenres ppg ON ppg.product_id = " + a +
                              ".product_id LEFT JOIN Subgenres sg ON sg.key_id = ppg.subgenre_id "
                              "LEFT JOIN Genres g ON g.key_id = sg.genre_id ";
    const std::string order =
        " ORDER BY " + (mOrderPrefix.empty() ? std::string() : mOrderPrefix + ", ") + "date(" + a + ".issued_on) DESC";
    SqlText query = prefix + SqlText("SELECT DISTINCT " + a + ".name ") + extraColumns +
                    SqlText(" FROM " + mInfo.table + " " + a + joins);
    std::string separator = " ";
    if (!condition.empty())
    {
        // The condition follows the joins directly, so it must bring its own WHERE; the extra
        // column is then added with AND.
        query += SqlText(separator) + condition;
        separator = " AND ";
    }
    else
        query += " WHERE ";
    if (!mInfo.extraColumn.empty())
        query += separator + a + "." + mInfo.extraColumn + " = " + mInfo.extraValue;
    return query + SqlText(order);
}

void PurchasablePacksController::RunItemsQuery(const SqlText& sql, bool prune)
{
    // The map is emptied even without a host controller, whereas mIconsFolder keeps its old value
    // until a row supplies a new one.
    mPurchasablePacks.clear();
    if (mController != nullptr)
    {
        PackMapRead read{&mPurchasablePacks, &mIconsFolder};
        // The left join keeps packs that sql does not return, so the map is not narrowed by the
        // current filters.
        SqlText packs = SqlText("SELECT DISTINCT p.name, p.product_id, p.icons_folder FROM Purchasable_Packs p LEFT JOIN (") +
                        sql + SqlText(") AS r ON r.name = p.name");
        Execute(mController->GetDatabase(), packs, &ReadPackMapRow, &read);
    }
    SmartFilledController::RunItemsQuery(sql, prune);
}

void PurchasablePacksController::BuildSelectionCondition(const std::string& connector, SqlText& output, SqlText& joins)
{
    if (mStoreController == nullptr)
        return;
    // Replaces whatever the caller had in output, which also gives AppendKeyCondition the empty
    // text it relies on.
    output.clear();
    if (mSelection.empty())
    {
        if (mStoreController->GetStorePanel() != nullptr && mStoreController->IsStoreOpen())
            output = "1=0";
        return;
    }
    // The names are bound, one placeholder each, and only the integer ids found for them are
    // written into the condition text.
    SqlParams names(mSelection.begin(), mSelection.end());
    std::string lookup = "SELECT product_id FROM " + mInfo.table + " WHERE name IN (" + PlaceholderList(names.size()) + ")";
    if (!mInfo.extraColumn.empty())
        lookup += " AND " + mInfo.extraColumn + " = " + mInfo.extraValue;
    std::vector<std::string> ids;
    mController->GetDatabase().execute(lookup, names, &Database::CollectFirstColumn, &ids);
    if (ids.empty())
        return;
    // Added together with the condition, which names prod_ids. The surrounding query must use the
    // alias pi for the presets.
    joins += " LEFT OUTER JOIN Preset_ProductIds prod_ids ON pi.key_id = prod_ids.preset_key ";
    AppendKeyCondition(output, "prod_ids.product_id", ids, connector);
}

void PurchasablePacksController::ApplyFilters()
{
    if (mStoreController != nullptr)
        mStoreController->OnListSelectionChanged(*this);
    else
        PacksController::ApplyFilters();
}

// ---- genre filters ----

void FilterStoreController::SetDescriptionInfo(const SmartFilledInfo& info, IPresetFilterHost* controller)
{
    SmartFilledController::SetDescriptionInfo(info, controller);
    mStoreController = dynamic_cast<SoundStoreController*>(controller);
}

void FilterStoreController::ApplyFilters()
{
    if (mStoreController != nullptr)
        mStoreController->OnListSelectionChanged(*this);
    else
        SmartFilledController::ApplyFilters();
}

namespace
{
// The inner select finds the product ids that pass the other filters, with packs under the alias
// pp; the outer one lists the names attached to those ids. These are inner joins, so a genre
// without a passing pack does not appear. joinTail must define nameAlias.
SqlText BuildGenreItemsQuery(const std::string& nameAlias, const std::string& joinTail, const SqlText& filter,
                             const SqlText& where, const SqlText& extraColumns, const SqlText& prefix)
{
    return prefix + SqlText("SELECT DISTINCT " + nameAlias + ".name FROM (SELECT pp.product_id ") + extraColumns +
           SqlText(" FROM Purchasable_Packs pp ") + filter + where +
           SqlText(") AS res JOIN Purchasable_Packs_SubGenres ppg ON res.product_id = ppg.product_id " + joinTail);
}
} // namespace

SqlText FilterGenresController::BuildItemsQuery(const SqlText& joins, const SqlText& condition, const std::string& alias,
                                                const SqlText& extraColumns, const SqlText& prefix)
{
    return BuildGenreItemsQuery(alias,
                                "JOIN SubGenres sg ON sg.key_id = ppg.subgenre_id JOIN Genres " + alias +
                                    " ON sg.genre_id = " + alias + ".key_id ",
                                joins, condition, extraColumns, prefix);
}

void FilterGenresController::ClearSelection(bool apply)
{
    SmartFilledController::ClearSelection(apply);
    // Selected sub-genres restrict the packs even with no genre selected, so leaving them would
    // keep the lists narrowed.
    if (mStoreController != nullptr)
        mStoreController->GetSubgenreFilter().ClearSelection(apply);
}

void FilterGenresController::RefreshViews()
{
    SmartFilledController::RefreshViews();
    // The sub-genre panels are derived from the genre selection and are therefore redrawn after
    // it.
    if (mStoreController != nullptr)
        mStoreController->GetSubgenreFilter().RefreshViews();
}

void FilterGenresController::ApplyFilters()
{
    if (mSelection.empty() && mStoreController != nullptr)
        mStoreController->GetSubgenreFilter().SetSelection({}, false);
    FilterStoreController::ApplyFilters();
}

void FilterGenresController::BuildSelectionCondition(const std::string& connector, SqlText& output, SqlText&)
{
    std::vector<std::string> genres(mSelection.begin(), mSelection.end());
    FilterSubgenresController* subgenres = mStoreController != nullptr ? &mStoreController->GetSubgenreFilter() : nullptr;
    // A genre with a selected sub-genre is dropped, because its own condition would let in all its
    // packs and cancel the narrower choice. With genres A and B and sub-genre B1 of B selected,
    // what remains is A or B1.
    if (subgenres != nullptr && !genres.empty())
        genres.erase(std::remove_if(genres.begin(), genres.end(),
                                    [&](const std::string& genre) {
                                        for (const std::string& sub : mStoreController->GetSubgenresOfGenre(genre))
                                            if (subgenres->mSelection.count(sub) != 0)
                                                return true;
                                        return false;
                                    }),
                     genres.end());
    SqlText condition;
    BuildKeyIdCondition(connector, condition, genres);
    if (subgenres != nullptr)
    {
        SqlText sub;
        SqlText unused;
        subgenres->BuildSelectionCondition(" OR ", sub, unused);
        if (!condition.empty() && !sub.empty())
        {
            // Merges two bracketed conditions into one by cutting the closing bracket of the first
            // and the opening bracket of the second: "(x=1)" and "(y=5)" become "(x=1 OR y=5)".
            // Both must therefore be wrapped in exactly one outer pair.
            condition.sql.pop_back();
            sub.sql.erase(0, 1);
            condition += SqlText(" OR ") + sub;
        }
        else
            condition += sub;
    }
    output += condition;
}

SqlText FilterSubgenresController::BuildItemsQuery(const SqlText& joins, const SqlText& condition, const std::string& alias,
                                                   const SqlText& extraColumns, const SqlText& prefix)
{
    return BuildGenreItemsQuery(alias,
                                "JOIN SubGenres " + alias + " ON sg.key_id = ppg.subgenre_id JOIN Genres g ON g.key_id = " +
                                    alias + ".genre_id ",
                                joins, condition, extraColumns, prefix);
}

void FilterSubgenresController::RefreshViews()
{
    if (mStoreController == nullptr)
        return;
    std::vector<std::string> genres(mStoreController->GetGenreFilter().mSelection.begin(),
                                    mStoreController->GetGenreFilter().mSelection.end());
    // Adds the parent genre of each selected sub-genre, so that a chosen sub-genre stays visible
    // when its genre is not selected. The search keeps a genre from being listed twice, which
    // would repeat its sub-genres.
    for (const std::string& sub : mSelection)
        if (const auto genre = mStoreController->GetGenreOfSubgenre(sub))
            if (std::find(genres.begin(), genres.end(), *genre) == genres.end())
                genres.push_back(*genre);
    std::vector<std::string> shown;
    for (const std::string& genre : genres)
        for (const std::string& sub : mStoreController->GetSubgenresOfGenre(genre))
            shown.push_back(sub);
    FillPanels(shown, true);
}

} // namespace Corvane::JuceCorvaneLib
