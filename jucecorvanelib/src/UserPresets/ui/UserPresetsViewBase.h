#pragma once
// The common part of the tag list and the playlist views: a vertical stack of item buttons that
// take the view's look (its font, text colour and margin; the item colours of the element's
// attributes), separators under the items, a dragging line child ("<name>_DraggingLine") the
// playlist views show while an item is dragged, the signal "IsEmpty" (1 while there are no items)
// and the message popups of the view. Each derived view lays its items out and handles the drops.
// An item under a pressed mouse is kept alive through a rebuild, so that the toolkit never
// delivers events to a destroyed item.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/dialogs/PopupsHelper.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class UserPresetsViewBase : public DeclarativeUI::SmartComponent,
                            public PopupsHelper,
                            public DeclarativeUI::ISmartComponentListener,
                            public juce::DragAndDropTarget
{
public:
    explicit UserPresetsViewBase(const std::string& inName);
    ~UserPresetsViewBase() override;

    // The attributes every such view reads (the item colours, "item-h", "item-spacing", ...).
    void ReadViewAttributes(const rapidxml::xml_node<char>* inNode, SShared& ioShared);
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void PaintOverlay(juce::Graphics& g) override;

    virtual void ClearItems();
    virtual void UpdateItemsSelection();
    virtual bool IsItemSelected(int inIndex) const { return mSelected.count(inIndex) != 0; }
    virtual void OnItemClicked(int /*inIndex*/) {}
    virtual void OnItemRightClicked(const Button* /*inItem*/) {}

    void AddItem(std::unique_ptr<Button> inItem);
    // The item's position in the list, -1 when it is none of them.
    int IndexOf(const juce::Component* inComponent) const;
    const std::vector<std::unique_ptr<Button>>& GetItems() const { return mItems; }
    DeclarativeUI::SmartComponent& GetDraggingLine() { return *mDraggingLine; }

    bool mSeparator = true;
    juce::Colour mItemHoverColour{0u}, mItemActiveColour{0u}, mTextHoverColour{0u}, mTextActiveColour{0u};
    juce::Colour mTextGreyColour{0u}, mSeparatorColour{0u};
    int mItemHeight = 85;
    float mItemCornerSize = 0.0f;
    float mItemSpacing = 0.0f;

protected:
    void ConfigureItem(Button& ioItem);

    std::vector<std::unique_ptr<Button>> mItems;
    std::set<int> mSelected;
    int mKeyboardIndex = -1;
    std::string mMinimumHeightName;
    juce::Component* mMinimumHeightComponent = nullptr;

private:
    std::unique_ptr<DeclarativeUI::SmartComponent> mDraggingLine;
    std::unique_ptr<Button> mHeldItem;
    DeclarativeUI::Signal<void(int)> mIsEmpty;
};

} // namespace Corvane::JuceCorvaneLib
