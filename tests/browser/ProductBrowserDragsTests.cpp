// Drags of the product's browser one right after the other, by the X server's pointer: the press
// of each comes as soon as the drop before it is released, as a quick hand or a loaded machine
// brings it, on the bare server and under a window manager (openbox, told to leave the host's
// window undecorated where it was, so that the panel's places hold).

#include "ProductBrowserHost.h"
#include "RunProgram.h"
#include "tests/uitest/WindowManager.h"


#include <fstream>

using namespace ProductTest;
using Corvane::Test::HasWindowManager;

namespace
{

class ProductBrowserDrags : public ProductBrowser, public ::testing::WithParamInterface<bool>
{
protected:
    void StartWindowManager()
    {
        const std::string config = mDataFolder + "/openbox-rc.xml";
        std::filesystem::create_directories(mDataFolder);
        std::ofstream(config) << R"(<?xml version="1.0"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <applications>
    <application class="*">
      <decor>no</decor>
      <position force="yes"><x>0</x><y>0</y></position>
    </application>
  </applications>
</openbox_config>
)";
        ASSERT_TRUE(mWindowManager.Start({"/usr/bin/openbox", "--config-file", config},
                                         {"DISPLAY=" + Corvane::Test::UiSession::DisplayName(), "HOME=" + mDataFolder},
                                         mDataFolder + "/openbox.log"));
        ASSERT_TRUE(WaitFor([&] { return HasWindowManager(mDisplay) || !mWindowManager.IsRunning(); }, 30s) &&
                    HasWindowManager(mDisplay))
            << "openbox did not start";
    }
    void TearDown() override
    {
        ProductBrowser::TearDown();
        mWindowManager.Stop();
    }
    RunningProgram mWindowManager;
};

// Three rows dragged onto a tag, each pressed as soon as the one before is released: every drop
// tags its preset (the toolkit held a dropped drag until a tick of its own, and a press before
// that tick started no drag).
TEST_P(ProductBrowserDrags, EachDragPressedRightAfterTheDropBeforeItLands)
{
    using namespace Corvane::JuceCorvaneLib::Test;
    if (GetParam())
    {
        ASSERT_NO_FATAL_FAILURE(StartWindowManager());
    }
    ASSERT_NO_FATAL_FAILURE(OpenBrowser());
    const auto tagged = [&] {
        return Sql("SELECT p.name FROM Preset_Tags_V2 pt JOIN Preset_Id p ON p.key_id = pt.preset_key JOIN Tags_V2 t ON "
                   "t.key_id = pt.tag_key WHERE t.name = 'Orange' ORDER BY p.name COLLATE NOCASE");
    };
    ASSERT_EQ(tagged(), "");

    // Orange is the second tag (24 px items, 4 px apart); it lights while a drag is over it.
    const juce::Rectangle<int> tags = PanelBounds("Browser Tags Scroll");
    const juce::Point<int> orange{tags.getX() + 60, tags.getY() + 28 + 12};
    const auto lit = [&](bool inLit) {
        return WaitFor(
            [&] {
                return (CaptureScreen({tags.getX() + 150, orange.y, 1, 1}).getPixelAt(0, 0) == juce::Colour(0xFF2E6AB0u)) ==
                       inLit;
            },
            20s);
    };
    std::string expected;
    for (int row = 0; row < 3; ++row)
    {
        SCOPED_TRACE(row);
        expected += (row > 0 ? "\n" : "") + RowName(row);
        // Pressed at once; then half way, where the tag shows the last drop's end, and onto it.
        const juce::Point<int> from = RowCentre(row);
        ASSERT_TRUE(MovePointer(from) && XdoTool({"mousedown", "1"}));
        for (int step = 1; step <= 12; ++step)
        {
            ASSERT_TRUE(MovePointer(from + (orange - from) * step / 12));
            if (step == 6)
            {
                ASSERT_TRUE(lit(false));
            }
        }
        ASSERT_TRUE(lit(true)) << "the drag never came over the tag";
        ASSERT_TRUE(XdoTool({"mouseup", "1"}));
    }
    EXPECT_TRUE(WaitFor([&] { return tagged() == expected; }, 20s)) << tagged();
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutWindowManager, ProductBrowserDrags, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& inInfo) { return inInfo.param ? "Openbox" : "Bare"; });

} // namespace
