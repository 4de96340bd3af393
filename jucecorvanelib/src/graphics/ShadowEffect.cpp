/*
 * Turns shadow attributes into a ShadowEffect and converts its offset to and from text.
 * ReadFromXML goes through ReadOffset with the shared constants, while the run-time attribute
 * setter passes null and so has no named constants to use. OffsetToString writes plain integers in
 * the same "x,y" form that ReadOffset splits.
 */
#include "jucecorvanelib/src/graphics/ShadowEffect.h"

#include "basictools/CException.h"
#include "basictools/stlutils/StringUtils.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include <map>

namespace Corvane::JuceCorvaneLib {

juce::Point<int> ShadowEffect::ReadOffset(const std::string& inText, const SShared* inShared)
{
    if (inText.empty())
        return {};
    std::vector<std::string> pieces;
    SplitString(inText, pieces, ",");
    if (pieces.size() != 2)
        throw CException("[ShadowEffect] wrong offset declaration, expecting \"x,y\", but using \"" + inText + "\".",
                         __FILE__, __LINE__);
    static const std::map<std::string, double> kNoConstants;
    const auto value = [&](const std::string& inPiece) {
        const double v = inShared != nullptr
                             ? VodizivUdo::ArithmeticExpression::Evaluate(inPiece, inShared->mDoubleConstants)
                             : VodizivUdo::ArithmeticExpression::Evaluate(inPiece, kNoConstants);
        // The cast cuts towards zero: 2.9 becomes 2 and -2.9 becomes -2.
        return int(v);
    };
    return {value(pieces[0]), value(pieces[1])};
}

std::string ShadowEffect::OffsetToString(juce::Point<int> inOffset)
{
    return std::to_string(inOffset.x) + "," + std::to_string(inOffset.y);
}

void ShadowEffect::ReadFromXML(ShadowEffect& ioShadow, const rapidxml::xml_node<char>* inNode,
                               const rapidxml::xml_node<char>* inFallback, const SShared& inShared,
                               const std::string& inPrefix)
{
    // An absent switch is stored as false, which overrides the enabled state that DropShadowEffect
    // and InnerShadowEffect start with.
    ioShadow.mEnabled =
        XMLUtils::GetOptionalPrefixedBool(inShared, "shadow", inPrefix, inNode, inFallback).value_or(false);
    if (const auto* colour = XMLUtils::FindPrefixedAttribute("shadow-color", inPrefix, inNode, inFallback))
        ioShadow.mColour = AColour::GetColourFromAttribute(colour, inShared);
    ioShadow.mRadius =
        XMLUtils::GetBoundedFloatAttribute(inShared, inPrefix + "shadow-radius", inNode, inFallback, ioShadow.mRadius);
    const std::string offset =
        XMLUtils::GetResolvedPrefixedStringAttribute(inShared, "shadow-offset", inPrefix, inNode, inFallback, "");
    // ReadOffset would turn an empty text into (0, 0), so this test is what keeps the old offset
    // when the attribute is absent.
    if (!offset.empty())
        ioShadow.mOffset = ReadOffset(offset, &inShared);
}

} // namespace Corvane::JuceCorvaneLib
