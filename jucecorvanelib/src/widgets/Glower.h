#pragma once
// Glower, element "glower": a container of exactly one widget that paints a coloured glow along
// the child's outline (its rectangle, with the rounded corners of the child's drawable), above
// its own background and under the child.
//
// The thickness is given in pixels at the size the element has once its children are built;
// from then on it is a fraction of the height, so the glow follows zoom.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class Glower : public DeclarativeUI::SmartComponent
{
public:
    // The element's creator; the caller owns the result. "glow-thickness" and "glow-color" are
    // required (CException).
    static Glower* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);

    Glower(const std::string& inName, float inThickness, juce::Colour inColour);

    // Makes the thickness a fraction of the height; CException when the element has not exactly
    // one child.
    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics& g) override;

    // The glow's thickness at the current height, and the outline it follows (null child: empty).
    float GetThickness() const;
    juce::Path GetOutline() const;
    juce::Colour GetColour() const { return mGlowColour; }

private:
    float mGlowThickness;
    juce::Colour mGlowColour;
    bool mNormalised = false;
};

} // namespace Corvane::JuceCorvaneLib
