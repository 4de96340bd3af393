#pragma once
// A view's hold on one engine feedback stream: the view counts itself among the stream's readers
// while it shows (the engine side writes nothing while no one reads) and gives its count back when
// it hides, binds another stream or goes.
// Threads: the message thread.

#include "vodizivudo/src/CorvaneProcessor/FeedbackStream.h"

#include <algorithm>
#include <cstddef>

namespace Corvane::JuceCorvaneLib
{

class StreamReading
{
public:
    StreamReading() = default;
    StreamReading(const StreamReading&) = delete;
    StreamReading& operator=(const StreamReading&) = delete;
    ~StreamReading() { Bind(nullptr); }

    // Another stream (null: none); true when it differs from the one held.
    bool Bind(VodizivUdo::FeedbackStream* inStream)
    {
        if (inStream == mStream)
            return false;
        Update(false);
        mStream = inStream;
        return true;
    }
    // Reads while the view shows and a stream is bound; true when reading has just begun (the
    // stream starts from an empty ring then).
    bool Update(bool inShowing)
    {
        const bool read = mStream != nullptr && inShowing;
        if (read == mReading)
            return false;
        mReading = read;
        if (read)
            mStream->AddReader();
        else
            mStream->RemoveReader();
        return read;
    }
    VodizivUdo::FeedbackStream* Get() const { return mStream; }
    bool IsReading() const { return mReading; }

private:
    VodizivUdo::FeedbackStream* mStream = nullptr;
    bool mReading = false;
};

// The refresh period of a shown view that polls its streams: its own while samples arrive, a
// slower one once a few ticks in a row found none (a host running no blocks writes nothing, so
// nothing moves), its own again from the first tick that finds some.
class StreamPollPace
{
public:
    static constexpr int kRestingPeriodMs = 100;
    static constexpr int kEmptyTicksBeforeRest = 8;

    // The period to tick at after a tick that took inTaken samples.
    int Next(int inActivePeriodMs, std::size_t inTaken)
    {
        mEmptyTicks = inTaken > 0 ? 0 : std::min(mEmptyTicks + 1, kEmptyTicksBeforeRest);
        return mEmptyTicks < kEmptyTicksBeforeRest ? inActivePeriodMs : std::max(inActivePeriodMs, kRestingPeriodMs);
    }
    void Reset() { mEmptyTicks = 0; }

private:
    int mEmptyTicks = 0;
};

} // namespace Corvane::JuceCorvaneLib
