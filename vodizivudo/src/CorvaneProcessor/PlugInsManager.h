#pragma once
// Owner of the engine libraries named by the processor descriptors, their factories, the engine
// slots with their instances, the engine cache and the per-slot output-value tables.
//
// Each slot has a main instance (the one the mixer renders), a second instance (rendered while
// a transition plays both) and a standby instance (held ready by the controller). Three lock
// words per slot keep the audio thread from ever waiting:
// - main lock: guards the main instance (0 free, 1 audio thread, 2 another thread);
// - second lock: guards the second instance (same values);
// - task lock: guards the slot's output tables (1 read-back or binding, 2 table swap).
// The audio thread skips a slot whose lock is wanted or taken. Any other thread raises the
// slot's wanted flag and spins (1 ms sleeps) until it owns the lock.
//
// Threads: Init, LoadPlugInsFactories, the slot, cache and binding operations run on the
// controller's threads, never the audio thread, and are not called concurrently with each
// other. The Try*/Unlock* lock operations, ReadBackOutputTables, GetSlotHandler and the
// exchange operations are for the audio thread. SwapOutputTables on the message thread.

#include "basictools/DynamicLibrary.h"
#include "vodizivudo/src/CorvaneProcessor/IParametersModifier.h"
#include "vodizivudo/src/CorvaneProcessor/IProcessDataController.h"
#include "vodizivudo/src/CorvaneProcessor/PluginCache.h"
#include "vodizivudo/src/CorvaneProcessor/PrePlugInHandler.h"
#include "vodizivudo/src/CorvaneProcessor/ProcessorInstance.h"
#include "vodizivudo/src/Params/ParamValue.h"

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

namespace Corvane::VodizivUdo
{

class ParameterDescriptors;

struct EngineCacheLimits
{
    uint32_t mPreloadCount = 0;
    uint32_t mMaximumCount = 4;
};

// One engine output value of a slot.
struct OutputEntry
{
    uint32_t mParamIndex = 0;    // bit 31 set for an internal parameter
    uint32_t mEngineIndex = 0;
    // A data value keeps the size it was built with as its room; mDataSize is what the engine
    // last wrote into it.
    ParamValue mValue;
    uint64_t mDataSize = 0;
    int32_t mValueCount = 0;     // discrete values of the engine parameter, 0 = continuous
};

struct OutputParamTable
{
    std::vector<OutputEntry> mFirst;    // read at every read-back
    std::vector<OutputEntry> mSecond;   // read only when the controller wants it
    int32_t mProcessorId = -1;
};

// What the controller tells about the slot being bound.
struct SlotBindingContext
{
    int32_t mInstrumentId = 0;
    uint32_t mSlot = 0;
};

class PlugInsManager : public IEngineSlots
{
public:
    static constexpr uint32_t kMaxSlots = 3;
    static constexpr int32_t kProductInstrumentId = 37;

    PlugInsManager();
    ~PlugInsManager() override;
    PlugInsManager(const PlugInsManager&) = delete;
    PlugInsManager& operator=(const PlugInsManager&) = delete;

    bool Init(IParametersModifier* inController, IStatisticsSink* inStatistics);
    bool LoadPlugInsFactories();
    bool IsLoaded() const { return mPlugInsLoaded; }
    uint32_t GetSlotCount() const { return static_cast<uint32_t>(mMainInstances.size()); }
    IParametersModifier* GetController() const { return mController; }

    // The slot records (the caller holds the matching lock while it changes them).
    ProcessorInstance& GetMainInstance(uint32_t inSlot) { return mMainInstances.at(inSlot); }
    ProcessorInstance& GetSecondInstance(uint32_t inSlot) { return mSecondInstances.at(inSlot); }
    ProcessorInstance& GetStandbyInstance(uint32_t inSlot) { return mStandbyInstances.at(inSlot); }

    // Makes the record hold a set-up instance of the processor (-1 empties it); takes a cached
    // instance when there is one. The caller guards the record.
    bool PutProcessorInstanceInSlot(ProcessorInstance& ioInstance, int32_t inProcessorId, int32_t inInstrumentId);
    // The same on a slot's main instance, under its main lock.
    bool PutProcessorInstanceInSlot(uint32_t inSlot, int32_t inProcessorId, int32_t inInstrumentId);
    bool CreateInstanceInSlot(ProcessorInstance& ioInstance, int32_t inProcessorId, int32_t inInstrumentId,
                              bool inInitialise);
    bool SetUpPluginSlot(ProcessorInstance& ioInstance);
    // New sample rate or fixed block size for every main, second and cached instance.
    bool SetUpProcessing(float inSampleRate, std::optional<uint32_t> inFixedBlockSize);
    // Other threads than the audio thread (it takes the slots' locks for the count).
    uint32_t CountInstances(int32_t inProcessorId);
    int32_t GetSlotProcessorId(uint32_t inSlot) const override;
    bool CreateParameterPacketForSlot(uint32_t inSlot, const ParamDescriptor& inDescriptor, ParameterPacket& outPacket,
                                      float inValue);

    // Engine cache settings (copied from the controller's engine-cache rule).
    void SetEngineCacheLimits(const std::unordered_map<int32_t, EngineCacheLimits>& inLimits);
    void SetEngineCacheBudget(uint32_t inBudget) { mCacheBudget = inBudget; }
    uint32_t GetEngineCacheBudget() const { return mCacheBudget; }
    EngineCacheLimits& GetEngineCacheLimits(int32_t inProcessorId) { return mCacheLimits[inProcessorId]; }
    // Swap mode (0 none, 1, 2, 3 decide per swap) and the wait-for-loading setting.
    void SetTransitionKind(uint32_t inKind) { mTransitionKind = inKind; }
    uint32_t GetTransitionKind() const { return mTransitionKind; }
    void SetWaitForAsyncLoad(bool inWait) { mWaitForAsyncLoad = inWait; }
    bool GetWaitForAsyncLoad() const { return mWaitForAsyncLoad; }
    // Rebuilds the cache: trims it to the limits and budget, then preloads instances.
    void InitializeEngineCache();
    // True when the instance went into the cache, false when it went to the collector.
    bool AddToCacheOrDestroy(ProcessorInstance&& ioInstance);
    bool EvictFromCache();
    PluginCache& GetCache() { return mCache; }

    // Output-value tables. Message thread: exchanges back and front tables when the audio thread
    // has written fresh values; the front tables are then read without a lock.
    const std::vector<OutputParamTable>& SwapOutputTables();
    const std::vector<OutputParamTable>& LockAllSlots() { return SwapOutputTables(); }
    // Any thread: the audio thread has written fresh values the message thread has not taken.
    bool HasFreshOutputTables() const { return mTasksRan.load(std::memory_order_relaxed); }
    // Audio thread: reads the slot's engine output values into its back table; never waits.
    bool ReadBackOutputTables(uint32_t inSlot);
    void ReadOutputEntry(ProcessorInstance& ioInstance, OutputEntry& ioEntry);
    // The same value, bit for bit (data entries byte for byte).
    static bool SameOutputValue(const OutputEntry& inEntry, const OutputEntry& inFront);

    // Parameter binding of a slot's instance (thread that loads the slot). The notification,
    // when enabled, is called before, during and after the value transfer with 0, 1 and 2.
    bool InitBindingParamIds(ProcessorInstance& ioInstance, const SlotBindingContext& inContext);
    bool BindParameters(ProcessorInstance& ioInstance, bool inPreset, const SlotBindingContext& inContext,
                        const std::function<void(int32_t)>& inNotification = {}, bool inNotify = false);

    // Audio thread: main instance locks, never waiting. TryLockMain fails when the slot is
    // wanted, taken or out of range; it does not look at the slot's content.
    bool TryLockMain(uint32_t inSlot);
    void UnlockMain(uint32_t inSlot);
    bool TryLockSecond(uint32_t inSlot);
    void UnlockSecond(uint32_t inSlot);
    // Audio thread: the main instance's handler, null for an index outside the slots (logged).
    PlugInHandler* GetSlotHandler(uint32_t inSlot);
    // Audio thread, for the controller's engine exchange: exchange the main instance with the
    // second (or standby) one when both slot locks can be had at once; false when busy.
    bool TryExchangeMainAndSecond(uint32_t inSlot);
    bool TryExchangeMainAndStandby(uint32_t inSlot);
    std::atomic<uint8_t>& SlotChanged(uint32_t inSlot) { return mSlotChanged.at(inSlot); }
    std::atomic<uint32_t>& MainLockWord(uint32_t inSlot) { return mMainLocks.at(inSlot); }
    std::atomic<uint32_t>& SecondLockWord(uint32_t inSlot) { return mSecondLocks.at(inSlot); }
    std::atomic<uint32_t>& TaskLockWord(uint32_t inSlot) { return mTaskLocks.at(inSlot); }
    bool IsMainLockWanted(uint32_t inSlot) const { return mMainLockWanted.at(inSlot).load(); }
    bool IsSecondLockWanted(uint32_t inSlot) const { return mSecondLockWanted.at(inSlot).load(); }

    // Other threads: own the slot's main instance (waits in 1 ms steps while the audio thread
    // has it).
    void AcquireMainLock(uint32_t inSlot);
    void ReleaseMainLock(uint32_t inSlot);
    // Whether the calling thread holds the slot's main lock through AcquireMainLock.
    bool OwnsMainLock(uint32_t inSlot) const;
    // Other threads: takes the slot's second instance away from the audio thread and hands it to
    // the cache (or the collector).
    void ReleaseSecondInstance(uint32_t inSlot);
    void LockSlot(uint32_t inSlot) { ReleaseSecondInstance(inSlot); }

    // IEngineSlots: take the slot's main lock before reaching its engine.
    bool SetParameterValueOnSlot(uint32_t inSlot, const ParamDescriptor& inDescriptor, float inValue) override;
    bool SetParameterDataOnSlot(uint32_t inSlot, uint32_t inEngineIndex, const void* inData, int32_t inSize) override;

    // Buffers of the binding's first process call (inputs, outputs, feedback).
    const std::array<std::vector<std::vector<float>>, 3>& GetAudioBuffers() const { return mAudioBuffers; }

private:
    struct Factories
    {
        std::unique_ptr<Processor::IProcessorFactory> mProcessor;
        std::unique_ptr<Processor::IProcessorFactory> mPreProcessor;
    };

    static void SpinAcquire(std::atomic<uint32_t>& ioLock, std::atomic<bool>& ioWanted);
    static bool TryAcquire(std::atomic<uint32_t>& ioLock, const std::atomic<bool>& inWanted);
    void SetUpAndReset(ProcessorInstance& ioInstance);
    void TakeAllTaskLocks(uint32_t inValue);
    void ReleaseAllTaskLocks();
    class BindingGuard;
    // Holds every slot's main and second locks (those the calling thread does not own yet) so
    // that the slot records can be read while the audio thread exchanges instances.
    class SlotReadGuard
    {
    public:
        explicit SlotReadGuard(PlugInsManager& ioManager);
        ~SlotReadGuard();
        SlotReadGuard(const SlotReadGuard&) = delete;
        SlotReadGuard& operator=(const SlotReadGuard&) = delete;

    private:
        PlugInsManager& mManager;
        std::array<bool, kMaxSlots> mTookMain{};
        std::array<bool, kMaxSlots> mTookSecond{};
    };
    void AcquireSecondLock(uint32_t inSlot);
    void ReleaseSecondLock(uint32_t inSlot);
    bool OwnsSecondLock(uint32_t inSlot) const;
    void PreloadInstance(int32_t inProcessorId, ProcessorInstance& ioInstance);
    bool InitBindingParamId(ProcessorInstance& ioInstance, uint32_t inParamId, uint32_t inSlot, uint32_t inParamIndex,
                            ParameterDescriptors& ioModel, const SlotBindingContext& inContext);
    bool HandleParamNotInEngine(const ParamDescriptor& inDescriptor, ParameterDescriptors& ioModel,
                                uint32_t inParamIndex, const PlugInHandler& inHandler);
    void RebuildOutputTables(ProcessorInstance& ioInstance, ParameterDescriptors& ioModel,
                             const SlotBindingContext& inContext);
    void PrepareAudioBuffers(ProcessorInstance& ioInstance);
    uint32_t CountInstancesInUse();
    uint32_t CountOccupiedMainSlots();
    int32_t FindMainProcessorId() const;

    IParametersModifier* mController = nullptr;
    IStatisticsSink* mStatistics = nullptr;
    float mSampleRate = 44100.0f;
    std::optional<uint32_t> mFixedBlockSize;
    bool mPlugInsLoaded = false;
    bool mInitialized = false;
    uint32_t mTransitionKind = 0;
    bool mWaitForAsyncLoad = false;
    // Declared first so that they are destroyed last: engines die before their library closes.
    std::vector<std::unique_ptr<DynamicLibrary>> mLibraries;
    std::map<int32_t, Factories> mPlugInFactories;
    std::unique_ptr<PrePlugInHandler> mPreProcessorHandler;
    std::vector<ProcessorInstance> mMainInstances;
    std::vector<ProcessorInstance> mSecondInstances;
    std::vector<ProcessorInstance> mStandbyInstances;
    PluginCache mCache;
    std::unordered_map<int32_t, EngineCacheLimits> mCacheLimits;
    uint32_t mCacheBudget = 0;
    std::array<std::atomic<uint32_t>, kMaxSlots> mTaskLocks{};
    std::atomic<bool> mTasksRan{false};
    std::vector<OutputParamTable> mBackTables;
    std::vector<OutputParamTable> mFrontTables;
    std::array<std::atomic<uint32_t>, kMaxSlots> mMainLocks{};
    std::array<std::atomic<bool>, kMaxSlots> mMainLockWanted{};
    std::array<std::atomic<std::thread::id>, kMaxSlots> mMainOwner{};
    std::array<std::atomic<uint32_t>, kMaxSlots> mSecondLocks{};
    std::array<std::atomic<bool>, kMaxSlots> mSecondLockWanted{};
    std::array<std::atomic<std::thread::id>, kMaxSlots> mSecondOwner{};
    std::array<std::atomic<uint8_t>, kMaxSlots> mSlotChanged{};
    std::array<std::vector<std::vector<float>>, 3> mAudioBuffers;
    std::array<std::vector<float*>, 3> mAudioPointers;
};

} // namespace Corvane::VodizivUdo
