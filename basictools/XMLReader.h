#pragma once

#include "basictools/xml_tools.h"

#include <memory>
#include <string>

namespace Corvane
{

// Reads one description file whose outer element is "rootnode". Readers use the members
// directly; `root` and the tree point into `buffer`, which lives as long as the reader.
// A parse error leaves the constructor as CException.
class XMLReader
{
public:
    explicit XMLReader(const std::string& path);
    virtual ~XMLReader();

    bool loaded = false;
    xml_tools::DocumentPtr document;
    std::string buffer;
    xml_tools::Node* root = nullptr;
};

} // namespace Corvane
