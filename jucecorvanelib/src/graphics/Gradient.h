#pragma once
// A colour gradient that fills and strokes paint instead of a plain colour: declared in the XML
// by six attributes behind the owner's prefix, turned into a fill for every rectangle painted.
// Three kinds: linear, radial and angular (the colours turn clockwise around point 1, starting
// in the direction of point 2). The toolkit draws the first two; the angular kind is painted
// from an image of the fill's colours.
//
// A plain value; any thread for the value operations, the message thread for painting.

#include "jucecorvanelib/src/DeclarativeUI/AttributesMap.h"

#include <juce_graphics/juce_graphics.h>
#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib {

struct SShared;

// The gradient's axis relative to the painted rectangle: 0 is its left or top edge, 1 its right
// or bottom edge.
struct GradientDirection
{
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 1.0f;
    bool operator==(const GradientDirection& inOther) const
    {
        return x0 == inOther.x0 && y0 == inOther.y0 && x1 == inOther.x1 && y1 == inOther.y1;
    }
};

class Gradient
{
public:
    enum class Type : int32_t
    {
        Linear = 0,
        Radial = 1,
        Angular = 2,
    };

    struct ColorStop
    {
        float position = 0.0f;
        juce::Colour colour;
    };

    // Whether the node or its fallback carries any gradient attribute behind the prefix.
    static bool IsDefinedInXML(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inFallback,
                               const std::string& inPrefix);
    // Reads the attributes present (colours, size, mirror, direction, type) into the gradient,
    // each assigned right after it is read; errors throw CException and stop the reading there.
    void InitFromXML(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inFallback,
                     const SShared& inShared, const std::string& inComponentName, const std::string& inPrefix);

    // "up", "down", "left", "right" or four expressions "x0,y0,x1,y1".
    static GradientDirection ReadDirection(const std::string& inText, const std::string& inComponentName);
    // Four numbers with six decimals, joined by commas.
    static std::string DirectionToString(const GradientDirection& inDirection);
    // One colour (a stop at 1), or "position,colour;position,colour;..." from 0 to 1. Without a
    // build context only hexadecimal colours and plain numbers are accepted.
    static std::vector<ColorStop> ReadGradientColors(const std::string& inText, const SShared* inShared);
    static std::string ColorsToString(const std::vector<ColorStop>& inColors);
    // The keyword of a type text, or CException for another non-empty text.
    static Type ReadType(const std::string& inText);

    // The fill for the rectangle; the fallback colour is the owner's plain colour. The radial
    // flag is set for the radial kind; an angular fill is painted by SetFill.
    juce::ColourGradient CreateColourGradient(juce::Rectangle<float> inArea, juce::Colour inFallback) const;
    // Sets the gradient as the fill of the graphics context for the rectangle.
    void SetFill(juce::Graphics& g, juce::Rectangle<float> inArea, juce::Colour inFallback) const;
    // The angular fill of the gradient's points and colours over the pixels of the area.
    static juce::Image RenderAngular(const juce::ColourGradient& inGradient, juce::Rectangle<int> inArea);

    // The five run-time attributes of a gradient of an Owner, behind the prefix: getters read
    // the gradient given by inRead, setters change the one given by inWrite in place, without
    // comparing and without a change notice. "gradient-type" takes the number (0, 1, 2),
    // "gradient-color" hexadecimal colours only.
    template <class Owner, class Write, class Read>
    static void AddAttributesToMap(DeclarativeUI::AttributesMap& ioMap, Write inWrite, Read inRead,
                                   const std::string& inPrefix);

    bool operator!=(const Gradient& inOther) const;
    bool operator==(const Gradient& inOther) const { return !(*this != inOther); }

    GradientDirection mDirection;
    std::vector<ColorStop> mColors;
    float mSize = 1.0f;
    bool mMirror = false;
    Type mType = Type::Linear;
};

template <class Owner, class Write, class Read>
void Gradient::AddAttributesToMap(DeclarativeUI::AttributesMap& ioMap, Write inWrite, Read inRead,
                                  const std::string& inPrefix)
{
    ioMap
        .DefAccessors(
            inPrefix + "gradient-size", [inRead](const Owner& o) { return inRead(o).mSize; },
            [inWrite](Owner& o, float v) { inWrite(o).mSize = v; }, 1.0)
        .DefAccessors(
            inPrefix + "gradient-type", [inRead](const Owner& o) { return int(inRead(o).mType); },
            [inWrite](Owner& o, int v) { inWrite(o).mType = Type(v); }, 0)
        .DefAccessors(
            inPrefix + "mirror-gradient", [inRead](const Owner& o) { return inRead(o).mMirror; },
            [inWrite](Owner& o, bool v) { inWrite(o).mMirror = v; }, false)
        .DefAccessors(
            inPrefix + "gradient-color", [inRead](const Owner& o) { return ColorsToString(inRead(o).mColors); },
            [inWrite](Owner& o, const std::string& v) { inWrite(o).mColors = ReadGradientColors(v, nullptr); },
            std::string())
        .DefAccessors(
            inPrefix + "gradient-direction",
            [inRead](const Owner& o) { return DirectionToString(inRead(o).mDirection); },
            [inWrite](Owner& o, const std::string& v) { inWrite(o).mDirection = ReadDirection(v, {}); },
            std::string("down"));
}

} // namespace Corvane::JuceCorvaneLib
