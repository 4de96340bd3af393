/*
 * Edits a five-band equaliser by dragging one point per band over its response curve. Parameter
 * values flow one way into the picture: ParameterValueChanged has UpdateBand place the points and
 * compute the filter sections, then RebuildCurve turns their summed level into the paths that
 * PaintContent draws. Mouse actions go the other way, through Write, which opens a gesture on the
 * parameter before setting it; CloseAll ends the gestures on mouse up, after a double click and on
 * destruction.
 */
#include "jucecorvanelib/src/widgets/ParamEQEditor.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/ALookAndFeel.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/CurveAttributes.h"
#include "jucecorvanelib/src/widgets/CurveMaths.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

namespace R = ParamEQResponse;

namespace
{
// The display range's correction of a peak's Q.
const double kQCorrection = std::pow(2.0, 1.0 - std::log10(double(R::kRatio)) / 3.0);
} // namespace

// Gives the place of a band's first entry in the id list. The outer bands take three entries and
// the middle ones four, as only those have a Q: 0-2, 3-6, 7-10, 11-14 and 15-17, which makes the
// 18 that Create demands. An index outside 0..4 is clamped.
int ParamEQ::FrequencyIndex(int inBand)
{
    static constexpr int kFirst[5] = {0, 3, 7, 11, 15};
    return kFirst[std::clamp(inBand, 0, 4)];
}

ParamEQ* ParamEQ::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared)
{
    const SParameterAttribute params = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    const auto* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    Attributes attributes;
    attributes.mColour = AColour::GetOptionalColourAttribute("color", inNode, style, ioShared).value_or(juce::Colour(0u));
    attributes.mPointSize = CurveAttributes::AtoiAttribute(inNode, style, "point-size", 10);
    attributes.mDbLines = CurveAttributes::AtoiAttribute(inNode, style, "dB-lines", 2);
    attributes.mFreqLines = CurveAttributes::AtoiAttribute(inNode, style, "freq-lines", 1);
    attributes.mDrawGrid = CurveAttributes::AtoiAttribute(inNode, style, "draw-grid", 1) == 1;
    attributes.mDrawGlow = CurveAttributes::AtoiAttribute(inNode, style, "draw-glow", 0) == 1;
    attributes.mInvertedQ = CurveAttributes::AtoiAttribute(inNode, style, "inverted-q", 0) == 1;
    const std::string pin = XMLUtils::GetResolvedStringAttribute(ioShared, "pin-image", inNode, style, "");
    // PaintContent divides by the number of frequency lines, so 0 is refused here.
    if (attributes.mFreqLines < 1)
        throw std::runtime_error("mNumGridLines must be greater than 0. ParamEQEditor");
    // The constructor reads the parameters by fixed list positions, so a shorter list has to be
    // refused before the editor is built.
    if (params.mParamIds.size() < 18)
        throw CException("param-eq " + inName + ": needs 18 parameters", "Create", __LINE__);
    // Held by a unique_ptr because a missing pin image still throws below; the caller owns the
    // editor after release().
    auto editor = std::make_unique<ParamEQ>(inName, params.mParamIds, attributes, ioShared.mParamControllerGenerator);
    if (!pin.empty() && !editor->SetImageAttribute("pin-image", pin, false))
        throw CException("Can't find image " + pin + " for param-eq ", "GetParamEQAttribute", __LINE__);
    editor->SetClickOnMouseDown(true);
    return editor.release();
}

ParamEQ::ParamEQ(const std::string& inName, const std::vector<uint32_t>& inParamIds, const Attributes& inAttributes,
                 DeclarativeUI::IParameterControllerGenerator* inGenerator)
    : SmartComponent(inName), IViewControlled(inGenerator, inParamIds, this), mIds(inParamIds),
      mAttributes(inAttributes), mGridColour(inAttributes.mColour.withAlpha(juce::uint8(0x33)))
{
    mLimits[0] = {20.0f, 20000.0f};
    for (int band = 0; band < R::kBands; ++band)
    {
        const MappingTools::MappingVariant mapping = GetParameterController(int32_t(mIds[size_t(FrequencyIndex(band))]))->GetMapping();
        // A mapping of 0..1 carries no frequency range, so the band then keeps the limits it
        // already has.
        if (mapping.min != 0.0f || mapping.max != 1.0f)
            mLimits[size_t(band)] = {mapping.min, mapping.max};
        auto point = std::make_unique<DraggablePoint>("Point " + std::to_string(band), this, band,
                                                      juce::Point<int>(100, 100), 26);
        point->setSize(inAttributes.mPointSize, inAttributes.mPointSize);
        point->mPointColour = inAttributes.mColour;
        point->setVisible(true);
        // The parent gets a plain pointer while mPoints keeps the ownership, which is why the
        // destructor takes the points out again.
        addChildComponent(point.get());
        point->SetCentre({100, 100});
        mPoints.push_back(std::move(point));
    }
    // The 19th id is optional and tells which band is selected.
    if (mIds.size() > 18)
        mSelectionId = int32_t(mIds[18]);
    // -1 never counts as the selection parameter, so this refreshes the points and the curve in
    // full.
    ParameterValueChanged(-1);
}

ParamEQ::~ParamEQ()
{
    // Gestures still open are ended while the controllers can be reached, and the points leave the
    // parent before mPoints deletes them.
    mGesture.CloseAll();
    for (auto& point : mPoints)
        removeChildComponent(point.get());
}

float ParamEQ::ValueAt(int inListIndex) const
{
    return GetParameterController(int32_t(mIds[size_t(inListIndex)]))->GetValue();
}

// The gesture opens before the value changes and stays open, so the many writes of one drag belong
// together until CloseAll.
void ParamEQ::Write(int inListIndex, float inValue)
{
    const auto id = int32_t(mIds[size_t(inListIndex)]);
    mGesture.Open(GetParameterController(id));
    SetParamValue(id, true, inValue);
}

// Places the point of one band, but computes the sections of all five from the current parameters,
// so mSections and mEnabled are complete after a single call.
void ParamEQ::UpdateBand(int inBand)
{
    const auto b = size_t(inBand);
    mFrequency[b] = ValueAt(FrequencyIndex(inBand));
    mGain[b] = ValueAt(GainIndex(inBand));
    if (inBand >= 1 && inBand <= 3)
        mQ[b] = ValueAt(QIndex(inBand));
    const int x = R::PixelOf(R::FrequencyOf(mFrequency[b], mLimits[b]), PlotWidth(), kLeft);
    // Gain 1 is the top of the plot and 0 the bottom: at a plot height of 200 a gain of 0.75 gives
    // 50, to which kTop is added.
    const int y = int((1.0f - mGain[b]) * float(PlotHeight()));
    mPoints[b]->SetCentre({x, y + kTop});
    // Rounded up, so that a value even slightly above 0 shows the band.
    mPoints[b]->setVisible(int(std::ceil(ValueAt(EnableIndex(inBand)))) > 0);
    for (int k = 0; k < R::kBands; ++k)
    {
        const auto i = size_t(k);
        mEnabled[i] = int(std::ceil(ValueAt(EnableIndex(k)))) != 0;
        const double fc = R::FrequencyOf(ValueAt(FrequencyIndex(k)), mLimits[i]);
        const double gainDb = 20.0 * std::log10(double(R::LinearGainOf(ValueAt(GainIndex(k)))));
        double q = 1.0;
        if (k >= 1 && k <= 3)
        {
            const float value = ValueAt(QIndex(k));
            // With inverted-q a value of 0.2 is read as 0.8. The outer bands have no Q parameter
            // and keep 1.
            q = R::QOf(mAttributes.mInvertedQ ? 1.0f - value : value) * kQCorrection;
        }
        mSections[i] = R::SectionOf(k, fc, gainDb, q);
    }
}

double ParamEQ::LevelAt(double inFrequency) const
{
    return R::LevelAt(mSections, mEnabled, inFrequency);
}

float ParamEQ::RowOf(double inLevel) const
{
    // Level 0 lies half the plot's height above the bottom margin and +kDbRange the full height.
    // The clamp makes steeper curves run along the edge instead of leaving the plot.
    const double row = double(getHeight() - kBottom) - (kDbRange + inLevel) * PlotHeight() / (2.0 * kDbRange);
    return float(std::clamp(row, double(kTop), double(kTop + PlotHeight())));
}

void ParamEQ::ParameterValueChanged(int32_t inParamId)
{
    // A new selection changes no filter, so the curve is not rebuilt.
    if (mSelectionId != -1 && inParamId == mSelectionId)
    {
        SelectBand(CurveMaths::ValueIndexOf(*GetParameterController(inParamId)));
        return;
    }
    for (int band = 0; band < R::kBands; ++band)
        UpdateBand(band);
    RebuildCurve();
}

void ParamEQ::RebuildCurve()
{
    // Cleared before the size check, so a component without a size draws no leftover curve.
    mCurvePath.clear();
    mFillPath.clear();
    const int plotW = PlotWidth();
    if (plotW <= 0 || getHeight() <= 0)
        return;
    // The column of the highest frequency on the logarithmic axis: its share of the whole ratio
    // times the plot's width, plus the left margin.
    const double right =
        std::floor(std::log(double(R::kMaxFrequency) / R::kMinFrequency) / std::log(double(R::kRatio)) * plotW + kLeft);
    mCurvePath.startNewSubPath(float(kLeft), RowOf(LevelAt(R::kMinFrequency)));
    // When each band is off or at gain 0.5 the response is flat, so the level is computed for the
    // first column and reused, and smoothing is skipped.
    bool shaped = false;
    for (int band = 0; band < R::kBands; ++band)
        shaped = shaped || (mEnabled[size_t(band)] && mGain[size_t(band)] != 0.5f);
    std::vector<float> columns;
    std::vector<float> rows;
    for (int n = kLeft + 1; double(n) < right - 0.5; ++n)
    {
        columns.push_back(float(n));
        rows.push_back(shaped || rows.empty() ? RowOf(LevelAt(R::FrequencyOfPixel(n, plotW, kLeft))) : rows.front());
    }
    if (shaped)
        rows = R::Smoothed(rows);
    if (rows.empty())
        return;
    // The fill lies between the curve and the middle row, so boosts fill downwards to it and cuts
    // upwards. It spans the whole component, carrying the first and last rows out to the edges.
    const float middle = float(PlotHeight() / 2);
    mFillPath.startNewSubPath(0.0f, middle);
    mFillPath.lineTo(0.0f, rows.front());
    for (size_t i = 0; i < rows.size(); ++i)
    {
        mCurvePath.lineTo(columns[i], rows[i]);
        mFillPath.lineTo(columns[i], rows[i]);
    }
    mFillPath.lineTo(float(getWidth()), rows.back());
    mFillPath.lineTo(float(getWidth()), middle);
    mFillPath.closeSubPath();
    repaint();
}

void ParamEQ::SelectBand(int inBand)
{
    // Without a selection parameter no band is ever marked, and indices outside the five bands are
    // ignored.
    if (inBand < 0 || inBand > 4 || mSelectionId == -1)
        return;
    mPoints[size_t(mSelectedBand)]->SetFilled(false);
    mSelectedBand = inBand;
    mPoints[size_t(inBand)]->SetFilled(true);
    // Five bands share the range 0..1 in steps of 0.25, so band 3 is written as 0.75.
    SetParamValue(mSelectionId, false, float(inBand) * 0.25f);
}

void ParamEQ::OnPointMouseDown(DraggablePoint&, int inIndex, juce::Point<int> inCentre, const juce::MouseEvent&)
{
    SelectBand(inIndex);
    mPressPosition = inCentre;
    // OnPointDragged counts the Q from its value at the press; taking the current one would add
    // the same distance again on each move.
    if (inIndex >= 1 && inIndex <= 3)
        mPressQ = mQ[size_t(inIndex)];
}

void ParamEQ::OnPointDragged(DraggablePoint&, int inIndex, juce::Point<int> inCentre, const juce::MouseEvent& inEvent)
{
    const bool popup = inEvent.mods.isRightButtonDown() || inEvent.mods.isCtrlDown();
    // At least 1, since the distances below are divided by it.
    const float plotH = float(std::max(1, PlotHeight()));
    if (popup)
    {
        if (inIndex >= 1 && inIndex <= 3)
        {
            // Upwards is negative and raises the Q: 50 pixels up in a plot of 200 turn 0.5 into
            // 0.75.
            const float dy = float(std::lround(inEvent.position.y - inEvent.mouseDownPosition.y));
            Write(QIndex(inIndex), std::clamp(mPressQ - std::clamp(dy / plotH, -1.0f, 1.0f), 0.0f, 1.0f));
        }
    }
    else
    {
        // Frequency and gain follow the point's position itself, not the distance from the press,
        // and are clamped so that a drag past the plot stops at its limits.
        const auto f = float(R::FrequencyOfPixel(inCentre.x, PlotWidth(), kLeft));
        Write(FrequencyIndex(inIndex), std::clamp(R::ValueOfFrequency(f, mLimits[size_t(inIndex)]), 0.0f, 1.0f));
        Write(GainIndex(inIndex), std::clamp(1.0f - float(inCentre.y - kTop) / plotH, 0.0f, 1.0f));
    }
    // Refreshes at once, so the point and curve follow the mouse using the values just written.
    ParameterValueChanged(-1);
}

void ParamEQ::OnPointMouseUp(DraggablePoint&, int, juce::Point<int>, const juce::MouseEvent&)
{
    mGesture.CloseAll();
}

void ParamEQ::OnPointDoubleClicked(DraggablePoint&, int inIndex, const juce::MouseEvent& inEvent)
{
    if (inEvent.mods.isRightButtonDown() || inEvent.mods.isCtrlDown())
        return;
    // 0.5 is the gain RebuildCurve treats as flat. Write opened a gesture, so it is closed right
    // here.
    Write(GainIndex(inIndex), 0.5f);
    mGesture.CloseAll();
}

void ParamEQ::UpdateAfterChildrenLoading()
{
    // The height at loading is the measure for line widths and dashes: at 1.5 times that height
    // the curve is 4.5 wide instead of 3.
    mReferenceHeight = getHeight();
}

void ParamEQ::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    const int side = int(GetScale() * float(mAttributes.mPointSize));
    for (auto& point : mPoints)
        point->setSize(side, side);
    // Positions and curve depend on the plot's size, so they are worked out again after each
    // layout.
    ParameterValueChanged(-1);
}

void ParamEQ::PaintContent(juce::Graphics& g)
{
    SmartComponent::PaintContent(g);
    const float s = mReferenceHeight > 0 ? float(getHeight()) / float(mReferenceHeight) : 1.0f;
    const int plotW = PlotWidth(), plotH = PlotHeight();
    const double right =
        std::floor(std::log(double(R::kMaxFrequency) / R::kMinFrequency) / std::log(double(R::kRatio)) * plotW + kLeft);
    if (mAttributes.mDrawGrid)
    {
        const juce::Font font = mDrawable.mText.GetFont();
        g.setFont(font);
        const float dashes[] = {5.0f * s, 2.0f * s};
        const int n = mAttributes.mFreqLines;
        for (int i = 0; i <= n; ++i)
        {
            // Lines at equal distances stand for equal frequency ratios. With n = 1 there are only
            // the two end labels and no dashed line between them.
            const double frequency = R::kMinFrequency * std::pow(10.0, std::log10(double(R::kRatio)) * i / n);
            const int x = int(std::floor(double(i) / n * plotW + kLeft));
            std::string text = i == 0 ? R::LabelOf(frequency) + "Hz" : R::LabelOf(i == n ? 20000.0 : frequency);
            const float w = font.getStringWidthFloat(text);
            const int h = int(font.getHeight());
            int left = i == 0 ? int(float(x) - w / 2.0f) : (i < n ? int(float(x) - 3.0f - w / 2.0f) : int(float(x) - 12.0f - w / 2.0f));
            // Keeps the label inside the component; the inner max stops the upper bound from
            // falling below 0 when the text is wider than the space.
            left = std::clamp(left, 0, std::max(0, getWidth() - int(w) - kRight));
            g.setColour(mGridColour);
            if (i > 0 && i < n)
                g.drawDashedLine(juce::Line<float>(float(x), float(kTop), float(x), float(kTop + plotH)), dashes, 2, s);
            g.drawText(text, left, getHeight() - h, int(w) + (i == n ? kRight : 0), h, juce::Justification::centred, false);
        }
        const int m = mAttributes.mDbLines;
        // With 2 dB lines k runs from -1 to 1, giving lines at minus half the range, 0 and plus
        // half the range. With 0 the loop draws none.
        for (int k = -m + 1; k <= m - 1 && m > 0; ++k)
        {
            const double level = kDbRange * k / m;
            const float y = std::floor(float(getHeight() - kBottom) - float((kDbRange + level) * plotH / (2.0 * kDbRange)));
            g.setColour(mGridColour);
            if (k == 0)
                g.drawLine(float(kLeft), y, float(right - 0.5), y, 1.0f);
            else
                g.drawDashedLine(juce::Line<float>(float(kLeft), y, float(right - 0.5), y), dashes, 2, s);
        }
    }
    g.setColour(mAttributes.mColour);
    if (mAttributes.mDrawGlow)
        ALookAndFeel::GetInstance()->StrokePathWithGlow(g, mCurvePath, mAttributes.mColour, 3.0f * s, 30.0f * s);
    else
        g.strokePath(mCurvePath, juce::PathStrokeType(3.0f * s));
    if (!mFillPath.isEmpty())
    {
        // A fifth of the colour's own alpha, so 255 becomes 51. The cast picks the overload that
        // takes 0..255; a float would be read as 0..1.
        g.setColour(mAttributes.mColour.withAlpha(
            juce::uint8(std::min(255, int(std::lround(mAttributes.mColour.getAlpha() * 0.2f))))));
        g.fillPath(mFillPath);
    }
}

} // namespace Corvane::JuceCorvaneLib
