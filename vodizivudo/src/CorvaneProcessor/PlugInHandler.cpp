#include "vodizivudo/src/CorvaneProcessor/PlugInHandler.h"

#include "basictools/CException.h"
#include "basictools/Log.h"

#include <chrono>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <fstream>

namespace Corvane::VodizivUdo
{

using namespace Processor;

namespace
{

char* InfoBytes(Info_V6& ioInfo)
{
    return reinterpret_cast<char*>(static_cast<Info*>(&ioInfo));
}

const char* InfoBytes(const Info* inInfo)
{
    return reinterpret_cast<const char*>(inInfo);
}

int64_t SteadyNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void ResetInfo(Info_V6& ioInfo)
{
    std::memset(InfoBytes(ioInfo), 0, InfoOffset::kMinSampleRate);
    ioInfo.mMinSampleRate = 44100.0f;
    ioInfo.mMaxSampleRate = 384000.0f;
}

} // namespace

FactoryPair PlugInHandler::LoadLibrary(DynamicLibrary& ioLibrary, const std::string& inPath)
{
    if (ioLibrary.handle != nullptr)
    {
        dlclose(ioLibrary.handle);
        ioLibrary.handle = nullptr;
    }
    CLOG_NOTICE("process", "Loading PlugIn ", inPath, "...");
    try
    {
        if (!std::ifstream(inPath, std::ios::binary).is_open())
        {
            CLOG_ERROR("process", "Library not found - Path = ", inPath);
            return {};
        }
        if (!ioLibrary.Open(inPath.c_str(), false))
        {
            CLOG_ERROR("process", "Library not loaded - Path = ", inPath, " Error : ", ioLibrary.lastError);
            return {};
        }
        CLOG_INFO("process", "Loaded.");

        auto create = reinterpret_cast<GetProcessorFactoryFunction>(ioLibrary.GetSymbol(kGetProcessorFactoryName));
        GetProcessorFactoryFunction createPre = nullptr;
        if (ioLibrary.handle != nullptr)
        {
            const std::string error = ioLibrary.lastError;
            createPre = reinterpret_cast<GetProcessorFactoryFunction>(ioLibrary.GetSymbol(kGetPreProcessorFactoryName));
            // The optional export's absence is not the error to report.
            ioLibrary.lastError = error;
        }
        if (create == nullptr || ioLibrary.handle == nullptr)
        {
            CLOG_ERROR("process", "Factory Create Error : ", ioLibrary.lastError);
            return {};
        }
        CLOG_INFO("process", "Factory Create Ptr found.");
        FactoryPair pair;
        pair.mPreProcessorFactory = createPre != nullptr ? createPre() : nullptr;
        pair.mProcessorFactory = create();
        if (pair.mProcessorFactory == nullptr)
        {
            CLOG_ERROR("process", "ERROR : Factory could not be created");
            delete pair.mPreProcessorFactory;
            return {};
        }
        IProcessorFactory* f = pair.mProcessorFactory;
        CLOG_INFO("process", "Factory loaded");
        CLOG_INFO("process", " -- Version : ", std::string(f->mVersionString, strnlen(f->mVersionString, 256)));
        CLOG_INFO("process", " -- Vendor  : ", std::string(f->mVendorString, strnlen(f->mVendorString, 256)));
        CLOG_INFO("process", " -- Name    : ", std::string(f->mNameString, strnlen(f->mNameString, 256)));
        return pair;
    }
    catch (...)
    {
        CLOG_ERROR("process", "ERROR : exception caught");
        return {};
    }
}

PlugInHandler::PlugInHandler(const std::string& inName, int32_t inInstrumentId, IProcessorFactory* inFactory,
                             IStatisticsSink* inStatistics)
    : mName(inName)
    , mInstrumentId(inInstrumentId)
    , mStatisticsSink(inStatistics)
{
    mParameterInfos.max_load_factor(1.0f);
    mParameterIds.max_load_factor(1.0f);
    mSharedParameterLinks.max_load_factor(1.0f);
    mTriggerTransitionParameters.max_load_factor(1.0f);
    ResetInfo(mInfo);
    if (inFactory != nullptr)
        mProcessor = inFactory->CreateProcessor();
}

PlugInHandler::~PlugInHandler()
{
    if (mIsInitialized)
    {
        Terminate();
        CLOG_INFO("process", "Dtor (call terminate) for plugins ", mName, "...");
    }
    mParameterInfos.clear();
    mParameterIds.clear();
    mFeedbackBuffers.clear();
    delete mProcessor;
}

void PlugInHandler::Log(const char* inText, int inType)
{
    const int32_t level = inType == HandlerLogType::kWarning ? CLog::kWarning
                          : inType == HandlerLogType::kError ? CLog::kError
                                                               : CLog::kNotice;
    CLOG("external", level, inText != nullptr ? inText : "");
}

void PlugInHandler::DumpData(const void* inData, size_t inSize)
{
    const std::time_t now = std::time(nullptr);
    std::string name = std::ctime(&now);
    std::string fileName;
    for (char c : name)
        if (c != ' ' && c != '\n')
            fileName += c;
    fileName += ".dumplog";
    CLOG_NOTICE("external", "Dump data in file ", fileName);
    std::ofstream file(fileName, std::ios::out | std::ios::trunc);
    if (!file.is_open())
    {
        CLOG_ERROR("external", "File failed to open", fileName);
        return;
    }
    const char* bytes = static_cast<const char*>(inData);
    size_t length = 0;
    while (bytes != nullptr && length < inSize && bytes[length] != '\0')
        ++length;
    file.write(bytes, static_cast<std::streamsize>(length));
}

void PlugInHandler::ResetRebufferizer()
{
    mRebufferizer.Reset();
}

const ParameterInfoMap& PlugInHandler::GetParameterInfoMap(int32_t) const
{
    return mParameterInfos;
}

bool PlugInHandler::ProcessPreProcessor(CorvaneProcessData&)
{
    return false;
}

bool PlugInHandler::Initialize(bool inLegacyInfo)
{
    if (mProcessor == nullptr)
    {
        CLOG_ERROR("process", "Processor has not been initialized");
        return false;
    }
    return InitializeProcessor(mProcessor, mRebufferizer, 0, inLegacyInfo, mParameterInfos, mParameterIds);
}

void PlugInHandler::CopyEngineInfo(IProcessor* inProcessor, bool inLegacyInfo)
{
    ResetInfo(mInfo);
    const Info* info = inProcessor->GetInfo();
    if (info == nullptr)
        return;
    uint32_t version = 0;
    std::memcpy(&version, InfoBytes(info) + InfoOffset::kVersion, sizeof(version));
    char* target = InfoBytes(mInfo);
    if (inLegacyInfo || version <= 1 || version > 9)
    {
        std::memcpy(target, info, InfoOffset::kFeedbackStreamNumber);
        return;
    }
    if (version <= 3)
    {
        std::memcpy(target, info, InfoOffset::kSideChainChannelNumber);
        return;
    }
    if (version <= 5)
    {
        std::memcpy(target, info, InfoOffset::kFlag);
        if (version == 5)
            mInfo.mFlag = static_cast<uint8_t>(InfoBytes(info)[InfoOffset::kFlag]);
        return;
    }
    Info_V6* v6 = static_cast<IProcessor_V9*>(inProcessor)->GetInfo_V6();
    if (v6 == nullptr)
        return;
    std::memcpy(target, InfoBytes(static_cast<Info*>(v6)), InfoOffset::kFlag);
    mInfo.mFlag = v6->mFlag;
    mInfo.mSlotMidiOutputNumber = v6->mSlotMidiOutputNumber;
    if (version == 9)
    {
        mInfo.mMinSampleRate = v6->mMinSampleRate;
        mInfo.mMaxSampleRate = v6->mMaxSampleRate;
    }
}

bool PlugInHandler::InitializeProcessor(IProcessor* inProcessor, Rebufferizer& ioRebufferizer, uint32_t inIdOffset,
                                        bool inLegacyInfo, ParameterInfoMap& ioInfos, ParameterIdMap& ioIds)
{
    if (!inProcessor->Initialize(this))
    {
        CLOG_ERROR("process", "Processor init failed");
        return false;
    }
    ioIds.clear();
    ioInfos.clear();
    const Info* info = inProcessor->GetInfo();
    const uint32_t count = info != nullptr ? info->mParameterNumber : 0;
    ioIds.reserve(count);
    ioInfos.reserve(count);
    mAllParametersContinuous = true;
    bool duplicateName = false;
    for (uint32_t i = 0; i < count; ++i)
    {
        ParameterInfo record{};
        record.mRangeLow = 0.0f;
        record.mRangeHigh = 1.0f;
        record.mType = ParameterType::kValue;
        int32_t engineId = -1;
        if (!inProcessor->GetParameterInfoAndIndex(i, &engineId, &record))
        {
            CLOG_ERROR("process", "ERROR : Processor Parameters info can not be accessed for idx ", i);
            return false;
        }
        if (record.mFlags != 0)
            mAllParametersContinuous = false;
        const std::string name(record.mName, strnlen(record.mName, sizeof(record.mName)));
        const uint32_t id = static_cast<uint32_t>(engineId) + inIdOffset;
        auto named = ioIds.emplace(name, id);
        if (!named.second)
        {
            named.first->second = id;
            CLOG_ERROR("process", "Duplicate param name: ", name, ", idx: ", i, ", paramId:", id);
            duplicateName = true;
        }
        auto stored = ioInfos.emplace(id, record);
        if (!stored.second)
        {
            stored.first->second = record;
            CLOG_ERROR("process", "Duplicate param id: ", id, " for param: ", name, ", idx: ", i);
        }
    }
    if (count > 0 && duplicateName)
        throw CException("[PluginHandler] Duplicate param name found in processor during initialisation", "Init",
                         __LINE__);
    CLOG_CHECK(count != 0, "process", "ERROR : inProcessor.GetInfo().mParameterNumber empty !");

    CopyEngineInfo(inProcessor, inLegacyInfo);

    mFeedbackBuffers.resize(mInfo.mFeedbackStreamNumber);
    for (auto& buffer : mFeedbackBuffers)
        buffer.resize(kFeedbackBufferFrames, 0.0f);
    mFeedbackBufferPointers.clear();
    for (auto& buffer : mFeedbackBuffers)
        mFeedbackBufferPointers.push_back(buffer.data());
    mFeedbackTargets = mFeedbackBufferPointers;

    if (mInfo.mVersion >= 2 && !ioRebufferizer.Init(mInfo, inIdOffset))
    {
        CLOG_ERROR("process", "Rebufferizer init failed");
        return false;
    }
    mIsInitialized = true;
    return true;
}

bool PlugInHandler::Terminate()
{
    if (!mIsInitialized)
    {
        CLOG_ERROR("process", "ERROR : Handler is not initialized, always call initialize first");
        return false;
    }
    if (mProcessor == nullptr || mProcessor->Terminate())
    {
        mParameterIds.clear();
        mParameterInfos.clear();
        mIsInitialized = false;
        return true;
    }
    return false;
}

bool PlugInHandler::SetUpProcessing(float inSampleRate)
{
    if (!mIsInitialized || mProcessor == nullptr)
    {
        CLOG_ERROR("init", "PlugInHandler : audio engine not yet initialized");
        return false;
    }
    const uint32_t version = mInfo.mVersion;
    if (version >= 2)
    {
        auto* engine = static_cast<IProcessor_V9*>(mProcessor);
        const uint32_t blockSize = engine->GetPreferredBlockSize(inSampleRate);
        const char* fields = InfoBytes(mInfo);
        if (version >= 4)
            mInfo.mBlockSize = blockSize;
        if (version == 4)
            std::memcpy(&mProcessor->mInfoV4, fields, InfoOffset::kFlag);
        else if (version == 5)
        {
            std::memcpy(&mProcessor->mInfoV5.mInfo, fields, InfoOffset::kFlag);
            mProcessor->mInfoV5.mFlag = mInfo.mFlag;
        }
        else if (version >= 6 && version <= 9)
        {
            if (Info_V6* target = engine->GetInfo_V6())
            {
                std::memcpy(InfoBytes(*target), fields, InfoOffset::kFlag);
                target->mFlag = mInfo.mFlag;
                target->mSlotMidiOutputNumber = mInfo.mSlotMidiOutputNumber;
                if (version == 9)
                {
                    target->mMinSampleRate = mInfo.mMinSampleRate;
                    target->mMaxSampleRate = mInfo.mMaxSampleRate;
                }
            }
        }
        if (blockSize >= kMaxBlockSize)
        {
            CLOG_ERROR("process", "New buffer size (", blockSize, ") is bigger than max allowed (", kMaxBlockSize, ")");
            return false;
        }
        mRebufferizer.SetBlockSize(blockSize);
        CLOG_NOTICE("process", "Changed rebufferized buffer size to ", blockSize, " samples");
    }
    CLOG_NOTICE("process", "SetUpProcessing to audio engine, samplerate=", inSampleRate);
    float setup = inSampleRate;
    return mProcessor->SetUpProcessing(&setup);
}

bool PlugInHandler::SetFixedBlockSize(std::optional<uint32_t> inSize)
{
    return mRebufferizer.SetFixedBlockSize(inSize.value_or(0), inSize.has_value());
}

bool PlugInHandler::SetParameterValue(const ParamDescriptor& inDescriptor, float inValue)
{
    if (!mIsInitialized || mProcessor == nullptr)
        return false;
    return mProcessor->SetParameterValue(inDescriptor.mEngineParamIndex, inValue);
}

bool PlugInHandler::GetParameterValue(uint32_t inIndex, float* outValue)
{
    return mIsInitialized && mProcessor != nullptr && mProcessor->GetParameterValue(inIndex, outValue);
}

bool PlugInHandler::SetParameterData(uint32_t inIndex, const void* inData, int32_t* ioSize)
{
    return mIsInitialized && mProcessor != nullptr && mProcessor->SetParameterData(inIndex, inData, ioSize);
}

bool PlugInHandler::GetParameterData(uint32_t inIndex, void* outBuffer, int32_t* ioSize)
{
    return mIsInitialized && mProcessor != nullptr && mProcessor->GetParameterData(inIndex, outBuffer, ioSize);
}

const Info_V6& PlugInHandler::GetInfo() const
{
    return mInfo;
}

bool PlugInHandler::IsPreProcessorParameter(uint32_t) const
{
    return false;
}

bool PlugInHandler::SetParameterValueChecked(const ParameterPacket& inPacket)
{
    if (!mIsInitialized || mProcessor == nullptr)
        return false;
    mProcessor->SetParameterValue(static_cast<uint32_t>(inPacket.mId), inPacket.mValue);
    return mTriggerTransitionParameters.count(static_cast<uint32_t>(inPacket.mId)) != 0;
}

std::optional<uint32_t> PlugInHandler::FindPreProcessorParameter(const std::string&) const
{
    return std::nullopt;
}

void PlugInHandler::SetSharedParameterLink(uint32_t inPreProcessorId, uint32_t inProcessorId)
{
    mSharedParameterLinks[inPreProcessorId] = inProcessorId;
}

bool PlugInHandler::IsPreProcessorActive() const
{
    return false;
}

uint32_t PlugInHandler::GetParameterValueCount(uint32_t) const
{
    return 0;
}

void PlugInHandler::SetPreProcessorHandler(PlugInHandler*) {}

void PlugInHandler::SetPreProcessorActive(bool) {}

void PlugInHandler::AddTransitionParameter(uint32_t) {}

bool PlugInHandler::AddTriggerTransitionParameter(uint32_t inId)
{
    return mTriggerTransitionParameters.insert(inId).second;
}

const SharedParameterMap& PlugInHandler::GetSharedParameterMap() const
{
    return mSharedParameterLinks;
}

bool PlugInHandler::CheckAsyncLoading()
{
    if (mInfo.mVersion < 7 || mProcessor == nullptr)
        return false;
    const bool loading = static_cast<IProcessor_V9*>(mProcessor)->IsLoadingAsync();
    if (loading != mAsyncLoading)
    {
        if (loading)
            mAsyncLoadStart = SteadyNow();
        else
        {
            const int64_t ms = (SteadyNow() - mAsyncLoadStart) / 1000000;
            CLOG_NOTICE("timing", mName, ": async load duration: ", ms, " ms.");
            if (mStatisticsSink != nullptr)
                mStatisticsSink->Record(mName + ": async load duration", "ms", static_cast<float>(ms));
        }
    }
    mAsyncLoading = loading;
    return loading;
}

} // namespace Corvane::VodizivUdo
