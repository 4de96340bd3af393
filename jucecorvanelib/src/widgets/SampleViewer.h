#pragma once
// The sample viewers ("sampleviewer"): draw the audio one slot of a sample memory holds as the
// filled envelope of each channel, one column of minimum and maximum per pixel (an interpolated
// curve once fewer frames than pixels are visible). They follow the visible range from "NewZoom"
// and publish the sample's length ("LengthChanged", "SampleLength", "SampleLengthAndSR") and the
// range after a change ("ZoomChanged"). Drawn as an OpenGL-rendered component: painted into its
// texture in the view's OpenGL pass, or painted as any component without OpenGL.
// Threads: message thread (painting included).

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

    // The columns of each channel for the visible range and the inner width.
    static void ComputeColumns(const SampleData& inSample, double inZoomStart, double inZoomEnd, float inInnerWidth,
                               std::array<std::vector<WaveformColumn>, 2>& outColumns);

    juce::Colour mCurveColour{0xFFFFFFFFu};
    double GetZoomStart() const { return mZoomStart; }
    double GetZoomEnd() const { return mZoomEnd; }

private:
    float VerticalMargin() const { return 0.05f * float(getHeight()); }

    double mZoomStart = 0.0;
    double mZoomEnd = 1.0;
    DeclarativeUI::Signal<void(double, double)> mZoomChanged;
    DeclarativeUI::Signal<void(double)> mLengthChanged;
    DeclarativeUI::Signal<void(int)> mSampleLength;
    DeclarativeUI::Signal<void(double, double)> mSampleLengthAndSR;
};

} // namespace Corvane::JuceCorvaneLib
