#include "lumo/src/controller/gui/LumoMultiSegmentEnvelope.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"

#include <algorithm>

namespace Corvane::Lumo
{

using JuceCorvaneLib::DeclarativeUI::IParameterController;

LumoMultiSegmentEnvelope* LumoMultiSegmentEnvelope::Create(const ProductElementContext& inContext)
{
    const JuceCorvaneLib::SParameterAttribute parameters = JuceCorvaneLib::ParametersAttributes::ReadParamAttributes(
        &inContext.mNode, inContext.mTitle, inContext.mShared, "param", 5);
    auto editor = std::make_unique<LumoMultiSegmentEnvelope>(
        inContext.mTitle, inContext.mShared.mParamControllerGenerator, parameters.mParamIds);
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
    // A later match replaces an earlier one.
    for (size_t i = 0; i < inParamNames.size(); ++i)
    {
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
    return std::min(DiscreteValue(*GetParameterControllerAtIndex(size_t(mEndStageParam))) + 3, mMaxPointCount);
}

float LumoMultiSegmentEnvelope::ReadPointX(int inIndex)
{
    return inIndex <= 0 ? 0.0f : BasicMultiPointEnvelopEditor::ReadPointX(inIndex);
}

float LumoMultiSegmentEnvelope::ReadPointY(int inIndex)
{
    if (inIndex <= 0 || inIndex >= GetActivePointCount() - 1 || mPointParamIndices[size_t(2 * inIndex + 1)] < 0)
        return 0.0f;
    return BasicMultiPointEnvelopEditor::ReadPointY(inIndex);
}

void LumoMultiSegmentEnvelope::WritePointParams(int inIndex)
{
    if (inIndex <= 0 || inIndex >= mMaxPointCount)
        return;
    const size_t i = size_t(inIndex);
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

int LumoMultiSegmentEnvelope::StageWidth() const
{
    return getWidth() / std::max(mMaxPointCount - 1, 1);
}

void LumoMultiSegmentEnvelope::HideStartPoint()
{
    if (!mPointComponents.empty())
        mPointComponents.front()->setVisible(false);
}

void LumoMultiSegmentEnvelope::UpdateAfterChildrenLoading()
{
    BasicMultiPointEnvelopEditor::UpdateAfterChildrenLoading();
    HideStartPoint();
    UpdateEndPointLook();
    UpdateSustainMarker();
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
    for (size_t i = 0; i < mPointComponents.size(); ++i)
        mPointComponents[i]->setAlpha(i + 1 == mPointComponents.size() ? 0.6f : 1.0f);
}

void LumoMultiSegmentEnvelope::UpdateSustainMarker()
{
    if (mSustainIndex > 0 && size_t(mSustainIndex) < mPointComponents.size() &&
        mPointComponents[size_t(mSustainIndex)]->mSustainMark)
    {
        mPointComponents[size_t(mSustainIndex)]->mSustainMark = false;
        mPointComponents[size_t(mSustainIndex)]->repaint();
    }
    if (mSustainParam < 0)
        return;
    mSustainIndex = DiscreteValue(*GetParameterControllerAtIndex(size_t(mSustainParam)));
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
    const float value = NormalisedOfDiscrete(mActivePointCount - 3, controller->GetDiscreteValueCount());
    if (controller->GetValue() != value)
        SetAt(mEndStageParam, value);
}

void LumoMultiSegmentEnvelope::ZeroLastLevel()
{
    const int last = mActivePointCount - 1;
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
    if (inIndex >= 1 && size_t(inIndex) < mPointComponents.size())
    {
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
    const int index = BasicMultiPointEnvelopEditor::AddPoint(inPixelX, inPixelY, inWithUndo, inLeftCurve, inRightCurve);
    HideStartPoint();
    ZeroLastLevel();
    UpdateEndPointLook();
    repaint();
    return index;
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
    BasicMultiPointEnvelopEditor::MovePoint(inPixelX, inPixelY, inIndex, inWriteNow, inShift);
}

int LumoMultiSegmentEnvelope::ConstrainPointX(int inIndex, int inPixelX, bool inMovingFollowers)
{
    if (inIndex < 1 || size_t(inIndex) >= mPointComponents.size())
        return inPixelX;
    const int last = mActivePointCount - 1;
    const int width = getWidth();
    const int stage = StageWidth();
    int c = 0;
    if (inIndex == last)
    {
        c = width;
        if (mConstrainedLastPoint)
            return std::min(c, CentreOf(inIndex - 1).x + stage);
    }
    else
        c = inMovingFollowers ? CentreOf(inIndex).x + width - CentreOf(last).x : CentreOf(inIndex + 1).x;
    if (inPixelX < c)
        c = std::max(inPixelX, CentreOf(inIndex - 1).x);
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
    const float value = DiscreteValue(*controller) == inIndex ? 0.0f : NormalisedOfDiscrete(inIndex, count);
    WriteAsOneEdit(*this, GetParamIdFromIdx(mSustainParam), value);
    UpdateSustainMarker();
    repaint();
}

void LumoMultiSegmentEnvelope::ParameterValueChanged(int32_t inParamId)
{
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
