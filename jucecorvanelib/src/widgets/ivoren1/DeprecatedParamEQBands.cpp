/*
 * Converts normalised band values to frequencies and Q values along a table of anchor frequencies,
 * and combines the enabled bands into one response. FrequencyOf and XToFrequencyValue walk the
 * same anchors in opposite directions, so a change to one needs the matching change in the other.
 * UpdateSections must run again after a range, frequency, gain or Q changes, because GetMagnitude
 * reads only the stored sections and the on flags.
 */
#include "jucecorvanelib/src/widgets/ivoren1/DeprecatedParamEQBands.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace R = ParamEQResponse;

namespace
{
// The newer editor's band of each of these bands: its shelves are its first and last.
constexpr int kResponseBand[DeprecatedParamEQBands::kBands] = {0, 1, 2, R::kBands - 1};
// The lowest frequency above which each anchor index starts (the first two from 20 Hz on).
constexpr int kAbove[R::kAnchorCount] = {0, 130, 319, 661, 1204, 2017, 3242, 5129, 8095, 12761, 0};
} // namespace

int DeprecatedParamEQBands::AnchorIndexOf(int inFrequency)
{
    if (inFrequency >= 20000)
        return 10;
    // The comparison is strict: 130 still gives index 0 and 131 gives 1.
    for (int index = 9; index >= 1; --index)
        if (inFrequency > kAbove[index])
            return index;
    return inFrequency >= 20 ? 0 : -1;
}

void DeprecatedParamEQBands::SetRange(int inMinFrequency, int inMaxFrequency)
{
    mMinFrequency = inMinFrequency;
    mMaxFrequency = inMaxFrequency;
}

void DeprecatedParamEQBands::SetBandRange(int inBand, int inMin, int inMax)
{
    mBandMin[size_t(inBand)] = inMin;
    mBandMax[size_t(inBand)] = inMax;
}

double DeprecatedParamEQBands::FrequencyOf(int inBand, float inValue) const
{
    const int below = AnchorIndexOf(mMinFrequency);
    const int first = below + 1;
    // Counts the intervals between the anchors inside the range: 12 to 20000 gives below = -1,
    // first = 0 and steps = 10, so a value of 0.25 lands halfway between anchors 2 and 3.
    const int steps = AnchorIndexOf(mMaxFrequency) - below - 1;
    float f = 0.0f;
    if (inValue >= 1.0f)
        f = float(mMaxFrequency);
    else if (inValue < 0.0f || steps <= 0)
        f = R::AnchorAt(first);
    else
    {
        const float s = float(steps) * inValue;
        const int j = int(s);
        f = R::AnchorAt(first + j) + (R::AnchorAt(first + j + 1) - R::AnchorAt(first + j)) * (s - float(j));
    }
    // A band's own range is applied linearly to the result: with 100 to 1100 Hz, 10010 Hz gives r
    // = 0.5 and so 600 Hz.
    if (HasOwnRange(inBand))
    {
        const float r = std::clamp((f - 20.0f) / 19980.0f, 0.0f, 1.0f);
        const auto b = size_t(inBand);
        f = float(mBandMin[b]) + float(mBandMax[b] - mBandMin[b]) * r;
    }
    return double(f);
}

double DeprecatedParamEQBands::QOf(float inValue) const
{
    // The factor is 1 when the maximum is 1000 times the minimum and grows as the range narrows: a
    // ratio of 10 gives about 1.59.
    return double(R::QOf(inValue)) * std::pow(2.0, 1.0 - std::log10(Ratio()) / 3.0);
}

void DeprecatedParamEQBands::UpdateSections()
{
    for (int band = 0; band < kBands; ++band)
    {
        const auto b = size_t(band);
        const float gainDb = 20.0f * std::log10(LinearGainOf(mGain[b]));
        // The shelves use a fixed 1.0; mQ holds only the two peaks, so band 1 reads slot 0.
        const double q = band == 1 || band == 2 ? QOf(mQ[b - 1]) : 1.0;
        // The newer editor's sections realise the opposite gain: asked for the opposite, they are
        // the boost of a positive gain and the cut of a negative one.
        mSections[b] = R::SectionOf(kResponseBand[b], FrequencyOf(band, mFrequency[b]), -double(gainDb), q);
    }
}

double DeprecatedParamEQBands::GetMagnitude(double inFrequency) const
{
    double magnitude = 1.0;
    for (int band = 0; band < kBands; ++band)
        if (mEnabled[size_t(band)] != 0)
            magnitude *= R::MagnitudeOf(mSections[size_t(band)], inFrequency);
    return magnitude;
}

double DeprecatedParamEQBands::FrequencyToX(int inBand, float inValue, int inLeft, int inWidth) const
{
    const double f = FrequencyOf(inBand, inValue);
    return std::floor(double(inLeft) + double(inWidth) * std::log(f / double(mMinFrequency)) / std::log(Ratio()));
}

float DeprecatedParamEQBands::XToFrequencyValue(int inBand, double inX, int inLeft, int inWidth) const
{
    if (inWidth <= 0)
        return 0.0f;
    double f = double(mMinFrequency) * std::pow(Ratio(), double(int(inX) - inLeft) / double(inWidth));
    if (HasOwnRange(inBand))
    {
        const auto b = size_t(inBand);
        const double r = std::clamp((f - mBandMin[b]) / double(mBandMax[b] - mBandMin[b]), 0.0, 1.0);
        f = 20.0 + 19980.0 * r;
    }
    const int below = AnchorIndexOf(mMinFrequency);
    const int top = AnchorIndexOf(mMaxFrequency);
    if (below >= top)
        return 0.0f;
    for (int t = top; t > below; --t)
    {
        const double anchor = R::AnchorAt(t);
        if (f < anchor)
            continue;
        // Returning here also keeps the divisor below from being zero: with a single anchor in
        // range, top is the only index tried.
        if (t == top)
            return 1.0f;
        return float((double(t - below - 1) + (f - anchor) / (double(R::AnchorAt(t + 1)) - anchor)) /
                     double(top - below - 1));
    }
    return 0.0f;
}

} // namespace Corvane::JuceCorvaneLib
