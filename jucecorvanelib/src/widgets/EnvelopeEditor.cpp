/*
 * Draws a five-point envelope and lets the mouse reshape it. Parameter values are cached as stage
 * times and levels, PointOf adds the times up into envelope coordinates, and PixelOf maps those to
 * the component for painting. The mouse takes the reverse path through EnvelopeOf: a press picks a
 * point and opens its gestures, a drag writes parameters and refreshes the cache, and the release
 * closes the gestures. The grabbed point and the values stored at the press link these three
 * handlers.
 */
#include "jucecorvanelib/src/widgets/EnvelopeEditor.h"

#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/ALookAndFeel.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/CurveAttributes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The view window: x from -0.05 over 4.29, levels from 1.03 down over 1.06.
constexpr float kEnvelopeSpanX = 4.29f, kEnvelopeSpanY = 1.06f, kEnvelopeOriginX = -0.05f, kEnvelopeTopY = 1.03f;
// With times up to 1, the last point lies at 3 + 0.2 + 1 = 4.2 at most, just inside the window's
// right edge at 4.24.
constexpr float kEnvelopeSustainWidth = 0.2f;

} // namespace

// The unique_ptr owns the editor while the attributes are read, so an exception frees it;
// release() then hands ownership to the caller.
EnvelopeEditor* EnvelopeEditor::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                       SShared& ioShared)
{
    const SParameterAttribute params = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    const auto* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    auto editor = std::make_unique<EnvelopeEditor>(inName, params.mParamIds, ioShared.mParamControllerGenerator);
    editor->mY5Locked = XMLUtils::GetBoolAttribute("y5-locked", inNode, style, false, ioShared.mDoubleConstants);
    editor->mLineColour =
        AColour::GetOptionalColourAttribute("line-color", inNode, style, ioShared).value_or(juce::Colour(0u));
    editor->mPrecision = CurveAttributes::AtoiAttribute(inNode, style, "mouse-precision", -1);
    editor->mFineTunePrecision = CurveAttributes::AtoiAttribute(inNode, style, "mouse-precision-finetune", -5);
    editor->mCurrentPrecision = editor->mPrecision;
    editor->SetClickOnMouseDown(true);
    DeclarativeUI::IViewControlled::RegisterParamTooltip(editor.get(), *editor, ioShared.mParamTooltipManager, params);
    return editor.release();
}

EnvelopeEditor::EnvelopeEditor(const std::string& inName, const std::vector<uint32_t>& inParamIds,
                               DeclarativeUI::IParameterControllerGenerator* inGenerator)
    : SmartComponent(inName), IViewControlled(inGenerator, inParamIds, this), mIds(inParamIds)
{
    // Fills the cached times and levels from the controllers. The id is ignored, so -1 simply
    // means a full reread.
    ParameterValueChanged(-1);
}

// Positions beyond the list, or holding kNoParam, read as 0, so a shorter parameter list can still
// be drawn.
float EnvelopeEditor::Value(int inPosition) const
{
    if (inPosition < 0 || size_t(inPosition) >= mIds.size() || mIds[size_t(inPosition)] == kNoParam)
        return 0.0f;
    return GetParameterController(int32_t(mIds[size_t(inPosition)]))->GetValue();
}

// The start point has no stage time and yields -1, which callers must test before indexing mIds.
// Index 4 is kP5, whose time is position 7.
int EnvelopeEditor::TimePosition(int inPoint) const
{
    static constexpr int kTimes[5] = {-1, 1, 3, 5, 7};
    return inPoint >= 0 && inPoint < 5 ? kTimes[inPoint] : -1;
}

int EnvelopeEditor::LevelPosition(int inPoint) const
{
    static constexpr int kLevels[5] = {0, 2, 4, 6, 8};
    return inPoint >= 0 && inPoint < 5 ? kLevels[inPoint] : -1;
}

void EnvelopeEditor::ReadValues()
{
    mLevels = {Value(0), Value(2), Value(4), Value(6), Value(8)};
    // The conversion truncates, so a value of 0.5 still counts as mode 0.
    mMode = int(Value(10));
    mTimes = {Value(1), Value(3), Value(5), Value(mMode != 0 ? 9 : 7)};
}

void EnvelopeEditor::ParameterValueChanged(int32_t /*inParamId*/)
{
    ReadValues();
    repaint();
}

juce::Point<float> EnvelopeEditor::PointOf(int inPoint) const
{
    // Each x is a running sum, so lengthening one stage also shifts every later point to the
    // right.
    const float x1 = mTimes[0], x2 = x1 + mTimes[1], x3 = x2 + mTimes[2];
    switch (inPoint)
    {
    case kP0:
        return {0.0f, mLevels[0]};
    case kP1:
        return {x1, mLevels[1]};
    case kP2:
        return {x2, mLevels[2]};
    case kP3:
        return {x3, mLevels[3]};
    default:
        return {x3 + kEnvelopeSustainWidth + mTimes[3], mLevels[4]};
    }
}

juce::Point<int> EnvelopeEditor::PixelOf(juce::Point<float> inEnvelope) const
{
    // Adding 0.5 before truncating rounds to the nearest pixel. At width 430, x = 0 gives 0.05 x
    // 429 / 4.29 + 0.5, hence pixel 5.
    return {int((inEnvelope.x - kEnvelopeOriginX) * float(getWidth() - 1) / kEnvelopeSpanX + 0.5f),
            int((kEnvelopeTopY - inEnvelope.y) * float(getHeight() - 1) / kEnvelopeSpanY + 0.5f)};
}

juce::Point<float> EnvelopeEditor::EnvelopeOf(juce::Point<int> inPixel) const
{
    // The max avoids dividing by zero before the component has a size. Pixel y grows downward, so
    // it is subtracted from the top level.
    return {kEnvelopeSpanX * float(inPixel.x) / float(std::max(1, getWidth())) + kEnvelopeOriginX,
            kEnvelopeTopY - kEnvelopeSpanY * float(inPixel.y) / float(std::max(1, getHeight()))};
}

void EnvelopeEditor::UpdateLayout()
{
    // Truncated to whole pixels: a height of 200 gives 10, and one below 20 gives 0.
    mPointDiameter = int(0.05f * float(getHeight()));
    ParameterValueChanged(-1);
}

void EnvelopeEditor::PaintContent(juce::Graphics& g)
{
    const float w = float(getWidth()), h = float(getHeight());
    std::array<juce::Point<float>, 5> p;
    for (int i = 0; i < 5; ++i)
        p[size_t(i)] = PixelOf(PointOf(i)).toFloat();
    // The control point lies 30% across the release but 92% of the way to the end level, so the
    // curve changes quickly at first and then flattens out.
    const juce::Point<float> control{p[3].x + 0.3f * std::abs(p[4].x - p[3].x), p[3].y + 0.92f * (p[4].y - p[3].y)};
    juce::Path line;
    line.startNewSubPath(p[0]);
    for (int i = 1; i <= 3; ++i)
        line.lineTo(p[size_t(i)]);
    line.quadraticTo(control, p[4]);
    juce::Path fill;
    // Unlike the line, the fill runs out to both side edges at the levels of the first and last
    // points, and down to the bottom, to enclose an area.
    fill.startNewSubPath(0.0f, h);
    fill.lineTo(0.0f, p[0].y);
    for (int i = 0; i <= 3; ++i)
        fill.lineTo(p[size_t(i)]);
    fill.quadraticTo(control, p[4]);
    fill.lineTo(w, p[4].y);
    ALookAndFeel::GetInstance()->StrokePathWithGlow(g, line, mLineColour, 0.007f * h, 0.03f * h);
    fill.lineTo(w, h);
    g.setGradientFill(juce::ColourGradient(mLineColour.withAlpha(juce::uint8(0x21)), 0.0f, 0.0f,
                                           mLineColour.withAlpha(juce::uint8(0)), 0.0f, h, false));
    g.fillPath(fill);
    const int d = mPointDiameter, c = d / 2;
    for (const auto& point : p)
    {
        // Ellipses are placed by their top left corner, so half the diameter is taken off the
        // centre. The disc is inset by one pixel on each side to sit within its ring.
        const float x = point.x - float(c), y = point.y - float(c);
        g.setColour(mLineColour);
        g.drawEllipse(x, y, float(d), float(d), 0.005f * h);
        g.setColour(mLineColour.withAlpha(juce::uint8(0x80)));
        g.fillEllipse(x + 1.0f, y + 1.0f, float(d - 2), float(d - 2));
    }
}

void EnvelopeEditor::mouseDown(const juce::MouseEvent& inEvent)
{
    if (Ignores())
        return;
    const juce::Point<float> v = EnvelopeOf(inEvent.getPosition());
    int nearest = kP0;
    float best = v.getDistanceSquaredFrom(PointOf(kP0));
    // The strict comparison lets the earlier point win a tie: if P0 and P1 coincide, P0 is grabbed
    // and only its level can be dragged.
    for (int i = kP1; i <= kP5; ++i)
        if (const float d = v.getDistanceSquaredFrom(PointOf(i)); d < best)
        {
            best = d;
            nearest = i;
        }
    // Distances are squared, so 0.01 stands for a radius of 0.1. A press farther out grabs nothing
    // but still reaches the base class.
    if (best > 0.01f)
    {
        mGrabbed = kNone;
        SmartComponent::mouseDown(inEvent);
        return;
    }
    mGrabbed = nearest;
    // Every gesture begun here is matched by an EndGesture in mouseUp, which looks up the same
    // positions from mGrabbed.
    for (const int position : {TimePosition(mGrabbed), LevelPosition(mGrabbed)})
        if (position >= 0 && size_t(position) < mIds.size())
            GetParameterController(int32_t(mIds[size_t(position)]))->BeginGesture();
    mDragStartTime = mGrabbed == kP0 ? 0.0f : mTimes[size_t(mGrabbed - 1)];
    mDragStartLevel = mLevels[size_t(mGrabbed)];
    // Chosen once per press, so changing modifiers during a drag has no effect until the next one.
    mCurrentPrecision =
        inEvent.mods.isRightButtonDown() || inEvent.mods.isCtrlDown() ? mFineTunePrecision : mPrecision;
    mDragStartPointer = v;
    repaint();
    SmartComponent::mouseDown(inEvent);
}

void EnvelopeEditor::mouseDrag(const juce::MouseEvent& inEvent)
{
    if (Ignores())
        return;
    // The precision is a divisor, so 0 turns dragging off.
    if (mGrabbed != kNone && mCurrentPrecision != 0)
    {
        const juce::Point<float> v = EnvelopeOf(inEvent.getPosition());
        const float p = float(mCurrentPrecision);
        // The offset is measured from the press, so the point does not jump to the pointer, and
        // overshoot past a limit is undone as the pointer returns. Negative precisions follow the
        // pointer: at -5, moving 0.5 to the right from time 0.3 gives 0.3 + (-0.5) / -5 = 0.4.
        const float time = std::clamp(mDragStartTime + (mDragStartPointer.x - v.x) / p, 0.0f, 1.0f);
        float level = std::clamp(mDragStartLevel + (mDragStartPointer.y - v.y) / p, 0.0f, 1.0f);
        // The lock holds only the level; the release time still follows the drag.
        if (mGrabbed == kP5 && mY5Locked)
            level = mDragStartLevel;
        if (const int position = TimePosition(mGrabbed); position >= 0)
            SetParamValue(int32_t(mIds[size_t(position)]), false, time);
        SetParamValue(int32_t(mIds[size_t(LevelPosition(mGrabbed))]), false, level);
        // Refreshes the cache at once, so the repaint uses the values just written.
        ReadValues();
        repaint();
    }
    SmartComponent::mouseDrag(inEvent);
}

void EnvelopeEditor::mouseUp(const juce::MouseEvent& inEvent)
{
    if (Ignores())
        return;
    mDragStartPointer = {};
    if (mGrabbed != kNone)
        for (const int position : {TimePosition(mGrabbed), LevelPosition(mGrabbed)})
            if (position >= 0 && size_t(position) < mIds.size())
                GetParameterController(int32_t(mIds[size_t(position)]))->EndGesture();
    // Cleared only after the loop above, which needs the grabbed point to find the gestures to
    // end.
    mGrabbed = kNone;
    SmartComponent::mouseUp(inEvent);
}

} // namespace Corvane::JuceCorvaneLib
