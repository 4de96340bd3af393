// The editor root's height policy over a display the test gives: the height the screen leaves
// below the editor view, never below 1150 pixels; "OptimizeSize" fits the root to it, and
// "CanOptimizeSize" tells each change of whether fitting would make the root taller. The size
// updater that asks the screen slows down while the answer changes nothing.

#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/UIBuilder/BaseView.h"
#include "tests/uitest/UiSession.h"
#include "vodizivudo/src/GUI/VuvorViewComp.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <vector>

namespace
{

using namespace Corvane::JuceCorvaneLib;

// A root over one display of the test's (none when not set).
class RootOnDisplay : public Corvane::VodizivUdo::VuvorViewComp
{
public:
    std::optional<juce::Displays::Display> mDisplay;

protected:
    const juce::Displays::Display* FindDisplay(juce::Point<int>) const override
    {
        return mDisplay ? &*mDisplay : nullptr;
    }
};

class Receiver : public DeclarativeUI::Slots
{
public:
    using DeclarativeUI::Slots::RegisterSlot;
};

class EditorRootSize : public Corvane::Test::UiTest
{
protected:
    void SetUp() override
    {
        mReceiver.RegisterSlot<void(int)>("Can", DeclarativeUI::e_void_int, [this](int inCan) { mCan.push_back(inCan); });
        ASSERT_TRUE(DeclarativeUI::SignalConnector(mRoot, mReceiver).Connect("CanOptimizeSize", "Can"));
        mSender.RegisterSignal("Ask", DeclarativeUI::e_void_void, &mAsk);
        ASSERT_TRUE(DeclarativeUI::SignalConnector(mSender, mRoot).Connect("Ask", "OptimizeSize"));
        mBase.setVisible(true);
    }
    void TearDown() override { mRoot.AttachToBaseView(nullptr); }

    // A display whose user area leaves inLeft pixels below the editor view's top.
    void LeaveBelow(int inLeft)
    {
        juce::Displays::Display display;
        display.totalArea = display.userArea = juce::Rectangle<int>(0, 0, 1920, inLeft);
        display.scale = 1.0;
        mRoot.mDisplay = display;
    }

    std::vector<int> mCan;
    Receiver mReceiver;
    DeclarativeUI::Signal<void()> mAsk;
    DeclarativeUI::Signals mSender;
    BaseView mBase{nullptr, nullptr, true};
    RootOnDisplay mRoot;
};

} // namespace

TEST_F(EditorRootSize, OptimizeSizeFitsTheDesignHeightToTheScreenNeverBelowTheFloor)
{
    // Without an editor view the floor holds whatever the toolkit's display leaves.
    EXPECT_GE(mRoot.GetAvailableScreenHeight(), 1150);
    mRoot.SetSize(800, 1300);
    EXPECT_EQ(mRoot.GetRequestedHeight(), 1300);
    mRoot.AttachToBaseView(&mBase);
    ASSERT_NE(mRoot.GetSizeUpdater(), nullptr);
    EXPECT_TRUE(mRoot.GetSizeUpdater()->isTimerRunning(0));

    const struct
    {
        std::optional<int> mLeft;   // pixels below the view's top; none: no display holds it
        int mAvailable, mHeight;    // after "OptimizeSize"
    } cases[] = {
        {900, 1150, 1150}, {1400, 1400, 1300}, {1200, 1200, 1200}, {100, 1150, 1150}, {std::nullopt, INT_MAX, 1300},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mLeft.value_or(-1));
        if (c.mLeft)
            LeaveBelow(*c.mLeft);
        else
            mRoot.mDisplay.reset();
        EXPECT_EQ(mRoot.GetAvailableScreenHeight(), c.mAvailable);
        mAsk();
        EXPECT_EQ(mRoot.getHeight(), c.mHeight);
        EXPECT_EQ(mRoot.getWidth(), 800);
        EXPECT_EQ(mBase.getHeight(), c.mHeight);
    }

    mRoot.AttachToBaseView(nullptr);
    EXPECT_EQ(mRoot.GetSizeUpdater(), nullptr);
}

TEST_F(EditorRootSize, AZoomedResolutionKeepsTheLayoutSizeAndTheScreenCountsInIt)
{
    mRoot.AttachToBaseView(&mBase);
    // 200 %: the root keeps the layout's size, drawn twice as large in the base view.
    mRoot.SetViewSize(1600, 2600, 2.0f);
    EXPECT_EQ(mRoot.getWidth(), 800);
    EXPECT_EQ(mRoot.GetRequestedHeight(), 1300);
    EXPECT_EQ(mRoot.GetScaledBounds().getWidth(), 1600);
    EXPECT_EQ(mBase.getWidth(), 1600);
    // 2800 screen pixels below the view are 1400 of the root's; fitting keeps the asked 1300.
    LeaveBelow(2800);
    EXPECT_EQ(mRoot.GetAvailableScreenHeight(), 1400);
    mAsk();
    EXPECT_EQ(mRoot.getHeight(), 1300);
    EXPECT_EQ(mBase.getHeight(), 2600);
    // With the host's scale on top, both multiply.
    mRoot.SetContentScale(0.5f);
    EXPECT_EQ(mRoot.GetScaledBounds().getWidth(), 800);
    EXPECT_EQ(mRoot.GetAvailableScreenHeight(), 2800);
    // Back at 100 %, drawn at the host's scale alone.
    mRoot.SetContentScale(1.0f);
    mRoot.SetViewSize(800, 1300, 1.0f);
    EXPECT_EQ(mRoot.getWidth(), 800);
    EXPECT_FALSE(mRoot.isTransformed());
    EXPECT_EQ(mBase.getWidth(), 800);
}

TEST_F(EditorRootSize, CanOptimizeSizeIsToldOncePerChangeAndTheHeightMovesOnlyWhenAsked)
{
    LeaveBelow(900);
    mRoot.AttachToBaseView(&mBase);
    mRoot.SetSize(800, 1300);
    ASSERT_EQ(mRoot.getHeight(), 1150);

    mRoot.UpdateSizeToScreen();
    EXPECT_TRUE(mCan.empty());
    // More room: fitting would make the root taller, told once; the height stays until asked.
    LeaveBelow(1400);
    mRoot.UpdateSizeToScreen();
    mRoot.UpdateSizeToScreen();
    EXPECT_EQ(mCan, std::vector<int>({1}));
    EXPECT_EQ(mRoot.getHeight(), 1150);
    // The editor view's first fitting after it is attached applies the fitted height.
    mRoot.SetApplyOptimisedHeight(true);
    mRoot.UpdateSizeToScreen();
    EXPECT_EQ(mRoot.getHeight(), 1300);
    mRoot.UpdateSizeToScreen();
    mRoot.UpdateSizeToScreen();
    EXPECT_EQ(mCan, std::vector<int>({1, 0}));
    // The timer runs the same fitting.
    LeaveBelow(900);
    mRoot.SetApplyOptimisedHeight(true);
    ASSERT_TRUE(Corvane::Test::UiSession::RunUntil([&] { return mRoot.getHeight() == 1150; }));
}

TEST_F(EditorRootSize, TheSizeUpdaterSlowsDownWhileTheScreenChangesNothingAndSpeedsUpOnAChange)
{
    using Corvane::VodizivUdo::VuvorViewComp;
    LeaveBelow(900);
    mRoot.AttachToBaseView(&mBase);
    mRoot.SetSize(800, 1300);
    ASSERT_EQ(mRoot.getHeight(), 1150);
    VuvorViewComp::SizeUpdaterTimer& updater = *mRoot.GetSizeUpdater();
    EXPECT_EQ(updater.getTimerInterval(0), VuvorViewComp::kSizeUpdateMs);
    // Each update that changes nothing doubles the wait, up to the longest.
    const auto stillUpdates = [&] {
        std::vector<int> periods;
        for (int i = 0; i < 8; ++i)
        {
            updater.timerCallback(0);
            periods.push_back(updater.getTimerInterval(0));
        }
        return periods;
    };
    // The first update tells the first answer: a change.
    updater.timerCallback(0);
    EXPECT_EQ(updater.getTimerInterval(0), VuvorViewComp::kSizeUpdateMs);
    const std::vector<int> still = {200, 400, 800, 1600, 1600, 1600, 1600, 1600};
    EXPECT_EQ(stillUpdates(), still);
    EXPECT_TRUE(updater.isTimerRunning(0));

    // The screen now leaves room to fit: the update tells it and polls fast again.
    const size_t told = mCan.size();
    LeaveBelow(1400);
    updater.timerCallback(0);
    EXPECT_EQ(mCan.size(), told + 1);
    EXPECT_EQ(updater.getTimerInterval(0), VuvorViewComp::kSizeUpdateMs);
    EXPECT_EQ(stillUpdates(), still);
    // "OptimizeSize" applies the height at the next update, which is a change too.
    mAsk();
    EXPECT_EQ(mRoot.getHeight(), 1300);
}
