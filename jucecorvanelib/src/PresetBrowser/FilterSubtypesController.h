#pragma once

// Subtypes filter: the subtypes of the selected types, grouped by their type. Reaches the types
// filter through the preset-browser controller. Message thread only.

#include "jucecorvanelib/src/PresetBrowser/SmartFilledController.h"

namespace Corvane::JuceCorvaneLib
{

class FilterSubtypesController : public SmartFilledController
{
public:
    struct TypedView
    {
        std::string type;
        IFilterPanel* panel = nullptr;   // may be null
    };
    struct TypeSubtypes
    {
        std::string type;
        std::vector<std::string> subtypes;
    };

    void RemoveView(IFilterPanel* panel) override;
    void ClearViews() override;
    void RunItemsQuery(const SqlText& sql, bool prune) override;
    void RefreshViews() override;
    void SetFocusedIndex(int32_t position, float value) override;
    std::vector<int32_t> GetVisibleItemIndices() override;
    int32_t GetNextVisibleIndex(int32_t current, int32_t step, bool unitStep) override;
    std::string GetItemAt(int32_t position) override;

    // The subtypes of the type ("All" first when the category has that entry); empty, without
    // "All", for a type without subtypes.
    std::vector<std::string> GetSubtypes(const std::string& type) const;
    void AddTypedView(const TypedView& entry) { mTypedViews.push_back(entry); }

    std::vector<TypedView> mTypedViews;
    std::vector<TypeSubtypes> mSubtypesByType;

private:
    // The first selected type; empty without one or without a controller.
    std::string FirstSelectedType() const;
    IFilterPanel* TypedPanel(const std::string& type) const;
};

} // namespace Corvane::JuceCorvaneLib
