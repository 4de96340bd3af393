// The product's browser at the larger sizes the GUI declares (150 % and 200 %), in the headless
// host on a private X server whose screen holds the largest: zoomed with the panel's keys, the
// browser opens from the preset bar, fills its list and narrows it by a type press, at each size.
#include "ProductBrowserHost.h"

using namespace ProductTest;

namespace
{

class ProductBrowserSizes : public ProductBrowser
{
protected:
    static void SetUpTestSuite() { Corvane::Test::UiSession::StartWithDisplay(2560, 1700); }

    static juce::Point<int> OnScreen(juce::Point<int> inLayout, double inZoom)
    {
        return {juce::roundToInt(inLayout.x * inZoom), juce::roundToInt(inLayout.y * inZoom)};
    }
    // Command with + on the panel (the keys go where the pointer pressed), then the window takes
    // the size the view asks for.
    void ZoomIn(double inZoomNow)
    {
        const juce::Point<int> title = OnScreen({1040, 428}, inZoomNow);
        ASSERT_TRUE(XdoTool({"mousemove", std::to_string(title.x), std::to_string(title.y), "click", "1"}));
        const size_t requests = mFrame->GetRequests().size();
        ASSERT_TRUE(XdoTool({"key", "ctrl+plus"}));
        ASSERT_TRUE(WaitFor([&] { return mFrame->GetRequests().size() > requests; }, 30s));
        mSize = mFrame->GetRequests().back();
        mWindow->Resize(mSize.getWidth(), mSize.getHeight());
    }
    // The list's rows that show a text at that size (as ShownRows counts them at 100 %).
    int RowsAt(double inZoom)
    {
        const juce::Rectangle<int> list = PanelBounds("PRL Scroll");
        const juce::Rectangle<int> shown(OnScreen(list.getPosition(), inZoom), OnScreen(list.getBottomRight(), inZoom));
        const juce::Image shot = CaptureScreen(shown);
        const double row = kRowHeight * inZoom;
        int rows = 0;
        for (int band = 0; (band + 1) * row <= shot.getHeight(); ++band)
        {
            int bright = 0;
            for (int y = int(band * row + 4 * inZoom); y < int((band + 1) * row - 4 * inZoom); ++y)
                for (int x = int(30 * inZoom); x < int(160 * inZoom); ++x)
                    bright += shot.getPixelAt(x, y).getBrightness() > 0.6f ? 1 : 0;
            rows += bright > 8 ? 1 : 0;
        }
        return rows;
    }
    bool ShowsRowsAt(int inRows, double inZoom)
    {
        int last = -1;
        return WaitFor(
            [&] {
                std::this_thread::sleep_for(150ms);
                const int now = RowsAt(inZoom);
                const bool settled = now == inRows && last == inRows;
                last = now;
                return settled;
            },
            20s);
    }
};

} // namespace

TEST_F(ProductBrowserSizes, TheBrowserOpensListsAndFiltersAtEachLargerSize)
{
    OpenEditor();
    double zoom = 1.0;
    for (const double larger : {1.5, 2.0})
    {
        SCOPED_TRACE(larger);
        ASSERT_NO_FATAL_FAILURE(ZoomIn(zoom));
        zoom = larger;
        ASSERT_EQ(mSize.getWidth(), juce::roundToInt(1200 * zoom));
        ASSERT_TRUE(ClickAt(OnScreen(PanelBounds("Preset Browser Button").getCentre(), zoom)));
        EXPECT_TRUE(ShowsRowsAt(kShownRows, zoom)) << RowsAt(zoom) << " rows";
        const int bass = SqlCount(" AND t.name = 'Bass'");
        ASSERT_GT(bass, 0);
        // The types column's first item ("Bass") narrows the list; the strip takes it away again.
        ASSERT_TRUE(ClickAt(OnScreen(FilterItemCentre("Browser Types Scroll", 0), zoom)));
        EXPECT_TRUE(ShowsRowsAt(std::min(bass, kShownRows), zoom)) << RowsAt(zoom) << " rows, " << bass << " basses";
        const juce::Rectangle<int> strip = PanelBounds("Active Filters");
        ASSERT_TRUE(ClickAt(OnScreen({strip.getX() + 40, strip.getY() + 15}, zoom)));
        EXPECT_TRUE(ShowsRowsAt(kShownRows, zoom)) << RowsAt(zoom) << " rows";
        // Closed: the panel shows again where the list was.
        const juce::Rectangle<int> list = PanelBounds("PRL Scroll");
        const juce::Rectangle<int> area(OnScreen(list.getPosition(), zoom), OnScreen(list.getBottomRight(), zoom));
        const juce::Image open = CaptureScreen(area);
        ASSERT_TRUE(ClickAt(OnScreen(PanelBounds("Browser Close Button").getCentre(), zoom)));
        EXPECT_TRUE(WaitFor(
            [&] {
                std::this_thread::sleep_for(150ms);
                return Corvane::Test::ComparePictures(CaptureScreen(area), open, 12).mShare > 0.05;
            },
            20s));
    }
}
