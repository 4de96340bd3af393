/*
 * Draws the ripple of a signal mixed with a delayed copy of itself. Create fixes how the
 * parameters are to be read, OnFilterParameterChanged converts them into a frequency, a gain and
 * two flags, and ComputeResponse evaluates a closed formula from these at each frequency.
 */
#include "jucecorvanelib/src/widgets/filterScreen/CombFilterScreen.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The order must match the names given to ReadParams. The header's drag overrides also rely on it,
// reaching kFreqCont and kGainCont as offsets 1 and 3.
enum CombFilterScreenParams
{
    kFreq = IFilterScreen::kBaseParamCount,
    kFreqCont,
    kGain,
    kGainCont,
    kFeedForward,
    kPolarity
};
} // namespace

CombFilterScreen* CombFilterScreen::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                           SShared& ioShared)
{
    const bool withQ = XMLUtils::GetBoolAttribute("with-q", inNode, nullptr, false, ioShared.mDoubleConstants);
    const auto unit = [&](const char* inAttribute) {
        return XMLUtils::GetStringAttribute(inAttribute, inNode, nullptr, "");
    };
    auto screen = std::make_unique<CombFilterScreen>(
        inName, ReadParams(inNode, inName, ioShared, {"Freq", "Freq_Cont", "Gain", "Gain_Cont", "FeedFwd", "Polarity"}));
    // The flags decide how frequency and gain values are converted, so they are set before the
    // remaining attributes are read.
    screen->SetWithQ(withQ);
    screen->SetUnits(unit("freq-unit") == "ms", unit("gain-unit") == "percent");
    screen->ReadFilterScreenAttributes(inNode, ioShared);
    return screen.release();
}

void CombFilterScreen::OnFilterParameterChanged(int32_t inParamId, bool& ioRecompute)
{
    const float v = NormalisedValue(inParamId);
    // Prefers the value curve of the "_Cont" parameter when there is one; the position itself
    // still comes from the parameter that changed.
    const auto curveOf = [this](size_t inCont, size_t inOwn) { return IdAt(inCont) != -1 ? IdAt(inCont) : IdAt(inOwn); };
    if (inParamId == IdAt(kFreq))
    {
        // In delay mode 10 ms becomes 100 Hz, and a delay of 0 is held at 0.001 ms, giving 1000000
        // Hz.
        const float plain = PlainValue(curveOf(kFreqCont, kFreq), v);
        // A delay of no time has no peaks in hearing: its first one is kept beyond the axis.
        const float frequency = mDelayMs ? 1000.0f / std::max(plain, 0.001f) : plain;
        ioRecompute = ioRecompute || frequency != mFrequency;
        mFrequency = frequency;
    }
    else if (inParamId == IdAt(kGain))
    {
        const float plain = PlainValue(curveOf(kGainCont, kGain), v);
        // The with-q reading wins over percent. Its limit of 0.99 keeps the feedback denominator
        // above zero: (1 - 0.99)^2 is 0.0001, a peak of 40 dB.
        const float gain = mWithQ ? 0.99f * v : mGainPercent ? plain / 100.0f : plain;
        if (gain == mGain)
            return;
        // The gain sets the height of the peaks, so an adaptive axis needs a new range as well as
        // a new curve.
        if (mAdaptiveYAxis)
            mRecomputeRange = true;
        mGain = gain;
        ioRecompute = true;
    }
    else if (inParamId == IdAt(kFeedForward))
    {
        const bool forward = StepIndex(inParamId) == 1;
        ioRecompute = ioRecompute || forward != mFeedForward;
        mFeedForward = forward;
    }
    else if (inParamId == IdAt(kPolarity))
    {
        const bool negative = StepIndex(inParamId) == 1;
        ioRecompute = ioRecompute || negative != mNegative;
        mNegative = negative;
    }
}

void CombFilterScreen::ComputeResponse(const std::vector<float>& inFrequencies, std::vector<float>& ioValues)
{
    const float g = GetGain();
    for (size_t i = 0; i < inFrequencies.size(); ++i)
    {
        // The cosine is 1 at multiples of the frequency and -1 halfway between. With g = 0.5,
        // feedback gives about +6.0 and -3.5 dB there, feed-forward +3.5 and -6.0 dB; a negative g
        // swaps the places.
        const float c = std::cos(6.2831855f * inFrequencies[i] / mFrequency);
        ioValues[i] = mFeedForward ? 10.0f * std::log10(1.0f + g * g + 2.0f * g * c)
                                   : 10.0f * std::log10(1.0f / (1.0f + g * g - 2.0f * g * c));
    }
}

} // namespace Corvane::JuceCorvaneLib
