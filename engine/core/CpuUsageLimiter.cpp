/*
 * Turns block timings into two estimates, a cost per rendered voice and a fixed remainder, and
 * compares the load they predict with the limit in percent. Within a block the voice-rendering and
 * voice-start times must be recorded before the full-block time, because Record derives the fixed
 * cost from them when the block closes. CheckNewVoice works from the highest of the last three
 * values, CheckShedding from the newest. While the limiter is disabled the measuring calls return
 * early and the histories keep what they held.
 */
#include "engine/core/CpuUsageLimiter.h"

#include <algorithm>
#include <cmath>

namespace Corvane::engine {

void CpuUsageLimiter::History::Add(int64_t v)
{
    if (mCount == 3)
    {
        mValues[0] = mValues[1];
        mValues[1] = mValues[2];
        mCount = 2;
    }
    mValues[mCount++] = v;
}

int64_t CpuUsageLimiter::History::Max() const
{
    // The first value replaces the 0 instead of being compared with it, since a fixed cost can be
    // negative: -5 and -3 give -3.
    int64_t m = 0;
    for (uint32_t i = 0; i < mCount; ++i)
        m = i == 0 ? mValues[0] : std::max(m, mValues[i]);
    return m;
}

CpuUsageLimiter::CpuUsageLimiter(Target* target)
    : mTarget(target),
      mMeasurePoint(PerfLogger::Register({kColumnNames[0], kColumnNames[1], kColumnNames[2]}, 1))
{
}

CpuUsageLimiter::~CpuUsageLimiter() = default;

void CpuUsageLimiter::SetLimitFromNormalized(float normalized)
{
    const float percent = 100.0f * normalized;
    mLimit = std::max(percent, 0.0f);
    mEnabled = percent > 0.0f;
}

void CpuUsageLimiter::ResetHistories()
{
    for (auto& h : mRaw)
        h.Clear();
    mVoiceCost.Clear();
    mFixedCost.Clear();
    mStartsThisBlock = 0;
}

void CpuUsageLimiter::BeginBlock()
{
    if (!mEnabled)
        return;
    BeginMeasure(kFullProcess);
    mMeasuring = true;
    mStartsThisBlock = 0;
}

void CpuUsageLimiter::BeginMeasure(Column c)
{
    if (!mEnabled)
        return;
    mMeasurePoint->Start(c);
}

void CpuUsageLimiter::CountVoiceStart()
{
    if (mEnabled && mMeasuring)
        ++mStartsThisBlock;
}

void CpuUsageLimiter::EndMeasure(Column c)
{
    if (!mEnabled)
        return;
    // The point's stop value (which also feeds the logger's statistics); no timing runs after.
    const int64_t t = mMeasurePoint->Stop(c);
    mMeasurePoint->Columns()[c].start = 0;
    Record(c, t);
}

void CpuUsageLimiter::EndMeasureWith(Column c, int64_t nanoseconds)
{
    if (mEnabled)
        Record(c, nanoseconds);
}

void CpuUsageLimiter::Record(Column c, int64_t t)
{
    mRaw[c].Add(t);
    if (c == kVoicesProcess)
    {
        // With no voice counted nothing is added: that avoids a division by zero and keeps the
        // earlier costs.
        const uint32_t a = mTarget != nullptr ? mTarget->NumProcessedVoices() : 0;
        if (a != 0)
            mVoiceCost.Add(t / static_cast<int64_t>(a));
    }
    else if (c == kFullProcess)
    {
        mMeasuring = false;
        const int64_t v = mRaw[kVoicesProcess].Newest();
        // The starts' share is an estimate from the slowest recent one: a block of 3,000,000 ns
        // with 2,000,000 ns of voices and 3 starts of 100,000 ns leaves 700,000 ns fixed.
        const int64_t s = mStartsThisBlock == 0 ? 0 : mRaw[kStartVoice].Max() * static_cast<int64_t>(mStartsThisBlock);
        mFixedCost.Add(t - (v + s));
    }
}

int CpuUsageLimiter::CheckNewVoice(bool unison) const
{
    if (!mEnabled)
        return 0;
    if (unison && mStartsThisBlock == 0)
        return 0;
    const double f = static_cast<double>(mFixedCost.Max());
    const double p = static_cast<double>(mVoiceCost.Max());
    const double s = static_cast<double>(mRaw[kStartVoice].Max());
    if (mTarget == nullptr)
        return 0;
    const uint32_t a = mTarget->NumPlayingVoices();
    if (a == 0)
        return 0;
    if (p == 0.0)
        return 2;
    const double k = unison ? double(a)
                            : double(a) + double(mTarget->NumExtraVoices()) - double(mTarget->NumFadingVoices());
    const double l = double(mLoadFactor) * 100.0;
    const double limit = mLimit;
    // With k = 10, p = 200,000, f = 1,000,000, s = 100,000, l = 0.00001 and 3 starts, A is 32, B
    // 33 and C 36 percent. A limit of 40 gives 0, 34 gives 2, 32.5 gives 1 and 31 gives 3.
    const double A = ((k + 1.0) * p + f) * l;
    const double B = A + s * l;
    const double C = B + s * double(mStartsThisBlock) * l;
    if (C < limit)
        return 0;
    if (B < limit)
        return 2;
    return (A >= limit || (k * p + f + s) * l >= limit) ? 3 : 1;
}

bool CpuUsageLimiter::EndBlockAndCheckShedding()
{
    EndMeasure(kFullProcess);
    return CheckShedding();
}

bool CpuUsageLimiter::CheckShedding()
{
    if (!mEnabled)
    {
        mOverloadCount = 0;
        return false;
    }
    const float f = static_cast<float>(mFixedCost.Newest()) * 100.0f;
    const float p = static_cast<float>(mVoiceCost.Newest()) * 100.0f;
    const float a = mTarget != nullptr ? static_cast<float>(mTarget->NumProcessedVoices()) : 0.0f;
    const float d = mTarget != nullptr ? static_cast<float>(mTarget->NumFadingVoices()) : 0.0f;
    const float l = mLoadFactor;
    const float load = f * l + (a - d) * p * l;
    // The 5 percent margin keeps small overshoots from counting (a limit of 50 trips above 52.5);
    // the second test keeps the divisor below away from zero.
    if (load > std::min(1.05f * mLimit, 100.0f) && p * l > 0.0001f)
    {
        int64_t n = static_cast<int64_t>(std::ceil((load - mLimit) / (p * l)));
        if (n < 0)
        {
            mOverloadCount = 0;
            return false;
        }
        n = std::min<int64_t>(n, static_cast<int64_t>(a));
        if (n == 0)
        {
            mOverloadCount = 0;
            return false;
        }
        // Tested before the increment, so the sixth overloaded block in a row is the first to
        // return true, as does each one after it until the count is cleared.
        const bool shed = mOverloadCount >= 5;
        ++mOverloadCount;
        return shed;
    }
    mOverloadCount = 0;
    return false;
}

} // namespace Corvane::engine
