#pragma once
// The sample waveform viewer ("samplewaveformviewer"): shows the sound file a data parameter names.
// A change of the path loads the file on a later message-thread turn (a burst of changes loads
// once), keeps one channel (a stereo file's second) and draws it as a centre line, the waveform and
// a soft glow; a new waveform grows from flat to full height over eleven 33 ms ticks. "NewZoom"
// sets the visible range; the viewer publishes the sample's length ("LengthChanged", "SampleLength",
// "SampleLengthAndSR"), the visible range ("ZoomChanged"), whether a path is set ("EmptySample")
// and a press while none is ("ClickOnEmptyWaveform"). Drawn as an OpenGL-rendered component.
// Threads: message thread (painting included).

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/OpenGLRenderedSmartComponent.h"
#include "libsndfile/include/sndfile_wrapper.h"

#include <juce_events/juce_events.h>

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class SampleWaveformViewer : public OpenGLRenderedSmartComponent,
                             public DeclarativeUI::IViewControlled,
                             private juce::MultiTimer
{
public:
    static SampleWaveformViewer* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                        SShared& ioShared);
    SampleWaveformViewer(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                         uint32_t inParamId);
    ~SampleWaveformViewer() override;

    void ParameterValueChanged(int32_t inParamId) override;
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void UpdateLayout() override;
    void PaintContent(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;

    // Reads the file into the displayed channel; false (logged when the library says why) for an
    // empty path, a file that does not open or holds more than two channels.
    virtual bool LoadSampleFile(const std::string& inPath);
    // The geometry for the component's width and the visible range.
    void ComputeWaveform();

    juce::Colour mCurveColour{0x00000000u};
    juce::Colour mGlowColour{0x00000000u};

    bool IsLineMode() const { return mLineMode; }
    const std::vector<juce::Point<float>>& GetPoints() const { return mPoints; }
    const std::vector<float>& GetTopEdge() const { return mTopEdge; }
    const std::vector<float>& GetBottomEdge() const { return mBottomEdge; }
    float GetAmplitude() const { return mAmplitude; }
    double GetFrameCount() const { return mFrameCount; }
    const std::string& GetLoadedPath() const { return mLoadedPath; }
    bool IsLoadPending() const { return isTimerRunning(kLoadTimer); }
    bool IsGrowing() const { return isTimerRunning(kGrowTimer); }

private:
    enum TimerId
    {
        kLoadTimer = 0,
        kGrowTimer = 1
    };
    void timerCallback(int inTimerId) override;
    void Load();
    void Grow();
    void EmitLength();
    double SampleRate() const { return double(mFile.mInfo.samplerate); }

    Sndfile::SndfileWrapper mFile;
    std::string mRequestedPath;
    std::string mLoadedPath;
    std::vector<float> mSamples;
    double mBaseStart = 0.0;
    double mBaseEnd = 1.0;
    double mZoomStart = 0.0;
    double mZoomEnd = 1.0;
    double mFrameCount = 0.0;
    float mGrowth = 1.0f;
    float mAmplitude = 1.0f;
    bool mZoomPending = true;
    std::vector<juce::Point<float>> mPoints;
    std::vector<float> mBottomEdge;
    std::vector<float> mTopEdge;
    bool mLineMode = false;
    bool mDirty = true;

    DeclarativeUI::Signal<void(double, double)> mZoomChanged;
    DeclarativeUI::Signal<void(double)> mLengthChanged;
    DeclarativeUI::Signal<void(int)> mSampleLength;
    DeclarativeUI::Signal<void(double, double)> mSampleLengthAndSR;
    DeclarativeUI::Signal<void(int)> mEmptySample;
    DeclarativeUI::Signal<void()> mClickOnEmptyWaveform;
};

} // namespace Corvane::JuceCorvaneLib
