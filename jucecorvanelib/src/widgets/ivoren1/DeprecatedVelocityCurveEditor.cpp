/*
 * Edits a curve through draggable points and mirrors it in a list of parameters, with fading bars
 * under the curve for incoming feedback values. The base editor keeps its points sorted by x, with
 * mIndex equal to a point's place in the list, and rebuilds the paths after a change. Points pass
 * their mouse events to the owner by index; the velocity editor then writes the count and values
 * inside gestures that are closed on release or removal. In the other direction,
 * ParameterValueChanged moves points, resets the curve for a new count or starts a bar.
 */
#include "jucecorvanelib/src/widgets/ivoren1/DeprecatedVelocityCurveEditor.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/widgets/CurvePaths.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/widgets/CurveMaths.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

// ---- the point ------------------------------------------------------------------------------------------

DeprecatedBasicCurveEditor::DeprecatedBasicPoint::DeprecatedBasicPoint(const std::string& inName,
                                                                       DeprecatedBasicCurveEditor& inOwner, int inIndex)
    : SmartComponent(inName), mIndex(inIndex), mOwner(inOwner)
{
    SetClickOnMouseDown(true);
}

void DeprecatedBasicCurveEditor::DeprecatedBasicPoint::mouseEnter(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseEnter(inEvent);
    repaint();
}

void DeprecatedBasicCurveEditor::DeprecatedBasicPoint::mouseExit(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseExit(inEvent);
    repaint();
}

void DeprecatedBasicCurveEditor::DeprecatedBasicPoint::mouseDown(const juce::MouseEvent& inEvent)
{
    mDragStart = getPosition();
    // The owner may remove and so destroy this point during the call, so members may be touched
    // afterwards only while the SafePointer still holds.
    juce::Component::SafePointer<juce::Component> self(this);
    mOwner.OnPointMouseDown(mIndex, inEvent);
    if (self != nullptr)
        mPressed = true;
}

void DeprecatedBasicCurveEditor::DeprecatedBasicPoint::mouseDrag(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDrag(inEvent);
    const juce::Point<float> offset = inEvent.position - inEvent.mouseDownPosition;
    // The offset is the whole travel since the press, so it is added to the start position and not
    // to the current one.
    const juce::Point<int> p = mDragStart + juce::Point<int>(int(std::lround(offset.x)), int(std::lround(offset.y)));
    mOwner.MovePoint(mIndex, {p.x < 0 ? 0 : std::min(p.x, mOwner.getWidth()), p.y < 0 ? 0 : std::min(p.y, mOwner.getHeight())});
}

void DeprecatedBasicCurveEditor::DeprecatedBasicPoint::mouseUp(const juce::MouseEvent&)
{
    mPressed = false;
    mOwner.OnPointMouseUp(mIndex);
}

void DeprecatedBasicCurveEditor::DeprecatedBasicPoint::PaintContent(juce::Graphics& g)
{
    // Despite its name, the hover image is drawn while the point is pressed; without a valid one
    // the normal painting stays.
    const juce::Image hover = GetImageAttribute("bg-image-hover");
    if (mPressed && hover.isValid())
        g.drawImage(hover, 0, 0, getWidth(), getHeight(), 0, 0, hover.getWidth(), hover.getHeight());
    else
        SmartComponent::PaintContent(g);
}

// ---- the basic editor -------------------------------------------------------------------------------------

DeprecatedBasicCurveEditor::DeprecatedBasicCurveEditor(const std::string& inName) : SmartComponent(inName) {}

DeprecatedBasicCurveEditor::~DeprecatedBasicCurveEditor()
{
    RemoveAllPoints();
}

int DeprecatedBasicCurveEditor::PointSide() const
{
    // Scales with the height only: a 40 pixel point at reference height 200 becomes 60 pixels at
    // height 300.
    return mReferenceHeight > 0 ? getHeight() * mPointSize / mReferenceHeight : mPointSize;
}

// Positions are top-left corners, so the full range is the editor's size less one point: at width
// 440 with 40 pixel points, x = 100 gives 0.25. The vertical value is turned over to make the top
// 1, and the max keeps the divisor above zero in an editor no larger than a point.
juce::Point<float> DeprecatedBasicCurveEditor::ValuesOf(int inIndex) const
{
    const int s = PointSide();
    const DeprecatedBasicPoint& point = GetPoint(inIndex);
    return {float(point.getX()) / float(std::max(1, getWidth() - s)),
            1.0f - float(point.getY()) / float(std::max(1, getHeight() - s))};
}

void DeprecatedBasicCurveEditor::RemoveAllPoints()
{
    for (auto& point : mPoints)
        removeChildComponent(point.get());
    mPoints.clear();
}

// Takes fractions of the free area with y measured downwards, unlike ValuesOf, so (0, 1) is the
// bottom left. The point goes after others at the same x, and the list is renumbered because
// points report to the owner by mIndex.
void DeprecatedBasicCurveEditor::AddPoint(float inX, float inY)
{
    const int s = PointSide();
    auto point = std::make_unique<DeprecatedBasicPoint>(GetTitle() + std::to_string(mPoints.size()), *this,
                                                        int(mPoints.size()));
    point->setBounds(int(float(getWidth() - s) * inX), int(float(getHeight() - s) * inY), s, s);
    for (const char* image : {"bg-image", "bg-image-hover"})
        if (const std::string text = GetImageAttributeText(image); !text.empty())
            point->SetImageAttribute(image, text, true);
    point->setVisible(true);
    addChildComponent(point.get());
    point->toFront(false);
    size_t at = 0;
    while (at < mPoints.size() && mPoints[at]->getX() <= point->getX())
        ++at;
    mPoints.insert(mPoints.begin() + std::ptrdiff_t(at), std::move(point));
    for (size_t i = 0; i < mPoints.size(); ++i)
        mPoints[i]->mIndex = int(i);
}

// Holds a point between its neighbours' x positions, which keeps the list sorted without
// reordering it. An end marked as fixed is pinned to its edge.
void DeprecatedBasicCurveEditor::ConstrainPoint(int inIndex, int inX, int inY)
{
    const int n = GetPointCount();
    if (inIndex < 0 || inIndex >= n)
        return;
    const int s = PointSide();
    int low = 0, high = getWidth() - s;
    if (inIndex == 0)
        high = mFirstXFixed ? 0 : (n > 1 ? mPoints[1]->getX() : high);
    else if (inIndex == n - 1)
        low = mLastXFixed ? getWidth() - s : mPoints[size_t(n - 2)]->getX();
    else
    {
        low = mPoints[size_t(inIndex - 1)]->getX();
        high = mPoints[size_t(inIndex + 1)]->getX();
    }
    // The upper bound wins when low exceeds high, as can happen while neighbours are out of order;
    // std::clamp would be undefined there.
    const int x = std::min(std::max(inX, low), high);
    const int y = std::min(std::max(inY, 0), getHeight() - s);
    mPoints[size_t(inIndex)]->setTopLeftPosition(x, y);
}

void DeprecatedBasicCurveEditor::ConstrainAll()
{
    // Going left to right, each point is held against a left neighbour that is already corrected.
    for (int i = 0; i < GetPointCount(); ++i)
        ConstrainPoint(i, mPoints[size_t(i)]->getX(), mPoints[size_t(i)]->getY());
}

void DeprecatedBasicCurveEditor::UpdateCurve()
{
    std::vector<juce::Point<float>> centres;
    // Points are square, so the width also serves for the vertical half.
    for (const auto& point : mPoints)
        centres.push_back(
            juce::Point<int>(point->getX() + point->getWidth() / 2, point->getY() + point->getWidth() / 2).toFloat());
    // The gap follows the height and is cut to whole pixels: 4 at reference height 200 becomes 6
    // at 300.
    const float gap = mGapSize > 0 ? float(int(float(mGapSize * getHeight()) / float(std::max(1, mReferenceHeight)))) : 0.0f;
    if (CurvePaths::Build(centres, gap, float(getWidth()), float(getHeight()), mCurvePath, mFillPath))
        repaint();
}

void DeprecatedBasicCurveEditor::ResetCurve()
{
    RemoveAllPoints();
    AddPoint(0.0f, 1.0f);
    AddPoint(1.0f, 0.0f);
    ConstrainAll();
    UpdateCurve();
}

// The two ends cannot be removed, so a two-point curve stays as it is. Erasing destroys the point
// and shifts the later ones, hence the new indices.
void DeprecatedBasicCurveEditor::RemovePoint(int inIndex)
{
    if (inIndex <= 0 || inIndex >= GetPointCount() - 1)
        return;
    removeChildComponent(mPoints[size_t(inIndex)].get());
    mPoints.erase(mPoints.begin() + inIndex);
    for (size_t i = 0; i < mPoints.size(); ++i)
        mPoints[i]->mIndex = int(i);
    UpdateCurve();
}

void DeprecatedBasicCurveEditor::MovePoint(int inIndex, juce::Point<int> inPosition)
{
    if (inIndex >= GetPointCount())
        return;
    ConstrainPoint(inIndex, inPosition.x, inPosition.y);
    UpdateCurve();
}

void DeprecatedBasicCurveEditor::OnPointMouseDown(int inIndex, const juce::MouseEvent& inEvent)
{
    if ((inEvent.mods.isRightButtonDown() || inEvent.mods.isCtrlDown()) && inIndex < GetPointCount())
    {
        RemovePoint(inIndex);
        UpdateCurve();
    }
}

void DeprecatedBasicCurveEditor::mouseDown(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDown(inEvent);
    if (!inEvent.mods.isLeftButtonDown() || GetPointCount() >= mMaxPoints)
        return;
    const int s = mPoints.empty() ? PointSide() : mPoints.front()->getWidth();
    // Half a point is taken off to centre the new point on the click: at width 440 with 40 pixel
    // points, a click at 120 gives 0.25, a left edge of 100 and a centre of 120.
    const float c = float(s) * 0.5f;
    AddPoint((float(inEvent.x) - c) / float(std::max(1, getWidth() - s)),
             (float(inEvent.y) - c) / float(std::max(1, getHeight() - s)));
    mModified = true;
    // A point added beyond an end becomes the new end, and is pulled to the edge if that end is
    // fixed.
    ConstrainAll();
    UpdateCurve();
}

void DeprecatedBasicCurveEditor::UpdateAfterChildrenLoading()
{
    // The reference height and point size must be set before ResetCurve, which places its points
    // by PointSide.
    mReferenceHeight = getHeight();
    mLastBounds = getBounds();
    const juce::Image image = GetImageAttribute("bg-image");
    mPointSize = image.isValid() ? image.getWidth() : 40;
    ResetCurve();
}

void DeprecatedBasicCurveEditor::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    if (mPoints.empty() || mReferenceHeight <= 0)
        return;
    int s = int(float(mPointSize) * float(getHeight()) / float(mReferenceHeight));
    // An even side gives the point a whole-pixel centre: 41 becomes 42.
    s += s % 2;
    const float oldW = float(std::max(1, mLastBounds.getWidth())), oldH = float(std::max(1, mLastBounds.getHeight()));
    // Positions scale by the new size over the previous one: x = 100 becomes 150 when the width
    // grows from 400 to 600. So mLastBounds may change only after the loop.
    for (auto& point : mPoints)
        point->setBounds(int(float(getWidth()) * float(point->getX()) / oldW),
                         int(float(getHeight()) * float(point->getY()) / oldH), s, s);
    mLastBounds = getBounds();
    ConstrainAll();
    UpdateCurve();
}

void DeprecatedBasicCurveEditor::PaintContent(juce::Graphics& g)
{
    const float scale = mReferenceHeight > 0 ? float(getHeight()) / float(mReferenceHeight) : 1.0f;
    CurvePaths::Paint(g, mCurvePath, mFillPath, mDrawable.mForeground.GetColour(), scale, float(getHeight()));
}

// ---- the velocity editor ----------------------------------------------------------------------------------

DeprecatedVelocityCurveEditor* DeprecatedVelocityCurveEditor::Create(const rapidxml::xml_node<char>* inNode,
                                                                     const std::string& inName, SShared& ioShared)
{
    // The ids have a fixed order: 128 feedback parameters, the point count, then an x and y pair
    // for each possible point, so 149 ids allow 10 points. Both checks come before the editor is
    // allocated, so their exceptions leak nothing.
    const SParameterAttribute params = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    if (params.mParamIds.size() < 129)
        throw CException("Velocity curve editor - Wrong number of parameters", "ivoren1/DeprecatedVelocityCurveEditor",
                         __LINE__);
    if ((params.mParamIds.size() - 129) % 2 != 0)
        throw CException("Velocity curve editor - Wrong number of curve parameters",
                         "ivoren1/DeprecatedVelocityCurveEditor", __LINE__);
    auto* editor = new DeprecatedVelocityCurveEditor(inName, params.mParamIds, ioShared.mParamControllerGenerator);
    // The value is copied by its size because rapidxml text need not end in a zero. A missing
    // attribute gives 0, meaning free ends and no gap.
    const auto own = [&](const char* inAttribute) {
        const auto* attribute = inNode->first_attribute(inAttribute);
        return attribute != nullptr ? std::atoi(std::string(attribute->value(), attribute->value_size()).c_str()) : 0;
    };
    editor->mFirstXFixed = own("firstxaxisfixed") == 1;
    editor->mLastXFixed = own("lastxaxisfixed") == 1;
    editor->mGapSize = own("gap-size");
    return editor;
}

// Needs at least 129 ids, which Create checks; with fewer, the ranges taken here would run past
// the end of the list.
DeprecatedVelocityCurveEditor::DeprecatedVelocityCurveEditor(const std::string& inName,
                                                             const std::vector<uint32_t>& inParamIds,
                                                             DeclarativeUI::IParameterControllerGenerator* inGenerator)
    : DeprecatedBasicCurveEditor(inName), IViewControlled(inGenerator, inParamIds, this),
      mFeedbackParamIds(inParamIds.begin(), inParamIds.begin() + 128), mCountParamId(inParamIds[128]),
      mPointParamIds(inParamIds.begin() + 129, inParamIds.end())
{
    mMaxPoints = int(mPointParamIds.size() / 2);
}

void DeprecatedVelocityCurveEditor::UpdateAfterChildrenLoading()
{
    DeprecatedBasicCurveEditor::UpdateAfterChildrenLoading();
    // The count goes first: values for points that do not exist yet are ignored, and a new count
    // resets the positions.
    ParameterValueChanged(int32_t(mCountParamId));
    for (const uint32_t id : mPointParamIds)
        ParameterValueChanged(int32_t(id));
}

// Writes the count as a share of the maximum, 3 of 10 as 0.3, and then all the points, because
// adding or removing one moves the later ones to other pairs. Pairs beyond the count keep their
// last values. The gestures opened here stay open until the caller's side runs CloseAll.
void DeprecatedVelocityCurveEditor::SendPointsToParameters()
{
    const auto write = [&](uint32_t inId, float inValue) {
        mGesture.Open(GetParameterController(int32_t(inId)));
        SetParamValue(int32_t(inId), false, inValue);
    };
    write(mCountParamId, mMaxPoints > 0 ? float(GetPointCount()) / float(mMaxPoints) : 0.0f);
    for (int i = 0; i < GetPointCount() && size_t(2 * i + 1) < mPointParamIds.size(); ++i)
    {
        const juce::Point<float> values = ValuesOf(i);
        write(mPointParamIds[size_t(2 * i)], values.x);
        write(mPointParamIds[size_t(2 * i + 1)], values.y);
    }
}

void DeprecatedVelocityCurveEditor::mouseDown(const juce::MouseEvent& inEvent)
{
    DeprecatedBasicCurveEditor::mouseDown(inEvent);
    if (inEvent.mods.isLeftButtonDown())
        SendPointsToParameters();
}

void DeprecatedVelocityCurveEditor::mouseUp(const juce::MouseEvent& inEvent)
{
    DeprecatedBasicCurveEditor::mouseUp(inEvent);
    mGesture.CloseAll();
}

void DeprecatedVelocityCurveEditor::MovePoint(int inIndex, juce::Point<int> inPosition)
{
    DeprecatedBasicCurveEditor::MovePoint(inIndex, inPosition);
    SendPointsToParameters();
}

void DeprecatedVelocityCurveEditor::OnPointMouseDown(int inIndex, const juce::MouseEvent& inEvent)
{
    // A plain left press writes nothing; a drag that follows it does so through MovePoint.
    if (!inEvent.mods.isRightButtonDown() && !inEvent.mods.isCtrlDown())
        return;
    if (inIndex < GetPointCount())
        RemovePoint(inIndex);
    UpdateCurve();
    // The removed point hears no release: the gesture ends with the press.
    SendPointsToParameters();
    mGesture.CloseAll();
}

void DeprecatedVelocityCurveEditor::OnPointMouseUp(int /*inIndex*/)
{
    mGesture.CloseAll();
}

void DeprecatedVelocityCurveEditor::ParameterValueChanged(int32_t inParamId)
{
    const auto id = uint32_t(inParamId);
    if (const auto it = std::find(mFeedbackParamIds.begin(), mFeedbackParamIds.end(), id); it != mFeedbackParamIds.end())
    {
        const float v = GetParameterController(inParamId)->GetValue();
        // Zero and values above 1 start no bar, and leave one that is already fading as it is.
        if (v <= 0.0f || v > 1.0f)
            return;
        const auto k = size_t(it - mFeedbackParamIds.begin());
        // Twenty ticks of 60 ms make a bar last about 1.2 seconds. Nothing is repainted here; the
        // next tick does that, after lowering the life to 19.
        mLife[k] = 20;
        mValue[k] = v;
        startTimer(60);
        return;
    }
    if (const auto it = std::find(mPointParamIds.begin(), mPointParamIds.end(), id); it != mPointParamIds.end())
    {
        // Both ids of a pair lead to the same point, and both values are read again whichever of
        // them changed.
        const int d = int(it - mPointParamIds.begin()) / 2;
        if (d >= GetPointCount())
            return;
        const int s = PointSide();
        const float x = GetParameterController(int32_t(mPointParamIds[size_t(2 * d)]))->GetValue();
        const float y = 1.0f - GetParameterController(int32_t(mPointParamIds[size_t(2 * d + 1)]))->GetValue();
        const juce::Point<int> target(int(float(getWidth() - s) * x), int(float(getHeight() - s) * y));
        if (GetPoint(d).getPosition() == target)
            return;
        GetPoint(d).setTopLeftPosition(target);
        ConstrainAll();
        UpdateCurve();
        return;
    }
    if (id == mCountParamId)
    {
        const int c = std::min(CurveMaths::ValueIndexOf(*GetParameterController(inParamId)), mMaxPoints);
        // A curve needs its two ends, so a count below 2 is ignored; an equal count keeps the
        // present positions.
        if (c <= 1 || c == GetPointCount())
            return;
        ResetCurve();
        // ResetCurve has already made two points, so a count of 5 adds 3. They wait at the right
        // edge, where they do not hold back earlier points when the pairs arrive in index order.
        for (int i = 0; i + 2 < c; ++i)
            AddPoint(1.0f, 1.0f);
        UpdateCurve();
    }
}

void DeprecatedVelocityCurveEditor::timerCallback()
{
    bool any = false;
    for (int& life : mLife)
    {
        if (life < 21)
            life = life > 1 ? life - 1 : 0;
        any = any || life > 0;
    }
    // The last tick stops the timer but still repaints, which clears the final bar.
    if (!any)
        stopTimer();
    repaint();
}

void DeprecatedVelocityCurveEditor::PaintContent(juce::Graphics& g)
{
    DeprecatedBasicCurveEditor::PaintContent(g);
    const int n = GetPointCount();
    if (n < 2)
        return;
    const int a = PointSide();
    for (size_t k = 0; k < mLife.size(); ++k)
    {
        if (mLife[k] <= 0)
            continue;
        // The bar fades with its life: 20 gives an alpha of 255, 10 gives 128 and 1 gives 13.
        const auto alpha = juce::uint8(float(mLife[k]) * 0.05f >= 1.0f ? 255 : int(std::nearbyint(float(mLife[k]) * 12.75f)));
        g.setColour(juce::Colours::lightgrey.withAlpha(alpha));
        const float x = float(int(float(getWidth() - a) * mValue[k] + float(a / 2)));
        int right = n - 1;
        // Finds the first inner point whose centre lies to the right of x, or else keeps the last
        // point, so right is at least 1 and right - 1 is a valid index.
        for (int j = 1; j <= n - 2; ++j)
            if (float(GetPoint(j).getX()) + float(a) * 0.5f > x)
            {
                right = j;
                break;
            }
        const juce::Point<int> p = GetPoint(right - 1).getPosition(), q = GetPoint(right).getPosition();
        // A vertical segment would make the division below one by zero.
        if (q.x == p.x)
            continue;
        // Interpolates linearly between the two centres: with 40 pixel points at (0, 360) and
        // (400, 0), x = 220 gives 380 - 360 * 200 / 400 = 200, and the bar runs from there to the
        // bottom.
        const float y = (float(p.y) + float(a) * 0.5f) +
                        float(q.y - p.y) * (x - (float(p.x) + float(a) * 0.5f)) / float(q.x - p.x);
        if (y < float(getHeight()))
            g.fillRect(juce::Rectangle<float>(x, y, 1.0f, float(getHeight()) - y));
    }
}

} // namespace Corvane::JuceCorvaneLib
