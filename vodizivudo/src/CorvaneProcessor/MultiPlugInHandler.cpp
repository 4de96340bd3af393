#include "vodizivudo/src/CorvaneProcessor/MultiPlugInHandler.h"

#include "basictools/Log.h"

namespace Corvane::VodizivUdo
{

std::unique_ptr<PlugInHandler> PlugInHandler::CreatePlugInHandler(const std::string& inName, int32_t inInstrumentId,
                                                                  const FactoryPair& inFactories,
                                                                  std::unique_ptr<PrePlugInHandler>& ioSharedPreHandler,
                                                                  IStatisticsSink* inStatistics)
{
    if (inFactories.mPreProcessorFactory == nullptr)
        return std::make_unique<PlugInHandler>(inName, inInstrumentId, inFactories.mProcessorFactory, inStatistics);
    auto handler =
        std::make_unique<MultiPlugInHandler>(inName, inInstrumentId, inFactories.mProcessorFactory, inStatistics);
    if (ioSharedPreHandler != nullptr)
    {
        handler->SetPreProcessorHandler(ioSharedPreHandler.get());
        return handler;
    }
    ioSharedPreHandler =
        std::make_unique<PrePlugInHandler>(inName, inInstrumentId, inFactories.mPreProcessorFactory, inStatistics);
    handler->SetPreProcessorHandler(ioSharedPreHandler.get());
    handler->SetPreProcessorActive(true);
    return handler;
}

MultiPlugInHandler::~MultiPlugInHandler() = default;

void MultiPlugInHandler::ResetRebufferizer()
{
    PlugInHandler::ResetRebufferizer();
    if (Active())
        mPreHandler->ResetRebufferizer();
}

const ParameterInfoMap& MultiPlugInHandler::GetParameterInfoMap(int32_t inOwner) const
{
    if (inOwner == kToPreProcessor)
        return mPreHandler != nullptr ? mPreHandler->GetParameterInfoMap(inOwner) : mEmptyParameterInfos;
    return mParameterInfos;
}

bool MultiPlugInHandler::ProcessPreProcessor(Processor::CorvaneProcessData& ioData)
{
    return Active() && mPreHandler->PlugInHandler::Process(ioData);
}

bool MultiPlugInHandler::SetUpProcessing(float inSampleRate)
{
    if (Active())
        mPreHandler->SetUpProcessing(inSampleRate);
    return PlugInHandler::SetUpProcessing(inSampleRate);
}

bool MultiPlugInHandler::SetFixedBlockSize(std::optional<uint32_t> inSize)
{
    if (Active())
        mPreHandler->SetFixedBlockSize(inSize);
    return PlugInHandler::SetFixedBlockSize(inSize);
}

bool MultiPlugInHandler::Initialize(bool inLegacyInfo)
{
    bool result = PlugInHandler::Initialize(inLegacyInfo);
    if (Active())
    {
        mPreHandler->SetParamIdOffset(OwnCount());
        result = mPreHandler->Initialize(inLegacyInfo) && result;
    }
    if (mPreHandler != nullptr)
    {
        mPendingValues.reserve(mPreHandler->GetInfo().mParameterNumber);
        mPendingData.reserve(mPreHandler->GetInfo().mParameterNumber);
    }
    return result;
}

bool MultiPlugInHandler::Terminate()
{
    if (!PlugInHandler::Terminate())
        return false;
    return Active() ? mPreHandler->Terminate() : true;
}

bool MultiPlugInHandler::SetParameterValue(const ParamDescriptor& inDescriptor, float inValue)
{
    const int32_t kind = inDescriptor.mTransmission;
    bool result = true;
    if (kind != kToPreProcessor)
    {
        result = PlugInHandler::SetParameterValue(inDescriptor, inValue);
        if (kind != kToBoth)
            return result;
    }
    std::optional<uint32_t> id;
    const uint32_t offset = mPreHandler != nullptr ? mPreHandler->GetParamIdOffset() : OwnCount();
    if (inDescriptor.mEngineParamIndex >= offset)
        id = inDescriptor.mEngineParamIndex;
    else if (inDescriptor.mSecondEngineParamIndex)
        id = *inDescriptor.mSecondEngineParamIndex;
    if (!id)
        return false;
    const uint32_t key = inDescriptor.mSecondEngineParamIndex ? *inDescriptor.mSecondEngineParamIndex
                                                              : inDescriptor.mEngineParamIndex;
    if (!mPreProcessorActive)
    {
        if (mPreHandler == nullptr || !inDescriptor.mSendToPreproDuringTransition)
        {
            mPendingValues[key] = inValue;
            return result;
        }
        mPendingValues.erase(key);
    }
    if (mPreHandler == nullptr)
        return false;
    return mPreHandler->SendValue(*id, inValue) && result;
}

bool MultiPlugInHandler::GetParameterValue(uint32_t inId, float* outValue)
{
    if (inId < OwnCount())
        return PlugInHandler::GetParameterValue(inId, outValue);
    return mPreHandler != nullptr && mPreHandler->GetParameterValue(inId, outValue);
}

bool MultiPlugInHandler::SetParameterData(uint32_t inId, const void* inData, int32_t* ioSize)
{
    if (inId < OwnCount())
        return PlugInHandler::SetParameterData(inId, inData, ioSize);
    const bool transition = mPreHandler != nullptr && mTransitionParameters.count(inId) != 0;
    if (Active() || transition)
    {
        mPendingData.erase(inId);
        return mPreHandler->SetParameterData(inId, inData, ioSize);
    }
    const auto* bytes = static_cast<const uint8_t*>(inData);
    const int32_t size = ioSize != nullptr ? *ioSize : 0;
    mPendingData[inId].assign(bytes, bytes + (bytes != nullptr && size > 0 ? size : 0));
    return true;
}

bool MultiPlugInHandler::GetParameterData(uint32_t inId, void* outBuffer, int32_t* ioSize)
{
    if (inId < OwnCount())
        return PlugInHandler::GetParameterData(inId, outBuffer, ioSize);
    return mPreHandler != nullptr && mPreHandler->GetParameterData(inId, outBuffer, ioSize);
}

bool MultiPlugInHandler::IsPreProcessorParameter(uint32_t inId) const
{
    return inId >= OwnCount();
}

bool MultiPlugInHandler::SetParameterValueChecked(const ParameterPacket& inPacket)
{
    const auto id = static_cast<uint32_t>(inPacket.mId);
    if (id < OwnCount())
        return PlugInHandler::SetParameterValueChecked(inPacket);
    if (Active())
        return mPreHandler->SetParameterValueChecked(inPacket);
    if (mPreHandler != nullptr && mTransitionParameters.count(id) != 0)
    {
        mPendingValues.erase(id);
        return mPreHandler->SetParameterValueChecked(inPacket);
    }
    mPendingValues[id] = inPacket.mValue;
    return false;
}

std::optional<uint32_t> MultiPlugInHandler::FindPreProcessorParameter(const std::string& inName) const
{
    return Active() ? mPreHandler->FindPreProcessorParameter(inName) : std::nullopt;
}

void MultiPlugInHandler::SetSharedParameterLink(uint32_t inPreProcessorId, uint32_t inProcessorId)
{
    if (Active())
        mPreHandler->SetSharedParameterLink(inPreProcessorId, inProcessorId);
    else
        PlugInHandler::SetSharedParameterLink(inPreProcessorId, inProcessorId);
}

bool MultiPlugInHandler::IsPreProcessorActive() const
{
    return mPreProcessorActive;
}

uint32_t MultiPlugInHandler::GetParameterValueCount(uint32_t inId) const
{
    return mPreHandler != nullptr ? mPreHandler->GetParameterValueCount(inId) : 0;
}

void MultiPlugInHandler::SetPreProcessorHandler(PlugInHandler* inHandler)
{
    mPreHandler = dynamic_cast<PrePlugInHandler*>(inHandler);
}

void MultiPlugInHandler::SetPreProcessorActive(bool inActive)
{
    if (!inActive)
    {
        mPreProcessorActive = false;
        return;
    }
    mPreProcessorActive = mPreHandler != nullptr;
    if (mPreHandler == nullptr)
        return;
    const std::optional<uint32_t> presetLoading = mPreHandler->GetPresetLoadingId();
    if (presetLoading)
        mPreHandler->SendValue(*presetLoading, 1.0f);
    for (const auto& value : mPendingValues)
        mPreHandler->SendValue(value.first, value.second);
    mPendingValues.clear();
    for (auto& data : mPendingData)
    {
        int32_t size = static_cast<int32_t>(data.second.size());
        mPreHandler->SetParameterData(data.first, data.second.data(), &size);
    }
    mPendingData.clear();
    if (presetLoading)
        mPreHandler->SendValue(*presetLoading, 0.0f);
}

void MultiPlugInHandler::AddTransitionParameter(uint32_t inId)
{
    mTransitionParameters.insert(inId);
}

bool MultiPlugInHandler::AddTriggerTransitionParameter(uint32_t inId)
{
    if (inId < OwnCount())
        return PlugInHandler::AddTriggerTransitionParameter(inId);
    return mPreHandler != nullptr && mPreHandler->AddTriggerTransitionParameter(inId);
}

const SharedParameterMap& MultiPlugInHandler::GetSharedParameterMap() const
{
    return Active() ? mPreHandler->GetSharedParameterMap() : PlugInHandler::GetSharedParameterMap();
}

} // namespace Corvane::VodizivUdo
