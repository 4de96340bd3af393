#pragma once
// The resizable tabbed groups ("resizable_tabbed_group"): a tabbed group, or one bound to a
// parameter when its "default" child names one, that resizes a "base-component" (typically the
// frame around the pages) to the current page's size plus "base-w" and "base-h": its width when
// "resize-flags" has bit value 1, its height with bit value 2 (the default). The base keeps its
// position and follows the visible page when that page is resized. Every tab has one page.
// Threads: the message thread.

#include "jucecorvanelib/src/actions/TabbedGroup.h"

namespace Corvane::JuceCorvaneLib
{

class ResizableTabbedGroupBase
{
public:
    static constexpr int32_t kResizeWidth = 1;
    static constexpr int32_t kResizeHeight = 2;

    // The group of the element with the resize attributes; a base name that matches no
    // component leaves the base unset.
    static TabbedGroup* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);

    virtual ~ResizableTabbedGroupBase() = default;
    // The base (not owned) and its margins: a width or height of 0 or less takes the base's own;
    // the group listens to the base. A null base only unsets it.
    virtual void SetBaseComponent(DeclarativeUI::SmartComponent* inBase, int32_t inWidth, int32_t inHeight) = 0;

    DeclarativeUI::SmartComponent* GetBaseComponent() const { return mBaseComponent; }
    DeclarativeUI::SmartComponent* GetCurrentPage() const { return mCurrentPage; }
    int32_t GetBaseW() const { return mBaseW; }
    int32_t GetBaseH() const { return mBaseH; }
    int32_t GetResizeFlags() const { return mResizeFlags; }

protected:
    void AttachBase(DeclarativeUI::SmartComponent* inBase, int32_t inWidth, int32_t inHeight,
                    DeclarativeUI::ISmartComponentListener& ioListener);
    // Sizes the base after the page (null: the margins alone).
    void ResizeBase(DeclarativeUI::SmartComponent* inPage);
    // The first page of a tab, null when it has none.
    static DeclarativeUI::SmartComponent* FirstPage(const TabbedGroup& inGroup, size_t inTab);
    // Follows the visible page (the off page when shown, else the first shown first page).
    void OnResized(const TabbedGroup& inGroup, DeclarativeUI::SmartComponent* inComponent);
    // True when the destroyed component was the base, which is then forgotten.
    bool ForgetBase(DeclarativeUI::SmartComponent* inComponent);

    DeclarativeUI::SmartComponent* mBaseComponent = nullptr;
    int32_t mBaseW = 0;
    int32_t mBaseH = 0;
    int32_t mResizeFlags = kResizeHeight;
    DeclarativeUI::SmartComponent* mCurrentPage = nullptr;
};

class ResizableTabbedGroup : public TabbedGroup, public ResizableTabbedGroupBase
{
public:
    using TabbedGroup::TabbedGroup;

    void SetCurrentTab(int32_t inIndex, bool inByClick) override;
    void SetToggleTabState(bool inOn) override;
    // A click switches tabs without SetCurrentTab: the base follows the page it shows.
    void OnTabButtonClicked(DeclarativeUI::SmartComponent* inComponent) override;
    void SetBaseComponent(DeclarativeUI::SmartComponent* inBase, int32_t inWidth, int32_t inHeight) override;
    void onSmartComponentResized(DeclarativeUI::SmartComponent* inComponent) override;
    void onSmartComponentDestroyed(DeclarativeUI::SmartComponent* inComponent) override;
    void onAllGUILoaded() override;
};

class ResizableTabbedGroupControlled : public TabbedGroupControlled, public ResizableTabbedGroupBase
{
public:
    using TabbedGroupControlled::TabbedGroupControlled;

    void OnParameterChanged(int32_t inParamId) override;
    void ParameterValueChanged(int32_t inParamId) override { OnParameterChanged(inParamId); }
    void SetBaseComponent(DeclarativeUI::SmartComponent* inBase, int32_t inWidth, int32_t inHeight) override;
    void onSmartComponentResized(DeclarativeUI::SmartComponent* inComponent) override;
    void onSmartComponentDestroyed(DeclarativeUI::SmartComponent* inComponent) override;
};

} // namespace Corvane::JuceCorvaneLib
