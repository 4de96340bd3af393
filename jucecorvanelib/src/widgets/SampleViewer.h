#pragma once
// The sample viewers ("sampleviewer", "discretesampleviewer"): draw the audio one slot of a sample
// memory holds as the filled envelope of each channel, or as a row of rounded bars, from one column
// of minimum and maximum per pixel (an interpolated curve once fewer frames than pixels are visible). They follow the visible range from "NewZoom"
// and publish the sample's length ("LengthChanged", "SampleLength", "SampleLengthAndSR") and the
// range after a change ("ZoomChanged"). Drawn as an OpenGL-rendered component: painted into its
// texture in the view's OpenGL pass, or painted as any component without OpenGL.
// Threads: message thread (painting included).

#include "jucecorvanelib/src/graphics/ColourWithStates.h"
#include "jucecorvanelib/src/widgets/MultiSampleMemory.h"
#include "jucecorvanelib/src/widgets/OpenGLRenderedSmartComponent.h"

#include <array>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct WaveformColumn
{
    float x = 0.0f;
    float min = 0.0f;
    float max = 0.0f;
};

class SampleViewer : public OpenGLRenderedSmartComponent, public MultiSampleMemory::Listener
{
public:
    // "memory-index" names the memory (none: the viewer draws nothing), "listen-slot" its slot.
    static SampleViewer* Create(const rapidxml::xml_node<char>& inNode, const std::string& inName, SShared& ioShared,
                                MultiSampleMemory* inMemory);
    SampleViewer(const std::string& inName, MultiSampleMemory* inMemory, uint64_t inSlot);

    void OnSampleChanged(uint64_t inSlot) override;
    void UpdateLayout() override;
    void PaintContent(juce::Graphics& g) override;
    // The curve's hover colour shows while the pointer is over the viewer.
    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;

    // The columns of each channel for the visible range and the inner width.
    static void ComputeColumns(const SampleData& inSample, double inZoomStart, double inZoomEnd, float inInnerWidth,
                               std::array<std::vector<WaveformColumn>, 2>& outColumns);

    // "curve-color" with its "hover-curve-color" and "disable-curve-color" variants.
    ColourWithStates mCurveColour{juce::Colour(0xFFFFFFFFu)};
    double GetZoomStart() const { return mZoomStart; }
    double GetZoomEnd() const { return mZoomEnd; }

protected:
    virtual float VerticalMargin() const { return 0.05f * float(getHeight()); }
    // The visible columns of the followed sample (empty vectors without one).
    void VisibleColumns(std::array<std::vector<WaveformColumn>, 2>& outColumns) const;

private:

    double mZoomStart = 0.0;
    double mZoomEnd = 1.0;
    DeclarativeUI::Signal<void(double, double)> mZoomChanged;
    DeclarativeUI::Signal<void(double)> mLengthChanged;
    DeclarativeUI::Signal<void(int)> mSampleLength;
    DeclarativeUI::Signal<void(double, double)> mSampleLengthAndSR;
};

// The same columns as a row of rounded bars ("bar-width" wide, "bar-padding" apart, at the
// component's scale), each spanning the lowest to the highest value of the columns under it over
// both channels; the corners are the drawable's "rounded-corners-size", at most half the bar width.
class DiscreteSampleViewer : public SampleViewer
{
public:
    static DiscreteSampleViewer* Create(const rapidxml::xml_node<char>& inNode, const std::string& inName,
                                        SShared& ioShared, MultiSampleMemory* inMemory);
    using SampleViewer::SampleViewer;

    struct Bar
    {
        float x = 0.0f;
        float top = 0.0f;      // from the component's top edge
        float bottom = 0.0f;
    };
    // The bars over the first channel's columns (and the second's, when it has any).
    static std::vector<Bar> ComputeBars(const std::array<std::vector<WaveformColumn>, 2>& inColumns, float inHeight,
                                        float inBarWidth, float inPadding);

    void PaintContent(juce::Graphics& g) override;

    float mBarWidth = 6.0f;
    float mBarPadding = 4.0f;

protected:
    float VerticalMargin() const override { return 0.0f; }
};

} // namespace Corvane::JuceCorvaneLib
