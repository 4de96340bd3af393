#pragma once

// How each asynchronous load request ended, kept under the request's ticket for whoever asked
// for the load and waits for its end on a thread of its own (the remote console's session). A
// request ends once: loaded (its step 2 made it the current preset), or not, with the reason;
// the first end reported for a ticket is the one kept.
//
// Threads: Report and Close on any thread (the loader's worker, the message thread); Wait on any
// thread but the one the load needs to end (the message thread runs step 2). Shared by the preset
// manager with whoever waits, so that a wait outlives the manager.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace Corvane::JuceCorvaneLib
{

struct PresetLoadEnd
{
    bool loaded = false;
    std::string presetName; // the loaded preset's name
    std::string problem;    // why it was not loaded
};

class PresetLoadEnds
{
public:
    // A ticket for a new request: never 0.
    uint64_t NewTicket();
    uint64_t GetLastTicket() const;
    // Ticket 0 (a request nobody waits for) and a second end of one ticket are ignored.
    void Report(uint64_t ticket, const PresetLoadEnd& end);
    // The end of that ticket's request, waiting for it at most the timeout; nothing when it has
    // not ended by then.
    std::optional<PresetLoadEnd> Wait(uint64_t ticket, std::chrono::milliseconds timeout);
    // No request ends any more (the loads were stopped): every request not ended yet, waited for
    // now or later, ends with the problem.
    void Close(const std::string& problem);

private:
    // The ends of the newest requests; older ones were replaced long before anyone asks.
    static constexpr size_t kKept = 64;

    mutable std::mutex mMutex;
    std::condition_variable mChanged;
    uint64_t mLastTicket = 0;
    std::map<uint64_t, PresetLoadEnd> mEnds;
    std::optional<std::string> mClosed;
};

} // namespace Corvane::JuceCorvaneLib
