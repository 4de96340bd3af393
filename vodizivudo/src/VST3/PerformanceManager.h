#pragma once
// The instance's performance record: per-block audio processing times and per-frame rendering
// times (queued lock-free by their threads, drained into short histories and, while a named
// recording runs, into the recording by one process-wide thread when a queue fills a quarter of
// its room, and by every reader before it reads), named
// values with their units (start-up milestones in seconds, load times in milliseconds), and the
// JSON report of it all.
//
// Threads: PushAudioStatistics from the audio thread and PushRenderStatistics from the render
// thread (lock-free, allocation-free); everything else from any thread under the manager's lock;
// the draining on the managers' thread and on the readers' under the lock (one consumer at a time).

#include "vodizivudo/src/CorvaneProcessor/SpscQueue.h"
#include "vodizivudo/src/VST3/PerformanceStatistics.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Corvane::VodizivUdo
{

class IPerformanceManager
{
public:
    virtual ~IPerformanceManager() = default;
    virtual void RecordValue(const std::string& inName, const std::string& inUnit, float inValue) = 0;
};

class PerformanceManagerImpl : public IPerformanceManager
{
public:
    static constexpr size_t kQueueCapacity = 4096;
    static constexpr size_t kRecordingReserve = 1u << 20;
    static constexpr size_t kRenderHistoryCapacity = 100;

    // Registers with the managers' thread, which runs while any manager lives.
    PerformanceManagerImpl();
    // Unregisters (waiting for a drain in progress) before anything goes.
    ~PerformanceManagerImpl() override;
    PerformanceManagerImpl(const PerformanceManagerImpl&) = delete;
    PerformanceManagerImpl& operator=(const PerformanceManagerImpl&) = delete;

    // A named data point.
    void RecordValue(const std::string& inName, const std::string& inUnit, float inValue) override;
    void SetNamedDataPoint(const char* inName, const char* inUnit, float inValue);
    // The value and unit recorded under the name, if any.
    std::optional<std::pair<float, std::string>> GetValue(const std::string& inName) const;
    std::optional<Performance::NamedDataPoint> GetNamedDataPoint(const std::string& inName) const;
    void CleanNamedDataPoints();

    // Min, max and mean are computed only once enabled.
    void EnableStatistics(bool inEnabled);
    // The managers' thread runs: pushes will be drained.
    static bool IsActive();
    // Whether the draining thread sleeps until a queue a quarter full or a setting wakes it.
    static bool IsAsleep();
    // How often the thread has drained the managers so far.
    static uint64_t GetLookCount();
    // Audio thread. False, the record dropped, when 4096 wait.
    bool PushAudioStatistics(const Performance::AudioProcessingStatistics& inRecord);
    // Render thread; the first frame with a GPU time sets "First onscreen paint" (s since load).
    bool PushRenderStatistics(const Performance::RenderStatistics& inRecord);
    Performance::StatisticsAggregate<Performance::AudioProcessingStatistics> GetAudioStatistics() const;
    Performance::StatisticsAggregate<Performance::RenderStatistics> GetRenderStatistics() const;
    size_t GetAudioHistoryCapacity() const;
    // Copies the newest min(size, max) records, oldest of them first; answers the history's size.
    size_t CopyAudioHistory(Performance::AudioProcessingStatistics* outRecords, size_t inMaxCount) const;

    // A new recording (the records of one running before are discarded); the stop keeps the
    // name for the report.
    void StartRecording(const char* inName);
    void StopRecording();
    // The report to the file, or to the log ("performance", notice) without a path. False, with
    // the reason in outError when given, when the file could not be written whole.
    bool DumpStatistics(const char* inPath, Performance::DumpOptions inOptions, std::string* outError = nullptr);
    // The report as text (what DumpStatistics writes), without clearing anything.
    std::string BuildReport(Performance::DumpOptions inOptions) const;

    // No more draining for this manager (the module goes); the thread ends with the last one.
    void StopDraining();

    // The managers' thread: drains both queues into histories and recordings, then aggregates.
    bool ProcessQueues(); // whether any record arrived
    void UpdateStatistics();

private:
    template <class Record>
    struct Channel
    {
        explicit Channel(size_t inCapacity) : history(inCapacity) {}
        SpscQueue<Record, kQueueCapacity> queue;
        Performance::HistoryRing<Record> history;
        Performance::StatisticsAggregate<Record> aggregate;
        std::vector<Record> recording;
    };
    template <class Record>
    void Drain(Channel<Record>& ioChannel) const;
    // Under the lock. What waits in the queues into the histories (and the recording), the
    // aggregates when enabled: a reader's view includes every record pushed before it.
    void CatchUp() const;
    bool DrainQueues() const;
    void AggregateHistories() const;

    mutable std::recursive_mutex mLock;
    std::atomic<bool> mStatisticsEnabled{false};
    std::string mCurrentRecordingName;
    std::string mLastRecordingName;
    // Mutable: a reader drains the queues into them before it reads.
    mutable Channel<Performance::AudioProcessingStatistics> mAudio{kRenderHistoryCapacity};
    mutable Channel<Performance::RenderStatistics> mRender{kRenderHistoryCapacity};
    std::atomic<bool> mFirstPaintPending{true};
    std::unordered_map<std::string, Performance::NamedDataPoint> mNamedDataPoints;
};

// The time the bundle's static data was initialised: the origin of every start-up milestone.
std::chrono::steady_clock::time_point GetBundleLoadTime();

} // namespace Corvane::VodizivUdo
