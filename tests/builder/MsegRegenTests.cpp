// The regenerating MSEG editors as the builder creates them: regeneration of the point levels,
// the drawing tool's columns and the range erase.
#include "jucecorvanelib/src/widgets/MsegRegenDrawingFeature.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/graphics/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <random>

using namespace Corvane::JuceCorvaneLib;

namespace
{

using Mseg = MsegRegenDrawingFeature<BasicMultiPointEnvelopEditor>;
constexpr int kMaxPoints = 8;

class MsegRegen : public Corvane::Test::BuilderTest
{
protected:
    MsegRegen()
    {
        Corvane::Test::UseBuiltContent();
        // x at 2i, y at 2i + 1, the curves after; four active points of eight.
        uint32_t id = 0;
        for (int i = 0; i < kMaxPoints; ++i)
        {
            mParams[id++] = {"X" + std::to_string(i), {}, 0, i < 4 ? float(i) / 3.0f : 1.0f};
            mParams[id++] = {"Y" + std::to_string(i), {}, 0, 0.25f * float(i % 4) + 0.1f};
        }
        for (int j = 0; j + 1 < kMaxPoints; ++j)
            mParams[id++] = {"C" + std::to_string(j), {}, 0, 0.5f};
        mParams[id++] = {"Count", {"1", "2", "3", "4", "5", "6", "7", "8"}, 3};
        mParams[id++] = {"Regen On", {"Off", "On"}, 0};
        mParams[id++] = {"Regen Amount", {}, 0, 0.0f};
        mParams[id++] = {"Drawing Tool", {"None", "Step", "Up", "Down"}, 0};
        // The grid's columns are read with a snap parameter.
        mParams[id++] = {"Snap To Grid", {"Off", "On"}, 0};
    }
    bool BuildEditor(const std::string& inTag = "msegregen")
    {
        std::string list;
        for (const auto& [id, param] : mParams)
            list += R"(<multiple_params param=")" + param.mName + R"(" title=")" +
                    (param.mName == "Count" ? std::string("EnvelopLastActivePointIndex") : param.mName) + R"("/>)";
        return Build(R"(<gui><components x="0" y="0" w="PW" h="PH"><)" + inTag +
                     R"( title="M" x="0" y="0" w="200" h="100" segment-color="FF4FC3F7" grid-size="4" max-points="8" widgets-scale="0.125"
                     cursor-color="#ff8000">)" +
                     list + "</" + inTag + "></components></gui>");
    }
    Mseg& Editor() { return dynamic_cast<Mseg&>(*Find("M")); }
    void Set(const std::string& inName, float inValue)
    {
        for (const auto& [id, param] : mParams)
            if (param.mName == inName)
                Editor().GetParameterController(int32_t(id))->SetValue(true, inValue);
    }
    static juce::MouseEvent Event(juce::Component& inOn, juce::Point<float> inAt, juce::Point<float> inDown,
                                  juce::ModifierKeys inMods)
    {
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), inAt, inMods, 0.0f, 0.0f, 0.0f,
                                0.0f, 0.0f, &inOn, &inOn, juce::Time(), inDown, juce::Time(), 1, false);
    }
};

TEST_F(MsegRegen, BothTagsBuildTheirEditors)
{
    ASSERT_TRUE(BuildEditor()) << Error();
    EXPECT_EQ(Editor().GetActiveCount(), 4);
    EXPECT_EQ(Editor().GetCursorColour(), juce::Colour(0xffff8000));
    EXPECT_EQ(Editor().GetPointCentres().size(), 4u);
    ASSERT_TRUE(BuildEditor("loopablemsegregen")) << Error();
    EXPECT_NE(dynamic_cast<MsegRegenDrawingFeature<LoopableMultipointEnvelopEditor>*>(Find("M")), nullptr);
}

TEST_F(MsegRegen, RegenerationCrossfadesToFixedRandomTargets)
{
    ASSERT_TRUE(BuildEditor()) << Error();
    Mseg& editor = Editor();
    const std::vector<float> levels(editor.mPointY.begin(), editor.mPointY.begin() + 4);
    // Amounts are ignored until regeneration is on.
    Set("Regen Amount", 1.0f);
    EXPECT_EQ(std::vector<float>(editor.mPointY.begin(), editor.mPointY.begin() + 4), levels);

    Set("Regen On", 1.0f);
    ASSERT_TRUE(editor.IsRegenActive());
    EXPECT_EQ(editor.GetRegenFrom(), levels);
    std::mt19937 reference;
    for (size_t i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(editor.GetRegenTo()[i], levels[i] - 1.0f + float(reference()) / 2147483648.0f) << i;
    // On again: the same snapshot.
    const std::vector<float> targets = editor.GetRegenTo();
    Set("Regen On", 1.0f);
    EXPECT_EQ(editor.GetRegenTo(), targets);

    Set("Regen Amount", 0.5f);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(editor.mPointY[i], std::clamp(levels[i] + (targets[i] - levels[i]) * 0.5f, 0.0f, 1.0f)) << i;
    Set("Regen Amount", 0.0f);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(editor.mPointY[i], levels[i]) << i;
    // The levels went to the parameters.
    EXPECT_FLOAT_EQ(mBuilder->mParams[3].mValue, levels[1]);

    // Off and on again: new targets.
    Set("Regen On", 0.0f);
    EXPECT_FALSE(editor.IsRegenActive());
    Set("Regen On", 1.0f);
    EXPECT_NE(editor.GetRegenTo(), targets);

    // Linked, the last point follows the first.
    editor.mLinkFirstAndLast = true;
    Set("Regen On", 0.0f);
    Set("Regen On", 1.0f);
    Set("Regen Amount", 1.0f);
    EXPECT_FLOAT_EQ(editor.mPointY[3], editor.mPointY[0]);
}

TEST_F(MsegRegen, DrawingToolStampsFourPointsPerColumn)
{
    ASSERT_TRUE(BuildEditor()) << Error();
    Mseg& editor = Editor();
    Set("Drawing Tool", 1.0f / 3.0f);
    ASSERT_EQ(editor.GetTool(), Mseg::kStep);
    // The first column (0 to 50) starts at the bottom (96: points of 8 pixels keep 4 from the
    // edges); the step follows the pointer.
    const int bottom = 96;
    const int before = editor.GetActiveCount();
    editor.DrawWithTool({20, 30});
    EXPECT_EQ(editor.GetActiveCount(), before + 3);
    ASSERT_EQ(editor.GetCellPoints().size(), 4u);
    const auto centre = [&](size_t inCellPoint) { return editor.CentreOf(editor.GetCellPoints()[inCellPoint]); };
    EXPECT_EQ(centre(0).y, bottom);
    EXPECT_EQ(centre(1).y, 30);
    EXPECT_EQ(centre(2).y, 30);
    EXPECT_EQ(centre(1).x, centre(0).x);
    EXPECT_EQ(centre(2).x, centre(3).x);
    // Within the same column only the two inner points follow.
    const juce::Point<int> first = centre(0), last = centre(3);
    editor.DrawWithTool({40, 70});
    EXPECT_EQ(centre(1).y, 70);
    EXPECT_EQ(centre(2).y, 70);
    EXPECT_EQ(centre(0), first);
    EXPECT_EQ(centre(3), last);
    // Ramp down: from the pointer down to the bottom.
    Set("Drawing Tool", 1.0f);
    editor.DrawWithTool({45, 20});
    EXPECT_EQ(centre(1).y, 20);
    EXPECT_EQ(centre(2).y, bottom);
    // The cache of centres follows the editor.
    ASSERT_EQ(editor.GetPointCentres().size(), size_t(editor.GetActiveCount()));
    for (int i = 0; i < editor.GetActiveCount(); ++i)
        EXPECT_EQ(editor.GetPointCentres()[size_t(i)], editor.CentreOf(i)) << i;
    Set("Drawing Tool", 0.0f);
    EXPECT_EQ(editor.GetTool(), Mseg::kNoTool);
}

TEST_F(MsegRegen, RightDragErasesARangeButTheFirstPoint)
{
    ASSERT_TRUE(BuildEditor()) << Error();
    Mseg& editor = Editor();
    const auto right = juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier);
    // A right click without movement removes nothing.
    editor.mouseDown(Event(editor, {120.0f, 50.0f}, {120.0f, 50.0f}, right));
    editor.mouseUp(Event(editor, {120.0f, 50.0f}, {120.0f, 50.0f}, {}));
    EXPECT_EQ(editor.GetActiveCount(), 4);
    // Over the second and third points (x 66 and 133).
    editor.mouseDown(Event(editor, {50.0f, 50.0f}, {50.0f, 50.0f}, right));
    editor.mouseDrag(Event(editor, {150.0f, 50.0f}, {50.0f, 50.0f}, right));
    EXPECT_EQ(editor.GetEraseRange(), juce::Rectangle<int>(50, 0, 100, 100));
    editor.mouseUp(Event(editor, {150.0f, 50.0f}, {50.0f, 50.0f}, {}));
    EXPECT_EQ(editor.GetActiveCount(), 2);
    EXPECT_TRUE(editor.GetEraseRange().isEmpty());
    // Over everything: the first point stays, and the editor keeps its last one.
    editor.mouseDown(Event(editor, {0.0f, 50.0f}, {0.0f, 50.0f}, right));
    editor.mouseDrag(Event(editor, {200.0f, 50.0f}, {0.0f, 50.0f}, right));
    editor.mouseUp(Event(editor, {200.0f, 50.0f}, {0.0f, 50.0f}, {}));
    EXPECT_EQ(editor.GetActiveCount(), 2);
}

} // namespace
