/*
 * Builds a zoomable time axis from XML, moves it by mouse, trackpad and slots, and paints its
 * marks. Create reads the attributes, then UpdateAfterChildrenLoading must record the unzoomed
 * width before a zoom can be applied. A zoom change sets mZoom and, where needed, the anchor (a
 * fraction of the axis and an x in the parent), then ApplyZoom turns them into bounds. Gestures
 * and resets end in Notify, which publishes the window, while NewZoom, SetMaxValue and ScrollBy
 * stay silent. Painting derives everything from the current width and the clip, so it needs no
 * state of its own.
 */
#include "jucecorvanelib/src/widgets/TimeRuler.h"

#include "basictools/CException.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/RulerLabel.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <regex>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using XMLUtils::AttributeText;

double Evaluated(const rapidxml::xml_attribute<char>* inAttribute, const SShared& inShared)
{
    return VodizivUdo::ArithmeticExpression::Evaluate(AttributeText(inAttribute), inShared.mDoubleConstants);
}

bool Boolean(const rapidxml::xml_attribute<char>* inAttribute)
{
    return xml_tools::ParseBool(AttributeText(inAttribute), "timeruler",
                                std::string_view(inAttribute->name(), inAttribute->name_size()));
}

// The zoom limit that keeps a label interval of at least the given length.
int32_t ZoomLimitFor(float inMaxTime, float inMinInterval)
{
    // Max time 10 with a least interval of 0.25 allows zoom 40; 3 over 2 truncates to 1. The limit
    // is never below 1, the unzoomed state.
    const int32_t factor = int32_t(inMaxTime / inMinInterval);
    return factor < 2 ? 1 : factor;
}
} // namespace

TimeRuler* TimeRuler::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared)
{
    const rapidxml::xml_node<char>* style = GetStyleNodeFromMap(inNode->first_attribute("predefined-style"), ioShared.mStyleNodes);
    const auto* maxTime = XMLUtils::FindAttribute("max_time", inNode, style);
    if (maxTime == nullptr)
        throw CException("Time Ruler - undefined max time value", __FILE__, __LINE__);
    const auto* height = XMLUtils::FindAttribute("ruler_height", inNode, style);
    if (height == nullptr)
        throw CException("Time Ruler - undefined ruler height", __FILE__, __LINE__);
    const auto* defaultZoom = XMLUtils::FindAttribute("default_zoom", inNode, style);
    // strtod reads max_time as a plain number, so "2*30" gives 2, while height and zoom go through
    // the expression evaluator. The unique_ptr frees the ruler if a later attribute throws;
    // release hands it to the caller at the end.
    auto ruler = std::make_unique<TimeRuler>(inName, float(std::strtod(std::string(AttributeText(maxTime)).c_str(), nullptr)),
                                             int32_t(Evaluated(height, ioShared)),
                                             defaultZoom != nullptr ? float(Evaluated(defaultZoom, ioShared)) : 1.0f);
    ruler->ReadZoomAttributes(inNode, style);
    const auto* maxZoom = XMLUtils::FindAttribute("max-zoom-factor", inNode, style);
    const auto* minInterval = XMLUtils::FindAttribute("min-time-interval", inNode, style);
    if (maxZoom != nullptr && minInterval != nullptr)
        throw CException("TimeRuler '" + inName + "': max-zoom-factor and min-time-interval are mutually exclusive.",
                         __FILE__, __LINE__);
    if (maxZoom != nullptr)
    {
        ruler->mMaxZoomFactor = int32_t(Evaluated(maxZoom, ioShared));
        // A negative interval tells SetMaxValue to leave this fixed limit alone.
        ruler->mMinTimeInterval = -1.0f;
    }
    if (minInterval != nullptr)
        if (const float interval = float(Evaluated(minInterval, ioShared)); interval > 0.0f)
        {
            ruler->mMinTimeInterval = interval;
            ruler->mMaxZoomFactor = ZoomLimitFor(ruler->mMaxTime, interval);
        }
    if (const auto* displayMouse = XMLUtils::FindAttribute("display-mouse", inNode, style))
        ruler->mDisplayMouse = Boolean(displayMouse);
    const std::string levels = XMLUtils::GetResolvedStringAttribute(ioShared, "specific-zoom-levels", inNode, style, {});
    static const std::regex kLevels(R"(([0-9]+(\.[0-9]+)?,\s*)*([0-9]+(\.[0-9]+)?))");
    // Only a full list of unsigned decimals replaces the default intervals: "0.5, 2,1" becomes
    // 0.5, 1, 2, while a trailing comma or a minus sign keeps the defaults. Zeros alone leave an
    // empty list, which ChooseIntervals answers with 1.
    if (!levels.empty() && std::regex_match(levels, kLevels))
    {
        ruler->mMarkerIntervals.clear();
        for (size_t from = 0; from <= levels.size();)
        {
            const size_t comma = std::min(levels.find(',', from), levels.size());
            // A zero interval would never advance the marks; the others are kept in ascending order.
            if (const float value = std::strtof(levels.c_str() + from, nullptr); value > 0.0f)
                ruler->mMarkerIntervals.push_back(value);
            from = comma + 1;
        }
        std::sort(ruler->mMarkerIntervals.begin(), ruler->mMarkerIntervals.end());
    }
    return ruler.release();
}

void TimeRuler::ReadZoomAttributes(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle)
{
    if (const auto* reset = XMLUtils::FindAttribute("zoom_reset", inNode, inStyle))
    {
        mZoomReset = Boolean(reset);
        if (const auto* autoReset = XMLUtils::FindAttribute("auto_zoom_reset", inNode, inStyle))
            mAutoZoomReset = Boolean(autoReset);
    }
    if (const auto* scroll = XMLUtils::FindAttribute("trackpad-scroll", inNode, inStyle))
        mTrackpadScroll = Boolean(scroll);
    if (const auto* zoom = XMLUtils::FindAttribute("trackpad-zoom", inNode, inStyle))
        mTrackpadZoom = Boolean(zoom);
}

TimeRuler::TimeRuler(const std::string& inName, float inMaxTime, int32_t inRulerHeight, float inDefaultZoom)
    : SmartComponent(inName), mMaxTime(inMaxTime), mRulerHeight(inRulerHeight), mDefaultZoom(std::max(inDefaultZoom, 1.0f))
{
    using DeclarativeUI::SignatureIndexOf;
    setMouseCursor(juce::MouseCursor::DraggingHandCursor);
    RegisterSignal("ZoomChanged", SignatureIndexOf<void(double, double)>, &mZoomChanged);
    RegisterSignal("AutoZoomReset", SignatureIndexOf<void()>, &mAutoZoomResetSignal);
    // A fraction of 0.5 gives zoom 1 / 0.525, about 1.9; 1 gives 0.95, which ResetZoomTo raises to
    // 1. Zero selects the default zoom instead of being divided by.
    RegisterSlot<void(double)>("AutoZoom", SignatureIndexOf<void(double)>, [this](double inFraction) {
        // The fraction of the axis to fit, with a margin of 5 %.
        ResetZoomTo(inFraction == 0.0 ? 0.0f : 1.0f / float(inFraction * double(1.05f)));
    });
    RegisterSlot<void()>("ResetZoom", SignatureIndexOf<void()>, [this] { ResetZoomTo(0.0f); });
    RegisterSlot<void(double, double)>("NewZoom", SignatureIndexOf<void(double, double)>,
                                       [this](double inVisible, double inStart) { NewZoom(inVisible, inStart); });
    RegisterSlot<void(double)>("SetMaxValue", SignatureIndexOf<void(double)>,
                               [this](double inValue) { SetMaxValue(float(inValue)); });
    RegisterSlot<void(int)>("SetMaxValueInt", SignatureIndexOf<void(int)>,
                            [this](int inValue) { SetMaxValue(float(inValue)); });
}

void TimeRuler::InitSpecificFromXML(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                                    SShared& ioShared)
{
    const juce::Colour foreground = mDrawable.mForeground.GetColour();
    mMarkerTextColour =
        AColour::GetOptionalColourAttribute("marker-text-color", inNode, inStyle, ioShared).value_or(foreground);
    mMarkerLineColour =
        AColour::GetOptionalColourAttribute("marker-line-color", inNode, inStyle, ioShared).value_or(foreground);
    mUnit = XMLUtils::GetResolvedStringAttribute(ioShared, "unit", inNode, inStyle, "");
}

void TimeRuler::ApplyZoom()
{
    // Puts the axis point at mAnchorRatio on the parent's x mAnchorX. With base width 400, zoom 2,
    // ratio 0.25 and anchor 100 the ruler becomes 800 wide, the point lies at 200 and x becomes
    // -100. The limits, here -400 and 0, keep the parent's width filled.
    const int newWidth = int(float(mBaseWidth) * mZoom);
    int x = -int(float(newWidth) * mAnchorRatio - float(mAnchorX));
    x = std::max(std::min(x, 0), mBaseWidth - newWidth);
    // The ruler's own width change, which the layout must not take for the parent's.
    mSettingBounds = true;
    setBounds(getX(), getY(), newWidth, getHeight());
    setBounds(x, getY(), newWidth, getHeight());
    mSettingBounds = false;
}

void TimeRuler::ResetZoomTo(float inZoom)
{
    // Written as a negation so that a NaN also falls back to the default zoom.
    if (!(inZoom > 0.0f))
        inZoom = mDefaultZoom;
    mZoom = std::min(float(mMaxZoomFactor), std::max(inZoom, 1.0f));
    ApplyZoom();
    // The anchor goes to the axis' start too, so that a later resize by the parent still shows it
    // from 0.
    setTopLeftPosition(0, getY());
    mAnchorRatio = 0.0f;
    mAnchorX = 0;
    Notify();
}

void TimeRuler::Notify()
{
    // A receiver that answers the signal by changing this ruler can come back here; the flag ends
    // that loop.
    if (mNotifying)
        return;
    mNotifying = true;
    // At zoom 2, width 800 and x -200 the signal carries 0.5 and 0.25.
    const double start = getWidth() > 0 ? -double(getX()) / double(getWidth()) : 0.0;
    mZoomChanged(1.0 / double(mZoom), start);
    mNotifying = false;
    repaint();
}

void TimeRuler::ScrollBy(int inDx)
{
    const int x = std::max(mBaseWidth - getWidth(), std::min(getX() + inDx, 0));
    setBounds(x, getY(), getWidth(), getHeight());
    mAnchorX += inDx;
}

void TimeRuler::NewZoom(double inVisible, double inStart)
{
    // A visible length of 0.25 means zoom 4; 0 gives infinity, which is cut to mMaxZoomFactor.
    mZoom = std::min(float(mMaxZoomFactor), std::max(1.0f / float(inVisible), 1.0f));
    ApplyZoom();
    // ScrollBy is relative, so the ruler first goes to the axis' start: base width 400, zoom 4 and
    // start 0.5 then scroll by -800. That leaves mAnchorX at -800 with ratio 0, from which a later
    // resize restores the same window.
    setTopLeftPosition(0, getY());
    mAnchorRatio = 0.0f;
    mAnchorX = 0;
    ScrollBy(int(float(getWidth()) * float(-inStart)));
    repaint();
}

void TimeRuler::SetMaxValue(float inValue)
{
    mMaxTime = inValue;
    // With a least interval of 0.5, a max time going from 10 to 2 lowers the limit from 20 to 4,
    // and a zoom of 8 drops to 4 about the last anchor.
    if (mMinTimeInterval > 0.0f)
    {
        mMaxZoomFactor = ZoomLimitFor(mMaxTime, mMinTimeInterval);
        if (mZoom > float(mMaxZoomFactor))
        {
            mZoom = std::max(float(mMaxZoomFactor), 1.0f);
            ApplyZoom();
        }
    }
    repaint();
}

void TimeRuler::UpdateAfterChildrenLoading()
{
    // The band is kept as a share of the height: 20 of 100 is 0.2, which gives 40 after a resize
    // to 200. mBaseWidth has to be set before ResetZoomTo, which multiplies it by the zoom.
    mBandRatio = getHeight() > 0 ? float(mRulerHeight) / float(getHeight()) : 1.0f;
    mBaseWidth = mLastWidth = getWidth();
    mLastHeight = getHeight();
    ResetZoomTo(0.0f);
}

void TimeRuler::InitAfterAllGUILoaded(SShared&)
{
    Notify();
}

void TimeRuler::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    // Ends here if the ruler's own zooming, or nothing, changed the size. A changed height counts
    // as the parent's doing, so the width that comes with it is taken as the unzoomed one.
    if (getHeight() == mLastHeight && (mSettingBounds || getWidth() == mLastWidth))
    {
        mLastWidth = getWidth();
        return;
    }
    // The parent gave the ruler a new size: the zoom is kept about the same anchor.
    mAnchorX = mBaseWidth > 0 ? mAnchorX * getWidth() / mBaseWidth : 0;
    // The anchor was scaled from the old base width, which may be replaced only now: 100 of 400 is
    // 150 of 600. The last height must be current before ApplyZoom, whose setBounds may lead back
    // into this method.
    mLastHeight = getHeight();
    mLastWidth = mBaseWidth = getWidth();
    mZoom = std::min(float(mMaxZoomFactor), std::max(mZoom, 1.0f));
    ApplyZoom();
}

int TimeRuler::ScreenX(const juce::MouseEvent& inEvent) const
{
    const int x = inEvent.getScreenPosition().x;
    // With no display the rectangle is empty, and std::clamp would get its limits reversed.
    if (mDisplayMouse || mPressDisplay.isEmpty())
        return x;
    return std::clamp(x, mPressDisplay.getX(), mPressDisplay.getRight() - 1);
}

void TimeRuler::mouseDown(const juce::MouseEvent& inEvent)
{
    const juce::Point<int> pressed = inEvent.position.roundToInt();
    if (pressed.y >= BandHeight())
        return;
    mMouseIsDown = true;
    // The pressed point is stored as a fraction of the axis and as an x in the parent, so that
    // ApplyZoom can hold it in place.
    mAnchorRatio = getWidth() > 0 ? float(pressed.x) / float(getWidth()) : 0.0f;
    mAnchorX = pressed.x + getX();
    const juce::Displays::Display* display =
        juce::Desktop::getInstance().getDisplays().getDisplayForPoint(inEvent.getScreenPosition());
    mPressDisplay = display != nullptr ? display->totalArea : juce::Rectangle<int>();
    if (display == nullptr)
        return;
    mLastDragX = ScreenX(inEvent);
    // The y is local while the pointer shows and the screen's while it is hidden; mouseDrag has to
    // read it the same way, or the first dy would be a jump.
    if (mDisplayMouse)
    {
        mLastDragY = pressed.y;
        return;
    }
    mLastDragY = inEvent.getScreenPosition().y;
    juce::MouseInputSource(inEvent.source).enableUnboundedMouseMovement(true, false);
}

void TimeRuler::mouseDrag(const juce::MouseEvent& inEvent)
{
    if (!mMouseIsDown || mPressDisplay.isEmpty())
        return;
    // The screen's x: the ruler moves under the pointer while it scrolls.
    const int cx = ScreenX(inEvent);
    const int cy = mDisplayMouse ? inEvent.getPosition().y : inEvent.getScreenPosition().y;
    const int dx = cx - mLastDragX;
    const int dy = cy - mLastDragY;
    mLastDragX = cx;
    if (std::abs(dx) > std::abs(dy))
    {
        ScrollBy(dx);
        mLastDragY = cy;
        mDragMoved = true;
        Notify();
        return;
    }
    // mLastDragY is left as it was, so small steps add up until the dead zone is passed: 20 px for
    // a band of 40.
    if (!mDragMoved && std::abs(dy) < BandHeight() / 2)
    {
        Notify();
        return;
    }
    // The step that leaves the dead zone does not zoom yet, which avoids a jump. After it, 10 px
    // down multiplies the zoom by 1.1 and 10 px up by 0.9.
    const float factor = mDragMoved ? float(dy) * 0.01f + 1.0f : 1.0f;
    mZoom = std::min(float(mMaxZoomFactor), std::max(mZoom * factor, 1.0f));
    ApplyZoom();
    mLastDragY = cy;
    mDragMoved = true;
    Notify();
}

void TimeRuler::mouseUp(const juce::MouseEvent& inEvent)
{
    const bool wasDown = mMouseIsDown;
    mMouseIsDown = false;
    mDragMoved = false;
    if (mDisplayMouse || !wasDown || mPressDisplay.isEmpty())
        return;
    // The pointer comes back where the drag began.
    juce::MouseInputSource source(inEvent.source);
    source.enableUnboundedMouseMovement(false);
    // mouseDownPosition is relative to the ruler, so its screen origin is added.
    source.setScreenPosition(inEvent.mouseDownPosition.translated(float(getScreenX()), float(getScreenY())));
}

void TimeRuler::mouseDoubleClick(const juce::MouseEvent&)
{
    if (!mZoomReset)
        return;
    // With auto reset the zoom is left to the signal's receiver, which can answer through the
    // "AutoZoom" slot.
    if (mAutoZoomReset)
        mAutoZoomResetSignal();
    else
        ResetZoomTo(0.0f);
    Notify();
}

void TimeRuler::mouseWheelMove(const juce::MouseEvent& inEvent, const juce::MouseWheelDetails& inWheel)
{
    if (mTrackpadScroll)
    {
        // A deltaX of 0.1 scrolls by 30 px.
        ScrollBy(int(inWheel.deltaX * 300.0f));
        Notify();
    }
    // Vertical wheel movement belongs to the enclosing view.
    if (juce::Component* parent = getParentComponent())
        parent->mouseWheelMove(inEvent.getEventRelativeTo(parent), inWheel);
}

void TimeRuler::mouseMagnify(const juce::MouseEvent& inEvent, float inScale)
{
    if (mTrackpadZoom)
    {
        // Anchors as mouseDown does, but anywhere in the ruler and not just in its band. The
        // gesture goes on to the parent whether it was used here or not.
        mAnchorRatio = getWidth() > 0 ? inEvent.position.x / float(getWidth()) : 0.0f;
        mAnchorX = int(inEvent.position.x) + getX();
        mZoom = std::min(float(mMaxZoomFactor), std::max(mZoom * inScale, 1.0f));
        ApplyZoom();
        Notify();
    }
    if (juce::Component* parent = getParentComponent())
        parent->mouseMagnify(inEvent.getEventRelativeTo(parent), inScale);
}

// With 40 px per unit and labels of 60 px the default list gives (1, 5): two steps of 0.5 make 40
// px, two of 1 make 80. The last interval is paired with itself. Intervals must be above 0 to keep
// the paint loop moving.
std::pair<float, float> TimeRuler::ChooseIntervals(float inPixelsPerUnit, float inLabelWidth) const
{
    for (size_t i = 0; i < mMarkerIntervals.size(); ++i)
        if (2.0f * inPixelsPerUnit * mMarkerIntervals[i] > inLabelWidth)
            return {mMarkerIntervals[i], mMarkerIntervals[std::min(i + 1, mMarkerIntervals.size() - 1)]};
    return {1.0f, 1.0f};
}

void TimeRuler::PaintContent(juce::Graphics& g)
{
    PaintFreeAxis(g);
}

void TimeRuler::PaintBand(juce::Graphics& g)
{
    g.setColour(mDrawable.mBackground.GetColour());
    g.fillRect(0, 0, getWidth(), BandHeight());
}

void TimeRuler::PaintFreeAxis(juce::Graphics& g)
{
    PaintBand(g);
    const int band = BandHeight();
    if (mMaxTime == 0.0f || getWidth() <= 0)
        return;
    const juce::Font font = mDrawable.mText.GetFont();
    g.setFont(font);
    const float ppu = float(getWidth()) / mMaxTime;
    char widest[64];
    std::snprintf(widest, sizeof widest, "%f", double(mMaxTime + 0.25f));
    const float labelWidth = std::ceil(font.getStringWidthFloat(widest));
    const auto [minor, major] = ChooseIntervals(ppu, labelWidth);
    // Only the marks of the part being painted, from a major mark on.
    const juce::Rectangle<int> clip = g.getClipBounds();
    // With clip x 500, labels of 60 px, 40 px per unit and a major interval of 5, 11 is rounded
    // down to 10. Going back by a label's width includes marks whose label reaches into the clip
    // from the left.
    float start = (float(clip.getX()) - labelWidth) / ppu;
    start = std::max(0.0f, start - std::fmod(start, major));
    // The same reach on the right: a clip 200 wide ends at pixel 760, which is 19 and rounds up to
    // 20, or to the max time if that is lower.
    const float endPixel = float(clip.getX()) - labelWidth + std::max(0.0f, float(clip.getWidth()) + 2.0f * labelWidth);
    float end = endPixel / ppu;
    end = std::min(mMaxTime, end + major - std::fmod(end, major));
    if (start > end)
        return;
    // In a band of 40 a labelled tick is 10 high, the others 6, and the labels begin at y 10,
    // under the ticks.
    const int q = band / 4;
    const int minorTick = int(float(q) * 0.6f);
    const int labelHeight = std::min(band - q, int(font.getHeight() * 1.5f));
    const float minorPixels = minor * ppu;
    const int labelWidthPixels = int(labelWidth);
    float v = start;
    do
    {
        const int x = int(v * ppu);
        // ChooseIntervals only asks that two minor steps exceed a label, so one step can be too
        // narrow; then just the major marks are labelled.
        const bool labelled = minorPixels >= labelWidth || std::fmod(v, major) == 0.0f;
        int tick = minorTick;
        if (labelled)
        {
            g.setColour(mMarkerTextColour);
            // Centred on its mark, but held inside the axis: the ends' labels are read whole.
            const int left = std::clamp(x - labelWidthPixels / 2, 0, std::max(0, getWidth() - labelWidthPixels));
            const std::string label = v == 0.0f && !mUnit.empty() ? RulerLabel(v) + " " + mUnit : RulerLabel(v);
            const int wanted = x - labelWidthPixels / 2;
            // A label box moved in from an end is aligned to that end, near its mark: at x 0 a 60
            // px box would start at -30, so it starts at 0 with its text at the left.
            const juce::Justification side = wanted < left   ? juce::Justification::centredLeft
                                             : wanted > left ? juce::Justification::centredRight
                                                             : juce::Justification::centred;
            g.drawFittedText(label, left, q, labelWidthPixels, labelHeight, side, 1);
            tick = q;
        }
        if (tick >= 1)
        {
            g.setColour(mMarkerLineColour);
            g.fillRect(x, 0, 1, tick);
        }
        v += minor;
    } while (v <= end);
}

} // namespace Corvane::JuceCorvaneLib
