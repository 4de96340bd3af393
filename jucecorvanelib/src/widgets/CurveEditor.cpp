/*
 * Edits a curve of floats with the mouse and keeps a history of whole-curve snapshots. A drag is
 * normalised and passed to ApplyTool, which either writes the curve at once or fills mWorking over
 * mEditRange as a preview; the release merges that preview into the curve. UpdateCurvePaths joins
 * stored curve and preview into the paths that PaintContent strokes and fills.
 * ParameterValueChanged refreshes the paths and records snapshots, except while mDrawing or
 * mRestoring is set. Writes made during a drag do not notify, so the mouse handlers refresh the
 * view themselves.
 */
#include "jucecorvanelib/src/widgets/CurveEditor.h"

#include "jucecorvanelib/src/ALookAndFeel.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

CurveEditor* CurveEditor::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared)
{
    const SParameterAttribute params = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    const auto* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    EditorAttributes attributes;
    attributes.mView = ReadAttributes(inNode, ioShared);
    attributes.mGlowSize = XMLUtils::GetBoundedFloatAttribute(ioShared, "glow-size", inNode, style, 1.0f);
    attributes.mAlphaValue = XMLUtils::GetBoundedFloatAttribute(ioShared, "alpha-value", inNode, style, 1.0f);
    return new CurveEditor(inName, params.mParamIds, params.mParamNames, attributes, ioShared.mParamControllerGenerator);
}

CurveEditor::CurveEditor(const std::string& inName, const std::vector<uint32_t>& inParamIds,
                         const std::vector<std::string>& inTitles, const EditorAttributes& inAttributes,
                         DeclarativeUI::IParameterControllerGenerator* inGenerator)
    : CurveSmallView(inName, inParamIds, inTitles, inAttributes.mView.mColour, inGenerator),
      mGlowSize(inAttributes.mGlowSize), mAlphaValue(inAttributes.mAlphaValue)
{
    RegisterSlot<void(int)>("SetActive", DeclarativeUI::SignatureIndexOf<void(int)>,
                            [this](int inTool) { SetTool(inTool); });
    RegisterSlot<void()>("Undo", DeclarativeUI::SignatureIndexOf<void()>, [this] { Undo(); });
    RegisterSlot<void()>("Redo", DeclarativeUI::SignatureIndexOf<void()>, [this] { Redo(); });
}

void CurveEditor::SetTool(int inTool)
{
    if (inTool >= 0 && inTool <= 7)
        mTool = inTool;
}

// Converts -1..1 to a point index: with mHalfSpan 64, -0.5 becomes 32 and 0 becomes 64. The result
// is not limited to the point count, so loops using it also test against the size.
int CurveEditor::IndexOf(float inNormalisedX) const
{
    return int(std::lround((inNormalisedX + 1.0f) * mHalfSpan));
}

// In a 200 by 100 component, pixel (50, 25) becomes (-0.5, 0.5). The lower bound of 1 avoids
// dividing by zero before a layout, and the clamp holds drags outside the component at its edge.
juce::Point<float> CurveEditor::Normalise(juce::Point<int> inPixel) const
{
    const float w = float(std::max(1, getWidth())), h = float(std::max(1, getHeight()));
    return {std::clamp(2.0f * float(inPixel.x) / w - 1.0f, -1.0f, 1.0f),
            std::clamp(1.0f - 2.0f * float(inPixel.y) / h, -1.0f, 1.0f)};
}

void CurveEditor::UpdateAfterChildrenLoading()
{
    CurveSmallView::UpdateAfterChildrenLoading();
    mLoaded = true;
}

void CurveEditor::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    // Layouts that come before the children are loaded build no paths.
    if (!mLoaded)
        return;
    UpdateStepCount();
    UpdateRemanence();
    UpdateCurvePaths();
}

// Splits the curve at the edit range. With s = 10 and e = 20, points 0 to 10 come from the stored
// curve, 11 to 20 from mWorking and the rest from the stored curve again. An empty range has s
// equal to e, so the two curve pieces meet and the whole stored curve shows.
void CurveEditor::UpdateCurvePaths()
{
    const int s = IndexOf(mEditRange.x), e = IndexOf(mEditRange.y);
    mCurvePath.clear();
    mFillPath.clear();
    mPreviewPath.clear();
    // The paths are cleared before this test, so an invalid curve leaves nothing old on screen.
    if (!IsCurveParamDataValid())
        return;
    const std::vector<float> data = ReadCurveData();
    const int n = mPointCount;
    // The preview reads mWorking up to n, so it must hold that many values first.
    mWorking.resize(size_t(n), 0.0f);
    const float step = float(getWidth()) / float(n);
    const auto row = [&](const std::vector<float>& inValues, int inPoint) {
        return RowOf(inValues[size_t(std::clamp(DisplayedIndex(inPoint), 0, n - 1))]);
    };
    // The fill starts and ends on the horizontal middle line, so it covers the area between the
    // curve and zero.
    const float middle = float(getHeight() / 2);
    float last = RowOf(data[0]);
    mCurvePath.startNewSubPath(0.0f, last);
    mFillPath.startNewSubPath(0.0f, middle);
    for (int j = 0; j <= s && j < n; ++j)
    {
        last = row(data, j);
        mCurvePath.lineTo(float(j) * step, last);
        mFillPath.lineTo(float(j) * step, last);
    }
    mPreviewPath.startNewSubPath(float(s) * step, last);
    if ((mPreviewActive || mTool == 7) && s < e)
        for (int j = s + 1; j <= e && j < n; ++j)
        {
            last = row(mWorking, j);
            mPreviewPath.lineTo(float(j) * step, last);
            mFillPath.lineTo(float(j) * step, last);
        }
    // last now holds the final preview row, or the row at s without a preview, so the right-hand
    // piece starts where the previous one stopped.
    mCurvePath.startNewSubPath(float(e) * step, last);
    for (int j = e + 1; j < n; ++j)
    {
        const float y = row(data, j);
        mCurvePath.lineTo(float(j) * step, y);
        mFillPath.lineTo(float(j) * step, y);
    }
    mFillPath.lineTo(float(getWidth()), middle);
}

void CurveEditor::ParameterValueChanged(int32_t /*inParamId*/)
{
    UpdateStepCount();
    if (mCurveId != -1)
        UpdateCurvePaths();
    UpdateRemanence();
    // A free-drawn stroke waits for its release to be recorded, and a curve written by Undo or
    // Redo is already in the history. mRestoring is cleared below, so it covers one change only.
    if (!mDrawing && !mRestoring)
        PushUndoSnapshot();
    mRestoring = false;
    repaint();
}

void CurveEditor::PushUndoSnapshot()
{
    if (!IsCurveParamDataValid())
        return;
    std::vector<float> copy = ReadCurveData();
    // The preview tools leave the stored curve alone while dragging, so their repeated calls end
    // here instead of filling the history.
    if (!mUndo.empty() && mUndo.back() == copy)
        return;
    mUndo.push_back(copy);
    // A new curve drops the states gathered by earlier undos.
    mRedo.clear();
    mRedo.push_back(std::move(copy));
}

// Passes the floats as raw bytes, so 128 points make a block of 512 bytes that points into
// inValues.
void CurveEditor::WriteCurve(const std::vector<float>& inValues, bool inNotify)
{
    SetParamData(mCurveId,
                 DeclarativeUI::DataBlock{reinterpret_cast<const uint8_t*>(inValues.data()),
                                          uint32_t(inValues.size() * sizeof(float))},
                 inNotify);
}

void CurveEditor::Undo()
{
    // The newest snapshot is the current curve, so going back needs a second one. With A and B
    // recorded, Undo moves B to the redo list and writes A; another Undo then does nothing.
    if (mUndo.size() < 2 || mCurveId == -1)
        return;
    // Must be set before the notifying write, or the restored curve could be recorded as a new
    // edit.
    mRestoring = true;
    std::vector<float> removed = std::move(mUndo.back());
    mUndo.pop_back();
    const std::vector<float> restored = mUndo.back();
    mRedo.push_back(std::move(removed));
    WriteCurve(restored, true);
}

void CurveEditor::Redo()
{
    if (mRedo.empty() || mCurveId == -1)
        return;
    mRestoring = true;
    std::vector<float> snapshot = std::move(mRedo.back());
    mRedo.pop_back();
    // The history gets the snapshot before the write, so its newest entry matches the curve again.
    mUndo.push_back(snapshot);
    WriteCurve(snapshot, true);
}

void CurveEditor::mouseDown(const juce::MouseEvent& inEvent)
{
    if (!isEnabled() && !GetReactToMouseWhenDisabled())
        return;
    // Starting mLastPoint here makes the first free-drawn segment begin at the press.
    mLastPoint = mPressPoint = Normalise(inEvent.getPosition());
    if (mTool == 7)
        mTool = 2;
    if (mCurveId != -1 && IsCurveParamDataValid())
    {
        GetParameterController(mCurveId)->BeginGesture();
        // Remembers that a gesture was begun, so the release ends only one that was really opened.
        mGestureOpen = true;
    }
}

// Rises from 0 at inStart to inLevel at inEnd along 1 - exp(-c t), scaled to reach the level
// exactly. With curvature 1 and level 0.8, the halfway point is already about 0.5. The curvature
// must not be 0, which would make the divisor 0.
void CurveEditor::Ramp(int inStart, int inEnd, float inLevel)
{
    const float c = mCurvature;
    for (int k = inStart; k <= inEnd && k < int(mWorking.size()); ++k)
    {
        const float t = float(k - inStart) / float(inEnd - inStart);
        mWorking[size_t(k)] = inLevel * (1.0f - std::exp(-c * t)) / (1.0f - std::exp(-c));
    }
}

void CurveEditor::ApplyTool(juce::Point<float> inPointer)
{
    const float cx = inPointer.x, cy = inPointer.y;
    // The range is stored left to right whichever way the drag goes, and the levels are swapped
    // with it so each stays with its end.
    const bool forwards = mPressPoint.x <= cx;
    mEditRange = forwards ? juce::Point<float>(mPressPoint.x, cx) : juce::Point<float>(cx, mPressPoint.x);
    mRangeLevels = forwards ? juce::Point<float>(mPressPoint.y, cy) : juce::Point<float>(cy, mPressPoint.y);
    const int s = IndexOf(mEditRange.x), e = IndexOf(mEditRange.y);
    std::vector<float> data = ReadCurveData();
    mWorking.resize(data.size(), 0.0f);
    const int n = int(data.size());
    switch (mTool)
    {
    case 0:
    case 6:
    {
        // These tools write directly; an empty range means no preview is drawn and the release
        // merges nothing.
        mEditRange = {0.0f, 0.0f};
        // Fills the points between two mouse events, so a fast stroke leaves no gaps. With
        // mHalfSpan 64, a segment from (-0.5, 0) to (0, 1) spans points 32 to 64 and gives point
        // 48 the value 0.5. A purely vertical move is skipped, as its width would be a zero
        // divisor.
        if (mLastPoint.x != cx)
        {
            const bool lastIsLeft = mLastPoint.x < cx;
            const juce::Point<float> left = lastIsLeft ? mLastPoint : inPointer;
            const juce::Point<float> right = lastIsLeft ? inPointer : mLastPoint;
            const int kl = IndexOf(left.x), kr = IndexOf(right.x);
            for (int k = std::max(0, kl); k <= kr && k < n; ++k)
                data[size_t(k)] = mTool == 6 ? 0.0f
                                             : left.y + float(k - kl) * (right.y - left.y) /
                                                            (mHalfSpan * (right.x - left.x));
        }
        mLastPoint = inPointer;
        if (mTool == 0)
            mDrawing = true;
        WriteCurve(data, false);
        break;
    }
    case 1:
        mPreviewActive = true;
        // Equal ends would divide by zero.
        if (mEditRange.x != mEditRange.y && e >= s)
            for (int k = s; k <= e && k < n; ++k)
                mWorking[size_t(k)] = mRangeLevels.x + float(k - s) * (mRangeLevels.y - mRangeLevels.x) /
                                                           (mHalfSpan * (mEditRange.y - mEditRange.x));
        break;
    case 2:
        mPreviewActive = true;
        if (e >= s)
            Ramp(s, e, cy);
        break;
    case 3:
        mPreviewActive = true;
        // One full sine period over the range with the pointer's level as amplitude: for s = 10
        // and e = 50, point 20 gets cy and point 30 about 0.
        if (e >= s)
            for (int i = 0; i <= e - s && s + i < n; ++i)
                mWorking[size_t(s + i)] = cy * std::sin(2.0f * juce::MathConstants<float>::pi * float(i) / float(e - s));
        break;
    case 4:
        mPreviewActive = true;
        if (e >= s)
            for (int k = s; k <= e && k < n; ++k)
            {
                // The state is a signed 32-bit number, so at full level the noise stays within
                // about 0.215 either way. It is added to the stored curve, not to the previous
                // preview, so it does not build up during a drag.
                mWorking[size_t(k)] = data[size_t(k)] + float(mNoiseState) * cy * 1e-10f;
                // The step is computed unsigned because it relies on wrap-around, which signed
                // overflow does not guarantee. The state carries over, so each drag event draws
                // different noise.
                mNoiseState = int32_t(uint32_t(mNoiseState) * 196314165u + 907633515u);
            }
        break;
    case 5:
        mPreviewActive = true;
        // The first half gets the negated level: for s = 10 and e = 20, points 10 to 14 get -cy
        // and 15 to 20 get cy.
        if (e >= s)
            for (int k = s; k <= e && k < n; ++k)
                mWorking[size_t(k)] = float(k) < float(s) + 0.5f * float(e - s) ? -cy : cy;
        break;
    case 7:
    {
        mEditRange = mSavedRange;
        // Pointer height sets the curvature: top 25, middle 12.5, bottom 0. The last is replaced
        // by 0.001 to keep the divisor in Ramp away from 0.
        const float c = 12.5f * cy + 12.5f;
        mCurvature = c > 0.0f ? c : 0.001f;
        Ramp(IndexOf(mSavedRange.x), IndexOf(mSavedRange.y), mReleasePoint.y);
        break;
    }
    default:
        break;
    }
}

void CurveEditor::mouseDrag(const juce::MouseEvent& inEvent)
{
    if (!isEnabled() && !GetReactToMouseWhenDisabled())
        return;
    if (!IsCurveParamDataValid())
        return;
    ApplyTool(Normalise(inEvent.getPosition()));
    // ApplyTool does not notify, so the paths, history and repaint are brought up to date by this
    // direct call.
    ParameterValueChanged(mCurveId);
}

void CurveEditor::mouseUp(const juce::MouseEvent& inEvent)
{
    if (!isEnabled() && !GetReactToMouseWhenDisabled())
        return;
    if (IsCurveParamDataValid())
    {
        mSavedRange = mEditRange;
        mReleasePoint = Normalise(inEvent.getPosition());
        const int s = IndexOf(mEditRange.x), e = IndexOf(mEditRange.y);
        std::vector<float> data = ReadCurveData();
        mWorking.resize(data.size(), 0.0f);
        if (s < e)
            for (int k = s + 1; k <= e && k < int(data.size()); ++k)
                data[size_t(k)] = mWorking[size_t(k)];
        if (mTool == 2)
            mTool = 7;
        // The range and preview flag are reset before the paths are rebuilt, so the whole curve is
        // drawn from the stored data.
        mEditRange = {0.0f, 0.0f};
        mPressPoint = {0.0f, 0.0f};
        mPreviewActive = false;
        WriteCurve(data, false);
        // The snapshot reads the curve back from the parameter, so it has to follow the write.
        PushUndoSnapshot();
        mDrawing = false;
        UpdateCurvePaths();
        repaint();
    }
    // The gesture ends after the write, so the committed shape belongs to it.
    if (mGestureOpen)
    {
        mGestureOpen = false;
        GetParameterController(mCurveId)->EndGesture();
    }
}

void CurveEditor::PaintContent(juce::Graphics& g)
{
    // Line widths follow the height: at 150 with a reference of 100, a width of 3 becomes 4.5.
    // Without a reference height the scale is 1.
    const float scale = mReferenceHeight > 0 ? float(getHeight()) / float(mReferenceHeight) : 1.0f;
    if (!isEnabled())
    {
        // The cast selects JUCE's 0..255 alpha overload; 0x0D is about 5 percent opacity. A
        // disabled editor draws just the curve and its fill.
        const juce::Colour faint = mColour.withAlpha(juce::uint8(0x0D));
        g.setColour(faint);
        g.strokePath(mCurvePath, juce::PathStrokeType(6.0f * scale));
        if (!mFillPath.isEmpty())
            g.fillPath(mFillPath);
        return;
    }
    auto* lookAndFeel = ALookAndFeel::GetInstance();
    const float glow = mGlowSize * 50.0f * scale;
    lookAndFeel->StrokePathWithGlow(g, mCurvePath, mColour, 3.0f * scale, glow);
    if (!mFillPath.isEmpty())
    {
        g.setColour(mColour.withAlpha(std::clamp(0.3f * mAlphaValue, 0.0f, 1.0f)));
        g.fillPath(mFillPath);
    }
    lookAndFeel->StrokePathWithGlow(g, mPreviewPath, mPreviewColour, 3.0f * scale, glow);
    if (!mMarkerPath.isEmpty())
    {
        g.setColour(mTrailColour);
        g.fillPath(mMarkerPath);
        lookAndFeel->StrokePathWithGlow(g, mMarkerPath, mTrailColour, 3.0f * scale, glow);
    }
    int alpha = 255;
    for (const auto& trail : mTrailPaths)
    {
        g.setColour(mTrailColour.withAlpha(juce::uint8(alpha)));
        g.strokePath(trail, juce::PathStrokeType(6.0f * scale));
        // Each further trail keeps four fifths of the opacity before it: 255, 204, 163, 130.
        alpha = std::min(255, int(std::lround(float(alpha) * 0.8f)));
    }
}

} // namespace Corvane::JuceCorvaneLib
