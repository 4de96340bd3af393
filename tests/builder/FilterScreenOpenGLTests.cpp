// The filter, LFO and shape screens of a test GUI document on the private X server, painted in software
// and drawn through the view's OpenGL context (Mesa's software OpenGL), where the fill under the
// curve and the glow (the thick curve blurred through two frame buffers) are drawn with OpenGL into
// the screen's texture: both paths show the same background, fill, glow, curve and shadows, also
// after the fill's colour changes. The LFO screens' cycles are traced by "common/FunctionTracer"
// in the texture and computed by its formulas in software.

#include "jucecorvanelib/src/widgets/EnvelopeShapeScreens.h"
#include "jucecorvanelib/src/widgets/LfoShapeScreen.h"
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

// A bipolar cycle between the sine and the triangle with its glow, played just after its start by
// a smooth scanner that goes on from the right edge; a unipolar saw without glow with the
// playing dot.
const char* const kLfoDocument = R"(<gui><components x="0" y="0" w="PW" h="PH">
  <lfoscreen title="A" x="20" y="20" w="170" h="80" bg-color="FF1C2026" fg-color="FF4FC3F7" border-color="FF808890"
      feedback-type="smooth-scanner" feedback-color="FFFFB300" feedback-width="50">
    <multiple_params param="Shape" title="Shape"/><multiple_params param="Symmetry" title="Symmetry"/>
    <multiple_params param="Played" title="PhaseFeedback"/></lfoscreen>
  <lfoscreen title="B" x="210" y="20" w="170" h="80" bg-color="FF1C2026" fg-color="FFFFB300" border-color="FF808890"
      waveforms="Saw,Square" unipolar="1" draw-glow="0" feedback-point-size="10">
    <multiple_params param="Saw" title="Shape"/><multiple_params param="SawPlayed" title="PhaseFeedback"/></lfoscreen>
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
    static std::map<uint32_t, TestParam> LfoParams()
    {
        std::map<uint32_t, TestParam> params;
        params[1] = {"Shape", {}, 0, 0.15f};
        params[2] = {"Symmetry", {}, 0, 0.4f};
        params[3] = {"Played", {}, 0, 0.1f};
        params[4] = {"Saw", {}, 0, 0.0f};
        params[5] = {"SawPlayed", {}, 0, 0.35f};
        return params;
    }
    // The reddest pixel of a column between two rows: the orange scanner on the blue line.
    static int MostRed(const juce::Image& inPicture, int inColumn, int inTop, int inBottom)
    {
        int red = 0;
        for (int y = inTop; y < inBottom; ++y)
            red = std::max(red, int(inPicture.getPixelAt(inColumn, y).getRed()));
        return red;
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
    // The row of the curve in a column of the low-pass screen: its brightest pixel.
    static int CurveRow(const juce::Image& inPicture, int inColumn)
    {
        int row = 20;
        for (int y = 20; y < 110; ++y)
            if (inPicture.getPixelAt(inColumn, y).getBlue() > inPicture.getPixelAt(inColumn, row).getBlue())
                row = y;
        return row;
    }
    struct BothPaths
    {
        TestEditor& mSoftware;
        TestEditor& mOpenGL;
        juce::Image mPainted, mOnScreen;
    };
    // The document in an editor painted in software (its picture named) and in one drawn through
    // OpenGL, whose screens named paint their textures: both pictures, which match.
    BothPaths OpenBoth(const char* inDocument, const std::map<uint32_t, TestParam>& inParams,
                       const std::string& inPicture, const std::vector<std::string>& inScreens)
    {
        WriteGui(inDocument);
        TestEditor& software = OpenEditor(inParams, false, {40, 40});
        EXPECT_TRUE(software.mTestBuilder->GetLastError().empty()) << software.mTestBuilder->GetLastError();
        UiSession::RunFor(100ms);
        const juce::Image painted = RenderComponent(software);
        EXPECT_TRUE(MatchesPicture(painted, "builder", inPicture));
        TestEditor& opengl = OpenEditor(inParams, true, {460, 40});
        std::map<std::string, int64_t> paintedBefore;
        for (const std::string& screen : inScreens)
            paintedBefore[screen] = 0;
        const juce::Image onScreen = Drawn(opengl, paintedBefore);
        EXPECT_TRUE(PicturesMatch(onScreen, painted, "builder", inPicture + "-opengl", PictureTolerance{24, 0.01}));
        return {software, opengl, painted, onScreen};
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
    auto [software, opengl, painted, onScreen] =
        OpenBoth(kScreensDocument, Params(), "filter-screens-paths", {"M", "P", "C", "G", "T"});
    EXPECT_FALSE(log.Contains("[OpenGL Error]")) << log.All();
    // The low-pass's glow lights its background well away from the line, on both paths alike; its
    // frame buffers are kept from frame to frame.
    const int row = CurveRow(painted, 40);
    for (const int y : {row - 8, row + 8})
    {
        const juce::Colour glow = painted.getPixelAt(40, y), drawn = onScreen.getPixelAt(40, y);
        EXPECT_GT(glow.getBlue(), 0x26 + 20) << y << " " << glow.toString();
        EXPECT_NEAR(drawn.getBlue(), glow.getBlue(), 12) << y << " " << drawn.toString();
    }
    EXPECT_EQ(Find<IFilterScreen>(opengl, "M").GetGlowFramebufferCreations(), 2);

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

TEST_F(FilterScreenPaths, TheLfoCyclesTracedByTheProgramMatchTheSoftwarePath)
{
    LogCapture log({"gui"}, "lfo_screen_opengl");
    auto [software, opengl, painted, onScreen] = OpenBoth(kLfoDocument, LfoParams(), "lfo-screens-paths", {"A", "B"});
    EXPECT_FALSE(log.Contains("[OpenGL Error]")) << log.All();
    EXPECT_FALSE(log.Contains("[CorvaneContext] Shader program")) << log.All();   // found and compiled
    // The 50 pixel scanner behind a tenth of the cycle (17 pixels) goes on over the last 33 pixels
    // of the right edge, on both paths, fading out away from the position; in the middle the line
    // keeps its blue.
    for (const juce::Image* picture : {&painted, &onScreen})
    {
        EXPECT_GT(MostRed(*picture, 20 + 12, 20, 100), 0xD8);
        EXPECT_GT(MostRed(*picture, 20 + 166, 20, 100), 0xA8);
        EXPECT_LT(MostRed(*picture, 20 + 130, 20, 100), 0x80);
    }
    opengl.removeFromDesktop();
}

} // namespace
} // namespace Corvane::Test
