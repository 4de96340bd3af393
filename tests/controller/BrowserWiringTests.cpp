// The preset browser comes from the installed user-interface XML: with it, initialisation creates
// the browser and its database; with an XML that cannot be read the plug-in still loads, without a
// browser; an instrument the XML names but nobody knows stops initialisation. States save in every
// case.

#include "ControllerTestUtils.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "vodizivudo/src/VST3/sdk/MemoryStream.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

using namespace ControllerTest;
using namespace Corvane::VodizivUdo;
namespace fs = std::filesystem;

namespace
{
struct InstalledXml
{
    const char* name;
    const char* guiXml;
    Steinberg::tresult initResult;
    const char* logLine;   // null: nothing to find
    bool browser;
};

const InstalledXml kCases[] = {
    {"Shipped", "<rootnode><database instruments=\"Lumo V\"/></rootnode>", Steinberg::kResultOk, nullptr, true},
    {"NotXml", "no xml at all", Steinberg::kResultOk, "GUI XML file not found for database initialization ", false},
    {"NoRootNode", "<notroot><database instruments=\"Lumo V\"/></notroot>", Steinberg::kResultOk, "GUI XML file not found for database initialization ", false},
    {"UnknownInstrument", "<rootnode><database instruments=\"Lumo V, No Such Synth\"/></rootnode>",
     Steinberg::kResultFalse, "Error: Unknown instrument name 'No Such Synth' in gui xml. ", false},
};

class BrowserWiring : public ::testing::TestWithParam<InstalledXml>
{
protected:
    // The instance's resources with the case's user-interface XML in place of the shipped one,
    // which comes back afterwards: the parameter XML is read once per process and path, so every
    // instance of the process uses the same folder.
    void SetUp() override
    {
        fs::path resources = fs::path(Corvane::Resources::GetInstance()->GetResourcesFolder()).lexically_normal();
        if (!resources.has_filename())
            resources = resources.parent_path();
        mRoot = resources.parent_path();
        mGuiXml = resources / "Lumo V_gui.xml";
        std::ifstream shipped(mGuiXml);
        mShipped.assign(std::istreambuf_iterator<char>(shipped), std::istreambuf_iterator<char>());
        std::ofstream(mGuiXml, std::ios::trunc) << GetParam().guiXml;
        fs::remove_all(mRoot / "preset");
        mInstance.mController->LoadXMLFiles("Lumo V");
    }
    void TearDown() override
    {
        mInstance.mController->terminate();
        std::ofstream(mGuiXml, std::ios::trunc) << mShipped;
    }

    ControllerInstance mInstance;
    fs::path mRoot;
    fs::path mGuiXml;
    std::string mShipped;
};
} // namespace

TEST_P(BrowserWiring, BrowserAndStateSavesFollowTheUserInterfaceXml)
{
    const InstalledXml& c = GetParam();
    BaseController& controller = *mInstance.mController;
    EXPECT_EQ(mInstance.Initialize(), c.initResult);
    if (c.logLine != nullptr)
    {
        EXPECT_GE(mInstance.mLog.Find(c.logLine), 0) << mInstance.mLog.All();
    }
    ASSERT_NE(controller.GetPresetManager(), nullptr);
    if (c.browser)
    {
        EXPECT_NO_THROW(controller.GetPresetManager()->GetPresetBrowserController());
        EXPECT_TRUE(fs::exists(mRoot / "preset" / "db.db3"));
    }
    else
    {
        EXPECT_THROW(controller.GetPresetManager()->GetPresetBrowserController(), std::runtime_error);
        EXPECT_FALSE(fs::exists(mRoot / "preset" / "db.db3"));
    }
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        Steinberg::IPtr<Steinberg::MemoryStream> stream(new Steinberg::MemoryStream(), false);
        EXPECT_EQ(controller.getState(stream.get()), Steinberg::kResultOk);
    }
}

INSTANTIATE_TEST_SUITE_P(Installations, BrowserWiring, ::testing::ValuesIn(kCases),
                         [](const auto& inInfo) { return std::string(inInfo.param.name); });

// The browser's timer runs on the controller's messages, which complete the start-up population.
TEST(BrowserTimer, CompletesThePopulationThroughTheControllersMessages)
{
    ControllerInstance instance;
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    auto& browser = dynamic_cast<Corvane::JuceCorvaneLib::PresetBrowserController&>(
        instance.mController->GetPresetManager()->GetPresetBrowserController());
    // The first tick: soon after a population starts, or shortly when another instance populated.
    EXPECT_GT(browser.GetTimerInterval(), 0);
    EXPECT_LE(browser.GetTimerInterval(), 1000);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (browser.GetTimerInterval() != 5000 && std::chrono::steady_clock::now() < deadline)
    {
        instance.mController->DispatchMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(browser.GetTimerInterval(), 5000) << "the first tick came";
    EXPECT_FALSE(browser.IsDatabaseBusy());
}
