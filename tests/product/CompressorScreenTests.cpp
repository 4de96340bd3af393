// The compressor screen over fake parameters: the transfer curve from threshold, ratio and
// make-up, its margins, the drags that choose a direction and move one parameter per direction
// as one edit, and the refusal of a screen with fewer parameters than it reads.

#include "ProductElementSupport.h"

#include "lumo/src/controller/gui/CompressorScreen.h"
#include "tests/uitest/UiSession.h"

#include <gtest/gtest.h>

using namespace ProductTest;
using Corvane::JuceCorvaneLib::Lumo::CompressorScreen;
using Corvane::JuceCorvaneLib::Lumo::IFXScreen;

namespace
{

// Threshold 1, ratio 3 (plain: 1 + 99 v through the curve of 4), make-up 5.
class CompressorScreenTest : public Corvane::Test::DisplayTest
{
protected:
    CompressorScreenTest()
    {
        mBench.mBank.mIds = {{"Threshold", 1}, {"Ratio", 3}, {"RatioCurve", 4}, {"MakeUp", 5}};
        mBench.mBank.mCounts = {{5, 2}};
        mBench.mBank.mPlain = [](uint32_t inId, float inValue) { return inId == 4 ? 1.0f + 99.0f * inValue : inValue; };
    }
    std::unique_ptr<CompressorScreen> Screen()
    {
        std::string error;
        auto screen = mBench.Make<CompressorScreen>(
            R"(<compressorscreen title="C" param="Threshold" x="0" y="0" w="200" h="100">
                 <multiple_params param="Threshold"/><multiple_params param="Ratio"/>
                 <multiple_params param="RatioCurve"/><multiple_params param="MakeUp"/></compressorscreen>)",
            &error);
        EXPECT_NE(screen, nullptr) << error;
        if (screen)
            screen->setBounds(0, 0, 200, 100);
        return screen;
    }
    static juce::MouseEvent Event(juce::Component& inComponent, int inX, int inY)
    {
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {float(inX), float(inY)}, {}, 1.0f,
                                0.0f, 0.0f, 0.0f, 0.0f, &inComponent, &inComponent, juce::Time(), {100.0f, 50.0f},
                                juce::Time(), 1, true);
    }

    ElementBench mBench;
};

} // namespace

TEST_F(CompressorScreenTest, TheCurveBendsAboveTheThreshold)
{
    // Inner area 10 x 100 above a margin of 5.
    const struct
    {
        float mThreshold, mRatio;
        bool mMakeUp;
        float mAtHalf, mAtFull;   // heights at input 0.5 and 1
    } cases[] = {
        {1.0f, 4.0f, false, 55.0f, 105.0f},     // threshold at the top: a straight diagonal
        {0.5f, 1.0f, false, 55.0f, 105.0f},     // ratio 1: the same
        {0.5f, 2.0f, false, 55.0f, 80.0f},      // above the threshold half as steep
        {0.2f, 100.0f, false, 25.3f, 25.8f},    // a large ratio flattens it
        {0.5f, 2.0f, true, 67.5f, 92.5f},       // make-up lifts it by 0.125
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.mThreshold) + " " + std::to_string(c.mRatio));
        const auto points = CompressorScreen::Curve(c.mThreshold, c.mRatio, c.mMakeUp, 10.0f, 100.0f, 5.0f);
        ASSERT_EQ(points.size(), 11u);
        EXPECT_EQ(points.front().x, 0.0f);
        EXPECT_EQ(points.back().x, 10.0f);
        EXPECT_NEAR(points[5].y, c.mAtHalf, 1e-3f);
        EXPECT_NEAR(points[10].y, c.mAtFull, 1e-3f);
    }
}

TEST_F(CompressorScreenTest, ItFollowsItsParametersAndLaysItsAreaOut)
{
    mBench.mBank.mValues = {{1, 0.25f}, {3, 0.5f}, {5, 1.0f}};
    auto screen = Screen();
    ASSERT_NE(screen, nullptr);
    // The values the view opens with.
    EXPECT_FLOAT_EQ(screen->GetThreshold(), 0.25f);
    EXPECT_FLOAT_EQ(screen->GetRatio(), 50.5f);
    EXPECT_TRUE(screen->GetMakeUp());
    mBench.mBank.Change(3, 1.0f);
    EXPECT_FLOAT_EQ(screen->GetRatio(), 100.0f);
    mBench.mBank.Change(5, 0.0f);
    EXPECT_FALSE(screen->GetMakeUp());

    screen->setBounds(0, 0, 300, 200);
    screen->UpdateLayout();
    EXPECT_EQ(screen->GetMargins(), juce::Point<float>(39.0f, 20.0f));
    EXPECT_EQ(screen->GetInnerSize(), juce::Point<float>(222.0f, 160.0f));
    EXPECT_TRUE(screen->IsGeometryDirty());
    EXPECT_TRUE(screen->IsOpenGLRendered());

    std::string error;
    EXPECT_EQ(mBench.Make<CompressorScreen>(R"(<compressorscreen title="C" param="Threshold">
        <multiple_params param="Ratio"/><multiple_params param="RatioCurve"/><multiple_params param="MakeUp"/>
        </compressorscreen>)", &error), nullptr);
    EXPECT_EQ(MessageOf(error), "[compressorscreen] element takes 5 parameters");
}

TEST_F(CompressorScreenTest, DragsChooseADirectionAndMoveItsParameterAsOneEditInTurn)
{
    mBench.mBank.mValues = {{1, 0.5f}, {4, 0.995f}};
    auto screen = Screen();
    ASSERT_NE(screen, nullptr);
    mBench.mBank.TakeJournal();

    screen->mouseDown(Event(*screen, 100, 50));
    // Within the dead zone nothing is chosen or written.
    screen->mouseDrag(Event(*screen, 110, 55));
    EXPECT_EQ(screen->GetDragAxis(), IFXScreen::Axis::kNone);
    // 20 pixels right choose the horizontal direction from there, without a change yet.
    screen->mouseDrag(Event(*screen, 120, 50));
    EXPECT_EQ(screen->GetDragAxis(), IFXScreen::Axis::kHorizontal);
    EXPECT_TRUE(mBench.mBank.TakeJournal().empty());
    // Each further pixel right: 1/750 more threshold, in one edit.
    screen->mouseDrag(Event(*screen, 195, 51));
    EXPECT_NEAR(mBench.mBank.mValues[1], 0.6f, 1e-6f);
    // The horizontal direction stays until the vertical one leads by two pixels.
    screen->mouseDrag(Event(*screen, 196, 50));
    EXPECT_EQ(screen->GetDragAxis(), IFXScreen::Axis::kHorizontal);
    screen->mouseDrag(Event(*screen, 196, 40));
    EXPECT_EQ(screen->GetDragAxis(), IFXScreen::Axis::kVertical);
    // Upwards raises the ratio, which stops at 1.
    screen->mouseDrag(Event(*screen, 196, 20));
    EXPECT_FLOAT_EQ(mBench.mBank.mValues[4], 1.0f);
    screen->mouseUp(Event(*screen, 196, 20));
    EXPECT_EQ(screen->GetDragAxis(), IFXScreen::Axis::kNone);
    const auto journal = mBench.mBank.TakeJournal();
    ASSERT_GE(journal.size(), 4u);
    EXPECT_EQ(journal.front(), "begin 1");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "begin 1"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "begin 4"), 1);
    // One edit after the other (the controller follows one edit at a time).
    const auto at = [&](const char* inEntry) { return std::find(journal.begin(), journal.end(), inEntry) - journal.begin(); };
    EXPECT_LT(at("end 1"), at("begin 4"));
    EXPECT_EQ(journal.back(), "end 4");
}
