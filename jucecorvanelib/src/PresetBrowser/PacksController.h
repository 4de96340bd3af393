#pragma once

// Packs (banks) filter: the pack named "Factory" last, then factory packs before user packs, by
// name; packs offered in the sound-pack store show the store's picture. Message thread only.

#include "jucecorvanelib/src/PresetBrowser/SmartFilledController.h"

namespace Corvane::JuceCorvaneLib
{

class PacksController : public SmartFilledController
{
public:
    static constexpr const char* kFactoryPack = "Factory";

    SqlText BuildItemsQuery(const SqlText& joins, const SqlText& condition, const std::string& alias,
                            const SqlText& extraColumns, const SqlText& prefix) override;
    void RunItemsQuery(const SqlText& sql, bool prune) override;
    std::string GetItemImage(const std::string& name) override;
    void RefreshViews() override;

    std::map<std::string, int32_t> mPurchasablePacks;   // pack name -> store product id
    std::string mIconsFolder;
};

} // namespace Corvane::JuceCorvaneLib
