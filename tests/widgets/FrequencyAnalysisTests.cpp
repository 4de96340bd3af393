// The spectrum display's analysis without a display: generated sines land in their FFT bins and
// display points with the Hann window's leakage (main lobe of four bins: 1, 1/2 at the neighbours,
// nothing beyond; a tone half-way between two bins reads (2/pi) / (3/4) of its amplitude), levels
// in dB of a full-scale sine at 0 dB, and the frame and axis set-up.

#include "jucecorvanelib/src/widgets/FrequencyAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using Corvane::JuceCorvaneLib::SpectrumAnalysis;

namespace
{

constexpr double kPi = 3.141592653589793;
constexpr float kRate = 48000.0f;
constexpr std::size_t kSize = 16384;

// Sines of the given (frequency, amplitude) pairs, inCount samples.
std::vector<float> Sines(std::initializer_list<std::pair<double, double>> inTones, std::size_t inCount)
{
    std::vector<float> samples(inCount, 0.0f);
    for (const auto& [frequency, amplitude] : inTones)
        for (std::size_t n = 0; n < inCount; ++n)
            samples[n] += float(amplitude * std::sin(2.0 * kPi * frequency * double(n) / double(kRate)));
    return samples;
}

double BinFrequency(double inBin)
{
    return inBin * double(kRate) / double(kSize);
}

// The display point whose band holds the frequency.
std::size_t PointOf(const SpectrumAnalysis& inAnalysis, float inFrequency)
{
    const auto& edges = inAnalysis.GetBandEdges();
    for (std::size_t j = 0; j + 1 < edges.size(); ++j)
        if (edges[j] <= inFrequency && inFrequency < edges[j + 1])
            return j;
    return edges.size();
}

SpectrumAnalysis Analysis(std::size_t inPoints, float inMin = 20.0f, float inMax = 20000.0f)
{
    SpectrumAnalysis analysis;
    SpectrumAnalysis::Settings settings;
    settings.mMinFrequency = inMin;
    settings.mMaxFrequency = inMax;
    analysis.SetSettings(settings);
    analysis.Configure(kRate, inPoints);
    return analysis;
}

} // namespace

TEST(SpectrumAnalysis, ASineAtABinFillsItsMainLobeOnly)
{
    SpectrumAnalysis analysis = Analysis(256);
    constexpr std::size_t kBin = 1000;
    const std::vector<float> tone = Sines({{BinFrequency(kBin), 1.0}}, kSize);
    ASSERT_TRUE(analysis.Push(tone.data(), tone.size()));
    const auto& bins = analysis.GetBinMagnitudes();
    ASSERT_EQ(bins.size(), kSize / 2 + 1);
    // A unit sine through the window gives its sum over two at its bin.
    const double centre = bins[kBin];
    EXPECT_NEAR(centre, double(kSize) / 4.0, double(kSize) * 1e-3);
    EXPECT_NEAR(bins[kBin - 1] / centre, 0.5, 1e-3);
    EXPECT_NEAR(bins[kBin + 1] / centre, 0.5, 1e-3);
    for (const std::size_t far : {kBin - 40, kBin - 3, kBin - 2, kBin + 2, kBin + 3, kBin + 40, std::size_t(10), std::size_t(7000)})
    {
        SCOPED_TRACE(far);
        EXPECT_LT(bins[far] / centre, 1e-3);
    }
}

TEST(SpectrumAnalysis, LevelsOfSinesOnAndBetweenBins)
{
    // Full scale on a bin reads 0 dB; half-way between two bins the Hann window's scalloping loss
    // 20 log10((2 / pi) / (3 / 4)) = -1.42 dB; at half amplitude 6.02 dB less.
    struct Case
    {
        double mBin;
        double mAmplitude;
        double mDb;
    };
    const double halfBin = 20.0 * std::log10((2.0 / kPi) / 0.75);
    for (const Case& c : {Case{1000.0, 1.0, 0.0}, Case{1000.5, 1.0, halfBin}, Case{300.0, 0.5, -6.0206},
                          Case{4000.5, 0.5, -6.0206 + halfBin}})
    {
        SCOPED_TRACE(c.mBin);
        SpectrumAnalysis analysis = Analysis(128);
        // Three frames after the first: the averaging has settled.
        const std::vector<float> tone = Sines({{BinFrequency(c.mBin), c.mAmplitude}}, kSize + 3 * analysis.GetHop());
        ASSERT_TRUE(analysis.Push(tone.data(), tone.size()));
        const std::size_t point = PointOf(analysis, float(BinFrequency(c.mBin)));
        ASSERT_LT(point, analysis.GetLevels().size());
        EXPECT_NEAR(analysis.GetLevels()[point], c.mDb, 0.02);
        EXPECT_TRUE(analysis.HasData());
    }
}

TEST(SpectrumAnalysis, TwoSinesShowAsTwoPeaksOverLeakageOnly)
{
    SpectrumAnalysis analysis = Analysis(512);
    const double low = BinFrequency(150);    // 439.5 Hz
    const double high = BinFrequency(2200);  // 6445 Hz
    const std::vector<float> tones = Sines({{low, 0.5}, {high, 0.25}}, kSize + 3 * analysis.GetHop());
    ASSERT_TRUE(analysis.Push(tones.data(), tones.size()));
    const auto& levels = analysis.GetLevels();
    const std::size_t lowPoint = PointOf(analysis, float(low));
    const std::size_t highPoint = PointOf(analysis, float(high));
    EXPECT_NEAR(levels[lowPoint], -6.0206, 0.02);
    EXPECT_NEAR(levels[highPoint], -12.0412, 0.02);
    // The loudest points are those two (or their neighbours within the main lobe); half-way
    // between them in frequency nothing reaches -80 dB.
    const auto& edges = analysis.GetBandEdges();
    for (std::size_t j = 0; j < levels.size(); ++j)
    {
        // The band of the point comes within the main lobe (two bins) of a tone.
        const auto reaches = [&](double inTone) {
            return edges[j] - 2.5 * BinFrequency(1) < inTone && inTone < edges[j + 1] + 2.5 * BinFrequency(1);
        };
        if (!reaches(low) && !reaches(high))
            EXPECT_LT(levels[j], -60.0f) << j << " at " << analysis.GetPointFrequencies()[j] << " Hz";
    }
    EXPECT_LT(levels[PointOf(analysis, float(std::sqrt(low * high)))], -80.0f);
}

TEST(SpectrumAnalysis, SilenceAfterAToneFadesToNothing)
{
    SpectrumAnalysis analysis = Analysis(64);
    const std::vector<float> tone = Sines({{BinFrequency(500), 1.0}}, kSize);
    ASSERT_TRUE(analysis.Push(tone.data(), tone.size()));
    ASSERT_TRUE(analysis.HasData());
    const std::vector<float> silence(kSize * 40, 0.0f);
    analysis.Push(silence.data(), silence.size());
    EXPECT_FALSE(analysis.HasData());
    for (const float level : analysis.GetLevels())
        EXPECT_EQ(level, SpectrumAnalysis::kSilenceDb);
    // A stream of zeros never shows.
    SpectrumAnalysis quiet = Analysis(64);
    ASSERT_TRUE(quiet.Push(silence.data(), kSize));
    EXPECT_FALSE(quiet.HasData());
}

TEST(SpectrumAnalysis, FramesHopsAndAxis)
{
    struct Case
    {
        const char* mWhat;
        float mRate;
        bool mFollow;
        float mOverlap;
        float mHopMs;
        std::size_t mSize;
        std::size_t mHop;
    };
    for (const Case& c : {Case{"half a frame by default", 48000.0f, false, -1.0f, -1.0f, 16384, 8192},
                          Case{"overlap 4", 48000.0f, false, 4.0f, -1.0f, 16384, 4096},
                          Case{"10 ms", 48000.0f, false, -1.0f, 10.0f, 16384, 480},
                          Case{"following 44.1 kHz", 44100.0f, true, -1.0f, -1.0f, 16384, 8192},
                          Case{"following 96 kHz", 96000.0f, true, -1.0f, -1.0f, 32768, 16384},
                          Case{"following 192 kHz", 192000.0f, true, -1.0f, -1.0f, 65536, 32768},
                          Case{"a hop of 0 frames is one sample", 48000.0f, false, 1e9f, -1.0f, 16384, 1}})
    {
        SCOPED_TRACE(c.mWhat);
        SpectrumAnalysis analysis;
        SpectrumAnalysis::Settings settings;
        settings.mWindowFollowsRate = c.mFollow;
        settings.mOverlapFactor = c.mOverlap;
        settings.mHopTimeMs = c.mHopMs;
        analysis.SetSettings(settings);
        analysis.Configure(c.mRate, 100);
        EXPECT_EQ(analysis.GetSize(), c.mSize);
        EXPECT_EQ(analysis.GetHop(), c.mHop);
        EXPECT_GT(analysis.GetSmoothing(), 0.0f);
        EXPECT_LE(analysis.GetSmoothing(), 1.0f);
    }

    // Logarithmic points from the minimum to the maximum, band edges between them; a maximum
    // above half the rate is held a bin below it, and so is the last edge.
    SpectrumAnalysis analysis = Analysis(300, 20.0f, 22050.0f);
    const auto& points = analysis.GetPointFrequencies();
    const auto& edges = analysis.GetBandEdges();
    ASSERT_EQ(points.size(), 300u);
    ASSERT_EQ(edges.size(), 301u);
    EXPECT_FLOAT_EQ(points.front(), 20.0f);
    EXPECT_NEAR(points.back(), 22050.0f, 0.5f);
    for (std::size_t j = 0; j < points.size(); ++j)
    {
        SCOPED_TRACE(j);
        EXPECT_LT(edges[j], points[j] * 1.0001f);
        EXPECT_GT(edges[j + 1], points[j] * 0.9999f);
    }
    SpectrumAnalysis high;
    SpectrumAnalysis::Settings settings;
    settings.mMaxFrequency = 22050.0f;
    high.SetSettings(settings);
    high.Configure(44100.0f, 200);
    EXPECT_FLOAT_EQ(high.GetMaxFrequency(), 22050.0f - std::ceil(44100.0f / 16384.0f));
    EXPECT_FLOAT_EQ(high.GetBandEdges().back(), high.GetEdgeLimit());
    // On a linear axis from 1 Hz the first edge falls below 0 and is 0.
    SpectrumAnalysis linear;
    settings.mLogAxis = false;
    linear.SetSettings(settings);
    linear.Configure(44100.0f, 200);
    EXPECT_EQ(linear.GetBandEdges().front(), 0.0f);
}

// Analyses of one length share their window and transform: one that outlives the others, and one
// made after they went, analyse as the first did.
TEST(SpectrumAnalysis, AnalysesOfOneLengthAnalyseAlikeWhicheverGoesFirst)
{
    const std::vector<float> tone = Sines({{BinFrequency(700), 1.0}, {BinFrequency(2300.5), 0.25}}, kSize);
    std::vector<float> expected;
    auto survivor = std::make_unique<SpectrumAnalysis>(Analysis(128));
    {
        SpectrumAnalysis first = Analysis(128);
        ASSERT_TRUE(first.Push(tone.data(), tone.size()));
        expected = first.GetBinMagnitudes();
    }
    ASSERT_TRUE(survivor->Push(tone.data(), tone.size()));
    EXPECT_EQ(survivor->GetBinMagnitudes(), expected);
    survivor.reset();
    SpectrumAnalysis later = Analysis(128);
    ASSERT_TRUE(later.Push(tone.data(), tone.size()));
    EXPECT_EQ(later.GetBinMagnitudes(), expected);
}

// The frame's buffers come with the first samples and go with ReleaseFrame, which drops the frame
// being filled and keeps the levels: the frames after it are analysed as by a fresh analysis.
TEST(SpectrumAnalysis, AReleasedFrameIsMadeAgainByTheNextSamples)
{
    const std::vector<float> tone = Sines({{BinFrequency(700), 1.0}}, kSize);
    const std::vector<float> other = Sines({{BinFrequency(1900), 1.0}}, kSize);
    SpectrumAnalysis fresh = Analysis(128);
    EXPECT_FALSE(fresh.HoldsFrame());
    EXPECT_FALSE(fresh.Push(tone.data(), 0));
    EXPECT_FALSE(fresh.HoldsFrame());
    ASSERT_TRUE(fresh.Push(tone.data(), tone.size()));
    const std::vector<float> expected = fresh.GetBinMagnitudes();

    SpectrumAnalysis released = Analysis(128);
    ASSERT_TRUE(released.Push(other.data(), other.size()));
    // Half a frame more of the other tone, then released: none of it reaches the next frame.
    EXPECT_FALSE(released.Push(other.data(), kSize / 4));
    const std::vector<float> levels = released.GetLevels();
    released.ReleaseFrame();
    EXPECT_FALSE(released.HoldsFrame());
    EXPECT_EQ(released.GetLevels(), levels);
    EXPECT_TRUE(released.HasData());
    EXPECT_FALSE(released.Push(tone.data(), kSize - 1));
    EXPECT_TRUE(released.HoldsFrame());
    ASSERT_TRUE(released.Push(tone.data() + kSize - 1, 1));
    EXPECT_EQ(released.GetBinMagnitudes(), expected);
}
