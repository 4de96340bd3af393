/*
 * Builds a single-child wrapper from XML and strokes a glow around that child. Create looks up
 * thickness and colour with both the element and its predefined style at hand.
 * UpdateAfterChildrenLoading has to run once the element has its size, because it turns the pixel
 * thickness into a height fraction that GetThickness multiplies back. PaintContent asks GetOutline
 * for the child's shape at each paint, so a moved or resized child leaves no stale path behind.
 */
#include "jucecorvanelib/src/widgets/Glower.h"

#include "basictools/CException.h"
#include "basictools/XMLUtils.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/ALookAndFeel.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ADrawable.h"

#include <limits>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

Glower* Glower::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared)
{
    const auto* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const float thickness = XMLUtils::GetRequiredBoundedAttribute<float>(
        "glow-thickness", inNode, style, ioShared.mDoubleConstants, std::numeric_limits<float>::max(), inName);
    const auto* colour = XMLUtils::FindAttribute("glow-color", inNode, style);
    XMLUtils::CheckRequiredAttribute(colour, "jucecorvanelib/src/AColour", 227, "glow-color", inName);
    return new Glower(inName, thickness, AColour::GetColourFromAttribute(colour, ioShared));
}

Glower::Glower(const std::string& inName, float inThickness, juce::Colour inColour)
    : SmartComponent(inName), mGlowThickness(inThickness), mGlowColour(inColour)
{
}

void Glower::UpdateAfterChildrenLoading()
{
    const float height = float(getHeight());
    // An element without height keeps the thickness in pixels.
    if (height > 0.0f && !mNormalised)
    {
        // For example, 4 pixels at height 200 are stored as 0.02, and GetThickness then gives 8 at
        // height 400. The flag keeps a second call from dividing the fraction again.
        mGlowThickness /= height;
        mNormalised = true;
    }
    if (mNamedChildren.size() != 1)
        throw CException("Glower component " + getName().toStdString() + " must have only one child.",
                         "jucecorvanelib/src/widgets/Glower", 34);
}

float Glower::GetThickness() const
{
    return mNormalised ? mGlowThickness * float(getHeight()) : mGlowThickness;
}

juce::Path Glower::GetOutline() const
{
    juce::Path outline;
    if (mNamedChildren.empty() || mNamedChildren.front().child == nullptr)
        return outline;
    const SmartComponent& child = *mNamedChildren.front().child;
    // JUCE bounds are relative to the parent, so for a direct child the path is already in the
    // space PaintContent draws in.
    const juce::Rectangle<float> bounds = child.getBounds().toFloat();
    // The child's own look: its rounded corners, inherited along its chain.
    const ADrawable& drawable = child.GetDrawable();
    const int corners = drawable.GetRoundedCorners();
    if (corners != 0)
    {
        const float r = drawable.GetRoundedCornersSize();
        outline.addRoundedRectangle(bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(), r, r,
                                    ADrawable::Sides::TopLeft(corners), ADrawable::Sides::TopRight(corners),
                                    ADrawable::Sides::BottomLeft(corners), ADrawable::Sides::BottomRight(corners));
    }
    else
    {
        outline.addRectangle(bounds);
    }
    return outline;
}

void Glower::PaintContent(juce::Graphics& g)
{
    SmartComponent::PaintContent(g);
    // Without a child there is no outline to follow, so only the base content is painted.
    if (mNamedChildren.empty() || mNamedChildren.front().child == nullptr)
        return;
    juce::Path outline = GetOutline();
    ALookAndFeel::GetInstance()->StrokePathWithGlow(g, outline, mGlowColour, 1.0f, GetThickness());
}

} // namespace Corvane::JuceCorvaneLib
