/*
 * Layers random level regeneration, column stamping and range erasing over whichever envelope
 * editor the template is given. Parameter changes enter through ParameterValueChanged, which
 * matches them to a role by list position and takes a snapshot, blends towards its targets or
 * switches the tool; the rest go on to the editor. Mouse events fill the erase range, feed
 * DrawWithTool or fall through to the editor. Erasing and stamping both look points up in
 * mPointCentres, a list parallel to the editor's points that the envelope listener callbacks
 * maintain and UpdateAfterChildrenLoading rebuilds.
 */
#include "jucecorvanelib/src/widgets/MsegRegenDrawingFeature.h"

#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/ALookAndFeel.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// A 30 x 30 cursor of one glyph of the icon font, its hot spot at the bottom left.
juce::MouseCursor GlyphCursor(juce::juce_wchar inGlyph, juce::Colour inColour)
{
    juce::Image image(juce::Image::ARGB, 30, 30, true);
    {
        // The inner scope ends the drawing context before the image goes to the cursor, so the
        // glyph is complete by then.
        juce::Graphics g(image);
        g.setColour(inColour);
        g.setFont(ALookAndFeel::GetInstance()->GetIconFont().withHeight(30.0f));
        g.drawSingleLineText(juce::String::charToString(inGlyph), -5, 30);
    }
    return juce::MouseCursor(image, 0, 29);
}

// In the default rounding mode ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(float inValue)
{
    return int(std::nearbyint(inValue));
}
} // namespace

template <class Editor>
MsegRegenDrawingFeature<Editor>* MsegRegenDrawingFeature<Editor>::Create(const rapidxml::xml_node<char>* inNode,
                                                                         const std::string& inName, SShared& ioShared)
{
    const SParameterAttribute parameters = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    auto editor = std::make_unique<MsegRegenDrawingFeature>(inName, ioShared.mParamControllerGenerator,
                                                            parameters.mParamIds);
    // The unique_ptr frees the editor if a step here throws; after release() the caller owns it.
    editor->InitFromXML(parameters.mParamNames, inNode, ioShared);
    DeclarativeUI::IViewControlled::ResetParamIds(inNode, inName, ioShared, parameters, *editor, false);
    return editor.release();
}

template <class Editor>
MsegRegenDrawingFeature<Editor>::~MsegRegenDrawingFeature()
{
    // The editor's listener list holds a raw pointer to this object, so it is taken out before the
    // base destructor runs.
    auto& listeners = this->mEnvelopeListeners;
    listeners.erase(std::remove(listeners.begin(), listeners.end(), this), listeners.end());
}

template <class Editor>
void MsegRegenDrawingFeature<Editor>::InitFromXML(const std::vector<std::string>& inParamNames,
                                                  const rapidxml::xml_node<char>* inNode, SShared& ioShared)
{
    Editor::InitFromXML(inParamNames, inNode, ioShared);
    for (size_t i = 0; i < inParamNames.size(); ++i)
    {
        // Roles are kept as positions in the param list, not as ids; a role whose name is missing
        // stays at -1, and of several matching names the last one wins.
        const std::string& name = inParamNames[i];
        if (name == "Regen On")
            mRegenOnIndex = int(i);
        else if (name.find("Regen Amount") != std::string::npos)
            mRegenAmountIndex = int(i);
        else if (name == "Drawing Tool")
            mDrawingToolIndex = int(i);
    }
    const auto* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    if (const auto colour = AColour::GetOptionalColourAttribute("cursor-color", inNode, style, ioShared))
        mCursorColour = *colour;
    this->AddEnvelopeListener(this);
}

template <class Editor>
bool MsegRegenDrawingFeature<Editor>::IsRole(int inListIndex, int32_t inParamId) const
{
    // The check on the index keeps an unbound role (-1) from matching a parameter or being looked
    // up.
    return inListIndex >= 0 && int32_t(this->GetParamIdFromIdx(inListIndex)) == inParamId;
}

// The two regen roles are handled here only while the editor is visible, and the amount only while
// regen is on; otherwise the change falls through to the editor's own handler.
template <class Editor>
void MsegRegenDrawingFeature<Editor>::ParameterValueChanged(int32_t inParamId)
{
    if (IsRole(mRegenOnIndex, inParamId) && this->isVisible())
    {
        // Only the step from off to on takes a snapshot, so a repeated "on" keeps the current
        // targets. A value of exactly 0.5 counts as off.
        const bool on = this->GetParameterController(inParamId)->GetValue() > 0.5f;
        if (on && !mRegenActive)
            TakeSnapshot();
        mRegenActive = on;
        return;
    }
    if (IsRole(mRegenAmountIndex, inParamId) && mRegenActive && this->isVisible())
    {
        ApplyAmount(this->GetParameterController(inParamId)->GetValue());
        return;
    }
    if (IsRole(mDrawingToolIndex, inParamId))
    {
        const auto* controller = this->GetParameterController(inParamId);
        const int32_t count = controller->GetDiscreteValueCount();
        // A discrete parameter is read as a 0..1 value spread over its steps. With 4 values, 0.5
        // gives tool 2, while 1.0 gives 4 and is clamped to 3.
        mTool = count > 0 ? std::clamp(int(controller->GetValue() * float(count)), 0, count - 1)
                          : int(controller->GetValue());
        ShowToolCursor();
        return;
    }
    Editor::ParameterValueChanged(inParamId);
}

// Each target is the current level plus an offset between -1 and +1, the generator's 32-bit number
// divided by 2^31, less 1. A level of 0.8 with a quotient of 1.5 gets the target 1.3; targets may
// leave 0..1, since ApplyAmount clamps the blend.
template <class Editor>
void MsegRegenDrawingFeature<Editor>::TakeSnapshot()
{
    const size_t n = size_t(this->mActivePointCount);
    mRegenFrom.resize(n);
    mRegenTo.resize(n);
    for (size_t i = 0; i < n; ++i)
    {
        mRegenFrom[i] = this->mPointY[i];
        if (i + 1 == n && this->mLinkFirstAndLast)
            mRegenTo[i] = mRegenFrom[0];
        else
            mRegenTo[i] = mRegenFrom[i] - 1.0f + float(mRandom()) / 2147483648.0f;
    }
}

// Blends from the snapshot, not from the current levels, so amounts don't accumulate and 0 brings
// the old levels back. From 0.8 towards 1.3, an amount of 0.5 gives 1.05, clamped to 1.
template <class Editor>
void MsegRegenDrawingFeature<Editor>::ApplyAmount(float inAmount)
{
    if (inAmount != mRegenAmount)
    {
        // The point count may have changed since the snapshot; points beyond the shorter of the
        // two are left alone.
        const int n = std::min(this->mActivePointCount, int(mRegenFrom.size()));
        for (int i = 0; i < n; ++i)
        {
            const size_t k = size_t(i);
            float level = std::clamp(mRegenFrom[k] + (mRegenTo[k] - mRegenFrom[k]) * inAmount, 0.0f, 1.0f);
            // Point 0 was updated earlier in this loop, so the linked last point copies its new
            // level.
            if (i == n - 1 && this->mLinkFirstAndLast)
                level = this->mPointY[0];
            this->mPointY[k] = level;
            this->WritePointParams(i);
        }
        for (int i = 0; i < n; ++i)
            this->PlacePoint(i);
        // n points have n - 1 segments, hence the shorter loop; it runs once all points are in
        // place.
        for (int j = 0; j + 1 < n; ++j)
            this->PlaceBendHandle(j);
    }
    mRegenAmount = inAmount;
}

template <class Editor>
juce::Point<int> MsegRegenDrawingFeature<Editor>::CentreOrNone(int inIndex) const
{
    return inIndex >= 0 && size_t(inIndex) < this->GetPointComponentCount() ? this->CentreOf(inIndex)
                                                                           : juce::Point<int>(-1, -1);
}

template <class Editor>
void MsegRegenDrawingFeature<Editor>::OnPointAdded(int inIndex)
{
    const juce::Point<int> centre = CentreOrNone(inIndex);
    // A negative index becomes a huge size_t and so appends as well.
    if (size_t(inIndex) >= mPointCentres.size())
        mPointCentres.push_back(centre);
    else
        mPointCentres.insert(mPointCentres.begin() + inIndex, centre);
}

// Asking already drops the stored centre, so this must be called once per actual removal, or the
// list falls out of step with the points.
template <class Editor>
bool MsegRegenDrawingFeature<Editor>::CanRemovePoint(int inIndex)
{
    if (inIndex >= 0 && size_t(inIndex) < mPointCentres.size())
        mPointCentres.erase(mPointCentres.begin() + inIndex);
    return true;
}

template <class Editor>
void MsegRegenDrawingFeature<Editor>::OnPointMoved(DraggablePoint& /*ioPoint*/, int inIndex)
{
    if (inIndex >= 0 && size_t(inIndex) < mPointCentres.size())
        mPointCentres[size_t(inIndex)] = CentreOrNone(inIndex);
}

template <class Editor>
void MsegRegenDrawingFeature<Editor>::UpdateAfterChildrenLoading()
{
    Editor::UpdateAfterChildrenLoading();
    // Starts from an empty list, so centres that OnPointAdded stored earlier are not doubled.
    mPointCentres.clear();
    for (size_t i = 0; i < this->GetPointComponentCount(); ++i)
        mPointCentres.push_back(this->CentreOf(int(i)));
    mToolCursor = GlyphCursor(0xE9FE, mCursorColour);
    mEraseCursor = GlyphCursor(0xE9F1, mCursorColour);
}

template <class Editor>
void MsegRegenDrawingFeature<Editor>::ShowToolCursor()
{
    this->setMouseCursor(mTool != kNoTool ? mToolCursor : juce::MouseCursor(juce::MouseCursor::CrosshairCursor));
}

template <class Editor>
void MsegRegenDrawingFeature<Editor>::mouseDown(const juce::MouseEvent& inEvent)
{
    // Zero width means that nothing is marked yet: a right click without a drag therefore erases
    // nothing on release.
    mEraseRange = {RoundHalfEven(inEvent.position.x), 0, 0, this->getHeight()};
    if (inEvent.mods.isRightButtonDown())
    {
        this->setMouseCursor(mEraseCursor);
        return;
    }
    Editor::mouseDown(inEvent);
    if (mTool != kNoTool)
        DrawWithTool(inEvent.getPosition());
}

template <class Editor>
void MsegRegenDrawingFeature<Editor>::mouseDrag(const juce::MouseEvent& inEvent)
{
    if (inEvent.mods.isRightButtonDown())
    {
        const int press = RoundHalfEven(inEvent.mouseDownPosition.x);
        // The range works in both directions: a press at 100 dragged to 60 gives x 60 and width
        // 40.
        mEraseRange = {std::min(press, inEvent.getPosition().x), 0,
                       std::abs(RoundHalfEven(inEvent.position.x - inEvent.mouseDownPosition.x)), this->getHeight()};
        this->repaint();
    }
    else if (mTool != kNoTool)
        DrawWithTool(inEvent.getPosition());
    else
        Editor::mouseDrag(inEvent);
}

template <class Editor>
void MsegRegenDrawingFeature<Editor>::mouseUp(const juce::MouseEvent& inEvent)
{
    if (mEraseRange.getWidth() > 0)
    {
        // Indices are gathered first because removing points changes mPointCentres. Going from the
        // highest down keeps the remaining ones valid: for {0, 2, 3}, point 3 goes, then 2, and 0
        // stays.
        std::vector<int> inside;
        for (size_t i = 0; i < mPointCentres.size(); ++i)
            if (mPointCentres[i].x >= mEraseRange.getX() && mPointCentres[i].x <= mEraseRange.getRight())
                inside.push_back(int(i));
        for (auto it = inside.rbegin(); it != inside.rend(); ++it)
            if (*it != 0)
                this->RemovePoint(*it, true);
        mEraseRange = {};
        this->repaint();
    }
    else
        Editor::mouseUp(inEvent);
    // Forgetting the column makes the next press prepare it afresh, even if it is the same one.
    mCurrentCell = -1;
    ShowToolCursor();
}

template <class Editor>
void MsegRegenDrawingFeature<Editor>::PaintOverlay(juce::Graphics& g)
{
    Editor::PaintOverlay(g);
    if (mEraseRange.getWidth() > 0)
    {
        g.setColour(mCursorColour.withAlpha(uint8_t(0x26)));
        g.fillRect(mEraseRange);
    }
}

// Works in two stages: on entering a column it brings the points there to four and pins the outer
// two to the existing curve; then, on every call, it moves the inner two to the tool's shape.
template <class Editor>
void MsegRegenDrawingFeature<Editor>::DrawWithTool(juce::Point<int> inPosition)
{
    const int w = this->getWidth(), h = this->getHeight();
    const int columns = std::max(this->mGridSize, 1);
    if (w <= 0)
        return;
    // With a width of 400 and 8 columns, x = 130 gives 2.6, so cell 2, spanning 100 to 150. The
    // clamp keeps a drag beyond the edges in the outer columns.
    const int cell = std::clamp(int(std::floor(double(inPosition.x) * columns / w)), 0, columns - 1);
    const int left = int(double(cell) * w / columns), right = int(double(cell + 1) * w / columns);
    if (cell != mCurrentCell)
    {
        mCurrentCell = cell;
        mCellPoints.clear();
        // Points within this margin outside the column count as belonging to it, so those sitting
        // on its edges are picked up despite rounding.
        const double margin = 4.0 * this->GetScale();
        double levelLeft = 0.0, levelRight = 0.0;
        int before = 0;
        for (size_t i = 0; i < mPointCentres.size(); ++i)
        {
            const int x = mPointCentres[i].x;
            if (x >= left - margin && x <= right + margin)
                mCellPoints.push_back(int(i));
            if (i + 1 < mPointCentres.size())
            {
                const int next = mPointCentres[i + 1].x;
                // The curve's heights at both edges are sampled before points are removed or
                // added, as those edits change the segments. The last point left of the column is
                // remembered for numbering new ones.
                if (x < left - margin && left - margin <= next)
                {
                    levelLeft = this->SegmentYAt(int(i), left);
                    before = int(i);
                }
                if (x <= right + margin && right + margin < next)
                    levelRight = this->SegmentYAt(int(i), right);
            }
        }
        // Four points per column: the first and the last stay, interior ones go or come.
        while (mCellPoints.size() >= 5)
        {
            // Takes out the last but one: from {3, 4, 5, 6, 7} point 6 goes, the old 7 becomes 6,
            // and dropping the final entry leaves {3, 4, 5, 6}.
            this->RemovePoint(mCellPoints.back() - 1, true);
            mCellPoints.pop_back();
        }
        if (mCellPoints.size() <= 3)
        {
            // Near the maximum point count fewer than four may result, which the size checks below
            // allow for.
            const int missing = std::min(4 - int(mCellPoints.size()), this->mMaxPointCount - this->mActivePointCount);
            for (int k = 0; k < missing; ++k)
            {
                this->AddPoint(left, 0, true, 0.5f, 0.5f);
                // New points are numbered after the last known one: an empty column with point 2
                // before it gets 3, 4, 5 and 6.
                mCellPoints.push_back((mCellPoints.empty() ? before : mCellPoints.back()) + 1);
            }
        }
        if (mCellPoints.empty())
            return;
        // No segment enters the first column from the left, so its outer point starts at the
        // bottom edge; likewise none leaves the last column, whose outer point isn't moved here.
        this->MovePoint(left, cell == 0 ? h : int(levelLeft), mCellPoints.front(), true, false);
        if (cell != columns - 1)
            this->MovePoint(right, int(levelRight), mCellPoints.back(), true, false);
    }
    // y grows downwards, so h is the bottom. A ramp up runs from there at the left edge to the
    // pointer's height at the right edge, a ramp down the other way; a step uses the pointer's
    // height at both.
    int y1 = h, y2 = h;
    if (mTool == kStep)
        y1 = y2 = inPosition.y;
    else if (mTool == kRampUp)
        y2 = inPosition.y;
    else if (mTool == kRampDown)
        y1 = inPosition.y;
    if (mCellPoints.size() >= 3)
    {
        this->MovePoint(left, y1, mCellPoints[1], true, false);
        this->MovePoint(right, y2, mCellPoints[2], true, false);
    }
}

// The member bodies live in this source file, so another editor type needs its own instantiation
// here and an extern declaration in the header to link.
template class MsegRegenDrawingFeature<BasicMultiPointEnvelopEditor>;
template class MsegRegenDrawingFeature<LoopableMultipointEnvelopEditor>;

} // namespace Corvane::JuceCorvaneLib
