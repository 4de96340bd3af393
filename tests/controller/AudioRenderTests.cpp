// The controller renders through the real engine library: the init patch's note at its pitch,
// the same audio whatever the host's block sizes, nothing allocated on the audio thread.

#include "ControllerTestUtils.h"

#include "tests/common/AllocationCounter.h"
#include "tests/common/AudioTestUtils.h"
#include "vodizivudo/src/VST3/sdk/HostProcessing.h"

#include <gtest/gtest.h>

#include <algorithm>

#ifdef LUMO_ENGINE_LIBRARY

using namespace ControllerTest;
using namespace Corvane::VodizivUdo;

namespace
{

// Each render makes its own controller, takes it through initialisation, processing setup and
// activation, then feeds it blocks until enough frames are gathered. The tests judge only the
// returned left channel and the allocation count. All of it is compiled only where an engine
// library is configured.
constexpr double kRate = 48000.0;
// Both the announced maximum and the channel buffers have this size, so no entry of a block size
// list may exceed it.
constexpr Steinberg::int32 kMaxBlock = 512;

// Renders inFrames of the left channel with one note held from the first frame, cutting the
// host blocks by the sizes given in turn.
std::vector<float> Render(int16_t inPitch, size_t inFrames, const std::vector<Steinberg::int32>& inBlockSizes,
                          size_t* outAllocations = nullptr)
{
    ControllerInstance instance(true);
    BaseController& controller = *instance.mController;
    EXPECT_EQ(instance.Initialize(), Steinberg::kResultOk);
    Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, kMaxBlock, kRate};
    EXPECT_EQ(controller.setupProcessing(setup), Steinberg::kResultOk);
    controller.setActive(true);

    std::vector<float> rendered(inFrames, 0.0f);
    std::vector<float> left(kMaxBlock), right(kMaxBlock);
    float* channels[2] = {left.data(), right.data()};
    Steinberg::Vst::AudioBusBuffers output{};
    output.numChannels = 2;
    output.channelBuffers32 = channels;
    Steinberg::Vst::EventList events;
    Steinberg::Vst::ProcessData data{};
    data.numOutputs = 1;
    data.outputs = &output;
    data.inputEvents = &events;

    size_t at = 0;
    size_t allocations = 0;
    // The sizes repeat in turn, so the list must not be empty, and a list of zeros would never end
    // the loop.
    for (size_t block = 0; at < inFrames; ++block)
    {
        // The last block is cut to what remains: 24000 frames in blocks of 256 end with one of
        // 192.
        const auto frames = Steinberg::int32(
            std::min<size_t>(size_t(inBlockSizes[block % inBlockSizes.size()]), inFrames - at));
        // The same list serves every block; without clearing it, the note would start again each
        // time.
        events.clear();
        if (at == 0)
        {
            Steinberg::Vst::Event note{};
            note.type = Steinberg::Vst::Event::kNoteOnEvent;
            note.noteOn.pitch = inPitch;
            note.noteOn.velocity = 0.8f;
            events.addEvent(note);
        }
        data.numSamples = frames;
        {
            // Counts around the process call alone, leaving out the copy and the message dispatch
            // below.
            Corvane::Test::ScopedAllocationCounter counter;
            EXPECT_EQ(controller.process(data), Steinberg::kResultOk);
            if (block > 0)   // the first block may set up what the engine creates lazily
                allocations += counter.Count();
        }
        std::copy(left.begin(), left.begin() + frames, rendered.begin() + std::ptrdiff_t(at));
        at += size_t(frames);
        controller.DispatchMessages();
    }
    controller.setActive(false);
    if (outAllocations != nullptr)
        *outAllocations = allocations;
    return rendered;
}

} // namespace

TEST(ControllerRender, TheInitPatchPlaysTheNoteAtItsPitch)
{
    struct Case
    {
        // Equal temperament from 69 at 440 Hz: 76 is seven semitones up, 440 * 2^(7/12) = 659.255.
        int16_t pitch;
        double hertz;
    } cases[] = {{69, 440.0}, {57, 220.0}, {76, 659.255}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pitch);
        size_t allocations = 0;
        const std::vector<float> audio = Render(c.pitch, size_t(kRate / 2), {256}, &allocations);
        // Drops the first 4800 frames, so the note's start does not affect the measurements.
        const std::vector<float> held(audio.begin() + std::ptrdiff_t(kRate / 10), audio.end());
        EXPECT_GT(Corvane::Test::Rms(held), 0.001);
        // Two percent is less than half a semitone (about 6%), so a neighbouring note fails.
        EXPECT_NEAR(Corvane::Test::FrequencyByZeroCrossings(held, kRate), c.hertz, c.hertz * 0.02);
        EXPECT_EQ(allocations, 0u);
    }
}

TEST(ControllerRender, VaryingHostBlocksGiveTheSameAudio)
{
    const size_t frames = size_t(kRate / 4);
    const std::vector<float> fixed = Render(69, frames, {256});
    const std::vector<float> varying = Render(69, frames, {1, 13, 64, 511, 7, 200, 512, 33});
    ASSERT_EQ(fixed.size(), varying.size());
    // Two silent renders would also match, so sound is required first.
    EXPECT_GT(Corvane::Test::Rms(fixed), 0.001);
    for (size_t i = 0; i < frames; ++i)
        ASSERT_NEAR(fixed[i], varying[i], 1e-6f) << "frame " << i;
}

#endif
