#pragma once
// ParamEQ ("param-eq"): the editor of a five-band equaliser (a low shelf, three peaks, a high
// shelf) over a logarithmic frequency grid (12 Hz .. 20K) and a dB grid (-30 .. +30 dB), with the
// summed response of the enabled bands (ParamEQResponse) as a smoothed curve over a translucent
// fill. Each enabled band has a draggable point: across its frequency, up and down its gain; with
// the right button or Ctrl a peak's point changes its Q (a plot height of travel spans it); a
// double click puts the gain back to 0 dB. A drag is one edit gesture of what it writes.
//
// Parameters: 0..2 low shelf frequency, gain, enable; 3..6, 7..10, 11..14 the peaks' frequency,
// gain, Q, enable; 15..17 high shelf frequency, gain, enable; 18 (optional) the selected band as
// band x 0.25.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/DraggablePoint.h"
#include "jucecorvanelib/src/widgets/EditGestureGroup.h"
#include "jucecorvanelib/src/widgets/ParamEQResponse.h"

#include <rapidxml/rapidxml.hpp>

#include <array>
#include <memory>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class ParamEQ : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled, public DraggablePoint::Owner
{
public:
    struct Attributes
    {
        juce::Colour mColour{0u};
        int mPointSize = 10;
        int mDbLines = 2;
        int mFreqLines = 1;
        bool mDrawGrid = true;
        bool mDrawGlow = false;
        bool mInvertedQ = false;
    };

    // std::runtime_error "mNumGridLines must be greater than 0. ParamEQEditor" for "freq-lines"
    // below 1; CException "Can't find image <path> for param-eq " for a "pin-image" not found.
    static ParamEQ* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    ParamEQ(const std::string& inName, const std::vector<uint32_t>& inParamIds, const Attributes& inAttributes,
            DeclarativeUI::IParameterControllerGenerator* inGenerator);
    ~ParamEQ() override;

    void UpdateAfterChildrenLoading() override;
    void UpdateLayout() override;
    void PaintContent(juce::Graphics& g) override;
    void ParameterValueChanged(int32_t inParamId) override;
    void OnPointDragged(DraggablePoint& ioPoint, int inIndex, juce::Point<int> inCentre,
                        const juce::MouseEvent& inEvent) override;
    void OnPointMouseDown(DraggablePoint& ioPoint, int inIndex, juce::Point<int> inCentre,
                          const juce::MouseEvent& inEvent) override;
    void OnPointMouseUp(DraggablePoint& ioPoint, int inIndex, juce::Point<int> inCentre,
                        const juce::MouseEvent& inEvent) override;
    void OnPointDoubleClicked(DraggablePoint& ioPoint, int inIndex, const juce::MouseEvent& inEvent) override;

    virtual void SelectBand(int inBand);
    // Reads one band, places its point and recomputes every section.
    void UpdateBand(int inBand);
    // The level drawn at the frequency.
    double LevelAt(double inFrequency) const;
    // The row of a level on the plot.
    float RowOf(double inLevel) const;
    int PlotWidth() const { return getWidth() - kLeft - kRight; }
    int PlotHeight() const { return getHeight() - kTop - kBottom; }

    DraggablePoint& GetPoint(int inBand) const { return *mPoints[size_t(inBand)]; }
    int GetSelectedBand() const { return mSelectedBand; }
    const juce::Path& GetCurvePath() const { return mCurvePath; }
    ParamEQResponse::Limits GetLimits(int inBand) const { return mLimits[size_t(inBand)]; }
    // The position of a band's parameter in the list.
    static int FrequencyIndex(int inBand);
    static int GainIndex(int inBand) { return FrequencyIndex(inBand) + 1; }
    static int QIndex(int inBand) { return FrequencyIndex(inBand) + 2; }
    static int EnableIndex(int inBand) { return FrequencyIndex(inBand) + (inBand == 0 || inBand == 4 ? 2 : 3); }

    static constexpr int kLeft = 0, kRight = 1, kTop = 1, kBottom = 0;
    static constexpr double kDbRange = 30.0;

private:
    float ValueAt(int inListIndex) const;
    void Write(int inListIndex, float inValue);
    void RebuildCurve();

    std::vector<uint32_t> mIds;
    std::array<float, 5> mFrequency{};
    std::array<float, 5> mGain{};
    std::array<float, 5> mQ{};
    std::array<bool, 5> mEnabled{};
    std::array<ParamEQResponse::Section, 5> mSections{};
    std::array<ParamEQResponse::Limits, 5> mLimits{};
    std::vector<std::unique_ptr<DraggablePoint>> mPoints;
    int32_t mSelectionId = -1;
    int mSelectedBand = 0;
    float mPressQ = 0.0f;
    juce::Point<int> mPressPosition;
    Attributes mAttributes;
    juce::Colour mGridColour;
    juce::Path mCurvePath;
    juce::Path mFillPath;
    int mReferenceHeight = 0;
    EditGestureGroup mGesture;
};

} // namespace Corvane::JuceCorvaneLib
