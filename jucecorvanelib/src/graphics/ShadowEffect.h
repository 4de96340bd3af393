#pragma once
// The parameters of one soft shadow (switch, colour, blur radius, offset; drop or inner) and
// their reader: "<prefix>shadow", "<prefix>shadow-color", "<prefix>shadow-radius" and
// "<prefix>shadow-offset" ("x,y", two expressions truncated to integers).
// A plain record; read on the message thread while the interface is built.

#include <juce_graphics/juce_graphics.h>
#include <rapidxml/rapidxml.hpp>

#include <string>

namespace Corvane::JuceCorvaneLib {

struct SShared;

struct ShadowEffect
{
    bool mEnabled = false;
    juce::Colour mColour;
    float mRadius = 0.0f;            // unscaled pixels
    juce::Point<int> mOffset;        // unscaled pixels
    bool mInner = false;             // fixed by the kind

    // The attributes present behind the prefix; an absent switch turns the shadow off, other
    // absent attributes keep their values. Errors throw CException.
    static void ReadFromXML(ShadowEffect& ioShadow, const rapidxml::xml_node<char>* inNode,
                            const rapidxml::xml_node<char>* inFallback, const SShared& inShared,
                            const std::string& inPrefix);
    // "x,y" into the offset; an empty text gives (0, 0). CException for another form.
    static juce::Point<int> ReadOffset(const std::string& inText, const SShared* inShared);

protected:
    explicit ShadowEffect(bool inInner) : mInner(inInner) {}
};

// The starting values of the effects read from XML: enabled, opaque black, radius 0, no offset.
struct DropShadowEffect : ShadowEffect
{
    DropShadowEffect() : ShadowEffect(false) { mEnabled = true, mColour = juce::Colours::black; }
};

struct InnerShadowEffect : ShadowEffect
{
    InnerShadowEffect() : ShadowEffect(true) { mEnabled = true, mColour = juce::Colours::black; }
};

} // namespace Corvane::JuceCorvaneLib
