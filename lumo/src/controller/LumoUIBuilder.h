#pragma once
// The product's UI builder: the plug-in's builder (VuvorUIBuilder) plus the product's own
// elements, offered by the base builder's two hooks. Widgets come from the product's component
// table, non-visual elements of the actions node from its action table (LumoElementRows.cpp,
// one row per element). Every element that reaches a hook needs a "title", whatever its tag;
// a tag the tables do not hold gives null (the base builder then reports it).
// Threads: the message thread.

#include "vodizivudo/src/GUI/VuvorUIBuilder.h"
#include "lumo/src/controller/gui/ProductElements.h"

#include <string_view>
#include <vector>

namespace Corvane::Lumo
{

using ProductComponentCreator = JuceCorvaneLib::DeclarativeUI::SmartComponent* (*)(const ProductElementContext&);
using ProductActionCreator = JuceCorvaneLib::DeclarativeUI::ISmartComponentListener* (*)(const ProductElementContext&);

struct ProductComponentRow
{
    std::string_view mTag;
    ProductComponentCreator mCreator;
};

struct ProductActionRow
{
    std::string_view mTag;
    ProductActionCreator mCreator;
};

// The product's tables (tags compared exactly).
const std::vector<ProductComponentRow>& ProductComponentRows();
const std::vector<ProductActionRow>& ProductActionRows();

class LumoUIBuilder : public VodizivUdo::VuvorUIBuilder
{
public:
    using VuvorUIBuilder::VuvorUIBuilder;

    SmartComponent* CreateCustomComponent(const Node& inNode, const std::string& inTitle) override;
    JuceCorvaneLib::DeclarativeUI::ISmartComponentListener* CreateCustomAction(const Node& inNode,
                                                                              const std::string& inTitle) override;
};

} // namespace Corvane::Lumo
