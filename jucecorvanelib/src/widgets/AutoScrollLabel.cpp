/*
 * Slides a text that is too wide for its label while the mouse is over it. Each change of text or
 * layout measures the width again and decides whether sliding is needed. mouseEnter then starts a
 * timer, each tick turns the elapsed time into an offset between 0 and the hidden width, and
 * mouseExit stops it and puts the text back. With reverse scrolling the elapsed time runs
 * backwards after the far end, so the same formula brings the text back.
 */
#include "jucecorvanelib/src/widgets/AutoScrollLabel.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Node = rapidxml::xml_node<char>;

// The attribute's number when it lies within the range; otherwise the warning and the default.
float ReadScrollTime(const Node* inNode, const Node* inStyle, SShared& ioShared, const char* inAttribute,
                     const char* inWhat, const std::string& inName, float inDefault, float inMin, float inMax)
{
    // The upper limit is infinite so that the range test below decides and can log the component's
    // name.
    const std::optional<double> value = XMLUtils::GetOptionalBoundedAttribute<double>(
        inAttribute, inNode, inStyle, ioShared.mDoubleConstants, std::numeric_limits<double>::infinity());
    // An absent attribute is normal and gives no warning.
    if (!value)
        return inDefault;
    if (*value < inMin || *value > inMax)
    {
        CLOG("GUI", CLog::kWarning, inWhat, " for component : ", inName,
             " is out of range. Using default value of ", inDefault);
        return inDefault;
    }
    return float(*value);
}
} // namespace

AutoScrollLabel* AutoScrollLabel::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    auto label = std::make_unique<AutoScrollLabel>(inName);
    label->ReadScrollAttributes(inNode, GetStyleNode(ioShared, inNode->first_attribute("predefined-style")),
                                ioShared);
    return label.release();
}

AutoScrollLabel::AutoScrollLabel(const std::string& inName) : SmartComponent(inName) {}

AutoScrollLabel::~AutoScrollLabel()
{
    stopTimer();
}

void AutoScrollLabel::ReadScrollAttributes(const Node* inNode, const Node* inStyle, SShared& ioShared)
{
    const std::string name = GetTitle();
    // The members' current values serve as defaults, so a refused number leaves them unchanged.
    mScrollPeriod = ReadScrollTime(inNode, inStyle, ioShared, "scroll-period", "Scroll Period", name, mScrollPeriod,
                                   kMinPeriodMs, kMaxPeriodMs);
    mScrollDelay = ReadScrollTime(inNode, inStyle, ioShared, "scroll-delay", "Scroll Delay", name, mScrollDelay,
                                  kMinDelayMs, kMaxDelayMs);
    mReverseScroll =
        XMLUtils::GetBoolAttribute("reverse-scroll", inNode, inStyle, mReverseScroll, ioShared.mDoubleConstants);
}

void AutoScrollLabel::UpdateAfterChildrenLoading()
{
    UpdateTextWidth();
}

void AutoScrollLabel::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    UpdateTextWidth();
}

void AutoScrollLabel::SetText(std::string_view inText)
{
    SmartComponent::SetText(inText);
    UpdateTextWidth();
}

void AutoScrollLabel::RequestRepaint(IDrawable* inDrawable)
{
    SmartComponent::RequestRepaint(inDrawable);
    // Catches a text written straight to the drawable without SetText. The comparison avoids
    // measuring at each repaint.
    if (mDrawable.GetText() != mMeasuredText)
        UpdateTextWidth();
}

void AutoScrollLabel::UpdateTextWidth()
{
    mMeasuredText = mDrawable.GetText();
    // Measured as the width fitting measures it: a blank either side.
    const juce::String padded = ToJuceString(" " + mMeasuredText + " ");
    mTextWidth = mDrawable.mText.GetFont().getStringWidthFloat(padded);
    // A text exactly as wide as the label fits.
    mNeedsScroll = float(getWidth()) < mTextWidth;
}

void AutoScrollLabel::mouseEnter(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseEnter(inEvent);
    if (mNeedsScroll)
        StartScroll();
}

void AutoScrollLabel::mouseExit(const juce::MouseEvent& inEvent)
{
    ResetScroll();
    SmartComponent::mouseExit(inEvent);
}

void AutoScrollLabel::StartScroll()
{
    // Zero or negative: a label 100 wide with a text of 160 gives -60, the offset at which the
    // text's end is in view.
    mMaxOffset = std::min(float(getWidth()) - mTextWidth, 0.0f);
    mDirection = 1.0f;
    // A text that fits starts where it belongs (a shorter text written during a slide).
    if (mMaxOffset == 0.0f)
    {
        ResetScroll();
        return;
    }
    mElapsed = 0.0f;
    // The period is both the timer interval and the time per pixel, so the text moves about one
    // pixel a tick. 60 hidden pixels at a period of 20 take 1200 ms. The test above keeps this
    // above 0, and timerCallback divides by it.
    mScrollDuration = -mMaxOffset * mScrollPeriod;
    PlaceText(0.0f);
    startTimer(int(mScrollPeriod));
}

void AutoScrollLabel::ResetScroll()
{
    stopTimer();
    PlaceText(0.0f);
    mElapsed = 0.0f;
}

void AutoScrollLabel::timerCallback()
{
    if (!mNeedsScroll)
        return;
    // The clamp makes the pauses: the fraction stays 0 during the delay and 1 after the slide.
    // With a delay of 500 and a duration of 1200, an elapsed time of 1100 gives 0.5, half of the
    // way.
    const float fraction = std::clamp((mElapsed - mScrollDelay) / mScrollDuration, 0.0f, 1.0f);
    PlaceText(fraction * mMaxOffset);
    mElapsed += mScrollPeriod * mDirection;
    // With the same numbers the slide ends at 1700 and turns after 1950, so going on and coming
    // back over that stretch rests the text for about one full delay. At the start it turns at 250
    // and rests likewise. Without reverse scrolling the text stays at its end until the mouse
    // leaves.
    const bool turns = mDirection > 0.0f ? mElapsed > 1.5f * mScrollDelay + mScrollDuration
                                         : mElapsed <= 0.5f * mScrollDelay;
    if (mReverseScroll && turns)
        mDirection = -mDirection;
}

void AutoScrollLabel::PlaceText(float inOffset)
{
    mOffset = inOffset;
    // The shifted text still reaches the right edge.
    mDrawable.SetArea({inOffset, 0.0f, float(getWidth()) - inOffset, float(getHeight())});
    repaint();
}

} // namespace Corvane::JuceCorvaneLib
