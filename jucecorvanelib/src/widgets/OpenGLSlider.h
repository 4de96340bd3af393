#pragma once
// OpenGLSlider ("opengl_knob"): a knob with all the behaviour of the Slider (binding, drags, wheel,
// double click, texts) whose look is made of filled ring sectors: a dark track with a gap at the
// bottom, the value's band in the disc colour ("disc_col") from the bottom left (from the top
// when "bipolar") to the value, a pointer and end dots. While MIDI learn shows the
// parameter every colour is taken halfway towards the learn overlay's colour, and a black frame
// goes round the knob. The sectors are drawn in the view's OpenGL pass and painted in software,
// the toolkit's layer that shows over that pass (and alone without OpenGL).
// Threads: the message thread; the OpenGL pass on the view's render thread (it reads the value and
// the learn state only).

#include "jucecorvanelib/src/widgets/Slider.h"

#include <vector>

namespace Corvane::JuceCorvaneLib
{

class OpenGLSlider : public Slider
{
public:
    static constexpr uint32_t kTrackColour = 0xFF252525;
    static constexpr uint32_t kGapColour = 0xFF373737;

    // One filled ring sector, in component coordinates (y down): angles from +x towards +y, so
    // that they grow clockwise on screen, the values' range from 120 degrees (bottom left) over the
    // top to 420 (bottom right), the gap between them at the bottom.
    struct Sector
    {
        int mSegments;
        juce::Colour mInner;
        juce::Colour mOuter;
        juce::Point<float> mCentre;
        float mInnerRadius;
        float mOuterRadius;
        float mStart;
        float mEnd;
    };

    static OpenGLSlider* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    OpenGLSlider(const std::string& inName, const SSliderAttribute& inAttributes,
                 DeclarativeUI::IParameterControllerGenerator* inGenerator, uint32_t inParamId, juce::Colour inDisc,
                 bool inBipolar);

    void ParameterValueChanged(int32_t inParamId) override;
    void PaintContent(juce::Graphics& g) override;
    void RenderOpenGLWithinParentContext() override;

    // The knob's position 0..1 (discrete steps and reversal applied).
    float GetPosition() const;
    // The sectors of the knob at its size and value, in drawing order.
    std::vector<Sector> Sectors() const;
    bool IsBipolar() const { return mBipolar; }
    juce::Colour GetDiscColour() const { return mDisc; }

private:
    bool ShowsLearnState() const;

    juce::Colour mDisc;
    bool mBipolar;
};

} // namespace Corvane::JuceCorvaneLib
