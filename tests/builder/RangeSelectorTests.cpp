// The range selector over a soft keyboard as the builder creates it, over continuous test
// parameters: the refusals, the markers dragged with the private X server's pointer (one gesture
// per drag event, never inverting the range, held to the child's width), the split parameters
// copied into the range, and a picture of the shading and the drawn markers.
#include "jucecorvanelib/src/widgets/RangeSelector.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace Corvane::JuceCorvaneLib;
using Strings = std::vector<std::string>;

namespace
{

// P0 the start, P1 the stop, P2 and P3 the split stop and start, K0.. the keys of the child.
class RangeSelectors : public Corvane::Test::BuilderTest
{
protected:
    static void SetUpTestSuite() { Corvane::Test::UiSession::StartWithDisplay(); }
    RangeSelectors()
    {
        const float values[] = {0.25f, 0.75f, 0.0f, 0.0f};
        for (uint32_t id = 0; id < 4; ++id)
            mParams[id] = {"P" + std::to_string(id), {}, 0, values[id], {}};
        for (uint32_t id = 10; id < 30; ++id)
            mParams[id] = {"K" + std::to_string(id - 10), {}, 0, 0.0f, {}};
    }
    // The selector "R" of 361 x 60 at (0, 20) over a keyboard of two octaves from C 48.
    bool BuildRange(const std::string& inAttributes)
    {
        return Build(R"(<gui><components x="0" y="0" w="400" h="300"><rangeselector title="R" x="0" y="20" w="361" h="60" )" +
                     inAttributes +
                     R"(><soft-keyboard title="R_Child" param="K0" x="0" y="0" w="361" h="60" nb-keys="15" first-midi-note="48">)"
                     R"(<ibutton title="R_Child White Key Template" x="0" y="0" w="40" h="60" bg-color="FFE6E9EF" active-bg-color="FF6FB7FF" border="1" border-color="FF3A4150" border-thickness="1"/>)"
                     R"(<ibutton title="R_Child Black Key Template" x="0" y="0" w="24" h="36" bg-color="FF1E222A" active-bg-color="FF2E6AB0"/>)"
                     "</soft-keyboard></rangeselector></components></gui>");
    }
    RangeSelector& Range() { return dynamic_cast<RangeSelector&>(*Find("R")); }
    float Value(uint32_t inId) { return mBuilder->mParams[inId].mValue; }
    // A drag with the X server's pointer between two points of the selector, in eight steps; the
    // writes to the range's parameters.
    Strings Drag(juce::Point<int> inFrom, juce::Point<int> inTo)
    {
        PointerGesture(DragPoints(Range(), inFrom, inTo));
        Strings writes;
        for (const std::string& line : mBuilder->mJournal)
            if (line.rfind("K", 0) != 0 && line.find(" K") == std::string::npos)
                writes.push_back(line);
        return writes;
    }
};

} // namespace

TEST_F(RangeSelectors, BadDeclarationsAndValuesAreRefused)
{
    struct Row
    {
        float mStart, mStop;
        std::string mAttributes;
        std::string mError;
    };
    for (const Row& row : std::vector<Row>{
             {0.25f, 0.75f, R"(param-id-stop="P1")", "Attribute (param-id-start) required not defined"},
             {0.25f, 0.75f, R"(param-id-start="P0")", "Attribute (param-id-stop) required not defined"},
             {0.6f, 0.5f, R"(param-id-start="P0" param-id-stop="P1")", "Value param 1 is lower than value param 0"},
             {1.5f, 2.0f, R"(param-id-start="P0" param-id-stop="P1")", "Param Value should be normalized 1.500000"},
             {0.5f, 1.5f, R"(param-id-start="P0" param-id-stop="P1")", "Param Value should be normalized 1.500000"},
         })
    {
        mParams[0].mValue = row.mStart;
        mParams[1].mValue = row.mStop;
        EXPECT_FALSE(BuildRange(row.mAttributes)) << row.mAttributes;
        EXPECT_NE(mBuilder->GetLastError().find(row.mError), std::string::npos) << mBuilder->GetLastError();
    }
    // Equal ends are a range of one point.
    mParams[0].mValue = mParams[1].mValue = 0.5f;
    EXPECT_TRUE(BuildRange(R"(param-id-start="P0" param-id-stop="P1")")) << mBuilder->GetLastError();
    // Without its child.
    EXPECT_FALSE(Build(R"(<gui><components x="0" y="0" w="400" h="300"><rangeselector title="Z" param-id-start="P0" param-id-stop="P1" x="0" y="0" w="100" h="20"/></components></gui>)"));
    EXPECT_NE(mBuilder->GetLastError().find("Midi Zone should have a keyboard child name Z_Child"), std::string::npos)
        << mBuilder->GetLastError();
}

TEST_F(RangeSelectors, DraggingAMarkerSetsItsEndAndPassingTheOtherMovesThatOne)
{
    ASSERT_TRUE(BuildRange(R"(param-id-start="P0" param-id-stop="P1")")) << mBuilder->GetLastError();
    ShowOnScreen();
    // Over 361 pixels the markers of 0.25 and 0.75 stand at 90 and 270.
    EXPECT_FLOAT_EQ(Range().MarkerX(0), 90.0f);
    EXPECT_FLOAT_EQ(Range().MarkerX(1), 270.0f);
    // The start dragged from near its marker to 184: one gesture per drag event, the last at
    // 184 / 360.
    const Strings start = Drag({94, 5}, {184, 5});
    ASSERT_FALSE(start.empty());
    EXPECT_EQ(start.size() % 3, 0u);
    EXPECT_EQ(start.front(), "begin P0");
    EXPECT_EQ(start.back(), "end P0");
    EXPECT_NEAR(Value(0), 184.0f / 360.0f, 1e-5f);
    EXPECT_FLOAT_EQ(Value(1), 0.75f);
    // Below the top rows nothing is grabbed (the key under the pointer plays instead).
    EXPECT_TRUE(Drag({184, 20}, {94, 20}).empty());
    // The start dragged past the stop and beyond the child's right edge: the stop follows to 1,
    // the start stays where the crossing happened.
    Drag({184, 5}, {400, 5});
    EXPECT_FLOAT_EQ(Value(1), 1.0f);
    EXPECT_NEAR(Value(0), 0.75f, 0.04f);
    EXPECT_LE(Value(0), 0.75f);
    // The start dragged left of the child writes 0.
    Drag({int(Range().MarkerX(0)) + 2, 5}, {-30, 5});
    EXPECT_FLOAT_EQ(Value(0), 0.0f);
}

TEST_F(RangeSelectors, TheSplitParametersAreCopiedIntoTheRange)
{
    ASSERT_TRUE(BuildRange(R"(param-id-start="P0" param-id-stop="P1" split-param-stop="P2" split-param-start="P3")"))
        << mBuilder->GetLastError();
    const auto set = [&](uint32_t inId, float inValue) {
        Range().GetParameterController(int32_t(inId))->SetValue(true, inValue);
    };
    mBuilder->mJournal.clear();
    set(3, 0.4f);
    EXPECT_FLOAT_EQ(Value(0), 0.4f);
    EXPECT_EQ(Range().GetGrabbedParam(), 0);
    set(2, 0.9f);
    EXPECT_FLOAT_EQ(Value(1), 0.9f);
    EXPECT_EQ(Range().GetGrabbedParam(), 1);
    EXPECT_EQ(mBuilder->mJournal, (Strings{"P3 0.4", "begin P0", "P0 0.4", "end P0", "P2 0.9", "begin P1", "P1 0.9", "end P1"}));
    // Without split parameters a change of the range's own parameters copies nothing.
    ASSERT_TRUE(BuildRange(R"(param-id-start="P0" param-id-stop="P1")")) << mBuilder->GetLastError();
    mBuilder->mJournal.clear();
    set(0, 0.3f);
    EXPECT_EQ(mBuilder->mJournal, (Strings{"P0 0.3"}));
}

TEST_F(RangeSelectors, APictureOfTheShadedRangeAndTheDrawnMarkers)
{
    ASSERT_TRUE(BuildRange(R"(param-id-start="P0" param-id-stop="P1" selector-color="FFFF9F40")")) << mBuilder->GetLastError();
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(Range()), "builder", "range-selector"));
}
