// The preset browser in the VST3 SDK's editor host, bare and under openbox: a click on a row of
// the list that the search's suggestions push down loads that row, clicked at once or held. Under
// a window manager the click first gives the keyboard to the host's window (the search field
// loses it before the press reaches the panel, a while before on a loaded machine); the
// suggestions, and the list under them, stay until the release.
// Skipped when the host is not beside the checkout (LUMO_VALIDATOR_TOOLS names another folder).

#include "PanelBounds.h"
#include "SdkEditorHost.h"

#include "tests/common/WaitFor.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <thread>

using namespace ProductTest;
using namespace std::chrono_literals;

namespace
{

constexpr int kRowHeight = 28;                        // "Browser List"
constexpr juce::uint32 kSuggestionsColour = 0xFF2A2F3Au;

class SdkEditorHostBrowserTest : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        if (const std::string reason = SdkEditorHost::SkipReason(); !reason.empty())
            GTEST_SKIP() << reason;
    }
    static std::string Name(bool inWindowManager) { return inWindowManager ? "openbox" : "bare"; }
};

// Where the suggestions end under the search field, in a picture of the window: their colour down
// from the field's lower left corner, clear of their rounded corners; the field's lower edge while
// none show.
int SuggestionsBottom(const juce::Image& inPicture)
{
    const juce::Rectangle<int> bar = PanelBounds("searchbar");
    int y = bar.getBottom() + 4;
    if (inPicture.getPixelAt(bar.getX() + 7, y) != juce::Colour(kSuggestionsColour))
        return bar.getBottom();
    while (y < inPicture.getHeight() && inPicture.getPixelAt(bar.getX() + 7, y) == juce::Colour(kSuggestionsColour))
        ++y;
    return y;
}

// How far the suggestions push the list down.
int Pushed(const juce::Image& inPicture)
{
    return std::max(0, SuggestionsBottom(inPicture) - PanelBounds("PRL Header").getY());
}

// The rows of the list drawn as the loaded preset's (blue), counted from the list's top.
std::vector<int> HighlightedRows(const juce::Image& inPicture)
{
    const int pushed = Pushed(inPicture);
    const juce::Rectangle<int> list = PanelBounds("PRL Scroll").translated(0, pushed).withTrimmedBottom(pushed);
    std::vector<int> rows;
    for (int row = 0; (row + 1) * kRowHeight <= list.getHeight(); ++row)
    {
        const juce::Colour colour = inPicture.getPixelAt(list.getX() + 6, list.getY() + row * kRowHeight + kRowHeight / 2);
        if (int(colour.getBlue()) - int(colour.getRed()) > 80)
            rows.push_back(row);
    }
    return rows;
}

} // namespace

TEST_P(SdkEditorHostBrowserTest, AClickOnARowUnderTheSuggestionsLoadsThatRow)
{
    SdkEditorHost host;
    std::string error;
    ASSERT_TRUE(host.Start(GetParam(), 1920, 1200, error)) << error;
    const Window window = host.WaitForPaintedEditor();
    ASSERT_NE(window, 0u) << host.Output();
    const juce::Rectangle<int> list = PanelBounds("PRL Scroll");
    const juce::Rectangle<int> bar = PanelBounds("searchbar");
    ASSERT_FALSE(list.isEmpty() || bar.isEmpty());

    // The browser (its Browse button), its list filled.
    const juce::Image beforeBrowser = host.Capture(window);
    ASSERT_TRUE(host.Click(window, 835, 25));
    ASSERT_TRUE(Corvane::Test::WaitFor(
        [&] {
            const juce::Image picture = host.Capture(window);
            return picture.isValid() && Corvane::Test::ComparePictures(picture.getClippedImage(list),
                                                                        beforeBrowser.getClippedImage(list), 16)
                                                .mDifferingPixels > 1000;
        },
        30s))
        << "the browser did not open";

    struct Case
    {
        const char* mSearch;
        int mRow;       // of those the search leaves
        bool mHeld;     // pressed, held a while as a hand holds it, then released
    };
    for (const Case& c : {Case{"bass", 2, false}, Case{"bass", 6, true}, Case{"pad", 3, false}, Case{"bass", 9, false}})
    {
        SCOPED_TRACE(std::string(c.mSearch) + ", row " + std::to_string(c.mRow) + (c.mHeld ? ", held" : ""));
        // The search typed anew, its suggestions shown and the list settled under them.
        ASSERT_TRUE(host.Click(window, bar.getCentreX(), bar.getCentreY()));
        ASSERT_TRUE(Corvane::Test::WaitFor([&] { return host.KeyboardInside(window); }, 30s))
            << "the search field did not take the keyboard";
        ASSERT_TRUE(host.XdoTool({"key", "ctrl+a", "BackSpace"}));
        ASSERT_TRUE(host.XdoTool({"type", "--delay", "40", c.mSearch}));
        juce::Image shown, last;
        ASSERT_TRUE(Corvane::Test::WaitFor(
            [&] {
                std::this_thread::sleep_for(150ms);
                shown = host.Capture(window);
                const bool settled = last.isValid() && shown.isValid() && Pushed(shown) > kRowHeight / 2 &&
                                     Corvane::Test::ComparePictures(shown, last, 0).mDifferingPixels == 0;
                last = shown;
                return settled;
            },
            30s))
            << "no suggestion under the search field";
        const int pushed = Pushed(shown);
        const juce::Point<int> row(list.getX() + 100, list.getY() + pushed + c.mRow * kRowHeight + kRowHeight / 2);
        ASSERT_LT(row.y, list.getBottom());
        ASSERT_TRUE(HighlightedRows(shown) != std::vector<int>{c.mRow});
        const juce::Rectangle<int> bounds = host.GetWindowBounds(window);
        ASSERT_TRUE(host.XdoTool({"mousemove", std::to_string(bounds.getX() + row.x), std::to_string(bounds.getY() + row.y)}));
        if (c.mHeld)
        {
            ASSERT_TRUE(host.XdoTool({"mousedown", "1"}));
            std::this_thread::sleep_for(300ms);
            const juce::Image held = host.Capture(window);
            EXPECT_EQ(Pushed(held), pushed) << "the list moved under the pointer while the button was down";
            ASSERT_TRUE(host.XdoTool({"mouseup", "1"}));
        }
        else
            ASSERT_TRUE(host.XdoTool({"click", "1"}));
        // The suggestions gone, the list back in its place, the row pressed the one loaded.
        juce::Image after;
        EXPECT_TRUE(Corvane::Test::WaitFor(
            [&] {
                after = host.Capture(window);
                return after.isValid() && Pushed(after) == 0 && !HighlightedRows(after).empty();
            },
            30s))
            << "the click loaded nothing";
        EXPECT_EQ(HighlightedRows(after), std::vector<int>{c.mRow})
            << "another row loaded than the row pressed, the list pushed by " << pushed;
        if (c.mRow == 2)
            EXPECT_FALSE(Corvane::Test::SavePicture(after, "product", "sdk-editor-host-search-click-" + Name(GetParam()))
                             .empty());
    }
    EXPECT_EQ(host.CloseAndWait(window), 0) << host.Output();
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutWindowManager, SdkEditorHostBrowserTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& inInfo) { return inInfo.param ? "Openbox" : "Bare"; });
