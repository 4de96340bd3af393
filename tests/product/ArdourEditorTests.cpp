// The product's editor in a real host's user interface: Ardour (Debian's ardour package) opens a
// session with the product on two MIDI tracks on the test's private X server, its engine on the
// dummy backend, and shows both plug-ins' editor windows as the session's saved window state asks.
// Each panel is embedded in its host window and runs from the host's run loop (the module's own
// message thread never starts), each window shows the panel as the headless host does, and a knob
// turned with the X server's mouse in one editor is a value the host keeps for that instance
// alone in the session it saves, automation the host plays on the first instance moves the first
// editor's knob, and the host then quits with both editors open and ends normally.
// Skipped where Ardour is not installed (scripts/setup installs it).

#include "ArdourTools.h"
#include "HostThreads.h"
#include "PanelBounds.h"
#include "RunProgram.h"

#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"
#include "tests/uitest/UiSession.h"
#include "vodizivudo/src/VST3/sdk/MessageLoop.h"

#include <X11/Xlib.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace
{

constexpr const char* kPluginId = "436F72764156495356784C6D50726F63"; // the host's id of the instrument
constexpr const char* kMasterVolume = "0";                              // the host's index of Master Volume

std::string Tail(const std::string& inText)
{
    return inText.substr(inText.size() > 3000 ? inText.size() - 3000 : 0);
}

// The value of the parameter of that name of the plug-in on the track, in a session file the host
// saved, in the host's units; empty when the file holds none.
std::optional<double> SessionValue(const fs::path& inSession, const std::string& inTrack, const std::string& inName)
{
    const std::unique_ptr<juce::XmlElement> document = juce::XmlDocument::parse(juce::File(inSession.string()));
    const juce::XmlElement* routes = document != nullptr ? document->getChildByName("Routes") : nullptr;
    if (routes == nullptr)
        return std::nullopt;
    for (const juce::XmlElement* route : routes->getChildWithTagNameIterator("Route"))
        if (route->getStringAttribute("name") == juce::String(inTrack))
            for (const juce::XmlElement* processor : route->getChildWithTagNameIterator("Processor"))
                for (const juce::XmlElement* control : processor->getChildWithTagNameIterator("Controllable"))
                    if (control->getStringAttribute("name") == juce::String(inName))
                        return control->getDoubleAttribute("value");
    return std::nullopt;
}

// Windows of another program come and go while the test looks at them: errors about windows
// gone meanwhile are expected, and must not end the test program.
int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

class WindowSearch
{
public:
    explicit WindowSearch(Display* inDisplay) : mDisplay(inDisplay), mPrevious(XSetErrorHandler(&IgnoreXError)) {}
    ~WindowSearch()
    {
        XSync(mDisplay, False);
        XSetErrorHandler(mPrevious);
    }
    WindowSearch(const WindowSearch&) = delete;
    WindowSearch& operator=(const WindowSearch&) = delete;

    std::vector<Window> Children(Window inWindow) const
    {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        std::vector<Window> result;
        if (XQueryTree(mDisplay, inWindow, &root, &parent, &children, &count) != 0 && children != nullptr)
        {
            result.assign(children, children + count);
            XFree(children);
        }
        return result;
    }
    std::string Name(Window inWindow) const
    {
        char* name = nullptr;
        std::string result;
        if (XFetchName(mDisplay, inWindow, &name) != 0 && name != nullptr)
        {
            result = name;
            XFree(name);
        }
        return result;
    }
    // The top-level window whose title holds the text; 0 when none.
    Window FindTopLevel(const std::string& inTitlePart) const
    {
        for (Window window : Children(DefaultRootWindow(mDisplay)))
            if (Name(window).find(inTitlePart) != std::string::npos)
                return window;
        return 0;
    }
    // A window showing on the screen inside inTop, of the size, with its place on the screen;
    // empty when none.
    juce::Rectangle<int> FindShown(Window inTop, juce::Point<int> inSize) const
    {
        for (Window window : Children(inTop))
        {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(mDisplay, window, &attributes) == 0 || attributes.map_state != IsViewable)
                continue;
            if (attributes.width == inSize.x && attributes.height == inSize.y)
            {
                int x = 0, y = 0;
                Window child = 0;
                XTranslateCoordinates(mDisplay, window, DefaultRootWindow(mDisplay), 0, 0, &x, &y, &child);
                return {x, y, inSize.x, inSize.y};
            }
            if (const auto found = FindShown(window, inSize); !found.isEmpty())
                return found;
        }
        return {};
    }

private:
    Display* mDisplay;
    XErrorHandler mPrevious;
};

class ArdourEditor : public Corvane::Test::DisplayTest
{
protected:
    void TearDown() override
    {
        mHost.Stop();
        if (mDisplay != nullptr)
            XCloseDisplay(mDisplay);
        if (!HasFailure())
            fs::remove_all(mRoot);
        else if (!mRoot.empty())
            std::cout << "the host's output:\n"
                      << Tail(xml_tools::ReadFileToString((mRoot / "ardour.log").string())) << "\n";
    }

    // Until the condition holds, the host still running; whether it held.
    bool WaitWhileTheHostRuns(const std::function<bool()>& inCondition, std::chrono::milliseconds inTimeout)
    {
        return Corvane::Test::UiSession::RunUntil([&] { return inCondition() || !mHost.IsRunning(); }, inTimeout) &&
               mHost.IsRunning();
    }

    fs::path mRoot;
    ProductTest::RunningProgram mHost;
    Display* mDisplay = nullptr;
};

} // namespace

TEST_F(ArdourEditor, TwoEditorsShowThePanelFollowTheMouseAndAutomationAndTheHostQuitsCleanly)
{
#ifdef LUMO_SANITIZED_BUILD
    GTEST_SKIP() << "sanitizer build: the bundle needs the sanitizer runtime, which the real host does not load";
#endif
    const std::string gui = ProductTest::FindArdourGui();
    const std::string lua = ProductTest::FindArdourLua();
    const std::string scanner = ProductTest::FindArdourLibraryProgram("ardour-vst3-scanner");
    if (gui.empty() || lua.empty() || scanner.empty())
    {
        if (std::getenv("CI") != nullptr)
            FAIL() << "Ardour is not installed on this CI machine: scripts/setup installs it";
        GTEST_SKIP() << "Ardour is not installed (Debian package ardour): the editor in a real host is not run";
    }
    const juce::Image reference = juce::ImageFileFormat::loadFrom(
        juce::File(std::string(LUMO_SOURCE_DIR) + "/tests/product/pictures/editor-panel.png"));
    ASSERT_TRUE(reference.isValid());

    // A home of the test's own: the host's configuration (the dummy engine started without a
    // dialog, the first-run wizard done), its caches with the product scanned, and the product.
    mRoot = fs::path(LUMO_BINARY_DIR) / ("ardour-editor-" + std::to_string(::getpid()));
    fs::remove_all(mRoot);
    const fs::path home = mRoot / "home";
    const fs::path config = home / ".config/ardour7";
    fs::create_directories(config);
    fs::create_directories(home / ".vst3");
    fs::copy_file(fs::path(LUMO_SOURCE_DIR) / "tests/product/data/ardour-gui-config.xml", config / "config");
    std::ofstream(config / ".a7").flush();
    const fs::path plugin = home / ".vst3" / fs::path(ProductTest::ProductBundle()).filename();
    fs::create_directory_symlink(ProductTest::ProductBundle(), plugin);
    std::vector<std::string> environment = ProductTest::ArdourHomeEnvironment(home);
    std::string output;
    ASSERT_EQ(ProductTest::ScanForArdour(scanner, plugin.string(), environment, output), 0) << output;

    // The session, made by the headless interpreter: two tracks with the product, the first one's
    // volume automated upwards from its value at the start, the windows of both editors marked
    // open, so the host opens them when it loads the session.
    const char* const tracks[] = {"Synth", "Synth 2"};
    const fs::path sessionFolder = mRoot / "session";
    output.clear();
    const std::string script = std::string(LUMO_SOURCE_DIR) + "/tests/product/data/ardour-session.lua";
    ASSERT_EQ(ProductTest::RunProgram(
                  {lua, "--", script, "editor", sessionFolder.string(), "VST3", kPluginId, "2", kMasterVolume},
                  environment, output),
              0)
        << output;
    std::string windows;
    const std::regex windowName("window (P-[0-9]+-[0-9]+)");
    for (auto match = std::sregex_iterator(output.begin(), output.end(), windowName); match != std::sregex_iterator();
         ++match)
        windows += "      <Window name=\"" + (*match)[1].str() +
                   "\" visible=\"1\" x-off=\"0\" y-off=\"0\" x-size=\"-1\" y-size=\"-1\" custom-ui=\"1\"/>\n";
    ASSERT_FALSE(windows.empty()) << output;
    const fs::path session = sessionFolder / "session.ardour";
    std::string text = xml_tools::ReadFileToString(session.string());
    const size_t end = text.rfind("</Session>");
    ASSERT_NE(end, std::string::npos);
    text.insert(end, "  <Extra>\n    <UI>\n" + windows + "    </UI>\n  </Extra>\n");
    std::ofstream(session, std::ios::binary | std::ios::trunc) << text;
    std::optional<double> before[2];
    for (int i = 0; i < 2; ++i)
    {
        before[i] = SessionValue(session, tracks[i], "Master Volume");
        ASSERT_TRUE(before[i].has_value()) << "the session holds no value of Master Volume on " << tracks[i];
    }

    const std::string display = Corvane::Test::UiSession::DisplayName();
    mDisplay = XOpenDisplay(display.c_str());
    ASSERT_NE(mDisplay, nullptr);
    environment.push_back("DISPLAY=" + display);
    environment.push_back("ARDOUR_TRY_AUTOSTART_ENGINE=1");
    // No splash screen, no announcements fetched from the network.
    ASSERT_TRUE(mHost.Start({gui, "-n", "-a", session.string()}, environment, (mRoot / "ardour.log").string()));

    // Each of the host's editor windows holds a window of the panel's size: the view embedded in
    // it.
    const WindowSearch search(mDisplay);
    const juce::Point<int> panelSize(reference.getWidth(), reference.getHeight());
    Window editorWindows[2] = {};
    const auto findPanel = [&](int inEditor) {
        editorWindows[inEditor] = search.FindTopLevel(std::string(tracks[inEditor]) + ": Lumo V");
        return editorWindows[inEditor] != 0 ? search.FindShown(editorWindows[inEditor], panelSize)
                                            : juce::Rectangle<int>();
    };
    ASSERT_TRUE(WaitWhileTheHostRuns([&] { return !findPanel(0).isEmpty() && !findPanel(1).isEmpty(); }, 180s))
        << "no window of the panel's size in one of the host's editor windows";

    // One editor at a time on the screen (the host opens both at the same place), the pointer off
    // the panel: each shows the panel as the headless host does.
    juce::Rectangle<int> panel;
    for (int shown = 0; shown < 2; ++shown)
    {
        for (int editor = 0; editor < 2; ++editor)
            ASSERT_TRUE(Corvane::Test::XdoTool({"windowmove", std::to_string(editorWindows[editor]),
                                                editor == shown ? "0" : "2000", "0"}));
        ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", "1270", "1010"}));
        Corvane::Test::PictureDifference difference;
        juce::Image shot;
        const bool matches = WaitWhileTheHostRuns(
            [&] {
                panel = findPanel(shown);
                shot = Corvane::Test::CaptureScreen(panel);
                difference = Corvane::Test::ComparePictures(shot, reference, 16);
                return difference.mSizesMatch && difference.mShare <= 0.01;
            },
            30s);
        ASSERT_TRUE(shot.isValid()) << tracks[shown];
        const std::string name = shown == 0 ? "host-editor" : "host-editor-2";
        EXPECT_FALSE(Corvane::Test::SavePicture(shot, "product", name).empty());
        EXPECT_TRUE(matches) << tracks[shown] << ": " << difference.mDifferingPixels
                             << " pixels differ from tests/product/pictures/editor-panel.png";
        if (!matches && difference.mSizesMatch)
            Corvane::Test::SavePicture(Corvane::Test::DifferencePicture(shot, reference, 16), "product", name + ".diff");
    }
    std::cout << "the host's editor window: '" << search.Name(editorWindows[1]) << "', the panel at "
              << panel.toString() << "\n";

    // The host's run loop drives the plug-in's message loop: its own thread is not running.
    for (const std::string& name : ProductTest::ThreadNames(std::to_string(mHost.GetPid())))
        EXPECT_NE(name, Corvane::VodizivUdo::MessageLoop::kOwnThreadName) << "the plug-in runs a message thread";

    // A drag upwards on the second editor's volume knob with the X server's mouse: the panel
    // redraws the knob.
    const juce::Rectangle<int> knob = ProductTest::PanelBounds("Master Volume") + panel.getPosition();
    ASSERT_FALSE(knob.isEmpty()) << "the panel has no control titled Master Volume";
    const juce::Image still = Corvane::Test::CaptureScreen(knob);
    const juce::Point<int> centre = knob.getCentre();
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(centre.x), std::to_string(centre.y)}));
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousedown", "1"}));
    for (int step = 1; step <= 5; ++step)
        ASSERT_TRUE(
            Corvane::Test::XdoTool({"mousemove", std::to_string(centre.x), std::to_string(centre.y - 10 * step)}));
    ASSERT_TRUE(Corvane::Test::XdoTool({"mouseup", "1"}));
    EXPECT_TRUE(WaitWhileTheHostRuns(
        [&] {
            return Corvane::Test::ComparePictures(Corvane::Test::CaptureScreen(knob), still, 16).mDifferingPixels > 20;
        },
        10s))
        << "the knob did not move on the screen";

    // The host saves the session (its key, sent to its main window): the second track's value
    // is up, the first's as it was.
    const Window mainWindow = search.FindTopLevel("session - Ardour");
    ASSERT_NE(mainWindow, 0u) << "no main window of the host";
    ASSERT_TRUE(Corvane::Test::XdoTool({"key", "--window", std::to_string(mainWindow), "ctrl+s"}));
    std::optional<double> after[2];
    EXPECT_TRUE(WaitWhileTheHostRuns(
        [&] {
            after[1] = SessionValue(session, tracks[1], "Master Volume");
            return after[1].has_value() && *after[1] != *before[1];
        },
        30s))
        << "the host kept the value the session had";
    after[0] = SessionValue(session, tracks[0], "Master Volume");
    ASSERT_TRUE(after[0].has_value() && after[1].has_value());
    EXPECT_GT(*after[1], *before[1] + 1.0) << "the host's value went down or barely moved";
    // (The first track's automation sets its value where the host's transport stands: near the
    // start value, not exactly it.)
    EXPECT_NEAR(*after[0], *before[0], 1.0) << "the knob of the other instance's editor moved its value";

    // The host plays the first track's automation (its transport key): the first editor's volume
    // knob moves on the screen.
    for (int editor = 0; editor < 2; ++editor)
        ASSERT_TRUE(Corvane::Test::XdoTool({"windowmove", std::to_string(editorWindows[editor]),
                                            editor == 0 ? "0" : "2000", "0"}));
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", "1270", "1010"}));
    const juce::Rectangle<int> automatedKnob = ProductTest::PanelBounds("Master Volume") + findPanel(0).getPosition();
    const juce::Image unplayed = Corvane::Test::CaptureScreen(automatedKnob);
    ASSERT_TRUE(Corvane::Test::XdoTool({"key", "--window", std::to_string(mainWindow), "space"}));
    EXPECT_TRUE(WaitWhileTheHostRuns(
        [&] {
            return Corvane::Test::ComparePictures(Corvane::Test::CaptureScreen(automatedKnob), unplayed, 16)
                       .mDifferingPixels > 20;
        },
        10s))
        << "the automation the host plays did not move the knob";
    ASSERT_TRUE(Corvane::Test::XdoTool({"key", "--window", std::to_string(mainWindow), "space"}));

    // The host quits with both editors open (its key; the session is saved, so it asks nothing):
    // it closes the editors and the plug-ins, and ends normally.
    ASSERT_TRUE(Corvane::Test::XdoTool({"key", "--window", std::to_string(mainWindow), "ctrl+q"}));
    EXPECT_TRUE(Corvane::Test::UiSession::RunUntil([&] { return !mHost.IsRunning(); }, 60s))
        << "the host did not end";
    EXPECT_EQ(mHost.GetExitStatus(), 0) << "the host ended by a signal or with an error";
}
