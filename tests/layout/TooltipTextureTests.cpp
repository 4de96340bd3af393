// The parameter popup of the view's message bar on the private X server with Mesa's software
// OpenGL: shown beside a widget the pointer rests on, its painting is kept in a texture, painted
// again only when its text changes, and the screen shows what the software path paints.
#include "jucecorvanelib/src/UIBuilder/ViewTooltips.h"
#include "jucecorvanelib/src/widgets/MessageManager.h"

#include "tests/builder/ViewTestSupport.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::Test;

namespace
{

class TooltipTexture : public EditorPathsTest
{
protected:
    void SetUp() override
    {
        EditorPathsTest::SetUp();
        WriteGui(R"(<gui><sharedcomponents><messagemanager x="0" y="0" w="1" h="1" show-description="2"
            popup-text-color="FFFFEE00"/></sharedcomponents>
          <components x="0" y="0" w="PW" h="PH" bg-color="FF15181E">
            <paramtext title="CutoffText" x="40" y="60" w="80" h="40" bg-color="FF553377" param="Cutoff"
                       param-tooltip-popup="1" tooltip-delay-ms="0"/>
          </components></gui>)");
        mParams[1] = {"Cutoff", {"Low", "High"}, 1};
    }
    ~TooltipTexture() override { juce::Desktop::setMousePosition(mPointer); }
    static TooltipComponent& Popup(TestEditor& inEditor)
    {
        return inEditor.mTestBuilder->GetTooltips()->GetMessageManager()->GetPopup();
    }
    // The pointer rests on the widget until the popup shows.
    static bool ShowPopup(TestEditor& inEditor)
    {
        const juce::Point<int> centre = inEditor.mTestBuilder->GetSharedComponent("CutoffText")->getScreenBounds().getCentre();
        return XdoTool({"mousemove", std::to_string(centre.x), std::to_string(centre.y)}) &&
               UiSession::RunUntil([&] { return Popup(inEditor).isVisible(); }, 20s);
    }

    std::map<uint32_t, TestParam> mParams;
    const juce::Point<int> mPointer = juce::Desktop::getMousePosition();
};

} // namespace

TEST_F(TooltipTexture, ThePopupIsATexturePaintedAgainOnlyWhenItsTextChanges)
{
    TestEditor& software = OpenEditor(mParams, false, {30, 30});
    ASSERT_TRUE(ShowPopup(software));
    EXPECT_EQ(Popup(software).GetCachedTexture(), nullptr) << "painted by the toolkit without a context";
    const juce::Image painted = RenderComponent(software);
    EXPECT_TRUE(MatchesPicture(painted, "layout", "tooltip-popup"));
    software.removeFromDesktop();

    TestEditor& opengl = OpenEditor(mParams, true, {30, 30});
    ASSERT_TRUE(ShowPopup(opengl));
    TooltipComponent& popup = Popup(opengl);
    ASSERT_TRUE(UiSession::RunUntil([&] { return popup.GetTextureUpdateCount() > 0; }, 20s));
    ASSERT_NE(popup.GetCachedTexture(), nullptr);
    EXPECT_EQ(popup.GetText(), "High");
    const juce::Image screen = ScreenAfterFrame(opengl);
    EXPECT_TRUE(PicturesMatch(screen, painted, "layout", "tooltip-popup-opengl", {24, 0.01}));

    // Frames with nothing new paint nothing into the texture.
    const int64_t updates = popup.GetTextureUpdateCount();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(ScreenAfterFrame(opengl).isValid());
    EXPECT_EQ(popup.GetTextureUpdateCount(), updates);
    // A new text is painted again.
    popup.SetText("Low");
    ASSERT_TRUE(UiSession::RunUntil([&] { return popup.GetTextureUpdateCount() > updates; }, 20s));
    opengl.removeFromDesktop();
}
