/*
 * Compares RealFFT with a slow reference transform and checks how its records are set up and share
 * plans. A record takes its length first, and Init then builds what the transforms need; before
 * that they return false. The forward result for n samples is n/2 + 1 pairs of real and imaginary
 * parts, so its buffers hold n + 2 floats. The inverse takes that same layout back to n samples.
 */
#include "basictools/RealFFT.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <random>
#include <vector>

using Corvane::RealFFT;

namespace
{

// Direct DFT in double precision, first size/2 + 1 bins.
std::vector<std::complex<double>> DirectDft(const std::vector<float>& x)
{
    const size_t n = x.size();
    std::vector<std::complex<double>> bins(n / 2 + 1);
    for (size_t k = 0; k <= n / 2; ++k)
    {
        std::complex<double> sum = 0.0;
        // The negative exponent and the unscaled sum set the convention the forward transform has
        // to match. The cost grows with the square of the length, so test signals stay short.
        for (size_t t = 0; t < n; ++t)
            sum += static_cast<double>(x[t]) * std::polar(1.0, -2.0 * M_PI * static_cast<double>(k * t) / n);
        bins[k] = sum;
    }
    return bins;
}

} // namespace

TEST(RealFFT, OrderIsTheWholePartOfLog2)
{
    struct Case
    {
        uint64_t length;
        int order;
        size_t size;
    };
    // Lengths that are not a power of two are rounded down: 1000 gives order 9 and size 512.
    const Case cases[] = {{1024, 10, 1024}, {1000, 9, 512}, {2, 1, 2}, {3, 1, 2}, {65536, 16, 65536}};
    for (const Case& c : cases)
    {
        RealFFT fft(c.length);
        fft.Init();
        EXPECT_EQ(fft.GetOrder(), c.order) << c.length;
        EXPECT_EQ(fft.GetSize(), c.size) << c.length;
    }
    // Without a length or Init the transform has to refuse.
    RealFFT unset;
    std::vector<float> in(4), out(6);
    EXPECT_FALSE(unset.ForwardToCCS(in.data(), out.data()));
}

TEST(RealFFT, ForwardMatchesADirectDftInPackedForm)
{
    for (uint64_t length : {8u, 64u, 1024u})
    {
        SCOPED_TRACE(length);
        std::mt19937 random(7);
        std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
        std::vector<float> signal(length);
        for (float& v : signal)
            v = noise(random);
        RealFFT fft(length);
        fft.Init();
        // The filler value exposes any element the transform fails to write.
        std::vector<float> packed(length + 2, 123.0f);
        ASSERT_TRUE(fft.ForwardToCCS(signal.data(), packed.data()));
        const auto expected = DirectDft(signal);
        // Single precision error grows with the number of terms summed, so the limit runs from
        // 0.0008 for 8 samples to about 0.1 for 1024.
        const double tolerance = 1e-4 * static_cast<double>(length);
        for (size_t k = 0; k <= length / 2; ++k)
        {
            EXPECT_NEAR(packed[2 * k], expected[k].real(), tolerance) << "re " << k;
            EXPECT_NEAR(packed[2 * k + 1], expected[k].imag(), tolerance) << "im " << k;
        }
        // For real input the first and last bins have no imaginary part, and these slots must hold
        // exact zeros.
        EXPECT_EQ(packed[1], 0.0f);
        EXPECT_EQ(packed[length + 1], 0.0f);
    }
}

TEST(RealFFT, InverseIsScaledByTheLengthAndReInitWorks)
{
    RealFFT fft(256);
    fft.Init();
    fft.Init();   // replaces the set-up
    std::vector<float> signal(256);
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] = std::sin(0.3f * static_cast<float>(i)) + 0.25f;
    std::vector<float> packed(258);
    std::vector<float> back(256);
    ASSERT_TRUE(fft.ForwardToCCS(signal.data(), packed.data()));
    // Kept to show afterwards that the inverse did not use its input as working space.
    const std::vector<float> packedCopy = packed;
    ASSERT_TRUE(fft.InverseFromCCS(packed.data(), back.data()));
    EXPECT_EQ(packed, packedCopy);   // the input spectrum is left alone
    for (size_t i = 0; i < signal.size(); ++i)
        EXPECT_NEAR(back[i], signal[i], 1e-5f) << i;
    // Bin 0 is the plain sum of the samples: 256 offsets of 0.25 make 64, plus the sum of the
    // sines.
    EXPECT_NEAR(packed[0], 0.25f * 256.0f + [&] {
        float s = 0;
        for (size_t i = 0; i < 256; ++i)
            s += std::sin(0.3f * static_cast<float>(i));
        return s;
    }(), 1e-3f);
}

// Records of one length share their plans: each keeps transforming after the others of its length
// went or were set up again, and a record set up for the forward transform only has no inverse.
TEST(RealFFT, RecordsOfOneLengthShareTheirPlansAndOutliveEachOther)
{
    std::vector<float> signal(64);
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] = std::cos(0.7f * static_cast<float>(i)) - 0.5f * std::sin(0.2f * static_cast<float>(i));
    std::vector<float> expected(66);
    {
        RealFFT reference(64);
        reference.Init();
        ASSERT_TRUE(reference.ForwardToCCS(signal.data(), expected.data()));
    }

    RealFFT forwardOnly(64);
    forwardOnly.Init(RealFFT::Transforms::ForwardOnly);
    std::vector<float> packed(66), back(64);
    EXPECT_FALSE(forwardOnly.InverseFromCCS(expected.data(), back.data()));
    {
        auto other = std::make_unique<RealFFT>(64);
        other->Init();
        ASSERT_TRUE(other->ForwardToCCS(signal.data(), packed.data()));
        // Exact equality is expected, with no tolerance, because both records run the same plan on
        // the same input.
        EXPECT_EQ(packed, expected);
        ASSERT_TRUE(other->InverseFromCCS(packed.data(), back.data()));
        for (size_t i = 0; i < signal.size(); ++i)
            EXPECT_NEAR(back[i], signal[i], 1e-5f) << i;
        // A new length takes effect only with the next Init.
        other->length = 128;
        other->Init();   // lets go of its plans of 64
        EXPECT_EQ(other->GetSize(), 128u);
    }
    // Cleared so that results left by the other record cannot pass for new ones.
    std::fill(packed.begin(), packed.end(), 0.0f);
    ASSERT_TRUE(forwardOnly.ForwardToCCS(signal.data(), packed.data()));
    EXPECT_EQ(packed, expected);

    // The surviving record of this length has no inverse, yet a new full record must still get
    // one.
    RealFFT again(64);
    again.Init();
    ASSERT_TRUE(again.InverseFromCCS(expected.data(), back.data()));
    for (size_t i = 0; i < signal.size(); ++i)
        EXPECT_NEAR(back[i], signal[i], 1e-5f) << i;
}
