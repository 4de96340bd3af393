/*
 * Computes the curve of several equal filters grouped around one cutoff. Parameter changes update
 * the mode, spread and count and request a recompute only when a value really differs.
 * ComputeResponse then derives the centres and a shared Q from those fields and the base's cutoff
 * and resonance position, and merges the single curves: the highest wins for peaks, band-passes
 * and the pair, while notches add up.
 */
#include "jucecorvanelib/src/widgets/filterScreen/ClusterFilterScreen.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Slots following the base's own, in the order of the names passed to ReadParams; both must change
// together. kCount is the slot of "NbFilters", not the number of entries.
enum ClusterFilterScreenParams
{
    kMode = IFilterScreen::kBaseParamCount,
    kSpread,
    kCount
};
// The positions of n filters (row n - 1).
constexpr float kPositions[5][5] = {
    {0, 0, 0, 0, 0}, {-1, 1, 0, 0, 0}, {-1, 0, 1, 0, 0}, {-1, -0.3333f, 0.3333f, 1, 0}, {-1, -0.5f, 0, 0.5f, 1}};

// Q along the position u, curve 5, between the kind's limits.
float QOf(float inMin, float inMax, float inPosition)
{
    // The last factor is 1 / (e^5 - 1), so position 0 gives the minimum and 1 the maximum. Between
    // 1.5 and 8, position 0.5 gives only about 1.99.
    return inMin + (inMax - inMin) * (std::exp(5.0f * inPosition) - 1.0f) * 0.00678365f;
}
} // namespace

ClusterFilterScreen* ClusterFilterScreen::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                 SShared& ioShared)
{
    // The unique_ptr frees the screen if a later step throws; on success release() hands ownership
    // to the caller.
    auto screen = std::make_unique<ClusterFilterScreen>(
        inName, ReadParams(inNode, inName, ioShared, {"Mode", "Spread", "NbFilters"}));
    ClusterFilterScreen* self = screen.get();
    // The slot works on the screen's own mMode through a reference and a raw pointer, both still
    // valid after release() because the object does not move.
    if (screen->IdAt(kMode) == -1)
        screen->RegisterModeSlot(kModeNames, self->mMode, [self] { self->Recompute(); });
    screen->ReadFilterScreenAttributes(inNode, ioShared);
    // Each kind has its own scale.
    screen->mAdaptiveYAxis = false;
    return screen.release();
}

float ClusterFilterScreen::Centre(float inCutoff, int32_t inCount, int32_t inFilter, float inSpread)
{
    const int32_t n = std::clamp(inCount, 1, 5);
    // The offset is a power of the count: at cutoff 1000 and spread 1, three filters sit near 333,
    // 1000 and 3000 Hz; at spread 0 all share the cutoff. inFilter must lie in 0 .. n - 1.
    return std::clamp(inCutoff * std::pow(float(n), kPositions[n - 1][inFilter] * inSpread), 20.0f, 20000.0f);
}

void ClusterFilterScreen::OnFilterParameterChanged(int32_t inParamId, bool& ioRecompute)
{
    if (inParamId == IdAt(kMode))
    {
        // Compared before the assignment, and only ever or-ed, so a recompute already requested by
        // the caller is not lost.
        ioRecompute = ioRecompute || StepIndex(inParamId) != mMode;
        mMode = StepIndex(inParamId);
    }
    else if (inParamId == IdAt(kSpread))
    {
        const float spread = NormalisedValue(inParamId);
        ioRecompute = ioRecompute || spread != mSpread;
        mSpread = spread;
    }
    else if (inParamId == IdAt(kCount))
    {
        // Five filters at most: the positions have no row for more.
        const int32_t count = std::min(StepIndex(inParamId) + 1, 5);
        ioRecompute = ioRecompute || count != mCount;
        mCount = count;
    }
}

void ClusterFilterScreen::ComputeResponse(const std::vector<float>& inFrequencies, std::vector<float>& ioValues)
{
    const bool peaks = mMode == 0 || mMode == 1;
    const bool bandPasses = mMode == 2 || mMode == 3;
    const bool notches = mMode == 6;
    // Modes 4 and 5, the pair, take the last range here and the last Q limits below.
    mDbScale = peaks ? Range{-1.0f, 5.0f} : bandPasses ? Range{-20.0f, 20.0f} : notches ? Range{-60.0f, 10.0f}
                                                                                         : Range{-40.0f, 30.0f};
    const float u = mResonancePosition;
    const float q = peaks ? QOf(1.5f, 8.0f, u) : bandPasses ? QOf(1.5f, 8.0f, u) : notches ? QOf(1.0f, 8.0f, u)
                                                                                           : QOf(1.5f, 5.0f, u);
    float centres[5];
    for (int32_t j = 0; j < mCount; ++j)
        centres[j] = Centre(mCutoff, mCount, j, mSpread);
    // The factor is ln(10) / 40, so peakA is about 2.82 or 7.94. At a centre the peak formula
    // reduces to peakD * (peakA - 1), about 1.9 or 4.2, which is why its range is just -1 to 5.
    const float peakA = std::exp(0.057564627f * (mMode == 0 ? 18.0f : 36.0f));
    const float peakD = mMode == 0 ? 1.05f : 0.6f;
    const float bandK = mMode == 2 ? 10.0f : 20.0f;
    // The pair: a low-pass below and a high-pass above the cutoff.
    const float c = 1.586f * mSpread + 0.014f;
    // The exponent runs from 0.014 to 1.6 over spread 0 to 1, so the two never quite meet before
    // clamping: cutoff 1000 gives about 978 and 1023 Hz, then 76 and 13100 Hz.
    const float low = std::clamp(mCutoff * std::pow(5.0f, -c), 20.0f, 20000.0f);
    const float high = std::clamp(mCutoff * std::pow(5.0f, c), 20.0f, 20000.0f);
    const float pairK = mMode == 5 ? 20.0f : 10.0f;
    for (size_t i = 0; i < inFrequencies.size(); ++i)
    {
        const float x = inFrequencies[i];
        float& value = ioValues[i];
        if (peaks || bandPasses)
            for (int32_t j = 0; j < mCount; ++j)
            {
                // Here s is the squared frequency ratio, 1 at the centre. A band-pass then reaches
                // bandK * log10(q), about 18 dB for q 8 and bandK 20.
                const float s = (x / centres[j]) * (x / centres[j]);
                const float one = (1.0f - s) * (1.0f - s);
                const float v = peaks ? peakD * (std::sqrt((one + peakA * s / (q * q)) / (one + s / (peakA * q * q))) - 1.0f)
                                      : bandK * std::log10(s / (q * (one + s / (q * q))));
                value = j == 0 ? v : std::max(value, v);
            }
        else if (notches)
            for (int32_t j = 0; j < mCount; ++j)
            {
                const float s = (x / centres[j]) * (x / centres[j]);
                // Adding decibels multiplies the gains, as for filters in series. Unlike the other
                // branches this one builds on the value found in ioValues, so its entries must
                // start at 0.
                value += 20.0f * std::log10((s - 1.0f) * (s - 1.0f) / ((1.0f - s) * (1.0f - s) + s / (q * q)));
            }
        else
        {
            const float sl = (x / low) * (x / low);
            const float sh = (x / high) * (x / high);
            // Both terms approach 0 dB deep in their pass band and reach pairK * log10(q * q) at
            // their own frequency, about 28 dB for q 5 and pairK 20.
            value = std::max(pairK * std::log10(1.0f / ((1.0f - sl) * (1.0f - sl) + sl / (q * q))),
                             pairK * std::log10(sh * sh / ((1.0f - sh) * (1.0f - sh) + sh / (q * q))));
        }
    }
}

} // namespace Corvane::JuceCorvaneLib
