// Through the product bundle in the headless host: with the "debug" marker in the user's data
// folder, Shift+D typed on the editor opens the debug window and closes it again, Ctrl+Shift+D
// opens the widget editor with it; without the marker nothing opens.

#include "EditorHost.h"

#include <filesystem>
#include <fstream>

using namespace ProductTest;

namespace
{

class BundleDebugWindow : public EditorHost
{
protected:
    // Room for the panel's caption clear of the two windows (the widget editor opens centred).
    static void SetUpTestSuite() { Corvane::Test::UiSession::StartWithDisplay(1920, 1600); }
    // Whether a window of that title shows on the private server.
    static bool WindowShows(const std::string& inTitle)
    {
        return Corvane::Test::XdoTool({"search", "--onlyvisible", "--name", "^" + inTitle + "$"});
    }
    // Keys typed on the editor, once a click on a caption of the panel gave it the keyboard.
    void TypeOnTheEditor(const std::string& inKeys)
    {
        const juce::Point<int> at = PanelBounds("Master Title").getCentre();
        ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(at.x), std::to_string(at.y)}));
        ASSERT_TRUE(Corvane::Test::XdoTool({"click", "1"}));
        ASSERT_TRUE(Corvane::Test::XdoTool({"key", inKeys}));
    }
    void SetMarker(bool inOn)
    {
        const std::filesystem::path marker = std::filesystem::path(mDataFolder) / "Corvane" / "debugmode.txt";
        if (inOn)
        {
            std::filesystem::create_directories(marker.parent_path());
            std::ofstream(marker).put('\n');
        }
        else
            std::filesystem::remove(marker);
    }
};

} // namespace

TEST_F(BundleDebugWindow, ShiftDOpensAndClosesTheDebugWindowAndCtrlShiftDTheWidgetEditorWithIt)
{
    SetMarker(true);
    OpenEditor();
    Screenshot();
    TypeOnTheEditor("shift+d");
    ASSERT_TRUE(WaitFor([&] { return WindowShows("Debug Tool Window"); }, 20s)) << "no debug window";
    EXPECT_FALSE(WindowShows("Widget Editor"));
    TypeOnTheEditor("shift+d");
    ASSERT_TRUE(WaitFor([&] { return !WindowShows("Debug Tool Window"); }, 20s)) << "the debug window stayed";

    TypeOnTheEditor("ctrl+shift+d");
    ASSERT_TRUE(WaitFor([&] { return WindowShows("Debug Tool Window") && WindowShows("Widget Editor"); }, 20s));
    TypeOnTheEditor("shift+d");
    ASSERT_TRUE(WaitFor([&] { return !WindowShows("Debug Tool Window") && !WindowShows("Widget Editor"); }, 20s));

    SetMarker(false);
    TypeOnTheEditor("shift+d");
    std::this_thread::sleep_for(500ms);
    EXPECT_FALSE(WaitFor([&] { return WindowShows("Debug Tool Window"); }, 1s));
}
