// One engine block, in the fixed order the parts rely on (see Lumo.h).

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/core/Lumo.h"

namespace Corvane::Processor {

using namespace LumoParams;

namespace {

constexpr uint32_t kMasterVolumeDestination = 8;

} // namespace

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
    mWasPlaying = args.mPlaying != 0;

    mParams[kMtsHasMaster].SetNormalized(mMts != nullptr && mMts->IsLibraryLoaded() && mMts->HasMaster() ? 1.0f : 0.0f);

    dsp::RunModule(mMatrix, context);

    // Output stage and effect rack: until the synth renders, the mix is silent.
    std::fill_n(mScratchChannels[0], n, 0.0f);
    std::fill_n(mScratchChannels[1], n, 0.0f);
    std::memcpy(mFxChannels[6], mScratchChannels[0], sizeof(float) * n);
    std::memcpy(mFxChannels[7], mScratchChannels[1], sizeof(float) * n);

    ApplyMasterVolume(args, mFxChannels[6], mFxChannels[7]);

    if (args.mOffline != 1 && !mPresetLoading && mReady && mGuiVisible)
        RunDisplayStep();

    if (mLimiter.EndBlockAndCheckShedding())
        ShedOneVoice();
}

void Lumo::ApplyMasterVolume(const dsp::ProcessArgs& args, const float* left, const float* right)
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
    const float gain = std::exp2(0.1660964f * dB);
    if (static_cast<double>(gain) != mMasterVolume.mTarget)
        mMasterVolume.SetTarget(gain);

    if (args.mNumOutputs < 2 || args.mOutputs == nullptr || args.mOutputs[0] == nullptr || args.mOutputs[1] == nullptr)
        return;
    float* outL = args.mOutputs[0];
    float* outR = args.mOutputs[1];
    for (uint32_t i = 0; i < args.mNumSamples; ++i)
    {
        const float g = mMasterVolume.NextValue();
        outL[i] = left[i] * g;
        outR[i] = right[i] * g;
    }
}

void Lumo::ShedOneVoice() {}

} // namespace Corvane::Processor
