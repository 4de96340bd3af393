#pragma once
// The parameters of one soft shadow (switch, colour, blur radius, offset; drop or inner) and
// their reader: "<prefix>shadow", "<prefix>shadow-color", "<prefix>shadow-radius" and
// "<prefix>shadow-offset" ("x,y", two expressions truncated to integers).
// A plain record; read on the message thread while the interface is built.

#include "jucecorvanelib/src/DeclarativeUI/AttributesMap.h"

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
    // "x,y" in decimal.
    static std::string OffsetToString(juce::Point<int> inOffset);

    // The four run-time attributes of the shadow member of an Owner behind the prefix:
    // "shadow" (switch), "shadow-color", "shadow-radius" and "shadow-offset" ("x,y"; an empty
    // text is (0, 0)). A changed value tells the owner (OnAttributeMemberChanged).
    template <class Owner, class Kind>
    static void AddAttributesToMapImpl(DeclarativeUI::AttributesMap& ioMap, Kind Owner::*inMember,
                                       const std::string& inPrefix);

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

template <class Owner, class Kind>
void ShadowEffect::AddAttributesToMapImpl(DeclarativeUI::AttributesMap& ioMap, Kind Owner::*inMember,
                                          const std::string& inPrefix)
{
    static_assert(std::is_base_of_v<ShadowEffect, Kind>, "a shadow member");
    // Stores a differing value and tells the owner.
    const auto store = [](Owner& ioOwner, auto& ioField, const auto& inValue) {
        if (ioField == inValue)
            return;
        ioField = inValue;
        ioOwner.OnAttributeMemberChanged();
    };
    ioMap
        .DefAccessors(
            inPrefix + "shadow", [inMember](const Owner& o) { return (o.*inMember).mEnabled; },
            [inMember, store](Owner& o, bool v) { store(o, (o.*inMember).mEnabled, v); }, false)
        .DefAccessors(
            inPrefix + "shadow-color", [inMember](const Owner& o) { return (o.*inMember).mColour; },
            [inMember, store](Owner& o, juce::Colour v) { store(o, (o.*inMember).mColour, v); },
            juce::Colours::black)
        .DefAccessors(
            inPrefix + "shadow-radius", [inMember](const Owner& o) { return (o.*inMember).mRadius; },
            [inMember, store](Owner& o, float v) { store(o, (o.*inMember).mRadius, v); }, 0.0)
        .DefAccessors(
            inPrefix + "shadow-offset", [inMember](const Owner& o) { return OffsetToString((o.*inMember).mOffset); },
            [inMember, store](Owner& o, const std::string& v) { store(o, (o.*inMember).mOffset, ReadOffset(v, nullptr)); },
            std::string());
}

} // namespace Corvane::JuceCorvaneLib
