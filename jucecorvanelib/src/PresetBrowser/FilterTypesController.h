#pragma once

// Types filter: types in the built-in display order; its condition merges the selected
// subtypes, a selected type with a selected subtype narrowing to that subtype. Message thread
// only.

#include "jucecorvanelib/src/PresetBrowser/SmartFilledController.h"

namespace Corvane::JuceCorvaneLib
{

class FilterTypesController : public SmartFilledController
{
public:
    void SortItems(std::vector<std::string>& names) override;
    void RefreshViews() override;
    void OnSelectionReset() override;
    // The output is not emptied first.
    void BuildSelectionCondition(const std::string& connector, SqlText& output, SqlText& joins) override;
};

} // namespace Corvane::JuceCorvaneLib
