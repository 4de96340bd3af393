#pragma once
// FormantFilterScreen ("filterscreen_formant"): four resonant peaks of a vowel, interpolated between five rows of
// formants by "Vowel" (0 .. 4 along its position), their frequencies times "FreqShift" and their Qs
// times "Q" (each through its own value curve). Horizontal drags move "FreqShift_Cont", vertical ones
// "Q_Cont".
// Threads: as IFilterScreen.

#include "jucecorvanelib/src/widgets/filterScreen/IFilterScreen.h"

namespace Corvane::JuceCorvaneLib
{

class FormantFilterScreen : public IFilterScreen
{
public:
    static FormantFilterScreen* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    using IFilterScreen::IFilterScreen;
    float GetVowel() const { return mVowel; }
protected:
    void ComputeResponse(const std::vector<float>& inFrequencies, std::vector<float>& ioValues) override;
    void OnFilterParameterChanged(int32_t inParamId, bool& ioRecompute) override;
    int32_t GetHorizontalDragParamId() override { return IdAt(kBaseParamCount + 1); }
    int32_t GetVerticalDragParamId() override { return IdAt(kBaseParamCount + 3); }
private:
    float mFrequencyFactor = 0.0f;
    float mQFactor = 0.0f;
    float mVowel = 0.0f;
};

} // namespace Corvane::JuceCorvaneLib
