// Blocks at rest: after a second of silent blocks that brought nothing and left nothing for the
// message thread, a block that brings nothing but frames gives the host silence at once, and its
// engine blocks run later with those of the blocks at rest after it. What the engine plays after
// the rest, and when a value queued during it reaches the engine, is what the general path's
// blocks give: the audio is the same, sample for sample.

#include "ControllerTestUtils.h"

#include "tests/common/AllocationCounter.h"
#include "tests/common/AudioTestUtils.h"
#include "vodizivudo/src/VST3/sdk/HostProcessing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#ifdef LUMO_ENGINE_LIBRARY

using namespace ControllerTest;
using namespace Corvane::VodizivUdo;

namespace
{

constexpr double kRate = 48000.0;
constexpr Steinberg::int32 kMaxBlock = 512;

struct Scenario
{
    const char* mName;
    Steinberg::int32 mBlock;
    bool mPlaying;   // the host's transport runs (its position moves block by block)
};

struct Rendering
{
    std::vector<float> mLeft;
    BaseController::RestCounts mRest;
    size_t mAllocations = 0;
};

// A chord with the vibrato free-running, released after 50 ms, a silence of three seconds, a note
// after it. inValueAt (frames, or 0): the master volume set from the message thread then. With
// inGeneral every block carries an empty parameter list: a host's empty list sends the block the
// general way (no block rests) and brings the engine nothing.
Rendering Render(const Scenario& inScenario, bool inGeneral, size_t inValueAt)
{
    ControllerInstance instance(true);
    BaseController& controller = *instance.mController;
    EXPECT_EQ(instance.Initialize(), Steinberg::kResultOk);
    Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, kMaxBlock, kRate};
    EXPECT_EQ(controller.setupProcessing(setup), Steinberg::kResultOk);
    controller.setActive(true);
    const auto depth = controller.GetParamIdFromName("VibratoDepth");
    const auto rate = controller.GetParamIdFromName("VibratoRate");
    const auto volume = controller.GetParamIdFromName("MasterVolume");
    EXPECT_TRUE(depth && rate && volume);

    const size_t release = size_t(kRate * 0.05);
    const size_t note = size_t(kRate * 3.05);
    const size_t frames = note + size_t(kRate * 0.3);
    Rendering run;
    run.mLeft.assign(frames, 0.0f);
    std::vector<float> left(kMaxBlock), right(kMaxBlock);
    float* channels[2] = {left.data(), right.data()};
    Steinberg::Vst::AudioBusBuffers output{};
    output.numChannels = 2;
    output.channelBuffers32 = channels;
    Steinberg::Vst::EventList events;
    Steinberg::Vst::ParameterChanges changes;
    Steinberg::Vst::ProcessContext context{};
    context.sampleRate = kRate;
    context.tempo = 120.0;
    context.state = Steinberg::Vst::ProcessContext::kTempoValid |
                    (inScenario.mPlaying ? uint32_t(Steinberg::Vst::ProcessContext::kPlaying) : 0u);
    Steinberg::Vst::ProcessData data{};
    data.numOutputs = 1;
    data.outputs = &output;
    data.inputEvents = &events;
    data.inputParameterChanges = &changes;
    data.processContext = &context;
    const auto addNote = [&](int16_t inPitch, bool inOn, Steinberg::int32 inOffset) {
        Steinberg::Vst::Event event = NoteEvent(inPitch, inOn, inOffset);
        events.addEvent(event);
    };
    const auto addValue = [&](Steinberg::Vst::ParamID inId, double inValue) {
        Steinberg::int32 index = 0;
        changes.addParameterData(inId, index)->addPoint(0, inValue, index);
    };

    bool valueSet = false;
    for (size_t at = 0; at < frames;)
    {
        const auto block = Steinberg::int32(std::min<size_t>(size_t(inScenario.mBlock), frames - at));
        events.clear();
        changes.clear();
        if (at == 0)
        {
            addValue(*depth, 0.6);
            addValue(*rate, 0.4);
            for (int16_t pitch : {60, 64, 67})
                addNote(pitch, true, 0);
        }
        for (int16_t pitch : {60, 64, 67})
            if (release >= at && release < at + size_t(block))
                addNote(pitch, false, Steinberg::int32(release - at));
        if (note >= at && note < at + size_t(block))
            addNote(69, true, Steinberg::int32(note - at));
        if (inGeneral && changes.getParameterCount() == 0)
        {
            Steinberg::int32 index = 0;
            changes.addParameterData(*volume, index);   // a queue without points
        }
        if (inValueAt != 0 && !valueSet && at >= inValueAt)
        {
            valueSet = true;
            controller.ApplyParamValue(SourceKind::kFramework, *volume, ParamValue(0.35f));
        }
        data.numSamples = block;
        {
            Corvane::Test::ScopedAllocationCounter counter;
            EXPECT_EQ(controller.process(data), Steinberg::kResultOk);
            if (at > 0)
                run.mAllocations += counter.Count();
        }
        std::copy(left.begin(), left.begin() + block, run.mLeft.begin() + std::ptrdiff_t(at));
        at += size_t(block);
        if (inScenario.mPlaying)
        {
            context.projectTimeSamples += block;
            context.projectTimeMusic += double(block) * context.tempo / (60.0 * kRate);
        }
        controller.DispatchMessages();
    }
    run.mRest = controller.GetRestCounts();
    controller.setActive(false);
    return run;
}

// The first frame at which the two differ, or their size.
size_t FirstDifference(const std::vector<float>& inA, const std::vector<float>& inB)
{
    for (size_t i = 0; i < std::min(inA.size(), inB.size()); ++i)
        if (std::memcmp(&inA[i], &inB[i], sizeof(float)) != 0)
            return i;
    return std::min(inA.size(), inB.size());
}

const Scenario kScenarios[] = {
    {"64 frames, transport stopped", 64, false},
    {"37 frames, transport running", 37, true},
    {"256 frames, transport running", 256, true},
};

} // namespace

TEST(BlocksAtRest, TheNoteAfterTheRestSoundsAsAfterTheGeneralPath)
{
    for (const Scenario& scenario : kScenarios)
    {
        SCOPED_TRACE(scenario.mName);
        const Rendering general = Render(scenario, true, 0);
        const Rendering rested = Render(scenario, false, 0);
        EXPECT_EQ(general.mRest.mBlocks, 0u);
        // Most of the last second before the note rested.
        EXPECT_GT(rested.mRest.mBlocks * uint64_t(scenario.mBlock), uint64_t(kRate / 2));
        EXPECT_EQ(rested.mRest.mBreaks, 0u);
        EXPECT_EQ(rested.mAllocations, 0u);
        const std::vector<float> after(general.mLeft.end() - std::ptrdiff_t(kRate * 0.3), general.mLeft.end());
        EXPECT_GT(Corvane::Test::Rms(after), 0.001);
        EXPECT_EQ(FirstDifference(general.mLeft, rested.mLeft), general.mLeft.size());
    }
}

TEST(BlocksAtRest, AValueSetDuringTheRestReachesTheEngineInItsBlock)
{
    for (const Scenario& scenario : kScenarios)
    {
        SCOPED_TRACE(scenario.mName);
        const size_t valueAt = size_t(kRate * 2.5);
        const Rendering general = Render(scenario, true, valueAt);
        const Rendering rested = Render(scenario, false, valueAt);
        const Rendering unchanged = Render(scenario, true, 0);
        EXPECT_GT(rested.mRest.mBlocks, 0u);
        EXPECT_EQ(rested.mRest.mBreaks, 0u);
        // The value is heard: the note is louder or quieter than without it.
        const auto tail = [](const Rendering& inRun) {
            return Corvane::Test::Rms(
                std::vector<float>(inRun.mLeft.end() - std::ptrdiff_t(kRate * 0.3), inRun.mLeft.end()));
        };
        EXPECT_GT(std::fabs(tail(general) / tail(unchanged) - 1.0), 0.05);
        EXPECT_EQ(FirstDifference(general.mLeft, rested.mLeft), general.mLeft.size());
    }
}

#endif
