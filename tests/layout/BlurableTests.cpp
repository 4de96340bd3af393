// The blurable component built from XML, on the private X server: its content captured and
// blurred along x, along y and along both, drawn by the view's OpenGL pass (Mesa's software
// OpenGL) and by the software path alike; the uniforms of each pass; and the content given back,
// with its clicks, when the blur stops.
#include "jucecorvanelib/src/widgets/BlurableComponent.h"

#include "tests/builder/ViewTestSupport.h"
#include "tests/common/LogCapture.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::Test;

namespace
{

// Packs the component's two click flags into one pair, its own first and its children's second, so
// a single comparison checks both.
std::pair<bool, bool> Clicks(const juce::Component& inComponent)
{
    bool own = false, children = false;
    inComponent.getInterceptsMouseClicks(own, children);
    return {own, children};
}

class Blurable : public EditorPathsTest
{
protected:
    void SetUp() override
    {
        EditorPathsTest::SetUp();
        // The pane is 240 wide and 120 high, the sizes that the pass table of the test expects; a
        // change here must be made there too.
        WriteGui(R"(<gui><components x="0" y="0" w="PW" h="PH" bg-color="FF15181E">
          <blurable-component title="Pane" x="40" y="30" w="240" h="120" bg-color="FF2E3440">
            <smartcomponent title="Red" x="20" y="20" w="30" h="80" bg-color="FFE06C75"/>
            <smartcomponent title="Green" x="90" y="50" w="60" h="20" bg-color="FF98C379"/>
            <smartcomponent title="Label" x="160" y="20" w="70" h="30" text="Cutoff" text-color="FFFFFFFF"
                text-fontsize="16"/>
          </blurable-component></components></gui>)");
    }
    static BlurableComponent& Pane(TestEditor& inEditor)
    {
        // The cast to a reference throws std::bad_cast when "Pane" is of another type, so a wrong
        // widget ends the test at once.
        return dynamic_cast<BlurableComponent&>(*inEditor.mTestBuilder->GetSharedComponent("Pane"));
    }
    // The screen once a frame drew the pane blurred with the settings asked for now.
    static juce::Image BlurredScreen(TestEditor& inEditor)
    {
        BlurableComponent& pane = Pane(inEditor);
        // The count is read before waiting because a frame already counted may have been drawn
        // with the settings before the last SetBlur. Only a higher count proves a newer frame. The
        // wait ends after 20 seconds with a failure that doesn't stop the test.
        const int64_t frames = pane.GetBlurredFrameCount();
        EXPECT_TRUE(UiSession::RunUntil([&] { return pane.GetBlurredFrameCount() > frames; }, 20000ms));
        return ScreenAfterFrame(inEditor);
    }
};

} // namespace

TEST_F(Blurable, TheContentIsBlurredWithAndWithoutOpenGL)
{
    // The capture is in place before either editor opens, so messages written while the OpenGL
    // editor starts up are searched at the end as well.
    LogCapture log({"gui"}, "blurable");
    TestEditor& software = OpenEditor({}, false, {30, 30});
    ASSERT_TRUE(software.mTestBuilder->GetLastError().empty()) << software.mTestBuilder->GetLastError();
    // Taken before any blur. The blurred pictures must differ from it, and both editors must
    // return to it after StopBlur.
    const juce::Image sharp = RenderComponent(software);
    EXPECT_TRUE(MatchesPicture(sharp, "layout", "blurable-sharp"));
    TestEditor& opengl = OpenEditor({}, true, {30, 420});
    ASSERT_TRUE(opengl.mView->HasOpenGLContext());

    struct Case
    {
        const char* mName;
        BlurableComponent::BlurMode mMode;
        float mSize;
        std::vector<BlurableComponent::Pass> mPasses;
    };
    // Each pass lists the pane's length along its axis, 240 for x and 120 for y, then a blur size.
    // The single passes fit size + 1, 8 giving 9 and 0 giving 1. With both axes and size 6, y gets
    // 6 + 1 = 7 and x gets 6 / 2 + 1 = 4.
    const Case cases[] = {
        {"blurable-x", BlurableComponent::kHorizontal, 8.0f, {{"common/BlurX", 240.0f, 9.0f}}},
        {"blurable-y", BlurableComponent::kVertical, 0.0f, {{"common/BlurY", 120.0f, 1.0f}}},
        {"blurable-both", BlurableComponent::kBoth, 6.0f, {{"common/BlurX", 240.0f, 4.0f}, {"common/BlurY", 120.0f, 7.0f}}},
    };
    // Saved before StartBlur turns both flags off; StopBlur has to bring back exactly this pair.
    const std::pair<bool, bool> clicks = Clicks(Pane(opengl));
    for (TestEditor* editor : {&software, &opengl})
    {
        Pane(*editor).StartBlur();
        EXPECT_EQ(Clicks(Pane(*editor)), std::make_pair(false, false));
        for (const char* child : {"Red", "Green", "Label"})
            EXPECT_FALSE(editor->mTestBuilder->GetSharedComponent(child)->isVisible()) << child;
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        // Both editors get the same settings before either is drawn, because the software picture
        // then serves as the expected picture for the OpenGL screen.
        for (TestEditor* editor : {&software, &opengl})
            Pane(*editor).SetBlur(c.mMode, c.mSize);
        const juce::Image painted = RenderComponent(software);
        EXPECT_TRUE(MatchesPicture(painted, "layout", c.mName));
        // The case of size 0 is left out, since it need not look different from the sharp picture.
        if (c.mSize > 2.0f)
            EXPECT_GT(ComparePictures(painted, sharp, 24).mDifferingPixels, 500) << "blurred";
        EXPECT_TRUE(PicturesMatch(BlurredScreen(opengl), painted, "layout", std::string(c.mName) + "-opengl", {24, 0.02}));
        // Read after BlurredScreen has waited for a new frame, so the passes belong to this case.
        // The size check that follows must be fatal, as the loop indexes both lists together.
        const auto passes = Pane(opengl).GetLastPasses();
        ASSERT_EQ(passes.size(), c.mPasses.size());
        for (size_t i = 0; i < passes.size(); ++i)
        {
            EXPECT_EQ(passes[i].mProgram, c.mPasses[i].mProgram);
            EXPECT_FLOAT_EQ(passes[i].mSize, c.mPasses[i].mSize);
            EXPECT_FLOAT_EQ(passes[i].mBlurSize, c.mPasses[i].mBlurSize);
        }
    }
    EXPECT_FALSE(log.Contains("[CorvaneContext] Shader program")) << log.All();
    EXPECT_FALSE(log.Contains("[OpenGL Error]")) << log.All();

    // A second start during the blur captures nothing new and keeps the clicks saved first.
    Pane(opengl).StartBlur();
    for (TestEditor* editor : {&software, &opengl})
    {
        // One stop is enough even for the OpenGL editor, which was started twice. Had the second
        // start saved the flags again, it would have saved false and false, and this comparison
        // would fail.
        Pane(*editor).StopBlur();
        EXPECT_EQ(Clicks(Pane(*editor)), clicks);
        EXPECT_TRUE(editor->mTestBuilder->GetSharedComponent("Label")->isVisible());
    }
    EXPECT_TRUE(PicturesMatch(RenderComponent(software), sharp, "layout", "blurable-stopped"));
    EXPECT_TRUE(PicturesMatch(ScreenAfterFrame(opengl), sharp, "layout", "blurable-stopped-opengl", {24, 0.01}));
}
