#pragma once

// Loads preset requests on a worker thread of its own ("AsyncPresetLoader"). Asynchronous
// requests queue (at most 10 waiting; more are dropped) and bursts are coalesced: only the
// newest whole-preset request and the part requests that came after it, the newest per part,
// load. A synchronous request cancels the queue and loads on the calling thread. A load that a
// newer waiting request has made pointless is abandoned (ApplyPreset gives 2).

#include "jucecorvanelib/src/PresetManager/IAsyncPresetLoadSteps.h"
#include "jucecorvanelib/src/PresetManager/PresetToLoadInfo.h"
#include "jucecorvanelib/src/PresetManager/WorkerThread.h"

#include <boost/lockfree/spsc_queue.hpp>

#include <atomic>
#include <cstddef>
#include <string>

namespace Corvane::JuceCorvaneLib
{

class IPresetParamWrapper;

// True on the loader's worker thread once it has run; the controller then routes that
// thread's parameter reads and writes to the slot's load-time parameter set.
bool IsPresetLoaderThread();

class AsyncPresetLoader : public WorkerThread<AsyncPresetLoader>
{
public:
    static constexpr std::size_t kQueueCapacity = 10;
    static constexpr const char* kThreadName = "AsyncPresetLoader";

    // ApplyPreset results.
    static constexpr int kApplied = 0;
    static constexpr int kNotApplied = 1;
    static constexpr int kAbandoned = 2;

    explicit AsyncPresetLoader(IAsyncPresetLoadSteps& steps) : mSteps(steps) {}
    ~AsyncPresetLoader() override;

    // Owner's thread: starts the worker (std::system_error "thread constructor failed").
    void Start() { StartThread(kThreadName); }

    // Message thread (the only producer). Asynchronous requests return at once; synchronous
    // ones return when their load is done.
    void RequestLoad(const PresetToLoadInfo& request);

    // Thread running the load, called back through the preset manager's load once the file
    // has been read: 0 loaded, 1 not applied, 2 abandoned.
    int ApplyPreset(PresetData& preset, const PresetToLoadInfo& request, IPresetParamWrapper* wrapper);

    // Owner's thread: stops the worker and waits for it; nothing when it is not running.
    void StopLoading() { StopThread(); }

    // Any thread: a preset is being loaded by the worker.
    bool IsLoading() const { return mBusy.load(); }
    // Any thread: a synchronous request or the end of the loader wants the worker to let go.
    bool IsCancelling() const { return mCancel.load() || IsStopRequested(); }

    // Worker thread only.
    void Execute();

    // The request being applied (worker or synchronous caller) and the last loaded path.
    const PresetToLoadInfo& GetRequestInProgress() const { return mRequest; }

private:
    bool IsAbandoned(uint32_t slot);
    void LoadOne(const PresetToLoadInfo& request);
    void Deliver(int status);
    void PrepareInstruments(const PresetData& preset, uint32_t slot);

    IAsyncPresetLoadSteps& mSteps;
    std::atomic<bool> mBusy{false};
    std::atomic<bool> mCancel{false};
    PresetToLoadInfo mRequest;
    boost::lockfree::spsc_queue<PresetToLoadInfo, boost::lockfree::capacity<kQueueCapacity>> mQueue;
};

} // namespace Corvane::JuceCorvaneLib
