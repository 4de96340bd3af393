#pragma once
// The waveform display ("waveformdisplay"): one cycle of a basic oscillator shape (sine, triangle,
// rising saw, falling saw, square) chosen by the parameter titled "WaveForm" and shifted by the one
// titled "Phase", drawn as a glowing outline over a translucent fill, with a horizontal axis and,
// when centred, a vertical one.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <map>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class WaveformDisplay : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    enum Shape
    {
        kSine = 0,
        kTriangle,
        kRisingSaw,
        kFallingSaw,
        kSquare
    };

    // std::runtime_error when the parameter ids and titles differ in number.
    static WaveformDisplay* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    WaveformDisplay(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                    const std::vector<uint32_t>& inParamIds);

    void UpdateAfterChildrenLoading() override;
    void ParameterValueChanged(int32_t inParamId) override;
    void PaintContent(juce::Graphics& g) override;

    // The inWidth samples of one cycle (none for an unknown shape).
    static std::vector<float> Samples(int32_t inShape, float inPhase, bool inCentred, int inWidth);
    // The height in pixels of a sample once the largest magnitude is inNorm: 5 pixels from both
    // edges, positive values in the lower half.
    static int SampleY(float inSample, float inNorm, int inHeight);

    std::map<int32_t, std::string> mTitles;
    float mPhase = 0.0f;
    int32_t mWaveform = kSine;
    juce::Colour mAxisColour{0xFF000000u};
    juce::Colour mWaveColour{0xFF7F0000u};
    bool mCentred = true;

private:
    int mHeightAtLoad = 0;
};

} // namespace Corvane::JuceCorvaneLib
