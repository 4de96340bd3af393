// What the product's browser must not cut or cover: the selected preset's comment scrolls under
// the wheel when it is longer than its box, the preset's characteristics show in whole chips (the
// fifth one too), and the search's suggestions push the list down instead of lying over its rows,
// and keep it there until a click on one of its rows has chosen it.
#include "ProductBrowserHost.h"

#include <algorithm>
#include <sstream>

using namespace ProductTest;

namespace
{

constexpr juce::uint32 kInfoBackground = 0xFF1E222Au;

bool IsBackground(juce::Colour inColour)
{
    const juce::Colour background(kInfoBackground);
    return std::abs(int(inColour.getRed()) - background.getRed()) < 10 &&
           std::abs(int(inColour.getGreen()) - background.getGreen()) < 10 &&
           std::abs(int(inColour.getBlue()) - background.getBlue()) < 10;
}

class ProductBrowserFit : public ProductBrowser
{
protected:
    // The row (among those shown first) whose preset orders best by the SQL expression.
    int RowWithMost(const std::string& inExpression)
    {
        int best = 0;
        int bestValue = -1;
        for (int row = 0; row < kShownRows; ++row)
        {
            const int value = std::atoi(Sql("SELECT " + inExpression + " FROM Preset_Id p WHERE p.name = '" +
                                            RowName(row) + "' AND p.hide_in_browser = 0")
                                            .c_str());
            if (value > bestValue)
                best = row, bestValue = value;
        }
        return best;
    }
    // The chip rows a left column of the box shows: runs of lines that are not the background,
    // each with where it ends (the box's own lines counted from its top).
    static std::vector<std::pair<int, int>> ChipRows(const juce::Image& inBox)
    {
        std::vector<std::pair<int, int>> rows;
        bool inChip = false;
        for (int y = 0; y < inBox.getHeight(); ++y)
        {
            const bool chip = !IsBackground(inBox.getPixelAt(20, y));
            if (chip && !inChip)
                rows.push_back({y, y});
            if (chip)
                rows.back().second = y;
            inChip = chip;
        }
        return rows;
    }
};

} // namespace

TEST_F(ProductBrowserFit, TheCommentScrollsAndTheCharacteristicsShowInWholeChips)
{
    OpenBrowser();
    // A preset with five characteristics or more: the box shows the fifth whole, in a third row
    // as tall as the first.
    const std::string characteristics = "(SELECT COUNT(*) FROM Preset_Characteristics c WHERE c.preset_key = p.key_id)";
    const int richest = RowWithMost(characteristics);
    ASSERT_GE(std::atoi(Sql("SELECT " + characteristics + " FROM Preset_Id p WHERE p.name = '" + RowName(richest) + "'").c_str()), 5);
    const juce::Rectangle<int> chips = PanelBounds("Preset Characteristics Scroll");
    juce::Image box = CaptureScreen(chips);
    ASSERT_TRUE(ClickAt(RowCentre(richest)));
    ASSERT_TRUE(WaitFor([&] { return ChipRows(CaptureScreen(chips)).size() >= 3; }, 20s))
        << Corvane::Test::SavePicture(CaptureScreen(chips), "browser", "characteristics-box");
    box = SettledPicture(chips);
    const auto rows = ChipRows(box);
    ASSERT_EQ(rows.size(), 3u) << Corvane::Test::SavePicture(box, "browser", "characteristics-box");
    EXPECT_EQ(rows.back().second - rows.back().first, rows.front().second - rows.front().first)
        << "the third row is cut at the box's edge";
    EXPECT_TRUE(ShowsPicture("product_browser_five_characteristics"));

    // The longest comment among the rows: longer than its box, it scrolls under the wheel, up
    // again to its first line, and the list beside it stays where it is.
    const int longest = RowWithMost("LENGTH(p.comment)");
    ASSERT_TRUE(ClickAt(RowCentre(longest)));
    const juce::Rectangle<int> comment = PanelBounds("Preset Comments Editor");
    ASSERT_TRUE(WaitFor([&] { return !IsFlat(CaptureScreen(comment.reduced(6))); }, 20s));
    const juce::Image first = SettledPicture(comment);
    const juce::Image list = SettledPicture(PanelBounds("PRL Scroll"));
    ASSERT_TRUE(MovePointer(comment.getCentre()));
    ASSERT_TRUE(XdoTool({"click", "--repeat", "3", "--delay", "60", "5"}));
    EXPECT_TRUE(WaitFor([&] { return Corvane::Test::ComparePictures(CaptureScreen(comment), first, 12).mShare > 0.02; }, 20s))
        << "the comment did not scroll";
    EXPECT_TRUE(ShowsPicture("product_browser_comment_scrolled"));
    EXPECT_LT(Corvane::Test::ComparePictures(CaptureScreen(PanelBounds("PRL Scroll")), list, 12).mShare, 0.005)
        << "the list scrolled with the comment";
    ASSERT_TRUE(XdoTool({"click", "--repeat", "12", "--delay", "40", "4"}));
    EXPECT_TRUE(WaitFor([&] { return Corvane::Test::ComparePictures(CaptureScreen(comment), first, 12).mShare < 0.002; }, 20s))
        << "the comment did not scroll back to its first line";
}

TEST_F(ProductBrowserFit, TheSearchSuggestionsPushTheListDownAndGiveItBack)
{
    OpenBrowser();
    const juce::Rectangle<int> header = PanelBounds("PRL Header");
    const juce::Image headerBefore = SettledPicture(header);
    ASSERT_TRUE(ClickAt(PanelBounds("searchbar").getCentre()));
    ASSERT_TRUE(XdoTool({"type", "--delay", "40", "pad"}));
    const int pads = SqlCount(" AND (LOWER(p.name) LIKE '%pad%' OR LOWER(p.comment) LIKE '%pad%')");
    ASSERT_GT(pads, 0);
    ASSERT_LT(pads, kShownRows - 4);
    ASSERT_TRUE(WaitFor([&] { return SuggestionsBottom() > PanelBounds("searchbar").getBottom(); }, 20s))
        << "no suggestion under the search field";
    const juce::Image shot = Screenshot();
    // The header found again right under the suggestions, whole, and every row found under it.
    const int bottom = SuggestionsBottom();
    EXPECT_GT(bottom, header.getY() + 20) << "the suggestions are too short to have covered the rows";
    int found = -1;
    for (int offset = 0; offset < 200 && found < 0; ++offset)
        if (Corvane::Test::ComparePictures(shot.getClippedImage(header.translated(0, offset)), headerBefore, 12).mShare < 0.01)
            found = offset;
    ASSERT_GE(found, 0) << Corvane::Test::SavePicture(shot, "browser", "suggestions-over-the-list");
    EXPECT_EQ(header.getY() + found, bottom) << "the header lies elsewhere than right under the suggestions";
    EXPECT_TRUE(ShowsRows(pads)) << ShownRows() << " rows, " << pads << " presets say pad";
    EXPECT_TRUE(ShowsPicture("product_browser_search_pushes_the_list"));
    // Cleared: the suggestions close and the list is where it was, with its first rows.
    ASSERT_TRUE(ClickAt(PanelBounds("clear_searchbar_button").getCentre()));
    EXPECT_TRUE(ShowsRows(kShownRows)) << ShownRows() << " rows after clearing the search";
    EXPECT_LT(Corvane::Test::ComparePictures(SettledPicture(header), headerBefore, 12).mShare, 0.01);
}

// A click on a row of the list the suggestions push down loads that row: the press takes the
// keyboard from the search field, and the list stays under the pointer until the release.
TEST_F(ProductBrowserFit, AClickOnARowUnderTheSuggestionsLoadsThatRow)
{
    OpenBrowser();
    struct Case
    {
        const char* mSearch;
        const char* mPreset;
    };
    for (const Case& c : {Case{"bass", "Growl Bass"}, Case{"bass", "Twin Line Bass"}, Case{"bell", "Glass Bell"}})
    {
        SCOPED_TRACE(std::string(c.mSearch) + ": " + c.mPreset);
        // The presets found in the list's order: those named with the text first, then those
        // whose comment holds it, each by name.
        const std::string inName = "LOWER(p.name) LIKE '%" + std::string(c.mSearch) + "%'";
        const std::vector<std::string> names = [&] {
            std::vector<std::string> rows;
            std::istringstream lines(Sql("SELECT p.name FROM Preset_Id p WHERE p.hide_in_browser = 0 AND (" + inName +
                                         " OR LOWER(p.comment) LIKE '%" + c.mSearch + "%') ORDER BY " + inName +
                                         " DESC, p.name COLLATE NOCASE"));
            for (std::string line; std::getline(lines, line);)
                rows.push_back(line);
            return rows;
        }();
        const auto row = std::find(names.begin(), names.end(), c.mPreset);
        ASSERT_NE(row, names.end());
        ASSERT_LT(names.size(), size_t(kShownRows) - 4);
        // The search typed anew; its suggestions show, the rows it found under them.
        ASSERT_TRUE(ClickAt(PanelBounds("searchbar").getCentre()));
        ASSERT_TRUE(XdoTool({"key", "ctrl+a", "BackSpace"}));
        ASSERT_TRUE(XdoTool({"type", "--delay", "40", c.mSearch}));
        ASSERT_TRUE(WaitFor([&] { return SuggestionsBottom() > PanelBounds("searchbar").getBottom(); }, 20s))
            << "no suggestion under the search field";
        ASSERT_TRUE(ShowsRows(int(names.size()))) << ShownRows() << " rows";
        const int pushed = SuggestionsBottom() - PanelBounds("PRL Header").getY();
        ASSERT_GT(pushed, kRowHeight / 2) << "the suggestions push the list by less than half a row";
        mPlugin->GetHostContext()->TakeEdits();
        ASSERT_TRUE(ClickAt(RowCentre(int(row - names.begin())) + juce::Point<int>(0, pushed)));
        ASSERT_TRUE(WaitForPresetLoad()) << "the click loaded nothing";
        std::vector<uint8_t> state;
        ASSERT_TRUE(mPlugin->GetState(state));
        EXPECT_NE(std::string(state.begin(), state.end()).find(c.mPreset), std::string::npos)
            << "another preset loaded than the row clicked";
    }
}
