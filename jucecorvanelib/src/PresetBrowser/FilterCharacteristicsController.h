#pragma once

// Characteristics filter: characteristics grouped by their type ("Styles", "Genres",
// "Characteristics"), shown in one typed panel per type; a preset must carry every selected one.
// Message thread only.

#include "jucecorvanelib/src/PresetBrowser/SmartFilledController.h"

namespace Corvane::JuceCorvaneLib
{

class FilterCharacteristicsController : public SmartFilledController
{
public:
    struct TypedView
    {
        std::string type;
        IFilterPanel* panel = nullptr;
    };

    void ClearViews() override;
    SqlText BuildItemsQuery(const SqlText& joins, const SqlText& condition, const std::string& alias,
                            const SqlText& extraColumns, const SqlText& prefix) override;
    void RunItemsQuery(const SqlText& sql, bool prune) override;
    void RefreshViews() override;
    void SetFocusedIndex(int32_t position, float value) override;
    std::vector<int32_t> GetVisibleItemIndices() override;
    std::vector<std::string> GetVisibleItems() override;
    int32_t GetNextVisibleIndex(int32_t current, int32_t step, bool unitStep) override;
    std::string GetItemAt(int32_t position) override;
    int32_t IndexOfItem(const std::string& name) override;
    void BuildSelectionCondition(const std::string& connector, SqlText& output, SqlText& joins) override;

    void AddTypedView(const TypedView& entry);
    void SetCurrentType(const std::string& type) { mCurrentType = type; }
    size_t GetSelectedCount() const { return mSelection.size(); }

    std::vector<TypedView> mTypedViews;
    std::map<std::string, std::vector<std::string>> mNamesByType;
    std::string mCurrentType;
    bool mBound = true;   // the preset query groups on the selection only while bound

private:
    const std::vector<std::string>* CurrentTypeNames() const;
};

} // namespace Corvane::JuceCorvaneLib
