#pragma once
// The per-block record every module's PreProcess and Process receive. The caller owns it and
// every buffer it points to; all buffers are 16-byte aligned and mNumSamples is a multiple of 4.

#include <cstdint>

namespace Corvane::Processor {
struct EventQueue;
}

namespace Corvane::dsp {

struct ProcessArgs
{
    float** mInputs = nullptr;
    float** mSideChainInputs = nullptr;
    float** mOutputs = nullptr;
    float** mFeedbackStreams = nullptr;
    Processor::EventQueue* mInputEvents = nullptr;
    Processor::EventQueue* mOutputEvents = nullptr;
    uint32_t mNumInputs = 0;
    uint32_t mNumSideChainChannels = 0;
    uint32_t mNumOutputs = 0;
    uint32_t mNumFeedbackStreams = 0;
    uint32_t mNumSamples = 0;
    float mTempo = 0.0f;
    float mSongPosition = 0.0f;
    uint8_t mPlaying = 0;
    uint32_t mOffline = 0;
    uint32_t mTransportValue1 = 0;
    float mTransportValue2 = 0.0f;
};

// A modulation input is connected when the float just before its first sample is non-zero
// (the modulation matrix writes its marker there).
inline bool IsInputModulated(const ProcessArgs& args, uint32_t input)
{
    return input < args.mNumInputs && args.mInputs != nullptr && args.mInputs[input] != nullptr &&
           args.mInputs[input][-1] != 0.0f;
}

// The block of reference (its timing) over other buffers and n samples: what an effect hands the
// module it runs inside it.
inline ProcessArgs WithChannels(const ProcessArgs& reference, float** inputs, uint32_t numInputs, float** outputs,
                                uint32_t numOutputs, uint32_t n)
{
    ProcessArgs args = reference;
    args.mInputs = inputs;
    args.mNumInputs = numInputs;
    args.mOutputs = outputs;
    args.mNumOutputs = numOutputs;
    args.mNumSamples = n;
    return args;
}

} // namespace Corvane::dsp
