// The label that slides a text wider than itself while the mouse is over it: its attributes and
// their out-of-range warnings, the wait, the one-pixel steps to the end, the wait there and the
// way back (or not), and what leaving, a fitting text and the drawable's own text do. The steps
// are driven by calling the timer callback, so nothing depends on the machine's speed.
#include "jucecorvanelib/src/widgets/AutoScrollLabel.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "tests/common/LogCapture.h"
#include "tests/uitest/UiSession.h"

#include <gtest/gtest.h>
#include <rapidxml/rapidxml.hpp>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::SmartComponent;

namespace
{

// Must stay wider than the 100-pixel label made below: the sliding tests need NeedsScroll() to be
// true for it.
constexpr const char* kLongText = "A description far too long for the little label that shows it";

class AutoScrollLabels : public Corvane::Test::UiTest
{
protected:
    // Replaces the fixture's label, so a test may call it repeatedly. The fixed width of 100 is
    // what Steps and EndOffset count on, and the name "Description" turns up in the expected
    // warnings.
    AutoScrollLabel& Make(const std::string& inAttributes)
    {
        mText = "<autoscroll-label " + inAttributes + "/>";
        // rapidxml parses in place and its nodes point into the buffer, so the text is kept in a
        // member rather than in a local string.
        mDocument.parse<0>(mText.data());
        mLabel.reset(AutoScrollLabel::Create(mDocument.first_node(), "Description", mShared));
        mLabel->setBounds(0, 0, 100, 20);
        mLabel->UpdateAfterChildrenLoading();
        return *mLabel;
    }
    // The handlers are called directly with a made-up event, so no real pointer has to move over
    // the label.
    void Enter() { mLabel->mouseEnter(SmartComponent::SyntheticMouseEvent()); }
    void Exit() { mLabel->mouseExit(SmartComponent::SyntheticMouseEvent()); }
    // The offsets of the next steps; the drawable follows each of them to the right edge.
    std::vector<float> Steps(int inCount)
    {
        std::vector<float> offsets;
        for (int i = 0; i < inCount; ++i)
        {
            // One call stands for one timer tick and moves the label's time line on by one scroll
            // period, however much real time has passed.
            mLabel->timerCallback();
            const juce::Rectangle<float> area = mLabel->GetDrawable().GetArea();
            EXPECT_FLOAT_EQ(area.getX(), mLabel->GetOffset());
            // The left edge follows the offset while the right edge stays, so the drawable grows
            // wider: at an offset of -30 it reaches from -30 to 100.
            EXPECT_FLOAT_EQ(area.getRight(), 100.0f);
            offsets.push_back(mLabel->GetOffset());
        }
        return offsets;
    }
    // The offset at which the end of the text meets the label's right edge. It is negative for a
    // text that is too wide: 250 pixels of text give -150.
    float EndOffset() const { return 100.0f - mLabel->GetTextWidth(); }

    std::string mText;
    rapidxml::xml_document<char> mDocument;
    SShared mShared;
    std::unique_ptr<AutoScrollLabel> mLabel;
};

TEST_F(AutoScrollLabels, AttributesOutOfTheirRangeAreLoggedAndKeepTheirDefaults)
{
    struct Case
    {
        const char* mAttributes;
        float mPeriod;
        float mDelay;
        bool mReverse;
        const char* mWarning;
    };
    // The period accepts both 10 and 1000 themselves and takes fractions; a delay of 0 is valid
    // and means no wait. A rejected value falls back to the default of its own attribute and
    // leaves the others alone.
    const Case cases[] = {
        {"", 60.0f, 500.0f, true, nullptr},
        {R"(scroll-period="5")", 60.0f, 500.0f, true, "Scroll Period for component : Description is out of range. Using default value of 60"},
        {R"(scroll-period="1001")", 60.0f, 500.0f, true, "Scroll Period for component : Description is out of range. Using default value of 60"},
        {R"(scroll-period="10")", 10.0f, 500.0f, true, nullptr},
        {R"(scroll-period="1000")", 1000.0f, 500.0f, true, nullptr},
        {R"(scroll-period="12.5")", 12.5f, 500.0f, true, nullptr},
        {R"(scroll-delay="0")", 60.0f, 0.0f, true, nullptr},
        {R"(scroll-delay="-1")", 60.0f, 500.0f, true, "Scroll Delay for component : Description is out of range. Using default value of 500"},
        {R"(scroll-delay="2001")", 60.0f, 500.0f, true, "Scroll Delay for component : Description is out of range. Using default value of 500"},
        {R"(reverse-scroll="false")", 60.0f, 500.0f, false, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mAttributes);
        // The capture has to exist before Make, because the warnings are logged while the label is
        // being set up. A new one for each case keeps the counts apart.
        Corvane::Test::LogCapture log({"GUI"}, "autoscroll_label");
        const AutoScrollLabel& label = Make(c.mAttributes);
        EXPECT_EQ(label.GetScrollPeriod(), c.mPeriod);
        EXPECT_EQ(label.GetScrollDelay(), c.mDelay);
        EXPECT_EQ(label.GetReverseScroll(), c.mReverse);
        if (c.mWarning != nullptr)
            EXPECT_EQ(log.Count(c.mWarning), 1u) << log.All();
        else
            EXPECT_EQ(log.Count("out of range"), 0u) << log.All();
    }
}

TEST_F(AutoScrollLabels, ATextThatFitsNeverMoves)
{
    AutoScrollLabel& label = Make(R"(scroll-period="10" scroll-delay="0")");
    label.SetText("Short");
    EXPECT_FALSE(label.NeedsScroll());
    Enter();
    EXPECT_FALSE(label.isTimerRunning());
    // Even ticks forced by hand, with no delay to wait for, leave a fitting text at 0.
    EXPECT_EQ(Steps(5), std::vector<float>(5, 0.0f));
}

TEST_F(AutoScrollLabels, TheTextWaitsSlidesPixelByPixelToItsEndWaitsAndComesBack)
{
    AutoScrollLabel& label = Make(R"(scroll-period="10" scroll-delay="40")");
    label.SetText(kLongText);
    ASSERT_TRUE(label.NeedsScroll());
    Enter();
    ASSERT_TRUE(label.isTimerRunning());
    EXPECT_EQ(label.getTimerInterval(), 10);

    // 40 ms of waiting at 10 ms a step, then one pixel a step until the end.
    EXPECT_EQ(Steps(5), std::vector<float>(5, 0.0f));
    // Rounded up because the last step may be shorter than a pixel: with an end at -150.4 there
    // are 151 steps, 150 of a whole pixel and one that stops exactly on the end. The loop below
    // therefore leaves the last step out.
    const int slideSteps = int(std::ceil(-EndOffset()));
    const std::vector<float> forward = Steps(slideSteps);
    for (size_t i = 0; i + 1 < forward.size(); ++i)
        EXPECT_NEAR(forward[i], -float(i + 1), 1e-3f) << "step " << i;
    EXPECT_FLOAT_EQ(forward.back(), EndOffset());

    // It rests at the end for about half the delay, comes back one pixel a step, rests at the
    // start and slides again.
    const std::vector<float> after = Steps(slideSteps + 30);
    // Counts the leading steps that still sit exactly on the end. Half of the 40 ms delay is 2
    // steps of 10 ms; the upper bound of 6 leaves some room.
    size_t rest = 0;
    while (rest < after.size() && after[rest] == EndOffset())
        ++rest;
    EXPECT_GE(rest, 2u);
    EXPECT_LE(rest, 6u);
    size_t start = rest;
    // On the way back each offset must be greater than the one before, by one pixel at most. The
    // first is compared with the end offset, and the loop stops at an exact 0.
    while (start < after.size() && after[start] != 0.0f)
    {
        EXPECT_GT(after[start], start == rest ? EndOffset() : after[start - 1]) << "step " << start;
        EXPECT_LE(after[start] - (start == rest ? EndOffset() : after[start - 1]), 1.0f + 1e-3f) << "step " << start;
        ++start;
    }
    size_t moving = start;
    while (moving < after.size() && after[moving] == 0.0f)
        ++moving;
    EXPECT_GE(moving - start, 2u);
    // Has to be an ASSERT: after[moving] on the next line would be read past the end if the text
    // never left the start again.
    ASSERT_LT(moving, after.size());
    EXPECT_NEAR(after[moving], -1.0f, 1e-3f);
}

TEST_F(AutoScrollLabels, WithoutReverseTheTextStaysAtItsEndUntilTheMouseLeaves)
{
    AutoScrollLabel& label = Make(R"(scroll-period="10" scroll-delay="0" reverse-scroll="0")");
    label.SetText(kLongText);
    Enter();
    // The slide out takes a third of these steps at most; the others give the text ample time in
    // which it must not come back.
    const std::vector<float> offsets = Steps(3 * int(std::ceil(-EndOffset())) + 20);
    EXPECT_FLOAT_EQ(offsets.back(), EndOffset());
    // Reaching the end does not stop the timer; only the mouse leaving does so here.
    EXPECT_TRUE(label.isTimerRunning());
    Exit();
    EXPECT_FALSE(label.isTimerRunning());
    EXPECT_EQ(label.GetOffset(), 0.0f);
}

TEST_F(AutoScrollLabels, LeavingPutsTheTextBackAndEnteringAgainWaitsTheWholeDelay)
{
    AutoScrollLabel& label = Make(R"(scroll-period="10" scroll-delay="40")");
    label.SetText(kLongText);
    Enter();
    // Fifteen steps outlast the wait, so the mouse leaves in the middle of a slide.
    EXPECT_LT(Steps(15).back(), 0.0f);
    Exit();
    EXPECT_FALSE(label.isTimerRunning());
    EXPECT_EQ(label.GetOffset(), 0.0f);
    EXPECT_EQ(label.GetDrawable().GetArea(), juce::Rectangle<float>(0.0f, 0.0f, 100.0f, 20.0f));
    Enter();
    // The waiting time starts from zero again: five steps without movement as on the first entry,
    // and the sixth one moves.
    EXPECT_EQ(Steps(5), std::vector<float>(5, 0.0f));
    EXPECT_LT(Steps(1).back(), 0.0f);
}

TEST_F(AutoScrollLabels, ATextThatComesToFitStopsTheSlideWhereItIs)
{
    AutoScrollLabel& label = Make(R"(scroll-period="10" scroll-delay="0")");
    label.SetText(kLongText);
    Enter();
    const float reached = Steps(10).back();
    ASSERT_LT(reached, 0.0f);
    // A text set on the drawable itself is measured as well.
    label.GetDrawable().SetText("Short");
    EXPECT_FALSE(label.NeedsScroll());
    // The offset is neither reset nor moved on while the text fits; it goes back to 0 only when
    // the mouse leaves.
    EXPECT_EQ(Steps(3).back(), reached);
    Exit();
    EXPECT_EQ(label.GetOffset(), 0.0f);
    label.GetDrawable().SetText(kLongText);
    EXPECT_TRUE(label.NeedsScroll());
}

TEST_F(AutoScrollLabels, AFractionalPeriodRunsTheTimerOnWholeMillisecondsAndTheTimeLineOnTheFraction)
{
    AutoScrollLabel& label = Make(R"(scroll-period="12.5")");
    label.SetText(kLongText);
    Enter();
    // The timer takes whole milliseconds, so 12.5 is cut to 12. The elapsed time still adds the
    // exact period: two steps give 25, where adding the timer's interval would give 24.
    EXPECT_EQ(label.getTimerInterval(), 12);
    Steps(2);
    EXPECT_FLOAT_EQ(label.GetElapsed(), 25.0f);
}

} // namespace
