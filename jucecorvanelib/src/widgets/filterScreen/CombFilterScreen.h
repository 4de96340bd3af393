#pragma once
// CombFilterScreen ("filterscreen_comb"): the response of a comb filter, a delay of 1 / "Freq" mixed back with the
// gain "Gain" forward ("FeedFwd" at step 1) or through feedback (peaks at the multiples of the frequency).
// With "with-q" the gain is 0.99 times the gain's position. For an effect's delay line,
// "freq-unit"="ms" reads "Freq" as the delay time in milliseconds (the frequency is 1000 over it),
// "gain-unit"="percent" reads "Gain" in percent, and "Polarity" at step 1 turns the gain negative
// (the peaks move to the odd multiples of half the frequency). Horizontal drags move "Freq_Cont",
// vertical ones "Gain_Cont".
// Threads: as IFilterScreen.

#include "jucecorvanelib/src/widgets/filterScreen/IFilterScreen.h"

namespace Corvane::JuceCorvaneLib
{

class CombFilterScreen : public IFilterScreen
{
public:
    static CombFilterScreen* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    using IFilterScreen::IFilterScreen;
    void SetWithQ(bool inWithQ) { mWithQ = inWithQ; }
    void SetUnits(bool inDelayMs, bool inGainPercent)
    {
        mDelayMs = inDelayMs;
        mGainPercent = inGainPercent;
    }
    float GetFrequency() const { return mFrequency; }
    // The gain as the curve uses it: negative with the negative polarity.
    float GetGain() const { return mNegative ? -mGain : mGain; }
    bool IsFeedForward() const { return mFeedForward; }
protected:
    void ComputeResponse(const std::vector<float>& inFrequencies, std::vector<float>& ioValues) override;
    void OnFilterParameterChanged(int32_t inParamId, bool& ioRecompute) override;
    int32_t GetHorizontalDragParamId() override { return IdAt(kBaseParamCount + 1); }
    int32_t GetVerticalDragParamId() override { return IdAt(kBaseParamCount + 3); }
private:
    float mFrequency = 0.0f;
    float mGain = 0.0f;
    bool mWithQ = false;
    bool mFeedForward = false;
    bool mDelayMs = false;
    bool mGainPercent = false;
    bool mNegative = false;
};

} // namespace Corvane::JuceCorvaneLib
