#pragma once

// Sound designers filter: designers ordered by their number of presets in the whole database;
// designers with fewer than 15 presets are not listed. Message thread only.

#include "jucecorvanelib/src/PresetBrowser/SmartFilledController.h"

#include <utility>

namespace Corvane::JuceCorvaneLib
{

class FilterDesignersController : public SmartFilledController
{
public:
    static constexpr int32_t kMinimumPresets = 15;

    void RunItemsQuery(const SqlText& sql, bool prune) override;
    void SortItems(std::vector<std::string>& names) override;

    std::vector<std::pair<std::string, int32_t>> mPresetCounts;   // descending count
};

} // namespace Corvane::JuceCorvaneLib
