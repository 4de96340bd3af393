#pragma once
// The handler of a processor whose library also has a pre-processor: routes every operation by
// parameter id to its own engine (ids below its parameter count M) or to the shared
// pre-processor handler, and holds back values and data for an inactive pre-processor until it
// is activated. Threads as PlugInHandler.

#include "vodizivudo/src/CorvaneProcessor/PrePlugInHandler.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Corvane::VodizivUdo
{

class MultiPlugInHandler : public PlugInHandler
{
public:
    using PlugInHandler::PlugInHandler;
    ~MultiPlugInHandler() override;

    void ResetRebufferizer() override;
    const ParameterInfoMap& GetParameterInfoMap(int32_t inOwner) const override;
    bool ProcessPreProcessor(Processor::CorvaneProcessData& ioData) override;
    bool SetUpProcessing(float inSampleRate) override;
    bool SetFixedBlockSize(std::optional<uint32_t> inSize) override;
    bool Initialize(bool inLegacyInfo) override;
    bool Terminate() override;
    bool SetParameterValue(const ParamDescriptor& inDescriptor, float inValue) override;
    bool GetParameterValue(uint32_t inId, float* outValue) override;
    bool SetParameterData(uint32_t inId, const void* inData, int32_t* ioSize) override;
    bool GetParameterData(uint32_t inId, void* outBuffer, int32_t* ioSize) override;
    bool IsPreProcessorParameter(uint32_t inId) const override;
    bool SetParameterValueChecked(const ParameterPacket& inPacket) override;
    std::optional<uint32_t> FindPreProcessorParameter(const std::string& inName) const override;
    void SetSharedParameterLink(uint32_t inPreProcessorId, uint32_t inProcessorId) override;
    bool IsPreProcessorActive() const override;
    uint32_t GetParameterValueCount(uint32_t inId) const override;
    void SetPreProcessorHandler(PlugInHandler* inHandler) override;
    void SetPreProcessorActive(bool inActive) override;
    void AddTransitionParameter(uint32_t inId) override;
    bool AddTriggerTransitionParameter(uint32_t inId) override;
    const SharedParameterMap& GetSharedParameterMap() const override;

    size_t GetPendingValueCount() const { return mPendingValues.size(); }

private:
    uint32_t OwnCount() const { return static_cast<uint32_t>(mParameterInfos.size()); }
    bool Active() const { return mPreProcessorActive && mPreHandler != nullptr; }

    PrePlugInHandler* mPreHandler = nullptr;
    std::unordered_map<uint32_t, float> mPendingValues;
    std::unordered_map<uint32_t, std::vector<uint8_t>> mPendingData;
    bool mPreProcessorActive = false;
    ParameterInfoMap mEmptyParameterInfos;
    std::unordered_set<uint32_t> mTransitionParameters;
};

} // namespace Corvane::VodizivUdo
