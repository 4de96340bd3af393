#pragma once
// Layout ("layout"): arranges named direct children of one container in a row ("horizontal") or
// a column. Along the axis a fixed item keeps its own length, a "keep-ratio" item scales with the
// container's cross size, and the other (flexible) items share what is left in proportion to
// their lengths, within their "min-length" and "max-length". An item whose requested visibility
// is false takes no room. The container's length follows the items unless the layout fixes it
// ("fixed-width", "fixed-height": the container's size when the layout is read).
//
// It re-arranges when an item or the container is resized or an item's visibility changes
// ("listen-comps"), when its slots are called ("resizelayout" (), "resize-end" (int: the item
// index)), after each page change of the tabbed group it follows ("tabbed-group"), and once
// when the whole view is built.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"

#include <rapidxml/rapidxml.hpp>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;
class TabbedGroup;

class Layout : public DeclarativeUI::ISmartComponentListener, public DeclarativeUI::Slots
{
public:
    struct LayoutItem
    {
        DeclarativeUI::SmartComponent* mComponent = nullptr;
        bool mFixed = false;
        bool mKeepRatio = false;
        bool mForceUpdate = false;
        bool mNeverResize = false;
        int32_t mMinLength = 0;          // unscaled
        int32_t mMaxLength = INT32_MAX;  // unscaled
        float mLength = 0.0f;            // what the layout gives the component
    };

    struct LayoutAttribute
    {
        DeclarativeUI::SmartComponent* mContainer = nullptr;
        std::vector<LayoutItem> mItems;
        TabbedGroup* mTabbedGroup = nullptr;
        bool mHorizontal = false;
        bool mListenToComponents = true;
        bool mFitToScreen = false;
        int32_t mFixedHeight = -1;
        int32_t mFixedWidth = -1;
    };

    // The element's settings; inRoot is the container when the element names none. CException for an unknown container, tabbed group or child, and for the item
    // settings that contradict each other.
    static LayoutAttribute GetLayoutAttribute(const rapidxml::xml_node<char>& inNode, const std::string& inName,
                                              SShared& ioShared, DeclarativeUI::SmartComponent* inRoot);

    Layout(const std::string& inName, const LayoutAttribute& inAttribute);
    ~Layout() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentResized(DeclarativeUI::SmartComponent* inComponent) override;
    bool onSmartComponentVisibilityChanged(DeclarativeUI::SmartComponent* inComponent, bool inVisible) override;
    void onSmartComponentDestroyed(DeclarativeUI::SmartComponent* inComponent) override;
    void onAllGUILoaded() override;

    // Shares the container's length among the items and places them.
    virtual void UpdateLayout(bool inUseContainerCrossSize);
    // Places the items one after the other at their own lengths and fits the container to them.
    virtual void ResizeLayout(DeclarativeUI::SmartComponent* inComponent);
    virtual void SetComponentBounds(DeclarativeUI::SmartComponent* inComponent, int inX, int inY, int inWidth,
                                    int inHeight);
    virtual void SetLayoutSize(int inWidth, int inHeight);
    virtual int GetLayoutHeight() const;
    virtual int GetLayoutWidth() const;

    const std::vector<LayoutItem>& GetItems() const { return mItems; }
    DeclarativeUI::SmartComponent* GetContainer() const { return mContainer; }

protected:
    bool mInitialSetup = false;
    bool mHorizontal = false;
    int32_t mFixedHeight = -1;
    int32_t mFixedWidth = -1;
    bool mListenToComponents = true;
    bool mArranging = false;
    bool mResizing = false;
    bool mFitToScreen = false;
    DeclarativeUI::SmartComponent* mContainer = nullptr;
    std::vector<LayoutItem> mItems;
    TabbedGroup* mTabbedGroup = nullptr;

private:
    int Length(const DeclarativeUI::SmartComponent& inComponent) const;
    int CrossSize(const DeclarativeUI::SmartComponent& inComponent) const;
    float FixedLength(const LayoutItem& inItem) const;
    int32_t FixedAxisSize() const { return mHorizontal ? mFixedWidth : mFixedHeight; }
    int VisibleLengthSum() const;
    int LayoutSize(bool inWidth) const;
    void ResizeContainerAlongAxis(int inLength);
    void RecordPlacement(DeclarativeUI::SmartComponent& ioComponent, int inPosition, int inLength, int inCross);
    void Forget(const DeclarativeUI::SmartComponent* inGone);
};

} // namespace Corvane::JuceCorvaneLib
