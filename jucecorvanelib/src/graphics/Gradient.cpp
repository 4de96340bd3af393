/*
 * Parses a gradient's colours, direction, size and type from XML text and turns them into a JUCE
 * fill. The text readers throw on malformed input, and the two string writers produce text that
 * those readers accept. SetFill builds a ColourGradient for the area from the stored fields;
 * linear and radial types hand it to JUCE directly, while the angular type is first rendered into
 * an image that then serves as the fill. Stop positions and direction coordinates are fractions,
 * so one gradient fits an area of any size.
 */
#include "jucecorvanelib/src/graphics/Gradient.h"

#include "basictools/CException.h"
#include "basictools/stlutils/StringUtils.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include <cmath>
#include <cstdio>
#include <map>

namespace Corvane::JuceCorvaneLib {

using Corvane::VodizivUdo::ArithmeticExpression;

namespace {

// Expressions evaluated with this map can use numbers but no named constants.
const std::map<std::string, double> kNoConstants;

// Six decimals are a rounded form: one third is written as 0.333333, so reading the text back need
// not give the identical value.
std::string SixDecimals(double inValue)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%.6f", inValue);
    return text;
}

juce::Colour ParseStopColour(const std::string& inText, const SShared* inShared)
{
    return inShared != nullptr ? AColour::GetColourFromString(*inShared, inText) : AColour::ParseHexColourOrThrow(inText);
}

} // namespace

// A single one of these attributes is enough, whether it stands in the node or in the fallback.
bool Gradient::IsDefinedInXML(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inFallback,
                              const std::string& inPrefix)
{
    for (const char* name :
         {"gradient-color", "gradient-direction", "gradient-size", "gradient-type", "mirror-gradient", "radial-gradient"})
        if (XMLUtils::FindAttribute(inPrefix + name, inNode, inFallback) != nullptr)
            return true;
    return false;
}

void Gradient::InitFromXML(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inFallback,
                           const SShared& inShared, const std::string& inComponentName, const std::string& inPrefix)
{
    // Each field is assigned even when its attribute is missing, so a second call does not keep
    // settings from the first. The defaults are no stops, size 1, no mirror, direction down and
    // linear.
    mColors = ReadGradientColors(
        XMLUtils::GetResolvedStringAttribute(inShared, inPrefix + "gradient-color", inNode, inFallback, ""), &inShared);
    mSize = XMLUtils::GetBoundedFloatAttribute(inShared, inPrefix + "gradient-size", inNode, inFallback, 1.0f);
    mMirror = XMLUtils::GetOptionalPrefixedBool(inShared, "mirror-gradient", inPrefix, inNode, inFallback).value_or(false);
    mDirection = ReadDirection(
        XMLUtils::GetResolvedStringAttribute(inShared, inPrefix + "gradient-direction", inNode, inFallback, "down"),
        inComponentName);
    const std::string type =
        XMLUtils::GetResolvedStringAttribute(inShared, inPrefix + "gradient-type", inNode, inFallback, "");
    // An explicit type wins; the radial flag is read just when the type is missing or resolves to
    // empty text.
    if (!type.empty())
        mType = ReadType(type);
    else
        mType = XMLUtils::GetOptionalPrefixedBool(inShared, "radial-gradient", inPrefix, inNode, inFallback).value_or(false)
                    ? Type::Radial
                    : Type::Linear;
}

Gradient::Type Gradient::ReadType(const std::string& inText)
{
    if (inText == "linear")
        return Type::Linear;
    if (inText == "radial")
        return Type::Radial;
    if (inText == "angular")
        return Type::Angular;
    throw CException("Unknown gradient-type value. Authorized values are: linear, radial & angular.", __FILE__,
                     __LINE__);
}

GradientDirection Gradient::ReadDirection(const std::string& inText, const std::string& inComponentName)
{
    // The values are fractions of the area with y pointing down, so "up" runs from y = 1 at the
    // bottom to y = 0 at the top.
    if (inText == "up")
        return {0.0f, 1.0f, 0.0f, 0.0f};
    if (inText == "down")
        return {0.0f, 0.0f, 0.0f, 1.0f};
    if (inText == "left")
        return {1.0f, 0.0f, 0.0f, 0.0f};
    if (inText == "right")
        return {0.0f, 0.0f, 1.0f, 0.0f};
    std::vector<std::string> pieces;
    SplitString(inText, pieces, ",");
    // Text that is not one of the four words has to be four comma-separated expressions, each
    // evaluated on its own.
    if (pieces.size() != 4)
        throw CException("[Gradient] GradientDirection must explicit x0, y0, x1 & y1 coordinates for component " +
                             inComponentName,
                         __FILE__, __LINE__);
    const auto value = [&](size_t i) { return float(ArithmeticExpression::Evaluate(pieces[i], kNoConstants)); };
    return {value(0), value(1), value(2), value(3)};
}

std::string Gradient::DirectionToString(const GradientDirection& inDirection)
{
    // Uses the order that ReadDirection expects; a direction given as "down" comes out as four
    // numbers, not as the word.
    return SixDecimals(inDirection.x0) + "," + SixDecimals(inDirection.y0) + "," + SixDecimals(inDirection.x1) + "," +
           SixDecimals(inDirection.y1);
}

std::vector<Gradient::ColorStop> Gradient::ReadGradientColors(const std::string& inText, const SShared* inShared)
{
    std::vector<ColorStop> stops;
    if (inText.empty())
        return stops;
    if (inText.find(';') == std::string::npos)
    {
        // Text without a semicolon is one colour, kept as the end stop. CreateColourGradient later
        // puts the fallback colour at the start.
        stops.push_back({1.0f, ParseStopColour(inText, inShared)});
        return stops;
    }
    std::vector<std::string_view> pieces;
    SplitStringToVector(inText, pieces, ";");
    for (const std::string_view piece : pieces)
    {
        // Splits at the first comma only, so further commas stay with the colour text.
        const size_t comma = piece.find(',');
        if (comma == std::string_view::npos)
            throw CException(R"(Bad syntax for gradient-color attribute. Expected "rel_pos,color;rel_pos,color;...")",
                             __FILE__, __LINE__);
        const std::string_view position = piece.substr(0, comma);
        // The position may be an expression; the shared constants are available to it when shared
        // data is given.
        const double value = inShared != nullptr ? ArithmeticExpression::Evaluate(position, inShared->mDoubleConstants)
                                                 : ArithmeticExpression::Evaluate(position, kNoConstants);
        stops.push_back({float(value), ParseStopColour(std::string(piece.substr(comma + 1)), inShared)});
    }
    // The ends are compared exactly: a list that starts at 0.1 is rejected, as is one that stops
    // at 0.99.
    if (stops.size() < 2 || stops.front().position != 0.0f || stops.back().position != 1.0f)
        throw CException("gradient-color attribute malformed. You must define at least 2 positions & colors. First "
                         "position must be 0.0 and last one must be 1.0.",
                         __FILE__, __LINE__);
    return stops;
}

std::string Gradient::ColorsToString(const std::vector<ColorStop>& inColors)
{
    if (inColors.empty())
        return {};
    // Written without a position, because the reader takes text without a semicolon to be a colour
    // as a whole.
    if (inColors.size() == 1)
        return inColors.front().colour.toDisplayString(true).toStdString();
    std::string text;
    for (const ColorStop& stop : inColors)
    {
        if (!text.empty())
            text += ";";
        text += SixDecimals(stop.position) + "," + stop.colour.toDisplayString(true).toStdString();
    }
    return text;
}

juce::ColourGradient Gradient::CreateColourGradient(juce::Rectangle<float> inArea, juce::Colour inFallback) const
{
    juce::ColourGradient fill;
    // An angular gradient is marked as not radial here; RenderAngular uses just its two points and
    // its colours.
    fill.isRadial = mType == Type::Radial;
    if (mColors.empty())
    {
        // Without stops the gradient is made from the fallback colour, from slightly darker to
        // slightly brighter.
        fill.addColour(0.0, inFallback.withMultipliedBrightness(0.9f));
        fill.addColour(1.0, inFallback.withMultipliedBrightness(1.1f));
    }
    else if (mColors.size() == 1)
    {
        fill.addColour(0.0, inFallback);
        fill.addColour(1.0, mColors.front().colour);
    }
    else
        for (const ColorStop& stop : mColors)
            fill.addColour(stop.position, stop.colour);

    // Turns fractions into coordinates: x0 = 0.5 in an area at x = 10 with a width of 200 gives
    // 110.
    const juce::Point<float> a0(inArea.getX() + mDirection.x0 * inArea.getWidth(),
                                inArea.getY() + mDirection.y0 * inArea.getHeight());
    const juce::Point<float> a1(inArea.getX() + mDirection.x1 * inArea.getWidth(),
                                inArea.getY() + mDirection.y1 * inArea.getHeight());
    fill.point2 = a1;
    if (!mMirror)
    {
        // The size shortens the gradient towards its end point. From y = 0 to y = 100 with a size
        // of 0.5, the first colour sits at 50 and the last stays at 100.
        fill.point1 = a1 + (a0 - a1) * mSize;
        return fill;
    }
    // Reflects the end point about the start, which makes the start the middle of the line: 50 and
    // 100 give a first point of 0.
    fill.point1 = a0 * 2.0f - a1;
    // Mirrored: A0 in the middle, each colour point placed symmetrically about it.
    std::vector<std::pair<double, juce::Colour>> points;
    // Copied out first, because the colours are cleared before the mirrored ones are added.
    for (int i = 0; i < fill.getNumColours(); ++i)
        points.emplace_back(fill.getColourPosition(i), fill.getColour(i));
    fill.clearColours();
    const double s = mSize;
    // Walks backwards because the last stop, at position 1, has r = 0.5 for any size and so
    // supplies the outer ends 0 and 1 first. With a size of 0.5, the stop at position 0 has r =
    // 0.25 and lands at 0.25 and 0.75, leaving a plain band of its colour between them.
    for (auto point = points.rbegin(); point != points.rend(); ++point)
    {
        const double r = point->first * s / 2.0 + (0.5 - s / 2.0);
        fill.addColour(0.5 - r, point->second);
        fill.addColour(0.5 + r, point->second);
    }
    return fill;
}

juce::Image Gradient::RenderAngular(const juce::ColourGradient& inGradient, juce::Rectangle<int> inArea)
{
    // Not cleared on creation, since the loops below write each pixel.
    juce::Image image(juce::Image::ARGB, std::max(1, inArea.getWidth()), std::max(1, inArea.getHeight()), false,
                      juce::SoftwareImageType());
    const auto c = inGradient.point1;
    // Angle around the first point, 0 straight up and growing clockwise, because y points down.
    const auto theta = [&](float x, float y) { return std::atan2(x - c.x, c.y - y); };
    const float start = theta(inGradient.point2.x, inGradient.point2.y);
    constexpr float kTwoPi = juce::MathConstants<float>::twoPi;
    constexpr int kTableSize = 1024;
    juce::PixelARGB table[kTableSize];
    // Colours are looked up in a table made once, which spares an interpolation for each pixel.
    inGradient.createLookupTable(table, kTableSize);
    const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            // The area's offset is added because the gradient's points are in drawing coordinates,
            // while x and y count from the image's corner.
            const float a = theta(float(inArea.getX() + x) + 0.5f, float(inArea.getY() + y) + 0.5f) - start;
            // The difference can be negative, so a full turn is added before the remainder is
            // taken. With the start pointing right, a pixel straight above the centre has a =
            // -pi/2 and gets position 0.75.
            const float position = std::fmod(a + kTwoPi, kTwoPi) / kTwoPi;
            const int index = juce::jlimit(0, kTableSize - 1, juce::roundToInt(position * float(kTableSize - 1)));
            // The table entries are premultiplied, as the ARGB image stores them, so they are
            // copied without conversion.
            reinterpret_cast<juce::PixelARGB*>(pixels.getPixelPointer(x, y))->set(table[index]);
        }
    return image;
}

// Sets the fill and draws nothing; the caller fills or strokes its shape afterwards.
void Gradient::SetFill(juce::Graphics& g, juce::Rectangle<float> inArea, juce::Colour inFallback) const
{
    const juce::ColourGradient fill = CreateColourGradient(inArea, inFallback);
    if (mType != Type::Angular)
    {
        g.setGradientFill(fill);
        return;
    }
    // The pixels a fill of the area can touch (a stroke reaches a little beyond it).
    const auto pixels = g.getClipBounds().getIntersection(inArea.expanded(64.0f).getSmallestIntegerContainer());
    // The translation puts the image's corner at the place its pixels were computed for; without
    // it the sweep would be shifted.
    g.setFillType(juce::FillType(RenderAngular(fill, pixels),
                                 juce::AffineTransform::translation(float(pixels.getX()), float(pixels.getY()))));
}

bool Gradient::operator!=(const Gradient& inOther) const
{
    if (!(mDirection == inOther.mDirection) || mSize != inOther.mSize || mMirror != inOther.mMirror ||
        mType != inOther.mType)
        return true;
    if ((mColors.size() == 1) != (inOther.mColors.size() == 1))
        return true;
    // The position of a lone stop is not used when the fill is built, so its colour alone decides.
    if (mColors.size() == 1)
        return mColors.front().colour != inOther.mColors.front().colour;
    // Lists of different lengths differ, also when one of them is empty: an owner compares
    // before it assigns, and a list of stops must replace an empty one.
    if (mColors.size() != inOther.mColors.size())
        return true;
    for (size_t i = 0; i < mColors.size(); ++i)
        if (mColors[i].position != inOther.mColors[i].position || mColors[i].colour != inOther.mColors[i].colour)
            return true;
    return false;
}

} // namespace Corvane::JuceCorvaneLib
