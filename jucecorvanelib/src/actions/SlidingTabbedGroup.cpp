/*
 * Animates the tab changes of a parameter-bound group. SetCurrentTab and OnParameterChanged ignore
 * their arguments and give the parameter's tab to SlideTo, which chooses the direction and either
 * places the pages at once or starts the timer. timerCallback then moves both pages tick by tick,
 * swaps them and settles the new one. While the timer runs a slide is under way: mCurrentIdx is
 * still the tab that leaves and mTargetIdx the one that arrives, and they are brought together
 * when the slide settles.
 */
#include "jucecorvanelib/src/actions/SlidingTabbedGroup.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/Easing.h"
#include "jucecorvanelib/src/widgets/BlurableComponent.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonBase.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

SlidingTabbedGroupControlled* SlidingTabbedGroupControlled::Create(const rapidxml::xml_node<char>* inNode,
                                                                   const std::string& inName, SShared& ioShared)
{
    const int32_t paramId = ReadDefaultParamId(inNode, inName, ioShared);
    if (paramId < 0)
        throw CException(inName + ": sliding_tabbed_group needs a default child with param", __FILE__, __LINE__);
    // Held by a unique_ptr so that a throwing InitFromXML frees the group; on success the caller
    // receives the raw pointer.
    auto group = std::make_unique<SlidingTabbedGroupControlled>(inName, ioShared.mParamControllerGenerator, paramId);
    group->InitFromXML(inNode, inName, ioShared);
    return group.release();
}

SlidingTabbedGroupControlled::~SlidingTabbedGroupControlled()
{
    stopTimer();
}

void SlidingTabbedGroupControlled::InitFromXML(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                               SShared& ioShared)
{
    TabbedGroupControlled::InitFromXML(inNode, inName, ioShared);
    const auto* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const auto evaluate = [&](const char* inAttribute) -> std::optional<double> {
        const auto* attribute = XMLUtils::FindAttribute(inAttribute, inNode, style);
        if (attribute == nullptr)
            return std::nullopt;
        return VodizivUdo::ArithmeticExpression::Evaluate(XMLUtils::AttributeText(attribute), ioShared.mDoubleConstants);
    };
    if (const auto circular = evaluate("circular-order"))
        mCircularOrder = *circular != 0.0;
    if (const auto horizontal = evaluate("horizontal-sliding"))
        mHorizontal = *horizontal != 0.0;
    if (const auto time = evaluate("time-ms"))
    {
        mTimeMs = XMLUtils::ConvertNumber<int32_t>(std::trunc(*time));
        // Whole ticks, rounded down: 420 ms gives 8. Below 50 ms this is 0, which timerCallback
        // raises to one step.
        mNumSteps = int32_t(float(mTimeMs) / float(kIntervalMs));
    }
    if (const auto* easing = XMLUtils::FindAttribute("easing", inNode, style))
        mEasing = GetEasingTypeFromName(XMLUtils::AttributeText(easing));
}

SmartComponent* SlidingTabbedGroupControlled::Page(int32_t inTab) const
{
    return inTab >= 0 && size_t(inTab) < mTabs.size() && !mTabs[size_t(inTab)].mPages.empty()
               ? mTabs[size_t(inTab)].mPages.front()
               : nullptr;
}

void SlidingTabbedGroupControlled::SetCurrentTab(int32_t /*inIndex*/, bool /*inByClick*/)
{
    SlideTo(GetParamTabIndex());
}

void SlidingTabbedGroupControlled::OnParameterChanged(int32_t /*inParamId*/)
{
    SlideTo(GetParamTabIndex());
}

void SlidingTabbedGroupControlled::SlideTo(int32_t inTab)
{
    const bool running = isTimerRunning();
    // During a slide the request is compared with the tab being approached, at rest with the one
    // shown. Tab 0 is current from the start and AddConnection has set up its page, so a first
    // request for it needs no placement and merely lets later changes animate.
    if ((running && inTab == mTargetIdx) || (!running && inTab == mCurrentIdx))
    {
        mInitialised = true;
        return;
    }
    const int32_t count = int32_t(mTabs.size());
    if (inTab < 0 || inTab >= count)
        return;
    // A slide under way towards another tab restarts from the page that was sliding in.
    if (running)
    {
        // When a slide from 0 to 2 is redirected to 1, page 0 loses its blur here and is closed by
        // the loop below, 2 becomes the page that leaves, and the running timer carries on from
        // step 0.
        ClearPageBlur(Page(mCurrentIdx));
        mCurrentIdx = mTargetIdx;
    }
    mTargetIdx = inTab;
    if (mCurrentIdx < 0 || mCurrentIdx >= count)
        return;
    // The buttons show the tab the parameter names, also when the host changed it.
    for (int32_t i = 0; i < count; ++i)
        if (ButtonBase* button = mTabs[size_t(i)].mButton)
            button->SetToggleState(i == inTab);
    for (int32_t i = 0; i < count; ++i)
        if (SmartComponent* page = Page(i); page != nullptr && (i == mCurrentIdx || page->isVisible()))
        {
            if (i == mCurrentIdx)
                page->Open();
            else
                page->Close();
        }
    mStep = 0;
    if (mCircularOrder)
    {
        // Steps needed going forward; the second modulo is there because % keeps a negative sign.
        // With five tabs, 4 to 1 gives 2 against 3 and goes forward, 0 to 4 gives 4 against 1 and
        // goes backward. A tie goes forward.
        const int32_t distance = ((inTab - mCurrentIdx) % count + count) % count;
        mBackward = distance > count - distance;
    }
    else
        mBackward = mCurrentIdx > inTab;
    if (running)
        return;
    if (mInitialised)
    {
        // The eased progress runs from 0 in both directions.
        mLastEased = 0.0f;
        startTimer(kIntervalMs);
        return;
    }
    // The first placement is not animated.
    mInitialised = true;
    for (int32_t i = 0; i < count; ++i)
        if (SmartComponent* page = Page(i))
        {
            if (i == inTab)
                page->Open();
            else
                page->Close();
        }
    mCurrentIdx = inTab;
}

// With four steps, ticks 1 to 3 move the pages, tick 4 closes the old one and tick 5 puts the new
// one at its final place and stops the timer.
void SlidingTabbedGroupControlled::timerCallback()
{
    ++mStep;
    SmartComponent* outgoing = Page(mCurrentIdx);
    if (mTargetIdx < 0 || size_t(mTargetIdx) >= mTabs.size() || outgoing == nullptr)
    {
        stopTimer();
        return;
    }
    SmartComponent* incoming = Page(mTargetIdx);
    // At least one step: a slide always closes the old page and opens the new one.
    const int32_t steps = std::max(mNumSteps, 1);
    if (mStep < steps)
    {
        const float eased = ApplyEasing(mEasing, float(mStep) / float(steps));
        const int ow = outgoing->getWidth(), oh = outgoing->getHeight();
        // The two pages stay edge to edge. At width 400 and eased 0.25, forward gives x = 300,
        // with the old page at -100 and the new one at 300; backward gives x = 100, with the old
        // page at 100 and the new one at -300.
        const int x = int(mBackward ? eased * float(ow) : float(ow) - eased * float(ow));
        const int y = int(mBackward ? eased * float(oh) : float(oh) - eased * float(oh));
        if (incoming == nullptr)
            return;
        const float factor = 0.04f * std::abs(eased - mLastEased);
        mLastEased = eased;
        SetPageBlur(outgoing, factor);
        SetPageBlur(incoming, factor);
        if (mHorizontal)
        {
            outgoing->setTopLeftPosition(mBackward ? x : x - ow, 0);
            incoming->setTopLeftPosition(mBackward ? x - ow : x, 0);
        }
        else
        {
            outgoing->setTopLeftPosition(0, mBackward ? y : y - oh);
            incoming->setTopLeftPosition(0, mBackward ? y - oh : y);
        }
        if (!outgoing->isVisible())
            outgoing->Open();
        // Opened after it was positioned, so the new page does not show up at its former place
        // first.
        if (!incoming->isVisible())
            incoming->Open();
    }
    else if (mStep == steps)
    {
        ClearPageBlur(outgoing);
        ClearPageBlur(incoming);
        // Both signals go out while the old page is still open. With a single step no moving tick
        // has run, and the new page is opened just below.
        mSwitchVisible(mTargetIdx);
        mChangeFinishedForComponent(mTargetIdx);
        outgoing->Close();
        if (incoming != nullptr && !incoming->isVisible())
            incoming->Open();
    }
    else
    {
        stopTimer();
        if (incoming != nullptr)
        {
            // The last moving tick stops short of the end, at 3/4 of the progress for four steps,
            // so the final position is set here.
            incoming->setTopLeftPosition(0, 0);
            incoming->repaint();
            mCurrentIdx = mTargetIdx;
        }
        mChangeFinished();
    }
}

void SlidingTabbedGroupControlled::SetPageBlur(SmartComponent* inPage, float inFactor) const
{
    if (auto* blurable = dynamic_cast<BlurableComponent*>(inPage))
        blurable->SetMotionBlur(mHorizontal ? BlurableComponent::kHorizontal : BlurableComponent::kVertical,
                                float(mHorizontal ? inPage->getWidth() : inPage->getHeight()) * inFactor);
}

void SlidingTabbedGroupControlled::ClearPageBlur(SmartComponent* inPage)
{
    // A null page gives a null cast, so callers may pass the result of Page() unchecked.
    if (auto* blurable = dynamic_cast<BlurableComponent*>(inPage))
        blurable->ClearMotionBlur();
}

void SlidingTabbedGroupControlled::onAllGUILoaded()
{
    TabbedGroupControlled::onAllGUILoaded();
    CheckOnePagePerTab("SlidingTabbedGroupControlled");
}

} // namespace Corvane::JuceCorvaneLib
