// Display and feedback data for the user interface, computed on the audio thread while the
// interface is open: waveform and transfer-function pictures of both lines (drawn when what they
// show changed, sent once per 32 blocks, half a period apart from the traces, when they changed),
// short traces of six global modulation sources (filled over 32 blocks into one of three banks, so
// the host reads a bank the engine no longer writes, and sent when they changed), the stage and
// stage position of every envelope of the display voice and the playback point of its line
// envelopes' functions, and the position and value of both LFOs (sent as output parameter values
// every 4 blocks, when they changed) and the modulated filter value of each effect slot.

#include <algorithm>
#include <cstring>
#include <iterator>

#include "engine/core/Lumo.h"
#include "engine/framework/TableIndex.h"
#include "engine/voices/PhaseDistortionWaveforms.h"

namespace Corvane::Processor {

using namespace LumoParams;

namespace {

constexpr uint32_t kDisplayFeedbackSources[kNumFeedbacks] = {19, 17, 18, 20, 21, 22};
constexpr uint32_t kTraceBlocks = 32;
constexpr uint32_t kBlocksPerSample = 4;

// The parameters the envelope editors follow: per line the four envelopes' stages then their
// positions, then for functions 1 to 3 (pitch, DCW and amplitude in the multi-point mode) of each
// line the point the function heads for and its position in the segment.
struct EnvelopeFeedbackList
{
    static constexpr uint32_t kFirstFunction = 16;
    uint32_t mIndex[28] = {};

    constexpr EnvelopeFeedbackList()
    {
        uint32_t n = 0;
        for (uint32_t k = 0; k < kFirstFunction; ++k)
            mIndex[n++] = kFirstLineParameter + (k / 8) * kLineParameterCount + Line::kFeedbackCurrentPhase + k % 8;
        using Function = LumoVVoice::Function;
        for (uint32_t module = 0; module < 6; ++module)
            for (const uint32_t offset : {Function::kFeedbackNextPoint, Function::kFeedbackPosition})
                mIndex[n++] = kFunctionBlock + module * kFunctionParams + offset;
    }
};

constexpr EnvelopeFeedbackList kEnvelopeFeedbackList;

uint8_t EncodeDisplayFeedback(float v)
{
    return static_cast<uint8_t>(dsp::TableIndex(v * 127.5f + 127.5f, 255));
}

} // namespace

void Lumo::DrawLineDisplays()
{
    ::Corvane::Lumo::LumoVoice* voice = DisplayVoice();
    const bool active = voice != nullptr && voice->IsActive();
    const int m = mLineMode;
    LinePictureInputs inputs;
    inputs.mLineMode = m;
    inputs.mAmount[0] = (!active || m == 1) ? Normalized(kFirstLineParameter + Line::kDcwBase) : voice->dcwDisplay[0];
    inputs.mAmount[1] = (!active || m == 0 || m == 3)
                            ? Normalized(kFirstLineParameter + kLineParameterCount + Line::kDcwBase)
                            : voice->dcwDisplay[1];
    for (uint32_t line = 0; line < 2; ++line)
    {
        inputs.mWaveforms[2 * line] = mSynth.lines[line]->waveformNumber1;
        inputs.mWaveforms[2 * line + 1] = mSynth.lines[line]->waveformNumber2;
    }
    // A still picture is not drawn again: most blocks of an open editor would draw the same one.
    if (!mLinePicturesStale && inputs == mDrawnLinePictures)
        return;
    mDrawnLinePictures = inputs;
    mLinePicturesStale = false;
    mLinePicturesUnsent = true;
    ++mLinePictureDraws;

    // Buffers: 0/1 line 1 waves A/B, 2/3 line 2 waves, 4/5 line 1 functions, 6/7 line 2 functions.
    for (int slot = 0; slot < 2; ++slot)
        ::Corvane::Lumo::RenderWaveformDisplay(*mSynth.lines[0], slot, mDisplay[slot], mDisplay[4 + slot],
                                               inputs.mAmount[0]);
    if (m == 3)
    {
        for (int k : {0, 1, 4, 5})
            std::memcpy(mDisplay[k + 2], mDisplay[k], sizeof(mDisplay[k]));
        return;
    }
    for (int slot = 0; slot < 2; ++slot)
        ::Corvane::Lumo::RenderWaveformDisplay(*mSynth.lines[1], slot, mDisplay[2 + slot], mDisplay[6 + slot],
                                               inputs.mAmount[1]);
}

// The modulated frequency control of each slot that holds the multimode filter, for its
// "FX<k>_ModParamDisplay" parameter.
void Lumo::RunEffectSlotDisplays()
{
    constexpr uint32_t kFirstDisplayDestination = 37;
    for (uint32_t k = 0; k < engine::FXContainer::kNumSlots; ++k)
    {
        engine::FXVariant& slot = mFx.Slot(k);
        if (slot.ResolveActiveType() != engine::FXVariant::kFilter)
            continue;
        auto& filter = slot.Module<engine::FXVariant::kFilter>();
        // Filter parameter 1 is its mode; modes 3 and 4 show the comb frequency (17), the others
        // the cut-off (14).
        const float mode = filter.Filter().GetParameterPlainValue(1);
        const uint32_t q = (mode == 3.0f || mode == 4.0f) ? 17 : 14;
        const float value = filter.GetParameterValue(q);
        const float shown = std::clamp(value + mMatrix.CurrentValue(kFirstDisplayDestination + k), 0.0f, 1.0f);
        mParams[kFxModParamDisplay + k].SetNormalized(shown);
    }
}

bool Lumo::PublishLineDisplays()
{
    for (uint32_t k = 0; k < kNumDisplays; ++k)
    {
        if (std::memcmp(mDisplay[k], mPublishedDisplay[k], sizeof(mDisplay[k])) == 0)
            continue;
        // The host copies a packet's bytes when the block ends, before the next block draws.
        if (!mOutputData.Push(kFirstDisplay + k, sizeof(mDisplay[k]), mDisplay[k]))
            return false;
        std::memcpy(mPublishedDisplay[k], mDisplay[k], sizeof(mDisplay[k]));
    }
    return true;
}

void Lumo::PublishTraces()
{
    for (uint32_t k = 0; k < kNumFeedbacks; ++k)
    {
        const uint8_t* trace = mFeedback[k][mDisplayBank];
        // An unchanged trace is not sent again: the host holds it, and a still editor wakes nothing.
        if (mFeedbackSent[k] && std::memcmp(trace, mSentFeedback[k], kFeedbackBytes) == 0)
            continue;
        if (!mOutputData.Push(kFirstFeedback + k, kFeedbackBytes, trace))
            continue;
        std::memcpy(mSentFeedback[k], trace, kFeedbackBytes);
        mFeedbackSent[k] = true;
    }
}

void Lumo::PublishEnvelopeFeedback()
{
    OutputParameterList& out = mOutputParameters;
    static_assert(std::size(kEnvelopeFeedbackList.mIndex) == kEnvelopeFeedbacks);
    // A voice that does not play reports no point, as its envelopes report no stage (its functions
    // hold what they last played).
    ::Corvane::Lumo::LumoVoice* voice = DisplayVoice();
    const bool playing = voice != nullptr && voice->IsActive();
    for (uint32_t k = 0; k < kEnvelopeFeedbacks; ++k)
    {
        const uint32_t index = kEnvelopeFeedbackList.mIndex[k];
        const float value = playing || k < EnvelopeFeedbackList::kFirstFunction ? GetParameterValue(index) : 0.0f;
        if (value == mPublishedEnvelopeFeedback[k])
            continue;
        if (out.mCount >= OutputParameterList::kCapacity)
            return;
        out.mEntries[out.mCount++] = OutputParameter{index, value, 0};
        mPublishedEnvelopeFeedback[k] = value;
    }
}

void Lumo::PublishLfoFeedback()
{
    OutputParameterList& out = mOutputParameters;
    ::Corvane::Lumo::LumoVoice* voice = DisplayVoice();
    const bool playing = voice != nullptr && voice->IsActive();
    constexpr uint32_t kFeedbacks[2] = {dsp::LFO::kCurrentPhaseFeedback, dsp::LFO::kCurrentValueLFeedback};
    for (uint32_t k = 0; k < 2; ++k)
    {
        const bool perVoice = Normalized(kLfo1MonoPoly + k) >= 0.5f;
        dsp::LFO* lfo = !perVoice ? mLfo[k].get()
                        : playing ? VoiceModulators(uint32_t(mMatrix.CurrentVoice())).lfos[k].get()
                                  : nullptr;
        for (uint32_t j = 0; j < 2; ++j)
        {
            const float value = lfo != nullptr ? lfo->GetParameterValue(kFeedbacks[j]) : 0.0f;
            if (value == mPublishedLfoFeedback[k][j])
                continue;
            if (out.mCount >= OutputParameterList::kCapacity)
                return;
            out.mEntries[out.mCount++] = OutputParameter{kLfoBlock + k * kLfoParams + kFeedbacks[j], value, 0};
            mPublishedLfoFeedback[k][j] = value;
        }
    }
}

// A resting step (a shortcut block after one that ran the whole step) leaves out what the shortcut
// holds still: the pictures' inputs (the display voice does not play, no setting was written), the
// envelopes' and the LFOs' feedback (global generators rest, the display voice's stages are idle)
// and the slots' filter values (the matrix rests). The traces' sources go on being read: the
// modulators of the voice the matrix follows run in shortcut blocks too.
void Lumo::RunDisplayStep(bool inResting)
{
    if (!inResting)
        DrawLineDisplays();
    if (mReady && mDisplayCounter == kTraceBlocks / 2 && mLinePicturesUnsent)
        mLinePicturesUnsent = !PublishLineDisplays();
    if (mDisplayCounter % kBlocksPerSample == 0)
    {
        if (!inResting)
        {
            PublishEnvelopeFeedback();
            PublishLfoFeedback();
        }
        const int32_t cv = mMatrix.CurrentVoice();
        for (uint32_t k = 0; k < kNumFeedbacks; ++k)
        {
            const uint32_t s = kDisplayFeedbackSources[k];
            const bool shared = mMatrix.IsSourceGlobal(s) || cv < 0;
            const float v = shared ? mMatrix.GetGlobalSourceBuffer(s).data[0]
                                   : mMatrix.GetVoiceSourceBuffer(uint32_t(cv), s).data[0];
            mFeedback[k][mDisplayBank][mDisplayCounter / kBlocksPerSample] = EncodeDisplayFeedback(v);
        }
    }
    if (mDisplayCounter == kTraceBlocks - 1)
    {
        if (mReady)
            PublishTraces();
        mDisplayCounter = 0;
        mDisplayBank = (mDisplayBank + 1) % 3;
    }
    else
    {
        ++mDisplayCounter;
    }
    if (!inResting)
        RunEffectSlotDisplays();
}

} // namespace Corvane::Processor
