// A still panel costs nothing: with the editor shown ("GUI Visible" on), silent blocks running at
// real-time pace on an audio thread and the message thread's work running as the message loop runs
// its cycles, nothing is painted once the first frame has settled, and the engine's display step
// sends nothing (no picture, no trace, no value but the processor load's twice a second), so the
// engine drain rests: it is woken for the load's value only. The paints are counted by a
// transparent component laid over the whole panel: any part of the panel painted again paints the
// part of it over that place too. After a note the views it moved come to rest the same way, with
// none of the panel's timers running, and a hidden or closed panel starts none while a note plays.
// (The display step's drawing itself, inside the engine library, is counted by the engine's tests.)

#include "PanelInProcess.h"
#include "RealTimeBlocks.h"

#include "vodizivudo/src/CorvaneProcessor/ProcessDataManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <vector>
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

    // The message thread's work for inTime: the toolkit's events and the controller's cycles, whose
    // engine drain runs every 20 ms while blocks bring something and rests otherwise.
    void RunMessageThread(std::chrono::milliseconds inTime)
    {
        const auto end = std::chrono::steady_clock::now() + inTime;
        while (std::chrono::steady_clock::now() < end)
        {
            UiSession::RunFor(10ms);
            mProduct.mController->RunMessageLoopCycle();
        }
    }

    // What the engine drain did and delivered.
    struct Drain
    {
        uint64_t mWakes = 0, mDrains = 0, mData = 0, mValues = 0;
    };
    Drain ReadDrain() const
    {
        const auto counts = mProduct.mController->GetEngineDrainCounts();
        const auto drained = mProduct.mController->GetProcessDataManager()->GetDrainedCounts();
        return {counts.mWakes, counts.mDrains, drained.mData, drained.mValues};
    }
    // Over 2 s of a still panel: no data and no value from the engine but the load's (twice a
    // second); the drain woken for each of them only, and running a cycle or two for each.
    static void ExpectDrainRests(const Drain& inBefore, const Drain& inAfter)
    {
        EXPECT_EQ(inAfter.mData - inBefore.mData, 0u) << "pictures or traces sent";
        EXPECT_LE(inAfter.mValues - inBefore.mValues, 5u) << "values sent beside the processor load's";
        EXPECT_LE(inAfter.mWakes - inBefore.mWakes, 5u) << "the drain was woken";
        EXPECT_LE(inAfter.mDrains - inBefore.mDrains, 12u) << "the drain kept running";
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
    const Drain drainBefore = ReadDrain();
    RunMessageThread(2000ms);
    const Drain drainAfter = ReadDrain();
    const auto reading = blocks.Read();
    blocks.Stop();
    EXPECT_GT(reading.mBlocks - blocksBefore, 100) << "the audio thread ran too few blocks";
    EXPECT_FALSE(reading.mAudible);
    EXPECT_EQ(counter.mPaints, settled) << "painted again, last " << counter.mLastArea.toString()
                                        << HoldersOf(mRoot, mRoot, counter.mLastArea);
    ExpectDrainRests(drainBefore, drainAfter);
}

// The components under the root that are timers and run, with their intervals, for the failure's
// message.
std::string RunningTimers(juce::Component& inRoot)
{
    std::string running;
    std::function<void(juce::Component&)> walk = [&](juce::Component& inComponent) {
        if (auto* timer = dynamic_cast<juce::Timer*>(&inComponent); timer != nullptr && timer->isTimerRunning())
            running += " [" + inComponent.getName().toStdString() + " " + typeid(inComponent).name() + " every " +
                       std::to_string(timer->getTimerInterval()) + " ms]";
        for (juce::Component* child : inComponent.getChildren())
            walk(*child);
    };
    walk(inRoot);
    return running;
}

// A note's blocks on the message thread (a second of 64-frame blocks), its views taking them in as
// they come; the loudest sample.
float PlayNote(ProductTest::ProductInProcess& ioProduct, int inBlocks = 750)
{
    std::vector<float> left(64), right(64);
    float* outputs[] = {left.data(), right.data()};
    float peak = 0.0f;
    for (int i = 0; i < inBlocks; ++i)
    {
        std::vector<Corvane::Host::MidiMessage> midi;
        if (i == 0 || i == inBlocks - 1)
            midi.push_back({0, {uint8_t(i == 0 ? 0x90 : 0x80), 60, 100}});
        ioProduct.mPlugin->Process(midi, {}, outputs, 64);
        for (size_t k = 0; k < left.size(); ++k)
            peak = std::max({peak, std::abs(left[k]), std::abs(right[k])});
        if (i % 15 == 0)
        {
            UiSession::RunFor(1ms);
            ioProduct.RunMessageTimers();
        }
    }
    return peak;
}

// What a note moved comes to rest once its sound has died, silent blocks running on: nothing
// paints and no view's timer runs; a hidden panel and a closed one start none while a note plays.
TEST_F(StillPanel, AfterANoteTheViewsRestAndHiddenOrClosedStartNoTimers)
{
    mProduct.mController->SetGuiVisible(true);
    PaintCounter counter;
    mRoot.addAndMakeVisible(counter);
    counter.setBounds(mRoot.getLocalBounds());
    ASSERT_GT(PlayNote(mProduct), 0.001f);
    // The views drew the note (the output's scope among them): the count below sees them.
    ASSERT_GT(counter.mPaints, 0);
    ProductTest::RealTimeBlocks blocks(*mProduct.mPlugin, 48000.0, 64);
    blocks.Start();
    ASSERT_TRUE(UiSession::RunUntil(
        [&] {
            const int before = counter.mPaints;
            RunMessageThread(1000ms);
            return counter.mPaints == before;
        },
        30s))
        << "the panel kept painting, last " << counter.mLastArea.toString()
        << HoldersOf(mRoot, mRoot, counter.mLastArea);
    const int settled = counter.mPaints;
    const Drain drainBefore = ReadDrain();
    RunMessageThread(2000ms);
    ExpectDrainRests(drainBefore, ReadDrain());
    EXPECT_EQ(counter.mPaints, settled) << "painted again, last " << counter.mLastArea.toString()
                                        << HoldersOf(mRoot, mRoot, counter.mLastArea);
    EXPECT_EQ(RunningTimers(mRoot), "");
    blocks.Stop();

    struct Case
    {
        const char* mName;
        std::function<void()> mLeave;
    };
    const Case cases[] = {
        {"hidden", [&] { mRoot.setVisible(false); }},
        {"closed", [&] {
             mProduct.mController->SetGuiVisible(false);
             mRoot.removeFromDesktop();
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        c.mLeave();
        const int before = counter.mPaints;
        ASSERT_GT(PlayNote(mProduct), 0.001f);
        EXPECT_EQ(RunningTimers(mRoot), "");
        EXPECT_EQ(counter.mPaints, before);
    }
}

} // namespace
