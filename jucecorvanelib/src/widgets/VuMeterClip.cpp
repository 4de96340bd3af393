/*
 * Lights a toggle button when a level parameter reaches the clip threshold and puts it out by
 * click, slot or timer. Create finds the peak and reset mode parameters by name and sets the first
 * hold time. After that ParameterValueChanged drives everything: a mode change picks the hold
 * time, and a level change lights the button or starts the countdown that ends in timerCallback.
 * mClipped and the toggle state change together.
 */
#include "jucecorvanelib/src/widgets/VuMeterClip.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonStepping.h"

#include <cmath>
#include <limits>
#include <utility>

namespace Corvane::JuceCorvaneLib
{

using Node = rapidxml::xml_node<char>;

VuMeterClip* VuMeterClip::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const SParameterAttribute parameters =
        ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    // The roles are found by name, so the order of the parameters does not matter. -1 marks a role
    // that was not named, and a repeated name takes the last id.
    int32_t peak = -1;
    int32_t resetMode = -1;
    for (size_t i = 0; i < parameters.mParamNames.size() && i < parameters.mParamIds.size(); ++i)
    {
        if (parameters.mParamNames[i] == kResetModeName)
            resetMode = int32_t(parameters.mParamIds[i]);
        else if (parameters.mParamNames[i] == kPeakName)
            peak = int32_t(parameters.mParamIds[i]);
    }

    const ToggleAttributes toggle = ReadToggleAttributes(inNode, ioShared);
    auto clip = std::make_unique<VuMeterClip>(inName, true, ioShared.mParamControllerGenerator, parameters.mParamIds);
    clip->mPeakParam = peak;
    clip->mResetModeParam = resetMode;
    clip->SetToggleAttributes(toggle);

    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    // The upper bound is the largest int, so the later conversion to int cannot overflow. Zero
    // means no automatic reset.
    const double resetTime = XMLUtils::GetDoubleAttribute("reset-time", inNode, style, ioShared.mDoubleConstants, 0.0,
                                                          double(std::numeric_limits<int>::max()));
    if (resetTime > 0.0)
    {
        clip->mAutoReset = true;
        clip->startTimer(clip->mHoldTimeMs);
    }
    else
    {
        clip->mAutoReset = false;
        clip->stopTimer();
    }
    clip->mHoldTimeMs = int(resetTime);
    clip->mGlowMarginVertical =
        XMLUtils::GetBoundedFloatAttribute(ioShared, "glow-margin-vertical", inNode, style, 0.0f);
    clip->mGlowMarginHorizontal =
        XMLUtils::GetBoundedFloatAttribute(ioShared, "glow-margin-horizontal", inNode, style, 0.0f);
    return clip.release();
}

VuMeterClip::VuMeterClip(const std::string& inName, bool inIsToggle,
                         DeclarativeUI::IParameterControllerGenerator* inGenerator,
                         const std::vector<uint32_t>& inParamIds)
    : Button(inName, inIsToggle), IViewControlled(inGenerator, inParamIds, this)
{
}

VuMeterClip::~VuMeterClip()
{
    stopTimer();
}

// Shared by the click, the slot and the timer, so that the flag and the visible state never part.
// A level still at the threshold lights the button again at its next change.
void VuMeterClip::ResetClip()
{
    mClipped = false;
    SetToggleState(false);
}

// A click puts the light out; the button's own press and release handling never toggles it.
void VuMeterClip::mouseDown(const juce::MouseEvent& inEvent)
{
    ResetClip();
    SmartComponent::mouseDown(inEvent);
}

void VuMeterClip::mouseUp(const juce::MouseEvent& /*inEvent*/) {}

bool VuMeterClip::RegisterSlotImpl(const std::string& inName)
{
    if (inName != "ResetClip")
        return Button::RegisterSlotImpl(inName);
    RegisterSlot<void()>(inName, DeclarativeUI::e_void_void, [this] { ResetClip(); });
    return true;
}

void VuMeterClip::PaintContent(juce::Graphics& g)
{
    // The image narrowed by the margin on both sides, centred on whole pixels.
    const auto narrowed = [](float inMargin, int inSize) {
        // A margin of 0.25 on a size of 50 keeps 25 pixels, giving a scale of 0.5 and, by integer
        // division, an offset of 12.
        const int kept = int(std::trunc((1.0f - 2.0f * inMargin) * float(inSize)));
        return std::pair{float(kept) / float(inSize), float((inSize - kept) / 2)};
    };
    // The vertical margin wins when both are set, and it narrows the width. The size test prevents
    // a division by zero in the helper.
    if (mGlowMarginVertical > 0.0f && getWidth() > 0)
    {
        const auto [scale, offset] = narrowed(mGlowMarginVertical, getWidth());
        // Scaling comes before the shift, so the offset stays in component pixels. The transform
        // must be in place before the button paints.
        g.addTransform(juce::AffineTransform::scale(scale, 1.0f).translated(offset, 0.0f));
    }
    else if (mGlowMarginHorizontal > 0.0f && getHeight() > 0)
    {
        const auto [scale, offset] = narrowed(mGlowMarginHorizontal, getHeight());
        g.addTransform(juce::AffineTransform::scale(1.0f, scale).translated(0.0f, offset));
    }
    Button::PaintContent(g);
}

void VuMeterClip::StartAutoReset(int inHoldTimeMs)
{
    mAutoReset = true;
    startTimer(mHoldTimeMs);
    mHoldTimeMs = inHoldTimeMs;
}

void VuMeterClip::ParameterValueChanged(int32_t inParamId)
{
    if (mResetModeParam != -1 && inParamId == mResetModeParam)
    {
        const DeclarativeUI::IParameterController* mode = GetParameterController(mResetModeParam);
        // Converts the parameter's value to a step number, using its count of discrete values.
        mResetMode = ButtonStepping::IndexOf(mode->GetValue(), mode->GetDiscreteValueCount());
        // Step 1 and any unlisted step fall to the default, which leaves a lit button on until it
        // is reset by hand.
        switch (mResetMode)
        {
        case 3: StartAutoReset(3000); break;
        case 2: StartAutoReset(1500); break;
        case 0: StartAutoReset(200); break;
        default:
            mAutoReset = false;
            stopTimer();
            mHoldTimeMs = 0;
            break;
        }
        return;
    }
    // Reaching the threshold stops a running countdown, so the hold cannot expire during a clip.
    // Below it, the countdown starts only if none is running; otherwise each new low level would
    // restart the hold and a moving signal could keep the light on.
    if (GetParameterController(mPeakParam)->GetValue() >= kClipLevel)
    {
        stopTimer();
        mClipped = true;
        SetToggleState(true);
    }
    else if (mClipped && mAutoReset && !isTimerRunning())
        startTimer(mHoldTimeMs);
}

void VuMeterClip::timerCallback()
{
    // JUCE timers repeat, so the timer is stopped to make this a single reset per hold.
    ResetClip();
    stopTimer();
}

} // namespace Corvane::JuceCorvaneLib
