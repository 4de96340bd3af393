#pragma once
// Owner of the engine libraries named by the processor descriptors, their factories and the
// engine slots with their processor instances.
//
// The audio thread uses a slot's instance only through TryLockSlot, which never waits: while
// another thread holds the slot or wants it, the audio thread skips that slot for the block.
// Every other thread that touches a slot's engine (set-up, parameter writes while the host is
// not processing, replacing the instance) first takes the slot with LockSlot.
//
// Threads: Init, LoadPlugInsFactories, PutProcessorInstanceInSlot, SetUpProcessing and the
// IEngineSlots operations on the controller's threads (never the audio thread); TryLockSlot and
// UnlockSlot on the thread that processes the slots.

#include "basictools/DynamicLibrary.h"
#include "vodizivudo/src/CorvaneProcessor/IProcessDataController.h"
#include "vodizivudo/src/CorvaneProcessor/PrePlugInHandler.h"

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace Corvane::VodizivUdo
{

// The slot record: moved between slots, never copied.
struct ProcessorInstance
{
    std::unique_ptr<PlugInHandler> mHandler;
    int32_t mProcessorId = -1;
    bool mBindingPending = true;
    float mSetUpSampleRate = 0.0f;
    std::optional<uint32_t> mSetUpFixedBlockSize;

    ProcessorInstance() = default;
    ProcessorInstance(ProcessorInstance&& ioOther) noexcept;
    ProcessorInstance& operator=(ProcessorInstance&& ioOther) noexcept;
    void Reset();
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

    bool Init(IStatisticsSink* inStatistics);
    bool LoadPlugInsFactories();
    bool IsLoaded() const { return mPlugInsLoaded; }
    uint32_t GetSlotCount() const { return static_cast<uint32_t>(mMainInstances.size()); }

    // Makes the slot hold a set-up instance of the processor (-1 empties it).
    bool PutProcessorInstanceInSlot(uint32_t inSlot, int32_t inProcessorId, int32_t inInstrumentId);
    bool CreateInstanceInSlot(ProcessorInstance& ioInstance, int32_t inProcessorId, int32_t inInstrumentId,
                              bool inInitialise);
    bool SetUpPluginSlot(ProcessorInstance& ioInstance);
    // New sample rate or fixed block size for every slot.
    bool SetUpProcessing(float inSampleRate, std::optional<uint32_t> inFixedBlockSize);
    uint32_t CountInstances(int32_t inProcessorId) const;
    int32_t GetSlotProcessorId(uint32_t inSlot) const;
    bool CreateParameterPacketForSlot(uint32_t inSlot, const ParamDescriptor& inDescriptor, ParameterPacket& outPacket,
                                      float inValue);

    // Audio thread: the slot's handler, or null (slot empty, busy or wanted). Never waits.
    PlugInHandler* TryLockSlot(uint32_t inSlot);
    void UnlockSlot(uint32_t inSlot);
    // Other threads: waits (1 ms steps) until the audio thread has left the slot.
    void LockSlot(uint32_t inSlot);
    void ReleaseSlot(uint32_t inSlot);

    // IEngineSlots: take the slot before reaching its engine.
    bool SetParameterValueOnSlot(uint32_t inSlot, const ParamDescriptor& inDescriptor, float inValue) override;
    bool SetParameterDataOnSlot(uint32_t inSlot, uint32_t inEngineIndex, const void* inData, int32_t inSize) override;

private:
    struct Factories
    {
        std::unique_ptr<Processor::IProcessorFactory> mProcessor;
        std::unique_ptr<Processor::IProcessorFactory> mPreProcessor;
    };

    IStatisticsSink* mStatistics = nullptr;
    float mSampleRate = 44100.0f;
    std::optional<uint32_t> mFixedBlockSize;
    bool mPlugInsLoaded = false;
    bool mInitialized = false;
    // Declared first so that they are destroyed last: engines die before their library closes.
    std::vector<std::unique_ptr<DynamicLibrary>> mLibraries;
    std::map<int32_t, Factories> mPlugInFactories;
    std::unique_ptr<PrePlugInHandler> mPreProcessorHandler;
    std::vector<ProcessorInstance> mMainInstances;
    std::array<std::atomic<uint32_t>, kMaxSlots> mMainLocks{};
    std::array<std::atomic<bool>, kMaxSlots> mLockWanted{};
};

} // namespace Corvane::VodizivUdo
