#pragma once
// DeprecatedParamEQ ("param-eq" in the parts of the "Ivoren" instrument): the older display of a
// four-band equaliser (DeprecatedParamEQBands) over 14 parameters: a logarithmic frequency grid
// ("min-freq" .. "max-freq", "freq-lines" divisions) and a -40 .. +40 dB grid ("dB-lines" lines a
// half) with their labels, the response of the enabled bands as a smoothed curve (with a glow on
// "draw-glow") over a gradient fill of the "fg-" colour, and one handle a band that is on (a
// numbered dot, or "pin-image"). Dragging a handle sets its band's frequency across and gain up
// and down; with the right button or Ctrl a peak's handle changes its Q instead (down lowers it).
// A press to its release is one edit gesture of the band's parameters.
//
// Parameters: band 1 frequency, gain, on; band 2 frequency, gain, Q, on; band 3 frequency, gain,
// Q, on; band 4 frequency, gain, on.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/EditGestureGroup.h"
#include "jucecorvanelib/src/widgets/ivoren1/DeprecatedParamEQBands.h"

#include <rapidxml/rapidxml.hpp>

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class DeprecatedParamEQ : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    static constexpr int kParamCount = 14;
    struct Attributes
    {
        juce::Colour mColour{0u};
        int mPointSize = 10;
        int mDbLines = 2;
        int mFreqLines = 11;
        int mMinFrequency = 12;
        int mMaxFrequency = 20000;
        std::array<int, 8> mBandLimits{-1, -1, -1, -1, -1, -1, -1, -1};   // min1, max1 .. min4, max4
        bool mDrawGrid = true;
        bool mDrawGlow = false;
    };

    // CException for fewer than 14 parameters, one of "min-freq" and "max-freq" without the
    // other, a range not within 0 < min < max, or "Can't find image <name> for param-eq " for a
    // "pin-image" not found.
    static DeprecatedParamEQ* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                     SShared& ioShared);
    DeprecatedParamEQ(const std::string& inName, const std::vector<uint32_t>& inParamIds,
                      const Attributes& inAttributes, DeclarativeUI::IParameterControllerGenerator* inGenerator);
    ~DeprecatedParamEQ() override;

    void UpdateAfterChildrenLoading() override;
    void UpdateLayout() override;
    void ParameterValueChanged(int32_t inParamId) override;
    void PaintContent(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;

    // The bands read from their parameters, the curve built again and painted.
    void Refresh();
    // The row of a response level (dB), within the plot.
    float RowOf(double inLevel) const;
    // The centre of band k's (0..3) handle.
    juce::Point<int> HandleOf(int inBand) const;
    int PlotLeft() const { return mLeftMargin; }
    int PlotTop() const { return mTopMargin; }
    int PlotWidth() const { return getWidth() - mLeftMargin - mRightMargin; }
    int PlotHeight() const { return getHeight() - mBottomMargin - mTopMargin; }
    int GetSelectedBand() const { return mSelectedBand; }
    const DeprecatedParamEQBands& GetBands() const { return mBands; }
    const juce::Path& GetCurvePath() const { return mCurvePath; }
    const juce::Path& GetFillPath() const { return mFillPath; }

    // The positions in the parameter list of band k's (0..3) frequency, gain, Q (bands 1, 2) and on.
    static int FrequencyIndex(int inBand);
    static int GainIndex(int inBand) { return FrequencyIndex(inBand) + 1; }
    static int QIndex(int inBand) { return FrequencyIndex(inBand) + 2; }
    static int OnIndex(int inBand) { return FrequencyIndex(inBand) + (inBand == 1 || inBand == 2 ? 3 : 2); }
    static constexpr int kDbRange = 40;

private:
    float ValueAt(int inListIndex) const;
    void Write(int inListIndex, float inValue);
    static bool IsPeak(int inBand) { return inBand == 1 || inBand == 2; }
    bool TakesMouse() const { return isEnabled() || GetReactToMouseWhenDisabled(); }
    void BuildCurve();
    // The band's parameters written from the frequency value and the vertical value (gain, or the
    // Q's change with the pop-up modifier).
    void ApplyDrag(float inFrequencyValue, float inVerticalValue, bool inPopup);
    float FrequencyValueAt(int inX) const;
    float GainValueAt(int inY) const;
    void PaintGrid(juce::Graphics& g) const;
    void PaintHandles(juce::Graphics& g) const;

    std::vector<uint32_t> mParamIds;
    Attributes mAttributes;
    juce::Colour mGridColour;
    DeprecatedParamEQBands mBands;
    juce::Path mCurvePath;
    juce::Path mFillPath;
    int mSelectedBand = -1;   // 1..4 while dragged
    float mQAtPress = 0.0f;
    int mPressY = 0;
    int mLeftMargin = 0, mRightMargin = 0, mTopMargin = 0, mBottomMargin = 0;
    int mReferenceHeight = 0;
    int mPinImageWidth = 0;
    EditGestureGroup mGesture;
};

} // namespace Corvane::JuceCorvaneLib
