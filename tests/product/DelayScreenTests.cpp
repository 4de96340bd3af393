// The delay screen over fake parameters: the echoes from delay time and feedback, the time it
// draws from the time, fine time, sync switch and synced note value, the parameter a drag across
// moves with sync off and on, and the refusal of a screen with fewer parameters than it reads.

#include "ProductElementSupport.h"

#include "lumo/src/controller/gui/DelayScreen.h"
#include "tests/uitest/UiSession.h"

#include <gtest/gtest.h>

using namespace ProductTest;
using Corvane::JuceCorvaneLib::Lumo::DelayScreen;

namespace
{

// Time 1 (plain: 2000 v ms), feedback 2, fine 3 (plain: 100 v - 50 ms), sync 4, synced note 5.
class DelayScreenTest : public Corvane::Test::DisplayTest
{
protected:
    DelayScreenTest()
    {
        mBench.mBank.mIds = {{"Time", 1}, {"Feedback", 2}, {"Fine", 3}, {"Sync", 4}, {"Note", 5}};
        mBench.mBank.mCounts = {{4, 2}, {5, 9}};
        mBench.mBank.mValues = {{1, 0.16f}, {2, 0.5f}, {3, 0.5f}, {4, 0.0f}, {5, 0.0f}};
        mBench.mBank.mPlain = [](uint32_t inId, float inValue) {
            return inId == 1 ? 2000.0f * inValue : inId == 3 ? 100.0f * inValue - 50.0f : inValue;
        };
    }
    std::unique_ptr<DelayScreen> Screen(const std::string& inParams = "<multiple_params param=\"Time\"/>"
                                                                     "<multiple_params param=\"Feedback\"/>"
                                                                     "<multiple_params param=\"Fine\"/>"
                                                                     "<multiple_params param=\"Sync\"/>"
                                                                     "<multiple_params param=\"Note\"/>",
                                        std::string* outError = nullptr)
    {
        auto screen =
            mBench.Make<DelayScreen>(R"(<delayscreen title="D" x="0" y="0" w="200" h="100">)" + inParams + "</delayscreen>",
                                     outError);
        if (screen)
        {
            screen->setBounds(0, 0, 200, 100);
            screen->UpdateLayout();
        }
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

// The peaks of an echo line: (x, height) of each point above the baseline.
std::vector<juce::Point<float>> Peaks(const std::vector<juce::Point<float>>& inPoints, float inBottom)
{
    std::vector<juce::Point<float>> peaks;
    for (const auto& point : inPoints)
        if (point.y > inBottom)
            peaks.emplace_back(point.x, point.y - inBottom);
    return peaks;
}

} // namespace

TEST_F(DelayScreenTest, EachEchoFollowsAfterTheDelayLoweredByTheFeedback)
{
    // An inner area of 200 x 100 from x = 10 on a baseline at y = 5: 2 s over 200 pixels.
    const struct
    {
        float mDelayMs, mFeedback;
        std::vector<juce::Point<float>> mPeaks;
    } cases[] = {
        {500.0f, 0.5f, {{60, 100}, {110, 50}, {160, 25}, {210, 12.5f}}},   // four echoes fit
        {500.0f, 0.0f, {{60, 100}}},                                        // no feedback: one echo
        {2000.0f, 1.0f, {{210, 100}}},                                      // the last fits at the edge
        {2500.0f, 1.0f, {}},                                                // past the edge: none
        {100.0f, 0.25f, {{20, 100}, {30, 25}, {40, 6.25f}, {50, 1.5625f}}}, // the fifth is lower than half a pixel
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.mDelayMs) + " ms, feedback " + std::to_string(c.mFeedback));
        const auto points = DelayScreen::Echoes(c.mDelayMs, c.mFeedback, 10.0f, 5.0f, 200.0f, 100.0f);
        EXPECT_EQ(points.front(), juce::Point<float>(10.0f, 5.0f));
        EXPECT_EQ(points.back(), juce::Point<float>(210.0f, 5.0f));
        for (size_t i = 1; i < points.size(); ++i)
            EXPECT_GE(points[i].x, points[i - 1].x) << i;
        const auto peaks = Peaks(points, 5.0f);
        ASSERT_EQ(peaks.size(), c.mPeaks.size());
        for (size_t i = 0; i < peaks.size(); ++i)
        {
            EXPECT_NEAR(peaks[i].x, c.mPeaks[i].x, 1e-3f) << i;
            EXPECT_NEAR(peaks[i].y, c.mPeaks[i].y, 1e-3f) << i;
        }
    }
    // Echoes closer than a pixel are drawn a pixel apart, up to the edge with full feedback.
    EXPECT_EQ(Peaks(DelayScreen::Echoes(2.0f, 1.0f, 0.0f, 0.0f, 100.0f, 50.0f), 0.0f).size(), 100u);
}

TEST_F(DelayScreenTest, ItDrawsTheTimeOfItsParametersAndADragMovesTheTimeInForce)
{
    auto screen = Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->IsOpenGLRendered());
    // 320 ms, fine 0: the values the view opens with.
    EXPECT_FLOAT_EQ(screen->GetDelayMs(), 320.0f);
    EXPECT_FLOAT_EQ(screen->GetFeedback(), 0.5f);
    mBench.mBank.Change(3, 0.75f);
    EXPECT_FLOAT_EQ(screen->GetDelayMs(), 345.0f);
    mBench.mBank.Change(2, 0.8f);
    EXPECT_FLOAT_EQ(screen->GetFeedback(), 0.8f);
    // With sync on the note value counts: 1/4 of a whole note (2 s) and the fine time.
    mBench.mBank.Change(4, 1.0f);
    mBench.mBank.ChangeDiscrete(5, 3);
    EXPECT_TRUE(screen->IsSynced());
    EXPECT_FLOAT_EQ(screen->GetDelayMs(), 525.0f);
    mBench.mBank.ChangeDiscrete(5, 8);
    EXPECT_FLOAT_EQ(screen->GetDelayMs(), 16025.0f);

    // A drag across moves the note value with sync on, the time with it off; up, the feedback.
    const auto dragRight = [&] {
        screen->mouseDown(Event(*screen, 50, 50));
        screen->mouseDrag(Event(*screen, 70, 50));
        screen->mouseDrag(Event(*screen, 145, 50));
        screen->mouseUp(Event(*screen, 145, 50));
    };
    mBench.mBank.ChangeDiscrete(5, 4);
    mBench.mBank.TakeJournal();
    dragRight();
    EXPECT_NEAR(mBench.mBank.mValues[5], 0.6f, 1e-6f);
    EXPECT_FLOAT_EQ(mBench.mBank.mValues[1], 0.16f);
    mBench.mBank.Change(4, 0.0f);
    dragRight();
    EXPECT_NEAR(mBench.mBank.mValues[1], 0.26f, 1e-6f);
    screen->mouseDown(Event(*screen, 50, 80));
    screen->mouseDrag(Event(*screen, 50, 60));
    screen->mouseDrag(Event(*screen, 50, 45));
    screen->mouseUp(Event(*screen, 50, 45));
    EXPECT_NEAR(mBench.mBank.mValues[2], 0.82f, 1e-6f);
    const auto journal = mBench.mBank.TakeJournal();
    for (const char* edit : {"begin 5", "end 5", "begin 1", "end 1", "begin 2", "end 2"})
        EXPECT_EQ(std::count(journal.begin(), journal.end(), edit), 1) << edit;
}

TEST_F(DelayScreenTest, AScreenOfFewerThanFiveParametersIsRefused)
{
    std::string error;
    EXPECT_EQ(Screen("<multiple_params param=\"Time\"/><multiple_params param=\"Feedback\"/>"
                     "<multiple_params param=\"Fine\"/><multiple_params param=\"Sync\"/>",
                     &error),
              nullptr);
    EXPECT_EQ(MessageOf(error), "[delayscreen] element takes 5 parameters");
}
