// The preset browser of the product's panel in the headless host under a private X server, driven
// by the X server's own mouse and keyboard: the Browse button opens it over the panel, a type
// filter and the search narrow the rows to the factory presets the database holds, a double click
// and the arrow keys load presets (the host hears the new values) whose information shows, a header
// arrow reorders the rows, and Close gives the panel back.

#include "EditorHost.h"
#include "PresetDbTestUtils.h"

#include <filesystem>

using namespace ProductTest;

namespace
{

using Corvane::Test::CaptureScreen;
using Corvane::Test::XdoTool;

constexpr int kRowHeight = 28;   // "Browser List" at 100 %

bool ClickAt(juce::Point<int> inPoint, int inRepeat = 1)
{
    return XdoTool({"mousemove", std::to_string(inPoint.x), std::to_string(inPoint.y)}) &&
           XdoTool({"click", "--repeat", std::to_string(inRepeat), "--delay", "60", "1"});
}

class ProductBrowser : public EditorHost
{
protected:
    // The rows of the list that show a text, counted from the screen's pixels: a row band holds
    // a text when bright pixels lie in its name column.
    int ShownRows()
    {
        const juce::Rectangle<int> list = PanelBounds("PRL Scroll");
        const juce::Image shot = CaptureScreen(list);
        int rows = 0;
        for (int top = 0; top + kRowHeight <= list.getHeight(); top += kRowHeight)
        {
            int bright = 0;
            for (int y = top + 4; y < top + kRowHeight - 4; ++y)
                for (int x = 30; x < 160; ++x)
                    bright += shot.getPixelAt(x, y).getBrightness() > 0.6f ? 1 : 0;
            rows += bright > 8 ? 1 : 0;
        }
        return rows;
    }
    // Waits until the list shows that many rows (and stays so for a moment).
    bool ShowsRows(int inRows)
    {
        int last = -1;
        return WaitFor(
            [&] {
                std::this_thread::sleep_for(150ms);
                const int now = ShownRows();
                const bool settled = now == inRows && last == inRows;
                last = now;
                return settled;
            },
            20s);
    }
    std::string Database()
    {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(mDataFolder))
            if (entry.path().extension() == ".db3")
                return entry.path().string();
        return {};
    }
    int SqlCount(const std::string& inCondition)
    {
        using namespace Corvane::JuceCorvaneLib::Test;
        return std::atoi(TrimLines(RunSqlite3(Database(), "SELECT COUNT(*) FROM Preset_Id p LEFT JOIN Types_V2 t ON "
                                                         "t.key_id = p.type_v2 WHERE p.hide_in_browser = 0" +
                                                             inCondition))
                             .c_str());
    }
    juce::Point<int> RowCentre(int inRow)
    {
        const juce::Rectangle<int> list = PanelBounds("PRL Scroll");
        return {list.getX() + list.getWidth() / 2, list.getY() + inRow * kRowHeight + kRowHeight / 2};
    }
    // The item's centre in a filter column of one item a row, 24 px high with 3 px between.
    juce::Point<int> FilterItemCentre(const std::string& inScroll, int inIndex)
    {
        const juce::Rectangle<int> column = PanelBounds(inScroll);
        return {column.getX() + column.getWidth() / 2, column.getY() + 3 + inIndex * 27 + 12};
    }
};

TEST_F(ProductBrowser, OpensFromThePresetBarFiltersSearchesLoadsSortsAndCloses)
{
    OpenEditor();
    Screenshot();
    ASSERT_TRUE(ClickAt(PanelBounds("Preset Browser Button").getCentre()));
    const int all = SqlCount("");
    ASSERT_GT(all, 21);
    ASSERT_TRUE(ShowsRows(21)) << "the list shows " << ShownRows() << " rows";   // as many as fit
    const juce::Image open = Screenshot();
    EXPECT_TRUE(Corvane::Test::MatchesPicture(open, "browser", "product_browser_open",
                                              Corvane::Test::PictureTolerance{12, 0.01}));

    // The types column lists the factory bank's types in order: "Bass" first.
    ASSERT_TRUE(ClickAt(FilterItemCentre("Browser Types Scroll", 0)));
    const int bass = SqlCount(" AND t.name = 'Bass'");
    ASSERT_GT(bass, 0);
    EXPECT_TRUE(ShowsRows(bass)) << ShownRows() << " rows, " << bass << " basses";
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Screenshot(), "browser", "product_browser_type_filter",
                                              Corvane::Test::PictureTolerance{12, 0.01}));
    // The same press again takes the filter away.
    ASSERT_TRUE(ClickAt(FilterItemCentre("Browser Types Scroll", 0)));
    EXPECT_TRUE(ShowsRows(21));

    // Typing narrows the rows once typing pauses and offers the matching type under the field.
    ASSERT_TRUE(ClickAt(PanelBounds("searchbar").getCentre()));
    ASSERT_TRUE(XdoTool({"type", "--delay", "40", "pad"}));
    // The search looks into names and comments.
    const int pads = SqlCount(" AND (LOWER(p.name) LIKE '%pad%' OR LOWER(p.comment) LIKE '%pad%')");
    ASSERT_GT(pads, 0);
    EXPECT_TRUE(ShowsRows(pads)) << ShownRows() << " rows, " << pads << " presets say pad";
    const juce::Rectangle<int> bar = PanelBounds("searchbar");
    EXPECT_TRUE(WaitFor(
        [&] {
            return CaptureScreen({bar.getX() + 4, bar.getBottom() + 4, 4, 4}).getPixelAt(1, 1) == juce::Colour(0xFF2A2F3Au);
        },
        10s))
        << "no suggestion under the search field";
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Screenshot(), "browser", "product_browser_search",
                                              Corvane::Test::PictureTolerance{12, 0.01}));
    ASSERT_TRUE(ClickAt(PanelBounds("clear_searchbar_button").getCentre()));
    EXPECT_TRUE(ShowsRows(21));

    // A double click on a row loads its preset; the arrow key loads the next one.
    mPlugin->GetHostContext()->TakeEdits();
    ASSERT_TRUE(ClickAt(RowCentre(2), 2));
    EXPECT_TRUE(WaitForPresetLoad()) << "the host heard no new values";
    ASSERT_TRUE(XdoTool({"key", "Down"}));
    EXPECT_TRUE(WaitForPresetLoad()) << "Down loaded nothing";
    // The information column shows the selected preset's fields.
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Screenshot(), "browser", "product_browser_info",
                                              Corvane::Test::PictureTolerance{12, 0.01}));

    // The type column's arrow reorders the rows.
    const juce::Image before = CaptureScreen(PanelBounds("PRL Scroll"));
    ASSERT_TRUE(ClickAt(PanelBounds("PRL Header Sort Button 2").getCentre()));
    EXPECT_TRUE(WaitFor(
        [&] {
            std::this_thread::sleep_for(100ms);
            return Corvane::Test::ComparePictures(CaptureScreen(PanelBounds("PRL Scroll")), before, 12).mShare > 0.01;
        },
        10s));
    EXPECT_TRUE(ShowsRows(21));

    // Close: the panel shows again where the list was (its knobs show the preset loaded).
    const juce::Rectangle<int> filters = PanelBounds("PRL Scroll");
    ASSERT_TRUE(ClickAt(PanelBounds("Browser Close Button").getCentre()));
    EXPECT_TRUE(WaitFor(
        [&] {
            std::this_thread::sleep_for(150ms);
            return Corvane::Test::ComparePictures(CaptureScreen(filters), open.getClippedImage(filters), 12).mShare > 0.05;
        },
        20s));
}

} // namespace
