/*
 * Measures a multi-mode filter through its impulse response, steady signals and exact sample
 * comparisons. FilterRig drives the preset version through its own parameter numbers, and
 * BareFilter drives the underlying filter with a chosen list of modes. In both, parameters are set
 * first, then the filter is set up and blocks are run before anything is measured. Magnitudes come
 * from a transform of the impulse response at single frequencies and are compared with closed
 * formulas.
 */
#include "engine/effects/MultiModeFilterPresetVeluntFX.h"
#include "tests/engine_effects/EffectTestUtils.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Corvane::dsp::MultiModeFilter;
using Corvane::dsp::MultiModeFilterPresetVeluntFX;
using Corvane::Test::BlockRig;
using Corvane::Test::MagnitudeAt;
using Corvane::Test::Render;
using Corvane::Test::ToDb;
using Filter = MultiModeFilterPresetVeluntFX;

constexpr uint32_t kFilterTestsBlock = 64;

struct FilterRig
{
    explicit FilterRig(float fs = 44100.0f)
        : sampleRate(fs)
    {
    }
    // own is the preset's parameter number, which OwnIndex turns into the module's. Parameters of
    // the underlying filter are set on filter directly.
    void Set(uint32_t own, float plain) { filter.SetParameterPlainValue(filter.OwnIndex(own), plain); }
    void Start()
    {
        // Start forces the filter fully wet, so a test that wants another mix must set it
        // afterwards.
        Set(Filter::kWet, 1.0f);
        filter.SetUpAndReset(kFilterTestsBlock, sampleRate);
        // Settle coefficient ramps and smoothers before measuring.
        for (int b = 0; b < 8; ++b)
            rig.Run(filter);
    }
    std::vector<float> ImpulseResponse(size_t length = 8192)
    {
        return Render(filter, rig, Corvane::Test::Impulse(length), Corvane::Test::Impulse(length)).left;
    }

    float sampleRate;
    Filter filter{"MultiModeFilter"};
    BlockRig rig{5, 2, kFilterTestsBlock};
};

// A row holds the compensation at Q 0.5 and at Q 1.25. For Q 0.7071 t is 0.276, so {6, 4} gives
// 5.45 dB. Outside that span the line would simply be extended.
double GainCompDb(double q, const double* row)
{
    // Linear interpolation of the compensation rows between Q 0.5 and 1.25.
    const double t = (q - 0.5) / 0.75;
    return row[0] + (row[1] - row[0]) * t;
}

TEST(FilterTest, ResponseAtCutoffPerFamilyAndSlope)
{
    const double q = 0.70710677;
    const double lowHigh1[] = {0, -1}, lowHigh2[] = {0, -1.5}, band1[] = {6, 4}, band3[] = {20, 10};
    struct Case
    {
        float family;
        float slope;
        double expectedDb; // SVF gain at the cut-off (Q per stage, or 1 for the band-pass) plus compensation
    };
    // Each 12 dB of slope is one stage and adds ToDb(q), about -3.01 dB. The first case comes to
    // -3.01 - 0.28 = -3.29 dB, the last to -9.03 + 17.24 = 8.21 dB.
    const Case cases[] = {
        {0, 12, ToDb(q) + GainCompDb(q, lowHigh1)},
        {0, 24, 2 * ToDb(q) + GainCompDb(q, lowHigh2)},
        {1, 12, ToDb(q) + GainCompDb(q, lowHigh1)},
        {2, 12, ToDb(q) + GainCompDb(q, band1)},
        {2, 36, 3 * ToDb(q) + GainCompDb(q, band3)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "family " << c.family << " slope " << c.slope);
        FilterRig f;
        f.Set(Filter::kMode, c.family);
        f.Set(Filter::kSlope, c.slope);
        f.Set(Filter::kFreq, 1000.0f);
        f.Set(Filter::kQ, float(q));
        f.Start();
        const auto ir = f.ImpulseResponse();
        // The input is a unit impulse, so the magnitude is the gain itself.
        EXPECT_NEAR(ToDb(MagnitudeAt(ir, 1000.0, 44100.0)), c.expectedDb, 0.05);
    }
    // One low-pass stage at Q 0.7071 is compensated by 10^(-0.27614/20).
    EXPECT_NEAR(GainCompDb(q, lowHigh1), -0.27614236, 1e-6);
}

TEST(FilterTest, SlopesFallAwayFromTheCutoff)
{
    for (float slope : {12.0f, 24.0f, 36.0f})
    {
        FilterRig f;
        f.Set(Filter::kMode, 0);
        f.Set(Filter::kSlope, slope);
        f.Set(Filter::kFreq, 500.0f);
        f.Set(Filter::kQ, 0.70710677f);
        f.Start();
        const auto ir = f.ImpulseResponse();
        // Four octaves above the cut-off each stage takes about 12 dB per octave.
        const double drop = ToDb(MagnitudeAt(ir, 8000.0, 44100.0)) - ToDb(MagnitudeAt(ir, 50.0, 44100.0));
        EXPECT_NEAR(drop, -48.0 * slope / 12.0, 3.0 * slope / 12.0) << slope;
    }
}

TEST(FilterTest, CombDelayAndFeedback)
{
    FilterRig f(48000.0f);
    f.Set(Filter::kMode, 4); // feed-forward comb
    f.Set(Filter::kCombFreq, 20.0f);
    f.Set(Filter::kQ, 15.0f);
    f.Start();
    // 48000 / 20 = 2400 samples, plus 5.
    EXPECT_EQ(f.filter.Filter().CombLineLength(), 2405u);
    const auto ir = f.ImpulseResponse(4096);
    EXPECT_FLOAT_EQ(ir[0], 1.0f);
    // Q 15 corresponds to a comb gain of 0.99. The feed-forward comb gives the input and one
    // delayed copy, with nothing in the sample before it.
    EXPECT_FLOAT_EQ(ir[2400], 0.99f);
    EXPECT_EQ(ir[2399], 0.0f);

    FilterRig fb(48000.0f);
    fb.Set(Filter::kMode, 3); // feedback comb, compensated
    fb.Set(Filter::kCombFreq, 2000.0f);
    fb.Set(Filter::kQ, 15.0f);
    fb.Start();
    const double f3 = 0.99;
    // The compensation is a cubic in the feedback gain and scales the whole output, the first
    // sample included.
    const double comp = 1.00085998 - 0.543855429 * f3 + 1.29622102 * f3 * f3 - 1.56046796 * f3 * f3 * f3;
    const auto ir2 = fb.ImpulseResponse(256);
    EXPECT_NEAR(ir2[0], comp, 1e-5);
    EXPECT_NEAR(comp, 0.21875, 1e-4);
    EXPECT_NEAR(ir2[24], comp * 0.99, 1e-5); // 48000 / 2000 = 24 samples
}

TEST(FilterTest, WetZeroIsDryAndModeChangeSwitchesAtOnce)
{
    FilterRig f;
    f.Set(Filter::kFreq, 300.0f);
    f.Start();
    f.Set(Filter::kWet, 0.0f);
    // The mix glides down from the 1 that Start set. Exact equality needs it to have arrived at
    // zero, hence 12800 samples of waiting.
    for (int b = 0; b < 200; ++b)
        f.rig.Run(f.filter);
    const auto in = Corvane::Test::Sine(1024, 5000.0, 44100.0);
    const auto out = Render(f.filter, f.rig, in, in);
    for (size_t i = 0; i < in.size(); ++i)
        ASSERT_EQ(out.left[i], in[i]);

    EXPECT_EQ(f.filter.Filter().CurrentMode(), 1);
    f.Set(Filter::kMode, 1);
    f.rig.Run(f.filter);
    // Family and slope together choose the mode number: family 0 is 1 at slope 12 and 2 at slope
    // 24, family 1 at slope 12 is 5. One block is enough here because fading is not switched on.
    EXPECT_EQ(f.filter.Filter().CurrentMode(), 5);
    f.Set(Filter::kSlope, 36.0f);
    f.Set(Filter::kMode, 3);
    f.rig.Run(f.filter);
    EXPECT_EQ(f.filter.Filter().CurrentMode(), 19); // comb modes ignore the slope
}

TEST(FilterTest, BypassWhenFullyOpen)
{
    FilterRig f;
    f.filter.SetParameterValue(MultiModeFilter::kConfBypassOnOpen, 1.0f);
    f.Set(Filter::kFreq, 20000.0f);
    f.Start();
    EXPECT_TRUE(f.filter.Filter().BypassedOpen());
    // At 15 kHz even a wide-open low-pass would alter the samples, so exact equality shows that
    // the filter is skipped.
    const auto in = Corvane::Test::Sine(1024, 15000.0, 44100.0);
    const auto out = Render(f.filter, f.rig, in, in);
    for (size_t i = 0; i < in.size(); ++i)
        ASSERT_EQ(out.left[i], in[i]);
}

TEST(FilterTest, FadeOnModeChangeReachesZeroAtTheLastSampleOfTheTwentyFifthBlock)
{
    FilterRig f;
    f.filter.SetParameterValue(MultiModeFilter::kConfFadeOnModeChange, 1.0f);
    // Without compensation a low-pass passes DC at 1, so the output shows the fade gain directly.
    f.filter.SetParameterValue(MultiModeFilter::kConfGainCompensationOn, 0.0f);
    f.Set(Filter::kFreq, 20000.0f);
    f.Start();
    const std::vector<float> dc(kFilterTestsBlock * 60, 1.0f);
    Render(f.filter, f.rig, dc, dc); // settle on DC
    f.Set(Filter::kSlope, 24.0f);
    const auto out = Render(f.filter, f.rig, dc, dc);
    // The ramp has 1600 samples and both its ends count: sample 0 is still 1 and sample 1599 is 0,
    // so the step is 1/1599.
    const double step = 1.0 / (25.0 * kFilterTestsBlock - 1.0);
    // A stride of 97 lands at different places within the blocks, so a gain that changed once per
    // block would be caught.
    for (size_t i = 0; i < 25 * kFilterTestsBlock; i += 97)
        EXPECT_NEAR(out.left[i], 1.0 - double(i) * step, 1e-3) << i;
    EXPECT_EQ(out.left[25 * kFilterTestsBlock - 1], 0.0f);
    EXPECT_EQ(f.filter.Filter().CurrentMode(), 2);
    // Another 25 blocks bring the new mode back to full level.
    EXPECT_NEAR(out.left[50 * kFilterTestsBlock - 1], 1.0, 1e-3);
}

} // namespace

namespace {

// The bare filter with first-order modes in its list.
struct BareFilter
{
    explicit BareFilter(std::vector<int> modes)
    {
        // The list must be given before set-up, after which it can no longer change.
        filter.SetModeList(modes);
        filter.SetParameterPlainValue(MultiModeFilter::kFreq, 1000.0f);
    }
    void Select(int mode)
    {
        // The mode parameter holds a step within the list, not the mode number; the first entry is
        // step 0.
        filter.SetParameterPlainValue(MultiModeFilter::kMode, filter.GetModeStep(mode));
        filter.SetUpAndReset(kFilterTestsBlock, 44100.0f);
        // One block makes the filter take up the new mode and coefficients before they are read.
        rig.Run(filter);
    }
    MultiModeFilter filter;
    BlockRig rig{7, 2, kFilterTestsBlock};
};

TEST(BareFilterTest, FirstOrderSections)
{
    BareFilter f({0, 4, 8});
    f.Select(4);
    const float hpA1 = f.filter.FirstOrderA1(0);
    f.Select(8);
    EXPECT_FLOAT_EQ(f.filter.FirstOrderA1(1), 0.5f * hpA1); // mode 8's high-pass feedback is halved
    f.Select(0);
    for (int b = 0; b < 4; ++b)
        f.rig.Run(f.filter);
    const auto ir = Render(f.filter, f.rig, Corvane::Test::Impulse(8192), {}).left;
    EXPECT_NEAR(ToDb(MagnitudeAt(ir, 1000.0, 44100.0)), -3.0103, 0.01); // pre-warped: -3 dB at fc
}

TEST(BareFilterTest, MonoWritesOnlyOutputZeroAndModesOutsideTheListHaveNoStep)
{
    BareFilter f({1, 19});
    EXPECT_EQ(f.filter.GetModeStep(5), -1.0f);
    f.Select(1);
    f.rig.Out(1)[3] = 9.0f;
    f.rig.In(0)[3] = 1.0f;
    f.rig.Run(f.filter);
    EXPECT_EQ(f.rig.Out(1)[3], 9.0f);
    // The list is frozen once configured.
    f.filter.SetModeList({5});
    // Had the second list been accepted, mode 1 would be missing from it and answer -1.
    EXPECT_EQ(f.filter.GetModeStep(1), 0.0f);
}

TEST(BareFilterTest, BassCompensationTable)
{
    EXPECT_FLOAT_EQ(MultiModeFilter::BassGainDb(0.5f), -31.0f);
    // Halfway between two table points the result must be their mean, -27.36 dB.
    EXPECT_NEAR(MultiModeFilter::BassGainDb(0.75f), (-31.0f - 23.7272701f) / 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(MultiModeFilter::BassGainDb(15.0f), -6.0f);
}

TEST(BareFilterTest, AudioRateFmIsClampedToTheCutoffBounds)
{
    // A full-scale FM source with depth 1 asks for 1 kHz x 2^10: clamped to 20 kHz, the filter
    // then matches one set to 20 kHz.
    BareFilter fm({1});
    fm.filter.SetParameterPlainValue(MultiModeFilter::kFMAmount, 1.0f);
    fm.filter.SetParameterPlainValue(MultiModeFilter::kConfFMAudioRate, 1.0f);
    fm.Select(1);
    // Render writes inputs 0 and 1, so the FM source stays at full scale for the whole signal.
    std::fill(fm.rig.In(2), fm.rig.In(2) + kFilterTestsBlock, 1.0f);
    BareFilter reference({1});
    reference.filter.SetParameterPlainValue(MultiModeFilter::kFreq, 20000.0f);
    reference.Select(1);
    const auto in = Corvane::Test::Sine(8192, 3000.0, 44100.0);
    const auto a = Render(fm.filter, fm.rig, in, {}).left;
    const auto b = Render(reference.filter, reference.rig, in, {}).left;
    // The first half is left out because the two filters reach 20 kHz by different routes and
    // start from different states.
    for (size_t i = 4096; i < in.size(); i += 11)
        ASSERT_NEAR(a[i], b[i], 1e-4f) << i;
}

} // namespace
