#pragma once
// CombFilterScreen ("filterscreen_comb"): the response of a comb filter, a delay of 1 / "Freq" mixed back with the
// gain "Gain" forward ("FeedFwd" at step 1) or through feedback (peaks at the multiples of the frequency).
// With "with-q" the gain is 0.99 times the gain's position. Horizontal drags move "Freq_Cont",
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
    float GetFrequency() const { return mFrequency; }
    float GetGain() const { return mGain; }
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
};

} // namespace Corvane::JuceCorvaneLib
