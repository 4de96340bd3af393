/*
 * Turns buffered samples into a steady picture of one display period. A refresh calls DropShown,
 * then Append and SetSamplesRead, then Update, which looks for a trigger crossing, predicts where
 * the next one should fall and resamples from the trigger onto the columns. mConsumed links the
 * rounds: it is set once Update has used the buffer, and DropShown discards samples only then.
 */
#include "jucecorvanelib/src/widgets/OscilloscopeTrace.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Removes every later period that divides an earlier one (duplicates included).
void RemoveMultiples(std::vector<float>& ioPeriods)
{
    // Expects the longest period first. With 0.02 and 0.01 the remainder is 0, so 0.01 goes: a
    // window of 0.02 already holds two of its cycles.
    for (std::size_t i = 0; i < ioPeriods.size(); ++i)
    {
        const float a = ioPeriods[i];
        ioPeriods.erase(std::remove_if(ioPeriods.begin() + std::ptrdiff_t(i) + 1, ioPeriods.end(),
                                       [a](float b) { return std::fmod(a, b) == 0.0f; }),
                        ioPeriods.end());
    }
}
} // namespace

float OscilloscopeTrace::DisplayPeriod(const std::vector<float>& inFrequencies, float inPrevious)
{
    std::vector<float> periods;
    for (const float f : inFrequencies)
        if (f > 0.0f)
            periods.push_back(1.0f / f);
    if (periods.empty())
        return inPrevious;
    std::sort(periods.begin(), periods.end(), std::greater<float>());
    RemoveMultiples(periods);
    // Each pass merges the longest period with the one fitting it worst and removes one entry, so
    // the loop ends.
    while (periods.size() > 1)
    {
        const float longest = periods.front();
        // The distance from the longest period to the nearest multiple of another one.
        const auto distance = [longest](float x) {
            const float r = std::fmod(longest, x);
            return std::min(r, x - r);
        };
        std::sort(periods.begin() + 1, periods.end(), [&](float a, float b) {
            const float da = distance(a);
            const float db = distance(b);
            return da != db ? da > db : a > b;
        });
        const float next = periods[1];
        // k is 0 when the misfit is within 5 % of the longest period. For 0.01 and 0.0049 the
        // misfit is 0.0002, below 0.0005, so 0.01 stands for both.
        const float k = std::max(0.0f, std::ceil((distance(next) - 0.05f * longest) / (0.05f * next)));
        periods[1] = longest + k * next;
        periods.erase(periods.begin());
        RemoveMultiples(periods);
    }
    return std::min(periods.front(), kLongestPeriod);
}

void OscilloscopeTrace::SetSampleRate(float inRate)
{
    if (inRate > 0.0f)
        mSampleRate = inRate;
    SetPeriod(mPeriod);
}

void OscilloscopeTrace::SetPeriod(float inSeconds)
{
    mPeriod = inSeconds;
    // 0.02 s at 44100 Hz are 882 samples. At least 1 is kept because Update divides by this number
    // and takes a modulo with it.
    mPeriodSamples = std::max(1, int(std::floor(mPeriod * mSampleRate)));
    mPhase = 0;
}

void OscilloscopeTrace::Clear()
{
    mSamples.clear();
    mConsumed = false;
    mTrigger = 0.0f;
    mPhase = 0;
}

void OscilloscopeTrace::DropShown()
{
    if (!mConsumed)
        return;
    // Drops up to the end of the shown period or the number of samples read, whichever is more:
    // trigger 100.4, period 882 and 882 read drop 982.
    const std::size_t drop = std::min(mSamples.size(), std::size_t(std::max(int(mTrigger) + mPeriodSamples, mSamplesRead)));
    mSamples.erase(mSamples.begin(), mSamples.begin() + std::ptrdiff_t(drop));
    mConsumed = false;
}

OscilloscopeTrace::Result OscilloscopeTrace::Update(int inWidth, bool inShowing, bool inForceRedraw)
{
    const int period = mPeriodSamples;
    const std::size_t n = mSamples.size();
    // At 882 samples per period at least 1769 must be there, which leaves room to search for a
    // trigger and still show a whole period.
    if (n <= std::size_t(2 * period + 4))
        return Result::kWaiting;
    const bool allZero = std::all_of(mSamples.begin(), mSamples.end(), [](float v) { return v == 0.0f; });
    if (!inShowing)
    {
        mAllZeroLastTime = allZero;
        // Marked as used although nothing is drawn, so that the buffer does not grow while hidden.
        mConsumed = true;
        return Result::kUnchanged;
    }

    const auto [low, high] = std::minmax_element(mSamples.begin(), mSamples.end());
    const float minimum = *low;
    const float maximum = *high;
    const bool crossesZero = (minimum < -0.001f && maximum >= 0.001f) || (minimum >= -0.001f && maximum < 0.001f);
    // A range of -0.2 to 0.6 triggers at 0, one of 0.2 to 0.6 at 0.4, and one of -0.6 to -0.2 at
    // -0.4 on a falling slope.
    const float level = crossesZero ? 0.0f : minimum + (maximum - minimum) / 2.0f;
    const auto crossing = [&](std::size_t g) {
        return level >= 0.0f ? mSamples[g] < level && level <= mSamples[g + 1]
                             : mSamples[g] > level && level >= mSamples[g + 1];
    };
    std::size_t g = std::size_t(mPhase);
    if (g >= n - 1)
        g = 0;
    else
    {
        while (g < n - 1 && !crossing(g))
            ++g;
        if (g >= n - 1)
            g = 0;
    }
    // The fraction of the step to the level, on a falling slope too (a signed step would put a
    // falling trigger before its crossing).
    mTrigger = g < n - 1 && crossing(g)
                   ? float(g) + std::fabs(level - mSamples[g]) / std::fabs(mSamples[g + 1] - mSamples[g])
                   : 0.0f;
    // mConsumed stays false, so the samples are kept and the next refresh adds to them.
    if (mTrigger + float(period) > float(n))
        return Result::kWaiting;

    if (mSamplesRead > period)
    {
        // Moves the trigger on by whole periods and counts it from after the samples read: with
        // 1000 read, period 882 and trigger 100 that is 1764 + 100 - 1000 = 864. Searching from
        // there keeps the picture from jumping between similar crossings.
        const double periods = std::ceil(double(mSamplesRead) / double(period));
        mPhase = uint64_t(std::floor(periods * period + mTrigger - mSamplesRead)) % uint64_t(period);
    }
    else
        mPhase = 0;

    Result result = Result::kUnchanged;
    if (!(allZero && mAllZeroLastTime && !inForceRedraw))
    {
        const int width = std::max(inWidth, 0);
        mDisplay.assign(std::size_t(width), 0.0f);
        const float end = mTrigger + float(period);
        const auto sample = [&](long inIndex) {
            return inIndex < 0 || float(inIndex) >= end || std::size_t(inIndex) >= n ? 0.0f : mSamples[std::size_t(inIndex)];
        };
        const float step = width > 0 ? float(period) / float(width) : 0.0f;
        for (int i = 0; i < width; ++i)
        {
            const float x = mTrigger + float(i) * step;
            const long j = long(std::floor(x));
            const float t = x - float(j);
            const float y0 = sample(j - 1), y1 = sample(j), y2 = sample(j + 1), y3 = sample(j + 2);
            // The polynomial gives y1 at t = 0 and y2 at t = 1, so the curve passes through the
            // samples.
            const float c0 = y1;
            const float c1 = (y2 - y0) / 2.0f;
            const float c2 = (y0 + y2) / 2.0f - y1;
            const float c3 = 4.5f * (y2 - y1) - 1.5f * (y3 - y0);
            const float c4 = -7.5f * (y2 - y1) + 2.5f * (y3 - y0);
            const float c5 = 3.0f * (y2 - y1) - (y3 - y0);
            mDisplay[std::size_t(i)] = ((((c5 * t + c4) * t + c3) * t + c2) * t + c1) * t + c0;
        }
        result = Result::kRedraw;
    }
    mAllZeroLastTime = allZero;
    mConsumed = true;
    return result;
}

} // namespace Corvane::JuceCorvaneLib
