#pragma once
// TessavarFilterScreen ("filterscreen_tessavar"): a 12 dB per octave state-variable filter morphing from low-pass
// through notch to high-pass with its "Mode" (below 0.175: band-pass); the Q runs from 0.5 to about
// 27.5 with the resonance. Without a "Mode" parameter the slot "SetMode" takes lp, hp, bp or notch.
// Threads: as IFilterScreen.

#include "jucecorvanelib/src/widgets/filterScreen/IFilterScreen.h"

namespace Corvane::JuceCorvaneLib
{

class TessavarFilterScreen : public IFilterScreen
{
public:
    static TessavarFilterScreen* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    using IFilterScreen::IFilterScreen;
    bool IsBandPass() const { return mBandPass; }
    float GetMorph() const { return mMorph; }
protected:
    void ComputeResponse(const std::vector<float>& inFrequencies, std::vector<float>& ioValues) override;
    void OnFilterParameterChanged(int32_t inParamId, bool& ioRecompute) override;

private:
    bool mBandPass = false;
    float mMorph = 0.0f;
};

} // namespace Corvane::JuceCorvaneLib
