#pragma once
// Oscilloscope ("oscilloscope") and OpenGLOscilloscope ("opengl_oscilloscope"): a live trace of an
// engine output stream, triggered and resampled to one display period across the width.
//
// Parameters ("param"): entry 0 is the stream parameter, whose data holds the address of the
// engine's FeedbackStream in its first 8 bytes (null: none); entry 1, optional, a data parameter
// of 32-bit floats, the frequencies of the sounding notes (0 or less: an empty slot), from which
// the display period follows (0.02 s until notes are known). "zoom" scales the trace vertically.
// An init timer polls the stream parameter every 100 ms until a stream is known; then the
// refresh timer takes, every 20 ms, the samples due since the last refresh.
//
// The oscilloscope reads the stream only while it shows (it counts itself among the stream's
// readers), so the engine's side writes nothing while no scope is on screen.
//
// Oscilloscope paints in software: the rate and period texts in the drawable's text colour and
// the trace. OpenGLOscilloscope draws the trace as a glowing band in the view's OpenGL pass and
// paints the software trace (without the texts) in the toolkit's layer, which shows over it.
// Threads: the message thread; the OpenGL pass on the view's render thread (it reads a copy of
// the display values under a lock the refresh holds only to copy).

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/OscilloscopeTrace.h"
#include "jucecorvanelib/src/widgets/ShowingWatcher.h"
#include "jucecorvanelib/src/widgets/StreamReading.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace Corvane::VodizivUdo
{
class FeedbackStream;
}

namespace Corvane::JuceCorvaneLib
{

class Oscilloscope : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled, public juce::Timer
{
public:
    static constexpr int kInitPeriodMs = 100;
    static constexpr int kRefreshPeriodMs = 20;
    static constexpr int kHiddenPeriodMs = 250;
    static constexpr uint32_t kTextColour = 0xFFAAAAAA;
    static constexpr uint32_t kTraceColour = 0xFF21DD98;

    static Oscilloscope* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);

    // CException "[Oscilloscope] Paremeter used for frequencies data is not a data." when entry 1
    // is not a data parameter.
    Oscilloscope(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                 std::vector<uint32_t> inParamIds);
    ~Oscilloscope() override;

    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics& g) override;
    void UpdateLayout() override;
    void ShowingChanged(bool inShowing) override;
    void ParameterValueChanged(int32_t inParamId) override;
    void timerCallback() override;

    float GetZoom() const { return mZoom; }
    void SetZoom(float inZoom) { mZoom = inZoom; }
    const OscilloscopeTrace& GetTrace() const { return mTrace; }
    const std::vector<float>& GetFrequencies() const { return mFrequencies; }
    VodizivUdo::FeedbackStream* GetStream() const { return mReading.Get(); }
    bool IsReading() const { return mReading.IsReading(); }
    bool IsRefreshing() const { return isTimerRunning(); }
    bool IsPolling() const { return mInitTimer.isTimerRunning(); }
    // The display values as last drawn (one per pixel column).
    std::vector<float> GetDisplay() const;

protected:
    // The software trace and texts (also OpenGLOscilloscope's without OpenGL).
    void PaintTrace(juce::Graphics& g, bool inWithTexts);
    // A copy of the display values for drawing (any thread).
    void CopyDisplay(std::vector<float>& outValues) const;

private:
    class InitTimer : public juce::Timer
    {
    public:
        explicit InitTimer(Oscilloscope& inOwner) : mOwner(inOwner) {}
        void timerCallback() override;

    private:
        Oscilloscope& mOwner;
    };

    // Counts the scope among the stream's readers while it shows and has one, not otherwise.
    void UpdateReading();
    // Starts the refresh again once a scope that stopped it while hidden may show.
    void ResumeIfShown();

    uint32_t mStreamParam;
    int64_t mFrequencyParam = -1;
    float mZoom = 1.0f;
    OscilloscopeTrace mTrace;
    std::vector<float> mFrequencies;
    bool mFrequenciesChanged = false;
    StreamReading mReading;
    bool mForceRedraw = false;
    std::chrono::steady_clock::time_point mLastRead;
    std::vector<float> mScratch;
    mutable std::mutex mDisplayLock;
    std::vector<float> mDisplay;
    InitTimer mInitTimer{*this};
    StreamPollPace mPace;
    bool mPausedHidden = false;
    ShowingWatcher mShowingWatcher{*this, [this] { ResumeIfShown(); }};
};

class OpenGLOscilloscope : public Oscilloscope
{
public:
    static OpenGLOscilloscope* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                      SShared& ioShared);
    OpenGLOscilloscope(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                       std::vector<uint32_t> inParamIds);

    void PaintContent(juce::Graphics& g) override;
    void RenderOpenGLWithinParentContext() override;

private:
    std::vector<float> mDrawn;
};

} // namespace Corvane::JuceCorvaneLib
