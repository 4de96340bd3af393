/*
 * Edits an envelope whose points are stored as a rate and a level per stage, on top of a general
 * multi-point editor. Point 0 is a hidden, fixed start, and the last active point is held on level
 * 0. Without a time scale a point's x follows the base class and is limited to one stage width;
 * with one, x is the summed duration of the stages, which depends on the rate and on the levels at
 * both ends. The stage count and the sustain point live in parameters of their own, so each added
 * or removed point updates the end stage, the sustain mark and the look of the end point.
 */
#include "lumo/src/controller/gui/LumoMultiSegmentEnvelope.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <algorithm>
#include <cmath>

namespace Corvane::Lumo
{

using JuceCorvaneLib::DeclarativeUI::IParameterController;

namespace
{
// A rate's or a level's setting (0..99) of its normalised value, as the engine steps it, and back.
int SettingOf(float inValue)
{
    // Multiplies by 100 but ValueOf divides by 99, and still each setting survives the round trip:
    // 50 gives 0.505, then 50.5, floored to 50. Only 99 reaches 100, which the clamp brings back
    // to 99.
    return std::clamp(int(std::floor(double(inValue) * StageEnvelopeTimes::kSettings)), 0,
                      StageEnvelopeTimes::kSettings - 1);
}
float ValueOf(int inSetting)
{
    return float(inSetting) / float(StageEnvelopeTimes::kSettings - 1);
}
} // namespace

LumoMultiSegmentEnvelope* LumoMultiSegmentEnvelope::Create(const ProductElementContext& inContext)
{
    const JuceCorvaneLib::SParameterAttribute parameters = JuceCorvaneLib::ParametersAttributes::ReadParamAttributes(
        &inContext.mNode, inContext.mTitle, inContext.mShared, "param", 5);
    auto editor = std::make_unique<LumoMultiSegmentEnvelope>(
        inContext.mTitle, inContext.mShared.mParamControllerGenerator, parameters.mParamIds);
    // An unknown time scale throws in here, and the unique_ptr then frees the editor. Ownership
    // passes to the caller only at the release.
    editor->InitFromXML(parameters.mParamNames, &inContext.mNode, inContext.mShared);
    JuceCorvaneLib::DeclarativeUI::IViewControlled::ResetParamIds(&inContext.mNode, inContext.mTitle,
                                                                  inContext.mShared, parameters, *editor, false);
    return editor.release();
}

LumoMultiSegmentEnvelope::LumoMultiSegmentEnvelope(
    const std::string& inName, JuceCorvaneLib::DeclarativeUI::IParameterControllerGenerator* inGenerator,
    const std::vector<uint32_t>& inParamIds)
    : BasicMultiPointEnvelopEditor(inName, inGenerator, inParamIds)
{
    // Stage rates, each relative to the previous point; the element may say otherwise.
    mXRelative = true;
    mUsingRates = true;
    mInvertedRates = true;
    mZeroLastY = true;
    mHasTension = false;
}

void LumoMultiSegmentEnvelope::InitFromXML(const std::vector<std::string>& inParamNames,
                                           const rapidxml::xml_node<char>* inNode, JuceCorvaneLib::SShared& ioShared)
{
    BasicMultiPointEnvelopEditor::InitFromXML(inParamNames, inNode, ioShared);
    // Without the attribute mTimeScale stays empty, and the overrides below fall back to the base
    // class or to equal stage widths.
    const std::string scale = ::XMLUtils::GetResolvedStringAttribute(ioShared, "time-scale", inNode, nullptr, "");
    if (scale == "level")
        mTimeScale = StageEnvelopeTimes::Kind::kLevel;
    else if (scale == "pitch")
        mTimeScale = StageEnvelopeTimes::Kind::kPitch;
    else if (!scale.empty())
        throw CException("[LumoMultiSegmentEnvelope] Unknown time-scale " + scale, "InitFromXML", __LINE__);
    // On a time axis a stage's length hangs on the levels on both its sides: the points after a
    // moved one always move with it, and the end point lies where the envelope ends.
    if (mTimeScale)
    {
        mForceRelativeMove = true;
        mConstrainedLastPoint = false;
    }
    // A later match replaces an earlier one.
    for (size_t i = 0; i < inParamNames.size(); ++i)
    {
        // What is kept is the position in the parameter list, not the parameter id. A negative
        // position means that the envelope has no such parameter, and the methods using it then
        // return early or defer to the base class.
        if (inParamNames[i].find("Sustain Point") != std::string::npos)
            mSustainParam = int(i);
        else if (inParamNames[i].find("End Stage") != std::string::npos)
            mEndStageParam = int(i);
    }
}

// Point 0 has no parameters; point i from 1 has its rate at 2(i - 1) and its level after it; the
// last point of the maximum count has no level.
void LumoMultiSegmentEnvelope::BuildParamIndexLists()
{
    BasicMultiPointEnvelopEditor::BuildParamIndexLists();
    const int m = mMaxPointCount;
    // Two entries per point, x then y, with -1 for no parameter. With a maximum of 5 points, point
    // 1 gets 0 and 1, point 3 gets 4 and 5, and point 4 gets 6 and -1.
    mPointParamIndices.assign(size_t(2 * m), -1);
    for (int i = 1; i < m; ++i)
    {
        mPointParamIndices[size_t(2 * i)] = 2 * (i - 1);
        if (i + 1 < m)
            mPointParamIndices[size_t(2 * i + 1)] = 2 * (i - 1) + 1;
    }
}

int LumoMultiSegmentEnvelope::GetActivePointCount()
{
    if (mEndStageParam < 0)
        return BasicMultiPointEnvelopEditor::GetActivePointCount();
    // End stage 0 still means three points: the start, one inner point and the end. The cap keeps
    // a larger value within the arrays built for the maximum count.
    return std::min(DiscreteValue(*GetParameterControllerAtIndex(size_t(mEndStageParam))) + 3, mMaxPointCount);
}

float LumoMultiSegmentEnvelope::ReadPointX(int inIndex)
{
    return inIndex <= 0 ? 0.0f : BasicMultiPointEnvelopEditor::ReadPointX(inIndex);
}

float LumoMultiSegmentEnvelope::ReadPointY(int inIndex)
{
    // Tests the active count before the parameter, so a point that is last for now reads 0 even if
    // its level parameter holds something else.
    if (inIndex <= 0 || inIndex >= GetActivePointCount() - 1 || mPointParamIndices[size_t(2 * inIndex + 1)] < 0)
        return 0.0f;
    return BasicMultiPointEnvelopEditor::ReadPointY(inIndex);
}

void LumoMultiSegmentEnvelope::WritePointParams(int inIndex)
{
    if (inIndex <= 0 || inIndex >= mMaxPointCount)
        return;
    const size_t i = size_t(inIndex);
    // The rate index needs no test, because each point from 1 up to the maximum has one; the level
    // index is -1 for the last possible point.
    SetAt(mPointParamIndices[2 * i], mPointX[i]);
    if (mPointParamIndices[2 * i + 1] >= 0)
        SetAt(mPointParamIndices[2 * i + 1], mPointY[i]);
}

int LumoMultiSegmentEnvelope::YValueToPixel(int inIndex)
{
    // The end point lies on level 0 whatever its value says.
    if (inIndex == mActivePointCount - 1)
        return getHeight() - PointSize() + PointSize() / 2;
    return BasicMultiPointEnvelopEditor::YValueToPixel(inIndex);
}

double LumoMultiSegmentEnvelope::SpanSeconds() const
{
    return mTimeScale ? StageEnvelopeTimes::LongestEnvelopeMs(*mTimeScale) * 0.001 : 0.0;
}

double LumoMultiSegmentEnvelope::PixelsPerMs() const
{
    // The longest possible envelope fills the width exactly, so the scale stays the same while
    // points move. It is 0 before the component has a width, which XPixelToValue has to check
    // before dividing.
    return mTimeScale ? double(getWidth()) / StageEnvelopeTimes::LongestEnvelopeMs(*mTimeScale) : 0.0;
}

double LumoMultiSegmentEnvelope::StageMs(int inIndex)
{
    // Point 0 ends no stage, so it has no duration, and neither has an index past the active
    // points.
    if (!mTimeScale || inIndex < 1 || inIndex >= mActivePointCount)
        return 0.0;
    const size_t i = size_t(inIndex);
    // The end point ends on level 0 whatever its value says.
    const float to = inIndex == mActivePointCount - 1 ? 0.0f : mPointY[i];
    return StageEnvelopeTimes::StageMs(*mTimeScale, SettingOf(mPointX[i]), SettingOf(mPointY[i - 1]), SettingOf(to));
}

double LumoMultiSegmentEnvelope::PointSeconds(int inIndex)
{
    double ms = 0.0;
    for (int i = 1; i <= inIndex && i < mActivePointCount; ++i)
        ms += StageMs(i);
    return ms * 0.001;
}

int LumoMultiSegmentEnvelope::XValueToPixel(int inIndex)
{
    if (!mTimeScale)
        return BasicMultiPointEnvelopEditor::XValueToPixel(inIndex);
    if (inIndex < 1 || inIndex >= mActivePointCount)
        return 0;
    // Builds on where the previous point is placed now, so points must be placed in rising order,
    // and moving one means placing all after it again. With the previous centre at 40 and a stage
    // of 200 ms at 0.1 pixels per ms the result is 60.
    return CentreOf(inIndex - 1).x + int(std::lround(StageMs(inIndex) * PixelsPerMs()));
}

float LumoMultiSegmentEnvelope::XPixelToValue(int inPixelX, int inPreviousIndex)
{
    const int index = inPreviousIndex + 1;
    if (!mTimeScale || index < 1 || index >= mActivePointCount || PixelsPerMs() <= 0.0)
        return BasicMultiPointEnvelopEditor::XPixelToValue(inPixelX, inPreviousIndex);
    const size_t i = size_t(index);
    // Inverse of XValueToPixel: the distance from the previous point becomes a duration, and the
    // duration a rate for the two levels. Those levels must therefore be up to date before the
    // call.
    const double ms = double(inPixelX - CentreOf(inPreviousIndex).x) / PixelsPerMs();
    const float to = index == mActivePointCount - 1 ? 0.0f : mPointY[i];
    return ValueOf(StageEnvelopeTimes::RateForMs(*mTimeScale, ms, SettingOf(mPointY[i - 1]), SettingOf(to),
                                                 SettingOf(mPointX[i])));
}

int LumoMultiSegmentEnvelope::StageWidth() const
{
    // The width shared equally among the stages of the largest envelope: 300 pixels and 5 points
    // give 75. The lower bound of 1 avoids a division by zero.
    return getWidth() / std::max(mMaxPointCount - 1, 1);
}

void LumoMultiSegmentEnvelope::HideStartPoint()
{
    // Called again after each base step that creates, restyles or places points, so that the start
    // point stays hidden whatever that step does to it.
    if (!mPointComponents.empty())
        mPointComponents.front()->setVisible(false);
}

void LumoMultiSegmentEnvelope::UpdateAfterChildrenLoading()
{
    BasicMultiPointEnvelopEditor::UpdateAfterChildrenLoading();
    HideStartPoint();
    UpdateEndPointLook();
    UpdateSustainMarker();
    // Point 1 is the first one that can be edited, so it is the initial selection.
    SelectPoint(1, true);
}

void LumoMultiSegmentEnvelope::CreateChildren(bool inWriteLastPoint)
{
    BasicMultiPointEnvelopEditor::CreateChildren(inWriteLastPoint);
    HideStartPoint();
    UpdateEndPointLook();
    UpdateSustainMarker();
}

void LumoMultiSegmentEnvelope::SetStatus(int inStatus)
{
    BasicMultiPointEnvelopEditor::SetStatus(inStatus);
    HideStartPoint();
}

void LumoMultiSegmentEnvelope::PlacePoint(int inIndex)
{
    BasicMultiPointEnvelopEditor::PlacePoint(inIndex);
    HideStartPoint();
}

void LumoMultiSegmentEnvelope::UpdateEndPointLook()
{
    // Goes over all the points, not just the last, so that a former end point gets its full
    // opacity back.
    for (size_t i = 0; i < mPointComponents.size(); ++i)
        mPointComponents[i]->setAlpha(i + 1 == mPointComponents.size() ? 0.6f : 1.0f);
    // On a time axis points between equal levels lie on one another (all of them on a silent
    // envelope's): the end point, which moves only across, lies beneath the others so that a press
    // on the pile takes a point that can rise.
    if (mTimeScale && mPointComponents.size() >= 3)
        mPointComponents.back()->toBehind(mPointComponents[1].get());
}

void LumoMultiSegmentEnvelope::UpdateSustainMarker()
{
    // The old mark is cleared before the new position is read. Both positions are checked against
    // the components, since points may have gone since the mark was set.
    if (mSustainIndex > 0 && size_t(mSustainIndex) < mPointComponents.size() &&
        mPointComponents[size_t(mSustainIndex)]->mSustainMark)
    {
        mPointComponents[size_t(mSustainIndex)]->mSustainMark = false;
        mPointComponents[size_t(mSustainIndex)]->repaint();
    }
    if (mSustainParam < 0)
        return;
    mSustainIndex = DiscreteValue(*GetParameterControllerAtIndex(size_t(mSustainParam)));
    // Sustain position 0 is the start point and stands for no sustain, so nothing is marked.
    if (mSustainIndex <= 0 || size_t(mSustainIndex) >= mPointComponents.size())
        return;
    auto& point = *mPointComponents[size_t(mSustainIndex)];
    if (!mSustainPointImage.empty())
        point.SetImageAttribute("bg-image", mSustainPointImage, false);
    point.mSustainMark = true;
    point.repaint();
}

void LumoMultiSegmentEnvelope::WriteEndStage()
{
    if (mEndStageParam < 0)
        return;
    IParameterController* controller = GetParameterControllerAtIndex(size_t(mEndStageParam));
    // Counterpart of the + 3 in GetActivePointCount: five points are written as 2. As the count is
    // already right by then, ParameterValueChanged finds 2 + 3 equal to it and does not set the
    // points up again.
    const float value = NormalisedOfDiscrete(mActivePointCount - 3, controller->GetDiscreteValueCount());
    if (controller->GetValue() != value)
        SetAt(mEndStageParam, value);
}

void LumoMultiSegmentEnvelope::ZeroLastLevel()
{
    const int last = mActivePointCount - 1;
    // Leaving early when the level is already 0 avoids needless writes and notifications.
    // Otherwise the parameter, where there is one, is set along with the stored value.
    if (last < 1 || mPointY[size_t(last)] == 0.0f)
        return;
    mPointY[size_t(last)] = 0.0f;
    if (mPointParamIndices[size_t(2 * last + 1)] >= 0)
        SetAt(mPointParamIndices[size_t(2 * last + 1)], 0.0f);
    PlacePoint(last);
    NotifyPointMoved(last);
}

void LumoMultiSegmentEnvelope::NotifyPointAdded(int inIndex)
{
    BasicMultiPointEnvelopEditor::NotifyPointAdded(inIndex);
    WriteEndStage();
    UpdateSustainMarker();
    UpdateEndPointLook();
    // A new point reaches no further than one stage past the previous one.
    if (!mTimeScale && inIndex >= 1 && size_t(inIndex) < mPointComponents.size())
    {
        // With a stage width of 75 and the previous point at 100, a point added at 200 is pulled
        // back to 175. The base class's move is called directly, so the special cases of this
        // class's own MovePoint are passed over.
        const juce::Point<int> centre = CentreOf(inIndex);
        const int reach = CentreOf(inIndex - 1).x + StageWidth();
        if (centre.x > reach)
            BasicMultiPointEnvelopEditor::MovePoint(reach, centre.y, inIndex, true, false);
    }
}

void LumoMultiSegmentEnvelope::NotifyPointRemoved(int inIndex)
{
    BasicMultiPointEnvelopEditor::NotifyPointRemoved(inIndex);
    WriteEndStage();
    UpdateSustainMarker();
    UpdateEndPointLook();
}

int LumoMultiSegmentEnvelope::AddPoint(int inPixelX, int inPixelY, bool inWithUndo, float inLeftCurve,
                                       float inRightCurve)
{
    if (!mTimeScale)
    {
        const int index = BasicMultiPointEnvelopEditor::AddPoint(inPixelX, inPixelY, inWithUndo, inLeftCurve, inRightCurve);
        HideStartPoint();
        ZeroLastLevel();
        UpdateEndPointLook();
        repaint();
        return index;
    }
    // The new point's rate from where it lies on the time axis with its level; the point it comes
    // before keeps its rate. Written once the values are right.
    const std::vector<float> rates = mPointX;
    // Added without undo, because the rates are only corrected below; AddPointWithUndo follows
    // once they are final. A negative index leaves the rates alone.
    const int index = BasicMultiPointEnvelopEditor::AddPoint(inPixelX, inPixelY, false, inLeftCurve, inRightCurve);
    if (index >= 1 && index < mActivePointCount)
    {
        if (index + 1 < mActivePointCount && size_t(index) < rates.size())
            mPointX[size_t(index + 1)] = rates[size_t(index)];
        mPointX[size_t(index)] = XPixelToValue(inPixelX, index - 1);
        // Each position starts from the point before it, so all points from the new one on are
        // placed again, in order.
        for (int n = index; n < mActivePointCount; ++n)
            PlacePoint(n);
    }
    if (inWithUndo && index >= 0)
        AddPointWithUndo(index);
    HideStartPoint();
    ZeroLastLevel();
    UpdateEndPointLook();
    repaint();
    return index;
}

void LumoMultiSegmentEnvelope::RemovePoint(int inIndex, bool inWithUndo)
{
    if (!mTimeScale)
    {
        BasicMultiPointEnvelopEditor::RemovePoint(inIndex, inWithUndo);
        return;
    }
    // The point after the removed one keeps its rate.
    const std::vector<float> rates = mPointX;
    // An unchanged count shows that the base class removed nothing, so no rate may be moved and no
    // undo step made.
    const int count = mActivePointCount;
    BasicMultiPointEnvelopEditor::RemovePoint(inIndex, false);
    if (mActivePointCount == count)
        return;
    // The follower has slid into the removed point's place, so its rate is found one further on in
    // the copy: with rates 0, 0.2, 0.5, 0.7, removing point 2 leaves 0.7 at 2. Removing the last
    // point leaves no follower to correct.
    if (inIndex >= 1 && inIndex < mActivePointCount && size_t(inIndex + 1) < rates.size())
    {
        mPointX[size_t(inIndex)] = rates[size_t(inIndex + 1)];
        for (int n = inIndex; n < mActivePointCount; ++n)
            PlacePoint(n);
    }
    if (inWithUndo)
        RemovePointWithUndo(inIndex);
}

void LumoMultiSegmentEnvelope::MovePoint(int inPixelX, int inPixelY, int inIndex, bool inWriteNow, bool inShift)
{
    if (inIndex == 0)
        return;
    if (inIndex == mActivePointCount - 1)
    {
        // The end point moves only across: straight through the editor's own move, on level 0.
        IMultiPointEnvelopeEditor::MovePoint(inPixelX, YValueToPixel(inIndex), inIndex, inWriteNow, inShift);
        return;
    }
    if (!mTimeScale || inIndex >= mMaxPointCount)
    {
        BasicMultiPointEnvelopEditor::MovePoint(inPixelX, inPixelY, inIndex, inWriteNow, inShift);
        return;
    }
    // On a time axis the rate taken from the pointer's x depends on the level it sets: the level
    // first. A drag straight across keeps the level (its pixel would round it to a neighbour, and
    // lengthen or shorten the stages on both sides).
    const size_t i = size_t(inIndex);
    const bool across = inPixelY == CentreOf(inIndex).y;
    const float level = across ? mPointY[i] : std::clamp(YPixelToValue(ConstrainPointY(inIndex, inPixelY)), 0.0f, 1.0f);
    // Stored ahead of the base move, because ConstrainPointX and XPixelToValue read mPointY to
    // turn the pointer's x into a duration and a rate.
    mPointY[i] = level;
    BasicMultiPointEnvelopEditor::MovePoint(inPixelX, inPixelY, inIndex, inWriteNow, inShift);
    // The base move may have replaced the level with one worked out from the pixel. If so, the
    // exact level is put back, the points from here on are placed again, and the parameters are
    // written a second time with the final values.
    if (mPointY[i] == level)
        return;
    mPointY[i] = level;
    for (int n = inIndex; n < mActivePointCount; ++n)
        PlacePoint(n);
    if (inWriteNow)
        WritePointParams(inIndex);
}

int LumoMultiSegmentEnvelope::ConstrainPointX(int inIndex, int inPixelX, bool inMovingFollowers)
{
    if (inIndex < 1 || size_t(inIndex) >= mPointComponents.size())
        return inPixelX;
    if (mTimeScale)
    {
        // From the previous point to where the slowest rate ends the stage.
        const int from = CentreOf(inIndex - 1).x;
        const size_t i = size_t(inIndex);
        const float to = inIndex == mActivePointCount - 1 ? 0.0f : mPointY[i];
        // Setting 0 is the slowest rate, so it gives the longest stage possible between these two
        // levels.
        const double longest = StageEnvelopeTimes::StageMs(*mTimeScale, 0, SettingOf(mPointY[i - 1]), SettingOf(to));
        return std::clamp(inPixelX, from, from + int(std::lround(longest * PixelsPerMs())));
    }
    const int last = mActivePointCount - 1;
    const int width = getWidth();
    const int stage = StageWidth();
    int c = 0;
    if (inIndex == last)
    {
        // A constrained end point ignores the pointer: it sits one stage after the previous point,
        // or at the right edge if that is nearer.
        c = width;
        if (mConstrainedLastPoint)
            return std::min(c, CentreOf(inIndex - 1).x + stage);
    }
    else
        c = inMovingFollowers ? CentreOf(inIndex).x + width - CentreOf(last).x : CentreOf(inIndex + 1).x;
    if (inPixelX < c)
        c = std::max(inPixelX, CentreOf(inIndex - 1).x);
    // Both neighbouring stages must stay within one stage width. With the previous point at 100,
    // the next fixed at 220 and a width of 75, the point may lie from 145 to 175: a pointer at 130
    // gives 145, one at 200 gives 175.
    const int d = CentreOf(inIndex - 1).x + stage;
    const int h = inIndex != last && !inMovingFollowers ? CentreOf(inIndex + 1).x - stage : c;
    return c < h ? h : std::min(c, d);
}

void LumoMultiSegmentEnvelope::ResetPointLevel(JuceCorvaneLib::DraggablePoint&, int inIndex)
{
    if (mSustainParam < 0)
        return;
    IParameterController* controller = GetParameterControllerAtIndex(size_t(mSustainParam));
    const int32_t count = controller->GetDiscreteValueCount();
    if (inIndex >= count)
        return;
    // Leaves the level alone and toggles the sustain instead: if the point already is the sustain
    // point, 0 is written and the mark goes, otherwise the sustain moves to it. Points beyond the
    // parameter's range were turned away above.
    const float value = DiscreteValue(*controller) == inIndex ? 0.0f : NormalisedOfDiscrete(inIndex, count);
    WriteAsOneEdit(*this, GetParamIdFromIdx(mSustainParam), value);
    UpdateSustainMarker();
    repaint();
}

void LumoMultiSegmentEnvelope::ParameterValueChanged(int32_t inParamId)
{
    // A negative index means that the parameter is not one of this envelope's.
    const int index = ListIndexOf(inParamId);
    if (index < 0 || index == mActivePointCountParam)
        return;   // the end stage drives the point count
    // The start point is never the edited one (no controller reports itself busy here).
    if (index == mEditedPointParam && DiscreteValue(*GetParameterControllerAtIndex(size_t(index))) == 0)
    {
        SelectPoint(1, false);
        ResendEditedPoint();
        return;
    }
    if (index == mEndStageParam)
    {
        const int v = DiscreteValue(*GetParameterControllerAtIndex(size_t(index)));
        // The editor's own WriteEndStage also ends up here, with the count already matching, so
        // only a change from elsewhere sets the points up again. The new count comes first,
        // because ZeroLastLevel and the sustain mark depend on which point is last.
        if (mActivePointCount != v + 3)
        {
            SetActivePointCount(std::min(v + 3, mMaxPointCount));
            HideStartPoint();
            ZeroLastLevel();
            repaint();
            UpdateSustainMarker();
        }
        UpdateEndPointLook();
        return;
    }
    if (index == mSustainParam)
    {
        UpdateSustainMarker();
        return;
    }
    BasicMultiPointEnvelopEditor::ParameterValueChanged(inParamId);
}

} // namespace Corvane::Lumo
