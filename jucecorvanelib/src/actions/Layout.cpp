/*
 * Arranges children of a container end to end along one axis and rearranges them as sizes or
 * visibility change. GetLayoutAttribute turns the XML node into settings and items, which the
 * constructor copies before listening to the components. Two passes do the work: ResizeLayout
 * places the items at the size they have and makes the container follow, while UpdateLayout takes
 * the container's size as given and shares it among the flexible items. Both change component
 * sizes, which come back through onSmartComponentResized; mResizing, mArranging and mInitialSetup
 * tell those echoes from outside changes. onAllGUILoaded makes the first fit.
 */
#include "jucecorvanelib/src/actions/Layout.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/actions/TabbedGroup.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;
using Node = rapidxml::xml_node<char>;
using Attribute = rapidxml::xml_attribute<char>;

namespace
{
constexpr const char* kTabChangeSignal = "ChangeFinishedForComponent";
constexpr const char* kResizeEndSlot = "resize-end";

const Attribute* Own(const Node& inNode, const char* inName)
{
    return inNode.first_attribute(inName);
}

bool ReadBool(const Node& inNode, const Attribute& inAttribute, const SShared& inShared)
{
    return VodizivUdo::ArithmeticExpression::ParseBool(XMLUtils::AttributeText(&inAttribute),
                                                       std::string_view(inNode.name(), inNode.name_size()),
                                                       std::string_view(inAttribute.name(), inAttribute.name_size()),
                                                       inShared.mDoubleConstants);
}

// Cuts towards zero and clamps while still a double, because converting an out-of-range double to
// int32_t is undefined: 2.9 gives 2 and 1e12 gives INT32_MAX. An infinite or NaN result counts as
// 0.
int32_t ReadLength(const Attribute& inAttribute, const SShared& inShared)
{
    const double value =
        VodizivUdo::ArithmeticExpression::Evaluate(XMLUtils::AttributeText(&inAttribute), inShared.mDoubleConstants);
    if (!std::isfinite(value))
        return 0;
    return int32_t(std::clamp(std::trunc(value), double(INT32_MIN), double(INT32_MAX)));
}

Layout::LayoutItem ReadItem(const Node& inChild, const std::string& inName, SShared& ioShared,
                            SmartComponent& inContainer, bool inHorizontal)
{
    Layout::LayoutItem item;
    const Attribute* title = Own(inChild, "title");
    XMLUtils::CheckRequiredAttribute(title, __FILE__, __LINE__, "title", inName);
    const std::string name = ioShared.ResolveText(XMLUtils::AttributeText(title));
    item.mComponent = inContainer.FindChild(name, false);
    if (item.mComponent == nullptr)
        throw CException("The layout child component " + name +
                             " has not been found. Must be a DIRECT child of layout component " +
                             inContainer.getName().toStdString(),
                         __FILE__, __LINE__);
    // The first spelling found wins: with fixed-length present, fixed-width and fixed-height are
    // not looked at, not even for the wrong-axis error.
    if (const Attribute* fixed = Own(inChild, "fixed-length"))
        item.mFixed = ReadBool(inChild, *fixed, ioShared);
    else if (const Attribute* width = Own(inChild, "fixed-width"))
    {
        if (!inHorizontal)
            throw CException("Can't have items with fixed-width in a vertical layout. Prefer to use fixed-length "
                             "instead of fixed-width or fixed-height.",
                             __FILE__, __LINE__);
        item.mFixed = ReadBool(inChild, *width, ioShared);
    }
    else if (const Attribute* height = Own(inChild, "fixed-height"))
    {
        if (inHorizontal)
            throw CException("Can't have items with fixed-height in an horizontal layout. Prefer to use fixed-length "
                             "instead of fixed-width or fixed-height.",
                             __FILE__, __LINE__);
        item.mFixed = ReadBool(inChild, *height, ioShared);
    }
    // Both attributes refine a fixed length, so they are not read for a flexible item.
    if (item.mFixed)
    {
        if (const Attribute* force = XMLUtils::FindAttribute("force-update", &inChild, nullptr))
            item.mForceUpdate = ReadBool(inChild, *force, ioShared);
        if (const Attribute* never = XMLUtils::FindAttribute("never-resize", &inChild, nullptr))
            item.mNeverResize = ReadBool(inChild, *never, ioShared);
    }
    if (const Attribute* minimum = Own(inChild, "min-length"))
        item.mMinLength = ReadLength(*minimum, ioShared);
    if (const Attribute* maximum = Own(inChild, "max-length"))
        item.mMaxLength = ReadLength(*maximum, ioShared);
    else if (const Attribute* minWidth = Own(inChild, "min-width"))
    {
        if (!inHorizontal)
            throw CException("Can't have items with min-width in a vertical layout. Prefer to use min-length instead "
                             "of min-width or min-height.",
                             __FILE__, __LINE__);
        item.mMinLength = ReadLength(*minWidth, ioShared);
    }
    else if (const Attribute* minHeight = Own(inChild, "min-height"))
    {
        if (inHorizontal)
            throw CException("Can't have items with min-height in an horizontal layout. Prefer to use min-length "
                             "instead of min-width or min-height.",
                             __FILE__, __LINE__);
        item.mMinLength = ReadLength(*minHeight, ioShared);
    }
    if (const Attribute* ratio = Own(inChild, "keep-ratio"))
        item.mKeepRatio = ReadBool(inChild, *ratio, ioShared);
    // A ratio item gets its length from the container's cross size, which leaves no place for a
    // fixed or minimum length. A min-length of 0 passes.
    if (item.mKeepRatio && (item.mFixed || item.mMinLength > 0))
        throw CException("Layout item  " + name + ": can't have both \"keep-ratio\" and (\"fixed-length\" or "
                         "\"min-length\")",
                         __FILE__, __LINE__);
    item.mLength = float(inHorizontal ? item.mComponent->getWidth() : item.mComponent->getHeight());
    return item;
}
} // namespace

// The order of reading matters: the container comes before the fixed sizes and the items, which
// are looked up in it, and the axis before the items, whose accepted attributes depend on it.
Layout::LayoutAttribute Layout::GetLayoutAttribute(const Node& inNode, const std::string& inName, SShared& ioShared,
                                                   SmartComponent* inRoot)
{
    LayoutAttribute attribute;
    // An ignored layout returns before a container is assigned or an item read.
    if (ioShared.mHosted)
        if (const Attribute* ignore = Own(inNode, "ignore-if-hosted"); ignore != nullptr && ReadBool(inNode, *ignore, ioShared))
            return attribute;
    attribute.mContainer = inRoot;
    if (const Attribute* component = Own(inNode, "component"))
    {
        const std::string name = ioShared.ResolveText(XMLUtils::AttributeText(component));
        const auto found = ioShared.mSharedComponents.find(name);
        if (found == ioShared.mSharedComponents.end() || found->second == nullptr)
            throw CException("The layout component " + name + " has not been found.", __FILE__, __LINE__);
        attribute.mContainer = found->second;
    }
    if (const Attribute* group = Own(inNode, "tabbed-group"))
    {
        const std::string name = ioShared.ResolveText(XMLUtils::AttributeText(group));
        const auto found = ioShared.mSignalSources.find(name);
        attribute.mTabbedGroup =
            found != ioShared.mSignalSources.end() ? dynamic_cast<TabbedGroup*>(found->second) : nullptr;
        if (attribute.mTabbedGroup == nullptr)
            throw CException("The layout component " + name + " has not been found.", __FILE__, __LINE__);
    }
    if (const Attribute* horizontal = Own(inNode, "horizontal"))
        attribute.mHorizontal = ReadBool(inNode, *horizontal, ioShared);
    if (const Attribute* listen = Own(inNode, "listen-comps"))
        attribute.mListenToComponents =
            xml_tools::ParseBool(XMLUtils::AttributeText(listen), "layout", "listen-comps");
    // A fixed size needs a container to take it from; without one the layout arranges nothing.
    if (const Attribute* height = Own(inNode, "fixed-height");
        height != nullptr && ReadBool(inNode, *height, ioShared) && attribute.mContainer != nullptr)
        attribute.mFixedHeight = attribute.mContainer->getHeight();
    // What is stored is the container's present size, not a flag. onSmartComponentResized later
    // replaces the one along the axis when the container is resized.
    if (const Attribute* width = Own(inNode, "fixed-width");
        width != nullptr && ReadBool(inNode, *width, ioShared) && attribute.mContainer != nullptr)
        attribute.mFixedWidth = attribute.mContainer->getWidth();
    if (const Attribute* fit = Own(inNode, "fit-to-screen"))
        attribute.mFitToScreen = ReadBool(inNode, *fit, ioShared);
    if (attribute.mContainer == nullptr)
        return attribute;
    ForEachChildNode(
        inNode, ioShared, "",
        [&](Node& ioChild) {
            const std::string_view name(ioChild.name(), ioChild.name_size());
            if (name == "smartcomponent")
                attribute.mItems.push_back(ReadItem(ioChild, inName, ioShared, *attribute.mContainer,
                                                    attribute.mHorizontal));
            else if (name != "replace" && name != "group")
                throw CException("[LAYOUT] Unknown node " + std::string(name), "operator()", __LINE__);
        },
        0);
    return attribute;
}

Layout::Layout(const std::string& inName, const LayoutAttribute& inAttribute)
    : ISmartComponentListener(inName),
      mHorizontal(inAttribute.mHorizontal),
      mFixedHeight(inAttribute.mFixedHeight),
      mFixedWidth(inAttribute.mFixedWidth),
      mListenToComponents(inAttribute.mListenToComponents),
      mFitToScreen(inAttribute.mFitToScreen),
      mContainer(inAttribute.mContainer),
      mItems(inAttribute.mItems),
      mTabbedGroup(inAttribute.mTabbedGroup)
{
    for (LayoutItem& item : mItems)
    {
        // The container's own placement of its children no longer moves them.
        item.mComponent->SetResizeMode(SmartComponent::None);
        item.mComponent->AddListener(this);
    }
    if (mContainer != nullptr)
        mContainer->AddListener(this);
    RegisterSlot<void()>("resizelayout", DeclarativeUI::e_void_void, [this] { ResizeLayout(mContainer); });
    // The index is a position in mItems; one outside the list is ignored.
    RegisterSlot<void(int)>(kResizeEndSlot, DeclarativeUI::e_void_int, [this](int inIndex) {
        if (inIndex >= 0 && size_t(inIndex) < mItems.size())
            ResizeLayout(mItems[size_t(inIndex)].mComponent);
    });
}

Layout::~Layout()
{
    // Null spares no component, so the layout leaves the listeners of its items and its container.
    Forget(nullptr);
}

void Layout::Forget(const SmartComponent* inGone)
{
    // The component being destroyed is walking its listeners: it is left alone.
    for (LayoutItem& item : mItems)
        if (item.mComponent != inGone)
            item.mComponent->RemoveListener(this);
    if (mContainer != nullptr && mContainer != inGone)
        mContainer->RemoveListener(this);
    mItems.clear();
    mContainer = nullptr;
}

// Width for a row, height for a column; CrossSize gives the other one. The passes below are
// written in these terms so that one calculation serves both directions.
int Layout::Length(const SmartComponent& inComponent) const
{
    return mHorizontal ? inComponent.getWidth() : inComponent.getHeight();
}

int Layout::CrossSize(const SmartComponent& inComponent) const
{
    return mHorizontal ? inComponent.getHeight() : inComponent.getWidth();
}

// Declared size times scale: 100 at scale 1.5 gives 150, whatever size the component has now. A
// never-resize item answers with its present length instead.
float Layout::FixedLength(const LayoutItem& inItem) const
{
    const SmartComponent& component = *inItem.mComponent;
    if (inItem.mNeverResize)
        return float(Length(component));
    const int declared = mHorizontal ? component.GetDeclaredWidth() : component.GetDeclaredHeight();
    return float(declared) * component.GetScale();
}

// Adds the wanted lengths and cuts once at the end: three of 33.4 give 100, where cutting each
// first would give 99. Hidden items take no room.
int Layout::VisibleLengthSum() const
{
    float sum = 0.0f;
    for (const LayoutItem& item : mItems)
        if (item.mComponent->GetRequestedVisibility())
            sum += item.mLength;
    return int(sum);
}

// Resizing the container can bring onSmartComponentResized back in, so the callers set
// mInitialSetup or mResizing first.
void Layout::ResizeContainerAlongAxis(int inLength)
{
    if (mHorizontal)
        mContainer->setSize(inLength, mContainer->getHeight());
    else
        mContainer->setSize(mContainer->getWidth(), inLength);
}

// Turns a place on the axis into a rectangle: position 40, length 100, cross 30 is (40, 0, 100,
// 30) in a row and (0, 40, 30, 100) in a column. Both passes record it before they set the
// matching bounds.
void Layout::RecordPlacement(SmartComponent& ioComponent, int inPosition, int inLength, int inCross)
{
    ioComponent.RecordBoundsInParent(mHorizontal ? juce::Rectangle<int>(inPosition, 0, inLength, inCross)
                                                 : juce::Rectangle<int>(0, inPosition, inCross, inLength));
}

int Layout::GetLayoutHeight() const
{
    return LayoutSize(false);
}

int Layout::GetLayoutWidth() const
{
    return LayoutSize(true);
}

int Layout::LayoutSize(bool inWidth) const
{
    // Zero counts as a fixed size here; a negative value means none is set.
    const int32_t fixed = inWidth ? mFixedWidth : mFixedHeight;
    if (fixed >= 0)
        return fixed;
    const auto size = [inWidth](const SmartComponent& inComponent) {
        return inWidth ? inComponent.getWidth() : inComponent.getHeight();
    };
    int total = 0;
    // Along the axis the items shown follow each other; across it the largest item sets the size.
    if (inWidth == mHorizontal)
    {
        for (const LayoutItem& item : mItems)
            if (item.mComponent->GetRequestedVisibility())
                total += size(*item.mComponent);
        return std::max(total, 1);
    }
    // Hidden items count here, unlike along the axis, so hiding the largest one does not change
    // this size.
    for (const LayoutItem& item : mItems)
        total = std::max(total, size(*item.mComponent));
    return total;
}

// A column with a fixed height keeps its container as it is, width included.
void Layout::SetLayoutSize(int inWidth, int inHeight)
{
    if (mContainer == nullptr || (!mHorizontal && mFixedHeight > 0))
        return;
    mContainer->setSize(inWidth, inHeight);
}

void Layout::SetComponentBounds(SmartComponent* inComponent, int inX, int inY, int inWidth, int inHeight)
{
    inComponent->setBounds(inX, inY, inWidth, inHeight);
}

// inComponent is tested for null and otherwise not used: the whole layout is redone whichever
// component asked.
void Layout::ResizeLayout(SmartComponent* inComponent)
{
    if (inComponent == nullptr || mContainer == nullptr)
        return;
    // The old value is put back at the end, so a nested call does not clear the flag for the outer
    // one.
    const bool wasResizing = mResizing;
    mResizing = true;
    // The layout's size along the axis, and across it the largest item shown.
    const int length = mHorizontal ? GetLayoutWidth() : GetLayoutHeight();
    int cross = 0;
    for (const LayoutItem& item : mItems)
        if (item.mComponent->isVisible())
            cross = std::max(cross, CrossSize(*item.mComponent));
    // With no shown item that has a cross size, the container keeps its own.
    if (cross == 0)
        cross = CrossSize(*mContainer);
    const int width = mHorizontal ? length : cross;
    const int height = mHorizontal ? cross : length;
    mContainer->GetDrawable().SetBounds(juce::Rectangle<float>(0.0f, 0.0f, float(width), float(height)));
    int offset = 0;
    // Hidden items are placed too, but the offset does not move past them: lengths 100, 50
    // (hidden) and 30 land at 0, 100 and 100, and the offset ends at 130.
    for (LayoutItem& item : mItems)
    {
        SmartComponent& component = *item.mComponent;
        const int own = Length(component);
        // The container still has its old cross size here. If SetLayoutSize changes it below and
        // the layout is listening, the container's notice runs UpdateLayout(true), which hands the
        // items the new one.
        const int across = CrossSize(*mContainer);
        RecordPlacement(component, offset, own, across);
        if (mHorizontal)
            SetComponentBounds(&component, offset, 0, own, across);
        else
            SetComponentBounds(&component, 0, offset, across, own);
        if (component.GetRequestedVisibility())
        {
            offset += own;
            CLOG("gui", 1, mHorizontal ? "update width of layout " : "update height of layout ", offset,
                 " by adding component ", component.getName().toStdString());
        }
    }
    SetLayoutSize(width, height);
    mResizing = wasResizing;
}

// Settles the fixed and ratio lengths, scales the flexible ones to the room left, then places the
// items. In a container of 300 with a fixed item of 100 and flexible ones of 100 and 50, excess is
// -50, flexible 150 and shared 200, so the two become 133.3 and 66.7.
void Layout::UpdateLayout(bool inUseContainerCrossSize)
{
    if (mContainer == nullptr)
        return;
    const bool wasArranging = mArranging;
    mArranging = true;
    if (mItems.empty())
    {
        mArranging = wasArranging;
        return;
    }
    const float containerLength = float(Length(*mContainer));
    const int containerCross = CrossSize(*mContainer);
    // Ends positive when the shown items are too long for the container, negative when room is
    // left.
    float excess = -containerLength;
    for (const LayoutItem& item : mItems)
        if (item.mComponent->GetRequestedVisibility())
            excess += item.mLength;
    float flexible = 0.0f;
    for (LayoutItem& item : mItems)
    {
        const bool visible = item.mComponent->GetRequestedVisibility();
        // The length follows the cross size: 80 by 40 in a row 60 high becomes 80 * 60 / 40 = 120,
        // and excess grows by 40 if the item is shown. A cross size of 0 is treated as 1, which
        // avoids a division by zero and keeps the ratio: at 0 the length becomes 80 / 40 = 2, and
        // back at 60 it is 2 * 60 = 120.
        if (item.mKeepRatio)
        {
            const int own = CrossSize(*item.mComponent);
            float length = item.mLength;
            if (own != containerCross)
            {
                if (containerCross != 0)
                    length = own != 0 ? item.mLength * float(containerCross) / float(own)
                                      : item.mLength * float(containerCross);
                else
                    length = own != 0 ? item.mLength / float(own) : item.mLength;
            }
            if (visible)
                excess += length - item.mLength;
            item.mLength = length;
        }
        else if (item.mFixed)
            item.mLength = FixedLength(item);
        else if (visible)
            flexible += item.mLength;
    }
    // What the visible flexible items share.
    const float shared = std::max(0.0f, flexible - std::min(excess, flexible));
    // Hidden items are scaled by the same factor, so they keep their proportion for when they
    // return. With less than 1 to share, lengths shrink to fractions of the flexible sum: 100 and
    // 50 become 0.67 and 0.33. They still hold the 2:1 ratio, and a later pass with 150 to share
    // turns them back into 100 and 50.
    for (LayoutItem& item : mItems)
    {
        if (item.mFixed || item.mKeepRatio)
            continue;
        if (flexible >= 1.0f && shared >= 1.0f)
            item.mLength = item.mLength * shared / flexible;
        else if (flexible >= 1.0f)
            item.mLength = item.mLength / flexible;
        else if (shared >= 1.0f)
            item.mLength = item.mLength * shared;
    }
    // Placement; the rounding error of each placed length is carried into the next flexible item.
    float placed = 0.0f, wanted = 0.0f, carry = 0.0f;
    for (LayoutItem& item : mItems)
    {
        SmartComponent& component = *item.mComponent;
        int length = 0;
        if (item.mFixed)
        {
            item.mLength = FixedLength(item);
            length = int(item.mLength);
        }
        else if (item.mKeepRatio)
            length = int(item.mLength);
        else
        {
            const float scale = component.GetScale();
            float value = std::round(item.mLength + carry);
            // The maximum is applied last, so it wins when the two conflict. Both limits are
            // scaled: a min-length of 40 at scale 1.5 holds the item at 60 or more.
            value = std::max(value, float(item.mMinLength) * scale);
            value = std::min(value, float(item.mMaxLength) * scale);
            length = int(std::trunc(value));
            if (mFixedHeight == 0 && mFixedWidth == 0)
                item.mLength = float(length);
        }
        // With false the items keep their own cross size here; onSmartComponentResized calls
        // ResizeLayout right after, which sets it.
        const int cross = inUseContainerCrossSize ? containerCross : CrossSize(component);
        const int position = int(placed);
        RecordPlacement(component, position, length, cross);
        if (mHorizontal)
            SetComponentBounds(&component, position, 0, length, cross);
        else
            SetComponentBounds(&component, 0, position, cross, length);
        // The real length is read back, so what a limit changed is carried as well: an item that
        // wanted 20 but was held at 40 leaves -20 for the next flexible one. In the example of
        // 300, 133.3 is placed as 133 and the carried 0.3 turns 66.7 into 67, which fills the
        // container exactly.
        if (component.GetRequestedVisibility())
        {
            wanted += item.mLength;
            placed += float(Length(component));
            carry = wanted - placed;
        }
    }
    mArranging = wasArranging;
}

// The first fit reads the lengths afresh, sizes the container along the axis, lets ResizeLayout
// find the cross size and then passes that on to the items. The closing UpdateLayout must be
// called by hand because resize notices are ignored while mInitialSetup is set.
void Layout::onAllGUILoaded()
{
    mInitialSetup = true;
    if (mTabbedGroup != nullptr &&
        !DeclarativeUI::SignalConnector(*mTabbedGroup, *this).Connect(kTabChangeSignal, kResizeEndSlot))
    {
        // Cleared before the throw, or later resize notices would stay ignored.
        mInitialSetup = false;
        throw CException(std::string("Cannot connect signal ") + kTabChangeSignal + " from TabbedGroup to slot " +
                             kResizeEndSlot + " from Layout",
                         __FILE__, __LINE__);
    }
    for (LayoutItem& item : mItems)
        item.mLength = float(Length(*item.mComponent));
    if (mContainer != nullptr)
    {
        const int fixed = FixedAxisSize();
        ResizeContainerAlongAxis(fixed > 0 ? fixed : VisibleLengthSum());
        ResizeLayout(mContainer);
        UpdateLayout(true);
    }
    mInitialSetup = false;
}

void Layout::onSmartComponentResized(SmartComponent* inComponent)
{
    // The initial fit resizes the container itself and arranges the items afterwards: were the
    // container's resize arranged at once, the items would take its old cross size and the fit
    // would keep it.
    if (!mListenToComponents || inComponent == nullptr || mInitialSetup)
        return;
    // Refreshes the fixed items before either pass uses them. With force-update or never-resize
    // the present size counts; otherwise it is the declared size times the scale.
    for (LayoutItem& item : mItems)
        if (item.mFixed)
            item.mLength = item.mForceUpdate || item.mNeverResize ? float(Length(*item.mComponent)) : FixedLength(item);
    if (inComponent == mContainer)
    {
        // Reached even while mResizing is set, which is how the items learn the cross size that
        // ResizeLayout has just given the container.
        UpdateLayout(true);
        if (FixedAxisSize() >= 0)
        {
            (mHorizontal ? mFixedWidth : mFixedHeight) = Length(*mContainer);
            return;
        }
        // Without a fixed size the container goes back to the sum of its items: fixed items adding
        // up to 180 in a container pulled to 300 return it to 180. The flag stops the notice of
        // this second resize from doing the same again.
        if (!mResizing)
        {
            mResizing = true;
            ResizeContainerAlongAxis(VisibleLengthSum());
            mResizing = false;
        }
        return;
    }
    // Notices caused by the layout's own placement of items end here.
    if (mArranging || mResizing)
        return;
    const auto found = std::find_if(mItems.begin(), mItems.end(),
                                    [&](const LayoutItem& inItem) { return inItem.mComponent == inComponent; });
    if (found == mItems.end())
        return;
    // With no fixed size the other items keep their lengths, and ResizeLayout moves them and the
    // container's end.
    if (FixedAxisSize() < 0)
    {
        found->mLength = float(Length(*inComponent));
        ResizeLayout(inComponent);
        return;
    }
    // A fixed size: the resized item takes its room from the others that are not fixed.
    float total = 0.0f;
    for (const LayoutItem& item : mItems)
        total += item.mLength;
    // Leaves at least 1 for the others: with a total of 300 the item gets 299 at most.
    const float length = std::clamp(float(Length(*inComponent)), 0.0f, std::max(0.0f, total - 1.0f));
    const float difference = length - found->mLength;
    const float rest = total - found->mLength;
    found->mLength = length;
    // The others give way in proportion to their lengths. Of three flexible items of 100, one
    // pulled to 160 makes difference 60 and rest 200, so each of the others loses 100 * 60 / 200 =
    // 30 and the total stays 300. The test avoids dividing by a rest of 0.
    if (rest != 0.0f)
        for (LayoutItem& item : mItems)
            if (&item != &*found && !item.mFixed)
                item.mLength -= item.mLength * difference / rest;
    UpdateLayout(false);
    ResizeLayout(inComponent);
}

// A visibility change is handled as a resize, and the flag is not needed because the passes ask
// GetRequestedVisibility themselves. With a tabbed group nothing happens here: the group's signal
// runs ResizeLayout through the "resize-end" slot.
bool Layout::onSmartComponentVisibilityChanged(SmartComponent* inComponent, bool)
{
    if (mTabbedGroup != nullptr)
        return true;
    if (mListenToComponents)
        onSmartComponentResized(inComponent);
    return true;
}

void Layout::onSmartComponentDestroyed(SmartComponent* inComponent)
{
    // An item gone, or the container: the layout arranges nothing from then on.
    Forget(inComponent);
}

} // namespace Corvane::JuceCorvaneLib
