// The console's commands on the editor's widgets, with the product's editor open in the headless
// host under a private X server and the console opened by the stand-alone application's event:
// a click on the panel's History button widens the window as the user's click does, a signal
// closes and opens a named widget, and the commands' refusals are answered as texts.

#include "ConsoleFixture.h"
#include "EditorHost.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

using namespace ProductTest;

namespace
{

class ConsoleUi : public EditorHost
{
protected:
    static void SetUpTestSuite() { Corvane::Test::UiSession::StartWithDisplay(1600, 900); }

    void SetUp() override
    {
        EditorHost::SetUp();
        ASSERT_TRUE(mPlugin);
        ASSERT_TRUE(mHost.Attach(mPlugin->GetComponent()));
        ASSERT_TRUE(mHost.OpenRemoteConsole());
        mPeer = ConsoleTest::ConnectToConsole();
        ASSERT_TRUE(mPeer);
    }
    void TearDown() override
    {
        mPeer.reset();
        mHost.Detach();
        EditorHost::TearDown();
    }
    std::string Ask(const std::string& inLine) { return ConsoleTest::AskConsole(mPeer.get(), inLine); }

    Corvane::Host::StandaloneHost mHost;
    std::unique_ptr<Corvane::IPC::Test::SocketPeer> mPeer;
};

} // namespace

TEST_F(ConsoleUi, ClicksSignalsAndMouseEventsReachTheNamedWidgets)
{
    // Without the editor's GUI there is nothing to click.
    EXPECT_EQ(Ask("click ShowHistory"), "Error: UIBuilder not ready yet");
    EXPECT_EQ(Ask("signal CloseComponentVoid ShowHistory"), "Error: BaseController or UIBuilder not ready yet");

    OpenEditor();
    const juce::Rectangle<int> button = PanelBounds("ShowHistory");
    ASSERT_FALSE(button.isEmpty());
    const juce::Image shown = Screenshot();

    // A signal to the button's slot hides it on the panel; another shows it again.
    EXPECT_EQ(Ask("signal CloseComponentVoid ShowHistory"), "CloseComponentVoidShowHistory");
    const juce::Image hidden = SettledPictureChangedIn(shown, button);
    EXPECT_EQ(Ask("signal OpenComponentVoid ShowHistory"), "OpenComponentVoidShowHistory");
    SettledPictureChangedIn(hidden, button);

    // The click: the panel asks the host for the window widened by the history list.
    const size_t requests = mFrame->GetRequests().size();
    EXPECT_EQ(Ask("click ShowHistory"), "MouseClick ShowHistory");
    ASSERT_TRUE(WaitFor([&] { return mFrame->GetRequests().size() > requests; }, 30s));
    EXPECT_GT(mFrame->GetRequests().back().getWidth(), mSize.getWidth());

    const struct
    {
        const char* mLine;
        const char* mAnswer;
    } refusals[] = {
        {"click NoSuchWidget", "Error: Component doesn't exists "},
        {"click ShowHistory extra", "Error: incorrect number of arguments in command 'click'.\n"},
        {"click textbox \"PresetSavePopup Save Preset Name Editor\" \"Warm Pad\"", "PresetSavePopup Save Preset Name Editor"},
        {"click textbox ShowHistory text", "Error: Component ShowHistory doesn't exists"},
        {"click textbox Name", "Error: incorrect number of arguments in command 'textbox'.\n"},
        {"click playlist 3", "Error: Wrong index"},
        {"click playlist 12", "Error, should be a number between 0-9"},
        {"click playlist x", "Error: Wrong index"},
        {"click playlist", "Error: incorrect number of arguments in command 'playlist'"},
        {"click smartfilled ShowHistory 0", "Error: Component ShowHistory doesn't exists"},
        {"click smartfilled \"List Types Filter\" -1", "Error: Component doesn't exists "},
        {"click smartfilled \"List Types Filter\" 999", "Error: Component doesn't exists "},
        {"click smartfilled \"List Types Filter\" x", "Error: Wrong index x"},
        {"click smartfilledchild \"List Types Filter\" 999", "Error: Component not found"},
        {"click smartfilledchild \"List Types Filter\" x", "Error: Wrong index x"},
        {"click smartfilledchild \"List Types Filter\"", "Error: incorrect number of arguments in command 'smartfilledchild'.\n"},
        {"mouse up ShowHistory", "Error: incorrect number of arguments in command 'mouse'.\n"},
        {"mouse up x NoSuchWidget", "Error: Component doesn't exist NoSuchWidget"},
        {"mouse jump x ShowHistory", "Error:  Action not found jump"},
        {"mouse hover true ShowHistory", "Simulated hover"},
        {"mouse hover false ShowHistory", "Simulated hover"},
        {"signal NoSuchSlot ShowHistory", "Error"},
        {"signal CloseComponentVoid NoSuchWidget", "Error while sending signal : NoSuchWidget"},
        {"signal CloseComponentVoid", "Error: incorrect number of arguments in command 'signal'.\n"},
        {"debug_repaint 1", ""},
        {"debug_repaint", ""},
    };
    for (const auto& refusal : refusals)
        EXPECT_EQ(Ask(refusal.mLine), refusal.mAnswer) << refusal.mLine;
}

TEST_F(ConsoleUi, SaveWritesTheLoadedUserPresetInPlaceAndSaysWhenItCannot)
{
    OpenEditor();
    ASSERT_EQ(Ask("saveas \"Console Ui Bank\" \"Console Ui Sound\""), "saved");
    // The host's run loop runs the message thread here: the load has ended when it is answered.
    ASSERT_EQ(Ask("load \"Console Ui Sound\" \"Console Ui Bank\""), "");
    ASSERT_EQ(Ask("get_preset"), "Console Ui Sound\nConsole Ui Bank");
    std::filesystem::path file;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::getenv("XDG_DATA_HOME")))
        if (entry.path().stem() == "Console Ui Sound")
            file = entry.path();
    ASSERT_FALSE(file.empty());

    // The panel's toolbar saves the changed sound into the same file.
    const auto before = std::filesystem::last_write_time(file);
    EXPECT_EQ(Ask("set MasterVolume 0.25n"), "\"MasterVolume\" -> 0.250000n\n");
    EXPECT_EQ(Ask("save"), "");
    EXPECT_NE(std::filesystem::last_write_time(file), before);

    // With a folder where the file was the save fails, and the answer says why.
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    EXPECT_EQ(Ask("save"), "Error: \"Console Ui Sound\" could not be written into the bank \"Console Ui Bank\": cannot write " +
                               file.string() + ": renaming over the old file failed: Is a directory; the earlier preset stays as it was.");
    std::filesystem::remove(file);
}

TEST_F(ConsoleUi, AClickOnAFilterItemSelectsItInTheOpenBrowser)
{
    OpenEditor();
    const juce::Rectangle<int> types = PanelBounds("List Types Filter");
    ASSERT_FALSE(types.isEmpty());
    const juce::Image panel = Screenshot();
    EXPECT_EQ(Ask("click \"Preset Browser Button\""), "MouseClick Preset Browser Button");
    const juce::Image browser = SettledPictureChangedIn(panel, types);
    const std::string reply = Ask("click smartfilled \"List Types Filter\" 1");
    ASSERT_EQ(reply.rfind("MouseClick ", 0), 0u) << reply;
    // The chosen type is drawn selected.
    const juce::Image chosen = SettledPictureChangedIn(browser, types);
    Corvane::Test::SavePicture(chosen, "console", "filter-item-clicked");
    EXPECT_EQ(Ask("click smartfilledchild \"List Types Filter\" 1"), reply);

    // A playlist made through the browser's own popup, then opened by its place in the menu.
    EXPECT_EQ(Ask("click playlist 0"), "Error: Wrong index");
    EXPECT_EQ(Ask("click \"New Playlist Button\""), "MouseClick New Playlist Button");
    EXPECT_EQ(Ask("click textbox \"TextInputPopup Text Entry\" \"Console List\""), "TextInputPopup Text Entry");
    const juce::Rectangle<int> playlistPanel = PanelBounds("Playlist Panel");
    const juce::Image listed = Screenshot();
    EXPECT_EQ(Ask("click playlist 0"), "Selected playlist 0");
    EXPECT_EQ(Ask("click playlist 1"), "Error: Wrong index");
    Corvane::Test::SavePicture(SettledPictureChangedIn(listed, playlistPanel), "console", "playlist-selected");
}

TEST_F(ConsoleUi, TheEditorsFramesGoIntoTheRecording)
{
    // The frames of the view's OpenGL context are recorded: the context is made on this display too.
    const SoftwareOpenGLAllowed openGL;
    const std::string report = (std::filesystem::temp_directory_path() / ("lumo-console-frames-" + std::to_string(::getpid()) + ".json")).string();
    EXPECT_EQ(Ask("perf start Frames"), "Started recording performance statistics.");
    OpenEditor();
    // The History button hidden and shown again: each change is drawn in a frame of its own.
    const juce::Rectangle<int> button = PanelBounds("ShowHistory");
    juce::Image picture = Screenshot();
    for (const char* slot : {"CloseComponentVoid", "OpenComponentVoid"})
    {
        EXPECT_EQ(Ask(std::string("signal ") + slot + " ShowHistory"), std::string(slot) + "ShowHistory");
        picture = SettledPictureChangedIn(picture, button);
    }
    EXPECT_EQ(Ask("perf stop"), "Stopped recording performance statistics.");
    EXPECT_EQ(Ask("perf dump \"" + report + "\""), "Dumped performance statistics to file '" + report + "'.");
    std::ifstream in(report);
    const nlohmann::json test = nlohmann::json::parse(in)["testSuites"][0]["tests"][0];
    EXPECT_EQ(test["name"], "Frames");
    size_t frames = 0;
    for (const auto& point : test["dataPoints"])
        if (point["name"] == "RenderFrame")
            frames = point["values"].size();
    EXPECT_GE(frames, 3u) << test.dump();
    // The driver timed the drawing of a frame: the first one on screen is one of the named values.
    EXPECT_NE(Ask("perf get_named_dp_value \"First onscreen paint\""), "null");
    std::filesystem::remove(report);
}
