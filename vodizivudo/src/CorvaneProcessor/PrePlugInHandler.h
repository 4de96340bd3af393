#pragma once
// The handler of a pre-processor instance: its parameter ids follow the processor's (engine
// index plus an offset equal to the processor's parameter count). One is shared by every slot
// of a library that exports a pre-processor factory; the plug-ins manager owns it and
// serialises its use across slots. Threads as PlugInHandler.

#include "vodizivudo/src/CorvaneProcessor/PlugInHandler.h"

namespace Corvane::VodizivUdo
{

class PrePlugInHandler : public PlugInHandler
{
public:
    using PlugInHandler::PlugInHandler;

    void SetParamIdOffset(uint32_t inOffset) { mParamIdOffset = inOffset; }
    uint32_t GetParamIdOffset() const { return mParamIdOffset; }
    std::optional<uint32_t> GetPresetLoadingId() const { return mPresetLoadingId; }
    // Sends a value to the engine by absolute id (false below the offset or without engine).
    bool SendValue(uint32_t inId, float inValue);

    bool Initialize(bool inLegacyInfo) override;
    bool ProcessPreProcessor(Processor::CorvaneProcessData& ioData) override;
    bool SetParameterValue(const ParamDescriptor& inDescriptor, float inValue) override;
    bool GetParameterValue(uint32_t inId, float* outValue) override;
    bool SetParameterData(uint32_t inId, const void* inData, int32_t* ioSize) override;
    bool GetParameterData(uint32_t inId, void* outBuffer, int32_t* ioSize) override;
    bool IsPreProcessorParameter(uint32_t inId) const override;
    bool SetParameterValueChecked(const ParameterPacket& inPacket) override;
    std::optional<uint32_t> FindPreProcessorParameter(const std::string& inName) const override;
    uint32_t GetParameterValueCount(uint32_t inId) const override;

private:
    bool Ready() const { return mIsInitialized && mProcessor != nullptr; }

    uint32_t mParamIdOffset = 0;
    std::optional<uint32_t> mPresetLoadingId;
};

} // namespace Corvane::VodizivUdo
