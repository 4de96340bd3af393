#pragma once
// FeedbackTracer ("feedbacktracer"): a strip chart of the values the engine reports through one
// data parameter ("param"): each change carries a block of new samples (32-bit floats, or bytes
// read as 0..1 with "feedback-data-type" "byte") that join a history of "feedback-history-size"
// samples (by default the parameter's data size), the newest at the right edge. The history is a
// polyline compressed as it grows: a sample that continues the current slope (within 8 % plus
// 0.001) extends the last point, up to 8 samples a point.
//
// A grid ("horizontal-grid" columns, "vertical-grid" rows), graduation bars and the zero line (the
// middle when bipolar, the bottom when unipolar) are painted in software. The
// trace is drawn in the view's OpenGL pass with the shader program "common/FeedbackTracer" (a line
// with a glow, fills and gradients chosen by the flags, a pulse); a view without OpenGL paints
// the same layers in software (without the pulse).
// Slots: "SetFeedbackColor" (hexadecimal ARGB), "SetBipolar", "SetUnipolar", "ShowFeedback".
// Threads: the message thread; the OpenGL pass on the view's render thread reads a copy of the
// trace's vertices under a lock the message thread holds only to replace it.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <chrono>
#include <deque>
#include <mutex>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class FeedbackTracer : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    struct Point
    {
        float mRun = 0.0f;   // samples from the previous point (0 for a start point)
        float mValue = 0.0f;
    };
    static constexpr int kMaxRun = 8;
    static constexpr size_t kMaxVertices = 1024;

    // CException "<name>: feedback-data-type unknown: <type>" for a type other than float and byte.
    static FeedbackTracer* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    FeedbackTracer(const std::string& inName, uint32_t inParamId, DeclarativeUI::IParameterControllerGenerator* inGenerator);
    ~FeedbackTracer() override;

    bool RegisterSlotImpl(const std::string& inName) override;
    void UpdateAfterChildrenLoading() override;
    void UpdateLayout() override;
    void PaintContent(juce::Graphics& g) override;
    void RenderOpenGLWithinParentContext() override;
    void ParameterValueChanged(int32_t inParamId) override;
    void ParamIdChangedAtIndex(size_t inIndex, uint32_t inParamId) override;

    // Appends a block of samples to the history (what a parameter change does while shown).
    void Append(const std::vector<float>& inSamples);
    // The shader's vertex list: x in pixels, the height v x (H - 2T) + T with v the value (bipolar)
    // or 2 x value - 1 (unipolar); the oldest point twice, the newest (still growing) not at all.
    std::vector<float> Vertices() const;
    // The trace in pixels (y up from the bottom), as drawn.
    std::vector<juce::Point<float>> TracePoints() const;
    // The trace's thickness in pixels.
    float ThicknessInPixels() const;
    // The alpha factor of the grid's vertical line i of n (the grouping of the columns).
    static float GridLineAlpha(unsigned inLine, unsigned inColumns);

    const std::deque<Point>& GetHistory() const { return mHistory; }
    unsigned GetSampleCount() const { return mSampleCount; }
    unsigned GetHistorySize() const { return mHistorySize; }
    bool IsBipolar() const { return mBipolar; }
    bool IsShown() const { return mShown; }
    int GetFrameRequests() const { return mFrameRequests; }

    juce::Colour mFeedbackColour{0xFFFF0000u};
    juce::Colour mCentreColour{0x00FFFFFFu};
    juce::Colour mGraduationColour{0x00FFFFFFu};
    juce::Colour mGridColour{0x00FFFFFFu};
    float mLineThickness = 1.0f;
    bool mWidthRelative = true;
    float mGlowSize = 0.0f;
    bool mPretty = true;
    bool mPrettyDoubleGradient = false;
    bool mBipolar = false;
    bool mWithAlpha = false;
    bool mWithAlphaDoubleGradient = false;
    bool mGraduationGradient = false;
    bool mPulse = false;
    unsigned mColumns = 1;
    unsigned mRows = 1;
    bool mByteData = false;
    unsigned mHistorySize = 0;

private:
    void Clear();
    void Trim(float inExcess);
    void RequestFrame();
    // Rebuilds the copy the OpenGL pass draws.
    void PublishTrace();
    void PaintBar(juce::Graphics& g, float inFraction, juce::Colour inColour, juce::Colour inPlain, bool inGradient) const;
    void PaintTrace(juce::Graphics& g) const;

    bool mShown = true;
    unsigned mSampleCount = 0;
    std::deque<Point> mHistory;
    float mLastFlatValue = -1.0f;
    std::chrono::steady_clock::time_point mClock;
    float mElapsed = 0.0f;
    float mPhase = 0.0f;
    int mFrameRequests = 0;

    std::mutex mDrawLock;
    std::vector<float> mDrawn;   // x, y pairs in pixels, y up, then spare zeros
    int mDrawnCount = 0;
    juce::Colour mBackground;   // the drawable's, which the OpenGL pass fills under the trace
};

} // namespace Corvane::JuceCorvaneLib
