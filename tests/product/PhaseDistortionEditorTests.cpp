// The phase-distortion editor over fake parameters: the engine's distortion function drawn
// behind the points (its geometry, its repaints), every point in the editor's colour whatever
// changes their number, and an editor without a function.

#include "ProductElementSupport.h"

#include "lumo/src/controller/gui/PhaseDistortionEditor.h"
#include "tests/uitest/Pictures.h"
#include "tests/uitest/UiSession.h"

#include <gtest/gtest.h>

using namespace ProductTest;
using Corvane::Lumo::PhaseDistortionEditor;

namespace
{

// Base ids: point i uses the base plus i, so four points stay clear of the next range, 100 further
// on.
constexpr uint32_t kX = 100, kY = 200, kCurve = 300, kCount = 400, kFunction = 500;

// Each test gets a fresh fixture, so changes to the bank's values and data do not carry over.
// Editor() builds the element from markup against the ids that the constructor registers, and the
// tests then drive it through the bank.
class PhaseDistortionEditorTest : public Corvane::Test::DisplayTest
{
protected:
    PhaseDistortionEditorTest()
    {
        auto& bank = mBench.mBank;
        for (uint32_t i = 0; i < 4; ++i)
        {
            bank.mIds["X" + std::to_string(i)] = int32_t(kX + i);
            bank.mIds["Y" + std::to_string(i)] = int32_t(kY + i);
            bank.mIds["C" + std::to_string(i)] = int32_t(kCurve + i);
        }
        bank.mIds["Count"] = int32_t(kCount);
        bank.mIds["Line 1 DCW Function A Display"] = int32_t(kFunction);
        // Four count steps make the normalised value step / 3: 1/3 is step 1 (two points), 1.0 is
        // step 3 (four points).
        bank.mCounts[kCount] = 4;
        // Two points: (0, 0) and (0.25, 1).
        bank.mValues = {{kX + 1, 0.25f}, {kX + 2, 1.0f}, {kY + 1, 1.0f}, {kY + 2, 0.5f}, {kCount, 1.0f / 3.0f}};
    }
    // The order of the entries matters: four x/y pairs take indices 0 to 7, the three C entries 8
    // to 10, Count 11, and the function 12, the index a test expects.
    std::unique_ptr<PhaseDistortionEditor> Editor(bool inWithFunction = true)
    {
        std::string params;
        const auto entry = [&params](const std::string& inParam, const std::string& inTitle) {
            params += R"(<multiple_params param=")" + inParam + R"(" title=")" + inTitle + R"("/>)";
        };
        for (int i = 0; i < 4; ++i)
        {
            entry("X" + std::to_string(i), "x" + std::to_string(i));
            entry("Y" + std::to_string(i), "y" + std::to_string(i));
        }
        for (int j = 0; j < 3; ++j)
            entry("C" + std::to_string(j), "c" + std::to_string(j));
        entry("Count", "EnvelopLastActivePointIndex");
        if (inWithFunction)
            entry("Line 1 DCW Function A Display", "function");
        std::string error;
        auto editor = mBench.Make<PhaseDistortionEditor>(
            R"(<phasedistortioneditor title="PD" x="0" y="0" w="400" h="116" max-points="4" segment-color="ff4fc3f7"
                 widgets-scale="0.25" bg-color="ff1e222a">)" + params + "</phasedistortioneditor>", &error);
        EXPECT_NE(editor, nullptr) << error;
        // ASSERT macros cannot be used in a function that returns a value, so a failed build
        // returns null and the caller's ASSERT_NE ends the test.
        if (editor == nullptr)
            return editor;
        editor->setBounds(0, 0, 400, 116);
        editor->SmartComponent::InitFromXML(&*mBench.mDocuments.back()->first_node(), mBench.mShared);
        // JUCE ignores bounds a component already has, so this second call acts only if
        // InitFromXML changed them.
        editor->setBounds(0, 0, 400, 116);
        editor->UpdateAfterChildrenLoading();
        return editor;
    }
    // Reads the end point of each element, which x1 and y1 hold only for moves and straight lines;
    // on a curve they would be a control point.
    static std::vector<juce::Point<float>> Points(const juce::Path& inPath)
    {
        std::vector<juce::Point<float>> points;
        for (juce::Path::Iterator it(inPath); it.next();)
            points.emplace_back(it.x1, it.y1);
        return points;
    }

    ElementBench mBench;
};

} // namespace

TEST_F(PhaseDistortionEditorTest, TheFunctionRunsLevelPastBothEdges)
{
    // 100 wide, 116 high with 16 px points: heights from 8 (1) to 108 (0).
    const float samples[] = {1.0f, 1.0f, 0.0f, 0.0f};
    const auto points = Points(PhaseDistortionEditor::BuildFunctionPath(100, 116, 16, samples, 4));
    // Sample i lies at i * 100 / 4. The first and last heights are repeated 5 px outside the
    // edges, so n samples give n + 2 points.
    const std::vector<juce::Point<float>> expected = {{-5, 8}, {0, 8}, {25, 8}, {50, 108}, {75, 108}, {105, 108}};
    EXPECT_EQ(points, expected);
    EXPECT_TRUE(PhaseDistortionEditor::BuildFunctionPath(100, 116, 16, samples, 0).isEmpty());
}

TEST_F(PhaseDistortionEditorTest, ItDrawsTheEnginesFunctionAndColoursEveryPoint)
{
    std::vector<float> function(128);
    // A triangle: it climbs from 0 to 1 at sample 64 and falls to 1/64 at sample 127.
    for (size_t i = 0; i < function.size(); ++i)
        function[i] = i < 64 ? float(i) / 64.0f : 1.0f - float(i - 64) / 64.0f;
    mBench.mBank.mData[kFunction] = function;
    auto editor = Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetFunctionIndex(), 12);
    ASSERT_EQ(editor->GetActiveCount(), 2);   // step 1 of the count: two points
    EXPECT_EQ(Points(editor->GetFunctionPath()).size(), 130u);

    // The same function again does not repaint; a new one does.
    const int repaints = editor->GetFunctionRepaints();
    mBench.mBank.Change(kFunction, 0.0f);
    EXPECT_EQ(editor->GetFunctionRepaints(), repaints);
    mBench.mBank.mData[kFunction] = {0.5f, 0.5f};
    // Replacing the data alone tells the editor nothing; Change does. The value passed is 0 both
    // times, so only the samples differ.
    mBench.mBank.Change(kFunction, 0.0f);
    EXPECT_EQ(editor->GetFunctionRepaints(), repaints + 1);
    EXPECT_EQ(Points(editor->GetFunctionPath()).size(), 4u);

    // Every point, also those a new count brings, takes the editor's colour.
    mBench.mBank.mData[kFunction] = function;
    // Brings the triangle back for the picture below, which shows it behind four points.
    mBench.mBank.Change(kFunction, 0.0f);
    mBench.mBank.Change(kCount, 1.0f);
    ASSERT_EQ(editor->GetActiveCount(), 4);
    for (int i = 0; i < editor->GetActiveCount(); ++i)
        EXPECT_EQ(editor->GetPoint(i).mPointColour, juce::Colour(0xff4fc3f7u)) << i;
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(*editor), "product",
                                              "phase-distortion-editor"));
}

TEST_F(PhaseDistortionEditorTest, WithoutAFunctionOnlyThePointsShow)
{
    auto editor = Editor(false);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetFunctionIndex(), -1);
    // A point's change still reaches the editor but must not produce a function path.
    mBench.mBank.Change(kX + 1, 0.5f);
    EXPECT_TRUE(editor->GetFunctionPath().isEmpty());
}
