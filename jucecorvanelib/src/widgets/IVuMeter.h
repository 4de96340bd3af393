#pragma once
// IVuMeter: the base of the level meters ("softvumeter", "imagevumeter"). It binds one parameter
// whose value is an output level sent back by the engine, turns it into a display position
// between 0 and 1 (a peak-programme-meter scale for a linear amplitude, or the value itself with
// "vu-mapping" "param"), gives the position meter ballistics (instant rise, linear fall over
// "release-time") and keeps a peak marker (held for "peak-hold-time", then falling over
// "peak-release-time", or held for good with "infinite-peak"). Derived meters paint and say which
// changes need a repaint. Times are counted in ticks of the 40 ms timer, which runs only when
// there is a fall or a peak marker to animate; otherwise each change is shown at once.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"

#include <juce_events/juce_events.h>

#include <optional>

namespace Corvane::JuceCorvaneLib
{

class IVuMeter : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled, private juce::Timer
{
public:
    static constexpr int kTickMs = 40;

    IVuMeter(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator, uint32_t inParamId);
    ~IVuMeter() override;

    // Reads the ballistics, peak and scale attributes from the element or its predefined style;
    // an unknown "vu-mapping" throws CException.
    virtual void SetAttributes(const rapidxml::xml_node<char>* inNode, SShared& ioShared);
    // The position of a linear amplitude on the peak-programme-meter scale (1.0 is 1; above 1 for
    // louder values, 0 at -70 dB and below).
    static float PpmPosition(float inAmplitude);
    // The position of a level in dB on the meter's scale.
    float DbToPosition(float inDb) const;
    // The position of a linear level on the meter's scale.
    float LevelToPosition(float inLevel) const;

    void UpdateAfterChildrenLoading() override;
    void ParameterValueChanged(int32_t inParamId) override;

    float GetTargetLevel() const { return mTargetLevel; }
    float GetCurrentLevel() const { return mCurrentLevel; }
    float GetPeakLevel() const { return mPeakLevel; }
    bool GetShowPeak() const { return mShowPeak; }
    bool IsAnimated() const { return isTimerRunning(); }
    bool IsVertical() const { return mVertical; }
    int32_t GetReleaseTicks() const { return mReleaseTicks; }
    int32_t GetPeakHoldTicks() const { return mPeakHoldTicks; }
    int32_t GetPeakReleaseTicks() const { return mPeakReleaseTicks; }
    // One step of the ballistics, as a timer tick does it.
    void Step();

protected:
    enum class Which
    {
        Level = 0,
        Peak = 1,
    };
    // Whether a change from the old to the new position must be repainted.
    virtual bool NeedsRepaint(Which inWhich, float inOld, float inNew) const = 0;
    virtual void OnLevelChanged() {}
    virtual void OnPeakChanged() {}
    // The length in pixels along the meter.
    int Length() const { return mVertical ? getHeight() : getWidth(); }

    int32_t mScaleMode = 0;   // 0 "ppm", 1 "param"
    bool mVertical = true;
    int32_t mReleaseTicks = 0;
    int32_t mPeakHoldTicks = 0;
    int32_t mPeakReleaseTicks = 0;
    int32_t mPeakCursorSize = 0;
    bool mInvert = false;
    float mTargetLevel = 0.0f;
    float mCurrentLevel = 0.0f;
    float mPeakLevel = 0.0f;
    int32_t mPeakHoldCounter = 0;
    bool mShowPeak = false;
    float mPeakCursorFraction = 0.1f;
    bool mInfinitePeak = false;
    std::optional<juce::Colour> mPeakColour;

private:
    void timerCallback() override { Step(); }
};

} // namespace Corvane::JuceCorvaneLib
