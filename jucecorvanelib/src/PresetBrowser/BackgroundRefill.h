#pragma once

// Reads the browser's statements on a worker thread with a connection of its own, so that a
// refill after a write to the database (the preset list of 10,000 rows, the filter columns'
// items) does not stall the message thread. The message thread takes its connection's change
// stamp before the worker starts; the rows come back to it through the installed poster, and are
// handed over only to the last refill asked for (a generation counter): the owner checks that
// its stamp is still the one taken, keeps the rows with it, and runs its refresh, which then finds
// every statement's rows kept.
//
// Threads: Start, Cancel and the destructor on the message thread; the worker reads only its job;
// the poster is called on the worker thread and must be safe there.

#include "jucecorvanelib/src/PresetBrowser/Database.h"
#include "jucecorvanelib/src/PresetBrowser/KeptRows.h"
#include "jucecorvanelib/src/PresetBrowser/PresetFilters.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

// One statement of a refill, read for the rows its owner keeps.
struct RefillRead
{
    KeptRows* owner = nullptr;   // message thread only
    SqlText statement;
    KeptRows::Rows rows;
    bool complete = false;       // read to its end without error
};

struct RefillJob
{
    Database::ChangeStamp stamp;   // the message thread's, before the worker started
    SqlText list;                  // the preset list's statement
    std::vector<PresetRow> listRows;
    std::vector<std::string> notAllowedPaths;
    bool listComplete = false;
    std::vector<RefillRead> reads;
    std::atomic<bool> cancelled{false};
};

class BackgroundRefill
{
public:
    // Runs a task on the message thread later; called on a worker thread.
    using Poster = std::function<void(std::function<void()>)>;
    using Done = std::function<void(RefillJob&)>;

    explicit BackgroundRefill(Database& database) : mDatabase(database) {}
    // Waits for the workers (not once the module's end has begun); nothing is posted afterwards.
    ~BackgroundRefill();
    BackgroundRefill(const BackgroundRefill&) = delete;
    BackgroundRefill& operator=(const BackgroundRefill&) = delete;

    void SetPoster(Poster poster);
    bool HasPoster() const { return mHasPoster; }
    // Reads the job's statements on a worker; done runs on the message thread with the job read,
    // unless another Start or a Cancel came in between. Throws std::system_error when no thread
    // can be started.
    void Start(std::shared_ptr<RefillJob> job, Done done);
    // What is being read is handed to nobody.
    void Cancel();
    // A job is being read or its rows are on their way.
    bool IsPending() const { return mPending; }

private:
    struct Shared
    {
        std::mutex lock;   // the poster and the closed flag
        Poster poster;
        bool closed = false;
    };
    static void Read(Database& database, RefillJob& job);
    void ForgetFinishedWorkers();

    Database& mDatabase;
    std::shared_ptr<Shared> mShared = std::make_shared<Shared>();
    bool mHasPoster = false;
    // The generation of the last Start; a posted hand-over holds it weakly.
    std::shared_ptr<uint64_t> mGeneration = std::make_shared<uint64_t>(0);
    bool mPending = false;
    std::shared_ptr<RefillJob> mCurrent;
    std::vector<std::future<void>> mWorkers;
};

} // namespace Corvane::JuceCorvaneLib
