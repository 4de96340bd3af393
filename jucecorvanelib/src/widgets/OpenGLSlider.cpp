/*
 * Draws a rotary knob as a list of coloured ring sectors, with the displayed parameter value as
 * its angle. The sector list is rebuilt for each drawing from the width, the value, the disc
 * colour and the learn state, and both drawing paths consume it: toolkit painting fills each
 * sector as a path, the OpenGL pass draws it as a gradient ring. Geometry or colour changes
 * therefore belong in the sector list, so that the two looks stay alike. A parameter change asks
 * for a redraw of both.
 */
#include "jucecorvanelib/src/widgets/OpenGLSlider.h"

#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/CorvaneContext.h"
#include "jucecorvanelib/src/DeclarativeUI/MidiAssignable.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/OpenGLGraphicalUtility.h"

#include "jucecorvanelib/src/widgets/OpenGLPixelFrame.h"

#include <juce_opengl/juce_opengl.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace Corvane::JuceCorvaneLib
{

using Node = rapidxml::xml_node<char>;

namespace
{
constexpr float kOpenGLSliderPi = 3.14159265358979f;
} // namespace

// The unique_ptr frees the knob if a later setup step throws; on success the raw pointer passes to
// the caller. Without a disc_col on the node or its style the disc colour is fully transparent.
OpenGLSlider* OpenGLSlider::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const SParameterAttribute parameters = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    const SSliderAttribute record = ReadAttributes(inNode, ioShared);
    const auto* disc = XMLUtils::FindAttribute("disc_col", inNode, style);
    const bool bipolar = XMLUtils::GetBoolAttribute("bipolar", inNode, style, false, ioShared.mDoubleConstants);
    auto knob = std::make_unique<OpenGLSlider>(inName, record, ioShared.mParamControllerGenerator,
                                               uint32_t(parameters.mParamId),
                                               disc != nullptr ? AColour::GetColourFromAttribute(disc, ioShared)
                                                               : juce::Colour(0x00000000),
                                               bipolar);
    IViewControlled::ResetParamIds(inNode, inName, ioShared, parameters, *knob, false);
    knob->InitMidiAssignables(ioShared.mMidiAssignmentLookup);
    IViewControlled::RegisterParamTooltip(knob.get(), *knob, ioShared.mParamTooltipManager, parameters);
    return knob.release();
}

OpenGLSlider::OpenGLSlider(const std::string& inName, const SSliderAttribute& inAttributes,
                           DeclarativeUI::IParameterControllerGenerator* inGenerator, uint32_t inParamId,
                           juce::Colour inDisc, bool inBipolar)
    : Slider(inName, inAttributes, inGenerator, inParamId), mDisc(inDisc), mBipolar(inBipolar)
{
    SetOpenGLRendered(true);
}

// The base class handles the change first, then both the toolkit painting and the OpenGL pass are
// asked to redraw.
void OpenGLSlider::ParameterValueChanged(int32_t inParamId)
{
    Slider::ParameterValueChanged(inParamId);
    repaint();
    TriggerOpenGLRepaint();
}

// The clamp keeps the angle computed from this inside the knob's 300 degree sweep.
float OpenGLSlider::GetPosition() const
{
    return std::clamp(GetDisplayedValue(), 0.0f, 1.0f);
}

// An overlay colour with zero alpha counts as no learn state. The const_cast is there because
// GetMidiAssignable is called from a const method.
bool OpenGLSlider::ShowsLearnState() const
{
    return HasParameterController() &&
           const_cast<OpenGLSlider*>(this)->GetMidiAssignable(-1).GetOverlayColour().getAlpha() != 0;
}

// Order matters: later sectors cover earlier ones, so the gap hides part of the full track ring
// and the mark comes last. All lengths are fractions of the width; the height is not consulted,
// and the lower dots reach down to about 0.95 of the width.
std::vector<OpenGLSlider::Sector> OpenGLSlider::Sectors() const
{
    const float w = float(getWidth());
    const float p = GetPosition();
    // Angles grow clockwise from the right, as y points down. Position 0 gives 120 degrees (lower
    // left), 0.5 gives 270 (top) and 1 gives 420, which is 60 (lower right); the gap fills 60 to
    // 120.
    const float value = 2.0f * kOpenGLSliderPi / 3.0f + p * 5.0f * kOpenGLSliderPi / 3.0f;
    juce::Colour track(kTrackColour), gap(kGapColour), disc(mDisc);
    if (ShowsLearnState())
    {
        // Made opaque so that the overlay's own alpha doesn't weaken the even blend below.
        const juce::Colour overlay =
            const_cast<OpenGLSlider*>(this)->GetMidiAssignable(-1).GetOverlayColour().withAlpha(uint8_t(0xFF));
        track = track.interpolatedWith(overlay, 0.5f);
        gap = gap.interpolatedWith(overlay, 0.5f);
        disc = disc.interpolatedWith(overlay, 0.5f);
    }
    const juce::Colour mix = disc.interpolatedWith(track, 0.7f);
    const juce::Point<float> centre(0.5f * w, 0.53515625f * w);
    const float inner = 0.1953125f * w, outer = 0.3671875f * w;
    const float dot = 0.03125f * w;
    // The dots have one radius of 0, which closes the ring into a full disc.
    std::vector<Sector> sectors = {
        {40, track, track, centre, inner, outer, 0.0f, 2.0f * kOpenGLSliderPi},
        {40, gap, gap, centre, inner, outer, kOpenGLSliderPi / 3.0f, 2.0f * kOpenGLSliderPi / 3.0f},
        {15, disc, disc, {0.24609375f * w, 0.91796875f * w}, dot, 0.0f, 0.0f, 2.0f * kOpenGLSliderPi},
        {15, disc, disc, {0.75390625f * w, 0.91796875f * w}, dot, 0.0f, 0.0f, 2.0f * kOpenGLSliderPi},
    };
    // A value arc is two touching rings: a thin inner one fading from the track colour to the mix,
    // and a wider one in the plain disc colour.
    const auto bands = [&](float inFrom, float inTo) {
        sectors.push_back({40, track, mix, centre, 0.29296875f * w, 0.3203125f * w, inFrom, inTo});
        sectors.push_back({40, disc, disc, centre, 0.3203125f * w, outer, inFrom, inTo});
    };
    // A bipolar arc grows from the top towards the value, with the smaller angle passed first. At
    // exactly 0.5 there is no arc, only the mark.
    if (!mBipolar)
        bands(2.0f * kOpenGLSliderPi / 3.0f, value);
    else if (p > 0.5f)
        bands(1.5f * kOpenGLSliderPi, value);
    else if (p < 0.5f)
        bands(value, 1.5f * kOpenGLSliderPi);
    if (mBipolar)
        sectors.push_back({15, disc, disc, {0.5f * w, 0.0390625f * w}, dot, 0.0f, 0.0f, 2.0f * kOpenGLSliderPi});
    // The mark is 7.2 degrees wide and slides back by its width times the position, so it never
    // enters the gap: it spans 120 to 127.2 degrees at 0, and 412.8 to 420 at 1.
    const float mark = kOpenGLSliderPi / 25.0f;
    sectors.push_back({2, disc, disc, centre, 0.25390625f * w, outer, value - p * mark, value + mark - p * mark});
    return sectors;
}

void OpenGLSlider::PaintContent(juce::Graphics& g)
{
    Slider::PaintContent(g);
    for (const Sector& s : Sectors())
    {
        // A unipolar knob at 0 has arcs whose start equals their end; they enclose no area.
        if (!(s.mStart < s.mEnd))
            continue;
        // The outline along the outer arc and back along the inner one.
        juce::Path path;
        for (int i = 0; i <= s.mSegments; ++i)
        {
            const float a = s.mStart + float(i) * (s.mEnd - s.mStart) / float(s.mSegments);
            const juce::Point<float> at(s.mCentre.x + s.mOuterRadius * std::cos(a), s.mCentre.y + s.mOuterRadius * std::sin(a));
            i == 0 ? path.startNewSubPath(at) : path.lineTo(at);
        }
        for (int i = s.mSegments; i >= 0; --i)
        {
            const float a = s.mStart + float(i) * (s.mEnd - s.mStart) / float(s.mSegments);
            path.lineTo(s.mCentre.x + s.mInnerRadius * std::cos(a), s.mCentre.y + s.mInnerRadius * std::sin(a));
        }
        path.closeSubPath();
        if (s.mInner == s.mOuter)
            g.setColour(s.mInner);
        else
        {
            // The colour runs from the inner radius to the outer one.
            const juce::Point<float> centre = s.mCentre;
            juce::ColourGradient gradient(s.mInner, centre, s.mOuter, centre.translated(s.mOuterRadius, 0.0f), true);
            gradient.clearColours();
            gradient.addColour(0.0, s.mInner);
            // Gradient positions are measured from the centre, so the fade has to start at the
            // ratio of the radii: 0.293 / 0.320, about 0.91, for the value arc. The lower bound on
            // the divisor avoids dividing by zero.
            gradient.addColour(double(s.mInnerRadius / std::max(s.mOuterRadius, 1e-3f)), s.mInner);
            gradient.addColour(1.0, s.mOuter);
            g.setGradientFill(gradient);
        }
        g.fillPath(path, juce::AffineTransform());
    }
    if (ShowsLearnState())
    {
        g.setColour(juce::Colours::black);
        g.drawRect(getLocalBounds(), 2);
    }
}

void OpenGLSlider::RenderOpenGLWithinParentContext()
{
    using namespace juce::gl;
    // y down, as the sectors are given: the gap and the end dots at the bottom.
    if (BeginPixelFrame(*this, 10.0, true) == nullptr)
        return;
    const float w = float(getWidth());
    const float h = float(getHeight());
    for (const Sector& s : Sectors())
        OpenGLGraphicalUtility::DrawGradientRing(s.mSegments, s.mInner.getARGB(), s.mOuter.getARGB(), s.mCentre,
                                                 s.mInnerRadius, s.mOuterRadius, s.mStart, s.mEnd);
    if (ShowsLearnState())
    {
        glLineWidth(4.0f);
        glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
        glBegin(GL_LINE_LOOP);
        glVertex2f(0.0f, 0.0f);
        glVertex2f(0.0f, h);
        glVertex2f(w, h);
        glVertex2f(w, 0.0f);
        glEnd();
        // Line width is context state, so it goes back to the OpenGL default for whatever draws
        // next.
        glLineWidth(1.0f);
    }
}

} // namespace Corvane::JuceCorvaneLib
