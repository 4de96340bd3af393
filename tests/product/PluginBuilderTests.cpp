// The plug-in's UI builder over the product's controller: the parameter names of a GUI file
// resolve to the ids of the builder's slot (an internal parameter with its flag), and a name the
// instrument does not have fails the build with its text, or resolves to nothing when names are
// not strict; it tells the parameters that are part of a setting from their descriptors; the
// controller exports the names of its instrument's parameters for GUI authors.

#include "ProductInProcess.h"

#include "basictools/CException.h"
#include "tests/uitest/UiSession.h"
#include "vodizivudo/src/GUI/VuvorUIBuilder.h"
#include "vodizivudo/src/GUI/VuvorViewComp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using Corvane::VodizivUdo::VuvorUIBuilder;
using Corvane::VodizivUdo::VuvorViewComp;
using ProductTest::ProductInProcess;

namespace
{

class PluginBuilder : public Corvane::Test::UiTest
{
};

std::string ResolveError(VuvorUIBuilder& ioBuilder, const std::string& inName, bool inInternal)
{
    try
    {
        bool internal = inInternal;
        ioBuilder.GetParamIdxFromName("Knob", inName, internal);
    }
    catch (const Corvane::CException& error)
    {
        return error.what();
    }
    return {};
}

} // namespace

TEST_F(PluginBuilder, NamesResolveToTheSlotsIdsOrFailTheBuild)
{
    ProductInProcess product(48000.0, 256);
    ASSERT_TRUE(product.mPlugin);
    auto& controller = *product.mController;
    VuvorViewComp root;
    VuvorUIBuilder builder(controller, &root, 0);

    bool internal = true;
    const auto volume = controller.GetParamIdFromName("MasterVolume");
    ASSERT_TRUE(volume.has_value());
    EXPECT_EQ(builder.GetParamIdxFromName("Knob", "MasterVolume", internal), int32_t(*volume));
    EXPECT_FALSE(internal);
    const int32_t panic = builder.GetParamIdxFromName("Knob", "Panic", internal);
    EXPECT_TRUE(internal);
    EXPECT_NE(uint32_t(panic) & 0x80000000u, 0u);

    EXPECT_NE(ResolveError(builder, "Nope", false).find("Vst Parameter (name:Nope,idx:-1) not defined for component Knob"),
              std::string::npos);
    EXPECT_NE(ResolveError(builder, "Nope", true).find("Internal Parameter (name:Nope,idx:-1) not defined for component Knob"),
              std::string::npos);
    builder.SetStrictNames(false);
    EXPECT_EQ(builder.GetParamIdxFromName("Knob", "Nope", internal), -1);

    // A GUI file that names a parameter the instrument does not have is not built.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("plugin-builder-" + std::to_string(::getpid()) + "_gui.xml");
    std::ofstream(file) << R"(<rootnode><components x="0" y="0" w="200" h="100">
        <softknob title="Knob" param="Nope" x="0" y="0" w="40" h="40"/></components></rootnode>)";
    VuvorViewComp otherRoot;
    VuvorUIBuilder strict(controller, &otherRoot, 0);
    EXPECT_FALSE(strict.BuildUI(file.string(), ""));
    EXPECT_NE(strict.GetLastError().find("Parameter (name:Nope,idx:-1) not defined for component Knob"),
              std::string::npos)
        << strict.GetLastError();
    std::filesystem::remove(file);
}

// The A/B comparison asks the builder of every host and internal id whether it is part of a
// setting: the answer comes from the descriptors, the same as a controller's own test, and no
// controller is made for it (each would register with the controller and leave again).
TEST_F(PluginBuilder, SettingParametersAreToldWithoutMakingControllers)
{
    ProductInProcess product(48000.0, 256);
    ASSERT_TRUE(product.mPlugin);
    auto& controller = *product.mController;
    VuvorViewComp root;
    VuvorUIBuilder builder(controller, &root, 0);

    size_t settings = 0, others = 0;
    for (const uint32_t first : {0u, 0x80000000u})
    {
        // One id past the last parameter of each range too: no parameter, no setting.
        for (uint32_t id = first;; ++id)
        {
            const bool exists = controller.GetParamDescriptorForUI(id) != nullptr;
            const uint32_t before = controller.TakeNextActionId();
            const bool setting = builder.IsSettingParameter(id);
            ASSERT_EQ(controller.TakeNextActionId(), before + 1) << "a controller was made for id " << id;
            const auto made = builder.CreateParameterController(id, nullptr, nullptr);
            ASSERT_EQ(setting, made != nullptr && made->PassesFlagMaskTest() && !made->GetOptionBit()) << id;
            ++(setting ? settings : others);
            if (!exists)
                break;
        }
    }
    EXPECT_GT(settings, 1000u);
    EXPECT_GT(others, 2u);
}

TEST_F(PluginBuilder, TheInstrumentsParameterNamesAreExported)
{
    ProductInProcess product(48000.0, 256);
    ASSERT_TRUE(product.mPlugin);
    auto& controller = *product.mController;
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("param-names-" + std::to_string(::getpid()) + ".xml");
    ASSERT_EQ(controller.ExportParamNames(file.string(), 0), 1u);
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.rfind("<rootnode>", 0), 0u);
    EXPECT_NE(text.find("name=\"MasterVolume\" display_name=\"Master Volume\""), std::string::npos);
    EXPECT_NE(text.find("<internal>"), std::string::npos);
    EXPECT_LT(text.find("MasterVolume"), text.find("<internal>"));
    EXPECT_GT(text.find("name=\"Panic\""), text.find("<internal>"));
    std::filesystem::remove(file);
    // The parts hold no instrument in this product; there is no fourth slot.
    EXPECT_EQ(controller.ExportParamNames(file.string(), 1), 0u);
    EXPECT_EQ(controller.ExportParamNames(file.string(), 3), 0u);
    EXPECT_FALSE(std::filesystem::exists(file));
}
