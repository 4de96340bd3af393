#pragma once
// The file-level definitions of a parameter-actions document: its "constants" element
// ("double" and "string" constants, "xmlfile" includes of further constants) defined in the
// build context before the document's rules are built.
// Threads: the thread that builds the rules.

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"

#include <rapidxml/rapidxml.hpp>

#include <string>

namespace Corvane::VodizivUdo::ActionFileParsingHelper
{

// Reads the node's first "constants" child; includes are found in inFolder. False when an
// element it does not know stopped the reading (logged). Errors throw CException; constants
// defined before the error stay. A constants file that includes itself, directly or through
// others, is read once and the cycle logged.
bool ParseActionConstants(const rapidxml::xml_node<char>& inNode, JuceCorvaneLib::SShared& ioShared,
                          const std::string& inFolder);

// Everything file-level of an actions document; today its constants.
void ParseActionFile(const rapidxml::xml_node<char>& inRoot, JuceCorvaneLib::SShared& ioShared,
                     const std::string& inFolder);

} // namespace Corvane::VodizivUdo::ActionFileParsingHelper
