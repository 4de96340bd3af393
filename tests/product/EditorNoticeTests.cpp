// The editor as a host opens it, over the product's controller whose preset database was found
// damaged at its start, or whose scan left a file out: the message bar says so when the editor is
// attached to the host's window, once; an editor opened again says nothing more.

#include "PresetDbTestUtils.h"
#include "ProductInProcess.h"

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "jucecorvanelib/src/widgets/MessageManager.h"
#include "tests/common/WaitFor.h"
#include "tests/uitest/UiSession.h"
#include "tools/host/HostPlugFrame.h"
#include "vodizivudo/src/GUI/ControllerEditor.h"
#include "vodizivudo/src/GUI/VuvorBaseView.h"
#include "vodizivudo/src/GUI/VuvorUIBuilder.h"
#include "vodizivudo/src/GUI/VuvorViewComp.h"
#include "vodizivudo/src/VST3/sdk/IPlugView.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

using Corvane::Test::UiSession;
using Corvane::VodizivUdo::ControllerEditor;
using ProductTest::ProductInProcess;
using namespace std::chrono_literals;

namespace
{

constexpr const char* kGui = R"(<rootnode>
  <resolutions><resolution name="100%" w="600" h="400"/></resolutions>
  <sharedcomponents><messagemanager x="0" y="0" w="1" h="1"/></sharedcomponents>
  <components x="0" y="0" w="600" h="400">
    <autoscroll-label title="Toolbar_bottom_Description" x="0" y="370" w="600" h="30"/>
  </components></rootnode>)";

Corvane::JuceCorvaneLib::PresetBrowserController& BrowserOf(ProductInProcess& inProduct)
{
    return dynamic_cast<Corvane::JuceCorvaneLib::PresetBrowserController&>(
        inProduct.mController->GetPresetManager()->GetPresetBrowserController());
}

class EditorNotice : public Corvane::Test::DisplayTest
{
protected:
    void TearDown() override
    {
        std::filesystem::remove(mFile);
        if (mDisplay != nullptr)
            XCloseDisplay(mDisplay);
    }

    // The editor's view attached to a window of the host, as a host opens it; the label's text.
    std::string OpenEditorAndReadTheBar(ProductInProcess& inProduct)
    {
        std::ofstream(mFile) << kGui;
        ControllerEditor editor(*inProduct.mController);
        editor.CreateViewComponent();
        editor.CreateUIBuilder(0);
        EXPECT_TRUE(editor.GetUIBuilder(0).BuildUI(mFile.string(), "")) << editor.GetUIBuilder(0).GetLastError();
        editor.GetUIBuilder(0).SetResolution("100%");
        Steinberg::IPtr<Steinberg::IPlugView> view = Steinberg::owned(editor.CreateView());
        Steinberg::IPtr<Corvane::Host::HostPlugFrame> frame{new Corvane::Host::HostPlugFrame(), false};
        EXPECT_EQ(view->setFrame(frame.get()), Steinberg::kResultTrue);
        if (mDisplay == nullptr)
            mDisplay = XOpenDisplay(UiSession::DisplayName().c_str());
        const Window window = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0, 600, 400, 0, 0, 0);
        XMapWindow(mDisplay, window);
        XSync(mDisplay, False);
        EXPECT_EQ(view->attached(reinterpret_cast<void*>(window), Steinberg::kPlatformTypeX11EmbedWindowID),
                  Steinberg::kResultOk);
        UiSession::RunFor(100ms);
        auto& panel = dynamic_cast<Corvane::VodizivUdo::VuvorBaseView&>(*view);
        std::string text;
        if (auto* label = panel.GetRoot() != nullptr ? panel.GetRoot()->FindChild(
                                                           Corvane::JuceCorvaneLib::MessageManager::kDescriptionLabelName, true)
                                                     : nullptr)
            text = label->GetText();
        view->removed();
        view->setFrame(nullptr);
        view = nullptr;
        XDestroyWindow(mDisplay, window);
        XSync(mDisplay, False);
        return text;
    }

    const std::filesystem::path mFile =
        std::filesystem::temp_directory_path() / ("editor-notice-" + std::to_string(::getpid()) + "_gui.xml");
    Display* mDisplay = nullptr;
};

} // namespace

TEST_F(EditorNotice, ADamagedPresetDatabaseIsToldOnceWhenTheEditorOpens)
{
    std::string database;
    {
        ProductInProcess first(48000.0, 256);
        ASSERT_TRUE(first.mPlugin);
        database = BrowserOf(first).GetModel().GetDatabasePath();
        EXPECT_EQ(OpenEditorAndReadTheBar(first), "");
    }
    ASSERT_TRUE(std::filesystem::exists(database));
    {
        std::ofstream damage(database, std::ios::binary | std::ios::trunc);
        damage << std::string(8192, 'x');
    }
    ProductInProcess second(48000.0, 256);
    ASSERT_TRUE(second.mPlugin);
    // Opened once the list is rebuilt, the editor says what came back.
    ASSERT_TRUE(Corvane::Test::WaitFor([&] { return !BrowserOf(second).IsPopulating(); }, 120s));
    const std::string told = OpenEditorAndReadTheBar(second);
    EXPECT_EQ(told.rfind("The preset database was damaged: it was kept as \"db.db3.corrupt-", 0), 0u) << told;
    EXPECT_NE(told.find("rebuilt from your preset files: back are 139 factory presets"), std::string::npos) << told;
    EXPECT_EQ(OpenEditorAndReadTheBar(second), "");
    // The damaged file is kept beside the new one.
    bool kept = false;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(database).parent_path()))
        kept = kept || entry.path().filename().string().rfind("db.db3.corrupt-", 0) == 0;
    EXPECT_TRUE(kept);
}

// The preset folder on a disk filled to its last byte after a first start: the editor says that
// saving is off, and why, each time it opens.
TEST_F(EditorNotice, AFullDiskIsToldEachTimeTheEditorOpens)
{
    const char* data = std::getenv("XDG_DATA_HOME");
    ASSERT_NE(data, nullptr);
    Corvane::JuceCorvaneLib::Test::SmallFileSystem disk(data, 32 << 20);
    if (!disk.IsMounted())
        GTEST_SKIP() << disk.Problem();
    {
        ProductInProcess first(48000.0, 256);
        ASSERT_TRUE(first.mPlugin);
        ASSERT_TRUE(Corvane::Test::WaitFor([&] { return !BrowserOf(first).IsPopulating(); }, 120s));
        EXPECT_EQ(OpenEditorAndReadTheBar(first), "");
    }
    EXPECT_EQ(disk.FillUp(), 0u);
    ProductInProcess second(48000.0, 256);
    ASSERT_TRUE(second.mPlugin);
    const std::string told = "Saving is off: the disk holding the preset folder \"" +
                             (std::filesystem::canonical(data) / "Corvane" / "Presets").string() + "\" is full.";
    EXPECT_EQ(OpenEditorAndReadTheBar(second), told);
    EXPECT_EQ(OpenEditorAndReadTheBar(second), told);
}

// A file of a name no preset can take, put into a bank folder by hand: the start's scan does not
// list it, and the editor says which file and why, once, whichever start opens it next.
TEST_F(EditorNotice, AFileTheScanDoesNotListForItsNameIsToldOnceWithItsPath)
{
    // Told once: not by a data folder a former run of this test left.
    const char* data = std::getenv("XDG_DATA_HOME");
    ASSERT_NE(data, nullptr);
    std::filesystem::remove_all(std::filesystem::path(data) / "Corvane");
    std::string database;
    {
        ProductInProcess first(48000.0, 256);
        ASSERT_TRUE(first.mPlugin);
        ASSERT_TRUE(Corvane::Test::WaitFor([&] { return !BrowserOf(first).IsPopulating(); }, 120s));
        database = BrowserOf(first).GetModel().GetDatabasePath();
        EXPECT_EQ(OpenEditorAndReadTheBar(first), "");
    }
    const std::filesystem::path bank = std::filesystem::path(database).parent_path() / "Lumo V" / "User" / "By Hand";
    std::filesystem::create_directories(bank);
    std::ofstream(bank / "CON") << "copied in by hand";
    // As at a start long after the first: it scans the folders again.
    Corvane::JuceCorvaneLib::Test::RunSqlite3(database, "UPDATE Status SET timestamp = 0 WHERE name = 'DBUpdate'");
    {
        ProductInProcess second(48000.0, 256);
        ASSERT_TRUE(second.mPlugin);
        ASSERT_TRUE(Corvane::Test::WaitFor([&] { return !BrowserOf(second).IsPopulating(); }, 120s));
        EXPECT_EQ(OpenEditorAndReadTheBar(second),
                  "1 file of your presets folder is not listed, for a name no preset can take (rename it to list it): \"" +
                      (std::filesystem::canonical(bank) / "CON").string() +
                      "\": \"CON\": This preset name cannot be used because it's reserved by the system.");
        EXPECT_EQ(OpenEditorAndReadTheBar(second), "");
    }
    Corvane::JuceCorvaneLib::Test::RunSqlite3(database, "UPDATE Status SET timestamp = 0 WHERE name = 'DBUpdate'");
    ProductInProcess third(48000.0, 256);
    ASSERT_TRUE(third.mPlugin);
    ASSERT_TRUE(Corvane::Test::WaitFor([&] { return !BrowserOf(third).IsPopulating(); }, 120s));
    EXPECT_EQ(OpenEditorAndReadTheBar(third), "");
    EXPECT_TRUE(std::filesystem::exists(bank / "CON"));
}
