// The product's editor in the VST3 SDK's editor host where things go wrong around it, bare and
// under openbox: a bundle whose fonts, images, shaders or GUI documents are missing or damaged (the view
// shows why, no X error, exit status 0), two views of one instance (the host's --secondWindow:
// each paints, takes the mouse and the keys, and either closes first), the host's window
// destroyed from outside before the view is removed, and a host that ends from Xlib's error
// handler with the editor attached.
// Skipped when the host is not beside the checkout (LUMO_VALIDATOR_TOOLS names another folder).

#include "BundleCopy.h"
#include "SdkEditorHost.h"

#include "tests/common/WaitFor.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

using namespace ProductTest;
using namespace std::chrono_literals;

namespace
{

class SdkEditorHostFaultTest : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        if (const std::string reason = SdkEditorHost::SkipReason(); !reason.empty())
            GTEST_SKIP() << reason;
    }
    static std::string Name(bool inWindowManager) { return inWindowManager ? "openbox" : "bare"; }
};

// Whether the window shows the error screen of a view whose build failed: a black box with a
// white outline over the middle half of the window.
bool ShowsBuildFailure(const juce::Image& inPicture)
{
    if (!inPicture.isValid())
        return false;
    const int w = inPicture.getWidth(), h = inPicture.getHeight();
    // The outline within a few pixels of a quarter of the width (a frame around the host's
    // window moves it).
    bool outline = false;
    for (int x = w / 4 - 4; x <= w / 4 + 4 && !outline; ++x)
        outline = inPicture.getPixelAt(x, h / 2).getBrightness() > 0.9f;
    return outline &&
           inPicture.getPixelAt(w / 2, h * 5 / 8).getBrightness() < 0.05f &&
           inPicture.getPixelAt(w / 8, h / 8).getBrightness() < 0.3f;
}

} // namespace

// A font that is missing or damaged (emptied, cut short, not a font) and a GUI document that is
// missing or damaged (the panel's, a section's, the tutorials') stop the panel's build: the view
// says why inside the host's window, naming the file and the bundle (what it says is logged too),
// never a place in the code. Damaged images, shaders, dictionaries and velocity profiles stop
// nothing (the panel's build needs none of them), nor does a damaged document of parameter
// actions (the controller plays without the rules it cannot read): the panel shows.
TEST_P(SdkEditorHostFaultTest, ABundleWithMissingOrDamagedFilesShowsWhyAndClosesWithExitStatusZero)
{
    // Each file of the resources whose name ends so (a whole name: that file only) replaced by what
    // the change makes of its bytes (the files found first: a replaced file is a new entry of its
    // folder).
    const auto damageFiles = [](const BundleCopy& inBundle, const std::string& inEnding,
                                const std::function<std::string(const std::string&)>& inChange) {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(inBundle.GetResources()))
        {
            const std::string name = entry.path().string();
            if (entry.is_regular_file() && name.size() >= inEnding.size() &&
                name.compare(name.size() - inEnding.size(), inEnding.size(), inEnding) == 0)
                files.push_back(entry.path());
        }
        for (const std::filesystem::path& file : files)
        {
            std::ifstream in(file, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            in.close();
            inBundle.Replace(file, inChange(bytes));
        }
    };
    const auto cut = [](size_t inSize) {
        return [inSize](const std::string& inBytes) { return inBytes.substr(0, std::min(inSize, inBytes.size())); };
    };
    const auto half = [](const std::string& inBytes) { return inBytes.substr(0, inBytes.size() / 2); };
    const auto text = [](const std::string&) { return std::string("not what it should be"); };
    struct Damage
    {
        const char* mName;
        const char* mEnding;
        std::function<std::string(const std::string&)> mChange;   // null: the files removed
        const char* mNamed;   // the file the view names when the build fails (null: the panel shows)
    };
    const Damage damages[] = {
        {"font", "/fonts/fontawesome-webfont.ttf", nullptr, "fonts/fontawesome-webfont.ttf"},
        {"font-empty", "/fonts/Inter-Regular.ttf", cut(0), "fonts/Inter-Regular.ttf"},
        {"icon-font-cut", "/fonts/Corvane.ttf", cut(100), "fonts/Corvane.ttf"},
        {"icon-font-cut-names", "/fonts/Corvane.ttf", cut(1000), "fonts/Corvane.ttf"},
        {"symbol-font-cut", "/fonts/fontawesome-webfont.ttf", cut(1000), "fonts/fontawesome-webfont.ttf"},
        {"fonts-text", ".ttf", text, "fonts/"},
        {"images", ".png", text, nullptr},
        {"images-cut", ".png", half, nullptr},
        {"document", "/Lumo V_gui.xml", cut(3000), "Lumo V_gui.xml"},
        {"document-missing", "/Lumo V_gui.xml", nullptr, "Lumo V_gui.xml"},
        {"document-empty", "/Lumo V_gui.xml", cut(0), "Lumo V_gui.xml"},
        {"document-text", "/Lumo V_gui.xml", text, "Lumo V_gui.xml"},
        {"section-document", "/panel/browser.xml", half, "panel/browser.xml"},
        {"section-document-missing", "/panel/master.xml", nullptr, "panel/master.xml"},
        {"actions-document", "/Lumo V_actions.xml", half, nullptr},
        {"tutorial-document", "/gui_xml/gui-tuto.xml", text, "gui_xml/gui-tuto.xml"},
        {"dictionaries", ".dic", text, nullptr},
        {"velocity-profiles", ".vel", text, nullptr},
        {"shaders", ".glsl", text, nullptr},
        {"shaders-cut", ".glsl", half, nullptr},
    };
    for (const Damage& damage : damages)
    {
        SCOPED_TRACE(damage.mName);
        const BundleCopy bundle(damage.mName);
        if (damage.mChange)
            damageFiles(bundle, damage.mEnding, damage.mChange);
        else
            bundle.Remove(bundle.GetResources().string() + damage.mEnding);
        // Errors logged to the host's output.
        bundle.Replace("log.conf", "LogInRelease 1\nLogOutputColors 0\n");
        SdkEditorHost host;
        std::string error;
        ASSERT_TRUE(host.Start(GetParam(), 1920, 1200, error, {{}, bundle.GetBundle(), {}, {}})) << error;
        const Window window = host.WaitForPaintedEditor();
        ASSERT_NE(window, 0u) << "no editor painted in the host's window"
                              << (host.IsRunning() ? std::string() : ", the host ended with " + std::to_string(host.WaitForEnd()))
                              << ":\n" << host.Output();
        juce::Image picture;
        EXPECT_TRUE(Corvane::Test::WaitFor(
            [&] {
                picture = host.Capture(window);
                return ShowsBuildFailure(picture) == (damage.mNamed != nullptr);
            },
            30s))
            << (damage.mNamed != nullptr ? "no message of the failed build" : "the panel did not show");
        EXPECT_FALSE(Corvane::Test::SavePicture(picture, "product",
                                                std::string("sdk-editor-host-broken-") + damage.mName + "-" + Name(GetParam()))
                         .empty());
        EXPECT_EQ(host.CloseAndWait(window), 0) << host.Output();
        EXPECT_EQ(host.Output().find("X Error"), std::string::npos) << host.Output();
        const std::string output = host.Output();
        const std::string shown = "the panel cannot be shown: ";
        const size_t at = output.find(shown);
        if (damage.mNamed == nullptr)
        {
            EXPECT_EQ(at, std::string::npos) << output;
            continue;
        }
        ASSERT_NE(at, std::string::npos) << output;
        // The view's text: the file's line, then the bundle's.
        const size_t fileEnd = output.find('\n', at);
        const std::string fileLine = output.substr(at + shown.size(), fileEnd - at - shown.size());
        const std::string bundleLine = output.substr(fileEnd + 1, output.find('\n', fileEnd + 1) - fileEnd - 1);
        const bool missing = !damage.mChange;
        EXPECT_EQ(fileLine.rfind(std::string("The plug-in's file ") + damage.mNamed, 0), 0u) << fileLine;
        EXPECT_NE(fileLine.find(missing ? " is missing." : " is damaged: "), std::string::npos) << fileLine;
        EXPECT_EQ(bundleLine, "It belongs to " + bundle.GetBundle() + ".");
        for (const char* code : {".cpp", ".h:", "[XML]"})
            EXPECT_EQ(fileLine.find(code), std::string::npos) << fileLine;
    }
}

// Two views of one instance side by side: the panel goes to the view the pointer enters (the
// other shows its picture), clicks and keys reach it there (a click made as the pointer enters
// too), and closing either window first ends the host with status 0.
TEST_P(SdkEditorHostFaultTest, TwoViewsOfOneInstancePaintTakeTheMouseAndTheKeysAndCloseInEitherOrder)
{
    // The preset list's lower rows, emptied by a search that leaves a few presets.
    const juce::Rectangle<int> lowerRows(470, 430, 440, 260);
    for (const bool firstClosesFirst : {true, false})
    {
        SCOPED_TRACE(firstClosesFirst ? "the first window closes first" : "the second window closes first");
        SdkEditorHost host;
        std::string error;
        ASSERT_TRUE(host.Start(GetParam(), 2560, 1600, error, {{"--secondWindow"}, {}, {}, {}})) << error;
        // Side by side first: without a window manager both open at the screen's corner.
        std::vector<Window> windows = host.WaitForShownEditors(2);
        ASSERT_EQ(windows.size(), 2u) << host.Output();
        ASSERT_TRUE(host.XdoTool({"windowmove", std::to_string(windows[0]), "0", "0"}));
        ASSERT_TRUE(host.XdoTool({"windowmove", std::to_string(windows[1]), "1300", "0"}));
        ASSERT_TRUE(Corvane::Test::WaitFor(
            [&] {
                return host.GetWindowBounds(windows[1]).getX() >= 1300 && host.GetWindowBounds(windows[0]).getX() < 100;
            },
            30s));
        for (const Window window : windows)
            EXPECT_TRUE(Corvane::Test::WaitFor([&] { return host.IsPainted(window); }, 30s)) << "a view stays black";
        // Whether an area of a window differs from a picture of it taken before.
        const auto changed = [&](Window inWindow, juce::Rectangle<int> inArea, const juce::Image& inBefore) {
            const juce::Image picture = host.Capture(inWindow);
            return picture.isValid() && Corvane::Test::ComparePictures(picture.getClippedImage(inArea),
                                                                        inBefore.getClippedImage(inArea), 16)
                                                .mDifferingPixels > 0;
        };
        const auto flat = [&](Window inWindow, juce::Rectangle<int> inArea) {
            const juce::Image picture = host.Capture(inWindow);
            return picture.isValid() && Corvane::Test::IsFlat(picture.getClippedImage(inArea));
        };

        // The second view: the browser opens on one click made as the pointer enters the view, and
        // the search typed there filters it.
        const juce::Image beforeBrowser = host.Capture(windows[1]);
        ASSERT_TRUE(host.Click(windows[1], 835, 25));
        ASSERT_TRUE(Corvane::Test::WaitFor([&] { return changed(windows[1], lowerRows, beforeBrowser); }, 30s))
            << "the second view did not take the click made as the pointer entered it";
        // Typed once the field shows it has the keyboard (its caret) and the keyboard is with the
        // view's window: a key pressed before then, on a loaded machine, goes to the host's window.
        const juce::Rectangle<int> searchField(470, 62, 460, 28);
        const juce::Image beforeSearch = host.Capture(windows[1]);
        ASSERT_TRUE(host.Click(windows[1], 600, 76));
        ASSERT_TRUE(Corvane::Test::WaitFor(
            [&] { return changed(windows[1], searchField, beforeSearch) && host.KeyboardInside(windows[1]); }, 30s))
            << "the second view's search field did not take the keyboard";
        ASSERT_TRUE(host.XdoTool({"key", "--delay", "30", "p", "a", "d"}));
        EXPECT_TRUE(Corvane::Test::WaitFor([&] { return flat(windows[1], lowerRows); }, 30s))
            << "the keys typed in the second view did not reach its search";

        // The first view: one click on its search field as the pointer enters it brings the panel
        // there as the second left it and gives the field the keyboard; a new search there fills
        // the list again.
        ASSERT_TRUE(host.Click(windows[0], 600, 76));
        ASSERT_TRUE(Corvane::Test::WaitFor([&] { return flat(windows[0], lowerRows); }, 30s))
            << "the first view did not show the panel as the second left it";
        ASSERT_TRUE(Corvane::Test::WaitFor([&] { return host.KeyboardInside(windows[0]); }, 30s));
        ASSERT_TRUE(host.XdoTool({"key", "--delay", "30", "ctrl+a", "BackSpace"}));
        EXPECT_TRUE(Corvane::Test::WaitFor([&] { return !flat(windows[0], lowerRows); }, 30s))
            << "the keys typed in the first view did not reach its search (the click did not reach the field)";
        if (firstClosesFirst)
        {
            // The two windows side by side: the live panel on the left, its picture on the right.
            const juce::Image left = host.Capture(windows[0]), right = host.Capture(windows[1]);
            juce::Image both(juce::Image::RGB, left.getWidth() + 20 + right.getWidth(),
                             std::max(left.getHeight(), right.getHeight()), true);
            {
                juce::Graphics g(both);
                g.drawImageAt(left, 0, 0);
                g.drawImageAt(right, left.getWidth() + 20, 0);
            }
            EXPECT_FALSE(Corvane::Test::SavePicture(both, "product", "sdk-editor-host-two-views-" + Name(GetParam())).empty());
        }
        EXPECT_EQ(host.CloseAndWait(firstClosesFirst ? windows[0] : windows[1]), 0) << host.Output();
        EXPECT_EQ(host.Output().find("X Error"), std::string::npos) << host.Output();
    }
}

namespace
{

// The X errors Xlib's default handler printed: the request's major opcode and the resource named.
struct PrintedXError
{
    std::string mRequest;   // "25 (X_SendEvent)"
    std::string mResource;  // "0x400002"
};

std::vector<PrintedXError> PrintedXErrors(const std::string& inOutput)
{
    const auto field = [&](size_t inFrom, const std::string& inLabel) {
        const size_t at = inOutput.find(inLabel, inFrom);
        if (at == std::string::npos)
            return std::string();
        const size_t start = inOutput.find_first_not_of(' ', at + inLabel.size());
        return inOutput.substr(start, inOutput.find('\n', start) - start);
    };
    std::vector<PrintedXError> errors;
    const std::string label = "X Error of failed request:";
    for (size_t at = inOutput.find(label); at != std::string::npos; at = inOutput.find(label, at + 1))
        errors.push_back({field(at, "Major opcode of failed request:"), field(at, "Resource id in failed request:")});
    return errors;
}

std::string WindowName(Window inWindow)
{
    char name[32];
    std::snprintf(name, sizeof(name), "0x%lx", inWindow);
    return name;
}

} // namespace

// The host's window destroyed from outside while the view is attached: the editor asks nothing of
// the gone windows (no X error of the plug-in's connection), and the host's removal of the view,
// now and again at its exit, ends it without a crash. The host itself may then fail its own
// requests on the windows it lost (an X error that names its window, or the plug-in's window it
// sends its focus news to, and exit status 1 from Xlib's handler).
TEST_P(SdkEditorHostFaultTest, TheHostsWindowDestroyedBeforeTheViewIsRemovedEndsTheHostWithoutACrash)
{
    SdkEditorHost host;
    std::string error;
    ASSERT_TRUE(host.Start(GetParam(), 1920, 1200, error)) << error;
    const Window window = host.WaitForPaintedEditor();
    ASSERT_NE(window, 0u) << host.Output();
    const Window editor = host.FindEditorWindow(window);
    ASSERT_NE(editor, 0u);
    const int status = host.DestroyAndWait(window);
    const std::string output = host.Output();
    EXPECT_GE(status, 0) << "the host did not end normally (a crash):\n" << output;
    for (const PrintedXError& printed : PrintedXErrors(output))
        EXPECT_TRUE(printed.mResource == WindowName(window) ||
                    (printed.mResource == WindowName(editor) && printed.mRequest == "25 (X_SendEvent)"))
            << "an X error that is not the host's own on the windows destroyed:\n"
            << output;
}

// A host that ends from Xlib's default error handler with the editor attached: the SDK's host,
// its window given the keyboard again, tells the plug-in's window of it, and that window was
// destroyed from outside. Its static objects' end then removes and releases the view, terminates
// the instance and unloads the module, all after the module's static objects are gone: the
// process ends with Xlib's status, not a crash.
TEST_P(SdkEditorHostFaultTest, AHostEndingFromXlibsErrorHandlerWithTheEditorAttachedEndsWithItsStatus)
{
    SdkEditorHost host;
    std::string error;
    ASSERT_TRUE(host.Start(GetParam(), 1920, 1200, error)) << error;
    const Window window = host.WaitForPaintedEditor();
    ASSERT_NE(window, 0u) << host.Output();
    const Window editor = host.FindEditorWindow(window);
    ASSERT_NE(editor, 0u);
    ASSERT_TRUE(host.XdoTool({"windowclose", std::to_string(editor)}));
    ASSERT_TRUE(host.GiveKeyboardAgain(window));
    EXPECT_EQ(host.WaitForEnd(), 1) << host.Output();
    const std::vector<PrintedXError> printed = PrintedXErrors(host.Output());
    ASSERT_FALSE(printed.empty()) << host.Output();
    EXPECT_EQ(printed.front().mResource, WindowName(editor)) << host.Output();
    EXPECT_EQ(printed.front().mRequest, "25 (X_SendEvent)") << host.Output();
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutWindowManager, SdkEditorHostFaultTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& inInfo) { return inInfo.param ? "Openbox" : "Bare"; });
