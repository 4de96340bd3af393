// The view's frame hook on the private X server with Mesa's software OpenGL: while one is set the
// view draws frames by itself and tells the hook at the start of each, with the frame times it
// reports; without one the frames stop until a widget asks.
#include "jucecorvanelib/src/UIBuilder/ViewComp.h"

#include "tests/builder/ViewTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace std::chrono_literals;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::Test;

namespace
{

struct CountingHook : ViewComp::IFrameHook
{
    void OnFrameStarting() override { ++mFrames; }
    std::atomic<int> mFrames{0};
};

class FrameHook : public EditorPathsTest
{
protected:
    void SetUp() override
    {
        EditorPathsTest::SetUp();
        WriteGui(R"(<gui><components x="0" y="0" w="PW" h="PH" bg-color="FF15181E"/></gui>)");
    }
};

} // namespace

TEST_F(FrameHook, AHookedViewDrawsFramesByItselfAndTellsTheHookOfEach)
{
    TestEditor& editor = OpenEditor({}, true, {30, 30});
    ViewComp& view = *editor.mView;
    ASSERT_TRUE(view.HasOpenGLContext());
    ASSERT_TRUE(UiSession::RunUntil([&] { return view.GetFrameCount() > 0; }, 20000ms));
    std::atomic<int> timed{0};
    view.SetFrameTimesCallback([&timed](const ViewComp::FrameTimes& inTimes) {
        if (inTimes.mRender >= 0.0f)
            ++timed;
    });

    CountingHook hook;
    view.SetFrameHook(&hook);
    // No widget asks for a frame: the frames come of themselves.
    ASSERT_TRUE(UiSession::RunUntil([&] { return hook.mFrames >= 5; }, 20000ms)) << hook.mFrames;
    EXPECT_GE(timed.load(), 4) << "each hooked frame reports its times";

    view.SetFrameHook(nullptr);
    const int64_t frames = view.GetFrameCount();
    const int told = hook.mFrames;
    // A frame asked for is drawn without telling the removed hook.
    ASSERT_TRUE(ScreenAfterFrame(editor).isValid());
    EXPECT_GT(view.GetFrameCount(), frames);
    EXPECT_LE(hook.mFrames, told + 1) << "at most a frame already under way";
    view.SetFrameTimesCallback({});
    editor.removeFromDesktop();
}
