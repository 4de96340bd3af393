// Processing set-up: the buses, the engine host (engine-library manager, process data manager,
// mixer), the accepted sample rates, activation, latency and the engine output streams of the
// display parameters. Everything here runs on the host's main thread.

#include "vodizivudo/src/VST3/BaseController.h"
#include "vodizivudo/src/VST3/sdk/MessageLoop.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "vodizivudo/src/CorvaneProcessor/PlugInHandler.h"
#include "vodizivudo/src/CorvaneProcessor/PlugInsManager.h"
#include "vodizivudo/src/CorvaneProcessor/PlugInsMixer.h"
#include "vodizivudo/src/CorvaneProcessor/ProcessDataManager.h"
#include "vodizivudo/src/Params/InstrumentParamDescArray.h"
#include "vodizivudo/src/actions/EngineCache.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <unordered_set>

namespace Corvane::VodizivUdo
{

namespace
{
// Builds the engine host and fits it to the audio host's settings. InitProcessing creates the
// manager, the data manager and the mixer, loads the engines, and takes the rate range, feedback
// streams and buses from slot 0's engine. setupProcessing then checks the host's rate against that
// range, hands the clamped rate to the mixer, the streams and the fades, and connects the engine
// output streams to the parameters. setActive starts or stops the mixer's threads. What
// InitProcessing stores is needed later: the rate range decides what setupProcessing accepts, and
// the mixer and managers are tested before most uses because a call may come while they do not
// exist.
constexpr uint32_t kCpuReservedInternalIndex = 6;
// The three host names are compared with mHostName for exact equality. They decide the sidechain's
// bus type and width, the fixed block size, the messages to the standalone application and the
// pulse on activation, so a changed spelling silently switches those branches off.
constexpr const char* kVst2WrapperName = "VST2 Wrapper";
constexpr const char* kStandaloneName = "Standalone Corvane";
constexpr const char* kAaxWrapperName = "Corvane AAX Wrapper";
// A single speaker bit (1 << 19). The SDK counts one channel for each set bit, so this arrangement
// is one channel wide, where kStereo has two bits.
constexpr Steinberg::Vst::SpeakerArrangement kMonoSidechain = 0x80000;
constexpr uint32_t kLatencyQueryVersion = 4;
// Messages to the standalone application that carry the lowest and highest supported rates.
constexpr int32_t kMinRateMessage = 17;
constexpr int32_t kMaxRateMessage = 18;
// Also serves as the key by which setupProcessing recognises its own notice in the shared pop-up,
// so the title that is set and the title that is compared must stay the same constant.
constexpr const char* kUnsupportedRateTitle = "Unsupported Sample Rate";

// The engine host's statistics recorder on top of the controller's performance manager: named
// values, and one record of each host block the mixer rendered (queued without a lock).
class PerformanceSink : public IStatisticsSink
{
public:
    // Keeps a reference only: the manager must outlive the sink, and the sink must outlive the
    // mixer and engine manager that receive its raw pointer.
    explicit PerformanceSink(PerformanceManagerImpl& inManager) : mManager(inManager) {}
    void Record(const std::string& inKey, const std::string& inUnit, float inValue) override
    {
        mManager.RecordValue(inKey, inUnit, inValue);
    }
    bool IsEnabled() const override { return PerformanceManagerImpl::IsActive(); }
    bool PushBlockRecord(const MixerBlockStatistics& inBlock) override
    {
        Performance::AudioProcessingStatistics record;
        record.totalTime = inBlock.mMilliseconds;
        // Index 0 is the main slot and 1 to 3 are slots A to C. These values are microseconds per
        // frame, while totalTime above is milliseconds for the block, so the two cannot be added
        // directly.
        record.mainSlot = inBlock.mUnitMicrosecondsPerFrame[0];
        record.slotA = inBlock.mUnitMicrosecondsPerFrame[1];
        record.slotB = inBlock.mUnitMicrosecondsPerFrame[2];
        record.slotC = inBlock.mUnitMicrosecondsPerFrame[3];
        // Clamped before narrowing to 16 bits: 70000 frames are recorded as 65535, where a bare
        // cast would wrap to 4464, and a negative count becomes 0.
        record.numSamples = static_cast<uint16_t>(std::clamp(inBlock.mFrames, 0, 65535));
        record.sampleRate = inBlock.mSampleRate;
        return mManager.PushAudioStatistics(record);
    }

private:
    PerformanceManagerImpl& mManager;
};
} // namespace

bool BaseController::InitProcessing()
{
    // Buses are declared from nothing on each run, so a repeated set-up does not add them twice.
    // The output and MIDI input do not depend on the engine; the inputs wait for
    // DeclareEngineBuses, which needs the loaded engine's channel counts.
    removeAllBusses();
    addAudioOutput(u"Stereo Out", Steinberg::Vst::SpeakerArr::kStereo);
    addEventInput(u"Midi In", 16);

    // The mixer drives the other two: it goes first, the manager last.
    mPlugInsMixer.reset();
    mProcessDataManager.reset();
    mPlugInsManager = std::make_unique<PlugInsManager>();
    mProcessDataManager = CreateProcessDataManager();
    mPlugInsMixer = std::make_unique<PlugInsMixer>(*mPlugInsManager, *mProcessDataManager);
    // Created once and kept by later runs, since it holds nothing but the reference to the
    // performance manager. The new mixer and engine manager are given the same sink each time.
    if (!mStatisticsSink)
        mStatisticsSink = std::make_unique<PerformanceSink>(*GetPerformanceManager());
    mPlugInsMixer->SetStatisticsSink(mStatisticsSink.get());

    // A failed step only turns the result to false. The rest still runs, so the data manager is
    // set up and the mixer exists even without an engine; the later steps test the slot count and
    // the handler themselves.
    bool result = true;
    if (!mPlugInsManager->Init(this, mStatisticsSink.get()))
    {
        CLOG("init", 4, "mPlugInsManager->Init(this) failed: BaseController:", __LINE__,
             " [ virtual bool Corvane::VodizivUdo::BaseController::InitProcessing() ] ");
        result = false;
    }
    // Measures the factory loading alone, on the steady clock so that a change of the system time
    // cannot distort it. The value is recorded only when the loading succeeds.
    const auto start = std::chrono::steady_clock::now();
    if (mPlugInsManager->LoadPlugInsFactories())
    {
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        GetPerformanceManager()->RecordValue("Audio Engine Creation", "ms", float(elapsed));
    }
    else
    {
        CLOG("init", 4, "mPlugInsManager->LoadPlugInsFactories() failed: BaseController:", __LINE__,
             " [ virtual bool Corvane::VodizivUdo::BaseController::InitProcessing() ] ");
        result = false;
    }

    // Comes after the factories are loaded, because ApplyEngineCacheRule fills the cache only when
    // the manager reports itself loaded. The rule is the one held by slot 0 of the playing bank.
    if (const EngineCache* cache = mSlotBanks[0][0].mEngineCache)
        ApplyEngineCacheRule(*cache);
    mProcessDataManager->SetUp(this, mPlugInsManager.get());
    if (const auto cpu = GetReservedInternalParamId(kCpuReservedInternalIndex, 0))
        mPlugInsMixer->SetLoadParamId(int32_t(*cpu));

    // Keeps the audio side off slot 0 while its engine is read.
    mPlugInsManager->AcquireMainLock(0);
    if (mPlugInsManager->GetSlotCount() > 0)
        if (PlugInHandler* handler = mPlugInsManager->GetMainInstance(0).mHandler.get())
        {
            const Processor::Info_V6& info = handler->GetInfo();
            mProcessDataManager->ResizeFeedbackStreams(0, info.mFeedbackStreamNumber);
            // The rate is not known yet, so each stream starts at 0. setupProcessing later
            // replaces it with the clamped host rate, going by the stream count that the resize
            // above established.
            for (uint32_t stream = 0; stream < info.mFeedbackStreamNumber; ++stream)
                mProcessDataManager->SetFeedbackSampleRate(0, stream, 0.0f);
            // The range must be stored before it is sent, since SendSupportedRatesToStandaloneHost
            // reads these members. setupProcessing uses the same two values to accept, refuse and
            // clamp the host's rate.
            mMinSampleRate = info.mMinSampleRate;
            mMaxSampleRate = info.mMaxSampleRate;
            SendSupportedRatesToStandaloneHost();
            mSlotBanks[0][0].mHasEngine = true;
            mSlotBanks[0][0].mCurrentInstrumentId = mSlotBanks[0][0].mInstrumentId;
            // Reads slot 0's handler without a null test of its own, so it may be called only
            // here, where the handler is known to exist and the slot's lock is held.
            DeclareEngineBuses();
        }
    mPlugInsManager->ReleaseMainLock(0);

    // Every occupied slot's parameters are connected to its engine and their values sent.
    BindSlotParametersToEngines(0, false);
    // A product that asks for the preview in a build without its player is told, not ignored.
    if (IsSoundPreviewEnabled())
    {
        mPreviewPlayer.reset();
        if (const auto& create = GetControllerServiceFactories().mSoundPreviewPlayer)
            mPreviewPlayer = create(*this);
        else
            CLOG("init", 4, "[InitProcessing] sound preview not available: no preview player in this build");
    }
    return result;
}

void BaseController::InitProcessDataSlot(uint32_t inSlot)
{
    if (!mProcessDataManager)
        return;
    // The value caches and special ids are the message thread's: a binding on the preset
    // loader's thread has them refreshed there.
    if (IsMessageThread())
        mProcessDataManager->InitSlot(inSlot);
    else
        PostTask([this, inSlot] {
            // Tested again inside the task: InitProcessing may have replaced the data manager
            // between posting and running. The task reads the member when it runs and so reaches
            // the current manager, not the one that existed at posting.
            if (mProcessDataManager)
                mProcessDataManager->InitSlot(inSlot);
        });
}

void BaseController::ApplyEngineCacheRule(const EngineCache& inRule)
{
    // Translates the rule's bounds into the manager's own type, keyed by processor id. The whole
    // table is handed over in one call instead of one limit at a time.
    std::unordered_map<int32_t, EngineCacheLimits> limits;
    for (const auto& [processor, bounds] : inRule.GetBounds())
        limits[processor] = EngineCacheLimits{bounds.mMinCount, bounds.mMaxCount};
    mPlugInsManager->SetEngineCacheLimits(limits);
    mPlugInsManager->SetEngineCacheBudget(inRule.GetTotalCount());
    // The limits and the budget are set before this point so that the cache is filled under the
    // new rule. Without loaded factories the settings are stored but nothing is filled.
    if (mPlugInsManager->IsLoaded())
        mPlugInsManager->InitializeEngineCache();
    mPlugInsManager->SetTransitionKind(uint32_t(inRule.GetTransitionKind()));
    mPlugInsManager->SetWaitForAsyncLoad(inRule.GetWaitForAsyncLoad());
}

void BaseController::SendSupportedRatesToStandaloneHost()
{
    // Sent as whole hertz, with any fraction dropped: 44100.5 would go out as 44100. Each message
    // carries the address of a local, which is valid only until this method returns.
    const int32_t lowest = int32_t(mMinSampleRate);
    const int32_t highest = int32_t(mMaxSampleRate);
    SendToStandaloneHost(kMinRateMessage, &lowest, sizeof(lowest));
    SendToStandaloneHost(kMaxRateMessage, &highest, sizeof(highest));
}

void BaseController::NotifySamplerateUnsupported()
{
    // A supported rate may have come back since the notice was posted.
    if (mSampleRateSupported)
        return;
    // The editor's pop-ups exist while its UI builder does: the builder must hold the pop-up.
    if (mEditorPopups != nullptr)
    {
        JuceCorvaneLib::IMessagePopup* popup = mEditorPopups->FindMessagePopup();
        if (popup == nullptr)
            throw std::runtime_error("Mandatory component MessagePopup not found");
        const std::string text = "This sample rate is not supported. Please select a sample rate between " +
                                 std::to_string(int32_t(mMinSampleRate)) + " Hz and " +
                                 std::to_string(int32_t(mMaxSampleRate)) + " Hz.";
        popup->SetTitle(kUnsupportedRateTitle);
        popup->SetMessage(text);
        popup->FitToMessage(text);
        popup->SetButton(0, "Ok", [this] {
            // Only the standalone application, with the editor open, hears of the notice.
            if (mHostName == kStandaloneName && mEditorPopups != nullptr)
            {
                SendSupportedRatesToStandaloneHost();
                mEditorPopups->SignalStandaloneHost();
            }
            return true;
        }, true, true);
        popup->Open();
    }
    // Runs with or without an open editor. In VST3 this flag tells the host that the latency
    // changed, so that it asks getLatencySamples again.
    if (componentHandler)
        componentHandler->restartComponent(Steinberg::Vst::kLatencyChanged);
}

void BaseController::DeclareEngineBuses()
{
    const Processor::Info_V6& info = mPlugInsManager->GetMainInstance(0).mHandler->GetInfo();
    const bool mainInput = info.mInputChannelNumber > 0;
    // Added before the sidechain so that it is input bus 0 when both exist. An engine with no
    // input channels gets no such bus, and the sidechain then takes index 0.
    if (mainInput)
        addAudioInput(u"Stereo In", Steinberg::Vst::SpeakerArr::kStereo);
    if (info.mSideChainChannelNumber > 0)
    {
        // Decides whether the sidechain is a main bus. In the standalone application, an engine
        // with 0 input channels and 1 sidechain channel gets one main stereo input; with 2 input
        // channels the sidechain is auxiliary. Under the VST2 wrapper it is main in both cases,
        // and under the AAX wrapper it is auxiliary and mono.
        const bool mainBus = mHostName == kVst2WrapperName || (mHostName == kStandaloneName && !mainInput);
        addAudioInput(u"Sidechain",
                      mHostName == kAaxWrapperName ? kMonoSidechain : Steinberg::Vst::SpeakerArr::kStereo,
                      mainBus ? Steinberg::Vst::kMain : Steinberg::Vst::kAux);
    }
    if (info.mSlotMidiOutputNumber > 0)
        addEventOutput(u"Midi Out", 0);
}

std::unique_ptr<ProcessDataManager> BaseController::CreateProcessDataManager()
{
    return std::make_unique<ProcessDataManager>();
}

Steinberg::tresult BaseController::setupProcessing(Steinberg::Vst::ProcessSetup& setup)
{
    // A refused call changes nothing: the previous set-up, rate and streams stay as they were.
    if (RefusesHostCalls())
        return Steinberg::kResultFalse;
    const MessageLoopScope hold(mMessageLoop.get());
    CLOG("init", 2, "BaseController:", __LINE__, " [setupProcessing] ");
    // Has to come before the new rate reaches the mixer, so that blocks still at rest are run
    // under the settings they arrived with.
    if (mPlugInsMixer && mPlugInsManager)
        FlushRest();
    mRestArmed = false;
    Steinberg::tresult result = Steinberg::kResultOk;
    // An unsupported sample size leaves processSetup at its previous value and makes the result
    // false, but the rate, streams and buffers below are still prepared from the new set-up.
    if (canProcessSampleSize(setup.symbolicSampleSize) != Steinberg::kResultTrue)
    {
        CLOG("init", 4, "BaseController:", __LINE__, " [setupProcessing] AudioEffect::setupProcessing failed ");
        result = Steinberg::kResultFalse;
    }
    else
        processSetup = setup;

    const float rate = float(setup.sampleRate);
    // Both ends belong to the range. With a range of 44100 to 96000, a rate of 96000 is accepted
    // and 192000 is refused.
    if (rate >= mMinSampleRate && rate <= mMaxSampleRate)
    {
        mSampleRateSupported = true;
        // The title is compared because the pop-up component is shared: another message that
        // happens to be showing must stay open.
        if (JuceCorvaneLib::IMessagePopup* popup = mEditorPopups != nullptr ? mEditorPopups->FindMessagePopup() : nullptr)
            if (popup->GetTitle() == kUnsupportedRateTitle)
                popup->Close();
    }
    else if (mSampleRateSupported)
    {
        // Only the change from supported to unsupported logs and posts. A host that repeats set-up
        // with a bad rate gets one notice, until a supported rate sets the flag again.
        mSampleRateSupported = false;
        CLOG("init", 4, "This sample rate is not supported. Please select a sample rate between ", int(mMinSampleRate),
             " Hz and ", int(mMaxSampleRate), " Hz.");
        // As a message: its failures are logged on the message thread, never thrown at the host.
        PostMessageToMessageQueue(kSampleRateUnsupported, 0, kNoParamId, ParamValue(0.0f));
    }
    // The engine host is prepared even for a refused rate, at the nearest end of the range: with a
    // maximum of 96000, a host rate of 192000 gives 96000 here, while the call still returns
    // false.
    const float clamped = std::clamp(rate, mMinSampleRate, mMaxSampleRate);

    if (mPlugInsMixer)
    {
        // Filled only for the standalone application with a block of 1 to 4095 frames. A block of
        // 4096, or any other host, leaves it empty and the mixer is given no fixed size.
        std::optional<uint32_t> fixedBlock;
        if (mHostName == kStandaloneName && setup.maxSamplesPerBlock >= 1 && setup.maxSamplesPerBlock <= 4095)
            fixedBlock = uint32_t(setup.maxSamplesPerBlock);
        mPlugInsMixer->SetSampleRate(clamped, fixedBlock);
        // Set up anew for the rate, the engines settle on the current values again, as after a
        // state or a preset: otherwise they glide to them and a restored state sounds different.
        BindSlotParametersToEngines(0, false);
    }
    else
        CLOG("init", 4, "BaseController:", __LINE__, " [setupProcessing] No plugin mixer at this stage ");

    if (mProcessDataManager)
    {
        for (uint32_t slot = 0; slot < ProcessDataManager::kSlotCount; ++slot)
        {
            const uint32_t streams = mProcessDataManager->Queues(slot).mFeedbackCount.load();
            for (uint32_t stream = 0; stream < streams; ++stream)
                mProcessDataManager->SetFeedbackSampleRate(slot, stream, clamped);
        }
        // Slot 0 is connected without a test of its instrument id; the other slots are skipped
        // while they hold no instrument. This follows the loop above so that the streams already
        // carry their rate when parameters receive them.
        ConnectEngineOutputStreams(mSlotBanks[0][0].mInstrumentId, 0);
        for (uint32_t slot = 1; slot < kControllerSlotCount; ++slot)
            if (mSlotBanks[0][slot].mInstrumentId != 0)
                ConnectEngineOutputStreams(mSlotBanks[0][slot].mInstrumentId, slot);
    }

    // A negative size from the host becomes 0 before the cast, which would otherwise turn -1 into
    // an enormous unsigned length for the resizes below.
    const size_t maxBlock = size_t(std::max<Steinberg::int32>(setup.maxSamplesPerBlock, 0));
    if (mPreviewPlayer)
        mPreviewPlayer->Prepare(int(maxBlock));
    for (auto& copy : mInputCopy)
        copy.resize(maxBlock);
    // Every parameter may change in a block the engine host takes in slices.
    if (maxBlock > PlugInsMixer::kMaxFrames)
        mHostBlockSlices.Reserve(getParameterCount());
    // Both steps shrink as the rate grows, so a fade keeps its duration. Advanced once per frame
    // at 48000 Hz, the fast step of about 0.00417 covers 0 to 1 in 240 frames (5 ms), and the slow
    // one in 96000 frames (2 s).
    mEngineSwap.fastFadeStep = float(200.00000447034847 / double(clamped));
    mEngineSwap.slowFadeStep = 0.5f / clamped;
    // The engine cannot run at this rate: the host hears so here, and a host that processes anyway
    // gets silence (never audio at the wrong pitch).
    if (!mSampleRateSupported)
        result = Steinberg::kResultFalse;
    return result;
}

Steinberg::tresult BaseController::setActive(Steinberg::TBool state)
{
    if (RefusesHostCalls())
        return Steinberg::kResultFalse;
    const MessageLoopScope hold(mMessageLoop.get());
    // Processing stops or starts: the blocks at rest run first, and the next block starts anew.
    if (mPlugInsMixer && mPlugInsManager)
        FlushRest();
    mRestArmed = false;
    if (mPlugInsMixer)
    {
        mPlugInsMixer->StartThreads(state != 0);
        if (state == 0)
        {
            // Bounded by both counts, since the loop indexes the manager's slots and the fixed
            // arrays of the swap state.
            const uint32_t slots = std::min<uint32_t>(mPlugInsManager->GetSlotCount(), EngineSwapState::kSlots);
            for (uint32_t slot = 0; slot < slots; ++slot)
            {
                // Stopping in the middle of an exchange would otherwise leave the phases half way,
                // and the next activation would continue a fade whose audio is long gone.
                mEngineSwap.swapPhase[slot] = 0;
                mEngineSwap.fadePhase[slot] = 0;
                mSlotBanks[0][slot].mFadeState.store(SlotFade::kIdle);
                // A waiting requester may now release its retired instance.
                mSlotBanks[0][slot].mEngineSwapState.store(EngineSwap::kDone);
            }
        }
    }
    // An index of -1 means there is no such parameter. The value goes to 1 and straight back to 0,
    // so each activation under the AAX wrapper gives a full pulse and leaves the parameter at
    // rest.
    if (state != 0 && mHostName == kAaxWrapperName && mPanicParamIndex != -1)
    {
        ForceParamValue(SourceKind::kFramework, uint32_t(mPanicParamIndex), ParamValue(1.0f));
        ForceParamValue(SourceKind::kFramework, uint32_t(mPanicParamIndex), ParamValue(0.0f));
    }
    return Steinberg::kResultOk;
}

Steinberg::tresult BaseController::setBusArrangements(Steinberg::Vst::SpeakerArrangement* inputs,
                                                      Steinberg::int32 numIns,
                                                      Steinberg::Vst::SpeakerArrangement* outputs,
                                                      Steinberg::int32 numOuts)
{
    const MessageLoopScope hold(mMessageLoop.get());
    auto isStereo = [](Steinberg::Vst::SpeakerArrangement inArrangement) {
        return inArrangement != 0 && Steinberg::Vst::SpeakerArr::getChannelCount(inArrangement) == 2;
    };
    // Only the first bus of each direction is examined, and a count of 0 passes. Nothing is
    // stored: the answer accepts or refuses, and the buses keep the arrangements they were
    // declared with.
    if (numIns >= 1 && (inputs == nullptr || !isStereo(inputs[0])))
        return Steinberg::kResultFalse;
    if (numOuts >= 1 && (outputs == nullptr || !isStereo(outputs[0])))
        return Steinberg::kResultFalse;
    return Steinberg::kResultOk;
}

Steinberg::uint32 BaseController::getLatencySamples()
{
    // Only slot 0's engine is asked. Without a manager, a slot or a handler the latency is 0, so
    // the call is harmless before InitProcessing.
    if (!mPlugInsManager || mPlugInsManager->GetSlotCount() == 0)
        return 0;
    const PlugInHandler* handler = mPlugInsManager->GetMainInstance(0).mHandler.get();
    if (handler == nullptr)
        return 0;
    const Processor::Info_V6& info = handler->GetInfo();
    // The version number is the engine's promise that its object implements that interface.
    if (info.mVersion >= kLatencyQueryVersion && handler->GetProcessor() != nullptr)
        return static_cast<Processor::IProcessor_V4*>(handler->GetProcessor())->GetLatencySamples();
    // Engines before the latency query lag by one engine block of the rebufferizer.
    return info.mBlockSize;
}

void BaseController::ConnectEngineOutputStreams(int32_t inInstrumentId, uint32_t inSlot)
{
    const ParameterDescriptors* descriptors =
        InstrumentParamDescArray::GetInstance()->GetDescriptorsOrNull(uint32_t(inInstrumentId));
    if (descriptors == nullptr || !mProcessDataManager || inSlot >= ProcessDataManager::kSlotCount)
        return;
    std::unordered_set<int32_t> seen;
    seen.max_load_factor(1.0f);
    for (const uint32_t index : descriptors->GetStreamSet())
    {
        const ParamDescriptor& descriptor = descriptors->GetDescriptor(index);
        // Tested before the range checks below, so two parameters naming the same stream id throw
        // even if that stream would have been skipped.
        if (!seen.insert(descriptor.mStreamId).second)
            throw CException("Multiple streams define the same id for their \"stream\" attribute.", "BaseController",
                             __LINE__);
        const uint32_t plain = index & ~kInternalParamBit;
        const size_t count =
            IsInternalIndex(index) ? descriptors->GetInternalParamCount() : descriptors->GetVstParamCount();
        if (plain >= count)
        {
            CLOG("parameters", 4, "Can't send engine value to controller: param ", index, " doesn't exist in slot ",
                 inSlot);
            return;
        }
        // The slot offset is added to the index without its flag, and the flag is put back
        // afterwards: internal index 5 in slot 2 becomes 5 + 2 * kParamIdSlotFactor with
        // kInternalParamBit set.
        const uint32_t id = (plain + inSlot * kParamIdSlotFactor) | (index & kInternalParamBit);
        ProcessDataManager::SlotQueues& queues = mProcessDataManager->Queues(inSlot);
        // The descriptors may name more streams than the engine provides. With a count of 3, ids 0
        // to 2 are connected, and 3 or -1 is passed over.
        if (descriptor.mStreamId < 0 || uint32_t(descriptor.mStreamId) >= queues.mFeedbackCount.load())
            continue;
        // The value's data is the queue's address itself, not the queue's contents. It points into
        // the current data manager, so after that is replaced the streams must be connected again.
        const void* address = &queues.mFeedback[size_t(descriptor.mStreamId)];
        ParamValue value;
        value.SetData(&address, sizeof(address));
        ForceParamValue(SourceKind::kEngineValue, id, value);
    }
}

void BaseController::ClearSlotInternalParams(int32_t inInstrumentId, uint32_t inSlot)
{
    const ParameterDescriptors* descriptors =
        InstrumentParamDescArray::GetInstance()->GetDescriptorsOrNull(uint32_t(inInstrumentId));
    if (descriptors == nullptr)
        return;
    const uint64_t zero = 0;
    ParamValue cleared;
    // Overwrites the stored address with eight zero bytes, which read back as a null pointer on a
    // 64-bit platform.
    cleared.SetData(&zero, sizeof(zero));
    for (const uint32_t index : descriptors->GetStreamSet())
    {
        const uint32_t plain = index & ~kInternalParamBit;
        // Parameters visible to the host are left alone; only internal ones are cleared. An index
        // beyond the internal count is skipped and the walk goes on.
        if (!IsInternalIndex(index) || plain >= descriptors->GetInternalParamCount())
            continue;
        ForceParamValue(SourceKind::kEngineValue, (plain + inSlot * kParamIdSlotFactor) | kInternalParamBit, cleared);
    }
}

} // namespace Corvane::VodizivUdo
