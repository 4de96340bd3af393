#include "jucecorvanelib/src/widgets/VelocityCurveEditor.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/widgets/CurveMaths.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

VelocityCurveEditor* VelocityCurveEditor::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                 SShared& ioShared)
{
    const SParameterAttribute params = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    if (params.mParamIds.size() < size_t(kFeedbackSlots + 1))
        throw CException("Velocity curve editor - Wrong number of parameters",
                         "jucecorvanelib/src/widgets/VelocityCurveEditor", __LINE__);
    if ((params.mParamIds.size() - size_t(kFeedbackSlots + 1)) % 2 != 0)
        throw CException("Velocity curve editor - Wrong number of curve parameters",
                         "jucecorvanelib/src/widgets/VelocityCurveEditor", __LINE__);
    auto* editor = new VelocityCurveEditor(inName, params.mParamIds, ioShared.mParamControllerGenerator);
    editor->ReadCurveAttributes(inNode);
    return editor;
}

VelocityCurveEditor::VelocityCurveEditor(const std::string& inName, const std::vector<uint32_t>& inParamIds,
                                         DeclarativeUI::IParameterControllerGenerator* inGenerator)
    : BasicCurveEditor(inName), IViewControlled(inGenerator, inParamIds, this),
      mCountParamId(inParamIds[size_t(kFeedbackSlots)]),
      mPointParamIds(inParamIds.begin() + kFeedbackSlots + 1, inParamIds.end()),
      mFeedbackParamIds(inParamIds.begin(), inParamIds.begin() + kFeedbackSlots)
{
    mMaxPointCount = size_t(GetPairCount());
}

juce::Point<int> VelocityCurveEditor::CentreOfValues(float inX, float inY) const
{
    return {int(float(getWidth()) * inX), int(float(getHeight()) * (1.0f - inY))};
}

juce::Point<float> VelocityCurveEditor::ValuesOfCentre(juce::Point<int> inCentre) const
{
    const float w = float(std::max(1, getWidth())), h = float(std::max(1, getHeight()));
    return {std::round(float(inCentre.x) * 127.0f / w) / 127.0f,
            std::round(127.0f - float(inCentre.y) * 127.0f / h) / 127.0f};
}

void VelocityCurveEditor::UpdateAfterChildrenLoading()
{
    mReferenceHeight = getHeight();
    mLastLayoutBounds = getBounds();
    const juce::Image image = GetImageAttribute("bg-image");
    mPointSize = image.isValid() ? image.getWidth() : 50;
    RemoveAllPoints();
    // A stored count below two still shows a curve: its first two pairs.
    const int count = CurveMaths::ValueIndexOf(*GetParameterController(int32_t(mCountParamId)));
    ReadPointCount(std::max(2, count));
    for (int i = 0; i < GetPointCount(); ++i)
        ReadPoint(i);
}

void VelocityCurveEditor::ReadPointCount(int inCount)
{
    const int count = std::min(inCount, GetPairCount());
    if (count <= 1 || count == GetPointCount())
        return;
    RemoveAllPoints();
    for (int j = 0; j < count; ++j)
    {
        const float x = j == 0 ? 0.0f : (j == count - 1 ? 1.0f : GetParameterController(int32_t(mPointParamIds[size_t(2 * j)]))->GetValue());
        const float y = GetParameterController(int32_t(mPointParamIds[size_t(2 * j + 1)]))->GetValue();
        const juce::Point<int> centre = CentreOfValues(x, y);
        AddPoint(float(centre.x), float(centre.y));
    }
    PlaceAllPoints();
    UpdateCurve();
}

void VelocityCurveEditor::ReadPoint(int inPoint)
{
    const int count = GetPointCount();
    if (inPoint >= count || size_t(2 * inPoint + 1) >= mPointParamIds.size())
        return;
    float x = GetParameterController(int32_t(mPointParamIds[size_t(2 * inPoint)]))->GetValue();
    if (inPoint == 0)
        x = 0.0f;
    else if (inPoint == count - 1)
        x = 1.0f;
    const float y = GetParameterController(int32_t(mPointParamIds[size_t(2 * inPoint + 1)]))->GetValue();
    const juce::Point<int> target = CentreOfValues(x, y);
    DraggablePoint& point = GetPoint(inPoint);
    if (point.GetCentre() == target)
        return;
    CentrePoint(point, float(target.x), float(target.y));
    UpdateCurve();
}

void VelocityCurveEditor::ParameterValueChanged(int32_t inParamId)
{
    const auto id = uint32_t(inParamId);
    const auto feedback = std::find(mFeedbackParamIds.begin(), mFeedbackParamIds.end(), id);
    if (feedback != mFeedbackParamIds.end())
    {
        const float v = GetParameterController(inParamId)->GetValue();
        if (v <= 0.0f || v > 1.0f)
            return;
        const auto slot = size_t(feedback - mFeedbackParamIds.begin());
        mActivity[slot] = 20;
        mFeedbackPositions[slot] = v;
        startTimer(60);
        return;
    }
    const auto point = std::find(mPointParamIds.begin(), mPointParamIds.end(), id);
    if (point != mPointParamIds.end())
    {
        ReadPoint(int(point - mPointParamIds.begin()) / 2);
        return;
    }
    if (id == mCountParamId)
        ReadPointCount(CurveMaths::ValueIndexOf(*GetParameterController(inParamId)));
}

void VelocityCurveEditor::Write(uint32_t inId, float inValue)
{
    mGesture.Open(GetParameterController(int32_t(inId)));
    SetParamValue(int32_t(inId), false, inValue);
}

void VelocityCurveEditor::WriteAllPointParams()
{
    const int pairs = GetPairCount();
    Write(mCountParamId, pairs > 0 ? float(GetPointCount()) / float(pairs) : 0.0f);
    for (int i = 0; i < GetPointCount() && i < pairs; ++i)
    {
        const juce::Point<float> values = ValuesOfCentre(CentreOf(i));
        Write(mPointParamIds[size_t(2 * i)], values.x);
        Write(mPointParamIds[size_t(2 * i + 1)], values.y);
    }
}

void VelocityCurveEditor::mouseDown(const juce::MouseEvent& inEvent)
{
    BasicCurveEditor::mouseDown(inEvent);
    if (inEvent.mods.isLeftButtonDown())
        WriteAllPointParams();
}

void VelocityCurveEditor::mouseUp(const juce::MouseEvent& inEvent)
{
    BasicCurveEditor::mouseUp(inEvent);
    mGesture.CloseAll();
}

void VelocityCurveEditor::OnPointDragged(DraggablePoint& ioPoint, int inIndex, juce::Point<int> inCentre,
                                         const juce::MouseEvent& inEvent)
{
    BasicCurveEditor::OnPointDragged(ioPoint, inIndex, inCentre, inEvent);
    WriteAllPointParams();
}

void VelocityCurveEditor::OnPointMouseDown(DraggablePoint& /*ioPoint*/, int inIndex, juce::Point<int> /*inCentre*/,
                                           const juce::MouseEvent& inEvent)
{
    if (!inEvent.mods.isCtrlDown() && !inEvent.mods.isRightButtonDown())
        return;
    if (inIndex < GetPointCount())
    {
        RemovePoint(inIndex);
        UpdateCurve();
    }
    // The removed point hears no release: the gesture ends with the press.
    WriteAllPointParams();
    mGesture.CloseAll();
}

void VelocityCurveEditor::OnPointMouseUp(DraggablePoint&, int, juce::Point<int>, const juce::MouseEvent&)
{
    mGesture.CloseAll();
}

void VelocityCurveEditor::timerCallback()
{
    bool any = false;
    for (int& activity : mActivity)
    {
        if (activity >= 1 && activity <= 20)
            --activity;
        any = any || activity > 0;
    }
    if (!any)
        stopTimer();
    repaint();
}

float VelocityCurveEditor::CurveYAt(float inX) const
{
    const int count = GetPointCount();
    int right = count - 1;
    for (int j = 1; j <= count - 2; ++j)
        if (float(CentreOf(j).x) > inX)
        {
            right = j;
            break;
        }
    const juce::Point<int> a = CentreOf(right - 1), b = CentreOf(right);
    if (a.x == b.x)
        return float(a.y);
    return float(a.y) + float(b.y - a.y) * (inX - float(a.x)) / float(b.x - a.x);
}

void VelocityCurveEditor::PaintContent(juce::Graphics& g)
{
    BasicCurveEditor::PaintContent(g);
    if (GetPointCount() < 2)
        return;
    const int s = ScaledPointSide();
    const int half = s / 2;
    const int w = getWidth(), h = getHeight();
    for (size_t k = 0; k < mActivity.size(); ++k)
    {
        const int c = mActivity[k];
        if (c < 1)
            continue;
        const float strength = float(c) * 0.05f;
        const auto alpha = juce::uint8(strength >= 1.0f ? 255 : int(std::nearbyint(float(c) * 12.75f)));
        g.setColour(juce::Colours::lightgrey.withAlpha(alpha));
        const int x = int(float(w - s) * mFeedbackPositions[k] + float(half));
        const float y = CurveYAt(float(x));
        if (y >= float(h))
            continue;
        g.fillRect(juce::Rectangle<float>(float(x), y, 1.0f, float(h) - y));
    }
}

} // namespace Corvane::JuceCorvaneLib
