// Modulation matrix: routing, sharing, markers and the recompute-only-changed rule.
#include "engine/modulation/LumoModulations.h"

#include <gtest/gtest.h>

#include <string>

using namespace Corvane::dsp;

namespace {

// Block length in samples that the fixture configures and that Run uses by default, so a plain Run
// never looks like a length change to the matrix.
constexpr uint32_t kL = 44;
// Compared with EXPECT_EQ, so it has to be the very float the matrix writes one slot before a
// buffer's data; a rounded value would fail.
constexpr float kMarker = 1.23456f;

// Amounts are laid out destination by destination, 28 sources to a row: destination 10 and source
// 1 give 10 * 28 + 1 = 281. The source must stay below 28, or the index runs into the next
// destination's row.
uint32_t AmountIndex(uint32_t d, uint32_t s) { return d * 28 + s; }
// The switches repeat the amount layout after the 1624 amounts (58 destinations times 28 sources),
// so the switch of route 281 is parameter 1905.
uint32_t SwitchIndex(uint32_t d, uint32_t s) { return 1624 + d * 28 + s; }
// Normalized parameter value of an amount in -1..1.
float Normalized(float amount) { return (amount + 1.0f) * 0.5f; }

// GoogleTest builds a new fixture for each test, so routes, voices and pending change bits do not
// carry over. Most tests set routes, write source buffers through the returned pointers, call Run,
// and then read the destination buffers.
class MatrixTest : public ::testing::Test
{
protected:
    void SetUp() override { m.Configure(kL, 48000.0f); }

    // Processes one block. Passing an n other than kL changes the block length without calling
    // Configure, which the recompute test uses on purpose.
    void Run(uint32_t n = kL)
    {
        ProcessArgs args;
        args.mNumSamples = n;
        RunModule(m, args);
    }

    // The returned string is a copy, since the view points into buf, which ends with this call.
    std::string Name(uint32_t index)
    {
        char buf[128];
        ParamNameBuffer b(buf, sizeof buf);
        m.GetParameterName(index, b);
        return std::string(b.View());
    }

    LumoModulations m;
};

// The mapping is amount = 2 * normalized - 1, so 0.75 gives 0.5. Reading the parameter back has to
// return the normalized value and not the amount.
TEST_F(MatrixTest, AmountParameterMapsLinearlyOntoMinusOneToOne)
{
    struct Case
    {
        float normalized, amount;
    } cases[] = {{0.0f, -1.0f}, {0.5f, 0.0f}, {1.0f, 1.0f}, {0.75f, 0.5f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.normalized);
        m.SetParameterValue(AmountIndex(10, 1), c.normalized);
        EXPECT_FLOAT_EQ(m.Amount(10, 1), c.amount);
        EXPECT_FLOAT_EQ(m.GetParameterValue(AmountIndex(10, 1)), c.normalized);
    }
    // 5000 lies beyond the last switch, 1624 + 57 * 28 + 27 = 3247. Reading such an index gives 0,
    // and writing to it still returns true.
    EXPECT_EQ(m.GetParameterValue(5000), 0.0f);
    EXPECT_TRUE(m.SetParameterValue(5000, 1.0f));
}

// The first 8 destinations and the first 8 sources are named as audio, the rest as control, each
// group counted from 1. Index 281 is destination 10 and source 1, hence ControlDst3 (10 - 8 + 1)
// and AudioSrc2.
TEST_F(MatrixTest, ParameterNamesJoinDestinationSourceAndKind)
{
    EXPECT_EQ(Name(281), "Modulations_ControlDst3_AudioSrc2_Amount");
    EXPECT_EQ(Name(1905), "Modulations_ControlDst3_AudioSrc2_Activated");
    EXPECT_EQ(Name(AmountIndex(0, 27)), "Modulations_AudioDst1_ControlSrc20_Amount");
    EXPECT_EQ(Name(AmountIndex(57, 8)), "Modulations_ControlDst50_ControlSrc1_Amount");
    LumoModulations unnamed("");
    char buf[64];
    ParamNameBuffer b(buf, sizeof buf);
    unnamed.GetParameterName(0, b);
    EXPECT_EQ(std::string(b.View()), "AudioDst1_AudioSrc1_Amount");
}

TEST_F(MatrixTest, SettingTheSameAmountRecordsNoChange)
{
    m.SetParameterValue(AmountIndex(20, 13), Normalized(0.5f));
    // Processing clears the change bit set by the first write. Without this Run, the check after
    // the repeated write would still see the earlier bit.
    Run();
    EXPECT_EQ(m.mChangedDestinations, 0u);
    m.SetParameterValue(AmountIndex(20, 13), Normalized(0.5f));
    EXPECT_EQ(m.mChangedDestinations, 0u);
    m.SetParameterValue(AmountIndex(20, 13), Normalized(0.25f));
    // The mask holds one bit per destination, so a changed route flags its whole destination, here
    // bit 20, whichever source it belongs to.
    EXPECT_EQ(m.mChangedDestinations, uint64_t(1) << 20);
}

// Effective is the stored amount while the switch is on and 0 while it is off. Because the amount
// itself survives, switching on again restores 0.5 without a new write.
TEST_F(MatrixTest, SwitchingARouteOffKeepsItsAmount)
{
    m.SetParameterValue(AmountIndex(20, 13), Normalized(0.5f));
    EXPECT_FLOAT_EQ(m.Effective(20, 13), 0.5f);
    m.SetParameterValue(SwitchIndex(20, 13), 0.0f);
    EXPECT_EQ(m.Effective(20, 13), 0.0f);
    // NonZero is indexed by source and holds one bit per destination, the other way round from the
    // parameter layout. A route that is switched off drops out of it just as one with amount 0
    // does.
    EXPECT_EQ(m.NonZero(13) & (uint64_t(1) << 20), 0u);
    EXPECT_EQ(m.GetParameterValue(SwitchIndex(20, 13)), 0.0f);
    m.SetParameterValue(SwitchIndex(20, 13), 1.0f);
    EXPECT_FLOAT_EQ(m.Effective(20, 13), 0.5f);
    EXPECT_NE(m.NonZero(13) & (uint64_t(1) << 20), 0u);
}

// The marker sits at data[-1], directly before the samples, and tells a reader whether the
// destination is modulated at all. Parameter writes leave it alone; the next processed block
// brings it up to date.
TEST_F(MatrixTest, MarkerFollowsNonZeroRoutesInEveryVoiceAndTheSharedBuffer)
{
    m.SetParameterValue(AmountIndex(9, 13), Normalized(0.0f)); // amount 0: not modulated
    Run();
    EXPECT_EQ(m.GetGlobalDestinationBuffer(9).data[-1], 0.0f);
    EXPECT_FALSE(m.IsDestinationModulated(9));

    m.SetParameterValue(AmountIndex(9, 13), Normalized(0.25f));
    EXPECT_EQ(m.GetGlobalDestinationBuffer(9).data[-1], 0.0f); // only at the next Process
    Run();
    EXPECT_TRUE(m.IsDestinationModulated(9));
    // No voice is started in this test, so the marker must reach the buffers of all 32 voices
    // without regard to their activity.
    for (uint32_t v = 0; v < 32; ++v)
        EXPECT_EQ(m.GetVoiceDestinationBuffer(v, 9).data[-1], kMarker) << v;

    m.SetParameterValue(SwitchIndex(9, 13), 0.0f);
    Run();
    EXPECT_EQ(m.GetVoiceDestinationBuffer(3, 9).data[-1], 0.0f);
}

// Each destination is the sum of source times amount. For audio destination 0 that is 0.6 * 0.5 -
// n / 44, computed per sample, so sample 22 is 0.3 - 0.5 = -0.2.
TEST_F(MatrixTest, ControlAndAudioDestinationsSumTheirRoutes)
{
    m.SetCurrentVoice(0);
    m.StartVoice(2, 0.0f);
    // Shared controller (13) and the voice's envelope (0, audio rate) feed audio destination 0
    // of voice 2; the controller also feeds control destination 9.
    m.SetParameterValue(AmountIndex(0, 13), Normalized(0.5f));
    m.SetParameterValue(AmountIndex(0, 0), Normalized(-1.0f));
    m.SetParameterValue(AmountIndex(9, 13), Normalized(1.0f));
    m.GetGlobalSourceBuffer(13).data[0] = 0.6f;
    // A control source written through its pointer has to be marked, or the matrix does not know
    // that its value is new.
    m.MarkSourceChanged(13);
    float* env = m.GetVoiceSourceBuffer(2, 0).data;
    for (uint32_t n = 0; n < kL; ++n)
        env[n] = float(n) / kL;
    Run();
    const float* audio = m.GetVoiceDestinationBuffer(2, 0).data;
    for (uint32_t n = 0; n < kL; ++n)
        ASSERT_FLOAT_EQ(audio[n], 0.3f - float(n) / kL) << n;
    EXPECT_FLOAT_EQ(m.GetVoiceDestinationBuffer(2, 9).data[0], 0.6f);
    // Voices that are not active are not computed.
    EXPECT_EQ(m.GetVoiceDestinationBuffer(5, 9).data[0], 0.0f);
}

TEST_F(MatrixTest, OnlyChangedOrContinuousSourcesAreRecomputed)
{
    m.StartVoice(1, 0.0f);
    m.SetParameterValue(AmountIndex(9, 13), Normalized(1.0f));
    m.SetParameterValue(AmountIndex(1, 0), Normalized(1.0f));
    // Uses up the changes recorded by the two new routes. Otherwise destination 9 would be
    // recomputed in the next block anyway and the unmarked write below would prove nothing.
    Run();
    float* controller = m.GetGlobalSourceBuffer(13).data;
    // Both pointers are held over several blocks, including the shorter one at the end, so the
    // test relies on Run leaving the buffers where they are.
    const float* dest9 = m.GetVoiceDestinationBuffer(1, 9).data;

    controller[0] = 0.4f; // written without marking: not seen
    Run();
    EXPECT_EQ(dest9[0], 0.0f);
    m.MarkSourceChanged(13);
    Run();
    EXPECT_FLOAT_EQ(dest9[0], 0.4f);

    // Line envelopes (sources 0..7) are continuous: recomputed every block unmarked.
    m.GetVoiceSourceBuffer(1, 0).data[0] = 0.7f;
    Run();
    EXPECT_FLOAT_EQ(m.GetVoiceDestinationBuffer(1, 1).data[0], 0.7f);

    // A new block length recomputes every destination.
    controller[0] = 0.9f;
    // The controller is again written without marking; the step from 44 to 40 samples alone makes
    // the matrix pick up 0.9.
    Run(40);
    EXPECT_FLOAT_EQ(dest9[0], 0.9f);
}

// UpdateSource brings the destinations of one source up to date between blocks, without a Run, and
// clears that source's change bit so the work is not left pending.
TEST_F(MatrixTest, RefreshingOneSourceRecomputesWhatItFeeds)
{
    m.StartVoice(0, 0.0f);
    m.SetParameterValue(AmountIndex(51, 26), Normalized(1.0f)); // line output 1 -> sample-and-hold input
    // With the source per voice, the value is written to voice 0. The shared destination 51 must
    // then take it from that voice, the one started last.
    m.SetSourceGlobal(26, false);
    Run();
    m.GetVoiceSourceBuffer(0, 26).data[0] = -0.5f;
    m.MarkSourceChanged(26);
    m.UpdateSource(26, kL);
    EXPECT_FLOAT_EQ(m.GetGlobalDestinationBuffer(51).data[0], -0.5f);
    EXPECT_EQ(m.mChangedSources & (uint64_t(1) << 26), 0u);
}

// Control sources may be written just once and not again for many blocks, so Configure has to
// carry their value into the resized buffers, both shared and per voice. Buffers are fetched again
// after Configure instead of being held across it.
TEST_F(MatrixTest, ControlSourcesKeepTheirValueAcrossABlockLengthChange)
{
    m.GetGlobalSourceBuffer(13).data[0] = 0.25f;
    m.GetVoiceSourceBuffer(4, 23).data[0] = 0.5f;
    m.GetVoiceSourceBuffer(4, 0).data[0] = 0.75f;
    m.Configure(64, 48000.0f);
    EXPECT_EQ(m.GetGlobalSourceBuffer(13).length, 64u);
    EXPECT_FLOAT_EQ(m.GetGlobalSourceBuffer(13).data[0], 0.25f);
    EXPECT_FLOAT_EQ(m.GetVoiceSourceBuffer(4, 23).data[0], 0.5f);
    EXPECT_EQ(m.GetVoiceSourceBuffer(4, 0).data[0], 0.0f); // audio rate starts from 0
}

// StartVoice makes its voice the current one and refreshes shared destinations itself, which is
// why no Run follows either start. Stopping voice 7 leaves it current.
TEST_F(MatrixTest, SharedDestinationFollowsTheMostRecentlyStartedVoice)
{
    m.SetParameterValue(AmountIndex(12, 12), Normalized(1.0f)); // velocity -> shared destination 12
    Run();
    m.StartVoice(3, 0.8f);
    EXPECT_FLOAT_EQ(m.GetGlobalDestinationBuffer(12).data[0], 0.8f);
    EXPECT_FLOAT_EQ(m.CurrentValue(12), 0.8f);
    m.StartVoice(7, 0.3f);
    EXPECT_FLOAT_EQ(m.GetGlobalDestinationBuffer(12).data[0], 0.3f);
    m.StopVoice(7); // stopping does not change the current voice
    EXPECT_EQ(m.CurrentVoice(), 7);
}

TEST_F(MatrixTest, NewlyActiveVoiceGetsItsVelocityAtOnce)
{
    m.SetParameterValue(AmountIndex(9, 12), Normalized(0.5f)); // velocity -> per-voice destination 9
    Run();
    m.StartVoice(5, 1.0f);
    EXPECT_FLOAT_EQ(m.GetVoiceDestinationBuffer(5, 9).data[0], 0.5f);
    // An already active voice gets a new velocity only at the next Process.
    m.StartVoice(5, 0.2f);
    EXPECT_FLOAT_EQ(m.GetVoiceDestinationBuffer(5, 9).data[0], 0.5f);
    Run();
    EXPECT_FLOAT_EQ(m.GetVoiceDestinationBuffer(5, 9).data[0], 0.1f);
}

// StopVoice zeroes the voice's source and destination values but not the marker, because the route
// still exists and the marker describes the route, not the voice.
TEST_F(MatrixTest, StoppingAVoiceClearsItsOwnBuffersOnly)
{
    m.SetParameterValue(AmountIndex(9, 12), Normalized(1.0f));
    Run();
    m.StartVoice(6, 0.9f);
    m.StopVoice(6);
    EXPECT_EQ(m.GetVoiceSourceBuffer(6, 12).data[0], 0.0f);
    EXPECT_EQ(m.GetVoiceDestinationBuffer(6, 9).data[0], 0.0f);
    EXPECT_EQ(m.GetVoiceDestinationBuffer(6, 9).data[-1], kMarker); // the header stays
    const uint64_t active = m.ActiveVoices();
    m.StopVoice(6); // not active: nothing changes
    EXPECT_EQ(m.ActiveVoices(), active);
}

// A current voice of -1 means that there is none. CurrentValue must still work for a per-voice
// destination, from shared sources alone: 0.8 * 0.5 = 0.4.
TEST_F(MatrixTest, WithoutACurrentVoicePerVoiceValuesComeFromSharedSources)
{
    LumoModulations fresh;
    fresh.Configure(kL, 48000.0f);
    ASSERT_EQ(fresh.CurrentVoice(), -1);
    fresh.SetParameterValue(AmountIndex(9, 13), Normalized(0.5f));
    fresh.GetGlobalSourceBuffer(13).data[0] = 0.8f;
    fresh.MarkSourceChanged(13);
    ProcessArgs args;
    args.mNumSamples = kL;
    RunModule(fresh, args);
    EXPECT_FLOAT_EQ(fresh.CurrentValue(9), 0.4f);
}

TEST_F(MatrixTest, SharingASourceRepointsEveryVoice)
{
    m.StartVoice(0, 0.0f);
    m.StartVoice(1, 0.0f);
    m.SetParameterValue(AmountIndex(25, 17), Normalized(1.0f)); // LFO1 -> its row
    m.SetDestinationGlobal(25, false);
    // Source and destination are both made per voice, so each voice reads its own LFO value and
    // keeps its own result.
    m.SetSourceGlobal(17, false);
    m.GetVoiceSourceBuffer(0, 17).data[0] = 0.1f;
    m.GetVoiceSourceBuffer(1, 17).data[0] = 0.2f;
    Run();
    EXPECT_FLOAT_EQ(m.GetVoiceDestinationBuffer(0, 25).data[0], 0.1f);
    EXPECT_FLOAT_EQ(m.GetVoiceDestinationBuffer(1, 25).data[0], 0.2f);
    m.SetSourceGlobal(17, true);
    // The shared value is written without MarkSourceChanged, yet both voices must show it after
    // the next Run, replacing their own 0.1 and 0.2.
    m.GetGlobalSourceBuffer(17).data[0] = -0.3f;
    Run();
    EXPECT_FLOAT_EQ(m.GetVoiceDestinationBuffer(0, 25).data[0], -0.3f);
    EXPECT_FLOAT_EQ(m.GetVoiceDestinationBuffer(1, 25).data[0], -0.3f);
}

} // namespace
