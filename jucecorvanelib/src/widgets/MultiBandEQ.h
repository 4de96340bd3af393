#pragma once
// MultiBandEQ ("multibandeq"): the display and editor of a parametric equaliser whose bands
// ("band" children: a low shelf, a high shelf or a peak, each bound to its own parameters) add up
// to one response, drawn on a logarithmic axis of 10 Hz .. 30 kHz against -15 .. +15 dB, over a
// decade grid and the 0 dB line, with an area that fades towards that line. Each active band has
// a point: a drag moves its frequency and gain (one edit gesture), a drag with the right button or
// Ctrl and the wheel change its Q, a double click puts its gain back to 0 dB, a press selects the
// band through the optional "EditedBand" parameter. The optional "Scale" parameter scales the
// curve about the middle (the points keep their own gains). Software painting only.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/widgets/DraggablePoint.h"
#include "jucecorvanelib/src/widgets/EditGestureGroup.h"
#include "jucecorvanelib/src/widgets/MultiBandEQBand.h"

#include <rapidxml/rapidxml.hpp>

#include <memory>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class MultiBandEQ : public DeclarativeUI::SmartComponent,
                    public DeclarativeUI::IViewControlledWithParamList,
                    public DraggablePoint::Owner,
                    public MultiBandEQBand::Owner
{
public:
    enum ParamIndex
    {
        kEditedBand = 0,
        kScale = 1
    };
    static constexpr float kMinFrequency = 10.0f;
    static constexpr float kMaxFrequency = 30000.0f;
    static constexpr float kDecades = 3.4771213f;   // log10(30000 / 10)
    static constexpr float kMinGain = -15.0f;
    static constexpr float kMaxGain = 15.0f;

    // CException for an unknown band type, a band's parameters (MultiBandEQBand) and an
    // "EditedBand" parameter whose value count is not the number of bands.
    static MultiBandEQ* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    MultiBandEQ(const std::string& inName, DeclarativeUI::ParamListDescription inDescription);
    ~MultiBandEQ() override;

    void UpdateLayout() override;
    void PaintContent(juce::Graphics& g) override;
    void ParameterValueChanged(int32_t inParamId) override;

    void OnPointMouseDown(DraggablePoint& ioPoint, int inIndex, juce::Point<int> inCentre,
                          const juce::MouseEvent& inEvent) override;
    void OnPointDragged(DraggablePoint& ioPoint, int inIndex, juce::Point<int> inCentre,
                        const juce::MouseEvent& inEvent) override;
    void OnPointMouseUp(DraggablePoint& ioPoint, int inIndex, juce::Point<int> inCentre,
                        const juce::MouseEvent& inEvent) override;
    void OnPointDoubleClicked(DraggablePoint& ioPoint, int inIndex, const juce::MouseEvent& inEvent) override;
    void OnPointMouseWheel(DraggablePoint& ioPoint, int inIndex, const juce::MouseEvent& inEvent,
                           const juce::MouseWheelDetails& inWheel) override;
    void OnBandChanged(MultiBandEQBand& ioBand, int inIndex) override;

    // The frequency (Hz) of each column, on the axis's logarithmic scale.
    static std::vector<float> ColumnFrequencies(int inWidth);
    // The row (y) of a level in dB on a widget of that height: +15 dB at 0, -15 dB at H - 1.
    static float RowOf(float inDb, int inHeight);

    size_t GetBandCount() const { return mBands.size(); }
    MultiBandEQBand& GetBand(size_t inIndex) const { return *mBands.at(inIndex); }
    DraggablePoint& GetPoint(size_t inIndex) const { return *mPoints.at(inIndex); }
    const std::vector<float>& GetCurve() const { return mCurve; }
    const std::vector<float>& GetColumns() const { return mColumnFrequencies; }
    const std::vector<int>& GetMajorColumns() const { return mMajorColumns; }
    const std::vector<int>& GetMinorColumns() const { return mMinorColumns; }
    float GetScaleFactor() const;

    juce::Colour mGridColour{0xFF000000u};
    juce::Colour mAlphaColour{0x00FFFFFFu};
    float mLineThickness = 2.0f;
    float mPrettyAlphaAmount = 0.4f;

private:
    void AddBand(std::unique_ptr<MultiBandEQBand> inBand);
    void ComputeCurve();
    void PlacePoint(size_t inIndex);
    void MarkSelection();
    // Slots "SetPointsColor" and "SetAlphaColor".
    void RegisterColourSlots();

    std::vector<std::unique_ptr<MultiBandEQBand>> mBands;
    std::vector<std::unique_ptr<DraggablePoint>> mPoints;
    std::vector<float> mColumnFrequencies;
    std::vector<float> mCurve;
    std::vector<int> mMinorColumns;
    std::vector<int> mMajorColumns;
    float mLastQDragHeight = 0.0f;
    EditGestureGroup mGesture;
};

} // namespace Corvane::JuceCorvaneLib
