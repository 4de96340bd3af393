/*
 * Turns a stream of samples into one smoothed dB level per display point. Configure must succeed
 * first: it derives the frame size, hop, window, point frequencies, band edges and tilt from the
 * stored settings and the rate. Push then gathers samples into a frame, has AnalyseFrame window
 * and transform each full one, and carries the overlapping tail into the next. AnalyseFrame
 * reduces the bins to one peak per band and smooths the linear values from which the dB levels are
 * taken.
 */
#include "jucecorvanelib/src/widgets/FrequencyAnalysis.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr double kTwoPi = 6.283185307179586;

// Geometric or arithmetic run of inCount values from inFirst to inLast into outValues.
void FillRun(float* outValues, std::size_t inCount, float inFirst, float inLast, bool inGeometric)
{
    if (inCount == 0)
        return;
    outValues[0] = inFirst;
    if (inCount < 2)
        return;
    if (inGeometric)
    {
        // Neighbours differ by one constant ratio, so both ends must be above 0. From 1 to 1000 in
        // 4 values the exponent is 3 / 3 and the ratio 10: 1, 10, 100, 1000.
        const double ratio = std::pow(10.0, (std::log10(double(inLast)) - std::log10(double(inFirst))) / double(inCount - 1));
        double value = inFirst;
        for (std::size_t i = 1; i < inCount; ++i)
            outValues[i] = float(value *= ratio);
    }
    else
    {
        const double step = (double(inLast) - double(inFirst)) / double(inCount - 1);
        for (std::size_t i = 1; i < inCount; ++i)
            outValues[i] = float(double(inFirst) + double(i) * step);
    }
}
} // namespace

// Splits the float into its exponent and a mantissa 1 + m in [1, 2). The cubic stands in for
// log2(1 + m) and meets 0 at m = 0 and 1 at m = 1, so there is no visible jump at powers of two: 8
// has exponent 3 and m = 0 and gives 3. The sign bit is ignored, and 0 gives -127 instead of minus
// infinity.
float SpectrumAnalysis::FastLog2(float inValue)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &inValue, sizeof(bits));
    const int exponent = int((bits >> 23) & 0xFF) - 127;
    const uint32_t mantissaBits = (bits & 0x7FFFFF) | 0x3F800000;
    float mantissa = 0.0f;
    std::memcpy(&mantissa, &mantissaBits, sizeof(mantissa));
    const float m = mantissa - 1.0f;
    return float(exponent) + ((0.16404256f * m - 0.6067376f) * m + 1.442695f) * m;
}

std::shared_ptr<const SpectrumAnalysis::Window> SpectrumAnalysis::SharedWindow(std::size_t inSize)
{
    // The panel's spectra all analyse frames of one length: the first computes the window.
    static std::mutex mutex;
    static std::map<std::size_t, std::weak_ptr<const Window>> windows;
    const std::lock_guard<std::mutex> lock(mutex);
    // The map holds weak pointers, so a table lives only as long as some analysis uses it; an
    // expired entry is computed again below.
    if (std::shared_ptr<const Window> shared = windows[inSize].lock())
        return shared;
    auto window = std::make_shared<Window>();
    window->mValues.resize(inSize);
    double sum = 0.0;
    for (std::size_t k = 0; k < inSize; ++k)
    {
        window->mValues[k] = float(0.5 - 0.5 * std::cos(kTwoPi * double(k) / double(inSize - 1)));
        sum += window->mValues[k];
    }
    // A Hann window averages about 0.5, so the gain comes out near 2. At size 2 both values are 0
    // and the fallback avoids a division by 0.
    window->mAmplitudeGain = sum > 0.0 ? float(double(inSize) / sum) : 1.0f;
    windows[inSize] = window;
    return window;
}

void SpectrumAnalysis::Configure(float inSampleRate, std::size_t inPointCount)
{
    // Written as a negation so that NaN is turned away as well; the previous configuration then
    // stays in force.
    if (!(inSampleRate > 0.0f))
        return;
    mSampleRate = inSampleRate;
    uint64_t size = std::max<uint64_t>(mSettings.mWindowSize, 2);
    if (mSettings.mWindowFollowsRate)
    {
        // Rounds to the nearest doubling of 44100: 48000 gives 0.12 and k = 0, 96000 gives 1.12
        // and k = 1. Lower rates do not shrink the frame.
        const int k = int(std::lround(std::log2(double(inSampleRate) / 44100.0)));
        if (k >= 1)
            size <<= k;
    }
    mSize = std::size_t(size);
    mFFT->length = size;
    mFFT->Init(RealFFT::Transforms::ForwardOnly);
    mWindow = SharedWindow(mSize);
    mAmplitudeGain = mWindow->mAmplitudeGain;
    ReleaseFrame();

    // The hop, never 0 nor beyond the frame.
    double hop = double(mSize) / 2.0;
    if (mSettings.mOverlapFactor > 0.0f)
        hop = double(mSize) / double(mSettings.mOverlapFactor);
    else if (mSettings.mHopTimeMs >= 0.0f)
        hop = std::min(double(mSize), double(inSampleRate) * double(mSettings.mHopTimeMs) * 0.001);
    mHop = std::clamp<std::size_t>(std::size_t(hop), 1, mSize);
    // The smoothing follows the time between two frames, given or not.
    const double hopMs = mSettings.mHopTimeMs >= 0.0f ? double(mSettings.mHopTimeMs)
                                                      : 1000.0 * double(mHop) / double(inSampleRate);
    // With the factor 2.2 a step in level is about 89 % closed after the averaging time. A hop of
    // 35 ms against 70 ms gives 1 - exp(-1.1), about 0.67.
    mSmoothing = mSettings.mAveragingMs > 0.0f
                     ? float(std::clamp(1.0 - std::exp(-2.2 * hopMs / double(mSettings.mAveragingMs)), 1e-6, 1.0))
                     : 1.0f;

    const std::size_t points = inPointCount;
    mBinWidth = (inSampleRate / 2.0f) / float(mSize / 2);
    const float minimum = std::max(1.0f, mSettings.mMinFrequency);
    // At 44100 Hz and 16384 samples a bin is 2.69 Hz wide, rounded up to 3, so the limit is 22047
    // Hz.
    mEdgeLimit = inSampleRate / 2.0f - std::ceil(mBinWidth);
    mMaxFrequency = std::max(minimum, std::min(mSettings.mMaxFrequency, mEdgeLimit));
    mPointFrequencies.assign(points, 0.0f);
    if (points > 0)
        FillRun(mPointFrequencies.data(), points, minimum, mMaxFrequency, mSettings.mLogAxis);
    mBandEdges.assign(points + 1, 0.0f);
    if (points > 0)
        FillBandEdges();
    mTiltGains.clear();
    if (points > 0 && mSettings.mTiltDbPerOctave != 0.0f)
    {
        mTiltGains.resize(points);
        // 0.1660964 is log2(10) / 20 and turns dB into a power of two: 3 dB per octave, one octave
        // above the centre, gives 2^0.498 = 1.41.
        for (std::size_t j = 0; j < points; ++j)
            mTiltGains[j] = std::exp2(std::log2(mPointFrequencies[j] / mSettings.mTiltCentre) *
                                      mSettings.mTiltDbPerOctave * 0.1660964f);
    }
    mSmoothed.assign(points, 0.0f);
    mDb.assign(points, kSilenceDb);
    mHasData = false;
}

void SpectrumAnalysis::FillBandEdges()
{
    const std::size_t points = mPointFrequencies.size();
    const float minimum = mPointFrequencies.front();
    const float maximum = mMaxFrequency;
    const bool log = mSettings.mLogAxis;
    const float decades = FastLog10(maximum / minimum);
    float step = 0.0f;
    float half = 1.0f;
    float first = 0.0f;
    float last = 0.0f;
    if (log)
    {
        step = decades / float(points);
        half = std::pow(10.0f, step / 2.0f);
        first = minimum / half;
        last = maximum * half;
    }
    else
    {
        step = points > 1 ? (maximum - minimum) / float(points - 1) : 0.0f;
        first = minimum - step / 2.0f;
        last = maximum + step / 2.0f;
    }
    std::size_t start = 0;
    std::size_t count = points + 1;
    // Happens on a linear axis whose minimum is under half a step. Edge 0 is pinned to 0 Hz and
    // the run starts at edge 1, half a step above the first point.
    if (first < 0.0f)
    {
        mBandEdges[0] = 0.0f;
        first = minimum + step / 2.0f;
        start = 1;
        count = points;
    }
    // The same at the top: the last edge is pinned to the limit and the run ends one edge earlier,
    // half a step below the last point.
    if (last > mEdgeLimit)
    {
        mBandEdges[points] = mEdgeLimit;
        --count;
        last = log ? maximum / half : maximum - step / 2.0f;
    }
    FillRun(mBandEdges.data() + start, count, first, last, log);
}

void SpectrumAnalysis::ReleaseFrame()
{
    // Swapping with an empty vector frees the memory, which clear() would not. Push takes the
    // empty mFrame as its sign to allocate again.
    for (std::vector<float>* buffer : {&mFrame, &mWindowed, &mSpectrum, &mBins})
        std::vector<float>().swap(*buffer);
    mFill = 0;
}

void SpectrumAnalysis::ResetLevels()
{
    std::fill(mSmoothed.begin(), mSmoothed.end(), 0.0f);
    std::fill(mDb.begin(), mDb.end(), kSilenceDb);
    mHasData = false;
}

bool SpectrumAnalysis::Push(const float* inSamples, std::size_t inCount)
{
    if (!IsConfigured())
        return false;
    if (mFrame.empty() && inCount > 0)
    {
        mFrame.assign(mSize, 0.0f);
        mWindowed.assign(mSize, 0.0f);
        mSpectrum.assign(mSize + 2, 0.0f);
        mBins.assign(mSize / 2 + 1, 0.0f);
    }
    bool analysed = false;
    while (inCount > 0)
    {
        const std::size_t taken = std::min(inCount, mSize - mFill);
        std::copy(inSamples, inSamples + taken, mFrame.begin() + std::ptrdiff_t(mFill));
        mFill += taken;
        inSamples += taken;
        inCount -= taken;
        if (mFill < mSize)
            break;
        AnalyseFrame();
        analysed = true;
        // The overlap: the frame's tail starts the next one.
        std::copy(mFrame.begin() + std::ptrdiff_t(mHop), mFrame.end(), mFrame.begin());
        // As the hop is at least 1, the frame has room again and the loop moves on. With N = 16384
        // and a hop of 4096, 12288 samples are kept.
        mFill = mSize - mHop;
    }
    return analysed;
}

void SpectrumAnalysis::AnalyseFrame()
{
    double sum = 0.0;
    const float* window = mWindow->mValues.data();
    for (std::size_t k = 0; k < mSize; ++k)
    {
        mWindowed[k] = mFrame[k] * window[k];
        sum += mWindowed[k];
    }
    const std::size_t points = mDb.size();
    const float alpha = mSmoothing;
    // The sum is a cheap first test; since positive and negative samples can cancel out, a zero
    // sum still needs the full check.
    const bool silent = sum == 0.0 && std::all_of(mWindowed.begin(), mWindowed.end(), [](float v) { return v == 0.0f; });
    if (!silent && mFFT->ForwardToCCS(mWindowed.data(), mSpectrum.data()))
    {
        for (std::size_t b = 0; b < mBins.size(); ++b)
            mBins[b] = std::hypot(mSpectrum[2 * b], mSpectrum[2 * b + 1]);
        const std::size_t lastBin = mBins.size() - 1;
        const auto at = [&](std::size_t inBin) { return mBins[std::min(inBin, lastBin)]; };
        const float gain = mAmplitudeGain / float(mSize / 2);
        for (std::size_t j = 0; j < points; ++j)
        {
            // Band edges become fractional bin positions: with bins of 2.69 Hz, 100 Hz is 37.15,
            // read 15 % of the way from bin 37 to 38.
            const float lo = mBandEdges[j] / mBinWidth;
            const float hi = mBandEdges[j + 1] / mBinWidth;
            const std::size_t a = std::min(std::size_t(lo), lastBin);
            const std::size_t b = std::min(std::size_t(hi), lastBin);
            float peak = std::max(at(a) + (at(a + 1) - at(a)) * (lo - float(a)), at(b) + (at(b + 1) - at(b)) * (hi - float(b)));
            for (std::size_t k = a + 1; k <= b; ++k)
                peak = std::max(peak, mBins[k]);
            if (!mTiltGains.empty())
                peak *= mTiltGains[j];
            mSmoothed[j] += (peak * gain - mSmoothed[j]) * alpha;
        }
    }
    else
        for (std::size_t j = 0; j < points; ++j)
            mSmoothed[j] *= 1.0f - alpha;
    mHasData = false;
    for (std::size_t j = 0; j < points; ++j)
    {
        // The test keeps log10 away from 0. A decaying value can fall below -300 dB, so only
        // levels strictly above silence count as data.
        mDb[j] = mSmoothed[j] > 0.0f ? 20.0f * std::log10(mSmoothed[j]) : kSilenceDb;
        mHasData = mHasData || mDb[j] > kSilenceDb;
    }
}

} // namespace Corvane::JuceCorvaneLib
