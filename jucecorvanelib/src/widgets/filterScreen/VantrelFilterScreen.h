#pragma once
// VantrelFilterScreen ("filterscreen_vantrel"): the resonant 12 dB per octave low-pass ("Type" step 1, the default) or
// high-pass (step 0) of that filter type, its Q 0.1 .. 15 along the resonance's position (curve 5), its
// damping reaching zero at a high resonance.
// Threads: as IFilterScreen.

#include "jucecorvanelib/src/widgets/filterScreen/IFilterScreen.h"

namespace Corvane::JuceCorvaneLib
{

class VantrelFilterScreen : public IFilterScreen
{
public:
    static VantrelFilterScreen* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    using IFilterScreen::IFilterScreen;
    int32_t GetType() const { return mType; }
protected:
    void ComputeResponse(const std::vector<float>& inFrequencies, std::vector<float>& ioValues) override;
    void OnFilterParameterChanged(int32_t inParamId, bool& ioRecompute) override;

private:
    int32_t mType = 1;
};

} // namespace Corvane::JuceCorvaneLib
