/*
 * Passes the outcome of a load request to whoever waits for it. A request takes a number from
 * NewTicket, Report stores the end under that number, and Wait blocks until it finds an end, a
 * closure or the timeout. One mutex guards the shared state.
 */
#include "jucecorvanelib/src/PresetManager/PresetLoadEnds.h"

namespace Corvane::JuceCorvaneLib
{

uint64_t PresetLoadEnds::NewTicket()
{
    std::lock_guard<std::mutex> lock(mMutex);
    return ++mLastTicket;
}

uint64_t PresetLoadEnds::GetLastTicket() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mLastTicket;
}

void PresetLoadEnds::Report(uint64_t ticket, const PresetLoadEnd& end)
{
    if (ticket == 0)
        return;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // The first report for a ticket wins; a second one changes nothing and wakes nobody.
        if (!mEnds.emplace(ticket, end).second)
            return;
        while (mEnds.size() > kKept)
            mEnds.erase(mEnds.begin());
    }
    mChanged.notify_all();
}

std::optional<PresetLoadEnd> PresetLoadEnds::Wait(uint64_t ticket, std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(mMutex);
    std::optional<PresetLoadEnd> found;
    // The test also runs before the first sleep, so an end reported earlier returns at once. A
    // stored end takes precedence over closure, and a timeout leaves the result empty.
    mChanged.wait_for(lock, timeout, [&] {
        if (const auto at = mEnds.find(ticket); at != mEnds.end())
            found = at->second;
        // Dropped from the kept ends: a whole run of newer requests ended after it.
        else if (mEnds.size() == kKept && ticket < mEnds.begin()->first)
            found = PresetLoadEnd{false, {}, "newer load requests replaced it"};
        else if (mClosed)
            found = PresetLoadEnd{false, {}, *mClosed};
        return found.has_value();
    });
    return found;
}

void PresetLoadEnds::Close(const std::string& problem)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mClosed = problem;
    }
    mChanged.notify_all();
}

} // namespace Corvane::JuceCorvaneLib
