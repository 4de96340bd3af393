/*
 * Builds the product's own interface elements by finding an XML tag in a table and calling the
 * creator of the matching row. The creator receives the node, its title, the shared state and this
 * builder. Widgets are offered to the base class first, while actions go straight to the product's
 * table.
 */
#include "lumo/src/controller/LumoUIBuilder.h"

#include "basictools/XMLUtils.h"

namespace Corvane::Lumo
{

namespace
{
// The element's tag; the "title" every product element needs, checked before the tag.
std::string_view CheckedTag(const rapidxml::xml_node<char>& inNode)
{
    XMLUtils::CheckRequiredAttribute(inNode.first_attribute("title"), "lumo/src/controller/LumoUIBuilder", __LINE__,
                                     "title", {});
    // The length comes from the parser, so no terminator is needed; the view is valid only while
    // the document's text is.
    return {inNode.name(), inNode.name_size()};
}

template <class Row>
const Row* FindRow(const std::vector<Row>& inRows, std::string_view inTag)
{
    for (const Row& row : inRows)
        if (row.mTag == inTag)
            return &row;
    return nullptr;
}
} // namespace

LumoUIBuilder::SmartComponent* LumoUIBuilder::CreateCustomComponent(const Node& inNode, const std::string& inTitle)
{
    // A tag that the base class handles wins over a product row of the same name.
    if (SmartComponent* component = VuvorUIBuilder::CreateCustomComponent(inNode, inTitle))
        return component;
    const ProductComponentRow* row = FindRow(ProductComponentRows(), CheckedTag(inNode));
    return row == nullptr ? nullptr : row->mCreator({inNode, inTitle, mShared, *this});
}

JuceCorvaneLib::DeclarativeUI::ISmartComponentListener* LumoUIBuilder::CreateCustomAction(const Node& inNode,
                                                                                         const std::string& inTitle)
{
    const ProductActionRow* row = FindRow(ProductActionRows(), CheckedTag(inNode));
    return row == nullptr ? nullptr : row->mCreator({inNode, inTitle, mShared, *this});
}

} // namespace Corvane::Lumo
