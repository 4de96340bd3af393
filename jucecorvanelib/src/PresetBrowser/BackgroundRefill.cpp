/*
 * Runs a job's statements on a std::async worker and brings the filled job back through the
 * poster. A result passes two gates: the worker posts it only while the shared state is open and
 * the job is not cancelled, and the message thread accepts it only if the generation has not moved
 * on. The poster and the closed flag sit in mShared, which each worker co-owns and reads under its
 * lock.
 */
#include "jucecorvanelib/src/PresetBrowser/BackgroundRefill.h"

#include "basictools/BackgroundWork.h"
#include "basictools/Log.h"

#include <chrono>

namespace Corvane::JuceCorvaneLib
{

BackgroundRefill::~BackgroundRefill()
{
    {
        std::lock_guard<std::mutex> lock(mShared->lock);
        mShared->closed = true;
        mShared->poster = nullptr;
    }
    if (mCurrent != nullptr)
        mCurrent->cancelled = true;
    // The module's end has begun: a worker may be parked for good, and waiting for it, even
    // through the future's release, would never end.
    if (ModuleEnding())
    {
        // The futures move into heap objects that are never freed, because destroying a std::async
        // future blocks until its task ends.
        for (std::future<void>& worker : mWorkers)
            static_cast<void>(new std::future<void>(std::move(worker)));
        return;
    }
    // Workers use the database by reference, so they must finish before this object's owner can
    // let it go.
    for (std::future<void>& worker : mWorkers)
        if (worker.valid())
            worker.wait();
}

void BackgroundRefill::SetPoster(Poster poster)
{
    // Kept apart so that HasPoster needs no lock; read before the move empties the argument.
    mHasPoster = static_cast<bool>(poster);
    std::lock_guard<std::mutex> lock(mShared->lock);
    mShared->poster = std::move(poster);
}

void BackgroundRefill::Cancel()
{
    // The new generation outdates a hand-over already posted, while the cancelled flag stops a job
    // still being read.
    ++*mGeneration;
    mPending = false;
    if (mCurrent != nullptr)
        mCurrent->cancelled = true;
    mCurrent = nullptr;
}

// Polls without waiting. Without this, mWorkers would gain a future with every Start until
// destruction.
void BackgroundRefill::ForgetFinishedWorkers()
{
    for (auto it = mWorkers.begin(); it != mWorkers.end();)
        if (it->wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            it = mWorkers.erase(it);
        else
            ++it;
}

void BackgroundRefill::Read(Database& database, RefillJob& job)
{
    PresetListSink sink{job.listRows, job.notAllowedPaths};
    job.listComplete = Execute(database, job.list, &ReadPresetListRow, &sink) == 0;
    for (RefillRead& read : job.reads)
    {
        // Cancelling takes effect between statements, not within one; the reads skipped keep
        // complete at false.
        if (job.cancelled)
            return;
        read.complete = KeptRows::Read(database, read.statement, read.rows) == 0;
    }
}

void BackgroundRefill::Start(std::shared_ptr<RefillJob> job, Done done)
{
    Cancel();
    ForgetFinishedWorkers();
    // Taken after Cancel has raised the count: from 4 it becomes 5 and mine is 5. A later Start
    // makes it 6, and this hand-over then returns without calling done.
    const uint64_t mine = *mGeneration;
    std::weak_ptr<uint64_t> generation = mGeneration;
    mCurrent = job;
    mPending = true;
    // The hand-over runs on the message thread: it reaches the owner only while this object
    // lives and only for the last Start.
    auto handOver = [this, generation, mine, job, done = std::move(done)] {
        // The lock fails once the object is gone, so this must come before any member is touched.
        const std::shared_ptr<uint64_t> now = generation.lock();
        if (now == nullptr || *now != mine)
            return;
        mPending = false;
        mCurrent = nullptr;
        done(*job);
    };
    mWorkers.push_back(std::async(std::launch::async, [shared = mShared, &database = mDatabase, job,
                                                      handOver = std::move(handOver)]() mutable {
        {
            // The module's end waits for this work, which gives way to it.
            const BackgroundWorkScope work;
            if (!work.Entered())
                ParkForModuleEnd();
            database.OpenThreadConnection();
            try
            {
                Read(database, *job);
            }
            catch (const std::exception& error)
            {
                CLOG_ERROR("database", "[BackgroundRefill] ", error.what());
                // A failed job is still posted, with the list marked incomplete; reads that
                // finished before the error keep their flags.
                job->listComplete = false;
            }
            database.CloseThreadConnection();
            // Held through the poster call, so the destructor cannot close the shared state
            // halfway through a post.
            std::lock_guard<std::mutex> lock(shared->lock);
            if (!shared->closed && !job->cancelled && shared->poster)
                shared->poster(std::move(handOver));
        }
    }));
}

} // namespace Corvane::JuceCorvaneLib
