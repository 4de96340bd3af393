#include "jucecorvanelib/src/PresetManager/ParsedXmlFile.h"

namespace Corvane::JuceCorvaneLib
{

bool LoadParsedXmlFile(const std::string& path, ParsedXmlFilePtr& holder, bool full)
{
    // Parsed inside its final home: the tree points into mText, which must not move.
    auto file = std::make_unique<ParsedXmlFile>();
    file->mDocument = std::make_unique<xml_tools::Document>();
    if (!xml_tools::LoadDocument(path, file->mDocument, file->mText, full))
        return false;
    xml_tools::Node* root = file->mDocument->first_node();
    if (root != nullptr && root->type() == rapidxml::node_declaration)
        root = root->next_sibling();
    file->mRoot = root;
    holder = std::move(file);
    return true;
}

void ReleaseParsedXmlFile(ParsedXmlFilePtr& holder)
{
    holder.reset();
}

} // namespace Corvane::JuceCorvaneLib
