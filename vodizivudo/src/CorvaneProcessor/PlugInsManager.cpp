#include "vodizivudo/src/CorvaneProcessor/PlugInsManager.h"

#include "basictools/Log.h"
#include "basictools/Resources.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "vodizivudo/src/Params/ProcessorDescriptors.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace Corvane::VodizivUdo
{

PlugInsManager::PlugInsManager() = default;

PlugInsManager::~PlugInsManager()
{
    mBackTables.clear();
    mFrontTables.clear();
    mCacheLimits.clear();
    mCache.DestroyAll();
    // Engines must be gone before their library closes, those waiting for the collector too.
    mCache.GetCollector().Shutdown();
    mStandbyInstances.clear();
    mSecondInstances.clear();
    mMainInstances.clear();
    mPreProcessorHandler.reset();
    mPlugInFactories.clear();
    mLibraries.clear();
}

bool PlugInsManager::Init(IParametersModifier* inController, IStatisticsSink* inStatistics)
{
    mController = inController;
    mStatistics = inStatistics;
    mInitialized = true;
    mPlugInsLoaded = false;
    ProcessorDescriptors* descriptors = ProcessorDescriptors::GetInstance();
    const size_t count = descriptors->GetCount();
    const uint32_t slots = count == 1 ? 1 : kMaxSlots;
    for (auto* instances : {&mMainInstances, &mSecondInstances, &mStandbyInstances})
    {
        instances->resize(slots);
        for (ProcessorInstance& instance : *instances)
            instance.Reset();
    }
    mBackTables.resize(slots);
    mFrontTables.resize(slots);
    for (uint32_t slot = 0; slot < kMaxSlots; ++slot)
    {
        mMainLocks[slot].store(0);
        mTaskLocks[slot].store(0);
    }
    for (size_t i = 0; i < count; ++i)
    {
        const ProcessorDescriptor d = descriptors->GetDescriptor(static_cast<int32_t>(i));
        if (d.mProcessorInstanceName.empty() || d.mProcessorId != static_cast<int32_t>(i))
        {
            CLOG_ERROR("description", "one of the processor is bad");
            return false;
        }
        if (mPlugInFactories.count(d.mProcessorId) != 0)
        {
            CLOG_ERROR("description", "twice the same \n[LOG] ## desc.mProcessorId = ", d.mProcessorId,
                       "\n[LOG] ## desc.mProcessorInstanceName = ", d.mProcessorInstanceName,
                       " ProcessorDescriptor state:\n ", descriptors->Dump());
            return false;
        }
    }
    return true;
}

bool PlugInsManager::LoadPlugInsFactories()
{
    if (mPlugInsLoaded)
    {
        CLOG_ERROR("internal", "Plugins already loaded, no need to reload");
        return true;
    }
    ProcessorDescriptors* descriptors = ProcessorDescriptors::GetInstance();
    const size_t count = descriptors->GetCount();
    mLibraries.resize(count);
    bool result = true;
    for (size_t i = 0; i < count; ++i)
    {
        const ProcessorDescriptor d = descriptors->GetDescriptor(static_cast<int32_t>(i));
        std::string tried = d.mProcessorFullName;
        std::string path;
        bool found = false;
        if (!tried.empty())
        {
            found = Resources::GetInstance()->FindFile(tried, path, false, true);
            if (!found && tried.size() > 2 && tried.compare(0, 2, "./") == 0)
            {
                tried = tried.substr(2);
                found = Resources::GetInstance()->FindFile(tried, path, false, true);
            }
        }
        if (!found)
            CLOG_ERROR("process", "unable to find lib: ", tried);
        else
        {
            try
            {
                mLibraries[i] = std::make_unique<DynamicLibrary>();
                const FactoryPair pair = PlugInHandler::LoadLibrary(*mLibraries[i], path);
                Factories& entry = mPlugInFactories[d.mProcessorId];
                entry.mProcessor.reset(pair.mProcessorFactory);
                entry.mPreProcessor.reset(pair.mPreProcessorFactory);
            }
            catch (...)
            {
                CLOG_ERROR("process", "ERROR : exception caught");
            }
        }
        const auto entry = mPlugInFactories.find(d.mProcessorId);
        const bool loaded = entry != mPlugInFactories.end() && entry->second.mProcessor != nullptr;
        if (loaded && d.mIsMain)
            result = PutProcessorInstanceInSlot(0, d.mProcessorId, kProductInstrumentId) && result;
        if (!loaded)
        {
            CLOG_ERROR("internal", "could not load the engine \n[LOG] ## processor_name.c_str() = ",
                       d.mProcessorInstanceName);
            result = false;
        }
    }
    mPlugInsLoaded = true;
    return result;
}

namespace
{
// Logs how long the operation took, whatever way it ends.
class ScopedTiming
{
public:
    explicit ScopedTiming(std::string inLabel)
        : mLabel(std::move(inLabel))
        , mStart(std::chrono::steady_clock::now())
    {
    }
    ~ScopedTiming()
    {
        CLOG_INFO("timing", mLabel, " ",
                  std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - mStart).count(), " ms");
    }
    ScopedTiming(const ScopedTiming&) = delete;
    ScopedTiming& operator=(const ScopedTiming&) = delete;

private:
    std::string mLabel;
    std::chrono::steady_clock::time_point mStart;
};
} // namespace

bool PlugInsManager::PutProcessorInstanceInSlot(ProcessorInstance& ioInstance, int32_t inProcessorId,
                                                int32_t inInstrumentId)
{
    const JuceCorvaneLib::InstrumentInfo* instrument =
        inInstrumentId >= 0 ? JuceCorvaneLib::GetInstrumentInfo(static_cast<uint32_t>(inInstrumentId)) : nullptr;
    const ScopedTiming timing("PutProcessorInstanceInSlot " + (instrument != nullptr ? instrument->name : std::string()));
    if (!mInitialized)
        return false;
    if (ioInstance.mHandler != nullptr)
    {
        if (ioInstance.mProcessorId == inProcessorId)
            return SetUpPluginSlot(ioInstance);
        AddToCacheOrDestroy(std::move(ioInstance));
    }
    if (inProcessorId == -1)
    {
        ioInstance.mProcessorId = -1;
        return true;
    }
    if (PluginCache::Entry* cached = mCache.FindOldest(inProcessorId))
    {
        ioInstance = mCache.Take(cached);
        if (ioInstance.mHandler != nullptr && ioInstance.mHandler->GetInfo().mVersion >= 6 &&
            ioInstance.mHandler->GetProcessor() != nullptr)
            static_cast<Processor::IProcessor_V6*>(ioInstance.mHandler->GetProcessor())->NotifyPutInSlot();
        return SetUpPluginSlot(ioInstance);
    }
    if (CountInstancesInUse() + static_cast<uint32_t>(mCache.Size()) >= mCacheBudget)
        EvictFromCache();
    return CreateInstanceInSlot(ioInstance, inProcessorId, inInstrumentId, inInstrumentId == 16);
}

bool PlugInsManager::PutProcessorInstanceInSlot(uint32_t inSlot, int32_t inProcessorId, int32_t inInstrumentId)
{
    if (inSlot >= GetSlotCount())
        return false;
    AcquireMainLock(inSlot);
    const bool result = PutProcessorInstanceInSlot(mMainInstances[inSlot], inProcessorId, inInstrumentId);
    ReleaseMainLock(inSlot);
    return result;
}

bool PlugInsManager::CreateInstanceInSlot(ProcessorInstance& ioInstance, int32_t inProcessorId, int32_t inInstrumentId,
                                          bool inInitialise)
{
    ioInstance.Reset();
    ioInstance.mProcessorId = inProcessorId;
    const auto entry = mPlugInFactories.find(inProcessorId);
    if (entry == mPlugInFactories.end())
    {
        CLOG_ERROR("process", "invalid processorid ", inProcessorId, " for mPlugInFactories");
        return false;
    }
    Processor::IProcessorFactory* factory = entry->second.mProcessor.get();
    if (factory == nullptr)
    {
        CLOG_ERROR("process", "invalid handler ", inProcessorId, " for mPlugInFactories");
        return false;
    }
    const std::string name(factory->mNameString, strnlen(factory->mNameString, sizeof(factory->mNameString)));
    const FactoryPair factories{entry->second.mPreProcessor.get(), factory};
    ioInstance.mHandler =
        PlugInHandler::CreatePlugInHandler(name, inInstrumentId, factories, mPreProcessorHandler, mStatistics);
    if (!ioInstance.mHandler->Initialize(inInitialise))
    {
        CLOG_ERROR("internal", "could not init the engine ", name);
        return false;
    }
    ioInstance.mBindingPending = true;
    return SetUpPluginSlot(ioInstance);
}

bool PlugInsManager::SetUpPluginSlot(ProcessorInstance& ioInstance)
{
    if (ioInstance.mHandler == nullptr)
    {
        ioInstance.mSetUpSampleRate = 0.0f;
        ioInstance.mSetUpFixedBlockSize.reset();
        return true;
    }
    bool result = true;
    if (ioInstance.mSetUpSampleRate != mSampleRate)
    {
        if (ioInstance.mHandler->SetUpProcessing(mSampleRate))
            ioInstance.mSetUpSampleRate = mSampleRate;
        else
        {
            ioInstance.mSetUpSampleRate = 0.0f;
            result = false;
            CLOG_ERROR("init", "error when setting processor::setup on plug in handler ", ioInstance.mHandler->GetName(),
                       " PlugInsManager:464 [SetUpPluginSlot] ");
        }
    }
    if (ioInstance.mSetUpFixedBlockSize != mFixedBlockSize)
    {
        if (ioInstance.mHandler->SetFixedBlockSize(mFixedBlockSize))
            ioInstance.mSetUpFixedBlockSize = mFixedBlockSize;
        else
        {
            result = false;
            CLOG_ERROR("init", "error when setting processor::setup on plug in handler ", ioInstance.mHandler->GetName(),
                       " PlugInsManager:473 [SetUpPluginSlot] ");
        }
    }
    return result;
}

uint32_t PlugInsManager::CountInstances(int32_t inProcessorId)
{
    const SlotReadGuard guard(*this);
    uint32_t count = 0;
    for (const auto* instances : {&mMainInstances, &mSecondInstances, &mStandbyInstances})
        for (const ProcessorInstance& instance : *instances)
            count += instance.mProcessorId == inProcessorId ? 1 : 0;
    return count + mCache.Count(inProcessorId);
}

uint32_t PlugInsManager::CountInstancesInUse()
{
    const SlotReadGuard guard(*this);
    uint32_t count = 0;
    for (const auto* instances : {&mMainInstances, &mSecondInstances, &mStandbyInstances})
        for (const ProcessorInstance& instance : *instances)
            count += instance.mHandler != nullptr ? 1 : 0;
    return count;
}

uint32_t PlugInsManager::CountOccupiedMainSlots()
{
    const SlotReadGuard guard(*this);
    uint32_t count = 0;
    for (const ProcessorInstance& instance : mMainInstances)
        count += instance.mHandler != nullptr ? 1 : 0;
    return count;
}

int32_t PlugInsManager::GetSlotProcessorId(uint32_t inSlot) const
{
    return inSlot < GetSlotCount() ? mMainInstances[inSlot].mProcessorId : -1;
}

bool PlugInsManager::CreateParameterPacketForSlot(uint32_t inSlot, const ParamDescriptor& inDescriptor,
                                                  ParameterPacket& outPacket, float inValue)
{
    if (inSlot >= GetSlotCount() || mMainInstances[inSlot].mHandler == nullptr)
        return false;
    return mMainInstances[inSlot].mHandler->CreateParameterPacket(inDescriptor, outPacket, inValue);
}

bool PlugInsManager::SetParameterValueOnSlot(uint32_t inSlot, const ParamDescriptor& inDescriptor, float inValue)
{
    if (inSlot >= GetSlotCount())
        return false;
    // A write made on the thread that already holds the slot (a preset load's commit, whose
    // rules write parameters) goes on under that hold instead of waiting for itself.
    const bool held = OwnsMainLock(inSlot);
    if (!held)
        AcquireMainLock(inSlot);
    bool result = false;
    ParameterPacket packet;
    if (PlugInHandler* handler = mMainInstances[inSlot].mHandler.get())
        if (handler->CreateParameterPacket(inDescriptor, packet, inValue))
            result = handler->SetParameterValue(inDescriptor, packet.mValue);
    if (!held)
        ReleaseMainLock(inSlot);
    return result;
}

bool PlugInsManager::SetParameterDataOnSlot(uint32_t inSlot, uint32_t inEngineIndex, const void* inData, int32_t inSize)
{
    if (inSlot >= GetSlotCount())
        return false;
    const bool held = OwnsMainLock(inSlot);
    if (!held)
        AcquireMainLock(inSlot);
    bool result = false;
    if (PlugInHandler* handler = mMainInstances[inSlot].mHandler.get())
        result = handler->SetParameterData(inEngineIndex, inData, &inSize);
    if (!held)
        ReleaseMainLock(inSlot);
    return result;
}

} // namespace Corvane::VodizivUdo
