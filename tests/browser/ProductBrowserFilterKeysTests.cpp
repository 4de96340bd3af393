// The product browser's filter columns from the keyboard, in the headless host under a private X
// server with the X server's own mouse and keys: after a click on a type the arrows move the focus
// ring through the types, Return filters by the one it is on, Command with Return adds one, End
// goes to the last; the rows follow as the database says.

#include "ProductBrowserHost.h"

using namespace ProductTest;

namespace
{

TEST_F(ProductBrowser, TheArrowsMoveThroughTheTypesAndReturnFiltersByTheOneFocused)
{
    ASSERT_NO_FATAL_FAILURE(OpenBrowser());
    // The types in the column's order: Bass, Brass & Winds, Keys, ... Vocal last.
    ASSERT_TRUE(ClickAt(FilterItemCentre("Browser Types Scroll", 0)));
    ASSERT_TRUE(ShowsRows(SqlCount(" AND t.name = 'Bass'")));

    struct Step
    {
        std::vector<std::string> keys;
        std::string condition;   // the rows shown afterwards
    };
    const Step steps[] = {
        {{"Down", "Down", "Return"}, " AND t.name = 'Keys'"},
        {{"Up", "ctrl+Return"}, " AND t.name IN ('Keys', 'Brass & Winds')"},
        {{"End", "space"}, " AND t.name = 'Vocal'"},
        {{"Home", "Return"}, " AND t.name = 'Bass'"},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.condition);
        for (const std::string& key : step.keys)
            ASSERT_TRUE(XdoTool({"key", key}));
        const int rows = SqlCount(step.condition);
        ASSERT_GT(rows, 0);
        EXPECT_TRUE(ShowsRows(std::min(rows, kShownRows))) << ShownRows() << " rows, " << rows << " expected";
    }
    // The ring on the first type, Bass selected.
    ASSERT_TRUE(XdoTool({"mousemove", "5", "5"}));
    EXPECT_TRUE(Corvane::Test::MatchesPicture(SettledPicture(PanelBounds("Browser Types Scroll")), "browser",
                                              "product_filter_keys", Corvane::Test::PictureTolerance{12, 0.01}));
}

} // namespace
