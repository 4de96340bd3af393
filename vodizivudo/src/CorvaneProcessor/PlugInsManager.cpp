#include "vodizivudo/src/CorvaneProcessor/PlugInsManager.h"

#include "basictools/Log.h"
#include "basictools/Resources.h"
#include "vodizivudo/src/Params/ProcessorDescriptors.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace Corvane::VodizivUdo
{

ProcessorInstance::ProcessorInstance(ProcessorInstance&& ioOther) noexcept
{
    *this = std::move(ioOther);
}

ProcessorInstance& ProcessorInstance::operator=(ProcessorInstance&& ioOther) noexcept
{
    if (this != &ioOther)
    {
        mHandler = std::move(ioOther.mHandler);
        mProcessorId = ioOther.mProcessorId;
        mBindingPending = ioOther.mBindingPending;
        mSetUpSampleRate = ioOther.mSetUpSampleRate;
        mSetUpFixedBlockSize = ioOther.mSetUpFixedBlockSize;
        ioOther.Reset();
    }
    return *this;
}

void ProcessorInstance::Reset()
{
    mHandler.reset();
    mProcessorId = -1;
    mBindingPending = true;
    mSetUpSampleRate = 0.0f;
    mSetUpFixedBlockSize.reset();
}

PlugInsManager::PlugInsManager() = default;

PlugInsManager::~PlugInsManager()
{
    for (uint32_t slot = 0; slot < GetSlotCount(); ++slot)
    {
        LockSlot(slot);
        mMainInstances[slot].Reset();
        ReleaseSlot(slot);
    }
    mPreProcessorHandler.reset();
    mPlugInFactories.clear();
    mLibraries.clear();
}

bool PlugInsManager::Init(IStatisticsSink* inStatistics)
{
    mStatistics = inStatistics;
    mPlugInsLoaded = false;
    ProcessorDescriptors* descriptors = ProcessorDescriptors::GetInstance();
    const size_t count = descriptors->GetCount();
    const uint32_t slots = count == 1 ? 1 : kMaxSlots;
    for (uint32_t slot = 0; slot < GetSlotCount(); ++slot)
    {
        LockSlot(slot);
        mMainInstances[slot].Reset();
        ReleaseSlot(slot);
    }
    mMainInstances.resize(slots);
    for (auto& lock : mMainLocks)
        lock.store(0);
    mInitialized = true;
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

bool PlugInsManager::PutProcessorInstanceInSlot(uint32_t inSlot, int32_t inProcessorId, int32_t inInstrumentId)
{
    if (!mInitialized || inSlot >= GetSlotCount())
        return false;
    LockSlot(inSlot);
    ProcessorInstance& instance = mMainInstances[inSlot];
    bool result = true;
    if (instance.mHandler != nullptr && instance.mProcessorId == inProcessorId)
        result = SetUpPluginSlot(instance);
    else
    {
        // No engine cache yet: a released instance is destroyed here, off the audio thread.
        instance.Reset();
        if (inProcessorId != -1)
            result = CreateInstanceInSlot(instance, inProcessorId, inInstrumentId, inInstrumentId == 16);
    }
    ReleaseSlot(inSlot);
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

bool PlugInsManager::SetUpProcessing(float inSampleRate, std::optional<uint32_t> inFixedBlockSize)
{
    mSampleRate = inSampleRate;
    mFixedBlockSize = inFixedBlockSize;
    bool result = true;
    for (uint32_t slot = 0; slot < GetSlotCount(); ++slot)
    {
        LockSlot(slot);
        result = SetUpPluginSlot(mMainInstances[slot]) && result;
        ReleaseSlot(slot);
    }
    return result;
}

uint32_t PlugInsManager::CountInstances(int32_t inProcessorId) const
{
    uint32_t count = 0;
    for (const ProcessorInstance& instance : mMainInstances)
        count += instance.mProcessorId == inProcessorId ? 1 : 0;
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

PlugInHandler* PlugInsManager::TryLockSlot(uint32_t inSlot)
{
    if (inSlot >= GetSlotCount() || mLockWanted[inSlot].load())
        return nullptr;
    uint32_t expected = 0;
    if (!mMainLocks[inSlot].compare_exchange_strong(expected, 1))
        return nullptr;
    PlugInHandler* handler = mMainInstances[inSlot].mHandler.get();
    if (handler == nullptr)
        mMainLocks[inSlot].exchange(0);
    return handler;
}

void PlugInsManager::UnlockSlot(uint32_t inSlot)
{
    if (inSlot < kMaxSlots)
        mMainLocks[inSlot].exchange(0);
}

void PlugInsManager::LockSlot(uint32_t inSlot)
{
    if (inSlot >= kMaxSlots)
        return;
    mLockWanted[inSlot].exchange(true);
    uint32_t expected = 0;
    while (!mMainLocks[inSlot].compare_exchange_strong(expected, 2))
    {
        expected = 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    mLockWanted[inSlot].exchange(false);
}

void PlugInsManager::ReleaseSlot(uint32_t inSlot)
{
    if (inSlot < kMaxSlots)
        mMainLocks[inSlot].exchange(0);
}

bool PlugInsManager::SetParameterValueOnSlot(uint32_t inSlot, const ParamDescriptor& inDescriptor, float inValue)
{
    if (inSlot >= GetSlotCount())
        return false;
    LockSlot(inSlot);
    bool result = false;
    ParameterPacket packet;
    if (PlugInHandler* handler = mMainInstances[inSlot].mHandler.get())
        if (handler->CreateParameterPacket(inDescriptor, packet, inValue))
            result = handler->SetParameterValue(inDescriptor, packet.mValue);
    ReleaseSlot(inSlot);
    return result;
}

bool PlugInsManager::SetParameterDataOnSlot(uint32_t inSlot, uint32_t inEngineIndex, const void* inData, int32_t inSize)
{
    if (inSlot >= GetSlotCount())
        return false;
    LockSlot(inSlot);
    bool result = false;
    if (PlugInHandler* handler = mMainInstances[inSlot].mHandler.get())
        result = handler->SetParameterData(inEngineIndex, inData, &inSize);
    ReleaseSlot(inSlot);
    return result;
}

} // namespace Corvane::VodizivUdo
