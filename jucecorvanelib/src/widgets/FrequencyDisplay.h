#pragma once
// Spectrum ("spectrum"): the frequency spectrum of one or more engine output streams, one curve
// per stream parameter ("param", or one "multiple_params" child per stream; each parameter's data
// holds the address of the engine's FeedbackStream in its first 8 bytes). On its pull timer the
// widget drains every stream into its analysis (SpectrumAnalysis: Hann window, real FFT of
// "window-size-samples", the largest bin between the band edges of each pixel column, tilt,
// smoothing over "time-avg-ms") and draws one level in dB per column over a grid of frequency
// and dB lines with their labels, in one of five modes ("display-mode": "curve", "gradient",
// "plain-curve", "curve-gradient", "plain-curve-outlined"). It reads a stream only while it
// shows, so the engine's side writes nothing while no spectrum is on screen, and its analyses
// hold their frames' buffers only from the first samples until it stops hidden (the levels it
// showed stay).
//
// The grid, the curves and the labels are painted in software, the toolkit's layer that shows over
// the view's OpenGL pass (and alone without OpenGL); the OpenGL pass draws the grid and the curves
// beneath, for the views whose pictures read that layer.
//
// Slots: "SetSpectrumColor" (text), "SetSpectrumColorForIndex" (text, int spectrum 1..S),
// "SetSpectrumOutlineColorForIndex" (text, int), "DisplaySpectrum" (int spectrum, int show),
// "SetdBScale" (int minimum, int maximum). Colour texts are hexadecimal ARGB.
// Threads: the message thread; the OpenGL pass on the view's render thread, which draws a copy of
// the levels and the grid made under a lock the message thread holds only to copy or resize.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/FrequencyAnalysis.h"
#include "jucecorvanelib/src/widgets/ShowingWatcher.h"
#include "jucecorvanelib/src/widgets/StreamReading.h"

#include <juce_gui_basics/juce_gui_basics.h>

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

class Spectrum : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled, public juce::Timer
{
public:
    enum DisplayMode
    {
        kCurve,
        kGradient,
        kPlainCurve,
        kCurveGradient,
        kPlainCurveOutlined
    };
    static constexpr const char* kModeNames[] = {"curve", "gradient", "plain-curve", "curve-gradient",
                                                 "plain-curve-outlined"};

    struct GridLine
    {
        float mX = 0.0f;        // in points from the left edge
        bool mShort = false;    // thin lines that leave room for the label row
        std::string mLabel;     // bold lines only
    };

    // CException "<name>: Stream parameter ID is mandatory." without a parameter, and for the
    // attributes (see InitSpecificFromXML).
    static Spectrum* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);

    // CException "Spectrum : <parameter name> param must be a stream data." for a stream parameter
    // that is not a data parameter.
    // inOtherIds: parameters of a derived display, bound after the streams.
    Spectrum(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
             const std::vector<uint32_t>& inStreamIds, float inAlphaOrder, const std::vector<uint32_t>& inOtherIds = {});
    ~Spectrum() override;

    // The attributes of the element and of its style. CException, the message beginning with the
    // element name, for a window size that is no power of two, an unknown "frequency-axis" or
    // "display-mode", both "overlap-factor" and "hop-size-ms", or a "db-lines-interval" below 1.
    void InitSpecificFromXML(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                             SShared& ioShared) override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void UpdateLayout() override;
    void ShowingChanged(bool inShowing) override;
    void ParameterValueChanged(int32_t inParamId) override;
    void timerCallback() override;
    void PaintContent(juce::Graphics& g) override;
    void RenderOpenGLWithinParentContext() override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    bool RegisterSlotImpl(const std::string& inName) override;

    std::size_t GetSpectrumCount() const { return mCurves.size(); }
    const SpectrumAnalysis& GetAnalysis(std::size_t inIndex) const { return mCurves.at(inIndex).mAnalysis; }
    VodizivUdo::FeedbackStream* GetStream(std::size_t inIndex) const { return mCurves.at(inIndex).mReading.Get(); }
    bool IsReading(std::size_t inIndex) const { return mCurves.at(inIndex).mReading.IsReading(); }
    bool IsDisplayed(std::size_t inIndex) const { return mCurves.at(inIndex).mDisplayed; }
    juce::Colour GetColour(std::size_t inIndex) const { return mCurves.at(inIndex).mColour; }
    juce::Colour GetOutlineColour(std::size_t inIndex) const { return mCurves.at(inIndex).mOutline; }
    int GetDisplayMode() const { return mMode; }
    float GetMinimumDb() const { return mMinDb; }
    float GetMaximumDb() const { return mMaxDb; }
    int GetPullPeriod() const { return mPullPeriodMs; }
    std::size_t GetPointCount() const { return mPointCount; }
    const std::vector<GridLine>& GetThinLines() const { return mThinLines; }
    const std::vector<GridLine>& GetBoldLines() const { return mBoldLines; }
    // The dB range the grid and labels show (the automatic range once it holds values).
    std::pair<float, float> GetDisplayRange() const;
    // The levels of a spectrum as last handed to the drawing.
    std::vector<float> GetShownLevels(std::size_t inIndex) const;

protected:
    const SpectrumAnalysis::Settings& GetSettings() const { return mSettings; }
    float GetPaddingRatio() const { return mPaddingRatio; }
    int GetDbInterval() const { return mDbInterval; }
    // The grid lines for the point count and the analysis's frequency range.
    void BuildGrid();
    // Position (in points) of a frequency on the axis.
    float PositionOf(float inFrequency) const;
    float TextHeight() const;
    // The level of a point in pixels up from the bottom edge (the curve's clip applied).
    float LevelToY(float inDb, float inHeight) const;

private:
    struct Curve
    {
        uint32_t mParamId = 0;
        StreamReading mReading;
        bool mDisplayed = true;
        bool mHasData = false;
        juce::Colour mColour{0xFFFFE4C4};
        juce::Colour mOutline{0xFFFFE4C4};
        SpectrumAnalysis mAnalysis;
        std::vector<float> mShown;   // levels for the drawing (under mDrawLock)
    };

    // A grid line or dB line: its area in pixels, y up from the bottom edge.
    struct GridRectangle
    {
        juce::Rectangle<float> mArea;
        juce::Colour mColour;
    };

    void Configure(float inSampleRate);
    void GridRectangles(std::vector<GridRectangle>& outRectangles) const;
    void UpdateReading();
    // Starts the timer again once a spectrum that stopped it while hidden may show.
    void ResumeIfShown();
    void PaintCurves(juce::Graphics& g);
    void PaintGridSoftware(juce::Graphics& g);
    void RepaintAfterAnalysis();
    float AlphaOf(float inDb) const;
    Curve* CurveAt(int inOneBased);

    std::vector<Curve> mCurves;
    SpectrumAnalysis::Settings mSettings;
    float mSampleRate = 0.0f;
    std::size_t mPointCount = 0;
    int mMode = kCurve;
    int mDbInterval = 12;
    float mPaddingRatio = 0.0f;
    float mMinDb = -160.0f;
    float mMaxDb = 0.0f;
    bool mAutoScale = false;
    bool mShowFrequencyLabels = true;
    bool mShowVerticalLines = true;
    bool mShowAmplitudeLabels = true;
    bool mLabelsOnTop = true;
    bool mFlip = false;
    bool mPrettyAlpha = false;
    bool mExpAlpha = false;
    bool mClip = true;
    float mAlphaOrder = 4.0f;
    float mCurveThickness = 4.0f;
    int mPullPeriodMs = 10;
    static constexpr int kHiddenPeriodMs = 250;
    juce::Colour mGridColour{0xFF4F4F4F};
    juce::Colour mGridHighlightColour{0xFF717171};
    juce::Colour mBoldColour{0xFF717171};
    juce::Colour mAmplitudeLabelColour{0xFF717171};
    std::vector<GridLine> mThinLines;
    std::vector<GridLine> mBoldLines;
    std::vector<float> mScratch;
    mutable std::mutex mDrawLock;
    // Render-thread copies.
    std::vector<std::vector<float>> mDrawLevels;
    std::vector<float> mStrip;
    std::vector<float> mPolygon;
    std::vector<GridRectangle> mDrawGrid;
    StreamPollPace mPace;
    bool mPausedHidden = false;
    ShowingWatcher mShowingWatcher{*this, [this] { ResumeIfShown(); }};
};

} // namespace Corvane::JuceCorvaneLib
