/*
 * Turns one parameter's value into a bar or strip image that can fall back over time, with an
 * optional peak marker that holds and then falls. Create reads the attributes and loads the
 * images; a timer runs only if the level or the peak has to fall. Parameter changes and timer
 * ticks both end in Update, which moves the level, the peak and their counters and requests
 * repaints, while PaintContent only reads that state. Level and peak share mStep, so the order of
 * the stages in Update decides which step each of them takes.
 */
#include "jucecorvanelib/src/widgets/VuMeter.h"

#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/IVuMeter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Node = rapidxml::xml_node<char>;
// Level and peak movements no larger than this cause no repaint, so float noise does not redraw
// the meter.
constexpr float kMinimalChange = 0.00001f;
} // namespace

VuMeter* VuMeter::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const SParameterAttribute parameter = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    // Held by a unique_ptr until the attributes are read, because a missing image throws from
    // SetAttributes and the meter must then be freed.
    auto meter = std::make_unique<VuMeter>(inName, ioShared.mParamControllerGenerator, uint32_t(parameter.mParamId));
    meter->SetAttributes(inNode, ioShared);
    return meter.release();
}

VuMeter::VuMeter(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator, uint32_t inParamId)
    : SmartComponent(inName), IViewControlled(inGenerator, {inParamId}, this)
{
}

VuMeter::~VuMeter()
{
    stopTimer();
}

void VuMeter::SetAttributes(const Node* inNode, SShared& ioShared)
{
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const auto flag = [&](const char* inName, bool inDefault) {
        return XMLUtils::GetBoolAttribute(inName, inNode, style, inDefault, ioShared.mDoubleConstants);
    };
    const auto number = [&](const char* inName, int32_t inDefault) {
        return XMLUtils::GetBoundedAttribute<int32_t>(inName, inNode, style, inDefault, ioShared.mDoubleConstants,
                                                      std::numeric_limits<int32_t>::max());
    };
    mVertical = !flag("horizontal", false);
    mInvert = flag("invert", false);
    mGoBackToZero = flag("go-back-to-zero", true);
    // Integer division counts whole ticks: 400 ms gives 10, 100 ms gives 2, and anything under 40
    // ms gives 0, which is why later divisions by the tick count are guarded.
    mDecayTicks = number("time-to-zero", 400) / kTickMs;
    // The peak settings are read only when the element or its style has "show-peak"; otherwise the
    // member defaults stay and no peak is tracked.
    if (XMLUtils::FindAttribute("show-peak", inNode, style) != nullptr)
    {
        mShowPeak = flag("show-peak", false);
        mPeakCursorSize = number("peak-cursor-size", 3);
        mPeakHoldTicks = number("time-show-peak", 400) / kTickMs;
    }
    mEdgeSize = number("edge-size", 4);
    mUseParamMapping = flag("use-param-mapping", false);
    const std::string foreground = XMLUtils::GetResolvedStringAttribute(ioShared, "fg-image", inNode, style, "");
    // A foreground without a count is one image and no foreground means none; a count above 1
    // switches the meter to strip images.
    mImageCount = number("image-nb", foreground.empty() ? 0 : 1);
    const std::string peak = XMLUtils::GetResolvedStringAttribute(ioShared, "peak-image", inNode, style, "");
    const int32_t overlap = number("peak-image-overlap", 0);
    if (const auto colour = AColour::GetOptionalColourAttribute("edge-color", inNode, style, ioShared))
        mEdgeColour = *colour;
    // Without a fall or a peak nothing changes between parameter changes, so no timer is needed.
    if (mGoBackToZero || mShowPeak)
        startTimer(kTickMs);
    // Needs the image count and orientation set above. The result stays empty unless the peak
    // comes from a strip.
    mPeakImages = VuMeterImages::LoadImages(*this, foreground, peak, mImageCount, mVertical, overlap, true);
}

void VuMeter::UpdateAfterChildrenLoading()
{
    // The cursor size becomes a fraction of the meter's length, so 3 pixels on a length of 150
    // give 0.02.
    const int length = mVertical ? getHeight() : getWidth();
    mPeakCursorFraction = length > 0 ? float(mPeakCursorSize) / float(length) : 0.0f;
}

void VuMeter::UpdateLayout()
{
    // Entry k holds strip image k + 1, as BuildPeakImages stored it. Only the images are fetched
    // again; starts and sizes are fractions and stay valid at a new size.
    for (size_t k = 0; k < mPeakImages.size(); ++k)
        mPeakImages[k].mImage = GetImageFromStripAttribute("peak-image", int(k) + 1);
    mEdgePixels = std::max(1, int(float(mEdgeSize) * GetScale()));
}

float VuMeter::MappedValue() const
{
    const DeclarativeUI::IParameterController* controller = GetParameterController(-1);
    const float v = controller != nullptr ? controller->GetValue() : 0.0f;
    if (!mUseParamMapping)
        return IVuMeter::PpmPosition(v);
    // The parameter's own curve (read from its far end when reversed): its plain value over the
    // width of its plain range; a direct curve's value is not scaled into the range first.
    const MappingTools::MappingVariant mapping = controller->GetMapping();
    // A plain range of 0 to 12 puts a plain value of 6 at 0.5. A range of no width returns the
    // plain value itself, which avoids a division by zero.
    const float range = mapping.max - mapping.min;
    const float plain = mapping.ToPlain(v);
    return range != 0.0f ? plain / range : plain;
}

void VuMeter::ParameterValueChanged(int32_t)
{
    // The peak input must be current before Update, whose first stage pulls the level toward it.
    if (mShowPeak)
        mPeakInput = MappedValue();
    Update(false);
}

void VuMeter::RepaintIfShowing()
{
    if (isShowing())
        repaint();
}

void VuMeter::Update(bool inTick)
{
    const int32_t n = mImageCount;
    const float before = mLevel;
    // 1. The smoothed level follows the peak input: at once upwards, by a fifth downwards.
    if (mShowPeak)
        mLevel = mPeakInput >= mLevel ? mPeakInput : mLevel + 0.2f * (mPeakInput - mLevel);
    // 2. The level's image.
    if (n > 1)
    {
        // The strip index is 1-based, and comparing it with the last one avoids a repaint while
        // the level stays within one step.
        const int32_t index = VuMeterImages::StripIndex(n, mLevel);
        if (index != mImageIndex)
        {
            mImageIndex = index;
            RepaintIfShowing();
        }
    }
    else if (std::abs(mLevel - before) > kMinimalChange)
        RepaintIfShowing();
    // 3. The peak catches a higher level and holds it, then falls over the decay.
    if (mShowPeak)
    {
        // With 10 decay and 10 hold ticks the counter starts at 20. The peak stands still until
        // the count reaches 10, and stage 6 then lowers it.
        if (mLevel > mPeak)
        {
            mPeak = std::clamp(mLevel, 0.0f, 1.0f);
            mPeakImageIndex = n > 0 ? std::max(0, std::min(n - 1, int32_t(float(n) * mPeak))) - 1 : -1;
            mPeakHoldCounter = mDecayTicks + mPeakHoldTicks;
        }
        // Spreads the gap between peak and level over the ticks left, at most the decay time. This
        // replaces the level's own step until a new rise sets it again.
        if (mDecayTicks > 0)
            mStep = (mPeak - mLevel) / float(mPeakHoldCounter > 0 ? std::min(mPeakHoldCounter, mDecayTicks) : 1);
    }
    // 4. The counters.
    if (inTick)
    {
        --mDecayCounter;
        --mPeakHoldCounter;
    }
    // 5. The level from the parameter.
    const float m = MappedValue();
    // Kept so that the repaint test below sees only what this stage changes, not the smoothing
    // already handled above.
    const float counted = mLevel;
    if (mGoBackToZero)
    {
        // With 10 decay ticks, a rise to 0.5 sets a step of 0.05 and the level drops to 0.45 in
        // the same update. Without a peak, a parameter held at 0.5 is caught again on each tick,
        // so the level rests at 0.45 until the value falls.
        const bool rose = m > mLevel;
        if (rose)
        {
            mLevel = m;
            mDecayCounter = mDecayTicks;
            mStep = m / float(mDecayTicks > 0 ? mDecayTicks : 1);
        }
        if (mDecayTicks >= 0 && (rose || mDecayCounter >= 0))
        {
            mLevel -= mStep;
            if (mLevel < 0.0f)
            {
                // Reaching zero ends the decay: the negative counter blocks further steps until
                // the next rise.
                mLevel = 0.0f;
                mDecayCounter = -1;
            }
        }
    }
    else
        mLevel = m;
    if (std::abs(mLevel - counted) > kMinimalChange)
        RepaintIfShowing();
    // 6. The peak falls once its hold is over.
    if (mShowPeak && mPeakHoldCounter >= 0 && mPeakHoldCounter <= mDecayTicks)
    {
        const float peakBefore = mPeak;
        const int32_t indexBefore = mPeakImageIndex;
        mPeak -= mStep;
        if (mPeak <= 0.0f)
        {
            mPeak = 0.0f;
            mPeakHoldCounter = -1;
        }
        else if (mPeakHoldCounter == 0)
        {
            // The decay time is used up but the peak is still above zero. A counter of 1 keeps
            // this stage running on the next tick instead of freezing the marker.
            mStep = (mPeak - mLevel) / float(mDecayTicks > 0 ? mDecayTicks : 1);
            mPeakHoldCounter = 1;
        }
        if (n > 1)
        {
            mPeakImageIndex = std::max(0, std::min(n - 1, int32_t(float(n) * mPeak))) - 1;
            if (mPeakImageIndex != indexBefore)
                RepaintIfShowing();
        }
        else if (std::abs(mPeak - peakBefore) > kMinimalChange)
            RepaintIfShowing();
    }
}

juce::Rectangle<int> VuMeter::BarArea() const
{
    // The level itself is not limited to 0..1, so it is clamped here. At 0.25 on a height of 200
    // the bar is 50 high and starts at y 150, or at 0 when inverted.
    const float level = std::clamp(mLevel, 0.0f, 1.0f);
    const int w = getWidth(), h = getHeight();
    if (mImageCount > 1)
        return {0, 0, w, h};
    if (mVertical)
    {
        const int size = int(level * float(h));
        return {0, mInvert ? 0 : h - size, w, size};
    }
    const int size = int(level * float(w));
    return {mInvert ? w - size : 0, 0, size, h};
}

void VuMeter::PaintContent(juce::Graphics& g)
{
    const float level = std::clamp(mLevel, 0.0f, 1.0f);
    const int w = getWidth(), h = getHeight();
    const juce::Rectangle<int> bar = BarArea();
    const juce::Image foreground =
        mImageCount >= 2 ? GetImageFromStripAttribute("fg-image", mImageIndex) : GetImageAttribute("fg-image");
    // The background colour doubles as the fill of the plain bar and of a peak marker without an
    // image.
    const juce::Colour fill = GetDrawable().mBackground.GetColour();
    if (foreground.isValid())
    {
        SmartComponent::PaintContent(g);
        VuMeterImages::DrawBand(g, foreground, bar, w, h);
    }
    else
    {
        g.setColour(fill);
        g.fillRect(bar);
        if (mEdgeColour.getAlpha() != 0 && !bar.isEmpty())
        {
            // The edge lies inside the bar at its moving end, which changes sides when inverted.
            // The default edge colour is fully transparent and draws none.
            const int edge = std::max(1, mEdgePixels);
            g.setColour(mEdgeColour);
            if (mVertical)
                g.fillRect(bar.getX(), mInvert ? bar.getBottom() - edge : bar.getY(), bar.getWidth(), edge);
            else
                g.fillRect(mInvert ? bar.getX() : bar.getRight() - edge, bar.getY(), edge, bar.getHeight());
        }
    }
    // A peak at or below the level would lie within the lit part, so it is left out.
    if (mShowPeak && std::clamp(mPeak, 0.0f, 1.0f) > level)
        VuMeterImages::PaintPeak(
            g, *this, {mPeakImages, mImageCount, mImageIndex, mPeakImageIndex, mVertical, mPeakCursorFraction, fill},
            std::clamp(mPeak, 0.0f, 1.0f));
}

} // namespace Corvane::JuceCorvaneLib
