#include "jucecorvanelib/src/widgets/Flex.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/CorvaneContext.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/Easing.h"

#include <chrono>
#include <climits>
#include <cmath>
#include <limits>
#include <map>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
using Names = std::map<std::string, int32_t, std::less<>>;

const Names kJustify = {{"flex-start", 0}, {"flex-end", 1},      {"center", 2},
                        {"space-between", 3}, {"space-around", 4}, {"space-evenly", 5}};
const Names kAlignContent = {{"stretch", 0}, {"flex-start", 1},    {"flex-end", 2},
                             {"center", 3},  {"space-between", 4}, {"space-around", 5}};
const Names kAlignItems = {{"stretch", 0}, {"flex-start", 1}, {"flex-end", 2}, {"center", 3}};
const Names kWrap = {{"no-wrap", 0}, {"wrap", 1}, {"wrapReverse", 2}};

constexpr int32_t kRow = 0, kRowReverse = 1, kColumn = 2, kColumnReverse = 3;
constexpr int32_t kNoWrap = 0, kWrapped = 1, kWrapReverse = 2;

int32_t ReadName(const Names& inNames, std::string_view inAttribute, const rapidxml::xml_node<char>* inNode,
                 const rapidxml::xml_node<char>* inStyle, const SShared& inShared, std::string_view inDefault)
{
    const std::string value = XMLUtils::GetResolvedStringAttribute(inShared, inAttribute, inNode, inStyle, inDefault);
    const auto found = inNames.find(value);
    if (found == inNames.end())
        throw CException(std::string(inAttribute) + ": '" + value + "' doesn't exist.", "jucecorvanelib/src/widgets/Flex",
                         __LINE__);
    return found->second;
}

int64_t NowMs()
{
    if (Flex::sClock)
        return Flex::sClock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int Truncated(double inValue)
{
    return int(std::clamp(std::trunc(inValue), double(INT_MIN), double(INT_MAX)));
}
} // namespace

std::function<int64_t()> Flex::sClock;

Flex* Flex::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared,
                   bool inHorizontal)
{
    // A flex binds no parameter, but a parameter attribute it cannot resolve is still an error.
    if (inNode->first_attribute("param") != nullptr)
        ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    const auto* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    auto flex = std::make_unique<Flex>(inName);
    flex->InitFlexFromXML(inNode, ioShared, style, inHorizontal);
    return flex.release();
}

Flex::Flex(const std::string& inName) : SmartComponent(inName), ISmartComponentListener(inName + "_Listener")
{
    UpdateGrowth();
}

Flex::~Flex()
{
    StopAnimation();
    for (NamedChild& entry : mNamedChildren)
        entry.child->RemoveListener(this);
}

void Flex::InitFlexFromXML(const rapidxml::xml_node<char>* inNode, SShared& ioShared,
                       const rapidxml::xml_node<char>* inStyle, bool inHorizontal)
{
    const auto& constants = ioShared.mDoubleConstants;
    mJustifyContent = ReadName(kJustify, inHorizontal ? "horizontal-align" : "vertical-align", inNode, inStyle,
                               ioShared, "flex-start");
    mAlignContent = ReadName(kAlignContent, "align-content", inNode, inStyle, ioShared, "flex-start");
    mAlignItems = ReadName(kAlignItems, "align-items", inNode, inStyle, ioShared, "stretch");
    mWrap = ReadName(kWrap, "wrap", inNode, inStyle, ioShared, "no-wrap");
    mIgnoreVisibleState =
        XMLUtils::GetBoolAttribute("ignore-visible-state", inNode, inStyle, mIgnoreVisibleState, constants);
    mIgnoreOwnVisibleState =
        XMLUtils::GetBoolAttribute("ignore-own-visible-state", inNode, inStyle, mIgnoreOwnVisibleState, constants);
    mForceScaleResize = XMLUtils::GetBoolAttribute("force-scale-resize", inNode, inStyle, mForceScaleResize, constants);
    const bool reverse = XMLUtils::GetBoolAttribute("reverse", inNode, inStyle, false, constants);
    mDirection = inHorizontal ? (reverse ? kRowReverse : kRow) : (reverse ? kColumnReverse : kColumn);
    mAdaptToChildrenLength =
        XMLUtils::GetDoubleAttribute("adapt-to-children-length", inNode, inStyle, constants,
                                     mAdaptToChildrenLength ? 1.0 : 0.0, std::numeric_limits<double>::max()) != 0.0;
    mAnimateResize = XMLUtils::GetBoolAttribute("animate-resize", inNode, inStyle, mAnimateResize, constants);
    mAnimationDuration = XMLUtils::GetBoundedAttribute<int32_t>("animation-duration", inNode, inStyle, 200, constants,
                                                                INT32_MAX);
    mEasingType = GetEasingTypeFromName(
        XMLUtils::GetResolvedStringAttribute(ioShared, "easing-type", inNode, inStyle, "OutCubic"));
    mFramesPerSecond = XMLUtils::GetBoundedAttribute<int32_t>("animation-frames-per-second", inNode, inStyle,
                                                              mFramesPerSecond, constants, INT32_MAX);
    UpdateGrowth();
}

// ---- when to lay out -------------------------------------------------------------------------------

void Flex::setVisible(bool inVisible)
{
    const bool wasVisible = isVisible();
    SmartComponent::setVisible(inVisible);
    if (inVisible != wasVisible)
        PerformLayout();
}

void Flex::UpdateAfterChildrenLoading()
{
    PerformLayout();
}

void Flex::InitAfterAllGUILoaded(SShared& /*ioShared*/)
{
    UpdateGrowth();
    mInitialised = true;
    PerformLayout();
}

void Flex::InitAsynchronouslyAtTheEnd()
{
    PerformLayout();
}

void Flex::UpdateLayout()
{
    // The flex box places the children instead of their resize modes.
    UpdateDrawableBounds();
    PerformLayout();
}

void Flex::ShowingChanged(bool inShowing)
{
    SmartComponent::ShowingChanged(inShowing);
    PerformLayout();
}

void Flex::AddNamedChild(SmartComponent* inChild)
{
    if (inChild != nullptr)
        inChild->AddListener(this);
    SmartComponent::AddNamedChild(inChild);
}

std::unique_ptr<SmartComponent> Flex::ReleaseNamedChild(const std::string& inName)
{
    if (SmartComponent* child = FindChild(inName, false))
        child->RemoveListener(this);
    return SmartComponent::ReleaseNamedChild(inName);
}

void Flex::RemoveNamedChild(SmartComponent* inChild)
{
    if (inChild != nullptr)
        inChild->RemoveListener(this);
    SmartComponent::RemoveNamedChild(inChild);
}

void Flex::DeleteNamedChild(SmartComponent* inChild)
{
    if (inChild != nullptr)
        inChild->RemoveListener(this);
    SmartComponent::DeleteNamedChild(inChild);
}

void Flex::onSmartComponentResized(SmartComponent* /*inChild*/)
{
    StopAnimation();
    PerformLayout();
}

void Flex::onSmartComponentDestroyed(SmartComponent* /*inChild*/)
{
    StopAnimation();
    PerformLayout();
}

void Flex::onSmartComponentShowingChanged(SmartComponent* /*inChild*/, bool /*inShowing*/)
{
    if (mIgnoreVisibleState)
        return;
    StopAnimation();
    PerformLayout();
}

void Flex::timerCallback()
{
    AnimateResizeStep();
}

// ---- settings ------------------------------------------------------------------------------------

void Flex::SetDirection(int32_t inDirection)
{
    mDirection = inDirection;
    UpdateGrowth();
}

void Flex::SetWrap(int32_t inWrap)
{
    mWrap = inWrap;
    UpdateGrowth();
}

void Flex::UpdateGrowth()
{
    // Where the content ends and which length follows it, by direction and wrap.
    struct Growth
    {
        bool farItemLast;
        bool vertical;
    };
    static const Growth kTable[4][3] = {
        {{true, false}, {true, true}, {false, true}},      // row
        {{false, false}, {true, false}, {false, true}},    // rowReverse
        {{true, true}, {true, false}, {false, false}},     // column
        {{false, true}, {true, false}, {false, false}},    // columnReverse
    };
    if (mDirection < 0 || mDirection > 3 || mWrap < 0 || mWrap > 2)
    {
        mFarItemIsLast = true;
        mGrowsVertically = false;
        return;
    }
    mFarItemIsLast = kTable[mDirection][mWrap].farItemLast;
    mGrowsVertically = kTable[mDirection][mWrap].vertical;
}

const AttributesMap& Flex::GetAttributesMap() const
{
    static const AttributesMap table = [this] {
        const bool row = mDirection == kRow || mDirection == kRowReverse;
        AttributesMap map(row ? "flex-horizontal" : "flex-vertical", SmartComponent::GetAttributesMap());
        map.DefReadWrite("direction", &Flex::mDirection, 0)
            .DefReadWrite("wrap", &Flex::mWrap, 0)
            .DefReadWrite("vertical-align", &Flex::mAlignContent, 0)
            .DefReadWrite("align-items", &Flex::mAlignItems, 0)
            .DefReadWrite("horizontal-align", &Flex::mJustifyContent, 0)
            .DefReadWrite("ignore-visible-state", &Flex::mIgnoreVisibleState, false)
            .DefReadWrite("ignore-own-visible-state", &Flex::mIgnoreOwnVisibleState, false)
            .DefReadWrite("force-scale-resize", &Flex::mForceScaleResize, true)
            .DefReadWrite("adapt-to-children-length", &Flex::mAdaptToChildrenLength, false)
            .DefReadWrite("animate-resize", &Flex::mAnimateResize, false)
            .DefReadWrite("animation-duration", &Flex::mAnimationDuration, 500)
            .DefReadWrite("easing-type", &Flex::mEasingType, 2)
            .DefReadWrite("animation-frames-per-second", &Flex::mFramesPerSecond, 1000);
        return map;
    }();
    return table;
}

// ---- layout --------------------------------------------------------------------------------------

void Flex::PerformLayout()
{
    if (!mInitialised || mInLayout || (!mIgnoreOwnVisibleState && !isVisible()) || mAnimating)
        return;
    mInLayout = true;
    // Direction and wrap may have been written through the attribute table.
    UpdateGrowth();
    mFlexBox.items.clear();
    mFlexBox.flexDirection = juce::FlexBox::Direction(mDirection);
    mFlexBox.flexWrap = juce::FlexBox::Wrap(mWrap);
    mFlexBox.alignContent = juce::FlexBox::AlignContent(mAlignContent);
    mFlexBox.alignItems = juce::FlexBox::AlignItems(mAlignItems);
    mFlexBox.justifyContent = juce::FlexBox::JustifyContent(mJustifyContent);

    const float scale = GetScale();
    const float desktopScale = mDrawableContext != nullptr ? mDrawableContext->mDesktopScale : 1.0f;
    const bool rowDirection = mDirection == kRow || mDirection == kRowReverse;
    const bool columnDirection = mDirection == kColumn || mDirection == kColumnReverse;
    for (NamedChild& entry : mNamedChildren)
    {
        SmartComponent& child = *entry.child;
        if (!mIgnoreVisibleState && !child.isVisible())
            continue;
        const FlexItemSettings& settings = child.GetFlexItem();
        const bool scaled = (mForceScaleResize && settings.forceScaleResize) || child.GetResizeMode() == UsingScale;
        const bool desktop = !scaled && child.GetResizeMode() == UsingDesktopScale;
        const auto size = [&](bool inFill, double inFraction, double inValue, int inContainer) {
            if (inFill || std::abs(inFraction - 1.0) < 0.0001)
                return float(inContainer);
            if (scaled)
                return float(Truncated(inValue * scale + 0.5));
            if (desktop)
                return float(Truncated(inValue * 0.5 * desktopScale + 0.5));
            return float(Truncated(inFraction * inContainer + 0.5));
        };
        const float w = size(mFillWidth, entry.relW, entry.w, getWidth());
        const float h = size(mFillHeight, entry.relH, entry.h, getHeight());
        const float limitScale = scaled ? scale : desktop ? float(child.getDesktopScaleFactor()) : 1.0f;
        const auto limit = [limitScale](int inValue) { return inValue == -1 ? -1.0f : float(inValue) * limitScale; };

        juce::FlexItem item(child);
        item.order = settings.order;
        item.alignSelf = settings.alignSelf;
        item.flexShrink = 1.0f;
        item.flexBasis = 0.0f;
        if (settings.flex >= 0)
        {
            item.flexGrow = float(settings.flex);
            item.width = rowDirection ? -1.0f : columnDirection ? w : -1.0f;
            item.height = rowDirection ? h : -1.0f;
        }
        else
        {
            item.flexGrow = 0.0f;
            item.width = w;
            item.height = h;
        }
        item.minWidth = limit(settings.minWidth);
        item.maxWidth = limit(settings.maxWidth);
        item.minHeight = limit(settings.minHeight);
        item.maxHeight = limit(settings.maxHeight);
        item.margin = juce::FlexItem::Margin(limit(settings.marginTop), limit(settings.marginRight),
                                             limit(settings.marginBottom), limit(settings.marginLeft));
        mFlexBox.items.add(item);
    }

    juce::Rectangle<float> box(0.0f, 0.0f, float(getWidth()), float(getHeight()));
    if (mAdaptToChildrenLength)
    {
        if (mGrowsVertically)
            box.setHeight(float(mUnboundedLength));
        else
            box.setWidth(float(mUnboundedLength));
    }
    mFlexBox.performLayout(box);

    if (mAdaptToChildrenLength)
    {
        int length = 1;
        if (!mFlexBox.items.isEmpty())
        {
            if (mWrap == kWrapped || mWrap == kWrapReverse)
            {
                int far = 0;
                for (const NamedChild& entry : mNamedChildren)
                {
                    const SmartComponent& child = *entry.child;
                    if (!mIgnoreVisibleState && !child.isVisible())
                        continue;
                    far = std::max(far, mGrowsVertically
                                            ? child.getBottom() + child.GetFlexItem().marginBottom
                                            : child.getRight() + child.GetFlexItem().marginRight);
                }
                length = 1 + far;
            }
            else
            {
                const juce::FlexItem& item = mFarItemIsLast ? mFlexBox.items.getReference(mFlexBox.items.size() - 1)
                                                            : mFlexBox.items.getReference(0);
                const juce::Component& child = *item.associatedComponent;
                length = mGrowsVertically ? child.getBottom() + int(item.margin.bottom) + 1
                                          : child.getRight() + int(item.margin.right) + 1;
            }
        }
        const int current = mGrowsVertically ? getHeight() : getWidth();
        if (length != current)
        {
            if (mAnimateResize)
            {
                mAnimating = true;
                mProgress = 0.0;
                mTargetLength = length;
                mStartLength = current;
                mLengthDelta = length - current;
                mLastTick = NowMs();
                mGrowing = length > current;
                mRate = 1.0 / double(mAnimationDuration);
                startTimerHz(mFramesPerSecond);
            }
            else
                ResizeTo(length);
        }
    }
    Fire(mBuiltInSignals.mHeightChanged, getHeight());
    Fire(mBuiltInSignals.mWidthChanged, getWidth());
    mInLayout = false;
}

void Flex::ResizeTo(int inLength)
{
    // The parent's record follows, so that its own layout keeps the new length.
    RecordBoundsInParent(mGrowsVertically ? getBounds().withHeight(inLength) : getBounds().withWidth(inLength));
    if (mGrowsVertically)
        SetHeight(inLength);
    else
        SetWidth(inLength);
}

void Flex::StopAnimation()
{
    if (!mAnimating)
        return;
    mAnimating = false;
    stopTimer();
}

void Flex::AnimateResizeStep()
{
    const int64_t now = NowMs();
    const double sum = mProgress + double(now - mLastTick) * mRate;
    mProgress = sum < 1.0 ? sum : 1.0;   // also for a zero duration (not a number)
    mLastTick = now;
    const float eased = ApplyEasing(mEasingType, float(mProgress));
    const int length = mStartLength + int(double(mLengthDelta) * double(eased));
    ResizeTo(length);
    if ((mGrowing && length >= mTargetLength) || (!mGrowing && length <= mTargetLength))
        StopAnimation();
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
