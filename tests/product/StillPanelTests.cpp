// A still panel costs nothing: with the editor shown ("GUI Visible" on), silent blocks running at
// real-time pace on an audio thread and the message thread's periodic work running as the editor's
// timer runs it, nothing is painted once the first frame has settled. The paints are counted by a
// transparent component laid over the whole panel: any part of the panel painted again paints the
// part of it over that place too.

#include "PanelInProcess.h"
#include "RealTimeBlocks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <typeinfo>

using Corvane::Test::UiSession;
using namespace std::chrono_literals;

namespace
{

class PaintCounter final : public juce::Component
{
public:
    PaintCounter()
    {
        setInterceptsMouseClicks(false, false);
        setOpaque(false);
        setAlwaysOnTop(true);
    }
    void paint(juce::Graphics& g) override
    {
        ++mPaints;
        mLastArea = g.getClipBounds();
    }
    int mPaints = 0;
    juce::Rectangle<int> mLastArea;
};

// The names of the innermost showing components that hold the area (root coordinates), for the
// failure's message.
std::string HoldersOf(juce::Component& inRoot, juce::Component& inFrom, juce::Rectangle<int> inArea)
{
    std::string names;
    for (juce::Component* child : inFrom.getChildren())
    {
        if (!child->isShowing() || dynamic_cast<PaintCounter*>(child) != nullptr)
            continue;
        const juce::Rectangle<int> bounds = inRoot.getLocalArea(child->getParentComponent(), child->getBounds());
        if (!bounds.contains(inArea))
            continue;
        const std::string inner = HoldersOf(inRoot, *child, inArea);
        const std::string name = child->getTitle().isNotEmpty() ? child->getTitle().toStdString()
                                                                : child->getName().toStdString();
        names += inner.empty() ? " [" + name + " " + typeid(*child).name() + "]" : inner;
    }
    return names;
}

class StillPanel : public ProductTest::PanelInProcess
{
protected:
    StillPanel() : PanelInProcess(true) {}

    // The message thread's work for inTime: the toolkit's events and the controller's timers.
    void RunMessageThread(std::chrono::milliseconds inTime)
    {
        const auto end = std::chrono::steady_clock::now() + inTime;
        while (std::chrono::steady_clock::now() < end)
        {
            UiSession::RunFor(10ms);
            mProduct.RunMessageTimers();
        }
    }
};

TEST_F(StillPanel, SilentBlocksRepaintNothingAfterTheFirstFrame)
{
    mProduct.mController->SetGuiVisible(true);
    PaintCounter counter;
    mRoot.addAndMakeVisible(counter);
    counter.setBounds(mRoot.getLocalBounds());
    ProductTest::RealTimeBlocks blocks(*mProduct.mPlugin, 48000.0, 64);
    blocks.Start();
    // The first frame, and what the first blocks' values bring: settled once a second passes
    // without a paint.
    ASSERT_TRUE(UiSession::RunUntil(
        [&] {
            const int before = counter.mPaints;
            RunMessageThread(1000ms);
            return counter.mPaints == before && counter.mPaints > 0;
        },
        20s))
        << "the panel kept painting, last " << counter.mLastArea.toString()
        << HoldersOf(mRoot, mRoot, counter.mLastArea);
    const int settled = counter.mPaints;
    const int64_t blocksBefore = blocks.Read().mBlocks;
    RunMessageThread(2000ms);
    const auto reading = blocks.Read();
    blocks.Stop();
    EXPECT_GT(reading.mBlocks - blocksBefore, 100) << "the audio thread ran too few blocks";
    EXPECT_FALSE(reading.mAudible);
    EXPECT_EQ(counter.mPaints, settled) << "painted again, last " << counter.mLastArea.toString()
                                        << HoldersOf(mRoot, mRoot, counter.mLastArea);
}

} // namespace
