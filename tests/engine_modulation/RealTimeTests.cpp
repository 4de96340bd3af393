// Nothing on the block path allocates: matrix, generators, noise, combinator and arpeggiator
// run with a counting operator new watching.
#include "engine/modulation/ArpSeq.h"
#include "engine/modulation/Combinate.h"
#include "engine/modulation/LumoModulations.h"
#include "engine/modulation/LumoVLfo.h"
#include "engine/modulation/MultiPointEnvelope.h"
#include "engine/modulation/NoiseGenerator.h"
#include "engine/modulation/SampleAndHold.h"

#include "processorsdk/EventQueue.h"
#include "tests/common/AllocationCounter.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Corvane;
using namespace Corvane::dsp;

namespace {

constexpr uint32_t kRealTimeTestsBlock = 64;

// All modules, vectors and queues are built and set up before the counter exists, so their
// allocations are not counted. The loop then drives each module through changing gates, voices and
// keys, since an allocation might happen only on a state change.
TEST(RealTimeTest, ModulationBlockPathDoesNotAllocate)
{
    LumoModulations matrix;
    matrix.Configure(kRealTimeTestsBlock, 48000.0f);
    // Sets every seventh of the 1624 amounts, 232 routes in all, to 0.8 * 2 - 1 = 0.6, so the
    // matrix has real work in each block.
    for (uint32_t r = 0; r < 1624; r += 7)
        matrix.SetParameterValue(r, 0.8f);

    Processor::LumoVLfo lfo("LFO1");
    lfo.SetParameterValue(LFO::kStereo, 1.0f);
    lfo.SetParameterPlainValue(LFO::kFade, 0.5f);
    lfo.SetParameterPlainValue(LFO::kWaveform, 5.0f);
    lfo.SetParameterPlainValue(LFO::kSmooth, 0.01f);
    lfo.SetUpAndReset(kRealTimeTestsBlock, 48000.0f);
    SampleAndHold sh("SampleAndHold", 3u);
    sh.SetUpAndReset(kRealTimeTestsBlock, 48000.0f);
    NoiseGenerator noise(9);
    noise.SetParameterPlainValue(NoiseGenerator::kNoiseType, 5.0f);
    noise.SetUpAndReset(kRealTimeTestsBlock, 48000.0f);
    MultiPointEnvelope<16u> env("Osc1_Function3", {});
    env.SetUpAndReset(kRealTimeTestsBlock, 48000.0f);
    Combinate comb("Combinate1");
    comb.SetParameterPlainValue(Combinate::kOperation, 8.0f);
    comb.SetUpAndReset(kRealTimeTestsBlock, 48000.0f);
    engine::ArpSeq<1u> arp(1u);
    arp.ApplyProductSettings();
    arp.SetParameterPlainValue(IGenerator::kRateUnSynced, 50.0f);
    arp.SetUpAndReset(kRealTimeTestsBlock, 48000.0f);
    arp.SetParameterPlainValue(engine::ArpSeq<1u>::kOwnBase + engine::ArpParam::ArpSeqMode, 1.0f);
    arp.SetParameterPlainValue(engine::ArpSeq<1u>::kOwnBase + engine::ArpParam::ArpMode, 5.0f);
    arp.SetParameterPlainValue(engine::ArpSeq<1u>::kOwnBase + engine::ArpParam::OctaveRepeat, 4.0f);

    // Each input row has 4 extra floats in front of its 64 samples.
    std::vector<float> outL(kRealTimeTestsBlock), outR(kRealTimeTestsBlock), rows(4 * (kRealTimeTestsBlock + 4), 0.0f);
    float* outs[2] = {outL.data(), outR.data()};
    float* ins[4];
    // Pointing past the 4 leading floats keeps ins[i][-1], the marker slot, inside the vector. It
    // stays 0 here, so no row is marked as modulated.
    for (int i = 0; i < 4; ++i)
        ins[i] = rows.data() + i * (kRealTimeTestsBlock + 4) + 4;
    Processor::EventQueue in, out;
    in.Init();
    out.Init();

    // Has to come after the last set-up step; anything allocated above this line is outside the
    // count.
    Corvane::Test::ScopedAllocationCounter counter;
    for (int b = 0; b < 400; ++b)
    {
        ProcessArgs args;
        args.mNumSamples = kRealTimeTestsBlock;
        args.mTempo = 120.0f;
        // Walks through all 32 voices, so after the first round StartVoice mostly meets voices
        // that are already active. Every 50th block stops one, which gives a later start an
        // inactive voice again.
        matrix.StartVoice(uint32_t(b % 32), 0.5f);
        matrix.MarkSourceChanged(13);
        RunModule(matrix, args);
        if (b % 50 == 0)
            matrix.StopVoice(uint32_t((b + 7) % 32));

        args.mOutputs = outs;
        args.mNumOutputs = 2;
        args.mInputs = ins;
        args.mNumInputs = 3;
        RunModule(lfo, args);
        // The same args serve several modules, with just the counts adjusted. mNumOutputs stays 1
        // from here to the combinator.
        args.mNumInputs = 4;
        args.mNumOutputs = 1;
        sh.SetParameterValue(IGenerator::kGateIn, float(b % 2));
        RunModule(sh, args);
        args.mNumInputs = 1;
        RunModule(noise, args);
        args.mNumInputs = 2;
        // The gate changes every 20 blocks, so the envelope sees both rising and falling edges.
        env.SetParameterValue(IGenerator::kGateIn, (b / 20) % 2 ? 1.0f : 0.0f);
        RunModule(env, args);
        args.mNumInputs = 3;
        RunModule(comb, args);

        // Up to 128 keys: the up-and-down pattern of the full expanded pool is built.
        in.Clear();
        // Both queues are emptied in every block; otherwise old notes would be delivered again and
        // output events would pile up over 400 blocks.
        out.Clear();
        // One more key is held in each of the first 64 blocks (0x90 is note-on), so the pool grows
        // step by step. At block 300 all 64 are released within a single block (0x80 is note-off).
        if (b < 64)
            in.PushMidi(0x90, uint8_t(b), 100);
        else if (b == 300)
            for (uint8_t n = 0; n < 64; ++n)
                in.PushMidi(0x80, n, 0);
        ProcessArgs arpArgs;
        arpArgs.mNumSamples = kRealTimeTestsBlock;
        arpArgs.mTempo = 120.0f;
        arpArgs.mInputEvents = &in;
        arpArgs.mOutputEvents = &out;
        RunModule(arp, arpArgs);
    }
    EXPECT_EQ(counter.Count(), 0u);
    // Also shows that the mass release was handled: with no key held, nothing may remain in the
    // expanded pool.
    EXPECT_EQ(arp.mExpandedPool.Count(), 0u);
}

} // namespace
