#pragma once
// VuMeterClip ("vumeterclip"): the clip light beside a level meter. A toggle button bound to the
// parameters its "multiple_params" children name: "Peak", an output level (linear, 1.0 full
// scale), and "Reset Mode", a discrete parameter whose step chooses the automatic reset. The light
// goes on when the level reaches 0.999 and off on a click (the release does nothing), on the
// "ResetClip" slot, or by itself after the hold time of the reset mode: step 3 holds 3000 ms,
// step 2 1500 ms, step 0 200 ms, step 1 keeps it lit until it is reset by hand. The hold time
// counts from the first level below 0.999 after a clip. "reset-time" gives a hold time before the
// mode is known; "glow-margin-vertical" (or "glow-margin-horizontal") narrows the state image by
// that fraction on each side across (or along) the light, so a glow drawn in the image keeps
// its room.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"

#include <juce_events/juce_events.h>

namespace Corvane::JuceCorvaneLib
{

class VuMeterClip : public Button, public DeclarativeUI::IViewControlled, public juce::Timer
{
public:
    static constexpr float kClipLevel = 0.999f;
    static constexpr const char* kPeakName = "Peak";
    static constexpr const char* kResetModeName = "Reset Mode";

    // The element's creator; the caller owns the result. Attribute errors throw CException.
    static VuMeterClip* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);

    VuMeterClip(const std::string& inName, bool inIsToggle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                const std::vector<uint32_t>& inParamIds);
    ~VuMeterClip() override;

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    bool RegisterSlotImpl(const std::string& inName) override;
    void PaintContent(juce::Graphics& g) override;
    void ParameterValueChanged(int32_t inParamId) override;
    void timerCallback() override;

    // The light goes off (the timer keeps running).
    void ResetClip();

    bool IsClipped() const { return mClipped; }
    bool IsAutoReset() const { return mAutoReset; }
    int GetHoldTimeMs() const { return mHoldTimeMs; }
    int32_t GetResetMode() const { return mResetMode; }
    int32_t GetPeakParam() const { return mPeakParam; }
    int32_t GetResetModeParam() const { return mResetModeParam; }

private:
    // Auto reset on, the timer started with the hold time held so far, then the new hold time.
    void StartAutoReset(int inHoldTimeMs);

    int32_t mPeakParam = -1;
    int32_t mResetModeParam = -1;
    int32_t mResetMode = 0;
    int mHoldTimeMs = 0;
    bool mClipped = false;
    bool mAutoReset = false;
    float mGlowMarginVertical = 0.0f;
    float mGlowMarginHorizontal = 0.0f;
};

} // namespace Corvane::JuceCorvaneLib
