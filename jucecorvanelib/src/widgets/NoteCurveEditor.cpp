/*
 * Draws and edits a curve over a row of notes and keeps it as one data block in a curve parameter.
 * Edits travel from the base editor's point arrays through BuildBlock into mBlock and the
 * parameter; when sending to the processor is on, the curve is also sampled into one level per
 * note for a second data parameter. An incoming curve goes the other way: it is copied into
 * mBlock, from which the Read functions answer when the children are rebuilt. Values of the
 * per-note parameters only light fading columns behind the curve. Gestures opened while editing
 * stay open until the mouse is released.
 */
#include "jucecorvanelib/src/widgets/NoteCurveEditor.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Corvane::JuceCorvaneLib
{

// The caller owns the returned editor. Parameter order is fixed: first kNotes feedback parameters,
// then the curve, then optionally the table. The unique_ptr holds the editor until the end, so an
// exception from InitFromXML still frees it.
NoteCurveEditor* NoteCurveEditor::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                         SShared& ioShared)
{
    const SParameterAttribute params = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    if (params.mParamIds.size() < size_t(kNotes + 1))
        throw CException("Note curve editor - Wrong number of parameters", "jucecorvanelib/src/widgets/NoteCurveEditor",
                         __LINE__);
    auto editor = std::make_unique<NoteCurveEditor>(inName, ioShared.mParamControllerGenerator, params.mParamIds);
    editor->InitFromXML(params.mParamNames, inNode, ioShared);
    return editor.release();
}

// Needs at least kNotes + 1 ids, because the initialisers index them unchecked; Create tests the
// count beforehand.
NoteCurveEditor::NoteCurveEditor(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                 const std::vector<uint32_t>& inParamIds)
    : IMultiPointEnvelopeEditor(inName), IViewControlled(inGenerator, inParamIds, this),
      mNoteFeedbackIds(inParamIds.begin(), inParamIds.begin() + kNotes), mCurveParamId(inParamIds[size_t(kNotes)])
{
    if (inParamIds.size() > size_t(kNotes + 1))
        mTableParamId = inParamIds[size_t(kNotes + 1)];
    mBipolar = true;
    setMouseCursor(juce::MouseCursor::CrosshairCursor);
}

void NoteCurveEditor::InitFromXML(const std::vector<std::string>& inParamNames, const rapidxml::xml_node<char>* inNode,
                                  SShared& ioShared)
{
    IMultiPointEnvelopeEditor::InitFromXML(inParamNames, inNode, ioShared);
    // BuildBlock copies at most kMaxPoints points, so the editor must not let the user create more
    // than the block can hold.
    mMaxPointCount = std::min(mMaxPointCount, NoteCurveBlock::kMaxPoints);
    const auto* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    // The result is truncated before the test, so 0.5 counts as off and 1 as on.
    if (const auto* send = XMLUtils::FindAttribute("send-to-processor", inNode, style))
        mSendToProcessor =
            int(VodizivUdo::ArithmeticExpression::Evaluate(XMLUtils::AttributeText(send),
                                                           ioShared.mDoubleConstants)) > 0;
    // The table parameter is optional until sending is requested; without it there would be
    // nowhere to write the note levels.
    if (mSendToProcessor && mTableParamId == IViewControlled::kNoParam)
        throw CException("Note curve editor - Wrong number of parameters", "jucecorvanelib/src/widgets/NoteCurveEditor",
                         __LINE__);
    ReadBlockFromParameter();
}

// Copies no more than the block's size; null or short data leaves the remaining fields at the
// block's defaults. The count is then forced into 2..kMaxPoints, since a curve needs two ends and
// the arrays are fixed.
void NoteCurveEditor::ReadBlockFromParameter()
{
    const DeclarativeUI::DataBlock data = GetParameterController(int32_t(mCurveParamId))->GetData();
    NoteCurveBlock block;
    if (data.mData != nullptr)
        std::memcpy(&block, data.mData, std::min<size_t>(data.mSize, sizeof(block)));
    if (block.mCount < 2)
    {
        CLOG("preset", 4, "NoteCurveEditor:220 [ConsumeGuiData] Note curve editor : corrupted preset data");
        block.mCount = 2;
    }
    block.mCount = std::min(block.mCount, int32_t(NoteCurveBlock::kMaxPoints));
    mBlock = block;
}

// ---- the base's values ------------------------------------------------------------------------------

int NoteCurveEditor::PointMargin() const
{
    // Half of this margin lies above the curve area and half below; x has no margin.
    return ScaledSize(64.0f);
}

int NoteCurveEditor::GetActivePointCount()
{
    return mBlock.mCount;
}

float NoteCurveEditor::ReadPointX(int inIndex)
{
    return inIndex >= 0 && inIndex < NoteCurveBlock::kMaxPoints ? mBlock.mX[inIndex] : 0.0f;
}

float NoteCurveEditor::ReadPointY(int inIndex)
{
    return inIndex >= 0 && inIndex < NoteCurveBlock::kMaxPoints ? mBlock.mY[inIndex] : 0.0f;
}

float NoteCurveEditor::ReadSegmentCurve(int inSegment)
{
    // A zero maximum tension would divide by zero below, and the last point has no segment after
    // it.
    if (mMaxTension == 0.0f || inSegment < 0 || inSegment >= NoteCurveBlock::kMaxPoints - 1)
        return 0.0f;
    // Maps a tension of -max..max to 0..1: with a maximum of 10, 0 gives 0.5 and 5 gives 0.75.
    // BuildBlock does the reverse.
    return (mMaxTension + mBlock.mCurve[inSegment]) / (2.0f * mMaxTension);
}

float NoteCurveEditor::XPixelToValue(int inPixelX, int /*inPreviousIndex*/)
{
    return float(inPixelX) / float(std::max(1, getWidth()));
}

// Inverse of YValueToPixel. With height 264 and margin 64, pixel 32 gives 0 and pixel 232 gives 1,
// so values grow downwards. Pixels inside the margin give results outside 0..1.
float NoteCurveEditor::YPixelToValue(int inPixelY)
{
    const int m = PointMargin();
    return float(inPixelY - m / 2) / float(std::max(1, getHeight() - m));
}

int NoteCurveEditor::XValueToPixel(int inIndex)
{
    if (inIndex < 0 || inIndex >= mActivePointCount)
        return 0;
    return int(float(getWidth()) * mPointX[size_t(inIndex)]);
}

int NoteCurveEditor::YValueToPixel(int inIndex)
{
    if (inIndex < 0 || inIndex >= mActivePointCount)
        return 0;
    const int m = PointMargin();
    return int(float(getHeight() - m) * mPointY[size_t(inIndex)] + float(m / 2));
}

// ---- sending ----------------------------------------------------------------------------------------

NoteCurveBlock NoteCurveEditor::BuildBlock() const
{
    NoteCurveBlock block;
    block.mCount = mActivePointCount;
    const float t = mMaxTension;
    for (int i = 0; i < std::min(mActivePointCount, NoteCurveBlock::kMaxPoints); ++i)
    {
        block.mX[i] = mPointX[size_t(i)];
        block.mY[i] = mPointY[size_t(i)];
        // A segment is stored with the point on its left, so n points fill n - 1 curves. A handle
        // value of 0.75 with a maximum of 10 becomes a tension of 5.
        if (i + 1 < mActivePointCount && i < NoteCurveBlock::kMaxPoints - 1)
            block.mCurve[i] = mSegmentCurve[size_t(i)] * 2.0f * t - t;
    }
    return block;
}

// Samples the curve as laid out on screen, from the centres of the point components, so the result
// depends on the current size. Tensions come from mBlock, which must be refreshed first. Fewer
// than two points give a table of zeros.
std::array<float, NoteCurveEditor::kNotes> NoteCurveEditor::ComputeNoteTable() const
{
    std::array<float, kNotes> table{};
    const int count = std::min(mActivePointCount, int(mPointComponents.size()));
    if (count < 2)
        return table;
    const float w = float(getWidth()), h = float(std::max(1, getHeight()));
    const auto centre = [&](int inIndex) { return mPointComponents[size_t(inIndex)]->GetCentre().toFloat(); };
    int left = 0;
    for (int i = 0; i < kNotes; ++i)
    {
        // The factor is 1/127 rounded, the same spacing as in painting. Positions drop to whole
        // pixels: at width 200, note 1 lands on 1, not 1.57.
        const float px = float(int(float(i) * w * 0.007874016f));
        // Before the first point and after the last the curve keeps their levels.
        if (px <= centre(0).x)
        {
            table[size_t(i)] = 1.0f - centre(0).y / h;
            continue;
        }
        if (px >= centre(count - 1).x)
        {
            table[size_t(i)] = 1.0f - centre(count - 1).y / h;
            continue;
        }
        // Notes ascend, so left never has to go back. It stops at the last but one point, which
        // keeps left + 1 valid.
        while (left + 2 < count && centre(left + 1).x <= px)
            ++left;
        const juce::Point<float> l = centre(left), r = centre(left + 1);
        const float dx = r.x - l.x, dy = r.y - l.y;
        const float f = mBlock.mCurve[left];
        float y = l.y;
        // The exponential form passes through both points for any non-zero tension; tension 0
        // needs the straight line because expm1(0) would divide by zero. Halfway along with
        // tension 1, expm1(0.5) / expm1(1) covers about 38% of the height difference.
        if (dx != 0.0f)
            y = f == 0.0f ? dy * (px - l.x) / dx + l.y : std::expm1((px - l.x) * f / dx) * dy / std::expm1(f) + l.y;
        table[size_t(i)] = 1.0f - y / h;
    }
    return table;
}

void NoteCurveEditor::SendCurveData()
{
    // Must come before ComputeNoteTable, which takes the tensions from mBlock.
    mBlock = BuildBlock();
    auto* curve = GetParameterController(int32_t(mCurveParamId));
    mGesture.Open(curve);
    curve->SetData(DeclarativeUI::DataBlock{reinterpret_cast<const uint8_t*>(&mBlock), uint32_t(sizeof(mBlock))},
                   false);
    if (!mSendToProcessor || mTableParamId == IViewControlled::kNoParam || mActivePointCount < 2)
        return;
    const std::array<float, kNotes> table = ComputeNoteTable();
    auto* notes = GetParameterController(int32_t(mTableParamId));
    mGesture.Open(notes);
    notes->SetData(DeclarativeUI::DataBlock{reinterpret_cast<const uint8_t*>(table.data()),
                                            uint32_t(table.size() * sizeof(float))},
                   false);
}

// Opens the same parameters that SendCurveData writes, under the same condition; mouseUp closes
// them.
void NoteCurveEditor::BeginEditGesture()
{
    mGesture.Open(GetParameterController(int32_t(mCurveParamId)));
    if (mSendToProcessor && mTableParamId != IViewControlled::kNoParam)
        mGesture.Open(GetParameterController(int32_t(mTableParamId)));
}

// The index is irrelevant, as all points share one block and are sent together.
void NoteCurveEditor::WritePointParams(int /*inIndex*/)
{
    SendCurveData();
}

void NoteCurveEditor::WriteSegmentCurve(int /*inSegment*/)
{
    SendCurveData();
}

void NoteCurveEditor::OnPointDragged(DraggablePoint& ioPoint, int inIndex, juce::Point<int> inCentre,
                                     const juce::MouseEvent& inEvent)
{
    // The base handles the drag first, so the block is built from the state it leaves behind.
    IMultiPointEnvelopeEditor::OnPointDragged(ioPoint, inIndex, inCentre, inEvent);
    SendCurveData();
}

void NoteCurveEditor::NotifyPointMoved(int inIndex)
{
    const int n = mActivePointCount;
    if (inIndex < n && n >= 2)
    {
        // Starts at the segment left of the moved point and runs to the end: with 5 points, moving
        // point 3 places handles 2 and 3, moving point 0 places all four.
        const int first = inIndex == 0 ? 0 : (inIndex - 1) % (n - 1);
        for (int j = first; j + 1 < n; ++j)
            PlaceBendHandle(j);
    }
    IMultiPointEnvelopeEditor::NotifyPointMoved(inIndex);
}

void NoteCurveEditor::mouseUp(const juce::MouseEvent& inEvent)
{
    // The base runs first, so anything it still writes on release falls inside the open gestures.
    IMultiPointEnvelopeEditor::mouseUp(inEvent);
    mGesture.CloseAll();
}

// ---- values arriving --------------------------------------------------------------------------------

void NoteCurveEditor::ParameterValueChanged(int32_t inParamId)
{
    const auto id = uint32_t(inParamId);
    if (id == mCurveParamId)
    {
        // The block has to be current before the children are recreated, since ReadPointX,
        // ReadPointY and ReadSegmentCurve answer from it.
        ReadBlockFromParameter();
        CreateChildren(false);
        repaint();
        return;
    }
    // The table is output only; the curve cannot be rebuilt from it.
    if (id == mTableParamId)
        return;
    const auto feedback = std::find(mNoteFeedbackIds.begin(), mNoteFeedbackIds.end(), id);
    if (feedback == mNoteFeedbackIds.end())
        return;
    const float v = GetParameterController(inParamId)->GetValue();
    // A zero does not cut the glow short; it fades out by its counter.
    if (v == 0.0f)
        return;
    const auto note = size_t(feedback - mNoteFeedbackIds.begin());
    mGlowHeights[note] = int(v) * getHeight();
    // 20 ticks of 60 ms make a glow last about 1.2 seconds. A repeated note starts again from 20.
    mGlowCounters[note] = 20;
    // Starting a running timer again would reset its interval, so a dense stream of notes could
    // hold back the fading.
    if (!isTimerRunning())
        startTimer(60);
    repaint();
}

void NoteCurveEditor::timerCallback()
{
    bool any = false;
    for (int& counter : mGlowCounters)
    {
        if (counter >= 1 && counter <= 20)
            --counter;
        any = any || counter > 0;
    }
    // One timer serves all notes and stops once every counter is 0; the repaint after it removes
    // the last glow.
    if (!any)
        stopTimer();
    repaint();
}

void NoteCurveEditor::PaintContent(juce::Graphics& g)
{
    const float w = float(getWidth()), h = float(getHeight());
    const juce::Colour grid = mSegmentColour.withAlpha(juce::uint8(std::min(255, int(std::lround(mSegmentColour.getAlpha() * 0.5f)))));
    const juce::Colour text = mDrawable.mText.GetColour();
    g.setFont(mDrawable.mText.GetFont().withHeight(std::max(0.1f, 0.05f * h)));
    const int box = int(0.083f * h);
    g.setColour(text);
    g.drawText("C-2", int(0.01f * w), int(0.87f * h), box, box, juce::Justification::bottomLeft, false);
    for (int octave = -1; octave <= 8; ++octave)
    {
        // Octave -2 begins at note 0, so octave 3 gives note 60 and octave 8 gives 120. C-2 is
        // drawn separately above, without a line at the left edge.
        const int note = 12 * (octave + 2);
        const float x = std::floor(w * float(note) / 127.0f);
        if (h >= 0.1f)
        {
            const float dashes[] = {2.0f, 2.0f};
            g.setColour(grid);
            g.drawDashedLine(juce::Line<float>(x, 0.0f, x, h), dashes, 2, 1.0f);
        }
        g.setColour(text);
        g.drawText("C" + juce::String(octave), int(0.01f * w + x), int(0.87f * h), box, box,
                   juce::Justification::bottomLeft, false);
    }
    for (int k = 0; k < kNotes; ++k)
    {
        const int c = mGlowCounters[size_t(k)];
        if (c <= 0)
            continue;
        const int x0 = int(w * float(k) / 127.0f);
        const float top = h - float(mGlowHeights[size_t(k)]) + 0.5f;
        for (int a = -4; a <= 4; ++a)
        {
            // Nine one-pixel columns fade towards the sides and with time. At counter 20 the
            // centre gives 1, alpha 255, and the outermost 0.2 squared, alpha 10; at counter 10
            // the centre falls to 0.25.
            const float s = std::pow(float(c) * 0.01f * float(5 - std::abs(a)), 2.0f);
            const auto alpha = juce::uint8(s <= 0.0f ? 0 : (s >= 1.0f ? 255 : int(std::nearbyint(s * 255.0f))));
            const juce::Colour colour = mSegmentColour.withAlpha(alpha);
            const float x = float(x0 + a);
            if (top < h)
            {
                g.setColour(colour);
                g.fillRect(juce::Rectangle<float>(x, top, 1.0f, h - top));
            }
            if (top > 0.0f)
            {
                // Above the solid part the column fades to transparent at the upper edge.
                g.setGradientFill(juce::ColourGradient(colour, x, top, colour.withAlpha(juce::uint8(0)), x, 0.0f, false));
                g.fillRect(juce::Rectangle<float>(x, 0.0f, 1.0f, top));
            }
        }
    }
    // Painted last so that the base's content lies over the grid and the glow.
    IMultiPointEnvelopeEditor::PaintContent(g);
}

} // namespace Corvane::JuceCorvaneLib
