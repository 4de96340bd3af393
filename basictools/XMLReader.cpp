#include "basictools/XMLReader.h"

#include "basictools/Log.h"

#include <fstream>

namespace Corvane
{

XMLReader::XMLReader(const std::string& path)
{
    if (!std::ifstream(path).is_open())
    {
        CLOG_ERROR("gui", "XMLReader:", __LINE__, " [XMLReader] ", " File not found : ", path);
        return;
    }
    document = std::make_unique<xml_tools::Document>();
    if (xml_tools::LoadDocument(path, document, buffer, false))
        root = document->first_node("rootnode");
    loaded = root != nullptr;
    if (!loaded)
        CLOG_ERROR("gui", "XMLReader:", __LINE__, " [XMLReader] ", " Error on opening XML file : ", path);
}

XMLReader::~XMLReader() = default;

} // namespace Corvane
