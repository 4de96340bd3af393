#include "vodizivudo/src/VST3/PerformanceManager.h"

#include "basictools/Log.h"
#include "basictools/MultiThreadLoader.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cerrno>
#include <cstring>
#include <limits>
#include <thread>

#include <linux/membarrier.h>
#include <semaphore.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Corvane::VodizivUdo
{

using Performance::AudioProcessingStatistics;
using Performance::NamedDataPoint;
using Performance::RenderStatistics;
using Performance::StatisticsAggregate;

namespace
{
const std::chrono::steady_clock::time_point gBundleLoadTime = std::chrono::steady_clock::now();

// One thread for every living manager, asleep until a pusher wakes it: a queue that holds a
// quarter of its room (1,024 records: 1.4 s of 64-frame blocks at 48 kHz, 0.17 s of 32-frame
// blocks at 192 kHz, and three quarters left for the wake to come) or a change of settings. It
// then drains every manager and sleeps again. Whoever reads what the records make (histories,
// aggregates, the report) drains what waits first, so a reader sees every record pushed before it
// asked. Each wake takes a core from whatever runs there, often the host's audio thread, and
// leaves its caches to refill: a look once a millisecond cost a 32-voice engine half a per cent to
// one per cent of its time, and a look every 16 ms while blocks ran still woke it 62 times a
// second for records nobody read. It never waits for the managers' list, so that a manager going
// may stop it while holding the list.
constexpr char kThreadName[] = "PerformanceManagers";
constexpr size_t kWakeSize = PerformanceManagerImpl::kQueueCapacity / 4;
// After a look that found the managers' list busy (a manager coming or going), the next one.
constexpr std::chrono::milliseconds kBusyPause{1};

// Whether the kernel runs a full memory barrier on every thread of this process on request, the
// caller's own side of an asymmetric barrier (registered once; false where it does not).
bool RegisterProcessBarrier()
{
    const long commands = syscall(SYS_membarrier, MEMBARRIER_CMD_QUERY, 0, 0);
    if (commands < 0 || (commands & MEMBARRIER_CMD_PRIVATE_EXPEDITED) == 0)
        return false;
    return syscall(SYS_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) == 0;
}

class ManagersThread
{
public:
    ManagersThread() { sem_init(&mSleep, 0, 0); }
    ~ManagersThread()
    {
        Stop();
        sem_destroy(&mSleep);
    }
    void Add(PerformanceManagerImpl* inManager)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mManagers.push_back(inManager);
        if (mManagers.size() == 1)
        {
            mExit = false;
            mThread = std::thread([this] { Run(); });
        }
    }
    void Remove(PerformanceManagerImpl* inManager)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mManagers.erase(std::remove(mManagers.begin(), mManagers.end(), inManager), mManagers.end());
        if (mManagers.empty())
            Stop();
    }
    bool IsRunning() const { return mRunning; }
    bool IsAsleep() const { return mSleeping; }
    uint64_t GetLookCount() const { return mLooks; }
    // Any thread, the audio thread too (no lock, no allocation): one post per sleep. With the
    // process-wide barrier the thread raises before its last look, a pusher reads the flag
    // without a locked operation (every block otherwise): either its read comes after that barrier
    // and sees the flag, or its record was visible to the last look.
    void Wake()
    {
        if (mAsymmetricBarrier.load(std::memory_order_relaxed))
        {
            std::atomic_signal_fence(std::memory_order_seq_cst);
            if (!mSleeping.load(std::memory_order_relaxed))
                return;
        }
        if (mSleeping.exchange(false, std::memory_order_acq_rel))
            sem_post(&mSleep);
    }

private:
    void Stop()
    {
        if (!mThread.joinable())
            return;
        {
            std::lock_guard<std::mutex> lock(mPauseMutex);
            mExit = true;
        }
        mWake.notify_all();
        sem_post(&mSleep);
        mThread.join();
        // A post the thread did not take would only cut its next sleep short.
        while (sem_trywait(&mSleep) == 0)
        {
        }
        mSleeping = false;
    }
    // False when the list was busy, so that nothing could be looked at.
    bool Drain()
    {
        if (!mMutex.try_lock())
            return false;
        ++mLooks;
        for (PerformanceManagerImpl* manager : mManagers)
        {
            manager->ProcessQueues();
            manager->UpdateStatistics();
        }
        mMutex.unlock();
        return true;
    }
    void Sleep()
    {
        while (sem_wait(&mSleep) != 0 && errno == EINTR)
        {
        }
    }
    void Run()
    {
        SetCurrentThreadName(kThreadName, sizeof(kThreadName) - 1);
        mAsymmetricBarrier.store(RegisterProcessBarrier(), std::memory_order_relaxed);
        mRunning = true;
        while (!mExit)
        {
            // The flag goes up before the look: a wake after it posts, a record pushed before it
            // is drained now.
            mSleeping.store(true, std::memory_order_seq_cst);
            if (mAsymmetricBarrier.load(std::memory_order_relaxed))
                syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0);
            if (Drain())
            {
                Sleep();
                continue;
            }
            // The list was busy: take a post made meanwhile, or the next sleep ends at once.
            if (!mSleeping.exchange(false, std::memory_order_acq_rel))
                Sleep();
            std::unique_lock<std::mutex> lock(mPauseMutex);
            mWake.wait_for(lock, kBusyPause, [this] { return mExit.load(); });
        }
        mRunning = false;
    }

    std::mutex mMutex;
    std::vector<PerformanceManagerImpl*> mManagers;
    std::thread mThread;
    std::mutex mPauseMutex;
    std::condition_variable mWake;
    sem_t mSleep;
    std::atomic<bool> mSleeping{false};
    // The kernel's process-wide barrier is registered for this process (otherwise a push takes
    // the locked exchange).
    std::atomic<bool> mAsymmetricBarrier{false};
    std::atomic<bool> mExit{false};
    std::atomic<bool> mRunning{false};
    std::atomic<uint64_t> mLooks{0};
};

ManagersThread& GetManagersThread()
{
    static ManagersThread thread;
    return thread;
}

template <class Record, size_t N>
void Aggregate(const Performance::HistoryRing<Record>& inHistory, StatisticsAggregate<Record>& outAggregate,
               float Record::*const (&inFields)[N])
{
    if (inHistory.Size() == 0)
        return;
    for (float Record::*field : inFields)
    {
        float minimum = std::numeric_limits<float>::max();
        float maximum = -std::numeric_limits<float>::max();
        float mean = 0.0f;
        for (size_t k = 0; k < inHistory.Size(); ++k)
        {
            const float x = inHistory.At(k).*field;
            minimum = std::min(minimum, x);
            maximum = std::max(maximum, x);
            mean = (mean * static_cast<float>(k) + x) / static_cast<float>(k + 1);
        }
        outAggregate.minimum.*field = minimum;
        outAggregate.maximum.*field = maximum;
        outAggregate.mean.*field = mean;
    }
}

float AudioProcessingStatistics::*const kAudioFields[] = {
    &AudioProcessingStatistics::totalTime, &AudioProcessingStatistics::mainSlot, &AudioProcessingStatistics::slotA,
    &AudioProcessingStatistics::slotB, &AudioProcessingStatistics::slotC};
float RenderStatistics::*const kRenderFields[] = {
    &RenderStatistics::frameInterval, &RenderStatistics::renderFrame, &RenderStatistics::messageManagerLock,
    &RenderStatistics::repaint,       &RenderStatistics::renderOpenGL, &RenderStatistics::swapBuffers,
    &RenderStatistics::gpu};
} // namespace

std::chrono::steady_clock::time_point GetBundleLoadTime()
{
    return gBundleLoadTime;
}

PerformanceManagerImpl::PerformanceManagerImpl() { GetManagersThread().Add(this); }

PerformanceManagerImpl::~PerformanceManagerImpl() { StopDraining(); }

void PerformanceManagerImpl::StopDraining() { GetManagersThread().Remove(this); }

bool PerformanceManagerImpl::IsActive() { return GetManagersThread().IsRunning(); }

bool PerformanceManagerImpl::IsAsleep() { return GetManagersThread().IsAsleep(); }

uint64_t PerformanceManagerImpl::GetLookCount() { return GetManagersThread().GetLookCount(); }

void PerformanceManagerImpl::RecordValue(const std::string& inName, const std::string& inUnit, float inValue)
{
    SetNamedDataPoint(inName.c_str(), inUnit.c_str(), inValue);
}

void PerformanceManagerImpl::SetNamedDataPoint(const char* inName, const char* inUnit, float inValue)
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    NamedDataPoint& point = mNamedDataPoints[inName];
    // Two characters at most, NUL filled: a two-character unit has no terminator.
    point.unit = {};
    for (size_t i = 0; inUnit != nullptr && i < point.unit.size() && inUnit[i] != '\0'; ++i)
        point.unit[i] = inUnit[i];
    if (point.count < std::numeric_limits<uint16_t>::max())
        ++point.count;
    point.value = inValue;
}

std::optional<NamedDataPoint> PerformanceManagerImpl::GetNamedDataPoint(const std::string& inName) const
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    const auto found = mNamedDataPoints.find(inName);
    if (found == mNamedDataPoints.end())
        return std::nullopt;
    return found->second;
}

std::optional<std::pair<float, std::string>> PerformanceManagerImpl::GetValue(const std::string& inName) const
{
    const auto point = GetNamedDataPoint(inName);
    if (!point)
        return std::nullopt;
    return std::make_pair(point->value, std::string(point->unit.data(), strnlen(point->unit.data(), point->unit.size())));
}

void PerformanceManagerImpl::CleanNamedDataPoints()
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    mNamedDataPoints.clear();
}

bool PerformanceManagerImpl::PushAudioStatistics(const AudioProcessingStatistics& inRecord)
{
    const bool pushed = mAudio.queue.Push(inRecord);
    if (mAudio.queue.Size() >= kWakeSize)
        GetManagersThread().Wake();
    return pushed;
}

bool PerformanceManagerImpl::PushRenderStatistics(const RenderStatistics& inRecord)
{
    if (mFirstPaintPending && inRecord.gpu != 0.0f && !std::isnan(inRecord.gpu))
    {
        mFirstPaintPending = false;
        const auto elapsed = std::chrono::steady_clock::now() - gBundleLoadTime;
        SetNamedDataPoint("First onscreen paint", "s",
                          static_cast<float>(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count() * 1e-9));
    }
    const bool pushed = mRender.queue.Push(inRecord);
    if (mRender.queue.Size() >= kWakeSize)
        GetManagersThread().Wake();
    return pushed;
}

void PerformanceManagerImpl::EnableStatistics(bool inEnabled)
{
    mStatisticsEnabled = inEnabled;
    GetManagersThread().Wake();
}

StatisticsAggregate<AudioProcessingStatistics> PerformanceManagerImpl::GetAudioStatistics() const
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    CatchUp();
    return mAudio.aggregate;
}

StatisticsAggregate<RenderStatistics> PerformanceManagerImpl::GetRenderStatistics() const
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    CatchUp();
    return mRender.aggregate;
}

size_t PerformanceManagerImpl::GetAudioHistoryCapacity() const
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    CatchUp();
    return mAudio.history.Capacity();
}

size_t PerformanceManagerImpl::CopyAudioHistory(AudioProcessingStatistics* outRecords, size_t inMaxCount) const
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    CatchUp();
    const size_t size = mAudio.history.Size();
    const size_t count = std::min(size, inMaxCount);
    for (size_t i = 0; i < count; ++i)
        outRecords[i] = mAudio.history.At(size - count + i);
    return size;
}

void PerformanceManagerImpl::StartRecording(const char* inName)
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    if (!mCurrentRecordingName.empty())
        CLOG("performance", 3, "A recording was already running: ", mCurrentRecordingName,
             ". Its records are discarded.");
    mAudio.recording.clear();
    mRender.recording.clear();
    mLastRecordingName.clear();
    mCurrentRecordingName = inName != nullptr ? inName : "";
}

void PerformanceManagerImpl::StopRecording()
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    if (mCurrentRecordingName.empty())
        CLOG("performance", 3, "No recording is running.");
    mLastRecordingName = std::exchange(mCurrentRecordingName, std::string());
}

void PerformanceManagerImpl::CatchUp() const
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    DrainQueues();
    if (mStatisticsEnabled)
        AggregateHistories();
}

template <class Record>
void PerformanceManagerImpl::Drain(Channel<Record>& ioChannel) const
{
    const bool recording = !mCurrentRecordingName.empty();
    if (recording && ioChannel.recording.capacity() == 0)
        ioChannel.recording.reserve(kRecordingReserve);
    Record record;
    bool drained = false;
    while (ioChannel.queue.Pop(record))
    {
        drained = true;
        if (recording)
            ioChannel.recording.push_back(record);
        ioChannel.history.Push(record);
    }
    if (drained && recording && ioChannel.recording.size() >= kRecordingReserve)
        CLOG("performance", 3, "Reserve size was reached for recording. Recording is too long and will cause a reallocation.");
}

bool PerformanceManagerImpl::ProcessQueues()
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    return DrainQueues();
}

bool PerformanceManagerImpl::DrainQueues() const
{
    // Audio keeps one second of blocks at the rate and block size of a record.
    const auto fit = [this](const AudioProcessingStatistics& inRecord) {
        const uint32_t rate = inRecord.sampleRate > 0.0f ? static_cast<uint32_t>(inRecord.sampleRate) : 0u;
        const size_t capacity = inRecord.numSamples > 0 ? rate / inRecord.numSamples : 0u;
        if (capacity > 0 && capacity != mAudio.history.Capacity())
            mAudio.history.Resize(capacity);
    };
    const bool audioArrived = !mAudio.queue.Empty();
    const bool renderArrived = !mRender.queue.Empty();
    // Many records drained at once fill a history already of their rate's size.
    if (const AudioProcessingStatistics* first = mAudio.queue.Front())
        fit(*first);
    Drain(mAudio);
    Drain(mRender);
    if (audioArrived && mAudio.history.Size() > 0)
        fit(mAudio.history.Newest());
    return audioArrived || renderArrived;
}

void PerformanceManagerImpl::UpdateStatistics()
{
    if (!mStatisticsEnabled)
        return;
    std::lock_guard<std::recursive_mutex> lock(mLock);
    AggregateHistories();
}

void PerformanceManagerImpl::AggregateHistories() const
{
    Aggregate(mAudio.history, mAudio.aggregate, kAudioFields);
    Aggregate(mRender.history, mRender.aggregate, kRenderFields);
}

} // namespace Corvane::VodizivUdo
