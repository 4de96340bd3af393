#pragma once
// ReverbScreen ("reverb-screen"): a box in perspective, a front and a back rectangle joined at the
// corners, whose size follows its first parameter and whose fill follows its second (both
// normalised); outlined and filled in its "color" (opaque grey by default). No mouse input.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

namespace Corvane::JuceCorvaneLib
{

class ReverbScreen : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    static ReverbScreen* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    ReverbScreen(const std::string& inName, juce::Colour inColour,
                 DeclarativeUI::IParameterControllerGenerator* inGenerator, const std::vector<uint32_t>& inParamIds);

    void ParameterValueChanged(int32_t inParamId) override;
    void PaintContent(juce::Graphics& g) override;
    float GetSize() const { return mSize; }
    float GetFill() const { return mFill; }
    // The fill's alpha for a fill value: 0 .. 128.
    static int FillAlpha(float inFill);

private:
    float mSize = 0.0f;
    float mFill = 0.0f;
    juce::Colour mColour;
};

} // namespace Corvane::JuceCorvaneLib
