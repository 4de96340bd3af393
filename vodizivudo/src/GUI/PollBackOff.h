#pragma once
// The period of a poll that watches something that seldom changes: fast while it changes, then
// twice as long after each poll that found nothing changed, up to a slow period, so that a still
// editor's polls almost never wake the message thread. Threads: the poll's (message thread).

#include <algorithm>

namespace Corvane::VodizivUdo
{

class PollBackOff
{
public:
    PollBackOff(int inFastMs, int inSlowMs) : mFastMs(inFastMs), mSlowMs(std::max(inFastMs, inSlowMs)), mPeriodMs(inFastMs) {}

    // The period until the next poll, after one that found a change or not.
    int Next(bool inChanged)
    {
        mPeriodMs = inChanged ? mFastMs : std::min(2 * mPeriodMs, mSlowMs);
        return mPeriodMs;
    }
    int Period() const { return mPeriodMs; }
    int Fast() const { return mFastMs; }
    int Slow() const { return mSlowMs; }

private:
    int mFastMs, mSlowMs, mPeriodMs;
};

} // namespace Corvane::VodizivUdo
