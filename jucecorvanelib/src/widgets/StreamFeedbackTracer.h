#pragma once
// StreamFeedbackTracer ("streamfeedbacktracer"): the last "nb-seconds-shown" seconds of engine
// feedback streams scrolling from right to left, the newest values at the right edge. Each stream
// is a stream-data parameter whose data holds the address of the engine's FeedbackStream. Audio
// streams ("AudioStream<i>") show as a filled envelope between the minimum and the maximum of each
// pixel column (with an optional outline), value streams ("ValStream<i>") as a thick line through
// one value per column (its middle, minimum or maximum; with an optional fill down to the base
// line); per stream a colour, a default, inversion and a mirrored copy. Grid lines at given times
// ("x-grid-lines") and values ("y-grid-lines") are painted.
//
// Every 20 ms, while all streams are bound and the view shows, whole pixel columns of new values
// are taken from the streams (the rest waits for the next tick) and only those columns' geometry
// is computed, the others scrolled. The view reads the streams only while it shows.
// The geometry is drawn in the view's OpenGL pass and, without OpenGL, painted in software.
//
// EnvFollowerVisualizer ("env-follower-visualizer"): one audio stream ("audio-in"), one value
// stream ("env-follower-out") over 4 s and the follower's threshold ("threshold", in dB) as a line.
// Threads: the message thread; the OpenGL pass on the view's render thread reads the geometry under
// a lock the message thread holds while it rebuilds it.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/ShowingWatcher.h"
#include "jucecorvanelib/src/widgets/StreamReading.h"

#include <boost/circular_buffer.hpp>
#include <juce_events/juce_events.h>

#include <mutex>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class StreamFeedbackTracer : public DeclarativeUI::SmartComponent,
                             public DeclarativeUI::IViewControlledWithParamList,
                             public juce::Timer
{
public:
    enum class ValueKind
    {
        Middle,
        Min,
        Max
    };
    struct Stream
    {
        uint32_t mParamId = 0;
        bool mAudio = true;
        StreamReading mReading;
        boost::circular_buffer<float> mHistory;
        std::vector<float> mWaiting;   // read from the engine, not yet a whole column
        bool mShown = true;
        juce::Colour mColour;
        juce::Colour mLineColour{0x00FFFFFFu};
        bool mPlain = false;
        float mLineThickness = 2.0f;
        float mDefault = 0.0f;
        bool mInvert = false;
        bool mMirror = false;
        bool mGradient = false;
        float mGradientAlpha = 0.7f;
        ValueKind mKind = ValueKind::Middle;
        // Pixels, y up: an audio stream's upper edge left to right then its lower edge right to
        // left (2 W points), a value stream's line (W points).
        std::vector<juce::Point<float>> mPoints;
    };
    static constexpr int kIdlePeriodMs = 100;
    static constexpr int kActivePeriodMs = 20;

    // CException "<name>: You must specify at least one stream", and the attributes' errors.
    static StreamFeedbackTracer* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                        SShared& ioShared);
    // "StreamFeedbackTracer : <name> param must be a stream data." for a stream parameter without
    // data, "<name>: Missing required parameter <title>." for a stream not given.
    StreamFeedbackTracer(const std::string& inName, DeclarativeUI::ParamListDescription inDescription,
                         float inSecondsShown, size_t inAudioCount, size_t inValueCount);
    ~StreamFeedbackTracer() override;

    void UpdateAfterChildrenLoading() override;
    void UpdateLayout() override;
    void ShowingChanged(bool inShowing) override;
    void PaintContent(juce::Graphics& g) override;
    void RenderOpenGLWithinParentContext() override;
    void ParameterValueChanged(int32_t inParamId) override;
    void timerCallback() override;
    // The per-stream and grid attributes; subclasses read theirs after these.
    virtual void ReadXMLAttributes(const rapidxml::xml_node<char>* inNode, SShared& ioShared);

    // Takes the whole columns that arrived and recomputes their geometry (what a tick does).
    void PullStreamData();
    // Every history back to its default; the next geometry recomputes every column.
    void ClearDisplayBuffers();
    // New histories of seconds shown x rate values each, at their defaults (nothing for a rate <= 0).
    void ResetHistory(float inRate);
    // The geometry of the pending columns, the others scrolled.
    void ComputeGeometry();
    // The 4-point 5th-order polynomial through y(-1) .. y(2) at x in 0..1.
    static float Interpolate(float inMinus1, float inY0, float inY1, float inY2, float inX);

    size_t GetStreamCount() const { return mStreams.size(); }
    const Stream& GetStream(size_t inIndex) const { return mStreams.at(inIndex); }
    float GetRate() const { return mRate; }
    float GetMargin() const { return mMargin; }
    float GetUsableHeight() const { return mUsableHeight; }
    size_t GetPendingColumns() const { return mPending; }
    bool IsBipolar() const { return mBipolar; }
    const std::vector<float>& GetXGrid() const { return mXGrid; }
    const std::vector<float>& GetYGrid() const { return mYGrid; }

protected:
    // Binds the stream of a stream parameter.
    void BindStream(int32_t inParamId);
    bool DrawsWithOpenGL() const;

    std::vector<Stream> mStreams;
    size_t mAudioCount;
    float mSecondsShown;

private:
    void UpdateReading();
    // Starts the ticks again once a tracer that stopped them while hidden may show.
    void ResumeIfShown();
    void PaintStreams(juce::Graphics& g) const;
    void DrawAudioStream(const Stream& inStream, float inWidth, float inHeight);
    void DrawValueStream(const Stream& inStream, float inWidth, float inHeight);

    float mRate = 0.0f;
    bool mBipolar = false;
    float mRelativeMargin = 0.05f;
    float mMargin = 0.0f;
    float mUsableHeight = 0.0f;
    size_t mPending = 0;
    std::vector<float> mXGrid;
    std::vector<float> mYGrid;
    float mGridThickness = 1.0f;
    juce::Colour mGridColour{0xFFFFE4C4u};
    std::vector<float> mScratch;
    std::mutex mDrawLock;
    std::vector<float> mVertices;   // the OpenGL pass's scratch
    bool mPausedHidden = false;
    ShowingWatcher mShowingWatcher{*this, [this] { ResumeIfShown(); }};
};

class EnvFollowerVisualizer : public StreamFeedbackTracer
{
public:
    static EnvFollowerVisualizer* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                         SShared& ioShared);
    EnvFollowerVisualizer(const std::string& inName, DeclarativeUI::ParamListDescription inDescription);

    void ParameterValueChanged(int32_t inParamId) override;
    void ReadXMLAttributes(const rapidxml::xml_node<char>* inNode, SShared& ioShared) override;
    void PaintContent(juce::Graphics& g) override;
    void RenderOpenGLWithinParentContext() override;

    // The threshold as a linear amplitude (10^(dB / 20)).
    float GetThreshold() const { return mThreshold; }
    bool DisplaysThreshold() const { return mDisplayThreshold; }
    // The line's bottom edge (y up) and its thickness in pixels.
    float ThresholdLineY() const;
    float ThresholdLineThickness() const { return 2.0f * GetScale(); }

private:
    float mThreshold = 0.0f;
    bool mDisplayThreshold = true;
    juce::Colour mThresholdColour{0xFFFFFFFFu};
};

} // namespace Corvane::JuceCorvaneLib
