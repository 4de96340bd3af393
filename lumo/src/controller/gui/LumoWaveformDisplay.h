#pragma once
// The waveform display (element "lumowaveformdisplay"): two cycles side by side as the engine
// reports them, the samples (floats in -1..1) of its first data parameter in the left half and
// of its second in the right half, drawn as one line in "waveform-color" (of the element or its style). Margin and line
// thickness follow the ratio of the current height to the height the view was built with, so
// the drawing scales with the editor. The line is rebuilt when a cycle changes and repainted
// only when it differs.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "lumo/src/controller/gui/ProductElements.h"

#include <cstddef>

namespace Corvane::Lumo
{

class LumoWaveformDisplay : public JuceCorvaneLib::DeclarativeUI::SmartComponent,
                            public JuceCorvaneLib::DeclarativeUI::IViewControlled
{
public:
    // CException "Lumo Waveform display <name> takes at least 2 parameters " with fewer ids.
    static LumoWaveformDisplay* Create(const ProductElementContext& inContext);

    LumoWaveformDisplay(const std::string& inName, JuceCorvaneLib::DeclarativeUI::IParameterControllerGenerator* inGenerator,
                        const std::vector<uint32_t>& inParamIds);

    struct Samples
    {
        const float* mData = nullptr;
        size_t mCount = 0;
    };
    // The line of the two cycles in a component of that size built at the reference height.
    static juce::Path BuildPath(float inWidth, float inHeight, float inReferenceHeight, Samples inLeft,
                                Samples inRight);

    void UpdateAfterChildrenLoading() override;
    // A new size (a zoom) draws the cycles anew.
    void resized() override;
    void PaintContent(juce::Graphics& g) override;
    void ParameterValueChanged(int32_t inParamId) override;

    const juce::Path& GetPath() const { return mPath; }
    juce::Colour GetLineColour() const;
    int32_t GetRepaintCount() const { return mRepaints; }

private:
    Samples SamplesOf(uint32_t inParamId) const;
    void Rebuild();

    uint32_t mFirstId;
    uint32_t mSecondId;
    juce::Path mPath;
    juce::Colour mColour{0x00000000u};
    int32_t mReferenceHeight = 0;
    int32_t mRepaints = 0;
};

} // namespace Corvane::Lumo
