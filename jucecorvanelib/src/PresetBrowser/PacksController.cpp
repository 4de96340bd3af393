/*
 * Builds the query for the pack list, looks up which of the listed packs the store sells, and
 * gives those packs the store's picture. RunItemsQuery fills mPurchasablePacks and mIconsFolder
 * before the base class runs the list query, and GetItemImage relies on both. RefreshViews hands
 * the finished items to the filter views and to the home view.
 */
#include "jucecorvanelib/src/PresetBrowser/PacksController.h"

#include "jucecorvanelib/src/PresetBrowser/IPresetFilterHost.h"
#include "jucecorvanelib/src/PresetBrowser/PathSafety.h"

#include <boost/filesystem/operations.hpp>

#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

namespace
{
int ReadStorePackRow(void* out, int count, char** values, char**)
{
    if (count < 1)
        return 0;
    auto* packs = static_cast<PacksController*>(out);
    if (count >= 2 && values[0] != nullptr && values[1] != nullptr)
        packs->mPurchasablePacks[values[0]] = static_cast<int32_t>(std::strtol(values[1], nullptr, 10));
    if (count >= 3 && values[2] != nullptr)
        packs->mIconsFolder = values[2];
    return 0;
}
} // namespace

SqlText PacksController::BuildItemsQuery(const SqlText& joins, const SqlText& condition, const std::string& alias,
                                         const SqlText& extraColumns, const SqlText& prefix)
{
    SqlText query = prefix;
    query += "SELECT DISTINCT p.name AS packname ";
    query += extraColumns;
    query += " FROM Preset_Id pi ";
    query += joins;
    query += condition;
    // The comparison gives 0 for other packs and 1 for "Factory", so ascending order puts
    // "Factory" last.
    query += std::string(" ORDER BY packname = '") + kFactoryPack + "' ASC, LOWER(" + alias + ".factory) DESC, LOWER(p.name) ASC";
    return query;
}

void PacksController::RunItemsQuery(const SqlText& sql, bool prune)
{
    mPurchasablePacks.clear();
    if (mController != nullptr)
    {
        SqlText storePacks("SELECT DISTINCT pp.name, pp.product_id, pp.icons_folder FROM Purchasable_Packs pp  WHERE pp.name IN (");
        storePacks += sql;
        storePacks += ");";
        // Over an unchanged database the kept rows are replayed through the same callback, which
        // refills the map cleared above.
        mKeptRows.Execute(mController->GetDatabase(), storePacks, &ReadStorePackRow, this);
    }
    SmartFilledController::RunItemsQuery(sql, prune);
}

std::string PacksController::GetItemImage(const std::string& name)
{
    const auto pack = mPurchasablePacks.find(name);
    // The pack name becomes a file name: only as one path component.
    if (pack != mPurchasablePacks.end() && !mIconsFolder.empty() && IsSinglePathComponent(name))
    {
        // Product 42 with the icons folder "/icons/" gives "/icons/42.png"; nothing here adds a
        // separator, so the folder must end with one.
        const std::string source = mIconsFolder + std::to_string(pack->second) + ".png";
        boost::system::error_code error;
        for (IFilterPanel* view : mViews)
        {
            const std::string folder = view->GetResolvedImageFolder();
            if (folder.empty() || !boost::filesystem::exists(source, error))
                continue;
            const std::string target = folder + name + ".png";
            // The copy is made only while the target is missing, so a picture already in the
            // view's folder is not overwritten.
            if (!boost::filesystem::exists(target, error))
                boost::filesystem::copy_file(source, target, error);   // no picture of its own when this fails
        }
    }
    return SmartFilledController::GetItemImage(name);
}

void PacksController::RefreshViews()
{
    for (IFilterPanel* view : mViews)
    {
        view->FillItems(mItems, false, true);
        view->EmitColourSignal();
    }
    if (mHomeView == nullptr)
        return;
    // With "Factory" as the sole pack the home view gets an empty list, while the filter views
    // still receive it.
    const bool onlyFactory = mItems.size() == 1 && mItems.front() == kFactoryPack;
    mHomeView->FillItems(onlyFactory ? std::vector<std::string>() : mItems, false, true);
}

} // namespace Corvane::JuceCorvaneLib
