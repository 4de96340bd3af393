// The audio processing entry: one host block through the engine host, the controller's side of
// the engine-exchange crossfade, the sound preview, the output gate, the note report and the
// safety clipper.
//
// Everything here runs on the host's audio thread. It allocates nothing and takes no mutex: the
// input copies are sized by setupProcessing, the crossfade state lives in the controller, the
// swap locks are only tried, and messages for the message thread go through a fixed queue.

#include "vodizivudo/src/VST3/BaseController.h"

#include "basictools/Log.h"
#include "basictools/RealTimeThread.h"
#include "vodizivudo/src/CorvaneProcessor/PlugInHandler.h"
#include "vodizivudo/src/CorvaneProcessor/PlugInsManager.h"
#include "vodizivudo/src/CorvaneProcessor/PlugInsMixer.h"
#include "vodizivudo/src/CorvaneProcessor/ProcessDataManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Corvane::VodizivUdo
{

namespace
{
// The clipper joins the identity with slope 1 at +8 dB and flattens to +12 dB at its knee end.
constexpr float kClipStart = 2.5118864f;   // +8 dB
constexpr float kClipEnd = 5.4502573f;
constexpr float kClipCeiling = 3.9810717f;   // +12 dB
constexpr float kClipA = -0.17016234f;
constexpr float kClipB = 1.854857f;
constexpr float kClipC = -1.0736517f;

// The first sample whose magnitude is above kClipStart, numSamples when none is (a NaN is not).
Steinberg::int32 FirstAboveKnee(const float* inSamples, Steinberg::int32 inCount)
{
    Steinberg::int32 i = 0;
#if defined(__SSE2__)
    // Most blocks stay under 2 (+6 dB): no sample of a stretch of 64 has the exponent's top bit
    // (bit 30: a magnitude of 2 or more, an infinity or a NaN), which an or of their bits shows
    // without taking magnitudes. The first stretch with one is searched below.
    for (; i + 64 <= inCount; i += 64)
    {
        const float* q = inSamples + i;
        auto bits = [&](int inAt) { return _mm_castps_si128(_mm_loadu_ps(q + inAt)); };
        __m128i b0 = _mm_or_si128(bits(0), bits(4));
        __m128i b1 = _mm_or_si128(bits(8), bits(12));
        __m128i b2 = _mm_or_si128(bits(16), bits(20));
        __m128i b3 = _mm_or_si128(bits(24), bits(28));
        b0 = _mm_or_si128(b0, _mm_or_si128(bits(32), bits(36)));
        b1 = _mm_or_si128(b1, _mm_or_si128(bits(40), bits(44)));
        b2 = _mm_or_si128(b2, _mm_or_si128(bits(48), bits(52)));
        b3 = _mm_or_si128(b3, _mm_or_si128(bits(56), bits(60)));
        const __m128i any = _mm_or_si128(_mm_or_si128(b0, b1), _mm_or_si128(b2, b3));
        if (_mm_movemask_ps(_mm_castsi128_ps(_mm_slli_epi32(any, 1))) != 0)
            break;
    }
    // The largest magnitude of each stretch of 32 samples, in four running maxima: max(x, m) keeps m
    // where x is a NaN, so no NaN hides a sample above the knee. Only a stretch with one is searched.
    const __m128 magnitudeMask = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    const __m128 start = _mm_set1_ps(kClipStart);
    const float* p = inSamples + i;
    auto magnitude = [&](int inAt) { return _mm_and_ps(_mm_loadu_ps(p + inAt), magnitudeMask); };
    for (; i + 32 <= inCount; i += 32, p += 32)
    {
        const __m128 zero = _mm_setzero_ps();
        __m128 m0 = _mm_max_ps(magnitude(0), zero);
        __m128 m1 = _mm_max_ps(magnitude(4), zero);
        __m128 m2 = _mm_max_ps(magnitude(8), zero);
        __m128 m3 = _mm_max_ps(magnitude(12), zero);
        m0 = _mm_max_ps(magnitude(16), m0);
        m1 = _mm_max_ps(magnitude(20), m1);
        m2 = _mm_max_ps(magnitude(24), m2);
        m3 = _mm_max_ps(magnitude(28), m3);
        if (_mm_movemask_ps(_mm_cmpgt_ps(_mm_max_ps(_mm_max_ps(m0, m1), _mm_max_ps(m2, m3)), start)) != 0)
            break;
    }
#endif
    for (; i < inCount; ++i)
        if (std::fabs(inSamples[i]) > kClipStart)
            return i;
    return inCount;
}

void ClearOutputs(Steinberg::Vst::ProcessData& ioData, bool inPassThrough)
{
    for (Steinberg::int32 bus = 0; bus < ioData.numOutputs; ++bus)
    {
        Steinberg::Vst::AudioBusBuffers& buffers = ioData.outputs[bus];
        if (buffers.channelBuffers32 == nullptr)
            continue;
        for (Steinberg::int32 channel = 0; channel < buffers.numChannels; ++channel)
        {
            float* out = buffers.channelBuffers32[channel];
            if (out == nullptr)
                continue;
            const float* in = nullptr;
            if (inPassThrough && bus == 0 && ioData.numInputs >= 1 && ioData.inputs != nullptr &&
                ioData.inputs[0].channelBuffers32 != nullptr && channel < ioData.inputs[0].numChannels)
                in = ioData.inputs[0].channelBuffers32[channel];
            if (in != nullptr)
                std::memmove(out, in, sizeof(float) * size_t(ioData.numSamples));
            else
            {
                std::fill(out, out + ioData.numSamples, 0.0f);
                buffers.silenceFlags |= uint64_t(1) << channel;
            }
        }
    }
}

// A null text reports an exception of unknown type.
void ReportProcessException(int inLine, const char* inText)
{
    // Logging may itself fail; nothing may leave the audio callback.
    try
    {
        if (inText != nullptr)
        {
            CLOG("internal", 4, "assert fail  => false\nat file : BaseController:", inLine,
                 "\nError in BaseController process : ", inText);
        }
        else
        {
            CLOG("internal", 4, "assert fail  => false\nat file : BaseController:", inLine,
                 "\nUnknown error in BaseController process");
        }
        if (CLog* log = CLog::GetInstance())
            log->LogException("internal", 8, "false", 5);
    }
    catch (...)
    {
    }
}
} // namespace

void BaseController::ApplySafetyClip(Steinberg::Vst::ProcessData& ioData)
{
    if (ioData.outputs == nullptr)
        return;
    for (Steinberg::int32 bus = 0; bus < ioData.numOutputs; ++bus)
    {
        Steinberg::Vst::AudioBusBuffers& buffers = ioData.outputs[bus];
        if (buffers.channelBuffers32 == nullptr)
            continue;
        for (Steinberg::int32 channel = 0; channel < buffers.numChannels; ++channel)
        {
            float* samples = buffers.channelBuffers32[channel];
            if (samples == nullptr)
                continue;
            // Most blocks have no sample above the knee: the first one found (if any) starts the
            // loop that shapes them.
            for (Steinberg::int32 i = FirstAboveKnee(samples, ioData.numSamples); i < ioData.numSamples; ++i)
            {
                const float x = samples[i];
                const float magnitude = std::fabs(x);
                if (!(magnitude > kClipStart))
                    continue;
                const float s = x >= 0.0f ? 1.0f : -1.0f;
                samples[i] = magnitude >= kClipEnd ? s * kClipCeiling : (x * kClipA * s + kClipB) * x + s * kClipC;
            }
        }
    }
}

Steinberg::tresult BaseController::process(Steinberg::Vst::ProcessData& data)
{
    if (RefusesHostCalls())
        return Steinberg::kResultFalse;
    Steinberg::tresult restResult = Steinberg::kResultOk;
    if (mRestArmed && RestBlock(data, restResult))
        return restResult;
    mRestArmed = false;
    const Steinberg::tresult result = ProcessBlock(data);
    NoteBlockForMessageThread(data);
    return result;
}

Steinberg::tresult BaseController::ProcessBlock(Steinberg::Vst::ProcessData& data)
{
    // Written only when it changes: a locked store every block is a full barrier behind the block's writes.
    if (!mProcessStarted.load(std::memory_order_relaxed))
        mProcessStarted.store(true);
    if (!mBlockSinceStateApplied.load(std::memory_order_relaxed))
        mBlockSinceStateApplied.store(true);
    if (data.inputParameterChanges != nullptr)
        mProcessedHostValues.Record(*data.inputParameterChanges);
    Steinberg::tresult steadyResult = Steinberg::kResultOk;
    if (__builtin_expect(ProcessSteadyBlock(data, steadyResult), 1))
        return steadyResult;

    // In place: the engine must read the input as the host delivered it, not what it writes.
    Steinberg::Vst::Sample32** hostInputs = nullptr;
    bool inputsReplaced = false;
    if (__builtin_expect(data.numInputs >= 1 && data.inputs != nullptr, 0) && data.inputs[0].numChannels <= 2 &&
        data.numOutputs >= 1 && data.outputs != nullptr && data.inputs[0].channelBuffers32 != nullptr &&
        data.outputs[0].channelBuffers32 != nullptr)
    {
        hostInputs = data.inputs[0].channelBuffers32;
        const Steinberg::int32 n = std::min(data.inputs[0].numChannels, data.outputs[0].numChannels);
        for (Steinberg::int32 c = 0; c < n && c < 2; ++c)
        {
            float* in = hostInputs[c];
            mInputPointers[c] = in;
            // A block beyond the announced maximum cannot be copied: the engine reads in place.
            if (in != nullptr && in == data.outputs[0].channelBuffers32[c] && data.numSamples > 0 &&
                size_t(data.numSamples) <= mInputCopy[c].size())
            {
                std::memcpy(mInputCopy[c].data(), in, sizeof(float) * size_t(data.numSamples));
                mInputPointers[c] = mInputCopy[c].data();
                inputsReplaced = true;
            }
        }
        if (inputsReplaced)
            data.inputs[0].channelBuffers32 = mInputPointers;
    }

    auto restoreInputs = [&] {
        if (inputsReplaced)
            data.inputs[0].channelBuffers32 = hostInputs;
        mInputPointers[0] = mInputPointers[1] = nullptr;
    };

    if (__builtin_expect(data.numSamples < 1 || data.numOutputs < 1, 0))
    {
        // A parameter flush: the changes only reach the slots.
        if (data.inputParameterChanges != nullptr && mPlugInsMixer)
        {
            try
            {
                const Corvane::RealTimeThreadScope realTime;
                mPlugInsMixer->CheckSlotIds(data.inputParameterChanges);
            }
            catch (...)
            {
                ReportProcessException(__LINE__, nullptr);
            }
        }
    }
    else if (mPlugInsMixer && mPlugInsManager)
    {
        try
        {
            // Log statements of the engines' work are dropped and counted instead of locking or
            // allocating; a failure is still reported in full (the scope has ended in the handler).
            const Corvane::RealTimeThreadScope realTime;
            if (__builtin_expect(data.numSamples > Steinberg::int32(PlugInsMixer::kMaxFrames), 0))
                RunEngineProcessInSlices(data);
            else
                RunEngineProcess(data);
        }
        catch (const std::exception& error)
        {
            ReportProcessException(__LINE__, error.what());
            mInEngineProcess = false;
            ApplySafetyClip(data);
            restoreInputs();
            return Steinberg::kResultFalse;
        }
        catch (...)
        {
            ReportProcessException(__LINE__, nullptr);
            mInEngineProcess = false;
            ApplySafetyClip(data);
            restoreInputs();
            return Steinberg::kResultFalse;
        }
    }

    try
    {
        const Corvane::RealTimeThreadScope realTime;
        OnProcessBlock(data);
    }
    catch (...)
    {
        ReportProcessException(__LINE__, nullptr);
    }
    ReportNoteEvents(data);
    ApplySafetyClip(data);
    restoreInputs();
    return Steinberg::kResultOk;
}

bool BaseController::ProcessSteadyBlock(Steinberg::Vst::ProcessData& ioData, Steinberg::tresult& outResult)
{
    // The host's side: frames the mixer takes whole, an output bus, no input bus, no parameter
    // changes, no events (so no note report either).
    const bool quietHost = ioData.numSamples >= 1 && ioData.numSamples <= Steinberg::int32(PlugInsMixer::kMaxFrames) &&
                           ioData.numOutputs >= 1 && ioData.outputs != nullptr &&
                           (ioData.numInputs < 1 || ioData.inputs == nullptr) &&
                           (ioData.inputParameterChanges == nullptr || ioData.inputParameterChanges->getParameterCount() <= 0) &&
                           (ioData.inputEvents == nullptr || ioData.inputEvents->getEventCount() <= 0);
    // The controller's: an engine that renders, no state being applied, one slot without swaps or
    // fades (PrepareEngineSwap would only clear the mode and the slot's fade phase).
    if (!quietHost || !mPlugInsMixer || !mPlugInsManager || mStateBeingApplied || !mInitialised ||
        !mSampleRateSupported || mPlugInsManager->GetTransitionKind() != 0 || mPlugInsManager->GetSlotCount() != 1 ||
        mSlotBanks[0][0].mFadeState.load() != SlotFade::kIdle)
        return false;
    // One real-time scope for the engine's part and the block's report: a failure in either is
    // reported once the scope has ended (log statements inside it are dropped).
    bool engineDone = false;
    const auto failed = [&](const char* inWhat) {
        if (engineDone)
        {
            ReportProcessException(__LINE__, nullptr);   // the block's report: the engine's output stands
            return false;
        }
        ReportProcessException(__LINE__, inWhat);
        mInEngineProcess = false;
        ApplySafetyClip(ioData);
        outResult = Steinberg::kResultFalse;
        return true;
    };
    try
    {
        const Corvane::RealTimeThreadScope realTime;
        mInEngineProcess = true;
        mEngineSwap.mode = 0;
        mEngineSwap.fadePhase[0] = 0;
        bool rendered = false;
        if (!mPlugInsMixer->ProcessSteady(ioData, mEngineSwap, rendered))
        {
            mInEngineProcess = false;
            return false;
        }
        mEngineSwap.fadeFinished = 0;
        if (__builtin_expect(mSlotBanks[0][0].mFadeState.load() == SlotFade::kFading, 0))
            UpdateEngineFades(ioData.numSamples);   // a fade that started meanwhile
        const bool active = std::any_of(std::begin(mEngineSwap.activeFlags), std::end(mEngineSwap.activeFlags),
                                        [](uint8_t inFlag) { return inFlag != 0; });
        if (mEngineSwapActive.load(std::memory_order_relaxed) != active)
            mEngineSwapActive.store(active);
        const bool previewed = mPreviewPlayer && ioData.outputs[0].channelBuffers32 != nullptr &&
                               mPreviewPlayer->RenderPreview(ioData.outputs[0].channelBuffers32,
                                                             ioData.outputs[0].numChannels, ioData.numSamples);
        if (__builtin_expect(!rendered, 0))
            ClearOutputs(ioData, false);
        mInEngineProcess = false;
        engineDone = true;
        mRestArmed = rendered && !previewed && mPlugInsMixer->RestArmed();
        mRestHasContext = ioData.processContext != nullptr;
        mRestPlaying = mRestHasContext ? ioData.processContext->state & Steinberg::Vst::ProcessContext::kPlaying : 0;
        OnProcessBlock(ioData);
    }
    catch (const std::exception& error)
    {
        if (failed(error.what()))
            return true;
    }
    catch (...)
    {
        if (failed(nullptr))
            return true;
    }
    ApplySafetyClip(ioData);
    outResult = Steinberg::kResultOk;
    return true;
}

bool BaseController::RestBlock(Steinberg::Vst::ProcessData& ioData, Steinberg::tresult& outResult)
{
    // What ProcessSteadyBlock and ProcessBlock look at that the host or other threads may have
    // changed since, the mixer's part (MayRest), and the transport as it was.
    const Steinberg::Vst::ProcessContext* context = ioData.processContext;
    if (ioData.numOutputs < 1 || ioData.outputs == nullptr || ioData.outputs[0].numChannels > 2 ||
        (ioData.numInputs >= 1 && ioData.inputs != nullptr) ||
        (ioData.inputParameterChanges != nullptr && ioData.inputParameterChanges->getParameterCount() > 0) ||
        (ioData.inputEvents != nullptr && ioData.inputEvents->getEventCount() > 0) || mStateBeingApplied.load() ||
        !mProcessStarted.load(std::memory_order_relaxed) || !mBlockSinceStateApplied.load(std::memory_order_relaxed) ||
        mPlugInsManager->GetTransitionKind() != 0 || mPlugInsManager->GetSlotCount() != 1 ||
        mSlotBanks[0][0].mFadeState.load() != SlotFade::kIdle || (context != nullptr) != mRestHasContext ||
        (context != nullptr && (context->state & Steinberg::Vst::ProcessContext::kPlaying) != mRestPlaying) ||
        !mPlugInsMixer->MayRest(ioData))
    {
        FlushRest();
        mRestArmed = false;
        return false;
    }
    RestedBlock& rested = mRested[mRestedCount++];
    rested.mArrival = PlugInsMixer::TimeStamp();
    rested.mFrames = ioData.numSamples;
    rested.mMode = ioData.processMode;
    rested.mHasContext = context != nullptr;
    if (context != nullptr)
    {
        rested.mState = context->state;
        rested.mTempo = context->tempo;
        rested.mProjectTimeMusic = context->projectTimeMusic;
        rested.mProjectTimeSamples = context->projectTimeSamples;
    }
    mRestedFrames += ioData.numSamples;
    mRestBlocks.store(mRestBlocks.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    // What the rebufferizer gives the host while the engine's blocks are silent.
    Steinberg::Vst::AudioBusBuffers& bus = ioData.outputs[0];
    for (Steinberg::int32 c = 0; c < bus.numChannels && bus.channelBuffers32 != nullptr; ++c)
        if (bus.channelBuffers32[c] != nullptr)
            std::memset(bus.channelBuffers32[c], 0, sizeof(float) * size_t(ioData.numSamples));
    bool previewed = false;
    try
    {
        const Corvane::RealTimeThreadScope realTime;
        previewed = mPreviewPlayer && bus.channelBuffers32 != nullptr &&
                    mPreviewPlayer->RenderPreview(bus.channelBuffers32, bus.numChannels, ioData.numSamples);
        OnProcessBlock(ioData);
    }
    catch (...)
    {
        ReportProcessException(__LINE__, nullptr);
    }
    outResult = Steinberg::kResultOk;
    if (__builtin_expect(previewed, 0))
    {
        ApplySafetyClip(ioData);
        mRestArmed = false;
    }
    if (previewed || mRestedFrames >= kRestBatchFrames || mRestedCount == kRestedBlocks)
        FlushRest();
    return true;
}

void BaseController::FlushRest()
{
    if (mRestedCount == 0)
        return;
    bool silent = true;
    bool ran = true;
    bool notify = false;
    try
    {
        const Corvane::RealTimeThreadScope realTime;
        Steinberg::Vst::ProcessContext context{};
        context.sampleRate = mPlugInsMixer->GetSampleRate();
        Steinberg::Vst::ProcessData block{};
        for (uint32_t k = 0; k < mRestedCount; ++k)
        {
            const RestedBlock& rested = mRested[k];
            block.numSamples = rested.mFrames;
            block.processMode = rested.mMode;
            block.processContext = rested.mHasContext ? &context : nullptr;
            context.state = rested.mState;
            context.tempo = rested.mTempo;
            context.projectTimeMusic = rested.mProjectTimeMusic;
            context.projectTimeSamples = rested.mProjectTimeSamples;
            bool blockSilent = true;
            // A block the slot's lock refused (another thread wants the slot) is left out, as a
            // steady block leaves out its engine then.
            if (mPlugInsMixer->RunRest(block, rested.mArrival, blockSilent, notify))
                silent = silent && blockSilent;
            else
                ran = false;
        }
    }
    catch (...)
    {
        ReportProcessException(__LINE__, nullptr);
        ran = false;
    }
    mRestedCount = 0;
    mRestedFrames = 0;
    // An engine whose blocks were silent with nothing for the host gives silence until something
    // reaches it: one that did not is a fault the rest's conditions missed, whose sound the host's
    // blocks no longer hold.
    if (__builtin_expect(!silent, 0))
        mRestBreaks.store(mRestBreaks.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    if (!silent || !ran || !mPlugInsMixer->RestArmed())
        mRestArmed = false;
    if (notify)
    {
        Steinberg::Vst::ProcessData nothing{};
        NoteBlockForMessageThread(nothing);
    }
}

void BaseController::RunEngineProcess(Steinberg::Vst::ProcessData& ioData)
{
    mInEngineProcess = true;
    bool rendered = false;
    if (__builtin_expect(!mStateBeingApplied, 1))
    {
        PrepareEngineSwap();
        rendered = mPlugInsMixer->Process(ioData, mEngineSwap);
        UpdateEngineFades(ioData.numSamples);
        const bool active = std::any_of(std::begin(mEngineSwap.activeFlags), std::end(mEngineSwap.activeFlags),
                                        [](uint8_t inFlag) { return inFlag != 0; });
        if (mEngineSwapActive.load(std::memory_order_relaxed) != active)
            mEngineSwapActive.store(active);
        if (mPreviewPlayer && ioData.numOutputs >= 1 && ioData.outputs[0].channelBuffers32 != nullptr)
            mPreviewPlayer->RenderPreview(ioData.outputs[0].channelBuffers32, ioData.outputs[0].numChannels,
                                          ioData.numSamples);
    }
    if (__builtin_expect(!(rendered && mInitialised && mSampleRateSupported), 0))
        ClearOutputs(ioData, false);   // this product has no pass-through
    mInEngineProcess = false;
}

void BaseController::RunEngineProcessInSlices(Steinberg::Vst::ProcessData& ioData)
{
    mHostBlockSlices.Begin(ioData, Steinberg::int32(PlugInsMixer::kMaxFrames));
    while (Steinberg::Vst::ProcessData* slice = mHostBlockSlices.Next())
        RunEngineProcess(*slice);
}

void BaseController::ExchangeSlot(uint32_t inSlot)
{
    SlotData& slot = mSlotBanks[0][inSlot];
    if (mPlugInsManager->TryExchangeMainAndSecond(inSlot))
    {
        mPlugInsManager->SlotChanged(inSlot).store(1);
        slot.mPreviousInstrumentId = slot.mCurrentInstrumentId;
        mEngineSwap.swappedThisBlock[inSlot] = 1;
        OnSlotSwapped(inSlot);
        return;
    }
    // The slot is busy on another thread: the prepared instance comes in through the fallback.
    if (mPlugInsManager->TryExchangeMainAndStandby(inSlot))
        slot.mCurrentInstrumentId = slot.mPendingInstrumentId;
}

void BaseController::PrepareEngineSwap()
{
    const int32_t configured = int32_t(mPlugInsManager->GetTransitionKind());
    const uint32_t slots = std::min<uint32_t>(mPlugInsManager->GetSlotCount(), EngineSwapState::kSlots);
    auto& bank = mSlotBanks[0];
    if (configured != 0)
    {
        mEngineSwap.hostKind = mPluginHostType;
        mEngineSwap.reservedFlag = mMultiCoreFlag.load() ? 1 : 0;
        mEngineSwap.managerFlag = mPlugInsManager->GetWaitForAsyncLoad() ? 1 : 0;
        if (configured != 3)
            mEngineSwap.mode = configured;
        std::fill(std::begin(mEngineSwap.swappedThisBlock), std::end(mEngineSwap.swappedThisBlock), uint8_t(0));

        for (uint32_t p = 0; p < slots; ++p)
        {
            if (bank[p].mEngineSwapState.load() != EngineSwap::kRequested)
                continue;
            mEngineSwap.restartCounter = 0;
            mEngineSwapActive.store(true);
            // A crossfade still running: only make sure it ends; the request waits.
            uint32_t running = slots;
            for (uint32_t k = 0; k < slots && running == slots; ++k)
                if (mEngineSwap.swapPhase[k] == 2)
                    running = k;
            if (running != slots)
            {
                if (mEngineSwap.fadePhase[running] != 1)
                {
                    bank[running].mFadeState.store(SlotFade::kFading);
                    mEngineSwap.restartCounter = 0;
                    if (mEngineSwap.fadePhase[running] == 0)
                        mEngineSwap.fadeLevel[running] = 1.0f;
                    mEngineSwap.fadePhase[running] = 1;
                }
                break;
            }
            const bool allSlots = p == 0;
            for (uint32_t q = 0; q < slots; ++q)
            {
                if (allSlots ? bank[q].mEngineSwapState.load() != EngineSwap::kRequested : q != p)
                    continue;
                if (mEngineSwap.swapPhase[p] == 0)
                    ExchangeSlot(q);
                else if (mPlugInsManager->TryExchangeMainAndStandby(q))
                    bank[q].mCurrentInstrumentId = bank[q].mPendingInstrumentId;
            }
            if (configured == 3)
            {
                uint32_t previous = 0;
                uint32_t current = 0;
                for (const SlotData& record : bank)
                {
                    previous += record.mPreviousInstrumentId != 0 ? 1 : 0;
                    current += record.mCurrentInstrumentId != 0 ? 1 : 0;
                }
                mEngineSwap.mode = previous < 3 && current < 3 ? 2 : 1;
            }
            for (uint32_t q = 0; q < slots; ++q)
                if (allSlots || q == p)
                {
                    bank[q].mEngineSwapState.store(EngineSwap::kInProgress);
                    mEngineSwap.swapPhase[q] = 1;
                }
        }
    }
    else
        mEngineSwap.mode = 0;

    for (uint32_t slot = 0; slot < slots; ++slot)
    {
        const int32_t fade = bank[slot].mFadeState.load();
        if (fade == SlotFade::kFading && mEngineSwap.fadePhase[slot] == 0)
        {
            mEngineSwap.restartCounter = 0;
            mEngineSwap.fadeLevel[slot] = 1.0f;
            mEngineSwap.fadePhase[slot] = 1;
        }
        else if (fade == SlotFade::kIdle)
            mEngineSwap.fadePhase[slot] = 0;
    }
}

void BaseController::UpdateEngineFades(int32_t inNumSamples)
{
    const uint32_t slots = std::min<uint32_t>(mPlugInsManager->GetSlotCount(), EngineSwapState::kSlots);
    auto& bank = mSlotBanks[0];
    const float frames = float(inNumSamples);
    mEngineSwap.fadeFinished = 0;
    for (uint32_t u = 0; u < slots; ++u)
    {
        if (bank[u].mFadeState.load() != SlotFade::kFading && mEngineSwap.fadePhase[u] != 0)
            bank[u].mFadeState.store(SlotFade::kFading);
        if (bank[u].mFadeState.load() != SlotFade::kFading)
            continue;
        const float step = mEngineSwap.fadePhase[u] == 1 ? mEngineSwap.fastFadeStep : mEngineSwap.slowFadeStep;
        mEngineSwap.fadeLevel[u] = std::max(0.0f, mEngineSwap.fadeLevel[u] - step * frames);
        if (mEngineSwap.fadeLevel[u] > 0.0f)
            continue;
        bank[u].mFadeState.exchange(SlotFade::kFinished);
        if (mEngineSwap.mode == 0)
            continue;
        if (u == 0)
        {
            const int32_t slot0State = bank[0].mEngineSwapState.load();
            if (PlugInHandler* active = mPlugInsManager->GetMainInstance(0).mHandler.get())
                active->SetPreProcessorActive(true);
            if (PlugInHandler* standby = mPlugInsManager->GetSecondInstance(0).mHandler.get())
                standby->SetPreProcessorActive(false);
            mEngineSwap.fadeFinished = 1;
            for (uint32_t k = 0; k < slots; ++k)
            {
                mEngineSwap.swapPhase[k] = 0;
                mEngineSwap.fadePhase[k] = 0;
                if (slot0State != EngineSwap::kRequested)
                    bank[k].mEngineSwapState.store(EngineSwap::kDone);
            }
        }
        else
        {
            mEngineSwap.swapPhase[u] = 0;
            mEngineSwap.fadePhase[u] = 0;
            if (bank[u].mEngineSwapState.load() != EngineSwap::kRequested &&
                bank[0].mEngineSwapState.load() != EngineSwap::kRequested)
                bank[u].mEngineSwapState.store(EngineSwap::kDone);
        }
    }
}

void BaseController::ReportNoteEvents(Steinberg::Vst::ProcessData& ioData)
{
    if (ioData.inputEvents == nullptr)
        return;
    const Steinberg::int32 count = ioData.inputEvents->getEventCount();
    for (Steinberg::int32 i = 0; i < count; ++i)
    {
        Steinberg::Vst::Event event{};
        if (ioData.inputEvents->getEvent(i, event) != Steinberg::kResultOk)
            continue;
        if (event.type != Steinberg::Vst::Event::kNoteOnEvent && event.type != Steinberg::Vst::Event::kNoteOffEvent)
            continue;
        // Read from bank 0 directly: the audio thread is never the loader's thread.
        const auto id = mParamIdBanks[0].Get(ReservedTable::kSlot, kMidiEventReservedIndex, 0);
        if (id)
            mAudioPosts.Push(AudioPost{*id, 1.0f, SourceKind::kMidi});   // a full queue drops the report
        return;
    }
}

} // namespace Corvane::VodizivUdo
