// The console's macro view over the product's own controller: the tree a macro drives with its
// values, the list of every macro, the depth and name rules, and the completion of names. The
// console's socket and lock file lie in a folder of the process's own.
#include "ProductInProcess.h"
#include "tests/common/OwnSocketFolder.h"

#include "vodizivudo/src/Macros/ParamMappingMgr.h"
#include "vodizivudo/src/Remote/RemoteController.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

using namespace Corvane::VodizivUdo;
using ProductTest::ProductInProcess;

namespace
{
[[maybe_unused]] ::testing::Environment* const kOwnSocketFolder =
    ::testing::AddGlobalTestEnvironment(new Corvane::Test::OwnSocketFolderOfTheRun("lumo-console-macros"));

struct MacroCase
{
    const char* line;
    std::string reply;
};

std::string Value(ProductInProcess& ioProduct, const char* inName)
{
    return std::to_string(ioProduct.mController->GetParamValue(ioProduct.ParamId(inName)));
}
} // namespace

TEST(ConsoleMacros, ShowsTheTreeOfEachMacroWithItsValues)
{
    ProductInProcess product(48000.0, 128);
    ASSERT_TRUE(product.mPlugin);
    auto* manager = dynamic_cast<ParamMappingMgr*>(product.mController->GetParamMappingMgr());
    ASSERT_NE(manager, nullptr);
    // Macro 1 drives two parameters; the other macros drive nothing.
    product.mController->ForceParamValue(SourceKind::kGui, product.ParamId("Macro1"), ParamValue(0.25f));
    manager->SetMappedParameterModel(product.ParamId("Macro1"), int32_t(product.ParamId("Osc1_DCWBase")), 0);
    manager->SetMappedParameterModel(product.ParamId("Macro1"), int32_t(product.ParamId("MasterTuneCents")), 1);
    product.RunMessageTimers();

    const std::string name = "Lumo V console macro test " + std::to_string(::getpid());
    RemoteController console(product.mController, name);
    EXPECT_FALSE(std::filesystem::exists("/tmp/Corvane." + name + ".lock")) << "the console's lock file lies in /tmp";
    const std::string macro1 = "Macro1 (" + Value(product, "Macro1") + "n)";
    const std::string dcw = "Osc1_DCWBase (" + Value(product, "Osc1_DCWBase") + "n)";
    const std::string tune = "MasterTuneCents (" + Value(product, "MasterTuneCents") + "n)";
    const std::string macro2 = "Macro2 (" + Value(product, "Macro2") + "n)";
    const MacroCase cases[] = {
        {"show_macro Macro1", macro1 + "\n  |-> " + dcw + "\n  |-> " + tune + "\n"},
        // Children printed at depth 1 show that they drive nothing.
        {"show_macro Macro1 2", macro1 + "\n  |-> " + dcw + " -> empty\n  |-> " + tune + " -> empty\n"},
        {"show_macro Macro1 0", macro1 + "\n"},
        {"show_macro Macro1 -3", macro1 + "\n"},
        {"show_macro Macro1 1x", macro1 + "\n  |-> " + dcw + "\n  |-> " + tune + "\n"},
        {"show_macro Macro1 x", "Error: bad 'depth' argument in command 'show_macro'. Integer expected."},
        {"show_macro Macro1 99999999999", "Error: bad 'depth' argument in command 'show_macro'. Integer expected."},
        {"show_macro Macro2", macro2 + " -> empty\n"},
        {"show_macro Bogus", "Bogus [param not found]\n"},
        {"show_macro _Slot3_Macro1", ""},
        {"show_macro _Slot0_Macro1", "_Slot0_Macro1 [param not found]\n"},
        // Every macro, in byte order, at depth 0.
        {"show_macro \"\" 0", macro1 + "\n" + macro2 + "\nMacro3 (" + Value(product, "Macro3") + "n)\nMacro4 (" +
                                   Value(product, "Macro4") + "n)\n"},
    };
    for (const MacroCase& c : cases)
        EXPECT_EQ(console.ExecuteCommand(c.line), c.reply) << c.line;

    const auto& complete = console.GetCommands().at("show_macro").completer;
    ASSERT_TRUE(complete);
    EXPECT_EQ(complete({"show_macro", "MAC"}, 1), "Macro1\nMacro2\nMacro3\nMacro4");
    EXPECT_EQ(complete({"show_macro", "macro3"}, 1), "Macro3");
    EXPECT_EQ(complete({"show_macro", "Osc"}, 1), "");
    EXPECT_EQ(complete({"show_macro", "Macro1", ""}, 2), "");
}
