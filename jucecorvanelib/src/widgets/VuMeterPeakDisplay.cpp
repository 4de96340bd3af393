/*
 * Turns the values of one or more level parameters into the text of a peak readout. Create splits
 * the bound ids into levels and an optional reset mode, and ParameterValueChanged tells the two
 * apart: a mode change sets up the automatic reset, a level change shows a clip at once or starts
 * the hold timer. The timer and a double click both end in Refresh, which takes the largest
 * current level.
 */
#include "jucecorvanelib/src/widgets/VuMeterPeakDisplay.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonStepping.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <sstream>

namespace Corvane::JuceCorvaneLib
{

using Node = rapidxml::xml_node<char>;

VuMeterPeakDisplay* VuMeterPeakDisplay::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const SParameterAttribute parameters =
        ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    std::vector<uint32_t> ids = parameters.mParamIds;
    // A "param" apart from the levels chooses the reset mode; alone, it is the level.
    int32_t resetMode = -1;
    // With a list of 3 and 4 and a "param" of 7, ids becomes 3, 4, 7 and the reset mode is 7.
    // Calling front() below is valid because an empty list with a "param" has already taken the
    // first branch.
    if (parameters.mParamId != -1 && ids.empty())
        ids.push_back(uint32_t(parameters.mParamId));
    else if (parameters.mParamId != -1 && uint32_t(parameters.mParamId) != ids.front())
    {
        resetMode = parameters.mParamId;
        ids.push_back(uint32_t(resetMode));
    }
    auto display = std::make_unique<VuMeterPeakDisplay>(inName, ioShared.mParamControllerGenerator, ids);
    // The constructor needs the reset mode in the list to bind it, but Refresh must not read it as
    // a level, so it comes off before the list is stored.
    if (resetMode != -1)
        ids.pop_back();
    display->mLevelParams = ids;
    display->mResetModeParam = resetMode;
    display->UpdateText();
    if (const auto* resetTime = inNode->first_attribute("reset-time"))
        display->mHoldTimeMs = std::atoi(std::string(XMLUtils::AttributeText(resetTime)).c_str());
    else
        display->mHoldTimeMs = 0;
    display->mDisplayDb = XMLUtils::GetBoolAttribute("display-dB", inNode, nullptr, true, ioShared.mDoubleConstants);
    return display.release();
}

std::string VuMeterPeakDisplay::LevelText(float inPeak, bool inDisplayDb)
{
    // Zero has no finite logarithm, so it gets its own text. A level of 0.5 gives -6.0, while
    // 0.999 is not exactly full scale and gives -0.0.
    if (inPeak == 0.0f)
        return "-inf";
    if (inPeak == 1.0f)
        return "CLIP";
    std::ostringstream text;
    text << std::fixed << std::setprecision(1) << 20.0 * std::log10(double(inPeak));
    if (inDisplayDb)
        text << " dB";
    text << '\n';
    return text.str();
}

VuMeterPeakDisplay::VuMeterPeakDisplay(const std::string& inName,
                                       DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                       const std::vector<uint32_t>& inParamIds)
    : SmartComponent(inName), IViewControlled(inGenerator, inParamIds, this)
{
}

VuMeterPeakDisplay::~VuMeterPeakDisplay()
{
    stopTimer();
}

void VuMeterPeakDisplay::UpdateText()
{
    SetText(LevelText(mPeak, mDisplayDb));
    repaint();
}

void VuMeterPeakDisplay::Refresh()
{
    mPeak = 0.0f;
    for (const uint32_t id : mLevelParams)
        mPeak = std::max(mPeak, GetParameterController(int32_t(id))->GetValue());
    UpdateText();
}

void VuMeterPeakDisplay::mouseDoubleClick(const juce::MouseEvent& /*inEvent*/)
{
    Refresh();
}

void VuMeterPeakDisplay::ParameterValueChanged(int32_t inParamId)
{
    if (mResetModeParam != -1 && inParamId == mResetModeParam)
    {
        const DeclarativeUI::IParameterController* mode = GetParameterController(mResetModeParam);
        switch (ButtonStepping::IndexOf(mode->GetValue(), mode->GetDiscreteValueCount()))
        {
        case 3:
            mAutoReset = true;
            mHoldTimeMs = 3000;
            break;
        case 2:
            mAutoReset = true;
            mHoldTimeMs = 1500;
            break;
        case 0:
            mAutoReset = false;
            mHoldTimeMs = 0;
            stopTimer();
            break;
        default: mAutoReset = false; break;
        }
        return;
    }
    mPeak = GetParameterController(inParamId)->GetValue();
    // Stopping the timer keeps a pending refresh from replacing the clip reading early. The hold
    // then counts from the next level below kClipLevel, and further levels do not restart a
    // running timer.
    if (mPeak >= kClipLevel)
    {
        stopTimer();
        UpdateText();
    }
    else if (mAutoReset && !isTimerRunning())
        startTimer(mHoldTimeMs);
}

void VuMeterPeakDisplay::timerCallback()
{
    Refresh();
    // A juce::Timer repeats until stopped, so this makes each hold a single shot.
    stopTimer();
}

} // namespace Corvane::JuceCorvaneLib
