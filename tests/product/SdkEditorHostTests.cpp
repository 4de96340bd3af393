// The product's editor in the VST3 SDK's editor host, on a private X server without and with a
// window manager (openbox): the host opens, shows and closes it and ends with exit status 0 (that
// host's run loop fails at its end when a plug-in left a registration in it), and a size chosen
// in the panel's Size menu grows the host's window, which the panel then fills.
// Skipped when the host is not beside the checkout (LUMO_VALIDATOR_TOOLS names another folder).

#include "SdkEditorHost.h"

#include "tests/common/WaitFor.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

using namespace ProductTest;
using namespace std::chrono_literals;

namespace
{

class SdkEditorHostTest : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
#ifdef LUMO_SANITIZED_BUILD
        GTEST_SKIP() << "a sanitized module loads only into a host that brings the sanitizer runtime";
#endif
        if (SdkEditorHost::FindTool().empty())
            GTEST_SKIP() << "the VST3 SDK's editor host (vst3-editorhost) is not in ../shared/tools beside the "
                            "checkout nor in LUMO_VALIDATOR_TOOLS";
    }
    static std::string Name(bool inWindowManager) { return inWindowManager ? "openbox" : "bare"; }
};

// Pointer positions in the panel's layout at 100 %.
constexpr int kSizeChoiceX = 1140, kSizeChoiceY = 775;
// The list the Size choice opens below the panel: its second entry.
constexpr int kSizeListX = 1142, kSizeList150Y = 857;

} // namespace

TEST_P(SdkEditorHostTest, OpensShowsAndClosesTheEditorWithExitStatusZero)
{
    SdkEditorHost host;
    std::string error;
    ASSERT_TRUE(host.Start(GetParam(), 1920, 1200, error)) << error;
    const Window window = host.WaitForPaintedEditor();
    ASSERT_NE(window, 0u) << "no editor painted in the host's window:\n" << host.Output();
    const juce::Image picture = host.Capture(window);
    EXPECT_FALSE(Corvane::Test::SavePicture(picture, "product", "sdk-editor-host-" + Name(GetParam())).empty());
    EXPECT_EQ(picture.getWidth(), 1200);
    EXPECT_EQ(host.CloseAndWait(window), 0) << host.Output();
}

TEST_P(SdkEditorHostTest, TheSizeMenuAt150PercentGrowsTheHostsWindowAndThePanelFillsIt)
{
    SdkEditorHost host;
    std::string error;
    ASSERT_TRUE(host.Start(GetParam(), 2560, 1600, error)) << error;
    const Window window = host.WaitForPaintedEditor();
    ASSERT_NE(window, 0u) << host.Output();
    const juce::Rectangle<int> before = host.GetWindowBounds(window);
    ASSERT_EQ(before.getWidth(), 1200);
    const auto click = [&](int inX, int inY) {
        return host.XdoTool({"mousemove", std::to_string(before.getX() + inX), std::to_string(before.getY() + inY),
                             "click", "1"});
    };
    ASSERT_TRUE(click(kSizeChoiceX, kSizeChoiceY));
    // The list opens below the panel, over the screen's background, once the click has been taken.
    ASSERT_TRUE(Corvane::Test::WaitFor(
        [&] {
            if (host.GetWindowBounds(window).getWidth() != 1200)
                return true;
            click(kSizeListX, kSizeList150Y);
            std::this_thread::sleep_for(300ms);
            return host.GetWindowBounds(window).getWidth() != 1200;
        },
        30s));
    EXPECT_TRUE(Corvane::Test::WaitFor([&] { return host.GetWindowBounds(window).getWidth() == 1800; }, 30s))
        << host.GetWindowBounds(window).toString();
    const Window grown = host.WaitForPaintedEditor();
    ASSERT_EQ(grown, window);
    const juce::Image picture = host.Capture(window);
    EXPECT_FALSE(Corvane::Test::SavePicture(picture, "product", "sdk-editor-host-150-" + Name(GetParam())).empty());
    // The panel reaches the window's corner: its status row's right end, not the background.
    const juce::Colour corner = picture.getPixelAt(picture.getWidth() - 20, picture.getHeight() - 20);
    EXPECT_GT(corner.getBrightness(), 0.05f) << "the panel does not fill the grown window";
    EXPECT_EQ(host.CloseAndWait(window), 0) << host.Output();
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutWindowManager, SdkEditorHostTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& inInfo) { return inInfo.param ? "Openbox" : "Bare"; });
