#pragma once
// The attribute readers the curve editors share.
// Threads: the message thread, while the builder creates the widget.

#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <cstdlib>
#include <string>

namespace Corvane::JuceCorvaneLib::CurveAttributes
{

// An integer attribute of the element (else its style) as atoi reads it; the default when absent.
inline int AtoiAttribute(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                         const char* inName, int inDefault)
{
    const auto* attribute = XMLUtils::FindAttribute(inName, inNode, inStyle);
    return attribute != nullptr ? std::atoi(std::string(XMLUtils::AttributeText(attribute)).c_str()) : inDefault;
}

} // namespace Corvane::JuceCorvaneLib::CurveAttributes
