/*
 * Turns a bound parameter's value into a display position and moves that position and a peak
 * marker step by step. SetAttributes must run before UpdateAfterChildrenLoading, which decides
 * from the tick counts whether the timer starts. From then on a parameter change only stores the
 * target, and Step, run by the timer or directly when there is none, moves the level and the peak
 * towards it. Derived classes hook in through the change callbacks and the repaint test.
 */
#include "jucecorvanelib/src/widgets/IVuMeter.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The rows of the scale, tried from the top: above the amplitude, position = offset + slope x dB.
struct PpmRow
{
    float mAbove;
    float mOffset;
    float mPerDb;
};
// The first match wins, so the rows must stay in descending order. Neighbouring rows meet at their
// limits: at 0.1, which is -20 dB, the first gives 1 - 0.5 and the second 0.9 - 0.4, both 0.5.
// Changing one row alone would make the meter jump there.
constexpr PpmRow kPpmRows[] = {
    {0.1f, 1.0f, 0.025f},          {0.031622775f, 0.9f, 0.02f},      {0.01f, 0.75f, 0.015f},
    {0.0031622776f, 0.45f, 0.0075f}, {0.001f, 0.2f, 0.0025f}, {0.00031622776f, 0.35f, 0.005f},
};

// The amplitude picks the row and the dB value gives the place in it, so both must describe the
// same level. An amplitude of 0.01, or -40 dB, falls to the fourth row and gives 0.45 - 0.3 =
// 0.15.
float PpmOfDb(float inAmplitude, float inDb)
{
    for (const PpmRow& row : kPpmRows)
        if (inAmplitude > row.mAbove)
            return row.mOffset + row.mPerDb * inDb;
    return 0.0f;
}

int32_t Ticks(double inMilliseconds)
{
    // The factor is 1 / kTickMs and must change with it. Fractions are cut: 400 ms gives 10 ticks,
    // 30 ms gives 0.
    return XMLUtils::ConvertNumber<int32_t>(std::trunc(inMilliseconds * 0.025));
}
} // namespace

IVuMeter::IVuMeter(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                   uint32_t inParamId)
    : SmartComponent(inName), IViewControlled(inGenerator, {inParamId}, this)
{
}

IVuMeter::~IVuMeter()
{
    stopTimer();
}

// The lower bound keeps log10 finite for zero or negative input, which then matches no row and
// yields 0.
float IVuMeter::PpmPosition(float inAmplitude)
{
    // The dB form of each row: offset + k x log10 v is offset + (k / 20) x dB.
    return PpmOfDb(inAmplitude, 20.0f * std::log10(std::max(inAmplitude, std::numeric_limits<float>::min())));
}

float IVuMeter::DbToPosition(float inDb) const
{
    // exp2 with log2(10) / 20 as factor equals 10^(dB / 20), so -20 dB becomes 0.1. This branch
    // can exceed 1, while the other is clamped.
    if (mScaleMode == 0)
        return PpmOfDb(std::exp2(0.1660964f * inDb), inDb);
    // The parameter's own mapping from its plain (dB) value to its normalised value.
    return std::clamp(GetParameterController(-1)->ToNormalised(inDb), 0.0f, 1.0f);
}

float IVuMeter::LevelToPosition(float inLevel) const
{
    return mScaleMode == 0 ? PpmPosition(inLevel) : inLevel;
}

void IVuMeter::SetAttributes(const rapidxml::xml_node<char>* inNode, SShared& ioShared)
{
    const auto* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const auto number = [&](const char* inName, double inDefault) {
        return XMLUtils::GetDoubleAttribute(inName, inNode, style, ioShared.mDoubleConstants, inDefault,
                                            std::numeric_limits<double>::max());
    };
    const auto flag = [&](const char* inName, bool inDefault) {
        return XMLUtils::GetBoolAttribute(inName, inNode, style, inDefault, ioShared.mDoubleConstants);
    };
    mVertical = !flag("horizontal", false);
    mReleaseTicks = Ticks(number("release-time", 400.0));
    // Without its own attribute the peak falls as fast as the level; the ticks go back to
    // milliseconds because Ticks converts them again.
    mPeakReleaseTicks = Ticks(number("peak-release-time", double(mReleaseTicks) * kTickMs));
    mPeakHoldTicks = Ticks(number("peak-hold-time", 400.0));
    mPeakCursorSize = XMLUtils::ConvertNumber<int32_t>(std::trunc(number("peak-cursor-size", mPeakCursorSize)));
    mInfinitePeak = flag("infinite-peak", mInfinitePeak);
    if (const auto colour = AColour::GetOptionalColourAttribute("peak-color", inNode, style, ioShared))
        mPeakColour = colour;
    // A hold time below one tick turns the marker off entirely, even with "infinite-peak".
    mShowPeak = mPeakHoldTicks > 0 && mPeakCursorSize > 0;
    mInvert = flag("invert", mInvert);
    const std::string mapping = XMLUtils::GetResolvedStringAttribute(ioShared, "vu-mapping", inNode, style, "ppm");
    if (mapping != "ppm" && mapping != "param")
        throw CException("vu-mappingargument for component " + getName().toStdString() +
                             "is not a valid vu-meter mapping.",
                         "jucecorvanelib/src/widgets/IVuMeter", __LINE__);
    mScaleMode = mapping == "ppm" ? 0 : 1;
}

void IVuMeter::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    // The cursor's share of the meter needs the component's size, hence its place here and not in
    // SetAttributes; a length of 0 gives 0.
    const int length = Length();
    mPeakCursorFraction = length > 0 ? float(mPeakCursorSize) / float(length) : 0.0f;
    if (mReleaseTicks > 0 || mShowPeak)
        startTimer(kTickMs);
}

void IVuMeter::ParameterValueChanged(int32_t /*inParamId*/)
{
    // With the timer running, only the latest value before a tick counts: a spike that comes and
    // goes between two ticks reaches neither level nor peak.
    mTargetLevel = LevelToPosition(GetParameterController(-1)->GetValue());
    if (!isTimerRunning())
        Step();
}

void IVuMeter::Step()
{
    const float oldLevel = mCurrentLevel;
    if (mCurrentLevel > mTargetLevel && mReleaseTicks > 0)
    {
        // A fall over the full scale takes mReleaseTicks steps. With 10 ticks and a target of 0.7,
        // a level of 0.85 goes to 0.75 and then stops at 0.7, as 0.65 would pass it. A level above
        // 1 is capped at 1 once it falls.
        const float candidate = mCurrentLevel - 1.0f / float(mReleaseTicks);
        mCurrentLevel = candidate < mTargetLevel ? mTargetLevel : std::min(candidate, 1.0f);
    }
    else
        mCurrentLevel = mTargetLevel;
    OnLevelChanged();
    // Listeners get the display position at each step, changed or not, and also while the meter is
    // hidden; only repaints depend on visibility.
    if (mParameterValueChangedSignal != nullptr)
        (*mParameterValueChangedSignal)(double(mCurrentLevel));
    if (isShowing() && NeedsRepaint(Which::Level, oldLevel, mCurrentLevel))
        repaint();
    if (!mShowPeak)
        return;

    const float oldPeak = mPeakLevel;
    // The peak is compared with the target, not the falling level. An equal value counts as a new
    // peak and restarts the hold.
    if (mPeakLevel <= mTargetLevel)
    {
        mPeakLevel = mTargetLevel;
        mPeakHoldCounter = mPeakHoldTicks;
    }
    else if (!mInfinitePeak)
    {
        // With 10 hold ticks the peak stays for ten steps and starts to fall on the eleventh.
        // Without release ticks it then drops straight to the target.
        if (mPeakHoldCounter > 0)
            --mPeakHoldCounter;
        else if (mPeakReleaseTicks > 0)
        {
            const float candidate = mPeakLevel - 1.0f / float(mPeakReleaseTicks);
            mPeakLevel = candidate < mTargetLevel ? mTargetLevel : std::min(candidate, 1.0f);
        }
        else
            mPeakLevel = mTargetLevel;
    }
    OnPeakChanged();
    if (isShowing() && NeedsRepaint(Which::Peak, oldPeak, mPeakLevel))
        repaint();
}

} // namespace Corvane::JuceCorvaneLib
