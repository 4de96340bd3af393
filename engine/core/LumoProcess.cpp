// One engine block, in the fixed order the parts rely on (see Lumo.h).

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/core/Lumo.h"
#include "engine/framework/SimdClones.h"

namespace Corvane::Processor {

using namespace LumoParams;

namespace {

constexpr uint32_t kMasterVolumeDestination = 8;
constexpr uint32_t kArpGateDestination = 44;
constexpr uint32_t kArpGateOwnIndex = 69; // "GateLength1"
constexpr uint32_t kLfoSources[2] = {17, 18};
constexpr uint32_t kCombinateSources[3] = {20, 21, 22};

// A copy of the reference record with its own buffer lists.
dsp::ProcessArgs WithBuffers(const dsp::ProcessArgs& reference, std::vector<float*>& inputs, uint32_t numInputs,
                             float** outputs, uint32_t numOutputs)
{
    dsp::ProcessArgs record = reference;
    record.mInputs = inputs.empty() ? nullptr : inputs.data();
    record.mNumInputs = numInputs;
    record.mOutputs = outputs;
    record.mNumOutputs = numOutputs;
    return record;
}

// A settled master volume: both channels scaled by one gain.
LUMO_SIMD_CLONES void ScalePair(const float* __restrict left, const float* __restrict right, float gain,
                                float* __restrict outL, float* __restrict outR, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i)
    {
        outL[i] = left[i] * gain;
        outR[i] = right[i] * gain;
    }
}

// The same with the channels scaled where they are.
LUMO_SIMD_CLONES void ScalePairInPlace(float* __restrict left, float* __restrict right, float gain, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i)
    {
        left[i] *= gain;
        right[i] *= gain;
    }
}

// The host gave both output channels (a host may hand over fewer, or a missing one).
bool HasStereoOutputs(const dsp::ProcessArgs& args)
{
    return args.mNumOutputs >= 2 && args.mOutputs != nullptr && args.mOutputs[0] != nullptr &&
           args.mOutputs[1] != nullptr;
}

} // namespace

bool Lumo::WritesEveryOutput(const dsp::ProcessArgs& args) const
{
    return args.mNumOutputs == 2 && HasStereoOutputs(args);
}

float Lumo::SourceDisplayValue(uint32_t source)
{
    const int32_t cv = mMatrix.CurrentVoice();
    if (mMatrix.IsSourceGlobal(source) || cv < 0)
        return mMatrix.GetGlobalSourceBuffer(source).data[0];
    return mMatrix.GetVoiceSourceBuffer(uint32_t(cv), source).data[0];
}

void Lumo::Process(const dsp::ProcessArgs& args)
{
    const uint32_t n = args.mNumSamples;
    mLimiter.BeginBlock();

    // The block context: timing only, no buffers and no events.
    dsp::ProcessArgs context;
    context.mNumSamples = n;
    context.mTempo = args.mTempo;
    context.mSongPosition = args.mSongPosition;
    context.mPlaying = args.mPlaying;

    // Transport into the synth; the host position drives synced parts while the transport runs.
    mSynth.usesHostPosition = args.mPlaying != 0;
    mSynth.beatPosition[0] = static_cast<double>(args.mSongPosition);
    if (args.mTempo != 0.0f)
        mSynth.tempo = static_cast<double>(args.mTempo);
    mWasPlaying = args.mPlaying != 0;
    mSynth.currentBlock = &context;

    mParams[kMtsHasMaster].SetNormalized(mMts != nullptr && mMts->IsLibraryLoaded() && mMts->HasMaster() ? 1.0f : 0.0f);

    if (SilenceHolds(args, context))
    {
        RunSilentBlock(args, context);
        return;
    }
    mDisplayResting = false;
    mShortcutHeld = false;

    // Only the entries below the count are read: emptying it is enough (filling the 256 entries'
    // types cost a fixed part of every block).
    EventQueue sequencerEvents;
    sequencerEvents.Clear();
    RunSequencerAndNotes(args, context, sequencerEvents);

    dsp::RunModuleOf(mMatrix, context);
    RunGlobalGenerators(context);
    RunSampleAndHold(context);

    const OutputStageResult stage = RunVoicesAndOutputStages(args, context, sequencerEvents);
    // Settled for the block, the master volume is one gain: the rack's sole chorus may write the
    // host's two channels with it, as the master volume below would.
    const bool masterSettled = SetMasterVolumeTarget();
    mMasterGainNow = static_cast<float>(mMasterVolume.mCurrent);
    const bool direct = masterSettled && HasStereoOutputs(args) && args.mOutputs[0] != args.mOutputs[1];
    const RackResult rack = RunEffectRack(args, stage, direct ? &mMasterGainNow : nullptr);
    if (rack.wroteHost)
        ApplyMasterVolume(args, args.mOutputs[0], args.mOutputs[1], rack.scaled);
    else
        ApplyMasterVolume(args, mFxChannels[6], mFxChannels[7], false);

    if (args.mOffline != 1 && !mPresetLoading && mReady && mGuiVisible)
        RunDisplayStep(false);
    if (args.mOffline != 1 && mGuiVisible)
        WriteOutputStream(args);

    NoteSilence(args);
    if (mLimiter.EndBlockAndCheckShedding())
        ShedOneVoice();
}

void Lumo::WriteOutputStream(const dsp::ProcessArgs& args)
{
    if (args.mNumFeedbackStreams < 1 || args.mFeedbackStreams == nullptr || args.mFeedbackStreams[0] == nullptr ||
        !HasStereoOutputs(args))
        return;
    float* stream = args.mFeedbackStreams[0];
    const float* left = args.mOutputs[0];
    const float* right = args.mOutputs[1];
    for (uint32_t i = 0; i < args.mNumSamples; ++i)
        stream[i] = 0.5f * (left[i] + right[i]);
}

void Lumo::RunSequencerAndNotes(const dsp::ProcessArgs& args, const dsp::ProcessArgs& context, EventQueue& events)
{
    if (!mArpSeq.mOwnParams.empty() && mArpSeq.Norm(0) == 1.0f)
    {
        const float v = std::clamp(Normalized(kArpSeqGateLength) +
                                       mMatrix.GetGlobalDestinationBuffer(kArpGateDestination).data[0],
                                   0.0f, 1.0f);
        mArpSeq.SetParameterValue(engine::ArpSeq<1u>::kOwnBase + kArpGateOwnIndex, v);
    }

    dsp::ProcessArgs record = WithBuffers(context, mInputBindings[7], 2, nullptr, 0);
    record.mInputEvents = args.mInputEvents;
    record.mOutputEvents = &events;
    // A settled idle block of the arpeggiator would change nothing.
    if (!mArpSeq.CanLeaveOutBlock(record))
        dsp::RunModule(mArpSeq, record);

    const uint32_t count = std::min(events.mCount, kEventQueueCapacity);
    for (uint32_t i = 0; i < count; ++i)
    {
        const QueuedEvent& e = events.mEvents[i];
        const uint8_t status = e.mBytes[0];
        if ((status & 0xE0) != 0x80)
            continue;
        const int8_t channel = static_cast<int8_t>(status & 0x0F);
        if (mMts != nullptr && mMts->ShouldFilterNote(e.mBytes[1], channel))
            continue;
        const bool noteOn = (status & 0xF0) == 0x90 && e.mBytes[2] != 0;
        if (!noteOn)
        {
            QueueSynthEvent(uint8_t(0x80 | channel), e.mBytes[1], 0);
            mSynth.ReleaseModEnvelopes();
            continue;
        }
        if (mLimiter.CheckNewVoice(false) != 0 && mSynth.numVoices > 0)
        {
            const int oldest = OldestActiveVoice();
            if (oldest >= 0)
                StopVoice(oldest, false);
        }
        QueueSynthEvent(uint8_t(0x90 | channel), e.mBytes[1], e.mBytes[2]);
        mSynth.StartModEnvelopes();
        for (uint32_t k = 0; k < 2; ++k)
            if (Normalized(kLfo1MonoPoly + k) < 0.5f && Normalized(kLfo1KeyRetrig + k) > 0.5f)
                mLfo[k]->ResetWithFlag(false);
        if (Plain(kSampleAndHoldKeyRetrig) >= 0.5f)
            mSampleAndHold->SetParameterValue(dsp::IGenerator::kGateIn, 1.0f);
    }
}

void Lumo::RunGlobalGenerators(const dsp::ProcessArgs& context)
{
    for (uint32_t k = 0; k < 2; ++k)
    {
        const bool wanted = mMatrix.NonZero(kLfoSources[k]) != 0 || mGuiVisible;
        if (wanted && Normalized(kLfo1MonoPoly + k) < 0.5f)
            dsp::RunModule(*mLfo[k], WithBuffers(context, mInputBindings[k], 2, mOutputBindings[k].data(), 1));
    }
    for (uint32_t k = 0; k < 3; ++k)
    {
        const uint32_t s = kCombinateSources[k];
        if ((mMatrix.NonZero(s) == 0 && !mGuiVisible) || !mMatrix.IsSourceGlobal(s))
            continue;
        float* out = mMatrix.GetGlobalSourceBuffer(s).data;
        const float before = out[0];
        dsp::RunModule(*mCombinate[k], WithBuffers(context, mInputBindings[4 + k], 3, mOutputBindings[4 + k].data(), 1));
        if (out[0] != before)
            mMatrix.MarkSourceChanged(s);
    }
}

void Lumo::RunSampleAndHold(const dsp::ProcessArgs& context)
{
    // Unrouted, it would run only for the editor's picture of it; the matrix then leaves its
    // inputs out (see the constructor).
    if ((mMatrix.IdleDestinations() & kSampleAndHoldInputs) != 0)
        return;
    float* out = mMatrix.GetGlobalSourceBuffer(kSampleAndHoldOutput).data;
    const float before = out[0];
    const uint32_t n = context.mNumSamples;
    if (mSampleAndHold->GetParameterValue(dsp::IGenerator::kGateIn) > 0.5f)
    {
        const uint32_t s = dsp::SampleAndHoldSourceTable(static_cast<int32_t>(Plain(LumoParams::kSampleAndHoldSource)));
        // Refreshes what the sampled source feeds (clearing its changed bit) so the sample
        // takes this block's value.
        if ((mMatrix.mChangedSources >> s & 1u) != 0 || mMatrix.mLastLength != n)
            mMatrix.UpdateSource(s, n);
    }
    dsp::RunModule(*mSampleAndHold, WithBuffers(context, mInputBindings[2], 4, mOutputBindings[2].data(), 1));
    if (out[0] != before)
        mMatrix.MarkSourceChanged(kSampleAndHoldOutput);
    if (mSampleAndHold->GetParameterValue(dsp::IGenerator::kGateIn) > 0.5f)
        mSampleAndHold->SetParameterValue(dsp::IGenerator::kGateIn, 0.0f);
}

Lumo::OutputStageResult Lumo::RunVoicesAndOutputStages(const dsp::ProcessArgs& args,
                                                       const dsp::ProcessArgs& context, const EventQueue& events)
{
    const uint32_t n = args.mNumSamples;
    // The lines' own outputs feed the rack only when it routes them apart.
    const int routing =
        mFx.mOwnParams.empty() ? 0 : static_cast<int>(mFx.mOwnParams[engine::FXContainer::kRouting].GetValue());
    mSynth.lineOutputsWanted = routing > 0;
    // The converter below reads the mix next and applies its settled gain as it does.
    const bool converterNext = routing == 0 && HasStereoOutputs(args);
    mSynth.outputGainToCaller = converterNext;
    mSynth.RenderGlobalModEnvelopes(int(n));
    float* mix[2] = {mScratchChannels[0], mScratchChannels[1]};
    mSynth.Process(nullptr, mix, 1, 2, int(n));
    if (mMpeEnabled)
        RefreshMpeSources(events);

    dsp::ProcessArgs record = args;
    record.mNumInputs = 2;
    record.mNumOutputs = 2;
    OutputStageResult stage;
    if (routing > 0)
    {
        float* in2[2] = {mSynth.LineOutputBuffer(0), mSynth.LineOutputBuffer(1)};
        float* out2[2] = {mScratchChannels[2], mScratchChannels[3]};
        record.mInputs = in2;
        record.mOutputs = out2;
        dsp::RunModuleOf(mDac[1], record);
        float* in3[2] = {mSynth.LineOutputBuffer(2), mSynth.LineOutputBuffer(3)};
        float* out3[2] = {mScratchChannels[4], mScratchChannels[5]};
        record.mInputs = in3;
        record.mOutputs = out3;
        dsp::RunModuleOf(mDac[2], record);
    }
    else if (HasStereoOutputs(args))
    {
        // Straight into the rack's inputs (the master volume writes the host's channels last).
        float* in1[2] = {mScratchChannels[0], mScratchChannels[1]};
        float* out1[2] = {mFxChannels[0], mFxChannels[1]};
        record.mInputs = in1;
        record.mOutputs = out1;
        // The rack in series runs the converter's filter itself: a chorus alone there runs it
        // in its own loop, where the two recursions wait side by side.
        mDac[0].leaveFilter = true;
        mDac[0].filterLeft = false;
        mDac[0].inputScaled = mSynth.callerScales;
        mDac[0].inputGain = mSynth.callerGain;
        stage.converted = dsp::RunModuleOf(mDac[0], record);
        mDac[0].leaveFilter = false;
        mDac[0].inputScaled = false;
        if (mDac[0].filterLeft)
            stage.pendingFilter = &mDac[0].filter;
    }
    (void)context;
    return stage;
}

void Lumo::RefreshMpeSources(const EventQueue& events)
{
    const uint32_t count = std::min(events.mCount, kEventQueueCapacity);
    for (uint32_t i = 0; i < count; ++i)
    {
        const QueuedEvent& e = events.mEvents[i];
        if ((e.mBytes[0] & 0xF0) != 0x90 || e.mBytes[2] == 0)
            continue;
        const uint32_t c = e.mBytes[0] & 0x0F;
        const float x = std::clamp(Plain(kMpeGlobalBrightness) + Plain(kMpeBrightness + c), 0.0f, 1.0f);
        for (int32_t voice : mSynth.channelVoices[c])
            if (voice >= 0 && voice < int32_t(kNumVoices))
                mMatrix.GetVoiceSourceBuffer(uint32_t(voice), 24).data[0] = x;
        mMatrix.MarkSourceChanged(24);
    }

    // When a voice joined a channel's list since the last block, every listed voice gets its
    // channel's aftertouch and brightness again.
    bool changed = false;
    for (uint32_t c = 0; c < 16; ++c)
    {
        const auto& list = mSynth.channelVoices[c];
        auto& seen = mSeenChannelVoices[c];
        if (list.size() != seen.count || !std::equal(list.begin(), list.end(), seen.voices))
        {
            changed = true;
            seen.count = std::min<size_t>(list.size(), kNumVoices);
            std::copy_n(list.begin(), seen.count, seen.voices);
        }
    }
    if (!changed)
        return;
    for (uint32_t c = 0; c < 16; ++c)
    {
        const float aftertouch = std::clamp(Plain(kAfterTouch) + Plain(kMpeAftertouch + c), 0.0f, 1.0f);
        const float brightness = std::clamp(Plain(kMpeGlobalBrightness) + Plain(kMpeBrightness + c), 0.0f, 1.0f);
        for (int32_t voice : mSynth.channelVoices[c])
            if (voice >= 0 && voice < int32_t(kNumVoices))
            {
                mMatrix.GetVoiceSourceBuffer(uint32_t(voice), 15).data[0] = aftertouch;
                mMatrix.GetVoiceSourceBuffer(uint32_t(voice), 24).data[0] = brightness;
            }
    }
    mMatrix.MarkSourceChanged(15);
    mMatrix.MarkSourceChanged(24);
}

Lumo::RackResult Lumo::RunEffectRack(const dsp::ProcessArgs& args, const OutputStageResult& stage,
                                     const float* gain)
{
    const uint32_t n = args.mNumSamples;
    dsp::StereoBiquad* pendingFilter = stage.pendingFilter;
    // Without the converter's block the rack's main inputs are silent (an instrument has no
    // input of its own; the host's outputs are not read, the block writes them last).
    for (uint32_t k = 0; k < 2 && !stage.converted; ++k)
        std::fill_n(mFxChannels[k], n, 0.0f);
    // The lines' own outputs, read by the rack only when it routes them apart.
    if (mSynth.lineOutputsWanted)
        for (uint32_t k = 2; k < 6; ++k)
            std::memcpy(mFxChannels[k], mScratchChannels[k], sizeof(float) * n);

    float* outputs[2] = {mFxChannels[6], mFxChannels[7]};
    dsp::ProcessArgs record = args;
    record.mInputs = mFxInputs.data();
    record.mNumInputs = engine::FXContainer::kNumInputs;
    record.mOutputs = outputs;
    record.mNumOutputs = 2;
    mFx.SetInputFilter(pendingFilter);
    if (gain != nullptr)
        mFx.SetDirectOutputs(args.mOutputs[0], args.mOutputs[1], gain);
    // The bit crushers' screens show what goes into the slot and what comes out.
    const bool streams = args.mOffline != 1 && mGuiVisible && args.mFeedbackStreams != nullptr;
    // Without them, a steady chorus alone in the rack runs without the rack's general block (the
    // streams of the slots that do not run are set again before any general block).
    if (!streams && mFx.RunSteadySoleChorus(record))
    {
        mFx.SetDirectOutputs(nullptr, nullptr, nullptr);
        if (gain == nullptr || !mFx.WroteDirect())
            return {};
        return {true, mFx.ScaledDirect()};
    }
    for (uint32_t k = 0; k < engine::FXContainer::kNumSlots; ++k)
    {
        const uint32_t input = 1 + 2 * k;
        const bool crusher = streams && input + 1 < args.mNumFeedbackStreams &&
                             mFx.Slot(k).ActiveType() == engine::FXVariant::kBitCrusher;
        mFx.SetSlotStreams(k, crusher ? args.mFeedbackStreams[input] : nullptr,
                           crusher ? args.mFeedbackStreams[input + 1] : nullptr);
    }
    const bool ran = dsp::RunModuleOf(mFx, record);
    mFx.SetDirectOutputs(nullptr, nullptr, nullptr);
    if (!ran)
    {
        if (pendingFilter != nullptr)
            pendingFilter->Run(mFxChannels[0], mFxChannels[1], mFxChannels[0], mFxChannels[1], n);
        std::fill_n(mFxChannels[6], n, 0.0f);
        std::fill_n(mFxChannels[7], n, 0.0f);
        return {};
    }
    if (gain == nullptr || !mFx.WroteDirect())
        return {};
    return {true, mFx.ScaledDirect()};
}

bool Lumo::SetMasterVolumeTarget()
{
    float dB;
    if (mMatrix.IsDestinationModulated(kMasterVolumeDestination))
    {
        const float y = std::clamp(Normalized(kMasterVolume) + mMatrix.GetGlobalDestinationBuffer(kMasterVolumeDestination).data[0], 0.0f, 1.0f);
        dB = mParams[kMasterVolume].ToPlain(y);
    }
    else
    {
        dB = Plain(kMasterVolume);
    }
    if (!(dB == mMasterDecibels))
    {
        // No level converted yet since a set-up or a load (see Initialize): the volume starts at
        // its target, which a modulation gives only now.
        const bool fresh = std::isnan(mMasterDecibels);
        mMasterDecibels = dB;
        mMasterDecibelsGain = std::exp2(0.1660964f * dB);
        if (fresh)
            mMasterVolume.SetValue(mMasterDecibelsGain);
    }
    const float gain = mMasterDecibelsGain;
    if (static_cast<double>(gain) != mMasterVolume.mTarget)
        mMasterVolume.SetTarget(gain);
    return mMasterVolume.mCurrent == mMasterVolume.mTarget;
}

void Lumo::ApplyMasterVolume(const dsp::ProcessArgs& args, const float* left, const float* right, bool scaled)
{
    // Scaled already: the settled smoother stays where it is.
    if (!HasStereoOutputs(args) || scaled)
        return;
    float* outL = args.mOutputs[0];
    float* outR = args.mOutputs[1];
    // The smoother's one-pole step, inlined: the loop runs for every output sample.
    const double target = mMasterVolume.mTarget;
    const double coefficient = mMasterVolume.mCoef;
    const double threshold = mMasterVolume.mThreshold;
    double current = mMasterVolume.mCurrent;
    uint32_t i = 0;
    for (; i < args.mNumSamples && current != target; ++i)
    {
        const double step = (target - current) * coefficient;
        current = std::fabs(step) < threshold ? target : current + step;
        const float g = static_cast<float>(current);
        outL[i] = left[i] * g;
        outR[i] = right[i] * g;
    }
    // At the target every later step keeps it.
    if (left == outL && right == outR)
        ScalePairInPlace(outL + i, outR + i, static_cast<float>(current), args.mNumSamples - i);
    else
        ScalePair(left + i, right + i, static_cast<float>(current), outL + i, outR + i, args.mNumSamples - i);
    mMasterVolume.mCurrent = current;
}

void Lumo::ShedOneVoice()
{
    const int oldest = OldestActiveVoice();
    if (oldest >= 0)
        StopVoice(oldest, true);
}

} // namespace Corvane::Processor
