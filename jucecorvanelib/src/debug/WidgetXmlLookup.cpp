#include "jucecorvanelib/src/debug/WidgetXmlLookup.h"

#include "basictools/xml_tools.h"

#include <set>

namespace Corvane::JuceCorvaneLib::Debug
{

namespace
{
using Node = rapidxml::xml_node<char>;

std::string TitleOf(const Node& inNode, bool inStopAtColon)
{
    const rapidxml::xml_attribute<char>* attribute = inNode.first_attribute("title");
    std::string title = attribute != nullptr ? std::string(attribute->value(), attribute->value_size()) : std::string();
    if (inStopAtColon)
        if (const size_t colon = title.find(':'); colon != std::string::npos)
            title.erase(colon);
    return title;
}

const Node* FindBelow(const Node& inNode, const std::string& inTitle, bool inStyle)
{
    for (const Node* child = inNode.first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        if (TitleOf(*child, inStyle) == inTitle && std::string(child->name()) != "xmlfile_component")
            return child;
        if (const Node* found = FindBelow(*child, inTitle, inStyle))
            return found;
    }
    return nullptr;
}

void CollectFiles(const Node& inNode, std::vector<std::string>& ioFiles)
{
    for (const Node* child = inNode.first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        if (std::string(child->name()) == "xmlfile_component")
        {
            if (const rapidxml::xml_attribute<char>* file = child->first_attribute("filename"))
                ioFiles.emplace_back(file->value(), file->value_size());
        }
        else
            CollectFiles(*child, ioFiles);
    }
}

FoundElement Find(const std::string& inFolder, const std::string& inFile, const std::string& inTitle,
                  const std::string& inSection, std::set<std::string>& ioVisited)
{
    FoundElement result;
    if (!ioVisited.insert(inFile).second)
        return result;
    xml_tools::DocumentPtr document = std::make_unique<xml_tools::Document>();
    std::string buffer;
    const Node* root = nullptr;
    try
    {
        root = xml_tools::LoadRootNode(inFolder + "/" + inFile, document, buffer, false);
    }
    catch (const std::exception&)
    {
        return result;
    }
    if (root == nullptr)
        return result;
    const bool style = inSection == "predefined-styles";
    if (const Node* section = root->first_node(inSection.c_str()))
        if (const Node* found = FindBelow(*section, inTitle, style))
        {
            result.mFound = true;
            result.mFile = inFile;
            xml_tools::PrintNode(result.mText, found, 0, 0);
            result.mTitle = TitleOf(*found, false);
            return result;
        }
    std::vector<std::string> files;
    if (const Node* components = root->first_node("components"))
        CollectFiles(*components, files);
    for (const std::string& file : files)
        if (result = Find(inFolder, file, inTitle, inSection, ioVisited); result.mFound)
            return result;
    return result;
}
} // namespace

FoundElement FindElementInGuiFile(const std::string& inFolder, const std::string& inFile, const std::string& inTitle,
                                  const std::string& inSection)
{
    std::set<std::string> visited;
    return Find(inFolder, inFile, inTitle, inSection, visited);
}

} // namespace Corvane::JuceCorvaneLib::Debug
