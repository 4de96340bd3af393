// LFO shapes, fade-in and stop-after-cycles; noise colours and limits; sample-and-hold glides.
#include "engine/modulation/LFO.h"
#include "engine/modulation/LumoVLfo.h"
#include "engine/modulation/NoiseGenerator.h"
#include "engine/modulation/SampleAndHold.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Corvane;
using namespace Corvane::dsp;

namespace {

constexpr float kSourceTestsRate = 48000.0f;
constexpr uint32_t kSourceTestsBlock = 64;
// Double precision, for the windows and DFT angles in the noise tests.
constexpr double kPi = 3.14159265358979323846;

// Runs a module block by block and collects output 0 (and output 1).
struct Renderer
{
    // Input rows carry 4 extra floats before the samples, and inPtr points past them so that a
    // module can read the marker at index -1. The pointers refer to this object's own rows, so a
    // copied Renderer would read the original's inputs.
    explicit Renderer(uint32_t outputs = 2, uint32_t inputs = 0) : numOutputs(outputs), numInputs(inputs)
    {
        for (auto& b : out)
            b.assign(kSourceTestsBlock, 0.0f);
        for (auto& row : rows)
            row.assign(kSourceTestsBlock + 4, 0.0f);
        for (uint32_t i = 0; i < 4; ++i)
            inPtr[i] = rows[i].data() + 4;
    }
    // Appends both channels whatever numOutputs is. An output the module does not write keeps its
    // earlier content, so right then repeats what was in out[1].
    void Block(Module& m)
    {
        float* outs[2] = {out[0].data(), out[1].data()};
        ProcessArgs args;
        args.mNumSamples = kSourceTestsBlock;
        args.mTempo = 120.0f;
        args.mOutputs = outs;
        args.mNumOutputs = numOutputs;
        args.mInputs = numInputs > 0 ? inPtr : nullptr;
        args.mNumInputs = numInputs;
        RunModule(m, args);
        left.insert(left.end(), out[0].begin(), out[0].end());
        right.insert(right.end(), out[1].begin(), out[1].end());
    }
    // Rounds up to whole blocks: 0.02 s is 960 samples, exactly 15 blocks, while a time between
    // two block ends renders the longer one.
    void Seconds(Module& m, double s)
    {
        for (double t = 0; t < s * kSourceTestsRate; t += kSourceTestsBlock)
            Block(m);
    }
    // Sets input row i to a constant, marked as modulated.
    void SetRow(uint32_t i, float v)
    {
        // Slot 3 is index -1 as seen from inPtr, the place where the matrix puts its marker for a
        // modulated destination.
        rows[i][3] = 1.23456f;
        std::fill(rows[i].begin() + 4, rows[i].end(), v);
    }
    uint32_t numOutputs, numInputs;
    std::vector<float> out[2];
    std::vector<float> rows[4];
    float* inPtr[4];
    // These grow with each block until a test clears them, so index 0 is the first sample since
    // the last clear, while out holds just the latest block.
    std::vector<float> left, right;
};

// Sets rate and shape before SetUpAndReset, so the LFO starts with them. The fixed seed makes
// random shapes repeatable.
std::unique_ptr<LFO> MakeLfo(int32_t shape, float hz)
{
    auto lfo = std::make_unique<LFO>("LFO", 1234u);
    lfo->SetParameterPlainValue(IGenerator::kRateUnSynced, hz);
    lfo->SetParameterPlainValue(LFO::kWaveform, float(shape));
    lfo->SetUpAndReset(kSourceTestsBlock, kSourceTestsRate);
    return lfo;
}

// Shape is called directly with a phase in 0..1, without a running LFO. The falling ramp is 1 -
// 2x, so 0.75 gives -0.5. The square already belongs to its low half at exactly 0.5.
TEST(LfoTest, WaveShapesOverOneCycle)
{
    struct Case
    {
        int32_t shape;
        float x, y;
    } cases[] = {
        {LFO::kSine, 0.25f, 1.0f},         {LFO::kSine, 0.75f, -1.0f},       {LFO::kTriangle, 0.0f, 0.0f},
        {LFO::kTriangle, 0.25f, 1.0f},     {LFO::kTriangle, 0.5f, 0.0f},     {LFO::kTriangle, 0.75f, -1.0f},
        {LFO::kFallingRamp, 0.0f, 1.0f},   {LFO::kFallingRamp, 0.75f, -0.5f}, {LFO::kRisingRamp, 0.25f, -0.5f},
        {LFO::kSquare, 0.49f, 1.0f},       {LFO::kSquare, 0.5f, -1.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.shape << " at " << c.x);
        EXPECT_NEAR(LFO::Shape(c.shape, c.x), c.y, 1e-6);
    }
}

TEST(LfoTest, RunningSineHasItsRateAmplitudeAndUnipolarRange)
{
    auto lfo = MakeLfo(LFO::kSine, 4.0f);
    lfo->SetParameterValue(LFO::kAmp, 0.5f);
    Renderer r;
    r.Seconds(*lfo, 2.0);
    double crossings = 0;
    float lo = 1, hi = -1;
    for (size_t i = 1; i < r.left.size(); ++i)
    {
        // Counts upward zero crossings, one per cycle: 4 Hz over 2 s gives 8. The tolerance of 1
        // allows for a crossing that falls on either end of the recording.
        crossings += (r.left[i - 1] < 0 && r.left[i] >= 0) ? 1 : 0;
        lo = std::min(lo, r.left[i]);
        hi = std::max(hi, r.left[i]);
    }
    EXPECT_NEAR(crossings, 8, 1);
    EXPECT_NEAR(hi, 0.5f, 1e-3);
    EXPECT_NEAR(lo, -0.5f, 1e-3);
    // The feedback reports the first value of the block.
    EXPECT_FLOAT_EQ(lfo->GetParameterPlainValue(LFO::kCurrentValueLFeedback), r.out[0][0]);

    // Unipolar mode moves the range from -0.5..0.5 to 0..0.5, so the amplitude is still the upper
    // limit.
    lfo->SetParameterValue(LFO::kUnipolar, 1.0f);
    Renderer u;
    u.Seconds(*lfo, 1.0);
    EXPECT_NEAR(*std::min_element(u.left.begin(), u.left.end()), 0.0f, 1e-3);
    EXPECT_NEAR(*std::max_element(u.left.begin(), u.left.end()), 0.5f, 1e-3);
}

TEST(LfoTest, SecondChannelOnlyWithStereoAndSpreadShiftsIt)
{
    auto lfo = MakeLfo(LFO::kSine, 2.0f);
    Renderer mono;
    // Filling the second buffer with 7 shows that the LFO leaves it untouched without stereo, even
    // though the Renderer offers two outputs.
    std::fill(mono.out[1].begin(), mono.out[1].end(), 7.0f);
    mono.Block(*lfo);
    EXPECT_EQ(mono.out[1][10], 7.0f);

    lfo->SetParameterValue(LFO::kStereo, 1.0f);
    lfo->SetParameterPlainValue(LFO::kStereoSpread, 90.0f);
    Renderer st;
    st.Seconds(*lfo, 0.5);
    // The stride of 997 does not divide the 24000-sample cycle, so the 25 checks land on different
    // phases.
    for (size_t i = 0; i < st.left.size(); i += 997)
    {
        // right = sin(2 pi (x + 1/4)) = cos(2 pi x) while left = sin(2 pi x)
        EXPECT_NEAR(st.left[i] * st.left[i] + st.right[i] * st.right[i], 1.0, 1e-3) << i;
    }
}

// At 20 Hz a cycle lasts 2400 samples, or 37.5 blocks, so 375 blocks hold 10 cycles. With the
// stereo mode set to 1, the right channel has to be the exact negative of the left.
TEST(LfoTest, RandomStepWithNegatedRightChannel)
{
    // Control rate, as the product runs its LFOs: one value per block and channel.
    auto lfo = std::make_unique<LFO>("LFO", 1234u);
    lfo->SetParameterPlainValue(IGenerator::kRateUnSynced, 20.0f);
    lfo->SetParameterPlainValue(LFO::kWaveform, float(LFO::kRandomStep));
    lfo->SetParameterValue(IGenerator::kControlRate, 1.0f);
    lfo->SetParameterValue(LFO::kStereo, 1.0f);
    lfo->SetParameterPlainValue(LFO::kSnHStereoMode, 1.0f);
    lfo->SetUpAndReset(kSourceTestsBlock, kSourceTestsRate);
    Renderer r;
    int changes = 0;
    float previous = 0.0f;
    for (int b = 0; b < 375; ++b) // 0.5 s
    {
        r.Block(*lfo);
        // The mirror check begins after 81 blocks, more than two cycles in, so it does not cover
        // the values around the start.
        if (b > 80)
        {
            ASSERT_FLOAT_EQ(r.out[1][0], -r.out[0][0]) << b;
        }
        changes += (b > 0 && r.out[0][0] != previous) ? 1 : 0;
        previous = r.out[0][0];
    }
    EXPECT_NEAR(changes, 10, 1); // a new value at each 20 Hz cycle start
}

// The gain is (e^(10 t / 0.5) - 1) / (e^10 - 1), which is 0 at the restart and 1 after 0.5 s. Half
// way it is still only about 0.0067. The square has magnitude 1, so the absolute output is the
// gain itself.
TEST(LfoTest, FadeInFollowsTheExponentialCurveAndZeroEndsIt)
{
    auto lfo = MakeLfo(LFO::kSquare, 1.0f);
    lfo->SetParameterPlainValue(LFO::kFade, 0.5f); // seconds
    lfo->SetParameterValue(IGenerator::kGateIn, 1.0f);
    lfo->SetParameterPlainValue(IGenerator::kMode, 1.0f);
    Renderer r;
    r.Block(*lfo); // applies the fade time
    // The order matters: one block first takes in the fade time, then the restart begins the fade.
    // Clearing left afterwards makes sample 0 the moment of the restart.
    lfo->Initialize(false); // restart: the fade begins
    r.left.clear();
    r.Seconds(*lfo, 0.6);
    auto expected = [](double t) { return (std::exp(10.0 * std::min(1.0, t / 0.5)) - 1.0) / 22025.5; };
    for (double t : {0.1, 0.25, 0.4, 0.55})
    {
        const size_t i = size_t(t * kSourceTestsRate);
        // The tolerance is mainly relative, because the expected gain spans several orders of
        // magnitude and a fixed one would hide errors in the early part.
        EXPECT_NEAR(std::fabs(r.left[i]), expected(t), 2e-3 * expected(t) + 1e-5) << t;
    }
    lfo->Initialize(false);
    // Set after a restart that would otherwise begin a new fade; with a time of 0 the output is at
    // full level within the first block.
    lfo->SetParameterPlainValue(LFO::kFade, 0.0f);
    Renderer z;
    z.Block(*lfo);
    EXPECT_FLOAT_EQ(std::fabs(z.out[0][1]), 1.0f);
}

// The square is never 0 while it runs, so the last nonzero sample marks the stop. That holds only
// for a shape without zero crossings.
TEST(LumoVLfoTest, StopsAfterItsCycleCountUntilTheNextRestart)
{
    struct Case
    {
        float count;
        size_t soundingSamples; // at 10 Hz, 4800 samples per cycle
    } cases[] = {{1, 4800}, {3, 14400}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.count);
        Processor::LumoVLfo lfo("LFO1");
        lfo.SetParameterPlainValue(IGenerator::kRateUnSynced, 10.0f);
        lfo.SetParameterPlainValue(LFO::kWaveform, LFO::kSquare);
        lfo.SetParameterPlainValue(Processor::LumoVLfo::kRetrigCount, c.count);
        lfo.SetUpAndReset(kSourceTestsBlock, kSourceTestsRate);
        Renderer r;
        r.Block(lfo);
        // The cycle count starts over here. The block before it takes in the parameters, and its
        // samples are dropped by the clear that follows.
        lfo.Initialize(false); // key retrigger
        r.left.clear();
        r.Seconds(lfo, 1.0);
        size_t lastSounding = 0;
        for (size_t i = 0; i < r.left.size(); ++i)
            if (r.left[i] != 0.0f)
                lastSounding = i;
        // The whole block in which the count is reached is already silent.
        EXPECT_LE(lastSounding + 1, c.soundingSamples);
        // Together the two limits allow the stop to come at most one block early and never late:
        // for one cycle, the sounding length lies in 4737..4800 samples.
        EXPECT_GT(lastSounding + 1 + kSourceTestsBlock, c.soundingSamples);
        EXPECT_FALSE(lfo.mRunning);

        lfo.SetParameterValue(Processor::LumoVLfo::kRetrigCount, 1.0f); // 9: does not restart it
        Renderer after;
        after.Block(lfo);
        EXPECT_EQ(after.out[0][5], 0.0f);
        // Raising the count does not wake a stopped LFO; it takes Initialize to make it sound
        // again.
        lfo.Initialize(false);
        after.Block(lfo);
        EXPECT_NE(after.out[0][5], 0.0f);
    }
}

// The count is left at its default, 9, which stands for no limit. At 40 Hz, 2 s hold 80 cycles,
// well past any finite count up to 8.
TEST(LumoVLfoTest, UnlimitedCountNeverStops)
{
    Processor::LumoVLfo lfo("LFO2");
    lfo.SetParameterPlainValue(IGenerator::kRateUnSynced, 40.0f);
    lfo.SetParameterPlainValue(LFO::kWaveform, LFO::kSquare);
    lfo.SetUpAndReset(kSourceTestsBlock, kSourceTestsRate);
    EXPECT_EQ(lfo.GetParameterPlainValue(Processor::LumoVLfo::kRetrigCount), 9.0f);
    Renderer r;
    r.Seconds(lfo, 2.0);
    EXPECT_TRUE(lfo.mRunning);
    EXPECT_NE(r.left.back(), 0.0f);
}

// ---- noise ----

// Mean power (dB) of a signal around frequency f, from Hann-windowed DFT frames.
double BandPowerDb(const std::vector<float>& x, double f, size_t frame = 4096)
{
    double sum = 0;
    size_t frames = 0;
    // Uses whole frames only, so x needs at least one frame of samples; with none, the mean would
    // be 0 / 0.
    for (size_t start = 0; start + frame <= x.size(); start += frame, ++frames)
    {
        // Average a few neighbouring bins to steady the estimate.
        for (int db = -2; db <= 2; ++db)
        {
            // Bins are computed for kSourceTestsRate, so the signal must be rendered at 48 kHz.
            // With 4096 samples, 200 Hz falls on bin 17 and the loop covers bins 15 to 19.
            const double bin = std::round(f * frame / kSourceTestsRate) + db;
            double re = 0, im = 0;
            for (size_t n = 0; n < frame; ++n)
            {
                // The Hann window limits leakage between bins, which matters for steep colours,
                // where strong low bands would otherwise spill into weak high ones.
                const double w = 0.5 - 0.5 * std::cos(2 * kPi * n / frame);
                const double a = 2 * kPi * bin * n / frame;
                re += w * x[start + n] * std::cos(a);
                im -= w * x[start + n] * std::sin(a);
            }
            sum += re * re + im * im;
        }
    }
    // The power is not scaled for window, frame length or the five bins, so just the difference
    // between two calls with the same frame size has a meaning.
    return 10 * std::log10(sum / double(frames));
}

// Restarts the generator, so type and colour are to be set beforehand. The result is rounded up to
// whole blocks: 20000 samples come back as 20032.
std::vector<float> RenderNoise(NoiseGenerator& g, size_t samples, float sampleRate = kSourceTestsRate)
{
    g.SetUpAndReset(kSourceTestsBlock, sampleRate);
    Renderer r(1);
    while (r.left.size() < samples)
        r.Block(g);
    return r.left;
}

TEST(NoiseTest, ColoursHaveTheirSpectralTilt)
{
    struct Case
    {
        int32_t type;
        double dbPerOctave, tolerance;
    } cases[] = {{NoiseGenerator::kWhite, 0.0, 1.0},
                 {NoiseGenerator::kPink, -3.0, 1.0},
                 {NoiseGenerator::kBrown, -6.0, 1.0},
                 {NoiseGenerator::kBlue, 6.0, 1.5}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        NoiseGenerator g(99);
        g.SetParameterPlainValue(NoiseGenerator::kNoiseType, float(c.type));
        const auto x = RenderNoise(g, 4096 * 24);
        // From 200 to 3200 Hz is a factor of 16, four octaves, hence the division by 4. Brown at
        // -6 dB per octave therefore shows a difference of about -24 dB.
        const double slope = (BandPowerDb(x, 3200.0) - BandPowerDb(x, 200.0)) / 4.0;
        EXPECT_NEAR(slope, c.dbPerOctave, c.tolerance);
    }
}

TEST(NoiseTest, OutputStaysWithinLimitsAtEveryRate)
{
    for (float fs : {44100.0f, 48000.0f, 96000.0f, 192000.0f})
        for (int32_t type = 0; type <= 5; ++type)
        {
            SCOPED_TRACE(testing::Message() << fs << " type " << type);
            NoiseGenerator g(7);
            g.SetParameterPlainValue(NoiseGenerator::kNoiseType, float(type));
            // A colour of 0.1 lies between brown at 0 and pink at 0.25, so type 5 is tested while
            // mixing and not at a pure end.
            g.SetParameterValue(NoiseGenerator::kNoiseColor, 0.1f);
            const auto x = RenderNoise(g, 20000, fs);
            for (float v : x)
                ASSERT_TRUE(v >= -1.0f && v <= 1.0f && std::isfinite(v));
        }
}

// Both values depend on the sample rate and are set by Configure alone, without rendering. Up to
// 96 kHz there are 7 bands, and 8 from 176.4 kHz on.
TEST(NoiseTest, BandCountAndBlueGainByRate)
{
    struct Case
    {
        float fs;
        uint32_t bands;
    } cases[] = {{44100, 7}, {48000, 7}, {88200, 7}, {96000, 7}, {176400, 8}, {192000, 8}};
    for (const auto& c : cases)
    {
        NoiseGenerator g(1);
        g.Configure(kSourceTestsBlock, c.fs);
        EXPECT_EQ(g.mBandCount, c.bands) << c.fs;
    }
    NoiseGenerator g(1);
    g.Configure(kSourceTestsBlock, 44100.0f);
    EXPECT_FLOAT_EQ(g.mBlueGain, 0.4216965f);
    // The same generator is configured again, so the gain must be worked out afresh and not scaled
    // from its last value. At 48 kHz it is about 0.537.
    g.Configure(kSourceTestsBlock, 48000.0f);
    EXPECT_NEAR(g.mBlueGain, 0.4216965f * std::exp2(0.3479159f), 1e-5);
}

// Colours 0, 0.25, 0.5 and 1 are the points where the blend is one pure colour. With equal seeds
// both generators draw the same numbers, so the outputs can be compared sample by sample.
TEST(NoiseTest, SameSeedSameStreamAndBlendEndsMatchTheColours)
{
    struct Case
    {
        float colour;
        int32_t type;
    } cases[] = {{0.0f, NoiseGenerator::kBrown}, {0.25f, NoiseGenerator::kPink},
                 {0.5f, NoiseGenerator::kWhite}, {1.0f, NoiseGenerator::kBlue}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.colour);
        NoiseGenerator blend(42), pure(42);
        blend.SetParameterPlainValue(NoiseGenerator::kNoiseType, 5.0f);
        blend.SetParameterValue(NoiseGenerator::kNoiseColor, c.colour);
        pure.SetParameterPlainValue(NoiseGenerator::kNoiseType, float(c.type));
        const auto a = RenderNoise(blend, 2048);
        const auto b = RenderNoise(pure, 2048);
        for (size_t i = 0; i < a.size(); ++i)
            ASSERT_NEAR(a[i], b[i], 1e-6) << i;
    }
}

// ---- sample-and-hold ----

std::unique_ptr<SampleAndHold> MakeSampleAndHold()
{
    // Tests that predict random targets build their reference generator with this same seed, 5;
    // changing it here means changing it there.
    auto sh = std::make_unique<SampleAndHold>("SampleAndHold", 5u);
    sh->SetUpAndReset(kSourceTestsBlock, kSourceTestsRate);
    return sh;
}

TEST(SampleAndHoldTest, SourceTableMapsChoicesToMatrixSources)
{
    const uint32_t expected[16] = {26, 27, 25, 17, 18, 0, 1, 2, 3, 4, 5, 6, 7, 20, 21, 22};
    for (int32_t c = 0; c < 16; ++c)
        EXPECT_EQ(SampleAndHoldSourceTable(c), expected[c]);
    // Choices outside 0..15, negative ones included, fall back to source 17, the same source as
    // choice 3.
    EXPECT_EQ(SampleAndHoldSourceTable(16), 17u);
    EXPECT_EQ(SampleAndHoldSourceTable(-1), 17u);
}

TEST(SampleAndHoldTest, CosineGlideStartsAtTheOldValueAndLastsTheRiseTime)
{
    auto sh = MakeSampleAndHold();
    sh->SetParameterPlainValue(SampleAndHold::kConfSmoothMode, 1.0f);
    // The glide follows (1 - cos(pi p)) / 2, with p running from 0 to 1 over 480 samples. At
    // sample 240 this is 0.5, so the output is half of 0.8.
    sh->SetParameterPlainValue(SampleAndHold::kRiseTime, 0.01f); // 480 samples
    Renderer r(1, 4);
    r.SetRow(0, 0.8f);
    sh->SetParameterValue(IGenerator::kGateIn, 1.0f);
    r.Block(*sh);
    EXPECT_FLOAT_EQ(r.left[0], 0.0f); // progress 0: still the start value
    r.Seconds(*sh, 0.02);
    EXPECT_NEAR(r.left[240], 0.4f, 0.01f); // half way: (1 - cos(pi/2)) / 2
    EXPECT_FLOAT_EQ(r.left[481], 0.8f);

    sh->SetParameterPlainValue(SampleAndHold::kRiseTime, 0.0f);
    // The gate is held low for one block so that raising it again is a new edge; the new input
    // value is sampled on that edge.
    sh->SetParameterValue(IGenerator::kGateIn, 0.0f);
    r.Block(*sh);
    r.SetRow(0, -0.5f);
    sh->SetParameterValue(IGenerator::kGateIn, 1.0f);
    r.left.clear();
    r.Block(*sh);
    EXPECT_FLOAT_EQ(r.left[0], 0.8f);
    EXPECT_FLOAT_EQ(r.left[1], -0.5f); // rise time 0: the second value is the target
}

// After its set time the glide has covered 1 - e^-5, about 99.3 %, of the distance. Falling
// targets use the fall time, unless the times are linked, in which case the rise time applies both
// ways.
TEST(SampleAndHoldTest, ExponentialGlideCoversAlmostAllWithinItsTime)
{
    struct Case
    {
        bool linked;
        float rise, fall, target;
        double seconds; // the coefficient that applies
    } cases[] = {{false, 0.01f, 0.04f, 1.0f, 0.01}, {false, 0.01f, 0.04f, -1.0f, 0.04}, {true, 0.01f, 0.04f, -1.0f, 0.01}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.linked << " " << c.target);
        auto sh = MakeSampleAndHold();
        sh->SetParameterPlainValue(SampleAndHold::kRiseTime, c.rise);
        sh->SetParameterPlainValue(SampleAndHold::kFallTime, c.fall);
        sh->SetParameterValue(SampleAndHold::kLinkTimes, c.linked ? 1.0f : 0.0f);
        Renderer r(1, 4);
        r.SetRow(0, c.target);
        sh->SetParameterValue(IGenerator::kGateIn, 1.0f);
        r.Seconds(*sh, 0.1);
        // For 0.01 s this is sample 479, the 480th output. Dividing by the target lets rising and
        // falling glides share one expected value.
        const size_t at = size_t(c.seconds * kSourceTestsRate) - 1;
        EXPECT_NEAR(r.left[at] / c.target, 1.0 - std::exp(-5.0), 2e-3);
    }
}

// The set-up and each reset draw a first target only with white noise on: the flag follows its
// parameter from the next block on, the draw follows the parameter already. Without white noise
// the held value starts over at 0.
TEST(SampleAndHoldTest, ResetsDrawATargetOnlyWithWhiteNoise)
{
    auto sh = MakeSampleAndHold(); // white noise off
    EXPECT_EQ(sh->mTarget, 0.0f);
    sh->SetParameterValue(SampleAndHold::kUseWhiteNoise, 1.0f);
    sh->ResetWithFlag(false);
    // Set-up drew nothing while white noise was off, so the generator is still at its beginning
    // and a fresh one with the same seed gives the expected target.
    XorShift32 reference(5u);
    EXPECT_FLOAT_EQ(sh->mTarget, reference.NextBipolar()) << "the generator's first draw";
    sh->SetParameterValue(SampleAndHold::kUseWhiteNoise, 0.0f);
    sh->ResetWithFlag(false);
    EXPECT_EQ(sh->mTarget, 0.0f);
}

TEST(SampleAndHoldTest, ClockedGateOutAndRandomTargets)
{
    auto sh = std::make_unique<SampleAndHold>("SampleAndHold", 77u);
    sh->SetParameterValue(SampleAndHold::kUseClock, 1.0f);
    sh->SetParameterValue(SampleAndHold::kUseWhiteNoise, 1.0f);
    sh->SetParameterPlainValue(IGenerator::kRateUnSynced, 10.0f);
    sh->SetUpAndReset(kSourceTestsBlock, kSourceTestsRate);
    XorShift32 reference(77u);
    // Has to mirror each draw of the module in order. Leaving out this one would shift all later
    // draws by one.
    reference.Next(); // the draw of Initialize
    Renderer r(1, 4);
    std::vector<float> gate;
    for (int b = 0; b < 200; ++b)
    {
        r.Block(*sh);
        gate.push_back(sh->GetParameterPlainValue(SampleAndHold::kGateOut));
        // The gate output is one value per block, taken from the phase at the block's first
        // sample: high in the first half of a cycle, low in the second.
        const float phase = sh->mPhaseBuffer[0];
        EXPECT_EQ(gate.back(), phase < 0.5f ? 1.0f : 0.0f);
    }
    // Targets are the generator's draws in -1..1, taken at each of the 10 Hz cycle starts.
    float last = sh->mTarget;
    EXPECT_GE(last, -1.0f);
    EXPECT_LE(last, 1.0f);
    float expected = 0;
    // The next cycle would start at sample 14400, after the end of the run, so the third draw is
    // the one still held.
    for (int i = 0; i < 3; ++i) // 200 blocks of 64 = 12800 samples: cycles at 0, 4800, 9600
        expected = reference.NextBipolar();
    EXPECT_FLOAT_EQ(last, expected);
}

} // namespace
