// The preset browser in the VST3 SDK's editor host, bare and under openbox: a click on a row of
// the list that the search's suggestions push down loads that row, clicked at once or held, and
// a click on a suggestion makes it a filter. Under a window manager the click first gives the
// keyboard to the host's window (the search field loses it before the press reaches the panel, a
// while before on a loaded machine); the suggestions, and the list under them, stay until the
// release.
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

class SdkEditorHostBrowserTest : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        if (const std::string reason = SdkEditorHost::SkipReason(); !reason.empty())
            GTEST_SKIP() << reason;
    }
    static std::string Name(bool inWindowManager) { return inWindowManager ? "openbox" : "bare"; }

    // The host started, its browser open (its Browse button) with its list filled.
    void OpenBrowser()
    {
        std::string error;
        ASSERT_TRUE(mHost.Start(GetParam(), 1920, 1200, error)) << error;
        mWindow = mHost.WaitForPaintedEditor();
        ASSERT_NE(mWindow, 0u) << mHost.Output();
        const juce::Rectangle<int> list = PanelBounds("PRL Scroll");
        ASSERT_FALSE(list.isEmpty() || PanelBounds("searchbar").isEmpty());
        const juce::Image before = mHost.Capture(mWindow);
        ASSERT_TRUE(mHost.Click(mWindow, 835, 25));
        ASSERT_TRUE(Corvane::Test::WaitFor(
            [&] {
                const juce::Image picture = mHost.Capture(mWindow);
                return picture.isValid() && Corvane::Test::ComparePictures(picture.getClippedImage(list),
                                                                            before.getClippedImage(list), 16)
                                                    .mDifferingPixels > 1000;
            },
            30s))
            << "the browser did not open";
    }
    // The search typed anew; the picture once its suggestions show and the list lies settled under
    // them.
    juce::Image Search(const std::string& inText)
    {
        const juce::Rectangle<int> bar = PanelBounds("searchbar");
        EXPECT_TRUE(mHost.Click(mWindow, bar.getCentreX(), bar.getCentreY()));
        EXPECT_TRUE(Corvane::Test::WaitFor([&] { return mHost.KeyboardInside(mWindow); }, 30s))
            << "the search field did not take the keyboard";
        EXPECT_TRUE(mHost.XdoTool({"key", "ctrl+a", "BackSpace"}));
        EXPECT_TRUE(mHost.XdoTool({"type", "--delay", "40", inText}));
        juce::Image shown, last;
        EXPECT_TRUE(Corvane::Test::WaitFor(
            [&] {
                std::this_thread::sleep_for(150ms);
                shown = mHost.Capture(mWindow);
                const bool settled = last.isValid() && shown.isValid() && Pushed(shown) > kRowHeight / 2 &&
                                     Corvane::Test::ComparePictures(shown, last, 0).mDifferingPixels == 0;
                last = shown;
                return settled;
            },
            30s))
            << "no suggestion under the search field";
        return shown;
    }
    // The pointer moved to the point of the panel.
    bool MoveTo(juce::Point<int> inPoint)
    {
        const juce::Rectangle<int> bounds = mHost.GetWindowBounds(mWindow);
        return mHost.XdoTool({"mousemove", std::to_string(bounds.getX() + inPoint.x), std::to_string(bounds.getY() + inPoint.y)});
    }

    SdkEditorHost mHost;
    Window mWindow = 0;
};

} // namespace

TEST_P(SdkEditorHostBrowserTest, AClickOnARowUnderTheSuggestionsLoadsThatRow)
{
    ASSERT_NO_FATAL_FAILURE(OpenBrowser());
    const juce::Rectangle<int> list = PanelBounds("PRL Scroll");
    struct Case
    {
        const char* mSearch;
        int mRow;       // of those the search leaves
        bool mHeld;     // pressed, held a while as a hand holds it, then released
    };
    for (const Case& c : {Case{"bass", 2, false}, Case{"bass", 6, true}, Case{"pad", 3, false}, Case{"bass", 9, false}})
    {
        SCOPED_TRACE(std::string(c.mSearch) + ", row " + std::to_string(c.mRow) + (c.mHeld ? ", held" : ""));
        const juce::Image shown = Search(c.mSearch);
        ASSERT_FALSE(HasFailure());
        const int pushed = Pushed(shown);
        const juce::Point<int> row(list.getX() + 100, list.getY() + pushed + c.mRow * kRowHeight + kRowHeight / 2);
        ASSERT_LT(row.y, list.getBottom());
        ASSERT_TRUE(HighlightedRows(shown) != std::vector<int>{c.mRow});
        ASSERT_TRUE(MoveTo(row));
        if (c.mHeld)
        {
            ASSERT_TRUE(mHost.XdoTool({"mousedown", "1"}));
            std::this_thread::sleep_for(300ms);
            EXPECT_EQ(Pushed(mHost.Capture(mWindow)), pushed) << "the list moved under the pointer while the button was down";
            ASSERT_TRUE(mHost.XdoTool({"mouseup", "1"}));
        }
        else
            ASSERT_TRUE(mHost.XdoTool({"click", "1"}));
        // The suggestions gone, the list back in its place, the row pressed the one loaded.
        juce::Image after;
        EXPECT_TRUE(Corvane::Test::WaitFor(
            [&] {
                after = mHost.Capture(mWindow);
                return after.isValid() && Pushed(after) == 0 && !HighlightedRows(after).empty();
            },
            30s))
            << "the click loaded nothing";
        EXPECT_EQ(HighlightedRows(after), std::vector<int>{c.mRow})
            << "another row loaded than the row pressed, the list pushed by " << pushed;
        if (c.mRow == 2)
        {
            EXPECT_FALSE(Corvane::Test::SavePicture(after, "product", "sdk-editor-host-search-click-" + Name(GetParam()))
                             .empty());
        }
    }
    EXPECT_EQ(mHost.CloseAndWait(mWindow), 0) << mHost.Output();
}

// A click on a suggestion (the first of its first row) makes it a filter of the browser, shown
// among the filters in force, and the list's first row is loaded.
TEST_P(SdkEditorHostBrowserTest, AClickOnASuggestionMakesItAFilter)
{
    ASSERT_NO_FATAL_FAILURE(OpenBrowser());
    const juce::Rectangle<int> filters = PanelBounds("Active Filters");
    ASSERT_FALSE(filters.isEmpty());
    // Whether a filter in force shows (in its blue).
    const auto showsFilter = [&](const juce::Image& inPicture) {
        for (int x = filters.getX(); x < filters.getRight(); x += 2)
        {
            const juce::Colour colour = inPicture.getPixelAt(x, filters.getCentreY());
            if (int(colour.getBlue()) - int(colour.getRed()) > 80)
                return true;
        }
        return false;
    };
    const juce::Image shown = Search("bass");
    ASSERT_FALSE(HasFailure());
    ASSERT_FALSE(showsFilter(shown));
    // The labels of a row begin 90 px right of the suggestions' left edge, rows 36 px high.
    const juce::Rectangle<int> bar = PanelBounds("searchbar");
    ASSERT_TRUE(MoveTo({bar.getX() + 90 + 12, bar.getBottom() + 18}));
    ASSERT_TRUE(mHost.XdoTool({"click", "1"}));
    juce::Image after;
    EXPECT_TRUE(Corvane::Test::WaitFor(
        [&] {
            after = mHost.Capture(mWindow);
            return after.isValid() && Pushed(after) == 0 && showsFilter(after) && HighlightedRows(after) == std::vector<int>{0};
        },
        30s))
        << "the suggestion clicked is no filter in force: "
        << Corvane::Test::SavePicture(after, "product", "sdk-editor-host-suggestion-click-" + Name(GetParam()));
    EXPECT_EQ(mHost.CloseAndWait(mWindow), 0) << mHost.Output();
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutWindowManager, SdkEditorHostBrowserTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& inInfo) { return inInfo.param ? "Openbox" : "Bare"; });
