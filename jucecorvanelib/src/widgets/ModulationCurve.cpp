/*
 * Draws a quadratic curve from parameter values and lets the mouse reshape it.
 * ParameterValueChanged copies the controllers' values into mValues, and painting and hit testing
 * work from that copy. An edit goes the other way: mouseDown picks a handle into mDragged and
 * opens its gestures, MoveHandle writes to the parameters and reads them back, and mouseUp closes
 * the gestures. Geometry is held in value units with y upwards; PixelOf and ValueOf convert to and
 * from pixels, where y runs downwards.
 */
#include "jucecorvanelib/src/widgets/ModulationCurve.h"

#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The unit square inside the component: margins of 0.055 left and right, 0.1 above and below.
constexpr float kCurveSpanX = 1.1f, kCurveSpanY = 1.2f, kCurveMinX = -0.055f, kCurveMaxY = 1.1f;
} // namespace

// The unique_ptr frees the curve if reading a colour throws; after release() the caller owns it. A
// colour that the lookup does not find becomes fully transparent.
ModulationCurve* ModulationCurve::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                         SShared& ioShared)
{
    const SParameterAttribute params = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    const auto* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    auto curve = std::make_unique<ModulationCurve>(inName, params.mParamIds, ioShared.mParamControllerGenerator);
    const auto colour = [&](const char* inName) {
        return AColour::GetOptionalColourAttribute(inName, inNode, style, ioShared).value_or(juce::Colour(0u));
    };
    curve->mLineColour = colour("line-color");
    curve->mArrowColour = colour("arrow-color");
    curve->mBackgroundColour = colour("background-color");
    curve->SetClickOnMouseDown(true);
    DeclarativeUI::IViewControlled::RegisterParamTooltip(curve.get(), *curve, ioShared.mParamTooltipManager, params);
    return curve.release();
}

ModulationCurve::ModulationCurve(const std::string& inName, const std::vector<uint32_t>& inParamIds,
                                 DeclarativeUI::IParameterControllerGenerator* inGenerator)
    : SmartComponent(inName), IViewControlled(inGenerator, inParamIds, this), mIds(inParamIds)
{
    ParameterValueChanged(-1);
}

// A position beyond the list or marked kNoParam reads as 0. The size_t cast makes a negative
// position huge, so the same test rejects it.
float ModulationCurve::Read(int inPosition) const
{
    if (size_t(inPosition) >= mIds.size() || mIds[size_t(inPosition)] == kNoParam)
        return 0.0f;
    return GetParameterController(int32_t(mIds[size_t(inPosition)]))->GetValue();
}

void ModulationCurve::ParameterValueChanged(int32_t /*inParamId*/)
{
    for (int i = 0; i < 4; ++i)
        mValues[size_t(i)] = Read(i);
    repaint();
}

// With nothing held mDragged is -1 and the list is empty, so loops over it do nothing. The control
// point has two parameters, hence two gestures.
std::vector<int> ModulationCurve::PositionsOf(int inHandle) const
{
    switch (inHandle)
    {
    case 1:
        return {0};
    case 2:
        return {1, 2};
    case 3:
        return {3};
    default:
        return {};
    }
}

void ModulationCurve::RefreshHandleValues(int inHandle)
{
    for (const int position : PositionsOf(inHandle))
        mValues[size_t(position)] = Read(position);
}

// Scales over size - 1, the index of the last pixel, and adds 0.5 so that the cast rounds. At 221
// by 121, value (0, 0) gives x = 0.055 * 220 / 1.1 = 11 and y = 1.1 * 120 / 1.2 = 110.
juce::Point<int> ModulationCurve::PixelOf(juce::Point<float> inValue) const
{
    return {int((inValue.x - kCurveMinX) * float(getWidth() - 1) / kCurveSpanX + 0.5f),
            int((kCurveMaxY - inValue.y) * float(getHeight() - 1) / kCurveSpanY + 0.5f)};
}

// The divisor is at least 1, so an empty component does not divide by zero. The result can lie
// outside the unit square, which MoveHandle clamps.
juce::Point<float> ModulationCurve::ValueOf(juce::Point<int> inPixel) const
{
    return {kCurveMinX + kCurveSpanX * float(inPixel.x) / float(std::max(1, getWidth())),
            kCurveMaxY - kCurveSpanY * float(inPixel.y) / float(std::max(1, getHeight()))};
}

void ModulationCurve::PaintContent(juce::Graphics& g)
{
    const float h = float(getHeight());
    g.fillAll(mBackgroundColour);
    g.setColour(mArrowColour);
    const auto pixel = [&](float inX, float inY) { return PixelOf({inX, inY}).toFloat(); };
    g.drawArrow(juce::Line<float>(pixel(0.0f, 0.0f), pixel(0.0f, 1.0f)), 0.01f * h, 0.04f * h, 0.08f * h);
    g.drawArrow(juce::Line<float>(pixel(0.0f, 0.5f), pixel(1.0f, 0.5f)), 0.01f * h, 0.04f * h, 0.08f * h);
    const juce::Point<float> start = pixel(0.0f, mValues[0]), bend = pixel(mValues[1], mValues[2]),
                             end = pixel(1.0f, mValues[3]);
    const float d = 0.04f * h;
    g.setColour(mLineColour);
    for (const auto& centre : {start, end, bend})
        g.fillEllipse(juce::Rectangle<float>(d, d).withCentre(centre));
    juce::Path path;
    path.startNewSubPath(start);
    // The bend is a control point that pulls the curve without normally lying on it: levels 0, 1,
    // 0 with the bend at 0.5 peak at 0.5, not 1.
    path.quadraticTo(bend, end);
    g.strokePath(path, juce::PathStrokeType(0.01f * h));
}

void ModulationCurve::MoveHandle(juce::Point<float> inValue)
{
    // Keeping the bend position between the two ends stops the curve from folding back on itself.
    const float x = std::clamp(inValue.x, 0.0f, 1.0f), y = std::clamp(inValue.y, 0.0f, 1.0f);
    const auto write = [&](int inPosition, float inValue) {
        if (size_t(inPosition) < mIds.size() && mIds[size_t(inPosition)] != kNoParam)
            SetParamValue(int32_t(mIds[size_t(inPosition)]), false, inValue);
    };
    if (mDragged == 1)
        write(0, y);
    else if (mDragged == 3)
        write(3, y);
    else if (mDragged == 2)
    {
        write(1, x);
        write(2, y);
    }
    // Shows what the controllers now hold, not the pointer's value. Where a position has no
    // parameter the write was skipped and the value reads 0 again.
    RefreshHandleValues(mDragged);
    repaint();
}

void ModulationCurve::mouseDown(const juce::MouseEvent& inEvent)
{
    if (Ignores())
        return;
    const juce::Point<float> m = ValueOf(inEvent.getPosition());
    const float d1 = m.getDistanceSquaredFrom({0.0f, mValues[0]});
    const float d2 = m.getDistanceSquaredFrom({mValues[1], mValues[2]});
    const float d3 = m.getDistanceSquaredFrom({1.0f, mValues[3]});
    int handle = d2 < d1 ? 2 : 1;
    float best = std::min(d1, d2);
    if (d3 < best)
    {
        handle = 3;
        best = d3;
    }
    // The limit applies to a squared distance: a press 0.1 away gives 0.01 and grabs, one 0.15
    // away gives 0.0225 and does not.
    mDragged = best > 0.02f ? -1 : handle;
    // The gestures open before MoveHandle so that the first jump to the pointer belongs to them.
    if (mDragged != -1)
    {
        for (const int position : PositionsOf(mDragged))
            if (size_t(position) < mIds.size() && mIds[size_t(position)] != kNoParam)
                GetParameterController(int32_t(mIds[size_t(position)]))->BeginGesture();
        MoveHandle(m);
    }
    SmartComponent::mouseDown(inEvent);
}

void ModulationCurve::mouseDrag(const juce::MouseEvent& inEvent)
{
    if (Ignores())
        return;
    if (mDragged != -1)
        MoveHandle(ValueOf(inEvent.getPosition()));
    SmartComponent::mouseDrag(inEvent);
}

void ModulationCurve::mouseUp(const juce::MouseEvent& inEvent)
{
    if (Ignores())
        return;
    // Must come before mDragged is reset, because PositionsOf needs it to find the gestures that
    // mouseDown began.
    if (mDragged != -1)
        for (const int position : PositionsOf(mDragged))
            if (size_t(position) < mIds.size() && mIds[size_t(position)] != kNoParam)
                GetParameterController(int32_t(mIds[size_t(position)]))->EndGesture();
    mDragged = -1;
    SmartComponent::mouseUp(inEvent);
}

} // namespace Corvane::JuceCorvaneLib
