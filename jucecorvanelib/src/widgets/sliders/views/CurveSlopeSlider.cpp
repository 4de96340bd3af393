// The curve slope slider: its attributes, cursor and curve.
#include "jucecorvanelib/src/widgets/sliders/views/CurveSlopeSlider.h"

#include "jucecorvanelib/src/widgets/sliders/features/FeatureSupport.h"

namespace Corvane::JuceCorvaneLib
{

// Shows a slider's value as the bend of one quadratic segment in a centred square. The attributes
// are read first, then the resize cursor is set once the children are loaded and again on each
// enablement change. Painting rebuilds the path from the current size, scale and value, so no
// curve is kept between paints.
void CurveSlopeSlider::SetSpecificAttributes(const rapidxml::xml_node<char>* inNode, SShared& ioShared)
{
    const FeatureAttributes attributes(inNode, ioShared);
    mRising = attributes.Flag("rising", true);
    mMargin = attributes.Number("margin", 6.0f);
    mCurveSize = attributes.Number("curve-size", 4.0f);
    mReverse = mRising;
}

const DeclarativeUI::AttributesMap& CurveSlopeSlider::GetAttributesMap() const
{
    using Map = DeclarativeUI::AttributesMap;
    // Built on the first call and shared by all sliders of this class. The defaults repeat those
    // of SetSpecificAttributes, so change both together.
    static const Map table = [this] {
        Map map("curveslopeslider", ISlider::GetAttributesMap());
        map.DefReadWrite("curve-size", &CurveSlopeSlider::mCurveSize, 4.0f)
            .DefReadWrite("margin", &CurveSlopeSlider::mMargin, 6.0f)
            .DefReadWrite("rising", &CurveSlopeSlider::mRising, true);
        return map;
    }();
    return table;
}

void CurveSlopeSlider::UpdateAfterChildrenLoading()
{
    ISlider::UpdateAfterChildrenLoading();
    UpdateResizeCursor();
}

void CurveSlopeSlider::enablementChanged()
{
    UpdateResizeCursor();
    ISlider::enablementChanged();
    repaint();
}

// The control point slides along a diagonal of the square. Falling, a position of 0 puts it
// bottom-left, 0.5 at the centre, which gives a straight line, and 1 top-right; rising, 0 puts it
// bottom-right and 1 top-left.
juce::Path CurveSlopeSlider::GetCurve() const
{
    const float k = GetScale();
    const float width = float(getWidth());
    const float height = float(getHeight());
    const float side = std::min(width, height) - 2.0f * k * mMargin;
    const float x0 = (width - side) * 0.5f;
    const float y0 = (height - side) * 0.5f;
    const float v = GetPosition(-1);
    juce::Path curve;
    if (!mRising)
    {
        curve.startNewSubPath(x0, y0);
        curve.quadraticTo(x0 + v * side, y0 + (1.0f - v) * side, x0 + side, y0 + side);
    }
    else
    {
        const float u = 1.0f - v;
        curve.startNewSubPath(x0, y0 + side);
        curve.quadraticTo(x0 + u * side, y0 + u * side, x0 + side, y0);
    }
    return curve;
}

void CurveSlopeSlider::PaintContent(juce::Graphics& g)
{
    g.setColour(GetCurrentDrawable()->GetTextDrawable().GetColour());
    g.strokePath(GetCurve(), juce::PathStrokeType(GetScale() * mCurveSize, juce::PathStrokeType::curved,
                                                  juce::PathStrokeType::butt));
}

} // namespace Corvane::JuceCorvaneLib
