#pragma once
// A view's hold on one engine feedback stream: the view counts itself among the stream's readers
// while it shows (the engine side writes nothing while no one reads) and gives its count back when
// it hides, binds another stream or goes.
// Threads: the message thread.

#include "vodizivudo/src/CorvaneProcessor/FeedbackStream.h"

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

} // namespace Corvane::JuceCorvaneLib
