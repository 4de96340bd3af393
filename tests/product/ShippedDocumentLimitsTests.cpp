// The shipped documents expand well inside the limits of the declarative walker: a limit that the
// product's own panel came near would refuse a skin or an include only a little larger.

#include "ProductBundle.h"
#include "ProductInProcess.h"

#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "lumo/src/controller/LumoUIBuilder.h"
#include "tests/uitest/UiSession.h"
#include "vodizivudo/src/GUI/VuvorViewComp.h"
#include "vodizivudo/src/actions/ActionFileParsingHelper.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

class ShippedDocuments : public Corvane::Test::DisplayTest
{
};

TEST_F(ShippedDocuments, ExpandWellInsideTheWalkLimits)
{
    constexpr int64_t kWellInside = XMLUtils::kMaxExpandedElements / 20;
    const std::string resources = ProductTest::ProductBundle() + "/Contents/Resources/";

    // The panel, with everything its build includes, counted as the builder counts it.
    ProductTest::ProductInProcess product(48000.0, 256);
    ASSERT_TRUE(product.mPlugin);
    Corvane::VodizivUdo::VuvorViewComp root;
    Corvane::Lumo::LumoUIBuilder builder(*product.mController, &root, 0);
    ASSERT_TRUE(builder.BuildUI(resources + "Lumo V_gui.xml", "")) << builder.GetLastError();
    EXPECT_GT(builder.GetShared().mExpandedElements, 1000);
    EXPECT_LT(builder.GetShared().mExpandedElements, kWellInside);

    // The parameter rules, every element's children walked as their readers walk them.
    const xml_tools::DocumentPtr actions =
        xml_tools::MakeDocumentFromText(xml_tools::ReadFileToString(resources + "Lumo V_actions.xml"), false);
    Corvane::JuceCorvaneLib::SShared shared;
    const XMLUtils::ExpansionScope scope(shared);
    Corvane::VodizivUdo::ActionFileParsingHelper::ParseActionFile(*actions->first_node("rootnode"), shared, resources);
    std::function<void(rapidxml::xml_node<char>&)> walk = [&](rapidxml::xml_node<char>& inElement) {
        Corvane::JuceCorvaneLib::ForEachChildNode(inElement, shared, {}, walk, 1);
    };
    Corvane::JuceCorvaneLib::ForEachChildNode(*actions->first_node("rootnode"), shared, {}, walk, 1);
    EXPECT_GT(shared.mExpandedElements, 3);
    EXPECT_LT(shared.mExpandedElements, kWellInside);
}

} // namespace
