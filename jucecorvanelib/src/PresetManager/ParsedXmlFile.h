#pragma once

// An XML file held in memory with its parsed tree (the parser works in place on the text, so
// the text lives in the same object as the tree). Any thread, one holder per thread at a time.

#include "basictools/xml_tools.h"

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{

struct ParsedXmlFile
{
    std::string mText;
    xml_tools::DocumentPtr mDocument;
    // The first node, or the one after it when the first is the XML declaration.
    xml_tools::Node* mRoot = nullptr;
};

using ParsedXmlFilePtr = std::unique_ptr<ParsedXmlFile>;

// False for a missing or empty file, the holder keeping what it had. A parse error throws the
// XML tools' CException ("Failed to parse file: ..."). full keeps the declaration, comments
// and processing instructions as nodes.
bool LoadParsedXmlFile(const std::string& path, ParsedXmlFilePtr& holder, bool full);
void ReleaseParsedXmlFile(ParsedXmlFilePtr& holder);

} // namespace Corvane::JuceCorvaneLib
