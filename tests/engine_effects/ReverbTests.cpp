// Plate reverb: lengths, tail decay, freeze, mix and output gain.
#include "engine/effects/Reverb.h"
#include "tests/common/AudioTestUtils.h"
#include "tests/engine_effects/EffectTestUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using Corvane::dsp::DattorroCore;
using Corvane::dsp::Reverb;
using Corvane::Test::BlockRig;
using Corvane::Test::Render;

// Checks the reverb at two levels: the core alone for its element lengths and size glide, and the
// full effect for mix, gain, tail and freeze. Most tests set parameters, call SetUpAndReset,
// render a known signal and then compare levels or samples. Where an absolute value would be hard
// to predict, a second reverb with the same settings serves as the yardstick. Rendering keeps the
// reverb's state, so one render can build a tail that the next one examines.
constexpr float kReverbTestsFs = 44100.0f;
constexpr uint32_t kReverbTestsBlock = 64;

double ToDbTest(double v) { return 20.0 * std::log10(v); }

// Turns seconds into a half-open sample range, so 0.5 to 1.0 s covers samples 22050 to 44099. The
// signal must be at least toSeconds long, and the window must not be empty.
double WindowRms(const std::vector<float>& x, double fromSeconds, double toSeconds)
{
    const size_t a = size_t(fromSeconds * kReverbTestsFs), b = size_t(toSeconds * kReverbTestsFs);
    return Corvane::Test::Rms(x.data() + a, b - a);
}

// The fixed seed makes runs repeatable: equal arguments give equal samples, while another seed
// gives an unrelated signal.
std::vector<float> Noise(size_t length, float amplitude, unsigned seed = 7)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> d(-amplitude, amplitude);
    std::vector<float> x(length);
    for (auto& v : x)
        v = d(gen);
    return x;
}

TEST(ReverbCoreTest, LengthsScaleWithTheRate)
{
    DattorroCore core;
    core.SetUpAndReset(kReverbTestsBlock, 44100.0f);
    EXPECT_EQ(core.ElementLength(DattorroCore::kAP142), 210u);
    EXPECT_EQ(core.ElementLength(DattorroCore::kD4217), 6248u);
    // At or below 10 kHz the core runs at the reference rate.
    DattorroCore low, reference;
    // Two different rates must lead to one and the same core: 8000 Hz falls back to 29761 Hz, so
    // lengths and phase increment have to match exactly. Against the 44.1 kHz core only the ratio
    // can hold, as lengths are whole samples: 210 * 29761 / 44100 is about 141.7, hence the
    // tolerance of 1.5.
    low.SetUpAndReset(kReverbTestsBlock, 8000.0f);
    reference.SetUpAndReset(kReverbTestsBlock, 29761.0f);
    EXPECT_EQ(low.EffectiveRate(), 29761.0f);
    for (int e = 0; e < DattorroCore::kNumElements; ++e)
    {
        const auto element = DattorroCore::Element(e);
        EXPECT_EQ(low.ElementLength(element), reference.ElementLength(element)) << e;
        EXPECT_NEAR(double(reference.ElementLength(element)), double(core.ElementLength(element)) * 29761.0 / 44100.0,
                    1.5);
    }
    EXPECT_EQ(low.PhaseIncrement(0), reference.PhaseIncrement(0));
}

TEST(ReverbCoreTest, SizeGlidesOverTheSmoothingTimeThenSettles)
{
    DattorroCore core;
    core.SetParameterPlainValue(DattorroCore::kSmoothTimeDelay, 0.1f);
    core.SetUpAndReset(kReverbTestsBlock, kReverbTestsFs);
    BlockRig rig(6, 2, kReverbTestsBlock);
    rig.Run(core);
    const uint32_t before = core.ElementLength(DattorroCore::kD4217);
    // The size is changed after a block has run, so the core has to glide from its present value.
    // One block is about 1.5 ms, short against the smoothing time of 0.1, which is why the size
    // may have gained less than 0.1 of the 0.5 step.
    core.SetParameterPlainValue(DattorroCore::kE_Size, 1.5f);
    rig.Run(core);
    EXPECT_GT(core.CurrentSize(), 1.0f);
    EXPECT_LT(core.CurrentSize(), 1.1f); // a glide, not a jump
    // 206 blocks, or about 0.3 s, let the glide finish. The element must then be 1.5 times its
    // earlier length, so 6248 samples become about 9372.
    for (int b = 0; b < int(0.3 * kReverbTestsFs / kReverbTestsBlock); ++b)
        rig.Run(core);
    EXPECT_FLOAT_EQ(core.CurrentSize(), 1.5f);
    EXPECT_NEAR(double(core.ElementLength(DattorroCore::kD4217)), 1.5 * before, 1.5);
}

class ReverbTest : public ::testing::Test
{
protected:
    // The effect's own parameters need OwnIndex to find their place, while core parameters are
    // addressed by their plain core index. Mixing up the two setters would write a different
    // parameter.
    void Set(uint32_t own, float plain) { reverb.SetParameterPlainValue(reverb.OwnIndex(own), plain); }
    void SetCore(uint32_t index, float plain) { reverb.SetParameterPlainValue(index, plain); }
    // Wet only, no predelay.
    void StartWet()
    {
        Set(Reverb::kWet, 1.0f);
        SetCore(DattorroCore::kPredelay, 0.0f);
        reverb.SetUpAndReset(kReverbTestsBlock, kReverbTestsFs);
    }

    Reverb reverb;
    BlockRig rig{11, 2, kReverbTestsBlock};
};

TEST_F(ReverbTest, WetZeroPassesTheInputTimesTheOutputGain)
{
    Set(Reverb::kWet, 0.0f);
    reverb.SetUpAndReset(kReverbTestsBlock, kReverbTestsFs);
    const auto in = Corvane::Test::Sine(4096, 500.0, kReverbTestsFs);
    const auto out = Render(reverb, rig, in, in);
    // The comparison is exact from the first sample, so with the output gain left at its default
    // the dry path must not alter a single bit.
    for (size_t i = 0; i < in.size(); ++i)
        ASSERT_EQ(out.left[i], in[i]);

    // With 128-frame blocks the first block covers more than 99.9 % of a gain step.
    Reverb gain;
    gain.SetUpAndReset(128, kReverbTestsFs);
    BlockRig rig128{11, 2, 128};
    // The gain is written after the reset so that the smoother has to travel. The result is read
    // from OutputGain, so the rig's input does not matter. The first check allows 0.02 dB around
    // -20 dB; the second expects the linear value 10 for +20 dB.
    gain.SetParameterPlainValue(gain.OwnIndex(Reverb::kOutputGain), -20.0f);
    rig128.Run(gain);
    EXPECT_NEAR(ToDbTest(gain.OutputGain()), -20.0, 20.0 * 0.001);
    gain.SetParameterPlainValue(gain.OwnIndex(Reverb::kOutputGain), 20.0f);
    for (int b = 0; b < 20; ++b)
        rig128.Run(gain);
    EXPECT_NEAR(gain.OutputGain(), 10.0f, 1e-4f);
}

TEST_F(ReverbTest, TailDecaysAndLongerDecayRingsLonger)
{
    double late[2];
    const float decays[2] = {0.3f, 0.85f};
    for (int k = 0; k < 2; ++k)
    {
        // A fresh reverb for each decay keeps the first tail out of the second measurement.
        Reverb r;
        r.SetParameterPlainValue(r.OwnIndex(Reverb::kWet), 1.0f);
        r.SetParameterPlainValue(DattorroCore::kPredelay, 0.0f);
        r.SetParameterPlainValue(DattorroCore::kDecay, decays[k]);
        r.SetUpAndReset(kReverbTestsBlock, kReverbTestsFs);
        const auto out = Render(r, rig, Corvane::Test::Impulse(size_t(3 * kReverbTestsFs)), Corvane::Test::Impulse(size_t(3 * kReverbTestsFs)));
        const double w1 = WindowRms(out.left, 0.2, 0.6);
        const double w2 = WindowRms(out.left, 0.6, 1.0);
        const double w3 = WindowRms(out.left, 1.0, 1.4);
        EXPECT_GT(w1, 0.0);
        EXPECT_LT(w2, w1);
        EXPECT_LT(w3, w2);
        // Dividing by the first window cancels the overall level, so the two decays are compared
        // by how much of the tail survives from 0.2-0.6 s to 1.0-1.4 s.
        late[k] = w3 / w1;
        if (k == 1)
        {
            Corvane::Test::AudioBuffer audio{2, int(kReverbTestsFs), {}};
            for (size_t i = 0; i < out.left.size(); ++i)
                audio.interleaved.insert(audio.interleaved.end(), {out.left[i], out.right[i]});
            Corvane::Test::WriteWav(Corvane::Test::TestAudioPath("reverb_impulse_decay085"), audio);
        }
    }
    EXPECT_GT(late[1], 5.0 * late[0]);
}

TEST_F(ReverbTest, FreezeHoldsTheTailAndIgnoresNewInput)
{
    SetCore(DattorroCore::kDecay, 0.5f);
    StartWet();
    const auto noise = Noise(size_t(0.5 * kReverbTestsFs), 0.5f);
    Render(reverb, rig, noise, noise);
    // Freezing comes after half a second of noise, because there must be a tail to hold. The twin
    // below repeats the same settings, noise and freeze, so the two differ only in what they are
    // fed afterwards.
    reverb.SetParameterValue(DattorroCore::kFreeze, 1.0f);
    // New input while frozen changes nothing: compare with a silent twin.
    Reverb twin;
    twin.SetParameterPlainValue(twin.OwnIndex(Reverb::kWet), 1.0f);
    twin.SetParameterPlainValue(DattorroCore::kPredelay, 0.0f);
    twin.SetParameterPlainValue(DattorroCore::kDecay, 0.5f);
    twin.SetUpAndReset(kReverbTestsBlock, kReverbTestsFs);
    BlockRig twinRig{11, 2, kReverbTestsBlock};
    Render(twin, twinRig, noise, noise);
    twin.SetParameterValue(DattorroCore::kFreeze, 1.0f);

    const size_t length = size_t(3 * kReverbTestsFs);
    // Another seed and a higher level make this input unlike the noise that built the tail, so
    // anything leaking into the frozen core would show against the silent twin.
    const auto loud = Noise(length, 0.9f, 99);
    const auto frozen = Render(reverb, rig, loud, loud);
    const auto silentInput = Render(twin, twinRig, std::vector<float>(length, 0.0f), std::vector<float>(length, 0.0f));
    // Dry leak of cos(pi/2) aside, both hold the same tail.
    for (size_t i = 0; i < length; i += 101)
        ASSERT_NEAR(frozen.left[i], silentInput.left[i], 1e-5f) << i;
    const double early = WindowRms(silentInput.left, 0.5, 1.0);
    const double late = WindowRms(silentInput.left, 2.5, 3.0);
    // This guards the ratio below: a silent tail would also stay constant, but would prove
    // nothing.
    EXPECT_GT(early, 1e-3);
    EXPECT_NEAR(late / early, 1.0, 0.12); // held: no decay (a plain 0.5 decay would fall by orders)

    // The twin goes on from its held tail with silent input, so the level can only come from what
    // was frozen. It must drop below 5 % of the held level, about -26 dB, within 2.5 s.
    twin.SetParameterValue(DattorroCore::kFreeze, 0.0f);
    const auto released = Render(twin, twinRig, std::vector<float>(length, 0.0f), std::vector<float>(length, 0.0f));
    EXPECT_LT(WindowRms(released.left, 2.5, 3.0), 0.05 * early);
}

TEST_F(ReverbTest, LeftOnlyInputReachesTheCoreAtHalfLevel)
{
    StartWet();
    // The right channel is silent here, while the second reverb gets the impulse on both sides. If
    // the core is fed half the sum of the channels, one side alone gives 0.5 and both give 1.0, so
    // each tail sample must be half as large.
    const auto leftOnly = Render(reverb, rig, Corvane::Test::Impulse(8192), std::vector<float>(8192, 0.0f));
    Reverb both;
    both.SetParameterPlainValue(both.OwnIndex(Reverb::kWet), 1.0f);
    both.SetParameterPlainValue(DattorroCore::kPredelay, 0.0f);
    both.SetUpAndReset(kReverbTestsBlock, kReverbTestsFs);
    BlockRig rig2{11, 2, kReverbTestsBlock};
    const auto stereo = Render(both, rig2, Corvane::Test::Impulse(8192), Corvane::Test::Impulse(8192));
    for (size_t i = 2000; i < 8192; i += 37)
        ASSERT_NEAR(leftOnly.left[i], 0.5f * stereo.left[i], 1e-5f) << i;
}

} // namespace
