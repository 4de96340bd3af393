// The function editor of a test GUI document on the private X server, painted in software and
// drawn through the view's OpenGL context ("common/FunctionTracer" on Mesa's software OpenGL):
// the grid, the bent curve with its glow and fill, and the playback scanner look alike on both
// paths, and follow the engine's position.

#include "tests/builder/FunctionEditorFixture.h"
#include "tests/builder/ViewTestSupport.h"
#include "tests/common/LogCapture.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace Corvane::Test
{
namespace
{
using namespace JuceCorvaneLib;
using namespace FunctionBlocks;

const char* const kFunctionDocument = R"(<gui><components x="0" y="0" w="PW" h="PH">
  <function-editor title="F" x="20" y="20" w="360" h="200" point-size="20" segment-handle-size="16"
      curve-color="FF6FB7FF" grid-color="60808890" bg-color="FF15181E" feedback-color="FFFFB300">
    <multiple_params param="Fn" title="function-data"/><multiple_params param="Phase" title="feedback-phase"/>
    <multiple_params param="Next" title="feedback-next-segment-index"/>
  </function-editor>
</components></gui>)";

class FunctionEditorPaths : public EditorPathsTest
{
protected:
    static std::map<uint32_t, TestParam> Params()
    {
        std::vector<std::string> indices;
        for (int i = 0; i < 32; ++i)
            indices.push_back(std::to_string(i));
        std::map<uint32_t, TestParam> params;
        params[1] = {"Fn", {}, 0, 0.0f, BlockOf({{0.1f, 0.2f, 0.5f}, {0.4f, 0.9f, 0.8f}, {0.75f, 0.35f, 0.3f}})};
        params[2] = {"Phase", {}, 0, 0.6f, {}};
        params[3] = {"Next", indices, 2, 0.0f, {}};
        return params;
    }
    static FunctionEditor& Editor(TestEditor& inEditor)
    {
        return dynamic_cast<FunctionEditor&>(*inEditor.mTestBuilder->GetSharedComponent("F"));
    }
    // The engine plays the phase of the segment that ends at the point: the editor hears of it.
    static void Play(TestEditor& ioEditor, float inPhase, int32_t inNext)
    {
        ioEditor.mTestBuilder->mParams[2].mValue = inPhase;
        ioEditor.mTestBuilder->mParams[3].mIndex = inNext;
        for (int32_t id = 1; id <= 3; ++id)
            Editor(ioEditor).ParameterValueChanged(id);
    }
};

TEST_F(FunctionEditorPaths, OpenGLDrawsWhatTheSoftwarePathPaintsAndFollowsThePlayback)
{
    LogCapture log({"gui"}, "function_editor_opengl");
    WriteGui(kFunctionDocument);
    TestEditor& software = OpenEditor(Params(), false, {40, 40});
    ASSERT_TRUE(software.mTestBuilder->GetLastError().empty()) << software.mTestBuilder->GetLastError();
    Play(software, 0.6f, 2);
    UiSession::RunFor(100ms);
    const juce::Image playing = RenderComponent(software);
    EXPECT_TRUE(MatchesPicture(playing, "builder", "function-editor-scene"));

    TestEditor& opengl = OpenEditor(Params(), true, {460, 40});
    Play(opengl, 0.6f, 2);
    const juce::Image onScreen = ScreenAfterFrame(opengl);
    EXPECT_FALSE(log.Contains("[CorvaneContext] Shader program")) << log.All();   // found and compiled
    EXPECT_FALSE(log.Contains("[OpenGL Error]")) << log.All();
    EXPECT_TRUE(PicturesMatch(onScreen, playing, "builder", "function-editor-scene-opengl", PictureTolerance{24, 0.01}));

    // The wrap-around segment plays: the scanner moves on both paths alike.
    Play(software, 0.5f, 3);
    Play(opengl, 0.5f, 3);
    UiSession::RunFor(100ms);
    const juce::Image wrapping = RenderComponent(software);
    const juce::Image moved = ScreenAfterFrame(opengl);
    EXPECT_GT(ComparePictures(moved, onScreen, 24).mDifferingPixels, 300);
    EXPECT_TRUE(PicturesMatch(moved, wrapping, "builder", "function-editor-wrap-opengl", PictureTolerance{24, 0.01}));
    opengl.removeFromDesktop();
}

} // namespace
} // namespace Corvane::Test
