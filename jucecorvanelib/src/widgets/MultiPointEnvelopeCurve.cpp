// The curve of a multi-point envelope editor: its bend handles, the path through the points with
// each segment's tension, its glowing stroke and the fill below it, and the attributes that set
// them.
#include "jucecorvanelib/src/widgets/MultiPointEnvelopeEditor.h"

#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/ALookAndFeel.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/EnvelopeCurves.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace Corvane::JuceCorvaneLib
{

namespace EC = EnvelopeCurves;

// ---- bend handle ---------------------------------------------------------------------------------

IMultiPointEnvelopeEditor::BendableSegment::BendableSegment(const std::string& inName,
                                                            IMultiPointEnvelopeEditor* inOwner, int inIndex)
    : JuceCorvaneLib::BendableSegment(inName, inOwner, inIndex), mEditor(inOwner)
{
}

// Draws two triangles pointing up and down, with all sizes taken from the component's own bounds.
// At 26 by 38 pixels the gap is 8 and each arrow is 15 high.
void IMultiPointEnvelopeEditor::BendableSegment::PaintContent(juce::Graphics& g)
{
    const bool over = isMouseOver(false);
    if (mPaintOnlyWhenHovered && !over)
        return;
    const float w = float(getWidth());
    const float h = float(getHeight());
    const float gap = 0.30769232f * w;
    const float top = (h - gap) / 2.0f;
    const juce::Colour colour = mEditor->mSegmentColour;
    // Moves a channel two sevenths of the way to white: 0 becomes 73 and 255 stays 255. Away from
    // the mouse the arrows are drawn at half alpha.
    const auto lighten = [](juce::uint8 inChannel) { return juce::uint8(255 - int((255 - inChannel) * 0.71428573f)); };
    g.setColour(juce::Colour(lighten(colour.getRed()), lighten(colour.getGreen()), lighten(colour.getBlue()),
                             over ? colour.getAlpha() : juce::uint8(0x80)));
    juce::Path arrows;
    arrows.addTriangle(0.5f * w, 0.0f, 0.8f * w, top, 0.2f * w, top);
    arrows.addTriangle(0.2f * w, top + gap, 0.8f * w, top + gap, 0.5f * w, h);
    g.fillPath(arrows);
}

// ---- geometry ------------------------------------------------------------------------------------

double IMultiPointEnvelopeEditor::ZoomedY(double inY) const
{
    // Path, bend handles and SegmentYAt share this conversion, so they stay aligned at any
    // vertical zoom.
    return EC::ZoomY(inY, getHeight(), mVerticalZoom, mBipolar);
}

// Reads the stored curve value, not the handle's bend. There is no bounds check: inSegment and the
// point after it must both exist.
double IMultiPointEnvelopeEditor::SegmentYAt(int inSegment, double inX) const
{
    const juce::Point<int> from = CentreOf(inSegment);
    const juce::Point<int> to = CentreOf(inSegment + 1);
    const double y0 = ZoomedY(from.y);
    const double y1 = ZoomedY(to.y);
    const float tension = std::clamp(EC::TensionFromCurve(mSegmentCurve[size_t(inSegment)], mMaxTension),
                                     -mMaxTension, mMaxTension);
    return EC::SegmentCurveY(from.x, y0, to.x, y1, tension, inX);
}

// Sets the handle's position and bend from the stored curve value and the centres of the segment's
// two points. Both points must therefore be placed first, and a new bend must already be in
// mSegmentCurve or it is overwritten here.
void IMultiPointEnvelopeEditor::PlaceBendHandle(int inSegment)
{
    if (inSegment < 0 || inSegment + 1 >= mActivePointCount)
    {
        std::cout << "out of bounds dragging" << std::endl;
        return;
    }
    // The active count can run ahead of the child lists, so those are checked separately.
    if (size_t(inSegment) >= mSegmentComponents.size() || size_t(inSegment + 1) >= mPointComponents.size())
        return;
    JuceCorvaneLib::BendableSegment& handle = *mSegmentComponents[size_t(inSegment)];
    const int hw = ScaledSize(26.0f);
    const int hh = ScaledSize(38.0f);
    const juce::Point<int> from = CentreOf(inSegment);
    const juce::Point<int> to = CentreOf(inSegment + 1);
    const double y0 = ZoomedY(from.y);
    const double y1 = ZoomedY(to.y);
    // Centres the handle between the points: from 100 to 200 with a 26 pixel handle, left is 150 -
    // 13 = 137.
    const int left = (from.x + to.x) / 2 - hw / 2;
    const float tension = EC::TensionFromCurve(mSegmentCurve[size_t(inSegment)], mMaxTension);
    double top = 0.0;
    // A straight segment has its middle halfway between the two levels: 50 and 150 with a 38 pixel
    // handle give a top of 81.
    if (tension == 0.0f)
        top = (y0 + y1 - hh) / 2.0;
    else if (from.x == to.x)
        top = (y0 + y1) / 2.0 - hh / 2;
    else
        top = EC::SegmentCurveY(from.x, y0, to.x, y1, tension, (from.x + to.x) / 2.0) - hh / 2;
    handle.setTopLeftPosition(left, int(top));
    handle.mBend = std::clamp(tension, -mMaxTension, mMaxTension);
    // The path reads mBend, so it is rebuilt after the bend is set.
    RebuildCurvePath();
}

// The level the fill closes on. Without fill-bottom it lies half a point's size above the lower
// edge: a height of 200 and a point size of 64 give 168.
float IMultiPointEnvelopeEditor::Baseline() const
{
    const int height = getHeight();
    if (mBipolar)
        return float(height) / 2.0f;
    return mFillBottom ? float(height) : float(height - ScaledSize(64.0f) / 2);
}

// Builds an open outline from the baseline up to the first point, along the segments and back down
// to the baseline. Tensions come from the handles' mBend, so handles must be up to date before the
// call.
void IMultiPointEnvelopeEditor::RebuildCurvePath()
{
    // While children are being added or dropped the count and the list can differ; the smaller one
    // keeps CentreOf within bounds.
    const int count = std::min(mActivePointCount, int(mPointComponents.size()));
    if (count == 0)
        return;
    const float baseline = Baseline();
    juce::Path path;
    path.setUsingNonZeroWinding(true);
    const juce::Point<int> first = CentreOf(0);
    // Starting 5 pixels outside the left edge, and ending 5 outside the right one, keeps the
    // vertical sides out of the visible area.
    path.startNewSubPath(-5.0f, baseline);
    path.lineTo(-5.0f, float(ZoomedY(first.y)));
    path.lineTo(float(first.x), float(ZoomedY(first.y)));
    int reached = 0;
    for (int j = 0; j + 1 < count; ++j)
    {
        const juce::Point<int> from = CentreOf(j);
        const juce::Point<int> to = CentreOf(j + 1);
        // A segment ending left of the editor stops the walk, and the closing level is then that
        // of the last point reached.
        if (to.x < 0)
            break;
        reached = j + 1;
        const double y0 = ZoomedY(from.y);
        const double y1 = ZoomedY(to.y);
        // A segment without a handle yet is drawn straight.
        const float tension = size_t(j) < mSegmentComponents.size()
                                  ? std::clamp(mSegmentComponents[size_t(j)]->mBend, -mMaxTension, mMaxTension)
                                  : 0.0f;
        // A bent segment gets one line per pixel column. A vertical or practically straight one
        // needs just the single line to its end.
        if (from.x != to.x && std::abs(tension) >= 0.0001f)
            for (int x = from.x + 1; x <= to.x; ++x)
                path.lineTo(float(x), float(EC::SegmentCurveY(from.x, y0, to.x, y1, tension, x)));
        path.lineTo(float(to.x), float(y1));
    }
    const float lastY = float(ZoomedY(CentreOf(reached).y));
    path.lineTo(float(getWidth() + 5), lastY);
    path.lineTo(float(getWidth() + 5), baseline);
    // Placing points and handles calls this once per child, so an unchanged path returns without
    // another repaint.
    if (path == mCurvePath)
        return;
    mCurvePath = path;
    repaint();
}

// The stretch of the path within [left, right]: lines crossing an edge cut there, closed down to
// the baseline.
juce::Path IMultiPointEnvelopeEditor::ClippedPath(const juce::Rectangle<float>& inClip, float inBaseline) const
{
    const float left = inClip.getX();
    const float right = inClip.getRight();
    juce::Path clipped;
    bool started = false;
    juce::Point<float> previous;
    bool havePrevious = false;
    const auto add = [&](juce::Point<float> inPoint) {
        if (!started)
            clipped.startNewSubPath(inPoint);
        else
            clipped.lineTo(inPoint);
        started = true;
    };
    // Linear interpolation at the edge: from (10, 100) to (20, 50) cut at 14, t is 0.4 and y is
    // 80. The caller rules out vertical lines, which would divide by zero.
    const auto cut = [](juce::Point<float> inA, juce::Point<float> inB, float inX) {
        const float t = (inX - inA.x) / (inB.x - inA.x);
        return juce::Point<float>(inX, inA.y + t * (inB.y - inA.y));
    };
    for (juce::Path::Iterator it(mCurvePath); it.next();)
    {
        const juce::Point<float> point(it.x1, it.y1);
        if (havePrevious && previous.x != point.x)
        {
            // Left is tested before right, which is path order for a line running rightwards
            // across both edges. Points lying exactly on an edge are left to the inclusive test
            // below, so they are not added twice.
            for (const float edge : {left, right})
                if ((previous.x < edge) != (point.x < edge) && point.x != edge && previous.x != edge)
                    add(cut(previous, point, edge));
        }
        if (point.x >= left && point.x <= right)
            add(point);
        previous = point;
        havePrevious = true;
    }
    // With nothing inside the range the result is an empty path.
    if (started)
    {
        const juce::Rectangle<float> bounds = clipped.getBounds();
        clipped.lineTo(bounds.getRight(), inBaseline);
        clipped.lineTo(bounds.getX(), inBaseline);
        clipped.closeSubPath();
    }
    return clipped;
}

void IMultiPointEnvelopeEditor::PaintContent(juce::Graphics& g)
{
    // The element's own look (background, image, text) under the curve.
    SmartComponent::PaintContent(g);
    PaintCurve(g);
}

void IMultiPointEnvelopeEditor::PaintCurve(juce::Graphics& g)
{
    if (mPointComponents.empty())
        return;
    const int width = getWidth();
    const int height = getHeight();
    if (mBipolar && width > 0)
    {
        // The pretty variant draws the middle line in the border colour at low alpha; otherwise
        // the bipolar line colour is used as it is.
        const juce::Colour stroke = mDrawable.mBorder.GetColour();
        g.setColour(mPrettyAlpha ? stroke.withAlpha(juce::uint8(0x33)) : mBipolarLineColour);
        g.fillRect(0, height / 2, width, 1);
    }
    // Scales the stroke with the height the editor had at loading: thickness 2 at 300 pixels
    // against a reference of 200 becomes 3.
    const float k = mReferenceHeight > 0 ? float(height) / float(mReferenceHeight) : 1.0f;
    const float thickness = k * mSegmentThickness;
    // The glow reaches 8 times the thickness, so the clip grows by that much; otherwise the cut
    // ends of the path would show inside the repainted area.
    const float extent = std::ceil(mDrawGlow ? 8.0f * thickness : thickness);
    const juce::Rectangle<float> clip = g.getClipBounds().toFloat().expanded(extent);
    juce::Path path = clip.contains(mCurvePath.getBounds()) ? mCurvePath : ClippedPath(clip, Baseline());
    if (mDrawGlow)
        ALookAndFeel::GetInstance()->StrokePathWithGlow(g, path, mSegmentColour, thickness, 8.0f * thickness);
    else
    {
        g.setColour(mSegmentColour);
        g.strokePath(path, juce::PathStrokeType(thickness));
    }
    if (!mDrawAlpha)
        return;
    // Converts to a byte with both ends limited: 0.5 becomes 128.
    const auto alpha = juce::uint8(mFillAlpha <= 0.0f ? 0 : mFillAlpha >= 1.0f ? 255 : int(std::lround(255.0f * mFillAlpha)));
    const juce::Colour fill = mSegmentColour.withAlpha(alpha);
    if (mPrettyAlpha)
    {
        // A bipolar fill is strongest at the top and bottom and transparent in the middle, through
        // the extra stop at 0.5. A unipolar one fades from the top to nothing at 90 % of the
        // height.
        juce::ColourGradient gradient(fill, 0.0f, 0.0f, mBipolar ? fill : fill.withAlpha(juce::uint8(0)), 0.0f,
                                      mBipolar ? float(height) : float(height) * 0.9f, false);
        if (mBipolar)
            gradient.addColour(0.5, fill.withAlpha(juce::uint8(0)));
        g.setGradientFill(gradient);
    }
    else
        g.setColour(fill);
    g.fillPath(path);
}

// ---- attributes ----------------------------------------------------------------------------------

void IMultiPointEnvelopeEditor::InitFromXML(const std::vector<std::string>&, const rapidxml::xml_node<char>* inNode,
                                            SShared& ioShared)
{
    const auto* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    ReadDraggablePointStyle(inNode, ioShared);
    const auto& constants = ioShared.mDoubleConstants;
    const auto flag = [&](const char* inName, bool inDefault) {
        return XMLUtils::GetBoolAttribute(inName, inNode, style, inDefault, constants);
    };
    const auto number = [&](const char* inName, float inDefault) {
        return XMLUtils::GetBoundedFloatAttribute(ioShared, inName, inNode, style, inDefault);
    };
    mSegmentColour = AColour::GetRequiredColourAttribute("segment-color", inNode, style, ioShared, {});
    // Falls back on the segment colour, which must therefore be read before it.
    mBipolarLineColour =
        AColour::GetOptionalColourAttribute("bipolar-line-color", inNode, style, ioShared).value_or(mSegmentColour);
    mSegmentThickness = number("segment-thickness", mSegmentThickness);
    mAlphaMultiplier = number("alpha-multiplier", mAlphaMultiplier);
    mFillAlpha *= mAlphaMultiplier;
    mMaxPointCount = XMLUtils::GetRequiredBoundedAttribute<int32_t>("max-points", inNode, style, constants, INT32_MAX, {});
    // The value arrays are sized for the maximum once, and AddPoint relies on this: it shifts
    // values into the next slot without resizing. A negative maximum counts as zero.
    const size_t count = size_t(std::max(mMaxPointCount, 0));
    for (auto* values : {&mPointX, &mPointY, &mRandomX, &mRandomY})
        values->resize(count, 0.0f);
    mPointComponents.reserve(count);
    // There is one segment fewer than points; the test keeps the unsigned subtraction from
    // wrapping at zero.
    mSegmentCurve.resize(count > 0 ? count - 1 : 0, 0.0f);
    mMinPointCount = XMLUtils::GetBoundedAttribute<int32_t>("min-points", inNode, style, mMinPointCount, constants,
                                                            INT32_MAX);
    mMaxTension = number("max-tension", mMaxTension);
    mConstrainedLastPoint = flag("constrained-last-point", mConstrainedLastPoint);
    mDrawAlpha = flag("draw-alpha", mDrawAlpha);
    if (mDrawAlpha)
        mPrettyAlpha = flag("pretty-alpha", mPrettyAlpha);
    mDrawGlow = flag("draw-glow", mDrawGlow);
    mFillBottom = flag("fill-bottom", mFillBottom);
    mBipolar = flag("bipolar", mBipolar);
    mWidgetsScale = number("widgets-scale", mWidgetsScale);
    mSetValueOnMouseUp = flag("set-value-on-mouse-up", false);
    // The attribute is the negation of the member, so the default is negated on the way in and the
    // result on the way out.
    mHasLevel = !flag("without-level", !mHasLevel);
    mUsingRates = flag("using-rates", mUsingRates);
    mInvertedRates = flag("inverted-rates", mInvertedRates);
    mXRelative = flag("x-relative", mXRelative);
    mForceRelativeMove = flag("force-relative-move", mForceRelativeMove);
}

} // namespace Corvane::JuceCorvaneLib
