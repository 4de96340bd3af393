#pragma once

// Loads preset requests on a worker thread of its own ("AsyncPresetLoader"). Asynchronous
// requests wait one per slot, the newest: a whole-preset request replaces every waiting one, a
// part request the one of its part, so a burst of any length loads what the user chose last.
// A synchronous request cancels the waiting ones and loads on the calling thread. A load that a
// newer waiting request has made pointless is abandoned (ApplyPreset gives 2); when that newer
// request then fails (a missing file), the abandoned one runs again. A load under way when the
// loads stop (the loader's end, the module's end, a synchronous request cancelling the worker's)
// lets go at its next step (ApplyPreset gives 3, StopReason says why), and once the module's end
// has begun no request is loaded.

#include "jucecorvanelib/src/PresetManager/IAsyncPresetLoadSteps.h"
#include "jucecorvanelib/src/PresetManager/PresetToLoadInfo.h"
#include "jucecorvanelib/src/PresetManager/WorkerThread.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <optional>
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
    // Slots with requests of their own: the whole preset and its two parts.
    static constexpr std::size_t kSlots = 3;
    static constexpr const char* kThreadName = "AsyncPresetLoader";

    // ApplyPreset results.
    static constexpr int kApplied = 0;
    static constexpr int kNotApplied = 1;
    static constexpr int kAbandoned = 2;
    static constexpr int kStopped = 3;
    // Why the loads stopped as the instance closes (the loader's or the module's end).
    static constexpr const char* kClosingReason = "the preset loads were stopped (the instance is closing)";
    // Why the worker's load stopped for a synchronous request.
    static constexpr const char* kCancelledReason = "a load on the message thread cancelled it";

    explicit AsyncPresetLoader(IAsyncPresetLoadSteps& steps) : mSteps(steps) {}
    ~AsyncPresetLoader() override;

    // Owner's thread: starts the worker (std::system_error "thread constructor failed").
    void Start() { StartThread(kThreadName); }

    // Message thread (the only producer). Asynchronous requests return at once; synchronous
    // ones return when their load is done.
    void RequestLoad(const PresetToLoadInfo& request);

    // Thread running the load, called back through the preset manager's load once the file
    // has been read: 0 loaded, 1 not applied, 2 abandoned for a newer request, 3 stopped.
    int ApplyPreset(PresetData& preset, const PresetToLoadInfo& request, IPresetParamWrapper* wrapper);
    // Thread running the load: why a load was stopped (ApplyPreset gave 3).
    std::string StopReason() const;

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
    using Requests = std::array<std::optional<PresetToLoadInfo>, kSlots>;

    // 0 while the load may go on; else kAbandoned or kStopped.
    int LetGo(uint32_t slot);
    // Reports the end of requests that never ran.
    void ReportDropped(const Requests& requests, const std::string& problem);
    // Takes the waiting requests; false when there are none.
    bool TakeWaiting(Requests& outRequests);
    // Worker thread: after a failed request, the loads it abandoned wait again unless a newer
    // request for their slot already does.
    void RequeueAbandoned(uint32_t slot);
    void LoadOne(const PresetToLoadInfo& request);
    void Deliver(int status);
    void PrepareInstruments(const PresetData& preset, uint32_t slot);

    IAsyncPresetLoadSteps& mSteps;
    std::atomic<bool> mBusy{false};
    std::atomic<bool> mCancel{false};
    PresetToLoadInfo mRequest;
    std::mutex mWaitingMutex;   // message thread and worker; never held during a load
    Requests mWaiting;
    // Worker thread only: loads abandoned for a newer request, and whether the current one was.
    Requests mAbandoned;
    bool mCurrentAbandoned = false;
};

} // namespace Corvane::JuceCorvaneLib
