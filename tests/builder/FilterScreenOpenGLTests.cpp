// The filter and shape screens of a test GUI document on the private X server, painted in software
// and drawn through the view's OpenGL context (Mesa's software OpenGL), where the fill under the
// curve is drawn with OpenGL into the screen's texture through its stencil buffer: both paths show
// the same background, fill, glow, curve and shadows, also after the fill's colour changes.

#include "jucecorvanelib/src/widgets/EnvelopeShapeScreens.h"
#include "jucecorvanelib/src/widgets/filterScreen/IFilterScreen.h"
#include "tests/builder/ViewTestSupport.h"
#include "tests/common/LogCapture.h"
#include "tests/uitest/Pictures.h"

#include <boost/any.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace std::chrono_literals;

namespace Corvane::Test
{
namespace
{
using namespace JuceCorvaneLib;

// A low-pass with some resonance and a glow, a phaser with its shadows, a comb with many peaks
// (a concave area under the curve) filled in an alpha colour of its own; a grain's window and a
// trance-gate step.
const char* const kScreensDocument = R"(<gui><components x="0" y="0" w="PW" h="PH">
  <filterscreen_multimode title="M" x="20" y="20" w="170" h="90" default-cutoff-mapping="1" bg-color="FF1C2026"
      fg-color="FF4FC3F7" border-color="FF808890" line-thickness="2" pretty-alpha-amount="0.6" draw-glow="1">
    <multiple_params param="Cutoff" title="Cutoff"/><multiple_params param="Resonance" title="Resonance"/>
    <multiple_params param="Mode" title="Type"/></filterscreen_multimode>
  <filterscreen_phaser title="P" x="210" y="20" w="170" h="90" default-cutoff-mapping="1" bg-color="FF1C2026"
      fg-color="FFFFB300" border-color="FF808890" line-thickness="2" dB-scale-min="-30" dB-scale-max="6" draw-shadows="1">
    <multiple_params param="Cutoff" title="Cutoff"/><multiple_params param="Order" title="Order"/></filterscreen_phaser>
  <filterscreen_comb title="C" x="20" y="130" w="360" h="90" bg-color="FF1C2026" fg-color="FF6FB7FF"
      border-color="FF808890" line-thickness="1.5" pretty-alpha-amount="0.8" alpha-color="FF46FFC6" dB-scale-min="-30" dB-scale-max="24">
    <multiple_params param="Freq" title="Freq"/><multiple_params param="Gain" title="Gain"/></filterscreen_comb>
  <smartcomponent title="Under" x="20" y="230" w="360" h="60" bg-color="FF15181E"/>
  <grainshapescreen title="G" x="20" y="230" w="170" h="60" bg-color="FF46FFC6" shape-order="0,1,3,4,7">
    <multiple_params param="Shape" title="env-type"/><multiple_params param="Bend" title="env-param"/></grainshapescreen>
  <trancegateshapescreen title="T" x="210" y="230" w="170" h="60" bg-color="FFFFB300" shape-order="0,1,2,3,4">
    <multiple_params param="Shape" title="env-type"/><multiple_params param="Bend" title="env-param"/></trancegateshapescreen>
</components></gui>)";

class FilterScreenPaths : public EditorPathsTest
{
protected:
    static std::map<uint32_t, TestParam> Params()
    {
        std::map<uint32_t, TestParam> params;
        params[1] = {"Cutoff", {}, 0, 0.45f};
        params[2] = {"Resonance", {}, 0, 0.7f};
        params[3] = {"Mode", std::vector<std::string>(17, "s"), 0};
        params[4] = {"Order", std::vector<std::string>(6, "s"), 3};
        params[5] = {"Freq", {}, 0, 0.0f};
        params[6] = {"Gain", {}, 0, 0.85f};
        params[7] = {"Shape", std::vector<std::string>(5, "s"), 3};
        params[8] = {"Bend", {}, 0, 0.7f};
        params[5].mMin = 300.0f;
        params[5].mMax = 3000.0f;
        return params;
    }
    template <class Screen = OpenGLRenderedSmartComponent>
    static Screen& Find(TestEditor& inEditor, const std::string& inName)
    {
        return dynamic_cast<Screen&>(*inEditor.mTestBuilder->GetSharedComponent(inName));
    }
    // The editor on the screen after a frame, the screens named drawn from their textures, each
    // painted again since its count of texture paintings given.
    static juce::Image Drawn(TestEditor& inEditor, const std::map<std::string, int64_t>& inPaintedBefore)
    {
        const juce::Image screen = ScreenAfterFrame(inEditor);
        for (const auto& [name, before] : inPaintedBefore)
            EXPECT_GT(Find(inEditor, name).GetTextureUpdateCount(), before) << name;
        return screen;
    }
    static void SetAlphaColour(TestEditor& inEditor, const std::string& inText)
    {
        const auto* slot = Find<IFilterScreen>(inEditor, "C").FindSlot("SetAlphaColor");
        ASSERT_NE(slot, nullptr);
        boost::any_cast<std::function<void(const std::string&)>>(slot->value)(inText);
    }
};

TEST_F(FilterScreenPaths, OpenGLFillsUnderTheCurvesAsTheSoftwarePathPaints)
{
    LogCapture log({"gui"}, "filter_screen_opengl");
    WriteGui(kScreensDocument);
    TestEditor& software = OpenEditor(Params(), false, {40, 40});
    ASSERT_TRUE(software.mTestBuilder->GetLastError().empty()) << software.mTestBuilder->GetLastError();
    UiSession::RunFor(100ms);
    const juce::Image painted = RenderComponent(software);
    EXPECT_TRUE(MatchesPicture(painted, "builder", "filter-screens-paths"));

    TestEditor& opengl = OpenEditor(Params(), true, {460, 40});
    const juce::Image onScreen = Drawn(opengl, {{"M", 0}, {"P", 0}, {"C", 0}, {"G", 0}, {"T", 0}});
    EXPECT_FALSE(log.Contains("[OpenGL Error]")) << log.All();
    EXPECT_TRUE(PicturesMatch(onScreen, painted, "builder", "filter-screens-paths-opengl", PictureTolerance{24, 0.01}));

    // The comb's fill in the curve's colour: both paths repaint it alike.
    const int64_t before = Find(opengl, "C").GetTextureUpdateCount();
    SetAlphaColour(software, "not a colour");
    SetAlphaColour(opengl, "not a colour");
    UiSession::RunFor(100ms);
    const juce::Image recoloured = RenderComponent(software);
    EXPECT_GT(ComparePictures(recoloured, painted, 24).mDifferingPixels, 500);
    EXPECT_TRUE(PicturesMatch(Drawn(opengl, {{"C", before}}), recoloured, "builder", "filter-screens-recoloured-opengl",
                              PictureTolerance{24, 0.01}));
    EXPECT_FALSE(log.Contains("[OpenGL Error]")) << log.All();
    opengl.removeFromDesktop();
}

} // namespace
} // namespace Corvane::Test
