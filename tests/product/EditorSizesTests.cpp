// The product's editor at each of its sizes in the headless host, on a private X server whose
// screen holds the largest: the zoom keys and the Size choice of the message bar switch the size,
// the view asks the host for it, and the whole panel is drawn at it, sharp (not the 100 % picture
// enlarged); the Keys switch asks for the keyboard's height, and a refusal covers nothing.

#include "EditorHost.h"

using namespace ProductTest;

namespace
{

// The squared differences of neighbouring pixels' grey levels, summed: an edge drawn sharp
// counts twice what the same edge smoothed over two pixels does.
double EdgeEnergy(const juce::Image& inImage)
{
    const juce::Image::BitmapData pixels(inImage, juce::Image::BitmapData::readOnly);
    const auto grey = [&](int inX, int inY) { return double(pixels.getPixelColour(inX, inY).getBrightness()); };
    double energy = 0.0;
    for (int y = 0; y + 1 < pixels.height; ++y)
        for (int x = 0; x + 1 < pixels.width; ++x)
        {
            const double here = grey(x, y);
            energy += (grey(x + 1, y) - here) * (grey(x + 1, y) - here) + (grey(x, y + 1) - here) * (grey(x, y + 1) - here);
        }
    return energy;
}

class EditorSizes : public EditorHostOwnSettings
{
protected:
    static void SetUpTestSuite() { Corvane::Test::UiSession::StartWithDisplay(2560, 1700); }

    // The host follows the view's last request: the window takes it, then the panel's picture
    // at that size once it is painted and still.
    juce::Image FollowRequest(const std::string& inReference)
    {
        mSize = mFrame->GetRequests().back();
        const juce::Image before = Corvane::Test::CaptureScreen({0, 0, mSize.getWidth(), mSize.getHeight()});
        mWindow->Resize(mSize.getWidth(), mSize.getHeight());
        // The pointer off the panel: the message bar shows nothing.
        EXPECT_TRUE(Corvane::Test::XdoTool({"mousemove", "2550", "1590"}));
        return SettledPictureShowing(before, inReference, {16, 0.01});
    }

    // Where a point of the panel's layout lies on the screen at the size shown.
    juce::Point<int> OnScreen(juce::Point<int> inLayout, double inZoom) const
    {
        return {juce::roundToInt(inLayout.x * inZoom), juce::roundToInt(inLayout.y * inZoom)};
    }
};

TEST_F(EditorSizes, ZoomKeysAndTheSizeChoiceDrawTheWholePanelSharpAtEachSize)
{
    OpenEditor();
    ASSERT_EQ(mSize.getWidth(), 1200);
    ASSERT_EQ(mSize.getHeight(), 790);
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", "2550", "1590"}));
    // (The 100 % reference, with the lines' cycles played, is the editor host test's.)
    const juce::Image full = Screenshot();

    // A click on a section's title gives the panel the keyboard; command (ctrl here) with + zooms in.
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", "1040", "428", "click", "1"}));
    const size_t requests = mFrame->GetRequests().size();
    ASSERT_TRUE(Corvane::Test::XdoTool({"key", "ctrl+plus"}));
    ASSERT_TRUE(WaitFor([&] { return mFrame->GetRequests().size() > requests; }, 30s));
    EXPECT_EQ(mFrame->GetRequests().back().getWidth(), 1800);
    EXPECT_EQ(mFrame->GetRequests().back().getHeight(), 1185);
    const juce::Image larger = FollowRequest("editor-panel-150");
    EXPECT_FALSE(Corvane::Test::SavePicture(larger, "product", "editor-panel-150").empty());
    EXPECT_TRUE(Corvane::Test::MatchesPicture(larger, "product", "editor-panel-150", {16, 0.01}));

    // The Size choice, opened by a click: its list opens below the panel, where the screen is
    // black until it shows; a click on its last entry chooses 200 %.
    const juce::Point<int> choice = OnScreen({1140, 775}, 1.5);
    ASSERT_TRUE(Corvane::Test::XdoTool(
        {"mousemove", std::to_string(choice.x), std::to_string(choice.y), "click", "1"}));
    const size_t chosen = mFrame->GetRequests().size();
    ASSERT_TRUE(WaitFor(
        [&] {
            const juce::Image below = Corvane::Test::CaptureScreen({choice.x, 1190, 1, 400});
            int bottom = -1;
            for (int y = 0; y < below.getHeight(); ++y)
                if (below.getPixelAt(0, y).getBrightness() > 0.05f)
                    bottom = y;
            if (bottom > 40)
                Corvane::Test::XdoTool({"mousemove", std::to_string(choice.x), std::to_string(1190 + bottom - 16),
                                        "click", "1"});
            return mFrame->GetRequests().size() > chosen;
        },
        30s));
    EXPECT_EQ(mFrame->GetRequests().back().getWidth(), 2400);
    EXPECT_EQ(mFrame->GetRequests().back().getHeight(), 1580);
    const juce::Image largest = FollowRequest("editor-panel-200");
    EXPECT_FALSE(Corvane::Test::SavePicture(largest, "product", "editor-panel-200").empty());
    EXPECT_TRUE(Corvane::Test::MatchesPicture(largest, "product", "editor-panel-200", {16, 0.01}));

    // Each size shows the whole panel: shrunk back to 100 % it is the panel as at first ...
    for (const juce::Image* picture : {&larger, &largest})
    {
        const juce::Image shrunk = picture->rescaled(1200, 790, juce::Graphics::highResamplingQuality);
        const Corvane::Test::PictureDifference difference = Corvane::Test::ComparePictures(shrunk, full, 48);
        EXPECT_LT(difference.mShare, 0.05) << picture->getWidth() << ": " << difference.mDifferingPixels;
    }
    // ... and drawn at its size: its edges are sharper than the 100 % picture enlarged.
    const juce::Image enlarged = full.rescaled(2400, 1580, juce::Graphics::highResamplingQuality);
    EXPECT_GT(EdgeEnergy(largest), 1.4 * EdgeEnergy(enlarged));

    // Command with - steps back down (the keys go where the pointer is).
    const juce::Point<int> title = OnScreen({1040, 428}, 2.0);
    ASSERT_TRUE(Corvane::Test::XdoTool(
        {"mousemove", std::to_string(title.x), std::to_string(title.y), "click", "1"}));
    const size_t smaller = mFrame->GetRequests().size();
    ASSERT_TRUE(Corvane::Test::XdoTool({"key", "ctrl+minus"}));
    ASSERT_TRUE(WaitFor([&] { return mFrame->GetRequests().size() > smaller; }, 30s));
    EXPECT_EQ(mFrame->GetRequests().back().getWidth(), 1800);

    // The next instance opens at the size left (the settings file keeps it).
    CloseEditor();
    mPlugin.reset();
    mPlugin = PreparedInstance(*mModule, mRunLoop.get());
    ASSERT_TRUE(mPlugin);
    OpenEditor();
    EXPECT_EQ(mSize.getWidth(), 1800);
}

} // namespace

// A size the panel asks for (the zoom keys) counts once the host grants it: until then the view
// reports the size the host gave it, and after a refusal the panel is laid out at that size again.
TEST_F(EditorSizes, ASizeThePanelAsksForCountsOnceTheHostGrantsIt)
{
    OpenEditor();
    // The pointer off the panel: the message bar shows nothing.
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", "2550", "1590"}));
    const juce::Image full = Screenshot();
    // A click on a section's title gives the panel the keyboard; ctrl with + asks for 150 %.
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", "1040", "428", "click", "1"}));
    mFrame->SetRefuseResize(true);
    size_t requests = mFrame->GetRequests().size();
    ASSERT_TRUE(Corvane::Test::XdoTool({"key", "ctrl+plus"}));
    ASSERT_TRUE(WaitFor([&] { return mFrame->GetRequests().size() > requests; }, 30s));
    EXPECT_EQ(mFrame->GetRequests().back().getWidth(), 1800);
    Steinberg::ViewRect size;
    ASSERT_EQ(mView->getSize(&size), Steinberg::kResultOk);
    EXPECT_EQ(size.getWidth(), 1200);
    EXPECT_EQ(size.getHeight(), 790);
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", "2550", "1590"}));
    const juce::Rectangle<int> all(0, 0, mSize.getWidth(), mSize.getHeight());
    WaitFor([&] { return Corvane::Test::ComparePictures(Corvane::Test::CaptureScreen(all), full, 16).mShare <= 0.01; },
            30s);
    const juce::Image refused = Screenshot();
    EXPECT_TRUE(Corvane::Test::PicturesMatch(refused, full, "product", "editor-panel-resize-refused", {16, 0.01}));

    mFrame->SetRefuseResize(false);
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", "1040", "428", "click", "1"}));
    requests = mFrame->GetRequests().size();
    ASSERT_TRUE(Corvane::Test::XdoTool({"key", "ctrl+plus"}));
    ASSERT_TRUE(WaitFor([&] { return mFrame->GetRequests().size() > requests; }, 30s));
    ASSERT_EQ(mView->getSize(&size), Steinberg::kResultOk);
    EXPECT_EQ(size.getWidth(), 1800);
    EXPECT_EQ(size.getHeight(), 1185);
}

// The Keys switch asks the host for the panel taller by the keyboard, and for the panel's own
// height when it goes off. A host that refuses leaves the window as it was, the panel above the
// message bar unchanged (the keyboard lies outside the window, over no control); one that grants
// it shows the keyboard below the bar, also when the editor is opened again.
TEST_F(EditorSizes, TheKeysSwitchAsksTheHostForTheKeyboardsHeightAndARefusalCoversNothing)
{
    const juce::Point<int> keys(1018, 775);
    const juce::Rectangle<int> panel(0, 0, 1200, 760);
    const auto click = [](juce::Point<int> inAt) {
        return Corvane::Test::XdoTool({"mousemove", std::to_string(inAt.x), std::to_string(inAt.y), "click", "1"});
    };
    const auto pointerOff = [] { return Corvane::Test::XdoTool({"mousemove", "2550", "1590"}); };
    OpenEditor();
    ASSERT_TRUE(pointerOff());
    const juce::Image before = Screenshot();
    Steinberg::ViewRect size;

    mFrame->SetRefuseResize(true);
    size_t requests = mFrame->GetRequests().size();
    ASSERT_TRUE(click(keys));
    ASSERT_TRUE(WaitFor([&] { return mFrame->GetRequests().size() > requests; }, 30s));
    EXPECT_EQ(mFrame->GetRequests().back().getWidth(), 1200);
    EXPECT_EQ(mFrame->GetRequests().back().getHeight(), 910);
    ASSERT_EQ(mView->getSize(&size), Steinberg::kResultOk);
    EXPECT_EQ(size.getHeight(), 790);
    ASSERT_TRUE(pointerOff());
    const juce::Image refused = Screenshot();
    EXPECT_LE(Corvane::Test::ComparePictures(refused.getClippedImage(panel), before.getClippedImage(panel), 16).mShare,
              0.001);
    ASSERT_TRUE(click(keys));
    mFrame->SetRefuseResize(false);

    // Granted: the window grows by the keyboard, whose white keys show below the bar.
    requests = mFrame->GetRequests().size();
    ASSERT_TRUE(click(keys));
    ASSERT_TRUE(WaitFor([&] { return mFrame->GetRequests().size() > requests; }, 30s));
    ASSERT_EQ(mView->getSize(&size), Steinberg::kResultOk);
    EXPECT_EQ(size.getHeight(), 910);
    mSize = size;
    mWindow->Resize(size.getWidth(), size.getHeight());
    ASSERT_TRUE(pointerOff());
    const auto keyboardShown = [] {
        return WaitFor([&] { return Corvane::Test::CaptureScreen({36, 880, 1, 1}).getPixelAt(0, 0).getBrightness() > 0.8f; },
                       30s);
    };
    EXPECT_TRUE(keyboardShown());
    // The editor closed and opened again keeps the keyboard, as the instance keeps its panel.
    CloseEditor();
    OpenEditor();
    EXPECT_EQ(mSize.getHeight(), 910);
    EXPECT_TRUE(keyboardShown());
    requests = mFrame->GetRequests().size();
    ASSERT_TRUE(click(keys));
    ASSERT_TRUE(WaitFor([&] { return mFrame->GetRequests().size() > requests; }, 30s));
    EXPECT_EQ(mFrame->GetRequests().back().getHeight(), 790);
}
