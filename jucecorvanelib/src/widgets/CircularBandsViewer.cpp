/*
 * Draws one closed curve from the values of all bands, twice: in software and in an OpenGL pass.
 * The data runs one way: parameter values become one anchor per band, the anchors become a curve
 * flattened to points, and PaintContent strokes and fills these. PaintContent also stores a copy
 * with y flipped, together with the level, under mDrawLock. The OpenGL pass reads only that copy,
 * so it shows nothing until PaintContent has run once.
 */
#include "jucecorvanelib/src/widgets/CircularBandsViewer.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/CorvaneContext.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/OpenGLGraphicalUtility.h"

#include "jucecorvanelib/src/widgets/OpenGLPixelFrame.h"

#include <juce_opengl/juce_opengl.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

using Node = rapidxml::xml_node<char>;

namespace
{
constexpr double kPi = 3.141592653589793;
} // namespace

CircularBandsViewer* CircularBandsViewer::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    // The value is read as a float and cut to a whole number before the check, so 4.7 gives 4
    // bands and 3.9 is refused.
    const auto bands = uint32_t(XMLUtils::GetBoundedAttribute<float>("nb-bands", inNode, style, 0.0f, FLT_MAX));
    if (bands < 4)
        throw CException(inName + ": You must have at least 4 bands", __FILE__, __LINE__);
    const auto* colour = inNode->first_attribute("curve-color");
    std::vector<std::string> names;
    for (uint32_t i = 0; i < bands; ++i)
        names.push_back("Band" + std::to_string(i));
    DeclarativeUI::ParamListDescription description =
        ParametersAttributes::ReadParamListDescription(inNode, inName, ioShared, names);
    return new CircularBandsViewer(inName, std::move(description), bands,
                                   colour != nullptr ? AColour::GetColourFromAttribute(colour, ioShared)
                                                     : juce::Colour(0xFFFF0000));
}

CircularBandsViewer::CircularBandsViewer(const std::string& inName, DeclarativeUI::ParamListDescription inDescription,
                                         uint32_t inBands, juce::Colour inColour)
    : SmartComponent(inName), IViewControlledWithParamList(this, std::move(inDescription), inBands), mColour(inColour)
{
    SetOpenGLRendered(true);
    // Half a sector is added to each angle so that a band points at the middle of its sector: 4
    // bands lie at 45, 135, 225 and 315 degrees.
    for (uint32_t j = 0; j < inBands; ++j)
        mAngles.push_back(float(kPi / double(inBands)) + float(j) * float(2.0 * kPi) / float(inBands));
}

// Both requests are needed: repaint leads to PaintContent, which rebuilds the stored outline, and
// the trigger asks for the OpenGL pass that draws it.
void CircularBandsViewer::UpdateLayout()
{
    repaint();
    TriggerOpenGLRepaint();
}

// The id is not needed, since the next painting reads all bands again.
void CircularBandsViewer::ParameterValueChanged(int32_t /*inParamId*/)
{
    repaint();
    TriggerOpenGLRepaint();
}

// A band without a controller adds nothing but still counts in the mean. The cube makes the level
// rise fast at first: a mean of 0.5 already gives 0.875.
float CircularBandsViewer::GetLevel() const
{
    float sum = 0.0f;
    for (std::size_t i = 0; i < mAngles.size(); ++i)
        if (const auto* controller = GetParameterControllerAtIndex(i))
            sum += std::clamp(controller->GetValue(), 0.0f, 1.0f);
    const float mean = mAngles.empty() ? 0.0f : sum / float(mAngles.size());
    return 1.0f + std::pow(mean - 1.0f, 3.0f);
}

std::vector<juce::Point<float>> CircularBandsViewer::Anchors() const
{
    const float cx = float(getWidth()) / 2.0f;
    const float cy = float(getHeight()) / 2.0f;
    const float side = float(std::min(getWidth(), getHeight()));
    std::vector<juce::Point<float>> anchors;
    for (std::size_t i = 0; i < mAngles.size(); ++i)
    {
        const auto* controller = GetParameterControllerAtIndex(i);
        const float v = controller != nullptr ? std::clamp(controller->GetValue(), 0.0f, 1.0f) : 0.0f;
        // The constant part keeps a band at 0 a little away from the centre, so the shape never
        // shrinks to a point. With a smaller side of 100, a value of 0.5 gives a distance of
        // 24.75.
        const float r = (0.425f * v + 0.035f) * side;
        // Sine for x and minus cosine for y turn the angle clockwise from the top, as y grows
        // downwards here.
        anchors.push_back({cx + r * std::sin(mAngles[i]), cy - r * std::cos(mAngles[i])});
    }
    return anchors;
}

std::vector<juce::Point<float>> CircularBandsViewer::Outline() const
{
    const std::vector<juce::Point<float>> anchors = Anchors();
    const std::size_t n = anchors.size();
    // This is the usual handle length for a cubic that imitates a circular arc of one sector; for
    // 4 bands it is about 0.552 of the radius. It needs at least one band, which the check in
    // Create ensures.
    const float k = float(4.0 / 3.0 * std::tan(kPi / (2.0 * double(n))));
    const juce::Point<float> centre(float(getWidth()) / 2.0f, float(getHeight()) / 2.0f);
    // Each anchor's handles lie along the circle through it, at k times its distance.
    const auto handle = [&](std::size_t inBand, float inTurn) {
        // A quarter turn forward points to the next band and a quarter turn back to the previous
        // one. Both handles of an anchor thus lie on one line, and the curve passes through it
        // without a corner.
        const float r = anchors[inBand].getDistanceFrom(centre);
        const float a = mAngles[inBand] + inTurn;
        return anchors[inBand] + juce::Point<float>(std::sin(a), -std::cos(a)) * (k * r);
    };
    std::vector<OpenGLGraphicalUtility::CubicSegment> segments;
    for (std::size_t i = 0; i < n; ++i)
    {
        // The remainder joins the last band to the first, which closes the curve.
        const std::size_t next = (i + 1) % n;
        segments.push_back({anchors[i], handle(i, float(kPi / 2.0)), handle(next, float(-kPi / 2.0)), anchors[next]});
    }
    std::vector<juce::Point<float>> points;
    OpenGLGraphicalUtility::BezierPoints(segments, points);
    return points;
}

// Cubic ease in and out. The two halves meet at 0.5, where both give 0.5; an input of 0.25 gives
// 0.0625 and 0.875 gives about 0.992.
float CircularBandsViewer::EaseInOut(float inLevel)
{
    return inLevel < 0.5f ? 4.0f * inLevel * inLevel * inLevel : std::pow(2.0f * inLevel - 2.0f, 3.0f) / 2.0f + 1.0f;
}

void CircularBandsViewer::PaintContent(juce::Graphics& g)
{
    SmartComponent::PaintContent(g);
    // Outline and level are worked out before the lock is taken, so the render thread waits only
    // for the copying.
    const std::vector<juce::Point<float>> outline = Outline();
    const float level = GetLevel();
    {
        // The OpenGL pass draws the same outline, y up.
        const std::lock_guard<std::mutex> lock(mDrawLock);
        mOutline.clear();
        for (const auto& point : outline)
            mOutline.push_back({point.x, float(getHeight()) - point.y});
        mLevel = level;
    }
    if (outline.size() < 3)
        return;
    juce::Path path;
    path.startNewSubPath(outline.front());
    for (std::size_t i = 1; i < outline.size(); ++i)
        path.lineTo(outline[i]);
    path.closeSubPath();
    const float f = EaseInOut(level);
    const juce::Point<float> centre(float(getWidth()) / 2.0f, float(getHeight()) / 2.0f);
    const float radius = float(std::min(getWidth(), getHeight())) / 2.0f;
    // The gradient ends at half the smaller side, just beyond the farthest anchor at 0.46 of it.
    // At full level the alpha goes from a tenth at the centre to eight tenths at that radius.
    // RenderOpenGLWithinParentContext repeats these factors, so change both together.
    g.setGradientFill(juce::ColourGradient(mColour.withMultipliedAlpha(std::clamp(0.1f * f, 0.0f, 1.0f)), centre,
                                           mColour.withMultipliedAlpha(std::clamp(0.8f * f, 0.0f, 1.0f)),
                                           centre.translated(radius, 0.0f), true));
    g.fillPath(path);
    g.setColour(mColour.withAlpha(std::clamp(level, 0.0f, 1.0f)));
    g.strokePath(path, juce::PathStrokeType(2.0f * GetScale()));
}

void CircularBandsViewer::RenderOpenGLWithinParentContext()
{
    using namespace juce::gl;
    if (BeginPixelFrame(*this) == nullptr)
        return;
    const float w = float(getWidth());
    const float h = float(getHeight());
    // Held until the end of the drawing, because the outline and the level are read throughout and
    // PaintContent may replace them from the message thread.
    const std::lock_guard<std::mutex> lock(mDrawLock);
    if (mOutline.size() < 3)
        return;
    std::vector<float> fan, strip;
    for (const auto& point : mOutline)
        OpenGLGraphicalUtility::AppendPoint(fan, point);
    const float f = EaseInOut(mLevel);
    const auto argb = [this](float inAlpha) { return mColour.withMultipliedAlpha(std::clamp(inAlpha, 0.0f, 1.0f)).getARGB(); };
    // The outline may be dented between a high and a low band, so its triangle fan serves as the
    // stencil shape and the gradient ring supplies the colour. The count is halved because each
    // point takes two floats.
    OpenGLGraphicalUtility::StencilFill(
        fan.data(), int(fan.size() / 2), 0, 0,
        [&] {
            OpenGLGraphicalUtility::DrawGradientRing(40, argb(0.1f * f), argb(0.8f * f), {w / 2.0f, h / 2.0f}, 0.0f,
                                                     std::min(w, h) / 2.0f, 0.0f, float(2.0 * kPi));
        },
        GL_TRIANGLE_FAN);
    OpenGLGraphicalUtility::StrokePolyline(mOutline, 2.0f * GetScale(), strip);
    DrawStrip(strip, mColour.withAlpha(std::clamp(mLevel, 0.0f, 1.0f)).getARGB());
}

} // namespace Corvane::JuceCorvaneLib
