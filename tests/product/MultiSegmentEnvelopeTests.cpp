// The multi-segment envelope editor built by the product's builder and bound to line 1's
// eight-stage amplitude envelope in the product's controller, on a private X server: the end
// stage sets the number of points (and an added point writes it), the end point stays on level 0,
// a double click toggles the sustain point, and no stage is wider than its share of the editor.
// On a time axis ("time-scale"), a point lies where its stage ends in time, a drag sets the rate
// that ends the stage there, and the other stages keep their rates through moves, additions and
// removals.

#include "ProductInProcess.h"

#include "lumo/src/controller/LumoUIBuilder.h"
#include "lumo/src/controller/gui/LumoMultiSegmentEnvelope.h"
#include "tests/uitest/UiSession.h"
#include "vodizivudo/src/GUI/VuvorViewComp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using Corvane::Lumo::LumoMultiSegmentEnvelope;
using Corvane::Lumo::LumoUIBuilder;
namespace Times = Corvane::Lumo::StageEnvelopeTimes;
using Corvane::VodizivUdo::VuvorViewComp;
using ProductTest::ProductInProcess;

namespace
{

class MultiSegmentEnvelope : public Corvane::Test::DisplayTest
{
protected:
    void SetUp() override
    {
        mProduct = std::make_unique<ProductInProcess>(48000.0, 256);
        ASSERT_TRUE(mProduct->mPlugin);
        std::string element = R"(<lumomultisegment title="Env" x="0" y="0" w="400" h="120" max-points="9"
                                   widgets-scale="0.25" segment-color="ff4fc3f7" bg-color="ff1e2127")" +
                              ExtraAttributes() + ">";
        const auto entry = [&element](const std::string& inParam, const std::string& inTitle) {
            element += R"(<multiple_params param=")" + inParam + R"(" title=")" + inTitle + R"("/>)";
        };
        for (int k = 1; k <= 7; ++k)
        {
            entry("Osc1_MSEGAMPStage" + std::to_string(k) + "_Rate", "Rate " + std::to_string(k));
            entry("Osc1_MSEGAMPStage" + std::to_string(k) + "_Level", "Level " + std::to_string(k));
        }
        entry("Osc1_MSEGAMPStage8_Rate", "Rate 8");
        entry("Osc1_AMPEGEndStage", "End Stage");
        entry("Osc1_AMPEGSustainStage", "Sustain Point");
        element += "</lumomultisegment>";
        mFolder = std::filesystem::temp_directory_path() / ("multi-segment-" + std::to_string(::getpid()));
        std::filesystem::create_directories(mFolder);
        std::ofstream(mFolder / "view_gui.xml")
            << R"(<rootnode><components x="0" y="0" w="400" h="120">)" << element << "</components></rootnode>";
        mBuilder = std::make_unique<LumoUIBuilder>(*mProduct->mController, &mRoot, 0);
        ASSERT_TRUE(mBuilder->BuildUI((mFolder / "view_gui.xml").string(), "")) << mBuilder->GetLastError();
        mEditor = dynamic_cast<LumoMultiSegmentEnvelope*>(mRoot.FindChild("Env", true));
        ASSERT_NE(mEditor, nullptr);
        mRoot.setBounds(100, 100, 400, 120);
        mRoot.addToDesktop(0);
        mRoot.setVisible(true);
        Corvane::Test::UiSession::RunFor(std::chrono::milliseconds(200));
    }
    virtual std::string ExtraAttributes() const { return ""; }
    void TearDown() override
    {
        mRoot.removeFromDesktop();
        std::filesystem::remove_all(mFolder);
    }
    uint32_t Id(const std::string& inName) { return *mProduct->mController->GetParamIdFromName(inName); }
    double Value(const std::string& inName) { return mProduct->mPlugin->GetController()->getParamNormalized(Id(inName)); }
    void Set(const std::string& inName, double inValue)
    {
        ASSERT_EQ(mProduct->mPlugin->GetController()->setParamNormalized(Id(inName), inValue), Steinberg::kResultOk);
    }

    std::unique_ptr<ProductInProcess> mProduct;
    std::filesystem::path mFolder;
    VuvorViewComp mRoot;
    std::unique_ptr<LumoUIBuilder> mBuilder;
    LumoMultiSegmentEnvelope* mEditor = nullptr;
};

} // namespace

TEST_F(MultiSegmentEnvelope, TheEndStageSetsThePointsAndTheEndPointStaysOnLevelZero)
{
    ASSERT_GE(mEditor->GetSustainParam(), 0);
    ASSERT_GE(mEditor->GetEndStageParam(), 0);
    // End stage value v (of 7) gives v + 3 points: the hidden start, v + 1 stage ends, the end.
    for (const int v : {0, 3, 6})
    {
        SCOPED_TRACE(v);
        Set("Osc1_AMPEGEndStage", v / 6.0);
        ASSERT_EQ(mEditor->GetActiveCount(), v + 3);
        EXPECT_FALSE(mEditor->GetPoint(0).isVisible());
        const int last = v + 2;
        EXPECT_FLOAT_EQ(mEditor->GetPoint(last).getAlpha(), 0.6f);
        EXPECT_FLOAT_EQ(mEditor->GetPoint(last - 1).getAlpha(), 1.0f);
        EXPECT_EQ(mEditor->CentreOf(last).y, mEditor->YValueToPixel(last));
        // Dragged up, the end point stays on level 0.
        mEditor->MovePoint(mEditor->CentreOf(last).x, 0, last, true, false);
        EXPECT_EQ(mEditor->CentreOf(last).y, mEditor->YValueToPixel(last));
        EXPECT_FLOAT_EQ(mEditor->mPointY[size_t(last)], 0.0f);
    }

    // An added point writes the end stage; the new end point is on level 0.
    Set("Osc1_AMPEGEndStage", 1 / 6.0);
    ASSERT_EQ(mEditor->GetActiveCount(), 4);
    const int index = mEditor->AddPoint(mEditor->CentreOf(1).x + 5, 10, true, 0.5f, 0.5f);
    ASSERT_GE(index, 1);
    EXPECT_EQ(mEditor->GetActiveCount(), 5);
    EXPECT_NEAR(Value("Osc1_AMPEGEndStage"), 2 / 6.0, 1e-6);
    EXPECT_FLOAT_EQ(mEditor->mPointY[4], 0.0f);
}

TEST_F(MultiSegmentEnvelope, ADoubleClickTogglesTheSustainPoint)
{
    Set("Osc1_AMPEGEndStage", 5 / 6.0);
    Set("Osc1_AMPEGSustainStage", 3 / 7.0);
    ASSERT_EQ(mEditor->GetSustainIndex(), 3);
    EXPECT_TRUE(mEditor->GetPoint(3).mSustainMark);
    // A double click on the sustain point: no sustain, no mark.
    mEditor->ResetPointLevel(mEditor->GetPoint(3), 3);
    EXPECT_EQ(Value("Osc1_AMPEGSustainStage"), 0.0);
    EXPECT_EQ(mEditor->GetSustainIndex(), 0);
    EXPECT_FALSE(mEditor->GetPoint(3).mSustainMark);
    // On another point: that point sustains.
    mEditor->ResetPointLevel(mEditor->GetPoint(2), 2);
    EXPECT_NEAR(Value("Osc1_AMPEGSustainStage"), 2 / 7.0, 1e-6);
    EXPECT_TRUE(mEditor->GetPoint(2).mSustainMark);
    EXPECT_FALSE(mEditor->GetPoint(3).mSustainMark);
}

TEST_F(MultiSegmentEnvelope, NoStageIsWiderThanItsShareOfTheEditor)
{
    Set("Osc1_AMPEGEndStage", 3 / 6.0);
    const int stage = mEditor->StageWidth();
    EXPECT_EQ(stage, 400 / 8);
    for (const bool followers : {false, true})
    {
        SCOPED_TRACE(followers);
        for (int i = 1; i < mEditor->GetActiveCount(); ++i)
            EXPECT_LE(mEditor->ConstrainPointX(i, 400, followers), mEditor->CentreOf(i - 1).x + stage) << i;
        // Nor left of the previous point.
        EXPECT_GE(mEditor->ConstrainPointX(2, 0, followers), mEditor->CentreOf(1).x);
    }
}

namespace
{

// The editor on the amplitude envelope's time axis, 8 x 104 s wide (about 2 s a pixel).
class TimedMultiSegmentEnvelope : public MultiSegmentEnvelope
{
protected:
    std::string ExtraAttributes() const override { return R"( time-scale="level")"; }
    // Stage k's rate and level settings (0..99; the end stage's level is 0).
    void SetStage(int inStage, int inRate, int inLevel)
    {
        const std::string stage = "Osc1_MSEGAMPStage" + std::to_string(inStage);
        Set(stage + "_Rate", inRate / 99.0);
        if (inLevel >= 0)
            Set(stage + "_Level", inLevel / 99.0);
    }
    // As the engine steps it.
    int Setting(const std::string& inName) { return std::min(int(std::floor(Value(inName) * 100.0)), 99); }
    // Where point inIndex's stage ends by the law, as a pixel of the editor's width.
    double ExpectedX(const std::vector<int>& inRates, const std::vector<int>& inLevels, int inIndex) const
    {
        double ms = 0.0;
        for (int i = 1; i <= inIndex; ++i)
            ms += Times::StageMs(Times::Kind::kLevel, inRates[size_t(i)], inLevels[size_t(i - 1)], inLevels[size_t(i)]);
        return ms * double(mEditor->getWidth()) / Times::LongestEnvelopeMs(Times::Kind::kLevel);
    }
};

} // namespace

TEST_F(TimedMultiSegmentEnvelope, APointLiesWhereItsStageEndsAndADragSetsTheRateEndingItThere)
{
    EXPECT_NEAR(mEditor->SpanSeconds(), 832.35, 0.01);
    // Four stages and the end: levels 0 -> 99 -> 40 -> 40 -> 90 -> 0 at slow rates (tens of
    // seconds); the flat third stage takes no time.
    Set("Osc1_AMPEGEndStage", 3 / 6.0);
    std::vector<int> rates = {0, 2, 5, 3, 8, 4}, levels = {0, 99, 40, 40, 90, 0};
    for (int k = 1; k <= 5; ++k)
        SetStage(k, rates[size_t(k)], k < 5 ? levels[size_t(k)] : -1);
    ASSERT_EQ(mEditor->GetActiveCount(), 6);
    for (int i = 1; i < 6; ++i)
        EXPECT_NEAR(mEditor->CentreOf(i).x, ExpectedX(rates, levels, i), 0.5 * i + 0.5) << i;
    EXPECT_EQ(mEditor->CentreOf(3).x, mEditor->CentreOf(2).x);
    EXPECT_NEAR(mEditor->PointSeconds(5), ExpectedX(rates, levels, 5) * 832.35 / 400, 0.01);

    // Point 2 dragged 10 px further right on its level: a slower rate ends its stage near there
    // (the rates' steps lie a few pixels apart); the later stages keep their rates and move
    // along with it.
    const int from = mEditor->CentreOf(2).x, fourth = mEditor->CentreOf(4).x;
    mEditor->MovePoint(from + 10, mEditor->CentreOf(2).y, 2, true, false);
    rates[2] = Setting("Osc1_MSEGAMPStage2_Rate");
    EXPECT_LT(rates[2], 5);
    EXPECT_NEAR(mEditor->CentreOf(2).x, from + 10, 4);
    for (int k : {1, 3, 4, 5})
        EXPECT_EQ(Setting("Osc1_MSEGAMPStage" + std::to_string(k) + "_Rate"), rates[size_t(k)]) << k;
    EXPECT_EQ(mEditor->CentreOf(4).x - fourth, mEditor->CentreOf(2).x - from);

    // Point 4 dragged straight up to the top: it stays near the pointer's x with a faster rate
    // for the longer swing; the end point's stage, longer too, keeps its rate.
    const int x4 = mEditor->CentreOf(4).x;
    mEditor->MovePoint(x4, mEditor->YValueToPixel(1), 4, true, false);
    levels[4] = Setting("Osc1_MSEGAMPStage4_Level");
    rates[4] = Setting("Osc1_MSEGAMPStage4_Rate");
    EXPECT_EQ(levels[4], 99);
    EXPECT_GT(rates[4], 8);
    EXPECT_NEAR(mEditor->CentreOf(4).x, x4, 3);
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(Setting("Osc1_MSEGAMPStage" + std::to_string(k) + "_Rate"), rates[size_t(k)]) << k;
    for (int i = 1; i < 6; ++i)
        EXPECT_NEAR(mEditor->CentreOf(i).x, ExpectedX(rates, levels, i), 0.5 * i + 0.5) << i;
    // A flat stage takes no time: dragged across, point 3 keeps its place and its rate.
    mEditor->MovePoint(mEditor->CentreOf(3).x + 20, mEditor->CentreOf(3).y, 3, true, false);
    EXPECT_EQ(mEditor->CentreOf(3).x, mEditor->CentreOf(2).x);
}

TEST_F(TimedMultiSegmentEnvelope, AnAddedOrRemovedPointLeavesTheOtherStagesRates)
{
    Set("Osc1_AMPEGEndStage", 1 / 6.0);
    std::vector<int> rates = {0, 2, 1, 4}, levels = {0, 99, 40, 0};
    for (int k = 1; k <= 3; ++k)
        SetStage(k, rates[size_t(k)], k < 3 ? levels[size_t(k)] : -1);
    ASSERT_EQ(mEditor->GetActiveCount(), 4);
    // A point added between points 1 and 2: its rate ends its stage near where it was put; the
    // stage after it, the old second one, keeps rate 1; the end point's rate stays 4.
    const juce::Point<int> at{(mEditor->CentreOf(1).x + mEditor->CentreOf(2).x) / 2, mEditor->YValueToPixel(1) + 30};
    const int index = mEditor->AddPoint(at.x, at.y, true, 0.5f, 0.5f);
    ASSERT_EQ(index, 2);
    ASSERT_EQ(mEditor->GetActiveCount(), 5);
    EXPECT_NEAR(Value("Osc1_AMPEGEndStage"), 2 / 6.0, 1e-6);
    EXPECT_NEAR(mEditor->CentreOf(2).x, at.x, 6);
    EXPECT_EQ(Setting("Osc1_MSEGAMPStage1_Rate"), 2);
    EXPECT_EQ(Setting("Osc1_MSEGAMPStage3_Rate"), 1);
    EXPECT_EQ(Setting("Osc1_MSEGAMPStage3_Level"), 40);
    EXPECT_EQ(Setting("Osc1_MSEGAMPStage4_Rate"), 4);
    // Removed again: the stages after it keep their rates.
    mEditor->RemovePoint(2, true);
    ASSERT_EQ(mEditor->GetActiveCount(), 4);
    EXPECT_NEAR(Value("Osc1_AMPEGEndStage"), 1 / 6.0, 1e-6);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(Setting("Osc1_MSEGAMPStage" + std::to_string(k) + "_Rate"), rates[size_t(k)]) << k;
    for (int i = 1; i < 4; ++i)
        EXPECT_NEAR(mEditor->CentreOf(i).x, ExpectedX(rates, levels, i), 0.5 * i + 0.5) << i;
}
