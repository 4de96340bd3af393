/*
 * Keeps a curve as a row of draggable child points and rebuilds the line and fill paths from their
 * centres. A press on the editor, a drag reported by a point and a resize take the same route: a
 * centre is set, PlacePoint clamps it between its neighbours, and UpdateCurve rebuilds the paths
 * that PaintContent draws. The order of mPoints is the order in x and a point's index must match
 * its place there, so inserting or erasing a single point renumbers them.
 */
#include "jucecorvanelib/src/widgets/BasicCurveEditor.h"

#include "jucecorvanelib/src/widgets/CurvePaths.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The element's own attribute as atoi reads it; 0 when absent.
int OwnInteger(const rapidxml::xml_node<char>* inNode, const char* inName)
{
    // The value is copied with its length because rapidxml does not promise a terminating zero.
    // Text that is no number reads as 0, so a flag written as "true" stays off.
    const auto* attribute = inNode != nullptr ? inNode->first_attribute(inName) : nullptr;
    return attribute != nullptr ? std::atoi(std::string(attribute->value(), attribute->value_size()).c_str()) : 0;
}
} // namespace

BasicCurveEditor* BasicCurveEditor::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                           SShared& /*ioShared*/)
{
    auto* editor = new BasicCurveEditor(inName);
    editor->ReadCurveAttributes(inNode);
    return editor;
}

BasicCurveEditor::BasicCurveEditor(const std::string& inName) : SmartComponent(inName) {}

BasicCurveEditor::~BasicCurveEditor()
{
    RemoveAllPoints();
}

void BasicCurveEditor::ReadCurveAttributes(const rapidxml::xml_node<char>* inNode)
{
    mSeqXAxisConstraint = OwnInteger(inNode, "seqxaxisconstraint") == 1;
    mFirstXFixed = OwnInteger(inNode, "firstxaxisfixed") == 1;
    mLastXFixed = OwnInteger(inNode, "lastxaxisfixed") == 1;
    mGapSize = OwnInteger(inNode, "gap-size");
}

int BasicCurveEditor::ScaledPointSide() const
{
    // Integer arithmetic, rounded down: a 50 pixel point in an editor loaded at height 100 and now
    // 150 high gets 50 * 150 / 100 = 75.
    return mReferenceHeight > 0 ? mPointSize * getHeight() / mReferenceHeight : mPointSize;
}

void BasicCurveEditor::RemoveAllPoints()
{
    for (auto& point : mPoints)
        removeChildComponent(point.get());
    mPoints.clear();
    mDraggedPoint = -1;
}

void BasicCurveEditor::Renumber()
{
    for (size_t i = 0; i < mPoints.size(); ++i)
        mPoints[i]->SetIndex(int(i));
}

void BasicCurveEditor::CentrePoint(DraggablePoint& ioPoint, float inX, float inY)
{
    // The share of the editor's size is recorded only when there is a size to divide by. The
    // corner is worked out from the point's own width, so setSize must come before this call.
    if (getWidth() > 0 && getHeight() > 0)
        ioPoint.mNormalisedPosition = {inX / float(getWidth()), inY / float(getHeight())};
    const int side = ioPoint.getWidth();
    ioPoint.setTopLeftPosition(int(inX - float(side) * 0.5f), int(inY - float(side) * 0.5f));
}

int BasicCurveEditor::AddPoint(float inX, float inY)
{
    const int count = GetPointCount();
    auto point = std::make_unique<DraggablePoint>(GetTitle() + std::to_string(count), this, count,
                                                  juce::Point<int>(int(inX), int(inY)), std::max(1, mPointSize));
    const int side = ScaledPointSide();
    point->setSize(side, side);
    CentrePoint(*point, inX, inY);
    for (const char* image : {"bg-image", "bg-image-hover"})
        if (const std::string text = GetImageAttributeText(image); !text.empty())
            point->SetImageAttribute(image, text, true);
    point->setVisible(true);
    addChildComponent(point.get());
    point->toFront(false);
    // Equal x counts as left, so a new point lands behind those already there: with centres 0, 40,
    // 40 and 90, a click at 40 returns index 3.
    size_t at = 0;
    while (at < mPoints.size() && mPoints[at]->GetCentre().x <= int(inX))
        ++at;
    mPoints.insert(mPoints.begin() + std::ptrdiff_t(at), std::move(point));
    Renumber();
    return int(at);
}

void BasicCurveEditor::RemovePoint(int inIndex)
{
    if (inIndex <= 0 || inIndex >= GetPointCount() - 1)
        return;
    removeChildComponent(mPoints[size_t(inIndex)].get());
    mPoints.erase(mPoints.begin() + inIndex);
    if (mDraggedPoint == inIndex)
        mDraggedPoint = -1;
    Renumber();
    UpdateCurve();
}

void BasicCurveEditor::PlacePoint(int inIndex, float inX, float inY)
{
    const int count = GetPointCount();
    if (inIndex < 0 || inIndex >= count)
        return;
    const float width = float(getWidth());
    float low = 0.0f, high = width;
    // Each end has one free side: a fixed first point gets the range 0 to 0, a fixed last point
    // width to width. Inner points may share an x with a neighbour but not pass it.
    if (inIndex == 0)
        high = mFirstXFixed ? 0.0f : (count > 1 ? float(CentreOf(1).x) : width);
    else if (inIndex == count - 1)
        low = mLastXFixed ? width : float(CentreOf(inIndex - 1).x);
    else
    {
        low = float(CentreOf(inIndex - 1).x);
        high = float(CentreOf(inIndex + 1).x);
    }
    const float x = std::min(std::max(inX, low), high);
    const float y = std::min(std::max(inY, 0.0f), float(getHeight()));
    CentrePoint(*mPoints[size_t(inIndex)], x, y);
}

void BasicCurveEditor::PlaceAllPoints()
{
    for (int i = 0; i < GetPointCount(); ++i)
    {
        const juce::Point<int> centre = CentreOf(i);
        PlacePoint(i, float(centre.x), float(centre.y));
    }
}

void BasicCurveEditor::UpdateCurve()
{
    std::vector<juce::Point<float>> centres;
    for (const auto& point : mPoints)
        centres.push_back(point->GetCentre().toFloat());
    // A gap of 4 set for a reference height of 100 becomes 6 pixels at height 150.
    const float gap = mGapSize > 0 ? float(mGapSize) * float(getHeight()) / float(std::max(1, mReferenceHeight)) : 0.0f;
    if (CurvePaths::Build(centres, gap, float(getWidth()), float(getHeight()), mLinePath, mFillPath))
        repaint();
}

void BasicCurveEditor::ResetPoints()
{
    RemoveAllPoints();
    AddPoint(0.0f, 1.0f);
    AddPoint(1.0f, 0.0f);
    PlaceAllPoints();
    UpdateCurve();
}

void BasicCurveEditor::OnPointDragged(DraggablePoint& /*ioPoint*/, int inIndex, juce::Point<int> inCentre,
                                      const juce::MouseEvent& /*inEvent*/)
{
    if (inIndex >= GetPointCount())
        return;
    PlacePoint(inIndex, float(inCentre.x), float(inCentre.y));
    UpdateCurve();
}

void BasicCurveEditor::OnPointMouseDown(DraggablePoint& /*ioPoint*/, int inIndex, juce::Point<int> /*inCentre*/,
                                        const juce::MouseEvent& inEvent)
{
    if ((inEvent.mods.isRightButtonDown() || inEvent.mods.isCtrlDown()) && inIndex < GetPointCount())
    {
        // Removing destroys the point that reported the click, so its reference must not be used
        // after this call.
        RemovePoint(inIndex);
        UpdateCurve();
    }
}

void BasicCurveEditor::UpdateAfterChildrenLoading()
{
    // Later layouts scale against this height and the points take their size from the image, so
    // both are set before ResetPoints creates any.
    mReferenceHeight = getHeight();
    mLastLayoutBounds = getBounds();
    const juce::Image image = GetImageAttribute("bg-image");
    mPointSize = image.isValid() ? image.getWidth() : 50;
    ResetPoints();
}

void BasicCurveEditor::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    if (mPoints.empty() || mReferenceHeight <= 0)
        return;
    int side = int(float(mPointSize) * float(getHeight()) / float(mReferenceHeight));
    // An odd side is made even so that half of it is a whole number and the centre survives the
    // conversion to integers: 37 becomes 38.
    side += side % 2;
    const float sx = mLastLayoutBounds.getWidth() > 0 ? float(getWidth()) / float(mLastLayoutBounds.getWidth()) : 1.0f;
    const float sy = mLastLayoutBounds.getHeight() > 0 ? float(getHeight()) / float(mLastLayoutBounds.getHeight()) : 1.0f;
    // All centres are scaled before one is clamped. Clamping inside this loop would compare a
    // moved point with neighbours still at their old pixels.
    for (auto& point : mPoints)
    {
        const juce::Point<int> centre = point->GetCentre();
        point->setSize(side, side);
        CentrePoint(*point, float(centre.x) * sx, float(centre.y) * sy);
    }
    mLastLayoutBounds = getBounds();
    PlaceAllPoints();
    UpdateCurve();
}

void BasicCurveEditor::PaintContent(juce::Graphics& g)
{
    const float scale = mReferenceHeight > 0 ? float(getHeight()) / float(mReferenceHeight) : 1.0f;
    CurvePaths::Paint(g, mLinePath, mFillPath, mDrawable.mForeground.GetColour(), scale, float(getHeight()));
}

void BasicCurveEditor::mouseDown(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDown(inEvent);
    if (inEvent.mods.isLeftButtonDown() && mPoints.size() < mMaxPointCount)
    {
        // The press is handed on to the new point, and mouseDrag keeps forwarding by this index
        // until mouseUp clears it.
        mDraggedPoint = AddPoint(float(inEvent.x), float(inEvent.y));
        mPoints[size_t(mDraggedPoint)]->mouseDown(inEvent);
    }
    PlaceAllPoints();
    UpdateCurve();
}

void BasicCurveEditor::mouseDrag(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDrag(inEvent);
    if (mDraggedPoint >= 0 && mDraggedPoint < GetPointCount())
        mPoints[size_t(mDraggedPoint)]->mouseDrag(inEvent);
}

void BasicCurveEditor::mouseUp(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseUp(inEvent);
    mDraggedPoint = -1;
}

} // namespace Corvane::JuceCorvaneLib
