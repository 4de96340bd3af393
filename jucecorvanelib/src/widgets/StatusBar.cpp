/*
 * Shows the progress of an operation in three kinds of bar, optionally driven by parameters. A
 * value reaches a bar through ShowProgress, which the SetProgress slot and ParameterValueChanged
 * also call, and the bar keeps its address, not a copy. StatusBar hands it to a JUCE progress bar,
 * while the polling bars compare it with mLastValue on a timer and repaint. HideProgress ends the
 * display, directly or from the hide timer, and can close the bar. The creators at the end choose
 * the plain or the parameter-bound class by the listed ids.
 */
#include "jucecorvanelib/src/widgets/StatusBar.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SignatureIndexOf;
using Node = rapidxml::xml_node<char>;

IStatusBar::IStatusBar(const std::string& inName) : SmartComponent(inName)
{
    RegisterSlot<void(double)>("SetProgress", SignatureIndexOf<void(double)>, [this](double inValue) {
        // The value goes into mProgress first because ShowProgress keeps the address it is given,
        // and the slot's argument is gone after the call.
        mProgress = inValue;
        ShowProgress(&mProgress, true, {});
    });
}

IStatusBar::~IStatusBar()
{
    DisconnectIncoming();
    stopTimer(kHideTimer);
    stopTimer(kPollTimer);
}

std::string IStatusBar::ProgressText(double inValue, const std::string& inText, bool inConcatenate)
{
    // With inConcatenate, 0.426 and "Load" give "Load: 43%"; without it, "43%". An indeterminate
    // value leaves "Load: " or an empty string.
    std::string text = inConcatenate && !inText.empty() ? inText + ": " : std::string();
    if (!IsIndeterminate(inValue))
        text += std::to_string(int64_t(std::round(inValue * 100.0))) + "%";
    return text;
}

void IStatusBar::timerCallback(int inTimerId)
{
    if (inTimerId != kHideTimer)
        return;
    // MultiTimer timers repeat, so the hide timer is stopped to make it fire once.
    stopTimer(kHideTimer);
    HideProgress();
}

void IStatusBar::PaintContent(juce::Graphics& g)
{
    mDrawable.FillShape(g, mDrawable.mBackground.GetColour());
}

// ---- the toolkit's bar ------------------------------------------------------------------------

StatusBar::~StatusBar()
{
    // The child is detached here while it still exists; the unique_ptr frees it afterwards.
    if (mToolkitBar != nullptr)
        removeChildComponent(mToolkitBar.get());
}

void StatusBar::ShowProgress(double* inValue, bool inShowPercent, const std::string& inText)
{
    // A JUCE progress bar is tied for life to the double it was constructed with, so following
    // another value takes a new bar. The old one goes first, together with any hide still pending
    // for it.
    if (mToolkitBar != nullptr)
    {
        stopTimer(kHideTimer);
        removeChildComponent(mToolkitBar.get());
        mToolkitBar.reset();
    }
    mToolkitBar = std::make_unique<juce::ProgressBar>(*inValue);
    const juce::Colour foreground = mDrawable.mForeground.GetColour();
    // Transparent white counts as no colour given and leaves the toolkit's own foreground in
    // place.
    if (foreground.getARGB() != 0x00FFFFFFu)
        mToolkitBar->setColour(juce::ProgressBar::foregroundColourId, foreground);
    mToolkitBar->setPercentageDisplay(inShowPercent);
    if (!inShowPercent)
        mToolkitBar->setTextToDisplay(ToJuceString(inText));
    // Leaves one pixel free above, below and at the right: a component of 100 x 20 gets a bar of
    // 99 x 18 at (0, 1).
    mToolkitBar->setBounds(0, 1, getWidth() - 1, getHeight() - 2);
    addAndMakeVisible(*mToolkitBar);
    mToolkitBar->toFront(false);
}

void StatusBar::HideProgress()
{
    stopTimer(kHideTimer);
    if (mToolkitBar != nullptr)
    {
        removeChildComponent(mToolkitBar.get());
        mToolkitBar.reset();
    }
    // Closing comes last, after the timer and the child bar are gone.
    if (mCloseOnHide)
        Close();
}

// ---- the polling bars -------------------------------------------------------------------------

void IPollingStatusBar::ShowProgress(double* inValue, bool inShowPercent, const std::string& inText)
{
    stopTimer(kHideTimer);
    stopTimer(kPollTimer);
    // The address is kept and read again by the poll timer and by painting, so the value must
    // outlive the display.
    mPolledValue = inValue;
    mRunning = true;
    mLastValue = *inValue;
    mShowPercent = inShowPercent;
    const bool indeterminate = IsIndeterminate(mLastValue);
    SetText(inShowPercent ? ProgressText(mLastValue, inText, mConcatenate) : inText);
    // A hidden bar has still recorded everything above; visibilityChanged sees mRunning and starts
    // the polling once it is shown.
    if (!isVisible())
        return;
    // A determinate mProgress needs no polling, because the slot calls ShowProgress for each new
    // value. A caller's own variable can change unnoticed, and an indeterminate value needs
    // regular repaints to move its segment.
    if (inValue != &mProgress || indeterminate)
        startTimer(kPollTimer, mPollPeriodMs);
    repaint();
}

void IPollingStatusBar::HideProgress()
{
    stopTimer(kHideTimer);
    // mPolledValue keeps the old address, so mRunning is what stops painting from reading it.
    // Clear this flag before the caller's value goes away.
    mRunning = false;
    mProgress = 0.0;
    stopTimer(kPollTimer);
    if (mCloseOnHide)
        Close();
}

void IPollingStatusBar::timerCallback(int inTimerId)
{
    if (inTimerId == kHideTimer)
    {
        stopTimer(kHideTimer);
        HideProgress();
        return;
    }
    if (inTimerId != kPollTimer)
        return;
    // A steady determinate value causes no repaint. An indeterminate one is repainted on each tick
    // even if unchanged, since its picture depends on the clock.
    if (mPolledValue != nullptr && *mPolledValue != mLastValue)
    {
        mLastValue = *mPolledValue;
        if (mShowPercent && !IsIndeterminate(mLastValue))
            SetText(ProgressText(mLastValue, mStatusText, mConcatenate));
        repaint();
    }
    else if (IsIndeterminate(mLastValue))
        repaint();
}

void IPollingStatusBar::visibilityChanged()
{
    SmartComponent::visibilityChanged();
    if (isVisible() && mRunning)
        startTimer(kPollTimer, mPollPeriodMs);
    else
        stopTimer(kPollTimer);
}

juce::Range<float> ProgressBar::FilledSpan(double inValue, float inWidth, int64_t inMilliseconds)
{
    if (IsIndeterminate(inValue))
    {
        // The segment is 40 % of the width and crosses it in two seconds. At 1000 ms t is 0.7, so
        // a width of 200 is filled from 60 to 140. The limits let it grow in from the left edge at
        // t = 0 and shrink out at the right as t nears 1.4.
        const float t = float(inMilliseconds % 2000) * 0.0007f;
        return {std::max(0.0f, (t - 0.4f) * inWidth), std::min(t * inWidth, inWidth)};
    }
    return {0.0f, std::min(float(inValue) * inWidth, inWidth)};
}

void ProgressBar::PaintContent(juce::Graphics& g)
{
    // With mFullHide an idle bar paints nothing at all, not even background or text.
    if (mFullHide && !mRunning)
        return;
    IStatusBar::PaintContent(g);
    if (mPolledValue != nullptr && mRunning)
    {
        const float width = float(getWidth());
        const auto now = int64_t(juce::Time::currentTimeMillis());
        const juce::Range<float> span = FilledSpan(*mPolledValue, width, now);
        // Restores the clip region at the end of this block, so the text below is not cut by the
        // rounded outline.
        const juce::Graphics::ScopedSaveState state(g);
        const int sides = mDrawable.GetRoundedCorners();
        // A corner is rounded when either side that meets there is flagged: Top alone rounds both
        // upper corners and leaves the lower ones square. The fill is clipped to this outline,
        // which keeps its moving edge straight.
        if (mDrawable.HasRoundedCorners() && sides != 0)
        {
            const float corner = mDrawable.GetRoundedCornersSize();
            juce::Path outline;
            outline.addRoundedRectangle(0.0f, 0.0f, width, float(getHeight()), corner, corner,
                                        (sides & (DrawableSides::Top | DrawableSides::Left)) != 0,
                                        (sides & (DrawableSides::Top | DrawableSides::Right)) != 0,
                                        (sides & (DrawableSides::Bottom | DrawableSides::Left)) != 0,
                                        (sides & (DrawableSides::Bottom | DrawableSides::Right)) != 0);
            g.reduceClipRegion(outline);
        }
        g.setColour(mDrawable.mForeground.GetColour());
        g.fillRect(span.getStart(), 0.0f, span.getLength(), float(getHeight()));
    }
    mDrawable.PaintText(g);
}

void CircularStatusBar::PaintContent(juce::Graphics& g)
{
    IStatusBar::PaintContent(g);
    if (mPolledValue == nullptr || !mRunning)
        return;
    const double value = *mPolledValue;
    // An indeterminate value has no share to draw as an arc, so the status text stands in for it.
    if (IsIndeterminate(value))
    {
        mDrawable.PaintText(g);
        return;
    }
    const float scale = GetScale();
    const float radius = mRadius * scale;
    const float centreX = float(getWidth()) / 2.0f;
    const float centreY = float(getHeight()) / 2.0f;
    juce::Path arc;
    // JUCE measures the angle clockwise from the top, so 0.25 draws from twelve to three o'clock.
    // The stroke is centred on the radius: radius 20 and thickness 4 cover 18 to 22 at scale 1.
    arc.addCentredArc(centreX, centreY, radius, radius, 0.0f, 0.0f, float(value) * juce::MathConstants<float>::twoPi,
                      true);
    g.setColour(mDrawable.mForeground.GetColour());
    g.strokePath(arc, juce::PathStrokeType(mThickness * scale, juce::PathStrokeType::mitered,
                                           juce::PathStrokeType::butt));
}

// ---- the parameter-bound bars -----------------------------------------------------------------

template <class T>
StatusBarControlled<T>::StatusBarControlled(const std::string& inName,
                                            DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                            const std::vector<uint32_t>& inParamIds, int inTimeToHideMs)
    : T(inName), IViewControlled(inGenerator, inParamIds, this), mTimeToHideMs(inTimeToHideMs)
{
    // The id list must not be empty; CreateBar makes a plain bar in that case.
    mProgressParamId = int32_t(inParamIds.front());
    // A data size above 0 marks a data parameter, which has no float to show as progress.
    if (GetParameterControllerAtIndex(0)->GetDataSize() > 0)
        throw CException("StatusBar first param should be a float (Progress)", __FILE__, __LINE__);
    if (inParamIds.size() == 2)
    {
        if (GetParameterControllerAtIndex(1)->GetDataSize() == 0)
            throw CException("StatusBar first param should be data (Status)", __FILE__, __LINE__);
        mStatusParamId = int32_t(inParamIds[1]);
    }
}

// An id of -1 refreshes both progress and text. The new values are stored even while the bar is
// hidden, but showing them and starting the hide timer need a visible bar.
template <class T>
void StatusBarControlled<T>::ParameterValueChanged(int32_t inParamId)
{
    if (inParamId == mProgressParamId || inParamId == -1)
        this->mProgress = double(GetParameterControllerAtIndex(0)->GetValue());
    if (mStatusParamId != -1 && (inParamId == mStatusParamId || inParamId == -1))
    {
        const DeclarativeUI::DataBlock block = GetParameterControllerAtIndex(1)->GetData();
        std::string text = block.mData != nullptr ? std::string(reinterpret_cast<const char*>(block.mData), block.mSize)
                                                  : std::string();
        // Cuts the text at the first zero byte, so a fixed-size block padded with zeros yields
        // just its text. The copy above uses the block's size, so the block itself needs no
        // terminator.
        text.resize(std::strlen(text.c_str()));
        this->mStatusText = text;
    }
    if (!this->isVisible())
        return;
    const double progress = this->mProgress;
    // Both ends are excluded: 0 counts as not started and 1 as finished. Indeterminate values
    // count as not running too.
    const bool running = progress > 0.0 && progress < 1.0;
    if (this->mStatusText.empty() || running)
    {
        if (running)
            this->ShowProgress(&this->mProgress, true, this->mStatusText);
        else if (!this->isTimerRunning(IStatusBar::kHideTimer))
        {
            // Nothing is running and there is no text to show. The timer is started just when none
            // is pending, so repeated notifications do not put off the hiding.
            this->repaint();
            this->startTimer(IStatusBar::kHideTimer, mTimeToHideMs);
        }
    }
    else
    {
        // A status text outside a running operation is shown without a percentage. At progress 0
        // no hide timer starts here, so the text stays; at 1 or above it is hidden after the
        // delay.
        this->ShowProgress(&this->mProgress, false, this->mStatusText);
        // On the polling bars ShowProgress has just cancelled any pending hide, so each further
        // notification at this point begins the delay anew.
        if (progress >= 1.0 && !this->isTimerRunning(IStatusBar::kHideTimer))
        {
            this->repaint();
            this->startTimer(IStatusBar::kHideTimer, mTimeToHideMs);
        }
    }
    this->repaint();
}

// The member functions are defined in this source file, so other files can link just the bar types
// instantiated here. A new bar type needs its own line.
template class StatusBarControlled<StatusBar>;
template class StatusBarControlled<ProgressBar>;
template class StatusBarControlled<CircularStatusBar>;

// ---- the elements -----------------------------------------------------------------------------

namespace
{
// Shared by the three creators; inReadOwn reads what is special to one bar type and runs before
// the bar is handed over. The unique_ptr frees the bar if the constructor or a later read throws.
template <class T>
DeclarativeUI::SmartComponent* CreateBar(const Node* inNode, const std::string& inName, SShared& ioShared,
                                         const std::function<void(T&, const Node*)>& inReadOwn)
{
    const SParameterAttribute parameters =
        ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    std::vector<uint32_t> ids = ParametersAttributes::ListedParamIds(parameters);
    const auto& constants = ioShared.mDoubleConstants;
    // A bar without parameters gets no hide delay and no close-on-hide, as those attributes are
    // read further down for bound bars.
    if (ids.empty())
    {
        auto bar = std::make_unique<T>(inName);
        inReadOwn(*bar, inNode);
        return bar.release();
    }
    // One id means progress, two mean progress and status. A longer list has no such meaning and
    // is cut to its first id, so three ids bind one parameter.
    if (ids.size() > 2)
        ids.resize(1);
    const int timeToHide = XMLUtils::GetBoundedAttribute<int32_t>("time-to-hide", inNode, nullptr, 1000, constants,
                                                                  std::numeric_limits<int32_t>::max());
    auto bar = std::make_unique<StatusBarControlled<T>>(inName, ioShared.mParamControllerGenerator, ids, timeToHide);
    bar->mCloseOnHide = XMLUtils::GetBoolAttribute("close-on-hide", inNode, nullptr, false, constants);
    inReadOwn(*bar, inNode);
    DeclarativeUI::IViewControlled::RegisterParamTooltip(bar.get(), *bar, ioShared.mParamTooltipManager, parameters);
    return bar.release();
}
} // namespace

namespace StatusBars
{

DeclarativeUI::SmartComponent* CreateStatusBar(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    return CreateBar<StatusBar>(inNode, inName, ioShared, [](StatusBar&, const Node*) {});
}

DeclarativeUI::SmartComponent* CreateProgressBar(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    // The lambda refers to ioShared by reference, which holds because CreateBar calls it before
    // returning.
    return CreateBar<ProgressBar>(inNode, inName, ioShared, [&](ProgressBar& ioBar, const Node* inElement) {
        const auto& constants = ioShared.mDoubleConstants;
        ioBar.mFullHide = XMLUtils::GetBoolAttribute("full-hide", inElement, nullptr, false, constants);
        ioBar.mConcatenate =
            XMLUtils::GetBoolAttribute("concatenate-percent-and-status", inElement, nullptr, false, constants);
    });
}

DeclarativeUI::SmartComponent* CreateCircularStatusBar(const Node* inNode, const std::string& inName,
                                                       SShared& ioShared)
{
    return CreateBar<CircularStatusBar>(inNode, inName, ioShared, [&](CircularStatusBar& ioBar, const Node* inElement) {
        const Node* style = GetStyleNode(ioShared, inElement->first_attribute("predefined-style"));
        const auto& constants = ioShared.mDoubleConstants;
        // The largest float serves as the upper bound, so in practice radius and thickness have no
        // upper limit. Both can also come from the predefined style, which is passed along here.
        const float most = std::numeric_limits<float>::max();
        ioBar.mRadius = XMLUtils::GetRequiredBoundedAttribute<float>("radius", inElement, style, constants, most, inName);
        ioBar.mThickness =
            XMLUtils::GetRequiredBoundedAttribute<float>("thickness", inElement, style, constants, most, inName);
    });
}

} // namespace StatusBars

} // namespace Corvane::JuceCorvaneLib
