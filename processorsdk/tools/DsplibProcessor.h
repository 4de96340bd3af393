#pragma once
// DsplibProcessor<Engine>: the engine library's implementation of IProcessor_V9 around one
// engine module. It translates the interface's parameter index space, data parameters, MIDI
// packets, set-up and block calls into module operations, owns the fixed queues and arrays that
// cross the interface, and adds two tooltip parameters after the engine's own.
//
// Engine requirements (besides the dsp::Module operations):
//   static constexpr uint32_t kParameterCount;               // engine indices 0 .. count-1
//   static constexpr uint32_t kFirstDisplayParameter, kNumDisplayParameters, kDisplayBytes;
//   static constexpr uint32_t kFirstFeedbackParameter, kNumFeedbackParameters, kFeedbackBytes;
//   static constexpr uint32_t kNumFeedbackStreams;            // optional: audio-rate output streams
//   bool MayWriteFeedbackStreams(const dsp::ProcessArgs&) const; // optional: false when a block
//                                                             // with these arguments writes none
//   bool WritesEveryOutput(const dsp::ProcessArgs&) const;    // optional: true when a block with
//                                                             // these arguments writes every sample
//                                                             // of every output and reads none first
//   const void* GetDisplayData(uint32_t k);                   // display buffer k
//   const void* GetFeedbackData(uint32_t k);                  // record k, current display bank
//   OutputParameterList& GetOutputParameterList();
//   OutputPacketManager& GetOutputPacketManager();
//
// Threads: construction and destruction on the host's loading thread; Initialize,
// SetUpProcessing and Terminate while processing is stopped; everything else on the audio
// thread, one call at a time. After construction nothing here allocates or locks.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "processorsdk/tools/ParamNameBuffer.h"
#include "processorsdk/tools/ProcessArgs.h"
#include "processorsdk/EventQueue.h"
#include "processorsdk/IProcessor.h"
#include "processorsdk/tools/OutputPacketManager.h"
#include "processorsdk/tools/OutputParameterList.h"

namespace Corvane::Processor {

constexpr uint32_t kEngineInterfaceVersion = 9;
constexpr uint32_t kDefaultBlockSize = 44;
constexpr float kMinSampleRate = 44100.0f;
constexpr float kMaxSampleRate = 384000.0f;
constexpr uint32_t kMaxPacketsPerQueue = 256;

// 4 x round(rate x 11/44100) in single precision, at least 4, for a rate already clamped.
inline uint32_t PreferredBlockSizeForRate(float rate)
{
    const float blocks = std::round(rate * 0.0002494331f);
    const uint32_t n = 4u * static_cast<uint32_t>(blocks);
    return n == 0 ? 4u : n;
}

template <class Engine, bool WithToolTips = true>
class DsplibProcessor final : public IProcessor_V9
{
public:
    static constexpr uint32_t kToolTipUpdate = Engine::kParameterCount;     // value parameter
    static constexpr uint32_t kToolTipText = Engine::kParameterCount + 1;   // 256-byte data
    static constexpr uint32_t kParameterCount = Engine::kParameterCount + 2;
    static constexpr uint32_t kToolTipBytes = 256;

    // Aligned single allocation; null when memory is short. Exceptions of the engine's
    // construction reach the caller after the memory is released.
    static DsplibProcessor* Create()
    {
        void* memory = ::operator new(sizeof(DsplibProcessor), std::align_val_t{16}, std::nothrow);
        if (memory == nullptr)
            return nullptr;
        try
        {
            return new (memory) DsplibProcessor();
        }
        catch (...)
        {
            ::operator delete(memory, std::align_val_t{16});
            throw;
        }
    }

    static void operator delete(void* memory) { ::operator delete(memory, std::align_val_t{16}); }

    ~DsplibProcessor() override
    {
        mPortPacketBuffers.clear();
        mPortEventQueues.clear();
        // The engine is a member and goes after this body; the info object is ours.
        delete mInfoV6;
        mInfoV6 = nullptr;
    }

    Engine& GetEngine() { return mEngine; }

    // --- IProcessor -------------------------------------------------------------------------
    Info* GetInfo() override { return mInfoV6; }
    bool Process(CorvaneProcessData*) override { return false; }

    bool SetUpProcessing(float* sampleRate) override
    {
        mSetUp = true;
        // A host may give its streams new buffers with a new set-up.
        mClearedStreams.fill(ClearedStream{});
        const float rate = ClampRate(sampleRate != nullptr ? *sampleRate : kMinSampleRate);
        const uint32_t blockSize = GetPreferredBlockSize(rate);
        mConfiguredBlockSize = blockSize;
        mEngine.Configure(blockSize, rate);
        mEngine.Initialize(true);
        mEngine.mModuleChanged = true;
        return mSetUp;
    }

    bool Initialize(IProcessorHandler* handler) override
    {
        const uint32_t count = GetParameterCount();
        mInfoV6->mParameterNumber = count;
        mInfoV5.mInfo.mParameterNumber = count;
        mInfoV4.mParameterNumber = count;
        mInfo.mParameterNumber = count;
        mHandler = handler;
        return OnInitialize();
    }

    bool Terminate() override
    {
        mEngine.Reset();
        return true;
    }

    bool Reserved1() override { return true; }
    bool Reserved2() override { return true; }

    bool GetParameterValue(uint32_t index, float* value) override
    {
        if (value == nullptr)
            return false;
        if (index < Engine::kParameterCount)
            *value = mEngine.GetParameterValue(index);
        // 6855 leaves the value untouched; other indices test the caller's prepared value.
        return index == kToolTipUpdate || IsValidValue(*value);
    }

    bool SetParameterValue(uint32_t index, float value) override
    {
        if (index < Engine::kParameterCount)
            return mEngine.SetParameterValue(index, value);
        if (index == kToolTipUpdate)
        {
            // NaN never passes this test, so it is treated as a request and answered empty.
            if (value >= static_cast<float>(kParameterCount))
                return true;
            mToolTipPending = true;
            std::memset(mToolTipText, 0, sizeof(mToolTipText));
            return true;
        }
        return false;
    }

    bool GetParameterData(uint32_t index, void* buffer, int32_t* size) override
    {
        const void* source = nullptr;
        int32_t length = 0;
        if (index >= Engine::kFirstDisplayParameter &&
            index < Engine::kFirstDisplayParameter + Engine::kNumDisplayParameters)
        {
            source = mEngine.GetDisplayData(index - Engine::kFirstDisplayParameter);
            length = static_cast<int32_t>(Engine::kDisplayBytes);
        }
        else if (index >= Engine::kFirstFeedbackParameter &&
                 index < Engine::kFirstFeedbackParameter + Engine::kNumFeedbackParameters)
        {
            source = mEngine.GetFeedbackData(index - Engine::kFirstFeedbackParameter);
            length = static_cast<int32_t>(Engine::kFeedbackBytes);
        }
        else if (index < Engine::kParameterCount)
        {
            if (size != nullptr)
                *size = 0;
            return false;
        }
        else
        {
            return index == kToolTipText;
        }

        if (size == nullptr)
            return false;
        const int32_t capacity = *size;
        *size = length;
        if (capacity < length || buffer == nullptr)
            return false;
        std::memcpy(buffer, source, static_cast<size_t>(length));
        return true;
    }

    bool SetParameterData(uint32_t index, const void*, int32_t*) override
    {
        return IsDataParameter(index);
    }

    bool GetParameterInfo(uint32_t index, ParameterInfo* info) override
    {
        if (index >= kParameterCount || info == nullptr)
            return false;
        if (index == kToolTipUpdate || index == kToolTipText)
        {
            static constexpr char kUpdateName[] = "ToolTipUpdate";
            static constexpr char kTextName[] = "ToolTipText";
            if (index == kToolTipText)
            {
                info->mType = ParameterType::kData;
                info->mDataSize = kToolTipBytes;
                std::memcpy(info->mName, kTextName, sizeof(kTextName) - 1);
            }
            else
            {
                std::memcpy(info->mName, kUpdateName, sizeof(kUpdateName) - 1);
            }
            return true;
        }

        constexpr uint64_t kCapacity = sizeof(info->mName);
        info->mName[0] = '\0';
        dsp::ParamNameBuffer name(info->mName, kCapacity, 1);
        mEngine.GetParameterName(index, name);
        if (name.mLength == 0)
            return false;
        if (name.mRequiredSize <= kCapacity)
        {
            if (index >= Engine::kFirstDisplayParameter &&
                index < Engine::kFirstDisplayParameter + Engine::kNumDisplayParameters)
            {
                info->mType = ParameterType::kData;
                info->mDataSize = Engine::kDisplayBytes;
            }
            else if (index >= Engine::kFirstFeedbackParameter &&
                     index < Engine::kFirstFeedbackParameter + Engine::kNumFeedbackParameters)
            {
                info->mType = ParameterType::kData;
                info->mDataSize = Engine::kFeedbackBytes;
            }
            return true;
        }

        if (mHandler != nullptr)
        {
            char text[kCapacity + 96];
            std::snprintf(text, sizeof(text), "Param name too long: (%llu chars instead of 256) : %.255s",
                          static_cast<unsigned long long>(name.mRequiredSize), info->mName);
            mHandler->Log(text, HandlerLogType::kError);
        }
        return false;
    }

    bool GetParameterInfoAndIndex(uint32_t index, int32_t* indexOut, ParameterInfo* info) override
    {
        if (index >= kParameterCount)
            return false;
        if (indexOut != nullptr)
            *indexOut = static_cast<int32_t>(index);
        return GetParameterInfo(index, info);
    }

    // --- IProcessor_V2 ----------------------------------------------------------------------
    uint32_t GetVersion() override { return mInfoV6->mVersion; }
    uint32_t GetParameterCount() override { return kParameterCount; }
    bool Process_V2(CorvaneProcessData*) override { return false; }

    bool PushMidiEvent(const CorvaneMIDIPacket* packet) override
    {
        if (packet != nullptr)
            mInputEvents.PushMidi(packet->mBytes[0], packet->mBytes[1], packet->mBytes[2]);
        return true;
    }

    bool OnInitialize() override { return true; }
    bool OnTerminate() override { return true; }
    int32_t Reserved3() override { return 0; }

    bool ResetEventQueues() override
    {
        mInputEvents.Clear();
        mOutputEvents.Clear();
        for (auto& q : mPortEventQueues)
            q.Clear();
        return true;
    }

    bool BeginMidiInput() override { return true; }

    bool GetOutputParameters(OutputParameter** list, int32_t* count) override
    {
        return HandOut(mEngine.GetOutputParameterList(), list, count);
    }

    bool GetOutputParameterData(ParameterDataPacket** list, int32_t* count) override
    {
        if (mToolTipPending)
        {
            mToolTipPacket = ParameterDataPacket{kToolTipText, 0, kToolTipBytes, mToolTipText};
            mToolTipPending = false;
            if (list != nullptr)
                *list = &mToolTipPacket;
            if (count != nullptr)
                *count = 1;
            return true;
        }
        return HandOut(mEngine.GetOutputPacketManager(), list, count);
    }

    // The engine's MIDI output reaches the host through the process data instead.
    bool GetOutputMidiEvents(CorvaneMIDIPacket**, int32_t*) override { return false; }

    uint32_t GetPreferredBlockSize(float sampleRate) override
    {
        return PreferredBlockSizeForRate(ClampRate(sampleRate));
    }

    // --- IProcessor_V3 .. V8 ----------------------------------------------------------------
    bool Process_V3(CorvaneProcessData*) override { return false; }
    bool Process_V4(CorvaneProcessData*) override { return false; }
    uint32_t GetLatencySamples() override { return static_cast<Info_V2*>(GetInfo())->mBlockSize + GetExtraLatency(); }
    uint32_t GetExtraLatency() override { return 0; }
    bool Process_V6(CorvaneProcessData*) override { return false; }
    void NotifyAddedToCache() override {}
    void NotifyPutInSlot() override {}
    Info_V6* GetInfo_V6() override { return mInfoV6; }
    bool IsLoadingAsync() override { return false; }
    void AsyncLoadingTick() override {}

    bool Process_V8(CorvaneProcessData* data) override
    {
        if (data == nullptr)
            return false;
        ClearFeedbackStreams(data->mFeedbackStreams, data->mNumFeedbackStreams, data->mNumSamples);
        if (!mSetUp)
        {
            ClearBuffers(data->mOutputs, data->mNumOutputs, data->mNumSamples);
            return true;
        }

        dsp::ProcessArgs args;
        args.mInputs = data->mInputs;
        args.mSideChainInputs = data->mSideChainInputs;
        args.mOutputs = data->mOutputs;
        args.mFeedbackStreams = data->mFeedbackStreams;
        args.mInputEvents = &mInputEvents;
        args.mOutputEvents = &mOutputEvents;
        args.mNumInputs = data->mNumInputs;
        args.mNumSideChainChannels = data->mNumSideChainChannels;
        args.mNumOutputs = data->mNumOutputs;
        args.mNumFeedbackStreams = data->mNumFeedbackStreams;
        args.mNumSamples = data->mNumSamples;
        args.mTempo = data->mTempo;
        args.mSongPosition = data->mSongPosition;
        args.mPlaying = data->mPlaying;
        args.mOffline = data->mOffline == 1 ? 1u : 0u;
        args.mTransportValue1 = data->mTransportValue1;
        args.mTransportValue2 = data->mTransportValue2;

        // The engine's buffers hold one configured block: a longer block from a faulty host is
        // left silent rather than written past them.
        const bool fits = args.mNumSamples <= mConfiguredBlockSize;
        const bool runs = fits && mEngine.PreProcess(args) && args.mNumInputs <= mEngine.mNumInputs &&
                          args.mNumOutputs <= mEngine.mNumOutputs;
        // Silence unless the engine's block overwrites all of it.
        if (!runs || !WritesEveryOutput<Engine>(mEngine, args, 0))
            ClearBuffers(data->mOutputs, data->mNumOutputs, data->mNumSamples);
        if (runs)
        {
            mEngine.Process(args);
            if (MayWriteFeedbackStreams<Engine>(mEngine, args, 0))
                mClearedStreams.fill(ClearedStream{});
            mEngine.mModuleChanged = false;
            mEngine.SetAllChanged(false);
        }

        data->mNumOutputMidiEvents = ConvertQueue(mOutputEvents, mOutputMidiPackets);
        data->mOutputMidiEvents = mOutputMidiPackets;

        // Bounded by the ports that exist: a host may claim more ports than the engine has.
        if (data->mSlotMidiOutputs != nullptr)
        {
            const size_t ports = std::min<size_t>(data->mNumSlotMidiOutputs, mPortEventQueues.size());
            for (size_t j = 0; j < ports; ++j)
            {
                SlotMidiOutput* out = data->mSlotMidiOutputs[j];
                if (out == nullptr)
                    continue;
                out->mCount = ConvertQueue(mPortEventQueues[j], mPortPacketBuffers[j].data());
                out->mEvents = mPortPacketBuffers[j].data();
            }
        }
        return true;
    }

private:
    // The engine's audio-rate output streams: its kNumFeedbackStreams, 0 when it declares none.
    template <typename E>
    static constexpr auto FeedbackStreamCount(int) -> decltype(E::kNumFeedbackStreams, uint32_t())
    {
        return E::kNumFeedbackStreams;
    }
    template <typename E>
    static constexpr uint32_t FeedbackStreamCount(long)
    {
        return 0;
    }

    // Whether the engine's block may have written the host's feedback streams: always, unless
    // the engine says which blocks write none.
    template <typename E>
    static auto MayWriteFeedbackStreams(const E& engine, const dsp::ProcessArgs& args, int)
        -> decltype(engine.MayWriteFeedbackStreams(args))
    {
        return engine.MayWriteFeedbackStreams(args);
    }
    template <typename E>
    static bool MayWriteFeedbackStreams(const E&, const dsp::ProcessArgs&, long)
    {
        return true;
    }

    // Whether the engine's block overwrites every sample of the host's outputs: never, unless the
    // engine says which blocks do.
    template <typename E>
    static auto WritesEveryOutput(const E& engine, const dsp::ProcessArgs& args, int)
        -> decltype(engine.WritesEveryOutput(args))
    {
        return engine.WritesEveryOutput(args);
    }
    template <typename E>
    static bool WritesEveryOutput(const E&, const dsp::ProcessArgs&, long)
    {
        return false;
    }

    DsplibProcessor()
    {
        mInfoV6 = new Info_V6();
        mInfoV6->mMinSampleRate = kMinSampleRate;
        mInfoV6->mMaxSampleRate = kMaxSampleRate;
        mInfoV6->mVersion = kEngineInterfaceVersion;
        mInfoV6->mOutputChannelNumber = 2;
        mInfoV6->mFeedbackStreamNumber = FeedbackStreamCount<Engine>(0);
        mInfoV6->mBlockSize = kDefaultBlockSize;
        SetImage(mInfo, 3);
        SetImage(mInfoV4, 4);
        SetImage(mInfoV5.mInfo, 5);
        mInfoV5.mFlag = 0;
        mHandler = nullptr;
        try
        {
            InitMembers();
        }
        catch (...)
        {
            delete mInfoV6;
            mInfoV6 = nullptr;
            throw;
        }
    }

    void InitMembers()
    {
        mInputEvents.Init();
        mOutputEvents.Init();
        std::memset(mOutputMidiPackets, 0, sizeof(mOutputMidiPackets));
        mToolTipPacket = ParameterDataPacket{0xFFFFFFFFu, 0, 0, nullptr};
        std::memset(mToolTipText, 0, sizeof(mToolTipText));
        mToolTipPending = false;
        mSetUp = false;
        const uint32_t ports = mInfoV6->mSlotMidiOutputNumber;
        if (ports != 0)
        {
            mPortEventQueues.resize(ports);
            for (auto& q : mPortEventQueues)
                q.Init();
            mPortPacketBuffers.resize(ports);
            for (auto& b : mPortPacketBuffers)
                std::memset(b.data(), 0, sizeof(CorvaneMIDIPacket) * b.size());
        }
    }

    template <class Image>
    static void SetImage(Image& image, uint32_t version)
    {
        image = Image{};
        image.mOutputChannelNumber = 2;
        image.mBlockSize = kDefaultBlockSize;
        image.mVersion = version;
    }

    float ClampRate(float rate) const
    {
        if (rate > mInfoV6->mMaxSampleRate)
            return mInfoV6->mMaxSampleRate;
        if (!(rate >= mInfoV6->mMinSampleRate))
            return mInfoV6->mMinSampleRate;
        return rate;
    }

    // Hands the entries of one of the engine's output lists to the host and empties the list;
    // the entries stay valid until the engine's next block.
    template <class List, class Entry>
    static bool HandOut(List& out, Entry** list, int32_t* count)
    {
        const uint64_t n = out.mCount;
        if (list != nullptr)
            *list = n > 0 ? out.mEntries : nullptr;
        if (count != nullptr)
            *count = static_cast<int32_t>(n);
        out.mCount = 0;
        return n > 0;
    }

    static bool IsValidValue(float v) { return v != -1.0f && !std::isnan(v); }

    static bool IsDataParameter(uint32_t index)
    {
        return (index >= Engine::kFirstDisplayParameter &&
                index < Engine::kFirstFeedbackParameter + Engine::kNumFeedbackParameters) ||
               index == kToolTipText;
    }

    static void ClearBuffers(float** buffers, uint32_t count, uint32_t samples)
    {
        if (buffers == nullptr)
            return;
        for (uint32_t c = 0; c < count; ++c)
            if (buffers[c] != nullptr)
                std::memset(buffers[c], 0, sizeof(float) * samples);
    }

    // The feedback streams are the engine's outputs: the host reads them and does not write them.
    // A buffer this adapter cleared, that no block has written since, still holds those zeros
    // and is not cleared again (most blocks write no stream: only a shown editor reads them).
    void ClearFeedbackStreams(float** buffers, uint32_t count, uint32_t samples)
    {
        if (buffers == nullptr)
            return;
        for (uint32_t c = 0; c < count; ++c)
        {
            float* buffer = buffers[c];
            if (buffer == nullptr)
                continue;
            if (c < kTrackedStreams)
            {
                ClearedStream& cleared = mClearedStreams[c];
                if (cleared.mBuffer == buffer && cleared.mSamples >= samples)
                    continue;
                cleared = ClearedStream{buffer, samples};
            }
            std::memset(buffer, 0, sizeof(float) * samples);
        }
    }

    static uint32_t ConvertQueue(const EventQueue& queue, CorvaneMIDIPacket* packets)
    {
        uint32_t made = 0;
        const uint32_t count = std::min(queue.mCount, kEventQueueCapacity);
        for (uint32_t i = 0; i < count && made < kMaxPacketsPerQueue; ++i)
        {
            const QueuedEvent& e = queue.mEvents[i];
            if (e.mType != QueuedEventType::kMidi)
                continue;
            CorvaneMIDIPacket& p = packets[made++];
            p.mBytes[0] = e.mBytes[0];
            p.mBytes[1] = e.mBytes[1];
            p.mBytes[2] = e.mBytes[2];
            p.mUnused = 0;
            p.mSampleOffset = 0;
            p.mByteCount = 3;
        }
        return made;
    }

    // A feedback-stream buffer holding zeros over its first mSamples frames (null: none known).
    struct ClearedStream
    {
        float* mBuffer = nullptr;
        uint32_t mSamples = 0;
    };
    static constexpr uint32_t kTrackedStreams = 16;

    Engine mEngine;
    std::array<ClearedStream, kTrackedStreams> mClearedStreams{};
    EventQueue mInputEvents;
    EventQueue mOutputEvents;
    std::vector<EventQueue> mPortEventQueues;
    CorvaneMIDIPacket mOutputMidiPackets[kMaxPacketsPerQueue];
    std::vector<std::array<CorvaneMIDIPacket, kMaxPacketsPerQueue>> mPortPacketBuffers;
    ParameterDataPacket mToolTipPacket;
    char mToolTipText[kToolTipBytes];
    bool mToolTipPending = false;
    bool mSetUp = false;
    uint32_t mConfiguredBlockSize = 0;
};

} // namespace Corvane::Processor
