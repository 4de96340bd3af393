#pragma once

// Instrument variations filter: listed by display name, some instruments left out; the single
// selection "Multi" stands for the multi-instrument presets with both parts set. Message thread
// only.

#include "jucecorvanelib/src/PresetBrowser/SmartFilledController.h"

namespace Corvane::JuceCorvaneLib
{

class FilterVariationsController : public SmartFilledController
{
public:
    static constexpr const char* kMultiEntry = "Multi";
    static constexpr const char* kMultiVariationName = "Orvisk";

    SqlText BuildItemsQuery(const SqlText& joins, const SqlText& condition, const std::string& alias,
                            const SqlText& extraColumns, const SqlText& prefix) override;
    std::string GetItemImage(const std::string& name) override;
    void BuildSelectionCondition(const std::string& connector, SqlText& output, SqlText& joins) override;
};

} // namespace Corvane::JuceCorvaneLib
