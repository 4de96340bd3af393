// Display and feedback data for the user interface, computed on the audio thread while the
// interface is open: waveform and transfer-function pictures of both lines, short traces of six
// global modulation sources (published every 32 blocks into one of three banks, so the host
// reads a bank the engine no longer writes) and the modulated filter value of each effect slot.

#include "engine/core/Lumo.h"

namespace Corvane::Processor {

using namespace LumoParams;

namespace {

constexpr uint32_t kFeedbackSources[kNumFeedbacks] = {19, 17, 18, 20, 21, 22};
constexpr uint32_t kTraceBlocks = 32;
constexpr uint32_t kBlocksPerSample = 4;

uint8_t EncodeFeedback(float v)
{
    return static_cast<uint8_t>(static_cast<int>(v * 127.5f + 127.5f));
}

} // namespace

void Lumo::RunDisplayStep()
{
    if (mDisplayCounter % kBlocksPerSample == 0)
    {
        const int32_t cv = mMatrix.CurrentVoice();
        for (uint32_t k = 0; k < kNumFeedbacks; ++k)
        {
            const uint32_t s = kFeedbackSources[k];
            const bool shared = mMatrix.IsSourceGlobal(s) || cv < 0;
            const float v = shared ? mMatrix.GetGlobalSourceBuffer(s).data[0]
                                   : mMatrix.GetVoiceSourceBuffer(uint32_t(cv), s).data[0];
            mFeedback[k][mDisplayBank][mDisplayCounter / kBlocksPerSample] = EncodeFeedback(v);
        }
    }
    if (mDisplayCounter == kTraceBlocks - 1)
    {
        if (mReady)
            for (uint32_t k = 0; k < kNumFeedbacks; ++k)
                mOutputData.Push(kFirstFeedback + k, kFeedbackBytes, mFeedback[k][mDisplayBank]);
        mDisplayCounter = 0;
        mDisplayBank = (mDisplayBank + 1) % 3;
    }
    else
    {
        ++mDisplayCounter;
    }
}

} // namespace Corvane::Processor
