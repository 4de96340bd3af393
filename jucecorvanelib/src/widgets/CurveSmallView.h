#pragma once
// CurveSmallView ("curve-small-view"): the read-only picture of a curve the engine keeps in a data
// parameter as n floats in -1..1, left to right (1 at the top edge, -1 at the bottom), with the
// engine's live feedback on it: a tracking position whose sweep is drawn opaque and fades over
// the next 100 updates, the trails of up to 32 voices' recent positions, and a quantisation that
// turns the curve into a staircase.
//
// Parameters by multiple-param title: "Curve" (required, the data parameter), "Tracking" (an
// output value: position l in -1..1, plus 100 while moving right, minus 100 while moving left),
// "Remanence" (data: 32 voices of m floats, each the current point index then the earlier ones),
// "Quantization" (discrete: value index 1..7 gives 16, 12, 8, 6, 4, 3, 2 steps of 48 points),
// "Active" (the tracking display is on while above 0).
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"

#include <rapidxml/rapidxml.hpp>

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class CurveSmallView : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    // The "color" attribute as written and as read.
    struct Attributes
    {
        std::string mColourText;
        juce::Colour mColour{0xFFFFFFFFu};
    };

    static CurveSmallView* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    // Reads "color" (element, then its predefined style).
    static Attributes ReadAttributes(const rapidxml::xml_node<char>* inNode, SShared& ioShared);
    CurveSmallView(const std::string& inName, const std::vector<uint32_t>& inParamIds,
                   const std::vector<std::string>& inTitles, juce::Colour inColour,
                   DeclarativeUI::IParameterControllerGenerator* inGenerator);

    // CException "Not curve param id for curve-small-view <name>" without a "Curve" parameter.
    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics& g) override;
    void ParameterValueChanged(int32_t inParamId) override;

    // The curve's data exists and holds n floats (logged otherwise, when a curve is bound).
    bool IsCurveParamDataValid();
    // Rebuilds the voices' trails and the markers at their current points.
    void UpdateRemanence();
    // 16, 12, 8, 6, 4, 3, 2 for the value indices 1..7; 0 otherwise.
    static int StepCountOfIndex(int inIndex);

    // ---- read access ------------------------------------------------------------------------------
    int GetPointCount() const { return mPointCount; }
    int GetHistoryLength() const { return mHistoryLength; }
    int GetStepCount() const { return mStepCount; }
    int GetHeadIndex() const { return mHeadIndex; }
    int GetDirection() const { return mDirection; }
    const std::vector<int>& GetAges() const { return mAges; }
    const juce::Path& GetCurvePath() const { return mCurvePath; }
    const juce::Path& GetMarkerPath() const { return mMarkerPath; }
    const std::vector<juce::Path>& GetTrailPaths() const { return mTrailPaths; }
    const juce::ColourGradient& GetTrackingGradient() const { return mTrackingGradient; }
    juce::Colour GetTrailColour() const { return mTrailColour; }

protected:
    // The curve's floats as stored now (empty without data).
    std::vector<float> ReadCurveData() const;
    // The shown sample of point j: the first point of its quantisation bucket.
    int DisplayedIndex(int inPoint) const;
    // The pixel row of a value: 1 at the top, -1 at the bottom.
    float RowOf(float inValue) const;
    void UpdateStepCount();
    void UpdateTracking();
    void RebuildGradient();
    static juce::uint8 AlphaOfAge(int inAge);

    juce::Path mCurvePath;
    std::vector<juce::Path> mTrailPaths;
    juce::Path mMarkerPath;
    int mPointCount = 0;
    float mHalfSpan = 0.0f;
    int mHistoryLength = 0;
    int mStepCount = 0;
    std::vector<int> mAges;
    int mDirection = 0;
    int mHeadIndex = 0;
    int mReferenceHeight = 0;
    juce::Colour mColour;
    juce::Colour mTrailColour;
    juce::ColourGradient mTrackingGradient;
    bool mActive = true;
    int32_t mCurveId = -1;
    int32_t mRemanenceId = -1;
    int32_t mQuantisationId = -1;
    int32_t mTrackingId = -1;
    int32_t mActiveId = -1;
};

} // namespace Corvane::JuceCorvaneLib
