#pragma once
// VuMeterPeakDisplay ("vumeterpeak"): the peak readout beside a level meter. A label bound to the
// level parameters its element names (linear, 1.0 full scale), showing a level in decibels with
// one decimal (followed by " dB" unless "display-dB" is false, then a line feed), "-inf" for
// silence and "CLIP" at exactly full scale. A level of 0.999 or more is shown at once; otherwise
// the readout refreshes from the largest current level on a double click or, with an automatic
// reset, once the hold time has passed. When the element's "param" is not the first of its
// "multiple_params", it is the reset-mode parameter: step 3 refreshes after 3000 ms, step 2 after
// 1500 ms, step 0 and the others only on a double click; a "param" without "multiple_params" is
// the one level.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <juce_events/juce_events.h>

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class VuMeterPeakDisplay : public DeclarativeUI::SmartComponent,
                           public DeclarativeUI::IViewControlled,
                           public juce::Timer
{
public:
    static constexpr float kClipLevel = 0.999f;

    // The element's creator; the caller owns the result. Attribute errors throw CException.
    static VuMeterPeakDisplay* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                      SShared& ioShared);
    // The text of a level.
    static std::string LevelText(float inPeak, bool inDisplayDb);

    VuMeterPeakDisplay(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                       const std::vector<uint32_t>& inParamIds);
    ~VuMeterPeakDisplay() override;

    void mouseDoubleClick(const juce::MouseEvent& inEvent) override;
    void ParameterValueChanged(int32_t inParamId) override;
    void timerCallback() override;

    // The largest current level on the readout.
    void Refresh();

    float GetPeak() const { return mPeak; }
    bool IsAutoReset() const { return mAutoReset; }
    int GetHoldTimeMs() const { return mHoldTimeMs; }
    int32_t GetResetModeParam() const { return mResetModeParam; }
    const std::vector<uint32_t>& GetLevelParams() const { return mLevelParams; }

private:
    void UpdateText();

    std::vector<uint32_t> mLevelParams;
    int32_t mResetModeParam = -1;
    bool mAutoReset = false;
    int mHoldTimeMs = 1500;
    float mPeak = 0.0f;
    bool mDisplayDb = true;
};

} // namespace Corvane::JuceCorvaneLib
