/*
 * Drives a pre-processor engine whose parameters are addressed from outside by absolute ids
 * starting at mParamIdOffset. An id is passed on only when it is at or above the offset and the
 * engine is ready, and the offset is then subtracted: with an offset of 200, id 205 reaches the
 * engine as 5. Initialize must come first, since it fills the name and info maps that the lookups
 * read.
 */
#include "vodizivudo/src/CorvaneProcessor/PrePlugInHandler.h"

#include "basictools/Log.h"

namespace Corvane::VodizivUdo
{

bool PrePlugInHandler::Initialize(bool inLegacyInfo)
{
    if (mProcessor == nullptr)
    {
        CLOG_ERROR("process", "Processor has not been initialized");
        return false;
    }
    const bool result =
        InitializeProcessor(mProcessor, mRebufferizer, mParamIdOffset, inLegacyInfo, mParameterInfos, mParameterIds);
    // An engine without a parameter of this name leaves the id empty; a repeated call replaces the
    // earlier answer.
    const auto found = mParameterIds.find("PresetLoading");
    mPresetLoadingId = found != mParameterIds.end() ? std::optional<uint32_t>(found->second) : std::nullopt;
    return result;
}

bool PrePlugInHandler::SendValue(uint32_t inId, float inValue)
{
    if (!Ready() || inId < mParamIdOffset)
        return false;
    return mProcessor->SetParameterValue(inId - mParamIdOffset, inValue);
}

bool PrePlugInHandler::ProcessPreProcessor(Processor::CorvaneProcessData& ioData)
{
    return Process(ioData);
}

bool PrePlugInHandler::SetParameterValue(const ParamDescriptor& inDescriptor, float inValue)
{
    uint32_t id = inDescriptor.mEngineParamIndex;
    // An index below the offset is not one of the pre-processor's, so the parameter's second index
    // is used, if it has one.
    if (id < mParamIdOffset)
    {
        if (!inDescriptor.mSecondEngineParamIndex)
            return false;
        id = *inDescriptor.mSecondEngineParamIndex;
    }
    return SendValue(id, inValue);
}

bool PrePlugInHandler::GetParameterValue(uint32_t inId, float* outValue)
{
    return Ready() && inId >= mParamIdOffset && mProcessor->GetParameterValue(inId - mParamIdOffset, outValue);
}

bool PrePlugInHandler::SetParameterData(uint32_t inId, const void* inData, int32_t* ioSize)
{
    return Ready() && inId >= mParamIdOffset && mProcessor->SetParameterData(inId - mParamIdOffset, inData, ioSize);
}

bool PrePlugInHandler::GetParameterData(uint32_t inId, void* outBuffer, int32_t* ioSize)
{
    return Ready() && inId >= mParamIdOffset && mProcessor->GetParameterData(inId - mParamIdOffset, outBuffer, ioSize);
}

bool PrePlugInHandler::IsPreProcessorParameter(uint32_t inId) const
{
    return inId >= mParamIdOffset;
}

bool PrePlugInHandler::SetParameterValueChecked(const ParameterPacket& inPacket)
{
    const auto id = static_cast<uint32_t>(inPacket.mId);
    SendValue(id, inPacket.mValue);
    // The result tells whether the id is one of the transition triggers, not whether the engine
    // took the value.
    return mTriggerTransitionParameters.count(id) != 0;
}

std::optional<uint32_t> PrePlugInHandler::FindPreProcessorParameter(const std::string& inName) const
{
    const auto found = mParameterIds.find(inName);
    return found != mParameterIds.end() ? std::optional<uint32_t>(found->second) : std::nullopt;
}

uint32_t PrePlugInHandler::GetParameterValueCount(uint32_t inId) const
{
    if (mAllParametersContinuous)
        return 0;
    // The lookup uses the absolute id, without subtracting the offset; an unknown id gives 0.
    const auto found = mParameterInfos.find(inId);
    return found != mParameterInfos.end() ? found->second.mFlags : 0;
}

} // namespace Corvane::VodizivUdo
