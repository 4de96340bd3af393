#pragma once
// Owner of one engine instance and the callback object the engine knows.
//
// The bundle reaches an engine only through a handler: it keeps the engine's parameter tables
// and a copy of its information record, converts values between the plug-in's normalised space
// and the engine's, and drives the engine block by block through its Rebufferizer.
//
// Threads: LoadLibrary, construction, Initialize, SetUpProcessing, SetFixedBlockSize, Terminate
// and destruction run while the handler is not being processed (loading thread, cache threads,
// the manager's slot set-up, the garbage collector). Process, CreateParameterPacket,
// SetParameterValueChecked, the value and data forwarding and CheckAsyncLoading run on the
// thread that processes the handler's slot. The handler has no lock: its owner serialises calls.
// The engine may call Log and DumpData from any thread.

#include "basictools/DynamicLibrary.h"
#include "processorsdk/IProcessor.h"
#include "processorsdk/IProcessorFactory.h"
#include "processorsdk/IProcessorHandler.h"
#include "vodizivudo/src/CorvaneProcessor/ParameterPacket.h"
#include "vodizivudo/src/CorvaneProcessor/Rebufferizer.h"
#include "vodizivudo/src/Params/ParamDescriptor.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Corvane::VodizivUdo
{

struct MixerBlockStatistics;

// The controller's recorder of measured values (optional).
class IStatisticsSink
{
public:
    virtual ~IStatisticsSink() = default;
    // Any non-audio thread.
    virtual void Record(const std::string& inKey, const std::string& inUnit, float inValue) = 0;
    // Audio thread (no lock, no allocation): whether per-block records are wanted, and one
    // record of the mixer's block; false when the record could not be queued.
    virtual bool IsEnabled() const { return false; }
    virtual bool PushBlockRecord(const MixerBlockStatistics&) { return false; }
};

// The two factories an engine library hands out; both non-owning here, released with delete.
struct FactoryPair
{
    Processor::IProcessorFactory* mPreProcessorFactory = nullptr;
    Processor::IProcessorFactory* mProcessorFactory = nullptr;
};

class PrePlugInHandler;

using ParameterInfoMap = std::unordered_map<uint32_t, Processor::ParameterInfo>;
using ParameterIdMap = std::unordered_map<std::string, uint32_t>;
using SharedParameterMap = std::unordered_map<uint32_t, uint32_t>;

class PlugInHandler : public Processor::IProcessorHandler
{
public:
    static constexpr uint32_t kFeedbackBufferFrames = 4096;
    static constexpr uint32_t kMaxBlockSize = 4096;

    // Opens the engine library at the path and creates its factories; both null on failure.
    static FactoryPair LoadLibrary(DynamicLibrary& ioLibrary, const std::string& inPath);

    // The handler of a slot: a paired handler when the library has a pre-processor (the first
    // one creates and activates the shared pre-processor handler, later ones share it inactive).
    static std::unique_ptr<PlugInHandler> CreatePlugInHandler(const std::string& inName, int32_t inInstrumentId,
                                                              const FactoryPair& inFactories,
                                                              std::unique_ptr<PrePlugInHandler>& ioSharedPreHandler,
                                                              IStatisticsSink* inStatistics);

    PlugInHandler(const std::string& inName, int32_t inInstrumentId, Processor::IProcessorFactory* inFactory,
                  IStatisticsSink* inStatistics);
    ~PlugInHandler() override;
    PlugInHandler(const PlugInHandler&) = delete;
    PlugInHandler& operator=(const PlugInHandler&) = delete;

    // IProcessorHandler (any thread the engine calls from).
    void Log(const char* inText, int inType) override;
    void DumpData(const void* inData, size_t inSize) override;

    virtual void ResetRebufferizer();
    virtual const ParameterInfoMap& GetParameterInfoMap(int32_t inOwner) const;
    virtual bool Process(Processor::CorvaneProcessData& ioData);
    virtual bool ProcessPreProcessor(Processor::CorvaneProcessData& ioData);
    virtual bool SetUpProcessing(float inSampleRate);
    virtual bool SetFixedBlockSize(std::optional<uint32_t> inSize);
    virtual bool Initialize(bool inLegacyInfo);
    virtual bool Terminate();
    virtual bool SetParameterValue(const ParamDescriptor& inDescriptor, float inValue);
    virtual bool GetParameterValue(uint32_t inIndex, float* outValue);
    virtual bool SetParameterData(uint32_t inIndex, const void* inData, int32_t* ioSize);
    virtual bool GetParameterData(uint32_t inIndex, void* outBuffer, int32_t* ioSize);
    virtual const Processor::Info_V6& GetInfo() const;
    virtual bool IsPreProcessorParameter(uint32_t inId) const;
    virtual bool SetParameterValueChecked(const ParameterPacket& inPacket);
    virtual std::optional<uint32_t> FindPreProcessorParameter(const std::string& inName) const;
    virtual void SetSharedParameterLink(uint32_t inPreProcessorId, uint32_t inProcessorId);
    virtual bool IsPreProcessorActive() const;
    virtual uint32_t GetParameterValueCount(uint32_t inId) const;
    virtual void SetPreProcessorHandler(PlugInHandler* inHandler);
    virtual void SetPreProcessorActive(bool inActive);
    virtual void AddTransitionParameter(uint32_t inId);
    virtual bool AddTriggerTransitionParameter(uint32_t inId);
    virtual const SharedParameterMap& GetSharedParameterMap() const;

    bool CheckAsyncLoading();

    // Audio thread, a host block at rest (the rebufferizer's Rest): whether the engine's blocks
    // wrote only silence; outQuiet, whether they left nothing in the record to deliver.
    bool Rest(Processor::CorvaneProcessData& ioData, bool& outQuiet);

    // Normalised value of a descriptor into a packet for the engine (audio thread allowed).
    bool CreateParameterPacket(const ParamDescriptor& inDescriptor, ParameterPacket& outPacket, float inValue) const;
    bool ConvertParamValueToIProcessor(const ParamDescriptor& inDescriptor, float& ioValue) const;
    static bool ScaleParamValueToIProcessor(const ParamDescriptor& inDescriptor, uint32_t inEngineValueCount,
                                            float& outValue, float inNormalized);
    static float ScaleIProcessorValueToParam(const ParamDescriptor& inDescriptor, uint32_t inEngineValueCount,
                                             float inEngineValue);

    bool IsInitialized() const { return mIsInitialized; }
    bool HasProcessor() const { return mProcessor != nullptr; }
    const std::string& GetName() const { return mName; }
    int32_t GetInstrumentId() const { return mInstrumentId; }
    const ParameterIdMap& GetParameterIds() const { return mParameterIds; }
    bool AreAllParametersContinuous() const { return mAllParametersContinuous; }
    float** GetFeedbackBuffers() { return mFeedbackBufferPointers.data(); }
    // As many pointers as feedback buffers, for the audio thread's choice of those a block fills.
    float** GetFeedbackTargets() { return mFeedbackTargets.data(); }
    const Rebufferizer& GetRebufferizer() const { return mRebufferizer; }
    Processor::IProcessor* GetProcessor() const { return mProcessor; }

protected:
    // After the rebufferizer: the engine's data blocks and MIDI of the host block into its record.
    void TakeEngineOutputs(Processor::CorvaneProcessData& ioData);

    bool InitializeProcessor(Processor::IProcessor* inProcessor, Rebufferizer& ioRebufferizer, uint32_t inIdOffset,
                             bool inLegacyInfo, ParameterInfoMap& ioInfos, ParameterIdMap& ioIds);
    void CopyEngineInfo(Processor::IProcessor* inProcessor, bool inLegacyInfo);

    Processor::IProcessor* mProcessor = nullptr;
    std::string mName;
    int32_t mInstrumentId = 0;
    ParameterInfoMap mParameterInfos;
    ParameterIdMap mParameterIds;
    bool mAllParametersContinuous = true;
    bool mIsInitialized = false;
    Processor::Info_V6 mInfo;
    Rebufferizer mRebufferizer;
    std::vector<std::vector<float>> mFeedbackBuffers;
    std::vector<float*> mFeedbackBufferPointers;
    std::vector<float*> mFeedbackTargets;
    SharedParameterMap mSharedParameterLinks;
    std::unordered_set<uint32_t> mTriggerTransitionParameters;
    int64_t mAsyncLoadStart = 0;
    bool mAsyncLoading = false;
    IStatisticsSink* mStatisticsSink = nullptr;
};

} // namespace Corvane::VodizivUdo
