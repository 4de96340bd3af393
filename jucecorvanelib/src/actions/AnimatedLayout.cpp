/*
 * Stacks the components of a layout along one axis and lets them glide to new places. Fit walks
 * the items with a running offset, sizes the container through SetLayoutSize and hands each place
 * to a placer. ResizeLayout passes SetComponentBounds as that placer, which either places a
 * component directly or queues a LayoutMove. The timer callback advances the queued moves by
 * elapsed time and applies the container size and visibilities held back meanwhile. Moves refer to
 * items by index, so they depend on the order of mItems.
 */
#include "jucecorvanelib/src/actions/AnimatedLayout.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/actions/AnimationClock.h"

#include <algorithm>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;
using Node = rapidxml::xml_node<char>;

AnimatedLayout* AnimatedLayout::Create(const Node& inNode, const std::string& inName, SShared& ioShared,
                                       SmartComponent* inRoot)
{
    // Held by a unique_ptr while the timing is read, because ReadTiming throws on an unknown
    // child; the caller then owns the released pointer.
    auto layout = std::make_unique<AnimatedLayout>(inName, GetLayoutAttribute(inNode, inName, ioShared, inRoot));
    layout->ReadTiming(inNode, "[LAYOUT] Unknown node ");
    return layout.release();
}

AnimatedLayout::AnimatedLayout(const std::string& inName, const LayoutAttribute& inAttribute)
    : Layout(inName, inAttribute)
{
}

AnimatedLayout::~AnimatedLayout()
{
    stopTimer();
}

void AnimatedLayout::ReadTiming(const Node& inNode, const std::string& inContext)
{
    for (const Node* child = inNode.first_node(); child != nullptr; child = child->next_sibling())
    {
        const std::string_view name(child->name(), child->name_size());
        if (name != "smartcomponent")
            throw CException(inContext + std::string(name), "Create", __LINE__);
        const auto* title = child->first_attribute("title");
        const auto* time = child->first_attribute("time-ms");
        const auto* steps = child->first_attribute("nb-step");
        // A child that lacks one of the three attributes, or names a component outside the layout,
        // is skipped silently; only a wrong element name throws.
        if (title == nullptr || time == nullptr || steps == nullptr)
            continue;
        if (ItemIndexOf(juce::String(std::string(XMLUtils::AttributeText(title)))) < 0)
            continue;
        // Text that is not a number reads as 0, and a duration of 0 makes a move arrive at its
        // first tick.
        mDuration = int32_t(std::atoi(std::string(XMLUtils::AttributeText(time)).c_str()));
        mStepCount = int32_t(std::atoi(std::string(XMLUtils::AttributeText(steps)).c_str()));
    }
}

int AnimatedLayout::ItemIndexOf(const juce::String& inName) const
{
    for (size_t index = 0; index < mItems.size(); ++index)
        if (mItems[index].mComponent->getName() == inName)
            return int(index);
    return -1;
}

void AnimatedLayout::SetComponentBounds(SmartComponent* inComponent, int inX, int inY, int inWidth, int inHeight)
{
    if (inComponent->getBounds() == juce::Rectangle<int>(inX, inY, inWidth, inHeight))
        return;
    const int index = ItemIndexOf(inComponent->getName());
    // Index 0 is the first item and -1 a component outside the layout; both are placed directly,
    // as is anything not visible yet.
    if (index <= 0 || !inComponent->juce::Component::isVisible() || mInitialSetup)
    {
        inComponent->setBounds(inX, inY, inWidth, inHeight);
        return;
    }
    inComponent->setSize(inWidth, inHeight);
    LayoutMove move;
    // The start is the present position, so a component caught in mid-glide goes on from there.
    // Its older move stays queued, but moves are applied in order and the newer one sets the
    // position last.
    move.mStartX = inComponent->getX();
    move.mStartY = inComponent->getY();
    move.mTargetX = inX;
    move.mTargetY = inY;
    move.mTickCount = 0;
    move.mItemIndex = index;
    StartMove(move);
}

void AnimatedLayout::StartMove(const LayoutMove& inMove)
{
    // JUCE raises an interval of 0 to 1 ms, so the first tick follows almost at once.
    stopTimer();
    mMoves.push_back(inMove);
    startTimer(0);
}

void AnimatedLayout::SetLayoutSize(int inWidth, int inHeight)
{
    if (mContainer == nullptr)
        return;
    // Both dimensions must be at least the present ones to apply now: with a container of 200 x
    // 30, a request for 250 x 20 waits as a whole, width included.
    if (mInitialSetup || (inWidth >= mContainer->getWidth() && inHeight >= mContainer->getHeight()))
    {
        mContainer->setSize(inWidth, inHeight);
        return;
    }
    mPendingWidth = inWidth;
    mPendingHeight = inHeight;
}

void AnimatedLayout::timerCallback()
{
    if (mMoves.empty())
        return;
    const int64_t now = AnimationClock::Now();
    bool allDone = true;
    for (LayoutMove& move : mMoves)
    {
        // The first tick only sets the time base: the elapsed time is still 0, so with a duration
        // the component stays at its start.
        if (move.mPreviousTick == 0)
            move.mPreviousTick = now;
        // A move whose item has left the list is dropped unapplied.
        if (move.IsStill() || move.mItemIndex < 0 || size_t(move.mItemIndex) >= mItems.size())
        {
            move.Reset();
            continue;
        }
        // The integer division counts whole milliseconds: 16.7 ms between two ticks add 16.
        move.mElapsed += double((now - move.mPreviousTick) / 1000000);
        move.mPreviousTick = now;
        // Without a duration a move arrives at its first tick.
        const double progress = mDuration > 0 ? move.mElapsed / double(mDuration) : 1.0;
        // Interpolates and clamps at the target in either direction: from 100 to 40, progress 0.5
        // gives 70, and progress 1.2 gives 28, which is raised to 40.
        const auto along = [progress](int32_t inStart, int32_t inTarget) {
            const int value = int(double(inStart) + double(inTarget - inStart) * progress);
            return inTarget >= inStart ? std::min(value, inTarget) : std::max(value, inTarget);
        };
        SmartComponent& component = *mItems[size_t(move.mItemIndex)].mComponent;
        component.RepaintPaintedBounds();
        component.setTopLeftPosition(along(move.mStartX, move.mTargetX), along(move.mStartY, move.mTargetY));
        component.RepaintPaintedBounds();
        // At exactly the duration a move already stands at its target, but it ends only at a later
        // tick.
        if (mDuration > 0 && move.mElapsed <= double(mDuration))
        {
            ++move.mTickCount;
            allDone = false;
            continue;
        }
        // The first move to end applies the held-back size, even while others still glide; -1 then
        // marks that nothing is pending.
        if (mPendingWidth >= 0 && mPendingHeight >= 0 && mContainer != nullptr)
        {
            mContainer->setSize(mPendingWidth, mPendingHeight);
            mPendingWidth = mPendingHeight = -1;
        }
        move.Reset();
    }
    if (allDone)
    {
        mMoves.clear();
        stopTimer();
        // The visibilities asked for meanwhile, without asking anyone again.
        for (const LayoutItem& item : mItems)
            item.mComponent->juce::Component::setVisible(item.mComponent->GetRequestedVisibility());
        return;
    }
    // A running timer keeps its period. Otherwise it is the duration divided by the steps, 500 /
    // 10 = 50 ms by default, and at least 1 ms.
    if (!isTimerRunning())
        startTimer(std::max(1, mStepCount > 0 ? mDuration / mStepCount : mDuration));
}

void AnimatedLayout::Fit(const Placer& inPlace, const char* inFunction, const char* inFile)
{
    if (mContainer == nullptr)
        return;
    // Only the stacking axis is fitted; the other one keeps the container's present size.
    const int length = mHorizontal ? GetLayoutWidth() : GetLayoutHeight();
    const int width = mHorizontal ? length : mContainer->getWidth();
    const int height = mHorizontal ? mContainer->getHeight() : length;
    mContainer->GetDrawable().SetBounds(juce::Rectangle<float>(0.0f, 0.0f, float(width), float(height)));
    int offset = 0;
    for (const LayoutItem& item : mItems)
    {
        SmartComponent& component = *item.mComponent;
        const juce::Rectangle<int> bounds = component.getBounds();
        // In this first pass the offset grows only past a requested component named "toolbarfile",
        // so items ahead of it are recorded at 0.
        component.RecordBoundsInParent(mHorizontal ? bounds.withX(offset) : bounds.withY(offset));
        if (component.GetRequestedVisibility() && component.getName() == "toolbarfile")
            offset += mHorizontal ? bounds.getWidth() : bounds.getHeight();
    }
    SetLayoutSize(width, height);
    offset = 0;
    for (const LayoutItem& item : mItems)
    {
        SmartComponent& component = *item.mComponent;
        const juce::Rectangle<int> bounds = component.getBounds();
        if (mHorizontal)
            inPlace(component, offset, bounds.getY(), bounds.getWidth(), bounds.getHeight());
        else
            inPlace(component, bounds.getX(), offset, bounds.getWidth(), bounds.getHeight());
        // An unrequested item gets a place but takes no room: widths 40, 30 (not requested) and 50
        // are placed at 0, 40 and 40.
        if (!component.GetRequestedVisibility())
            continue;
        offset += mHorizontal ? bounds.getWidth() : bounds.getHeight();
        CLOG("gui", 4, CLogFileName(inFile), ":", __LINE__, " [", inFunction, "] ",
             mHorizontal ? "update width of layout " : "update height of layout ", offset, " by adding component ",
             component.getName().toStdString());
    }
}

void AnimatedLayout::ResizeLayout(SmartComponent*)
{
    Fit([this](SmartComponent& ioComponent, int inX, int inY, int inWidth,
               int inHeight) { SetComponentBounds(&ioComponent, inX, inY, inWidth, inHeight); },
        "ResizeLayout", __FILE__);
}

bool AnimatedLayout::onSmartComponentVisibilityChanged(SmartComponent* inComponent, bool inVisible)
{
    if (!mListenToComponents)
        return true;
    // Without a tabbed group the change goes through after a new fit. With one, only hiding a
    // component that still shows is refused; timerCallback applies it later from the requested
    // visibility.
    if (mTabbedGroup == nullptr)
    {
        ResizeLayout(inComponent);
        return true;
    }
    // The group's hidden page stays until the moves are over.
    return inVisible || !inComponent->juce::Component::isVisible();
}

} // namespace Corvane::JuceCorvaneLib
