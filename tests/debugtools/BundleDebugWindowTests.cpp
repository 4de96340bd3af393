// Through the product bundle in the headless host: with the "debug" marker in the user's data
// folder, Shift+D typed on the editor opens the debug window and closes it again, Ctrl+Shift+D
// opens the widget editor with it; without the marker nothing opens. In a copy of the bundle: a
// switch a template builds shows in the widget editor as its template writes it; an Alt-clicked
// knob shows in the debug window, its element edited in the widget editor changes the preview,
// Save writes it into the copy's panel file and Rebuild shows it on the panel.

#include "EditorHost.h"

#include "basictools/xml_tools.h"

#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <unistd.h>

using namespace ProductTest;

namespace
{

// The private server's screen.
const juce::Rectangle<int> kScreen{0, 0, 1920, 2400};

class BundleDebugWindow : public EditorHost
{
protected:
    // Room for the panel's caption clear of the two windows: the widget editor (1000 by 700) opens
    // centred below the panel (1200 by 790 at the top left).
    static void SetUpTestSuite() { Corvane::Test::UiSession::StartWithDisplay(kScreen.getWidth(), kScreen.getHeight()); }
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
    // A click at a point of the screen, holding the key ("alt"; none when empty).
    static void ClickAt(juce::Point<int> inAt, const std::string& inKey = {})
    {
        ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(inAt.x), std::to_string(inAt.y)}));
        if (!inKey.empty())
            ASSERT_TRUE(Corvane::Test::XdoTool({"keydown", inKey}));
        ASSERT_TRUE(Corvane::Test::XdoTool({"click", "1"}));
        if (!inKey.empty())
            ASSERT_TRUE(Corvane::Test::XdoTool({"keyup", inKey}));
    }
    // The window of that title moved to the point, as a drag of its title bar would.
    static bool MoveWindow(const std::string& inTitle, juce::Point<int> inTo)
    {
        return Corvane::Test::XdoTool({"search", "--onlyvisible", "--name", "^" + inTitle + "$", "windowmove",
                                       std::to_string(inTo.x), std::to_string(inTo.y)});
    }
    // Where the window of that title lies on the screen, as the X server tells xdotool; none when
    // no window shows with that title.
    static std::optional<juce::Rectangle<int>> WindowGeometry(const std::string& inTitle)
    {
        const std::string command = "DISPLAY=" + Corvane::Test::UiSession::DisplayName() +
                                    " xdotool search --onlyvisible --name '^" + inTitle +
                                    "$' getwindowgeometry --shell 2>/dev/null";
        FILE* output = ::popen(command.c_str(), "r");
        if (output == nullptr)
            return std::nullopt;
        std::string text;
        char buffer[256];
        while (std::fgets(buffer, sizeof(buffer), output) != nullptr)
            text += buffer;
        ::pclose(output);
        const auto value = [&](const std::string& inKey) -> std::optional<int> {
            const size_t at = text.find("\n" + inKey + "=");
            if (at == std::string::npos)
                return std::nullopt;
            return std::atoi(text.c_str() + at + inKey.size() + 2);
        };
        const auto x = value("X"), y = value("Y"), width = value("WIDTH"), height = value("HEIGHT");
        if (!x || !y || !width || !height)
            return std::nullopt;
        return juce::Rectangle<int>(*x, *y, *width, *height);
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

namespace
{

// The bundle copied into a folder of the test's own, whose files a save may change.
class BundleCopyDebugTools : public BundleDebugWindow
{
protected:
    BundleCopyDebugTools()
    {
        std::filesystem::remove_all(mCopy);
        std::filesystem::create_directories(mCopy);
        mBundle = (mCopy / std::filesystem::path(ProductBundle()).filename()).string();
        std::filesystem::copy(ProductBundle(), mBundle, std::filesystem::copy_options::recursive);
    }
    ~BundleCopyDebugTools() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(mCopy, ignored);
    }
    std::string CopiedFile(const std::string& inFile) const
    {
        return xml_tools::ReadFileToString(mBundle + "/Contents/Resources/" + inFile);
    }

    const std::filesystem::path mCopy =
        std::filesystem::temp_directory_path() / ("lumo-bundle-copy-" + std::to_string(::getpid()));
};

// The windows' places on the screen, clear of the panel (1200 by 790 at the top left).
const juce::Point<int> kDebugWindow{1300, 40};

int OrangePixels(const juce::Image& inImage)
{
    int count = 0;
    for (int y = 0; y < inImage.getHeight(); ++y)
        for (int x = 0; x < inImage.getWidth(); ++x)
        {
            const juce::Colour c = inImage.getPixelAt(x, y);
            count += c.getRed() > 200 && c.getGreen() > 100 && c.getGreen() < 170 && c.getBlue() < 60;
        }
    return count;
}

} // namespace

TEST_F(BundleCopyDebugTools, AKnobPickedOnThePanelEditedInTheWidgetEditorAndSavedShowsOnTheRebuiltPanel)
{
    SetMarker(true);
    OpenEditor();
    Screenshot();
    TypeOnTheEditor("ctrl+shift+d");
    ASSERT_TRUE(WaitFor([&] { return WindowShows("Debug Tool Window") && WindowShows("Widget Editor"); }, 20s));
    // The widget editor shows before it has its content and its place, centred on the screen, and
    // stays there (a move by the test can come before the toolkit's own placement on a loaded
    // machine, which then puts it back). The debug window, shown at its place, moved clear of
    // the panel until it stays put.
    std::optional<juce::Rectangle<int>> editor;
    ASSERT_TRUE(WaitFor(
        [&] {
            editor = WindowGeometry("Widget Editor");
            return editor && editor->getCentre() == kScreen.getCentre();
        },
        20s))
        << "the widget editor did not open centred: " << (editor ? editor->toString() : "no window");
    // The toolkit may put the debug window back at its own place (over the panel) when it changes
    // it later: moved again before each step that needs it clear of the panel.
    std::optional<juce::Rectangle<int>> tool;
    const auto toolInPlace = [&] {
        tool = WindowGeometry("Debug Tool Window");
        if (tool && tool->getPosition() == kDebugWindow)
            return true;
        MoveWindow("Debug Tool Window", kDebugWindow);
        return false;
    };
    const auto placeTool = [&] {
        return WaitFor(
            [&] {
                if (!toolInPlace())
                    return false;
                std::this_thread::sleep_for(200ms);
                return toolInPlace();
            },
            20s);
    };
    ASSERT_TRUE(placeTool()) << (tool ? tool->toString() : "no debug window");
    const juce::Rectangle<int> debugWindow(tool->getX(), tool->getY(), 500, 680);
    // The widget editor's view (gui_xml/gui-widget-editor-generated.xml) at its place.
    const auto part = [at = editor->getPosition()](int inX, int inY, int inW, int inH) {
        return juce::Rectangle<int>(at.x + inX, at.y + inY, inW, inH);
    };
    const juce::Rectangle<int> previewer = part(16, 60, 360, 360);
    const juce::Rectangle<int> componentEditor = part(392, 88, 592, 300);
    const juce::Rectangle<int> saveWidget = part(864, 56, 120, 28);
    const juce::Rectangle<int> openEditorPanel = part(146, 8, 120, 28);

    // A switch the envelopes' template builds for the second line, Alt-clicked: the advanced panel
    // shows the template's element, from the template's file, and its preview.
    ClickAt(openEditorPanel.getCentre());
    const juce::Rectangle<int> wholeEditor = part(0, 0, 1000, 700);
    const juce::Image emptyEditor = SettledPicture(wholeEditor);
    const juce::Rectangle<int> lineContent = PanelBounds("Line 2 Content");
    ASSERT_FALSE(lineContent.isEmpty());
    ClickAt(lineContent.getPosition() + juce::Point<int>(183 + 22, 184 + 9), "alt");
    ASSERT_TRUE(WaitFor(
        [&] {
            return Corvane::Test::ComparePictures(Corvane::Test::CaptureScreen(wholeEditor), emptyEditor, 16)
                       .mDifferingPixels > 0;
        },
        20s))
        << "the widget editor shows nothing for the template's switch";
    EXPECT_TRUE(Corvane::Test::MatchesPicture(SettledPicture(wholeEditor), "debugtools", "bundle-widget-editor-template"));

    // The knob Alt-clicked: the debug window shows its title, bounds and parameter.
    const juce::Rectangle<int> knob = PanelBounds("Master Volume");
    ASSERT_FALSE(knob.isEmpty());
    ASSERT_TRUE(placeTool());
    const juce::Image emptyTool = SettledPicture(debugWindow);
    ClickAt(knob.getCentre(), "alt");
    const bool shown = WaitFor(
        [&] {
            return toolInPlace() &&
                   Corvane::Test::ComparePictures(Corvane::Test::CaptureScreen(debugWindow), emptyTool, 16)
                           .mDifferingPixels > 0;
        },
        20s);
    ASSERT_TRUE(shown) << "the debug window did not change for the pick";
    ASSERT_TRUE(placeTool());
    EXPECT_TRUE(Corvane::Test::MatchesPicture(SettledPicture(debugWindow), "debugtools", "bundle-debug-window-knob"));

    // In the advanced panel, the knob's element retyped with an orange ring: Return shows it in
    // the preview.
    const juce::Image knobPreview = SettledPicture(previewer);
    EXPECT_EQ(OrangePixels(knobPreview), 0);
    // The debug window took the keyboard for the pick: a click on the widget editor's bar first.
    ClickAt(openEditorPanel.getCentre());
    ClickAt(componentEditor.getCentre());
    ASSERT_TRUE(Corvane::Test::XdoTool({"key", "ctrl+a"}));
    ASSERT_TRUE(Corvane::Test::XdoTool(
        {"type", "<softknob title=\"Master Volume\" param=\"MasterVolume\" x=\"13\" y=\"0\" w=\"64\" h=\"64\" "
                 "predefined-style=\"Large Knob\" fg-color=\"FFFF8A00\"/>"}));
    ASSERT_TRUE(Corvane::Test::XdoTool({"key", "Return"}));
    ASSERT_TRUE(WaitFor([&] { return OrangePixels(Corvane::Test::CaptureScreen(previewer)) > 50; }, 20s))
        << "the preview shows no orange ring";
    EXPECT_TRUE(Corvane::Test::MatchesPicture(SettledPicture(previewer), "debugtools", "bundle-preview-knob-orange"));
    const std::string installed = CopiedFile("panel/master.xml");
    EXPECT_EQ(installed.find("FFFF8A00"), std::string::npos) << "Return writes nothing";

    // Saved, only the knob's element changes in its file.
    ClickAt(saveWidget.getCentre());
    ASSERT_TRUE(WaitFor([&] { return CopiedFile("panel/master.xml") != installed; }, 20s)) << "nothing saved";
    const std::string saved = CopiedFile("panel/master.xml");
    const std::string element = "<softknob title=\"Master Volume\"";
    EXPECT_EQ(saved.substr(0, saved.find(element)), installed.substr(0, installed.find(element)));
    const std::string after = saved.substr(saved.find(element));
    EXPECT_EQ(after.substr(after.find("/>")), installed.substr(installed.find(element)).substr(
                                                   installed.substr(installed.find(element)).find("/>")));
    EXPECT_NE(after.find("fg-color=\"FFFF8A00\""), std::string::npos) << after.substr(0, 300);

    // Rebuild reads the panel's files again: the panel's knob has the orange ring.
    ASSERT_TRUE(placeTool());
    const juce::Image panelBefore = SettledPicture(knob);
    EXPECT_EQ(OrangePixels(panelBefore), 0);
    ClickAt(debugWindow.getPosition() + juce::Point<int>(500 / 5, 630 + 17));
    ASSERT_TRUE(WaitFor([&] { return OrangePixels(Corvane::Test::CaptureScreen(knob)) > 50; }, 30s))
        << "the rebuilt panel shows no orange ring";
    EXPECT_TRUE(Corvane::Test::MatchesPicture(SettledPicture(knob.expanded(16)), "debugtools", "bundle-panel-knob-saved"));
    EXPECT_TRUE(WaitFor([&] { return WindowShows("Debug Tool Window"); }, 20s)) << "the debug window came back";
}
