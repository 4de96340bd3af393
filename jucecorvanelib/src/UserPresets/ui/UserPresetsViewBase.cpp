/*
 * Keeps a view's item buttons, their look, their selection and the separators drawn over them.
 * ReadViewAttributes stores the look and ConfigureItem copies it into an item as AddItem takes it,
 * so attributes have to be read before items are added. ClearItems empties the list and resets the
 * positions that point into it. The view listens to the items it holds, and each path that drops
 * an item removes that listener first.
 */
#include "jucecorvanelib/src/UserPresets/ui/UserPresetsViewBase.h"

#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

UserPresetsViewBase::UserPresetsViewBase(const std::string& inName)
    : SmartComponent(inName), mDraggingLine(std::make_unique<SmartComponent>(inName + "_DraggingLine"))
{
    // Added without being made visible: the line stays hidden until a view shows it.
    addChildComponent(*mDraggingLine);
    // Hits pass through the line and its children to whatever lies under it, so showing it doesn't
    // disturb the drag it marks.
    mDraggingLine->setInterceptsMouseClicks(false, false);
    RegisterSignal("IsEmpty", DeclarativeUI::SignatureIndexOf<void(int)>, &mIsEmpty);
}

UserPresetsViewBase::~UserPresetsViewBase()
{
    for (const auto& item : mItems)
        item->RemoveListener(this);
    if (mHeldItem != nullptr)
        mHeldItem->RemoveListener(this);
}

void UserPresetsViewBase::ReadViewAttributes(const rapidxml::xml_node<char>* inNode, SShared& ioShared)
{
    const rapidxml::xml_node<char>* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    // An attribute found in neither the node nor its style leaves the member as it was, so a
    // default set earlier survives.
    const auto colour = [&](const char* inAttribute, juce::Colour& ioColour) {
        if (auto read = AColour::GetOptionalColourAttribute(inAttribute, inNode, style, ioShared))
            ioColour = *read;
    };
    mMinimumHeightName = XMLUtils::GetResolvedStringAttribute(ioShared, "minimum-height-component", inNode, style, "");
    colour("item-hover-color", mItemHoverColour);
    colour("item-active-color", mItemActiveColour);
    colour("text-color-hover", mTextHoverColour);
    colour("text-color-active", mTextActiveColour);
    colour("text-color-grey", mTextGreyColour);
    colour("separator-color", mSeparatorColour);
    mItemHeight = XMLUtils::GetBoundedAttribute<int>("item-h", inNode, style, 85, ioShared.mDoubleConstants,
                                                     std::numeric_limits<int>::max());
    if (auto line = AColour::GetOptionalColourAttribute("dragging-line-color", inNode, style, ioShared))
        mDraggingLine->GetDrawable().SetBackgroundColour(*line);
    mItemCornerSize = float(XMLUtils::GetDoubleAttribute("item-rounded-corners-size", inNode, style, ioShared.mDoubleConstants,
                                                         0.0, std::numeric_limits<float>::max()));
    mItemSpacing = float(XMLUtils::GetDoubleAttribute("item-spacing", inNode, style, ioShared.mDoubleConstants, 0.0,
                                                      std::numeric_limits<float>::max()));
}

void UserPresetsViewBase::InitAfterAllGUILoaded(SShared& ioShared)
{
    SmartComponent::InitAfterAllGUILoaded(ioShared);
    // Reset first, so that a name no longer found leaves null rather than the component of an
    // earlier build.
    mMinimumHeightComponent = nullptr;
    if (!mMinimumHeightName.empty())
        if (const auto found = ioShared.mSharedComponents.find(mMinimumHeightName); found != ioShared.mSharedComponents.end())
            mMinimumHeightComponent = found->second;
    FindPopups(ioShared);
}

void UserPresetsViewBase::ConfigureItem(Button& ioItem)
{
    Button::ToggleAttributes toggle;
    toggle.mBackgroundActive = mItemActiveColour;
    toggle.mTextColourActive = mTextActiveColour;
    toggle.mTextColourHover = mTextHoverColour;
    ioItem.SetToggleAttributes(toggle);
    // Only this exact value leaves the item's own hover colour alone; the member's default,
    // transparent black, is a different value and is applied.
    if (mItemHoverColour != juce::Colour(0x00FFFFFFu))
        ioItem.GetHoverDrawable().SetBackgroundColour(mItemHoverColour);
    // The state colours, so that a change of state keeps the view's text colour.
    ioItem.SetTextColourInactive(GetDrawable().GetTextDrawable().GetColour());
    // A transparent colour counts as not set: applying it would make the text of an active item
    // vanish.
    if (!mTextActiveColour.isTransparent())
        ioItem.SetTextColourActive(mTextActiveColour);
    ioItem.GetDrawable().SetFont(GetDrawable().GetTextDrawable().GetFont(), true);
    if (mItemCornerSize > 0.0f)
    {
        ioItem.GetDrawable().SetRoundedCorners(15);
        // The size is scaled once, here: 4 at scale 2 gives 8. A later change of scale doesn't
        // reach items already added.
        ioItem.GetDrawable().SetRoundedCornersSize(GetScale() * mItemCornerSize);
    }
    ioItem.setVisible(true);
}

void UserPresetsViewBase::AddItem(std::unique_ptr<Button> inItem)
{
    ConfigureItem(*inItem);
    addAndMakeVisible(*inItem);
    inItem->AddListener(this);
    inItem->setWantsKeyboardFocus(true);
    // The move comes last because the lines above still use the pointer; from here the list owns
    // the item.
    mItems.push_back(std::move(inItem));
    mIsEmpty(0);
}

// Compares addresses, so a child inside an item gives -1, and so does the held item once it has
// left the list.
int UserPresetsViewBase::IndexOf(const juce::Component* inComponent) const
{
    for (size_t i = 0; i < mItems.size(); ++i)
        if (mItems[i].get() == inComponent)
            return int(i);
    return -1;
}

void UserPresetsViewBase::ClearItems()
{
    const auto& mouse = juce::Desktop::getInstance().getMainMouseSource();
    if (mouse.isDragging() || juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
    {
        // The pressed item stays a hidden child until a later clear: the toolkit still sends it
        // the rest of the gesture.
        if (mHeldItem == nullptr)
            if (const int held = IndexOf(mouse.getComponentUnderMouse()); held >= 0)
            {
                // The emptied slot is erased at once, or the loop below would call through a null
                // pointer. With A, B and C listed and B pressed, B is held while A and C are
                // destroyed.
                mHeldItem = std::move(mItems[size_t(held)]);
                mItems.erase(mItems.begin() + held);
                mHeldItem->setVisible(false);
                mHeldItem->RemoveListener(this);
            }
    }
    else if (mHeldItem != nullptr)
    {
        // No button is down, so the gesture that needed the held item is over and it can be
        // destroyed.
        removeChildComponent(mHeldItem.get());
        mHeldItem.reset();
    }
    for (const auto& item : mItems)
    {
        item->RemoveListener(this);
        removeChildComponent(item.get());
    }
    mItems.clear();
    // The selection and the keyboard position are indices into the list just emptied; kept, they
    // would point at unrelated items after a rebuild.
    mSelected.clear();
    mKeyboardIndex = -1;
    repaint();
    mIsEmpty(1);
}

void UserPresetsViewBase::UpdateItemsSelection()
{
    // Asks the virtual IsItemSelected, so a view that keeps its selection elsewhere than in
    // mSelected needs to override only that.
    for (size_t i = 0; i < mItems.size(); ++i)
        mItems[i]->SetToggleState(IsItemSelected(int(i)));
}

void UserPresetsViewBase::PaintOverlay(juce::Graphics& g)
{
    SmartComponent::PaintOverlay(g);
    if (!mSeparator)
        return;
    // Truncated and at least 1: scale 0.5 or 1.5 gives one pixel, 2.7 gives two. An item with
    // bottom 100 and thickness 2 has its line on rows 98 and 99, inside the item.
    int thickness = int(GetScale());
    if (thickness < 2)
        thickness = 1;
    g.setColour(mSeparatorColour);
    for (const auto& item : mItems)
        if (item->isVisible())
            g.fillRect(0, item->getBottom() - thickness, getWidth(), thickness);
}

} // namespace Corvane::JuceCorvaneLib
